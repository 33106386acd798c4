/*
 * These tests run the layer stack operations on a small document and compare layer order, parents,
 * active slot, undo label and undo record with what is expected. Layers are built directly on the
 * document, which leaves no undo record, so a record found later comes from the operation under
 * test. Slots count from the bottom of the stack, and a folder sits directly above its children.
 * Ids are kept across calls because slots shift whenever a layer is added, moved or removed. The
 * drop tests share one five-layer stack that must be built before the first drop.
 */
#include "operations/stack/layer_stack_ops.h"

#include <vector>

#include "engine/services/view_services.h"
#include "tests/operations/operation_fixture.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"

namespace vuvo {
namespace {

// Both overloads feed one counter, so a test can ask whether the view was marked without caring
// whether the whole view or a rectangle was named.
class CountingView : public HeadlessViewServices {
public:
    void AddDirty() override { ++dirty; }
    void AddDirty(int, int, int, int) override { ++dirty; }
    int dirty = 0;
};

class LayerStackTest : public OperationTest {
public:
    void SetUp() override { context.view = &view; }
    // Ids from the bottom of the stack up.
    std::vector<int> Ids() const {
        std::vector<int> out;
        for (int i = 0; i < doc.layers.count; ++i) out.push_back(doc.LayerAt(i)->id);
        return out;
    }
    // Returns the id rather than the slot written to index, because the next insertion may shift
    // that slot.
    int Add32() {
        int index = 0;
        return doc.AddLayer32(&index, true)->id;
    }
    int AddFolder() {
        int index = 0;
        return doc.AddLayerFolder(&index, true)->id;
    }
    // Looks the slot up at the time of the call, so an id taken before a move still activates the
    // right layer.
    void Activate(int id) { doc.SetActive(doc.FindIndexByID(id)); }
    CDidudLayer* ById(int id) { return doc.FindLayerByID(id); }
    CountingView view;
};

// The new layer lands in slot 1, between the active layer 0 and the clipped layer, which moves up
// to slot 2. It takes over the clipping of the layer above it, so the clipped run is not broken in
// the middle.
TEST_F(LayerStackTest, ANewLayerBelowAClippedOneIsClipped) {
    Start(64, 64);
    Add32();
    doc.LayerAt(1)->clipping = true;
    doc.SetActive(0);
    EventLayerAdd(context, kAdd8);
    EXPECT_EQ(doc.ActiveIndex(), 1);
    EXPECT_EQ(doc.ActiveLayer()->type, kLayer8);
    EXPECT_TRUE(doc.ActiveLayer()->clipping);
    EXPECT_EQ(LastLabel(), "Layer Add (8bpp)");
    // At the top nothing lies above: never clipped.
    doc.SetActive(doc.layers.count - 1);
    EventLayerAdd(context, kAddFolder);
    EXPECT_FALSE(doc.ActiveLayer()->clipping);
    EXPECT_EQ(LastLabel(), "Layer Add (Folder)");
}

// The stack is filled through the document and not through the operation, so the final undo check
// proves that neither the unknown kinds nor the refused addition left a record.
TEST_F(LayerStackTest, UnknownKindsAndAFullStackAddNothing) {
    Start(16, 16);
    for (int kind : {2, 16}) {
        EventLayerAdd(context, kind);
        EXPECT_EQ(doc.layers.count, 1) << kind;
    }
    while (doc.layers.count < kMaxLayers) Add32();
    EventLayerAdd(context, kAdd32);
    EXPECT_EQ(doc.layers.count, kMaxLayers);
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(LayerStackTest, A3DLayerHoldsTheStageAndABoxAtTheCentre) {
    // Installs the vector object services for the length of this test, before the operation has to
    // create the 3D objects.
    ScopedVectorServices scoped(&TheVectorObjectServices());
    Start(1000, 800);
    EventLayerAdd(context, kAdd3D);
    CDidudLayer* l = doc.ActiveLayer();
    ASSERT_TRUE(l->TypeVector());
    EXPECT_EQ(LastLabel(), "Layer Add (3D)");
    auto* v = dynamic_cast<CDidudVector*>(l->Vector(0));
    ASSERT_NE(v, nullptr);
    // The frame is 640 x 480 around the canvas centre (500, 400), so its left top corner is (180,
    // 160).
    EXPECT_EQ(v->rect, NRECT(500 - 320, 400 - 240, 640, 480));
    ASSERT_EQ(v->objects3d->count, 2);
    EXPECT_EQ(v->objects3d->get(0)->name, u"Stage");
    EXPECT_TRUE(v->objects3d->get(0)->IsStage());
    EXPECT_EQ(v->objects3d->get(1)->name, u"Box1");
}

// The folder and its three children are copied together, which adds four layers. From 1021 that
// would give 1025 and is refused as a whole; from 1020 it gives exactly 1024 and is allowed.
TEST_F(LayerStackTest, FolderCopiesRespectTheLayerLimit) {
    for (const int total : {1021, 1020}) {
        SCOPED_TRACE(total);
        Start(16, 16);
        const int folder = AddFolder();
        for (int i = 0; i < 3; ++i) {
            // The folder is made active again before each addition so that the new layer goes into
            // it, directly below the folder's own slot.
            Activate(folder);
            Add32();
        }
        while (doc.layers.count < total) {
            doc.SetActive(0);  // root layers below the folder
            Add32();
        }
        Activate(folder);
        EventLayerDuplicate(context);
        if (total == 1021) {
            EXPECT_EQ(doc.layers.count, 1021);
            EXPECT_FALSE(undo.CanUndo());
        } else {
            EXPECT_EQ(doc.layers.count, 1024);
            EXPECT_EQ(LastLabel(), "Folder (Copy)");
            // Stops here if there is no record, since the next line dereferences it.
            ASSERT_TRUE(undo.CanUndo());
            EXPECT_EQ(undo.NextUndo()->type, kUndoCore);
        }
    }
}

// Without children the run is a single layer, so the singular label is used. The copy lands above
// its source, in slot 2, and becomes the active layer.
TEST_F(LayerStackTest, AnEmptyFolderCopiesAsOneLayer) {
    Start(16, 16);
    AddFolder();
    EventLayerDuplicate(context);
    EXPECT_EQ(doc.layers.count, 3);
    EXPECT_EQ(LastLabel(), "Layer (Copy)");
    EXPECT_TRUE(doc.ActiveLayer()->TypeFolder());
    EXPECT_EQ(doc.ActiveIndex(), 2);
}

TEST_F(LayerStackTest, RemovalsThatWouldEmptyTheStackOrTouchALockAreRefused) {
    Start(16, 16);
    EventLayerRemove(context);
    EXPECT_EQ(doc.layers.count, 1);
    // A folder holding every other layer.
    doc.SetActive(0);
    const int folder = AddFolder();
    // The bottom layer already lies directly below the folder, so setting its parent is enough and
    // no slot has to change. The stack check below confirms that the result is well formed.
    doc.LayerAt(0)->parentId = folder;  // the bottom layer goes into it
    Activate(folder);
    ASSERT_TRUE(doc.CheckLayerStack(false));
    // Removing the folder would take its child along and leave no layer, so both stay.
    EventLayerRemove(context);
    EXPECT_EQ(doc.layers.count, 2);
    // A layer inside a locked folder.
    ById(folder)->locked = true;
    doc.SetActive(0);
    EventLayerRemove(context);
    EXPECT_EQ(doc.layers.count, 2);
    EXPECT_FALSE(undo.CanUndo());
    // The same call succeeds once the lock is off, which shows that the lock was the reason for
    // the refusal. One layer, the folder, remains.
    ById(folder)->locked = false;
    EventLayerRemove(context);
    EXPECT_EQ(doc.layers.count, 1);
    EXPECT_EQ(LastLabel(), "Layer (Delete)");
}

TEST_F(LayerStackTest, MergesAreGuarded) {
    Start(16, 16);
    EventLayerMergeDown(context);  // nothing below
    EventLayerMergeFolder(context);  // no folder
    EXPECT_FALSE(undo.CanUndo());
    const int folder = AddFolder();
    Activate(folder);
    EventLayerMergeFolder(context);  // an empty folder
    EXPECT_FALSE(undo.CanUndo());
    // The folder is active, so this layer goes into it and the folder now has something to merge.
    Add32();
    Activate(folder);
    EventLayerMergeFolder(context);
    EXPECT_EQ(LastLabel(), "Merge Folder");
    // Base, child and folder were three layers; the merged 32-bit layer replaces the last two.
    EXPECT_EQ(doc.layers.count, 2);
    EXPECT_EQ(doc.ActiveLayer()->type, kLayer32);
    EventLayerMergeDown(context);
    EXPECT_EQ(LastLabel(), "Merge Down");
    EXPECT_EQ(doc.layers.count, 1);
}

TEST_F(LayerStackTest, AConversionToTheSameDepthIsStillRecorded) {
    Start(16, 16);
    // The layer is 32-bit already, yet the label shows that a record was made.
    EventLayerConvert32(context);
    EXPECT_EQ(LastLabel(), "Layer (to 32bpp)");
    EventLayerConvert8(context, false);
    EXPECT_EQ(LastLabel(), "Layer (to 8bpp)");
    EXPECT_EQ(doc.ActiveLayer()->type, kLayer8);
}

// A folder F over two layers c1 (below) and c2, with a layer T on top: [base, c1, c2, F, T].
class DropTest : public LayerStackTest {
public:
    // Can be called repeatedly, since it starts a new document. An ASSERT that fails in here ends
    // this method but not the test that called it.
    void Build() {
        Start(16, 16);
        folder = AddFolder();
        c1 = Add32();  // into the open folder, directly below it
        c2 = Add32();
        Activate(folder);
        top = Add32();  // the folder is open: make it a root layer above
        ById(top)->parentId = -1;
        // T was added directly below F, giving [base, c1, c2, T, F]. With its parent already
        // cleared it would split the folder's run, so it is moved to the last slot.
        doc.layers.insert(doc.layers.count - 1, doc.FindIndexByID(top));
        base = doc.LayerAt(0)->id;
        ASSERT_EQ(Ids(), (std::vector<int>{base, c1, c2, folder, top}));
        ASSERT_TRUE(doc.CheckLayerStack(false));
        // Starts the history empty, so the undo checks that follow see the drop alone.
        undo.Clear();
    }
    int base = 0, folder = 0, c1 = 0, c2 = 0, top = 0;
};

TEST_F(DropTest, AFolderDroppedOntoOrAboveItsOwnChildrenStays) {
    Build();
    const std::vector<int> before = Ids();
    Activate(folder);
    // target 3: directly above c2, its direct child; target 2: between its children, above c1. Refused,
    // with the answer of a drop so that the list redraws.
    for (int target : {3, 2}) {
        EXPECT_EQ(EventLayerInsert(context, target, 3, -1), kInsertFlags) << target;
        EXPECT_EQ(Ids(), before) << target;
    }
    // Naming the folder as its own parent is answered with 0, unlike the two refusals above.
    EXPECT_EQ(EventLayerInsert(context, 5, 3, folder), 0);  // into itself by parent
    EXPECT_EQ(Ids(), before);
    EXPECT_FALSE(undo.CanUndo());
}

// A target is the gap below the slot of that number, so 5 means above the top layer. The run c1,
// c2, F moves as a block and T slides down to slot 1, while the children keep their order below
// the folder.
TEST_F(DropTest, AFolderDropMovesItsRunAndMarksTheView) {
    Build();
    Activate(folder);
    // Building the stack may have marked the view already, so the count restarts just before the
    // drop.
    view.dirty = 0;
    EXPECT_EQ(EventLayerInsert(context, 5, 3, -1), kInsertFlags);
    EXPECT_EQ(Ids(), (std::vector<int>{base, top, c1, c2, folder}));
    EXPECT_EQ(LastLabel(), "Layer (Inserts)");
    EXPECT_EQ(doc.ActiveLayer()->id, folder);
    EXPECT_GT(view.dirty, 0);
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(Ids(), (std::vector<int>{base, c1, c2, folder, top}));
}

// c2 leaves slot 2 for the gap at 5. Taking it out closes its old slot, so it ends in slot 4, and
// that final slot is what the record keeps in i0. Undo has to bring back the parent as well as the
// order.
TEST_F(DropTest, ALayerDroppedHigherLandsBelowTheTarget) {
    Build();
    doc.SetActive(2);
    EXPECT_EQ(EventLayerInsert(context, 5, 2, -1), kInsertFlags);
    EXPECT_EQ(doc.FindIndexByID(c2), 4);
    EXPECT_EQ(ById(c2)->parentId, -1);  // the layer below it, T, is at the root
    EXPECT_EQ(LastLabel(), "Layer (Insert)");
    EXPECT_EQ(undo.NextUndo()->i0, 4);
    EXPECT_TRUE(doc.CheckLayerStack(false));
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(Ids(), (std::vector<int>{base, c1, c2, folder, top}));
    EXPECT_EQ(ById(c2)->parentId, folder);
}

TEST_F(DropTest, DropsThatMoveNothingLeaveNoRecord) {
    // Slots: 0 B, 1 c1, 2 c2 (both in F), 3 F, 4 T.
    struct Case {
        const char* what;
        int target, source;
        // A flag rather than an id, because the folder's id is not known until Build has run for
        // the case.
        bool intoFolder;
    } cases[] = {
        {"c2 onto its own place", 3, 2, false},
        {"c2 onto itself", 2, 2, false},
        {"c1 into its own folder at its place", 2, 1, true},
        {"c1 into F above F (the engine refuses it)", 5, 1, true},
        {"T into F at the bottom (the engine refuses it)", 0, 4, true},
    };
    for (const Case& c : cases) {
        Build();
        doc.SetActive(1);
        std::vector<int> parents;
        // The parents are compared as well as the ids, since a layer could change folder without
        // any change in the order.
        for (int i = 0; i < doc.layers.count; ++i) parents.push_back(doc.LayerAt(i)->parentId);
        const std::vector<int> before = Ids();
        EXPECT_EQ(EventLayerInsert(context, c.target, c.source, c.intoFolder ? folder : -1), 0) << c.what;
        EXPECT_EQ(Ids(), before) << c.what;
        for (int i = 0; i < doc.layers.count; ++i) EXPECT_EQ(doc.LayerAt(i)->parentId, parents[i]) << c.what;
        EXPECT_FALSE(undo.CanUndo()) << c.what;
        EXPECT_EQ(doc.ActiveIndex(), 1) << c.what;
    }
}

TEST_F(DropTest, StepsUpAndDownEnterAndLeaveFolders) {
    Build();
    // The top layer of the folder steps out above it, then swaps with T.
    Activate(c2);
    EventLayerInsertUpper(context);
    EXPECT_EQ(Ids(), (std::vector<int>{base, c1, folder, c2, top}));
    EXPECT_EQ(ById(c2)->parentId, -1);
    // c2 is now a root layer with T directly above, so this step is a plain swap.
    EventLayerInsertUpper(context);
    EXPECT_EQ(Ids(), (std::vector<int>{base, c1, folder, top, c2}));
    EXPECT_EQ(doc.ActiveLayer()->id, c2);
    EXPECT_TRUE(doc.CheckLayerStack(false));
    // T, directly above the folder, steps down into it as its top layer.
    Activate(top);
    // Entering the folder puts T in the slot below F and above c1, and gives it F as parent.
    EventLayerInsertLower(context);
    EXPECT_EQ(Ids(), (std::vector<int>{base, c1, top, folder, c2}));
    EXPECT_EQ(ById(top)->parentId, folder);
    EXPECT_EQ(doc.ActiveLayer()->id, top);
    EXPECT_TRUE(doc.CheckLayerStack(false));
    EXPECT_EQ(LastLabel(), "Layer (Inserts)");
    // The folder block steps down past the base layer; at the bottom of the root nothing happens.
    Activate(folder);
    // The run c1, T, F moves down as one block, and the base layer comes to lie above it.
    EventLayerInsertLower(context);
    EXPECT_EQ(Ids(), (std::vector<int>{c1, top, folder, base, c2}));
    EXPECT_TRUE(doc.CheckLayerStack(false));
    doc.SetActive(0);
    // Earlier steps have left records, so the test compares their number instead of asking whether
    // any exist.
    const int records = undo.Count();
    Activate(folder);
    EventLayerInsertLower(context);
    EXPECT_EQ(undo.Count(), records);
}

}  // namespace
}  // namespace vuvo
