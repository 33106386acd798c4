// Saving through a real document window: the main window as start-up makes it, the export dialogs built,
// message boxes and file dialogs answered by scripts, a folder of documents per test, and the file kind a
// save wrote read back from its bytes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "fileformats/tiff_codec.h"
#include "tests/ui/main/main_frame.h"
#include "tests/ui/main/main_window_fixture.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/main/child_form.h"
#include "ui/main/files/save_project.h"
#include "ui/main/window_table.h"

namespace vuvo::main_test {

inline std::vector<uint8_t> SaveTestBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// "png:gray8", "png:gray1", "png:rgb", "png:rgba", "bmp:24", "tiff:8", "jpeg", "psd", "pmp", "none" ...
inline std::string SaveTestFileKind(const std::string& path) {
    const std::vector<uint8_t> b = SaveTestBytes(path);
    if (b.empty()) return "none";
    if (b.size() > 26 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
        const int depth = b[24], type = b[25];
        if (type == 0) return "png:gray" + std::to_string(depth);
        if (type == 2) return "png:rgb";
        if (type == 6) return "png:rgba";
        return "png:" + std::to_string(type);
    }
    if (b.size() > 30 && b[0] == 'B' && b[1] == 'M') return "bmp:" + std::to_string(b[28] | (b[29] << 8));
    if (b.size() > 4 && ((b[0] == 'I' && b[1] == 'I') || (b[0] == 'M' && b[1] == 'M'))) {
        CImage32 i32;
        CImage8 i8;
        CImage1 i1;
        int dpi = 0, depth = 0;
        if (!OpenTiff(&i32, &i8, &i1, &dpi, &depth, utf8_to_unicode(path), nullptr)) return "tiff:unreadable";
        return "tiff:" + std::to_string(depth);
    }
    if (b.size() > 2 && b[0] == 0xFF && b[1] == 0xD8) return "jpeg";
    if (b.size() > 4 && b[0] == '8' && b[1] == 'B' && b[2] == 'P' && b[3] == 'S') return "psd";
    return "other";
}

class SaveRoadTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        docs = root + "/docs/";
        std::filesystem::create_directories(docs);
        exportForm.reset(BindWindow(new TFormExport(nullptr)));
        psdForm.reset(BindWindow(new TFormPSDOption(nullptr)));
        SaveRoadServices() = DefaultSaveRoadServices();
    }
    void TearDown() override {
        CloseDocumentWindows(form.get());
        SaveRoadServices() = DefaultSaveRoadServices();
        exportForm.reset();
        psdForm.reset();
        MainWindowTest::TearDown();
    }
    TMainForm& OpenFrame() { return form ? *form : MakeMainFrame(form, 900, 700); }
    // A document of one layer of the type (more layers: 32-bit ones on top), on transparent or white paper.
    TMDIChild& Document(int width, int height, int32_t type, bool transparentPaper, int layers = 1) {
        OpenFrame();
        TMDIChild* child = CreateDocument(width, height, 300, type, !transparentPaper, TBpp32{0xFFFFFFFFu}, -1);
        for (int i = 1; i < layers; ++i) {
            int index = 0;
            child->Engine()->AddLayer32(&index, false);
        }
        return *child;
    }
    std::u16string Doc(const std::string& name) const { return utf8_to_unicode(docs + name); }
    std::string Kind(const std::string& name) const { return SaveTestFileKind(docs + name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(docs + name); }

    std::string docs;
    std::unique_ptr<TFormExport> exportForm;
    std::unique_ptr<TFormPSDOption> psdForm;
};

}  // namespace vuvo::main_test
