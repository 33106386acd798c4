/*
 * Tests the commands that commit a drag, a centring, a rotation or a moved selection to the
 * document. A test first sets up a pending state, through LayerSetMoving, a rotation sum or the
 * view's floating part, and the commit then turns it into a real change with one undo record and
 * clears what was pending. Raster results are read as alpha at canvas positions. Vector results
 * come from fake objects that add up the moves they receive, except in the grid test, which needs
 * real ones. A commit that is refused or comes to nothing must leave no record.
 */
#include "operations/move/layer_move.h"

#include <memory>
#include <vector>

#include "engine/geometry/layer_geometry.h"
#include "engine/services/vector_services.h"
#include "tests/operations/operation_fixture.h"
#include "tiles/tile/tile_blit.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"
#include "view/floating/floating.h"
#include "view/view.h"

namespace vuvo {
namespace {

constexpr TBpp32 kMoveRed = Bpp32(0xFFFF0000);

// Objects that keep their moves, a settable centre and a rotation sum.
class FakeObjects : public VectorServices {
public:
    class Object : public CPlainVectorObject {
    public:
        // The moves are added up, so a test can check the total distance and recognise a skipped
        // object by its 0.
        void MoveOffset(int dx, int dy) override {
            x += dx;
            y += dy;
        }
        // The centre moves along with the object, and centreX and centreY give its place before
        // any move.
        void RegionCenter(double* cx, double* cy) const override {
            *cx = x + centreX;
            *cy = y + centreY;
        }
        double RotationSum() const override { return rotation; }
        void SetRotationSum(double a) override { rotation = a; }
        int x = 0, y = 0;
        double centreX = 0.0, centreY = 0.0;
        double rotation = 0.0;
    };
    // The static_casts in Objects and Obj hold only while the document's new vector objects come
    // from here.
    std::unique_ptr<CVectorObject> NewObject() override { return std::make_unique<Object>(); }
    std::unique_ptr<CTextContent> NewText() override { return std::make_unique<CPlainTextContent>(); }
};

class LayerMoveTest : public OperationTest {
public:
    // Start initialises the same doc object again, so binding the view once serves tests that
    // start several documents.
    void SetUp() override { view.Initialize(&doc); }
    // Pixels are stored relative to the layer's offset, so the canvas position is converted first:
    // with ofsx 6, canvas x 16 reads layer x 10. The result is right whether a move changed the
    // offset or the pixels.
    int AlphaAt(const CDidudLayer* l, int x, int y) { return l->image32.PixelGet(x - l->ofsx, y - l->ofsy).A(); }
    void Paint(CDidudLayer* l, int x, int y, int w, int h) {
        CFillInfo<TBpp32> info;
        info.color = kMoveRed;
        l->image32.Fill(&info, x - l->ofsx, y - l->ofsy, w, h);
        l->OnUpdate();
    }
    // A vector layer with n objects of the kind, all selected.
    CDidudLayer* Objects(int n, int32_t kind) {
        CDidudLayer* l = doc.ActiveLayer();
        // The type is switched by hand on the raster layer that Start made, before objects are
        // added.
        l->type = kLayerVector;
        for (int i = 0; i < n; ++i) {
            auto* o = static_cast<FakeObjects::Object*>(doc.AddVector(l, i));
            o->kind = kind;
        }
        for (int i = 0; i < n; ++i) l->vectors.select_to(i, true);
        // Being selected and being current are separate states, so index 0 is made current as
        // well.
        l->vectors.current = 0;
        return l;
    }
    FakeObjects::Object* Obj(CDidudLayer* l, int i) { return static_cast<FakeObjects::Object*>(l->Vector(i)); }

    FakeObjects objects;
    // Has to be declared after objects: members are destroyed in reverse order, so this scope ends
    // before the services it points to are gone.
    ScopedVectorServices scoped{&objects};
    CDidudView view;
};

TEST_F(LayerMoveTest, FractionalDragsRoundToWholePixelsAndShiftKeepsTheLongerAxis) {
    struct Case {
        double x, y;
        bool shift;
        int result, dx, dy;
    };
    // The distance is rounded to the nearest pixel with halves going up, so 10.4 gives 10, -3.6
    // gives -4, -2.5 gives -2 and 7.5 gives 8. With shift the shorter axis is dropped: 3.6 is less
    // than 10.4, so y stays at 0. A drag that rounds to (0, 0) returns 0.
    const Case cases[] = {
        {10.4, -3.6, false, kMoveFlags, 10, -4},
        {10.4, -3.6, true, kMoveFlags, 10, 0},
        {-2.5, 7.5, false, kMoveFlags, -2, 8},
        {0.4, -0.4, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " shift " << c.shift);
        Start(300, 200);
        CDidudLayer* l = doc.ActiveLayer();
        Paint(l, 20, 30, 4, 4);
        doc.shiftDown = c.shift;
        LayerSetMoving(l, c.x, c.y);
        EXPECT_EQ(EventLayerMove(context, true), c.result);
        // The pending offset is cleared in all four cases, also when the drag comes to nothing.
        EXPECT_EQ(l->movingX, 0.0);
        EXPECT_EQ(l->movingY, 0.0);
        // The first and last pixels of the 4 by 4 patch, then the one to its left, fix its place
        // exactly.
        EXPECT_EQ(AlphaAt(l, 20 + c.dx, 30 + c.dy), 255);
        EXPECT_EQ(AlphaAt(l, 23 + c.dx, 33 + c.dy), 255);
        EXPECT_EQ(AlphaAt(l, 19 + c.dx, 30 + c.dy), 0);
        if (c.result == 0) {
            EXPECT_FALSE(undo.CanUndo());
        } else {
            EXPECT_EQ(LastLabel(), "Move Layer");
            EXPECT_EQ(undo.NextUndo()->i1, c.dx);
            EXPECT_EQ(undo.NextUndo()->i2, c.dy);
        }
    }
}

TEST_F(LayerMoveTest, FolderMoveTakesTheLayersThatCarryAnOffsetAndIgnoresTheLock) {
    Start(300, 200);
    int index = 0;
    CDidudLayer* folder = doc.AddLayerFolder(&index, true);
    CDidudLayer* inside = doc.AddLayer32(&index, true);  // into the open folder
    CDidudLayer* still = doc.AddLayer32(&index, true);
    ASSERT_EQ(inside->parentId, folder->id);
    ASSERT_EQ(still->parentId, folder->id);
    Paint(inside, 10, 10, 2, 2);
    doc.SetActive(doc.FindIndexByID(folder->id));
    folder->locked = true;
    // Only the folder and one of its two layers get a pending offset; the other shows that lying
    // in the folder is not enough to be moved.
    LayerSetMoving(folder, 6.0, 2.0);
    LayerSetMoving(inside, 6.0, 2.0);
    EXPECT_EQ(EventLayerMove(context, false), kMoveFlags);
    EXPECT_EQ(LastLabel(), "Move Layers");
    // The record names layers by index, not by id, and lists neither the folder nor the layer
    // without an offset.
    EXPECT_EQ(undo.NextUndo()->list, std::vector<int32_t>{doc.FindIndexByID(inside->id)});
    EXPECT_EQ(AlphaAt(inside, 16, 12), 255);
    EXPECT_EQ(AlphaAt(inside, 10, 10), 0);
    EXPECT_EQ(folder->movingX, 0.0);
}

TEST_F(LayerMoveTest, GuardsOfTheSingleLayerCommits) {
    Start(300, 200);
    CDidudLayer* l = doc.ActiveLayer();
    Paint(l, 5, 5, 2, 2);
    l->locked = true;
    LayerSetMoving(l, 5.0, 0.0);
    EXPECT_EQ(EventLayerMove(context, false), 0);
    // The refused move still clears the pending offset.
    EXPECT_EQ(l->movingX, 0.0);
    EXPECT_EQ(EventLayerRotate(context, 0, 0), 0);
    EXPECT_EQ(EventLayerCenter(context), 0);
    EXPECT_EQ(EventLayerMovePart(context, view.floating.get()), 0);
    EXPECT_FALSE(undo.CanUndo());
    // A link group moves like a folder, lock or not.
    l->group = 3;
    LayerSetMoving(l, 5.0, 0.0);
    EXPECT_EQ(EventLayerMove(context, false), kMoveFlags);
    EXPECT_EQ(LastLabel(), "Move Layers");
    EXPECT_EQ(AlphaAt(l, 10, 5), 255);
}

TEST_F(LayerMoveTest, SelectedVisibleObjectsMoveAndTheRecordListsThem) {
    Start(300, 200);
    CDidudLayer* l = Objects(3, kShapePolygon);
    // All three objects are selected, so only being hidden keeps the middle one out of the move
    // and out of the record.
    Obj(l, 1)->visible = false;
    LayerSetMoving(l, 4.0, -2.0);
    EXPECT_EQ(EventLayerMove(context, false), kMoveFlags);
    EXPECT_EQ(LastLabel(), "Move Vector");
    EXPECT_EQ(undo.NextUndo()->list, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(Obj(l, 0)->x, 4);
    EXPECT_EQ(Obj(l, 1)->x, 0);
    EXPECT_EQ(Obj(l, 2)->y, -2);
}

TEST_F(LayerMoveTest, ASnappedMoveLandsOnTheGrid) {
    // Replaces the fixture's fakes for this test, and must come before AddVector, or the cast to
    // CDidudVector below would give null.
    ScopedVectorServices real(&TheVectorObjectServices());
    align.shape = kAlignShapeGrid;
    system.grid.shown = true;
    system.grid.unit = 0;
    system.grid.spacingX = system.grid.spacingY = 10;
    for (bool snap : {true, false}) {
        SCOPED_TRACE(snap);
        Start(300, 200);
        CDidudLayer* l = doc.ActiveLayer();
        l->type = kLayerVector;
        auto* v = dynamic_cast<CDidudVector*>(doc.AddVector(l, 0));
        ASSERT_NE(v, nullptr);
        v->SetRect(12, 7, 30, 20);
        l->vectors.select_to(0, true);
        LayerSetMoving(l, 5.0, 0.0);
        EXPECT_EQ(EventLayerMove(context, snap), kMoveFlags);
        // The drag alone takes (12, 7) to (17, 7). With a spacing of 10 the snap goes on to (20,
        // 10), so y is snapped too although the drag had no vertical part.
        EXPECT_EQ(v->OfsX(), snap ? 20 : 17);
        EXPECT_EQ(v->OfsY(), snap ? 10 : 7);
    }
}

TEST_F(LayerMoveTest, CentringUsesIntegerHalvesAndMovesByTheTruncatedDistance) {
    Start(1001, 800);
    CDidudLayer* l = Objects(1, kShapeRect);
    Obj(l, 0)->centreX = 100.5;
    Obj(l, 0)->centreY = 50.0;
    EXPECT_EQ(EventLayerCenter(context), kMoveFlags);
    EXPECT_EQ(LastLabel(), "Vector Centering");
    // Half the width is taken as an integer, 1001 / 2 = 500, and 500 - 100.5 = 399.5. The record
    // keeps that value while the object moves by the truncated 399. With a fractional half of
    // 500.5 both would be 400. For y, 400 - 50 = 350 has nothing to cut off.
    EXPECT_DOUBLE_EQ(undo.NextUndo()->d0, 399.5);
    EXPECT_DOUBLE_EQ(undo.NextUndo()->d1, 350.0);
    EXPECT_EQ(Obj(l, 0)->x, 399);
    EXPECT_EQ(Obj(l, 0)->y, 350);
}

TEST_F(LayerMoveTest, RotationCommitRecordsOnceAndClearsEverySelectedSum) {
    Start(300, 200);
    CDidudLayer* l = Objects(2, kShapePolygon);
    // Nothing turned: nothing recorded.
    EXPECT_EQ(EventLayerRotate(context, 10, 10), 0);
    Obj(l, 0)->rotation = 0.5;
    Obj(l, 1)->rotation = 0.5;
    EXPECT_EQ(EventLayerRotate(context, 10, 20), kMoveFlags);
    EXPECT_EQ(LastLabel(), "Rotate Layer");
    // The record holds the angle of the turn, 0.5, not the total of 1.0 over the two objects.
    EXPECT_DOUBLE_EQ(undo.NextUndo()->d0, 0.5);
    // A sum left in place would make a later commit record the same turn again.
    EXPECT_EQ(Obj(l, 0)->rotation, 0.0);
    EXPECT_EQ(Obj(l, 1)->rotation, 0.0);
    // Rectangles do not turn.
    Start(300, 200);
    l = Objects(1, kShapeRect);
    Obj(l, 0)->rotation = 0.5;
    EXPECT_EQ(EventLayerRotate(context, 0, 0), 0);
    EXPECT_FALSE(undo.CanUndo());
}

class MovePartTest : public LayerMoveTest {
public:
    // Selects columns 290 to 299 and rows 20 to 29, lifts them as a cut or a copy and drags them,
    // leaving the commit to the test. The box touches the right edge of the canvas on purpose, and
    // the opaque layer makes a hole show up as alpha 0.
    void Lift(bool cut, double dx, double dy) {
        Start(300, 200);
        layer = doc.ActiveLayer();
        Paint(layer, 0, 0, 300, 200);  // the whole layer opaque
        SelectBox(290, 20, 10, 10);
        view.floating->BeginMovePart(cut);
        view.floating->AddMovePartOfs(dx, dy);
    }
    CDidudLayer* layer = nullptr;
};

TEST_F(MovePartTest, CutMovesPixelsAndMaskAndTheMaskPastTheEdgeIsLost) {
    Lift(true, 5.0, 0.2);
    // The drag rounds to (5, 0), so columns 290 to 299 go to 295 to 304, and those from 300 on lie
    // past the canvas. Column 292 ends up empty in both the pixels and the mask, and 299 is the
    // last column still selected.
    EXPECT_EQ(EventLayerMovePart(context, view.floating.get()), kMoveFlags);
    EXPECT_EQ(LastLabel(), "Move Selected");
    EXPECT_EQ(AlphaAt(layer, 292, 25), 0);    // the hole the cut left
    EXPECT_EQ(AlphaAt(layer, 295, 25), 255);  // the moved pixels
    EXPECT_EQ(AlphaAt(layer, 289, 25), 255);  // untouched outside
    EXPECT_EQ(MaskAt(292, 25), 0);
    EXPECT_EQ(MaskAt(295, 25), 255);
    EXPECT_EQ(MaskAt(299, 25), 255);
    // Row 30 lies just below the box, so it stays unselected only if the 0.2 was rounded away.
    EXPECT_EQ(MaskAt(295, 30), 0);
    EXPECT_FALSE(view.floating->MoveMode());
}

TEST_F(MovePartTest, CopyLeavesTheMaskAndTheSource) {
    // The copy lands on columns 285 to 294. Column 286 is therefore covered by copied pixels but
    // not selected, because the mask stays with the source.
    Lift(false, -5.0, 0.0);
    EXPECT_EQ(EventLayerMovePart(context, view.floating.get()), kMoveFlags);
    EXPECT_EQ(LastLabel(), "Copy Selected");
    EXPECT_EQ(MaskAt(292, 25), 255);
    EXPECT_EQ(MaskAt(286, 25), 0);
    EXPECT_EQ(AlphaAt(layer, 292, 25), 255);
}

TEST_F(MovePartTest, ADragThatRoundsToZeroRestoresTheLayerWithoutARecord) {
    Lift(true, 0.4, -0.4);
    EXPECT_EQ(AlphaAt(layer, 292, 25), 0);  // lifted
    // The cut emptied the source as soon as it was lifted, so even a commit with nothing to move
    // has to put those pixels back.
    EventLayerMovePart(context, view.floating.get());
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_EQ(AlphaAt(layer, 292, 25), 255);
    EXPECT_EQ(MaskAt(292, 25), 255);
}

}  // namespace
}  // namespace vuvo
