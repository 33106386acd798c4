#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "core/pixel/blend.h"
#include "threed/scene.h"

namespace vuvo {
namespace {

constexpr TBpp32 kWhite{0xFFFFFFFFu};
constexpr TBpp32 kRed{0xFFFF0000u};
constexpr TBpp32 kBlack{0xFF000000u};
const NRECT kRect(0, 0, 640, 480);

struct Frame {
    CImage32 image{640, 480};
    CImage32 shadow{640, 480};
    Frame() {
        image.Fill(kWhite);
        shadow.Fill(kRed);
    }
    int Count(const CImage32& img, TBpp32 background) const {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += img.PixelGet(x, y) != background;
        return n;
    }
    int Drawn() const { return Count(image, kWhite); }
    int Shaded() const { return Count(shadow, kRed); }
    bool HasColour(TBpp32 c) const {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.PixelGet(x, y) == c) return true;
        return false;
    }
};

struct SceneFixture : ::testing::Test {
    CObjects3DList list;
    CScene3D scene;
    SceneFixture() { scene.Initialize(&list); }

    CObject3D* AddStage() {
        CObject3D* o = SceneAddPlane(&list, CObject3D::ColorStage());
        o->SetPlaneXZ(364, 273, 1, 1);
        o->stage = true;
        return o;
    }
    // A small box centred on the view axis of a camera at (0, 0, -10) looking along +z.
    CObject3D* AddBoxAt(double z, TBpp32 colour) {
        CObject3D* o = list.Add(nullptr);
        o->SetBox(2, 2, 1);
        o->color = colour;
        o->py = -1;
        o->pz = z;
        return o;
    }
    void LookAlongZ() {
        scene.rx = 0;
        scene.ry = 0;
        scene.distance = 10;
        scene.SetAim();
    }
};

TEST_F(SceneFixture, EmptyListDrawsOnlyTheHorizon) {
    scene.rx = -Rad(10);  // tan 10 degrees * 800: the horizon 141 pixels above the centre
    scene.SetAim();
    Frame f;
    scene.Rasterlize(&f.image, &f.shadow, &kRect);
    std::set<int> rows;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (f.image.PixelGet(x, y) != kWhite) rows.insert(y);
    ASSERT_EQ(rows.size(), 2u);  // one line, drawn twice one row apart
    EXPECT_EQ(*rows.rbegin() - *rows.begin(), 1);
    EXPECT_NEAR(*rows.begin(), 240 - 141, 1);
    EXPECT_EQ(f.Shaded(), 0);
    EXPECT_EQ(scene.ObjectIndex(&kRect, 320, 240), -1);

    scene.rx = -Rad(89);  // straight down: the horizon lies far above the picture
    scene.SetAim();
    Frame down;
    scene.Rasterlize(&down.image, &down.shadow, &kRect);
    EXPECT_EQ(down.Drawn(), 0);

    scene.rx = -Rad(10);
    scene.rz = 0.3;  // a rolled camera turns the horizon about the centre
    scene.SetAim();
    Frame rolled;
    scene.Rasterlize(&rolled.image, &rolled.shadow, &kRect);
    std::set<int> rolledRows;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (rolled.image.PixelGet(x, y) != kWhite) rolledRows.insert(y);
    EXPECT_GT(rolledRows.size(), 100u);
}

TEST_F(SceneFixture, NothingWithoutAList) {
    CScene3D unbound;
    Frame f;
    unbound.Rasterlize(&f.image, &f.shadow, &kRect);
    EXPECT_EQ(f.Drawn(), 0);
    EXPECT_EQ(unbound.ObjectIndex(&kRect, 320, 240), -1);
}

TEST_F(SceneFixture, PickingNearestFaceThenStageThenNothing) {
    LookAlongZ();
    EXPECT_EQ(scene.ObjectIndex(&kRect, 320, 240), -1);  // empty list
    AddBoxAt(0, kRed);
    EXPECT_EQ(scene.ObjectIndex(&kRect, 320, 240), 0);
    EXPECT_EQ(scene.ObjectIndex(&kRect, 5, 5), -1);  // empty space, no stage
    AddBoxAt(-5, kRed);                              // nearer, listed later
    EXPECT_EQ(scene.ObjectIndex(&kRect, 320, 240), 1);
    AddBoxAt(3, kRed);  // farther, listed last
    EXPECT_EQ(scene.ObjectIndex(&kRect, 320, 240), 1);
    AddStage();
    EXPECT_EQ(scene.ObjectIndex(&kRect, 5, 5), 3);  // empty space: the stage
    list.get(1)->visible = false;
    EXPECT_EQ(scene.ObjectIndex(&kRect, 320, 240), 0);
}

// A box whose faces all lie nearer than the near plane cannot be picked, though it fills the view.
TEST_F(SceneFixture, FacesNearerThanTheNearPlaneAreNotPicked) {
    LookAlongZ();
    AddBoxAt(-9.5, kRed);  // camera depth 0 .. 1
    EXPECT_EQ(scene.ObjectIndex(&kRect, 320, 240), -1);
    list.get(0)->pz = -7;  // camera depth 2.5 .. 3.5
    EXPECT_EQ(scene.ObjectIndex(&kRect, 320, 240), 0);
}

TEST_F(SceneFixture, CurrentBoxCollectsVanishingPointsAndParallels) {
    SceneAddBox(&list, TBpp32{0xFF00FF00u});
    Frame f;
    scene.Rasterlize(&f.image, &f.shadow, &kRect);
    EXPECT_TRUE(f.HasColour(TBpp32{0xFF00FF00u}));
    EXPECT_GT(f.Shaded(), 0);
    // Heading 0: the x edges stay horizontal on screen, the z edges meet straight ahead.
    ASSERT_FALSE(scene.parallelAngles.empty());
    for (double a : scene.parallelAngles) EXPECT_NEAR(std::sin(a), 0, 1e-9);
    ASSERT_FALSE(scene.vanishingPoints.empty());
    bool ahead = false;
    for (const CVector2<double>& p : scene.vanishingPoints) ahead |= std::fabs(p.x - 320) < 1e-6;
    EXPECT_TRUE(ahead);

    // A camera current: nothing is collected and the old points are gone.
    CCamera3D cam;
    list.Add(nullptr)->SetCamera(&cam);
    Frame g;
    scene.Rasterlize(&g.image, &g.shadow, &kRect);
    EXPECT_TRUE(scene.vanishingPoints.empty());
    EXPECT_TRUE(scene.parallelAngles.empty());

    // Not collecting keeps what was there.
    scene.vanishingPoints.push_back({1, 2});
    scene.collectVanishing = false;
    list.SelectOnly(0);
    scene.Rasterlize(&g.image, &g.shadow, &kRect);
    EXPECT_EQ(scene.vanishingPoints.size(), 1u);
}

TEST_F(SceneFixture, CullingSkipsBackFacesOfBoxesButNeverOfPlanes) {
    SceneAddBox(&list, kBlack);
    Frame all, culled;
    scene.Rasterlize(&all.image, &all.shadow, &kRect);
    scene.culling = true;
    scene.Rasterlize(&culled.image, &culled.shadow, &kRect);
    EXPECT_LT(culled.Drawn(), all.Drawn());

    CObjects3DList planes;
    SceneAddPlane(&planes, kBlack);
    scene.Initialize(&planes);
    scene.rx = Rad(30);  // from below: the plane's faces turn away, still drawn
    scene.SetAim();
    Frame p1, p2;
    scene.Rasterlize(&p1.image, &p1.shadow, &kRect);
    scene.culling = false;
    scene.Rasterlize(&p2.image, &p2.shadow, &kRect);
    EXPECT_EQ(p1.Drawn(), p2.Drawn());
}

TEST_F(SceneFixture, DimmingFadesOthersAndGreysTheirShadows) {
    SceneAddBox(&list, kBlack)->px = -150;
    SceneAddBox(&list, TBpp32{0xFF0000FFu})->px = 150;  // current
    scene.dimOthers = true;
    Frame f;
    scene.Rasterlize(&f.image, &f.shadow, &kRect);
    TBpp32 faded = kBlack, grey = kBlack;
    PixelSet(&faded, &kWhite, 196);
    PixelSet(&grey, &kWhite, 128);
    EXPECT_TRUE(f.HasColour(faded));
    EXPECT_FALSE(f.HasColour(kBlack));
    EXPECT_TRUE(f.HasColour(TBpp32{0xFF0000FFu}));
    bool greyShadow = false, blackShadow = false;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            greyShadow |= f.shadow.PixelGet(x, y) == grey;
            blackShadow |= f.shadow.PixelGet(x, y) == kBlack;
        }
    EXPECT_TRUE(greyShadow);
    EXPECT_TRUE(blackShadow);

    scene.shadowing = false;
    Frame g;
    scene.Rasterlize(&g.image, &g.shadow, &kRect);
    EXPECT_EQ(g.Shaded(), 0);
}

TEST_F(SceneFixture, CurrentModelShowsItsBoundsEvenWhenHidden) {
    CVertices3D v;
    CMesh3D m;
    v.Add(-1, 0, -1);
    v.Add(1, 0, -1);
    v.Add(0, 2, 1);
    m.Add(0, 1, 2);
    m.Add(0, 1, 9);  // a face naming a vertex that does not exist is skipped, never read
    CObject3D* model = list.Add(nullptr);
    model->SetObj(&v, &m, 100, 100, 100);
    model->color = TBpp32{0x800000FFu};
    model->visible = false;
    Frame f;
    scene.Rasterlize(&f.image, &f.shadow, &kRect);
    EXPECT_TRUE(f.HasColour(TBpp32{0xFF0000FFu}));
    EXPECT_EQ(f.Shaded(), 0);  // hidden: no shadow

    SceneAddBox(&list, kBlack);  // now the model is not current
    list.get(1)->visible = false;
    Frame g;
    scene.Rasterlize(&g.image, &g.shadow, &kRect);
    EXPECT_FALSE(g.HasColour(TBpp32{0xFF0000FFu}));
}

// The farther object is drawn first, so where two wireframes cross the nearer one's colour shows, whatever
// the list order.
TEST_F(SceneFixture, FarObjectsAreDrawnFirst) {
    LookAlongZ();
    scene.shadowing = false;
    const TBpp32 blue{0xFF0000FFu};
    auto render = [&](bool withNear, bool withFar, bool nearFirst) {
        CObjects3DList l;
        scene.Initialize(&l);
        auto add = [&](double x, double z, TBpp32 c) {
            CObject3D* o = l.Add(nullptr);
            o->SetPlaneXZ(4, 4, 1, 1);
            o->color = c;
            o->rx = -std::numbers::pi / 2;  // stood up to face the camera
            o->px = x;
            o->pz = z;
        };
        if (nearFirst && withNear) add(0, 0, kRed);
        if (withFar) add(3, 10, blue);
        if (!nearFirst && withNear) add(0, 0, kRed);
        Frame f;
        scene.Rasterlize(&f.image, &f.shadow, &kRect);
        scene.Initialize(&list);
        return f;
    };
    const Frame nearOnly = render(true, false, true), farOnly = render(false, true, true);
    for (bool nearFirst : {true, false}) {
        const Frame both = render(true, true, nearFirst);
        int crossings = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                if (nearOnly.image.PixelGet(x, y) != kRed || farOnly.image.PixelGet(x, y) != blue) continue;
                ++crossings;
                EXPECT_EQ(both.image.PixelGet(x, y), kRed) << x << ", " << y;
            }
        EXPECT_GT(crossings, 0);
    }
}

}  // namespace
}  // namespace vuvo

namespace vuvo {
namespace {

// Counts of every four-sided face of obj, as (along c0 c1, along c1 c2), with camera space equal to object
// space (lengths are all that matter).
std::vector<std::pair<int, int>> FaceCounts(const CObject3D& obj) {
    std::vector<std::pair<int, int>> out;
    for (const CFace3D& f : obj.mesh.faceArray) {
        if (f.num != 4) continue;
        CVector3 c[4];
        for (int i = 0; i < 4; ++i) c[i] = obj.vertices.Vertex(f.idx[i])->pos;
        int a = 0, b = 0;
        GuideLineCounts(&obj, c, &c[0], &c[1], &c[2], &a, &b);
        out.emplace_back(a, b);
    }
    return out;
}

TEST(GuideLines, LongSidesTakeDivlongAndSquaresAskTheShortAxis) {
    using Counts = std::vector<std::pair<int, int>>;
    CObject3D cube;
    cube.SetBox(100, 100, 100);
    cube.divlong = 4;
    cube.divshort = 2;
    EXPECT_EQ(FaceCounts(cube), Counts(6, {2, 2}));  // no longest or shortest axis: divshort everywhere

    // 100 x 100 x 20: the two 100 x 100 faces (normal along z, the shortest axis) are cut 4 x 4; the
    // others 4 along their long side and 2 along their short one.
    CObject3D flat;
    flat.SetBox(100, 100, 20);
    flat.divlong = 4;
    flat.divshort = 2;
    const Counts expected = {{4, 2}, {4, 2}, {4, 4}, {4, 2}, {4, 4}, {2, 4}};
    EXPECT_EQ(FaceCounts(flat), expected);

    // The floor of a new 3D layer: a 4 x 3 grid; a square plane has a flat axis, so divshort both ways.
    CObject3D floor;
    floor.SetPlaneXZ(364, 273, 1, 1);
    floor.divlong = 4;
    floor.divshort = 3;
    EXPECT_EQ(FaceCounts(floor), Counts(1, {4, 3}));
    floor.SetPlaneXZ(200, 200, 1, 1);
    EXPECT_EQ(FaceCounts(floor), Counts(1, {3, 3}));
}

}  // namespace
}  // namespace vuvo
