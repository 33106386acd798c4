// Placing, moving, turning and scaling vector objects, their handles, region and anchors.
#include <cmath>

#include "algorithms/geometry/mirror_rect.h"
#include "engine/document/core.h"
#include "engine/snap/align.h"
#include "tiles/geometry/point_list.h"
#include "tiles/transform/rotate.h"
#include "vector/object/vector_object.h"

namespace vuvo {

namespace {

int Trunc(double v) { return TruncClamp(v); }

int CanvasW(const CDidudCore* core) { return core != nullptr ? core->width : 0; }
int CanvasH(const CDidudCore* core) { return core != nullptr ? core->height : 0; }

// Document pixels per image pixel: a 300 dpi image in a 600 dpi document gives 2.0. An object
// without a core counts as lying in a 600 dpi document, and an unset (zero or negative) dpi gives
// 1.0, which also avoids the division by zero.
double DpiRatio(const CDidudVector& v) {
    const int docDpi = v.core != nullptr ? v.core->Dpi() : 600;
    return v.prop.dpi > 0 ? static_cast<double>(docDpi) / v.prop.dpi : 1.0;
}

enum TCanvasOp { kOpRight, kOpLeft, kOp180, kOpMirror, kOpUpsideDown };

// W and H are the canvas size before the turn. On a 100 x 50 canvas the point (10, 20) goes to
// (30, 10) with kOpRight and to (20, 90) with kOpLeft. Both coordinates are read first because the
// quarter turns need the old x after p.x has been overwritten.
template <class P>
void MapPoint(P& p, int op, double W, double H) {
    const double x = p.x, y = p.y;
    switch (op) {
        case kOpRight: p.x = H - y; p.y = x; break;
        case kOpLeft: p.x = y; p.y = W - x; break;
        case kOp180: p.x = W - x; p.y = H - y; break;
        case kOpMirror: p.x = W - x; break;
        default: p.y = H - y; break;
    }
}

// The displayed size wD x hD places the new corner, while the stored r.w and r.h are kept, or
// swapped by a quarter turn. With H = 200, the rectangle (10, 20, 30, 40) shown at its own size
// turns right into x = 200 - (20 + 40) = 140, y = 10, w = 40, h = 30.
NRECT MapRect(const NRECT& r, double wD, double hD, int op, double W, double H) {
    switch (op) {
        case kOpRight: return NRECT(Trunc(H - (r.y + hD)), r.x, r.h, r.w);
        case kOpLeft: return NRECT(r.y, Trunc(W - (r.x + wD)), r.h, r.w);
        case kOp180: return NRECT(Trunc(W - (r.x + wD)), Trunc(H - (r.y + hD)), r.w, r.h);
        case kOpMirror: return NRECT(Trunc(W - (r.x + wD)), r.y, r.w, r.h);
        default: return NRECT(r.x, Trunc(H - (r.y + hD)), r.w, r.h);
    }
}

// Empty images are skipped, so the caller can pass the 32, 8 and 1 bit images alike without asking
// which one holds the pixels.
template <class TTile>
void TurnTile(TTile* image, int op) {
    if (image->width <= 0 || image->height <= 0) return;
    TTile work;
    const NRECT all(0, 0, image->width, image->height);
    switch (op) {
        case kOpRight: RotRightTile(image, &work, nullptr); break;
        case kOpLeft: RotLeftTile(image, &work, nullptr); break;
        case kOp180: Rot180Tile(image, &work, nullptr); break;
        case kOpMirror: vuvo::Mirror(image, all, nullptr); break;
        default: vuvo::UpsideDown(image, all, nullptr); break;
    }
}

template <class TImage>
void TurnThumb(TImage* image, int op) {
    if (image->width <= 0 || image->height <= 0) return;
    TImage work;
    const NRECT all(0, 0, image->width, image->height);
    switch (op) {
        case kOpRight: RotRight(image, &work, nullptr); break;
        case kOpLeft: RotLeft(image, &work, nullptr); break;
        case kOp180: Rot180(image, &work, nullptr); break;
        default: {
            // Flips of the whole thumbnail, pixel by pixel: it is 40 x 40 at most.
            const int w = image->width, h = image->height;
            // The flip reads from a copy: done in place, the second half of a row would read
            // pixels the first half had already replaced.
            TImage copy;
            copy.Copy(*image);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int sx = op == kOpMirror ? w - 1 - x : x, sy = op == kOpMirror ? y : h - 1 - y;
                    image->PixelSet(x, y, copy.PixelGet(sx, sy));
                }
            break;
        }
    }
}

}  // namespace

// Objects made of points have no single offset to set, so the call leaves them as they are;
// MoveOffset shifts those.
void CDidudVector::SetOffset(int x, int y) {
    if (!prop.TypeRect()) return;
    rect.x = x;
    rect.y = y;
}

void CDidudVector::MoveOffset(int dx, int dy) {
    if (prop.TypeRect()) {
        rect.x += dx;
        rect.y += dy;
    } else if (prop.TypePolygon()) {
        for (auto& p : vertices) p = p + CVector2<double>(dx, dy);
    } else if (prop.type == kVectorStroke) {
        for (auto& p : strokePoints) {
            p.x += dx;
            p.y += dy;
        }
    }
}

// Rectangle objects are left unturned, because a rect has no field for an angle; just the point
// lists rotate about (cx, cy).
void CDidudVector::AddRoting(double angle, double cx, double cy) {
    if (prop.TypePolygon()) Rotate(vertices, cx, cy, angle);
    else if (prop.type == kVectorStroke) Rotate(strokePoints, cx, cy, angle);
}

void CDidudVector::SnapOffset(CDidudAlign* align, CDidudGrid* grid, int dpi) {
    if (prop.TypeRect()) {
        double x = rect.x, y = rect.y;
        DidudSnapImage(align, grid, dpi, rect.x, rect.y, &x, &y);
        rect.x = Trunc(x);
        rect.y = Trunc(y);
    } else if (prop.TypePolygon()) {
        // Each vertex snaps on its own, so the polygon's shape can change, unlike a rectangle,
        // which moves as a whole. Strokes are not snapped.
        for (auto& p : vertices) {
            double x = p.x, y = p.y;
            DidudSnapImage(align, grid, dpi, p.x, p.y, &x, &y);
            p = {x, y};
        }
    }
}

// With keep the object grows from its own top left corner, otherwise from the canvas origin.
// Points at x = 10 and 30 scaled by 2 become 10 and 50 with keep, 20 and 60 without.
void CDidudVector::Resample(double sx, double sy, bool keep) {
    const int t = prop.type;
    if (t == 1 || t == 3 || t == 6 || t == 31 || t == 11 || t == 12) {
        if (!keep) {
            rect.x = Trunc(rect.x * sx);
            rect.y = Trunc(rect.y * sy);
        }
        // Type 11 changes its zoom and leaves rect.w and rect.h alone, since they count the
        // image's stored pixels; DisplayWidth multiplies the zoom in. Type 12 has its position
        // scaled but not its size.
        if (t == 11) {
            prop.zoomx *= sx;
            prop.zoomy *= sy;
        } else if (t != 12) {
            rect.w = Trunc(rect.w * sx);
            rect.h = Trunc(rect.h * sy);
        }
    } else if (prop.TypePolygon() || t == kVectorStroke) {
        // rx and ry stay 0 without keep, which makes the formula below a plain scaling from the
        // origin.
        double rx = 0.0, ry = 0.0;
        auto scale = [&](auto& list) {
            if (keep && !list.empty()) {
                rx = list[0].x;
                ry = list[0].y;
                for (const auto& p : list) {
                    rx = std::min(rx, p.x);
                    ry = std::min(ry, p.y);
                }
            }
            for (auto& p : list) {
                p.x = rx + (p.x - rx) * sx;
                p.y = ry + (p.y - ry) * sy;
            }
        };
        if (t == kVectorStroke) scale(strokePoints);
        else scale(vertices);
    }
    // A line has one width for both directions, so it takes the mean factor: width 10 with sx = 2
    // and sy = 1 becomes 15.
    if (prop.LineWidthEnabled()) prop.lineWidth = Trunc(prop.lineWidth * (sx + sy) * 0.5);
}

// Shared by the turns and flips below. Point lists are mapped point by point and plain rectangles
// as a box; an image object must also have its pixels turned. W and H must be the canvas size from
// before the operation.
void CDidudVector::TransformCanvas(int op, double W, double H) {
    const int t = prop.type;
    if (prop.TypePolygon()) {
        for (auto& p : vertices) MapPoint(p, op, W, H);
    } else if (t == kVectorStroke) {
        for (auto& p : strokePoints) MapPoint(p, op, W, H);
    } else if (t == 1 || t == 3 || t == 6 || t == 12 || t == 31) {
        rect = MapRect(rect, rect.w, rect.h, op, W, H);
    } else if (t == kVectorImageObject) {
        // The displayed size counts zoom, resolution and repeats, so the corner is computed from
        // the area the image really covers. It is taken before the rect is replaced.
        const double wD = DisplayWidth(), hD = DisplayHeight();
        TurnTile(&img32, op);
        TurnTile(&img8, op);
        TurnTile(&img1, op);
        OnImageUpdate();
        rect = MapRect(rect, wD, hD, op, W, H);
        // OnImageUpdate has already redrawn the thumbnails from the turned pixels; falling through
        // would turn them a second time.
        return;
    }
    TurnThumb(&thumb, op);
    TurnThumb(&thumb8, op);
}

void CDidudVector::RotRight(int w, int h) { TransformCanvas(kOpRight, w, h); }
void CDidudVector::RotLeft(int w, int h) { TransformCanvas(kOpLeft, w, h); }
void CDidudVector::Rot180(int w, int h) { TransformCanvas(kOp180, w, h); }
void CDidudVector::Mirror(int w, int h) { TransformCanvas(kOpMirror, w, h); }
void CDidudVector::UpsideDown(int w, int h) { TransformCanvas(kOpUpsideDown, w, h); }
// The overloads without a size read the canvas from the core, so a quarter turn must come before
// the core's width and height are swapped. Without a core the size counts as 0 x 0.
void CDidudVector::RotRight() { TransformCanvas(kOpRight, CanvasW(core), CanvasH(core)); }
void CDidudVector::RotLeft() { TransformCanvas(kOpLeft, CanvasW(core), CanvasH(core)); }
void CDidudVector::Rot180() { TransformCanvas(kOp180, CanvasW(core), CanvasH(core)); }
void CDidudVector::Mirror() { TransformCanvas(kOpMirror, CanvasW(core), CanvasH(core)); }
void CDidudVector::UpsideDown() { TransformCanvas(kOpUpsideDown, CanvasW(core), CanvasH(core)); }

void CDidudVector::MoveCenter() {
    const double cx = CanvasW(core) * 0.5, cy = CanvasH(core) * 0.5;
    if (prop.TypeRect()) {
        // rect.w / 2 is an integer division: on a canvas 100 wide, a rectangle 5 wide goes to x =
        // 50 - 2 = 48.
        rect.x = Trunc(cx - rect.w / 2);
        rect.y = Trunc(cy - rect.h / 2);
    } else if (prop.TypePolygon() && !vertices.empty()) {
        // Points are centred by their mean, not by their bounding box: x values 0, 0 and 30 have
        // the mean 10, so it is 10 that lands on the canvas centre. An empty list is kept out
        // above because the mean divides by its size.
        double mx = 0.0, my = 0.0;
        for (const auto& p : vertices) mx += p.x, my += p.y;
        const CVector2<double> d(cx - mx / vertices.size(), cy - my / vertices.size());
        for (auto& p : vertices) p = p + d;
    } else if (prop.type == kVectorStroke && !strokePoints.empty()) {
        double mx = 0.0, my = 0.0;
        for (const auto& p : strokePoints) mx += p.x, my += p.y;
        const double dx = cx - mx / strokePoints.size(), dy = cy - my / strokePoints.size();
        for (auto& p : strokePoints) p.x += dx, p.y += dy;
    }
}

// The width covered on the canvas, in document pixels. An image 100 pixels wide at zoom 0.5, with
// 300 dpi in a 600 dpi document and repeatx 3, covers 100 * 0.5 * 2 * 3 = 300.
double CDidudVector::DisplayWidth() const {
    if (prop.type != kVectorImageObject) return rect.w;
    return rect.w * prop.zoomx * DpiRatio(*this) * prop.repeatx;
}

double CDidudVector::DisplayHeight() const {
    if (prop.type != kVectorImageObject) return rect.h;
    return rect.h * prop.zoomy * DpiRatio(*this) * prop.repeaty;
}

namespace {

// Leaves out the repeats that DisplayWidth counts, so the handles surround one copy of the image:
// the example there gives a box 100 wide, not 300.
void HandleBox(const CDidudVector& v, double* x, double* y, double* w, double* h) {
    *x = v.rect.x;
    *y = v.rect.y;
    *w = v.rect.w;
    *h = v.rect.h;
    if (v.prop.type == kVectorImageObject) {
        *w *= v.prop.zoomx * DpiRatio(v);
        *h *= v.prop.zoomy * DpiRatio(v);
    }
}

}  // namespace

// Handles run clockwise from the top left corner: even numbers are corners, odd ones the middles
// of edges. Another index gives (0, 0), which a caller cannot tell from a real handle at the
// origin.
CVector2<double> CDidudVector::RectVertex(int i) const {
    double x, y, w, h;
    HandleBox(*this, &x, &y, &w, &h);
    switch (i) {
        case 0: return {x, y};
        case 1: return {x + w * 0.5, y};
        case 2: return {x + w, y};
        case 3: return {x + w, y + h * 0.5};
        case 4: return {x + w, y + h};
        case 5: return {x + w * 0.5, y + h};
        case 6: return {x, y + h};
        case 7: return {x, y + h * 0.5};
        default: return {0.0, 0.0};
    }
}

NRECT CDidudVector::RectVertexRect() const {
    double x, y, w, h;
    HandleBox(*this, &x, &y, &w, &h);
    return NRECT(Trunc(x), Trunc(y), Trunc(w), Trunc(h));
}

// The result never has a zero width or height, which callers that divide by them rely on, such as
// UpdateThumb. An object without points gives a 1 x 1 rectangle at the origin.
NRECT CDidudVector::RegionRect() const {
    NRECT r;
    const int t = prop.type;
    auto cells = [&](const auto& list) {
        for (const auto& p : list) r.Add(Trunc(p.x), Trunc(p.y));
    };
    switch (t) {
        case 1: case 3: case 6: case 12: case 31: r = rect; break;
        case 11: r = NRECT(rect.x, rect.y, Trunc(DisplayWidth()), Trunc(DisplayHeight())); break;
        case 2:
            cells(vertices);
            // Rounded shapes get a margin of an eighth of their size, and the line types below one
            // of the full line width, beyond the box of their points.
            if (prop.round) r.Extend(r.w / 8, r.h / 8);
            break;
        case 21: cells(vertices); r.Extend(prop.lineWidth, prop.lineWidth); break;
        case 5: cells(vertices); break;
        case 20: cells(strokePoints); r.Extend(prop.lineWidth, prop.lineWidth); break;
        case 30: r = NRECT(0, 0, CanvasW(core), CanvasH(core)); break;
        default: break;
    }
    if (r.IsNull()) return NRECT(0, 0, 1, 1);
    if (r.w == 0) r.w = 1;
    if (r.h == 0) r.h = 1;
    return r;
}

void CDidudVector::RegionCenter(double* x, double* y) const {
    const NRECT r = RegionRect();
    *x = r.x + r.w / 2;
    *y = r.y + r.h / 2;
}

// Returns the n outline points followed by the n middles of their edges; k % n joins the last
// point to the first. The lock is held while cache.outline is read and copied, and the outline is
// used as it stands, not rebuilt here.
CPointList CDidudVector::Anchor2() const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    const CPointList& o = cache.outline;
    CPointList out(o);
    const size_t n = o.size();
    for (size_t k = 1; k <= n && n > 0; ++k) out.push_back((o[k - 1] + o[k % n]) * 0.5);
    return out;
}

}  // namespace vuvo
