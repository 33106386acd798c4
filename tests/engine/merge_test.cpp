/*
 * Checks merging a layer into the one below and flattening a folder into a single layer. The
 * fixture builds a small stack, a test sets the layers' properties and paints a few pixels, and
 * the merge result is read from the lower layer or from the flat layer that replaced the folder. A
 * successful merge removes the upper layer, so after it only the lower pointer may be followed; a
 * refused one must leave the stack as it was. The questions whether a merge is allowed look at the
 * active layer, so the active index matters as much as the order of the stack.
 */
#include <gtest/gtest.h>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "stack_builder.h"

namespace vuvo {
namespace {

constexpr TBpp32 kMergeRed = Bpp32(0xFFFF0000);
constexpr TBpp32 kBlue = Bpp32(0xFF0000FF);

class MergeTest : public ::testing::Test {
protected:
    // A 256 x 256 document with a lower and an upper layer of the types; the upper one is active.
    void Start(int32_t lowerType, int32_t upperType) {
        // Starts the document over, so a test can call this repeatedly in a loop. Layer pointers
        // from an earlier round must not be used afterwards; both members are set again here.
        doc.Initialize(256, 256, lowerType);
        lower = doc.ActiveLayer();
        lower->id = 1;
        int index = 0;
        switch (upperType) {
            case kLayer8: upper = doc.AddLayer8(&index, false); break;
            case kLayer1: upper = doc.AddLayer1(&index, false); break;
            case kLayerText: upper = doc.AddLayerText(&index, false); break;
            case kLayerVector: upper = doc.AddLayerVector(&index, false); break;
            case kLayerFolder: upper = doc.AddLayerFolder(&index, false); break;
            default: upper = doc.AddLayer32(&index, false); break;
        }
        // ASSERT leaves only this function, not the test that called it. The index check matters
        // because the merge questions are asked of the active layer.
        ASSERT_EQ(doc.ActiveIndex(), 1);
    }
    // Paints straight into a tile image, with the operation left at its initial value. The caller
    // picks the image that belongs to the layer's type.
    template <class T, class P>
    static void Put(T& image, int x, int y, int w, int h, P v) {
        CFillInfo<P> info;
        info.color = v;
        image.Fill(&info, x, y, w, h);
    }

    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    // Both point into doc, which owns the layers. After a successful CombineLower, upper no longer
    // refers to a layer in the stack.
    CDidudLayer* lower = nullptr;
    CDidudLayer* upper = nullptr;
    test::ScopedLanguage english{kLanguageEnglish};
};

// Each row starts a new pair and changes modes and clipping before asking, so no row depends on
// the one before.
TEST_F(MergeTest, WhichPairsMayMergeDown) {
    struct Case {
        int32_t upperType, lowerType;
        int32_t upperMode, lowerMode;
        bool upperClips, lowerClips;
        bool want;
    };
    // A 32-bit lower layer accepts 32-, 8- and 1-bit layers in the modes listed. An 8- or 1-bit
    // lower layer accepts just its own kind here, and the 8-bit rows show that a blend mode or
    // clipping on the upper layer is enough to refuse it. Text, vector and folder layers are
    // refused as the upper layer.
    const Case cases[] = {
        {kLayer32, kLayer32, kModeMultiply, kModeNormal, false, false, true},
        {kLayer32, kLayer8, kModeNormal, kModeNormal, false, false, false},
        {kLayer32, kLayer1, kModeNormal, kModeNormal, false, false, false},
        {kLayer8, kLayer1, kModeNormal, kModeNormal, false, false, false},
        {kLayer8, kLayer8, kModeNormal, kModeNormal, false, false, true},
        {kLayer8, kLayer8, kModeScreen, kModeNormal, false, false, false},
        {kLayer8, kLayer32, kModeScreen, kModeNormal, true, false, true},
        {kLayer8, kLayer8, kModeNormal, kModeNormal, true, false, false},
        {kLayer1, kLayer8, kModeMultiply, kModeNormal, false, false, false},
        {kLayer1, kLayer32, kModeMultiply, kModeNormal, false, false, true},
        {kLayer1, kLayer1, kModeNormal, kModeNormal, false, false, true},
        // A clipped layer onto a clipped layer: no; onto its unclipped base: yes.
        {kLayer32, kLayer32, kModeNormal, kModeNormal, true, true, false},
        {kLayer32, kLayer32, kModeNormal, kModeNormal, true, false, true},
        {kLayerText, kLayer32, kModeNormal, kModeNormal, false, false, false},
        {kLayerVector, kLayer32, kModeNormal, kModeNormal, false, false, false},
        {kLayerFolder, kLayer32, kModeNormal, kModeNormal, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.upperType << " onto " << c.lowerType << " modes " << c.upperMode << "/"
                                        << c.lowerMode << " clips " << c.upperClips << c.lowerClips);
        Start(c.lowerType, c.upperType);
        upper->mode = c.upperMode;
        lower->mode = c.lowerMode;
        upper->clipping = c.upperClips;
        lower->clipping = c.lowerClips;
        EXPECT_EQ(doc.CanCombineLayer(), c.want);
    }
    // A pair that could merge is now spoiled in one way at a time: the lower layer locked, then
    // the two layers under different parents. The lock is taken off again so that the second
    // refusal is due to the parent.
    Start(kLayer32, kLayer32);
    lower->locked = true;
    EXPECT_FALSE(doc.CanCombineLayer());
    lower->locked = false;
    upper->parentId = 99;
    EXPECT_FALSE(doc.CanCombineLayer());
    // The bottom layer has nothing below it to merge into.
    doc.SetActive(0);
    EXPECT_FALSE(doc.CanCombineLayer());
}

// CombineLower must refuse by itself, without relying on the caller to have asked CanCombineLayer.
// Both the count and the pointer are checked, so a layer that was deleted and replaced would show.
TEST_F(MergeTest, PairsThatCannotBeDrawnAreRefusedAndNothingIsDeleted) {
    struct Case {
        int32_t upperType, lowerType;
    };
    for (const Case& c : {Case{kLayer8, kLayer1}, Case{kLayer32, kLayer8}, Case{kLayer32, kLayer1},
                          Case{kLayerText, kLayer32}, Case{kLayer32, kLayerVector}, Case{kLayerFolder, kLayer32}}) {
        SCOPED_TRACE(testing::Message() << c.upperType << " onto " << c.lowerType);
        Start(c.lowerType, c.upperType);
        Put(upper->image8, 0, 0, 10, 10, Bpp8(200));
        EXPECT_FALSE(doc.CombineLower(1));
        ASSERT_EQ(doc.layers.count, 2);
        EXPECT_EQ(doc.LayerAt(1), upper);
    }
    // A pair that could merge, so the refusals below come from the index alone: 0 has no layer
    // under it, and 2 is past the last index, 1.
    Start(kLayer32, kLayer32);
    EXPECT_FALSE(doc.CombineLower(0));
    EXPECT_FALSE(doc.CombineLower(2));
    EXPECT_EQ(doc.layers.count, 2);
}

// The kinds of the two layers decide how the upper one is drawn. Each block starts a new pair, and
// pixels beside the painted ones are read to show that the merge stays within them.
TEST_F(MergeTest, EachPairOfKindsDrawsItsWay) {
    {
        SCOPED_TRACE("1-bit at half opacity onto 1-bit: the bits at full strength");
        Start(kLayer1, kLayer1);
        // Half opacity cannot be stored in a 1-bit pixel, so the bit is set whole; the lower
        // layer's own bit at (0, 0) has to survive.
        upper->alpha = 128;
        Put(upper->image1, 3, 3, 2, 1, Bpp1(1));
        Put(lower->image1, 0, 0, 1, 1, Bpp1(1));
        ASSERT_TRUE(doc.CombineLower(1));
        EXPECT_EQ(lower->image1.PixelGet(3, 3).c, 1);
        EXPECT_EQ(lower->image1.PixelGet(0, 0).c, 1);
        EXPECT_EQ(lower->image1.PixelGet(5, 3).c, 0);
    }
    {
        SCOPED_TRACE("8-bit onto 8-bit: densities as coverage of full ink, scaled by opacity");
        Start(kLayer8, kLayer8);
        Put(upper->image8, 0, 0, 1, 1, Bpp8(255));
        Put(upper->image8, 1, 0, 1, 1, Bpp8(128));
        // Coverage 128 over a density of 100 must land between 100 and 255: neither replaced by
        // 128's own scale nor saturated. Treated as coverage of full ink it comes to about 100 +
        // 155 x 128 / 255 = 178.
        Put(lower->image8, 1, 0, 1, 1, Bpp8(100));
        ASSERT_TRUE(doc.CombineLower(1));
        EXPECT_EQ(lower->image8.PixelGet(0, 0).c, 255);
        EXPECT_GT(lower->image8.PixelGet(1, 0).c, 100);
        EXPECT_LT(lower->image8.PixelGet(1, 0).c, 255);
        EXPECT_EQ(lower->image8.PixelGet(2, 0).c, 0);
    }
    {
        SCOPED_TRACE("8-bit onto 32-bit: drawn in the upper colour");
        Start(kLayer32, kLayer8);
        upper->color = kMergeRed;
        Put(upper->image8, 0, 0, 1, 1, Bpp8(255));
        ASSERT_TRUE(doc.CombineLower(1));
        EXPECT_EQ(lower->image32.PixelGet(0, 0).c, kMergeRed.c);
        EXPECT_EQ(lower->image32.PixelGet(1, 0).c, 0u);
    }
    {
        SCOPED_TRACE("1-bit onto 8-bit: full density, opacity ignored");
        Start(kLayer8, kLayer1);
        // An opacity of 10 would leave a faint density if it were applied, so a result of 255
        // shows that it is ignored.
        upper->alpha = 10;
        Put(upper->image1, 0, 0, 1, 1, Bpp1(1));
        ASSERT_TRUE(doc.CombineLower(1));
        EXPECT_EQ(lower->image8.PixelGet(0, 0).c, 255);
        EXPECT_EQ(lower->image8.PixelGet(1, 0).c, 0);
    }
    {
        SCOPED_TRACE("1-bit onto 32-bit: drawn in the upper colour at its opacity");
        Start(kLayer32, kLayer1);
        upper->color = kBlue;
        Put(upper->image1, 0, 0, 1, 1, Bpp1(1));
        Put(lower->image32, 0, 0, 2, 1, kMergeRed);
        ASSERT_TRUE(doc.CombineLower(1));
        EXPECT_EQ(lower->image32.PixelGet(0, 0).c, kBlue.c);
        EXPECT_EQ(lower->image32.PixelGet(1, 0).c, kMergeRed.c);
    }
    {
        SCOPED_TRACE("32-bit onto 32-bit through the blend mode");
        Start(kLayer32, kLayer32);
        upper->mode = kModeMultiply;
        // White times 0x80 is 128, with 1 allowed for rounding. Painting over in normal mode would
        // give 128 as well, so this pixel pins the value and not the mode.
        Put(upper->image32, 0, 0, 1, 1, Bpp32(0xFF808080));
        Put(lower->image32, 0, 0, 1, 1, Bpp32(0xFFFFFFFF));
        ASSERT_TRUE(doc.CombineLower(1));
        const TBpp32 p = lower->image32.PixelGet(0, 0);
        EXPECT_EQ(p.A(), 255);
        EXPECT_NEAR(p.R(), 128, 1);
    }
    // These look at the last pair alone: the upper layer is gone, the lower one is active and the
    // document is marked as changed.
    EXPECT_EQ(doc.layers.count, 1);
    EXPECT_EQ(doc.ActiveIndex(), 0);
    EXPECT_TRUE(doc.edited);
}

// Masking and clipping are both on, and masking must win. Were the layer drawn as a clipped one,
// both pixels would keep alpha 255 and each type would fail on one of them.
TEST_F(MergeTest, MaskingDecidesOverClippingAndItsTypeInverts) {
    for (const int maskingType : {0, 1}) {
        SCOPED_TRACE(maskingType);
        Start(kLayer32, kLayer32);
        upper->masking = true;
        upper->clipping = true;
        upper->maskingType = maskingType;
        Put(lower->image32, 0, 0, 2, 1, kMergeRed);
        Put(upper->image32, 0, 0, 1, 1, Bpp32(0xFF000000));
        ASSERT_TRUE(doc.CombineLower(1));
        // Type 0 erases where the mask has ink; type 1 where it has none.
        EXPECT_EQ(lower->image32.PixelGet(0, 0).A(), maskingType == 0 ? 0 : 255);
        EXPECT_EQ(lower->image32.PixelGet(1, 0).A(), maskingType == 0 ? 255 : 0);
    }
}

TEST_F(MergeTest, OffsetsMergeAtTheirDifferenceAndOverhangIsLost) {
    Start(kLayer32, kLayer32);
    // The upper image is 384 wide and starts 128 pixels left of the canvas, so its pixel x lands
    // on x - 128 of the lower image: 130 lands on 2, and 0 falls outside.
    upper->InitializeOnMove(384, 256);
    upper->ofsx = -128;
    Put(upper->image32, 0, 0, 1, 1, kMergeRed);      // canvas -128: outside the lower image
    Put(upper->image32, 130, 5, 1, 1, kBlue);   // canvas 2
    ASSERT_TRUE(doc.CombineLower(1));
    EXPECT_EQ(lower->image32.PixelGet(2, 5).c, kBlue.c);
    // The bounding rectangle of painted pixels must be the single blue one, which shows that the
    // overhanging red pixel was dropped and not moved to the border.
    const NRECT r = lower->image32.AllocatedRectDetail();
    EXPECT_EQ(r, NRECT(2, 5, 1, 1));
}

// If the lower layer has the effect as well, the plain pixels are merged, so an edge is not stored
// in pixels that carry the effect already. If it has none, the edged image is merged instead.
TEST_F(MergeTest, TheWatercolourEdgeIsBakedInOnlyWhenTheLowerLayerLacksIt) {
    for (const bool lowerHasEdge : {false, true}) {
        SCOPED_TRACE(lowerHasEdge);
        Start(kLayer32, kLayer32);
        upper->effect = 1;
        lower->effect = lowerHasEdge ? 1 : 0;
        Put(upper->image32, 0, 0, 1, 1, kMergeRed);
        // Painted by hand in another colour than image32, so the merged pixel tells which of the
        // two images was read.
        Put(upper->wcImage, 0, 0, 1, 1, kBlue);
        ASSERT_TRUE(doc.CombineLower(1));
        EXPECT_EQ(lower->image32.PixelGet(0, 0).c, lowerHasEdge ? kMergeRed.c : kBlue.c);
    }
}

// The base is opaque at x = 0 and empty at x = 1. Red replaces blue on the first and is cut off on
// the second.
TEST_F(MergeTest, AClippedLayerMergesOntoItsBaseWithinTheBaseAlpha) {
    Start(kLayer32, kLayer32);
    upper->clipping = true;
    Put(upper->image32, 0, 0, 2, 1, kMergeRed);
    Put(lower->image32, 0, 0, 1, 1, kBlue);
    ASSERT_TRUE(doc.CombineLower(1));
    EXPECT_EQ(lower->image32.PixelGet(0, 0).c, kMergeRed.c);
    EXPECT_EQ(lower->image32.PixelGet(1, 0).A(), 0);
}

class FolderMergeTest : public MergeTest {
protected:
    // bottom 32-bit layer (id 1), then a folder holding two 32-bit layers; the folder is active.
    void Build(int32_t folderMode) {
        doc.Initialize(256, 256, kLayer32);
        doc.ActiveLayer()->id = 1;
        int index = 0;
        folder = doc.AddLayerFolder(&index, false);
        folder->name = u"Inks";
        folder->mode = folderMode;
        // Passing true puts the new layer inside the active folder, which is why the folder is
        // made active again before the second one is added.
        CDidudLayer* a = doc.AddLayer32(&index, true);
        Put(a->image32, 0, 0, 2, 1, kMergeRed);
        // Looked up by id, because adding a layer can shift the folder to another index.
        doc.SetActive(doc.FindIndexByID(folder->id));
        CDidudLayer* b = doc.AddLayer32(&index, true);
        // Overlaps the red layer at x = 1, so blue there after flattening proves that the folder's
        // layers were drawn in order.
        Put(b->image32, 1, 0, 1, 1, kBlue);
        doc.SetActive(doc.FindIndexByID(folder->id));
        ASSERT_EQ(doc.layers.count, 4);
        // Both layers must belong to the folder, or the flattening tests would run on a stack they
        // do not describe.
        ASSERT_EQ(doc.BelongLayers(doc.ActiveIndex()).size(), 2u);
    }
    CDidudLayer* folder = nullptr;
};

// The flat layer takes the folder's name, place and blend mode. Through has a meaning only for a
// folder, so it turns into Normal, while Multiply is kept. The contents must come out in their own
// colours in both cases.
TEST_F(FolderMergeTest, AFolderBecomesOneNormalLayerInItsPlace) {
    for (const int32_t mode : {kModeThrough, kModeMultiply}) {
        SCOPED_TRACE(mode);
        Build(mode);
        EXPECT_TRUE(doc.CanCombineFolder());
        doc.CombineFolder();
        ASSERT_EQ(doc.layers.count, 2);
        const CDidudLayer* flat = doc.ActiveLayer();
        ASSERT_EQ(doc.ActiveIndex(), 1);
        EXPECT_EQ(flat->type, kLayer32);
        EXPECT_EQ(flat->name, u"Inks");
        EXPECT_EQ(flat->mode, mode == kModeThrough ? kModeNormal : mode);
        EXPECT_EQ(flat->parentId, -1);
        EXPECT_EQ(flat->image32.PixelGet(0, 0).c, kMergeRed.c);
        EXPECT_EQ(flat->image32.PixelGet(1, 0).c, kBlue.c);
        EXPECT_EQ(flat->image32.PixelGet(2, 0).c, 0u);
        EXPECT_EQ(doc.LayerAt(0)->id, 1);
    }
}

// Three refusals in turn: the active layer is no folder, the folder is empty, and the layer list
// is full. After the first and the last, CombineFolder is called all the same and must change
// nothing.
TEST_F(FolderMergeTest, OnlyAFolderWithContentAndRoomForOneMore) {
    Build(kModeThrough);
    doc.SetActive(0);
    EXPECT_FALSE(doc.CanCombineFolder());
    doc.CombineFolder();
    EXPECT_EQ(doc.layers.count, 4);

    int index = 0;
    doc.AddLayerFolder(&index, false);
    EXPECT_FALSE(doc.CanCombineFolder());  // empty

    Build(kModeThrough);
    while (!doc.layers.full()) {
        CDidudLayer* extra = doc.layers.add();
        // Layers taken straight from the list skip the document's own add methods, so the link to
        // the document, the size and a new id are set by hand. The ids must differ from the
        // folder's, or the lookup below could find the wrong layer.
        extra->engine = &doc;
        extra->Initialize(8, 8);
        extra->id = doc.NextLayerID();
    }
    doc.SetActive(doc.FindIndexByID(folder->id));
    EXPECT_FALSE(doc.CanCombineFolder());
    doc.CombineFolder();
    // No room for the flat layer: the folder and its contents stay.
    EXPECT_EQ(doc.layers.count, kMaxLayers);
    // The flat layer needs a free slot while the folder still exists, so a full list must stop the
    // merge before anything is removed.
    EXPECT_EQ(doc.ActiveLayer(), folder);
    EXPECT_EQ(doc.BelongLayers(doc.ActiveIndex()).size(), 2u);
}

}  // namespace
}  // namespace vuvo
