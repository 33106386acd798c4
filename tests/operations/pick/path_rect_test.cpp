/*
 * Tests how EventPathRect selects vector objects by a rectangle or a click. The fixture builds a
 * layer of four objects and renders each once, since the selection works on anchors taken from the
 * rendered outlines. The tests then set a starting selection, run the event and compare the
 * selected indexes. A PathRectMapping passed to the event converts between canvas and window
 * positions, so the same objects can be picked both unscaled and in a zoomed view.
 */
#include "operations/pick/path_rect.h"

#include <vector>

#include "../operation_fixture.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"

namespace vuvo {
namespace {

// Objects: 0 a rectangle (10, 10, 20, 20); 1 a rectangle (100, 100, 50, 50); 2 an L-shaped polygon whose
// inner corner is at (240, 40); 3 a small rectangle inside the L's foot, beyond the line of its inner edge.
class PathRectTest : public OperationTest {
public:
    // The order matters: the objects must exist before they are rendered, and their anchors must
    // be there before a test runs the event. A failed ASSERT here is fatal, so googletest skips
    // the test body.
    void SetUp() override {
        Start(400, 300, kLayerVector);
        AddObject()->SetRect(10, 10, 20, 20);
        AddObject()->SetRect(100, 100, 50, 50);
        AddObject()->SetPolygon({{200, 0}, {300, 0}, {300, 40}, {240, 40}, {240, 100}, {200, 100}}, false, 1.0);
        AddObject()->SetRect(225, 85, 2, 2);
        Layer()->VectorSelect({});
        // Anchors come from the objects' rendered outlines, as on screen.
        CImage32 canvas;
        ASSERT_TRUE(canvas.Resize(400, 300));
        CRenderVectorInfo info;
        info.collectOutline = true;
        for (int i = 0; i < Layer()->vectors.count; ++i) {
            Object(i)->RenderObject(&canvas, &info);
            ASSERT_FALSE(Object(i)->Anchor2().empty()) << i;
        }
    }
    // The index must lie within the layer's list. The cast gives null for an object of another
    // type, so this fits only layers filled through AddObject.
    CDidudVector* Object(int i) { return dynamic_cast<CDidudVector*>(Layer()->vectors.items[i]->object.get()); }
    CDidudLayer* Layer() { return doc.ActiveLayer(); }
    // Passing the current count as the position puts the new object last, so the indexes follow
    // the order of the calls in SetUp.
    CDidudVector* AddObject() {
        return dynamic_cast<CDidudVector*>(doc.AddVector(Layer(), Layer()->vectors.count));
    }
    std::vector<int> Selected() {
        std::vector<int> out;
        for (int i = 0; i < Layer()->vectors.count; ++i)
            if (Layer()->vectors.selected(i)) out.push_back(i);
        return out;
    }
    void Select(const std::vector<int>& indexes) { Layer()->VectorSelect(indexes); }

    // A member and not a local of SetUp, so the services stay in place until the test body has
    // run.
    ScopedVectorServices vectors{&TheVectorObjectServices()};
    PathRectMapping identity;
};

// A view at 200 % scrolled by (-50, -40) window pixels.
class ZoomedMapping : public PathRectMapping {
public:
    // Must stay the exact inverse of ClientToImage: canvas x 100 gives 100 * 2 - 50 = 150, and
    // (150 + 50) / 2 gives 100 back.
    void ImageToClient(double ix, double iy, double* x, double* y) const override {
        *x = ix * 2 - 50;
        *y = iy * 2 - 40;
    }
    void ClientToImage(double x, double y, double* ix, double* iy) const override {
        *ix = (x + 50) / 2;
        *iy = (y + 40) / 2;
    }
};

TEST_F(PathRectTest, RectanglesAndClicks) {
    struct Case {
        const char* name;
        std::vector<int> before;
        int x, y, w, h, mode;
        std::vector<int> after;
        int current;
    };
    // The rectangle (95, 95, 10, 10) spans 95 to 105 and so holds corner (100, 100) of object 1;
    // negative sizes from (105, 105) describe the same area. For the click at (60, 60), corner
    // (30, 30) of object 0 is about 42 away and (100, 100) about 57, so object 0 wins.
    const Case cases[] = {
        {"anchor inside selects its object alone", {0}, 95, 95, 10, 10, kPathRectNew, {1}, 1},
        {"drawn from the other corner", {0}, 105, 105, -10, -10, kPathRectNew, {1}, 1},
        {"add keeps the others", {0}, 95, 95, 10, 10, kPathRectAdd, {0, 1}, 1},
        {"click on empty canvas takes the nearest anchor", {1}, 60, 60, 0, 0, kPathRectNew, {0}, 0},
        {"click with add on empty canvas adds nothing", {1}, 60, 60, 0, 0, kPathRectAdd, {1}, 1},
        {"click inside a rectangle away from its anchors", {0}, 120, 115, 0, 0, kPathRectNew, {1}, 1},
        {"click in the convex part of a polygon", {0}, 250, 20, 0, 0, kPathRectNew, {2}, 2},
        {"concave part is no hit: the nearest anchor wins", {0}, 220, 80, 0, 0, kPathRectNew, {3}, 3},
        {"toggling off the only selection selects again", {1}, 95, 95, 10, 10, kPathRectToggle, {1}, 1},
        {"toggle adds an unselected object", {0}, 95, 95, 10, 10, kPathRectToggle, {0, 1}, 1},
    };
    for (const Case& c : cases) {
        Select(c.before);
        EventPathRect(context, identity, c.x, c.y, c.w, c.h, c.mode);
        EXPECT_EQ(Selected(), c.after) << c.name;
        EXPECT_EQ(Layer()->vectors.current, c.current) << c.name;
        // The current index is kept in two places, and both must agree after each event.
        EXPECT_EQ(Layer()->vectors.flags.current, c.current) << c.name;
    }
    // Changing the selection leaves no undo step in the modes run above.
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(PathRectTest, WorksInWindowPixelsOfAZoomedView) {
    const ZoomedMapping zoomed;
    Select({0});
    // The anchor (100, 100) shows at (150, 160); (145, 155, 10, 10) holds it.
    EventPathRect(context, zoomed, 145, 155, 10, 10, kPathRectNew);
    EXPECT_EQ(Selected(), std::vector<int>{1});
    // In canvas pixels the same rectangle would hold no anchor of object 1.
    Select({0});
    EventPathRect(context, identity, 145, 155, 10, 10, kPathRectNew);
    EXPECT_EQ(Selected(), std::vector<int>{1}) << "point pass: (145, 155) lies inside object 1";
    // A click at window (190, 190) is canvas (120, 115): inside object 1 away from its anchors.
    Select({0});
    EventPathRect(context, zoomed, 190, 190, 0, 0, kPathRectNew);
    EXPECT_EQ(Selected(), std::vector<int>{1});
}

TEST_F(PathRectTest, NothingChangesWhenAllObjectsAreHiddenOrTheLockIsSet) {
    Select({1});
    for (int i = 0; i < Layer()->vectors.count; ++i)
        Object(i)->prop.visible = false;
    EventPathRect(context, identity, 0, 0, 400, 300, kPathRectNew);
    EXPECT_EQ(Selected(), std::vector<int>{1});

    for (int i = 0; i < Layer()->vectors.count; ++i)
        Object(i)->prop.visible = true;
    SetEventLocked(true);
    EventPathRect(context, identity, 0, 0, 400, 300, kPathRectNew);
    SetEventLocked(false);
    EXPECT_EQ(Selected(), std::vector<int>{1});

    // The same call with nothing in its way takes all four objects, which shows that the hidden
    // flag and the lock stopped the two calls before.
    EventPathRect(context, identity, 0, 0, 400, 300, kPathRectNew);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace vuvo
