/*
 * Checks the pictures made away from the normal window drawing: the reduced document of
 * DrawPreview(), the thumbnail of DrawThumbnail(), and the level and placement arithmetic beside
 * them. The preview tests build small pages of known colours and compare either single pixels or
 * whole images. Their main rule is that a preview depends on the stored document, so temporary
 * display state such as a drag or a filter must not alter a byte. The thumbnail tests add that the
 * navigator's picture and scale survive the call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/composite/animation.h"
#include "engine/layer/layer.h"
#include "engine/selection/select.h"
#include "tests/support/small_doc.h"
#include "view/draw/view_filter.h"
#include "view/floating/floating.h"
#include "view/preview/view_preview.h"
#include "view/view.h"

namespace vuvo {
namespace {

TEST(ViewPreviewTest, PreviewLevelsForPowerOfTwoScales) {
    // The scale splits as s = rest / 2^level, with rest at most 1 so that a level is never
    // enlarged. For 0.3, level 1 leaves 0.3 / 0.5 = 0.6, while level 2 would need 1.2.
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
    // Level 2 would be 300 x 200, exactly the window, and is passed over because the preview must
    // be smaller. Level 3 is 150 x 100, placed at ((300 - 150) / 2, (200 - 100) / 2).
    ASSERT_TRUE(LayerPreviewPlace(300, 200, 1200, 800, &level, &place));
    EXPECT_EQ(level, 3);
    EXPECT_EQ(place, NRECT(75, 50, 150, 100));
    ASSERT_TRUE(LayerPreviewPlace(300, 200, 100, 50, &level, &place));
    EXPECT_EQ(level, 0);
    EXPECT_EQ(place, NRECT(100, 75, 100, 50));
    // It would take 16 halvings to bring 100000 below 3, so no level is offered and the call
    // reports failure.
    EXPECT_FALSE(LayerPreviewPlace(3, 3, 100000, 100000, &level, &place));
}

// Sizes are compared first because the loop reads the same rows and row length from both images.
// Going row by row keeps any gap between rows out of the comparison.
bool PreviewSameBytes(const CImage32& a, const CImage32& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        if (std::memcmp(a.PixelAddressNC(0, y), b.PixelAddressNC(0, y), sizeof(TBpp32) * a.width) != 0) return false;
    return true;
}

// A 32 x 32 page: a blue left half (layer 0) and a square of ink (layer 1), each with its mipmaps.
struct TPreviewPage {
    TPreviewPage() : doc(32, 32) {
        doc.doc.checkerBG = false;
        doc.doc.bgColor = Bpp32(0xFFFFFFFFu);
        blue = doc.ColourRect(Bpp32(0xFF0000FFu), 0, 0, 16, 32);
        ink = doc.InkRect(200, Bpp32(0xFF000000u), 8, 8, 16, 16);
        blue->OnUpdate();
        ink->OnUpdate();
        view.Initialize(&doc.doc);
        view.ResizeView(64, 64);
    }
    CImage32 Preview(double s) {
        CImage32 out(static_cast<int>(32 * s), static_cast<int>(32 * s));
        DrawPreview(&view, &out, s, Bpp32(0xFFFFFFFFu));
        return out;
    }
    // Declared before view so that it outlives it; blue and ink point to layers of this document.
    fixture::CSmallDoc doc;
    CDidudLayer* blue = nullptr;
    CDidudLayer* ink = nullptr;
    CDidudView view;
};

TEST(ViewPreviewTest, PreviewShowsTheDocumentAsStoredWhateverTheScreenShows) {
    using TStep = std::function<void(TPreviewPage&)>;
    const TStep nothing = [](TPreviewPage&) {};
    // first: done to both pages; disturb: only to the one on screen.
    const struct {
        const char* name;
        TStep first;
        TStep disturb;
    } cases[] = {
        {"a layer dragged", nothing, [](TPreviewPage& p) { p.blue->movingX = 8, p.blue->movingY = 3; }},
        {"onion skin",
         [](TPreviewPage& p) {
             // Turned on for both pages, so that the onion images filled in below are the only
             // difference between them.
             p.doc.doc.animation->enabled = true;
             p.doc.doc.animation->current = 0;
         },
         [](TPreviewPage& p) {
             CDidudEngineAnimation& anim = *p.doc.doc.animation;
             CFillInfo<TBpp8> full;
             full.color = Bpp8(255);
             anim.prevInk.Resize(32, 32);
             anim.prevInk.Fill(&full, 0, 0, 32, 32);
             anim.nextInk.Resize(32, 32);
             anim.nextInk.Fill(&full, 0, 0, 32, 32);
         }},
        {"a filter previewed", nothing,
         [](TPreviewPage& p) {
             p.doc.doc.SetActive(1);
             // Fills work8 before it is cleared below. A preview that read the work image instead
             // of layer 1 would lose the ink square.
             p.view.filter->WorkUpdate();
             CFillInfo<TBpp8> clear;
             clear.color = Bpp8(0);
             p.view.filter->work8.Fill(&clear, 0, 0, 32, 32);
         }},
        {"a halftone screen", nothing,
         [](TPreviewPage& p) {
             p.ink->SetHalftone(kHalftoneCircle, 60, true);
             p.ink->UpdateHalftone();
         }},
        {"a selected part dragged as a copy", nothing,
         [](TPreviewPage& p) {
             int index = 0;
             CDidudSelect* select = p.doc.doc.AddSelect8(&index);
             select->Initialize(32, 32);
             CFillInfo<TBpp8> fill;
             fill.color = Bpp8(255);
             // The selected 8 x 8 corner is blue. Moved by (20, 20), a leaked copy would show at
             // 20 to 27, beyond the blue half that ends at 15.
             select->mask.Fill(&fill, 0, 0, 8, 8);
             select->OnUpdate();
             // Makes the blue layer the active one before the move begins, so that the dragged
             // part has colour in it.
             p.doc.doc.SetActive(0);
             p.view.floating->BeginMovePart(false);
             p.view.floating->AddMovePartOfs(20, 20);
         }},
    };
    for (double s : {1.0, 0.5}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << s);
            // A fresh pair for each case and scale, so that no disturbance carries over into the
            // next.
            TPreviewPage plain, page;
            c.first(plain);
            c.first(page);
            const CImage32 stored = plain.Preview(s);
            // Guards against two blank images passing as equal: the corner must show the blue
            // layer.
            ASSERT_EQ(stored.PixelGet(0, 0), Bpp32(0xFF0000FFu));
            c.disturb(page);
            EXPECT_TRUE(PreviewSameBytes(page.Preview(s), stored));
        }
    }
}

TEST(ViewPreviewTest, VectorLayersComeFromTheirNavigatorImages) {
    TPreviewPage page;
    CDidudLayer* vector = page.doc.Add(kLayerVector);
    ASSERT_TRUE(vector->navi.Resize(32, 32));
    // Cleared to transparent, so that the paper shows wherever the red square is not. The layer
    // has no objects, which leaves this image as the only source of red.
    vector->navi.Fill(Bpp32(0));
    CFillInfo<TBpp32> red;
    red.color = Bpp32(0xFFFF0000u);
    vector->navi.Fill(&red, 24, 0, 8, 8);
    const CImage32 out = page.Preview(1.0);
    EXPECT_EQ(out.PixelGet(28, 4), Bpp32(0xFFFF0000u));
    // Column 28 is right of both the blue half and the ink, which ends at 23, and row 20 is below
    // the red square.
    EXPECT_EQ(out.PixelGet(28, 20), Bpp32(0xFFFFFFFFu));
}

class ThumbnailTest : public ::testing::Test {
protected:
    void Make(int w, int h, bool transparent) {
        doc = std::make_unique<fixture::CSmallDoc>(w, h);
        doc->doc.checkerBG = transparent;
        // Deliberately not white, so that a test can tell the paper colour from the white put
        // under a transparent document.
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
    // A colour found in neither the layer nor the paper, so finding it again shows that the
    // navigator's own picture was kept.
    doc->doc.preview->Fill(Bpp32(0xFF123456u));
    CImage32 thumb(200, 20);
    DrawThumbnail(&doc->doc, &thumb);
    EXPECT_EQ(thumb.PixelGet(20, 10), Bpp32(0xFF2040C0u));
    EXPECT_EQ(thumb.PixelGet(180, 10), Bpp32(0xFFFFEEDDu));  // the paper colour
    // The navigator's picture and size are back.
    EXPECT_EQ(doc->doc.preview->width, 100);
    EXPECT_EQ(doc->doc.preview->PixelGet(5, 5), Bpp32(0xFF123456u));
    // The navigator is 100 / 4000 = 1/40 of the canvas, and the scale kept with it is the next
    // power of two above that, 1/32.
    EXPECT_DOUBLE_EQ(doc->doc.previewScale, 1.0 / 32);
}

TEST_F(ThumbnailTest, TransparentDocumentOnWhiteAndEnlargedBeyondTheCanvas) {
    Make(40, 20, true);
    CImage32 thumb(80, 40);
    DrawThumbnail(&doc->doc, &thumb);
    EXPECT_EQ(thumb.PixelGet(10, 20), Bpp32(0xFF2040C0u));
    // At twice the canvas size, x = 70 comes from canvas column 35, in the empty right half. White
    // is expected here, not the document's bgColor.
    EXPECT_EQ(thumb.PixelGet(70, 20), Bpp32(0xFFFFFFFFu));
}

}  // namespace
}  // namespace vuvo
