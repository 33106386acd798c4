// Where strokes land besides a raster layer, and what they carry over: the edge brush's density buffers, a
// stroke object on a vector layer, the selection pen on the mask.
#include "tests/input/input_fixture.h"

#include "engine/text/engine_strings.h"
#include "vector/object/vector_object.h"

namespace vuvo::input_test {
namespace {

using S = TStep;

class StrokeTargetsTest : public InputTest {
public:
    void EdgeBrush() {
        CBrushInfo& b = *control.BrushNormal();
        b.SetEdge();
        b.size = 10.0;
        b.alpha = 1.0;
        b.pressTrans = false;
        b.pressWidth = false;
    }
};

TEST_F(StrokeTargetsTest, EdgeBrushKeepsItsDensityWhileCtrlIsHeld) {
    EdgeBrush();
    Run({{S::KeyDown, 0, 0, 1.0, kVkControl}});
    Run(LineStroke());
    ASSERT_EQ(undo.Count(), 1);
    EXPECT_TRUE(DidudTool().keepEdge);
    EXPECT_FALSE(DensityEmpty());
    // Letting go of Ctrl ends the carry-over.
    Run({{S::KeyUp, 0, 0, 1.0, kVkControl}});
    EXPECT_TRUE(DensityEmpty());
    EXPECT_FALSE(DidudTool().keepEdge);
}

TEST_F(StrokeTargetsTest, StrokeWithoutCtrlAfterAKeptEdgeStartsFromEmptyBuffers) {
    EdgeBrush();
    Run({{S::KeyDown, 0, 0, 1.0, kVkControl}});
    Run(LineStroke());
    ASSERT_FALSE(DensityEmpty());
    // Ctrl goes up in another window: no key-up reaches the dispatcher.
    keys.SetKeyDown(kVkControl, false);
    Run({{S::Down, 100, 160}, {S::Move, 120, 160}, {S::Move, 140, 160}});
    ASSERT_TRUE(event.brush.StrokeOpen());
    EXPECT_EQ(doc.strokeDensity1.PixelGet(50, 100).c, 0);
    EXPECT_EQ(doc.strokeDensity2.PixelGet(50, 100).c, 0);
    EXPECT_FALSE(DidudTool().keepEdge);
    Run({{S::Up, 140, 160}});
    EXPECT_TRUE(DensityEmpty());
}

TEST_F(StrokeTargetsTest, StrokeOnAVectorLayerAddsOneStrokeObject) {
    const int language = SLocale();
    SetSLocale(kLanguageEnglish);
    Start(kLayerVector);
    const int flags = Run(LineStroke());
    SetSLocale(language);
    EXPECT_EQ(flags, 0x8080);
    ASSERT_EQ(undo.Count(), 1);
    EXPECT_EQ(LastLabel(), "Add (Stroke)");
    const CDidudLayer& layer = *doc.ActiveLayer();
    ASSERT_EQ(layer.VectorNum(), 1);
    const auto* object = dynamic_cast<const CDidudVector*>(layer.Vector(0));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Kind(), 20);
    EXPECT_EQ(object->Color().c, 0xFF000000u);
    EXPECT_EQ(object->prop.name, u"1 Stroke");
    // The samples in canvas pixels, each once (the release repeats the last one).
    ASSERT_EQ(object->strokePoints.size(), 4u);
    EXPECT_EQ(object->strokePoints.front(), (CStrokePoint{20, 100, 1.0}));
    EXPECT_EQ(object->strokePoints.back(), (CStrokePoint{80, 100, 1.0}));
    EXPECT_FALSE(event.brush.Drawing());
    // Undo takes the object away again.
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(doc.ActiveLayer()->VectorNum(), 0);
}

TEST_F(StrokeTargetsTest, EraserAndStampDrawNothingOnAVectorLayer) {
    Start(kLayerVector);
    for (void (CDidudTool::*set)() : {&CDidudTool::SetBrushEraser, &CDidudTool::SetBrushStamp}) {
        (DidudTool().*set)();
        EXPECT_EQ(Run(LineStroke()), 0);
        EXPECT_EQ(undo.Count(), 0);
        EXPECT_EQ(doc.ActiveLayer()->VectorNum(), 0);
    }
}

TEST_F(StrokeTargetsTest, SelectionPenPaintsAndErasesTheMask) {
    DidudTool().SetSelectPen();
    EXPECT_EQ(Run(LineStroke()), 0x11);
    ASSERT_EQ(undo.Count(), 1);
    EXPECT_EQ(LastLabel(), "SelectPen");
    EXPECT_EQ(MaskAt(50, 100), 255);
    EXPECT_EQ(MaskAt(50, 120), 0);
    EXPECT_EQ(Pixel(50, 100), 0u);  // the layer is untouched
    EXPECT_EQ(doc.ActiveSelect()->selectType, kSelectShape);
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(MaskAt(50, 100), 0);
}

TEST_F(StrokeTargetsTest, SelectionPenErasesAfterSelectAll) {
    DidudTool().SetSelectPen();
    system.selectPenErase = 1;
    CDidudSelect& s = *doc.ActiveSelect();
    s.mask.Fill(TBpp8{255});
    s.selectType = kSelectAll;
    doc.UpdateCopySelect();
    EXPECT_EQ(Run(LineStroke()), 0x11);
    EXPECT_EQ(LastLabel(), "SelectErase");
    EXPECT_EQ(MaskAt(50, 100), 0);
    EXPECT_EQ(MaskAt(50, 120), 255);
    // Escape in a second stroke puts the mask back as it was.
    Run({{S::Down, 20, 150}, {S::Move, 60, 150}, {S::Move, 90, 150}});
    ASSERT_EQ(MaskAt(40, 150), 0);
    Run({{S::KeyDown, 0, 0, 1.0, kVkEscape}});
    EXPECT_EQ(MaskAt(40, 150), 255);
    EXPECT_EQ(undo.Count(), 1);
}

}  // namespace
}  // namespace vuvo::input_test
