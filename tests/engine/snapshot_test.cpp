/*
 * Checks the packed copies of layers and documents that undo relies on. Here Inflate stores a
 * layer or document into a snapshot and Deflate restores it, so the names run opposite to their
 * use in compression. The tests change or replace the target between the two calls, so that a
 * correct result can only come from the snapshot. The last test makes image allocations fail one
 * after another, to show that a restore reports success only when the picture is whole.
 */
#include "engine/undo/snapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/image/image_alloc.h"
#include "engine/settings/system.h"
#include "tiles/tile/image_tile.h"
#include "stack_builder.h"

namespace vuvo {
namespace {

class SnapshotTest : public ::testing::Test {
protected:
    // The document holds the addresses of these two, so they are declared before it and destroyed
    // after it.
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    test::ScopedLanguage english{kLanguageEnglish};
};

TEST_F(SnapshotTest, LayerOfEachKindRoundTripsWithProperties) {
    ASSERT_TRUE(doc.Initialize(300, 200, kLayer32));
    int index = 0;
    CDidudLayer* l32 = doc.ActiveLayer();
    l32->image32.TileAlloc(1, 1)->PixelSetNC(3, 4, Bpp32(0xFF123456));
    l32->alpha = 77;
    CDidudLayer* l8 = doc.AddLayer8(&index, false);
    // Tile 2, 0 is given a uniform value while tile 0, 1 gets real pixels, so both ways of holding
    // a tile pass through the snapshot.
    l8->image8.SetFillValue(2, 0, Bpp8(90));
    l8->image8.TileAlloc(0, 1)->PixelSetNC(1, 1, Bpp8(200));
    CDidudLayer* l1 = doc.AddLayer1(&index, false);
    l1->image1.TileAlloc(0, 0)->PixelSetNC(7, 7, Bpp1(1));
    l1->name = u"Ink";

    for (CDidudLayer* layer : {l32, l8, l1}) {
        CDidudLayerPacked snap;
        ASSERT_TRUE(snap.Inflate(layer, &doc));
        EXPECT_GT(snap.Size(), 0u);
        CDidudLayer other;
        other.engine = &doc;
        // The target starts small and of no matching size, so the restore has to resize it to 300
        // x 200 as well as fill it.
        other.Initialize(10, 10);
        ASSERT_TRUE(snap.Deflate(&other, &doc));
        EXPECT_EQ(other.type, layer->type) << "restoring turns the layer into the stored kind";
        EXPECT_EQ(other.Width(), 300);
        EXPECT_EQ(other.Height(), 200);
        EXPECT_EQ(other.name, layer->name);
        EXPECT_EQ(other.alpha, layer->alpha);
        for (int y = 0; y < 200; y += 3)
            for (int x = 0; x < 300; x += 3) {
                // All three images are compared for each layer, so content that ended up in the
                // image of the wrong kind would show.
                ASSERT_EQ(other.image32.PixelGet(x, y), layer->image32.PixelGet(x, y));
                ASSERT_EQ(other.image8.PixelGet(x, y), layer->image8.PixelGet(x, y));
                ASSERT_EQ(other.image1.PixelGet(x, y), layer->image1.PixelGet(x, y));
            }
        // The grid above visits multiples of 3 and misses the single pixels set earlier, so they
        // are read here. Tiles are 128 pixels wide: pixel 1, 1 of tile 0, 1 is 1, 129, and pixel
        // 3, 4 of tile 1, 1 is 131, 132.
        EXPECT_EQ(other.image8.PixelGet(1, 129), layer->image8.PixelGet(1, 129));
        EXPECT_EQ(other.image1.PixelGet(7, 7), layer->image1.PixelGet(7, 7));
        EXPECT_EQ(other.image32.PixelGet(131, 132), layer->image32.PixelGet(131, 132));
    }
}

TEST_F(SnapshotTest, MaterialsTravelWithTheLayer) {
    ASSERT_TRUE(doc.Initialize(100, 100, kLayer32));
    CDidudLayer* layer = doc.ActiveLayer();
    layer->materials = std::make_unique<CDidudLayerOverlay>();
    layer->materials->Resize(100, 100);
    CImage32 pic;
    pic.Resize(4, 4);
    pic.Fill(Bpp32(0xFF00FF00));
    CDidudLayerOverlayProp prop;
    prop.x = prop.y = 50;
    ASSERT_TRUE(layer->materials->AddImg(pic, prop, true));

    CDidudLayerPacked snap;
    ASSERT_TRUE(snap.Inflate(layer, &doc));
    // One 32-bit tile takes 128 * 128 * 4 = 65536 bytes, even for a picture of 4 x 4.
    EXPECT_GE(snap.Size(), uint64_t(65536)) << "the picture's tile is counted";
    layer->materials.reset();
    ASSERT_TRUE(snap.Deflate(layer, &doc));
    ASSERT_NE(layer->materials, nullptr);
    EXPECT_EQ(layer->materials->image.PixelGet(50, 50), Bpp32(0xFF00FF00));

    CDidudLayerPacked plain;
    layer->materials.reset();
    ASSERT_TRUE(plain.Inflate(layer, &doc));
    // An overlay is put on after the snapshot was taken, so the restore must remove it and not
    // merely leave the layer alone.
    layer->materials = std::make_unique<CDidudLayerOverlay>();
    ASSERT_TRUE(plain.Deflate(layer, &doc));
    EXPECT_EQ(layer->materials, nullptr) << "a layer stored without materials loses them";
}

TEST_F(SnapshotTest, DocumentAndRangeRestore) {
    ASSERT_TRUE(doc.Initialize(200, 150, kLayer32));
    int index = 0;
    doc.AddLayer8(&index, false)->image8.Fill(Bpp8(40));
    doc.AddLayer1(&index, false);
    doc.SetActive(1);
    CDidudSelect* sel = doc.ActiveSelect();
    sel->mask.TileAlloc(0, 0)->PixelSetNC(2, 2, Bpp8(255));
    sel->selectType = kSelectShape;

    CDidudEnginePacked whole;
    ASSERT_TRUE(whole.Inflate(&doc));
    EXPECT_EQ(whole.count, 3);
    EXPECT_EQ(whole.activeLayer, 1);
    const uint64_t wholeSize = whole.Size();
    EXPECT_GT(wholeSize, 0u);

    CDidudEnginePacked range;
    // The range takes in layers 1 and 2, the 8-bit and the 1-bit one, and leaves out the 32-bit
    // layer at 0.
    ASSERT_TRUE(range.InflateRange(&doc, 1, 2));
    EXPECT_EQ(range.count, 2);
    EXPECT_GT(range.Size(), 0u) << "a range has a size although it holds no selection";

    // Starting again at 20 x 20 throws away layers, size and selection, so the restore has to
    // bring back each of them.
    doc.Initialize(20, 20, kLayer32);
    ASSERT_TRUE(whole.Deflate(&doc));
    EXPECT_EQ(doc.width, 200);
    ASSERT_EQ(doc.layers.count, 3);
    EXPECT_EQ(doc.LayerAt(1)->type, kLayer8);
    EXPECT_EQ(doc.LayerAt(1)->image8.PixelGet(199, 149), Bpp8(40));
    EXPECT_EQ(doc.ActiveIndex(), 1);
    EXPECT_EQ(doc.ActiveSelect()->mask.PixelGet(2, 2), Bpp8(255));
    EXPECT_EQ(doc.ActiveSelect()->selectType, kSelectShape);

    doc.LayerAt(1)->image8.Clear();
    // The stored layers go back over those at index 1 and 2 and are not inserted, which is why the
    // count stays at 3.
    ASSERT_TRUE(range.DeflateRange(&doc, 1));
    EXPECT_EQ(doc.LayerAt(1)->image8.PixelGet(5, 5), Bpp8(40));
    EXPECT_EQ(doc.layers.count, 3);

    CDidudEnginePacked empty;
    ASSERT_TRUE(empty.Deflate(&doc)) << "an empty snapshot changes nothing";
    EXPECT_EQ(doc.width, 200);
    EXPECT_EQ(empty.Size(), 0u);
}

// Restoring sizes the layer (and the document's selection) before it unpacks into them. Wherever the tiled
// images' tables fail to allocate, the restore must answer false; when it answers true the restored
// picture is the stored one, never an image left empty by a failed sizing.
TEST_F(SnapshotTest, RestoresWhoseSizingFailsAnswerFalse) {
    ASSERT_TRUE(doc.Initialize(300, 200, kLayer32));
    CDidudLayer* source = doc.ActiveLayer();
    source->image32.TileAlloc(2, 1)->PixelSetNC(5, 6, Bpp32(0xFF123456));
    CDidudSelect* sel = doc.ActiveSelect();
    sel->mask.TileAlloc(1, 0)->PixelSetNC(3, 3, Bpp8(255));
    sel->selectType = kSelectShape;
    CDidudLayerPacked layerSnap;
    ASSERT_TRUE(layerSnap.Inflate(source, &doc));
    CDidudEnginePacked docSnap;
    ASSERT_TRUE(docSnap.Inflate(&doc));

    struct Case {
        const char* what;
        std::function<bool(CDidudEngine*)> restore;
        std::function<bool(const CDidudEngine&)> whole;
    };
    const Case cases[] = {
        {"layer",
         [&](CDidudEngine* into) { return layerSnap.Deflate(into->ActiveLayer(), into); },
         [](const CDidudEngine& d) {
             const CDidudLayer* l = d.ActiveLayer();
             // Pixel 5, 6 of tile 2, 1 lies at 2 * 128 + 5 = 261 and 128 + 6 = 134. The mask pixel
             // 3, 3 of tile 1, 0 is likewise read at 131, 3.
             return l->Width() == 300 && l->image32.PixelGet(261, 134) == Bpp32(0xFF123456);
         }},
        {"document",
         [&](CDidudEngine* into) { return docSnap.Deflate(into); },
         [](const CDidudEngine& d) {
             const CDidudSelect* s = d.ActiveSelect();
             return d.ActiveLayer()->image32.PixelGet(261, 134) == Bpp32(0xFF123456) && s != nullptr &&
                    s->mask.width == 300 && s->mask.PixelGet(131, 3) == Bpp8(255);
         }},
    };
    for (const Case& c : cases) {
        int failures = 0;
        for (int skip = 0; skip < 400; ++skip) {
            SCOPED_TRACE(std::string(c.what) + ", allocation " + std::to_string(skip) + " fails");
            // Each round gets a new, smaller document, so the restore must allocate for the larger
            // size and no leftovers of an earlier round can pass for restored content.
            CDidudEngine target{&align, &system};
            ASSERT_TRUE(target.Initialize(40, 30, kLayer32));
            // The failure is switched on after the target is set up and off again before the
            // pixels are read, so it can strike only inside the restore.
            FailImageTileAllocationForTesting(skip);
            const bool ok = c.restore(&target);
            FailImageTileAllocationForTesting(-1);
            ResetImageMallocForTesting();
            // Both answers are acceptable here: a true one obliges the picture to be complete, and
            // a false one is counted.
            if (ok)
                EXPECT_TRUE(c.whole(target)) << "a restore answered success with its images unmade";
            else
                ++failures;
        }
        // Without at least one failed restore the loop would have proved nothing, for instance if
        // the injection no longer reached these allocations.
        EXPECT_GT(failures, 0) << c.what << ": no injected failure reached the restore";
    }
}

}  // namespace
}  // namespace vuvo
