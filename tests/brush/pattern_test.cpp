// Pattern brushes: a repeating pattern anchored to the layer, from the brush's first tip or from the stamp
// tool's pattern image, whichever the stroke's start chose.
#include <gtest/gtest.h>

#include "tests/brush/brush_fixture.h"

namespace vuvo {
namespace {

using test::BrushDoc;

// A 2 x 2 checker: black at (0, 0) and (1, 1), white elsewhere, opaque.
CImage32 Checker() {
    CImage32 image(2, 2);
    image.PixelSetNC(0, 0, MakeBpp32(255, 0, 0, 0));
    image.PixelSetNC(1, 1, MakeBpp32(255, 0, 0, 0));
    image.PixelSetNC(1, 0, MakeBpp32(255, 255, 255, 255));
    image.PixelSetNC(0, 1, MakeBpp32(255, 255, 255, 255));
    return image;
}

const std::vector<test::TPt> kLine = test::Line({20, 50}, {140, 50}, 7);

TEST(BrushPattern, TheBrushToolDrawsItsFirstTip) {
    CStrokeMaterialMulti tips;
    const CImage32 checker = Checker();
    tips.Set(&checker, 0);
    {  // 8-bit: the tip's density, anchored to layer positions
        BrushDoc doc(160, 100, 8);
        doc.engine.SetTipSet(&tips);
        doc.Stroke(btPattern, 20.0, kLine);
        EXPECT_EQ(doc.layer8.PixelGet(60, 50).c, 255);
        EXPECT_EQ(doc.layer8.PixelGet(61, 50).c, 0);
        EXPECT_EQ(doc.layer8.PixelGet(61, 51).c, 255);
        EXPECT_EQ(doc.layer8.PixelGet(60, 80).c, 0);  // outside the stroke
    }
    {  // 32-bit with the foreground colour: the colour with the density as alpha
        BrushDoc doc(160, 100, 32);
        doc.engine.SetTipSet(&tips);
        doc.brush.SetPattern();
        doc.brush.prop.value[0] = 1;
        doc.info.color = MakeBpp32(255, 255, 0, 0);
        doc.Stroke(btPattern, 20.0, kLine);
        EXPECT_EQ(doc.layer32.PixelGet(60, 50).c, 0xFFFF0000u);
        EXPECT_EQ(doc.layer32.PixelGet(61, 50).A(), 0);
    }
    {  // 1-bit: dark pixels set ink, light pixels clear it
        BrushDoc doc(160, 100, 1);
        CFillInfo<TBpp1> fill;
        fill.color = TBpp1{1};
        doc.layer1.Fill(&fill, 0, 0, 160, 100);
        doc.Sync();
        doc.engine.SetTipSet(&tips);
        doc.Stroke(btPattern, 20.0, kLine);
        EXPECT_EQ(doc.layer1.PixelGet(60, 50).c, 1);
        EXPECT_EQ(doc.layer1.PixelGet(61, 50).c, 0);
        EXPECT_EQ(doc.layer1.PixelGet(61, 80).c, 1);
    }
    {  // no tip: nothing is drawn
        BrushDoc doc(160, 100, 8);
        doc.Stroke(btPattern, 20.0, kLine);
        EXPECT_TRUE(doc.layer8.AllocatedRect().IsNull());
    }
}

TEST(BrushPattern, TheStampToolDrawsItsPatternImage) {
    CImage32 texture(2, 1);
    texture.PixelSetNC(0, 0, MakeBpp32(0, 0, 0, 0));          // transparent: skipped on 1-bit layers
    texture.PixelSetNC(1, 0, MakeBpp32(255, 255, 255, 255));  // light: clears ink
    BrushDoc doc(160, 100, 1);
    CFillInfo<TBpp1> fill;
    fill.color = TBpp1{1};
    doc.layer1.Fill(&fill, 0, 0, 160, 100);
    doc.Sync();
    doc.engine.SetTexture(&texture, nullptr, nullptr);
    doc.engine.SetPatternSource(CDidudBrush::TPatternSource::kStampImage);
    doc.Stroke(btPattern, 20.0, kLine);
    EXPECT_EQ(doc.layer1.PixelGet(60, 50).c, 1);
    EXPECT_EQ(doc.layer1.PixelGet(61, 50).c, 0);

    // Erasing with an 8-bit pattern lowers the density by coverage times pattern value.
    CImage8 grey(1, 1);
    grey.PixelSetNC(0, 0, TBpp8{128});
    BrushDoc doc8(160, 100, 8);
    CFillInfo<TBpp8> fill8;
    fill8.color = TBpp8{200};
    doc8.layer8.Fill(&fill8, 0, 0, 160, 100);
    doc8.Sync();
    doc8.engine.SetTexture(nullptr, &grey, nullptr);
    doc8.engine.SetPatternSource(CDidudBrush::TPatternSource::kStampImage);
    doc8.engine.SetEraseMode(true);
    doc8.Stroke(btPattern, 20.0, kLine);
    EXPECT_EQ(doc8.layer8.PixelGet(60, 50).c, 200 - 128);
    EXPECT_EQ(doc8.layer8.PixelGet(60, 80).c, 200);
}

}  // namespace
}  // namespace vuvo
