/*
 * Turns a dragged box or a point list into either a vector object or painted pixels, chosen by the
 * type of the active layer. Each entry point finds its target, reads the fill options from the
 * current settings and then takes one of two paths. On a vector layer it fills a shape record and
 * AddVectorShape inserts the object, records undo and marks the redraw. On a bitmap layer
 * CommitRaster has a callback draw an 8-bit coverage mask in canvas coordinates, then fills the
 * colour through that mask at the layer's depth. Opacity travels in the mask values, not in the
 * colour.
 */
#include "operations/shape/shape_fill.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/text/string_helpers.h"
#include "engine/services/vector_services.h"
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "engine/undo/after.h"
#include "operations/frame/operation_frame.h"
#include "tiles/geometry/bezier_path.h"
#include "tiles/geometry/shape.h"
#include "tiles/polygon/polygon_tile.h"

namespace vuvo {

namespace {

// Engine texts of the object names.
constexpr TDidudString kTextRect = 11;
constexpr TDidudString kTextEllipse = 13;
constexpr TDidudString kTextPolygon = 14;
constexpr TDidudString kTextLine = 15;
// Shared by the frame drawn from points and the rectangular frame, so both kinds of object get the
// same text in their names.
constexpr TDidudString kTextFrame = 19;

// The values here apply when the context carries no settings: hard edges, square corners, a width
// of 10 and the non-zero fill rule.
struct TFillOptions {
    bool aa = false;
    bool rounded = false;
    double curvature = 1.0;
    double width = 10.0;
    bool oddEven = false;
};

TFillOptions Options(const COperationContext& c) {
    TFillOptions o;
    if (c.control != nullptr) {
        o.aa = c.control->fillAA;
        o.rounded = c.control->fillRound;
        o.curvature = c.control->fillRoundRate;
        o.width = c.control->fillWidth;
        o.oddEven = c.control->fillOddEven;
    }
    return o;
}

// Anti-aliasing and the finer sub-rows are switched together, so a hard-edged fill uses neither.
CPolygonInfo PolygonOptions(const TFillOptions& o) {
    CPolygonInfo info;
    info.antiAliased = o.aa;
    info.fourSubRows = o.aa;
    return info;
}

// The target of a shape fill: a visible, unlocked active layer.
bool ShapeTarget(const COperationContext& context, TOperationTarget* t) {
    // The order matters: t.layer is read only after OperationTarget has succeeded in filling t.
    return OperationTarget(context, t) && LayerEditable(t->layer);
}

// Commits the coverage built by draw to a bitmap layer under the label.
void CommitRaster(const COperationContext& context, const TOperationTarget& t, TBpp32 colour, const char* label,
                  const std::function<void(CImageTile8&)>& draw) {
    CDidudLayer* layer = t.layer;
    if (!layer->TypeBitmap()) return;
    CImageTile8 coverage;
    // The mask has the size of the canvas, not of the layer, so the draw callbacks can use canvas
    // coordinates unchanged. If it cannot be allocated, nothing is drawn and no undo step is made.
    if (!coverage.Resize(t.engine->width, t.engine->height)) return;
    draw(coverage);
    NRECT r;
    // The colour goes to all three fills as it is; each takes the same mask and label. The default
    // case serves the 1-bit layer, as TypeBitmap has already turned away layers that are not
    // bitmaps.
    switch (layer->type) {
        case kLayer32: r = CDidudAfter::Fill32_(colour, coverage, *t.engine, *t.undo, label); break;
        case kLayer8: r = CDidudAfter::Fill8_(colour, coverage, *t.engine, *t.undo, label); break;
        default: r = CDidudAfter::Fill1_(colour, coverage, *t.engine, *t.undo, label); break;
    }
    // An empty rectangle means that no pixel was touched, so there is nothing to redraw.
    if (r.w > 0 && r.h > 0) CDidudAfter::LayerEdit(context.view, *t.engine, layer, r);
}

// Adds an object of the shape to a vector layer; dirty is the canvas area to redraw, null for the whole.
void AddVectorShape(const COperationContext& context, const TOperationTarget& t, TVectorShape shape,
                    TDidudString text, const char* label, const NRECT& dirty) {
    CDidudLayer* layer = t.layer;
    // The position is read before the insertion, because the undo step must name the same place at
    // which the object was added.
    const int position = layer->VectorAddIndex();
    CVectorObject* object = t.engine->AddVector(layer, position);
    // Leaving here keeps the history free of a step for an object that was never created.
    if (object == nullptr) return;
    t.undo->PushUndoVectorAdd(t.layerIndex, position, label);
    // The name is the layer's running count, a space and the engine text, so a count of 3 gives "3
    // " followed by the text. It must be in the record before SetShape, which hands the whole
    // record to the object.
    shape.name = IntToStringN(layer->IncVectorCount()) + u" " + S(text);
    object->SetShape(shape);
    // The thumbnail steps follow SetShape, since before it the object has no geometry or colour
    // from this shape.
    object->ResizeThumb();
    object->UpdateThumb();
    ViewServices& view = OperationViews(context);
    view.UpdateCanvas(t.layerIndex);
    if (dirty.w > 0 && dirty.h > 0) {
        view.AddDirty(dirty.x, dirty.y, dirty.w, dirty.h);
    } else {
        view.AddDirty();
    }
    layer->Edit();
    t.engine->Edit();
}

// Sets just the fields that every kind shares. Rounding, curvature, width and the odd-even flag
// keep the defaults of TVectorShape unless the caller copies them from the options afterwards.
TVectorShape Style(int32_t type, TBpp32 colour, uint8_t opacity, const TFillOptions& o) {
    TVectorShape s;
    s.type = type;
    s.colour = colour;
    s.opacity = opacity;
    s.antiAliased = o.aa;
    return s;
}

// A box with non-negative sides, whole pixels, for redraw marks.
NRECT DirtyBox(double x, double y, double w, double h) {
    // A drag to the left or upwards gives negative sides, so the corner moves and the side changes
    // sign: x 50 with w -30 becomes x 20 with w 30.
    if (w < 0) { x += w; w = -w; }
    if (h < 0) { y += h; h = -h; }
    // The added pixel keeps a very thin box from becoming empty: a width of 0.4 is cut to 0 and
    // then raised to 1. AddVectorShape would take a zero side as a request to redraw everything.
    return NRECT(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w) + 1, static_cast<int>(h) + 1);
}

// Drops a closing repeat of the first point; false (list emptied) for fewer than least points.
bool PointRules(CPointList& points, size_t least, bool dropClosing) {
    // The callers pass 2 or 3 as least, so a list that gets past this test has a front and a back
    // to compare.
    if (points.size() < least) {
        points.clear();
        return false;
    }
    // The comparison is exact. The four points A, B, C, A pass the count and leave as A, B, C.
    if (dropClosing && points.back().x == points.front().x && points.back().y == points.front().y) points.pop_back();
    return true;
}

// Builds the outlines of a band of the given width along the closed outline and fills them all in
// one call. FillPolygon_ is the odd-even fill, as its use in EventFillPolygon shows, so an area
// enclosed by two of the outlines stays empty. Filling them one by one would paint over that hole.
void FillFramePair(CImageTile8& mask, const CPointList& outline, double width, uint8_t opacity,
                   const TFillOptions& o) {
    CShape2 frame;
    frame.Frame(outline, width, true);
    std::vector<CPointList> polys = frame.lists;
    CPolygonInfo info = PolygonOptions(o);
    FillPolygon_(&mask, polys, TBpp8{opacity}, 255, &info);
}

}  // namespace

void EventFillRect(const COperationContext& context, double x, double y, double w, double h, double vw, double vh,
                   TBpp32 colour, uint8_t opacity) {
    TOperationTarget t;
    if (!ShapeTarget(context, &t)) return;
    // Normalised before both paths, so the zero-area test, the object and the pixel fill all see
    // non-negative sides.
    if (w < 0) { x += w; w = -w; }
    if (h < 0) { y += h; h = -h; }
    const TFillOptions o = Options(context);
    const double angle = context.viewAngle;
    if (t.layer->TypeVector()) {
        // A click without a drag, or a perfectly straight drag, adds no object and no undo step.
        if (w * h == 0.0) return;
        TVectorShape s = Style(kShapeRect, colour, opacity, o);
        s.x = x, s.y = y, s.w = w, s.h = h;
        s.rounded = o.rounded;
        s.curvature = o.curvature;
        AddVectorShape(context, t, s, kTextRect, "Add (Rect)", DirtyBox(x, y, w, h));
        return;
    }
    CommitRaster(context, t, colour, "Fill (Rect)", [&](CImageTile8& mask) {
        const double cx = x + 0.5 * w, cy = y + 0.5 * h;
        // Only an unturned, square-cornered rectangle takes the direct fill. Position and size are
        // cut separately: x 10.7 with w 5.9 fills 5 pixels starting at 10.
        if (angle == 0.0 && !o.rounded) {
            // Hard edges: whole pixels, whatever the anti-aliasing option.
            CFillInfo<TBpp8> fill;
            fill.operation = 1;
            fill.opacity = 255;
            fill.color = TBpp8{opacity};
            mask.Fill(&fill, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
            return;
        }
        CShape shape;
        // The centre comes from the box on the canvas but the sides from vw and vh, because in a
        // turned view the canvas box is not the size of the rectangle the user sees.
        if (o.rounded) shape.RoundRect(cx, cy, vw, vh, angle, o.curvature); else shape.Rect(cx, cy, vw, vh, angle);
        CPolygonInfo info = PolygonOptions(o);
        // The opacity is the value written into the mask, and CommitRaster later uses it as the
        // strength of the colour.
        FillPolygon_(&mask, shape.points, TBpp8{opacity}, 255, &info);
    });
}

void EventFillEllipse(const COperationContext& context, double x, double y, double w, double h, double vw,
                      double vh, TBpp32 colour, uint8_t opacity) {
    TOperationTarget t;
    if (!ShapeTarget(context, &t)) return;
    if (w < 0) { x += w; w = -w; }
    if (h < 0) { y += h; h = -h; }
    const TFillOptions o = Options(context);
    const double angle = context.viewAngle;
    if (t.layer->TypeVector()) {
        if (w * h == 0.0) return;
        TVectorShape s = Style(kShapeEllipse, colour, opacity, o);
        s.x = x, s.y = y, s.w = w, s.h = h;
        AddVectorShape(context, t, s, kTextEllipse, "Add (Ellipse)", DirtyBox(x, y, w, h));
        return;
    }
    CommitRaster(context, t, colour, "Fill (Ellipse)", [&](CImageTile8& mask) {
        CShape shape;
        const double cx = x + 0.5 * w, cy = y + 0.5 * h;
        // In an unturned view the normalised canvas box gives the axes. In a turned one they are
        // vw and vh, and the ellipse is rotated about the same centre.
        if (angle == 0.0) shape.Ellipse(cx, cy, w, h, 0.0); else shape.Ellipse(cx, cy, vw, vh, angle);
        CPolygonInfo info = PolygonOptions(o);
        FillPolygon_(&mask, shape.points, TBpp8{opacity}, 255, &info);
    });
}

// Unlike the filled rectangle and ellipse, this keeps negative sides as they come. The four
// corners describe the same box either way, and DirtyBox does its own sign change for the redraw.
void EventFillFrameRect(const COperationContext& context, double x, double y, double w, double h, double vw,
                        double vh, TBpp32 colour, uint8_t opacity) {
    TOperationTarget t;
    if (!ShapeTarget(context, &t)) return;
    const TFillOptions o = Options(context);
    const double angle = context.viewAngle;
    if (t.layer->TypeVector()) {
        TVectorShape s = Style(kShapeFrameRect, colour, opacity, o);
        s.x = x, s.y = y, s.w = w, s.h = h;
        s.width = o.width;
        // The object keeps the box as dragged; the redraw mark is the normalised box.
        AddVectorShape(context, t, s, kTextFrame, "Add (RectFrame)", DirtyBox(x, y, w, h));
        return;
    }
    CommitRaster(context, t, colour, "Fill (RectFrame)", [&](CImageTile8& mask) {
        CPointList corners;
        if (angle == 0.0) {
            corners = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        } else {
            const double cx = x + 0.5 * w, cy = y + 0.5 * h, c = std::cos(angle), s = std::sin(angle);
            // Each corner is taken relative to the centre, rotated by the view angle and moved
            // back. With centre (100, 100), vw 40, vh 20 and a quarter turn, the corner (-20, -10)
            // lands at (110, 80).
            for (const auto& p : CPointList{{-vw / 2, -vh / 2}, {vw / 2, -vh / 2}, {vw / 2, vh / 2}, {-vw / 2, vh / 2}})
                corners.push_back({cx + p.x * c - p.y * s, cy + p.x * s + p.y * c});
        }
        FillFramePair(mask, corners, o.width, opacity, o);
    });
}

void EventFillPolygon(const COperationContext& context, CPointList& points, TBpp32 colour, uint8_t opacity) {
    TOperationTarget t;
    if (!OperationTarget(context, &t)) return;
    // The point rules run before the layer test, so the caller's list is trimmed or emptied even
    // when the layer turns out to be locked. When OperationTarget fails the list is untouched.
    if (!PointRules(points, 3, true) || !LayerEditable(t.layer)) return;
    const TFillOptions o = Options(context);
    if (t.layer->TypeVector()) {
        TVectorShape s = Style(kShapePolygon, colour, opacity, o);
        // The object keeps the corner points as given, with rounding as an option beside them;
        // only the pixel path turns them into a curve outline.
        s.points = points;
        s.rounded = o.rounded;
        s.curvature = o.curvature;
        s.oddEven = o.oddEven;
        // The empty rectangle asks for a redraw of the whole canvas, as no bounding box is worked
        // out for point lists.
        AddVectorShape(context, t, s, kTextPolygon, "Add (Polygon)", NRECT());
        return;
    }
    CommitRaster(context, t, colour, "Fill (Polygon)", [&](CImageTile8& mask) {
        CPointList outline;
        if (o.rounded) {
            CBezierPath path;
            path.CreateShape(points, o.curvature);
            path.ExportVertex(outline);
        } else {
            outline = points;
        }
        CPolygonInfo info = PolygonOptions(o);
        // The rules differ where the outline crosses itself. A five-pointed star drawn in one
        // stroke has an empty middle under odd-even and a filled one under non-zero.
        if (o.oddEven) {
            FillPolygon_(&mask, outline, TBpp8{opacity}, 255, &info);
        } else {
            FillPolygonNZ_(&mask, outline, TBpp8{opacity}, 255, &info);
        }
    });
}

void EventFillLine(const COperationContext& context, CPointList& points, TBpp32 colour, uint8_t opacity) {
    TOperationTarget t;
    if (!OperationTarget(context, &t)) return;
    // Two points are enough for a line, and a closing repeat stays, since without it a line drawn
    // back to its start would lose its last segment.
    if (!PointRules(points, 2, false) || !LayerEditable(t.layer)) return;
    const TFillOptions o = Options(context);
    if (t.layer->TypeVector()) {
        TVectorShape s = Style(kShapeLine, colour, opacity, o);
        s.points = points;
        s.rounded = o.rounded;
        s.curvature = o.curvature;
        s.width = o.width;
        AddVectorShape(context, t, s, kTextLine, "Add (Line)", NRECT());
        return;
    }
    CommitRaster(context, t, colour, "Fill (Line)", [&](CImageTile8& mask) {
        CShape shape;
        shape.NLine(points, o.width);
        CPolygonInfo info = PolygonOptions(o);
        // The non-zero rule keeps the line solid where it crosses itself; odd-even could leave
        // gaps at the overlaps.
        FillPolygonNZ_(&mask, shape.points, TBpp8{opacity}, 255, &info);
    });
}

void EventFillFrame(const COperationContext& context, CPointList& points, TBpp32 colour, uint8_t opacity) {
    TOperationTarget t;
    if (!OperationTarget(context, &t)) return;
    // At least three points are needed, and the closing repeat goes because FillFramePair closes
    // the outline itself.
    if (!PointRules(points, 3, true) || !LayerEditable(t.layer)) return;
    const TFillOptions o = Options(context);
    if (t.layer->TypeVector()) {
        TVectorShape s = Style(kShapeFrame, colour, opacity, o);
        s.points = points;
        s.width = o.width;
        AddVectorShape(context, t, s, kTextFrame, "Add (Frame)", NRECT());
        return;
    }
    CommitRaster(context, t, colour, "Fill (Frame)",
                 [&](CImageTile8& mask) { FillFramePair(mask, points, o.width, opacity, o); });
}

}  // namespace vuvo
