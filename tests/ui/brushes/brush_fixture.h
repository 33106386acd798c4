// The brush window (and, where a test needs them, the brush control window and the size forms) inside
// the real main window, in a configuration folder of the test's own, with the script brushes' check
// installed as start-up installs it.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "fileformats/xml/brush_file.h"
#include "tests/ui/main/actions_fixture.h"
#include "toolkit/testing/driver.h"
#include "ui/brushes/brush_control_form.h"
#include "ui/brushes/brush_form.h"
#include "ui/brushes/brush_script_check.h"
#include "ui/brushes/brush_size_forms.h"

namespace vuvo::main_test {

class BrushWindowTest : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        DidudTool().SetBrushNormal();
        OpenFrame().Show();
        control = form->DidudControl.get();
    }
    void TearDown() override {
        delete sizeList;
        delete picker;
        delete brushControl;
        delete brush;
        DidudTool().SetBrushNormal();
        ActionsTest::TearDown();
    }
    TFormBrush& Make() {
        brush = BindWindow(new TFormBrush(Application));
        return *brush;
    }
    void MakeAll() {
        Make();
        brushControl = BindWindow(new TFormBrushControl(Application));
        picker = BindWindow(new TFormBrushSize(Application));
        sizeList = BindWindow(new TFormBrushSizeList(Application));
        brush->SetCurrentBrush();
    }
    // The brush list as a new start would read it.
    std::vector<CBrushInfo> OnDisk(std::vector<CBrushListGroup>* groups = nullptr, int* active = nullptr) const {
        std::vector<CBrushInfo> brushes;
        std::vector<CBrushListGroup> g;
        int a = -1;
        OpenBrush(utf8_to_unicode(FilePath("brush.xml")), brushes, g, &a);
        if (groups) *groups = g;
        if (active) *active = a;
        return brushes;
    }
    std::vector<std::u16string> Names(const std::vector<CBrushInfo>& list) const {
        std::vector<std::u16string> names;
        for (const CBrushInfo& b : list) names.push_back(b.name);
        return names;
    }
    // The middle of row r of the list (rows top to bottom, the list not scrolled).
    TPoint Row(int r) const {
        const int h = CDidudBrushListView::HL();
        return {40, brush->BrushView.topOffset + r * h + h / 2};
    }
    void Press(TMouseButton b, TPoint at) {
        const TShiftState held = TShiftState() << (b == mbRight ? ssRight : ssLeft);
        driver::MouseMove(*brush, TShiftState(), at.x, at.y);
        driver::MouseDown(*brush, b, held, at.x, at.y);
    }
    void Release(TMouseButton b, TPoint at) { driver::MouseUp(*brush, b, TShiftState(), at.x, at.y); }

    CScriptBrushParams check;
    BrushScriptParamsSlot::Scoped scriptCheck{&check};
    CDidudControl* control = nullptr;
    TFormBrush* brush = nullptr;
    TFormBrushControl* brushControl = nullptr;
    TFormBrushSize* picker = nullptr;
    TFormBrushSizeList* sizeList = nullptr;
};

}  // namespace vuvo::main_test
