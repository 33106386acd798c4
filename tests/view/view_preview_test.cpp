#include <gtest/gtest.h>

#include "tests/support/small_doc.h"
#include "view/preview/view_preview.h"

namespace vuvo {
namespace {

TEST(ViewPreviewTest, PreviewLevelsForPowerOfTwoScales) {
    struct Case {
        double s;
        int level;
        double rest;
    } cases[] = {{1.0, 0, 1.0}, {0.5, 1, 1.0}, {0.25, 2, 1.0}, {1.0 / 16, 4, 1.0}, {1.0 / 64, 6, 1.0}, {0.3, 1, 0.6}};
    for (const Case& c : cases) {
        int level = -1;
        double rest = 0.0;
        PreviewLevel(c.s, &level, &rest);
        EXPECT_EQ(level, c.level) << c.s;
        EXPECT_DOUBLE_EQ(rest, c.rest) << c.s;
    }
}

TEST(ViewPreviewTest, LayerPreviewTakesTheFirstLevelBelowTheWindowCentred) {
    int level = -1;
    NRECT place;
    ASSERT_TRUE(LayerPreviewPlace(300, 200, 1200, 800, &level, &place));
    EXPECT_EQ(level, 3);
    EXPECT_EQ(place, NRECT(75, 50, 150, 100));
    ASSERT_TRUE(LayerPreviewPlace(300, 200, 100, 50, &level, &place));
    EXPECT_EQ(level, 0);
    EXPECT_EQ(place, NRECT(100, 75, 100, 50));
    EXPECT_FALSE(LayerPreviewPlace(3, 3, 100000, 100000, &level, &place));
}

class ThumbnailTest : public ::testing::Test {
protected:
    void Make(int w, int h, bool transparent) {
        doc = std::make_unique<fixture::CSmallDoc>(w, h);
        doc->doc.checkerBG = transparent;
        doc->doc.bgColor = Bpp32(0xFFFFEEDDu);
        CDidudLayer* layer = doc->Add(kLayer32);
        CFillInfo<TBpp32> fill;
        fill.color = Bpp32(0xFF2040C0u);
        layer->image32.Fill(&fill, 0, 0, w / 2, h);  // the left half blue, the right half empty
        layer->OnUpdate();
    }
    std::unique_ptr<fixture::CSmallDoc> doc;
};

TEST_F(ThumbnailTest, ReducedAtAPowerOfTwoThenScaledKeepingTheNavigator) {
    Make(4000, 400, false);
    doc->doc.ResizePreview(100, 10);
    doc->doc.preview->Fill(Bpp32(0xFF123456u));
    CImage32 thumb(200, 20);
    DrawThumbnail(&doc->doc, &thumb);
    EXPECT_EQ(thumb.PixelGet(20, 10), Bpp32(0xFF2040C0u));
    EXPECT_EQ(thumb.PixelGet(180, 10), Bpp32(0xFFFFEEDDu));  // the paper colour
    // The navigator's picture and size are back.
    EXPECT_EQ(doc->doc.preview->width, 100);
    EXPECT_EQ(doc->doc.preview->PixelGet(5, 5), Bpp32(0xFF123456u));
    EXPECT_DOUBLE_EQ(doc->doc.previewScale, 1.0 / 32);
}

TEST_F(ThumbnailTest, TransparentDocumentOnWhiteAndEnlargedBeyondTheCanvas) {
    Make(40, 20, true);
    CImage32 thumb(80, 40);
    DrawThumbnail(&doc->doc, &thumb);
    EXPECT_EQ(thumb.PixelGet(10, 20), Bpp32(0xFF2040C0u));
    EXPECT_EQ(thumb.PixelGet(70, 20), Bpp32(0xFFFFFFFFu));
}

}  // namespace
}  // namespace vuvo
