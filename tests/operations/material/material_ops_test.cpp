/*
 * Tests the commands that add, reorder, reset, delete and merge the materials of the active layer,
 * against a real document and undo history. A test calls Start for a fresh document, runs commands
 * through the shared context, then reads the material list and the label of the newest undo
 * record. Where a command must refuse, the history is empty beforehand, so CanUndo staying false
 * shows that nothing was recorded. The helpers go through the active layer on each call instead of
 * holding a pointer to it.
 */
#include "operations/material/material_ops.h"

#include "../operation_fixture.h"
#include "engine/material/material.h"
#include "engine/tool/didud_control.h"

namespace vuvo {
namespace {

class MaterialOpsTest : public OperationTest {
public:
    void SetUp() override { context.control = &control; }
    // Dereferences the layer's materials without a check, so a material has to be added before
    // this or the helpers built on it are called.
    CDidudLayerOverlay& List() { return *doc.ActiveLayer()->materials; }
    CDidudLayerOverlayData* At(int i) { return List().materials.items[i]; }
    int Current() { return List().materials.current; }
    // Frames told apart by their width.
    std::vector<int> Order() {
        // Index 0 is the lowest material and the last index the top one: Lower moves an item
        // towards 0.
        std::vector<int> out;
        for (int i = 0; i < List().materials.count; ++i) out.push_back(At(i)->fw);
        return out;
    }
    CDidudControl control;
};

TEST_F(MaterialOpsTest, MovesKeepTheCurrentMaterialAndStopAtTheEnds) {
    Start(100, 100);
    // The line widths 1 to 3 serve as names for the frames. A new frame goes on top and becomes
    // current, which leaves index 2 current.
    for (int fw = 1; fw <= 3; ++fw) ASSERT_TRUE(EventAddMaterialKoma(context, 10, 10, 20, 20, fw, false));
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(LastLabel(), "Add Material (Koma)");

    undo.Clear();
    EventUpperMaterial(context, "Upper");  // already on top
    EXPECT_FALSE(undo.CanUndo());

    // Current is an index, so it has to follow the frame as it moves: frame 3 goes from index 2 to
    // 1 and then to 0.
    EventLowerMaterial(context, "Lower");
    EXPECT_EQ(Order(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(LastLabel(), "Lower");
    EventLowerMaterial(context, "Lower");
    EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(Current(), 0);
    EXPECT_TRUE(List().materials.selected(0));

    undo.Clear();
    EventLowerMaterial(context, "Lower");  // already lowest
    EXPECT_FALSE(undo.CanUndo());
    EventUpperMaterial(context, "Upper");
    EXPECT_EQ(Order(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(Current(), 1);
    // The history was cleared before the refused Lower, so this record can only be the Upper that
    // followed it.
    ASSERT_TRUE(undo.PopUndo(doc));
    EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2}));
}

TEST_F(MaterialOpsTest, PicturesOnLayersWithoutColourAreGreyCopies) {
    CImage32 picture;
    ASSERT_TRUE(picture.Resize(4, 4));
    // Opaque red has unequal channels, so equal channels in the shown pixel can only come from the
    // conversion to grey.
    picture.Fill(Bpp32(0xFFFF0000));
    struct Case {
        int32_t type;
        bool grey;
    };
    for (const Case& c : {Case{kLayer32, false}, Case{kLayer8, true}, Case{kLayer1, true}}) {
        Start(64, 64, c.type);
        ASSERT_TRUE(EventAddMaterial(context, picture, 5, 6));
        EXPECT_EQ(LastLabel(), "Add Material");
        EXPECT_EQ(picture.PixelGet(0, 0).c, 0xFFFF0000u) << "the caller's picture is left as it was";
        // With the picture placed at (5, 6), the point (6, 7) falls on its pixel (1, 1), inside
        // the 4 by 4 area.
        const TBpp32 shown = At(0)->GetPixel(6, 7);
        EXPECT_EQ(shown.R() == shown.G() && shown.G() == shown.B(), c.grey) << c.type;
        EXPECT_DOUBLE_EQ(At(0)->x, 5.0);
        EXPECT_DOUBLE_EQ(At(0)->y, 6.0);
    }
    Start(64, 64, kLayerVector);
    EXPECT_FALSE(EventAddMaterial(context, picture, 0, 0));
    EXPECT_FALSE(EventAddMaterialKoma(context, 0, 0, 5, 5, 1, false));
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(MaterialOpsTest, FullListAddsAndRecordsNothing) {
    Start(64, 64);
    // The first add goes through the command so that List has something to dereference; the loop
    // then fills the rest directly.
    ASSERT_TRUE(EventAddMaterialKoma(context, 0, 0, 5, 5, 1, false));
    CDidudLayerOverlayProp prop;
    while (List().CanAddMaterial()) ASSERT_TRUE(List().AddFrame(prop, true, false));
    undo.Clear();
    CImage32 picture;
    ASSERT_TRUE(picture.Resize(2, 2));
    EXPECT_FALSE(EventAddMaterial(context, picture, 0, 0));
    EXPECT_FALSE(EventAddMaterialKoma(context, 0, 0, 5, 5, 1, false));
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_EQ(List().materials.count, kMaxMaterials);
}

TEST_F(MaterialOpsTest, PanelColourFollowsTheLayerKind) {
    struct Case {
        int32_t type;
        uint32_t foreground;
        bool useForeground;
        uint32_t expect;
    };
    // A colour layer takes the foreground with its alpha forced to full, so 0x80336699 becomes
    // 0xFF336699, or plain black when the flag is off.
    const Case cases[] = {
        {kLayer32, 0x80336699, true, 0xFF336699},
        {kLayer32, 0xFF336699, false, 0xFF000000},
        {kLayer8, 0xFFFFFFFF, false, 0xFFFFFFFF},  // the foreground's luminance whatever the flag says
        {kLayer8, 0xFF000000, true, 0xFF000000},
        {kLayer1, 0xFFE0E0E0, true, 0xFFFFFFFF},  // a light foreground is no ink: white
        {kLayer1, 0xFF202020, false, 0xFF000000},
    };
    for (const Case& c : cases) {
        Start(64, 64, c.type);
        control.color = Bpp32(c.foreground);
        ASSERT_TRUE(EventAddMaterialKoma(context, 1, 2, 30, 40, 3, c.useForeground));
        EXPECT_EQ(At(0)->color.c, c.expect) << c.type << " " << std::hex << c.foreground;
        EXPECT_EQ(At(0)->kind, kMaterialFrameRect);
        // The arguments are a corner and a size, while the material stores two corners: 1 + 30 =
        // 31 and 2 + 40 = 42.
        EXPECT_DOUBLE_EQ(At(0)->x1, 31.0);
        EXPECT_DOUBLE_EQ(At(0)->y1, 42.0);
        EXPECT_EQ(At(0)->fw, 3);
    }
}

TEST_F(MaterialOpsTest, DeleteAndReset) {
    Start(64, 64);
    CImage32 picture;
    ASSERT_TRUE(picture.Resize(2, 2));
    ASSERT_TRUE(EventAddMaterial(context, picture, 0, 0));
    // Values away from the defaults let the two flags be told apart: the first restores both
    // scales and leaves the rotation at 1.0, the second clears the rotation.
    At(0)->mulx = 2.0;
    At(0)->muly = 3.0;
    At(0)->rot = 1.0;
    EventResetMaterial(context, true, false, "Reset Scale");
    EXPECT_EQ(LastLabel(), "Reset Scale");
    EXPECT_DOUBLE_EQ(At(0)->mulx, 1.0);
    EXPECT_DOUBLE_EQ(At(0)->muly, 1.0);
    EXPECT_DOUBLE_EQ(At(0)->rot, 1.0);
    EventResetMaterial(context, false, true, "Reset Rotation");
    EXPECT_DOUBLE_EQ(At(0)->rot, 0.0);

    EventDeleteMaterial(context);
    EXPECT_EQ(LastLabel(), "Delete Material");
    EXPECT_FALSE(List().Exists());
    undo.Clear();
    EventDeleteMaterial(context);
    EventResetMaterial(context, true, true, "Reset");
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(MaterialOpsTest, MergeDrawsWhereTheCanvasShowsAndUndoesInOneStep) {
    Start(64, 64);
    CDidudLayer* layer = doc.ActiveLayer();
    // The material is placed in canvas coordinates, but the merge writes into the layer's own
    // pixels. With this offset canvas (20, 20) becomes layer (20 - 10, 20 - 5) = (10, 15); the
    // unequal offsets would expose swapped axes.
    layer->ofsx = 10;
    layer->ofsy = 5;
    ASSERT_TRUE(EventAddMaterialKoma(context, 20, 20, 10, 10, 1, false));
    ASSERT_EQ(List().image.PixelGet(20, 20).c, 0xFF000000u);
    EventMergeMaterial(context, "Merge Material");
    EXPECT_EQ(LastLabel(), "Merge Material");
    EXPECT_EQ(layer->image32.PixelGet(10, 15).c, 0xFF000000u);
    EXPECT_EQ(layer->image32.PixelGet(0, 0).A(), 0);
    EXPECT_FALSE(List().Exists());

    ASSERT_TRUE(undo.PopUndo(doc));
    // The layer is fetched again because undo can put a new layer object in the slot.
    layer = doc.ActiveLayer();
    EXPECT_EQ(layer->image32.PixelGet(10, 15).A(), 0);
    ASSERT_NE(layer->materials, nullptr);
    EXPECT_EQ(layer->materials->materials.count, 1);
}

}  // namespace
}  // namespace vuvo
