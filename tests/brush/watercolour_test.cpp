// Watercolour brushes: the paint starts from and picks up the canvas by "Mixing Colors" and refills
// towards the brush colour by "Load Color", for the round brush and the tip brushes, on both depths.
#include <gtest/gtest.h>

#include "tests/brush/brush_fixture.h"

namespace vuvo {
namespace {

using test::BrushDoc;
using test::TPt;

constexpr TBpp32 kRed = MakeBpp32(255, 255, 0, 0);
constexpr TBpp32 kBlue = MakeBpp32(255, 0, 0, 255);

void Paint(BrushDoc& doc, TBrushType type, int mix, int load) {
    doc.Begin(type, 20.0);
    const int mixIndex = type == btWC ? 0 : 4;
    doc.brush.prop.value[mixIndex] = mix;
    doc.brush.prop.value[mixIndex + 1] = load;
    doc.brush.softEdge = false;
    const auto line = test::Line({20, 30}, {140, 30}, 7);
    for (const TPt& p : line) doc.Add(p);
    for (int i = 0; i < 3; ++i) doc.Add(line.back());
}

TEST(BrushWatercolour, MixAndLoad) {
    CImage32 square(8, 8);
    square.Fill(MakeBpp32(255, 0, 0, 0));
    CStrokeMaterialMulti tips;
    tips.Set(&square, 0);
    const struct {
        int mix, load;
        bool brushColour;  // the paint at the end of the stroke is the brush colour
        bool canvasColour;  // ... or the canvas colour
    } cases[] = {
        {0, 100, true, false},   // mix 0 with full load paints the brush colour from the first stamp on
        {0, 0, false, true},     // no load: the paint starts from the canvas and keeps it
        {100, 0, false, true},
        {50, 50, false, false},  // in between
    };
    for (TBrushType type : {btWC, btBitmapWC}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(type) << " mix " << c.mix << " load "
                                            << c.load);
            {  // 32-bit: a red canvas, a blue brush
                BrushDoc doc(160, 60, 32);
                doc.engine.SetTipSet(&tips);
                CFillInfo<TBpp32> f;
                f.color = kRed;
                doc.layer32.Fill(&f, 0, 0, 160, 60);
                doc.Sync();
                doc.info.color = kBlue;
                Paint(doc, type, c.mix, c.load);
                for (int x : {30, 100}) {
                    const TBpp32 got = doc.layer32.PixelGet(x, 30);
                    if (c.brushColour) { EXPECT_EQ(got.c, kBlue.c) << x; }
                    if (c.canvasColour) { EXPECT_EQ(got.c, kRed.c) << x; }
                    if (!c.brushColour && !c.canvasColour) {
                        EXPECT_GT(got.B(), 0) << x;
                        EXPECT_GT(got.R(), 0) << x;
                    }
                }
            }
            {  // 8-bit: density 40 on the canvas, a black brush (density 255); the running density is painted
                BrushDoc doc(160, 60, 8);
                doc.engine.SetTipSet(&tips);
                CFillInfo<TBpp8> f;
                f.color = TBpp8{40};
                doc.layer8.Fill(&f, 0, 0, 160, 60);
                doc.Sync();
                doc.info.color = MakeBpp32(255, 0, 0, 0);
                Paint(doc, type, c.mix, c.load);
                const int got = doc.layer8.PixelGet(100, 30).c;
                if (c.brushColour) { EXPECT_EQ(got, 255); }
                if (c.canvasColour) { EXPECT_EQ(got, 40); }
                if (!c.brushColour && !c.canvasColour) {
                    EXPECT_GT(got, 40);
                    EXPECT_LT(got, 255);
                }
            }
        }
    }
}

TEST(BrushWatercolour, PickUpIgnoresATransparentCanvasAndReadsOwnPaint) {
    // A transparent canvas never changes the paint, whatever the mixing: the stroke stays the brush colour.
    BrushDoc doc(160, 60, 32);
    doc.info.color = kBlue;
    Paint(doc, btWC, 100, 0);
    EXPECT_EQ(doc.layer32.PixelGet(100, 30).c, kBlue.c);
    // With a mask offset the stroke reads its own paint at the canvas position it painted: still blue.
    BrushDoc moved(160, 60, 32);
    moved.info.color = kBlue;
    moved.engine.SetMaskOffset(7, -3);
    Paint(moved, btWC, 100, 0);
    EXPECT_EQ(moved.layer32.PixelGet(100, 30).c, kBlue.c);
}

}  // namespace
}  // namespace vuvo
