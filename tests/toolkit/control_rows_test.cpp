// The row builder: a small design comes out as the form, tree, texts and properties its rows say, with
// the form's slots filled; a design fault stops the build naming the row.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/groupbox.h"
#include "toolkit/label.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "toolkit/trackbar.h"
#include "toolkit/updown.h"

namespace vuvo {
namespace {

using K = TControlKind;

// Builds one form from rows of many kinds and reads it back. DesignForm sets the form's own name,
// caption and client size first; BuildControls then adds the controls, and the checks follow the
// order of the rows.
TEST(ControlRows, ADesignBuildsItsTreeTextsAndSlots) {
    TForm form(nullptr);
    DesignForm(form, {u"FormRows", u"Rows", 320, 280});
    EXPECT_EQ(form.Name(), u"FormRows");
    EXPECT_EQ(form.Caption(), u"Rows");
    EXPECT_EQ(form.ClientWidth(), 320);
    EXPECT_EQ(form.ClientHeight(), 280);
    EXPECT_EQ(form.BorderStyle(), bsDialog) << "a dialog unless the row says otherwise";
    EXPECT_EQ(form.Position(), poMainFormCenter);
    TPageControl* pages = nullptr;
    TTabSheet* sheet = nullptr;
    TEdit* edit = nullptr;
    TUpDown* updown = nullptr;
    TComboBox* combo = nullptr;
    TCheckBox* check = nullptr;
    TTrackBar* track = nullptr;
    TBitBtn* ok = nullptr;
    TBitBtn* cancel = nullptr;
    TStatusBar* status = nullptr;
    // A row gives kind, name, parent name, bounds (left, top, width, height), text, slot and
    // further properties, in that order. A parent or buddy must stand in an earlier row, so Pages
    // precedes SheetA, SheetA precedes Group, and EditFrom precedes UpDownFrom. An empty parent
    // name puts the control on the form itself. Into(x) has the builder store the new control in
    // x.
    BuildControls(form, {
        {K::PageControl, u"Pages", {}, {4, 4, 300, 200}, {}, Into(pages)},
        {K::TabSheet, u"SheetA", u"Pages", {}, u"First", Into(sheet)},
        {K::GroupBox, u"Group", u"SheetA", {8, 6, 280, 80}, u"Range"},
        {K::Label, u"LabelFrom", u"Group", {10, 24, 40, 16}, u"from"},
        {K::Edit, u"EditFrom", u"Group", {60, 22, 50, 22}, u"7", Into(edit), {.flags = rfNumbersOnly}},
        {K::UpDown, u"UpDownFrom", u"Group", {110, 22, 16, 22}, {}, Into(updown),
         {.min = 1, .max = 99, .position = 12, .associate = u"EditFrom"}},
        {K::ComboBox, u"Units", u"SheetA", {8, 100, 80, 22}, {}, Into(combo),
         {.style = csDropDownList, .items = u"pixel\ncm\ninch", .itemIndex = 1, .dropDownCount = 5}},
        {K::CheckBox, u"Check", u"SheetA", {8, 130, 200, 20}, u"Keep", Into(check), {.flags = rfChecked | rfDisabled}},
        {K::TrackBar, u"Track", {}, {4, 210, 200, 30}, {}, Into(track),
         {.min = 5, .max = 95, .position = 80, .step = 10}},
        {K::BitBtn, u"BitBtnOk", {}, {100, 250, 75, 25}, {}, Into(ok), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {180, 250, 75, 25}, u"キャンセル", Into(cancel), {.style = bkCancel}},
        {K::Label, u"Hidden", {}, {0, 0, 10, 10}, u"x", {}, {.flags = rfHidden}},
        {K::StatusBar, u"StatusBar", {}, {}, u"ready", Into(status), {.flags = rfSimplePanel}},
    });
    // Stops the test here if a slot stayed null, because the lines below dereference these
    // pointers.
    ASSERT_TRUE(pages && sheet && edit && updown && combo && check && track && ok && cancel && status);
    EXPECT_EQ(form.FindComponent(u"EditFrom"), edit);
    EXPECT_EQ(pages->Parent(), &form);
    EXPECT_EQ(sheet->PageControl(), pages);
    // Group has no slot in its row, so it is looked up by name and cast to its real type.
    auto* group = dynamic_cast<TGroupBox*>(form.FindComponent(u"Group"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Parent(), sheet);
    EXPECT_EQ(group->Caption(), u"Range");
    EXPECT_EQ(edit->Parent(), group);
    EXPECT_EQ(edit->Left(), 60);
    EXPECT_EQ(edit->Width(), 50);
    EXPECT_TRUE(edit->NumbersOnly());
    // The row names its buddy by text, and the builder turns EditFrom into the control built from
    // that row.
    EXPECT_EQ(updown->Associate(), edit);
    EXPECT_EQ(updown->Position(), 12);
    // The edit's row says 7, yet 12 is read back: binding has to come before the position is set,
    // otherwise the edit would still show 7.
    EXPECT_EQ(edit->Text(), u"12") << "the buddy shows the position set after it was bound";
    EXPECT_EQ(combo->Style(), csDropDownList);
    // The row's items are one string split at line breaks, so pixel, cm and inch take indexes 0 to
    // 2 and itemIndex 1 picks cm. The count is asserted because the next line reads index 2.
    ASSERT_EQ(combo->Items()->Count(), 3);
    EXPECT_EQ(combo->Items()->Strings(2), u"inch");
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->DropDownCount(), 5);
    EXPECT_TRUE(check->Checked());
    EXPECT_FALSE(check->Enabled());
    EXPECT_EQ(check->Caption(), u"Keep");
    EXPECT_EQ(track->Min(), 5);
    EXPECT_EQ(track->Position(), 80);
    // The step of a track bar row is read back as its Frequency.
    EXPECT_EQ(track->Frequency(), 10);
    // This row has no text, so the caption comes from its style bkOK, as does the modal result.
    EXPECT_EQ(ok->Caption(), u"OK");
    EXPECT_EQ(ok->ModalResult(), mrOk);
    EXPECT_EQ(cancel->Caption(), u"キャンセル") << "a caption of the row wins over the kind's";
    EXPECT_EQ(cancel->ModalResult(), mrCancel);
    EXPECT_FALSE(dynamic_cast<TControl*>(form.FindComponent(u"Hidden"))->Visible());
    EXPECT_TRUE(status->SimplePanel());
    // With rfSimplePanel set, the text of the row lands in SimpleText.
    EXPECT_EQ(status->SimpleText(), u"ready");
    EXPECT_EQ(status->Align(), alBottom) << "a row without bounds keeps the bar's own place";
}

// Runs one faulty design per case and compares the whole message of the std::logic_error, which
// reads form name, dot, row name, colon, reason. A new case needs the exact text.
TEST(ControlRows, ADesignFaultStopsTheBuildNamingTheRow) {
    struct Case {
        const char* what;
        std::vector<TControlRow> rows;
        const char* message;
    };
    // Passed as the slot of an Edit row below, so the type of the slot and the kind of the row
    // disagree.
    TLabel* label = nullptr;
    // Where two rows conflict, the message names the later one: Same and same count as one name
    // because case is ignored, and the fault is reported for same.
    const Case cases[] = {
        {"parent below", {{K::Label, u"Early", u"Later", {}, u"a"}, {K::GroupBox, u"Later", {}, {}, u"g"}},
         "FormFaults.Early: its parent is no earlier row"},
        {"name twice", {{K::Label, u"Same", {}, {}, u"a"}, {K::Label, u"same", {}, {}, u"b"}},
         "FormFaults.same: the name is used twice"},
        {"slot of another kind", {{K::Edit, u"EditName", {}, {}, {}, Into(label)}},
         "FormFaults.EditName: the slot is of another kind"},
        {"sheet outside pages", {{K::GroupBox, u"Group", {}, {}, u"g"}, {K::TabSheet, u"Sheet", u"Group", {}, u"s"}},
         "FormFaults.Sheet: a tab sheet outside a page control"},
        {"buddy missing", {{K::UpDown, u"UpDown", {}, {}, {}, {}, {.associate = u"EditGone"}}},
         "FormFaults.UpDown: its buddy is no earlier row"},
        {"no name", {{K::Label, u"", {}, {}, u"a"}}, "FormFaults.: a row without a name"},
    };
    for (const Case& c : cases) {
        // A new form for each case keeps controls built before a fault out of the next case.
        TForm form(nullptr);
        // The form's name is set by hand here because each expected message starts with it.
        form.SetName(u"FormFaults");
        try {
            BuildControls(form, c.rows);
            // Reached when no exception came. It records the failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << c.what << ": built";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
    }
    EXPECT_EQ(label, nullptr) << "a slot of another kind is never written";
}

}  // namespace
}  // namespace vuvo
