/*
 * Checks one layer record at a time: its defaults, the tables between numbers and names, the
 * setters that limit their input, the vector object list and copying from another layer. Most
 * tests use a layer that stands alone, with a null engine. Those about compositor buffers and
 * copied vector objects also build a document, which takes the addresses of an align and a system
 * object declared before it. Layers are often retagged by assigning type directly, so a test sets
 * the type before calling anything that depends on it.
 */
#include <gtest/gtest.h>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/settings/system.h"

namespace vuvo {
namespace {

TEST(LayerRecordTest, Defaults) {
    CDidudLayer layer;
    EXPECT_EQ(layer.type, kLayer32);
    EXPECT_EQ(layer.mode, kModeNormal);
    EXPECT_TRUE(layer.visible);
    EXPECT_EQ(layer.alpha, 255);
    EXPECT_EQ(layer.color, Bpp32(0xFF000000));
    EXPECT_FALSE(layer.draft || layer.locked || layer.clipping || layer.protectAlpha || layer.masking);
    EXPECT_EQ(layer.ofsx, 0);
    EXPECT_EQ(layer.effect, 0);
    EXPECT_EQ(layer.wcEdgePx, 3);
    EXPECT_EQ(layer.wcEdgeAlpha, 255);
    EXPECT_EQ(layer.halftoneType, 0);
    EXPECT_EQ(layer.halftoneLine, 60);
    EXPECT_EQ(layer.halftoneDensityType, 0);
    EXPECT_EQ(layer.halftoneDensityValue, 10);
    EXPECT_EQ(layer.aa, 0);
    EXPECT_TRUE(layer.name.empty());
    EXPECT_EQ(layer.id, 0);
    // Ids start at 0, so no group and no parent are written as -1.
    EXPECT_EQ(layer.group, -1);
    EXPECT_EQ(layer.parentId, -1);
    EXPECT_TRUE(layer.folderOpen);
    // The image has no extent before Initialize, yet layerWidth and layerHeight already hold 1, so
    // the two sizes are not interchangeable on a fresh layer.
    EXPECT_EQ(layer.Width(), 0);
    EXPECT_EQ(layer.layerWidth, 1);
    EXPECT_EQ(layer.layerHeight, 1);
    EXPECT_EQ(layer.engine, nullptr);
}

// Clip is merge less 31 in each row except mul and add, where 38 pairs with 8 and 39 with 7, so
// neither column can be computed from the other. Modes outside 0 to 17, here 18 and -1, fall back
// to the operations of normal and have an empty name.
TEST(LayerRecordTest, BlendModeTables) {
    const struct {
        int32_t mode;
        TBltType merge, clip;
        const char* name;
    } cases[] = {
        {0, 37, 6, "through"},      {1, 37, 6, "normal"},     {2, 38, 8, "mul"},        {3, 39, 7, "add"},
        {4, 42, 11, "inverse"},     {5, 40, 9, "overlay"},    {6, 41, 10, "screen"},    {7, 43, 12, "light"},
        {8, 44, 13, "dark"},        {9, 45, 14, "diff"},      {10, 46, 15, "dodge"},    {11, 47, 16, "burn"},
        {12, 48, 17, "softlight"},  {13, 49, 18, "hardlight"}, {14, 50, 19, "hue"},     {15, 51, 20, "saturation"},
        {16, 52, 21, "color"},      {17, 53, 22, "luminosity"}, {18, 37, 6, ""},        {-1, 37, 6, ""},
    };
    CDidudLayer layer;
    for (const auto& c : cases) {
        layer.mode = c.mode;
        EXPECT_EQ(layer.MergeOp(), c.merge) << c.mode;
        EXPECT_EQ(layer.ClipOp(), c.clip) << c.mode;
        EXPECT_EQ(LayerModeName(c.mode), c.name) << c.mode;
        int32_t back = -1;
        // An empty name must not be turned back into a mode, so the rows without a name expect
        // false and leave the value of back unchecked.
        EXPECT_EQ(LayerModeFromName(c.name, &back), *c.name != 0) << c.mode;
        if (*c.name) {
            EXPECT_EQ(back, c.mode);
        }
    }
}

TEST(LayerRecordTest, TypeNamesRoundTrip) {
    for (int32_t type : {kLayer1, kLayer8, kLayer32, kLayerVector, kLayerText, kLayerFolder}) {
        int32_t back = -1;
        ASSERT_TRUE(LayerTypeFromName(LayerTypeName(type), &back));
        EXPECT_EQ(back, type);
    }
    // The number 3 lies among the layer types but belongs to none, and gets an empty name instead
    // of a neighbour's.
    EXPECT_TRUE(LayerTypeName(3).empty());
}

TEST(LayerRecordTest, EffectAndHalftoneSetters) {
    CDidudLayer layer;
    // The edge width is held to 1 through 10: 0 is raised to 1 and 15 is cut to 10. The effect
    // type below is stored as given, even when it is not the one EffectTypeWc asks about.
    layer.SetEffectWcPixel(0);
    EXPECT_EQ(layer.wcEdgePx, 1);
    layer.SetEffectWcPixel(15);
    EXPECT_EQ(layer.wcEdgePx, 10);
    layer.SetEffectType(7);
    EXPECT_EQ(layer.effect, 7);
    EXPECT_FALSE(layer.EffectTypeWc());

    layer.SetHalftone(kHalftoneCircle, 2, false);  // a 32-bit layer has no screen
    EXPECT_EQ(layer.halftoneType, 0);

    layer.Initialize(300, 200);
    // The type has to change before SetHalftone, which ignored the same call on the 32-bit layer
    // above.
    layer.type = kLayer8;
    layer.SetHalftone(kHalftoneCircle, 2, false);
    EXPECT_EQ(layer.halftoneType, kHalftoneCircle);
    // The 2 asked for is raised to 5.
    EXPECT_EQ(layer.halftoneLine, 5);
    EXPECT_EQ(layer.halftone.DitherPixel(0, 0, 255).c, 0xFF);
    layer.SetHalftone(kHalftoneNone, 60, false);
    // With the screen off, image1 still has the layer's full width, and a middle value of 128
    // dithers to 0.
    EXPECT_EQ(layer.image1.width, 300);
    EXPECT_EQ(layer.halftone.DitherPixel(0, 0, 128).c, 0);
}

// The compositor's per-thread buffers and flags are the document's, reached through the layer; a layer
// keeps them while it stays in the document (an undo restores it in place).
TEST(LayerRecordTest, ThreadSlotsLiveWithTheDocumentsCompositor) {
    CDidudLayer alone;
    EXPECT_EQ(alone.FolderBuffer(0), nullptr) << "a layer outside a document has none";
    // Without a document there is nowhere to keep the flag, so the write is dropped and the read
    // gives false.
    alone.SetFirstFolder(true, 0);
    EXPECT_FALSE(alone.FirstFolder(0));

    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc(&align, &system);
    ASSERT_TRUE(doc.Initialize(64, 64, kLayer32));
    CDidudLayer& layer = *doc.LayerAt(0);
    // Slots run from 0 to 11. For buffers an index past the end gives null, while a negative one
    // is taken as slot 0.
    EXPECT_EQ(layer.FolderBuffer(12), nullptr);
    EXPECT_EQ(layer.ClipBuffer(12), nullptr);
    EXPECT_EQ(layer.DirtyRect(12), nullptr);
    EXPECT_EQ(layer.FolderBuffer(-3), layer.FolderBuffer(0));
    ASSERT_NE(layer.ClipBuffer(11), nullptr);
    EXPECT_NE(layer.ClipBuffer(11), layer.ClipBuffer(10));
    EXPECT_NE(layer.ClipBuffer(3), layer.FolderBuffer(3));
    // The flags treat a high index differently from the buffers: 12 is taken as slot 0, as -1 is,
    // so the value written through 12 is read back from 0.
    layer.SetFirstFolder(true, 12);
    EXPECT_TRUE(layer.FirstFolder(0));
    EXPECT_TRUE(layer.FirstFolder(-1));
    layer.SetFirstClip(true, 5);
    EXPECT_TRUE(layer.FirstClip(5));
    EXPECT_FALSE(layer.FirstClip(4));

    // Buffers count in the layer's memory.
    CImage32* kept = layer.ClipBuffer(2);
    const int64_t before = layer.Size();
    ASSERT_TRUE(layer.FolderBuffer(2)->Resize(100, 50));
    // The 1 x 1 buffer gives up its 4 bytes and the new one adds 100 * 50 * 4 = 20000.
    EXPECT_EQ(layer.Size(), before - 4 + 100 * 50 * 4) << "the 1 x 1 buffer grew";

    // Layers deleted drop their buffers at the next rendering of that slot, and the layers kept keep theirs.
    for (int k = 0; k < 6; ++k) {
        int index = 0;
        ASSERT_NE(doc.AddLayer32(&index, false), nullptr);
        ASSERT_NE(doc.LayerAt(index)->FolderBuffer(2), nullptr);
        doc.RemoveLayer(index);
    }
    doc.InitFirstFolder(2);
    // The pointer is compared, not the contents: the remaining layer must keep the same buffer
    // object. The unchanged size shows that its enlarged folder buffer survived as well.
    EXPECT_EQ(doc.LayerAt(0)->ClipBuffer(2), kept);
    EXPECT_EQ(doc.LayerAt(0)->Size(), before - 4 + 100 * 50 * 4);
}

// The two questions differ: Movable accepts content held in a fill value, PixelExists needs an
// allocated tile. Folders and text layers answer yes to both with nothing in them, and a vector
// layer is movable once it holds a suitable object.
TEST(LayerRecordTest, MovableAndPixelExists) {
    CDidudLayer layer;
    layer.Initialize(256, 256);
    EXPECT_FALSE(layer.Movable());
    EXPECT_FALSE(layer.PixelExists());
    layer.image32.SetFillValue(1, 1, Bpp32(0x80FFFFFF));  // content only in a fill value
    EXPECT_TRUE(layer.Movable());
    EXPECT_FALSE(layer.PixelExists());
    layer.image32.TileAlloc(0, 0);
    EXPECT_TRUE(layer.PixelExists());
    layer.locked = true;
    EXPECT_FALSE(layer.Movable());

    CDidudLayer folder, text, vector;
    folder.type = kLayerFolder;
    text.type = kLayerText;
    vector.type = kLayerVector;
    EXPECT_TRUE(folder.Movable() && folder.PixelExists());
    EXPECT_TRUE(text.Movable() && text.PixelExists());
    EXPECT_FALSE(vector.Movable());
    vector.vectors.add();
    EXPECT_TRUE(vector.Movable());  // the new object is selected, visible and movable
    EXPECT_FALSE(vector.PixelExists());
}

// A vector layer of n plain objects, kinds 0, 1, 2...
void FillVectors(CDidudLayer& layer, int n) {
    // The cast below relies on add() creating a CPlainVectorObject. Kinds count up from 0, so a
    // test can recognise an object after its index has changed.
    layer.type = kLayerVector;
    for (int i = 0; i < n; ++i)
        static_cast<CPlainVectorObject*>(layer.vectors.add()->object.get())->kind = i;
}

TEST(LayerRecordTest, VectorListOperations) {
    CDidudLayer layer;
    FillVectors(layer, 0);
    EXPECT_EQ(layer.VectorAddIndex(), 0);

    FillVectors(layer, 3);
    // A new object goes just above the topmost selected one: 0 selected gives index 1, 0 and 2
    // selected give index 3. An empty list gives 0.
    layer.VectorSelect({0});
    EXPECT_EQ(layer.vectors.current, 0);
    EXPECT_EQ(layer.VectorAddIndex(), 1);
    layer.VectorSelect({0, 2});
    EXPECT_EQ(layer.VectorAddIndex(), 3);
    int32_t kind = -1;
    // Two selected objects have no single type to report.
    EXPECT_FALSE(layer.SelectedVectorType(&kind));
    // Index 99 is outside the list and is ignored, which leaves exactly one object selected.
    layer.VectorSelect({2, 99});
    EXPECT_TRUE(layer.SelectedVectorType(&kind));
    EXPECT_EQ(kind, 2);

    CPlainVectorObject stranger;
    // A pointer that is not in the list is skipped, so only the object of kind 1 goes. The
    // selection flags must shrink in step: the object of kind 2 moves from index 2 to 1 and is
    // still selected for the next delete.
    layer.VectorDelete(std::vector<CVectorObject*>{&stranger, layer.Vector(1)});
    ASSERT_EQ(layer.VectorNum(), 2);
    EXPECT_EQ(layer.vectors.flags.count, 2);
    EXPECT_EQ(layer.Vector(1)->Kind(), 2);
    layer.VectorDelete();  // the selected one (kind 2)
    ASSERT_EQ(layer.VectorNum(), 1);
    EXPECT_EQ(layer.Vector(0)->Kind(), 0);
}

TEST(LayerRecordTest, CopyPropOfVectorLayerCopiesObjectsAndSelection) {
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc(&align, &system);
    CDidudLayer source;
    FillVectors(source, 5);
    source.VectorSelect({1, 3});
    source.SetVectorCount(9);

    CDidudLayer copy;
    copy.SetVectorCount(2);
    // The objects are cloned, not shared, and the clones take the document passed here as parent,
    // although the source belongs to none. The vector count is left out: the copy keeps its own 2,
    // not the 9 of the source.
    copy.CopyProp(&source, &doc);
    ASSERT_EQ(copy.VectorNum(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(copy.Vector(i)->Kind(), i);
        EXPECT_NE(copy.Vector(i), source.Vector(i));
        EXPECT_EQ(static_cast<CPlainVectorObject*>(copy.Vector(i))->parent, &doc);
        EXPECT_EQ(copy.vectors.selected(i), i == 1 || i == 3) << i;
    }
    EXPECT_EQ(copy.VectorCount(), 2);
}

TEST(LayerRecordTest, CopyOfScreenedLayerRebuildsTheScreen) {
    CDidudLayer source;
    source.Initialize(200, 130);
    source.type = kLayer8;
    source.SetHalftone(kHalftoneXLine, 30, true);
    // Tiles are 128 pixels wide, so tile (1, 0) starts at x = 128 and holds the pixel (150, 10)
    // read below.
    source.image8.TileAlloc(1, 0)->Fill(TBpp8{90});
    // The source is marked edited so that the check on the copy shows the mark does not travel.
    source.Edit();

    CDidudLayer copy;
    copy.Copy(&source, nullptr);
    EXPECT_EQ(copy.type, kLayer8);
    EXPECT_EQ(copy.image8.PixelGet(150, 10).c, 90);
    EXPECT_NE(copy.image8.Tile(1, 0), source.image8.Tile(1, 0));
    EXPECT_EQ(copy.image1.width, 200);
    // The screen is compared by its output over a stretch of one row, which fails if the copy was
    // rebuilt with another type or line count.
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(copy.halftone.DitherPixel(x, 3, 100).c, source.halftone.DitherPixel(x, 3, 100).c);
    EXPECT_FALSE(copy.IsEdited());
    EXPECT_EQ(copy.histAll[90], 72u * 128u);  // the 72 columns of the tile inside the image
}

}  // namespace
}  // namespace vuvo
