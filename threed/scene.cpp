/*
 * Turns camera and object placement into matrices, projects camera-space points to pixels and
 * draws the lines, labels and shadow faces a scene picture consists of. SetShowRect has to run
 * before ToScreen, as it derives the scale, focal factor and roll used there; a later change of
 * angle or rz has no effect on the projection until it runs again. A 3D line passes through
 * NearClip, ToScreen and DrawLine2D in turn, and guide lines take the same path.
 */
#include "threed/scene.h"

#include <cmath>
#include <numbers>

#include "core/pixel/blend.h"
#include "core/blit/blt_info.h"
#include "tiles/draw/line_draw.h"
#include "tiles/polygon/polygon.h"

namespace vuvo {

void CScene3D::Copy(const CScene3D* src) {
    CCamera3D::Copy(src);
    culling = src->culling;
    shadowing = src->shadowing;
}

void CScene3D::SetShowRect(const NRECT* r) {
    showRect = *r;
    // For 640 x 480 this gives 64 and 48, q = 6400 and a scale of 80 * 10 = 800, the diagonal. An
    // empty rectangle gives 0, which puts all points at its centre.
    double w = showRect.w / 10.0, h = showRect.h / 10.0, q = w * w + h * h;
    screenScale = q > 0.0 ? std::sqrt(q) * 10.0 : 0.0;
    focal = 1.0;
    // An angle of 90 degrees gives tan(45 degrees) = 1. Angles outside 0 to 180 keep the factor 1,
    // as the tangent would be useless there.
    if (angle > 0.0 && angle < 180.0) focal = std::tan(std::numbers::pi / 2 - Rad(angle * 0.5));
    roll = rz;
}

// With a 640 x 480 rectangle at (0, 0), angle 90 and no roll, the point (100, 50, 400) gives sx =
// 0.25 and sy = 0.125 and lands at (520, 140). Depth 0 lands at the centre, and a negative depth
// mirrors the point through it, so lines are clipped beforehand.
void CScene3D::ToScreen(const CVector3* p, CVector2<double>* out) const {
    double sx = 0.0, sy = 0.0;
    if (focal != 0.0 && p->z != 0.0) {
        double k = 1.0 / (p->z / focal);
        sx = p->x * k;
        sy = p->y * k;
    }
    if (roll != 0.0) {
        double c = std::cos(roll), s = std::sin(roll);
        double nx = sx * c - sy * s, ny = sx * s + sy * c;
        sx = nx;
        sy = ny;
    }
    out->x = showRect.x + showRect.w * 0.5 + sx * screenScale;
    out->y = showRect.y + showRect.h * 0.5 - sy * screenScale;
}

// Moves the end that is too near along the segment, in place: with nearZ = 2 and depths -2 and 6,
// t = 4 / 8 and the end goes to the midpoint.
bool CScene3D::NearClip(CVector3* a, CVector3* b) const {
    if (a->z < nearZ && b->z < nearZ) return false;
    if (a->z >= nearZ && b->z >= nearZ) return true;
    CVector3* p = a->z < b->z ? a : b;
    CVector3* q = p == a ? b : a;
    if (p->z == q->z) return true;
    double t = (nearZ - p->z) / (q->z - p->z);
    p->x += (q->x - p->x) * t;
    p->y += (q->y - p->y) * t;
    p->z = nearZ;
    return true;
}

// Undoes the camera's placement in reverse: position, heading, then pitch. Roll is left out
// because ToScreen applies it after projection.
void CScene3D::World2CameraMatrix(C44Matrix* out) const {
    C44Matrix move, y, x, yx;
    move.SetMove(-eye.x, -eye.y, -eye.z);
    y.SetYRotation(-ry);
    x.SetXRotation(-rx);
    yx.GetMul(&y, &x);
    out->GetMul(&move, &yx);
}

void CScene3D::Object2WorldMatrix(const CObject3D* obj, C44Matrix* out) const {
    const double yAngle = obj->billboard ? ry : obj->ry;
    const CVector3 pos = obj->Pos();
    if (obj->kind == kPrimitiveObj)
        out->SetRotorMatrixMul(&pos, obj->rx, yAngle, obj->rz, obj->objScaleX, obj->objScaleY, obj->objScaleZ);
    else
        out->SetRotorMatrix(&pos, obj->rx, yAngle, obj->rz);
}

void CScene3D::FaceNormalMatrix(const CObject3D* obj, C44Matrix* out) const {
    C44Matrix own, y, x, yx;
    CVector3 origin;
    own.SetRotorMatrix(&origin, obj->rx, obj->ry, obj->rz);
    y.SetYRotation(-ry);
    x.SetXRotation(-rx);
    yx.GetMul(&y, &x);
    out->GetMul(&own, &yx);
}

void CScene3D::Object2CameraMatrix(const CObject3D* obj, const C44Matrix* w2c, C44Matrix* out) const {
    C44Matrix o2w;
    Object2WorldMatrix(obj, &o2w);
    out->GetMul(&o2w, w2c);
}

// Index of the axis the segment mostly follows. Ties for the largest component, and a segment of
// no length, give 2.
int CScene3D::GetAxis(const CVector3* a, const CVector3* b) {
    double dx = std::fabs(b->x - a->x), dy = std::fabs(b->y - a->y), dz = std::fabs(b->z - a->z);
    if (dx > dy && dx > dz) return 0;
    if (dy > dx && dy > dz) return 1;
    return 2;
}

int CScene3D::OtherAxis(int i, int j) {
    if (i == j) return 1;
    if ((i == 0 && j == 1) || (i == 1 && j == 0)) return 2;
    if ((i == 1 && j == 2) || (i == 2 && j == 1)) return 0;
    return 1;
}

void CScene3D::DrawLine2D(CImage32* image, int, const CVector2<double>* p0, const CVector2<double>* p1,
                          TBpp32 colour, int width) const {
    if (width != 1 && width != 2) return;
    DrawLine(image, p0->x, p0->y, p1->x, p1->y, colour, 255);
    if (width == 1) return;
    // The second line lies one pixel beside the first, below a mostly horizontal one and to the
    // right of a steep one; a shift along the line would hardly widen it.
    if (std::fabs(p1->x - p0->x) > std::fabs(p1->y - p0->y))
        DrawLine(image, p0->x, p0->y + 1, p1->x, p1->y + 1, colour, 255);
    else
        DrawLine(image, p0->x + 1, p0->y, p1->x + 1, p1->y, colour, 255);
}

void CScene3D::DrawLine3D(CImage32* image, int n, const CVector3* a, const CVector3* b, TBpp32 colour,
                          int width) const {
    // Copies, because NearClip moves the ends in place and the caller's corners are shared by
    // several edges.
    CVector3 p = *a, q = *b;
    if (!NearClip(&p, &q)) return;
    CVector2<double> s0, s1;
    ToScreen(&p, &s0);
    ToScreen(&q, &s1);
    DrawLine2D(image, n, &s0, &s1, colour, width);
}

void CScene3D::DrawLineDiv(CImage32* image, int n, const CVector3* a0, const CVector3* a1, const CVector3* b0,
                           const CVector3* b1, TBpp32 colour, int count) const {
    if (count <= 0) return;
    const TBpp32 black{0xFF000000u};
    // Starts at 1 and stops before count because the face's own edges are drawn already: 4 parts
    // need 3 lines, at 0.25, 0.5 and 0.75.
    for (int i = 1; i < count; ++i) {
        double t = (1.0 / count) * i;
        CVector3 p(a0->x + (a1->x - a0->x) * t, a0->y + (a1->y - a0->y) * t, a0->z + (a1->z - a0->z) * t);
        CVector3 q(b0->x + (b1->x - b0->x) * t, b0->y + (b1->y - b0->y) * t, b0->z + (b1->z - b0->z) * t);
        TBpp32 c = colour;
        // Every tenth line a little darker, like the thicker lines of squared paper.
        if (i % 10 == 0) PixelSet(&c, &black, 32);
        DrawLine3D(image, n, &p, &q, c, 1);
    }
}

void CScene3D::DrawXYZ(CImage32* image, const CVector3* a, const CVector3* b, int k) const {
    CVector3 m((a->x + b->x) * 0.5, (a->y + b->y) * 0.5, (a->z + b->z) * 0.5);
    if (m.z <= nearZ) return;
    if (k < 0 || k > 2 || !axisLabel[k]) return;
    CVector2<double> s;
    ToScreen(&m, &s);
    // Keeps the casts to int below within range; written as a negation, it also turns away NaN.
    if (!(std::fabs(s.x) < 1e9 && std::fabs(s.y) < 1e9)) return;
    CBltInfo<TBpp32> info;
    info.operation = kBltColorKey;
    info.opacity = 255;
    info.colorKey = TBpp32{0xFF0000FFu};
    image->Blt(&info, static_cast<int>(s.x), static_cast<int>(s.y), axisLabel[k]);
}

void CScene3D::FillShadow(CImage32* image, const CVector3* points, int count, TBpp32 colour) const {
    // A face with even one corner before the near depth is dropped whole, since nothing here cuts
    // polygons.
    for (int i = 0; i < count; ++i)
        if (points[i].z < nearZ) return;
    // Scenes draw on one thread at a time; the list is kept between faces to spare an allocation each.
    thread_local std::vector<CVector2<double>> pts;
    pts.resize(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) ToScreen(&points[i], &pts[i]);
    CPolygonInfo info;
    FillPolygon(image, pts, colour, 255, &info);
}

}  // namespace vuvo
