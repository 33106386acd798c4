#include <gtest/gtest.h>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "view/overlay/view_aux.h"
#include "view/view.h"

namespace vuvo {
namespace {

constexpr TBpp32 kGrey = Bpp32(0xFF808080u);
constexpr TBpp32 kBlack = Bpp32(0xFF000000u);
constexpr TBpp32 kWhite = Bpp32(0xFFFFFFFFu);

// A 100 x 80 document at 100 % with its corner at window (10, 10).
class ViewAnchorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.Initialize(100, 80, kLayer32));
        view.Initialize(&doc);
        view.ResizeView(200, 150);
        view.SetViewAt(0, 0, 10, 10);
        image.Resize(200, 150);
        image.Fill(kGrey);
    }
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudView view;
    CImage32 image;
};

TEST_F(ViewAnchorsTest, HandleSquaresAndTheirInversion) {
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted);
        image.Fill(kGrey);
        view.aux->DrawAnchorRect(&image, 20, 30, inverted);  // window (30, 40)
        const TBpp32 outer = inverted ? kWhite : kBlack, inner = inverted ? kBlack : kWhite;
        for (int y = 36; y < 46; ++y)
            for (int x = 26; x < 36; ++x) {
                TBpp32 want = kGrey;
                if (x >= 28 && x < 34 && y >= 38 && y < 44) want = outer;
                if (x >= 29 && x < 33 && y >= 39 && y < 43) want = inner;
                EXPECT_EQ(image.PixelGet(x, y), want) << x << "," << y;
            }
    }
}

TEST_F(ViewAnchorsTest, TwoToneLinesPutTheWhiteBelowOrRight) {
    view.aux->DrawAnchorLineA(&image, 10, 20, 60, 25, 255);  // mostly horizontal
    EXPECT_EQ(image.PixelGet(20, 30), kBlack);
    EXPECT_EQ(image.PixelGet(20, 31), kWhite);
    view.aux->DrawAnchorLineA(&image, 80, 10, 82, 60, 255);  // mostly vertical
    EXPECT_EQ(image.PixelGet(90, 20), kBlack);
    EXPECT_EQ(image.PixelGet(91, 20), kWhite);
}

TEST_F(ViewAnchorsTest, GuidesReachACanvasBeyondTheCanvasAndFollowTheView) {
    doc.guides = {{0, 30.0}, {1, 50.0}};
    const TBpp32 blue = Bpp32(0xFF4080FFu);
    view.aux->DrawGuide(&image, false);
    EXPECT_EQ(image.PixelGet(40, 5), blue);    // above the canvas
    EXPECT_EQ(image.PixelGet(40, 140), blue);  // below it
    EXPECT_EQ(image.PixelGet(150, 60), blue);  // right of it
    EXPECT_EQ(image.PixelGet(41, 100), kGrey);
    image.Fill(kGrey);
    view.aux->DrawGuide(&image, true);
    EXPECT_EQ(image.PixelGet(40, 5), kGrey);
    // Zoomed in, the guide moves with the canvas.
    view.info->zoom = 2.0;
    view.SetViewAt(0, 0, 10, 10);
    view.aux->DrawGuide(&image, false);
    EXPECT_EQ(image.PixelGet(70, 5), blue);
}

TEST_F(ViewAnchorsTest, MaterialIconBarUnderTheAnchorWithFaintUnavailableIcons) {
    CImage32 icon(30, 30);
    icon.Fill(kBlack);
    for (int i = 0; i < 5; ++i) view.aux->SetMaterialOpIcon(i, icon);
    view.aux->SetMaterialOpIcon(5, icon);  // out of range: nothing
    const bool available[5] = {false, true, true, true, false};
    view.aux->DrawMaterialBar(&image, 100.7, 50.2, available);
    EXPECT_EQ(view.aux->materialBar, NRECT(40, 55, 150, 30));
    // Faint over white for unavailable icons, black for available ones.
    EXPECT_GT(image.PixelGet(45, 60).R(), 0x80);
    EXPECT_EQ(image.PixelGet(75, 60), kBlack);
    EXPECT_EQ(image.PixelGet(165, 60), image.PixelGet(45, 60));
    EXPECT_EQ(image.PixelGet(45, 54), kGrey);
}

}  // namespace
}  // namespace vuvo
