/*
 * Paints handles, outlines and guide lines over the view from points given in image coordinates,
 * which pass through view->ImageToClient before drawing. The object and material painters are
 * built on DrawAnchorLineA and DrawAnchorRect; those two convert the points themselves, so they
 * must be given unconverted ones. DrawAnchorMaterial ends in DrawMaterialBar, which takes a window
 * point instead and records its rectangle in materialBar. The icons in that bar are the ones
 * stored earlier through SetMaterialOpIcon.
 */
#include <cmath>

#include "core/blit/blt_info.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/material/material.h"
#include "engine/tool/didud_tool.h"
#include "tiles/draw/line_draw.h"
#include "tiles/geometry/catmull_rom.h"
#include "vector/object/vector_object.h"
#include "view/overlay/view_aux.h"
#include "view/view.h"

namespace vuvo {

namespace {

constexpr TBpp32 kBlack = Bpp32(0xFF000000u);
constexpr TBpp32 kWhite = Bpp32(0xFFFFFFFFu);
constexpr TBpp32 kGuideBlue = Bpp32(0xFF4080FFu);

}  // namespace

void CDidudViewAux::DrawAnchorLineA(CImage32* image, double x0, double y0, double x1, double y1, int alpha) const {
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
    view->ImageToClient(x0, y0, &ax, &ay);
    view->ImageToClient(x1, y1, &bx, &by);
    // Clamped before the cast, because an unsigned char would wrap: 300 would turn into 44.
    const auto a = static_cast<unsigned char>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    DrawLine(image, ax, ay, bx, by, kBlack, a);
    // The white line is shifted across the longer direction; shifted along it, the two lines would
    // mostly cover each other.
    if (std::fabs(bx - ax) > std::fabs(by - ay))
        DrawLine(image, ax, ay + 1, bx, by + 1, kWhite, a);
    else
        DrawLine(image, ax + 1, ay, bx + 1, by, kWhite, a);
}

void CDidudViewAux::DrawAnchorRect(CImage32* image, double x, double y, bool inverted) const {
    double wx = 0.0, wy = 0.0;
    view->ImageToClient(x, y, &wx, &wy);
    // The cast drops the fraction, so a window x of 10.7 becomes 10: the outer square covers
    // columns 8 to 13 and the inner one 9 to 12, which leaves a frame one pixel thick.
    const int ix = static_cast<int>(wx), iy = static_cast<int>(wy);
    CFillInfo<TBpp32> outer, inner;
    outer.color = inverted ? kWhite : kBlack;
    inner.color = inverted ? kBlack : kWhite;
    image->Fill(&outer, ix - 2, iy - 2, 6, 6);
    image->Fill(&inner, ix - 1, iy - 1, 4, 4);
}

void CDidudViewAux::DrawAnchorLineCatA(CImage32* image, const std::vector<CVector2<double>>& points,
                                      int alpha) const {
    if (points.size() < 2) return;
    if (points.size() == 2) {
        DrawAnchorLineA(image, points[0].x, points[0].y, points[1].x, points[1].y, alpha);
        return;
    }
    // The points are converted first and the curve is built through them in window pixels. Its
    // segments therefore go straight to DrawLine; DrawAnchorLineA would convert them a second
    // time.
    CPointList mapped;
    mapped.reserve(points.size());
    for (const CVector2<double>& p : points) {
        CVector2<double> w;
        view->ImageToClient(p.x, p.y, &w.x, &w.y);
        mapped.push_back(w);
    }
    CPointList line;
    CCatmullRom::CreateStroke(mapped, line);
    // One side for the whole curve, from how its ends lie on the canvas.
    const bool across = std::fabs(points.back().x - points.front().x) > std::fabs(points.back().y - points.front().y);
    const auto a = static_cast<unsigned char>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    // Written as i + 1 < size() so that an empty curve draws nothing; size() - 1 would wrap
    // around, being unsigned.
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const CVector2<double> p = line[i], q = line[i + 1];
        DrawLine(image, p.x, p.y, q.x, q.y, kBlack, a);
        if (across)
            DrawLine(image, p.x, p.y + 1, q.x, q.y + 1, kWhite, a);
        else
            DrawLine(image, p.x + 1, p.y, q.x + 1, q.y, kWhite, a);
    }
}

void CDidudViewAux::DrawAnchor(CImage32* image, const CDidudVector* object, bool several) const {
    if (image == nullptr || object == nullptr) return;
    const CPointList& v = object->vertices;
    if (v.empty()) return;
    const TVectorType type = object->prop.type;
    const bool roundPolygon = type == kVectorPolygon && object->prop.round;
    // Rectangles, frames and plain polygons get handles without control lines. For the other
    // types, and for a round polygon, the vertices are joined in order and the last is not joined
    // back to the first.
    const bool outlined = type != kVectorRect && type != kVectorPolygon && type != kVectorFrame && type != kVectorFrameRect;
    if (v.size() >= 2 && (roundPolygon || outlined))
        for (size_t i = 0; i + 1 < v.size(); ++i) DrawAnchorLineA(image, v[i].x, v[i].y, v[i + 1].x, v[i + 1].y, 128);
    // Handles come after the lines so that they lie on top of them.
    for (const CVector2<double>& p : v) DrawAnchorRect(image, p.x, p.y, several);
    if (type == kVectorFrame)
        for (size_t i = 1; i <= v.size(); ++i) {
            // A frame also gets a handle in the middle of each side. With four vertices, i = 4
            // pairs v[3] with v[0], which covers the closing side.
            const CVector2<double>& a = v[i - 1];
            const CVector2<double>& b = v[i == v.size() ? 0 : i];
            DrawAnchorRect(image, (a.x + b.x) * 0.5, (a.y + b.y) * 0.5, several);
        }
}

void CDidudViewAux::DrawAnchor(CImage32* image, const CDidudLayer* layer) const {
    if (image == nullptr || layer == nullptr || layer->VectorNum() == 0) return;
    if (layer->Vector(layer->vectors.current) == nullptr) return;
    int selected = 0;
    // Counted in a pass of its own, since the first object drawn must already know whether others
    // are selected too.
    for (int i = 0; i < layer->VectorNum(); ++i) selected += layer->vectors.selected(i);
    for (int i = 0; i < layer->VectorNum(); ++i)
        if (layer->vectors.selected(i))
            DrawAnchor(image, dynamic_cast<const CDidudVector*>(layer->Vector(i)), selected > 1);
}

void CDidudViewAux::DrawAnchorMaterial(CImage32* image, const CDidudLayer* layer) {
    if (image == nullptr || layer == nullptr || !layer->materials || !layer->materials->Exists()) return;
    if (view->Tool() == nullptr || !view->Tool()->IsPath()) return;
    const auto& list = layer->materials->materials;
    const int current = list.current;
    // Points are floored in image coordinates, before conversion, so outlines and handles sit on
    // whole image pixels and jump by a full pixel's width when zoomed in.
    auto floorPoint = [](CVector2<double> p) { return CVector2<double>{std::floor(p.x), std::floor(p.y)}; };
    auto line = [&](CVector2<double> a, CVector2<double> b, int alpha) {
        a = floorPoint(a);
        b = floorPoint(b);
        DrawAnchorLineA(image, a.x, a.y, b.x, b.y, alpha);
    };
    auto handle = [&](CVector2<double> p) {
        p = floorPoint(p);
        DrawAnchorRect(image, p.x, p.y, false);
    };
    for (int i = 0; i < list.count; ++i) {
        const CDidudLayerOverlayData* m = list.get(i);
        if (m == nullptr) continue;
        const int alpha = i == current ? 128 : 64;
        // These two kinds supply four corners for the outline and eight points for the handles.
        // The others use their own points, with handles at the points and at the middle of each
        // side.
        if (m->kind == kMaterialImage || m->kind == kMaterialFrameRect) {
            CVector2<double> c[4];
            m->GetCoordinate(&c[0], &c[1], &c[2], &c[3]);
            for (int k = 0; k < 4; ++k) line(c[k], c[(k + 1) % 4], alpha);
            if (i == current)
                for (const CVector2<double>& p : m->GetCoordinate8()) handle(p);
            continue;
        }
        const auto& pts = m->points;
        const size_t n = pts.size();
        // With no points the loop body is never entered, so the remainder by n cannot divide by
        // zero.
        for (size_t k = 0; k < n; ++k) line(pts[k], pts[(k + 1) % n], alpha);
        if (i != current) continue;
        for (const CVector2<double>& p : pts) handle(p);
        for (size_t k = 0; k < n; ++k)
            handle(CVector2<double>{(pts[k].x + pts[(k + 1) % n].x) * 0.5, (pts[k].y + pts[(k + 1) % n].y) * 0.5});
    }

    // The bar is drawn after the whole list, so no outline of a later material crosses it.
    const CDidudLayerOverlayData* m = list.get(current);
    if (m == nullptr) return;
    double xa = 0.0, ya = 0.0;
    view->ImageToClient(m->GetCenterCoordinate().x, m->GetBottomCoordinate().y, &xa, &ya);
    const bool image32 = m->kind == kMaterialImage;
    // Up moves the current material toward the end of the list, down toward its start.
    const bool available[5] = {image32, current < list.count - 1, current > 0, true, !image32};
    DrawMaterialBar(image, xa, ya, available);
}

void CDidudViewAux::DrawGuide(CImage32* image, bool skip) const {
    const CDidudEngine* e = view->engine;
    if (skip || e == nullptr || image == nullptr) return;
    const double W = e->width, H = e->height;
    for (const TDidudGuide& g : e->guides) {
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        if (g.dir == 0) {
            // Both ends are converted separately, so the guide follows the view when it is turned.
            view->ImageToClient(g.pos, -H, &x0, &y0);
            view->ImageToClient(g.pos, 2 * H, &x1, &y1);
        } else {
            view->ImageToClient(-W, g.pos, &x0, &y0);
            view->ImageToClient(2 * W, g.pos, &x1, &y1);
        }
        DrawLine(image, x0, y0, x1, y1, kGuideBlue, 255);
    }
}

void CDidudViewAux::SetMaterialOpIcon(int index, const CImage32& icon) {
    // materialIcons has five slots; an index outside 0 to 4 is ignored.
    if (index < 0 || index > 4) return;
    materialIcons[index].Copy(icon);
}

void CDidudViewAux::DrawMaterialBar(CImage32* image, double xa, double ya, const bool available[5]) {
    // For xa = 200 and ya = 100 the bar starts at (140, 105), and icon 2 starts at x = 200.
    materialBar.Set(static_cast<int>(xa - 60), static_cast<int>(ya + 5), 150, 30);
    CFillInfo<TBpp32> white;
    white.color = kWhite;
    image->Fill(&white, materialBar.x, materialBar.y, materialBar.w, materialBar.h);
    for (int i = 0; i < 5; ++i) {
        CBltInfo<TBpp32> over;
        over.operation = kBltNormal;
        over.opacity = available[i] ? 255 : 64;
        image->Blt(&over, materialBar.x + 30 * i, materialBar.y, &materialIcons[i]);
    }
}

}  // namespace vuvo
