// The brush window's frame: its settings, the pane per tool, the preview box, presses and drags on the
// list with the auto-scroll, the group menu and the caption.
#include <functional>

#include "tests/ui/brushes/brush_fixture.h"
#include "toolkit/menu.h"
#include "toolkit/panel.h"
#include "toolkit/scroll_bar_fit.h"
#include "toolkit/scrollbar.h"

namespace vuvo::main_test {
namespace {

class BrushFrame : public BrushWindowTest {
protected:
    // A new brush window takes its settings from the main window's configuration, so this has to
    // run before Make to have an effect.
    void Store(bool preview, int patternMode) {
        CConfigFile& config = form->mainConfig.config;
        ConfigSetNum(config, "BrushWindow", "Left", 40);
        ConfigSetNum(config, "BrushWindow", "Top", 50);
        ConfigSetNum(config, "BrushWindow", "Width", 200);
        ConfigSetNum(config, "BrushWindow", "Height", 300);
        ConfigSetNum(config, "BrushWindow", "PatternViewMode", patternMode);
        ConfigSetBool(config, "BrushWindow", "BrushPreview", preview);
        ConfigSetBool(config, "BrushWindow", "PatternPreview", false);
    }
};

TEST_F(BrushFrame, SettingsComeBackAndThePreviewBoxMovesTheList) {
    Store(false, 2);
    Make();
    EXPECT_FALSE(brush->BrushPreviewVisible);
    EXPECT_FALSE(brush->PanelBrush->Visible());
    EXPECT_EQ(brush->BrushView.topOffset, 0) << "the list starts at the top";
    EXPECT_EQ(brush->TextureView.Mode(), 2);
    EXPECT_EQ(brush->TextureView.topOffset, 24);
    EXPECT_EQ(brush->Left(), 40);
    brush->ViewBrushPreviewItemClick();
    EXPECT_TRUE(brush->PanelBrush->Visible());
    // The preview box takes the top 70 pixels when shown and the list begins below it; when
    // hidden, the list starts at 0. Hit positions computed from topOffset follow this shift.
    EXPECT_EQ(brush->BrushView.topOffset, 70);
    CConfigFile saved;
    brush->SaveConfig(saved);
    // The variables start with the opposite of the expected values, and mode with -1, so a getter
    // that finds nothing and leaves them alone cannot pass.
    bool preview = false, pattern = true;
    int mode = -1;
    EXPECT_TRUE(ConfigGetBool(saved, "BrushWindow", "BrushPreview", preview) && preview);
    EXPECT_TRUE(ConfigGetBool(saved, "BrushWindow", "PatternPreview", pattern) && !pattern);
    EXPECT_TRUE(ConfigGetNum(saved, "BrushWindow", "PatternViewMode", mode) && mode == 2);
}

TEST_F(BrushFrame, TheToolChoosesThePaneAndTheDimmedList) {
    SetSLocale(kLanguageEnglish);
    Make();
    // Forty more rows make the list taller than the 300 pixel window, so the scroll bar has
    // somewhere to go. push_back may take a reference to an element of the same vector, even when
    // it reallocates.
    for (int i = 0; i < 40; ++i) brush->Brushes.push_back(brush->Brushes[0]);
    brush->SetBounds(brush->Left(), brush->Top(), 212, 300);
    brush->FormResize();
    ForceSetScrollBar(brush->ScrollBarY, 60);
    // The position is read back rather than assumed to be 60, since the later check needs the
    // value the bar really took.
    const int scrolled = brush->ScrollBarY->Position();
    ASSERT_GT(scrolled, 0);
    struct Case {
        const char* tool;
        std::function<void()> choose;
        int pane;
        const char16_t* caption;
        bool dimmed;
    };
    // The order of the cases carries meaning. Fill and text keep whatever pane the tool before
    // them chose: fill follows the stamp and stays on 1, text follows the normal brush and stays
    // on 0. Dimming is worked out anew even then: the stamp dims the list and fill, on the same
    // pane, does not.
    const Case cases[] = {
        {"stamp", [] { DidudTool().SetBrushStamp(); }, 1, u"Pattern", true},
        {"fill: unchanged", [] { DidudTool().SetFillRect(); }, 1, u"Pattern", false},
        {"normal brush", [] { DidudTool().SetBrushNormal(); }, 0, u"Brush", false},
        {"text: unchanged", [] { DidudTool().SetText(); }, 0, u"Brush", false},
        {"rectangle selection", [] { DidudTool().SetSelectRect(); }, 1, u"Pattern", false},
        {"selection pen", [] { DidudTool().SetSelectPen(); }, 0, u"Brush", false},
        {"eraser", [] { DidudTool().SetBrushEraser(); }, 0, u"Brush", true},
        {"dot", [] { DidudTool().SetBrushDot(); }, 0, u"Brush", true},
    };
    for (const Case& c : cases) {
        c.choose();
        brush->ChangeMode();
        EXPECT_EQ(brush->PaneMode, c.pane) << c.tool;
        EXPECT_EQ(brush->Caption(), c.caption) << c.tool;
        EXPECT_EQ(brush->PanelPattern->Visible(), c.pane == 1) << c.tool;
        EXPECT_EQ(brush->PanelBrush->Visible(), c.pane == 0) << c.tool;
        EXPECT_EQ(brush->Dimmed(), c.dimmed) << c.tool;
        // The stamp and fill cases have shown the pattern pane in between, so this checks that the
        // brush list's scroll position survives the switch away and back.
        if (std::string(c.tool) == "normal brush") {
            EXPECT_EQ(brush->ScrollBarY->Position(), scrolled) << "back where it was";
        }
    }
}

TEST_F(BrushFrame, PressSelectsDragMovesAndHoldingAboveScrolls) {
    MakeAll();
    brush->SetBounds(brush->Left(), brush->Top(), 212, 300);
    brush->FormResize();
    Press(mbLeft, Row(2));
    Release(mbLeft, Row(2));
    EXPECT_EQ(brush->BrushView.activeIndex, 2);
    EXPECT_EQ(control->BrushNormal(), &brush->Brushes[2]);
    // A drag from row 2 to row 5 moves the brush there and keeps it selected; the file follows at once.
    const std::u16string moved = brush->Brushes[2].name;
    Press(mbLeft, Row(2));
    // The pointer passes rows 3, 4 and 5 in turn with the left button held, as a real drag would,
    // instead of jumping to the target.
    for (int r = 3; r <= 5; ++r) driver::MouseMove(*brush, TShiftState() << ssLeft, Row(r).x, Row(r).y);
    Release(mbLeft, Row(5));
    // The brush is taken out at 2 and ends up at 5, so the selection index and the control's
    // pointer both have to move to the new slot. Leaving either at 2 would paint with the brush
    // that slid into its place.
    EXPECT_EQ(brush->Brushes[5].name, moved);
    EXPECT_EQ(brush->BrushView.activeIndex, 5);
    EXPECT_EQ(control->BrushNormal(), &brush->Brushes[5]);
    // No SaveConfig has run here; the drag itself has to write the list.
    EXPECT_EQ(OnDisk()[5].name, moved);
    // Held above the list while dragging: one row up per tick, until the top.
    ForceSetScrollBar(brush->ScrollBarY, 2 * CDidudBrushListView::HL());
    const int start = brush->ScrollBarY->Position();
    ASSERT_GT(start, 0);
    // Row assumes an unscrolled list, so this press lands on a later brush than the ninth. That
    // does not matter here, because the press serves only to start a drag.
    Press(mbLeft, Row(8));
    brush->AutoScroll(TPoint{40, 10});
    EXPECT_EQ(brush->ScrollBarY->Position(), start - CDidudBrushListView::HL());
    // The bar was asked to stand two rows down and the first tick took one, so five more ticks go
    // past the top and the position must stop at 0 rather than turn negative.
    for (int i = 0; i < 5; ++i) brush->AutoScroll(TPoint{40, 10});
    EXPECT_EQ(brush->ScrollBarY->Position(), 0);
    Release(mbLeft, Row(8));
    // The release has ended the drag, so even a point far below the list must not scroll it.
    brush->AutoScroll(TPoint{40, 10000});
    EXPECT_EQ(brush->ScrollBarY->Position(), 0) << "no drag: no scroll";
}

TEST_F(BrushFrame, GroupMenuOffersWhatTheHeaderAllows) {
    Make();
    // Three brushes and three groups give a layout known row by row, with C left empty because the
    // last brush belongs to no group.
    brush->Brushes.resize(3);
    brush->Brushes[0].group = 0;
    brush->Brushes[1].group = 1;
    brush->Brushes[2].group = -1;
    brush->BrushView.groups = {{u"A", true}, {u"B", true}, {u"C", true}};
    brush->BrushView.SetActiveIndex(0);
    brush->FormResize();
    struct Case {
        int row;  // rows: A, b0, B, b1, C, b2
        bool del, rename, up, down;
        int popupGroup;
    };
    // Renaming waits for the name dialog, which is not built yet.
    for (const Case& c : {Case{0, false, false, false, true, 0}, Case{2, false, false, true, true, 1},
                          Case{4, true, false, true, false, 2}, Case{1, false, false, false, false, -1}}) {
        // The menu call gets the same arguments each time, so the row comes from the pointer's
        // last position; the move must happen first.
        driver::MouseMove(*brush, TShiftState(), Row(c.row).x, Row(c.row).y);
        brush->PopupGroupMenu(0, 0, false);
        EXPECT_EQ(brush->DeleteGroupItem->Enabled(), c.del) << c.row;
        EXPECT_EQ(brush->RenameGroupItem->Enabled(), c.rename) << c.row;
        EXPECT_EQ(brush->UpperGroupItem->Enabled(), c.up) << c.row;
        EXPECT_EQ(brush->LowerGroupItem->Enabled(), c.down) << c.row;
        EXPECT_EQ(brush->PopupGroup, c.popupGroup) << c.row;
    }
    // A right click on a header opens the menu there; Move Group Lower swaps A and B.
    driver::Session session;
    // The expected choice is registered before the press, because the menu opens in the course of
    // the click.
    driver::ExpectPopup(u"PopupMenuBrush", u"LowerGroupItem");
    Press(mbRight, Row(0));
    Release(mbRight, Row(0));
    driver::ProcessMessages();
    EXPECT_EQ(brush->BrushView.groups[0].name, u"B");
    // Brushes refer to groups by index. Brush 0 was in A at index 0, and after the swap A is at 1,
    // so its index has to change for it to stay in the same group.
    EXPECT_EQ(brush->Brushes[0].group, 1);
}

TEST_F(BrushFrame, WindowMenuTogglesBothWindowsAndLeavingClearsTheHover) {
    SetSLocale(kLanguageEnglish);
    MakeAll();
    brush->Show();
    brushControl->Show();
    // Both pointers are cast to the common base so that the two pairs have one type and fit in the
    // same list.
    for (const auto& [action, window] : {std::pair{u"ActionWindowBrush", static_cast<TToolWindow*>(brush)},
                                         {u"ActionWindowBrushControl", static_cast<TToolWindow*>(brushControl)}}) {
        const bool before = window->Visible();
        EXPECT_TRUE(Run(action)) << driver::Utf8(action);
        EXPECT_NE(window->Visible(), before) << driver::Utf8(action);
        // WindowVisible is kept apart from the actual visibility, and the two must agree after a
        // toggle. The second run of the action restores the earlier state, so each window leaves
        // the loop as it entered.
        EXPECT_EQ(window->WindowVisible, window->Visible()) << driver::Utf8(action);
        EXPECT_TRUE(Run(action));
        EXPECT_EQ(window->Visible(), before) << driver::Utf8(action);
    }
    brush->FormResize();
    driver::MouseMove(*brush, TShiftState(), Row(3).x, Row(3).y);
    EXPECT_EQ(brush->BrushView.onIndex, 3);
    EXPECT_TRUE(brush->CursorInside);
    // The point lies far below the window, so the hover row set by the move must be dropped even
    // though no further mouse move reaches the list.
    brush->CheckCursorInside(TPoint{40, 2000});
    EXPECT_EQ(brush->BrushView.onIndex, -1) << "the pointer left the list";
    EXPECT_EQ(brush->Caption(), u"Brush");
}

}  // namespace
}  // namespace vuvo::main_test
