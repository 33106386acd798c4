// Rectangle fills of the three containers and the two-colour gradient.
#include <gtest/gtest.h>

#include "core/blit/blt_info.h"
#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"

namespace vuvo {
namespace {

// The primary template has no body, so adding a container to the list without its own on and off
// values fails to compile.
template <class Image>
struct FillKind;
template <>
struct FillKind<CImage32> {
    static constexpr TBpp32 kOn{0xFF336699u};
    static constexpr TBpp32 kOff{0};
};
template <>
struct FillKind<CImage8> {
    static constexpr TBpp8 kOn{77};
    static constexpr TBpp8 kOff{0};
};
template <>
struct FillKind<CImage1> {
    static constexpr TBpp1 kOn{1};
    static constexpr TBpp1 kOff{0};
};

template <class Image>
class ImageRectFill : public ::testing::Test {};
using Containers = ::testing::Types<CImage32, CImage8, CImage1>;
// Each TYPED_TEST below is built and run once for each listed container, with TypeParam naming it.
TYPED_TEST_SUITE(ImageRectFill, Containers);

TYPED_TEST(ImageRectFill, ClipsToTheImage) {
    using K = FillKind<TypeParam>;
    struct Case {
        int x, y, w, h;
        bool drawn;
    };
    // The far edge is exclusive: x 1 with width 3 covers columns 1 to 3. The cases cut each side
    // in turn, miss the image on the left, right and bottom, use an empty and a negative width,
    // and cover everything.
    for (Case c : {Case{1, 1, 3, 2, true}, Case{-2, -1, 4, 3, true}, Case{8, 3, 9, 9, true},
                   Case{-5, 0, 5, 4, false}, Case{10, 0, 2, 2, false}, Case{0, 4, 2, 2, false},
                   Case{0, 0, 0, 4, false}, Case{0, 0, -3, 4, false}, Case{-100, -100, 1000, 1000, true}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        // Ten columns take two bytes a row in CImage1, so the rectangles also cross a byte border
        // and end inside a byte.
        TypeParam img(10, 4);
        img.Fill(K::kOff);
        EXPECT_EQ(img.Fill(c.x, c.y, c.w, c.h, K::kOn), c.drawn);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 10; ++x) {
                // The test uses the unclipped rectangle. The loops visit only pixels of the image,
                // so the expected result needs no clipping code of its own that could share a
                // mistake with Fill.
                const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                EXPECT_EQ(img.PixelGet(x, y), inside ? K::kOn : K::kOff) << "at " << x << "," << y;
            }
    }
}

TEST(Image1Fill, LeavesSpareBitsAndClears) {
    CImage1 img(10, 1);
    // The row is cleared first so that a spare bit set by the next fill would show in the second
    // byte.
    img.Fill(false);
    EXPECT_TRUE(img.Fill(0, 0, 100, 1, TBpp1{1}));
    EXPECT_EQ(img.PixelGet8(8, 0).c, 0x03) << "bits past the width are not part of the rectangle";
    // TBpp1{2} has its lowest bit clear and counts as off. Columns 2 to 8 are cleared, and as the
    // lowest bit is the leftmost pixel, columns 0 and 1 leave 0x03 and column 9 leaves 0x02.
    EXPECT_TRUE(img.Fill(2, 0, 7, 1, TBpp1{2}));
    EXPECT_EQ(img.PixelGet8(0, 0).c, 0x03);
    EXPECT_EQ(img.PixelGet8(8, 0).c, 0x02);
}

TEST(Image32Fill, RecordAndBlendForms) {
    CImage32 img(3, 2);
    img.Fill(TBpp32{0x80FFFFFFu});
    // Each channel becomes 255 * (255 - 51) / 255 = 204, or 0xCC.
    EXPECT_TRUE(img.Fill(0, 0, 1, 2, TBpp32{0xFF000000u}, 51));
    EXPECT_EQ(img.PixelGet(0, 1).c, 0x80CCCCCCu) << "normal blend keeps the alpha";
    EXPECT_EQ(img.PixelGet(1, 1).c, 0x80FFFFFFu);
    // Even full opacity replaces only the colour channels; the alpha of 0x80 remains.
    EXPECT_TRUE(img.Fill(TBpp32{0xFF000000u}, 255));
    EXPECT_TRUE(img.IsFlat(TBpp32{0x80000000u}));

    CFillInfo<TBpp32> compose;
    compose.operation = 2;
    compose.opacity = 128;
    compose.color = TBpp32{0xFF0000FFu};
    img.Fill(TBpp32{0});
    // Of the 5 x 5 area only the pixel (2, 1) is inside the image.
    EXPECT_TRUE(img.Fill(&compose, 2, 1, 5, 5));
    EXPECT_EQ(img.PixelGet(2, 1).c, 0x800000FFu) << "onto transparency: the colour, alpha 255 * 128 / 255";
    EXPECT_EQ(img.PixelGet(1, 1).c, 0u);
    EXPECT_FALSE(img.Fill(&compose, 3, 0, 1, 1));
    // Operation 0 stores the colour as it is. The record still holds opacity 128, yet the result
    // has the full 0xFF alpha.
    compose.operation = 0;
    EXPECT_TRUE(img.Fill(&compose));
    EXPECT_TRUE(img.IsFlat(TBpp32{0xFF0000FFu}));
}

TEST(Image8Fill, RecordAndMixForms) {
    CImage8 img(3, 2);
    img.Fill(TBpp8{0});
    EXPECT_TRUE(img.Fill(1, 0, 1, 1, TBpp8{255}, 128));
    EXPECT_EQ(img.PixelGet(1, 0).c, 128);
    EXPECT_EQ(img.PixelGet(0, 0).c, 0);
    EXPECT_TRUE(img.Fill(TBpp8{100}, 255));
    EXPECT_TRUE(img.IsFlat(TBpp8{100}));

    // Operation 6 keeps the larger value: 200 stays, while 100 rises to 150.
    CFillInfo<TBpp8> maximum;
    maximum.operation = 6;
    maximum.color = TBpp8{150};
    img.PixelSet(0, 0, TBpp8{200});
    EXPECT_TRUE(img.Fill(&maximum));
    EXPECT_EQ(img.PixelGet(0, 0).c, 200);
    EXPECT_EQ(img.PixelGet(2, 1).c, 150);
    EXPECT_FALSE(img.Fill(&maximum, -1, 0, 1, 2));
}

TEST(Image32Fill, VerticalGradient) {
    CImage32 img(2, 4);
    img.Fill(TBpp32{0xFF000000u}, TBpp32{0xFFFFFFFFu});
    // The opacities are 0, 63, 127 and 191. Since i stops at 3, the last row stays short of the
    // second colour.
    const uint32_t rows[4] = {0xFF000000u, 0xFF3F3F3Fu, 0xFF7F7F7Fu, 0xFFBFBFBFu};  // opacity i * 255 / 4
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(img.PixelGet(0, y).c, rows[y]) << y;
        EXPECT_EQ(img.PixelGet(1, y).c, rows[y]) << y;
    }

    CImage32 line(3, 1);
    // Row 0 has opacity 0, so even the alpha of 0x40 is kept.
    line.Fill(TBpp32{0x40123456u}, TBpp32{0xFFFFFFFFu});
    EXPECT_TRUE(line.IsFlat(TBpp32{0x40123456u})) << "one row: the first colour exactly";
}

}  // namespace
}  // namespace vuvo
