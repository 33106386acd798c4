// Image-tip brushes: the particle density table, the reduced level a tip is read from, tips turning with
// the stroke, replayed scatter strokes, and brush records and tip sets that cannot be trusted.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/brush/brush_fixture.h"

namespace vuvo {
namespace {

using test::BrushDoc;
using test::TPt;

// Draws a stroke after `setup` has adjusted the freshly typed brush record.
template <class Setup>
void Draw(BrushDoc& doc, TBrushType type, double size, const std::vector<TPt>& points, Setup&& setup) {
    doc.Begin(type, size);
    setup(doc.brush);
    for (const TPt& p : points) doc.Add(p);
    for (int i = 0; i < 3; ++i) doc.Add(points.back());
}

// An opaque black square tip.
CImage32 Square(int side) {
    CImage32 image(side, side);
    image.Fill(MakeBpp32(255, 0, 0, 0));
    return image;
}

TEST(BrushTips, ScatterStrengthTable) {
    const struct {
        int value;
        double factor;
    } cases[] = {{0, 0.0},   {20, 0.2},   {39, 0.39}, {40, 0.4},    {43, 0.43}, {44, 1.44},
                 {50, 2.5},  {70, 7.7},   {80, 20.8}, {85, 26.85},  {90, 57.9}, {100, 121.0}};
    CBrushProperty prop;
    for (const auto& c : cases) {
        prop.value[3] = c.value;
        EXPECT_NEAR(ScatterStrong(prop, 3), c.factor, 1e-9) << c.value;
    }
    EXPECT_EQ(ScatterStrong(prop, -1), 0.0);
    EXPECT_EQ(ScatterStrong(prop, CBrushProperty::kMax), 0.0);
}

TEST(BrushTips, ReducedLevelAndScale) {
    const struct {
        double g;
        int level;
        double scale;
    } cases[] = {
        {2.0, 0, 2.0},  {0.75, 0, 0.75},  {0.5, 1, 1.0},  {0.3, 1, 0.6},      {0.25, 2, 1.0},
        {0.1, 3, 0.8},  {1.0 / 200, 7, 128.0 / 200},      {1.0 / 256, 7, 0.5}, {1.0 / 300, 7, 128.0 / 300},
    };
    for (const auto& c : cases) {
        int level = -1;
        double scale = 0.0;
        TipLevel(c.g, &level, &scale);
        EXPECT_EQ(level, c.level) << c.g;
        EXPECT_NEAR(scale, c.scale, 1e-12) << c.g;
    }
}

// A 16 x 4 bar whose right end is black and the rest transparent: where the ink lands shows the turn.
CImage32 Arrow() {
    CImage32 image(16, 4);
    image.Fill(TBpp32{0});
    for (int y = 0; y < 4; ++y)
        for (int x = 12; x < 16; ++x) image.PixelSetNC(x, y, MakeBpp32(255, 0, 0, 0));
    return image;
}

TEST(BrushTips, RotateAlongTurnsTheTipWithTheStroke) {
    // One stamp at (60, 60); the second point only gives the direction. Full size spans the tip over 32
    // pixels, so the inked end lies about 12 pixels from the centre.
    const CImage32 arrow = Arrow();
    CStrokeMaterialMulti tips;
    tips.Set(&arrow, 0);
    const struct {
        const char* name;
        TPt to;
        int inkX, inkY;  // where the ink must be, relative to the centre
    } cases[] = {
        {"left to right", {61, 60}, 12, 0},
        {"right to left", {59, 60}, -12, 0},
        {"top to bottom (theta -pi/2)", {60, 61}, 0, 12},
        {"bottom to top", {60, 59}, 0, -12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrushDoc doc(120, 120, 32);
        doc.engine.SetTipSet(&tips);
        doc.Begin(btBitmap, 32.0);
        doc.brush.prop.value[0] = 100;  // spacing: only the first stamp
        doc.brush.prop.value[1] = 1;    // rotate along
        doc.brush.prop.value[2] = 50;   // upright
        doc.brush.prop.value[3] = 0;
        doc.brush.prop.value[4] = 1;
        doc.Add({60, 60});
        doc.Add(c.to);
        doc.Add(c.to);
        doc.Add(c.to);
        EXPECT_GT(doc.layer32.PixelGet(60 + c.inkX, 60 + c.inkY).A(), 200);
        EXPECT_EQ(doc.layer32.PixelGet(60 - c.inkX, 60 - c.inkY).A(), 0);
    }
}

TEST(BrushTips, BitmapPaintsOnEveryDepth) {
    const CImage32 square = Square(8);
    CStrokeMaterialMulti tips;
    tips.Set(&square, 0);
    for (int depth : {32, 8, 1}) {
        SCOPED_TRACE(depth);
        BrushDoc doc(100, 60, depth);
        doc.engine.SetTipSet(&tips);
        doc.info.color = MakeBpp32(255, 0, 0, 255);
        Draw(doc, btBitmap, 20.0, test::Line({20, 30}, {80, 30}, 5), [](CBrushInfo& b) { b.prop.value[4] = 1; });
        if (depth == 32) {
            EXPECT_EQ(doc.layer32.PixelGet(50, 30).c, 0xFF0000FFu);  // the foreground colour
            EXPECT_EQ(doc.layer32.PixelGet(50, 50).c, 0u);
        } else if (depth == 8) {
            EXPECT_EQ(doc.layer8.PixelGet(50, 30).c, 255 - ARGB2Y(doc.info.color));
            EXPECT_EQ(doc.layer8.PixelGet(50, 50).c, 0);
        } else {
            EXPECT_EQ(doc.layer1.PixelGet(50, 30).c, 1);  // a dark colour sets bits
            EXPECT_EQ(doc.layer1.PixelGet(50, 50).c, 0);
        }
    }
}

// Every pixel of the two 32-bit layers.
bool SameLayer(const CImageTile32& a, const CImageTile32& b) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.PixelGet(x, y).c != b.PixelGet(x, y).c) return false;
    return true;
}

TEST(BrushTips, AReplayedScatterStrokeGivesTheSamePixels) {
    const CImage32 square = Square(6);
    const CImage32 arrow = Arrow();
    CStrokeMaterialMulti tips;
    tips.Set(&square, 0);
    tips.Set(&arrow, 1);
    const auto line = test::Line({20, 40}, {140, 60}, 9);
    auto scatter = [&](BrushDoc& doc, uint64_t seed, TBrushType type) {
        doc.engine.SetTipSet(&tips);
        doc.engine.SetSeed(seed);
        doc.brush.scatterPhase = 0.0;
        Draw(doc, type, 30.0, line, [](CBrushInfo& b) {
            b.prop.value[0] = 60;  // strength
            b.prop.value[2] = 50;  // particle rand
        });
    };
    for (TBrushType type : {btScatter, btScatterWC}) {
        SCOPED_TRACE(static_cast<int>(type));
        BrushDoc first(160, 100), again(160, 100), other(160, 100);
        // Something else drawing on the generator between the strokes changes nothing.
        scatter(first, 1234, type);
        (void)rand();
        scatter(again, 1234, type);
        scatter(other, 99, type);
        EXPECT_TRUE(SameLayer(first.layer32, again.layer32));
        EXPECT_FALSE(SameLayer(first.layer32, other.layer32));
        EXPECT_NE(first.layer32.AllocatedRect().w, 0);
    }
}

TEST(BrushTips, RecordsAndTipSetsFromOutsideAreCheckedBeforeUse) {
    const CImage32 square = Square(6);
    CStrokeMaterialMulti tips;
    tips.Set(&square, 0);
    tips.Set(&square, 5);  // slots 1..4 empty
    tips.counter = std::numeric_limits<int32_t>::min();
    const double phases[] = {std::numeric_limits<double>::quiet_NaN(), -5.0, 1e300,
                             std::numeric_limits<double>::infinity()};
    for (double phase : phases) {
        SCOPED_TRACE(phase);
        for (TBrushType type : {btBitmap, btScatter, btBitmapWC, btScatterWC}) {
            BrushDoc doc(100, 60);
            doc.engine.SetTipSet(&tips);
            doc.Begin(type, 20.0);
            doc.brush.scatterPhase = phase;
            doc.brush.prop.value[0] = 50;
            for (const TPt& p : test::Line({10, 30}, {90, 30}, 5)) doc.Add(p);
            // Every tip index lands on a tip: the stroke paints.
            EXPECT_NE(doc.layer32.AllocatedRect().w, 0);
            if (type == btScatter || type == btScatterWC) {
                // A runaway accumulator starts afresh: the stroke's own distance decides what is owed.
                EXPECT_GE(doc.brush.scatterPhase, 0.0);
                EXPECT_LT(doc.brush.scatterPhase, 1.0);
            }
        }
    }
    // Without a tip set nothing is drawn, and the watercolour scatter keeps what it owes.
    BrushDoc doc(100, 60);
    doc.engine.SetTipSet(nullptr);
    Draw(doc, btScatterWC, 20.0, test::Line({10, 30}, {90, 30}, 5), [](CBrushInfo& b) { b.prop.value[0] = 100; });
    EXPECT_EQ(doc.layer32.AllocatedRect().w, 0);
    EXPECT_GT(doc.brush.scatterPhase, 1.0);
}

}  // namespace
}  // namespace vuvo

namespace vuvo {
namespace {

TEST(BrushTips, TheSelectionCutsTipsAlsoOnAMovedLayer) {
    CImage32 square(8, 8);
    square.Fill(MakeBpp32(255, 0, 0, 0));
    CStrokeMaterialMulti tips;
    tips.Set(&square, 0);
    for (int depth : {32, 8}) {
        for (int offset : {0, 12}) {
            SCOPED_TRACE(testing::Message() << depth << "-bit, layer moved by " << offset);
            test::BrushDoc doc(120, 60, depth);
            CImageTile8 mask;
            ASSERT_TRUE(mask.Resize(120, 60));
            CFillInfo<TBpp8> f;
            f.color = TBpp8{255};
            mask.Fill(&f, 0, 0, 60, 60);  // canvas columns 0..59 selected
            doc.mask = &mask;
            doc.engine.SetMaskOffset(offset, 0);
            doc.engine.SetTipSet(&tips);
            doc.Begin(btBitmap, 20.0);
            doc.brush.prop.value[4] = 1;
            for (const test::TPt& p : test::Line({10, 30}, {100, 30}, 6)) doc.Add(p);
            for (int i = 0; i < 3; ++i) doc.Add({100, 30});
            auto inked = [&](int x) {
                return depth == 32 ? doc.layer32.PixelGet(x, 30).A() : doc.layer8.PixelGet(x, 30).c;
            };
            const int edge = 60 - offset;  // the first layer column outside the selection
            EXPECT_GT(inked(edge - 3), 200);
            EXPECT_EQ(inked(edge + 1), 0);
            EXPECT_EQ(inked(90), 0);
        }
    }
}

}  // namespace
}  // namespace vuvo
