/*
 * Exercises the document's layer stack: adding, duplicating, removing and moving layers, and the
 * questions asked of the tree they form. The stack is a flat list with slot 0 at the bottom; a
 * folder sits directly above the run of its contents, which name it by id in parentId, with -1 for
 * the root. A test builds a stack from rows of type, id and parent, or starts from a one-layer
 * document, chooses the active slot and then acts. Slots shift with each change while ids stay, so
 * results are compared as ids and parents from the bottom up.
 */
#include <gtest/gtest.h>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "stack_builder.h"

namespace vuvo {
namespace {

using test::BuildStack;
using test::Ids;
using test::Parents;

// The engine is handed the addresses of align and system, so both are declared before it and are
// destroyed after it.
class LayerStackTest : public ::testing::Test {
protected:
    CDidudLayer* Add32(bool inFolder) {
        // The value -2 is neither a slot nor the -1 used for none, so an add that never writes the
        // index can be told apart.
        int index = -2;
        CDidudLayer* layer = doc.AddLayer32(&index, inFolder);
        lastIndex = index;
        return layer;
    }

    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    // Default names such as Layer2 are compared as text, which needs a fixed language.
    test::ScopedLanguage english{kLanguageEnglish};
    int lastIndex = -2;
};

TEST_F(LayerStackTest, AddOnOneLayerDocument) {
    doc.Initialize(100, 80, kLayer32);
    // Asking for a folder changes nothing when the active layer lies at the root: the parent stays
    // -1. The name counts one ahead of the id, so id 1 is called Layer2.
    CDidudLayer* layer = Add32(true);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(lastIndex, 1);
    EXPECT_EQ(layer->id, 1);
    EXPECT_EQ(layer->name, u"Layer2");
    EXPECT_EQ(layer->parentId, -1);
    EXPECT_EQ(doc.ActiveIndex(), 1);
    EXPECT_EQ(layer->Width(), 100);
}

TEST_F(LayerStackTest, AddInsideFolderOpensItsAncestors) {
    // Outer folder 2 holds folder 3, which holds layer 4 (active).
    BuildStack(doc, {{kLayer32, 1, -1}, {kLayer32, 4, 3}, {kLayerFolder, 3, 2}, {kLayerFolder, 2, -1}});
    doc.LayerAt(2)->folderOpen = false;
    doc.LayerAt(3)->folderOpen = false;
    doc.SetActive(1);
    CDidudLayer* layer = Add32(true);
    // The new layer goes directly above the active one and takes over its parent, id 3. Both
    // folders move up one slot, to 3 and 4, and both must be open or the new layer would have no
    // row in the list.
    EXPECT_EQ(lastIndex, 2);
    EXPECT_EQ(layer->parentId, 3);
    EXPECT_EQ(Ids(doc), (std::vector<int>{1, 4, 5, 3, 2}));
    EXPECT_TRUE(doc.LayerAt(3)->folderOpen);
    EXPECT_TRUE(doc.LayerAt(4)->folderOpen);
    EXPECT_TRUE(doc.CheckLayerStack(false));

    // Without inFolder the same place stays at root level (callers set the parent themselves).
    doc.SetActive(1);
    EXPECT_EQ(Add32(false)->parentId, -1);
}

TEST_F(LayerStackTest, AddIntoAnOpenFolder) {
    BuildStack(doc, {{kLayer32, 1, -1}, {kLayerFolder, 2, -1}});
    doc.SetActive(1);
    CDidudLayer* layer = Add32(true);  // into the empty open folder: it takes the folder's slot
    EXPECT_EQ(lastIndex, 1);
    EXPECT_EQ(layer->parentId, 2);
    EXPECT_EQ(Ids(doc), (std::vector<int>{1, 3, 2}));

    // A new folder goes in only when the open folder has contents.
    doc.SetActive(2);
    int index = -1;
    CDidudLayer* folder = doc.AddLayerFolder(&index, true);
    // The new folder takes the slot of the open folder, above the content in slot 1, and pushes
    // the open folder up to slot 3.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(folder->parentId, 2);
    EXPECT_EQ(folder->mode, kModeThrough);
    EXPECT_EQ(folder->name, u"Folder5");
    EXPECT_TRUE(doc.CheckLayerStack(false));
}

TEST_F(LayerStackTest, FoldersAddedInARowStaySideBySide) {
    doc.Initialize(32, 32, kLayer32);
    int index = -1;
    doc.AddLayerFolder(&index, true);
    // The folder just added is active and empty, so the second one is placed above it instead of
    // inside it.
    doc.AddLayerFolder(&index, true);
    EXPECT_EQ(Ids(doc), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Parents(doc), (std::vector<int>{-1, -1, -1}));
}

TEST_F(LayerStackTest, FullStackRefusesEveryAdd) {
    doc.Initialize(8, 8, kLayer32);
    // Initialize already made one layer, so counting from 1 fills the stack exactly.
    for (int i = 1; i < kMaxLayers; ++i) ASSERT_NE(Add32(false), nullptr) << i;
    EXPECT_FALSE(doc.CanAddLayer());
    EXPECT_EQ(Add32(false), nullptr);
    int index = 0;
    EXPECT_EQ(doc.AddLayerFolder(&index, false), nullptr);
    EXPECT_EQ(doc.AddLayerCopy(&index), nullptr);
    EXPECT_EQ(doc.AddLayerForPSD(Bpp32(0xFFFFFFFF)), nullptr);
    EXPECT_EQ(doc.layers.count, kMaxLayers);
}

TEST_F(LayerStackTest, DuplicateLayerNamesTheCopy) {
    doc.Initialize(32, 32, kLayer32);
    CDidudLayer* second = Add32(false);
    second->alpha = 77;
    int index = -1;
    CDidudLayer* copy = doc.AddLayerCopy(&index);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(copy->name, u"Copy of Layer2");
    EXPECT_EQ(copy->id, 2);
    EXPECT_EQ(copy->alpha, 77);
    EXPECT_EQ(doc.ActiveIndex(), 2);
    // The active layer is now itself a copy, and its name is kept as it is instead of gaining a
    // second prefix.
    CDidudLayer* again = doc.AddLayerCopy(&index);
    EXPECT_EQ(again->name, u"Copy of Layer2");
}

TEST_F(LayerStackTest, DuplicateFolderWithItsContents) {
    BuildStack(doc, {{kLayer32, 1, 3}, {kLayer8, 2, 3}, {kLayerFolder, 3, -1}});
    doc.LayerAt(1)->image8.TileAlloc(0, 0)->Fill(TBpp8{44});
    doc.SetActive(2);
    EXPECT_FALSE(doc.SimpleDuplicate());
    int index = 99;
    // Duplicating a folder returns null and leaves index alone even though it succeeds, so a
    // caller cannot read null as failure here. SimpleDuplicate, asked beforehand, tells the two
    // cases apart.
    EXPECT_EQ(doc.AddLayerCopy(&index), nullptr);
    EXPECT_EQ(index, 99);
    EXPECT_EQ(Ids(doc), (std::vector<int>{1, 2, 3, 5, 6, 7}));
    // The copied contents point to the new folder, id 7, and not to the old one; the copied folder
    // keeps its place at the root.
    EXPECT_EQ(Parents(doc), (std::vector<int>{3, 3, -1, 7, 7, -1}));
    EXPECT_EQ(doc.ActiveIndex(), 5);
    // Contents keep their names without the copy prefix.
    EXPECT_EQ(doc.LayerAt(4)->name, u"L2");
    EXPECT_EQ(doc.LayerAt(4)->image8.PixelGet(3, 3).c, 44);
    EXPECT_TRUE(doc.CheckLayerStack(false));
}

TEST_F(LayerStackTest, FolderDuplicateThatWouldOverflowIsRefusedBeforeCopying) {
    BuildStack(doc, {{kLayer32, 1, 4}, {kLayer32, 2, 4}, {kLayer32, 3, 4}, {kLayerFolder, 4, -1}});
    doc.SetActive(3);
    // The fillers go straight into the list, so the engine and id that an ordinary add would
    // supply are set by hand. Ids above 100 cannot clash with 1 to 4.
    while (doc.layers.count < kMaxLayers - 3) {
        CDidudLayer* filler = doc.layers.add();
        filler->engine = &doc;
        filler->id = 100 + doc.layers.count;
    }
    doc.layers.current = 3;
    // The folder and its three layers need four places: 1021 + 4 = 1025 is one more than
    // kMaxLayers, 1024. With one filler gone, 1020 + 4 fits exactly.
    EXPECT_EQ(doc.layers.count, 1021);
    EXPECT_FALSE(doc.CanDuplicateLayer());
    int index = 0;
    EXPECT_EQ(doc.AddLayerCopy(&index), nullptr);
    EXPECT_EQ(doc.layers.count, 1021);

    doc.layers.erase(doc.layers.count - 1);
    // The folder in slot 3 has to be active again, since the question concerns the active layer
    // and its run.
    doc.layers.current = 3;
    EXPECT_TRUE(doc.CanDuplicateLayer());
    doc.AddLayerCopy(&index);
    EXPECT_EQ(doc.layers.count, kMaxLayers);
    EXPECT_TRUE(doc.CheckLayerStack(false));
}

TEST_F(LayerStackTest, RemoveLayerAndFolder) {
    BuildStack(doc, {{kLayer32, 1, -1}, {kLayer32, 2, 5}, {kLayer32, 3, 5}, {kLayer32, 4, 5}, {kLayerFolder, 5, -1}});
    doc.SetActive(4);
    EXPECT_TRUE(doc.CanRemoveLayer());
    // Removing a folder takes its whole run, slots 1 to 4, and the active index drops to the one
    // layer left.
    doc.RemoveLayer(4);
    EXPECT_EQ(Ids(doc), (std::vector<int>{1}));
    EXPECT_EQ(doc.ActiveIndex(), 0);
    // The last layer has to stay.
    EXPECT_FALSE(doc.CanRemoveLayer());

    BuildStack(doc, {{kLayer32, 1, 3}, {kLayer32, 2, 3}, {kLayerFolder, 3, -1}});
    doc.SetActive(2);
    EXPECT_FALSE(doc.CanRemoveLayer());  // nothing would remain

    BuildStack(doc, {{kLayer32, 1, -1}, {kLayer32, 2, -1}, {kLayer32, 3, -1}});
    doc.SetActive(1);
    doc.RemoveLayer(1);
    EXPECT_EQ(Ids(doc), (std::vector<int>{1, 3}));
    EXPECT_EQ(doc.ActiveIndex(), 1);  // the layer that was above
    // An index outside the stack is ignored.
    doc.RemoveLayer(7);
    EXPECT_EQ(doc.layers.count, 2);
}

TEST_F(LayerStackTest, RemoveLockedIsRefusedByThePredicate) {
    BuildStack(doc, {{kLayer32, 1, -1}, {kLayer32, 2, 3}, {kLayerFolder, 3, -1}});
    // The lock is on the folder, yet the layer asked about is the one inside it: a folder's lock
    // covers its contents.
    doc.LayerAt(2)->locked = true;
    doc.SetActive(1);
    EXPECT_FALSE(doc.CanRemoveLayer());
}

TEST_F(LayerStackTest, MoveIntoAndOutOfFolders) {
    // Bottom up: A(1) root, B(2) in F(4), C(3) in F, F(4) root, D(5) root.
    BuildStack(doc, {{kLayer32, 1, -1}, {kLayer32, 2, 4}, {kLayer32, 3, 4}, {kLayerFolder, 4, -1}, {kLayer32, 5, -1}});

    // D dropped onto F's top content: it lands below F, inside it.
    ASSERT_TRUE(doc.MoveLayer(4, 3, -1));
    // The second argument is the slot to insert before, counted before the layer is taken out.
    // With -1 as parent the place decides, and the slot just below F belongs to F.
    EXPECT_EQ(Ids(doc), (std::vector<int>{1, 2, 3, 5, 4}));
    EXPECT_EQ(doc.LayerAt(3)->parentId, 4);
    EXPECT_EQ(doc.ActiveIndex(), 3);

    // A into F by an explicit parent, as F's top content.
    ASSERT_TRUE(doc.MoveLayer(0, 4, 4));
    // The third argument is an id, not a slot. Slot 4 was F's own, so A ends directly below it, in
    // slot 3 once its old place has closed up.
    EXPECT_EQ(Ids(doc), (std::vector<int>{2, 3, 5, 1, 4}));
    EXPECT_EQ(Parents(doc), (std::vector<int>{4, 4, 4, 4, -1}));

    // B out of F to the top of the stack.
    ASSERT_TRUE(doc.MoveLayer(0, 5, -1));
    // Slot 5 equals the number of layers and means the top, where no folder lies above, so B
    // returns to the root.
    EXPECT_EQ(Ids(doc), (std::vector<int>{3, 5, 1, 4, 2}));
    EXPECT_EQ(doc.LayerAt(4)->parentId, -1);

    // The folder with its contents to the top.
    ASSERT_TRUE(doc.MoveLayer(3, 5, -1));
    // Moving the folder in slot 3 carries slots 0 to 2 along in unchanged order. B sinks to the
    // bottom, and the contents still name F as parent.
    EXPECT_EQ(Ids(doc), (std::vector<int>{2, 3, 5, 1, 4}));
    EXPECT_EQ(Parents(doc), (std::vector<int>{-1, 4, 4, 4, -1}));
    EXPECT_EQ(doc.ActiveIndex(), 4);
    EXPECT_TRUE(doc.CheckLayerStack(false));
}

TEST_F(LayerStackTest, MovesThatWouldBreakTheTreeAreRefused) {
    // Folder 3 is empty, so its run is slot 2 alone; slot 4 lies above folder 4 and cannot belong
    // to it.
    BuildStack(doc, {{kLayer32, 1, -1}, {kLayer32, 2, 4}, {kLayerFolder, 3, 4}, {kLayerFolder, 4, -1}});
    const std::vector<int> before = Ids(doc);
    EXPECT_FALSE(doc.MoveLayer(3, 2, -1));  // F into its own run
    EXPECT_FALSE(doc.MoveLayer(3, 4, 3));   // F under its own child folder
    EXPECT_FALSE(doc.MoveLayer(3, 4, 4));   // F as its own parent
    EXPECT_FALSE(doc.MoveLayer(0, 4, 2));   // a parent that is no folder
    EXPECT_FALSE(doc.MoveLayer(0, 4, 3));   // a parent whose run is elsewhere
    EXPECT_EQ(Ids(doc), before);
    EXPECT_EQ(Parents(doc), (std::vector<int>{-1, 4, 4, -1}));
}

TEST_F(LayerStackTest, TreeQueries) {
    // 0: A root, 1: B in G, 2: G in F, 3: F root.
    BuildStack(doc, {{kLayer32, 1, -1}, {kLayer32, 2, 3}, {kLayerFolder, 3, 4}, {kLayerFolder, 4, -1}});
    int first = 0, last = 0;
    // The range includes the folder itself, slots 1 to 3, while BelongLayers leaves it out. A
    // layer that is no folder gives false and resets first to -1.
    EXPECT_TRUE(doc.FolderRange(3, &first, &last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    EXPECT_FALSE(doc.FolderRange(0, &first, &last));
    EXPECT_EQ(first, -1);
    EXPECT_EQ(doc.BelongLayers(3), (std::vector<int>{1, 2}));
    // The first argument is a slot and the second a folder id. B counts as belonging to F although
    // G lies between them.
    EXPECT_TRUE(doc.BelongFolder(1, 4));
    EXPECT_EQ(doc.GetLevel(1), 2);
    // The root is the outermost folder's slot, or the layer's own when it has no parent, whereas
    // FolderIndex stops at the nearest folder.
    EXPECT_EQ(doc.LayerRoot(1), 3);
    EXPECT_EQ(doc.LayerRoot(0), 0);
    EXPECT_EQ(doc.FolderIndex(1), 2);

    // Lock, draft and hiding are inherited downwards only: the draft mark on G reaches B but not
    // F.
    doc.LayerAt(3)->locked = true;
    doc.LayerAt(2)->draft = true;
    EXPECT_TRUE(doc.LayerLocked(1));
    EXPECT_TRUE(doc.LayerDraft(1));
    EXPECT_FALSE(doc.LayerDraft(3));
    doc.LayerAt(3)->visible = false;
    EXPECT_FALSE(doc.LayerVisible(1));
    EXPECT_TRUE(doc.LayerVisible(0));

    doc.LayerAt(3)->folderOpen = false;
    std::vector<CDidudLayer*> list;
    std::vector<int> slots;
    doc.UILayerList(&list, &slots);
    // A closed folder keeps its own row and hides those of everything inside it.
    EXPECT_EQ(slots, (std::vector<int>{0, 3}));
    // The windows' form names the same rows by id.
    std::vector<int32_t> ids;
    std::vector<int> idSlots;
    doc.UILayerIds(&ids, &idSlots);
    EXPECT_EQ(idSlots, slots);
    EXPECT_EQ(ids, (std::vector<int32_t>{doc.LayerAt(0)->id, doc.LayerAt(3)->id}));
}

TEST_F(LayerStackTest, PassThroughFoldersScaleOpacityOnTheWayUp) {
    // B inside pass-through G (alpha 128) inside normal F.
    BuildStack(doc, {{kLayer32, 1, 2}, {kLayerFolder, 2, 3}, {kLayerFolder, 3, -1}});
    doc.LayerAt(1)->alpha = 128;
    doc.LayerAt(2)->mode = kModeNormal;
    bool visible = true;
    int alpha = 255;
    // The walk passes through G, scales alpha to 255 * 128 / 255 = 128 and stops at F, the first
    // folder that does not pass through.
    EXPECT_EQ(doc.FolderIndexThrough(0, &visible, &alpha), 2);
    EXPECT_EQ(alpha, 128);
    EXPECT_TRUE(visible);

    doc.LayerAt(1)->visible = false;
    doc.LayerAt(2)->mode = kModeThrough;
    alpha = 200;
    // Now F passes through as well, so no folder is left and the result is -1. The alpha given is
    // the starting value: 200 * 128 / 255 is about 100.4 and comes out as 100. The hidden G clears
    // visible.
    EXPECT_EQ(doc.FolderIndexThrough(0, &visible, &alpha), -1);
    EXPECT_EQ(alpha, 100);
    EXPECT_FALSE(visible);
}

TEST_F(LayerStackTest, LinkGroups) {
    BuildStack(doc, {{kLayer32, 1, -1}, {kLayer32, 2, -1}, {kLayerFolder, 3, -1}});
    doc.SetActive(0);
    // SetGroup works as a toggle between the active layer and the given slot. The first pair
    // receives group number 0, which is why no group has to be -1.
    doc.SetGroup(1);
    EXPECT_EQ(doc.LayerAt(0)->group, 0);
    EXPECT_EQ(doc.LayerAt(1)->group, 0);
    EXPECT_TRUE(doc.LayerLinked(1, 0));
    doc.SetGroup(1);  // the second leaves; a group of one is dissolved
    EXPECT_EQ(doc.LayerAt(0)->group, -1);
    EXPECT_EQ(doc.LayerAt(1)->group, -1);
    // A folder cannot be linked, and the refused call must not leave the active layer in a group
    // of its own.
    EXPECT_FALSE(doc.CanSetGroup(2));
    doc.SetGroup(2);
    EXPECT_EQ(doc.LayerAt(2)->group, -1);
    EXPECT_EQ(doc.LayerAt(0)->group, -1);
}

TEST_F(LayerStackTest, CommandPredicates) {
    BuildStack(doc, {{kLayer32, 1, 2}, {kLayerFolder, 2, -1}});
    doc.SetActive(0);
    EXPECT_TRUE(doc.CanLayerLower());  // slot 0 inside a folder can still leave it
    EXPECT_TRUE(doc.CanLayerUpper());
    BuildStack(doc, {{kLayer32, 1, -1}, {kLayer32, 2, -1}});
    doc.SetActive(0);
    EXPECT_FALSE(doc.CanLayerLower());
    doc.SetActive(1);
    EXPECT_FALSE(doc.CanLayerUpper());
    // Clipping needs a layer underneath to clip to, and slot 0 has none.
    EXPECT_TRUE(doc.Clippable(1));
    EXPECT_FALSE(doc.Clippable(0));
    EXPECT_FALSE(doc.CanTransformLayer());  // nothing drawn
    // An allocated tile is enough to count as drawn, whatever its pixels hold.
    doc.LayerAt(1)->image32.TileAlloc(0, 0);
    EXPECT_TRUE(doc.CanTransformLayer());
}

TEST_F(LayerStackTest, ClipBufferIsTheBaseOfTheGroup) {
    BuildStack(doc, {{kLayer32, 1, -1}, {kLayer32, 2, -1}, {kLayer32, 3, -1}});
    doc.LayerAt(1)->clipping = true;
    doc.LayerAt(2)->masking = true;
    NRECT* rect = nullptr;
    // Slot 2 masks and slot 1 clips, so the search goes down past both to slot 0. The buffer and
    // the dirty rectangle must come from that same layer and thread slot, 4 here.
    EXPECT_EQ(doc.ClipBuffer(2, &rect, 4), doc.LayerAt(0)->ClipBuffer(4));
    EXPECT_EQ(rect, doc.LayerAt(0)->DirtyRect(4));
    EXPECT_EQ(doc.ClipBuffer(5, &rect, 4), nullptr);
}

TEST_F(LayerStackTest, ColourNeedOfTheDocument) {
    BuildStack(doc, {{kLayer1, 1, -1}, {kLayer8, 2, -1}, {kLayerVector, 3, -1}});
    EXPECT_EQ(doc.UsedColor(), 8);
    // Red on an 8-bit layer cannot be shown in grey, so the need rises to 32. Hiding that layer
    // takes its colour out of the answer again, since only visible layers count.
    doc.LayerAt(1)->color = Bpp32(0xFFFF0000);
    EXPECT_EQ(doc.UsedColor(), 32);
    EXPECT_TRUE(doc.IncludeColoredLayer());
    doc.LayerAt(1)->visible = false;
    EXPECT_EQ(doc.UsedColor(), 8);
    auto* image = static_cast<CPlainVectorObject*>(doc.AddVector(doc.LayerAt(2), 0));
    ASSERT_NE(image, nullptr);
    // A single image object lifts an otherwise colourless vector layer to 32 bits.
    image->kind = kVectorImage;
    EXPECT_EQ(doc.UsedColor(), 32);
    EXPECT_EQ(doc.VisibleVectorObjectNum(), 1);
    // Vector objects are accepted only by a vector layer.
    EXPECT_EQ(doc.AddVector(doc.LayerAt(0), 0), nullptr);
}

TEST_F(LayerStackTest, PaperLayerForExport) {
    doc.Initialize(300, 200, kLayer32);
    CDidudLayer* paper = doc.AddLayerForPSD(Bpp32(0xFFF0E0D0));
    ASSERT_NE(paper, nullptr);
    // The paper goes in at the bottom and becomes active, pushing the existing layer up to slot 1.
    EXPECT_EQ(doc.LayerAt(0), paper);
    EXPECT_EQ(doc.ActiveIndex(), 0);
    EXPECT_EQ(paper->type, kLayer1);
    EXPECT_EQ(paper->name, u"BG");
    EXPECT_EQ(paper->id, 1);
    EXPECT_EQ(paper->color, Bpp32(0xFFF0E0D0));
    // This is the last pixel of a 300 x 200 image, so the fill reaches the far corner.
    EXPECT_EQ(paper->image1.PixelGet(299, 199).c, 1);
    EXPECT_FALSE(paper->PixelExists());  // every cell set, no tile
}

TEST_F(LayerStackTest, FolderRectCoversVisibleUnlockedContent) {
    BuildStack(doc, {{kLayer32, 1, 4}, {kLayer8, 2, 4}, {kLayer32, 3, 4}, {kLayerFolder, 4, -1}});
    doc.OnResize(512, 512);
    // The layers get the new size one by one; at 512 x 512 each has 4 x 4 tiles, enough for the
    // tile (3, 3) used below.
    for (int i = 0; i < 3; ++i) doc.LayerAt(i)->Initialize(512, 512);
    doc.LayerAt(0)->image32.TileAlloc(0, 0)->PixelSet(10, 20, Bpp32(0xFF000000));
    doc.LayerAt(1)->image8.TileAlloc(2, 1)->PixelSet(5, 6, TBpp8{9});
    doc.LayerAt(1)->ofsx = -100;
    doc.LayerAt(2)->image32.TileAlloc(3, 3);  // hidden below
    doc.LayerAt(2)->visible = false;
    doc.SetActive(3);
    // The last two numbers are width and height. Whole tiles count here: tile (2, 1) covers x 256
    // to 384, which the offset of -100 shifts to 156 to 284, and y 128 to 256. Joined with tile
    // (0, 0) this gives 284 x 256.
    EXPECT_EQ(doc.FolderRect(false), NRECT(0, 0, 284, 256));
    // Now only drawn pixels count. The second one lies at x = 256 + 5 - 100 = 161 and y = 128 + 6
    // = 134, so from (10, 20) the box is 152 wide and 115 high, with both end pixels included.
    EXPECT_EQ(doc.FolderRect(true), NRECT(10, 20, 152, 115));
    EXPECT_TRUE(doc.CanTransformLayer());
    doc.LayerAt(3)->locked = true;
    EXPECT_FALSE(doc.CanTransformLayer());
    EXPECT_TRUE(doc.FolderRect(false).IsNull());
    doc.SetActive(0);
    EXPECT_TRUE(doc.FolderRect(false).IsNull());
}

TEST_F(LayerStackTest, DocumentWideQuestions) {
    BuildStack(doc, {{kLayerVector, 1, -1}, {kLayerVector, 2, -1}, {kLayer8, 3, 4}, {kLayerFolder, 4, -1}});
    auto add = [&](int layer, int32_t kind, const char16_t* font, bool visible) {
        auto* o = static_cast<CPlainVectorObject*>(doc.AddVector(doc.LayerAt(layer), 0));
        o->kind = kind;
        o->fontName = font;
        o->visible = visible;
        // Each object starts with its cut mark set, so that InitCutState has something to clear.
        o->cut = true;
    };
    add(0, kVectorImageText, u"Serif", true);
    add(0, kVectorImageText, u"Sans", false);
    add(1, kVectorImageText, u"Serif", true);
    add(1, kVectorComicTemplate, u"Mono", true);
    doc.LayerAt(1)->visible = false;

    std::vector<std::u16string> fonts;
    doc.UsedFonts(&fonts);
    // The list is sorted and names Serif once. Sans is there although its object is hidden, so
    // visibility of the object does not matter for fonts.
    EXPECT_EQ(fonts, (std::vector<std::u16string>{u"Sans", u"Serif"}));
    // Both levels must be visible: one object of layer 0 is hidden, and the hidden layer 1 rules
    // out its two. The template is still counted below although its layer is hidden.
    EXPECT_EQ(doc.VisibleVectorObjectNum(), 1);
    EXPECT_EQ(doc.ComicTemplateNum(), 1);
    EXPECT_EQ(doc.LayerNumWithoutFolder(), 3);
    EXPECT_TRUE(doc.IncludeVectorLayer());
    EXPECT_FALSE(doc.IncludeHalftone());
    doc.LayerAt(2)->SetHalftone(kHalftoneYLine, 40, true);
    EXPECT_TRUE(doc.IncludeHalftone());
    EXPECT_FALSE(doc.IncludeClip() || doc.IncludeMask());
    doc.LayerAt(2)->masking = true;
    EXPECT_TRUE(doc.IncludeMask());
    doc.InitCutState();
    EXPECT_FALSE(doc.VectorAt(0, 0)->CutMark() || doc.VectorAt(1, 1)->CutMark());
    // Layer 1 holds two objects, so index 2 is just past the end and gives null.
    EXPECT_EQ(doc.VectorAt(1, 2), nullptr);

    doc.InitFirstFolder(3);
    // One call raises the folder and clip flags across the layers, but only for thread slot 3, so
    // slots rendering in parallel do not disturb each other.
    EXPECT_TRUE(doc.LayerAt(3)->FirstFolder(3) && doc.LayerAt(0)->FirstClip(3));
    EXPECT_FALSE(doc.LayerAt(3)->FirstFolder(2));
}

}  // namespace
}  // namespace vuvo
