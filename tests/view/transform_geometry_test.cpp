/*
 * Checks the geometry of a transform of a lifted selection: where its corners, mesh vertices and
 * handles come to lie for a given zoom, turn and offset. These three are only parameters until
 * StoreTransformV turns them into the four corners that FreeV, FreeCenter and FreeZoom work on, so
 * the tests call it before reading those. The mesh has its own vertices, made by MeshResize. The
 * expected points come from the rectangle (10, 20, 100, 50), whose centre is (60, 45).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "view/floating/floating.h"
#include "view/view.h"

namespace vuvo {
namespace {

constexpr double kPi = std::numbers::pi;

// A transform of the lifted rectangle (10, 20, 100, 50): a block selected at (11, 21) 98 x 48 grows by one
// pixel a side and stays on even edges.
class TransformGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.Initialize(300, 200, kLayer32));
        view.Initialize(&doc);
        CFillInfo<TBpp8> fill;
        fill.color = Bpp8(255);
        doc.ActiveSelect()->mask.Fill(&fill, 11, 21, 98, 48);
        f().BeginTransform();
        ASSERT_EQ(f().LiftedRect(), NRECT(10, 20, 100, 50));
    }
    CDidudViewFloating& f() { return *view.floating; }
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudView view;
};

void ExpectPoint(const CVector2<double>& p, double x, double y, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

TEST_F(TransformGeometryTest, RotationIsNormalised) {
    f().SetTransformRot(-0.5);
    EXPECT_DOUBLE_EQ(f().TransformRot(), 2 * kPi - 0.5);
    f().SetTransformRot(7.0);
    EXPECT_DOUBLE_EQ(f().TransformRot(), 7.0 - 2 * kPi);
    // A full turn comes back as exactly 0, so the range is from 0 up to but not including 2 pi.
    f().SetTransformRot(2 * kPi);
    EXPECT_EQ(f().TransformRot(), 0.0);
}

TEST_F(TransformGeometryTest, CornersOfTheRotateZoomFrame) {
    f().StoreTransformV();
    ExpectPoint(f().FreeV(0), 10, 20, "top-left");
    ExpectPoint(f().FreeV(1), 110, 20, "top-right");
    ExpectPoint(f().FreeV(2), 110, 70, "bottom-right");
    ExpectPoint(f().FreeV(3), 10, 70, "bottom-left");
    // The half sizes 50 and 25 become 100 and 12.5. A quarter turn takes (-100, -12.5) to (12.5,
    // -100) from the centre, and the offset is added last, unturned.
    f().SetTransformZoom(2.0, 0.5);
    f().SetTransformRot(kPi / 2);
    f().SetTransformOfs(0.25, -1.5);
    f().StoreTransformV();
    ExpectPoint(f().FreeV(0), 60 + 12.5 + 0.25, 45 - 100 - 1.5, "turned and scaled corner 0");
    ExpectPoint(f().FreeV(2), 60 - 12.5 + 0.25, 45 + 100 - 1.5, "turned and scaled corner 2");
    EXPECT_TRUE(f().TransformEnabled());
}

TEST_F(TransformGeometryTest, MeshIsTheGridOverTheFrame) {
    f().MeshResize(3, 3);
    EXPECT_TRUE(f().TypeMesh());
    ExpectPoint(f().Mesh(1, 1), 60, 45, "centre");
    ExpectPoint(f().Mesh(2, 0), 110, 20, "corner");
    ExpectPoint(f().Mesh(1, 2), 60, 70, "bottom middle");
    double cx = 0, cy = 0;
    f().MeshCenter(&cx, &cy);
    EXPECT_NEAR(cx, 60, 1e-9);
    EXPECT_NEAR(cy, 45, 1e-9);
    f().MeshResize(5, 5);
    // Addresses are compared to show that each index is clamped on its own axis: -3 to column 0,
    // 99 to row 4.
    EXPECT_EQ(&f().Mesh(-3, 99), &f().Mesh(0, 4));
    EXPECT_EQ(&f().Mesh(7, -1), &f().Mesh(4, 0));
    ExpectPoint(f().Mesh(-3, 99), 10, 70, "clamped to the bottom-left vertex");
    f().MeshResize(1, 0);
    EXPECT_EQ(f().MeshWidth(), 2) << "a mesh keeps at least one cell";
    EXPECT_EQ(f().MeshVertices().size(), 4u);
}

TEST_F(TransformGeometryTest, FreeZoomFollowsTheDiagonals) {
    f().StoreTransformV();
    EXPECT_DOUBLE_EQ(f().FreeZoom(), 1.0);
    f().MoveOffset(13, -4);
    EXPECT_DOUBLE_EQ(f().FreeZoom(), 1.0);
    // The centre is read once before the loop, since moving one corner would shift it for the
    // next.
    double cx = 0, cy = 0;
    f().FreeCenter(&cx, &cy);
    for (int i = 0; i < 4; ++i) f().FreeV(i) = CVector2<double>{cx, cy} + (f().FreeV(i) - CVector2<double>{cx, cy}) * 2;
    EXPECT_DOUBLE_EQ(f().FreeZoom(), 2.0);
    f().FreeRotate(cx, cy, 1.0);
    EXPECT_NEAR(f().FreeZoom(), 2.0, 1e-12);
}

TEST_F(TransformGeometryTest, HandlesUseTheRoundedOffset) {
    // 2.6 rounds to 3 and -1.4 to -1, so the top-left corner goes from (10, 20) to (13, 19).
    f().SetTransformOfs(2.6, -1.4);
    std::vector<CVector2<double>> h;
    f().GetTransformAnchor8(h);
    ASSERT_EQ(h.size(), 8u);
    ExpectPoint(h[0], 13, 19, "top-left");
    ExpectPoint(h[1], 63, 19, "top middle");
    ExpectPoint(h[4], 113, 69, "bottom-right");
    ExpectPoint(h[7], 13, 44, "left middle");
    f().StoreTransformV();
    f().GetTransformAnchor4(h);
    ASSERT_EQ(h.size(), 4u);
    ExpectPoint(h[2], 112.6, 68.6, "the corners keep the exact offset");
}

TEST_F(TransformGeometryTest, MeshEditsMoveRotateAndTruncate) {
    f().MeshResize(2, 2);
    f().MeshMove(0.75, -0.75);
    ExpectPoint(f().Mesh(0, 0), 10.75, 19.25, "moved");
    f().MeshRotate(10.75, 19.25, kPi);
    ExpectPoint(f().Mesh(1, 1), 10.75 - 100, 19.25 - 50, "half a turn about the first vertex");
    f().MeshInteger();
    // The vertex is at (-89.25, -30.75); rounding down would give (-90, -31) instead.
    ExpectPoint(f().Mesh(1, 1), -89, -30, "truncated toward zero");
}

}  // namespace
}  // namespace vuvo
