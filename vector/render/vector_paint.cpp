// Painting one vector object into a plain 32-bit image from the outline cache built just before.
#include <algorithm>
#include <cmath>

#include "core/blit/blt_info.h"
#include "engine/document/core.h"
#include "engine/snap/align.h"
#include "platform/clock.h"
#include "tiles/draw/line_draw.h"
#include "tiles/geometry/line_geometry.h"
#include "tiles/geometry/point_list.h"
#include "tiles/polygon/polygon.h"
#include "tiles/tile/tile_blit.h"
#include "vector/object/vector_object.h"
#include "vector/render/image_level.h"

namespace vuvo {

namespace {

// Paints one object according to its type: as a polygon, a plain rectangle, copies of an image, or
// a 3D scene rendered aside and blended in. RenderObjectMT makes that choice and draws from an
// outline cache the caller has just brought up to date. RenderObject uses the object's own cache
// and holds its mutex throughout, while RenderObjectWorker builds a cache local to the call.
// MayTouch lets Render and the worker drop an object before an outline is built. Scenes write to
// the object itself, so they are drawn for thread -1 alone.
constexpr TBpp32 kGuideRed = Bpp32(0xFFFF0000);

// Mode 1 forces anti-aliasing on and mode 2 forces it off; with other values the object's own flag
// decides.
bool EffectiveAA(int aaMode, bool own) { return aaMode == 1 ? true : aaMode == 2 ? false : own; }

// The mode goes to the fill unchanged. Callers here pass 2 for the translucent guides and for
// alpha below 255, and 0 for alpha 255.
void FillRect(CImage32* image, int x, int y, int w, int h, TBpp32 colour, uint8_t opacity, int mode) {
    CFillInfo<TBpp32> fill;
    fill.operation = mode;
    fill.opacity = opacity;
    fill.color = colour;
    image->Fill(&fill, x, y, w, h);
}

// The outline's edges moved outward by the margins; false when two neighbouring edges are parallel.
bool MarginBand(const CPointList& o, int mx, int my, CPointList* out) {
    const size_t n = o.size();
    if (n < 3) return false;
    // The mean of the vertices serves as the inner reference point: each edge is moved away from
    // it.
    double cx = 0.0, cy = 0.0;
    for (const auto& p : o) cx += p.x, cy += p.y;
    cx /= n;
    cy /= n;
    std::vector<CLine> lines(n);
    for (size_t i = 0; i < n; ++i) {
        CVector2<double> a = o[i], b = o[(i + 1) % n];
        const double dx = b.x - a.x, dy = b.y - a.y;
        // Edges move along one axis, not along their normal: flatter ones up or down by my,
        // steeper ones sideways by mx, and an exact diagonal counts as flat. For the square (0,0)
        // (100,0) (100,100) (0,100) with mx = 10 and my = 5, the top edge lies above the centre at
        // 50 and moves to y = -5, and the right edge moves to x = 110.
        if (std::fabs(dx) >= std::fabs(dy)) {
            const double d = cy > (a.y + b.y) * 0.5 ? -my : my;
            a.y += d;
            b.y += d;
        } else {
            const double d = cx > (a.x + b.x) * 0.5 ? -mx : mx;
            a.x += d;
            b.x += d;
        }
        lines[i].Set(&a, &b);
    }
    out->assign(n, {});
    // Corner i is where moved edges i and i + 1 meet, so the band starts at the outline's second
    // vertex: in the square above, (*out)[0] is (110,-5). A false return leaves out partly filled,
    // and the caller must not draw it.
    for (size_t i = 0; i < n; ++i)
        if (!lines[i].GetCrossPoint(&lines[(i + 1) % n], &(*out)[i])) return false;
    return true;
}

// The outline box of an image's first copy, closed.
void AppendImageBox(CDidudVectorCache& target, double g, double h, double w, double hh) {
    // Corners alternate with edge middles, from the top left round to the start again, and are
    // added after whatever edge already holds. With g = 10, h = 20, w = 100 and hh = 50 the points
    // begin (10,20) (60,20) (110,20) (110,45).
    const double r = g + w, b = h + hh;
    target.edge.insert(target.edge.end(),
                       {{g, h}, {g + w / 2, h}, {r, h}, {r, h + hh / 2}, {r, b}, {g + w / 2, b}, {g, b}, {g, h + hh / 2}, {g, h}});
}

// A target coordinate as an int, held inside a range no fill overflows with.
int ClampToInt(double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); }

}  // namespace

// Thickens by repeating the line one row higher, which suits flat lines; a vertical line moved
// this way covers nearly the same pixels twice. DrawLineY2 is the counterpart for steep lines.
void DrawLineX2(CImage32* image, int x0, int y0, int x1, int y1, TBpp32 colour, unsigned char opacity) {
    DrawLine(image, x0, y0, x1, y1, colour, opacity);
    DrawLine(image, x0, y0 - 1, x1, y1 - 1, colour, opacity);
}

// One row on either side keeps the thick line centred on the given coordinates, whereas DrawLineX2
// leans upward.
void DrawLineX3(CImage32* image, int x0, int y0, int x1, int y1, TBpp32 colour, unsigned char opacity) {
    DrawLine(image, x0, y0 + 1, x1, y1 + 1, colour, opacity);
    DrawLine(image, x0, y0, x1, y1, colour, opacity);
    DrawLine(image, x0, y0 - 1, x1, y1 - 1, colour, opacity);
}

// The second pass lies one column to the left, so a steep line gains width where DrawLineX2 would
// gain almost none.
void DrawLineY2(CImage32* image, int x0, int y0, int x1, int y1, TBpp32 colour, unsigned char opacity) {
    DrawLine(image, x0, y0, x1, y1, colour, opacity);
    DrawLine(image, x0 - 1, y0, x1 - 1, y1, colour, opacity);
}

void DrawLineY3(CImage32* image, int x0, int y0, int x1, int y1, TBpp32 colour, unsigned char opacity) {
    DrawLine(image, x0 + 1, y0, x1 + 1, y1, colour, opacity);
    DrawLine(image, x0, y0, x1, y1, colour, opacity);
    DrawLine(image, x0 - 1, y0, x1 - 1, y1, colour, opacity);
}

// Draws the guides first, so the frame's own fill lies over them. Contour 1 is the outline the
// guides follow; with fewer than two contours nothing is drawn, not even guides.
void CDidudVector::PaintFrame(CImage32* image, const CRenderVectorInfo* info, CDidudVectorCache& target) const {
    if (target.contours.size() < 2) return;
    if (info->frameGuides) {
        const CPointList& o = target.contours[1];
        double L, T, W, H;
        if (IsRect(o, &L, &T, &W, &H)) {
            const double iw = image->width, ih = image->height;
            // Two adjacent lines per side, running across the whole image: L = 100 and W = 50 give
            // columns 99, 100, 150 and 149.
            for (double x : {L - 1, L, L + W, L + W - 1}) DrawLine(image, x, 0, x, ih, kGuideRed, 128);
            for (double y : {T - 1, T, T + H, T + H - 1}) DrawLine(image, 0, y, iw, y, kGuideRed, 128);
            // The margin is added on both sides, hence twice in the size: L = 100, W = 50 and a
            // margin of 10 fill from 90 over a width of 70.
            FillRect(image, static_cast<int>(L - info->guideMarginX), static_cast<int>(T - info->guideMarginY),
                     static_cast<int>(W + 2 * info->guideMarginX), static_cast<int>(H + 2 * info->guideMarginY),
                     kGuideRed, 48, 2);
        } else {
            const int sv = info->selectedVertex;
            // An index outside the outline, such as -1, just leaves out the cross lines; the band
            // below is still tried.
            if (sv >= 0 && sv < static_cast<int>(o.size())) {
                const double vx = o[sv].x, vy = o[sv].y;
                DrawLine(image, vx, 0, vx, image->height, kGuideRed, 128);
                DrawLine(image, vx + 1, 0, vx + 1, image->height, kGuideRed, 128);
                DrawLine(image, 0, vy, image->width, vy, kGuideRed, 128);
                DrawLine(image, 0, vy + 1, image->width, vy + 1, kGuideRed, 128);
            }
            CPointList band;
            if (MarginBand(o, info->guideMarginX, info->guideMarginY, &band)) {
                CPolygonInfo poly;
                FillPolygon(image, band, kGuideRed, 48, &poly);
            }
        }
    }
    // Panel borders stay crisp: rectangles are never anti-aliased.
    double L, T, W, H;
    // When the type test already holds, IsRect is not called and L, T, W and H stay unset. They
    // are there to satisfy its signature and must not be read afterwards.
    const bool square = prop.type == kVectorFrameRect || IsRect(vertices, &L, &T, &W, &H);
    CPolygonInfo poly;
    poly.antiAliased = poly.fourSubRows = square ? false : EffectiveAA(info->aaMode, prop.aa);
    FillPolygon(image, target.contours, prop.color, prop.alpha, &poly);
}

// Draws image objects and text alike from the object's stored pixels: works out the total stretch,
// picks a reduced level to draw from, then places the copies that can be seen. It also appends the
// image's box to target.edge, so the cache must be writable.
void CDidudVector::PaintImage(CImage32* image, const CRenderVectorInfo* info, CDidudVectorCache& target,
                              int thread) const {
    CBltInfo<TBpp32> blt;
    blt.operation = kBltNormalDA;
    blt.opacity = prop.alpha;
    blt.cacheIndex = thread;
    blt.color = prop.color;
    const bool text = prop.type == kVectorText;
    // Text gets one copy whatever its repeat values say, and a repeat of zero or less still draws
    // one.
    const int nx = text ? 1 : std::max(prop.repeatx, 1), ny = text ? 1 : std::max(prop.repeaty, 1);
    const double g = info->ToX(rect.x), h = info->ToY(rect.y);
    double l = info->scaleX * prop.zoomx, Z = info->scaleY * prop.zoomy;
    if (prop.type == kVectorImageObject && prop.dpi > 0) {
        // Scales from the image's own resolution to the document's, with 600 standing in when
        // there is no core. At 600 against an image of 300 the quotient is 2, so each image pixel
        // spans twice the distance.
        const double q = static_cast<double>(core != nullptr ? core->Dpi() : 600) / prop.dpi;
        l *= q;
        Z *= q;
    }
    // Written as negated comparisons so that a NaN stretch is turned away along with zero and
    // negative ones.
    if (!(l > 0.0) || !(Z > 0.0)) return;
    int W = 0, H = 0;
    switch (bpp) {
        case 32: W = img32.width, H = img32.height; break;
        case 8: W = img8.width, H = img8.height; break;
        case 1: W = img1.width, H = img1.height; break;
        default: return;
    }
    if (W <= 0 || H <= 0) return;
    // The level whose stretch lies between a half and one.
    double s = l;
    int level = ChooseImageLevel(l, &s);
    CImageTile32* src32 = nullptr;
    CImageTile8* src8 = nullptr;
    CImageTile1* src1 = nullptr;
    // Levels of 1-bit images are 8-bit tiles, which is why they land in src8 and src1 is used at
    // full size alone.
    if (level > 0) {
        if (bpp == 32) src32 = mip32.Level(level);
        else if (bpp == 8) src8 = mip8.Level(level);
        else src8 = mip1.Level(level);
        // A level that could not be had falls back to the full image; s must then return to l,
        // since ChooseImageLevel had set it for the reduced size.
        if (src32 == nullptr && src8 == nullptr) level = 0;
    }
    if (level == 0) {
        s = l;
        src32 = bpp == 32 ? const_cast<CImageTile32*>(&img32) : nullptr;
        src8 = bpp == 8 ? const_cast<CImageTile8*>(&img8) : nullptr;
        src1 = bpp == 1 ? const_cast<CImageTile1*>(&img1) : nullptr;
    }
    const int ws = src32 ? src32->width : src8 ? src8->width : src1->width;
    const int hs = src32 ? src32->height : src8 ? src8->height : src1->height;
    // The level was chosen from the horizontal stretch, so the vertical one is corrected by the
    // same factor s / l. With l = 0.3, Z = 0.6 and s = 0.6, v becomes 1.2.
    const double v = s * Z / l;
    // Repeat counts come from documents: only the copies that can reach the target are visited.
    const double stepX = s * ws, stepY = v * hs;
    // Measured from the full image size, so the box does not depend on the level chosen. It is
    // added before the visibility limits, even if no copy gets drawn.
    AppendImageBox(target, g, h, W * l, H * Z);
    if (!std::isfinite(g) || !std::isfinite(h) || !std::isfinite(stepX) || !std::isfinite(stepY)) return;
    // Clamps while still a double, because converting an out-of-range double to int is undefined.
    auto index = [](double v, int n) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(n))); };
    // One spare copy at either end allows for rounded positions. With g = -250, stepX = 100, a
    // width of 300 and nx = 10, j runs from 1 to 6, while copies 2 to 5 are the visible ones.
    const int j0 = index(std::floor(-g / stepX) - 1, nx), j1 = index(std::ceil((image->width - g) / stepX) + 1, nx);
    const int i0 = index(std::floor(-h / stepY) - 1, ny), i1 = index(std::ceil((image->height - h) / stepY) + 1, ny);
    for (int i = i0; i < i1; ++i)
        for (int j = j0; j < j1; ++j) {
            if (s == 1.0 && v == 1.0) {
                const int x = static_cast<int>(std::floor(g + j * ws)), y = static_cast<int>(std::floor(h + i * hs));
                if (src32) BltP(&blt, image, x, y, src32, 0, 0, ws, hs);
                else if (src8) BltP(&blt, image, x, y, src8, 0, 0, ws, hs);
                else BltP(&blt, image, x, y, src1, 0, 0, ws, hs);
            } else {
                // Positions are computed from the index, not summed up, so rounding errors do not
                // grow along the row.
                const double x = std::floor(g + j * s * ws), y = std::floor(h + i * v * hs);
                const double dw = s * ws, dh = v * hs;
                if (src32) BltStrP(&blt, image, x, y, dw, dh, src32, 0, 0, ws, hs);
                else if (src8) BltStrP(&blt, image, x, y, dw, dh, src8, 0, 0, ws, hs);
                else BltStrP(&blt, image, x, y, dw, dh, src1, 0, 0, ws, hs);
            }
        }
}

// Renders the scene into buffers of the visible size and blends them onto the image. False means
// the rectangle misses the image; a failed buffer allocation returns true with nothing painted.
// Writes the scene fields of the object, so it must not run on two threads at once.
bool CDidudVector::PaintScene(CImage32* image, const CRenderVectorInfo* info) {
    sceneX = rect.x + info->moveX;
    sceneY = rect.y + info->moveY;
    const NRECT R(static_cast<int>(info->originX + sceneX * info->scaleX),
                  static_cast<int>(sceneY * info->scaleY + info->originY), static_cast<int>(rect.w * info->scaleX),
                  static_cast<int>(rect.h * info->scaleY));
    const NRECT all(0, 0, image->width, image->height);
    NRECT clip;
    clip.GetAnd(&R, &all);
    if (clip.IsNull() || clip.w <= 0 || clip.h <= 0) return false;
    CImage32 colour, shadow;
    if (!colour.Resize(clip.w, clip.h) || !shadow.Resize(clip.w, clip.h)) return true;
    colour.Fill(Bpp32(0xFFFFFFFF));
    shadow.Fill(kGuideRed);
    scene.collectVanishing = info->collectOutline;
    const CDidudAlign* align = core != nullptr ? core->align : nullptr;
    scene.dimOthers = align != nullptr && align->Brush() == kAlignBrush3D;
    // A rectangle starting left of or above the image gives the view a negative origin, which
    // lines buffer pixel 0 up with image pixel 0. With R.x = -30 and R.w = 100 on a wide image,
    // the buffer is 70 wide, the view starts at -30 and bx is 0.
    const int ox = R.x < 0 ? R.x : 0, oy = R.y < 0 ? R.y : 0;
    const NRECT view(ox, oy, R.w, R.h);
    scene.Rasterlize(&colour, &shadow, &view);
    sceneOffsetX = ox;
    sceneOffsetY = oy;
    CBltInfo<TBpp32> key;
    key.operation = kBltColorKey;
    // The shadow buffer was filled with this colour, so pixels the scene left untouched are
    // skipped and the rest darken the picture faintly. Fill and key must stay the same colour.
    key.colorKey = kGuideRed;
    key.opacity = 16;
    colour.Blt(&key, 0, 0, &shadow);
    // The ground is whitened first, so an alpha below 255 fades the scene towards white and not
    // towards what lay beneath.
    image->Fill(R.x, R.y, R.w, R.h, Bpp32(0xFFFFFFFF));
    CBltInfo<TBpp32> normal;
    normal.operation = kBltNormal;
    normal.opacity = prop.alpha;
    const int bx = std::max(R.x, 0), by = std::max(R.y, 0);
    image->Blt(&normal, bx, by, &colour);
    sceneRect = NRECT(bx, by, colour.width, colour.height);
    return true;
}

// Expects target to hold the outline for this image size and info. Returns false just for a scene
// that misses the image; skipped text and unknown types count as done.
bool CDidudVector::RenderObjectMT(CImage32* image, const CRenderVectorInfo* info, CDidudVectorCache& target,
                                  int thread) const {
    const uint64_t start = NTick();
    const bool aa = EffectiveAA(info->aaMode, prop.aa);
    CPolygonInfo poly;
    poly.antiAliased = poly.fourSubRows = aa;
    switch (prop.type) {
        case kVectorRect:
            if (rot != 0.0 || std::isnan(rot) || prop.round) {
                FillPolygon(image, target.edge, prop.color, prop.alpha, &poly);
            } else {
                // The alpha replaces the colour's top byte, and the fill gets opacity 255 beside
                // it: alpha 128 turns 0xFF336699 into 0x80336699.
                const TBpp32 c = Bpp32((prop.color.c & 0x00FFFFFFu) | (uint32_t(prop.alpha) << 24));
                // Position rounds down and size rounds up, each by itself, so a rectangle 0.2
                // pixels wide still fills one column.
                const double x = std::floor(info->ToX(rect.x)), y = std::floor(info->ToY(rect.y));
                const double w = std::ceil(rect.w * info->scaleX), h = std::ceil(rect.h * info->scaleY);
                // Clipped here in doubles: a huge rectangle must not wrap around as an int.
                const double x0 = std::max(x, -1.0), y0 = std::max(y, -1.0);
                const double x1 = std::min(x + w, image->width + 1.0), y1 = std::min(y + h, image->height + 1.0);
                // A rectangle beyond the edge ends up inverted and is dropped: on a 100-pixel
                // image, x = 300 and w = 50 give x0 = 300 and x1 = 101.
                if (x1 > x0 && y1 > y0 && !std::isnan(w) && !std::isnan(h))
                    FillRect(image, ClampToInt(x0), ClampToInt(y0), ClampToInt(x1 - x0), ClampToInt(y1 - y0), c, 255,
                             prop.alpha == 255 ? 0 : 2);
            }
            break;
        case kVectorEllipse: FillPolygon(image, target.edge, prop.color, prop.alpha, &poly); break;
        case kVectorPolygon:
            // The flag matters where an outline crosses itself and covers an area more than once;
            // lines and strokes take the second fill regardless.
            if (prop.oddEven) FillPolygon(image, target.edge, prop.color, prop.alpha, &poly);
            else FillPolygonNZ(image, target.edge, prop.color, prop.alpha, &poly);
            break;
        case kVectorLine:
        case kVectorStroke: FillPolygonNZ(image, target.edge, prop.color, prop.alpha, &poly); break;
        case kVectorFrame:
        case kVectorFrameRect: PaintFrame(image, info, target); break;
        case kVectorText:
            if (info->skipText) break;
            [[fallthrough]];
        case kVectorImageObject: PaintImage(image, info, target, thread); break;
        case kVectorComic: PaintComic(image, info); break;
        case kVector3D:
            // Scenes write their own caches: the calling thread only, and never for output.
            if (info->forOutput || thread != -1) break;
            // The const_cast is tolerable because the test above admits the calling thread alone.
            // The early return also leaves renderTime at its former value.
            if (!const_cast<CDidudVector*>(this)->PaintScene(image, info)) return false;
            break;
        default: break;
    }
    // Atomic since several workers may draw the same object; relaxed because no other data is
    // published through it.
    renderTime.store(static_cast<int64_t>(NTick() - start), std::memory_order_relaxed);
    return true;
}

// The lock spans both calls: painting reads the shared outline and may append to it, so another
// render must not rebuild it in between.
bool CDidudVector::RenderObject(CImage32* image, const CRenderVectorInfo* info) {
    if (image == nullptr || info == nullptr) return false;
    std::lock_guard<std::mutex> lock(cacheMutex_);
    UpdateEdgeCache(cache, image->width, image->height, info);
    return RenderObjectMT(image, info, cache, -1);
}

// False is a promise that nothing would be drawn, so each doubtful case answers true. An unneeded
// true costs time, while a wrong false makes an object vanish.
bool CDidudVector::MayTouch(const CRenderVectorInfo* info, int width, int height) const {
    const int t = prop.type;
    const bool known = (t >= 1 && t <= 6 && t != 4 && !(t == kVectorPolygon && prop.round)) || t == kVectorImageObject ||
                       t == kVectorText || t == kVectorStroke || t == kVectorLine;
    // Guides run across the whole image wherever the frame lies, so they rule out a skip. The
    // negated scale tests also catch NaN.
    if (!known || info->frameGuides || !(info->scaleX > 0.0) || !(info->scaleY > 0.0)) return true;
    NRECT r = RegionRect();
    double x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    if (t == kVectorImageObject || t == kVectorText) {
        // As the painter places it: zooms (and for images the dpi quotient and the repeats) on the pixels.
        const int iw = bpp == 32 ? img32.width : bpp == 8 ? img8.width : img1.width;
        const int ih = bpp == 32 ? img32.height : bpp == 8 ? img8.height : img1.height;
        double q = 1.0;
        int nx = 1, ny = 1;
        // Must stay in step with PaintImage: if this came out smaller than what is painted there,
        // visible copies would be dropped.
        if (t == kVectorImageObject) {
            q = prop.dpi > 0 ? static_cast<double>(core != nullptr ? core->Dpi() : 600) / prop.dpi : 1.0;
            nx = std::max(prop.repeatx, 1);
            ny = std::max(prop.repeaty, 1);
        }
        if (!(prop.zoomx > 0.0) || !(prop.zoomy > 0.0)) return true;
        x0 = rect.x;
        y0 = rect.y;
        x1 = x0 + iw * prop.zoomx * q * nx;
        y1 = y0 + ih * prop.zoomy * q * ny;
    }
    if ((t == kVectorRect || t == kVectorEllipse) && rot != 0.0) {
        if (std::isnan(rot)) return true;
        // A turned shape stays inside the circle through its corners.
        const double cx = (x0 + x1) * 0.5, cy = (y0 + y1) * 0.5;
        const double rx = r.w * 0.5 * info->scaleX, ry = r.h * 0.5 * info->scaleY;
        // Half sizes of 30 and 40 pixels put the corners 50 from the centre, so d is 52 with the
        // rim. A centre at -60 then reaches -8 and misses the image.
        const double d = std::sqrt(rx * rx + ry * ry) + 2.0;
        const double tx = info->ToX(cx), ty = info->ToY(cy);
        return tx + d >= 0 && tx - d <= width && ty + d >= 0 && ty - d <= height;
    }
    // Two target pixels for anti-aliased rims and rounded-down image positions.
    const double ax = info->ToX(x0) - 2.0, bx = info->ToX(x1) + 2.0;
    const double ay = info->ToY(y0) - 2.0, by = info->ToY(y1) + 2.0;
    return bx >= 0 && ax <= width && by >= 0 && ay <= height;
}

// An object that misses the image returns true, as a drawn one does. Threads other than -1 leave
// 3D scenes unpainted.
bool CDidudVector::RenderObjectWorker(CImage32* image, const CRenderVectorInfo* info, int thread) const {
    if (image == nullptr || info == nullptr) return false;
    if (!MayTouch(info, image->width, image->height)) return true;
    // Workers never touch the object's own cache: each builds the outline in one of its own.
    CDidudVectorCache own;
    UpdateEdgeCache(own, image->width, image->height, info);
    return RenderObjectMT(image, info, own, thread);
}

// After an early return the object's cache still holds the outline of an earlier render.
void CDidudVector::Render(CImage32* target, const TVectorRenderRequest& request) const {
    if (target == nullptr) return;
    const CRenderVectorInfo info = RenderInfoFrom(request);
    // The engine's requests collect no outline, so an object that surely misses the target has nothing
    // to draw or keep.
    if (!MayTouch(&info, target->width, target->height)) return;
    // The single-threaded render keeps its outline in the object's cache for handles and anchors.
    const_cast<CDidudVector*>(this)->RenderObject(target, &info);
}

// A negative thread means the calling thread, with the object's cache and 3D scenes; zero and up
// go to the worker path.
void CDidudVector::RenderSlot(CImage32* target, const TVectorRenderRequest& request, int thread) const {
    if (thread < 0) {
        Render(target, request);
        return;
    }
    const CRenderVectorInfo info = RenderInfoFrom(request);
    RenderObjectWorker(target, &info, thread);
}

}  // namespace vuvo
