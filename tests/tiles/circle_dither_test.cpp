// The brush dither noise: its own generator, wrapping lookups.
#include "tiles/disc/circle_dither.h"

#include <gtest/gtest.h>

#include "platform/random.h"
#include "tests/core/fake_clock.h"

namespace vuvo {
namespace {

TEST(CircleDither, RefillDrawsFromItsOwnGeneratorSeededWithTheTick) {
    FakeClock clock(123456);
    vuvo::srand(99);
    CRandom process(99);
    EXPECT_EQ(vuvo::rand(), process.Next());
    DitherTableUpdate();
    // The process-wide generator goes on as if nothing had happened.
    EXPECT_EQ(vuvo::rand(), process.Next());
    EXPECT_EQ(vuvo::rand(), process.Next());

    // The noise is the low byte of successive draws of a generator seeded with the tick, row by row.
    CRandom noise(123456);
    const CImage8& image = DitherTableImage();
    ASSERT_EQ(image.width, 512);
    ASSERT_EQ(image.height, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) ASSERT_EQ(image.PixelGet(x, y).c, noise.Next() & 0xFF) << x << "," << y;

    // A later tick gives other noise; the same tick the same noise.
    clock.Set(777);
    DitherTableUpdate();
    CRandom again(777);
    EXPECT_EQ(DitherTableGet(0, 0), again.Next() & 0xFF);
    EXPECT_EQ(DitherTableGet(1, 0), again.Next() & 0xFF);
}

TEST(CircleDither, LookupsWrapBothWays) {
    FakeClock clock(42);
    DitherTableUpdate();
    const CImage8& image = DitherTableImage();
    EXPECT_EQ(DitherTableGet(-1, -1), image.PixelGet(511, 511).c);
    EXPECT_EQ(DitherTableGet(512, 0), image.PixelGet(0, 0).c);
    EXPECT_EQ(DitherTableGet(3 + 5 * 512, -512 + 7), image.PixelGet(3, 7).c);
    ASSERT_NE(DitherTableData(), nullptr);
    EXPECT_EQ(DitherTableData()[(7 << 9) | 3], image.PixelGet(3, 7).c);
}

}  // namespace
}  // namespace vuvo
