// Stroke-buffer compositing: a stroke is its before-copy plus its coverage once, so crossings keep the
// single-pass value, after every call and for stamps wide enough to span whole tiles; the eraser,
// protect-alpha and erase mode on every depth; the edge brush's two discs; the layer offset and the
// selection.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/random.h"
#include "tests/brush/brush_fixture.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {
namespace {

using test::BrushDoc;
using test::TPt;

// A loop that crosses itself at (80, 60).
std::vector<TPt> Loop() {
    return {{30, 60}, {60, 60}, {80, 60}, {100, 60}, {110, 40}, {95, 25}, {80, 40}, {80, 60}, {80, 80}, {80, 100}};
}

TEST(BrushComposite, ASelfCrossingStrokeKeepsTheSinglePassValue) {
    for (int depth : {32, 8}) {
        SCOPED_TRACE(depth);
        BrushDoc doc(160, 120, depth);
        doc.brush.alpha = 0.5;
        doc.info.color = MakeBpp32(255, 0, 0, 0);
        doc.Stroke(btPen, 12.0, Loop());
        if (depth == 32) {
            EXPECT_EQ(doc.layer32.PixelGet(80, 60).c, 0x7F000000u);  // the crossing
            EXPECT_EQ(doc.layer32.PixelGet(45, 60).c, 0x7F000000u);  // a single pass
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 160; ++x) ASSERT_LE(doc.layer32.PixelGet(x, y).A(), 127);
        } else {
            EXPECT_EQ(doc.layer8.PixelGet(80, 60).c, 127);
            EXPECT_EQ(doc.layer8.PixelGet(45, 60).c, 127);
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 160; ++x) ASSERT_LE(doc.layer8.PixelGet(x, y).c, 127);
        }
    }
}

// After every call the layer is its copy with the whole coverage blended once, as a plain blit of the
// whole buffers gives it: for single-buffer brushes whose coverage rises and falls (pressure-driven
// opacity, the faded eraser's mix), on a layer whose copy holds a uniform cell of colour, a cell partly
// painted and empty cells, at an offset that splits the buffer's tiles and at offsets along them.
TEST(BrushComposite, AfterEveryCallTheLayerIsTheCopyPlusTheCoverageOnce) {
    struct Case {
        TBrushType type;
        bool softEdge;
        int depth;
        int offsetX = 7;
        int offsetY = -3;
    } cases[] = {{btPen, false, 32},         {btPen, false, 8},          {btErase, true, 32},
                 {btErase, false, 8},        {btAir, false, 8},          {btDot, false, 32},
                 {btDotErase, false, 8},     {btPen, false, 32, 0, 0},   {btPen, false, 8, 0, 0},
                 {btErase, true, 32, 0, 0},  {btPen, false, 32, -128, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " depth " << c.depth << " offset " << c.offsetX
                                        << "," << c.offsetY);
        BrushDoc doc(300, 200, c.depth);
        CFillInfo<TBpp32> f32;
        f32.color = MakeBpp32(160, 20, 200, 90);
        doc.layer32.Fill(&f32, 0, 0, 150, 200);
        CFillInfo<TBpp8> f8;
        f8.color = TBpp8{90};
        doc.layer8.Fill(&f8, 0, 0, 150, 200);
        const NRECT whole(0, 0, 300, 200);
        doc.layer32.Optimize(&whole);
        doc.layer8.Optimize(&whole);
        doc.Sync();
        const int ox = c.offsetX, oy = c.offsetY;
        doc.engine.SetMaskOffset(ox, oy);
        doc.Begin(c.type, 40.0);
        doc.brush.softEdge = c.softEdge;
        doc.brush.pressTrans = true;
        doc.info.color = MakeBpp32(255, 200, 30, 30);
        CRandom random(11);
        for (int i = 0; i <= 40; ++i) {
            if (i < 40) {
                const double p = 0.2 + 0.8 * (random.Next() / 32767.0);
                doc.Add({20.0 + 6.5 * i + (i % 3), 60.0 + 40.0 * std::sin(i * 0.4), p});
            } else {
                // The redraw of a tapered stroke: the layer back to its copy, the buffers emptied, the
                // whole stroke again from its start.
                doc.layer32.Copy(doc.before32);
                doc.layer8.Copy(doc.before8);
                doc.strokeA.Clear();
                doc.Bind();
                NRECT rect;
                doc.engine.Update(&doc.stroke, rect, doc.info, 0, doc.stroke.Count());
            }
            CImageTile32 plain32;
            CImageTile8 plain8;
            if (c.depth == 32) {
                plain32.Copy(doc.before32);
                CBltInfo<TBpp32> blt;
                blt.operation = c.type == btPen || c.type == btDot ? kBltNormalDA : kBltErase;
                blt.color = doc.info.color;
                BltTT(&blt, &plain32, 0, 0, &doc.strokeA, ox, oy, 300, 200);
            } else {
                plain8.Copy(doc.before8);
                CBltInfo<TBpp8> blt;
                blt.operation = c.type == btPen || c.type == btAir || c.type == btDot ? kBltPaint : kBltSub;
                blt.color = CBrushInfo::Color8(doc.info.color);
                BltTT(&blt, &plain8, 0, 0, &doc.strokeA, ox, oy, 300, 200);
            }
            for (int y = 0; y < 200; ++y) {
                for (int x = 0; x < 300; ++x) {
                    if (c.depth == 32)
                        ASSERT_EQ(doc.layer32.PixelGet(x, y).c, plain32.PixelGet(x, y).c) << i << ": " << x << "," << y;
                    else
                        ASSERT_EQ(doc.layer8.PixelGet(x, y).c, plain8.PixelGet(x, y).c) << i << ": " << x << "," << y;
                }
            }
        }
    }
}

// Stamps wide enough to cover whole tile rows, whose rebuild is passed over when no stamp of the call can
// have raised them: pressure that dips and climbs back just above its earlier peak, and calls whose first
// stamp is the strongest, still show every raised pixel after every call; also with the buffer read at an
// offset from the layer, within and across its tiles, and whole tiles apart.
TEST(BrushComposite, AWidePenShowsEveryRiseOfItsCoverage) {
    const double pressures[] = {0.5,  0.7, 0.4,  0.71, 0.3, 0.72, 0.72, 0.2,
                                0.73, 0.5, 0.74, 0.1,  0.75, 0.76, 0.4, 0.77};
    // Points 40 pixels apart give a call several stamps, the first the strongest on a falling segment.
    const double falling[] = {0.4, 0.8, 0.3, 0.82, 0.35, 0.84, 0.3, 0.86, 0.3, 0.88, 0.3};
    struct Case {
        int depth;
        const double* pressure;
        int count;
        double step;
        int offsetX = 0;
        int offsetY = 0;
    } cases[] = {{32, pressures, 16, 20.0},       {8, pressures, 16, 20.0},       {32, falling, 11, 40.0},
                 {8, falling, 11, 40.0},          {32, pressures, 16, 20.0, 7, -3}, {8, pressures, 16, 20.0, -128, 5},
                 // Whole tiles apart, the disc cut by the buffer's edges.
                 {32, pressures, 16, 20.0, 128, -128}, {8, falling, 11, 40.0, -128, 128}};
    for (const Case& c : cases) {
        const int depth = c.depth;
        SCOPED_TRACE(testing::Message() << depth << " bits, points " << c.step << " apart, offset " << c.offsetX
                                        << "," << c.offsetY);
        BrushDoc doc(512, 320, depth);
        doc.engine.SetMaskOffset(c.offsetX, c.offsetY);
        doc.Begin(btPen, 300.0);
        doc.brush.pressTrans = true;
        doc.info.color = MakeBpp32(255, 20, 90, 200);
        for (int call = 0; call < c.count;) {
            const double p = c.pressure[call];
            doc.Add({60.0 + c.step * call++, 160.0, p});
            CImageTile32 plain32;
            CImageTile8 plain8;
            if (depth == 32) {
                plain32.Resize(512, 320);
                CBltInfo<TBpp32> blt;
                blt.operation = kBltNormalDA;
                blt.color = doc.info.color;
                BltTT(&blt, &plain32, 0, 0, &doc.strokeA, c.offsetX, c.offsetY, 512, 320);
            } else {
                plain8.Resize(512, 320);
                CBltInfo<TBpp8> blt;
                blt.operation = kBltPaint;
                blt.color = CBrushInfo::Color8(doc.info.color);
                BltTT(&blt, &plain8, 0, 0, &doc.strokeA, c.offsetX, c.offsetY, 512, 320);
            }
            for (int y = 0; y < 320; ++y)
                for (int x = 0; x < 512; ++x) {
                    const uint32_t got = depth == 32 ? doc.layer32.PixelGet(x, y).c : doc.layer8.PixelGet(x, y).c;
                    const uint32_t want = depth == 32 ? plain32.PixelGet(x, y).c : plain8.PixelGet(x, y).c;
                    ASSERT_EQ(got, want) << call << ": " << x << "," << y;
                }
        }
    }
}

// A stroke begun on a buffer that still holds coverage (its caller did not empty it) shows that coverage
// where its calls pass, as it always did: the wide pen's discs then rebuild by comparing, not only the
// pixels they raise.
TEST(BrushComposite, AStrokeBegunOnALeftCoverageShowsItWhereItPasses) {
    for (const int depth : {32, 8}) {
        SCOPED_TRACE(testing::Message() << depth << " bits");
        BrushDoc doc(512, 320, depth);
        doc.Begin(btPen, 300.0);
        CFillInfo<TBpp8> left;
        left.color = TBpp8{230};
        // In a corner of the first disc's box, outside the disc.
        doc.strokeA.Fill(&left, 10, 20, 30, 30);
        doc.brush.pressTrans = true;
        doc.info.color = MakeBpp32(255, 20, 90, 200);
        for (int call = 0; call < 6; ++call) doc.Add({150.0 + 4.0 * call, 160.0, 0.5});
        const TBpp8 block = doc.strokeA.PixelGet(25, 35);
        ASSERT_EQ(block.c, 230);
        if (depth == 32) {
            CImageTile32 plain;
            plain.Resize(512, 320);
            CBltInfo<TBpp32> blt;
            blt.operation = kBltNormalDA;
            blt.color = doc.info.color;
            BltTT(&blt, &plain, 0, 0, &doc.strokeA, 0, 0, 512, 320);
            EXPECT_EQ(doc.layer32.PixelGet(25, 35).c, plain.PixelGet(25, 35).c);
        } else {
            CImageTile8 plain;
            plain.Resize(512, 320);
            CBltInfo<TBpp8> blt;
            blt.operation = kBltPaint;
            blt.color = CBrushInfo::Color8(doc.info.color);
            BltTT(&blt, &plain, 0, 0, &doc.strokeA, 0, 0, 512, 320);
            EXPECT_EQ(doc.layer8.PixelGet(25, 35).c, plain.PixelGet(25, 35).c);
        }
    }
}

TEST(BrushComposite, TheEraserOnEachDepth) {
    const std::vector<TPt> line = test::Line({20, 50}, {140, 50}, 8);
    {  // 32-bit: alpha only, colour bytes kept where something is left
        BrushDoc doc(160, 100, 32);
        CFillInfo<TBpp32> fill;
        fill.color = MakeBpp32(255, 200, 100, 50);
        doc.layer32.Fill(&fill, 0, 0, 160, 100);
        doc.Sync();
        doc.brush.alpha = 0.25;
        doc.Stroke(btErase, 20.0, line);
        const TBpp32 hit = doc.layer32.PixelGet(60, 50);
        EXPECT_EQ(hit.A(), 255 - 64);  // coverage int(0.25 * 255 + 0.45)
        EXPECT_EQ(hit.c & 0x00FFFFFFu, 0x00C86432u);
        EXPECT_EQ(doc.layer32.PixelGet(60, 80).c, fill.color.c);
        // Full strength empties the pixel.
        doc.Commit();
        doc.brush.alpha = 1.0;
        doc.Stroke(btErase, 20.0, line);
        EXPECT_EQ(doc.layer32.PixelGet(60, 50).c, 0u);
    }
    {  // 8-bit: density falls
        BrushDoc doc(160, 100, 8);
        CFillInfo<TBpp8> fill;
        fill.color = TBpp8{200};
        doc.layer8.Fill(&fill, 0, 0, 160, 100);
        doc.Sync();
        doc.Stroke(btErase, 20.0, line);
        EXPECT_EQ(doc.layer8.PixelGet(60, 50).c, 0);
        EXPECT_EQ(doc.layer8.PixelGet(60, 80).c, 200);
    }
    {  // 1-bit: straight into the layer
        BrushDoc doc(160, 100, 1);
        CFillInfo<TBpp1> fill;
        fill.color = TBpp1{1};
        doc.layer1.Fill(&fill, 0, 0, 160, 100);
        doc.Sync();
        doc.Stroke(btErase, 20.0, line);
        EXPECT_EQ(doc.layer1.PixelGet(60, 50).c, 0);
        EXPECT_EQ(doc.layer1.PixelGet(60, 80).c, 1);
        EXPECT_TRUE(doc.strokeA.AllocatedRect().IsNull());
    }
}

TEST(BrushComposite, ProtectAlphaAndEraseMode) {
    const std::vector<TPt> line = test::Line({10, 50}, {150, 50}, 10);
    auto halfOpaque = [](BrushDoc& doc) {
        CFillInfo<TBpp32> fill;
        fill.color = MakeBpp32(255, 255, 255, 255);
        doc.layer32.Fill(&fill, 80, 0, 80, 100);
        doc.Sync();
    };
    {  // protect-alpha: transparent stays transparent, opaque takes the colour
        BrushDoc doc(160, 100, 32);
        halfOpaque(doc);
        doc.info.color = MakeBpp32(255, 0, 0, 255);
        doc.engine.SetProtectAlpha(true);
        doc.Stroke(btPen, 20.0, line);
        EXPECT_EQ(doc.layer32.PixelGet(40, 50).A(), 0);
        EXPECT_EQ(doc.layer32.PixelGet(120, 50).c, 0xFF0000FFu);
    }
    {  // erase mode wins over protect-alpha
        BrushDoc doc(160, 100, 32);
        halfOpaque(doc);
        doc.engine.SetProtectAlpha(true);
        doc.engine.SetEraseMode(true);
        doc.Stroke(btPen, 20.0, line);
        EXPECT_EQ(doc.layer32.PixelGet(120, 50).c, 0u);
        EXPECT_EQ(doc.layer32.PixelGet(120, 90).c, 0xFFFFFFFFu);
    }
    {  // erase mode on 8-bit and 1-bit pens
        BrushDoc doc8(160, 100, 8), doc1(160, 100, 1);
        CFillInfo<TBpp8> fill8;
        fill8.color = TBpp8{255};
        doc8.layer8.Fill(&fill8, 0, 0, 160, 100);
        CFillInfo<TBpp1> fill1;
        fill1.color = TBpp1{1};
        doc1.layer1.Fill(&fill1, 0, 0, 160, 100);
        for (BrushDoc* doc : {&doc8, &doc1}) {
            doc->Sync();
            doc->engine.SetEraseMode(true);
            doc->Stroke(btPen, 20.0, line);
        }
        EXPECT_EQ(doc8.layer8.PixelGet(60, 50).c, 0);
        EXPECT_EQ(doc8.layer8.PixelGet(60, 90).c, 255);
        EXPECT_EQ(doc1.layer1.PixelGet(60, 50).c, 0);
        EXPECT_EQ(doc1.layer1.PixelGet(60, 90).c, 1);
    }
}

TEST(BrushComposite, TheEdgeBrushPaintsAnOutline) {
    struct Case {
        int width;
        uint32_t centre;
    } cases[] = {
        {25, 0xFFFFFFFFu},   // the inner disc paints the background colour
        {0, 0xFFFFFFFFu},    // the inner disc covers the outer one
        {100, 0xFF000000u},  // no inner disc: a plain disc
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        BrushDoc doc(100, 100, 32);
        doc.Begin(btEdge, 40.0);
        doc.brush.prop.value[0] = c.width;
        doc.Add({50, 50});
        EXPECT_EQ(doc.layer32.PixelGet(50, 50).c, c.centre);
        if (c.width == 25) {
            EXPECT_EQ(doc.layer32.PixelGet(50, 32).c, 0xFF000000u);  // in the rim
        }
    }
    // On a 1-bit layer the ring sets ink and the inside clears it.
    BrushDoc doc(100, 100, 1);
    doc.Begin(btEdge, 40.0);
    doc.brush.prop.value[0] = 25;
    doc.Add({50, 50});
    EXPECT_EQ(doc.layer1.PixelGet(50, 50).c, 0);
    EXPECT_EQ(doc.layer1.PixelGet(50, 32).c, 1);
}

TEST(BrushComposite, LayerOffsetAndSelection) {
    BrushDoc doc(160, 120, 32);
    CImageTile8 mask;
    mask.Resize(160, 120);
    CFillInfo<TBpp8> sel;
    sel.color = TBpp8{255};
    mask.Fill(&sel, 0, 0, 70, 120);  // canvas columns 0 .. 69 selected
    doc.mask = &mask;
    doc.engine.SetMaskOffset(10, 5);
    doc.Stroke(btPen, 10.0, test::Line({20, 40}, {120, 40}, 6));
    // The buffer holds the stroke on the canvas; the layer shows it at layer positions, cut by the
    // selection at canvas column 70 (layer column 60).
    EXPECT_EQ(doc.strokeA.PixelGet(40, 45).c, 255);
    EXPECT_EQ(doc.layer32.PixelGet(30, 40).c, 0xFF000000u);
    EXPECT_EQ(doc.layer32.PixelGet(59, 40).c, 0xFF000000u);
    EXPECT_EQ(doc.layer32.PixelGet(61, 40).c, 0u);
    EXPECT_EQ(doc.layer32.PixelGet(30, 45).c, 0u);
}

TEST(BrushComposite, TheAirbrushBuildsUp) {
    BrushDoc doc(160, 100, 32);
    doc.brush.alpha = 0.2;
    doc.info.color = MakeBpp32(255, 0, 128, 0);
    doc.Begin(btAir, 20.0);
    doc.Add({80, 50});
    const int once = doc.layer32.PixelGet(80, 50).A();
    for (int i = 0; i < 6; ++i) doc.Add({80.0 + 3 * (i % 2), 50});
    const TBpp32 more = doc.layer32.PixelGet(80, 50);
    EXPECT_GT(once, 0);
    EXPECT_GT(more.A(), once);
    EXPECT_EQ(more.c & 0x00FFFFFFu, 0x008000u);
}

}  // namespace
}  // namespace vuvo
