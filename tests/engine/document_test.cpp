/*
 * Checks the document engine's bookkeeping: creating a document with its first layer and
 * selection, clamping sizes and resolution, numbering and activating layers, copying from another
 * document or an image, and adding up memory use. The fixture constructs the engine without
 * initializing it, so a test that needs a canvas first calls Initialize, OnResize, SetImage or the
 * stack builder. Stack entries give a layer's type, id and parent id, with -1 for no parent.
 */
#include <gtest/gtest.h>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "stack_builder.h"

namespace vuvo {
namespace {

using test::ScopedLanguage;

class DocumentTest : public ::testing::Test {
protected:
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    ScopedLanguage english{kLanguageEnglish};
};

TEST_F(DocumentTest, NewDocumentHasOneNamedLayerAndOneSelection) {
    ASSERT_TRUE(doc.Initialize(800, 600, kLayer32));
    ASSERT_EQ(doc.layers.count, 1);
    const CDidudLayer* layer = doc.LayerAt(0);
    EXPECT_EQ(layer->type, kLayer32);
    EXPECT_EQ(layer->id, 0);
    EXPECT_EQ(layer->name, u"Layer1");
    EXPECT_EQ(layer->engine, &doc);
    EXPECT_EQ(layer->Width(), 800);
    EXPECT_EQ(doc.ActiveIndex(), 0);
    EXPECT_EQ(doc.selects.count, 1);
    EXPECT_EQ(doc.SelectAt(0)->mask.width, 800);
    EXPECT_EQ(doc.strokeDensity1.width, 800);
    EXPECT_EQ(doc.strokeDensity1.height, 600);
    // The thumbnail keeps the canvas aspect inside the configured square.
    EXPECT_EQ(layer->thumb32.width, 36);
    EXPECT_EQ(layer->thumb32.height, 27);
}

TEST_F(DocumentTest, NewLayerNameFollowsTheLanguage) {
    const struct {
        int language;
        std::u16string name;
    } cases[] = {{kLanguageJapanese, u"レイヤー1"}, {kLanguageEnglish, u"Layer1"}, {kLanguageChinese, u"图层1"}};
    for (const auto& c : cases) {
        ScopedLanguage language(c.language);
        doc.Initialize(16, 16, kLayer8);
        EXPECT_EQ(doc.LayerAt(0)->name, c.name);
    }
}

TEST_F(DocumentTest, CanvasSizesAreClampedEverywhere) {
    // Zero is raised to 1 and 40000 is cut to kCanvasMaxSide. The small preview and the pixel
    // cache must be sized from the clamped values, and a preview side does not shrink below 1.
    doc.OnResize(0, 40000);
    EXPECT_EQ(doc.width, 1);
    EXPECT_EQ(doc.height, kCanvasMaxSide);
    EXPECT_EQ(doc.previewSmall->width, 1);
    EXPECT_EQ(doc.previewSmall->height, 8190);
    EXPECT_EQ(doc.pixelCache.Rows(), kCanvasMaxSide);

    // The first layer and the selection follow the clamped canvas, not the raw request.
    doc.Initialize(-5, 99999, kLayer1);
    EXPECT_EQ(doc.LayerAt(0)->Width(), 1);
    EXPECT_EQ(doc.LayerAt(0)->Height(), kCanvasMaxSide);
    EXPECT_EQ(doc.SelectAt(0)->mask.height, kCanvasMaxSide);
}

TEST_F(DocumentTest, ResolutionBelowOneBecomesTheDefault) {
    for (int bad : {0, -72}) {
        doc.SetDpi(bad);
        EXPECT_EQ(doc.Dpi(), 600);
    }
    doc.SetDpi(350);
    EXPECT_EQ(doc.Dpi(), 350);
}

TEST_F(DocumentTest, LayerIds) {
    doc.Initialize(8, 8);
    // Initialize without a layer type makes no layer, yet the highest id counts as 0 and the next
    // as 1, the same next id as for one layer with id 0. New ids go past the highest, so 3 and 7
    // give 8 and the gap is not reused.
    EXPECT_EQ(doc.NextLayerID(), 1);
    EXPECT_EQ(doc.MaxLayerID(), 0);
    test::BuildStack(doc, {{kLayer32, 0, -1}});
    EXPECT_EQ(doc.NextLayerID(), 1);
    test::BuildStack(doc, {{kLayer32, 3, -1}, {kLayer32, 7, -1}});
    EXPECT_EQ(doc.NextLayerID(), 8);
    doc.SetActiveByID(7);
    EXPECT_EQ(doc.ActiveIndex(), 1);
    // An id that no layer has leaves the active layer as it was.
    doc.SetActiveByID(5);
    EXPECT_EQ(doc.ActiveIndex(), 1);
}

TEST_F(DocumentTest, SetActiveClampsAndCatchesUpTheLayerLeft) {
    test::BuildStack(doc, {{kLayer32, 1, -1}, {kLayer32, 2, -1}, {kLayer32, 3, -1}});
    doc.SetActive(-5);
    EXPECT_EQ(doc.ActiveIndex(), 0);
    doc.SetActive(99);
    EXPECT_EQ(doc.ActiveIndex(), 2);

    doc.Edit();
    EXPECT_TRUE(doc.edited);
    EXPECT_TRUE(doc.LayerAt(2)->IsEdited());
    doc.SetActive(2);  // the same layer again still recounts
    EXPECT_FALSE(doc.LayerAt(2)->IsEdited());

    CDidudEngine empty(&align, &system);
    empty.Initialize(8, 8);
    // With no layers there is nothing to clamp to, so the active index ends at -1.
    empty.SetActive(0);
    EXPECT_EQ(empty.ActiveIndex(), -1);
}

TEST_F(DocumentTest, SixteenSelectionsAtMost) {
    int index = -1;
    for (int i = 0; i < kMaxSelects; ++i) {
        ASSERT_NE(doc.AddSelect8(&index), nullptr) << i;
        EXPECT_EQ(index, i);
    }
    // At the limit the call returns null and must not touch the index.
    index = 99;
    EXPECT_EQ(doc.AddSelect8(&index), nullptr);
    EXPECT_EQ(index, 99);
}

TEST_F(DocumentTest, CopyPropGivesBlankLayersAndTheSourceProperties) {
    CDidudEngine source(&align, &system);
    test::BuildStack(source, {{kLayer32, 1, -1}, {kLayer8, 2, -1}, {kLayerFolder, 3, -1}, {kLayer1, 4, 3},
                              {kLayer32, 5, -1}});
    source.SetDpi(350);
    source.bgColor = Bpp32(0xFF102030);
    source.guides.push_back({1, 12.5});
    source.comicGuide = true;
    source.name = u"Page";

    doc.Initialize(8, 8, kLayer32);
    // CopyProp makes as many layers as the source has, but each is a blank 32-bit one with id 0,
    // even where the source has a folder, and belongs to this document rather than to the source.
    // The later Copy brings the real types, ids and parents.
    doc.CopyProp(source);
    EXPECT_EQ(doc.width, test::kDocSide);
    EXPECT_EQ(doc.Dpi(), 350);
    EXPECT_EQ(doc.bgColor, Bpp32(0xFF102030));
    EXPECT_EQ(doc.guides, source.guides);
    EXPECT_TRUE(doc.comicGuide);
    EXPECT_EQ(doc.name, u"Page");
    ASSERT_EQ(doc.layers.count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(doc.LayerAt(i)->engine, &doc);
        EXPECT_EQ(doc.LayerAt(i)->id, 0);
        EXPECT_EQ(doc.LayerAt(i)->type, kLayer32);
    }
    EXPECT_EQ(doc.selects.count, 1);

    doc.Copy(source);
    EXPECT_EQ(test::Ids(doc), test::Ids(source));
    EXPECT_EQ(test::Parents(doc), test::Parents(source));
    EXPECT_EQ(doc.LayerAt(1)->type, kLayer8);
}

TEST_F(DocumentTest, SetImageMakesOneLayerHoldingTheImage) {
    CImageTile8 image;
    image.Resize(300, 200);
    // Tiles are 128 pixels on a side, so pixel (5, 6) of tile (1, 1) is image pixel (133, 134). As
    // the single pixel of value 200 it gives that histogram entry a count of 1.
    image.TileAlloc(1, 1)->PixelSet(5, 6, TBpp8{200});
    ASSERT_TRUE(doc.SetImage(image));
    EXPECT_EQ(doc.width, 300);
    ASSERT_EQ(doc.layers.count, 1);
    EXPECT_EQ(doc.LayerAt(0)->type, kLayer8);
    EXPECT_EQ(doc.LayerAt(0)->image8.PixelGet(133, 134).c, 200);
    EXPECT_EQ(doc.LayerAt(0)->histAll[200], 1u);

    CImage32 plain;
    plain.Resize(40, 30);
    plain.Fill(Bpp32(0xFF00FF00));
    ASSERT_TRUE(doc.SetImage(plain));
    EXPECT_EQ(doc.LayerAt(0)->type, kLayer32);
    EXPECT_EQ(doc.LayerAt(0)->image32.PixelGet(39, 29), Bpp32(0xFF00FF00));
}

TEST_F(DocumentTest, SizeOfAnUntouchedDocumentCountsOnlyImageAreas) {
    doc.Initialize(400, 300, kLayer32);
    int index = 0;
    doc.AddLayer8(&index, false);
    doc.AddLayerFolder(&index, false);
    doc.preview->Resize(50, 40);
    // At 4 bytes a pixel this is 8000 for the 50 x 40 preview set above and 30000 for a small
    // preview with a quarter of the canvas's sides. A layer's 100 below is 4 for its view cache
    // plus 24 * 4 for its buffers.
    const int64_t previews = 50 * 4 * 40 + 100 * 4 * 75;
    // Each layer: a 1 x 1 view cache and its 24 compositing buffers at 1 x 1, counted before the first
    // rendering makes them.
    EXPECT_EQ(doc.Size(), previews + 3 * 100);

    doc.LayerAt(0)->image32.TileAlloc(0, 0);
    doc.copy8.TileAlloc(1, 1);
    doc.SelectAt(0)->mask.TileAlloc(0, 0);
    // Allocated tiles alone add to the images' share: 128 * 128 * 4 = 65536 for the 32-bit tile
    // and 16384 for each 8-bit one.
    EXPECT_EQ(doc.Size(), previews + 3 * 100 + 65536 + 16384 + 16384);

    // A rendering that makes one slot's buffers of a layer changes nothing until it grows them; a layer of
    // no document counts them the same.
    ASSERT_NE(doc.LayerAt(1)->FolderBuffer(3), nullptr);
    EXPECT_EQ(doc.Size(), previews + 3 * 100 + 65536 + 16384 + 16384);
    CDidudLayer loose;
    EXPECT_EQ(loose.Size(), 100);
}

TEST_F(DocumentTest, LargestLayerReportsItsTrueSize) {
    doc.Initialize(kCanvasMaxSide, kCanvasMaxSide, kLayer32);
    CDidudLayer* layer = doc.LayerAt(0);
    ASSERT_EQ(layer->image32.TileCount(), 256 * 256);
    for (int c = 0; c < 256; ++c) layer->image32.TileAlloc(c, 255);
    // A view cache over the whole canvas alone passes 4 GiB; pixels are never touched.
    ASSERT_TRUE(layer->vectorCache.Resize(kCanvasMaxSide, kCanvasMaxSide));
    // The first factor is widened to 64 bits because the product would not fit in a 32-bit int.
    const int64_t expected = 256 * kTileBytes32 + int64_t{kCanvasMaxSide} * 4 * kCanvasMaxSide + 24 * 4;
    EXPECT_EQ(layer->Size(), expected);
    EXPECT_GT(layer->Size(), int64_t{1} << 32);
    EXPECT_EQ(layer->SizeView(), 256 * 64);
}

}  // namespace
}  // namespace vuvo
