// The blur brush: under its coverage the layer mixes towards a blur of the before-copy. Each call blurs
// only the parts new to it, with a margin wide enough that the result equals a blur of the whole image;
// a call inside the previous call's rectangle still shows its coverage.
#include <gtest/gtest.h>

#include "algorithms/blur/gauss_blur.h"
#include "core/pixel/blend_channel.h"
#include "platform/random.h"
#include "tests/brush/brush_fixture.h"

namespace vuvo {
namespace {

using test::BrushDoc;
using test::TPt;


// Fills the 8-bit and the 32-bit layer with the same random sequence, so a test can pick either
// depth. Noise differs from pixel to pixel, so a blur that reads too narrow a margin shows up as
// wrong values, where a flat area would hide it.
void Noise(BrushDoc& doc, uint32_t seed) {
    CRandom random(seed);
    for (int y = 0; y < doc.height; ++y) {
        for (int x = 0; x < doc.width; ++x) {
            const int v = random.Next() & 255;
            CFillInfo<TBpp8> f8;
            f8.color = TBpp8{static_cast<uint8_t>(v)};
            doc.layer8.Fill(&f8, x, y, 1, 1);
            CFillInfo<TBpp32> f32;
            // The three colours differ, so a mixed-up channel shows: 100 gives 100, 155 and 700 &
            // 255 = 188.
            f32.color = MakeBpp32(255, v, 255 - v, (v * 7) & 255);
            doc.layer32.Fill(&f32, x, y, 1, 1);
        }
    }
    doc.Sync();
}

// The radius rises linearly with the amount from R / 32 at 0 to R / 6 at 100, where R is half the
// brush size. Size 40 with amount 60 gives (3.333 - 0.625) * 0.6 + 0.625 = 2.25.
double BlurRadius(double size, int amount) {
    const double r = size * 0.5;
    return (r / 6 - r / 32) * amount / 100.0 + r / 32;
}

// Every pixel of the layer against the mix of the before-copy with a blur of the whole before-copy.
template <class Tiled>
void ExpectBlendOfWholeBlur(BrushDoc& doc, Tiled& layer, Tiled& before, double radius) {
    // The blur works in place, so it runs on a copy; the before-copy is still needed unblurred for
    // the mix.
    Tiled whole;
    whole.Copy(before);
    CFilterInfo filter;
    filter.area = NRECT(0, 0, doc.width, doc.height);
    GaussBlurBox(&filter, whole, radius);
    for (int y = 0; y < doc.height; ++y) {
        for (int x = 0; x < doc.width; ++x) {
            const int c = doc.strokeA.PixelGet(x, y).c;
            const auto b = before.PixelGet(x, y), w = whole.PixelGet(x, y), got = layer.PixelGet(x, y);
            if constexpr (sizeof(b) == 1) {
                // The weights add up to 255: before 100, blurred 200 and coverage 51 give (10200 +
                // 20400) / 255 = 120. Without coverage the pixel must equal the before-copy
                // exactly.
                const int expected = c == 0 ? b.c : Div255(w.c * c + b.c * (255 - c));
                ASSERT_EQ(got.c, expected) << x << "," << y << " coverage " << c;
            } else {
                // Alpha is mixed like the colours, each channel by itself with the same weights.
                auto mix = [c](int bv, int wv) { return Div255(bv * (255 - c) + wv * c); };
                const TBpp32 expected = c == 0 ? b
                                               : MakeBpp32(mix(b.A(), w.A()), mix(b.R(), w.R()), mix(b.G(), w.G()),
                                                           mix(b.B(), w.B()));
                ASSERT_EQ(got.c, expected.c) << x << "," << y << " coverage " << c;
            }
        }
    }
}

TEST(BrushBlur, TheMarginMakesEachPartEqualToAWholeImageBlur) {
    struct Case {
        int depth;
        double size;
        int amount;
    } cases[] = {
        {8, 40.0, 0},     // radius R / 32
        {8, 40.0, 100},   // R / 6
        {8, 120.0, 100},  // radius 10: the box passes
        {32, 40.0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << "-bit size " << c.size << " amount " << c.amount);
        BrushDoc doc(200, 140, c.depth);
        Noise(doc, 7);
        doc.Begin(btBlur, c.size);
        doc.brush.prop.value[0] = c.amount;
        // Points go in one at a time, so the stroke is built up in parts whose seams would show if
        // a margin were too small.
        for (const TPt& p : test::Line({40, 40}, {160, 100}, 9)) doc.Add(p);
        if (c.depth == 8)
            ExpectBlendOfWholeBlur(doc, doc.layer8, doc.before8, BlurRadius(c.size, c.amount));
        else
            ExpectBlendOfWholeBlur(doc, doc.layer32, doc.before32, BlurRadius(c.size, c.amount));
    }
}

TEST(BrushBlur, CoverageAddedInsideThePreviousRectangleShows) {
    for (int depth : {8, 32}) {
        SCOPED_TRACE(depth);
        BrushDoc doc(140, 100, depth);
        Noise(doc, 3);
        doc.Begin(btBlur, 20.0);
        doc.brush.prop.value[0] = 50;
        doc.brush.pressTrans = true;
        // The third point turns back between the first two at full pressure, so it adds coverage
        // without enlarging the touched area.
        for (TPt p : {TPt{40, 50, 0.3}, TPt{70, 50, 0.3}, TPt{50, 50, 1.0}}) {
            TStrokePoint s;
            s.x = p.x;
            s.y = p.y;
            s.pressure = p.p;
            doc.stroke.points.push_back(s);
        }
        doc.Bind();
        NRECT first, second;
        // The engine is driven directly, one step per call, because the test needs the rectangle
        // that each call reports.
        doc.engine.Update(&doc.stroke, first, doc.info, 0, 1);
        // x = 52 is on the way back to the third point, so the second call should raise its
        // coverage.
        const int before = doc.strokeA.PixelGet(52, 50).c;
        doc.engine.Update(&doc.stroke, second, doc.info, 1, 2);
        ASSERT_TRUE(first.Inside(&second)) << "the second call must lie inside the first for this case";
        // Without a rise in coverage the comparison below would prove nothing about the second
        // call.
        ASSERT_GT(doc.strokeA.PixelGet(52, 50).c, before);
        const double radius = BlurRadius(20.0, 50);
        if (depth == 8)
            ExpectBlendOfWholeBlur(doc, doc.layer8, doc.before8, radius);
        else
            ExpectBlendOfWholeBlur(doc, doc.layer32, doc.before32, radius);
        // The same rectangle once more changes nothing.
        doc.engine.Update(&doc.stroke, second, doc.info, 2, 3);
        // Coverage is read afresh, so this catches a repeated call that mixes the blur into the
        // layer's own result instead of the before-copy.
        if (depth == 8)
            ExpectBlendOfWholeBlur(doc, doc.layer8, doc.before8, radius);
        else
            ExpectBlendOfWholeBlur(doc, doc.layer32, doc.before32, radius);
    }
}

TEST(BrushBlur, OneBitLayersAreLeftAlone) {
    BrushDoc doc(100, 100, 1);
    CFillInfo<TBpp1> fill;
    fill.color = TBpp1{1};
    // Sets the left half only, which puts a hard edge at x = 50 in the middle of the stroke, where
    // a blur would change pixels.
    doc.layer1.Fill(&fill, 0, 0, 50, 100);
    doc.Sync();
    doc.Stroke(btBlur, 30.0, test::Line({10, 50}, {90, 50}, 5));
    for (int x = 0; x < 100; ++x) EXPECT_EQ(doc.layer1.PixelGet(x, 50).c, x < 50 ? 1 : 0);
}

}  // namespace
}  // namespace vuvo
