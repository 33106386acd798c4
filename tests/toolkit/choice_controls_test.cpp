// Radio buttons, check boxes and up-downs as the option panels use them: what fires, in which order, for
// a change by code and for the user's click, press, held press and keys.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/panel.h"
#include "toolkit/radiobutton.h"
#include "toolkit/testing/driver.h"
#include "toolkit/updown.h"

namespace vuvo {
namespace {

using Log = std::vector<std::string>;

// Runs radio buttons, check boxes and up-downs on one form and writes every handled event as a
// string into one log, so that a test can compare both what fired and in which order. Tests add
// controls, hang handlers that log, then act by code or through the driver and compare the log
// with an expected list. Take hands the entries over and leaves the log empty, so consecutive
// checks in one test do not see each other's events.
class ChoiceControls : public testing::Test {
protected:
    // The form owns the control even when another parent shows it; a null parent means the form
    // itself. Tests pass different tops to keep controls of one parent from lying on each other.
    template <class T>
    T* Add(TWinControl* parent, int top) {
        auto* control = new T(&form_);
        control->SetParent(parent ? parent : &form_);
        control->SetTop(top);
        return control;
    }

    // The entry is captured by value because the handler is called long after the argument is
    // gone. Button, shift state and position are dropped, so the log shows order, not place.
    TMouseEvent LogMouse(std::string entry) {
        return [this, entry](TObject*, TMouseButton, TShiftState, int, int) { log_.Add(entry); };
    }

    TForm form_{nullptr};
    driver::EventLog log_;
};

TEST_F(ChoiceControls, RadioButtonsClearTheirSiblingsAndClickOnce) {
    // Two groups: the form's three and a panel's own, which the form's never clear.
    TRadioButton* vertex[3];
    for (int i = 0; i < 3; ++i) {
        vertex[i] = Add<TRadioButton>(nullptr, 20 * i);
        vertex[i]->OnClick = log_.Notify("vertex " + std::to_string(i));
        vertex[i]->OnMouseUp = LogMouse("vertex " + std::to_string(i) + " up");
    }
    auto* panel = Add<TPanel>(nullptr, 80);  // a group of its own, as each panel of the option window is
    auto* pen = Add<TRadioButton>(panel, 0);
    pen->OnClick = log_.Notify("pen");
    // Checked before the rows run, so that any later clearing of the pen by the form's own group
    // would show up.
    pen->SetChecked(true);
    EXPECT_EQ(log_.Take(), Log{"pen"});
    form_.Show();
    // The rows share the three buttons and run in order, each starting from the state the one
    // before it left; reordering them changes what is expected.
    struct Row {
        const char* change;
        std::function<void()> act;
        int checked;  // the index of the checked one of the form's three, -1 for none
        Log fired;
    };
    // The second row expects an empty list because button 0 is already checked, and clearing by
    // code fires nothing either. A click on the checked button still logs its release, so "up"
    // appears without a click entry.
    const Row rows[] = {
        {"code checks the first", [&] { vertex[0]->SetChecked(true); }, 0, {"vertex 0"}},
        {"code, the same again", [&] { vertex[0]->SetChecked(true); }, 0, {}},
        {"code checks the third", [&] { vertex[2]->SetChecked(true); }, 2, {"vertex 2"}},
        {"a click on the second", [&] { driver::Click(*vertex[1]); }, 1, {"vertex 1", "vertex 1 up"}},
        {"a click on the checked one", [&] { driver::Click(*vertex[1]); }, 1, {"vertex 1 up"}},
        {"code clears the checked one", [&] { vertex[1]->SetChecked(false); }, -1, {}},
        {"a click after none is checked", [&] { driver::Click(*vertex[0]); }, 0, {"vertex 0", "vertex 0 up"}},
    };
    for (const Row& row : rows) {
        log_.Clear();
        row.act();
        // With checked at -1 no index matches, so the same loop then demands that all three are
        // clear.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(vertex[i]->Checked(), i == row.checked) << row.change << ", " << i;
        EXPECT_EQ(log_.Entries(), row.fired) << row.change;
        EXPECT_TRUE(pen->Checked()) << row.change << ": a radio button of another parent";
    }
}

TEST_F(ChoiceControls, RadioButtonsSeeTheirSiblingsClearedBeforeTheirClick) {
    auto* a = Add<TRadioButton>(nullptr, 0);
    auto* b = Add<TRadioButton>(nullptr, 20);
    a->SetChecked(true);
    // Starts as true so that the test also fails if the handler never runs, not just if it runs
    // before a is cleared.
    bool aWhenBClicked = true;
    b->OnClick = [&](TObject*) { aWhenBClicked = a->Checked(); };
    b->SetChecked(true);
    EXPECT_FALSE(aWhenBClicked);
}

TEST_F(ChoiceControls, CheckBoxClickFiresOnClickThenOnMouseUp) {
    auto* box = Add<TCheckBox>(nullptr, 0);
    box->OnClick = log_.Notify("click");
    box->OnMouseDown = LogMouse("down");
    box->OnMouseUp = LogMouse("up");
    form_.Show();
    driver::Click(*box);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(log_.Take(), (Log{"down", "click", "up"}));
    // Unlike a radio button, a check box fires OnClick when code clears it as well as when it is
    // checked.
    box->SetChecked(false);
    EXPECT_EQ(log_.Take(), Log{"click"}) << "a change by code gives no OnMouseUp";
    // A release off the box toggles nothing, and still reports the release.
    driver::MouseDown(*box, mbLeft, TShiftState(), 5, 5);
    // x = -40 lies left of the box. The box was cleared just above, so a toggle by this release
    // would leave it checked.
    driver::MouseUp(*box, mbLeft, TShiftState(), -40, 5);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(log_.Take(), (Log{"down", "up"}));
}

// Adds an up-down at position 5 with an edit as its buddy, and logs the step in three stages: the
// question, the click, and the mouse event.
class UpDownPress : public ChoiceControls {
protected:
    // Range, buddy and position are set before the handlers are hung, so the setup itself leaves
    // no entries. The form is shown last, with everything in place.
    void SetUp() override {
        edit_ = Add<TEdit>(nullptr, 0);
        upDown_ = Add<TUpDown>(nullptr, 30);
        upDown_->SetBounds(100, 0, 16, 24);
        upDown_->SetMax(10);
        upDown_->SetAssociate(edit_);
        upDown_->SetPosition(5);
        // The value is the proposed one, not yet taken: from 5 an up step logs "changing 6 up".
        // Writing false to allow leaves the position at 5.
        upDown_->OnChangingEx = [this](TObject*, bool& allow, int value, TUpDownDirection direction) {
            log_.Add("changing " + std::to_string(value) + (direction == updUp ? " up" : " down"));
            allow = allow_;
        };
        // Reads Position rather than a passed value, so "click up 6" also proves that the step was
        // made before OnClick fired.
        upDown_->OnClick = [this](TObject*, TUDBtnType b) {
            log_.Add((b == btNext ? "click up " : "click down ") + std::to_string(upDown_->Position()));
        };
        upDown_->OnMouseDown = LogMouse("mouse down");
        upDown_->OnMouseUp = LogMouse("mouse up");
        form_.Show();
    }

    TEdit* edit_ = nullptr;
    TUpDown* upDown_ = nullptr;
    // The answer OnChangingEx gives; a test sets it to false to refuse steps.
    bool allow_ = true;
};

TEST_F(UpDownPress, APressStepsBeforeOnMouseDownAndTheReleaseEndsIt) {
    struct Row {
        const char* press;
        int direction;
        bool allow;
        int position;
        Log fired;
    };
    // The position carries over from row to row: 5 goes to 6, back to 5, and the refused step
    // leaves it at 5 with no click entry, though the mouse events still come.
    const Row rows[] = {
        {"up", +1, true, 6, {"changing 6 up", "click up 6", "mouse down", "mouse up"}},
        {"down", -1, true, 5, {"changing 5 down", "click down 5", "mouse down", "mouse up"}},
        {"refused", +1, false, 5, {"changing 6 up", "mouse down", "mouse up"}},
    };
    for (const Row& row : rows) {
        log_.Clear();
        allow_ = row.allow;
        const TPoint at = driver::ArrowPoint(*upDown_, row.direction);
        driver::MouseDown(*upDown_, mbLeft, TShiftState(), at.x, at.y);
        driver::MouseUp(*upDown_, mbLeft, TShiftState(), at.x, at.y);
        EXPECT_EQ(log_.Entries(), row.fired) << row.press;
        EXPECT_EQ(upDown_->Position(), row.position) << row.press;
        EXPECT_EQ(driver::Utf8(edit_->Text()), std::to_string(row.position)) << row.press;
    }
}

TEST_F(UpDownPress, AHeldPressRepeatsTheStepUntilTheRelease) {
    const TPoint at = driver::ArrowPoint(*upDown_, +1);
    driver::MouseDown(*upDown_, mbLeft, TShiftState(), at.x, at.y);
    QElapsedTimer clock;
    clock.start();
    // The repeat starts after a pause; wait for two more steps, however loaded the machine is.
    while (upDown_->Position() < 8 && clock.elapsed() < 20000) driver::ProcessMessages();
    // Released before the position is read, since a repeat between the two would make the number
    // stale. It may be above 8 on a slow machine, hence the range checks below.
    driver::MouseUp(*upDown_, mbLeft, TShiftState(), at.x, at.y);
    const int released = upDown_->Position();
    ASSERT_GE(released, 8) << "the held arrow never repeated";
    const Log& fired = log_.Entries();
    // Guards the fixed indexes 0 to 3 that follow.
    ASSERT_GE(fired.size(), 4u);
    EXPECT_EQ(fired[0], "changing 6 up");
    EXPECT_EQ(fired[1], "click up 6");
    EXPECT_EQ(fired[2], "mouse down") << "OnMouseDown once, after the first step";
    EXPECT_EQ(fired[3], "changing 7 up");
    EXPECT_EQ(fired.back(), "mouse up");
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "mouse down"), 1);
    // Nothing steps after the release.
    clock.restart();
    while (clock.elapsed() < 700) driver::ProcessMessages();
    // The 700 ms of message handling give a repeat that was still running the chance to show
    // itself.
    EXPECT_EQ(upDown_->Position(), released);
}

TEST_F(UpDownPress, TheBuddysUpAndDownKeysStepIt) {
    // Logs the key without changing it, so the order in the log shows that the edit hears the key
    // before the up-down steps.
    edit_->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { log_.Add("edit key " + std::to_string(key)); };
    edit_->SetFocus();
    driver::Activate(form_);
    log_.Clear();
    // Keys go to the form and reach the edit through the focus. 0x26 is Up, logged as 38, and 0x28
    // is Down, logged as 40: 5 goes to 6, 7 and back to 6.
    driver::KeyDown(form_, 0x26);
    driver::KeyDown(form_, 0x26);
    driver::KeyDown(form_, 0x28);
    EXPECT_EQ(upDown_->Position(), 6);
    EXPECT_EQ(log_.Take(), (Log{"edit key 38", "changing 6 up", "click up 6", "edit key 38", "changing 7 up",
                                "click up 7", "edit key 40", "changing 6 down", "click down 6"}));
    // Other keys stay the edit's.
    driver::KeyDown(form_, 0x25);
    EXPECT_EQ(upDown_->Position(), 6);
    EXPECT_EQ(log_.Take(), Log{"edit key 37"});
}

TEST_F(ChoiceControls, AnEditableComboBuddyHearsOfEveryNewPositionAndStepsWithItsKeys) {
    auto* combo = Add<TComboBox>(nullptr, 0);
    for (const char16_t* item : {u"1", u"5", u"10"}) combo->Items()->Add(item);
    combo->SetItemIndex(2);
    auto* upDown = Add<TUpDown>(nullptr, 30);
    upDown->SetMax(20);
    upDown->SetAssociate(combo);
    // Hung after the buddy is set, so the log starts with positions given later. The second
    // SetPosition(3) changes nothing and must add no entry.
    combo->OnChange = [&](TObject*) { log_.Add("combo " + driver::Utf8(combo->Text())); };
    form_.Show();
    upDown->SetPosition(3);
    upDown->SetPosition(3);
    driver::Step(*upDown, +1);
    EXPECT_EQ(log_.Take(), (Log{"combo 3", "combo 4"}));
    combo->SetFocus();
    driver::Activate(form_);
    // The list stands at index 2, so Up handled by the combo itself would choose another item; the
    // index checked below tells the two apart.
    driver::KeyDown(form_, 0x26);
    EXPECT_EQ(upDown->Position(), 5);
    EXPECT_EQ(combo->ItemIndex(), 2) << "the key stepped the up-down, not the list";
    EXPECT_EQ(log_.Take(), Log{"combo 5"});
}

TEST_F(ChoiceControls, AnUpDownOutlivesItsBuddy) {
    auto* edit = Add<TEdit>(nullptr, 0);
    auto* upDown = Add<TUpDown>(nullptr, 30);
    upDown->SetAssociate(edit);
    upDown->SetPosition(7);
    // Deleted while still associated: the up-down has to forget it, or the next SetPosition would
    // write to a dead control.
    delete edit;
    EXPECT_EQ(upDown->Associate(), nullptr);
    upDown->SetPosition(9);
    form_.Show();
    driver::Step(*upDown, +1);
    EXPECT_EQ(upDown->Position(), 10);
    // The other way round: the buddy outlives the up-down and no longer steps.
    auto* next = Add<TEdit>(nullptr, 0);
    // Associating writes the current position, 10, into the new edit; nothing else in this test
    // sets its text. After the up-down is deleted, an Up key that still stepped would turn it into
    // 11.
    upDown->SetAssociate(next);
    delete upDown;
    next->SetFocus();
    driver::Activate(form_);
    driver::KeyDown(form_, 0x26);
    EXPECT_EQ(next->Text(), u"10");
}

}  // namespace
}  // namespace vuvo
