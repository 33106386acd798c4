// The move tool's routes (whole layers, a folder's layers together, the selected part lifted and moved or
// copied) and the drags of the floating transform, which take every left press while a transform runs.
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/document/engine.h"
#include "engine/geometry/layer_geometry.h"
#include "engine/selection/select.h"
#include "engine/tool/didud_tool.h"
#include "engine/update_flags.h"
#include "input/route/tool_routes.h"
#include "operations/move/layer_move.h"
#include "view/floating/floating.h"
#include "view/view.h"

namespace vuvo {
namespace route {
namespace {

// Handles are hit within this many window pixels.
constexpr double kHandleRadius = 6.0;
// Local signs of the eight handles of the lifted rectangle, clockwise from the top left corner.
constexpr int kHandleSign[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
// 15 degrees, the step a rotation snaps to with Ctrl.
constexpr double kAngleStep = std::numbers::pi / 12.0;

// The layers a drag of the active layer moves: the layer, or a folder with everything inside it.
// The layers a drag of the active layer moves: the layer, a folder with everything inside it, or every
// layer of the active layer's link group.
std::vector<int> MovingLayers(const CDidudEngine& doc) {
    // Without a folder or a group the range is the active index alone. A null active layer still
    // yields that index, so callers check what LayerAt returns.
    const int active = doc.ActiveIndex();
    const CDidudLayer* layer = doc.ActiveLayer();
    std::vector<int> out;
    int first = active, last = active;
    if (layer != nullptr && layer->TypeFolder()) doc.FolderRange(active, &first, &last);
    for (int i = first; i <= last; ++i) out.push_back(i);
    // A group replaces the range instead of adding to it. The active layer carries the same group
    // number and so stays in the list; -1 means no group, and a folder's own group is ignored.
    if (layer != nullptr && layer->group != -1 && !layer->TypeFolder()) {
        out.clear();
        for (int i = 0; i < doc.layers.count; ++i)
            if (const CDidudLayer* l = doc.LayerAt(i); l != nullptr && l->group == layer->group) out.push_back(i);
    }
    return out;
}

// A selection whose mask has no allocated area counts as none, so the whole layer is moved
// instead.
bool HasSelection(const CDidudEngine& doc) {
    const CDidudSelect* s = doc.ActiveSelect();
    return s != nullptr && !s->mask.AllocatedRect().IsNull();
}

// Measures from the press, in window pixels, so handles are equally easy to hit at any zoom.
double ClientDistance(const CDidudEvent& e, const CVector2<double>& image) {
    double x = 0, y = 0;
    e.View()->ImageToClient(image.x, image.y, &x, &y);
    return std::hypot(x - e.mouse.pressClientX, y - e.mouse.pressClientY);
}

// Whether p lies inside the convex quadrilateral q (either winding).
bool InsideQuad(const CVector2<double>* q, double x, double y) {
    // The point is inside when it lies on the same side of all four edges. For the square (0,0) to
    // (10,10), the point (5,5) gives 50 for each edge, while (15,5) gives -50 for the right edge
    // and is refused.
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const CVector2<double>& a = q[i];
        const CVector2<double>& b = q[(i + 1) % 4];
        const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        // A point on the line through an edge takes neither side, so the other edges decide.
        if (s == 0) continue;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    return true;
}

void FreeQuad(const CDidudViewFloating& f, CVector2<double>* q) {
    for (int i = 0; i < 4; ++i) q[i] = f.FreeV(i);
}

// The four corner nodes in order around the mesh, as InsideQuad needs them; a bulge between the
// corners does not count as inside.
void MeshQuad(const CDidudViewFloating& f, CVector2<double>* q) {
    const int w = f.MeshWidth(), h = f.MeshHeight();
    q[0] = f.Mesh(0, 0);
    q[1] = f.Mesh(w - 1, 0);
    q[2] = f.Mesh(w - 1, h - 1);
    q[3] = f.Mesh(0, h - 1);
}

// The centre depends on the lifted rectangle and the offset alone, so turning or scaling about it
// does not shift it.
void TransformCentre(const CDidudViewFloating& f, double* cx, double* cy) {
    const NRECT& r = f.LiftedRect();
    *cx = r.x + r.w * 0.5 + f.TransformOfsX();
    *cy = r.y + r.h * 0.5 + f.TransformOfsY();
}

// The angle swept about (cx, cy) from the previous point to the current one.
double Swept(const CDidudEvent& e, double cx, double cy) {
    // The difference is not wrapped: going from 179 to -179 degrees gives -358, which is the same
    // turn as +2.
    const double a0 = std::atan2(e.route.prevY - cy, e.route.prevX - cx);
    const double a1 = std::atan2(e.mouse.lastImageY - cy, e.mouse.lastImageX - cx);
    return a1 - a0;
}

}  // namespace

// Chooses between turning, moving the selected part and moving layers. The drag kind set here
// tells the move, release and cancel routes which of them is running.
int PressMove(CDidudEvent& e, HWND window) {
    CDidudEngine& doc = *e.Engine();
    if (!ActiveEditable(e)) return 0;
    if (e.Tool()->IsMoveRot()) return PressRotate(e, window);
    CDidudLayer* layer = doc.ActiveLayer();
    e.route.moveX = e.route.moveY = 0.0;
    if (layer->TypeBitmap() && HasSelection(doc)) {
        // Ctrl is read once, at the press; changing it during the drag does not reach this choice.
        e.View()->floating->BeginMovePart(!e.Keys().Ctrl());
        e.mouse.drag = TDragKind::MovePart;
        return 0;
    }
    // CancelMove makes the same call to take a drag back; here it runs before the first offset is
    // set.
    EventLayerMoveReset(e.OperationContext());
    e.mouse.drag = TDragKind::Move;
    return 0;
}

int MoveMove(CDidudEvent& e, HWND window) {
    // The step since the previous point. This route does not advance prevX and prevY itself and
    // relies on them holding the last move's point.
    const double dx = e.mouse.lastImageX - e.route.prevX, dy = e.mouse.lastImageY - e.route.prevY;
    if (e.mouse.drag == TDragKind::MovePart) {
        CDidudViewFloating& f = *e.View()->floating;
        f.AddMovePartOfs(dx, dy);
        // The ants follow lifted pixels that leave their place.
        if (f.Cut()) {
            // The raw step has already been added, so Shift affects the offsets read back here and
            // not the stored sum.
            const bool shift = e.Keys().Shift();
            e.mouse.selMoveX = f.MovePartOfsX(shift);
            e.mouse.selMoveY = f.MovePartOfsY(shift);
        }
    } else {
        CDidudEngine& doc = *e.Engine();
        // LayerSetMoving receives the whole offset since the press: steps of 3 and 4 pass 3, then
        // 7.
        e.route.moveX += dx;
        e.route.moveY += dy;
        for (int i : MovingLayers(doc))
            if (CDidudLayer* l = doc.LayerAt(i)) LayerSetMoving(l, e.route.moveX, e.route.moveY);
    }
    e.View()->UpdateView(window);
    return 0;
}

int ReleaseMove(CDidudEvent& e, HWND window) {
    const COperationContext c = e.OperationContext();
    // The two commits return their own refresh flags, which are passed on unchanged. The path
    // tool's object moves end here too, through the layer branch.
    const int flags = e.mouse.drag == TDragKind::MovePart ? EventLayerMovePart(c, e.View()->floating.get())
                                                          : EventLayerMove(c, true);
    e.View()->UpdateView(window);
    return flags;
}

// Also serves the path tool when an object move is cancelled.
void CancelMove(CDidudEvent& e, HWND window) {
    if (e.mouse.drag == TDragKind::MovePart)
        e.View()->floating->CancelMovePart();
    else
        EventLayerMoveReset(e.OperationContext());
    e.route.moveX = e.route.moveY = 0.0;
    e.View()->UpdateView(window);
}

// Finds what was pressed and keeps the transform's values. The handle's number has its own meaning
// for each transform type, so MoveTransform must decode it by the type in force after this press.
int PressTransform(CDidudEvent& e, HWND) {
    CDidudViewFloating& f = *e.View()->floating;
    // The rotate and zoom branch of MoveTransform works from these values, so its result depends
    // on the pointer's position and not on the number of moves.
    e.route.ofsX = f.TransformOfsX();
    e.route.ofsY = f.TransformOfsY();
    e.route.zoomX = f.TransformZoomX();
    e.route.zoomY = f.TransformZoomY();
    e.route.rot = f.TransformRot();
    // Outside the frame until a handle or the inside is hit; such a drag rotates.
    e.route.handle = -2;
    const double px = e.mouse.pressImageX, py = e.mouse.pressImageY;
    if (f.TypeRotZoom()) {
        std::vector<CVector2<double>> anchors;
        f.GetTransformAnchor8(anchors);
        // The anchor index is later used on kHandleSign, so the anchors must come in that table's
        // order and number no more than eight.
        for (int i = 0; i < static_cast<int>(anchors.size()); ++i)
            if (ClientDistance(e, anchors[i]) <= kHandleRadius) {
                e.route.handle = i;
                break;
            }
        if (e.route.handle >= 0 && e.Keys().Ctrl()) {
            // Ctrl on a handle frees the corners; the nearest corner follows the pointer from here on.
            f.StoreTransformV();
            // The type changes after the corners are stored; from here on MoveTransform takes its
            // free branch.
            f.SetTransformType(kTransformFree);
            int best = 0;
            for (int i = 1; i < 4; ++i)
                if (ClientDistance(e, f.FreeV(i)) < ClientDistance(e, f.FreeV(best))) best = i;
            // The handle now numbers a corner, 0 to 3, instead of one of the eight anchors.
            e.route.handle = best;
        } else if (e.route.handle < 0) {
            const NRECT& r = f.LiftedRect();
            double cx = 0, cy = 0;
            TransformCentre(f, &cx, &cy);
            const double a = f.TransformRot(), c = std::cos(a), s = std::sin(a);
            // The pointer is turned back by the frame's angle so that the test is against an
            // upright box. At 90 degrees a point 10 to the right of the centre becomes lx 0, ly
            // -10.
            const double lx = (px - cx) * c + (py - cy) * s, ly = -(px - cx) * s + (py - cy) * c;
            if (std::fabs(lx) <= r.w * f.TransformZoomX() * 0.5 && std::fabs(ly) <= r.h * f.TransformZoomY() * 0.5)
                e.route.handle = -1;
        }
    } else if (f.TypeFree()) {
        // There is no break, so where corners overlap the last one within reach is taken.
        for (int i = 0; i < 4; ++i)
            if (ClientDistance(e, f.FreeV(i)) <= kHandleRadius) e.route.handle = i;
        if (e.route.handle < 0) {
            CVector2<double> q[4];
            FreeQuad(f, q);
            if (InsideQuad(q, px, py)) e.route.handle = -1;
        }
    } else {
        for (int j = 0; j < f.MeshHeight() && e.route.handle < 0; ++j)
            for (int i = 0; i < f.MeshWidth(); ++i)
                if (ClientDistance(e, f.Mesh(i, j)) <= kHandleRadius) {
                    // Column and row packed into one number: with 4 columns, node (1, 2) is 9,
                    // which MoveTransform unpacks as 9 % 4 and 9 / 4.
                    e.route.handle = j * f.MeshWidth() + i;
                    break;
                }
        if (e.route.handle < 0) {
            CVector2<double> q[4];
            MeshQuad(f, q);
            if (InsideQuad(q, px, py)) e.route.handle = -1;
        }
    }
    e.mouse.drag = TDragKind::Transform;
    return 0;
}

// The rotate and zoom type is recomputed from the press on every move. The free and mesh types add
// the step since the previous point to their own nodes instead, so they need prevX and prevY
// advanced between calls.
int MoveTransform(CDidudEvent& e, HWND window) {
    CDidudViewFloating& f = *e.View()->floating;
    const double dx = e.mouse.lastImageX - e.route.prevX, dy = e.mouse.lastImageY - e.route.prevY;
    const int h = e.route.handle;
    const bool mirrored = e.View()->info->UseMirror();
    if (f.TypeRotZoom()) {
        if (h == -1) {
            f.SetTransformOfs(e.route.ofsX + e.mouse.lastImageX - e.mouse.pressImageX,
                              e.route.ofsY + e.mouse.lastImageY - e.mouse.pressImageY);
        } else if (h == -2) {
            double cx = 0, cy = 0;
            TransformCentre(f, &cx, &cy);
            const double a0 = std::atan2(e.mouse.pressImageY - cy, e.mouse.pressImageX - cx);
            const double a1 = std::atan2(e.mouse.lastImageY - cy, e.mouse.lastImageX - cx);
            double sweep = a1 - a0;
            // A mirrored view shows turns the other way round, so the sweep is negated to follow
            // the pointer.
            if (mirrored) sweep = -sweep;
            double r = e.route.rot + sweep;
            // The resulting angle is snapped, not the sweep: 10 degrees at the press and a sweep
            // of 12 make 22, which becomes 15.
            if (e.Keys().Ctrl()) r = std::round(r / kAngleStep) * kAngleStep;
            // Two full turns are added first because fmod keeps the sign of its input: -30 degrees
            // becomes 690, then 330.
            f.SetTransformRot(std::fmod(r + 4 * std::numbers::pi, 2 * std::numbers::pi));
        } else {
            // The opposite handle stays (the centre stays with the centre switch); Shift keeps the aspect.
            const NRECT& r = f.LiftedRect();
            // The zooms below divide by both sides.
            if (r.w <= 0 || r.h <= 0) return 0;
            const double a = f.TransformRot(), c = std::cos(a), s = std::sin(a);
            // Half the shown size and the centre as they were at the press, which fix the point
            // that must stay put.
            const double hw = r.w * e.route.zoomX * 0.5, hh = r.h * e.route.zoomY * 0.5;
            const double cx0 = r.x + r.w * 0.5 + e.route.ofsX, cy0 = r.y + r.h * 0.5 + e.route.ofsY;
            const int sx = kHandleSign[h][0], sy = kHandleSign[h][1];
            const bool centre = f.TransformCenter();
            // The fixed point is the handle opposite the one pressed, turned with the frame.
            // Upright, with the centre at x 100 and a half width of 40, dragging the right handle
            // holds x 60.
            const double ox = centre ? cx0 : cx0 - (sx * hw * c - sy * hh * s);
            const double oy = centre ? cy0 : cy0 - (sx * hw * s + sy * hh * c);
            const double qx = e.mouse.lastImageX - ox, qy = e.mouse.lastImageY - oy;
            // The pointer's distance from the fixed point along the frame's own axes.
            const double du = qx * c + qy * s, dv = -qx * s + qy * c;
            // With the centre fixed the pointer spans half the size, so its distance counts twice.
            const double scale = centre ? 2.0 : 1.0;
            // An edge handle leaves the other axis at its zoom from the press. The absolute value
            // means that a pointer crossing the fixed point makes the size grow again without
            // flipping it. For a width of 80, a pointer 120 away gives 1.5.
            double zx = sx != 0 ? std::fabs(du) * scale / r.w : e.route.zoomX;
            double zy = sy != 0 ? std::fabs(dv) * scale / r.h : e.route.zoomY;
            if (e.Keys().Shift()) {
                // An edge handle passes its own zoom to both axes; a corner takes the larger of
                // the two.
                const double z = sx == 0 ? zy : (sy == 0 ? zx : std::max(zx, zy));
                zx = zy = z;
            }
            // Keeps each shown side at one pixel or more, and so the zoom above zero.
            zx = std::max(zx, 1.0 / r.w);
            zy = std::max(zy, 1.0 / r.h);
            f.SetTransformZoom(zx, zy);
            if (!centre) {
                // The new centre lies half the new size from the fixed point. With the fixed point
                // at x 60 and width 80 at zoom 1.5 it is 120, so a centre that was at 100 moves by
                // 20.
                const double cu = sx != 0 ? sx * r.w * zx * 0.5 : 0.0, cv = sy != 0 ? sy * r.h * zy * 0.5 : 0.0;
                const double ncx = ox + cu * c - cv * s, ncy = oy + cu * s + cv * c;
                f.SetTransformOfs(ncx - (r.x + r.w * 0.5), ncy - (r.y + r.h * 0.5));
            }
        }
    } else if (f.TypeFree()) {
        if (h >= 0) {
            f.FreeV(h) = f.FreeV(h) + CVector2<double>{dx, dy};
        } else if (h == -1) {
            f.MoveOffset(dx, dy);
        } else {
            double cx = 0, cy = 0;
            f.FreeCenter(&cx, &cy);
            // A small turn for each move, about a centre asked for anew every time.
            const double sweep = Swept(e, cx, cy);
            f.FreeRotate(cx, cy, mirrored ? -sweep : sweep);
        }
    } else {
        if (h >= 0) {
            CVector2<double>& v = f.Mesh(h % f.MeshWidth(), h / f.MeshWidth());
            v = v + CVector2<double>{dx, dy};
        } else if (h == -1) {
            f.MeshMove(dx, dy);
        } else {
            double cx = 0, cy = 0;
            f.MeshCenter(&cx, &cy);
            const double sweep = Swept(e, cx, cy);
            f.MeshRotate(cx, cy, mirrored ? -sweep : sweep);
        }
    }
    e.View()->UpdateViewTransforming(window);
    return 0;
}

int ReleaseTransform(CDidudEvent& e, HWND window) {
    e.View()->UpdateView(window);
    // No undo record is made here. The navigator needs a refresh after a real drag, not after a
    // click.
    return e.mouse.dragging ? RefreshNaviView : 0;
}

}  // namespace route
}  // namespace vuvo
