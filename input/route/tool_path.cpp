// The path tool's routes on a vector layer: a vertex of a selected object dragged, an object moved, a vertex
// inserted on an edge or deleted; and the move tool's turn of the selected objects.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/document/engine.h"
#include "engine/geometry/layer_geometry.h"
#include "engine/material/material.h"
#include "engine/services/vector_services.h"
#include "engine/services/view_services.h"
#include "engine/tool/didud_tool.h"
#include "engine/undo/undo.h"
#include "engine/update_flags.h"
#include "input/route/tool_routes.h"
#include "operations/frame/operation_frame.h"
#include "operations/material/material_ops.h"
#include "operations/move/layer_move.h"
#include "operations/pick/path_rect.h"
#include "vector/object/vector_object.h"
#include "view/view.h"

namespace vuvo {
namespace route {
namespace {

// Handles and edges are hit within this many window pixels.
constexpr double kHitRadius = 5.0;
// A finished object edit redraws the layer, the navigator and the object list's sizes, and marks a
// vector step.
constexpr int kEditFlags = RefreshLayerView | RefreshNaviResize | RefreshObjectResize | MarkVectorStep;
// 15 degrees, used by both material and object turns while Ctrl is held.
constexpr double kPathAngleStep = std::numbers::pi / 12.0;
// A line transform reaches this many window pixels along the line from the point pressed.
constexpr double kLineReach = 50.0;

// Null when the active layer is missing, is no vector layer or takes no edits; callers then leave
// the press or move without effect.
CDidudLayer* VectorLayer(const CDidudEvent& e) {
    CDidudLayer* layer = e.Engine()->ActiveLayer();
    if (layer == nullptr || !layer->TypeVector() || !ActiveEditable(e)) return nullptr;
    return layer;
}

// Null for an empty slot and for an object of another class, so a result needs a check unless a
// hit test has already made it.
CDidudVector* Object(const CDidudLayer* layer, int i) { return dynamic_cast<CDidudVector*>(layer->Vector(i)); }

// The object's points a vertex drag moves: its vertices, or a stroke's points.
int PointCount(const CDidudVector& o) {
    // Strokes keep their points in a separate list. PointAt and SetPoint make the same choice
    // without a range check, so an index must be below this count.
    return o.prop.TypeStroke() ? static_cast<int>(o.strokePoints.size()) : static_cast<int>(o.vertices.size());
}
CVector2<double> PointAt(const CDidudVector& o, int i) {
    if (o.prop.TypeStroke()) return {o.strokePoints[i].x, o.strokePoints[i].y};
    return o.vertices[i];
}
void SetPoint(CDidudVector& o, int i, double x, double y) {
    if (o.prop.TypeStroke()) {
        o.strokePoints[i].x = x;
        o.strokePoints[i].y = y;
    } else {
        o.vertices[i] = {x, y};
    }
}

// Zoom turns canvas distance into window distance: 4 canvas pixels at zoom 2 are 8, beyond a
// radius of 5. A turned view would not change the length.
double WindowDistance(const CDidudEvent& e, double ax, double ay, double bx, double by) {
    return std::hypot(ax - bx, ay - by) * e.View()->info->zoom;
}

// The nearest vertex of a selected vertex object within the hit radius of (x, y).
bool HitVertex(const CDidudEvent& e, const CDidudLayer* layer, double x, double y, int* index, int* vertex) {
    // The radius is the first best value, so a vertex exactly 5 pixels away still counts. The
    // output arguments stay untouched when nothing is hit.
    double best = kHitRadius;
    bool found = false;
    for (int i = layer->VectorNum() - 1; i >= 0; --i) {
        const CDidudVector* o = Object(layer, i);
        if (o == nullptr || !o->Visible() || !layer->vectors.selected(i) || !o->prop.TypeVertex()) continue;
        for (int k = 0; k < PointCount(*o); ++k) {
            const CVector2<double> p = PointAt(*o, k);
            const double d = WindowDistance(e, p.x, p.y, x, y);
            // On a tie the later candidate wins: a higher point number within one object, or a
            // lower object index between two.
            if (d <= best) {
                best = d;
                *index = i;
                *vertex = k;
                found = true;
            }
        }
    }
    return found;
}

// Handle numbers of the eight box handles of rectangle-like objects, after the vertex numbers.
constexpr int kBoxHandle = 1 << 20;
// Local signs of the box handles, clockwise from the top left corner.
constexpr int kBoxSign[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};

// A box handle of a selected rectangle, ellipse or frame rectangle within the hit radius of (x, y).
bool HitBoxHandle(const CDidudEvent& e, const CDidudLayer* layer, double x, double y, int* index, int* handle) {
    // Unlike HitVertex this takes the first handle within reach, from the highest object index
    // down, and not the nearest.
    for (int i = layer->VectorNum() - 1; i >= 0; --i) {
        const CDidudVector* o = Object(layer, i);
        if (o == nullptr || !o->Visible() || !layer->vectors.selected(i)) continue;
        // A picture resizes by its shown box too: its handles stand where it is drawn.
        if (!o->prop.MovableVertexRect() && o->prop.type != kVectorImageObject) continue;
        // The handle's number is stored above kBoxHandle, so MovePath can tell it from a vertex
        // number with one comparison.
        for (int k = 0; k < CDidudVector::RectVertexMax(); ++k) {
            const CVector2<double> p = o->RectVertex(k);
            if (WindowDistance(e, p.x, p.y, x, y) <= kHitRadius) {
                *index = i;
                *handle = kBoxHandle + k;
                return true;
            }
        }
    }
    return false;
}

// The topmost visible object whose region holds (x, y).
int HitObject(const CDidudLayer* layer, double x, double y) {
    for (int i = layer->VectorNum() - 1; i >= 0; --i) {
        const CDidudVector* o = Object(layer, i);
        if (o == nullptr || !o->Visible()) continue;
        const NRECT r = o->RegionRect();
        // The right and bottom sides are excluded: a region at x 10 with width 5 holds 10 up to
        // but not including 15.
        if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return i;
    }
    return -1;
}

// The index must be a valid one, since its flag is written without a check.
void SelectOnly(CDidudLayer* layer, int index) {
    auto& v = layer->vectors;
    for (int i = 0; i < v.flags.count; ++i) *v.flags.items[i] = false;
    *v.flags.items[index] = true;
    // The object list and its flags have their own current index, and both must name the same
    // object.
    v.current = v.flags.current = index;
}

// After an object changed: its layer's caches, the view, the edit stamps.
void ObjectEdited(CDidudEvent& e, CDidudLayer* layer, int layerIndex, CVectorObject* o) {
    // Makes no undo record; callers push theirs themselves, either before the change or from a
    // copy taken at the press.
    o->UpdateThumb();
    ViewServices& services = OperationViews(e.OperationContext());
    services.UpdateCanvas(layerIndex);
    services.AddDirty();
    layer->Edit();
    e.Engine()->Edit();
}

// Shortest distance from p to segment ab, and the parameter of the foot.
double SegmentDistance(CVector2<double> p, CVector2<double> a, CVector2<double> b, double* t) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    // The foot of the perpendicular as a fraction of the segment; a segment without length uses
    // its start point.
    double u = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
    // Beyond the ends the nearest end counts. From (0,0) to (10,0), the point (13,4) gives 1.3,
    // held to 1, and a distance of 5.
    u = std::fmax(0.0, std::fmin(1.0, u));
    *t = u;
    return std::hypot(p.x - (a.x + u * dx), p.y - (a.y + u * dy));
}

// A vertex inserted on the nearest edge of a selected polygon, line or frame, or deleted; one record.
int EditVertex(CDidudEvent& e, CDidudLayer* layer, bool add) {
    // Works on the press alone and starts no drag. A press that hits nothing, or a delete that
    // would leave too few vertices, returns 0 without a record.
    const double x = e.mouse.pressImageX, y = e.mouse.pressImageY;
    const int layerIndex = e.Engine()->ActiveIndex();
    if (!add) {
        int index = -1, vertex = -1;
        if (!HitVertex(e, layer, x, y, &index, &vertex)) return 0;
        CDidudVector* o = Object(layer, index);
        if (o->prop.TypeStroke()) return 0;
        // A line must keep two vertices and other shapes three.
        const size_t minimum = o->prop.type == kVectorLine ? 2 : 3;
        if (o->vertices.size() <= minimum) return 0;
        // Pushed before the erase, so that the record holds the vertex about to go.
        e.Undo()->PushUndoVector(o, layerIndex, index, "Vector (Edit)");
        o->vertices.erase(o->vertices.begin() + vertex);
        ObjectEdited(e, layer, layerIndex, o);
        return kEditFlags;
    }
    // SegmentDistance works in canvas pixels, so the radius is converted once: 2.5 at zoom 2.
    double best = kHitRadius / e.View()->info->zoom;
    int bestIndex = -1, bestEdge = -1;
    for (int i = layer->VectorNum() - 1; i >= 0; --i) {
        const CDidudVector* o = Object(layer, i);
        if (o == nullptr || !o->Visible() || !layer->vectors.selected(i) || !o->prop.TypePolygon()) continue;
        const int n = static_cast<int>(o->vertices.size());
        const bool closed = o->prop.type != kVectorLine;
        // An open line with 4 vertices has edges 0 to 2. A closed shape adds edge 3, from the last
        // vertex back to the first, provided that it has more than two vertices.
        for (int k = 0; k + 1 < n || (closed && k < n && n > 2); ++k) {
            double t = 0;
            const double d = SegmentDistance({x, y}, o->vertices[k], o->vertices[(k + 1) % n], &t);
            if (d <= best) {
                best = d;
                bestIndex = i;
                bestEdge = k;
            }
        }
    }
    if (bestIndex < 0) return 0;
    CDidudVector* o = Object(layer, bestIndex);
    e.Undo()->PushUndoVector(o, layerIndex, bestIndex, "Vector (Edit)");
    // The new vertex goes right after the edge's first one; for the closing edge that is the end
    // of the list. It takes the pressed point itself, not its foot on the edge.
    o->vertices.insert(o->vertices.begin() + bestEdge + 1, CVector2<double>{x, y});
    ObjectEdited(e, layer, layerIndex, o);
    return kEditFlags;
}

// The materials of the active raster layer when it has any and takes edits.
CDidudLayerOverlay* Materials(const CDidudEvent& e) {
    // Every material route asks again through this, so a drag stops having an effect once the
    // layer no longer qualifies.
    CDidudLayer* layer = e.Engine()->ActiveLayer();
    if (layer == nullptr || !layer->TypeBitmap() || !layer->materials || !layer->materials->Exists()) return nullptr;
    return ActiveEditable(e) ? layer->materials.get() : nullptr;
}

// The icon under window point (x, y) of the current material's bar (rotate, up, down, delete, properties:
// 30 window pixels each below the material), or -1.
int MaterialIcon(const CDidudEvent& e, const CDidudLayerOverlayData& m, double x, double y) {
    double xa = 0.0, ya = 0.0;
    e.View()->ImageToClient(m.GetCenterCoordinate().x, m.GetBottomCoordinate().y, &xa, &ya);
    // The bar begins 60 window pixels left of the material's centre and 5 below its bottom.
    const int bx = static_cast<int>(xa - 60), by = static_cast<int>(ya + 5);
    // Five icons make 150 pixels, and the far sides are excluded, so the division below gives 0 to
    // 4. With the centre at 300 the bar starts at 240, and x 275 gives icon 1, up.
    if (x < bx || y < by || x >= bx + 150 || y >= by + 30) return -1;
    return static_cast<int>((x - bx) / 30);
}

int PressMaterial(CDidudEvent& e, CDidudLayerOverlay& overlay) {
    auto& list = overlay.materials;
    const COperationContext c = e.OperationContext();
    // The current material's icons are tested before the materials themselves, because the bar can
    // lie over another material.
    if (const CDidudLayerOverlayData* m = list.get(list.current)) {
        const int icon = MaterialIcon(e, *m, e.mouse.pressClientX, e.mouse.pressClientY);
        // Turning is for pictures. Icon 0 on another kind reaches the switch below and uses up the
        // press without effect.
        if (icon == 0 && m->kind == kMaterialImage) {
            const CVector2<double> centre = m->GetCenterCoordinate();
            e.route.rotCX = centre.x;
            e.route.rotCY = centre.y;
            e.route.rot = m->rot;
            e.route.rotSum = 0.0;
            // The index field of vector drags serves here as the material's index; the move and
            // release routes look the material up by it.
            e.route.vectorIndex = list.current;
            e.mouse.drag = TDragKind::MaterialRotate;
            return 0;
        }
        if (icon >= 0) {
            // The mark lets the end of this block tell whether the operation really made a record.
            const THistoryMark before = MarkHistory(e);
            switch (icon) {
                case 1: EventUpperMaterial(c, "Upper"); break;
                case 2: EventLowerMaterial(c, "Lower"); break;
                case 3: EventDeleteMaterial(c); break;
                default: return 0;
            }
            // The click is complete, so the press is cleared and is not followed as a drag of a
            // material that may be gone.
            e.mouse.pressed = false;
            return HistoryGrew(e, before) ? RefreshLayerView | RefreshNaviResize | RefreshChildResize : 0;
        }
    }
    int index = -1;
    // Floor and not a plain cast: -0.5 must become -1, outside the canvas, where a cast would give
    // 0.
    if (!overlay.IsInside(static_cast<int>(std::floor(e.mouse.pressImageX)),
                          static_cast<int>(std::floor(e.mouse.pressImageY)), &index))
        return 0;
    // As in SelectOnly, the list and its flags are kept on the same current entry.
    list.current = list.flags.current = index;
    e.route.moveX = e.route.moveY = 0.0;
    e.route.vectorIndex = index;
    e.mouse.drag = TDragKind::Material;
    return RefreshLayerView;
}

}  // namespace

// Moves the material itself at once and sums the steps, because the release has to step back by
// exactly that sum.
int MoveMaterial(CDidudEvent& e, HWND window) {
    CDidudLayerOverlay* overlay = Materials(e);
    CDidudLayerOverlayData* m = overlay != nullptr ? overlay->materials.get(e.route.vectorIndex) : nullptr;
    if (m == nullptr) return 0;
    const double dx = e.mouse.lastImageX - e.route.prevX, dy = e.mouse.lastImageY - e.route.prevY;
    m->Move(dx, dy);
    e.route.moveX += dx;
    e.route.moveY += dy;
    // UpdateMoving serves while the drag runs; the release ends with a full Update.
    overlay->UpdateMoving(e.View()->info->zoom);
    e.View()->UpdateView(window);
    return 0;
}

// Ends the drag for a commit and for a cancel alike. A material back at exactly its starting point
// counts as not moved and leaves no record.
int ReleaseMaterial(CDidudEvent& e, HWND window, bool cancel) {
    CDidudLayerOverlay* overlay = Materials(e);
    CDidudLayerOverlayData* m = overlay != nullptr ? overlay->materials.get(e.route.vectorIndex) : nullptr;
    if (m == nullptr || (e.route.moveX == 0.0 && e.route.moveY == 0.0)) return 0;
    // The record holds the material where it was at the press.
    m->Move(-e.route.moveX, -e.route.moveY);
    if (!cancel) {
        // Must come between the two moves: the material stands at its old place for the record and
        // then returns to where it was dropped.
        e.Undo()->PushUndoMatMove(e.Engine()->ActiveLayer(), e.Engine()->ActiveIndex(), "Material (Move)");
        m->Move(e.route.moveX, e.route.moveY);
        e.Engine()->ActiveLayer()->Edit();
        e.Engine()->Edit();
    }
    e.route.moveX = e.route.moveY = 0.0;
    overlay->Update();
    e.View()->UpdateView(window);
    return cancel ? 0 : RefreshLayerView | RefreshNaviResize;
}

// Takes the angle from the press to the pointer each time, so the result does not depend on how
// many moves came between.
int MoveMaterialRotate(CDidudEvent& e, HWND window) {
    CDidudLayerOverlay* overlay = Materials(e);
    CDidudLayerOverlayData* m = overlay != nullptr ? overlay->materials.get(e.route.vectorIndex) : nullptr;
    if (m == nullptr) return 0;
    const double cx = e.route.rotCX, cy = e.route.rotCY;
    double total = std::atan2(e.mouse.lastImageY - cy, e.mouse.lastImageX - cx) -
                   std::atan2(e.mouse.pressImageY - cy, e.mouse.pressImageX - cx);
    // The turn is snapped, not the final angle: a picture at 10 degrees goes to 25, not to 15.
    if (e.Keys().Ctrl()) total = std::round(total / kPathAngleStep) * kPathAngleStep;
    // While the snapped angle stays the same there is nothing to redraw.
    if (total == e.route.rotSum) return 0;
    e.route.rotSum = total;
    m->rot = e.route.rot + total;
    overlay->UpdateMoving(e.View()->info->zoom);
    e.View()->UpdateView(window);
    return 0;
}

int ReleaseMaterialRotate(CDidudEvent& e, HWND window, bool cancel) {
    CDidudLayerOverlay* overlay = Materials(e);
    CDidudLayerOverlayData* m = overlay != nullptr ? overlay->materials.get(e.route.vectorIndex) : nullptr;
    // Covers a click on the rotate icon and a turn that ended where it began.
    if (m == nullptr || e.route.rotSum == 0.0) return 0;
    // Kept aside because the angle goes back to its old value for the record and is then set
    // again.
    const double turned = m->rot;
    // The record holds the picture as it was at the press.
    m->rot = e.route.rot;
    if (!cancel) {
        // Runs while the picture has its old angle, in the same order as in ReleaseMaterial.
        e.Undo()->PushUndoMatMove(e.Engine()->ActiveLayer(), e.Engine()->ActiveIndex(), "Material (Rotate)");
        m->rot = turned;
        e.Engine()->ActiveLayer()->Edit();
        e.Engine()->Edit();
    }
    e.route.rotSum = 0.0;
    overlay->Update();
    e.View()->UpdateView(window);
    return cancel ? 0 : RefreshLayerView | RefreshNaviResize | RefreshChildResize;
}

namespace {

// Line width drags and line transforms keep the object as it was at the press for the record and a cancel.
void BeginObjectDrag(CDidudEvent& e, int index, int vertex, TDragKind kind) {
    // Sets up both ways out of the drag: ReleasePath takes its record from vectorCopy, and the
    // anchor's callback can put the object back.
    CDidudLayer* layer = e.Engine()->ActiveLayer();
    const int layerIndex = e.Engine()->ActiveIndex();
    std::shared_ptr<CVectorObject> copy = CurrentVectorServices().NewObject();
    copy->Copy(*layer->Vector(index), nullptr);
    e.route.vectorCopy = copy;
    e.route.vectorLayer = layerIndex;
    e.route.vectorIndex = index;
    e.route.vertex = vertex;
    CDidudEngine* doc = e.Engine();
    // The callback holds indices and its own share of the copy. It looks the object up again when
    // it runs and does nothing if the layer or object is gone, and it still works after the route
    // has let go of vectorCopy.
    e.anchor.Begin(index, vertex, 0, [doc, layerIndex, index, copy] {
        CDidudLayer* l = doc->LayerAt(layerIndex);
        if (l != nullptr && l->Vector(index) != nullptr) l->Vector(index)->Copy(*copy, doc);
    });
    e.mouse.drag = kind;
}

// The nearest point of a line object (polygon, frame, stroke, line) to (x, y) within the hit radius.
bool HitLinePoint(const CDidudEvent& e, const CDidudLayer* layer, double x, double y, int* index, int* point) {
    // The same nearest-point search as HitVertex, but without asking for the object to be
    // selected.
    double best = kHitRadius;
    bool found = false;
    for (int i = layer->VectorNum() - 1; i >= 0; --i) {
        const CDidudVector* o = Object(layer, i);
        if (o == nullptr || !o->Visible() || !o->prop.TypeVertex()) continue;
        for (int k = 0; k < PointCount(*o); ++k) {
            const CVector2<double> p = PointAt(*o, k);
            const double d = WindowDistance(e, p.x, p.y, x, y);
            if (d <= best) {
                best = d;
                *index = i;
                *point = k;
                found = true;
            }
        }
    }
    return found;
}

}  // namespace

// Decides by the active layer, then the keys, then the tool, and stores a drag kind that MovePath,
// ReleasePath and CancelPath follow. A return of 0 before a kind is set means that the press
// starts no drag.
int PressPath(CDidudEvent& e, HWND) {
    // Objects are not edited on a turned view.
    if (e.View()->info->rot != 0.0) return 0;
    if (CDidudLayerOverlay* overlay = Materials(e)) return PressMaterial(e, *overlay);
    CDidudLayer* layer = VectorLayer(e);
    if (layer == nullptr) return 0;
    const CDidudTool& tool = *e.Tool();
    const bool shift = e.Keys().Shift(), ctrl = e.Keys().Ctrl();
    const double px = e.mouse.pressImageX, py = e.mouse.pressImageY;
    // Tested before the tool, so the width drag works with every path tool, and before the plain
    // Ctrl case, which would delete a vertex.
    if (ctrl && e.Keys().Alt()) {
        // The line width of the object under the pointer follows a horizontal drag.
        const int hit = HitObject(layer, px, py);
        const CDidudVector* o = hit >= 0 ? Object(layer, hit) : nullptr;
        if (o == nullptr) return 0;
        const int32_t type = o->prop.type;
        // Other object types do not take the width drag.
        if (type != kVectorFrame && type != kVectorFrameRect && type != kVectorStroke && type != kVectorLine) return 0;
        BeginObjectDrag(e, hit, 0, TDragKind::CurveEdit);
        // The size field of brush drags holds the line width at the press.
        e.route.brushSize = o->prop.lineWidth;
        return 0;
    }
    if (tool.IsPathPick()) {
        int index = -1, point = -1;
        if (!HitLinePoint(e, layer, px, py, &index, &point)) return 0;
        BeginObjectDrag(e, index, point, TDragKind::Anchor);
        // Both this and a vertex drag use the Anchor kind; the flag is what sends MovePath to the
        // bending branch.
        e.route.lineTransform = true;
        return 0;
    }
    // With the vertex tool, Shift inserts and Ctrl deletes. Holding both does neither and goes on
    // to the ordinary drag below.
    if (tool.IsPathAdd() || (tool.IsPathVertex() && shift && !ctrl)) return EditVertex(e, layer, true);
    if (tool.IsPathDelete() || (tool.IsPathVertex() && ctrl && !shift)) return EditVertex(e, layer, false);
    if (!tool.IsPathVertex()) return 0;
    const double x = e.mouse.pressImageX, y = e.mouse.pressImageY;
    int index = -1, vertex = -1;
    // Vertices come before box handles: the second test runs when the first finds nothing.
    if (HitVertex(e, layer, x, y, &index, &vertex) || HitBoxHandle(e, layer, x, y, &index, &vertex)) {
        std::shared_ptr<CVectorObject> copy = CurrentVectorServices().NewObject();
        copy->Copy(*layer->Vector(index), nullptr);
        e.route.vectorCopy = copy;
        e.route.vectorLayer = e.Engine()->ActiveIndex();
        e.route.vectorIndex = index;
        e.route.vertex = vertex;
        // Stays set for the length of the drag; ReleasePath and CancelPath clear it.
        e.View()->editingVector = true;
        CDidudEngine* doc = e.Engine();
        const int layerIndex = e.route.vectorLayer;
        // The same way back as in BeginObjectDrag: found by index, restored from a copy that the
        // callback keeps alive.
        e.anchor.Begin(index, vertex, 0, [doc, layerIndex, index, copy] {
            CDidudLayer* l = doc->LayerAt(layerIndex);
            if (l != nullptr && l->Vector(index) != nullptr) l->Vector(index)->Copy(*copy, doc);
        });
        e.mouse.drag = TDragKind::Anchor;
        return 0;
    }
    const int hit = HitObject(layer, x, y);
    if (hit >= 0) {
        // A press on an object that is already selected keeps the selection, so several objects
        // can be moved together.
        if (!layer->vectors.selected(hit)) SelectOnly(layer, hit);
        // From here the drag belongs to the move routes, which expect the reset and the zeroed
        // totals that PressMove also makes.
        EventLayerMoveReset(e.OperationContext());
        e.route.moveX = e.route.moveY = 0.0;
        e.mouse.drag = TDragKind::Move;
        return RefreshObjectView;
    }
    // A press on empty canvas starts a selection box, which ReleasePath evaluates.
    e.mouse.drag = TDragKind::Rubber;
    return 0;
}

// The view's own maps between window and canvas pixels.
class CViewMapping : public PathRectMapping {
public:
    // Keeps a plain pointer, so the view must outlive the mapping; ReleasePath builds one just for
    // the length of a call.
    explicit CViewMapping(const CDidudView* view) : view_(view) {}
    void ImageToClient(double ix, double iy, double* x, double* y) const override { view_->ImageToClient(ix, iy, x, y); }
    void ClientToImage(double x, double y, double* ix, double* iy) const override { view_->ClientToImage(x, y, ix, iy); }

private:
    const CDidudView* view_;
};

// Changes the object directly during the drag without a record. Width and bending are always
// worked out from the copy taken at the press, so going back with the pointer brings the old shape
// back.
int MovePath(CDidudEvent& e, HWND window) {
    if (e.mouse.drag == TDragKind::CurveEdit || (e.mouse.drag == TDragKind::Anchor && e.route.lineTransform)) {
        // The layer noted at the press is used, not the one active now.
        CDidudLayer* layer = e.Engine()->LayerAt(e.route.vectorLayer);
        CDidudVector* o = layer != nullptr ? Object(layer, e.route.vectorIndex) : nullptr;
        const auto* before = dynamic_cast<const CDidudVector*>(e.route.vectorCopy.get());
        if (o == nullptr || before == nullptr) return 0;
        const double zoom = e.View()->info->zoom;
        if (e.mouse.drag == TDragKind::CurveEdit) {
            const double dx = (e.mouse.lastClientX - e.mouse.pressClientX) / zoom;
            // Window pixels are divided by the zoom: 30 to the right at zoom 2 add 15, so a width
            // of 4 becomes 19. The result is a whole number from 1 to 2000.
            o->prop.lineWidth = static_cast<int32_t>(std::clamp(std::floor(e.route.brushSize + dx), 1.0, 2000.0));
        } else {
            // Transform the line: each point moves with the pointer, less the farther along the line it lies
            // from the one pressed.
            const double dx = e.mouse.lastImageX - e.mouse.pressImageX, dy = e.mouse.lastImageY - e.mouse.pressImageY;
            // The reach is fixed on screen, so in canvas pixels it shrinks as the view is
            // enlarged: 25 at zoom 2.
            const double reach = kLineReach / zoom;
            const int n = PointCount(*before), i = e.route.vertex;
            // Distance along the line from the pressed point, which itself has 0. It is added up
            // outwards in both directions and measured on the copy, so the weights do not change
            // while the line bends.
            std::vector<double> along(n, 0.0);
            for (int j = i + 1; j < n; ++j) {
                const CVector2<double> a = PointAt(*before, j - 1), b = PointAt(*before, j);
                along[j] = along[j - 1] + std::hypot(b.x - a.x, b.y - a.y);
            }
            for (int j = i - 1; j >= 0; --j) {
                const CVector2<double> a = PointAt(*before, j + 1), b = PointAt(*before, j);
                along[j] = along[j + 1] + std::hypot(b.x - a.x, b.y - a.y);
            }
            // Both counts limit the loop, because it reads from the copy and writes to the object.
            for (int j = 0; j < n && j < PointCount(*o); ++j) {
                const double q = along[j] / reach;
                // The weight falls from 1 at the pressed point to 0 at the reach: halfway along it
                // is 0.75, so a drag of 10 moves that point by 7.5. Points farther away stay where
                // they were.
                const double w = std::fmax(0.0, 1.0 - q * q);
                const CVector2<double> p = PointAt(*before, j);
                SetPoint(*o, j, p.x + dx * w, p.y + dy * w);
            }
        }
        OperationViews(e.OperationContext()).UpdateCanvas(e.route.vectorLayer);
        e.View()->UpdateView(window);
        return 0;
    }
    if (e.mouse.drag == TDragKind::Anchor) {
        CDidudLayer* layer = e.Engine()->LayerAt(e.route.vectorLayer);
        CDidudVector* o = layer != nullptr ? Object(layer, e.route.vectorIndex) : nullptr;
        if (o == nullptr) return 0;
        double x = 0, y = 0;
        // The snapped pointer position itself is what the vertex or side takes below, not a step
        // added to the old place.
        SnapPoint(e, e.mouse.lastImageX, e.mouse.lastImageY, &x, &y);
        if (e.route.vertex >= kBoxHandle) {
            // The handle follows the pointer; the opposite side stays.
            const auto* before = dynamic_cast<const CDidudVector*>(e.route.vectorCopy.get());
            if (before == nullptr) return 0;
            // Back to 0 to 7, the order of kBoxSign.
            const int k = e.route.vertex - kBoxHandle;
            const NRECT& r = before->rect;
            const bool picture = before->prop.type == kVectorImageObject;
            // RectVertex 0 and 4 are the top left and bottom right in kBoxSign's order, which
            // gives a picture its shown box instead of its stored rectangle.
            const CVector2<double> lt = before->RectVertex(0), rb = before->RectVertex(4);
            double l = picture ? lt.x : r.x, t = picture ? lt.y : r.y;
            double rr = picture ? rb.x : r.x + r.w, b = picture ? rb.y : r.y + r.h;
            // A side moves when the handle's sign names it; a middle handle has a 0 and leaves the
            // other direction alone.
            if (kBoxSign[k][0] < 0) l = x;
            if (kBoxSign[k][0] > 0) rr = x;
            if (kBoxSign[k][1] < 0) t = y;
            if (kBoxSign[k][1] > 0) b = y;
            // Dragging a side past the opposite one swaps them: with sides at 10 and 50, the left
            // one taken to 70 gives a start of 50 and a width of 20.
            const int nl = static_cast<int>(std::floor(std::fmin(l, rr))), nt = static_cast<int>(std::floor(std::fmin(t, b)));
            // An object keeps a size of one pixel or more.
            const int nw = std::max(1, static_cast<int>(std::floor(std::fabs(rr - l)))),
                      nh = std::max(1, static_cast<int>(std::floor(std::fabs(b - t))));
            if (picture) {
                // The picture keeps its pixels; its magnification takes the new shown size.
                const double dpi = o->core != nullptr ? o->core->Dpi() : 0.0;
                // Each of these values is a divisor below.
                if (r.w <= 0 || r.h <= 0 || dpi <= 0 || before->prop.dpi <= 0) return 0;
                const double q = dpi / before->prop.dpi;
                o->rect.x = nl;
                o->rect.y = nt;
                // The shown width is the stored width times q times the zoom, solved here for the
                // zoom. A width of 100 with q 2 that is to be shown as 400 gives 2.
                o->prop.zoomx = nw / (r.w * q);
                o->prop.zoomy = nh / (r.h * q);
            } else {
                o->rect.Set(nl, nt, nw, nh);
            }
        } else {
            // SetPoint does not check its index, so a point that no longer exists ends the move
            // here.
            if (e.route.vertex >= PointCount(*o)) return 0;
            SetPoint(*o, e.route.vertex, x, y);
        }
        OperationViews(e.OperationContext()).UpdateCanvas(e.route.vectorLayer);
        e.View()->UpdateView(window);
        return 0;
    }
    if (e.mouse.drag == TDragKind::Move) return MoveMove(e, window);
    // A selection box changes no object, so redrawing the view is enough.
    e.View()->DisplayView(window);
    return 0;
}

// Splits by drag kind: a move goes to its own commit, a box selects, and an edited object gets one
// record for the whole drag.
int ReleasePath(CDidudEvent& e, HWND window) {
    // Cleared first, on every way out, or the next vertex drag would bend the line.
    e.route.lineTransform = false;
    if (e.mouse.drag == TDragKind::Move) return ReleaseMove(e, window);
    if (e.mouse.drag == TDragKind::Rubber) {
        // The objects with an anchor in the box become selected: from the press as whole canvas pixels, in
        // window pixels.
        const CDidudView& view = *e.View();
        double px = 0, py = 0;
        // The start is rounded down to a whole canvas pixel before it is mapped, while the size
        // below uses the exact press point.
        view.ImageToClient(std::floor(e.mouse.pressImageX), std::floor(e.mouse.pressImageY), &px, &py);
        const double zoom = view.info->zoom;
        // Width and height keep their sign, so a drag to the left or upwards gives negative
        // values.
        const int w = static_cast<int>(std::lround((e.mouse.lastImageX - e.mouse.pressImageX) * zoom));
        const int h = static_cast<int>(std::lround((e.mouse.lastImageY - e.mouse.pressImageY) * zoom));
        // Subtracting is asked first and so wins when the keys satisfy both tests.
        const int mode = e.Keys().OnSelectSub(*e.Tool()) ? kPathRectToggle
                         : e.Keys().OnSelectAdd(*e.Tool()) ? kPathRectAdd
                                                           : kPathRectNew;
        EventPathRect(e.OperationContext(), CViewMapping(&view), static_cast<int>(std::lround(px)),
                      static_cast<int>(std::lround(py)), w, h, mode);
        e.View()->UpdateView(window);
        return RefreshObjectResize | MarkVectorStep;
    }
    if (e.mouse.drag != TDragKind::Anchor && e.mouse.drag != TDragKind::CurveEdit) return 0;
    e.View()->editingVector = false;
    // Taken out of the route so that no later drag finds an old copy; the local pointer keeps it
    // alive for the record.
    std::shared_ptr<CVectorObject> copy = std::move(e.route.vectorCopy);
    e.anchor.Commit();
    CDidudLayer* layer = e.Engine()->LayerAt(e.route.vectorLayer);
    CDidudVector* o = layer != nullptr ? Object(layer, e.route.vectorIndex) : nullptr;
    // A click without movement ends here: the anchor is closed, but no record is made.
    if (o == nullptr || copy == nullptr || !e.mouse.dragging) return 0;
    // The record holds the object as it was; the object keeps what the drag made of it.
    e.Undo()->PushUndoVector(copy.get(), e.route.vectorLayer, e.route.vectorIndex, "Vector (Edit)");
    ObjectEdited(e, layer, e.route.vectorLayer, o);
    e.View()->UpdateView(window);
    return kEditFlags;
}

// Restores no object itself. That is left to the callback given to the anchor at the press, which
// owns its share of the copy, so the reset of vectorCopy does not take it away.
void CancelPath(CDidudEvent& e, HWND window) {
    e.route.lineTransform = false;
    if (e.mouse.drag == TDragKind::Move) {
        CancelMove(e, window);
        return;
    }
    e.View()->editingVector = false;
    e.anchor.EndOperation();
    e.route.vectorCopy.reset();
    // A cancelled selection box may come here without any vector drag before it, and then the
    // index is still -1.
    if (e.route.vectorLayer >= 0) OperationViews(e.OperationContext()).UpdateCanvas(e.route.vectorLayer);
    e.View()->UpdateView(window);
}

// Reached through PressMove. It finds the centre of the turn and changes nothing else on the
// layer.
int PressRotate(CDidudEvent& e, HWND) {
    CDidudLayer* layer = VectorLayer(e);
    if (layer == nullptr || !layer->Rotable()) return 0;
    // The box starts inside out, so the first object sets all four sides, and l stays above r if
    // no object qualifies.
    double l = std::numeric_limits<double>::max(), t = l, r = -l, b = -l;
    for (int i = 0; i < layer->VectorNum(); ++i) {
        const CDidudVector* o = Object(layer, i);
        if (o == nullptr || !layer->vectors.selected(i) || !o->prop.Rotable()) continue;
        const NRECT rr = o->RegionRect();
        l = std::fmin(l, rr.x);
        t = std::fmin(t, rr.y);
        r = std::fmax(r, rr.x + rr.w);
        b = std::fmax(b, rr.y + rr.h);
    }
    if (l > r) return 0;
    // The middle of the common box, fixed for the whole drag: objects at x 0 to 10 and 30 to 50
    // turn about x 25.
    e.route.rotCX = (l + r) * 0.5;
    e.route.rotCY = (t + b) * 0.5;
    e.route.rotSum = 0.0;
    e.mouse.drag = TDragKind::Rotate;
    return 0;
}

int MoveRotate(CDidudEvent& e, HWND window) {
    CDidudLayer* layer = VectorLayer(e);
    if (layer == nullptr) return 0;
    const double cx = e.route.rotCX, cy = e.route.rotCY;
    double total = std::atan2(e.mouse.lastImageY - cy, e.mouse.lastImageX - cx) -
                   std::atan2(e.mouse.pressImageY - cy, e.mouse.pressImageX - cx);
    if (e.Keys().Ctrl()) total = std::round(total / kPathAngleStep) * kPathAngleStep;
    // AddRoting adds to what an object already has, so it gets just the part not yet applied: with
    // 15 degrees applied and 30 wanted, another 15.
    const double delta = total - e.route.rotSum;
    if (delta == 0.0) return 0;
    for (int i = 0; i < layer->VectorNum(); ++i) {
        CDidudVector* o = Object(layer, i);
        // CancelRotate must pick objects by this same test, or it would turn back others than
        // those turned here.
        if (o == nullptr || !layer->vectors.selected(i) || !o->prop.Rotable()) continue;
        o->AddRoting(delta, cx, cy);
        // The commit records the turn the objects carry.
        o->SetRotationSum(o->RotationSum() + delta);
    }
    // Set after the loop, so that it matches what the objects have received.
    e.route.rotSum = total;
    OperationViews(e.OperationContext()).UpdateCanvas(e.Engine()->ActiveIndex());
    e.View()->UpdateView(window);
    return 0;
}

int ReleaseRotate(CDidudEvent& e, HWND window) {
    // Gets the centre but no angle; the angle is the rotation sum that MoveRotate left on the
    // objects.
    const int flags = EventLayerRotate(e.OperationContext(), e.route.rotCX, e.route.rotCY);
    e.route.rotSum = 0.0;
    e.View()->UpdateView(window);
    return flags;
}

void CancelRotate(CDidudEvent& e, HWND window) {
    if (CDidudLayer* layer = VectorLayer(e)) {
        for (int i = 0; i < layer->VectorNum(); ++i) {
            CDidudVector* o = Object(layer, i);
            if (o == nullptr || !layer->vectors.selected(i) || !o->prop.Rotable()) continue;
            // One turn back by the total undoes all the steps, since they shared one centre.
            o->AddRoting(-e.route.rotSum, e.route.rotCX, e.route.rotCY);
            // A sum left standing would be added to the next drag's turn when that is committed.
            o->SetRotationSum(0.0);
        }
    }
    e.route.rotSum = 0.0;
    e.View()->UpdateView(window);
}

}  // namespace route
}  // namespace vuvo
