// The 3D scene editor inside the real main window, with a vector document in front (the editor lays itself
// out only while a document is active). The editor is shown without its modal loop, so that the driver can
// reach its controls; the modal road is tested through the object window's Add command.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/text/text_encoding.h"
#include "tests/ui/objects/object_fixture.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/statusbar.h"
#include "toolkit/trackbar.h"
#include "toolkit/updown.h"
#include "ui/objects/dialogs/object_3d_property_form.h"
#include "ui/objects/scene3d/object_3d_form.h"

namespace vuvo::main_test {

class Object3DTest : public ObjectWindowTest {
protected:
    void SetUp() override {
        ObjectWindowTest::SetUp();
        child = &NewDocument(1000, 700, kLayerVector);
        ed = BindWindow(new TFormObject3D(Application));
        ASSERT_EQ(FormObject3D, ed);
        ed->TargetRect = NRECT(10, 20, 320, 240);
        ed->InitScene();
    }
    void TearDown() override {
        delete ed;
        ed = nullptr;
        ObjectWindowTest::TearDown();
    }
    void ShowEditor() {
        ed->Show();
        driver::ProcessMessages();
        ed->OnResize();
    }
    // Runs one of the editor's menu items as the user would: its menu drops down first.
    bool Choose(TMenuItem* item) {
        const bool chosen = driver::ChooseMenu(*item);
        driver::ProcessMessages();
        return chosen;
    }
    CObject3D* Active() { return ed->Objects.Current(); }
    std::string Name(int i) { return unicode_to_utf8(ed->Objects.get(i)->name); }
    std::string Status() { return unicode_to_utf8(ed->StatusBar->SimpleText()); }
    // The sheet whose tab shows; null when none or several do.
    TTabSheet* ShownSheet() {
        TTabSheet* shown = nullptr;
        for (int i = 0; i < ed->PageControl->PageCount(); ++i) {
            if (!ed->PageControl->Pages(i)->TabVisible()) continue;
            if (shown) return nullptr;
            shown = ed->PageControl->Pages(i);
        }
        return shown;
    }
    // Replaces the edit's text and types one key more, as a user finishing a number.
    void Retype(TEdit* edit, const std::u16string& text) {
        edit->SetText(text.substr(0, text.size() - 1));
        driver::TypeText(*edit, text.substr(text.size() - 1));
    }

    TMDIChild* child = nullptr;
    TFormObject3D* ed = nullptr;
};

}  // namespace vuvo::main_test
