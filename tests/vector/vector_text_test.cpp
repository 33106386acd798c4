#include <gtest/gtest.h>

#include "fixed_backend_fixture.h"
#include "vector_fixture.h"

namespace vuvo {
namespace {

using VectorTextTest = FixedTextTest;

TEST_F(VectorTextTest, TextObjectsRenderTheirBalloonAndKeepTheirPlace) {
    VectorDoc doc(400, 400, 600);
    auto v = doc.Make();
    v->SetText(u"ab");
    EXPECT_EQ(v->prop.name, u"ab");
    v->rect = NRECT(30, 40, 0, 0);
    v->balloon.SetFont(u"Fixed Gothic", 128);
    v->balloon.unit = kTextUnitPixel;
    v->balloon.charSize = 20.0;
    v->balloon.AddLine(u"ab");
    v->prop.color = Bpp32(0xFF336699u);

    // Plain text: a 1-bit image drawn in the object's colour.
    v->UpdateText();
    EXPECT_EQ(v->bpp, 1);
    EXPECT_EQ(v->prop.type, kVectorText);
    EXPECT_EQ(v->rect.x, 30);
    EXPECT_EQ(v->rect.y, 40);
    EXPECT_GT(v->rect.w, 0);
    EXPECT_EQ(v->rect.w, v->img1.width);
    EXPECT_EQ(v->ThumbBpp(), 8);
    CImage32 target = Blank(400, 400);
    CRenderVectorInfo info;
    v->RenderObject(&target, &info);
    EXPECT_EQ(target.PixelGet(30 + 4, 40 + 5), Bpp32(0xFF336699u));
    info.skipText = true;
    CImage32 skipped = Blank(400, 400);
    v->RenderObject(&skipped, &info);
    EXPECT_EQ(skipped.PixelGet(30 + 4, 40 + 5).A(), 0);

    // Anti-aliased text: a colour image in the object's colour.
    v->prop.aa = true;
    v->UpdateText();
    EXPECT_EQ(v->bpp, 32);
    EXPECT_EQ(v->balloon.textColor, Bpp32(0xFF336699u));
    EXPECT_EQ(v->img32.PixelGet(4, 5), Bpp32(0xFF336699u));
    EXPECT_EQ(v->rect.x, 30);
    EXPECT_EQ(v->FontName(), u"Fixed Gothic");

    // A copy brings the balloon and the picture without rendering again.
    auto copy = doc.Make();
    copy->Copy(v.get(), &doc.core);
    EXPECT_EQ(copy->balloon.lines, v->balloon.lines);
    EXPECT_EQ(copy->img32.PixelGet(4, 5), Bpp32(0xFF336699u));
}

}  // namespace
}  // namespace vuvo
