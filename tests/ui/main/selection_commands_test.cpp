// The selection commands, the grid settings and the first painted tile through the real main window: what
// each dialog is asked, what reaches the selection, the progress window each opens and the grid's bounds.
#include <gtest/gtest.h>

#include "engine/settings/system.h"
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "tests/ui/main/document_fixture.h"
#include "toolkit/action.h"
#include "ui/main/commands/actions_document.h"
#include "ui/main/commands/selection_commands.h"

namespace vuvo::main_test {
namespace {

// The dialogs are replaced by fakes: a test sets the answer or ok beforehand, runs the command by
// its action name, then reads the requests the fake recorded, the progress events and the
// document's selection or history.
class SelectionCommands : public DocumentCommandTest {
protected:
    void SetUp() override {
        DocumentCommandTest::SetUp();
        OpenFrame();
    }
    // Gives the tight rectangle around the mask's selected pixels, not one rounded out to whole
    // tiles.
    NRECT Bounds() { return Doc().ActiveSelect()->mask.AllocatedRectDetail(); }
    FakeExtendDialog extend{u"FormSelectExtend"};
    FakeBorderDialog border{u"FormSelectBorder"};
    FakeGridDialog grid;
};

// Runs each command on the same square and compares the dialog request, the history label, the
// progress events and the resulting mask.
TEST_F(SelectionCommands, ExtentCommandsHandTheirValuesToTheSelection) {
    struct Case {
        const char16_t* action;
        int pixels;
        bool round;
        const char* label;
        NRECT bounds;  // of a 20 x 20 square at (40, 40)
        TDidudString caption;
        bool roundEnabled;
        std::vector<std::string> progress;
    };
    // The two lists differ in whether the window is shown straight away and whether it can be
    // cancelled. In the table the second belongs to the rounded expand.
    const std::vector<std::string> atOnce = {"begin", "cancel off", "show", "end"};
    const std::vector<std::string> delayed = {"begin", "cancel on", "end"};
    // Expanding by 3 moves each side out: 40 - 3 = 37 and 20 + 6 = 26. Contracting by 3 gives 43
    // and 14. Contracting by 0 acts as 1, giving 41 and 18. The empty rectangle in the blur row
    // sends that case to the mask check instead.
    const Case cases[] = {
        {u"ActionSelectExpand", 3, false, "Select (Extend)", NRECT(37, 37, 26, 26), 31, true, atOnce},
        {u"ActionSelectExpand", 3, true, "Select (Extend)", NRECT(37, 37, 26, 26), 31, true, delayed},
        {u"ActionSelectContract", 3, false, "Select (Shrink)", NRECT(43, 43, 14, 14), 32, true, atOnce},
        {u"ActionSelectContract", 0, false, "Select (Shrink)", NRECT(41, 41, 18, 18), 32, true, atOnce},
        {u"ActionSelectGauss", 2, true, "Select (Gauss)", NRECT(), 33, false, atOnce},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        NewDocument(100, 100);
        SelectRect(40, 40, 20, 20);
        extend.answer = TSelectExtendChoice{c.pixels, c.round};
        // Cleared after the set-up, so the list holds the command's own events.
        progress.events.clear();
        ASSERT_TRUE(form->Action(c.action)->Execute());
        // The count is exactly 1 because SelectRect makes no history entry; the command makes one.
        ASSERT_EQ(History().Count(), 1);
        EXPECT_EQ(LastLabel(), c.label);
        EXPECT_EQ(progress.events, c.progress);
        ASSERT_FALSE(extend.requests.empty());
        EXPECT_EQ(extend.requests.back().caption, S(c.caption));
        EXPECT_EQ(extend.requests.back().dpi, 300);
        EXPECT_EQ(extend.requests.back().roundEnabled, c.roundEnabled);
        if (c.bounds.w > 0) {
            EXPECT_EQ(Bounds(), c.bounds);
        } else {
            const CImageTile8& mask = Doc().ActiveSelect()->mask;
            // Column 40 is the first column inside the square. It was fully selected at 255, so a
            // value strictly between 0 and 255 shows a soft edge.
            EXPECT_GT(mask.PixelGet(40, 50).c, 0);
            EXPECT_LT(mask.PixelGet(40, 50).c, 255) << "the blur softens the edge";
        }
        while (form->MDIChildCount() > 0) delete form->MDIChildren(0);
    }
}

TEST_F(SelectionCommands, CancelOrNoDocumentDoesNothing) {
    extend.ok = false;
    border.ok = false;
    // The first round runs with no document open. The commands must return before they reach a
    // dialog, which the empty request list confirms.
    for (const char16_t* action : {u"ActionSelectExpand", u"ActionSelectGauss", u"ActionSelectBorder",
                                   u"ActionSelectRect", u"ActionSelectConvert", u"ActionSelectFore"}) {
        form->Action(action)->Execute();
    }
    EXPECT_TRUE(extend.requests.empty()) << "no document, no dialog";
    NewDocument(100, 100);
    SelectRect(40, 40, 20, 20);
    for (const char16_t* action : {u"ActionSelectExpand", u"ActionSelectContract", u"ActionSelectGauss",
                                   u"ActionSelectBorder"}) {
        form->Action(action)->Execute();
    }
    // Expand, contract and blur share one dialog, hence three requests there and one for the
    // border. The cancelled commands leave no history entry and open no progress window.
    EXPECT_EQ(extend.requests.size(), 3u);
    EXPECT_EQ(border.requests.size(), 1u);
    EXPECT_EQ(History().Count(), 0);
    EXPECT_TRUE(progress.events.empty());
}

TEST_F(SelectionCommands, BorderPaintsTheForegroundAlongTheSelection) {
    NewDocument(100, 100);
    SelectRect(40, 40, 20, 20);
    form->DidudControl->SetColor(Bpp32(0xFF00FF00u));
    // A border 2 pixels wide, laid on the inner side of the edge.
    border.answer = TSelectBorderChoice{2, 0, false};
    ASSERT_TRUE(form->Action(u"ActionSelectBorder")->Execute());
    EXPECT_EQ(LastLabel(), "Fill (Border)");
    EXPECT_EQ(border.requests.back().caption, S(34));
    const CImageTile32& image = Doc().LayerAt(0)->image32;
    // The square covers columns 40 to 59. Column 40 lies within the 2 pixel band, column 50 is
    // well inside it, and column 38 is outside the square.
    EXPECT_EQ(image.PixelGet(40, 50).c, 0xFF00FF00u) << "inside, on the edge";
    EXPECT_EQ(image.PixelGet(50, 50).A(), 0) << "the middle stays";
    EXPECT_EQ(image.PixelGet(38, 50).A(), 0) << "inside only";
}

TEST_F(SelectionCommands, RectangleLayerAndColourBecomeTheSelection) {
    NewDocument(100, 100);
    // Two squares: their bounding rectangle is one rectangle.
    SelectRect(10, 10, 10, 10);
    // SelectRect adds to the selection, so both squares are now selected.
    SelectRect(50, 60, 10, 10);
    ASSERT_TRUE(form->Action(u"ActionSelectRect")->Execute());
    EXPECT_EQ(LastLabel(), "Select (to Rect)");
    // The point (30, 40) lies in neither square but within their common bounds, from (10, 10) to
    // (60, 70).
    EXPECT_EQ(Doc().ActiveSelect()->mask.PixelGet(30, 40).c, 255);
    Doc().ActiveSelect()->Clear();
    Paint32(70, 70, 5, 5, 0xFF000000u);
    ASSERT_TRUE(form->Action(u"ActionSelectConvert")->Execute());
    EXPECT_EQ(LastLabel(), "Select Pixels");
    EXPECT_EQ(Bounds(), NRECT(70, 70, 5, 5));
    // Adds a corner far from the painted pixels, so the bounds tell whether the old selection
    // survives the conversion.
    SelectRect(0, 0, 5, 5);
    ASSERT_TRUE(form->Action(u"ActionSelectConvert")->Execute());
    EXPECT_EQ(Bounds(), NRECT(70, 70, 5, 5)) << "convert replaces";
    SelectRect(0, 0, 5, 5);
    ASSERT_TRUE(form->Action(u"ActionSelectConvertAdd")->Execute());
    // The old part starts at 0 and the painted square ends at 70 + 5, so the joint bounds are 75
    // on each side.
    EXPECT_EQ(Bounds(), NRECT(0, 0, 75, 75)) << "convert and add keeps the old part";
    Doc().ActiveSelect()->Clear();
    // The colour range command picks pixels by the foreground colour, so it is set to the colour
    // painted above.
    form->DidudControl->SetColor(Bpp32(0xFF000000u));
    ASSERT_TRUE(form->Action(u"ActionSelectFore")->Execute());
    EXPECT_EQ(LastLabel(), "Select (Range)");
    EXPECT_EQ(Bounds(), NRECT(70, 70, 5, 5));
}

TEST_F(SelectionCommands, GridSettingsAreClampedAndKeptPerPage) {
    CDidudSystem& system = form->system;
    struct Case {
        const char* name;
        TGridFields entered;
        bool ok;
        int unit;
        int px, py;
        double cx, cy;
        int zoom;
    };
    // Pixels are kept within 5 to 1000, centimetres within 0.1 to 100 and the zoom within 2 to
    // 256. One empty or unreadable field leaves the page's sizes and the unit alone: with x and
    // 20, the 20 is dropped too and the unit stays 1. The zoom is still taken, so 300 becomes 256
    // and 1 becomes 2. Cancel keeps everything, including the zoom of 8.
    const Case cases[] = {
        {"pixels below and above", {0, u"2", u"5000", u"", u"", 8}, true, 0, 5, 1000, 1.0, 1.0, 8},
        {"centimetres below and above", {1, u"", u"", u"0.05", u"250", 16}, true, 1, 100, 100, 0.1, 100.0, 16},
        {"an empty field keeps the page's values; the zoom is stored", {1, u"", u"", u"", u"3", 300}, true, 1, 100, 100,
         1.0, 1.0, 256},
        {"pixels that are no number", {0, u"x", u"20", u"", u"", 1}, true, 1, 100, 100, 1.0, 1.0, 2},
        {"cancel", {0, u"20", u"20", u"", u"", 4}, false, 1, 100, 100, 1.0, 1.0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings belong to the system object and outlast a case, so each one starts from the
        // same values.
        system.grid = CDidudGrid{1, true, 100, 100, 1.0, 1.0};
        system.gridZoom = 8;
        grid.ok = c.ok;
        // Stands in for the user's typing by overwriting the fields the dialog was opened with.
        grid.edit = [&](TGridFields& f) { f = c.entered; };
        form->Action(u"ActionViewGridSettings")->Execute();
        EXPECT_EQ(system.grid.unit, c.unit);
        EXPECT_EQ(system.grid.spacingX, c.px);
        EXPECT_EQ(system.grid.spacingY, c.py);
        EXPECT_DOUBLE_EQ(system.grid.spacingCmX, c.cx);
        EXPECT_DOUBLE_EQ(system.grid.spacingCmY, c.cy);
        EXPECT_EQ(system.gridZoom, c.zoom);
    }
    // The dialog opens on the settings: integers, two decimals, the page of the unit.
    system.grid = CDidudGrid{1, true, 40, 60, 1.5, 2.0};
    system.gridZoom = 12;
    // With no edit the fake leaves the fields as the command filled them in. ok is still false
    // from the cancel case, so this run just shows the settings.
    grid.edit = nullptr;
    GridSet();
    const TGridFields& shown = grid.shown.back();
    EXPECT_EQ(shown.page, 1);
    EXPECT_EQ(shown.widthPixel, u"40");
    EXPECT_EQ(shown.heightPixel, u"60");
    EXPECT_EQ(shown.widthCm, u"1.50");
    EXPECT_EQ(shown.heightCm, u"2.00");
    EXPECT_EQ(shown.zoom, 12);
}

TEST_F(SelectionCommands, FirstPaintedTileByRowThenColumn) {
    NewDocument(600, 400);
    // Starting at -1 shows that both values are written as 0 even when the layer has nothing
    // painted.
    int x = -1, y = -1;
    GetTopLeftPos(Doc().LayerAt(0), &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    Paint32(400, 300, 1, 1, 0xFF000000u);  // column 3, row 2
    Paint32(300, 150, 1, 1, 0xFF000000u);  // column 2, row 1: the first by rows
    GetTopLeftPos(Doc().LayerAt(0), &x, &y);
    // Tiles are 128 pixels wide and high, and the result is the middle of the tile found: column 2
    // gives 2 * 128 + 64 = 320, row 1 gives 128 + 64 = 192. It is not the position of the painted
    // pixel.
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 192);
    GetTopLeftPos(nullptr, &x, &y);
    EXPECT_EQ(x, 0);
    // A layer filled as a whole holds uniform cells, no tile: its first cell is painted.
    Doc().LayerAt(0)->image32.Clear();
    Doc().LayerAt(0)->image32.Fill(Bpp32(0xFF000000u));
    // Makes sure the layer really is in the tileless state; otherwise the next call would just
    // repeat the ordinary search.
    ASSERT_FALSE(Doc().LayerAt(0)->image32.HasAnyTile());
    GetTopLeftPos(Doc().LayerAt(0), &x, &y);
    // The first cell starts at 0, so its middle is 64 in both directions.
    EXPECT_EQ(x, 64);
    EXPECT_EQ(y, 64);
}

}  // namespace
}  // namespace vuvo::main_test
