/*
 * Checks how a brush tip picture becomes a density map with smaller levels, how a set of tips
 * reports relative sizes and hands tips out by index, in turn and at random, and that a texture
 * record copies its text and image. The pictures are solid fills from one helper and each test
 * makes its own objects. The only state shared between tests is the rand() generator, which the
 * test that needs it seeds itself.
 */
#include "engine/brush_info/stroke_material.h"

#include <gtest/gtest.h>

#include "platform/random.h"

namespace vuvo {
namespace {

CImage32 Picture(int w, int h, TBpp32 c) {
    CImage32 img;
    img.Resize(w, h);
    img.Fill(c);
    return img;
}

TEST(StrokeMaterial, DensityIsInkOverWhitePaperAndAlphaIsNoticed) {
    CStrokeMaterial tip;
    CImage32 opaque = Picture(4, 4, MakeBpp32(255, 0, 0, 0));
    tip.Set(&opaque);
    EXPECT_FALSE(tip.hasAlpha);
    EXPECT_EQ(tip.density.width, 4);
    EXPECT_EQ(tip.density.PixelGet(2, 2).c, 255);
    ASSERT_NE(tip.densityMip.Level(1), nullptr);
    EXPECT_EQ(tip.densityMip.Level(1)->width, 2);
    EXPECT_EQ(tip.densityMip.Level(1)->PixelGet(0, 0).c, 255);
    CImage32 half = opaque;
    half.PixelSet(1, 1, MakeBpp32(128, 0, 0, 0));  // half-transparent black over white: mid grey
    half.PixelSet(2, 1, TBpp32{0});                 // transparent: no ink
    tip.Set(&half);
    EXPECT_TRUE(tip.hasAlpha);
    // Black at alpha 128 over white leaves 255 - 128 = 127 of the paper, so the ink is about 128;
    // the tolerance allows for rounding.
    EXPECT_NEAR(tip.density.PixelGet(1, 1).c, 128, 1);
    EXPECT_EQ(tip.density.PixelGet(2, 1).c, 0);
}

TEST(StrokeMaterialMulti, SlotZeroAlwaysExists) {
    CStrokeMaterialMulti set;
    EXPECT_EQ(set.Num(), 1);
    CStrokeMaterial* first = set.SM();
    CImage32 pic = Picture(2, 2, MakeBpp32(255, 0, 0, 0));
    set.Set(&pic, 3);
    set.Set(&pic, 32);  // ignored
    set.Set(&pic, -1);
    EXPECT_EQ(set.Num(), 2);
    set.Clear();
    EXPECT_EQ(set.Num(), 1);
    EXPECT_EQ(set.SM(), first);
}

TEST(StrokeMaterialMulti, RelativeSizesAndChoices) {
    CStrokeMaterialMulti set;
    CImage32 a = Picture(100, 50, MakeBpp32(255, 0, 0, 0));
    CImage32 b = Picture(40, 80, MakeBpp32(255, 0, 0, 0));
    CImage32 c = Picture(10, 10, MakeBpp32(255, 0, 0, 0));
    set.Set(&a, 0);
    set.Set(&b, 1);
    EXPECT_DOUBLE_EQ(set.GetZ(0), 1.0);
    // The size is relative to the largest tip by longest side: 80 / 100 = 0.8. An empty slot (7)
    // or an index out of range (99) answers 1.0.
    EXPECT_DOUBLE_EQ(set.GetZ(1), 0.8);
    EXPECT_DOUBLE_EQ(set.GetZ(7), 1.0);
    EXPECT_DOUBLE_EQ(set.GetZ(99), 1.0);
    double z = 0;
    EXPECT_EQ(set.SafeSM(40, &z), set.tips[0].get());
    EXPECT_EQ(set.SafeSM(5, &z), set.tips[0].get());
    EXPECT_DOUBLE_EQ(z, 1.0);
    EXPECT_EQ(set.SafeSM(1, &z), set.tips[1].get());
    EXPECT_DOUBLE_EQ(z, 0.8);
    set.Set(&c, 2);
    const CStrokeMaterial* order[] = {set.tips[0].get(), set.tips[1].get(), set.tips[2].get(), set.tips[0].get()};
    for (const CStrokeMaterial* want : order) EXPECT_EQ(set.OrderSM(&z), want);
    srand(11);
    const int first = rand() % 3;
    // Seeding again replays the number drawn above, so RandomSM has to take one rand() modulo the
    // three filled tips.
    srand(11);
    EXPECT_EQ(set.RandomSM(&z), set.tips[first].get());
}

TEST(TextureInfo, CopiesTextsAndImages) {
    CTextureInfo t;
    t.fileName = u"dots.png";
    t.image = Picture(3, 2, MakeBpp32(255, 1, 2, 3));
    CTextureInfo u = t;
    EXPECT_EQ(u.fileName, u"dots.png");
    EXPECT_EQ(u.image.width, 3);
    EXPECT_EQ(u.image.PixelGet(1, 1).c, MakeBpp32(255, 1, 2, 3).c);
}

}  // namespace
}  // namespace vuvo
