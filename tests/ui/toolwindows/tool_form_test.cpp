// The tool window inside the real main window: the cells and the tool states they stand for, the grid's
// drawing (focus frame, hover), presses, the place and settings, the user's last choice against automatic
// switches, the option panel's icon and name, and leaving the selection pen.
#include "engine/document/engine.h"
#include "engine/selection/select.h"
#include "engine/settings/system.h"
#include "engine/tool/didud_control.h"
#include "tests/ui/main/actions_fixture.h"
#include "toolkit/label.h"
#include "toolkit/statusbar.h"
#include "toolkit/testing/driver.h"
#include "ui/main/form_resource.h"
#include "ui/toolwindows/tool_form.h"
#include "ui/toolwindows/tool_option_form.h"

namespace vuvo::main_test {
namespace {

// A round trip through SetToolCell and back through ToolCellOf and ToolNameIndex. The rounds start
// from the zoom-in state, which already reads as cell 0 but has the name index -1, so for cell 0
// it is the name index, going from -1 to 0, that shows the tool was really changed.
TEST(ToolCells, EachCellIsItsOwnToolAndNamesIt) {
    for (int cell = 0; cell < kToolCellCount; ++cell) {
        CDidudTool tool;
        tool.SetViewZoomIn();
        SetToolCell(tool, cell);
        EXPECT_EQ(ToolCellOf(tool), cell) << cell;
        // The names follow the cells, except the bucket, gradient and text, whose names are their own.
        EXPECT_EQ(ToolNameIndex(tool), cell) << cell;
        EXPECT_FALSE(ToolCellIcon(cell).empty());
    }
    // Tool states without a cell of their own. The setter is kept as a member pointer so that the
    // loop can run it on a fresh tool.
    struct Outside {
        const char* what;
        void (CDidudTool::*set)();
    };
    // The two lookups fail differently on purpose: ToolCellOf falls back to 0, ToolNameIndex gives
    // -1. Code that needs to know whether a tool has a name must therefore ask for the name index;
    // cell 0 may mean the brush or no cell at all.
    for (const Outside& o : {Outside{"zoom in", &CDidudTool::SetViewZoomIn}, Outside{"zoom out", &CDidudTool::SetViewZoomOut}}) {
        CDidudTool tool;
        (tool.*o.set)();
        EXPECT_EQ(ToolCellOf(tool), 0) << o.what;
        EXPECT_EQ(ToolNameIndex(tool), -1) << o.what;
    }
    CDidudTool ext;
    ext.kind = tkExt;
    EXPECT_EQ(ToolCellOf(ext), 0);
    EXPECT_EQ(ToolNameIndex(ext), -1);
    // The rotating move keeps the move's cell and name.
    CDidudTool rot;
    rot.SetRot();
    EXPECT_EQ(ToolCellOf(rot), 15);
    EXPECT_EQ(ToolNameIndex(rot), 15);
    // Out of range changes nothing.
    CDidudTool kept;
    // The line fill is a state that a wrong fallback to cell 0 would visibly replace. The cells
    // run from 0 to 25, so 26 and -1 are the nearest values outside the range.
    kept.SetFillLine();
    SetToolCell(kept, 26);
    SetToolCell(kept, -1);
    EXPECT_TRUE(kept.IsFillLine());
}

// MakeAlphaImage turns a drawn image into a grey one with transparency, and SetRGB then recolours
// it without touching that transparency. The order matters: SetRGB keeps whatever alpha it finds,
// so it needs the alpha already taken from the red channel.
TEST(ToolCells, AlphaImageAndRGB) {
    CImage32 image(3, 1);
    image.PixelSetNC(0, 0, TBpp32{0xFFFF8000u});
    // Four different bytes show where each one goes: red 0x34 becomes the alpha, green 0x56 fills
    // the three colour channels, and the old alpha 0x12 and blue 0x78 are dropped, which gives
    // 0x34565656.
    image.PixelSetNC(1, 0, TBpp32{0x12345678u});
    image.PixelSetNC(2, 0, TBpp32{0xFF00FFFFu});
    TFormToolbar::MakeAlphaImage(image);
    EXPECT_EQ(image.PixelGetNC(0, 0).c, 0xFF808080u) << "red is the alpha, green the grey";
    EXPECT_EQ(image.PixelGetNC(1, 0).c, 0x34565656u);
    EXPECT_EQ(image.PixelGetNC(2, 0).c, 0x00FFFFFFu);
    // Arguments outside a byte are cut to their low eight bits rather than clamped: 0x1AB becomes
    // 0xAB, where clamping would give 0xFF, and -1 becomes 0xFF.
    TFormToolbar::SetRGB(image, 0x1AB, -1, 0x10);
    EXPECT_EQ(image.PixelGetNC(0, 0).c, 0xFFABFF10u) << "the low bytes; the alpha stays";
    EXPECT_EQ(image.PixelGetNC(1, 0).c, 0x34ABFF10u);
}

// The resource window's other icons, read as their windows read them: opaque, at their size, not blank.
TEST(ToolCells, ResourceIconsOfTheOtherWindows) {
    struct Icon {
        const char16_t* name;
        int side;
    };
    for (const Icon& i : {Icon{u"ImageGear12", 12}, Icon{u"ImageAlignBrushOff", 18}, Icon{u"ImageAlignBrushPara", 18},
                          Icon{u"ImageAlignBrushXY", 18}, Icon{u"ImageAlignBrushFour", 18},
                          Icon{u"ImageAlignBrushConcent", 18}, Icon{u"ImageAlignBrushCircle", 18},
                          Icon{u"ImageAlignBrushCurve", 18}, Icon{u"ImageAlignBrush3D", 18},
                          Icon{u"ImageAlignShapeOff", 18}, Icon{u"ImageAlignShapeGrid", 18},
                          Icon{u"ImageAlignShapeCm", 18}, Icon{u"ImageAlignShapeMm", 18}, Icon{u"ImageCurveClose", 20},
                          Icon{u"ImageCurveRotate", 20}, Icon{u"ImageCurveUpdown", 20}, Icon{u"ImageCurveMirror", 20}}) {
        // The icon is asked for with four spare pixels on both axes, so the area past its own size
        // can be checked too. A 12-pixel icon comes in a 16 by 16 image, and pixel (13, 13) must
        // still be zero.
        const CImage32 icon = TFormResource::Icon(i.name, i.side + 4, i.side + 4);
        const std::string name = driver::Utf8(i.name);
        EXPECT_EQ(icon.PixelGet(0, 0).A(), 255) << name;
        EXPECT_EQ(icon.PixelGet(i.side + 1, i.side + 1).c, 0u) << name << ": nothing beyond its size";
        // An icon counts as drawn once one pixel differs from its top left one. The outer loop
        // stops after the first row that holds a difference.
        bool differs = false;
        for (int y = 0; y < i.side && !differs; ++y) {
            for (int x = 0; x < i.side; ++x) differs |= icon.PixelGet(x, y) != icon.PixelGet(0, 0);
        }
        EXPECT_TRUE(differs) << name << " is blank";
    }
    // An unknown name gives an image with zero pixels instead of an error, so a misspelt name
    // shows up as a missing icon and not as a failure.
    EXPECT_EQ(TFormResource::Icon(u"ImageNoSuchIcon", 4, 4).PixelGet(1, 1).c, 0u);
}

// Runs the tool window together with the option panel, since choosing a tool in the first also
// changes the second. The current tool, reached through DidudTool(), is shared by both windows and
// outlives them, so it is reset on the way in and on the way out.
class ToolWindow : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        OpenFrame().Show();
        // Reset before the windows exist, so that they start from the default tool and not from
        // one set by an earlier test.
        DidudTool() = CDidudTool{};
        tools = BindWindow(new TFormToolbar(Application));
        options = BindWindow(new TFormControl(Application));
    }
    // Both windows go before the base class takes down the main window they were bound to, in the
    // reverse order of their creation.
    void TearDown() override {
        delete options;
        delete tools;
        DidudTool() = CDidudTool{};
        ActionsTest::TearDown();
    }
    // Two columns, filled row by row, drawn one pixel in from the edge. Cell 7 is column 1, row 3,
    // so with 24-pixel cells its drawing starts at (25, 73). OnIndex has no such offset: x = 24
    // already belongs to the second column.
    static TPoint CellOrigin(int cell) { return {kToolCellSide * (cell % 2) + 1, kToolCellSide * (cell / 2) + 1}; }
    // Reads the window's own grid image, so the checks see what was last drawn into it and fail if
    // a change did not redraw it.
    TBpp32 Shown(int x, int y) const { return tools->ToolView->PixelGet(x, y); }
    // An opaque pixel of the cell's icon, in the cell.
    TPoint InkOf(int cell) const {
        const CImage32& icon = tools->ToolImages[cell];
        for (int y = 0; y < icon.height; ++y) {
            // The two outer columns on both sides and the rows outside 3 to 20 are skipped. The
            // ink found is then clear of the focus frame, which is drawn on the cell's edges, and
            // can be compared whether or not the cell is framed.
            for (int x = 2; x < icon.width - 2; ++x) {
                if (icon.PixelGetNC(x, y).A() == 255 && y > 2 && y < 21) return {x, y};
            }
        }
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and a dummy point lets the test run on.
        ADD_FAILURE() << "cell " << cell << " has no ink";
        return {0, 0};
    }
    TFormToolbar* tools = nullptr;
    TFormControl* options = nullptr;
};

TEST_F(ToolWindow, SizeCellsAndPoints) {
    EXPECT_EQ(tools->ToolCount, 26);
    EXPECT_EQ(tools->ClientWidth(), 50);
    // 26 cells in two columns make 13 rows of 24 pixels, 312 in all. The 2 extra pixels are the
    // same margin that makes the width 2 * 24 + 2 = 50.
    EXPECT_EQ(tools->ClientHeight(), 13 * 24 + tools->StatusBar->Height() + 2);
    EXPECT_EQ(tools->Caption(), u"ツール");
    struct Point {
        int x, y, cell;
    };
    // (30, 300) is column 1, row 300 / 24 = 12, so cell 12 * 2 + 1 = 25. The columns end at x = 47
    // and the rows at y = 311. Negative points need a check of their own, because -1 / 24 is 0 in
    // C++ and would otherwise land in the first row or column.
    for (const Point& p : {Point{0, 0, 0}, Point{23, 23, 0}, Point{24, 0, 1}, Point{47, 23, 1}, Point{0, 24, 2},
                           Point{30, 300, 25}, Point{48, 5, -1}, Point{49, 5, -1}, Point{5, 312, -1}, Point{-1, 5, -1},
                           Point{5, -1, -1}}) {
        EXPECT_EQ(tools->OnIndex(p.x, p.y), p.cell) << p.x << "," << p.y;
    }
    // Every icon was loaded with ink.
    for (int cell = 0; cell < kToolCellCount; ++cell) InkOf(cell);
}

TEST_F(ToolWindow, PressesChooseCellsAndTheGridFramesTheCurrentOne) {
    const TBpp32 frame{0xFF316AC5u};
    struct Press {
        TMouseButton button;
        int x, y;
        int cell;  // the current cell after the press
    };
    // The rows are one sequence: a press that must be ignored is expected to leave the cell of the
    // row before. That holds for the strip right of the cells at x = 49, for the right button over
    // cell 0, and for y = 330 below the last row. y = 200 is row 8, so cell 16.
    for (const Press& p : {Press{mbLeft, 30, 5, 1}, Press{mbLeft, 49, 30, 1}, Press{mbRight, 5, 5, 1},
                           Press{mbLeft, 5, 200, 16}, Press{mbLeft, 30, 310, 25}, Press{mbLeft, 10, 330, 25}}) {
        driver::MouseDown(*tools, p.button, TShiftState(), p.x, p.y);
        driver::MouseUp(*tools, p.button, TShiftState(), p.x, p.y);
        EXPECT_EQ(tools->ToolIndex(), p.cell) << p.x << "," << p.y;
        EXPECT_EQ(ToolCellOf(tools->LastTool), p.cell) << "a press is the user's choice";
        // These are the cells the presses choose, plus cell 0, which the right button hits in
        // vain. Comparing both ways also catches a frame left behind on the cell that was current
        // before.
        for (int cell : {0, 1, 16, 25}) {
            const TPoint o = CellOrigin(cell);
            // The points lie on the top, left and right edges but away from the corners, whose
            // pixels are blended and would not equal the plain frame colour.
            EXPECT_EQ(Shown(o.x + 5, o.y) == frame, cell == p.cell) << cell;
            EXPECT_EQ(Shown(o.x, o.y + 10) == frame, cell == p.cell) << cell;
            EXPECT_EQ(Shown(o.x + 23, o.y + 10) == frame, cell == p.cell) << cell;
        }
    }
    // The corner pixels are the frame at half opacity over the background.
    const TPoint o = CellOrigin(25);
    const TBpp32 corner = Shown(o.x + 1, o.y);
    EXPECT_NE(corner, frame);
    // The background's blue is 0xF0, so half opacity gives (197 + 240) / 2 = 218. The tolerance
    // leaves room for the rounding of the blend.
    EXPECT_NEAR(corner.B(), (0xC5 + 0xF0) / 2, 2);
}

TEST_F(ToolWindow, HoverDrawsOtherCellsAtHalfOpacityAndLeavingClearsIt) {
    // Cell 4 is made current so that cell 7 can show the faded hover; the current cell is drawn at
    // full opacity even under the pointer.
    tools->SetActiveTool(4, false);
    const TPoint ink = InkOf(7);
    const TPoint at{CellOrigin(7).x + ink.x, CellOrigin(7).y + ink.y};
    const TBpp32 full = Shown(at.x, at.y);
    driver::MouseMove(*tools, TShiftState(), at.x, at.y);
    EXPECT_EQ(tools->HoverIndex, 7);
    const TBpp32 half = Shown(at.x, at.y);
    EXPECT_NE(half, full);
    EXPECT_NEAR(half.G(), (full.G() + 0xF0) / 2, 2);
    // Over the current cell: full opacity.
    const TPoint inkCurrent = InkOf(4);
    const TPoint atCurrent{CellOrigin(4).x + inkCurrent.x, CellOrigin(4).y + inkCurrent.y};
    const TBpp32 current = Shown(atCurrent.x, atCurrent.y);
    driver::MouseMove(*tools, TShiftState(), atCurrent.x, atCurrent.y);
    EXPECT_EQ(tools->HoverIndex, 4);
    EXPECT_EQ(Shown(atCurrent.x, atCurrent.y), current);
    // Back over cell 7, so that leaving the window has a faded icon to restore.
    driver::MouseMove(*tools, TShiftState(), at.x, at.y);
    // The pointer leaves: the hover goes, once.
    tools->CheckCursorInside(TPoint{200, 10});
    EXPECT_EQ(tools->HoverIndex, -1);
    EXPECT_EQ(Shown(at.x, at.y), full);
    // Outside the cells, inside the window: no cell.
    driver::MouseMove(*tools, TShiftState(), 49, 5);
    EXPECT_EQ(tools->HoverIndex, -1);
}

// DidudTool() is the tool in use and LastTool the one the user chose last. The second argument of
// SetActiveTool tells them apart: false writes both, true changes the tool in use and leaves
// LastTool alone.
TEST_F(ToolWindow, AutomaticSwitchesKeepTheUsersChoice) {
    tools->SetActiveTool(16, false);
    EXPECT_TRUE(DidudTool().IsSelectRect());
    EXPECT_TRUE(tools->LastTool.IsSelectRect());
    tools->SetActiveTool(1, true);
    EXPECT_TRUE(DidudTool().IsBrushErase());
    EXPECT_TRUE(tools->LastTool.IsSelectRect()) << "an automatic switch is not the user's choice";
    // The eraser from the automatic switch must survive both calls, so an index outside 0 to 25
    // neither changes the tool nor resets it to a default.
    tools->SetActiveTool(26, false);
    tools->SetActiveTool(-1, false);
    EXPECT_TRUE(DidudTool().IsBrushErase()) << "out of range is ignored";
    // Code that sets the tool by itself, then asks the window to take it as chosen.
    DidudTool().SetFillBucket();
    // Without arguments no cell is chosen: the tool already in use is taken over into LastTool as
    // it stands.
    tools->SetActiveTool();
    EXPECT_TRUE(tools->LastTool.IsFillBucket());
    DidudTool().SetBrushDot();
    // The counterpart for automatic changes: the dot brush stays in use, while LastTool keeps the
    // bucket accepted just before.
    tools->SetActiveToolAuto();
    EXPECT_TRUE(tools->LastTool.IsFillBucket());
    // The menu's tool commands go through the window.
    Run(u"ActionToolMove");
    EXPECT_TRUE(DidudTool().IsMove());
    EXPECT_TRUE(tools->LastTool.IsMove());
    Run(u"ActionToolEraser");
    EXPECT_TRUE(DidudTool().IsBrushErase());
    // The environment dialog and the pen re-apply through RefreshActiveTool.
    DidudTool().SetGrad();
    // The message has the same effect as SetActiveTool() without arguments, so a sender that set
    // the tool directly needs no pointer to this window.
    form->FormUpdate(RefreshActiveTool);
    EXPECT_TRUE(tools->LastTool.IsGrad());
}

TEST_F(ToolWindow, TheOptionPanelGetsTheIconAndTheName) {
    struct Case {
        int cell;
        const char16_t* english;
    };
    // The names come from the current language, which is shared state, so the test puts Japanese
    // back at its end; the caption check in SizeCellsAndPoints expects the Japanese text.
    SetSLocale(kLanguageEnglish);
    for (const Case& c : {Case{0, u"Brush"}, Case{12, u"Bucket"}, Case{19, u"Lasso"}, Case{25, u"Hand (Rotation)"}}) {
        tools->SetActiveTool(c.cell, false);
        EXPECT_EQ(options->LabelTool->Caption(), c.english);
        const CImage32& icon = tools->ControlToolImage;
        ASSERT_EQ(icon.width, 24);
        ASSERT_EQ(icon.height, 22);
        // White under a black frame at quarter opacity; the icon's ink inside.
        EXPECT_EQ(icon.PixelGetNC(5, 0).c, 0xFFBFBFBFu);
        // Black at a quarter opacity over white leaves three quarters of 255, which is 191 or
        // 0xBF.
        EXPECT_EQ(icon.PixelGetNC(0, 10).c, 0xFFBFBFBFu);
        const TPoint ink = InkOf(c.cell);
        if (ink.y < 21) {
            // InkOf picks a fully opaque pixel, which hides the white beneath it, so it must
            // arrive in the panel's icon with its colour unchanged.
            EXPECT_EQ(icon.PixelGetNC(ink.x, ink.y).c, tools->ToolImages[c.cell].PixelGetNC(ink.x, ink.y).c | 0xFF000000u);
        }
    }
    // A zoom mode set from elsewhere frames cell 0 and has no name.
    DidudTool().SetViewZoomIn();
    // The tool was set behind the window's back, so the grid and the caption have to be refreshed
    // by hand.
    tools->UpdateView();
    tools->UpdateCaption();
    EXPECT_EQ(options->LabelTool->Caption(), u"");
    const TPoint o = CellOrigin(0);
    EXPECT_EQ(Shown(o.x + 5, o.y).c, 0xFF316AC5u);
    SetSLocale(kLanguageJapanese);
}

// Every Tool command through the real window: its cell becomes the tool, checked in the menu, the user's
// choice, and the option panel follows.
TEST_F(ToolWindow, TheToolCommandsChooseTheirCells) {
    // The position in this list is the expected cell, so the order matters. A command for a new
    // cell belongs at that cell's index; too short a list still compiles and leaves null names at
    // its end.
    const char16_t* const actions[kToolCellCount] = {
        u"ActionToolBrush",       u"ActionToolEraser",        u"ActionToolDot",           u"ActionToolStamp",
        u"ActionToolFillRect",    u"ActionToolFillEllipse",   u"ActionToolFillPolygon",   u"ActionToolLine",
        u"ActionToolFrame",       u"ActionToolFrameRect",     u"ActionToolObject",        u"ActionToolDivide",
        u"ActionToolBucket",      u"ActionToolGrad",          u"ActionToolText",          u"ActionToolMove",
        u"ActionToolSelectRect",  u"ActionToolSelectEllipse", u"ActionToolSelectPolygon", u"ActionToolSelectLasso",
        u"ActionToolSelectMagic", u"ActionToolSelectPen",     u"ActionToolSpoit",         u"ActionToolRuler",
        u"ActionToolHandMove",    u"ActionToolHandRot"};
    NewDocument(40, 40);
    for (int cell = kToolCellCount - 1; cell >= 0; --cell) {
        const std::string name = driver::Utf8(actions[cell]);
        TAction* action = form->Action(actions[cell]);
        // Fatal, because the action is used through this pointer in the lines below.
        ASSERT_NE(action, nullptr) << name;
        form->AfterSelectMenu();
        EXPECT_TRUE(action->Enabled()) << name;
        EXPECT_TRUE(Run(actions[cell])) << name;
        EXPECT_EQ(tools->ToolIndex(), cell) << name;
        EXPECT_EQ(ToolCellOf(tools->LastTool), cell) << name;
        form->ToolItemClick();
        EXPECT_TRUE(action->Checked()) << name;
        EXPECT_EQ(options->LabelTool->Caption(), tools->NStr(cell)) << name;
    }
    // The default keys reach the same commands from the canvas.
    TMDIChild& child = *ActiveDocument();
    struct Key {
        uint16_t vk;
        int cell;
    };
    // The loop above ended on cell 0, so E comes before B: with B first, a key that did nothing
    // would pass unnoticed.
    for (const Key& k : {Key{'E', 1}, Key{'B', 0}, Key{'V', 15}, Key{'M', 16}}) {
        driver::PressKey(child, k.vk);
        EXPECT_EQ(tools->ToolIndex(), k.cell) << char(k.vk);
    }
}

// The mask is kept in tiles, and an area of one value can be held as a fill value with no tile
// behind it. Turning uniform tiles into fill values waits until the selection pen is left, so the
// count of allocated tiles shows when it happens.
TEST_F(ToolWindow, LeavingTheSelectionPenDropsUniformTiles) {
    TMDIChild& child = NewDocument(512, 256);
    CDidudSelect* select = child.Engine()->ActiveSelect();
    // Writes the full 512 by 256 area with one value. That allocates tiles although the content is
    // uniform, which is just the state the clean-up is meant to find.
    const auto fillMask = [&] {
        CFillInfo<TBpp8> fill;
        fill.color = TBpp8{255};
        select->mask.Fill(&fill, 0, 0, 512, 256);
    };
    const auto allocated = [&] {
        int n = 0;
        for (int row = 0; row < select->mask.TilesY(); ++row) {
            // A null tile stands for an area without stored pixels; the comparison adds 1 for each
            // tile that is allocated.
            for (int column = 0; column < select->mask.TilesX(); ++column) n += select->mask.Tile(column, row) != nullptr;
        }
        return n;
    };
    fillMask();
    const int before = allocated();
    // With no tiles to begin with, the comparisons below would hold without proving anything.
    ASSERT_GT(before, 0);
    tools->SetActiveTool(21, false);
    EXPECT_TRUE(form->system.selectPen);
    EXPECT_EQ(allocated(), before) << "choosing the pen keeps the tiles";
    tools->SetActiveTool(21, false);
    EXPECT_EQ(allocated(), before) << "and so does choosing it again";
    tools->SetActiveTool(0, false);
    EXPECT_FALSE(form->system.selectPen);
    EXPECT_EQ(allocated(), 0) << "uniform tiles become fill values";
    EXPECT_FALSE(select->ants.segments.empty()) << "the outline is rebuilt";
    // The value is still read although no tile is left, so the clean-up changes how the mask is
    // stored and not what it contains.
    EXPECT_EQ(select->mask.PixelGet(300, 200).c, 255);
    // Without a pen in between, nothing is optimised.
    fillMask();
    const int again = allocated();
    // From the brush to the rectangle fill: neither is the pen, so the uniform tiles just written
    // stay allocated.
    tools->SetActiveTool(4, false);
    EXPECT_EQ(allocated(), again);
}

TEST_F(ToolWindow, PlaceAndSettings) {
    const TToolWindowScreen screen = ToolWindowScreen(*form);
    // The tool window's default place is worked out from the colour window's: their tops are
    // level, and two pixels lie between the tool window's right edge and the colour window's left
    // edge.
    const NRECT colour = ToolWindowDefaultPlace(TToolWindowKind::Color, 212, 196, screen, nullptr);
    struct Case {
        const char* what;
        std::function<void(CConfigFile&)> write;
        bool placed;  // at the default place
        int left;
        bool visible;
    };
    // A stored Left is enough to leave the default place, but a Left of the wrong kind counts as
    // not stored. Stored sizes are ignored, since the number of cells decides the size.
    const Case cases[] = {
        {"no section", [](CConfigFile&) {}, true, 0, true},
        {"Left only", [](CConfigFile& c) { ConfigSetNum(c, "ToolWindow", "Left", 321); }, false, 321, true},
        {"Visible false",
         [](CConfigFile& c) {
             ConfigSetNum(c, "ToolWindow", "Left", 40);
             ConfigSetNum(c, "ToolWindow", "Top", 60);
             ConfigSetBool(c, "ToolWindow", "Visible", false);
         },
         false, 40, false},
        {"Left of the wrong kind", [](CConfigFile& c) { ConfigSetBool(c, "ToolWindow", "Left", true); }, true, 0, true},
        {"a stored size",
         [](CConfigFile& c) {
             ConfigSetNum(c, "ToolWindow", "Left", 10);
             ConfigSetNum(c, "ToolWindow", "Width", 500);
             ConfigSetNum(c, "ToolWindow", "Height", 20);
         },
         false, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CConfigFile config;
        c.write(config);
        // A separate window without an owner for each case, so that nothing restored by one case
        // carries over to the next or to the fixture's window.
        TFormToolbar window(nullptr);
        window.RestoreSettings(config, screen, nullptr);
        EXPECT_EQ(window.ClientWidth(), 50) << "the size follows the cells";
        EXPECT_EQ(window.ClientHeight(), 13 * 24 + window.StatusBar->Height() + 2);
        if (c.placed) {
            EXPECT_EQ(window.Left(), colour.x - 2 - window.Width());
            EXPECT_EQ(window.Top(), colour.y);
        } else {
            EXPECT_EQ(window.Left(), c.left);
        }
        EXPECT_EQ(window.RememberedVisible(), c.visible);
        EXPECT_EQ(window.Visible(), c.visible);
        CConfigFile saved;
        window.SaveConfig(saved);
        int n = 0;
        // Starts as the opposite of the expected value, so a read that leaves it untouched cannot
        // pass.
        bool visible = !c.visible;
        EXPECT_TRUE(ConfigGetNum(saved, "ToolWindow", "Left", n) && n == window.Left());
        EXPECT_TRUE(ConfigGetBool(saved, "ToolWindow", "Visible", visible) && visible == c.visible);
        // The width is not written either, which matches its being ignored on reading.
        EXPECT_FALSE(ConfigGetNum(saved, "ToolWindow", "Width", n));
    }
    // Closing with the close box is remembered.
    tools->Close();
    EXPECT_FALSE(tools->RememberedVisible());
}

}  // namespace
}  // namespace vuvo::main_test
