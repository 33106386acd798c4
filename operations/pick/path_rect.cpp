/*
 * Turns a released rubber band into selection flags on a vector layer in up to three passes:
 * anchors inside the band, then the object under the band's corner, then the object with the
 * nearest anchor. Anchors are mapped to window pixels for the band test, while the corner is
 * mapped back to canvas pixels for the hit test. The nearest anchor is gathered during the first
 * pass, so the last one needs no second walk.
 */
#include "operations/pick/path_rect.h"

#include <cmath>

#include "operations/frame/operation_frame.h"
#include "vector/object/vector_object.h"

namespace vuvo {

namespace {

using Pt = CVector2<double>;
using TObjects = class_array_sel<CVectorEntry, kLayerMaxVectors>;

Pt ToClient(const PathRectMapping& map, const Pt& p) {
    Pt out;
    map.ImageToClient(p.x, p.y, &out.x, &out.y);
    return out;
}

Pt ToImage(const PathRectMapping& map, const Pt& p) {
    Pt out;
    map.ClientToImage(p.x, p.y, &out.x, &out.y);
    return out;
}

// Null when the entry holds another kind of object; both passes skip such entries.
const CDidudVector* PathObjectAt(const TObjects& list, int i) {
    return dynamic_cast<const CDidudVector*>(list.items[i]->object.get());
}

bool PathAnySelected(const TObjects& list) {
    for (int i = 0; i < list.count; ++i)
        if (list.selected(i)) return true;
    return false;
}

void ClearFlags(TObjects& list) {
    for (int i = 0; i < list.flags.count; ++i) *list.flags.items[i] = false;
}

void MakeCurrent(TObjects& list, int i) { list.current = list.flags.current = i; }

// The convex test of a polygon: no two consecutive edges turn the point to opposite sides.
bool InsideConvex(const CPointList& v, const Pt& p) {
    // Only agreement of signs matters, so either winding works, and a zero (point on the edge's
    // line) decides nothing. For the square (0,0) (10,0) (10,10) (0,10), the point (5,5) gives 50
    // on each edge and is inside; (15,5) gives 50, then -50, and is outside.
    const int n = static_cast<int>(v.size());
    if (n < 3) return false;
    double last = 0.0;
    for (int i = 0; i < n; ++i) {
        const Pt& a = v[i];
        const Pt& b = v[(i + 1) % n];
        const double cross = (b.x - a.x) * (p.y - b.y) - (b.y - a.y) * (p.x - b.x);
        if ((cross > 0.0 && last < 0.0) || (cross < 0.0 && last > 0.0)) return false;
        if (cross != 0.0) last = cross;
    }
    return true;
}

bool Hit(const CDidudVector* v, const Pt& p) {
    const int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
    if (v->prop.TypeFillRect() || v->prop.type == kVector3D) return v->rect.Inside(px, py);
    if (v->prop.type == kVectorImageObject || v->prop.type == kVectorText) return v->RectVertexRect().Inside(px, py);
    if (v->prop.type == kVectorPolygon || v->prop.type == kVectorFrame) return InsideConvex(v->vertices, p);
    // Other types cannot be hit by a point; they are selected through their anchors alone.
    return false;
}

}  // namespace

void EventPathRect(const COperationContext& context, const PathRectMapping& map, int x, int y, int w, int h,
                   int mode) {
    TOperationTarget t;
    if (!OperationTarget(context, &t)) return;
    // A drag to the left or up is turned round, so x, y is the upper left corner: x 100 with w -30
    // becomes x 70 with w 30.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    if (t.layer == nullptr || !t.layer->TypeVector() || t.layer->vectors.count == 0) return;
    TObjects& list = t.layer->vectors;
    if (mode == kPathRectNew) {
        // Tested before the flags are cleared, so a hidden layer keeps its selection.
        if (!t.layer->VectorVisible()) return;
        ClearFlags(list);
    }
    const bool toggle = mode == kPathRectToggle;

    // Rectangle pass, from the top of the list down.
    const NRECT band(x, y, w, h);
    const Pt centre(x + w / 2, y + h / 2);
    double best = 999999.0;
    int nearest = 0;
    for (int i = list.count - 1; i >= 0; --i) {
        const CDidudVector* v = PathObjectAt(list, i);
        if (v == nullptr) continue;
        for (const Pt& anchor : v->Anchor2()) {
            const Pt c = ToClient(map, anchor);
            const double d = std::hypot(c.x - centre.x, c.y - centre.y);
            if (d < best) {
                best = d;
                nearest = i;
            }
            if (!band.Inside(static_cast<int>(c.x), static_cast<int>(c.y))) continue;
            bool& flag = *list.flags.items[i];
            flag = toggle ? !flag : true;
            if (flag) MakeCurrent(list, i);
            list.select_adjust();
            // One anchor is enough. Going on would flip the flag again in toggle mode for an
            // object with two anchors inside.
            break;
        }
    }
    // Add mode goes on to the corner even when something is selected. A toggle that switched off
    // the last object also goes on, and so ends with a selection.
    if (PathAnySelected(list) && mode != kPathRectAdd) return;

    // Point pass: the object under the rectangle's corner.
    const Pt corner = ToImage(map, Pt(x, y));
    for (int i = list.count - 1; i >= 0; --i) {
        const CDidudVector* v = PathObjectAt(list, i);
        if (v == nullptr || !Hit(v, corner)) continue;
        *list.flags.items[i] = true;
        MakeCurrent(list, i);
        list.select_adjust();
        break;
    }
    if (PathAnySelected(list)) return;

    // Nothing selected: the object whose anchor lies nearest the centre.
    ClearFlags(list);
    *list.flags.items[nearest] = true;
    MakeCurrent(list, nearest);
    list.select_adjust();
}

}  // namespace vuvo
