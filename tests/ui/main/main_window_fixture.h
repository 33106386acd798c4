// The main window in tests: a configuration folder of its own for each test, message boxes answered by a
// script, and the interface language and face put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/text/text_encoding.h"
#include "engine/text/engine_strings.h"
#include "platform/scripted_ui_services.h"
#include "platform/ui_services.h"
#include "toolkit/application.h"
#include "ui/main/files/auto_save.h"
#include "ui/main/files/open_project.h"
#include "ui/main/main_form.h"

namespace vuvo::main_test {

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pimola-main-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        folder = root + "/config/";
        setenv("PIMOLA_CONFIG_DIR", folder.c_str(), 1);
        setenv("LANG", "ja_JP.UTF-8", 1);
        font = QApplication::font();
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
    }
    void TearDown() override {
        form.reset();
        SetSLocale(kLanguageJapanese);
        QApplication::setFont(font);  // the main window sets the face of its language for the whole program
        unsetenv("PIMOLA_CONFIG_DIR");
        std::filesystem::remove_all(root);
    }

    // Builds the main window as start-up does and runs its creation.
    TMainForm& Open() {
        form = std::make_unique<TMainForm>(Application);
        form->DoCreate();
        return *form;
    }
    // Closes it the way the user does: the close protocol saves every setting.
    void CloseAndForget() {
        form->Close();
        form.reset();
    }

    std::string FilePath(const std::string& name) const { return folder + name; }
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(FilePath(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteFile(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(folder);
        std::ofstream(FilePath(name), std::ios::binary) << text;
    }

    std::string root;
    std::string folder;
    ScriptedUiServices dialogs;
    ScopedUiServices scopedDialogs{&dialogs};
    std::unique_ptr<TMainForm> form;
    QFont font;
};

inline std::string Utf8Of(const std::u16string& s) { return unicode_to_utf8(s); }

}  // namespace vuvo::main_test
