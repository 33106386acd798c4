// The controls of the dialogs: up-down, track bar, pages, lists, memos, group boxes, progress bars; the
// folder picker and the shell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QUrl>

#include <string>
#include <vector>

#include "platform/folder_picker.h"
#include "tests/toolkit/qt_input.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/groupbox.h"
#include "toolkit/hook_message.h"
#include "toolkit/install.h"
#include "toolkit/listbox.h"
#include "toolkit/listview.h"
#include "toolkit/memo.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/progressbar.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/shell.h"
#include "toolkit/testing/driver.h"
#include "toolkit/trackbar.h"
#include "toolkit/translate.h"
#include "toolkit/updown.h"

namespace vuvo {
namespace {

using Log = std::vector<std::string>;

// Puts the dialogs' controls on one form and checks what they do and which events they fire, with
// changes by code held against the user's steps made by the driver. Handlers write strings into
// one log; tables of rows run an action, then compare the control's state and the log. Where the
// toolkit's own getters are not enough, a test looks at the Qt widget behind the control. The
// folder picker and shell tests at the end need no form and answer a modal dialog or catch URLs
// instead.
class CommonControls : public testing::Test {
protected:
    // The form is the owner in every case; the parent, if given, decides where the control is
    // shown.
    template <class T>
    T* Add(TWinControl* parent = nullptr) {
        auto* control = new T(&form_);
        control->SetParent(parent ? parent : &form_);
        return control;
    }

    TForm form_{nullptr};
    driver::EventLog log_;
};

TEST_F(CommonControls, UpDownClampsOrWrapsAndRewritesItsBuddy) {
    auto* edit = Add<TEdit>();
    auto* upDown = Add<TUpDown>();
    upDown->SetMin(1);
    upDown->SetMax(100);
    // From here on the edit and the position follow each other: a new position rewrites the text,
    // and a typed number becomes the position.
    upDown->SetAssociate(edit);
    edit->OnChange = [&](TObject*) { log_.Add("edit " + driver::Utf8(edit->Text())); };
    upDown->OnClick = [&](TObject*, TUDBtnType b) { log_.Add(b == btNext ? "click up" : "click down"); };
    // Logs the proposed value, then refuses 50 alone, which the row that steps up from 49 relies
    // on.
    upDown->OnChangingEx = [&](TObject*, bool& allow, int value, TUpDownDirection) {
        log_.Add("changing " + std::to_string(value));
        allow = value != 50;
    };
    form_.Show();
    struct Row {
        const char* change;
        std::function<void()> act;
        int position;
        Log fired;
    };
    // Each row starts from the position and text the previous one left. A step past the top
    // without wrap proposes the clamped 100 and still fires OnClick, but no edit entry, as the
    // text stays the same. The final -5 is clamped to 1 and replaces the unusable "4x".
    const Row rows[] = {
        {"code 250, range 1..100", [&] { upDown->SetPosition(250); }, 100, {"edit 100"}},
        {"code, same value", [&] { upDown->SetPosition(100); }, 100, {}},
        {"user step past the top, no wrap", [&] { driver::Step(*upDown, +1); }, 100, {"changing 100", "click up"}},
        {"user step past the top, wrap",
         [&] {
             // Wrap stays on for the rows after this one; the step from 1 down to 100 needs it.
             upDown->SetWrap(true);
             driver::Step(*upDown, +1);
         },
         1,
         {"changing 1", "edit 1", "click up"}},
        {"user step below the bottom, wrap", [&] { driver::Step(*upDown, -1); }, 100,
         {"changing 100", "edit 100", "click down"}},
        {"typed number read back",
         [&] {
             // Selecting first makes the typing replace "100", so the edit passes through "4" and
             // then "49" and fires for both.
             edit->SelectAll();
             driver::TypeText(*edit, u"49");
         },
         49,
         {"edit 4", "edit 49"}},
        {"a step OnChangingEx refuses", [&] { driver::Step(*upDown, +1); }, 49, {"changing 50"}},
        {"typed text that is no number keeps the position", [&] { edit->SetText(u"4x"); }, 49, {"edit 4x"}},
        {"code -5", [&] { upDown->SetPosition(-5); }, 1, {"edit 1"}},
    };
    for (const Row& row : rows) {
        // Cleared for every row, so entries of an earlier action cannot pass for this one's.
        log_.Clear();
        row.act();
        EXPECT_EQ(upDown->Position(), row.position) << row.change;
        EXPECT_EQ(log_.Entries(), row.fired) << row.change;
    }
}

TEST_F(CommonControls, TrackBarFiresForEveryChangeOfPosition) {
    auto* track = Add<TTrackBar>();
    track->SetMax(10);
    track->OnChange = [&](TObject*) { log_.Add("change " + std::to_string(track->Position())); };
    track->SetPosition(3);
    track->SetPosition(5);
    track->SetPosition(5);
    // Clamped to the maximum, hence "change 10" in the log.
    track->SetPosition(99);
    // Lowering the maximum below the position pulls it from 10 to 8, which counts as a change and
    // fires.
    track->SetMax(8);
    EXPECT_EQ(log_.Entries(), (Log{"change 3", "change 5", "change 10", "change 8"}));
}

// The user's steps: keys as on Windows (Up and Page Up go down), a click on the channel beside the thumb a
// page toward it, the wheel only while the bar has the focus and no hook takes the wheel.
TEST_F(CommonControls, TrackBarUserStepsKeysPagesAndTheWheel) {
    // Large enough to leave an empty spot at (300, 150), where a row turns the wheel over neither
    // the bar nor the button.
    form_.SetClientWidth(400);
    form_.SetClientHeight(200);
    auto* track = Add<TTrackBar>();
    track->SetBounds(10, 10, 300, 30);
    track->SetMax(20);
    track->SetPosition(10);
    auto* button = Add<TButton>();
    button->SetBounds(10, 100, 80, 25);
    track->OnChange = [&](TObject*) { log_.Add("change " + std::to_string(track->Position())); };
    // Runs when the bar does not take the wheel, so a "form wheel" entry tells where the wheel
    // went.
    form_.OnMouseWheel = [&](TObject*, TShiftState, int delta, TPoint, bool& handled) {
        log_.Add(delta > 0 ? "form wheel up" : "form wheel down");
        handled = true;
    };
    form_.Show();
    // The wheel goes by the application's focus, which an active window has.
    driver::Activate(form_);
    CHookMessage hook;
    // Measured at position 10. Its height serves the channel clicks; its x is a fixed point on the
    // bar and goes stale as the thumb moves.
    const TPoint thumb = driver::ThumbPoint(*track);
    // The key value is captured by copy because the returned action runs after this call has
    // ended. The bar gets the focus every time, as keys go to the form and from there to the
    // focused control.
    auto key = [&](uint16_t vk) { return [&, vk] { track->SetFocus(); driver::PressKey(form_, vk); }; };
    // A press and release on the channel at x, at the thumb's height.
    auto channel = [&](int x) {
        return [&, x] {
            driver::MouseDown(*track, mbLeft, TShiftState(), x, thumb.y);
            driver::MouseUp(*track, mbLeft, TShiftState(), x, thumb.y);
        };
    };
    // Sets the focus first, then turns the wheel one notch at a point given in the form's
    // coordinates.
    auto wheel = [&](const char* focus, int x, int y) {
        return [&, focus, x, y] {
            const std::string f = focus;
            if (f == "bar") track->SetFocus();
            if (f == "button") button->SetFocus();
            // There may be no focused widget at all, so the pointer is tested before its focus is
            // cleared.
            if (f == "nothing") QApplication::focusWidget() ? QApplication::focusWidget()->clearFocus() : void();
            driver::Wheel(form_, 1, TShiftState(), x, y);
        };
    };
    // The bar stands at (10, 10) on the form, so its own coordinates are shifted by that much.
    const int barX = 10 + thumb.x, barY = 10 + thumb.y;
    struct Row {
        const char* step;
        std::function<void()> act;
        int position;
        Log fired;
    };
    // The position runs on from row to row. A page is 2 of the 20 steps: Page Down takes 10 to 12,
    // and a channel click at x = 250 moves from 0 to 2, not to the place clicked. A wheel notch
    // also moves by 2, and its direction is up for the bar and for the form alike.
    const Row rows[] = {
        {"Right", key(vk::Right), 11, {"change 11"}},
        {"Up goes down", key(vk::Up), 10, {"change 10"}},
        {"Down goes up", key(vk::Down), 11, {"change 11"}},
        {"Left", key(vk::Left), 10, {"change 10"}},
        {"Page Down", key(vk::Next), 12, {"change 12"}},
        {"Page Up", key(vk::Prior), 10, {"change 10"}},
        {"End", key(vk::End), 20, {"change 20"}},
        {"End at the end", key(vk::End), 20, {}},
        {"Home", key(vk::Home), 0, {"change 0"}},
        {"a click right of the thumb", channel(250), 2, {"change 2"}},
        {"a click left of the thumb", channel(2), 0, {"change 0"}},
        {"wheel over the focused bar", wheel("bar", barX + 40, barY), 2, {"change 2"}},
        {"wheel elsewhere, the bar focused", wheel("bar", 300, 150), 4, {"change 4"}},
        {"wheel over the bar, a button focused", wheel("button", barX, barY), 4, {"form wheel up"}},
        {"wheel over the bar, nothing focused", wheel("nothing", barX, barY), 4, {"form wheel up"}},
        {"wheel over the focused bar, hooked",
         [&] {
             // The hook is set for this one turn of the wheel and removed at once, or the later
             // wheel rows would go by it too.
             hook.Set(&form_, track, 1);
             wheel("bar", barX, barY)();
             hook.Set(nullptr, nullptr, 0);
         },
         4,
         {"form wheel up"}},
        {"disabled: keys, a channel click, the wheel",
         [&] {
             // Focused before it is disabled, so the row shows that being disabled is what stops
             // the keys. Of the three inputs just the wheel leaves an entry, as it passes on to
             // the form.
             track->SetFocus();
             track->SetEnabled(false);
             driver::PressKey(form_, vk::Right);
             channel(250)();
             driver::Wheel(form_, 1, TShiftState(), barX, barY);
             // Enabled again for the drag after the loop.
             track->SetEnabled(true);
         },
         4,
         {"form wheel up"}},
    };
    for (const Row& row : rows) {
        log_.Clear();
        row.act();
        EXPECT_EQ(track->Position(), row.position) << row.step;
        EXPECT_EQ(log_.Entries(), row.fired) << row.step;
    }
    // A drag of the thumb: OnChange follows each move, up to where the release leaves it.
    log_.Clear();
    // Asked for again, since the thumb now stands at 4 and no longer where it was measured at the
    // start.
    const TPoint at = driver::ThumbPoint(*track);
    // Half of the bar is 150 pixels, about 10 of the 20 steps, so from 4 the thumb lands near 14;
    // the thumb's own width makes the exact number vary, hence 13 to 16.
    driver::Drag(*track, at, {at.x + track->Width() / 2, at.y});
    EXPECT_GE(track->Position(), 13) << "half the bar's width is about half of 0 .. 20, from 4";
    EXPECT_LE(track->Position(), 16);
    ASSERT_FALSE(log_.Entries().empty());
    // The last event must report the position the bar really ended on.
    EXPECT_EQ(log_.Entries().back(), "change " + std::to_string(track->Position()));
}

TEST_F(CommonControls, PageAndListIndexesSetInCodeFireNothingAndTheUsersDo) {
    auto* pages = Add<TPageControl>();
    std::vector<TTabSheet*> sheets;
    for (const char16_t* caption : {u"General", u"Memory", u"Folders"}) {
        auto* sheet = new TTabSheet(&form_);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
        sheets.push_back(sheet);
    }
    auto* check = Add<TCheckBox>(sheets[1]);
    auto* list = Add<TListBox>();
    for (const char16_t* item : {u"a", u"b", u"c"}) list->Items()->Add(item);
    // Hung after the sheets and items are added; the later changes by code are what must stay
    // silent.
    pages->OnChange = [&](TObject*) { log_.Add("page " + std::to_string(pages->ActivePageIndex())); };
    list->OnClick = [&](TObject*) { log_.Add("list " + std::to_string(list->ItemIndex())); };
    form_.Show();
    pages->SetActivePage(sheets[2]);
    list->SetItemIndex(1);
    // There is no item 7, so the index becomes -1 and the item chosen before is dropped.
    list->SetItemIndex(7);
    EXPECT_TRUE(log_.Entries().empty());
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
    EXPECT_EQ(list->ItemIndex(), -1);
    driver::ClickTab(*pages, 0);
    driver::Select(*list, 2);
    EXPECT_EQ(log_.Take(), (Log{"page 0", "list 2"}));
    // A control on a sheet belongs to the form through the sheet.
    EXPECT_EQ(check->Parent(), sheets[1]);
    EXPECT_EQ(sheets[1]->Parent(), pages);
    EXPECT_EQ(sheets[1]->PageIndex(), 1);
    // This is the active page after the click on its tab. Deleting it takes it out of the page
    // control, moves the later sheets down by one, and fires no OnChange although another page
    // becomes active.
    delete sheets[0];
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(sheets[1]->PageIndex(), 0);
    list->Items()->Delete(0);
    list->Items()->Clear();
    EXPECT_TRUE(log_.Entries().empty()) << "item changes by code fire nothing";
}

TEST_F(CommonControls, ListViewRowsSetInCodeFireNothingAndTheUsersChoiceDoes) {
    auto* view = Add<TListView>();
    view->Columns()->Add()->SetCaption(u"Action");
    view->Columns()->Add()->SetCaption(u"Shortcut");
    view->Columns()->Items(1)->SetWidth(80);
    for (const char16_t* action : {u"New", u"Open", u"Save"}) {
        TListItem* item = view->Items()->Add();
        item->SetCaption(action);
        // The caption fills column 0, and the first sub-item fills column 1, so "New" gets
        // "Ctrl+N" beside it.
        item->SubItems()->Add(u"Ctrl+" + UnicodeString(1, action[0]));
    }
    view->OnClick = [&](TObject*) { log_.Add("row " + std::to_string(view->ItemIndex())); };
    form_.Show();
    view->SetItemIndex(1);
    EXPECT_EQ(view->Selected(), view->Items()->Items(1));
    // Past the last row: the choice is dropped, and Selected gives null rather than a stale row.
    view->SetItemIndex(5);
    EXPECT_EQ(view->ItemIndex(), -1);
    EXPECT_EQ(view->Selected(), nullptr);
    EXPECT_TRUE(log_.Entries().empty());
    driver::Select(*view, 2);
    EXPECT_EQ(log_.Take(), Log{"row 2"});
    // The list view is a QTreeWidget underneath, which lets the test read the texts and widths the
    // user would see.
    const auto* tree = static_cast<QTreeWidget*>(WidgetOf(*view));
    EXPECT_EQ(tree->topLevelItem(2)->text(0), "Save");
    EXPECT_EQ(tree->topLevelItem(2)->text(1), "Ctrl+S");
    EXPECT_EQ(tree->columnWidth(1), 80);
    EXPECT_EQ(view->Items()->Items(2)->Index(), 2);
    // Row 2 is still chosen here, so the clear also has to take the choice away without firing.
    view->Items()->Clear();
    view->Columns()->Clear();
    EXPECT_EQ(view->Items()->Count(), 0);
    EXPECT_EQ(view->ItemIndex(), -1);
    EXPECT_TRUE(log_.Entries().empty()) << "clearing by code fires nothing";
}

// The shortcut editor's list: columns and widths set before and after the rows, the translator's columns,
// a refill on each category click, and Qt's own changes (a current row on focus, the current row
// going with a clear) firing nothing.
TEST_F(CommonControls, ListViewRefilledByCodeKeepsItsColumnsAndFiresOnlyForClicks) {
    auto* view = Add<TListView>();
    // ApplyColumns finds the list by this name further down.
    view->SetName(u"ListView");
    view->SetBounds(8, 8, 325, 256);
    view->Columns()->Add()->SetCaption(u"アクション");
    view->Columns()->Items(0)->SetWidth(120);
    view->Columns()->Add()->SetCaption(u"ショートカット");
    view->OnClick = [&](TObject*) { log_.Add("click " + std::to_string(view->ItemIndex())); };
    const auto* tree = static_cast<QTreeWidget*>(WidgetOf(*view));
    auto fill = [&](std::initializer_list<const char16_t*> names) {
        // Rows go before new ones come, as on a category click; the columns are left alone.
        view->Items()->Clear();
        for (const char16_t* name : names) {
            TListItem* item = view->Items()->Add();
            item->SetCaption(name);
            item->SubItems()->Add(u"Ctrl+" + UnicodeString(1, name[0]));
        }
    };
    fill({u"New", u"Open", u"Save"});
    form_.Show();
    const UnicodeString english[] = {u"Action", u"Shortcut"};
    EXPECT_TRUE(ApplyColumns(form_, u"ListView", english));
    // Whole-number arithmetic on a width of 325: 325 * 6 / 10 = 195 and 325 * 4 / 10 = 130, the
    // widths checked below.
    view->Columns()->Items(0)->SetWidth(view->Width() * 6 / 10);
    view->Columns()->Items(1)->SetWidth(view->Width() * 4 / 10);
    EXPECT_EQ(tree->headerItem()->text(0), "Action");
    EXPECT_EQ(tree->headerItem()->text(1), "Shortcut");
    EXPECT_EQ(tree->columnWidth(0), 195);
    EXPECT_EQ(tree->columnWidth(1), 130);
    EXPECT_EQ(tree->topLevelItem(1)->text(1), "Ctrl+O") << "new columns keep the rows' texts";
    EXPECT_FALSE(tree->rootIsDecorated());
    EXPECT_EQ(tree->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(tree->editTriggers(), QAbstractItemView::NoEditTriggers);

    view->SetFocus();
    // Lets queued events run first, so that a row made current by the focus would have shown by
    // the check.
    driver::ProcessMessages();
    EXPECT_EQ(view->ItemIndex(), -1) << "the focus selects no row";
    driver::Select(*view, 1);
    driver::Select(*view, 1);
    EXPECT_EQ(log_.Take(), (Log{"click 1", "click 1"})) << "every click, also on the row already chosen";
    EXPECT_TRUE(tree->topLevelItem(1)->isSelected());

    // A category click: the rows go and come by code, with the focus on the list.
    fill({u"Undo", u"Redo", u"Cut", u"Copy"});
    driver::ProcessMessages();
    EXPECT_EQ(view->ItemIndex(), -1);
    EXPECT_EQ(view->Selected(), nullptr);
    // Chosen by code, so the view and the Qt row must agree on it while the log stays empty.
    view->SetItemIndex(3);
    EXPECT_EQ(view->Selected(), view->Items()->Items(3));
    EXPECT_TRUE(tree->topLevelItem(3)->isSelected());
    EXPECT_EQ(tree->columnWidth(0), 195) << "a refill keeps the widths";
    EXPECT_TRUE(log_.Entries().empty()) << "changes by code fire nothing";

    // -1 stands for a click on the free space below the rows, which is still a click of the user
    // and fires.
    driver::Select(*view, -1);
    EXPECT_EQ(log_.Take(), Log{"click -1"}) << "a click below the rows chooses none";
    view->Items()->Clear();
    view->Columns()->Clear();
    driver::ProcessMessages();
    EXPECT_TRUE(log_.Entries().empty());
}

// The 3D editor's panels: one sheet of six shows at a time, chosen by code, tabs hidden and shown.
TEST_F(CommonControls, SheetsHiddenAndShownByCodeFireNothing) {
    auto* pages = Add<TPageControl>();
    std::vector<TTabSheet*> sheets;
    for (const char16_t* caption : {u"Box", u"Plane", u"Camera", u"Roof", u"Stairway", u"Obj"}) {
        auto* sheet = new TTabSheet(&form_);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
        sheets.push_back(sheet);
    }
    pages->OnChange = [&](TObject*) { log_.Add("change " + std::to_string(pages->ActivePageIndex())); };
    const auto* tabs = static_cast<QTabWidget*>(WidgetOf(*pages));
    form_.Show();
    // One kind's sheet gets the only tab; Box and Plane are made the active page too.
    auto refresh = [&](int kind, bool activate) {
        // The wanted tab is shown before the others are hidden, so a sheet that loses its tab
        // while active always has one to give way to.
        sheets[kind]->SetTabVisible(true);
        for (int i = 0; i < 6; ++i) {
            if (i != kind) sheets[i]->SetTabVisible(false);
        }
        if (activate) pages->SetActivePage(sheets[kind]);
    };
    auto tabShown = [&](int i) { return tabs->isTabVisible(i); };
    // Hiding 0, 1 and 2 in turn pushes the active page along until it reaches 3, the first sheet
    // that still has a tab.
    for (int i : {0, 1, 2}) sheets[i]->SetTabVisible(false);
    EXPECT_EQ(pages->ActivePage(), sheets[3]) << "the active sheet's tab went: the next sheet with a tab";
    EXPECT_FALSE(tabShown(0));
    EXPECT_TRUE(tabShown(3));
    pages->SetActivePage(sheets[1]);
    EXPECT_EQ(pages->ActivePage(), sheets[1]) << "a sheet without a tab shows when code chooses it";
    // Looks at the widget too, because the page index alone would not prove that the sheet is on
    // show without a tab.
    EXPECT_TRUE(WidgetOf(*sheets[1])->isVisible());
    refresh(0, true);
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    EXPECT_TRUE(WidgetOf(*sheets[0])->isVisible());
    // Does not activate anything: the page moves from 0 to 2 just because tab 0 is hidden.
    refresh(2, false);
    EXPECT_EQ(pages->ActivePage(), sheets[2]) << "the one tab left";
    EXPECT_TRUE(WidgetOf(*sheets[2])->isVisible());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tabShown(i), i == 2) << i;
    EXPECT_TRUE(log_.Entries().empty()) << "tabs and pages changed by code fire nothing";
    // A second tab is needed for the click, as a click on the tab of the page already shown would
    // change nothing.
    sheets[5]->SetTabVisible(true);
    driver::ClickTab(*pages, 5);
    EXPECT_EQ(log_.Take(), Log{"change 5"});
    EXPECT_TRUE(WidgetOf(*sheets[5])->isVisible());
    // A sheet taken out and put back keeps its hidden tab.
    sheets[4]->SetPageControl(nullptr);
    // The index is asked for afterwards instead of assumed to be 4, since the sheet has been taken
    // out and added anew.
    sheets[4]->SetPageControl(pages);
    EXPECT_FALSE(tabs->isTabVisible(sheets[4]->PageIndex()));
    EXPECT_FALSE(sheets[4]->TabVisible());
}

TEST_F(CommonControls, MemoLinesAndChanges) {
    auto* memo = Add<TMemo>();
    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(memo->Lines()->Count(), 0);
    memo->Lines()->Add(u"first");
    memo->Lines()->Add(u"");
    memo->Lines()->Add(u"third");
    // Add ends every line with a break, the empty one and the last one included.
    EXPECT_EQ(memo->Text(), u"first\n\nthird\n");
    EXPECT_EQ(memo->Lines()->Count(), 3);
    EXPECT_EQ(memo->Lines()->Strings(2), u"third");
    EXPECT_EQ(changes, 3);
    memo->SetText(u"first\n\nthird\n");
    EXPECT_EQ(changes, 3) << "the same text changes nothing";
    // The fourth change. SetText with new lines is the fifth and Clear the sixth, which is the
    // count checked below.
    memo->Lines()->Delete(1);
    EXPECT_EQ(memo->Text(), u"first\nthird\n");
    memo->SetText(u"a\nb\n");
    EXPECT_EQ(memo->Lines()->Count(), 2) << "a final break adds no line";
    memo->Lines()->Clear();
    EXPECT_EQ(memo->Lines()->Count(), 0);
    EXPECT_EQ(changes, 6);
    // The face changes, the size and the text stay.
    memo->SetText(u"x");
    // Read before the face is changed, to compare with the size afterwards.
    const int size = WidgetOf(*memo)->font().pointSize();
    memo->SetFontName(u"Some Face That Is Not Installed");
    // The name is kept as it was asked for, even though the system has to draw with another face.
    EXPECT_EQ(memo->FontName(), u"Some Face That Is Not Installed");
    EXPECT_EQ(WidgetOf(*memo)->font().pointSize(), size);
    EXPECT_EQ(memo->Text(), u"x");
    EXPECT_EQ(changes, 7) << "a face is no change of the text";
}

TEST_F(CommonControls, GroupBoxesKeepTheirChildrensOwnFlags) {
    auto* group = Add<TGroupBox>();
    group->SetCaption(u"Quality");
    auto* inner = Add<TCheckBox>(group);
    auto* off = Add<TCheckBox>(group);
    // Set before the group is disabled, so that enabling the group again can be shown to leave
    // this child off.
    off->SetEnabled(false);
    form_.Show();
    group->SetEnabled(false);
    // Enabled gives the control's own flag and ignores the parent; the widget's isEnabled gives
    // the combined state, which is off as long as the group is.
    EXPECT_TRUE(inner->Enabled());
    EXPECT_FALSE(WidgetOf(*inner)->isEnabled());
    group->SetEnabled(true);
    EXPECT_TRUE(WidgetOf(*inner)->isEnabled());
    EXPECT_FALSE(off->Enabled());
    EXPECT_FALSE(WidgetOf(*off)->isEnabled()) << "a child disabled on its own stays so";
}

TEST_F(CommonControls, ProgressBarKeepsItsPositionInRange) {
    auto* bar = Add<TProgressBar>();
    // The bar runs from 0 to 100 when no range is set, so 150 ends at 100 and -3 at 0.
    bar->SetPosition(150);
    EXPECT_EQ(bar->Position(), 100);
    bar->SetPosition(-3);
    EXPECT_EQ(bar->Position(), 0);
    bar->SetPosition(42);
    EXPECT_EQ(bar->Position(), 42);
}

TEST(FolderPicker, TheAnswerEndsWithASlashAndCancelIsEmpty) {
    // Installs Qt's picker behind PickFolder for the length of this test.
    const FolderPickerSlot::Scoped picker(&QtFolderPicker());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Arranged before PickFolder is called, because that call does not return until the dialog
    // closes; without an answer waiting, the test would hang.
    testing_qt::OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(dir.path());
        dialog->selectFile(dir.path());
        // Called through QDialog because accept is protected in QFileDialog; it is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    const std::string chosen = PickFolder(nullptr, "Choose a folder");
    EXPECT_EQ(chosen, dir.path().toStdString() + "/");
    testing_qt::OnNextModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(PickFolder(nullptr, "Choose a folder"), "");
}

// Catches what reaches the desktop instead of starting a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    // Has to be a slot, as the desktop services find it by the name "Open" at run time.
    void Open(const QUrl& url) { urls.push_back(url); }
};

TEST(Shell, OnlyFilesAndWebAddressesAreOpened) {
    UrlCatcher catcher;
    // The schemes that must be refused are registered too, so a wrong opening would land in the
    // catcher instead of starting a program.
    for (const char* scheme : {"http", "https", "file", "ftp", "javascript", "mailto"}) {
        QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
    }
    struct Row {
        const char16_t* value;
        bool opened;
        const char* url;
    };
    // An opened value is compared in Qt's readable form: the scheme comes out in lower case, a
    // plain absolute path becomes a file URL, and %20 reads as a space. A file URL with a host, a
    // web address without one, and a relative path are refused.
    const Row rows[] = {
        {u"https://example.com/manual", true, "https://example.com/manual"},
        {u"HTTP://example.com", true, "http://example.com"},
        {u"/home/user/My Comics/", true, "file:///home/user/My Comics/"},
        {u"file:///home/user/a%20b.pmp", true, "file:///home/user/a b.pmp"},
        {u"file://otherhost/share/x", false, ""},
        {u"http:relative", false, ""},
        {u"ftp://example.com/x", false, ""},
        {u"javascript:alert(1)", false, ""},
        {u"mailto:someone@example.com", false, ""},
        {u"relative/folder", false, ""},
        {u"calc.exe && rm -rf /", false, ""},
        {u"", false, ""},
        {u"https://", false, ""},
    };
    for (const Row& row : rows) {
        catcher.urls.clear();
        EXPECT_EQ(ShellOpen(row.value), row.opened) << driver::Utf8(row.value);
        if (row.opened) {
            // Stops here if nothing was caught, since the next line reads the first URL.
            ASSERT_EQ(catcher.urls.size(), 1u);
            EXPECT_EQ(catcher.urls[0].toString().toStdString(), row.url);
        } else {
            EXPECT_TRUE(catcher.urls.empty()) << driver::Utf8(row.value);
        }
    }
    // URL handlers belong to the whole process, while the catcher ends with this test.
    for (const char* scheme : {"http", "https", "file", "ftp", "javascript", "mailto"}) {
        QDesktopServices::unsetUrlHandler(scheme);
    }
}

}  // namespace
}  // namespace vuvo

#include "common_controls_test.moc"
