// The brush commands: the current brush, duplicate and delete with their selections, previous and next in
// display order, larger and smaller, the groups, the Brush menu's state and the main window's keys.
#include <functional>

#include "tests/ui/brushes/brush_fixture.h"
#include "fileformats/xml/brush_size_file.h"
#include "toolkit/memo.h"
#include "toolkit/menu.h"
#include "ui/brushes/brush_sizes.h"

namespace vuvo::main_test {
namespace {

// Runs the brush window's command handlers and checks the list, the selected index and the brush
// the tools are bound to. Fill swaps the window's list for a small one with a group layout the
// test picks; other tests use the list MakeAll leaves. A test sets the active index or PopupGroup,
// calls the handler and reads the state back. Brushes are compared by address within the vector,
// so a test binds again with SetCurrentBrush after the list has grown. Answers and dialog scripts
// are queued before the command that opens the dialog.
class BrushCommands : public BrushWindowTest {
protected:
    // n pen brushes "B0" .. with the groups given (-1 none).
    void Fill(std::vector<int> groups, int groupCount) {
        // Clearing and refilling invalidates the old element addresses, and the tools are bound by
        // address, so SetCurrentBrush comes last, after the final push_back.
        brush->Brushes.clear();
        for (size_t i = 0; i < groups.size(); ++i) {
            CBrushInfo b;
            b.name = u"B" + utf8_to_unicode(std::to_string(i));
            b.group = groups[i];
            b.tips = &brush->BrushMaterial;
            brush->Brushes.push_back(b);
        }
        brush->BrushView.groups.clear();
        // The name carries the original number, so after a swap or a delete it still tells which
        // group ended up at an index.
        for (int g = 0; g < groupCount; ++g) brush->BrushView.groups.push_back({u"G" + utf8_to_unicode(std::to_string(g)), true});
        // An empty list has no record 0, so the index must be -1, which means no selection.
        brush->BrushView.SetActiveIndex(groups.empty() ? -1 : 0);
        brush->SetCurrentBrush();
    }
};

TEST_F(BrushCommands, CurrentBrushFollowsTheSelectionAndTheTool) {
    MakeAll();
    brush->BrushView.SetActiveIndex(2);
    brush->SetCurrentBrush();
    EXPECT_EQ(control->BrushNormal(), &brush->Brushes[2]);
    EXPECT_EQ(control->stroke.Info(), &brush->Brushes[2]);
    EXPECT_EQ(brushControl->Brush(), &brush->Brushes[2]) << "the sliders show it";
    EXPECT_EQ(brushControl->ControlView.sizeBar.GetValue(), brush->Brushes[2].size);
    // The list grows: the settings follow the record, not the old address.
    for (int i = 0; i < 40; ++i) brush->Brushes.push_back(brush->Brushes[0]);
    // The 40 appends can move the vector's storage, so the binding is renewed from index 2 before
    // addresses are compared again.
    brush->SetCurrentBrush();
    EXPECT_EQ(control->stroke.Info(), &brush->Brushes[2]);
    // Without a selection the tools fall back to the control's own normalBrush, while CurrentBrush
    // returns null, so its callers have to check.
    brush->BrushView.SetActiveIndex(-1);
    brush->SetCurrentBrush();
    EXPECT_EQ(control->BrushNormal(), &control->normalBrush);
    EXPECT_EQ(brush->CurrentBrush(), nullptr);
}

TEST_F(BrushCommands, DuplicateNamesTheCopyAndKeepsItsGroup) {
    SetSLocale(kLanguageEnglish);
    Make();
    Fill({-1, 0}, 1);
    brush->Brushes[1].name = u"Pen";
    brush->BrushView.SetActiveIndex(1);
    // The copy goes to the end of the list, not beside its source: brush 1 of two is copied to
    // index 2, which also becomes the selection.
    brush->BrushCopyItemClick();
    ASSERT_EQ(brush->Brushes.size(), 3u);
    EXPECT_EQ(brush->Brushes[2].name, u"Copy of Pen");
    EXPECT_EQ(brush->Brushes[2].group, 0);
    EXPECT_EQ(brush->BrushView.activeIndex, 2);
    EXPECT_EQ(control->BrushNormal(), &brush->Brushes[2]);
    brush->BrushCopyItemClick();
    EXPECT_EQ(brush->Brushes[3].name, u"Copy of Pen") << "a copy's copy keeps the name";
    brush->BrushView.SetActiveIndex(-1);
    brush->BrushCopyItemClick();
    EXPECT_EQ(brush->Brushes.size(), 4u) << "nothing selected: nothing copied";
}

TEST_F(BrushCommands, DeleteSelectsTheFollowerOrTheNewLast) {
    Make();
    struct Case {
        int count, selected;
        MessageResult answer;
        size_t left;
        int selectedAfter;
    };
    // The selection keeps its index where it can: deleting 1 of three moves B2 into place 1.
    // Deleting 2 of three leaves 0 and 1, so it drops to the new last, 1. Deleting the only brush
    // gives -1, and Cancel changes nothing.
    for (const Case& c : {Case{3, 1, MessageResult::Ok, 2, 1}, Case{3, 2, MessageResult::Ok, 2, 1},
                          Case{1, 0, MessageResult::Ok, 0, -1}, Case{3, 1, MessageResult::Cancel, 3, 1}}) {
        Fill(std::vector<int>(static_cast<size_t>(c.count), -1), 0);
        brush->BrushView.SetActiveIndex(c.selected);
        // Queued before the click, because the handler asks its question and needs the answer
        // before it returns.
        dialogs.ScriptAnswer(c.answer);
        brush->BrushDeleteItemClick();
        EXPECT_EQ(brush->Brushes.size(), c.left) << c.count << " " << c.selected;
        EXPECT_EQ(brush->BrushView.activeIndex, c.selectedAfter) << c.count << " " << c.selected;
        if (c.left == 0) {
            EXPECT_EQ(control->BrushNormal(), &control->normalBrush) << "the settings' own brush paints";
        }
    }
    ASSERT_FALSE(dialogs.Shown().empty());
    // The last question belongs to the last case, three brushes with index 1 selected, hence B1.
    EXPECT_NE(dialogs.Shown().back().text.find(u"\n\nB1"), std::u16string::npos) << "the question names the brush";
}

TEST_F(BrushCommands, NextAndPreviousWalkTheDisplayOrderWithClosedGroups) {
    Make();
    // Group 0 holds list positions 1 and 3, group 1 position 0, position 2 has none.
    Fill({1, 0, -1, 0}, 2);
    // Closing the group must not take its brushes out of the walk: position 3 lies in this closed
    // group and is still the first stop.
    brush->BrushView.groups[0].expand = false;
    brush->BrushView.SetActiveIndex(1);
    std::vector<int> walked;
    for (int i = 0; i < 4; ++i) {
        brush->OnNextBrush();
        walked.push_back(brush->BrushView.activeIndex);
    }
    // The display order is 1, 3 (group 0), 0 (group 1), 2 (no group). Starting at 1, the steps
    // give 3, 0, 2, and the fourth stays at 2.
    EXPECT_EQ(walked, (std::vector<int>{3, 0, 2, 2})) << "no wrap-around at the end";
    EXPECT_EQ(control->BrushNormal(), &brush->Brushes[2]);
    walked.clear();
    for (int i = 0; i < 4; ++i) {
        brush->OnPrevBrush();
        walked.push_back(brush->BrushView.activeIndex);
    }
    EXPECT_EQ(walked, (std::vector<int>{0, 3, 1, 1}));
    Fill({-1}, 0);
    brush->OnNextBrush();
    EXPECT_EQ(brush->BrushView.activeIndex, 0) << "one brush: nowhere to go";
}

TEST_F(BrushCommands, LargerAndSmallerChangeTheWorkingSizeOnly) {
    MakeAll();
    CBrushInfo& b = *brush->CurrentBrush();
    // Both sizes start equal, so a step that also wrote storedSize would show.
    b.size = b.storedSize = 15;
    brush->OnLargeSize();
    EXPECT_EQ(b.size, 20);
    EXPECT_EQ(b.storedSize, 15);
    EXPECT_EQ(brushControl->ControlView.sizeBar.GetValue(), 20) << "the slider follows";
    // Two steps down the size list: 20 to 15, then 15 to 12.
    brush->OnSmallSize();
    brush->OnSmallSize();
    EXPECT_EQ(b.size, 12);
    // The only larger entry is 5000, which is cut to the limit of 2000.
    brush->SizeList = {5000};
    brush->OnLargeSize();
    EXPECT_EQ(b.size, 2000) << "held to the largest size";
    // With no sizes listed there is nothing to step to, so the size stays.
    brush->SizeList.clear();
    brush->OnSmallSize();
    EXPECT_EQ(b.size, 2000);
    // Through the main window's keys' actions.
    InitSizeList(brush->SizeList);
    b.size = 15;
    EXPECT_TRUE(Run(u"ActionBrushLarge"));
    EXPECT_EQ(b.size, 20);
    EXPECT_TRUE(Run(u"ActionBrushNext"));
    EXPECT_EQ(brush->BrushView.activeIndex, 1);
}

TEST_F(BrushCommands, GroupsSwapWithTheirBrushesAndRenumberOnDelete) {
    Make();
    // Brushes in groups 0, 1, 1, 2, 3 and one without.
    Fill({0, 1, 1, 2, 3, -1}, 4);
    brush->PopupGroup = 1;
    brush->UpperGroupItemClick();
    EXPECT_EQ(brush->BrushView.groups[0].name, u"G1");
    EXPECT_EQ(brush->BrushView.groups[1].name, u"G0");
    std::vector<int> groups;
    for (const CBrushInfo& b : brush->Brushes) groups.push_back(b.group);
    // Group 1 moved up, so 0 and 1 trade places in {0, 1, 1, 2, 3, -1}. Renumbering 0 to 1 in one
    // pass and 1 to 0 in a second would put all three brushes in group 0.
    EXPECT_EQ(groups, (std::vector<int>{1, 0, 0, 2, 3, -1})) << "each brush stays with its group, none bounces back";
    brush->PopupGroup = 3;
    brush->LowerGroupItemClick();
    EXPECT_EQ(brush->BrushView.groups.size(), 4u) << "the last group does not move down";
    brush->PopupGroup = 0;
    brush->UpperGroupItemClick();
    EXPECT_EQ(brush->BrushView.groups[0].name, u"G1") << "the first group does not move up";
    // An empty group in the middle: the later groups' brushes keep their groups.
    brush->BrushView.groups.insert(brush->BrushView.groups.begin() + 2, {u"Empty", true});
    // The insert was made directly on the group list, so the brushes are renumbered by hand to {1,
    // 0, 0, 3, 4, -1}. Deleting group 2 must then lower 3 and 4 back to 2 and 3.
    for (CBrushInfo& b : brush->Brushes) {
        if (b.group >= 2) ++b.group;
    }
    brush->PopupGroup = 2;
    brush->DeleteGroupItemClick();
    groups.clear();
    for (const CBrushInfo& b : brush->Brushes) groups.push_back(b.group);
    EXPECT_EQ(groups, (std::vector<int>{1, 0, 0, 2, 3, -1}));
    EXPECT_EQ(brush->BrushView.groups[2].name, u"G2");
}

TEST_F(BrushCommands, MenuStateFollowsTheSelectionAndTheLandedDialogs) {
    MakeAll();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool del, copy, prev, next;
    };
    // The empty list comes last because Fill replaces the loaded brushes that the other cases
    // select from.
    const Case cases[] = {
        {"first brush", [this] { brush->BrushView.SetActiveIndex(0); }, true, true, false, true},
        {"middle brush", [this] { brush->BrushView.SetActiveIndex(3); }, true, true, true, true},
        // Next from nowhere starts at the first brush.
        {"no selection", [this] { brush->BrushView.SetActiveIndex(-1); }, false, false, false, true},
        {"empty list", [this] { Fill({}, 0); }, false, false, false, false},
    };
    for (const Case& c : cases) {
        c.arrange();
        // The handler works out the items' enabled state from the current selection, so it runs
        // again after each arrangement.
        brush->BrushItemClick();
        EXPECT_EQ(brush->BrushDeleteItem->Enabled(), c.del) << c.what;
        EXPECT_EQ(brush->BrushCopyItem->Enabled(), c.copy) << c.what;
        EXPECT_EQ(brush->BrushPrevItem->Enabled(), c.prev) << c.what;
        EXPECT_EQ(brush->BrushNextItem->Enabled(), c.next) << c.what;
        // The brush design dialog and the imports come later; the size editor is here.
        EXPECT_FALSE(brush->BrushAddItem->Enabled()) << c.what;
        EXPECT_FALSE(brush->BrushPropertyItem->Enabled()) << c.what;
        EXPECT_TRUE(brush->BrushSizeListItem->Enabled()) << c.what;
    }
    // The pattern fill's key reaches the window, which has no pattern yet: nothing happens.
    EXPECT_EQ(brush->SelectedPattern(), -1);
    RunCommand(u"ActionEditFillPat");
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(BrushCommands, SizeListEditorRoundTripAndCancel) {
    MakeAll();
    brush->SizeList = {10, 2.5};
    driver::Session session;
    driver::ExpectModal(u"FormBrushSizeList", [](TForm& f) {
        auto& d = static_cast<TFormBrushSizeList&>(f);
        EXPECT_EQ(d.Memo->Text(), u"10\n2.5\n");
        // Five lines give three sizes: 5 is kept, abc and the blank line are skipped, 3000 is cut
        // to 2000 and 0.5 is raised to 1. The order typed is kept.
        d.Memo->SetText(u"5\nabc\n\n3000\n0.5");
        d.SetModalResult(mrOk);
    });
    brush->BrushSizeListItemClick();
    EXPECT_EQ(brush->SizeList, (std::vector<double>{5, 2000, 1}));
    std::vector<double> disk;
    ASSERT_TRUE(OpenBrushSize(utf8_to_unicode(FilePath("brush_size.xml")), disk));
    EXPECT_EQ(disk, brush->SizeList) << "written at once";
    driver::ExpectModal(u"FormBrushSizeList", [](TForm& f) {
        static_cast<TFormBrushSizeList&>(f).Memo->SetText(u"");
        f.SetModalResult(mrCancel);
    });
    brush->BrushSizeListItemClick();
    EXPECT_EQ(brush->SizeList, (std::vector<double>{5, 2000, 1})) << "cancelled";
    driver::ExpectModal(u"FormBrushSizeList", [](TForm& f) {
        static_cast<TFormBrushSizeList&>(f).Memo->SetText(u"");
        f.SetModalResult(mrOk);
    });
    // The same empty text that Cancel discarded now counts: no usable size means the default list,
    // not an empty one.
    brush->BrushSizeListItemClick();
    EXPECT_EQ(brush->SizeList.size(), 30u) << "emptied: the defaults";
}

}  // namespace
}  // namespace vuvo::main_test
