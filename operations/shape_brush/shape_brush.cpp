/*
 * Draws a whole brush stroke along given points in one go. EventFillBrush loads the points into
 * the stroke object of the current settings, binds the brush engine to the layer's image and
 * scratch tiles, selects the brush method and lets the engine render the full range of points.
 * Undo is recorded afterwards from the working copy, so nothing may refresh that copy between the
 * drawing and the record. The caller can replace the density set-up, the density clean-up and the
 * choice of method through hooks in the input.
 */
#include "operations/shape_brush/shape_brush.h"

#include "brush/didud_brush.h"
#include "brush/script/script_host.h"
#include "engine/layer/layer_kind.h"
#include "engine/snap/align.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/undo/after.h"
#include "operations/fill/select_fill.h"
#include "operations/frame/operation_frame.h"
#include "tiles/geometry/catmull_rom.h"

namespace vuvo {

namespace {

constexpr const char* kLabel = "Brush (Shape)";

// The caller's hook replaces the default clearing completely, so a hook must itself leave the
// density tiles ready for a new stroke.
void DensityBegin(const TShapeBrushInput& input, CDidudEngine& doc, CBrushInfo* brush) {
    if (input.densityBegin) {
        input.densityBegin(brush);
        return;
    }
    doc.strokeDensity1.Clear();
    doc.strokeDensity2.Clear();
}

// Mirrors DensityBegin but also empties the 32-bit work tiles, which the engine is given only for
// 32-bit layers.
void DensityClose(const TShapeBrushInput& input, CDidudEngine& doc) {
    if (input.densityClose) {
        input.densityClose();
        return;
    }
    doc.strokeDensity1.Clear();
    doc.strokeDensity2.Clear();
    doc.strokeWork32.Clear();
}

// The drawing settings of the stroke from the current settings and tool.
CDidudBrushUpdateInfo DrawingSettings(const COperationContext& context, const CBrushInfo& brush) {
    CDidudBrushUpdateInfo info;
    info.width = brush.Width(1.0);
    info.showBrushSize = false;
    info.unitStep = false;
    // Not tested for null here: EventFillBrush has already returned when there are no settings.
    const CDidudControl* control = context.control;
    info.color = control->Color();
    info.colorBG = control->ColorBG();
    info.antialias = control->brushAA;
    info.dither = control->brushDither;
    // The eraser and the stamp replace the brush's dither option with their own; for the stamp it
    // is on only when the stamp type is 2.
    if (context.tool != nullptr && context.tool->IsBrushErase()) info.dither = control->eraseDither;
    if (context.tool != nullptr && context.tool->IsBrushStamp()) info.dither = control->stampType == 2;
    return info;
}

// Binds the engine to the layer of its depth; the depth, or 0 for a layer without pixels of its own.
int Bind(CDidudBrush& engine, CBrushStroke* stroke, CDidudEngine& doc, CDidudLayer* layer, CImageTile8* mask) {
    switch (layer->type) {
        case kLayer32:
            engine.Set32(stroke, &layer->image32, &doc.copy32, &doc.strokeDensity1, &doc.strokeDensity2,
                         &doc.strokeWork32, mask, &doc.strokeLayer32);
            return 32;
        case kLayer8:
            engine.Set8(stroke, &layer->image8, &doc.copy8, &doc.strokeDensity1, &doc.strokeDensity2, mask,
                        &doc.strokeLayer8);
            return 8;
        case kLayer1:
            engine.Set1(stroke, &layer->image1, &doc.copy1, &doc.strokeDensity1, &doc.strokeDensity2, mask);
            return 1;
        default: return 0;
    }
}

// The undo record from the working copy, which still holds the layer as it was, then the flattening of
// uniform tiles.
void RecordAndOptimize(CDidudUndo& undo, CDidudEngine& doc, CDidudLayer* layer, int index, const NRECT& r) {
    // The layer has already been painted at this point, so the step is taken from the working
    // copy. Recording the layer's own image would store the new pixels as the old ones.
    const auto record = [&](auto kind) {
        undo.PushUndoRect(kind.WorkingCopy(doc), &r, index, kLabel);
        kind.Image(*layer).Optimize(&r);
    };
    // When the dispatch does not handle the layer's kind, the record is made as for a 1-bit layer.
    if (!DispatchByLayerKind(*layer, record)) record(TLayerKind1{});
}

}  // namespace

// Maps the current tool to a brush type and sets up the engine for it. False means that the tool
// does not draw or that the type is not available at this depth, and the caller then draws
// nothing. The engine's tips, texture and pattern source may have been changed even so.
bool ShapeBrushMethod(const COperationContext& context, CDidudBrush& engine, const CBrushInfo& brush, int bpp,
                      const TStrokePoint& first) {
    const CDidudTool* tool = context.tool;
    const CDidudControl* control = context.control;
    // Erasing is asked for either by a negative altitude on the first point or by the transparent
    // colour being selected.
    const bool erase = first.altitude < 0 || (control != nullptr && control->transparentColor);
    engine.SetTipSet(brush.tips);
    // Texture and pattern source are reset first, so a pattern from an earlier stroke cannot carry
    // over when this one uses the tip.
    engine.SetTexture(nullptr, nullptr, nullptr);
    engine.SetPatternSource(CDidudBrush::TPatternSource::kTip);
    int type;
    if (tool == nullptr || tool->IsBrushBrush() || tool->IsSelectPen()) {
        type = brush.type;
        // Blur and finger are swapped for the plain eraser when erasing. Other brush types keep
        // their type and get the erase mode set on the engine below.
        if (erase && (type == btBlur || type == btFinger)) type = btErase;
    } else if (tool->IsBrushErase()) {
        type = btErase;
    } else if (tool->IsBrushDot()) {
        type = erase ? btDotErase : btDot;
    } else if (tool->IsBrushStamp()) {
        // The stamp paints a pattern only in mode 1 with at least one image present; otherwise it
        // falls back to the tip, as a stamp or an eraser.
        const bool pattern = control != nullptr && control->stampMode == 1 &&
                             (control->stampImage32 != nullptr || control->stampImage8 != nullptr ||
                              control->stampImage1 != nullptr);
        if (pattern) {
            type = btPattern;
            // The engine only reads the pattern images.
            engine.SetTexture(const_cast<CImage32*>(control->stampImage32), const_cast<CImage8*>(control->stampImage8),
                              const_cast<CImage1*>(control->stampImage1));
            engine.SetPatternSource(CDidudBrush::TPatternSource::kStampImage);
        } else {
            type = erase ? btErase : btStamp;
        }
    } else {
        return false;
    }
    if (!CDidudBrush::Enabled(type, bpp)) return false;
    engine.SetType(static_cast<TBrushType>(type));
    engine.SetEraseMode(erase);
    return true;
}

// Full pressure everywhere, or with taper a ramp over about 40 per cent of the points at each end.
// For n 10, p is 4: the first four values are 0, 0.25, 0.5 and 0.75, the middle stays at 1, and
// the last three are 0.5, 0.25 and 0. With fewer than three points p is 0 and there is no ramp.
std::vector<double> ShapeTaper(int n, bool taper) {
    std::vector<double> pressure(static_cast<size_t>(n > 0 ? n : 0), 1.0);
    const int p = static_cast<int>(n * 0.4);
    if (!taper || p <= 0) return pressure;
    for (int i = 0; i < n; ++i) {
        if (i < p) {
            pressure[static_cast<size_t>(i)] = static_cast<double>(i) / p;
        } else if (i > n - p) {
            pressure[static_cast<size_t>(i)] = static_cast<double>(n - 1 - i) / p;
        }
    }
    return pressure;
}

void EventFillBrush(const COperationContext& context, const TShapeBrushInput& input, const CPointList& points,
                    bool taper, bool curve) {
    if (points.size() < 2 || input.engine == nullptr || context.control == nullptr) return;
    TOperationTarget t;
    if (!OperationTarget(context, &t) || !LayerEditable(t.layer)) return;
    CDidudEngine& doc = *t.engine;
    CDidudLayer* layer = t.layer;
    CImageTile8* mask = t.select != nullptr && t.select->mask.HasAnyTile() ? &t.select->mask : nullptr;
    CBrushStroke& stroke = context.control->stroke;
    CBrushInfo* brush = stroke.Info();
    if (brush == nullptr) return;
    CDidudBrush& engine = *input.engine;

    // The points are final, so stroke correction is turned off before any are added.
    stroke.correction = 0;
    engine.SetMaskOffset(layer->ofsx, layer->ofsy);
    engine.SetProtectAlpha(layer->protectAlpha);
    CBrushScriptHost& host = engine.ScriptHost();
    // Script brushes read these from the host, so the base point and canvas data must be set
    // before the stroke is rendered.
    if (doc.align != nullptr) host.SetBase(doc.align->marks[0].x, doc.align->marks[0].y);
    host.SetProgCanvas(doc.width, doc.height, doc.Dpi(), context.viewAngle);
    stroke.Clear();
    stroke.bezier = false;

    // Every point enters: the spacing filter is bypassed, only a repeat of the last point may be dropped.
    TStrokePoint last;
    InitStrokePoint(last);
    int lastIndex;
    // Moves a canvas point into the layer's frame, as the engine paints in layer coordinates. It
    // also remembers the point in last, which the script end call below uses.
    auto append = [&](const CVector2<double>& v, double pressure) {
        TStrokePoint p;
        InitStrokePoint(p);
        p.x = v.x - layer->ofsx;
        p.y = v.y - layer->ofsy;
        p.pressure = pressure;
        last = p;
        stroke.Add(p, 1.0, true, false);
    };
    // Two points make a straight line at full pressure; neither the curve nor the taper option
    // applies.
    if (points.size() == 2) {
        append(points[0], 1.0);
        const bool same = points[0].x == points[1].x && points[0].y == points[1].y;
        append(same ? points[0] : points[1], 1.0);
        lastIndex = 1;
    } else {
        CPointList samples;
        if (curve) {
            CCatmullRom::CreateStroke(points, samples);
        } else {
            samples = points;
        }
        // The taper is worked out on the samples, not on the input points, so it follows the finer
        // spacing of the curve.
        const int n = static_cast<int>(samples.size());
        const std::vector<double> pressure = ShapeTaper(n, taper);
        for (int i = 0; i < n; ++i) append(samples[static_cast<size_t>(i)], pressure[static_cast<size_t>(i)]);
        lastIndex = n - 1;
    }

    const CDidudBrushUpdateInfo settings = DrawingSettings(context, *brush);
    DensityBegin(input, doc, brush);
    const int bpp = Bind(engine, &stroke, doc, layer, mask);
    if (bpp != 0) {
        NRECT r;
        // The first point decides between drawing and erasing. Should the stroke be empty, the
        // last point passed to append takes its place.
        TStrokePoint first = stroke.Count() > 0 ? stroke.points.front() : last;
        const bool method = input.brushMethod ? input.brushMethod(&first)
                                              : ShapeBrushMethod(context, engine, *brush, bpp, first);
        // Renders points 0 to lastIndex at once and leaves the painted area in r. The rectangle
        // stays null if the method was refused.
        if (method && lastIndex >= 0) engine.UpdateShape(&stroke, r, settings, 0, lastIndex);
        const bool scripts = context.tool == nullptr || context.tool->TypeBrushScript();
        // Program brushes get one closing call at the last point. What that call stamps, and the
        // stroke's own rectangle, are added to r so that undo and redraw cover them too.
        if (method && scripts && brush->type == btProgram) {
            host.LastProgram(&stroke, settings, last.x, last.y, last.pressure);
            if (!host.stampRect.IsNull()) r.Add(&host.stampRect);
            r.Add(&stroke.rect);
        }
        // With nothing painted there is no undo step and no redraw.
        if (!r.IsNull()) {
            RecordAndOptimize(*t.undo, doc, layer, t.layerIndex, r);
            CDidudAfter::LayerEdit(context.view, doc, layer, r);
        }
        DensityClose(input, doc);
        doc.Edit();
    }
    // The stroke object belongs to the settings and outlives this call, so its points must not be
    // left for the next user.
    stroke.Clear();
}

// Shows where the curve sampling puts its points: one opaque black pixel per sample on a 32-bit
// layer, with no brush engine and no undo step. Other layers get only the refresh.
void EventFillBrush_Debug(const COperationContext& context, const CPointList& points) {
    TOperationTarget t;
    if (points.size() < 2 || !OperationTarget(context, &t) || t.layer == nullptr) return;
    CDidudLayer* layer = t.layer;
    if (layer->type == kLayer32) {
        CPointList samples;
        CCatmullRom::CreateStroke(points, samples);
        CFillInfo<TBpp32> dot;
        dot.color = Bpp32(0xFF000000);
        for (const CVector2<double>& s : samples) {
            const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
            // Samples outside the image are skipped, as the curve can run beyond the layer's
            // edges.
            if (x < 0 || y < 0 || x >= layer->image32.width || y >= layer->image32.height) continue;
            layer->image32.Fill(&dot, x, y, 1, 1);
        }
    }
    CDidudAfter::LayerEdit(context.view, *t.engine, layer);
}

}  // namespace vuvo
