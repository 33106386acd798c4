// Mipmap level sizes, the block reductions of each pixel kind and the quadrant loops that reduce whole
// tiles, checked on literal blocks and against the 2 x 2 averages of the plain images.
#include "tiles/mipmap/mipmap_reduce.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "platform/random.h"

namespace vuvo {
namespace {

TEST(MipmapLevelSize, RoundedUpAndDownFromTheBase) {
    const int up[7] = {500, 250, 126, 62, 32, 16, 8};
    const int down[7] = {500, 250, 124, 62, 30, 14, 6};
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(MipmapLevelSize(1000, k, true), up[k - 1]) << "level " << k;
        EXPECT_EQ(MipmapLevelSize(1000, k, false), down[k - 1]) << "level " << k;
    }
    // A base 3 high: 1 rounds up to 2 and down to 0, which becomes 1.
    EXPECT_EQ(MipmapLevelSize(3, 1, true), 2);
    EXPECT_EQ(MipmapLevelSize(3, 1, false), 1);
    for (int k = 2; k <= 7; ++k) {
        EXPECT_EQ(MipmapLevelSize(3, k, true), 1);
        EXPECT_EQ(MipmapLevelSize(3, k, false), 1);
    }
    EXPECT_EQ(MipmapLevelSize(0, 1, true), 1);
    EXPECT_EQ(MipmapLevelSize(32760, 7, true), 256);
    EXPECT_EQ(MipmapLevelSize(32760, 3, false), 4094);
}

TEST(MipmapReduce, LiteralBlocks) {
    const TBpp8 grey[4] = {{10}, {11}, {12}, {13}};
    EXPECT_EQ(MipmapReduce(grey, 2).c, 11) << "46 >> 2";

    struct Case {
        uint32_t p[4];
        uint32_t want;
    };
    const Case cases[] = {
        {{0xFF102030u, 0, 0, 0}, 0x3F102030u},                              // colour kept, alpha 255 / 4
        {{0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu}, 0},          // transparent colour is lost
        {{0x00FFFFFFu, 0x00102030u, 0x00FFFFFFu, 0x00FFFFFFu}, 0},
        {{0xFF000000u, 0xFF000001u, 0xFF000001u, 0xFF000001u}, 0xFF000000u}, // opaque: truncated mean
        {{0x80FF0000u, 0x80FF0000u, 0x80000000u, 0x80000000u}, 0x807F0000u}, // equal alphas: plain mean
        {{0xFFFF0000u, 0x55000000u, 0x00000000u, 0x00000000u}, 0x55BF0000u}, // 255*255 / 340 = 191
        {{0x01FFFFFFu, 0xFF000000u, 0xFF000000u, 0xFF000000u}, 0xBF000000u}, // 255 / 766 truncates to 0
    };
    for (const Case& c : cases) {
        const TBpp32 block[4] = {{c.p[0]}, {c.p[1]}, {c.p[2]}, {c.p[3]}};
        EXPECT_EQ(MipmapReduce(block, 2).c, c.want) << std::hex << c.p[0] << " " << c.p[1];
    }
}

TEST(MipmapReduce, BitCoverage) {
    // Two rows of one byte: pixel pairs (0,1), (2,3), (4,5), (6,7) hold 0, 1, 1, 2 bits on top and 0, 0, 2, 2
    // below, so the blocks count 0, 1, 3, 4 set bits.
    const TBpp1 top{0b11'01'10'00}, bottom{0b11'11'00'00};
    EXPECT_EQ(MipmapReduceBits(&top, &bottom, 0).c, 0);
    EXPECT_EQ(MipmapReduceBits(&top, &bottom, 2).c, 64);
    EXPECT_EQ(MipmapReduceBits(&top, &bottom, 4).c, 192);
    EXPECT_EQ(MipmapReduceBits(&top, &bottom, 6).c, 255);
    EXPECT_EQ(MipmapBitFill(TBpp8{3}).c, 255);
    EXPECT_EQ(MipmapBitFill(TBpp8{254}).c, 0);
}

// A 128 x 128 tile in a plain image, so that the image's own 2 x 2 reads serve as the reference.
template <class Image>
struct Tile {
    Image image{kMipmapTile, kMipmapTile};
};

// Random 32-bit pixels drawn mostly from a small palette, so that equal pixels, equal alphas, fully
// transparent and mixed blocks all occur often.
void FillMixed(CImage32& img, uint32_t seed) {
    CRandom rng(seed);
    const uint32_t palette[] = {0, 0x00FFFFFFu, 0xFF123456u, 0x80ABCDEFu, 0x80000000u, 0x01FFFFFFu, 0xFFFFFFFFu};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const int pick = rng.Next() % 10;
            uint32_t v = pick < 7 ? palette[pick]
                                  : (static_cast<uint32_t>(rng.Next()) << 17) ^ static_cast<uint32_t>(rng.Next()) ^
                                        (static_cast<uint32_t>(rng.Next()) << 30);
            if (pick == 9) v |= 0xFF000000u;
            img.PixelSetNC(x, y, TBpp32{v});
        }
}

TEST(BltMipmap, ThirtyTwoBitQuadrantMatchesTheBlockAverage) {
    Tile<CImage32> src;
    CImage32 dst(kMipmapTile, kMipmapTile);
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        FillMixed(src.image, seed);
        dst.Fill(TBpp32{0x12345678u});
        for (auto blt : {&BltMipmap32, &BltMipmap32Plain}) {
            // Bottom-right quadrant: the others must stay as they were.
            blt(src.image.PixelAddress(0, 0), dst.PixelAddress(64, 64), TBpp32{0});
            for (int y = 0; y < kMipmapTile; ++y)
                for (int x = 0; x < kMipmapTile; ++x) {
                    const TBpp32 want = x >= 64 && y >= 64 ? src.image.PixelGetAverage2x2(2 * (x - 64), 2 * (y - 64))
                                                           : TBpp32{0x12345678u};
                    ASSERT_EQ(dst.PixelGet(x, y).c, want.c) << "seed " << seed << " at " << x << "," << y;
                }
        }
    }
}

TEST(BltMipmap, EveryAlphaSumDividesExactly) {
    // For every alpha sum 1..1020 and weighted channel sums up to the largest, the quotient must be the
    // truncated one; blocks of one opaque-ish pixel and three others of chosen alphas and channels reach them.
    Tile<CImage32> src;
    CImage32 dst(kMipmapTile, kMipmapTile);
    CRandom rng(99);
    int f = 1;
    while (f <= 1020) {
        for (int b = 0; b < 64 * 64 && f <= 1020; ++b, ++f) {
            const int bx = 2 * (b % 64), by = 2 * (b / 64);
            int left = f;
            uint32_t alpha[4];
            for (int i = 0; i < 4; ++i) {
                alpha[i] = static_cast<uint32_t>(left > 255 ? 255 : left);
                left -= static_cast<int>(alpha[i]);
            }
            if (alpha[0] == alpha[1] && alpha[1] == alpha[2] && alpha[2] == alpha[3] && f > 4) {
                alpha[0] -= 1;
                alpha[3] += 1;
            }
            for (int i = 0; i < 4; ++i) {
                const uint32_t channel = (rng.Next() & 1) != 0 ? 255u : static_cast<uint32_t>(rng.Next() & 0xFF);
                src.image.PixelSetNC(bx + (i & 1), by + (i >> 1),
                                     TBpp32{(alpha[i] << 24) | (channel << 16) | (255u << 8) | (255u - channel)});
            }
        }
        for (auto blt : {&BltMipmap32, &BltMipmap32Plain}) {
            blt(src.image.PixelAddress(0, 0), dst.PixelAddress(0, 0), TBpp32{0});
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    ASSERT_EQ(dst.PixelGet(x, y).c, src.image.PixelGetAverage2x2(2 * x, 2 * y).c) << x << "," << y;
        }
    }
}

TEST(BltMipmap, EightBitQuadrantAndFill) {
    Tile<CImage8> src;
    CRandom rng(7);
    for (int y = 0; y < kMipmapTile; ++y)
        for (int x = 0; x < kMipmapTile; ++x) src.image.PixelSetNC(x, y, TBpp8{static_cast<uint8_t>(rng.Next())});
    CImage8 dst(kMipmapTile, kMipmapTile);
    for (auto blt : {&BltMipmap8, &BltMipmap8Plain}) {
        dst.Fill(TBpp8{9});
        blt(src.image.PixelAddress(0, 0), dst.PixelAddress(64, 0), TBpp8{0});
        blt(nullptr, dst.PixelAddress(0, 64), TBpp8{200});
        for (int y = 0; y < kMipmapTile; ++y)
            for (int x = 0; x < kMipmapTile; ++x) {
                uint8_t want = 9;
                if (x >= 64 && y < 64) want = src.image.PixelGetAverage2x2(2 * (x - 64), 2 * y).c;
                if (x < 64 && y >= 64) want = 200;
                ASSERT_EQ(dst.PixelGet(x, y).c, want) << x << "," << y;
            }
    }
}

TEST(BltMipmap, NullSourceFillsOnlyTheQuadrant) {
    CImage32 dst(kMipmapTile, kMipmapTile);
    for (auto blt : {&BltMipmap32, &BltMipmap32Plain}) {
        dst.Fill(TBpp32{0});
        blt(nullptr, dst.PixelAddress(64, 0), TBpp32{0x80FFFFFFu});
        for (int y = 0; y < kMipmapTile; ++y)
            for (int x = 0; x < kMipmapTile; ++x)
                ASSERT_EQ(dst.PixelGet(x, y).c, x >= 64 && y < 64 ? 0x80FFFFFFu : 0u) << x << "," << y;
    }
}

TEST(BltMipmap, BitTileToGreyCoverage) {
    Tile<CImage1> src;
    CRandom rng(11);
    for (int y = 0; y < kMipmapTile; ++y)
        for (int x = 0; x < kMipmapTile; x += 8) src.image.PixelSet8(x, y, TBpp1{static_cast<uint8_t>(rng.Next())});
    // A block with all four bits and one with three, at known places.
    src.image.PixelSet(0, 0, TBpp1{1});
    src.image.PixelSet(1, 0, TBpp1{1});
    src.image.PixelSet(0, 1, TBpp1{1});
    src.image.PixelSet(1, 1, TBpp1{1});
    src.image.PixelSet(2, 0, TBpp1{1});
    src.image.PixelSet(3, 0, TBpp1{1});
    src.image.PixelSet(2, 1, TBpp1{1});
    src.image.PixelSet(3, 1, TBpp1{0});
    CImage8 dst(kMipmapTile, kMipmapTile);
    dst.Fill(TBpp8{9});
    BltMipmap1(src.image.PixelAddressY(0), dst.PixelAddress(0, 64), TBpp8{0});
    BltMipmap1(nullptr, dst.PixelAddress(64, 64), TBpp8{255});
    EXPECT_EQ(dst.PixelGet(0, 64).c, 255);
    EXPECT_EQ(dst.PixelGet(1, 64).c, 192);
    for (int y = 0; y < kMipmapTile; ++y)
        for (int x = 0; x < kMipmapTile; ++x) {
            uint8_t want = 9;
            if (y >= 64) want = x < 64 ? src.image.PixelGetAverage2x2(2 * x, 2 * (y - 64)).c : 255;
            ASSERT_EQ(dst.PixelGet(x, y).c, want) << x << "," << y;
        }
}

}  // namespace
}  // namespace vuvo
