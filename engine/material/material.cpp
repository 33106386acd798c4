/*
 * Places pictures and frames on a layer, answers hit tests on them and renders them into one image
 * with a mipmap chain. A material only holds its geometry and, for a picture, the tiled pixels
 * with reduced levels of their own; changing it draws nothing. The list therefore changes its
 * materials first, then resizes the rendered image if needed, and calls Update last to redraw
 * everything. UpdateMoving is the quick variant, which refreshes at most two levels and leaves the
 * others stale.
 */
#include "engine/material/material.h"

#include <algorithm>
#include <cmath>

#include "algorithms/transform/texmap.h"
#include "core/blit/blt_info.h"
#include "engine/document/canvas_size.h"
#include "tiles/geometry/shape.h"
#include "tiles/polygon/polygon_tile.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

namespace {

using Pt = CVector2<double>;

// Each level is reduced from the one before it, so they have to be built in ascending order,
// starting from the base.
void BuildLevels(CImageTile32& base, CMipmapTile32& chain) {
    chain.base = &base;
    chain.Resize();
    for (int k = 1; k <= kMipmapLevels; ++k) chain.CreateMipmap(chain.Level(k), k == 1 ? &base : chain.Level(k - 1));
}

// Rounds to the nearest integer, halves away from zero.
double RoundAway(double v) { return std::round(v); }

}  // namespace

int MaterialLevel(double s, double* f) {
    int k = 0;
    if (!(s > 0.5)) {
        k = 1;
        while (k < kMipmapLevels && !(s > std::ldexp(1.0, -(k + 1)))) ++k;
    }
    if (f) *f = std::ldexp(1.0, -k);
    return k;
}

CDidudLayerOverlayData::CDidudLayerOverlayData() { mipmap.base = &image; }

// For a picture, (x, y) is the centre: corner offsets are scaled first, then rotated, then moved
// there. A 100 x 50 picture at (200, 100) with mulx 2, muly 1 and no rotation has its first corner
// at (100, 75) and its third at (300, 125). With y pointing down, a positive rot turns clockwise.
void CDidudLayerOverlayData::GetCoordinate(Pt* p0, Pt* p1, Pt* p2, Pt* p3) const {
    Pt* out[4] = {p0, p1, p2, p3};
    if (kind == kMaterialImage) {
        const double hw = image.width * 0.5, hh = image.height * 0.5;
        const double u[4] = {-hw, hw, hw, -hw}, v[4] = {-hh, -hh, hh, hh};
        const double c = std::cos(rot), s = std::sin(rot);
        for (int i = 0; i < 4; ++i) {
            const double a = u[i] * mulx, b = v[i] * muly;
            *out[i] = Pt(a * c - b * s + x, a * s + b * c + y);
        }
    } else if (kind == kMaterialFrameRect) {
        *p0 = Pt(x0, y0);
        *p1 = Pt(x1, y0);
        *p2 = Pt(x1, y1);
        *p3 = Pt(x0, y1);
    } else {
        // A polygon may have any number of points, so the methods that need its real outline read
        // points directly instead.
        for (Pt* p : out) *p = Pt(0.0, 0.0);
    }
}

// Even indices are corners, and each odd index is the midpoint of the edge to the next corner. A
// frame from (0, 0) to (100, 40) has handle 1 at (50, 0) and handle 7, where the index wraps round
// to the first corner, at (0, 20).
std::vector<CVector2<double>> CDidudLayerOverlayData::GetCoordinate8() const {
    Pt c[4];
    GetCoordinate(&c[0], &c[1], &c[2], &c[3]);
    if (kind == kMaterialFramePoly) return {};
    std::vector<Pt> out;
    for (int i = 0; i < 4; ++i) {
        const Pt& a = c[i];
        const Pt& b = c[(i + 1) % 4];
        out.push_back(a);
        out.push_back(Pt((a.x + b.x) / 2.0, (a.y + b.y) / 2.0));
    }
    return out;
}

// The first point always seeds the result, so outlines lying wholly at negative y work too. In an
// unrotated picture of positive scale the two lower corners tie and the right one wins. A polygon
// without points gives (0, 0).
CVector2<double> CDidudLayerOverlayData::GetBottomCoordinate() const {
    std::vector<Pt> pts;
    if (kind == kMaterialFramePoly) {
        pts = points;
    } else {
        pts.resize(4);
        GetCoordinate(&pts[0], &pts[1], &pts[2], &pts[3]);
    }
    Pt best(0.0, 0.0);
    for (size_t i = 0; i < pts.size(); ++i)
        if (i == 0 || pts[i].y > best.y) best = pts[i];
    return best;
}

// Divides the distance from the centre by half the picture's size: for a width of 100 centred at x
// = 200, px = 300 gives 100 / 50 = 2. The results are never negative, so a picture is not mirrored
// this way, and an empty side gives 1 instead of dividing by zero.
void CDidudLayerOverlayData::GetMul(double px, double py, double* mx, double* my) const {
    *mx = image.width > 0 ? std::fabs(px - x) / (image.width * 0.5) : 1.0;
    *my = image.height > 0 ? std::fabs(py - y) / (image.height * 0.5) : 1.0;
}

void CDidudLayerOverlayData::SetImagePos(double px, double py, double mx, double my, double r) {
    x = px;
    y = py;
    mulx = mx;
    muly = my;
    rot = r;
}

// The corners are stored as given, even if reversed; Align puts them in order.
void CDidudLayerOverlayData::SetFrameRectPos(double ax, double ay, double bx, double by, int width) {
    x0 = ax;
    y0 = ay;
    x1 = bx;
    y1 = by;
    fw = width;
}

void CDidudLayerOverlayData::SetFramePolyPos(const std::vector<CVector2<double>>& pts, int width) {
    points = pts;
    fw = width;
}

// Shifts the fields of all kinds without looking at kind; those the kind does not use have no
// effect on its outline.
void CDidudLayerOverlayData::Move(double dx, double dy) {
    x += dx;
    y += dy;
    x0 += dx;
    y0 += dy;
    x1 += dx;
    y1 += dy;
    for (Pt& p : points) p = Pt(p.x + dx, p.y + dy);
}

// The frame width fw and the rotation keep their values.
void CDidudLayerOverlayData::Scale(double fx, double fy) {
    x *= fx;
    y *= fy;
    mulx *= fx;
    muly *= fy;
    x0 *= fx;
    y0 *= fy;
    x1 *= fx;
    y1 *= fy;
    for (Pt& p : points) p = Pt(p.x * fx, p.y * fy);
}

// A polygon's centre is the mean of its points, not the centroid of its area, so closely spaced
// points pull it towards them. Without points the divisor becomes 1 and the result is (0, 0). For
// a picture the corner offsets cancel out, which leaves (x, y).
CVector2<double> CDidudLayerOverlayData::GetCenterCoordinate() const {
    if (kind == kMaterialFramePoly) {
        Pt sum(0.0, 0.0);
        for (const Pt& p : points) sum = Pt(sum.x + p.x, sum.y + p.y);
        const double n = points.empty() ? 1.0 : static_cast<double>(points.size());
        return Pt(sum.x / n, sum.y / n);
    }
    Pt c[4];
    GetCoordinate(&c[0], &c[1], &c[2], &c[3]);
    return Pt((c[0].x + c[1].x + c[2].x + c[3].x) / 4.0, (c[0].y + c[1].y + c[2].y + c[3].y) / 4.0);
}

TBpp32 CDidudLayerOverlayData::GetPixel(int px, int py) const {
    // Zero scales must leave here, since the next line divides by them.
    if (kind != kMaterialImage || mulx == 0.0 || muly == 0.0) return Bpp32(0);
    const double m = (px - x) / mulx, l = (py - y) / muly;
    const double c = std::cos(rot), s = std::sin(rot);
    const double fu = std::trunc(m * c + l * s), fv = std::trunc(-m * s + l * c);
    // Keeps the conversions to int below within range; written as a negation so that NaN is
    // refused as well.
    if (!(std::fabs(fu) < 65536.0 && std::fabs(fv) < 65536.0)) return Bpp32(0);
    const int u = image.width / 2 + static_cast<int>(fu);
    const int v = image.height / 2 + static_cast<int>(fv);
    return image.PixelGet(u, v);  // 0 outside the picture
}

// A point is inside when it lies on the same side of every edge, whichever way the outline winds.
// For a frame from (0, 0) to (10, 10), the point (5, 5) gives 50 on each edge, while (15, 5) gives
// -50 on the right edge and is refused. The whole interior of a frame counts, not just its drawn
// line.
bool CDidudLayerOverlayData::IsInside(int px, int py) const {
    std::vector<Pt> poly;
    if (kind == kMaterialFramePoly) {
        poly = points;
    } else {
        poly.resize(4);
        GetCoordinate(&poly[0], &poly[1], &poly[2], &poly[3]);
    }
    if (poly.size() < 3) return false;
    int sign = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Pt& a = poly[i];
        const Pt& b = poly[(i + 1) % poly.size()];
        const double cross = (b.x - a.x) * (py - b.y) - (b.y - a.y) * (px - b.x);
        const int s = cross > 0.0 ? 1 : (cross < 0.0 ? -1 : 0);
        // The point lies on this edge's line, so the other edges decide; points on the border thus
        // count as inside.
        if (s == 0) continue;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// x and y are ordered separately, before rounding: (10.5, 2) to (3.2, 8) becomes (3, 2) to (11,
// 8). Pictures are left alone.
void CDidudLayerOverlayData::Align() {
    if (kind == kMaterialFrameRect) {
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        x0 = RoundAway(x0);
        y0 = RoundAway(y0);
        x1 = RoundAway(x1);
        y1 = RoundAway(y1);
    } else if (kind == kMaterialFramePoly) {
        for (Pt& p : points) p = Pt(RoundAway(p.x), RoundAway(p.y));
    }
}

int64_t CDidudLayerOverlayData::Size() const {
    int64_t tiles = AllocatedTiles(image);
    for (int k = 1; k <= kMipmapLevels; ++k)
        if (const auto* level = mipmap.Level(k)) tiles += AllocatedTiles(*level);
    return tiles * 65536;
}

int64_t CDidudLayerOverlayData::AllocatedTiles(const CImageTile32& img) { return img.AllocatedTileCount(); }

// On failure the levels are not rebuilt, so the caller should drop the material, as AddImg does.
bool CDidudLayerOverlayData::SetPicture(const CImage32& picture) {
    if (!image.Copy(picture)) return false;
    BuildLevels(image, mipmap);
    return true;
}

// ---- The list --------------------------------------------------------------------------------------------

CDidudLayerOverlay::CDidudLayerOverlay() { mipmap.base = &image; }

// Every new material comes through here, which is what enforces the limit. Any negative index
// appends.
CDidudLayerOverlayData* CDidudLayerOverlay::AddAt(int index) {
    if (!CanAddMaterial()) return nullptr;
    return index < 0 ? materials.add() : materials.add(index);
}

bool CDidudLayerOverlay::AddImg(int index, const CImage32& picture, const CDidudLayerOverlayProp& prop, bool update) {
    CDidudLayerOverlayData* m = AddAt(index);
    if (!m) return false;
    m->kind = kMaterialImage;
    m->SetProp(prop);
    if (!m->SetPicture(picture)) {
        // The new material is the current one. Its index is read once so that both erasures use
        // the same position, and no entry without a picture stays in the list.
        const int at = materials.current;
        materials.flags.erase(at);
        materials.erase(at);
        return false;
    }
    if (update) Update();
    return true;
}

// Goes through a plain copy of the picture so that the other overload does the tiling, the levels
// and the clean-up after a failure.
bool CDidudLayerOverlay::AddImg(const CImageTile32& picture, const CDidudLayerOverlayProp& prop, bool update) {
    CImage32 plain;
    if (!plain.Resize(picture.width, picture.height)) return false;
    picture.Export(&plain);
    return AddImg(-1, plain, prop, update);
}

// A polygon takes its points from prop; with fewer than three it is still listed, but DrawFrame
// skips it.
bool CDidudLayerOverlay::AddFrame(int index, const CDidudLayerOverlayProp& prop, bool rectangle, bool update) {
    CDidudLayerOverlayData* m = AddAt(index);
    if (!m) return false;
    m->kind = rectangle ? kMaterialFrameRect : kMaterialFramePoly;
    m->SetProp(prop);
    if (update) Update();
    return true;
}

void CDidudLayerOverlay::Copy(const CDidudLayerOverlay& other) {
    // Clearing the list would destroy the source if both were the same object.
    if (&other == this) return;
    materials.clear();
    for (int i = 0; i < other.materials.count; ++i) {
        const CDidudLayerOverlayData* src = other.materials.items[i];
        CDidudLayerOverlayData* m = AddAt(-1);
        if (!m) break;
        m->kind = src->kind;
        m->SetProp(src->Prop());
        if (src->kind == kMaterialImage) {
            m->image.Copy(src->image);
            BuildLevels(m->image, m->mipmap);
        }
    }
    // The size has to be set before Update, which draws into the image; one redraw at the end
    // serves all the materials.
    Resize(other.image.width, other.image.height);
    Update();
}

void CDidudLayerOverlay::Resize(int w, int h) {
    // The chain is given no size of its own, so the image it is based on must be resized first.
    image.Resize(w, h);
    mipmap.Resize();
}

void CDidudLayerOverlay::Update() {
    // Materials are blended over what is already there, so without clearing, translucent pixels
    // would build up with each redraw.
    image.Clear();
    for (int i = 0; i < materials.count; ++i) {
        const CDidudLayerOverlayData& m = *materials.items[i];
        if (m.kind == kMaterialImage)
            DrawImage(m);
        else
            DrawFrame(m);
    }
    for (int k = 1; k <= kMipmapLevels; ++k) mipmap.CreateMipmap(mipmap.Level(k), k == 1 ? &image : mipmap.Level(k - 1));
}

void CDidudLayerOverlay::DrawImage(const CDidudLayerOverlayData& m) {
    const int cx = static_cast<int>(std::floor(m.x)), cy = static_cast<int>(std::floor(m.y));
    auto* picture = const_cast<CImageTile32*>(&m.image);
    // A picture at its own size is copied pixel for pixel, with the centre floored to a whole
    // pixel: x = 200.7 and a width of 101 put the left edge at 200 - 50 = 150.
    if (m.IsNormal()) {
        CBltInfo<TBpp32> info;
        info.operation = kBltNormalDA;
        BltTT(&info, &image, cx - m.image.width / 2, cy - m.image.height / 2, picture, 0, 0, m.image.width,
              m.image.height);
        return;
    }
    // The level already contains the reduction f, so only the rest is left for Texmap: scales of
    // 0.3 choose level 1 with f = 0.5 and are drawn at 0.6. The mean decides for both axes, so 1.0
    // by 0.2 averages 0.6 and uses the full picture.
    double f = 1.0;
    const int k = MaterialLevel((m.mulx + m.muly) / 2.0, &f);
    const CImageTile32* src = k == 0 ? &m.image : m.mipmap.Level(k);
    if (src == nullptr) return;
    CTexmapInfo info;
    info.sampling = 2;
    Texmap(&image, cx, cy, m.rot, m.mulx / f, m.muly / f, src, 0, 0, src->width, src->height, &info);
}

void CDidudLayerOverlay::DrawFrame(const CDidudLayerOverlayData& m) {
    CPointList poly;
    if (m.kind == kMaterialFrameRect)
        poly = {Pt(m.x0, m.y0), Pt(m.x1, m.y0), Pt(m.x1, m.y1), Pt(m.x0, m.y1)};
    else
        poly = m.points;
    if (poly.size() < 3) return;
    // The border is drawn as a filled shape: Frame makes outlines from the polygon and fw, and
    // those are filled with the material's colour.
    CShape2 shape;
    shape.Frame(poly, m.fw, false);
    std::vector<std::vector<Pt>> outlines(shape.lists.begin(), shape.lists.end());
    CPolygonInfo info;
    FillPolygon_(&image, outlines, m.color, 255, &info);
}

// The rendered image keeps its size; updating with an empty list wipes it and its levels.
void CDidudLayerOverlay::Clear() {
    materials.clear();
    Update();
}

bool CDidudLayerOverlay::ExistsFrame() const {
    for (int i = 0; i < materials.count; ++i)
        if (materials.items[i]->kind != kMaterialImage) return true;
    return false;
}

// Searches backwards because later materials are drawn above earlier ones, so the topmost one is
// hit.
bool CDidudLayerOverlay::IsInside(int px, int py, int* index) const {
    for (int i = materials.count - 1; i >= 0; --i)
        if (materials.items[i]->IsInside(px, py)) {
            if (index) *index = i;
            return true;
        }
    if (index) *index = -1;
    return false;
}

// Transparent parts of an upper picture let the search go on to those below, and frames never
// match because their pixel is 0. On a miss the returned pixel has zero alpha.
TBpp32 CDidudLayerOverlay::GetPixel(int px, int py, int* index) const {
    TBpp32 last = Bpp32(0);
    for (int i = materials.count - 1; i >= 0; --i) {
        last = materials.items[i]->GetPixel(px, py);
        if (last.A() != 0) {
            if (index) *index = i;
            return last;
        }
    }
    if (index) *index = -1;
    return last;
}

bool CDidudLayerOverlay::CanResetMul() const {
    const CDidudLayerOverlayData* m = materials.get(materials.current);
    return m && (m->mulx != 1.0 || m->muly != 1.0);
}

bool CDidudLayerOverlay::CanResetRot() const {
    const CDidudLayerOverlayData* m = materials.get(materials.current);
    return m && m->rot != 0.0;
}

// Positions are relative to the canvas: cutting 20 columns off the left is dx = -20, which takes a
// picture from x = 200 to 180.
void CDidudLayerOverlay::Trim(int dx, int dy, int w, int h) {
    for (int i = 0; i < materials.count; ++i) materials.items[i]->Move(dx, dy);
    Resize(w, h);
    Update();
}

void CDidudLayerOverlay::Resolution(double fx, double fy) {
    for (int i = 0; i < materials.count; ++i) {
        CDidudLayerOverlayData* m = materials.items[i];
        // Only the placement and scales of a picture change; its pixels are not resampled, so
        // repeated changes of resolution cost it no detail.
        if (m->kind == kMaterialImage) {
            m->x *= fx;
            m->y *= fy;
            m->mulx *= fx;
            m->muly *= fy;
        } else {
            m->Scale(fx, fy);
        }
    }
    const double w = std::round(image.width * fx), h = std::round(image.height * fy);
    // Converting a double outside the range of int is undefined, so the value is bounded before
    // the cast and non-finite sizes become 1. ClampCanvasSide then applies the canvas limits.
    auto side = [](double v) { return ClampCanvasSide(std::isfinite(v) ? static_cast<int>(std::clamp(v, 1.0, 1e6)) : 1); };
    Resize(side(w), side(h));
    Update();
}

void CDidudLayerOverlay::ConvertGrey() {
    for (int i = 0; i < materials.count; ++i) {
        CDidudLayerOverlayData* m = materials.items[i];
        if (m->kind != kMaterialImage) continue;
        for (int r = 0; r < m->image.TilesY(); ++r)
            for (int c = 0; c < m->image.TilesX(); ++c)
                if (CImage32* tile = m->image.TileAlloc(c, r)) tile->Filter(kFilterGrey, Bpp32(0));
        // Reduced pictures are drawn from the levels, which would otherwise still show the old
        // colours.
        BuildLevels(m->image, m->mipmap);
    }
}

// Draws straight into the level for this zoom, with positions and scales multiplied by its factor
// c. At zoom 0.3 that is level 1 with c = 0.5, so a picture at x = 200 with scale 1 is drawn at x
// = 100 with scale 0.5, sampled from its full-size pixels.
void CDidudLayerOverlay::UpdateMoving(double zoom) {
    double c = 1.0;
    const int k = MaterialLevel(zoom, &c);
    CImageTile32* target = k == 0 ? &image : mipmap.Level(k);
    if (target == nullptr) return;
    target->Clear();
    CTexmapInfo info;
    info.sampling = 0;
    for (int i = 0; i < materials.count; ++i) {
        const CDidudLayerOverlayData& m = *materials.items[i];
        if (m.kind != kMaterialImage) continue;
        Texmap(target, static_cast<int>(std::floor(m.x * c)), static_cast<int>(std::floor(m.y * c)), m.rot,
               m.mulx * c, m.muly * c, &m.image, 0, 0, m.image.width, m.image.height, &info);
    }
    if (CImageTile32* next = mipmap.Level(k + 1)) mipmap.CreateMipmap(next, target);
}

// Counts the materials' own tiles; the rendered image and its levels are not included.
int64_t CDidudLayerOverlay::Size() const {
    int64_t bytes = 0;
    for (int i = 0; i < materials.count; ++i) bytes += materials.items[i]->Size();
    return bytes;
}

}  // namespace vuvo
