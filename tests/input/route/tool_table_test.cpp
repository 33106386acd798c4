// Every tool from a scripted press, drag and release to its operation: the history's growth, the label of
// the record, the flags returned and the effect on the document; then the same scripts with the edit lock
// set and with the active layer locked.
#include <functional>
#include <ostream>
#include <string>

#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/material/material.h"
#include "operations/material/material_ops.h"
#include "operations/shape/shape_fill.h"
#include "route_fixture.h"
#include "vector/object/vector_object.h"
#include "view/view.h"

namespace vuvo::input_test {
namespace {

// Both colours have 255 as their first argument, so a painted black pixel still differs from the
// 0u that the checks expect where nothing was drawn.
constexpr TBpp32 kBlack = MakeBpp32(255, 0, 0, 0);
constexpr TBpp32 kRed = MakeBpp32(255, 255, 0, 0);

// One table row. The test runs setup before it marks the history, so records made while preparing
// the document don't count in growth. The script is then played, and check runs only when the
// guard lets the tool work.
struct TToolRow {
    const char* name;
    int32_t layerType;
    std::function<void(RouteTest&)> setup;
    std::vector<TAct> script;
    int growth;
    // Null goes with a growth of 0. The label comparison is then skipped, since the last record
    // would be one left from before the script.
    const char* label;  // of the last record when one is added
    // Compared with what Play returns, which is the last nonzero result of the script: a later
    // nonzero result replaces an earlier one, and zeros are ignored.
    int flags;
    std::function<void(RouteTest&)> check;
};

// googletest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const TToolRow& row, std::ostream* os) { *os << row.name; }

void None(RouteTest&) {}

// The cast is to a reference, so it throws std::bad_cast if object 0 is of another type. The
// result refers to the live object and shows its vertices as they are after the script.
const CPointList& Vertices(RouteTest& t) {
    return dynamic_cast<CDidudVector&>(*t.doc.ActiveLayer()->Vector(0)).vertices;
}

// The rows are built when the tests are registered, before a fixture exists. Work on the document
// therefore sits in lambdas that receive the fixture later; only plain values such as points and
// scripts are computed here.
std::vector<TToolRow> Rows() {
    const std::vector<TAct> rect = Drag(10, 10, 60, 40);
    const std::vector<CVector2<double>> triangle = {{20, 20}, {120, 20}, {70, 100}};
    // Wraps a tool setter as a setup function. The setter is applied to DidudTool() when the setup
    // runs, not when the table is built.
    auto tool = [](auto set) { return [set](RouteTest& t) { set(DidudTool()); (void)t; }; };
    // Draws with whatever tool is current, so rows that need both this stroke and another tool
    // call it first and switch afterwards. It runs along y 100 from x 20 to x 80, and the pixel
    // checks rely on those ends.
    auto stroke = [](RouteTest& t) { t.Play(Drag(20, 100, 80, 100)); };
    // Two 20-pixel pictures pinned on the layer at (50, 50) and (100, 50), the first current; the path
    // tool. The first one's icon bar lies below it: "up" at window (30..60, 75..105).
    auto twoMaterials = [](RouteTest& t) {
        CImage32 picture;
        ASSERT_TRUE(picture.Resize(20, 20));
        picture.Fill(kRed);
        ASSERT_TRUE(EventAddMaterial(t.event.OperationContext(), picture, 50, 50));
        ASSERT_TRUE(EventAddMaterial(t.event.OperationContext(), picture, 100, 50));
        auto& list = t.doc.ActiveLayer()->materials->materials;
        // Index 0 holds the picture added at x 50. After "Upper" the MaterialUpper row expects x
        // 50 at index 1, which shows that the two have changed places.
        list.current = list.flags.current = 0;
        DidudTool().SetPath();
    };
    // A selected polygon object on the vector layer, and the path tool.
    auto triangleObject = [triangle](RouteTest& t) {
        // A captured copy is const inside a lambda that isn't mutable, so the fill call is given a
        // local list that can be modified.
        CPointList points = triangle;
        EventFillPolygon(t.event.OperationContext(), points, kBlack, 255);
        ASSERT_EQ(t.doc.ActiveLayer()->VectorNum(), 1);
        DidudTool().SetPath();
        DidudTool().pathMode = pmVertex;
    };
    // Selection rows expect flags 0x220, while fills, the gradation and brush shapes on a kLayer32
    // layer expect 0x11. A key pressed by a script has no matching KeyUp, so it stays down through
    // the whole drag or click that follows.
    return {
        {"SelectRect", kLayer32, tool([](CDidudTool& d) { d.SetSelectRect(); }), rect, 1, "Select (Rect)", 0x220,
         [](RouteTest& t) {
             // The drag spans x 10 to 60 and y 10 to 40, so (30, 20) lies inside it and (70, 20)
             // is past its right edge.
             EXPECT_EQ(t.MaskAt(30, 20), 255);
             EXPECT_EQ(t.MaskAt(70, 20), 0);
         }},
        {"SelectRectShift", kLayer32, tool([](CDidudTool& d) { d.SetSelectRect(); }),
         std::vector<TAct>{Key(kVkShift)} + rect, 1, "Select (+Rect)", 0x220, None},
        {"SelectRectCtrl", kLayer32,
         [](RouteTest& t) {
             DidudTool().SetSelectRect();
             // Everything is selected first, so that the subtraction has something to remove: the
             // mask falls to 0 inside the dragged box and stays 255 outside it.
             t.event.OnEvent(nullptr, EvSelectAll);
         },
         std::vector<TAct>{Key(kVkControl)} + rect, 1, "Select (-Rect)", 0x220,
         [](RouteTest& t) {
             EXPECT_EQ(t.MaskAt(30, 20), 0);
             EXPECT_EQ(t.MaskAt(70, 20), 255);
         }},
        {"SelectRectSubtractOption", kLayer32,
         [](RouteTest& t) {
             DidudTool().SetSelectRect();
             // With no key held, this option alone must lead to the same label as the Ctrl drag.
             DidudTool().selectOp = 2;
             t.event.OnEvent(nullptr, EvSelectAll);
         },
         rect, 1, "Select (-Rect)", 0x220, None},
        {"SelectEllipse", kLayer32, tool([](CDidudTool& d) { d.SetSelectEllipse(); }), Drag(10, 10, 90, 90), 1,
         "Select (Ellipse)", 0x220,
         [](RouteTest& t) {
             EXPECT_EQ(t.MaskAt(50, 50), 255);
             // The circle has its centre at (50, 50) and a radius of 40. (12, 12) is within the
             // dragged box but about 54 from the centre, so this tells an ellipse from a
             // rectangle.
             EXPECT_EQ(t.MaskAt(12, 12), 0);
         }},
        {"SelectPolygon", kLayer32, tool([](CDidudTool& d) { d.SetSelectPolygon(); }), Clicks(triangle), 1,
         "Select (Polygon)", 0x220,
         [](RouteTest& t) {
             EXPECT_EQ(t.MaskAt(70, 40), 255);
             // At y 80 the triangle's left edge is at x 20 + 50 * 60 / 80 = 57.5, so x 30 is
             // outside although it is within the bounding box.
             EXPECT_EQ(t.MaskAt(30, 80), 0);
             // The double click closes the outline, and the press and release that follow it in
             // the script must not begin a new one.
             EXPECT_TRUE(t.event.polygon.empty());
         }},
        {"SelectLasso", kLayer32, tool([](CDidudTool& d) { d.SetSelectRope(); }),
         {{TAct::Down, 20, 20}, {TAct::Move, 120, 20}, {TAct::Move, 120, 120}, {TAct::Move, 20, 120},
          {TAct::Up, 20, 120}},
         1, "Select (Polygon)", 0x220, [](RouteTest& t) { EXPECT_EQ(t.MaskAt(70, 70), 255); }},
        {"SelectWand", kLayer32, tool([](CDidudTool& d) { d.SetSelectWand(); }), Click(150, 150), 1,
         "Select (Auto)", 0x220, [](RouteTest& t) { EXPECT_EQ(t.MaskAt(10, 190), 255); }},
        {"SelectMove", kLayer32,
         [](RouteTest& t) {
             DidudTool().SetSelectRect();
             t.SelectBox(20, 20, 40, 40);
         },
         Drag(30, 30, 42, 35), 1, "Select (Move)", 0x220,
         [](RouteTest& t) {
             // The drag moves the 20..60 box by (12, 5) to x 32..72 and y 25..65. (68, 62) is only
             // in the new place and (25, 22) only in the old one.
             EXPECT_EQ(t.MaskAt(68, 62), 255);
             EXPECT_EQ(t.MaskAt(25, 22), 0);
             // The offset of the drag must be back at zero once the move is committed.
             EXPECT_EQ(t.event.SelectMoveX(), 0.0);
         }},
        {"FillRect", kLayer32, tool([](CDidudTool& d) { d.SetFillRect(); }), rect, 1, "Fill (Rect)", 0x11,
         [](RouteTest& t) {
             EXPECT_EQ(t.Pixel(30, 20), kBlack.c);
             EXPECT_EQ(t.Pixel(70, 20), 0u);
         }},
        {"FillRectVector", kLayerVector, tool([](CDidudTool& d) { d.SetFillRect(); }), rect, 1, "Add (Rect)",
         0x8080, [](RouteTest& t) { EXPECT_EQ(t.doc.ActiveLayer()->VectorNum(), 1); }},
        {"FillEllipse", kLayer32, tool([](CDidudTool& d) { d.SetFillEllipse(); }), Drag(10, 10, 90, 90), 1,
         "Fill (Ellipse)", 0x11, [](RouteTest& t) { EXPECT_EQ(t.Pixel(50, 50), kBlack.c); }},
        {"FillPolygon", kLayer32, tool([](CDidudTool& d) { d.SetFillPolygon(); }), Clicks(triangle), 1,
         "Fill (Polygon)", 0x11,
         [](RouteTest& t) {
             EXPECT_EQ(t.Pixel(70, 40), kBlack.c);
             EXPECT_EQ(t.Pixel(30, 80), 0u);
         }},
        {"FillLine", kLayer32, tool([](CDidudTool& d) { d.SetFillLine(); }), Clicks({{20, 50}, {150, 50}}), 1,
         "Fill (Line)", 0x11, None},
        {"FillFrame", kLayer32, tool([](CDidudTool& d) { d.SetFillFrame(); }), Clicks(triangle), 1, "Fill (Frame)",
         0x11, None},
        {"FillFrameRect", kLayer32, tool([](CDidudTool& d) { d.SetFillFrameRect(); }), rect, 1, "Fill (RectFrame)",
         0x11, None},
        {"FillBucket", kLayer32, tool([](CDidudTool& d) { d.SetFillBucket(); }), Click(100, 100), 1,
         "Fill (Bucket)", 0x11, [](RouteTest& t) { EXPECT_EQ(t.Pixel(5, 195), kBlack.c); }},
        {"Gradation", kLayer32, tool([](CDidudTool& d) { d.SetGrad(); }), Drag(10, 100, 190, 100), 1, "Gradation",
         0x11, [](RouteTest& t) { EXPECT_NE(t.Pixel(100, 100), 0u); }},
        {"BrushLineMode", kLayer32,
         [](RouteTest& t) { t.control.lineMode = lmLine; },
         Drag(20, 100, 80, 100), 1, "Brush (Shape)", 0x11,
         [](RouteTest& t) {
             EXPECT_EQ(t.Pixel(50, 100), kBlack.c);
             // This point is 20 pixels below the line, so it must stay empty.
             EXPECT_EQ(t.Pixel(50, 120), 0u);
         }},
        {"BrushShiftClick", kLayer32, stroke, std::vector<TAct>{Key(kVkShift)} + Click(80, 160), 1,
         "Brush (Shape)", 0x11, [](RouteTest& t) { EXPECT_EQ(t.Pixel(80, 130), kBlack.c); }},
        {"MoveLayer", kLayer32,
         [stroke](RouteTest& t) {
             stroke(t);
             DidudTool().SetMove();
         },
         {{TAct::Down, 100, 100}, {TAct::Move, 105, 98}, {TAct::Move, 110.4, 96.4}, {TAct::Up, 110.4, 96.4}}, 1,
         "Move Layer", 0x123,
         [](RouteTest& t) {
             // The drag adds up to (10.4, -3.6), which takes the stroke from y 100 to about y 96
             // and its left end from x 20 to about x 30. The old pixel at x 25 is thus left empty.
             EXPECT_EQ(t.Pixel(60, 96), kBlack.c);
             EXPECT_EQ(t.Pixel(25, 100), 0u);
             EXPECT_EQ(t.doc.ActiveLayer()->movingX, 0.0);
         }},
        {"MoveSelected", kLayer32,
         [stroke](RouteTest& t) {
             stroke(t);
             // The box covers x 0 to 50 and so only the left part of the stroke. That part must
             // arrive at y 130, while the pixel at x 60 stays where it was.
             t.SelectBox(0, 90, 50, 20);
             DidudTool().SetMove();
         },
         Drag(30, 100, 30, 130), 1, "Move Selected", 0x123,
         [](RouteTest& t) {
             EXPECT_EQ(t.Pixel(30, 130), kBlack.c);
             EXPECT_EQ(t.Pixel(30, 100), 0u);
             EXPECT_EQ(t.Pixel(60, 100), kBlack.c);
         }},
        {"CopySelected", kLayer32,
         [stroke](RouteTest& t) {
             stroke(t);
             t.SelectBox(0, 90, 50, 20);
             DidudTool().SetMove();
         },
         std::vector<TAct>{Key(kVkControl)} + Drag(30, 100, 30, 130), 1, "Copy Selected", 0x123,
         [](RouteTest& t) {
             EXPECT_EQ(t.Pixel(30, 130), kBlack.c);
             // Holding Ctrl makes the same drag a copy, so the source pixel remains, unlike in
             // MoveSelected.
             EXPECT_EQ(t.Pixel(30, 100), kBlack.c);
         }},
        {"PathVertexDrag", kLayerVector, triangleObject, Drag(20, 20, 10, 30), 1, "Vector (Edit)", 0x80A1,
         [](RouteTest& t) {
             // The press lands exactly on the first vertex, (20, 20), so that vertex follows the
             // pointer to (10, 30). In the next row the press at (70, 40) is inside the shape and
             // away from its corners, and the whole object shifts by (10, 5).
             EXPECT_EQ(Vertices(t).front(), (CVector2<double>{10, 30}));
             EXPECT_FALSE(t.view.editingVector);
         }},
        {"PathMoveObject", kLayerVector, triangleObject, Drag(70, 40, 80, 45), 1, "Move Vector", 0x123,
         [](RouteTest& t) { EXPECT_EQ(Vertices(t).front(), (CVector2<double>{30, 25})); }},
        {"PathRubberBand", kLayerVector,
         [triangleObject](RouteTest& t) {
             // The object is deselected after it is made, so only the band can select it again.
             // The band is dragged up and left from (150, 130) to (10, 10), around the whole
             // triangle, and adds no history record.
             triangleObject(t);
             *t.doc.ActiveLayer()->vectors.flags.items[0] = false;
         },
         Drag(150, 130, 10, 10), 0, nullptr, 0x8080,
         [](RouteTest& t) { EXPECT_TRUE(t.doc.ActiveLayer()->vectors.selected(0)); }},
        {"DivideFrame", kLayerVector,
         [](RouteTest& t) {
             EventFillFrameRect(t.event.OperationContext(), 20, 20, 160, 160, 160, 160, kBlack, 255);
             ASSERT_EQ(t.doc.ActiveLayer()->VectorNum(), 1);
             // The cut runs from y 5 to y 195, past the frame's top and bottom, so one object
             // becomes two.
             DidudTool().SetDiv();
         },
         Drag(100, 5, 103, 195), 1, "Div Frame", 0x80A1,
         [](RouteTest& t) { EXPECT_EQ(t.doc.ActiveLayer()->VectorNum(), 2); }},
        {"RotateObjects", kLayerVector,
         [triangleObject](RouteTest& t) {
             triangleObject(t);
             // This has to follow triangleObject, which sets the path tool. The check asks only
             // that the first vertex has moved, not where it ends up.
             DidudTool().SetRot();
         },
         Drag(150, 60, 70, 140), 1, "Rotate Layer", 0x123,
         [](RouteTest& t) { EXPECT_NE(Vertices(t).front(), (CVector2<double>{20, 20})); }},
        {"MaterialUpper", kLayer32, twoMaterials, Click(45, 90), 1, "Upper", 0x221,
         [](RouteTest& t) { EXPECT_EQ(t.doc.ActiveLayer()->materials->materials.get(1)->x, 50.0); }},
        {"Eyedropper", kLayer32,
         [stroke](RouteTest& t) {
             // The stroke must be drawn before the colour turns red. Picking at (50, 100) then has
             // to bring black back, which proves that the colour was read from the picture.
             stroke(t);
             DidudTool().SetViewSpoit();
             t.control.SetColor(kRed);
         },
         Click(50, 100), 0, nullptr, 0x1000, [](RouteTest& t) { EXPECT_EQ(t.control.Color().c, kBlack.c); }},
        {"Hand", kLayer32, tool([](CDidudTool& d) { d.SetViewMove(); }), Drag(100, 100, 130, 110), 0, nullptr,
         0x200010,
         [](RouteTest& t) {
             double x = 0, y = 0;
             // The image point grabbed at (100, 100) must now lie under the pointer at (130, 110),
             // to within one pixel.
             t.view.ClientToImage(130, 110, &x, &y);
             EXPECT_NEAR(x, 100.0, 1.0);
             EXPECT_NEAR(y, 100.0, 1.0);
         }},
        {"ZoomClick", kLayer32, tool([](CDidudTool& d) { d.SetViewZoomIn(); }), Click(100, 100), 0, nullptr,
         0x200014, [](RouteTest& t) { EXPECT_DOUBLE_EQ(t.view.info->zoom, 1.5); }},
        {"Text", kLayer32, tool([](CDidudTool& d) { d.SetText(); }), Click(100, 100), 0, nullptr, 0, None},
    };
}

// The values index the suffixes in RowName, so the two must keep the same order.
enum class TGuard { None, EditLock, LayerLock };

// The parameter pairs a row with a guard, so a single row yields three tests.
class ToolTable : public RouteTest, public ::testing::WithParamInterface<std::tuple<TToolRow, TGuard>> {};

TEST_P(ToolTable, ScriptCommitsThroughItsOperation) {
    const auto& [row, guard] = GetParam();
    if (row.layerType != kLayer32) Start(row.layerType);
    row.setup(*this);
    // Keys the setup pressed are let go; the row's own script presses what it needs.
    keys.SetKeyDown(kVkShift, false);
    keys.SetKeyDown(kVkControl, false);
    // Clears the key state kept by the event object as well as the keys released above, so a
    // modifier used in setup can't change the script.
    event.ClearKeyState(nullptr);
    // Read after setup, because setup chooses the tool.
    const bool layerTool = DidudTool().TypeEdit();
    // The locks are set only now, so setup could still draw and add objects.
    if (guard == TGuard::EditLock) SetEventLocked(true);
    if (guard == TGuard::LayerLock) doc.ActiveLayer()->locked = true;
    // The pointer shows that the layer takes no edit.
    if (guard == TGuard::LayerLock && layerTool) {
        EXPECT_EQ(event.Cursor(), 21);
    }
    // The pixels and the history mark are taken after setup and before the script, so both measure
    // the script alone.
    const std::vector<uint32_t> before = Pixels();
    MarkHistory();
    const int flags = Play(row.script);
    // The division tool edits the layer's frames too, though it is not counted among the editing tools.
    const bool editsLayer = layerTool || DidudTool().IsDiv();
    // The edit lock stops every row. A locked layer stops only the tools that edit it, and under
    // that guard the other rows must still pass all their normal checks.
    const bool blocked = guard == TGuard::EditLock || (guard == TGuard::LayerLock && editsLayer);
    if (blocked) {
        EXPECT_EQ(Growth(), 0);
        // Comparing inside EXPECT_TRUE keeps the pixel values out of the failure message. The
        // flags aren't compared for a blocked script.
        EXPECT_TRUE(Pixels() == before);
        return;
    }
    EXPECT_EQ(Growth(), row.growth);
    if (row.label != nullptr) {
        EXPECT_EQ(LastLabel(), row.label);
    }
    EXPECT_EQ(flags, row.flags);
    row.check(*this);
    // The scripts all end with the mouse button released, so no press may be left open.
    EXPECT_FALSE(event.mouse.pressed);
}

// Builds names such as FillRect_LayerLock. googletest requires them to be unique and made of
// letters, digits and underscores, so a new row's name must follow that too.
std::string RowName(const ::testing::TestParamInfo<std::tuple<TToolRow, TGuard>>& info) {
    static const char* const kGuard[] = {"", "_EditLock", "_LayerLock"};
    return std::string(std::get<0>(info.param).name) + kGuard[static_cast<int>(std::get<1>(info.param))];
}

// Combine yields its tuples in the order of its arguments, row first and guard second, which the
// test and RowName both rely on.
INSTANTIATE_TEST_SUITE_P(Tools, ToolTable,
                         ::testing::Combine(::testing::ValuesIn(Rows()),
                                            ::testing::Values(TGuard::None, TGuard::EditLock, TGuard::LayerLock)),
                         RowName);

}  // namespace
}  // namespace vuvo::input_test
