/*
 * Cuts comic-style frames into smaller ones with a gap between them, both for objects of a vector
 * layer and for the frame materials of other layers. There are three ways: at a clicked point,
 * into rows and columns, and along a dragged line that may be slanted. The general entry points
 * pick the vector or the material variant by the layer's type. Each variant works out its gaps in
 * pixels, checks room and list capacity, pushes one undo step, shrinks the existing frame into the
 * first piece and adds the others. The checks must stay ahead of the push, so that a refused
 * division leaves no empty undo step.
 */
#include "operations/panel/panel_divide.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/geometry/units.h"
#include "engine/material/material.h"
#include "engine/settings/system.h"
#include "engine/tool/didud_control.h"
#include "engine/undo/after.h"
#include "operations/frame/operation_frame.h"
#include "tiles/geometry/line_geometry.h"
#include "vector/object/vector_object.h"

namespace vuvo {

namespace {

using Pt = CVector2<double>;

// A length in the unit (millimetres when mm) as whole pixels at the document's resolution.
int Gap(int value, bool mm, int dpi) { return mm ? Cm2PixelI(value * 0.1, dpi) : value; }

// Gaps in whole pixels: x lies between panels side by side, y between panels one above the other.
struct TGaps {
    int x = 0;
    int y = 0;
};

// The defaults are static so that the returned reference stays valid when the context carries no
// control.
const CDidudControl& Control(const COperationContext& context) {
    static const CDidudControl defaults;
    return context.control != nullptr ? *context.control : defaults;
}

// The frame division tool's own margins.
TGaps ToolGaps(const COperationContext& context) {
    const CDidudControl& c = Control(context);
    const int dpi = context.engine->Dpi();
    // In the tool's settings unit 1 means millimetres. The application settings and the unit
    // argument of EventDivFrameRectN_Vector count differently, so these tests cannot be shared.
    return {Gap(c.divWidth, c.divWidthUnit == 1, dpi), Gap(c.divHeight, c.divHeightUnit == 1, dpi)};
}

// The application settings' margins when the tool says so, else the tool's own.
TGaps SettingsOrToolGaps(const COperationContext& context) {
    const CDidudSystem* s = context.engine->system;
    if (!Control(context).divUseSettings || s == nullptr) return ToolGaps(context);
    // Here unit 1 means pixels and any other value millimetres, the reverse of the tool's own
    // setting.
    const bool mm = s->frameMarginUnit != 1;
    const int dpi = context.engine->Dpi();
    return {Gap(s->frameMarginX, mm, dpi), Gap(s->frameMarginY, mm, dpi)};
}

// Null for an index out of range, -1 included, and for objects of another class, so callers can
// pass the result of FrameRectAt straight in.
CDidudVector* ObjectAt(const CDidudLayer* layer, int i) {
    return i >= 0 && i < layer->vectors.count ? dynamic_cast<CDidudVector*>(layer->vectors.items[i]->object.get())
                                              : nullptr;
}

// Where frames overlap, the one with the lowest list index wins.
int FrameRectAt(const CDidudLayer* layer, int x, int y) {
    for (int i = 0; i < layer->vectors.count; ++i) {
        const CDidudVector* v = ObjectAt(layer, i);
        if (v != nullptr && v->prop.type == kVectorFrameRect && v->rect.Inside(x, y)) return i;
    }
    return -1;
}

// The active vector layer for a division, or false.
bool VectorTarget(const COperationContext& context, TOperationTarget* t) {
    return OperationTarget(context, t) && t->layer != nullptr && t->layer->TypeVector();
}

// The thumbnail is resized before it is redrawn, because a division changes the object's size.
void Refresh(CDidudVector* v) {
    v->ResizeThumb();
    v->UpdateThumb();
}

// A new object at the list position, bound to the document; null when the list is full.
CDidudVector* AddObject(const TOperationTarget& t, int position) {
    return dynamic_cast<CDidudVector*>(t.engine->AddVector(t.layer, position));
}

void VectorLayerEdited(const COperationContext& context, const TOperationTarget& t) {
    ViewServices& view = OperationViews(context);
    view.UpdateCanvas(t.layerIndex);
    CDidudAfter::LayerEdit(context.view, *t.engine, t.layer, true);
}

void MaterialLayerEdited(const COperationContext& context, const TOperationTarget& t) {
    if (t.layer->materials) t.layer->materials->Update();
    CDidudAfter::LayerEdit(context.view, *t.engine, t.layer, false);
}

// A crossing of the cut with edge j of an outline.
struct TCross {
    Pt p;
    int edge = 0;
    double dxdy = 0.0;  // the edge's slopes, 0 where undefined
    double dydx = 0.0;
};

// The point must lie on both segments, not on their extended lines, so a drag that stops inside a
// frame does not reach its far edge.
bool Crossing(const CLine& cut, const Pt& a, const Pt& b, Pt* out) {
    const CLine edge(&a, &b);
    return cut.GetCrossPoint(&edge, out) && cut.InRange(out) && edge.InRange(out);
}

// Edge j runs from point j to the next, and the last one closes back to point 0. An edge gives at
// most one crossing and the edges are visited in order, so of two crossings the first has the
// smaller edge index. The splitting code relies on that.
std::vector<TCross> Crossings(const CLine& cut, const CPointList& outline) {
    std::vector<TCross> found;
    const int m = static_cast<int>(outline.size());
    for (int j = 0; j < m; ++j) {
        const Pt& a = outline[j];
        const Pt& b = outline[(j + 1) % m];
        TCross c;
        if (!Crossing(cut, a, b, &c.p)) continue;
        c.edge = j;
        c.dxdy = b.y != a.y ? (b.x - a.x) / (b.y - a.y) : 0.0;
        c.dydx = b.x != a.x ? (b.y - a.y) / (b.x - a.x) : 0.0;
        found.push_back(c);
    }
    return found;
}

// The corners run from the top left to the top right, bottom right and bottom left, so edge 0 is
// the top, 1 the right, 2 the bottom and 3 the left.
CPointList RectOutline(double x, double y, double w, double h) { return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}; }

// Cuts one frame object of the line division; false when it was left whole.
bool DivideObject(const TOperationTarget& t, CDidudVector* v, const CLine& cut, bool steep, int hX, int hY, int rX,
                  int rY, bool* pushed) {
    const bool isRect = v->prop.type == kVectorFrameRect;
    const CPointList outline =
        isRect ? RectOutline(v->rect.x, v->rect.y, v->rect.w, v->rect.h) : v->vertices;
    const std::vector<TCross> c = Crossings(cut, outline);
    // Exactly two crossings split an outline into two pieces. One crossing means that the drag
    // ended inside, and more can occur on a concave outline; such frames stay whole.
    if (c.size() != 2) return false;
    // No room for the second piece: the frame stays whole rather than losing half of itself.
    if (t.layer->vectors.full() || t.layer->vectors.flags.full()) return false;
    // The flag is shared by all frames under the drag: the first one that is really cut records
    // the layer, so the whole drag is undone at once.
    if (!*pushed) {
        t.undo->PushUndoLayer(t.layer, t.layerIndex, "Div Frame");
        *pushed = true;
    }
    const double lw = v->prop.lineWidth;
    const TCross& c0 = c[0];
    const TCross& c1 = c[1];
    CPointList second;
    bool secondRect = false;
    NRECT secondBox;
    // A cut parallel to a side leaves two rectangles, which stay rectangle frames. Any other cut
    // makes polygons.
    if (isRect && (c0.p.x == c1.p.x || c0.p.y == c1.p.y)) {
        const NRECT r = v->rect;
        secondRect = true;
        if (std::fabs(c0.p.x - c1.p.x) > std::fabs(c0.p.y - c1.p.y)) {
            // With a gap of 5, hY is 3 and rY is 1. For a frame from 0 to 100 cut at 50, the first
            // piece is 47 high and the second starts at 52 with height 48, so exactly 5 pixels
            // stay free.
            const int cy = static_cast<int>(c0.p.y);
            v->SetFrameRect(r.x, r.y, r.w, cy - r.y - hY, lw);
            secondBox = NRECT(r.x, cy + hY - rY, r.w, r.y + r.h - cy - hY + rY);
        } else {
            const int cx = static_cast<int>(c0.p.x);
            v->SetFrameRect(r.x, r.y, cx - r.x - hX, r.h, lw);
            secondBox = NRECT(cx + hX - rX, r.y, r.x + r.w - cx - hX + rX, r.h);
        }
    } else {
        // The crossings move apart along their edges, the first piece's copies toward the first piece.
        Pt a0 = c0.p, a1 = c1.p, b0 = c0.p, b1 = c1.p;
        const Pt& start = outline[c0.edge];
        // A steep cut opens the gap sideways by hX, and each point follows its edge's slope in y.
        // On a top edge starting at x = 0 and crossed at x = 40, s is -1, so with hX = 3 a0 lies
        // at 37 and b0 at 43. The sign is taken from the first crossing and used for both, because
        // the first piece lies on the same side of the cut at each end.
        if (steep) {
            const double d = hX, s = c0.p.x > start.x ? -1.0 : 1.0;
            a0 = {c0.p.x + s * d, c0.p.y + s * d * c0.dydx};
            a1 = {c1.p.x + s * d, c1.p.y + s * d * c1.dydx};
            b0 = {c0.p.x - s * d, c0.p.y - s * d * c0.dydx};
            b1 = {c1.p.x - s * d, c1.p.y - s * d * c1.dydx};
        } else {
            // The same for a flatter cut with the axes exchanged: the step is hY in y, and x
            // follows the slope of the edge.
            const double d = hY, s = c0.p.y > start.y ? -1.0 : 1.0;
            a0 = {c0.p.x + s * d * c0.dxdy, c0.p.y + s * d};
            a1 = {c1.p.x + s * d * c1.dxdy, c1.p.y + s * d};
            b0 = {c0.p.x - s * d * c0.dxdy, c0.p.y - s * d};
            b1 = {c1.p.x - s * d * c1.dxdy, c1.p.y - s * d};
        }
        const int m = static_cast<int>(outline.size());
        // The first piece keeps the points before the first and after the second crossing, the
        // second piece those between. For a rectangle cut through edges 0 and 2 the first is
        // corner 0, a0, a1, corner 3 and the second b0, corner 1, corner 2, b1.
        CPointList first(outline.begin(), outline.begin() + c0.edge + 1);
        first.push_back(a0);
        first.push_back(a1);
        for (int k = c1.edge + 1; k < m; ++k) first.push_back(outline[k]);
        second.push_back(b0);
        for (int k = c0.edge + 1; k <= c1.edge; ++k) second.push_back(outline[k]);
        second.push_back(b1);
        v->SetFrame(first, lw);
    }
    // Appended at the end of the list, beyond the count that EventDivFrameVector loops over, so a
    // new piece is not cut again by the same drag.
    CDidudVector* piece = AddObject(t, t.layer->vectors.count);
    if (piece != nullptr) {
        if (secondRect)
            piece->SetFrameRect(secondBox.x, secondBox.y, secondBox.w, secondBox.h, lw);
        else
            piece->SetFrame(second, lw);
        // Taken from the frame after its own cut, so both pieces end up with the same properties.
        piece->prop = v->prop;
        Refresh(piece);
    }
    Refresh(v);
    return true;
}

// The rows-and-columns cell sizes of a w x h frame; false when a cell would be narrower or lower than 1.
bool CellSize(int w, int h, int rows, int columns, const TGaps& g, int* cellW, int* cellH) {
    if (rows < 1 || columns < 1) return false;
    *cellW = (w - (columns - 1) * g.x) / columns;
    *cellH = (h - (rows - 1) * g.y) / rows;
    // Integer division can leave a remainder: 101 pixels in 3 columns with a gap of 5 give (101 -
    // 10) / 3 = 30, which covers 100, and the last pixel at the right stays free.
    return *cellW >= 1 && *cellH >= 1;
}

// Cuts one frame material of the line division; false when it was left whole.
bool DivideMaterial(const TOperationTarget& t, CDidudLayerOverlayData* m, const CLine& cut, bool flat, int J, int N,
                    bool* pushed) {
    CDidudLayerOverlay& list = *t.layer->materials;
    CPointList outline;
    NRECT r;
    if (m->kind == kMaterialFrameRect) {
        // The corners are cut to whole pixels first, so the crossings and the new corners are
        // worked out from the same rectangle.
        r = NRECT(static_cast<int>(m->x0), static_cast<int>(m->y0), static_cast<int>(m->x1 - m->x0),
                  static_cast<int>(m->y1 - m->y0));
        outline = RectOutline(r.x, r.y, r.w, r.h);
    } else {
        outline = m->points;
    }
    // x is the crossing itself; minus lies before it and plus after it in the direction of the
    // outline, at the edges of the gap.
    struct TCut {
        Pt x, minus, plus;
        int edge;
    };
    std::vector<TCut> found;
    const Pt dir = Normalize(Pt(cut.x2 - cut.x1, cut.y2 - cut.y1));
    const int n = static_cast<int>(outline.size());
    for (int j = 0; j < n; ++j) {
        const Pt& a = outline[j];
        const Pt& b = outline[(j + 1) % n];
        // An edge without length has no direction to normalise.
        if (a.x == b.x && a.y == b.y) continue;
        Pt x;
        if (!Crossing(cut, a, b, &x)) continue;
        const Pt u = Normalize(b - a);
        // J is meant at right angles to the cut, so the step along the edge grows as the angle
        // gets sharper: with J = 3 it is 3 at 90 degrees and 6 at 30 degrees. The clamp keeps
        // rounding from pushing the dot product past 1, where acos would give no number.
        const double sinTheta = std::sin(std::acos(std::clamp(Dot(dir, u), -1.0, 1.0)));
        const double along = sinTheta != 0.0 ? J / sinTheta : J;
        const Pt minus = x - u * along, plus = x + u * along;
        const CLine edge(&a, &b);
        // Too near a corner for the gap: that edge does not count.
        if (!edge.InRange(&minus) || !edge.InRange(&plus)) continue;
        found.push_back({x, minus, plus, j});
    }
    if (found.size() != 2) return false;
    // Tested before the undo push and before the frame shrinks, since without room for the second
    // piece half of the frame would be lost.
    if (!list.CanAddMaterial()) return false;
    if (!*pushed) {
        t.undo->PushUndoLayer(t.layer, t.layerIndex, "Div Frame (Material)");
        t.engine->Edit();
        *pushed = true;
    }
    const TCut& c0 = found[0];
    const TCut& c1 = found[1];
    CDidudLayerOverlayProp prop;
    // Colour and line width are carried over to the second piece, as it starts from an empty
    // property set.
    prop.color = m->color;
    prop.fw = m->fw;
    if (m->kind == kMaterialFrameRect && (c0.x.x == c1.x.x || c0.x.y == c1.x.y)) {
        const int right = r.x + r.w, bottom = r.y + r.h;
        if (flat) {
            // J pixels go to the first piece's side and N to the other: for a gap of 5 they are 3
            // and 2, so a cut at 50 ends the first frame at 47 and starts the second at 52.
            const int cy = static_cast<int>(c0.x.y);
            m->SetFrameRectPos(r.x, r.y, right, cy - J, m->fw);
            prop.x0 = r.x, prop.y0 = cy + N, prop.x1 = right, prop.y1 = bottom;
        } else {
            const int cx = static_cast<int>(c0.x.x);
            m->SetFrameRectPos(r.x, r.y, cx - J, bottom, m->fw);
            prop.x0 = cx + N, prop.y0 = r.y, prop.x1 = right, prop.y1 = bottom;
        }
        list.AddFrame(prop, true, false);
        return true;
    }
    CPointList first(outline.begin(), outline.begin() + c0.edge + 1);
    // At the first crossing the first piece holds the start of the edge and takes minus; at the
    // second it holds the end and takes plus. The second piece takes the opposite points. Swapping
    // them would make the pieces overlap instead of leaving a gap.
    first.push_back(c0.minus);
    first.push_back(c1.plus);
    for (int k = c1.edge + 1; k < n; ++k) first.push_back(outline[k]);
    CPointList second{c0.plus};
    for (int k = c0.edge + 1; k <= c1.edge; ++k) second.push_back(outline[k]);
    second.push_back(c1.minus);
    // A rectangle cut at a slant is no longer a rectangle, so its kind changes before the points
    // are set.
    m->kind = kMaterialFramePoly;
    m->SetFramePolyPos(first, m->fw);
    m->Align();
    prop.points = second;
    // The added frame is reached as the list's current one, which holds only when AddFrame
    // succeeded.
    if (list.AddFrame(prop, false, false)) list.materials.items[list.materials.current]->Align();
    return true;
}

}  // namespace

// Changes nothing in the document, so it can answer whether a click would find a frame. The index
// is -1 on every path that answers false.
bool CanEventDivFrameRect(const COperationContext& context, int x, int y, int* index) {
    *index = -1;
    if (context.engine == nullptr) return false;
    const CDidudLayer* layer = context.engine->ActiveLayer();
    if (layer == nullptr || !layer->TypeVector()) return false;
    *index = FrameRectAt(layer, x, y);
    return *index >= 0;
}

void EventDivFrameRect(const COperationContext& context, int x, int y, bool horizontal) {
    TOperationTarget t;
    if (!VectorTarget(context, &t)) return;
    const int i = FrameRectAt(t.layer, x, y);
    CDidudVector* found = ObjectAt(t.layer, i);
    if (found == nullptr) return;
    const NRECT r = found->rect;
    const int w = found->prop.lineWidth;
    const TGaps gaps = SettingsOrToolGaps(context);
    const int g = horizontal ? gaps.y : gaps.x;
    // An odd gap does not halve evenly; the spare pixel is taken from the left or upper panel.
    const int h = g / 2, rest = g % 2;
    if (horizontal) {
        // Each side must be longer than half the gap plus two line widths. With a gap of 10 and a
        // line width of 4 that is 5 + 8 = 13, so a click 13 pixels from the edge is refused and
        // one at 14 is accepted.
        if ((y - r.y) - h - 2 * w <= 0 || (r.y + r.h - y) - h - 2 * w <= 0) return;
    } else {
        if ((x - r.x) - h - 2 * w <= 0 || (r.x + r.w - x) - h - 2 * w <= 0) return;
    }
    // No room for the second panel: refused before anything is recorded or cut.
    if (t.layer->vectors.full() || t.layer->vectors.flags.full()) return;
    t.undo->PushUndoLayer(t.layer, t.layerIndex, "Div Frame");
    // The new object goes in at the found frame's own position, so index i may no longer name that
    // frame; from here on the code uses the pointers.
    CDidudVector* added = AddObject(t, i);
    if (added == nullptr) return;
    if (horizontal)
        found->SetFrameRect(r.x, r.y, r.w, (y - r.y) - h - rest, w);
    else
        found->SetFrameRect(r.x, r.y, (x - r.x) - h - rest, r.h, w);
    Refresh(found);
    // Copied before it is sized, so that the new panel's own rectangle is the last one set. For a
    // click at y = 50 in a frame from 0 to 100 with a gap of 5, the old panel is 47 high and the
    // new one runs from 52 to 100.
    added->Copy(found, t.engine);
    if (horizontal)
        added->SetFrameRect(r.x, y + h, r.w, (r.y + r.h - y) - h, w);
    else
        added->SetFrameRect(x + h, r.y, (r.x + r.w - x) - h, r.h, w);
    Refresh(added);
    VectorLayerEdited(context, t);
}

// The click position, margins and unit reach the vector variant alone; the material variant
// divides the current material with the tool's own margins.
void EventDivFrameRectN(const COperationContext& context, int x, int y, int rows, int columns, int marginX,
                        int marginY, int unit) {
    TOperationTarget t;
    if (!OperationTarget(context, &t) || t.layer == nullptr) return;
    if (t.layer->TypeVector())
        EventDivFrameRectN_Vector(context, x, y, rows, columns, marginX, marginY, unit);
    else
        EventDivFrameRectN_Layer(context, rows, columns);
}

void EventDivFrameRectN_Vector(const COperationContext& context, int x, int y, int rows, int columns, int marginX,
                               int marginY, int unit) {
    TOperationTarget t;
    if (!VectorTarget(context, &t)) return;
    const int i = FrameRectAt(t.layer, x, y);
    CDidudVector* found = ObjectAt(t.layer, i);
    if (found == nullptr) return;
    const int dpi = t.engine->Dpi();
    // For this argument unit 0 means millimetres and any other value pixels.
    const TGaps g{Gap(marginX, unit == 0, dpi), Gap(marginY, unit == 0, dpi)};
    const NRECT r = found->rect;
    int cellW = 0, cellH = 0;
    if (!CellSize(r.w, r.h, rows, columns, g, &cellW, &cellH)) return;
    // Every cell must find room in the list before the frame is cut.
    if (int64_t{t.layer->vectors.count} + int64_t{rows} * columns - 1 > kLayerMaxVectors) return;
    t.undo->PushUndoLayer(t.layer, t.layerIndex, "Div Frame (Vector)");
    const int lw = found->prop.lineWidth;
    for (int j = 0; j < rows; ++j) {
        for (int k = 0; k < columns; ++k) {
            // Each cell starts one cell size plus one gap after the previous: from r.x = 10 with
            // cells of 30 and a gap of 5 the columns start at 10, 45 and 80.
            const int cx = r.x + k * (cellW + g.x), cy = r.y + j * (cellH + g.y);
            CDidudVector* cell = found;
            // The first cell reuses the found frame. By the time the others copy it, it already
            // has the cell size, and each copy is then moved to its own place.
            if (j != 0 || k != 0) {
                cell = AddObject(t, i);
                if (cell == nullptr) continue;
                cell->Copy(found, t.engine);
            }
            cell->SetFrameRect(cx, cy, cellW, cellH, lw);
            Refresh(cell);
        }
    }
    VectorLayerEdited(context, t);
}

void EventDivFrameRectN_Layer(const COperationContext& context, int rows, int columns) {
    TOperationTarget t;
    if (!OperationTarget(context, &t) || t.layer == nullptr || !t.layer->materials || !t.layer->materials->Exists())
        return;
    CDidudLayerOverlay& list = *t.layer->materials;
    // Works on the list's current material without a hit test, and refuses it unless it is a
    // rectangle frame.
    const int at = list.materials.current;
    CDidudLayerOverlayData* m = list.materials.get(at);
    if (m == nullptr || m->kind != kMaterialFrameRect || rows < 1 || columns < 1) return;
    const TGaps g = ToolGaps(context);
    const int x = static_cast<int>(m->x0), y = static_cast<int>(m->y0);
    const int w = static_cast<int>(m->x1 - m->x0), h = static_cast<int>(m->y1 - m->y0);
    int cellW = 0, cellH = 0;
    if (!CellSize(w, h, rows, columns, g, &cellW, &cellH)) return;
    if (int64_t{list.materials.count} + int64_t{rows} * columns - 1 > kMaxMaterials) return;
    t.undo->PushUndoLayer(t.layer, t.layerIndex, "Div Frame (Vector)");
    // Colour and line width are read once up front, since every new cell begins with default
    // properties.
    const TBpp32 colour = m->color;
    const int fw = m->fw;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            CDidudLayerOverlayData* cell = m;
            if (i != 0 || j != 0) {
                if (!list.AddFrame(at, CDidudLayerOverlayProp(), true, false)) continue;
                // AddFrame gives no pointer back; the new cell is picked up as the current
                // material, so nothing may change the current index in between.
                cell = list.materials.items[list.materials.current];
            }
            const double x0 = x + j * (cellW + g.x), y0 = y + i * (cellH + g.y);
            cell->x0 = x0;
            cell->y0 = y0;
            cell->x1 = x0 + cellW;
            cell->y1 = y0 + cellH;
            cell->color = colour;
            cell->fw = fw;
        }
    }
    MaterialLayerEdited(context, t);
}

void EventDivFrame(const COperationContext& context, int x0, int y0, int x1, int y1, bool noMargin) {
    TOperationTarget t;
    if (!OperationTarget(context, &t) || t.layer == nullptr) return;
    // A drag without length has no direction to cut along. noMargin is passed on for vector layers
    // and has no effect on materials.
    if (x0 == x1 && y0 == y1) return;
    if (t.layer->TypeVector())
        EventDivFrameVector(context, x0, y0, x1, y1, noMargin);
    else
        EventDivFrameLayer(context, x0, y0, x1, y1);
}

void EventDivFrameVector(const COperationContext& context, int x0, int y0, int x1, int y1, bool noMargin) {
    TOperationTarget t;
    if (!VectorTarget(context, &t) || (x0 == x1 && y0 == y1)) return;
    const TGaps g = SettingsOrToolGaps(context);
    // The half gap is rounded up and the remainder kept apart, so a straight cut can give the
    // spare pixel back to the second piece: a gap of 5 gives 3 and 1, a gap of 4 gives 2 and 0.
    int hX = (g.x + 1) / 2, hY = (g.y + 1) / 2, rX = g.x % 2, rY = g.y % 2;
    if (noMargin) hX = hY = rX = rY = 0;
    const CLine cut(x0, y0, x1, y1);
    // Steep means closer to vertical and selects the sideways gap. A drag at exactly 45 degrees
    // counts as flat, here and in EventDivFrameLayer.
    const bool steep = std::abs(x0 - x1) < std::abs(y0 - y1);
    // The count is fixed before the first cut; DivideObject appends its pieces, and the loop must
    // not run into them.
    const int n = t.layer->vectors.count;
    bool pushed = false, divided = false;
    for (int i = 0; i < n; ++i) {
        CDidudVector* v = ObjectAt(t.layer, i);
        if (v == nullptr || (v->prop.type != kVectorFrame && v->prop.type != kVectorFrameRect)) continue;
        if (DivideObject(t, v, cut, steep, hX, hY, rX, rY, &pushed)) divided = true;
    }
    // When no frame was cut, nothing was recorded, and the layer is not marked as edited either.
    if (divided) VectorLayerEdited(context, t);
}

void EventDivFrameLayer(const COperationContext& context, int x0, int y0, int x1, int y1) {
    TOperationTarget t;
    if (!OperationTarget(context, &t) || t.layer == nullptr || (x0 == x1 && y0 == y1)) return;
    const bool flat = std::abs(x0 - x1) >= std::abs(y0 - y1);
    const TGaps gaps = ToolGaps(context);
    const int g = flat ? gaps.y : gaps.x;
    // J and N add up to the gap: 5 gives 3 and 2, 4 gives 2 and 2, and 0 gives 0 and 0.
    const int J = (g + 1) / 2, N = J - g % 2;
    const CLine cut(x0, y0, x1, y1);
    bool pushed = false;
    if (t.layer->materials) {
        CDidudLayerOverlay& list = *t.layer->materials;
        // Fixed before the loop, so the list growing during the cuts does not lengthen it.
        const int n = list.materials.count;
        for (int i = 0; i < n; ++i) {
            CDidudLayerOverlayData* m = list.materials.items[i];
            if (m->kind != kMaterialFrameRect && m->kind != kMaterialFramePoly) continue;
            DivideMaterial(t, m, cut, flat, J, N, &pushed);
        }
    }
    MaterialLayerEdited(context, t);
}

}  // namespace vuvo
