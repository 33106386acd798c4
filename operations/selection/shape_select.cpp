/*
 * Builds selections from dragged rectangles and ellipses, polygons, the magic wand, a layer's
 * pixels or the current colour. Each command first works out the area it will change, records the
 * mask and its kind in the history, and only then edits the mask, retraces the outline and
 * announces the change. The shapes and the wand share an op value that replaces, adds or
 * subtracts, which also decides how much of the mask is recorded. Layer pixels and wand regions
 * can be in layer positions and are shifted by the layer's offset on their way to the mask.
 */
#include "operations/selection/shape_select.h"

#include <cmath>
#include <string>
#include <vector>

#include "algorithms/fill/bucket_fill.h"
#include "algorithms/mask/mask_aa.h"
#include "algorithms/mask/mask_grow.h"
#include "engine/composite/raster.h"
#include "engine/material/material.h"
#include "engine/selection/select.h"
#include "engine/settings/progress_glue.h"
#include "engine/tool/didud_control.h"
#include "engine/undo/after.h"
#include "engine/working/edit_lock.h"
#include "operations/fill/select_fill.h"
#include "operations/frame/operation_frame.h"
#include "operations/selection/select_commands.h"
#include "platform/wait_cursor.h"
#include "tiles/geometry/bezier_path.h"
#include "tiles/geometry/shape.h"
#include "tiles/polygon/polygon_tile.h"

namespace vuvo {

namespace {

// Adding a rectangle gives "Select (+Rect)", subtracting one "Select (-Rect)", replacing plain
// "Select (Rect)".
std::string Label(const char* shape, int op) {
    const char* prefix = op == kSelectAdd ? "+" : op == kSelectSubtract ? "-" : "";
    return std::string("Select (") + prefix + shape + ")";
}

// Subtracting is painting with 0, so one fill routine serves all operations.
TBpp8 OpValue(int op) { return TBpp8{static_cast<uint8_t>(op == kSelectSubtract ? 0 : 255)}; }

// Must run before the mask or its kind changes, and r must cover each mask pixel about to change:
// the step holds the mask for that rectangle only.
void PushSelect(const TOperationTarget& t, const NRECT& r, const std::string& label, int32_t kind) {
    t.undo->PushUndoSelectRect(t.select->mask, &r, t.selectIndex, kind, label);
}

NRECT Whole(const TOperationTarget& t) { return NRECT(0, 0, t.engine->width, t.engine->height); }

// Without a tool control, shapes are antialiased and not rounded.
bool SelectAA(const COperationContext& c) { return c.control == nullptr || c.control->selectAA; }
bool SelectRound(const COperationContext& c) { return c.control != nullptr && c.control->selectRound; }
double RoundRate(const COperationContext& c) { return c.control != nullptr ? c.control->selectRoundRate : 1.0; }

// The square that holds a turned shape of half diagonal d, centred on (cx, cy).
NRECT TurnedBox(double cx, double cy, double d) {
    // The side is 2 * sqrt(2) * d plus 10 pixels of slack. A 60 by 80 shape has d = 50, so the
    // side is 151, while the circle its corners turn on is only 100 across; any angle fits.
    const double s = d * 2.8284271247461903 + 10.0;
    return NRECT(static_cast<int>(cx - s / 2), static_cast<int>(cy - s / 2), static_cast<int>(s),
                 static_cast<int>(s));
}

void FillShape(CImageTile8& mask, CPointList& points, TBpp8 value, bool aa) {
    CPolygonInfo info;
    info.antiAliased = aa;
    FillPolygon_(&mask, points, value, 255, &info);
}

enum class TDragShape { kRect, kEllipse };

// x, y, w and h are the drag's box on the canvas and supply the centre; vw and vh are the shape's
// size along its own, possibly turned, axes.
void SelectDrag(const COperationContext& context, double x, double y, double w, double h, double vw, double vh,
                int op, TDragShape kind) {
    TOperationTarget t;
    if (!OperationTarget(context, &t) || t.select == nullptr) return;
    if (w < 0) { x += w; w = -w; }
    if (h < 0) { y += h; h = -h; }
    const double r = context.viewAngle;
    const double d = std::sqrt((vw / 2) * (vw / 2) + (vh / 2) * (vh / 2));
    const bool rect = kind == TDragShape::kRect;
    const bool rounded = rect && SelectRound(context);
    // An upright rectangle with square corners has whole-pixel edges and can be filled directly,
    // without the polygon filler.
    const bool plain = rect && r == 0.0 && !rounded;
    NRECT whole = Whole(t);
    NRECT box(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    // Both areas must be zero. In a view turned by 45 degrees, a drag of 100 pixels along the
    // canvas x axis has h = 0 but vw and vh of about 71, and is a real shape.
    bool empty = w * h == 0.0 && vw * vh == 0.0;
    if (plain) {
        NRECT clipped;
        clipped.GetAnd(&box, &whole);
        box = clipped;
        // A plain rectangle wholly off the canvas counts as an empty drag.
        if (box.w <= 0 || box.h <= 0) empty = true;
    }
    CImageTile8& mask = t.select->mask;
    if (empty) {
        // An empty drag deselects, whatever op is. EventSelectClear records its own step, so this
        // must come before the push below, and no edit lock may be held here or the call would do
        // nothing.
        if (SelectHasContent(t.select)) EventSelectClear(context);
        return;
    }
    // Taken before any edit, as the refresh further down needs the old extent.
    const NRECT before = mask.AllocatedRect();
    const double cx = x + w / 2, cy = y + h / 2;
    NRECT changed;
    if (r != 0.0) {
        changed = TurnedBox(cx, cy, d);
    } else if (rect) {
        changed = box;
    } else {
        // Two pixels of margin on each side hold the softened edge and the fractions lost in
        // truncation.
        changed = NRECT(static_cast<int>(x) - 2, static_cast<int>(y) - 2, static_cast<int>(w) + 4,
                        static_cast<int>(h) + 4);
    }
    const std::string label = Label(rect ? "Rect" : "Ellipse", op);
    // Replacing clears the mask everywhere, so the whole canvas is recorded; adding and
    // subtracting touch only the shape's own area.
    PushSelect(t, op == kSelectReplace ? whole : changed, label, t.select->selectType);
    if (op == kSelectReplace) mask.Clear();
    // Only a fresh plain rectangle keeps the rectangle kind. Adding a rectangle to a rectangle
    // already makes a general shape.
    t.select->selectType = (op == kSelectReplace && plain) ? kSelectRect : kSelectShape;
    const TBpp8 value = OpValue(op);
    if (plain) {
        CFillInfo<TBpp8> fill;
        fill.color = value;
        mask.Fill(&fill, box.x, box.y, box.w, box.h);
    } else {
        CShape shape;
        if (!rect) {
            if (r != 0.0) shape.Ellipse(cx, cy, vw, vh, r); else shape.Ellipse(cx, cy, w, h, 0.0);
        } else if (rounded) {
            shape.RoundRect(cx, cy, vw, vh, r, RoundRate(context));
        } else {
            shape.Rect(cx, cy, vw, vh, r);
        }
        FillShape(mask, shape.points, value, SelectAA(context));
    }
    CDidudSelect* s = t.select;
    // The outline of a lone rectangle is known from its box; other results have to be traced from
    // the mask.
    if (op == kSelectReplace && plain) {
        s->ants.GetRegionRect(&mask, box.x, box.y, box.w, box.h);
    } else {
        s->ants.GetRegion(&mask);
    }
    if (op == kSelectReplace) {
        CDidudAfter::SelectEditNew(context.view, *t.engine, s, changed.x, changed.y, changed.w, changed.h);
    } else {
        // The mask changed only inside the shape, but the refresh also takes in the old selection.
        // This comes after the push, so the recorded area stays small.
        changed.Add(&before);
        CDidudAfter::SelectEdit(context.view, *t.engine, s, changed.x, changed.y, changed.w, changed.h);
    }
}

}  // namespace

void EventSelectRect(const COperationContext& context, double x, double y, double w, double h, double vw, double vh,
                     int op) {
    SelectDrag(context, x, y, w, h, vw, vh, op, TDragShape::kRect);
}

void EventSelectEllipse(const COperationContext& context, double x, double y, double w, double h, double vw,
                        double vh, int op) {
    SelectDrag(context, x, y, w, h, vw, vh, op, TDragShape::kEllipse);
}

// Consumes the outline: points is emptied once the polygon is applied or found too short, but is
// left as it was when there is no target.
void EventSelectPolygon(const COperationContext& context, CPointList& points, int op) {
    TOperationTarget t;
    if (!OperationTarget(context, &t) || t.select == nullptr) return;
    // Fewer than three points enclose nothing: the outline is dropped without a step.
    if (points.size() < 3) {
        points.clear();
        return;
    }
    CImageTile8& mask = t.select->mask;
    const NRECT before = mask.AllocatedRect();
    int x0 = static_cast<int>(points[0].x), y0 = static_cast<int>(points[0].y), x1 = x0, y1 = y0;
    for (const auto& p : points) {
        x0 = std::min(x0, static_cast<int>(p.x));
        y0 = std::min(y0, static_cast<int>(p.y));
        x1 = std::max(x1, static_cast<int>(p.x));
        y1 = std::max(y1, static_cast<int>(p.y));
    }
    // One pixel of margin on each side: points from x 10 to 20 give a start of 9 and a width of
    // 13, covering 9 to 21.
    NRECT bounds(x0 - 1, y0 - 1, x1 - x0 + 3, y1 - y0 + 3);
    PushSelect(t, op == kSelectReplace ? Whole(t) : bounds, Label("Polygon", op), t.select->selectType);
    if (op == kSelectReplace) mask.Clear();
    t.select->selectType = kSelectShape;
    CPointList outline;
    // Rounding runs a curve through a path built from the points and fills its exported vertices;
    // the caller's points are not altered by it here.
    if (SelectRound(context)) {
        CBezierPath path;
        path.CreateShape(points, RoundRate(context));
        path.ExportVertex(outline);
    } else {
        outline = points;
    }
    CPolygonInfo info;
    info.antiAliased = SelectAA(context);
    // Matters where the outline crosses itself: odd-even leaves doubly enclosed parts unselected,
    // while the nonzero rule, used also without a control, fills them when both turns run the same
    // way.
    const bool oddEven = context.control != nullptr && context.control->selectOddEven;
    if (oddEven) {
        FillPolygon_(&mask, outline, OpValue(op), 255, &info);
    } else {
        FillPolygonNZ_(&mask, outline, OpValue(op), 255, &info);
    }
    NRECT changed = bounds;
    // Replacing also wiped the old selection, so its area needs refreshing too.
    if (op == kSelectReplace) changed.Add(&before);
    SelectChanged(context, t, kSelectShape, changed);
    points.clear();
}

// Works in two stages. The region is found, and spread if asked, in a mask of its own, so a
// failure or cancel up to there leaves selection and history untouched; after that it is merged
// into the selection.
void EventSelectWand(const COperationContext& context, int x, int y, int op, int spread, TProgressCallback progress) {
    TOperationTarget t;
    if (!OperationTarget(context, &t) || t.select == nullptr) return;
    CEditLock lock;
    const CProgressBracket bracket(*t.engine, true);
    CDidudEngine& doc = *t.engine;
    CImageTile8 region;
    int ox = 0, oy = 0;
    bool found = false;
    // Reference 0, or no control, reads the composited canvas; other values read the target layer
    // alone.
    const bool fromCanvas = context.control == nullptr || context.control->wandRef == 0;
    if (fromCanvas) {
        if (!region.Resize(doc.width, doc.height)) return;
        std::vector<TBpp32> row(static_cast<size_t>(doc.width));
        // Reading the selection too: a pixel whose selection value differs from the seed's never matches,
        // so the selection's edges bound the region as well.
        const bool mixSelection = context.control != nullptr && context.control->wandRefSelection &&
                                  t.select->selectType != kSelectNone && x >= 0 && y >= 0 && x < doc.width &&
                                  y < doc.height;
        const CImageTile8& mask = t.select->mask;
        const uint8_t seedMask = mixSelection ? mask.PixelGet(x, y).c : 0;
        // The complement differs from the seed colour in every bit: a seed of 0xFF102030 gives
        // 0x00EFDFCF, so it cannot equal the seed.
        const TBpp32 other{mixSelection ? ~doc.PixelGet(x, y).c : 0u};
        found = FillBucketRows(
            doc.width, doc.height,
            [&](int ry) -> const TBpp32* {
                // One buffer serves all rows, so a returned row is valid only until the next one
                // is asked for.
                for (int rx = 0; rx < doc.width; ++rx) {
                    const bool outside = mixSelection && mask.PixelGet(rx, ry).c != seedMask;
                    row[static_cast<size_t>(rx)] = outside ? other : doc.PixelGet(rx, ry);
                }
                return row.data();
            },
            &region, x, y, TBpp8{255}, nullptr);
        doc.ClearCache();
    } else if (t.layer != nullptr) {
        CDidudLayer* layer = t.layer;
        ox = layer->ofsx;
        oy = layer->ofsy;
        // The seed moves into layer positions: canvas x 35 on a layer offset by 30 is layer x 5.
        const int lx = x - ox, ly = y - oy;
        switch (layer->type) {
            case kLayer32:
                region.Resize(layer->image32.width, layer->image32.height);
                if (layer->materials != nullptr && layer->materials->Exists()) {
                    // The wand sees the layer as drawn: its materials over its pixels.
                    CImageTile32 seen;
                    if (!seen.Copy(layer->image32)) return;
                    CImageTile32& drawn = layer->materials->image;
                    CBltInfo<TBpp32> blt;
                    blt.operation = kBltNormalDA;
                    blt.opacity = 255;
                    // The materials' image is in canvas positions, hence the negative offset to
                    // bring it onto the layer's copy.
                    seen.Blt(&blt, -ox, -oy, &drawn, 0, 0, drawn.width, drawn.height);
                    found = FillBucket32(seen, &region, lx, ly, TBpp8{255}, nullptr);
                } else {
                    found = FillBucket32(layer->image32, &region, lx, ly, TBpp8{255}, nullptr);
                }
                break;
            case kLayer8:
                region.Resize(layer->image8.width, layer->image8.height);
                found = FillBucket(layer->image8, &region, lx, ly, TBpp8{255}, nullptr);
                break;
            case kLayer1:
                region.Resize(layer->image1.width, layer->image1.height);
                found = FillBucket(layer->image1, &region, lx, ly, TBpp8{255}, nullptr);
                break;
            case kLayerVector: {
                // The objects as drawn on the canvas: the region is in canvas positions.
                ox = oy = 0;
                CImageTile32 drawn;
                if (!drawn.Resize(doc.width, doc.height) || !layer->RenderObjects(&drawn, progress)) return;
                region.Resize(doc.width, doc.height);
                found = FillBucket(drawn, &region, x, y, TBpp8{255}, nullptr);
                break;
            }
            default: break;
        }
    }
    if (!found) return;
    if (spread != 0) {
        CImageTile8 rows;
        // Spreads along the rows, then along the columns, giving a square reach. A pass that fails
        // ends the command before anything is recorded.
        if (!ExtendX(&region, &rows, spread, progress)) return;
        CImageTile8 grown;
        if (!ExtendY(&rows, &grown, spread, progress)) return;
        region = std::move(grown);
    }
    NRECT r = region.AllocatedRect();
    if (r.w <= 0 || r.h <= 0) return;
    // Past here the selection changes: no cancelling.
    DisableCancelProgress();
    const CWaitCursor wait;
    // Softened while still separate, so the edges of an existing selection are not softened along
    // with it.
    if (context.control != nullptr && context.control->wandAA) FilterAA(&region, &r);
    // From here r is in canvas positions, as the history and the mask need; the blit takes the
    // offset off again to read the region. With an offset of 30, region x 5 is written to canvas x
    // 35.
    r.x += ox;
    r.y += oy;
    CDidudSelect* s = t.select;
    PushSelect(t, op == kSelectReplace ? Whole(t) : r, Label("Auto", op), s->selectType);
    s->selectType = kSelectShape;
    if (op == kSelectReplace) s->mask.Clear();
    CBltInfo<TBpp8> blt;
    blt.operation = op == kSelectSubtract ? kBltSub : kBltAdd;
    blt.opacity = 255;
    s->mask.Blt(&blt, r.x, r.y, &region, r.x - ox, r.y - oy, r.w, r.h);
    s->ants.GetRegion(&s->mask);
    if (op == kSelectReplace) {
        CDidudAfter::SelectEditNew(context.view, doc, s, r.x, r.y, r.w, r.h);
    } else {
        CDidudAfter::SelectEdit(context.view, doc, s, r.x, r.y, r.w, r.h);
    }
}

void EventSelectImportLayer(const COperationContext& context, int index, int, bool add, TProgressCallback) {
    TOperationTarget t;
    if (!OperationTarget(context, &t) || t.select == nullptr) return;
    CEditLock lock;
    CDidudEngine& doc = *t.engine;
    const CDidudLayer* layer = doc.LayerAt(index);
    if (layer == nullptr || layer->TypeVector()) return;
    CDidudSelect* s = t.select;
    PushSelect(t, Whole(t), "Select Pixels", s->selectType);
    CImageTile8& mask = s->mask;
    // The extent before clearing, so the area of a dropped selection is refreshed as well.
    NRECT changed = mask.AllocatedRect();
    if (!add) mask.Clear();
    CImageTile32 folder;
    int ox = layer->ofsx, oy = layer->ofsy;
    NRECT used;
    if (layer->TypeFolder()) {
        // A folder is drawn at canvas size, which is why its offset is set to zero just after.
        if (doc.Raster() != nullptr && folder.Resize(doc.width, doc.height)) doc.Raster()->RasterizeFolder(&folder, layer);
        ox = oy = 0;
        used = folder.AllocatedRect();
    } else if (layer->type == kLayer32) {
        used = layer->image32.AllocatedRect();
    } else if (layer->type == kLayer8) {
        used = layer->image8.AllocatedRect();
    } else if (layer->type == kLayer1) {
        used = layer->image1.AllocatedRect();
    }
    // The layer's area on the canvas.
    NRECT area(used.x + ox, used.y + oy, used.w, used.h);
    // A layer may reach past the canvas, where the mask has no rows. With an offset of -20 the
    // area starts at canvas x 0, which reads layer x 20.
    area.Clip(doc.width, doc.height);
    for (int y = area.y; y < area.y + area.h; ++y) {
        // Each row is borrowed, edited in place and handed back by CachePop with the same position
        // and width; a row that cannot be had is passed over.
        TBpp8* row = mask.CachePush(area.x, y, area.w);
        if (row == nullptr) continue;
        for (int x = area.x; x < area.x + area.w; ++x) {
            const int lx = x - ox, ly = y - oy;
            int strength = 0;
            if (layer->TypeFolder()) {
                strength = folder.PixelGet(lx, ly).A();
            } else if (layer->type == kLayer32) {
                strength = layer->image32.PixelGet(lx, ly).A();
            } else if (layer->type == kLayer8) {
                strength = layer->image8.PixelGet(lx, ly).c;
            } else if (layer->type == kLayer1) {
                // A one-bit pixel is either fully selected or not at all.
                strength = layer->image1.PixelGet(lx, ly).c != 0 ? 255 : 0;
            }
            // Adding keeps the stronger value and does not sum: over a mask value of 100, a
            // strength of 60 changes nothing and 180 gives 180.
            if (!add || strength > row[x].c) row[x] = TBpp8{static_cast<uint8_t>(strength)};
        }
        mask.CachePop(row, area.x, y, area.w);
    }
    const NRECT after = mask.AllocatedRect();
    changed.Add(&after);
    SelectChanged(context, t, kSelectShape, changed);
}

// Compares each composited pixel exactly, with no tolerance, and replaces the selection by the
// matches. Without a control there is no colour to look for, so nothing happens.
void EventSelectForeColor(const COperationContext& context) {
    TOperationTarget t;
    if (!OperationTarget(context, &t) || t.select == nullptr || context.control == nullptr) return;
    CEditLock lock;
    CDidudEngine& doc = *t.engine;
    CDidudSelect* s = t.select;
    PushSelect(t, Whole(t), "Select (Range)", s->selectType);
    // Alpha is forced to full, so only opaque canvas pixels can match: 0x00336699 is looked for as
    // 0xFF336699.
    const uint32_t want = context.control->Color().c | 0xFF000000u;
    s->mask.Clear();
    for (int y = 0; y < doc.height; ++y) {
        for (int x = 0; x < doc.width; ++x) {
            if (doc.PixelGet(x, y).c == want) {
                CFillInfo<TBpp8> fill;
                fill.color = TBpp8{255};
                s->mask.Fill(&fill, x, y, 1, 1);
            }
        }
    }
    s->selectType = kSelectShape;
    s->OnUpdate();
    // Traced once after the scan, when the mask is complete, not for each pixel set.
    s->ants.GetRegion(&s->mask);
    doc.ClearCache();
    doc.UpdateCopySelect();
    OperationViews(context).AddDirty();
    s->Edit();
}

}  // namespace vuvo
