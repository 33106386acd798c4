// The per-thread fade lookup of the disc rasteriser: made from its inputs, handed out again only for the
// same inputs, and never changed under a holder when other inputs come.
#include <gtest/gtest.h>

#include <vector>

#include "tests/tiles/circle_rule.h"
#include "tiles/disc/circle_fill.h"
#include "tiles/disc/circle_raster.h"

namespace vuvo {
namespace {

// fadeTable[trunc(a scale / divisor)] for a = first .. divisor.
void ExpectLookup(const TFadeLookup& lookup, const std::vector<int>& table, int64_t scale, int64_t divisor,
                  int64_t first) {
    ASSERT_EQ(lookup.first, first);
    for (int64_t a = first; a <= divisor; ++a)
        ASSERT_EQ(lookup.values[static_cast<size_t>(a - first)], static_cast<uint8_t>(table[a * scale / divisor]))
            << "a " << a;
}

TEST(FadeLookup, MadeFromItsInputsAndKeptOnlyForTheSame) {
    std::vector<int> rising(401), falling(401);
    for (int i = 0; i <= 400; ++i) {
        rising[i] = 255 * i / 400;
        falling[i] = 255 - rising[i];
    }
    const auto a = FadeLookupFor(rising.data(), 400, 2500, 0);
    ASSERT_NE(a, nullptr);
    ExpectLookup(*a, rising, 400, 2500, 0);
    EXPECT_EQ(FadeLookupFor(rising.data(), 400, 2500, 0), a);  // the same inputs: the same lookup

    // Each input that differs makes a new one; the holder of the old one keeps its values.
    struct Case {
        const std::vector<int>* table;
        int64_t scale, divisor, first;
    };
    const Case others[] = {{&falling, 400, 2500, 0}, {&rising, 399, 2500, 0}, {&rising, 400, 2499, 0},
                           {&rising, 400, 2500, 37}};
    for (const Case& c : others) {
        const auto other = FadeLookupFor(c.table->data(), c.scale, c.divisor, c.first);
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other, a);
        ExpectLookup(*other, *c.table, c.scale, c.divisor, c.first);
        ExpectLookup(*a, rising, 400, 2500, 0);
    }
    // One entry of the table changed under the same sizes.
    std::vector<int> changed = rising;
    changed[200] = 7;
    const auto b = FadeLookupFor(changed.data(), 400, 2500, 0);
    ExpectLookup(*b, changed, 400, 2500, 0);
}

TEST(FadeLookup, RefusesInputsItCannotServe) {
    std::vector<int> table(11, 5);
    EXPECT_EQ(FadeLookupFor(nullptr, 10, 100, 0), nullptr);
    EXPECT_EQ(FadeLookupFor(table.data(), 10, 0, 0), nullptr);
    EXPECT_EQ(FadeLookupFor(table.data(), 10, 100, 101), nullptr);
    EXPECT_EQ(FadeLookupFor(table.data(), -1, 100, 0), nullptr);
}

// Faded discs of one radius on one thread, one after another with other hardness, opacity and colour (the
// lookup of the last disc no longer fits), each onto a fresh image against the rule; then the first again.
TEST(FadeLookup, DiscsOfOneRadiusWithOtherFadesFollowTheRule) {
    struct Fade {
        double power;
        uint8_t opacity;
        uint32_t colour;
    };
    const Fade fades[] = {{1.0, 255, 0xFF2040C0u}, {3.5, 255, 0xFF2040C0u}, {3.5, 128, 0xFF2040C0u},
                          {3.5, 128, 0xFFC08020u}, {1.0, 255, 0xFF2040C0u}};
    const double x = 80.3, y = 79.6, r = 60.0;
    for (const Fade& f : fades) {
        SCOPED_TRACE(::testing::Message() << "power " << f.power << " opacity " << int{f.opacity});
        CCircleInfo<TBpp32> ci;
        ci.color.c = f.colour;
        ci.fade = true;
        ci.fadePower = f.power;
        ci.opacity = f.opacity;
        CImageTile32 image;
        ASSERT_TRUE(image.Resize(160, 160));
        ASSERT_TRUE(FillCircleAA32(&image, nullptr, 0, 0, x, y, r, &ci));
        const test::RefDisc disc(ci, x, y, r);
        int bad = 0;
        for (int py = 0; py < 160; ++py)
            for (int px = 0; px < 160; ++px)
                bad += !(image.PixelGet(px, py) == test::RefPixel(ci, disc, px, py, TBpp32{}, -1, 0));
        EXPECT_EQ(bad, 0);
    }
}

}  // namespace
}  // namespace vuvo
