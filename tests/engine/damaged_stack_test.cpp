// Stacks as a damaged file may hold them: every query must end, nothing may touch layers outside a folder,
// and the check must bring the stack back to the folder rules.
#include <gtest/gtest.h>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "platform/random.h"
#include "stack_builder.h"

namespace vuvo {
namespace {

using test::BuildStack;
using test::Ids;
using test::Parents;

class DamagedStackTest : public ::testing::Test {
protected:
    // Every query that walks the tree, on every slot; the test fails by timing out if one loops.
    void WalkEverything() {
        for (int i = 0; i < doc.layers.count; ++i) {
            bool visible = true, clipped = false;
            int alpha = 255, first = 0, last = 0;
            doc.LayerVisible(i);
            doc.LayerLocked(i);
            doc.LayerDraft(i);
            doc.LayerLinked(i, 0);
            doc.LayerOpened(i);
            doc.GetLevel(i);
            doc.LayerIndent(i, &clipped);
            doc.LayerRoot(i);
            doc.FolderIndexThrough(i, &visible, &alpha);
            doc.BelongLayers(i);
            doc.FolderRange(i, &first, &last);
            doc.OpenBelongFolder(i);
        }
        std::vector<int> slots;
        doc.UILayerList(nullptr, &slots);
    }

    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
};

TEST_F(DamagedStackTest, ParentCycleEndsEveryWalkAndIsCut) {
    // Folders 2 and 3 name each other; layer 1 sits in 2.
    BuildStack(doc, {{kLayer32, 1, 2}, {kLayerFolder, 2, 3}, {kLayerFolder, 3, 2}, {kLayer32, 4, -1}});
    WalkEverything();
    EXPECT_FALSE(doc.LayerVisible(0));  // a chain that never reaches root is not shown
    EXPECT_EQ(doc.LayerRoot(0), 0);

    TLayerStackReport report;
    EXPECT_FALSE(doc.CheckLayerStack(true, &report));
    EXPECT_EQ(report.brokenCycles, 1);
    // The higher folder becomes a root and holds the lower one.
    EXPECT_EQ(Ids(doc), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Parents(doc), (std::vector<int>{2, 3, -1, -1}));
    EXPECT_TRUE(doc.CheckLayerStack(false));
    EXPECT_TRUE(doc.LayerVisible(0));
}

TEST_F(DamagedStackTest, FolderNamingItselfIsCut) {
    BuildStack(doc, {{kLayer32, 1, 2}, {kLayerFolder, 2, 2}});
    WalkEverything();
    TLayerStackReport report;
    doc.CheckLayerStack(true, &report);
    EXPECT_EQ(report.danglingParents, 1);
    EXPECT_EQ(Parents(doc), (std::vector<int>{2, -1}));
}

TEST_F(DamagedStackTest, NonContiguousFolderIsNeverTreatedAsARange) {
    // Folder 3 holds 1 and 4, but root layer 2 lies between them and 4 lies above the folder.
    BuildStack(doc, {{kLayer32, 1, 3}, {kLayer32, 2, -1}, {kLayerFolder, 3, -1}, {kLayer32, 4, 3}, {kLayer32, 5, -1}});
    WalkEverything();
    int first = 0, last = 0;
    EXPECT_FALSE(doc.FolderRange(2, &first, &last));
    doc.SetActive(2);
    EXPECT_FALSE(doc.CanDuplicateLayer());
    int index = 0;
    EXPECT_EQ(doc.AddLayerCopy(&index), nullptr);
    EXPECT_EQ(doc.layers.count, 5);

    // Removal takes exactly the folder and its members, wherever they lie.
    doc.RemoveLayer(2);
    EXPECT_EQ(Ids(doc), (std::vector<int>{2, 5}));
}

TEST_F(DamagedStackTest, NonContiguousFolderIsGatheredBelowIt) {
    BuildStack(doc, {{kLayer32, 1, 3}, {kLayer32, 2, -1}, {kLayerFolder, 3, -1}, {kLayer32, 4, 3}, {kLayer32, 5, -1}});
    doc.SetActive(3);
    TLayerStackReport report;
    EXPECT_FALSE(doc.CheckLayerStack(true, &report));
    EXPECT_GT(report.movedLayers, 0);
    // Roots keep their order (2 below the folder, 5 above it); the folder's members come under it.
    EXPECT_EQ(Ids(doc), (std::vector<int>{2, 1, 4, 3, 5}));
    EXPECT_EQ(doc.LayerAt(doc.ActiveIndex())->id, 4);  // the active layer stays active
    int first = 0, last = 0;
    EXPECT_TRUE(doc.FolderRange(3, &first, &last));
    EXPECT_EQ(first, 1);
}

TEST_F(DamagedStackTest, DanglingAndNonFolderParentsGoToRoot) {
    BuildStack(doc, {{kLayer32, 1, 42}, {kLayer32, 2, 1}, {kLayer32, 3, -1}});
    WalkEverything();
    EXPECT_FALSE(doc.LayerVisible(0));  // tolerated, but not shown
    EXPECT_EQ(doc.LayerRoot(0), 0);
    EXPECT_EQ(doc.FolderIndex(0), -1);
    TLayerStackReport report;
    doc.CheckLayerStack(true, &report);
    EXPECT_EQ(report.danglingParents, 2);
    EXPECT_EQ(Parents(doc), (std::vector<int>{-1, -1, -1}));
    EXPECT_TRUE(doc.LayerVisible(0));
}

TEST_F(DamagedStackTest, BadIdsAreRenumberedAndChildrenFollowTheirFolder) {
    // Two layers share id 5 (the folder comes first, so it keeps it); another id is negative; one is huge.
    BuildStack(doc, {{kLayer32, 7, 5}, {kLayerFolder, 5, -1}, {kLayer32, 5, -1}, {kLayer32, -3, -1},
                     {kLayerFolder, 2000000000, -1}});
    TLayerStackReport report;
    doc.CheckLayerStack(true, &report);
    EXPECT_EQ(report.renumberedIds, 3);
    EXPECT_EQ(Ids(doc), (std::vector<int>{7, 5, 8, 9, 10}));
    EXPECT_EQ(doc.LayerAt(0)->parentId, 5);
    EXPECT_EQ(doc.NextLayerID(), 11);
}

TEST_F(DamagedStackTest, CheckLeavesASoundStackAlone) {
    BuildStack(doc, {{kLayer32, 1, 3}, {kLayer32, 2, 3}, {kLayerFolder, 3, 4}, {kLayerFolder, 4, -1}, {kLayer8, 5, -1}});
    TLayerStackReport report;
    EXPECT_TRUE(doc.CheckLayerStack(true, &report));
    EXPECT_TRUE(report.Sound());
    EXPECT_EQ(Ids(doc), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(DamagedStackTest, EmptySlotsAreClosedUp) {
    BuildStack(doc, {{kLayer32, 1, -1}, {kLayer32, 2, -1}, {kLayer32, 3, -1}});
    CDidudLayer* hole = doc.LayerAt(1);
    doc.SetLayer(1, nullptr);
    delete hole;
    TLayerStackReport report;
    doc.CheckLayerStack(true, &report);
    EXPECT_EQ(report.emptySlots, 1);
    EXPECT_EQ(Ids(doc), (std::vector<int>{1, 3}));
    EXPECT_EQ(doc.layers.items[2], nullptr);
}

TEST_F(DamagedStackTest, FolderCopyIdsNeverOverflow) {
    BuildStack(doc, {{kLayer32, kMaxLayerId - 1, kMaxLayerId}, {kLayerFolder, kMaxLayerId, -1}});
    doc.SetActive(1);
    int index = 0;
    doc.AddLayerCopy(&index);
    EXPECT_EQ(Ids(doc), (std::vector<int>{kMaxLayerId - 1, kMaxLayerId, kMaxLayerId + 1, kMaxLayerId + 2}));
    EXPECT_EQ(Parents(doc), (std::vector<int>{kMaxLayerId, -1, kMaxLayerId + 2, -1}));
}

}  // namespace
}  // namespace vuvo

namespace vuvo {
namespace {

// Random stacks of every kind of damage: after the mend a second check finds nothing, no layer is lost, the
// active layer stays active, every parent is a folder above its child and every folder's range holds.
TEST(DamagedStackRandomTest, MendAlwaysGivesASoundStack) {
    CDidudAlign align;
    CDidudSystem system;
    CRandom random(20261217);
    for (int round = 0; round < 300; ++round) {
        CDidudEngine doc(&align, &system);
        doc.Initialize(8, 8);
        const int n = 1 + random.Next() % 12;
        for (int i = 0; i < n; ++i) {
            CDidudLayer* layer = doc.layers.add();
            layer->engine = &doc;
            layer->type = random.Next() % 2 ? kLayerFolder : kLayer32;
            layer->id = random.Next() % 10 - 1;
            layer->parentId = random.Next() % 3 ? random.Next() % 10 - 1 : -1;
        }
        doc.layers.current = random.Next() % n;
        CDidudLayer* active = doc.ActiveLayer();
        TLayerStackReport report;
        doc.CheckLayerStack(true, &report);
        ASSERT_EQ(doc.layers.count, n);
        EXPECT_TRUE(doc.CheckLayerStack(false)) << "round " << round;
        EXPECT_EQ(doc.ActiveLayer(), active);
        for (int i = 0; i < n; ++i) {
            const int p = doc.FolderIndex(i);
            if (doc.LayerAt(i)->parentId != -1) {
                ASSERT_GT(p, i) << "round " << round;
                EXPECT_EQ(doc.LayerAt(p)->type, kLayerFolder);
            }
            int first = 0, last = 0;
            if (doc.LayerAt(i)->TypeFolder() && !doc.BelongLayers(i).empty()) {
                EXPECT_TRUE(doc.FolderRange(i, &first, &last)) << "round " << round;
            }
        }
    }
}

}  // namespace
}  // namespace vuvo
