// The chain of plain images: level sizes and the whole-level reduction with its edge rule.
#include "tiles/mipmap/mipmap_plain.h"

#include <gtest/gtest.h>

#include "core/image/image32.h"
#include "core/image/image8.h"

namespace vuvo {
namespace {

TEST(MipmapPlain, LevelsSizedFromTheBaseAndCleared) {
    CImage8 base(1000, 3);
    CMipmap<CImage8> chain;
    EXPECT_TRUE(chain.Resize()) << "without a base nothing happens, still true";
    EXPECT_EQ(chain.Level(1)->width, 1);
    chain.base = &base;
    chain.Level(1)->Resize(4, 4);
    chain.Level(1)->Fill(TBpp8{7});
    ASSERT_TRUE(chain.Resize());
    const int widths[7] = {500, 250, 126, 62, 32, 16, 8};
    const int heights[7] = {2, 1, 1, 1, 1, 1, 1};
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(chain.Level(k)->width, widths[k - 1]) << k;
        EXPECT_EQ(chain.Level(k)->height, heights[k - 1]) << k;
        EXPECT_TRUE(chain.Level(k)->IsFlat(TBpp8{0})) << k;
    }
    EXPECT_EQ(chain.Level(0), &base);
    EXPECT_EQ(chain.Level(8), nullptr);
    chain.FreeMipmap();
    EXPECT_EQ(chain.Level(1), nullptr);
    chain.FreeMipmap();
    EXPECT_TRUE(chain.Resize()) << "levels already released are passed over";
}

TEST(MipmapPlain, EightBitBlocksPastTheEdgeStayZero) {
    // 7 x 3: level 1 is 4 x 2 (3 and 1 round up); the blocks at x = 6 and at y = 2 reach past the edge, so
    // column 3 and row 1 of level 1 stay 0 even though the base holds non-zero pixels there.
    CImage8 base(7, 3);
    const uint8_t rows[3][7] = {
        {10, 11, 40, 40, 0, 0, 90}, {12, 13, 40, 41, 0, 0, 90}, {90, 90, 90, 90, 90, 90, 90}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) base.PixelSetNC(x, y, TBpp8{rows[y][x]});
    CMipmap<CImage8> chain;
    chain.base = &base;
    chain.Resize();
    CImage8* level1 = chain.Level(1);
    ASSERT_EQ(level1->width, 4);
    ASSERT_EQ(level1->height, 2);
    level1->Fill(TBpp8{77});
    chain.CreateMipmap(level1, &base);
    const uint8_t want[2][4] = {{11, 40, 0, 0}, {0, 0, 0, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(level1->PixelGet(x, y).c, want[y][x]) << x << "," << y;
    chain.CreateMipmap(nullptr, &base);
    chain.CreateMipmap(level1, nullptr);
}

TEST(MipmapPlain, ThirtyTwoBitLevelsChainDown) {
    CImage32 base(4, 4);
    base.Fill(TBpp32{0});
    base.PixelSet(0, 0, TBpp32{0xFF102030u});
    base.PixelSet(2, 2, TBpp32{0x80FFFFFFu});
    base.PixelSet(3, 3, TBpp32{0x80FFFFFFu});
    CMipmap<CImage32> chain;
    chain.base = &base;
    chain.Resize();
    for (int k = 1; k <= 7; ++k) chain.CreateMipmap(chain.Level(k), chain.Level(k - 1));
    EXPECT_EQ(chain.Level(1)->PixelGet(0, 0).c, 0x3F102030u) << "one opaque pixel among transparent ones";
    EXPECT_EQ(chain.Level(1)->PixelGet(1, 1).c, 0x40FFFFFFu);
    EXPECT_EQ(chain.Level(1)->PixelGet(1, 0).c, 0u);
    // Level 2 is 2 x 2 again (1 rounds up); its first pixel weighs 0x102030 by 63 and white by 64 over 127.
    ASSERT_EQ(chain.Level(2)->width, 2);
    EXPECT_EQ(chain.Level(2)->PixelGet(0, 0).c, 0x1F889098u);
    EXPECT_EQ(chain.Level(2)->PixelGet(1, 1).c, 0u);
    ASSERT_EQ(chain.Level(3)->width, 1);
    EXPECT_EQ(chain.Level(3)->PixelGet(0, 0).c, 0x07889098u);
    EXPECT_EQ(chain.Level(4)->PixelGet(0, 0).c, 0u) << "a 1 x 1 level holds no whole block";
}

}  // namespace
}  // namespace vuvo
