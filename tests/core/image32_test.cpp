// CImage32 pixel blending, 2x2 reads, filters, premultiplied alpha and the view surface.
#include "core/image/image32.h"

#include <gtest/gtest.h>

#include "core/pixel/blend.h"
#include "core/image/image_alloc.h"
#include "core/image/image_view.h"

namespace vuvo {
namespace {

// Colours are packed as 0xAARRGGBB, so both constants are fully opaque.
constexpr TBpp32 kWhite{0xFFFFFFFFu};
constexpr TBpp32 kBlack{0xFF000000u};

// The destination's alpha selects the path in PixelSetDA: 0 takes the colour over, 255 blends
// normally, and values between use the destination-alpha blend. One pixel is used for each
// starting state.
TEST(Image32Pixels, SetDAOntoTransparentAndOpaque) {
    CImage32 img(4, 1);
    img.Fill(TBpp32{0});
    img.PixelSetDA(0, 0, TBpp32{0x80FF0000u}, 255);
    EXPECT_EQ(img.PixelGet(0, 0).c, 0x80FF0000u) << "transparent pixel takes the colour exactly, alpha too";
    // The opacity scales the source alpha: 128 * 255 = 32640, and 32640 >> 8 = 127 = 0x7F. At
    // opacity 255 the factor is 256, which is why the pixel above keeps 0x80 exactly.
    img.PixelSetDA(1, 0, kBlack, 127);
    EXPECT_EQ(img.PixelGet(1, 0).c, 0x7F000000u) << "alpha (127 + 1) * 255 >> 8";

    img.PixelSet(2, 0, kWhite);
    img.PixelSetDA(2, 0, TBpp32{0xFF0000FFu}, 255);
    EXPECT_EQ(img.PixelGet(2, 0).c, 0xFF0000FFu) << "opaque colour at full opacity replaces";

    img.PixelSet(3, 0, kWhite);
    img.PixelSetDA(3, 0, kBlack, 100);
    TBpp32 expected = kWhite;
    // The free functions from blend.h serve as the reference here, so this checks which blend the
    // method picks and not the arithmetic of the blend.
    PixelSet(&expected, &kBlack, 100);
    EXPECT_EQ(img.PixelGet(3, 0), expected) << "opaque pixel: normal blend";

    img.PixelSet(0, 0, TBpp32{0x80FFFFFFu});
    img.PixelSetDA(0, 0, kBlack, 100);
    // The reference pixel was changed by the previous blend and has to start again from the same
    // value as the image pixel.
    expected = TBpp32{0x80FFFFFFu};
    PixelSetDA(&expected, &kBlack, 100);
    EXPECT_EQ(img.PixelGet(0, 0), expected) << "partly transparent pixel: destination-alpha blend";
}

TEST(Image32Pixels, BlendSettersKeepOrSkipAlpha) {
    CImage32 img(3, 1);
    img.PixelSet(0, 0, TBpp32{0x40FFFFFFu});
    img.PixelSet(0, 0, kBlack, 255);
    EXPECT_EQ(img.PixelGet(0, 0).c, 0x40000000u) << "normal blend keeps the pixel's alpha";

    img.PixelSet(1, 0, TBpp32{0x00FFFFFFu});
    img.PixelSetPA(1, 0, kBlack, 255);
    EXPECT_EQ(img.PixelGet(1, 0).c, 0x00FFFFFFu) << "PA leaves transparent pixels";
    // Alpha 1 is the smallest value that PA still draws on. The colour is replaced while the alpha
    // stays 1.
    img.PixelSet(1, 0, TBpp32{0x01FFFFFFu});
    img.PixelSetPA(1, 0, kBlack, 255);
    EXPECT_EQ(img.PixelGet(1, 0).c, 0x01000000u);

    img.PixelSet(2, 0, TBpp32{0xFF102030u});
    // The channels add separately: 0x10 + 0x01, 0x20 + 0x02 and 0x30 + 0x03. The alpha stays 0xFF.
    img.PixelSetAdd(2, 0, TBpp32{0xFF010203u}, 255);
    EXPECT_EQ(img.PixelGet(2, 0).c, 0xFF112233u);
    EXPECT_EQ(img.PixelGetY(2, 0), ARGB2Y(TBpp32{0xFF112233u}));
    // x = 3 is one past the last column, and the luminance read answers 0 there.
    EXPECT_EQ(img.PixelGetY(3, 0), 0);
}

// A black point a quarter across and half down from (2, 1) on white: the four weights are
// 127*191/255 = 95, 127*64/255 = 31, 128*191/255 = 95 and 128*64/255 = 32.
TEST(Image32Pixels, AntiAliasedPointSpreadsOverFour) {
    CImage32 img(5, 4);
    img.Fill(kWhite);
    // Positions are 16.16 fixed point. The integer part selects the upper left of the four pixels,
    // and the top 8 bits of the fraction, here 64 and 128, share the opacity out between columns
    // and rows.
    img.PixelSetAA((2 << 16) + (64 << 8), (1 << 16) + (128 << 8), kBlack);
    EXPECT_EQ(img.PixelGet(2, 1).c, 0xFFA0A0A0u);  // 255 - 95
    EXPECT_EQ(img.PixelGet(3, 1).c, 0xFFE0E0E0u);  // 255 - 31
    EXPECT_EQ(img.PixelGet(2, 2).c, 0xFFA0A0A0u);
    EXPECT_EQ(img.PixelGet(3, 2).c, 0xFFDFDFDFu);  // 255 - 32
    EXPECT_EQ(img.PixelGet(1, 1), kWhite);

    // Negative positions shift arithmetically: x = -1 is skipped, x = 0 receives its share.
    img.Fill(kWhite);
    // The position is -32768, which is -0.5. Shifted right by 16 it gives column -1 with fraction
    // 128, so column 0 gets weight 128 and ends at 255 - 128 = 127 = 0x7F. Rounding towards zero
    // would have chosen column 0 as the left pixel.
    img.PixelSetAA(-(1 << 16) + (128 << 8), 0, kBlack);
    EXPECT_EQ(img.PixelGet(0, 0).c, 0xFF7F7F7Fu);  // weight 255 * 128 / 255 = 128
    EXPECT_EQ(img.PixelGet(1, 0), kWhite);
}

TEST(Image32Pixels, TwoByTwoReads) {
    CImage32 img(3, 3);
    // The low byte encodes the position as 10 * y + x, so a value of 21 read back means column 1
    // of row 2.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) img.PixelSet(x, y, TBpp32{0xFF000000u | static_cast<uint32_t>(10 * y + x)});
    // The outputs start at a non-zero value, so a 0 in the straddling case below must have been
    // written by the call.
    TBpp32 a{1}, b{1}, c{1}, d{1};
    // The outputs come in the order upper left, upper right, lower left, lower right.
    ASSERT_TRUE(img.PixelGet2x2(1, 1, &a, &b, &c, &d));
    EXPECT_EQ(a.c & 0xFF, 11u);
    EXPECT_EQ(b.c & 0xFF, 12u);
    EXPECT_EQ(c.c & 0xFF, 21u);
    EXPECT_EQ(d.c & 0xFF, 22u);

    // Of the four positions just (0, 2) is inside. A partial block still counts as read, and the
    // positions outside come back as 0 with alpha 0.
    ASSERT_TRUE(img.PixelGet2x2(-1, 2, &a, &b, &c, &d)) << "straddling the corner";
    EXPECT_EQ(a.c, 0u);
    EXPECT_EQ(b.c & 0xFF, 20u);
    EXPECT_EQ(c.c, 0u);
    EXPECT_EQ(d.c, 0u);

    a = b = c = d = TBpp32{7};
    // With x = -2 both columns, -2 and -1, are outside. x = -1 would still reach column 0.
    EXPECT_FALSE(img.PixelGet2x2(-2, 0, &a, &b, &c, &d));
    EXPECT_FALSE(img.PixelGet2x2(3, 0, &a, &b, &c, &d));
    EXPECT_FALSE(img.PixelGet2x2(0, 3, &a, &b, &c, &d));
    EXPECT_EQ(a.c, 7u) << "outputs untouched when nothing is read";

    img.Fill(TBpp32{0xFF204060u});
    EXPECT_EQ(img.PixelGetAverage2x2(1, 1).c, 0xFF204060u);
    // The average is stricter than PixelGet2x2: a block that leaves the image gives 0 and not the
    // mean of the pixels that are inside.
    EXPECT_EQ(img.PixelGetAverage2x2(2, 1).c, 0u) << "block leaves the image on the right";
    EXPECT_EQ(img.PixelGetAverage2x2(-1, 0).c, 0u);
}

TEST(Image32Filter, EachCode) {
    struct Case {
        TFilterType type;
        uint32_t pixel, value, expected;
    };
    // The pixel is the left operand and the value the right one. For kFilterOver the value acts as
    // the background: red becomes 255 * 128 / 255 = 0x80 and blue keeps the remaining 127 = 0x7F.
    // For kFilterAlphaFromDark the colour comes from the value, whose own alpha is ignored, and
    // the new alpha is (pixel alpha + 1) * (255 - brightness) >> 8. An unknown code leaves the
    // pixels as they were.
    const Case cases[] = {
        {kFilterAnd, 0x12345678u, 0xFF00FF00u, 0x12005600u},
        {kFilterOr, 0x12345678u, 0x000000FFu, 0x123456FFu},
        {kFilterXor, 0x12345678u, 0xFFFFFFFFu, 0xEDCBA987u},
        {kFilterNot, 0x12345678u, 0u, 0xEDCBA987u},
        {kFilterOver, 0x80FF0000u, 0xFF0000FFu, 0xFF80007Fu},  // half red laid over opaque blue
        {kFilterOver, 0x00FF0000u, 0x400000FFu, 0x400000FFu},  // transparent pixel shows the colour
        {kFilterAlphaFromDark, 0xC0FFFFFFu, 0xFF123456u, 0x00123456u},  // white: no density
        {kFilterAlphaFromDark, 0xFF000000u, 0x00123456u, 0xFF123456u},  // black: full density
        {kFilterAlphaFromDark, 0x80808080u, 0u, 0x3F000000u},            // (129 * 127) >> 8 = 63
        {kFilterGrey, 0x40FF0000u, 0u, 0x404C4C4Cu},                     // Y of pure red is 76
        {static_cast<TFilterType>(99), 0x12345678u, 0u, 0x12345678u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.type << " pixel " << std::hex << c.pixel);
        CImage32 img(2, 2);
        img.Fill(TBpp32{c.pixel});
        // The result reports that the area met the image, not that pixels changed, so code 99
        // returns true as well.
        EXPECT_TRUE(img.Filter(c.type, TBpp32{c.value}));
        EXPECT_TRUE(img.IsFlat(TBpp32{c.expected})) << std::hex << img.PixelGet(0, 0).c;
    }
}

TEST(Image32Filter, ClipsToTheImage) {
    CImage32 img(4, 3);
    img.Fill(TBpp32{0});
    // Columns -2 to 1 are cut to 0 and 1, and rows 1 to 10 to 1 and 2. The size shrinks with the
    // moved start; otherwise columns 2 and 3 would be inverted too.
    ASSERT_TRUE(img.Filter(-2, 1, 4, 10, kFilterNot, TBpp32{0}));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(img.PixelGet(x, y).c, (x < 2 && y >= 1) ? 0xFFFFFFFFu : 0u) << x << "," << y;

    // The copy is taken after the first filter, so it holds the partly inverted image that the
    // refused calls must leave unchanged.
    CImage32 before(img);
    EXPECT_FALSE(img.Filter(-4, 0, 4, 3, kFilterNot, TBpp32{0})) << "ends at the left edge";
    EXPECT_FALSE(img.Filter(0, 3, 4, 3, kFilterNot, TBpp32{0}));
    EXPECT_FALSE(img.Filter(0, 0, 0, 3, kFilterNot, TBpp32{0}));
    EXPECT_TRUE(img.IsSame(&before));

    img.Filter(1, 0, 2, 2, kFilterNot, TBpp32{0});
    img.Filter(1, 0, 2, 2, kFilterNot, TBpp32{0});
    EXPECT_TRUE(img.IsSame(&before)) << "inverting twice restores";
}

TEST(Image32, PremultipliedAlpha) {
    CImage32 img(4, 1);
    img.PixelSet(0, 0, TBpp32{0x80FF6401u});  // alpha 128: 255, 100, 1
    img.PixelSet(1, 0, TBpp32{0x00FFFFFFu});
    img.PixelSet(2, 0, TBpp32{0xFF123456u});
    img.PixelSet(3, 0, TBpp32{0x80C83200u});  // 200, 50, 0 are not premultiplied values
    img.DoPremultipliedAlpha();
    EXPECT_EQ(img.PixelGet(0, 0).c, 0x80803200u);  // 255*128/255, 100*128/255 = 50, 1*128/255 = 0
    EXPECT_EQ(img.PixelGet(1, 0).c, 0x00FFFFFFu) << "alpha 0 left alone";
    EXPECT_EQ(img.PixelGet(2, 0).c, 0xFF123456u) << "alpha 255 left alone";

    // The first conversion changed this pixel, so it is set again before the reverse one is
    // checked.
    img.PixelSet(3, 0, TBpp32{0x80C83200u});
    img.RevertPremultipliedAlpha();
    // The reverse step computes 50 * 255 / 128 = 99.6 and drops the fraction, giving 0x63. Since
    // 100 was premultiplied to 50 above, a round trip can lose a step.
    EXPECT_EQ(img.PixelGet(3, 0).c, 0x80FF6300u) << "200 / (128/255) capped at 255; 50 gives 99";
    EXPECT_EQ(img.PixelGet(1, 0).c, 0x00FFFFFFu);
    EXPECT_EQ(img.PixelGet(2, 0).c, 0xFF123456u);
}

TEST(Image32, Tests) {
    CImage32 img(3, 2);
    img.Fill(kWhite);
    EXPECT_FALSE(img.IncludeTransparency());
    EXPECT_FALSE(img.IsNull());
    // An alpha of 0xFE, one below opaque, is already enough to count as transparency.
    img.PixelSet(2, 1, TBpp32{0xFE000000u});
    EXPECT_TRUE(img.IncludeTransparency());
    img.Fill(TBpp32{0x00FFFFFFu});
    EXPECT_TRUE(img.IsNull()) << "only alpha counts";
    // IsNull looks at alpha alone, while IsFlat compares the whole pixel, so white with alpha 0 is
    // null but does not equal 0.
    EXPECT_FALSE(img.IsFlat(TBpp32{0}));

    CImage32 other(2, 3);
    other.Fill(TBpp32{0x00FFFFFFu});
    EXPECT_FALSE(img.IsSame(&other)) << "same pixel count, other shape";
}

TEST(ImageView, SizesAndLayout) {
    CImageViewWin32 view;
    EXPECT_EQ(view.width, 8);
    EXPECT_EQ(view.height, 8);
    EXPECT_EQ(view.BytesPerLine(), 32);

    // Zero sizes are raised to 1, so a view has at least one pixel to address.
    CImageViewWin32 tiny(0, 0);
    EXPECT_EQ(tiny.width, 1);
    EXPECT_EQ(tiny.height, 1);

    ASSERT_TRUE(view.Resize(3, 2));
    view.Fill(TBpp32{0});
    view.PixelSet(1, 1, TBpp32{0x11223344u});
    // Rows are stored from the top down without padding. Pixel (1, 1) therefore starts 4 bytes
    // after the start of the second row.
    const unsigned char* row1 = view.Bits() + view.BytesPerLine();
    EXPECT_EQ(row1[4], 0x44) << "bytes B, G, R, A";
    EXPECT_EQ(row1[5], 0x33);
    EXPECT_EQ(row1[6], 0x22);
    EXPECT_EQ(row1[7], 0x11);
}

// A surface that could not get its memory is a harmless 1 x 1 image: drawing into it and presenting it
// never touch freed or missing memory.
TEST(ImageView, FailedResizeIsSafeToDrawInto) {
    CImageViewWin32 view(16, 16);
    FailNextImageAllocationsForTesting();
    EXPECT_FALSE(view.Resize(640, 480));
    EXPECT_EQ(view.width, 1);
    EXPECT_EQ(view.height, 1);
    view.Fill(kBlack);
    // On the 1 x 1 image both this pixel and the anti-aliased point at (5, 5) are outside. The
    // inverted black read back below, 0x00FFFFFF, shows that neither of them reached the pixel.
    view.PixelSet(10, 10, kWhite);
    view.PixelSetAA(5 << 16, 5 << 16, kWhite);
    EXPECT_TRUE(view.Filter(kFilterNot, TBpp32{0}));
    EXPECT_EQ(view.PixelGet(0, 0).c, 0x00FFFFFFu);
    EXPECT_NE(view.Bits(), nullptr);

    FailNextImageAllocationsForTesting();
    // The constructor has no result to report a failure with, so the size of 1 is what shows it.
    CImageViewWin32 failed;
    EXPECT_EQ(failed.width, 1);
    failed.Fill(kWhite);
    EXPECT_TRUE(failed.IsFlat(kWhite));
    // The allocation state is shared between tests. This test has no fixture to restore it, so it
    // does so itself.
    ResetImageMallocForTesting();
}

}  // namespace
}  // namespace vuvo
