// Rendering and picking of a whole scene: the horizon, the objects far to near with their guide lines,
// labels and vanishing points, their shadows, and the object under a pixel.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/pixel/blend.h"
#include "platform/threads.h"
#include "threed/scene.h"
#include "tiles/draw/line_draw.h"
#include "tiles/geometry/line_geometry.h"
#include "tiles/geometry/point_list.h"

namespace vuvo {

namespace {

constexpr double kRenderFar = 999999999.9;
constexpr TBpp32 kBlack{0xFF000000u};
constexpr TBpp32 kWhite{0xFFFFFFFFu};

// Reused from face to face, so only the first n entries of c and v belong to the present face; a
// triangle leaves the fourth corner of an earlier quad in place.
struct CameraFace {
    int n = 0;
    CVector3 c[4];
    const CVertex3D* v[4] = {};
};

// The face's vertices carried into camera space by m; false for a face that does not fit the vertex list.
bool TransformFace(const CFace3D& f, const CVertices3D& vertices, const C44Matrix& m, CameraFace* out) {
    if (!FaceVertices(f, vertices, out->v)) return false;
    out->n = f.num;
    for (int i = 0; i < f.num; ++i) m.Transform(&out->v[i]->pos, &out->c[i]);
    return true;
}

bool IsZero(const CVector3& v) { return v.x == 0.0 && v.y == 0.0 && v.z == 0.0; }

double Angle(const CVector2<double>& from, const CVector2<double>& to) { return Atan3(to.y - from.y, to.x - from.x); }

// One edge in camera space for each of the x, y and z labels. A start point of zero means that no
// edge was recorded.
struct LabelEdges {
    CVector3 edge[3][2];
};

}  // namespace

void GuideLineCounts(const CObject3D* obj, const CVector3 c[4], const CVector3* u0, const CVector3* u1,
                     const CVector3* u2, int* along01, int* along12) {
    const double a = c[0].Distance(&c[1]), b = c[1].Distance(&c[2]);
    // Sides within 0.1 of each other count as equal, so rounding in the camera transform does not
    // decide which one is longer.
    if (std::fabs(a - b) < 0.1) {
        const CVertices3D& verts = obj->vertices;
        // The two edges' axes leave the face's normal axis: edges along x (0) and z (2) give y
        // (1).
        const int axis = CScene3D::OtherAxis(CScene3D::GetAxis(u0, u1), CScene3D::GetAxis(u1, u2));
        // Excluding longAxis covers an object whose shortest and longest axis are the same, which
        // has no strictly shortest one.
        int k = axis == verts.shortAxis && axis != verts.longAxis ? obj->divlong : obj->divshort;
        if (verts.flatAxis != -1) k = obj->divshort;
        *along01 = *along12 = k;
        return;
    }
    *along01 = b > a ? obj->divshort : obj->divlong;
    *along12 = b > a ? obj->divlong : obj->divshort;
}

// Prepares projection, camera matrix and drawing order once, then draws the lines and, given a
// separate shadow image, the shadows beside them. Without such an image, or with shadowing off,
// only lines are drawn.
void CScene3D::Rasterlize(CImage32* image, CImage32* shadow, const NRECT* rect) {
    SetShowRect(rect);
    // Cleared before the early return, so crossings from the previous picture do not outlive a
    // call that draws nothing.
    if (collectVanishing) {
        vanishingPoints.clear();
        parallelAngles.clear();
    }
    if (!objects || !image) return;
    C44Matrix w2c;
    World2CameraMatrix(&w2c);
    DrawHorizon(image, &w2c);

    // Far to near by the depth of each object's origin; the stage always first. The placement of an object is
    // computed once here, not once per comparison.
    const int n = objects->count;
    std::vector<double> depth(static_cast<size_t>(n));
    std::vector<C44Matrix> o2c(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const CObject3D* o = objects->items[i];
        Object2CameraMatrix(o, &w2c, &o2c[i]);
        CVector3 pos = o->Pos(), t;
        o2c[i].Transform(&pos, &t);
        depth[i] = o->IsStage() ? kRenderFar : t.z;
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Descending order, and stable so that equal depths keep their list order and do not swap
    // between pictures. Depths 500, kRenderFar and 800 give the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&depth](int a, int b) { return depth[a] > depth[b]; });

    // An invalid current index becomes -1, which matches no object in the loops below.
    const int cur = objects->current >= 0 && objects->current < n ? objects->current : -1;
    auto drawLines = [&] {
        for (int i : order) {
            const CObject3D* o = objects->items[i];
            const bool current = i == cur;
            if (o->visible && o->kind != kPrimitiveCamera) DrawObject(image, o, &o2c[i], current);
            if (current && o->kind == kPrimitiveObj) DrawModelBounds(image, o, &w2c);
        }
    };
    // Shadows go into their own image in the same order, so they can be drawn beside the lines: neither
    // side writes what the other reads (the projection caches stay as SetShowRect left them, and only the
    // line side collects vanishing points).
    auto drawShadows = [&] {
        for (int i : order) DrawShadow(shadow, objects->items[i], &w2c, i == cur);
    };
    if (!shadowing || !shadow || shadow == image) {
        drawLines();
        return;
    }
    // Both functions use the local matrices and the order by reference, so these must stay alive
    // and unchanged until both workers are done.
    RunWorkers(2, [&](int worker) { worker == 0 ? drawLines() : drawShadows(); });
}

void CScene3D::DrawModelBounds(CImage32* image, const CObject3D* o, const C44Matrix* w2c) {
    // The bounding box of the current model, drawn even while the model is hidden.
    CObject3D box;
    // Takes over position and rotation so that the box turns with the model. The colour has to be
    // set before SetBound, which hands it to the vertices.
    box.px = o->px, box.py = o->py, box.pz = o->pz;
    box.rx = o->rx, box.ry = o->ry, box.rz = o->rz;
    box.billboard = o->billboard;
    box.color = TBpp32{o->color.c | 0xFF000000u};
    // The bounds are scaled here because the helper is a box, and Object2WorldMatrix applies scale
    // factors only to imported models.
    box.SetBound(o->objMinX * o->objScaleX, o->objMaxX * o->objScaleX, o->objMinY * o->objScaleY,
                 o->objMaxY * o->objScaleY, o->objMinZ * o->objScaleZ, o->objMaxZ * o->objScaleZ);
    C44Matrix m;
    Object2CameraMatrix(&box, w2c, &m);
    // Passed as current, so the box supplies the labels and vanishing points that DrawObject does
    // not take from a model's own faces.
    DrawObject(image, &box, &m, true);
}

void CScene3D::DrawHorizon(CImage32* image, const C44Matrix* w2c) {
    // A floor point so distant that the eye's position hardly counts. The heading leaves it level
    // and the pitch tilts it, so h.y / h.z gives the height of the horizon on screen for that
    // pitch.
    CVector3 far(kRenderFar, 0.0, kRenderFar), h;
    w2c->Transform(&far, &h);
    double sy = 0.0;
    if (focal != 0.0 && h.z != 0.0) sy = h.y * (1.0 / (h.z / focal));
    const double hy = showRect.y + showRect.h * 0.5 - sy * screenScale;
    // Skips a horizon far outside the image; the negated test also catches a height that is not a
    // number.
    if (!(hy >= -2.0 * image->height && hy < 2.0 * image->height)) return;
    const int cx = showRect.x + showRect.w / 2, cy = showRect.y + showRect.h / 2;
    const double c = std::cos(roll), s = std::sin(roll);
    // The same roll as in ToScreen, with v counted downwards as in the image, so the horizon tilts
    // together with the objects.
    auto turn = [&](double u, double v) { return CVector2<double>(cx + u * c + v * s, cy - u * s + v * c); };
    CVector2<double> a = turn(-2.0 * showRect.w, hy - cy), b = turn(2.0 * showRect.w, hy - cy);
    DrawLine(image, a.x, a.y, b.x, b.y, kBlack, 96);
    if (std::fabs(b.x - a.x) > std::fabs(b.y - a.y))
        DrawLine(image, a.x, a.y + 1, b.x, b.y + 1, kBlack, 96);
    else
        DrawLine(image, a.x + 1, a.y, b.x + 1, b.y, kBlack, 96);
}

// Draws one object without emptying the vanishing lists: for a current object with
// collectVanishing set, its crossings are added to those already there.
void CScene3D::RasterlizeObject(CImage32* image, const NRECT* rect, const CObject3D* obj, bool current) {
    if (!objects || !image || !obj || !obj->visible || obj->kind == kPrimitiveCamera) return;
    SetShowRect(rect);
    C44Matrix w2c, m;
    World2CameraMatrix(&w2c);
    Object2CameraMatrix(obj, &w2c, &m);
    DrawObject(image, obj, &m, current);
}

// For each face: note label edges, cull, draw the outline, then the guide lines and vanishing
// points. The labels come last, so this object's lines do not cover them.
void CScene3D::DrawObject(CImage32* image, const CObject3D* obj, const C44Matrix* o2c, bool current) {
    LabelEdges labels;
    const bool model = obj->kind == kPrimitiveObj;
    // Planes and stairways are left out, so their faces are drawn from both sides even with
    // culling on.
    const bool cullable = obj->kind == kPrimitiveBox || obj->kind == kPrimitiveRoof || model;
    TBpp32 colour = obj->color;
    if (!current && dimOthers) PixelSet(&colour, &kWhite, 196);
    const int width = model ? 1 : 2;
    const CVertices3D& verts = obj->vertices;
    const int faces = obj->mesh.Count();
    CameraFace f;
    std::vector<CVector2<double>> tri(3);
    for (int fi = 0; fi < faces; ++fi) {
        if (!TransformFace(obj->mesh.faceArray[fi], verts, *o2c, &f)) continue;
        const CVector3* c = f.c;
        if (current && f.n == 4) {
            // Face 0 of a box supplies the x and z edges, and face 1 the y edge. They are noted
            // before the culling test, so a label remains even when its face is culled.
            if (obj->kind == kPrimitiveBox && fi == 0) {
                labels.edge[0][0] = c[0], labels.edge[0][1] = c[1];
                labels.edge[2][0] = c[1], labels.edge[2][1] = c[2];
            } else if (obj->kind == kPrimitiveBox && fi == 1) {
                labels.edge[1][0] = c[0], labels.edge[1][1] = c[1];
            } else if (obj->kind == kPrimitivePlaneXZ ||
                       ((obj->kind == kPrimitiveRoof || obj->kind == kPrimitiveStairway) && fi == 1)) {
                labels.edge[0][0] = c[0], labels.edge[0][1] = c[1];
                labels.edge[2][0] = c[1], labels.edge[2][1] = c[2];
            }
        }
        if (cullable && culling) {
            // The first three corners are enough to tell which way round a flat face appears on
            // screen.
            for (int i = 0; i < 3; ++i) ToScreen(&c[i], &tri[i]);
            if (ClockWise(tri) == 1) continue;
        }
        // The remainder closes the outline: a quad draws 0-1, 1-2, 2-3 and 3-0.
        for (int i = 1; i <= f.n; ++i) DrawLine3D(image, fi, &c[i - 1], &c[i % f.n], colour, width);
        // Guide lines and vanishing points need two pairs of opposite edges, which a triangle
        // lacks; models get outlines only.
        if (f.n != 4 || model) continue;

        int count01 = 1, count12 = 1;
        GuideLineCounts(obj, c, &f.v[0]->pos, &f.v[1]->pos, &f.v[2]->pos, &count01, &count12);
        // The opposite edge is passed as c3 to c2 so that both run the same way; reversed, the
        // guide lines would cross inside the face.
        if (count01 >= 2) DrawLineDiv(image, fi, &c[0], &c[1], &c[3], &c[2], colour, count01);
        if (count12 >= 2) DrawLineDiv(image, fi, &c[1], &c[2], &c[0], &c[3], colour, count12);

        if (current && collectVanishing) {
            CVector2<double> s[4];
            for (int i = 0; i < 4; ++i) ToScreen(&c[i], &s[i]);
            CollectVanishing(s);
        }
    }
    for (int k = 0; k < 3; ++k)
        if (!IsZero(labels.edge[k][0])) DrawXYZ(image, &labels.edge[k][0], &labels.edge[k][1], k);
}

// Takes the four projected corners of one face in order and adds one entry for each pair of
// opposite edges, either an angle or a crossing point.
void CScene3D::CollectVanishing(const CVector2<double> s[4]) {
    const double tol = Rad(0.1);
    // Edges (s0 s1, s3 s2), then (s1 s2, s0 s3): parallel on screen gives an angle, else their crossing.
    const int pairs[2][4] = {{0, 1, 3, 2}, {1, 2, 0, 3}};
    for (const auto& p : pairs) {
        const double a = Angle(s[p[0]], s[p[1]]);
        // The second edge is tested in both directions, because lines running opposite ways are
        // parallel too. Nearly parallel edges, within 0.1 degree, would otherwise cross at a very
        // distant and unsteady point.
        if (std::fabs(a - Angle(s[p[3]], s[p[2]])) < tol || std::fabs(a - Angle(s[p[2]], s[p[3]])) < tol) {
            parallelAngles.push_back(a);
            continue;
        }
        CLine l0(&s[p[0]], &s[p[1]]), l1(&s[p[2]], &s[p[3]]);
        CVector2<double> x;
        if (l0.GetCrossPoint(&l1, &x)) vanishingPoints.push_back(x);
    }
}

void CScene3D::RasterlizeShadow(CImage32* image, const NRECT* rect, const CObject3D* obj, bool current) {
    if (!objects || !image || !obj) return;
    SetShowRect(rect);
    C44Matrix w2c;
    World2CameraMatrix(&w2c);
    DrawShadow(image, obj, &w2c, current);
}

// Flattens the object's faces and fills them one by one. Cameras, hidden objects and the stage
// cast no shadow.
void CScene3D::DrawShadow(CImage32* image, const CObject3D* obj, const C44Matrix* w2c, bool current) {
    if (!obj->visible || obj->kind == kPrimitiveCamera || obj->IsStage()) return;
    C44Matrix o2w, flat, o2f, m;
    Object2WorldMatrix(obj, &o2w);
    flat.SetShadowMatrix();
    // The order matters: the object is placed in the world first, flattened there, and only then
    // carried into camera space. Flattening before placement would ignore its height and tilt.
    o2f.GetMul(&o2w, &flat);
    m.GetMul(&o2f, w2c);
    TBpp32 colour = kBlack;
    if (!current && dimOthers) PixelSet(&colour, &kWhite, 128);
    CameraFace f;
    for (int fi = 0; fi < obj->mesh.Count(); ++fi) {
        if (!TransformFace(obj->mesh.faceArray[fi], obj->vertices, m, &f)) continue;
        FillShadow(image, f.c, f.n, colour);
    }
}

// Finds the nearest face whose projected outline contains the pixel. Culling plays no part here,
// so faces seen from behind can be hit as well.
int CScene3D::ObjectIndex(const NRECT* rect, int x, int y) {
    if (!objects) return -1;
    SetShowRect(rect);
    C44Matrix w2c;
    World2CameraMatrix(&w2c);
    const CVector3 p(x, y, 0.0);
    int best = -1;
    double bestDepth = kRenderFar;
    CameraFace f;
    for (int i = 0; i < objects->count; ++i) {
        const CObject3D* o = objects->items[i];
        if (o->kind == kPrimitiveCamera || !o->visible || o->IsStage()) continue;
        C44Matrix m;
        Object2CameraMatrix(o, &w2c, &m);
        for (const CFace3D& face : o->mesh.faceArray) {
            if (!TransformFace(face, o->vertices, m, &f)) continue;
            const double d = f.n == 3 ? (f.c[0].z + f.c[1].z + f.c[2].z) / 3
                                      : (f.c[0].z + f.c[1].z + f.c[2].z + f.c[3].z) * 0.25;
            // Compares the mean depth of the corners, before the costlier outline test. The strict
            // comparison keeps the earlier object when two faces are equally near.
            if (!(d < bestDepth && d >= nearZ)) continue;
            CVector3 q[4];
            for (int k = 0; k < f.n; ++k) {
                CVector2<double> s;
                ToScreen(&f.c[k], &s);
                q[k].Set(s.x, s.y, 0.0);
            }
            // The pixel is inside a convex outline when it lies on the same side of all edges,
            // whichever way round the corners run. For (0,0), (10,0), (0,10), the point (2,2)
            // gives three equal signs, while (10,10) gives mixed ones. A pixel exactly on an edge
            // gives a zero and does not hit.
            int neg = 0, pos = 0;
            for (int k = 0; k < f.n; ++k) {
                CVector3 cross;
                cross.CrossProduct(&p, &q[k], &q[(k + 1) % f.n]);
                neg += cross.z < 0.0;
                pos += cross.z > 0.0;
            }
            if (neg == f.n || pos == f.n) {
                best = i;
                bestDepth = d;
            }
        }
    }
    // The stage was left out of the search, so it is the answer whenever no other object is hit,
    // even if the pixel lies beside it.
    return best == -1 ? objects->StageIndex() : best;
}

}  // namespace vuvo
