/*
 * Turns the input samples of one stroke at a time into ink on the active layer, the selection mask
 * or a new vector object. BeginStroke checks the target, binds brush and filter, and feeds the
 * first sample; AddSample then converts samples to points and draws a segment whenever the filter
 * in the shared control stroke lets one out. Vector strokes only collect points until the close.
 * CloseStroke flushes the filter and commits, while CancelStroke restores the target from the
 * document's copy images, which still hold the pixels from before the stroke. Both end in Finish,
 * and a new stroke is refused while one is running.
 */
#include "input/event_brush.h"

#include <algorithm>
#include <cmath>

#include "brush/script/script_host.h"
#include "core/text/string_helpers.h"
#include "engine/document/engine.h"
#include "engine/settings/bench.h"
#include "engine/settings/system.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/undo/after.h"
#include "engine/text/engine_strings.h"
#include "engine/undo/undo.h"
#include "engine/update_flags.h"
#include "engine/working/edit_lock.h"
#include "input/event.h"
#include "input/tablet.h"
#include "operations/shape_brush/shape_brush.h"
#include "platform/clock.h"
#include "tiles/disc/circle_dither.h"
#include "vector/object/vector_object.h"
#include "view/view.h"

namespace vuvo {
namespace {

// The undo rectangle's margin around what the stroke changed.
constexpr int kUndoMargin = 8;
// "Stroke", the name of a new stroke object after its number.
constexpr TDidudString kTextStroke = 17;

bool SelectionPen(const CDidudTool& tool) { return tool.IsSelectPen(); }

// The selection's mask, when it has a cell of its own (a whole-canvas selection has none and masks nothing).
CImageTile8* StrokeMask(CDidudEngine& doc) {
    CDidudSelect* s = doc.ActiveSelect();
    return s != nullptr && !s->mask.AllocatedRect().IsNull() ? &s->mask : nullptr;
}

// 0 stands for a layer type without brushable pixels; BeginStroke refuses such a layer unless it
// is a vector layer.
int LayerBpp(const CDidudLayer& layer) {
    switch (layer.type) {
        case kLayer32: return 32;
        case kLayer8: return 8;
        case kLayer1: return 1;
        default: return 0;
    }
}

}  // namespace

// The returned record belongs to the control, not to this class, so the dot size written here
// changes the shared record. It is copied again at each bind, which is how a changed setting
// reaches the next stroke.
CBrushInfo* CDidudEventBrush::BindStroke() {
    CDidudControl& control = *owner_->Control();
    const CDidudTool& tool = *owner_->Tool();
    CBrushInfo* info = control.BrushNormal();
    if (tool.IsBrushErase()) info = &control.eraserBrush;
    if (tool.IsBrushStamp()) info = &control.patternBrush;
    control.stroke.SetInfo(info);
    if (tool.IsBrushDot()) info->dotSize = control.dotSize;
    return info;
}

// The callbacks capture this object, the document and the tool as plain pointers taken now. The
// result must not outlive them, and it keeps clearing the buffers of this document even if the
// view later shows another.
TShapeBrushInput CDidudEventBrush::BindShapeStroke() {
    BindStroke();
    TShapeBrushInput input;
    input.engine = &engine;
    input.brushMethod = [this](TStrokePoint* p) { return SetBrushMethod(p); };
    CDidudEngine* doc = owner_->Engine();
    CDidudTool* tool = owner_->Tool();
    input.densityBegin = [doc, tool](CBrushInfo* i) { ClearDensityInBrush_Begin(doc, *tool, i); };
    input.densityClose = [doc, tool] { ClearDensityInBrush_Close(doc, *tool); };
    return input;
}

// Needs the stroke bound to its record, and binds it itself when it is not. The closing Clear
// drops points left from an earlier stroke, so this must run before the first sample, never in the
// middle of a stroke.
void CDidudEventBrush::SetBrushFeeling(bool snapping) {
    CDidudControl& control = *owner_->Control();
    const CDidudTool& tool = *owner_->Tool();
    CBrushStroke& stroke = control.stroke;
    const CBrushInfo* info = stroke.Info() != nullptr ? stroke.Info() : BindStroke();
    const bool dot = tool.IsBrushDot();
    const bool low = owner_->LowBrushLatency();
    // A snapped stroke gets no correction and, further down, no smoothing, so that the filter does
    // not pull points away from where the ruler put them.
    if (snapping) {
        stroke.correction = 0;
    } else {
        // A negative correction in the brush record means "use the general setting": a record with
        // -1 under a general 10 gives 10, while a record with 0 stays at 0.
        stroke.correction = info->correction >= 0 ? info->correction : control.correction;
    }
    stroke.correction = std::clamp(stroke.correction, 0, CStroke::kMaxCorrection);
    stroke.keepDuplicates = !dot;
    // The two limits differ for dots: at normal latency a dot pen gets time limit 0 but keeps
    // distance limit 1.0; low latency sets both to 0.
    stroke.timeLimit = dot || low ? 0 : 25;
    stroke.distanceLimit = low ? 0.0 : 1.0;
    stroke.bezier = control.bezier != 0;
    stroke.smooth = !snapping;
    stroke.Clear();
}

// Only the altitude of p is read, and p may be null, which then leaves the erase choice to the
// transparent colour. The engine is not touched when the tool is refused.
bool CDidudEventBrush::SetBrushMethod(TStrokePoint* p) {
    CDidudControl& control = *owner_->Control();
    const CDidudTool& tool = *owner_->Tool();
    if (!tool.IsBrush() && !SelectionPen(tool)) return false;
    CBrushInfo* info = BindStroke();
    const bool erase = (p != nullptr && p->altitude < 0.0) || control.transparentColor;
    engine.SetTipSet(info->tips);
    // Texture and pattern source are reset before the tool is looked at, otherwise the images of
    // an earlier pattern stamp would stay in the engine for the next brush.
    engine.SetTexture(nullptr, nullptr, nullptr);
    engine.SetPatternSource(CDidudBrush::TPatternSource::kTip);
    TBrushType type = info->type;
    if (tool.IsBrushErase()) {
        type = btErase;
    } else if (tool.IsBrushDot()) {
        type = erase ? btDotErase : btDot;
    } else if (tool.IsBrushStamp()) {
        // The stamp paints its image only in mode 1 with at least one image set; in all other
        // cases it falls back to the brush tip.
        const bool pattern = control.stampMode == 1 &&
                             (control.stampImage32 != nullptr || control.stampImage8 != nullptr ||
                              control.stampImage1 != nullptr);
        if (pattern) {
            type = btPattern;
            engine.SetTexture(const_cast<CImage32*>(control.stampImage32), const_cast<CImage8*>(control.stampImage8),
                              const_cast<CImage1*>(control.stampImage1));
            engine.SetPatternSource(CDidudBrush::TPatternSource::kStampImage);
        } else {
            type = erase ? btErase : btStamp;
        }
    } else if (erase && (type == btBlur || type == btFinger)) {
        // Blur and finger are swapped for the plain eraser here. Other brush types keep their type
        // and erase through the engine's erase mode set below.
        type = btErase;
    }
    engine.SetType(type);
    engine.SetEraseMode(erase);
    return true;
}

bool CDidudEventBrush::BeginStroke(HWND window, TStrokeSource source, const TStrokeSample& first) {
    if (drawing_) return false;
    CDidudEngine* doc = owner_->Engine();
    CDidudView* view = owner_->View();
    // These conditions are tested before the tool, control and layer are used. The history is
    // required up front because the commit at the close pushes its record without asking again.
    if (doc == nullptr || view == nullptr || doc->busy || EventLocked() || owner_->Undo() == nullptr) return false;
    const CDidudTool& tool = *owner_->Tool();
    CDidudControl& control = *owner_->Control();
    CDidudLayer* layer = doc->ActiveLayer();
    const bool selectPen = SelectionPen(tool);
    if (selectPen) {
        if (doc->ActiveSelect() == nullptr) return false;
        target_ = TStrokeTarget::Selection;
    } else {
        if (layer == nullptr || !layer->visible || layer->locked) return false;
        if (layer->TypeVector()) {
            // Strokes on a vector layer become one object; only the normal and dot pens make one.
            if (!tool.IsBrushBrush() && !tool.IsBrushDot()) return false;
            target_ = TStrokeTarget::Vector;
        } else if (LayerBpp(*layer) != 0) {
            target_ = TStrokeTarget::Layer;
        } else {
            return false;
        }
    }
    // The probe carries just the altitude, the one field SetBrushMethod reads; the position is
    // converted later, once the target and the ruler are known.
    TStrokePoint probe;
    probe.altitude = first.altitude;
    if (!SetBrushMethod(&probe)) return false;
    info_ = control.stroke.Info();
    if (target_ != TStrokeTarget::Vector) {
        // The selection mask is drawn as an 8-bit image whatever the active layer is. Vector
        // strokes skip the test since the brush engine draws nothing for them.
        const int bpp = selectPen ? 8 : LayerBpp(*layer);
        if (!CDidudBrush::Enabled(engine.Type(), bpp)) return false;
    }
    engine.UpdateSeed();
    // Decided once for the whole stroke: SamplePoint maps points by this flag and calls the ruler
    // without a null check, so the ruler must stay set until the stroke ends.
    rulerOn_ = owner_->StrokeRuler() != nullptr && owner_->StrokeRuler()->Applies();
    SetBrushFeeling(rulerOn_);
    // Read back after clamping, because Drain derives the number of its flushing steps from it.
    correction_ = control.stroke.correction;
    if (target_ != TStrokeTarget::Vector) ClearDensityInBrush_Begin(doc, *owner_->Tool(), info_);

    update_ = CDidudBrushUpdateInfo{};
    update_.width = info_->Width(1.0);
    if (selectPen) {
        // The erase mode must be read here, before it is switched off below; it tells whether the
        // pen's negative altitude or the transparent colour asked for erasing.
        const bool erasing = doc->system->selectPenErase != 0 || engine.EraseMode();
        update_.color = erasing ? MakeBpp32(255, 255, 255, 255) : MakeBpp32(255, 0, 0, 0);
        update_.antialias = control.selectPenAA;
        // The mask is painted white to erase, never through the erase mode.
        engine.SetEraseMode(false);
    } else {
        update_.color = control.Color();
        update_.antialias = control.brushAA;
    }
    update_.colorBG = control.ColorBG();
    update_.showBrushSize = doc->system->brushSizeShow;
    update_.dither = tool.IsBrushErase()   ? control.eraseDither
                     : tool.IsBrushStamp() ? control.stampType == 2
                                           : control.brushDither;
    update_.unitStep = false;

    layerIndex_ = doc->layers.current;
    label_ = "Brush";
    source_ = source;
    // The state has to be complete before the AddSample at the end: that call ignores samples
    // while drawing_ is false, and its first segment already adds to rect_ and sets open_.
    drawing_ = true;
    open_ = false;
    hasLast_ = false;
    rect_.SetNull();
    vectorPoints_.clear();
    if (rulerOn_) {
        // The ruler is started in image coordinates ahead of the first sample, since SamplePoint
        // asks it to map that very point.
        double ix = 0.0, iy = 0.0;
        view->ClientToImage(first.x, first.y, &ix, &iy);
        owner_->StrokeRuler()->Begin(ix, iy);
    }
    AddSample(window, first);
    return true;
}

// The steps go from client to image, then through the ruler, then to the layer. The ruler works in
// image coordinates, so the layer offset comes off last: image x 120 on a layer with ofsx 20
// becomes 100. Mask and vector points stay in image coordinates.
bool CDidudEventBrush::SamplePoint(const TStrokeSample& s, TStrokePoint* p) {
    CDidudView* view = owner_->View();
    CDidudEngine* doc = owner_->Engine();
    double ix = 0.0, iy = 0.0;
    // A sample without a place (a toolkit that sent no position) is dropped, never drawn at a wild point.
    if (!std::isfinite(s.x) || !std::isfinite(s.y)) return false;
    view->ClientToImage(s.x, s.y, &ix, &iy);
    if (rulerOn_ && !owner_->StrokeRuler()->Map(&ix, &iy)) return false;
    if (target_ == TStrokeTarget::Layer) {
        const CDidudLayer* layer = doc->ActiveLayer();
        ix -= layer->ofsx;
        iy -= layer->ofsy;
    }
    *p = TStrokePoint{};
    p->x = ix;
    p->y = iy;
    // With brush pressure switched off every point counts as full pressure. A pressure that is not
    // a finite number becomes 0, others are clamped to 0 to 1.
    const double pressure = owner_->Control()->brushPressure ? s.pressure : 1.0;
    p->pressure = std::isfinite(pressure) ? std::clamp(pressure, 0.0, 1.0) : 0.0;
    p->azimuth = s.azimuth;
    p->altitude = s.altitude;
    p->twist = s.twist;
    // Samples bring no time of their own, so the point is stamped with the moment of its
    // conversion.
    p->time = static_cast<int64_t>(NTick());
    ForceStrokePoint(*p);
    return true;
}

void CDidudEventBrush::AddSample(HWND window, const TStrokeSample& sample) {
    if (!drawing_) return;
    TStrokePoint p;
    if (!SamplePoint(sample, &p)) return;
    // The point is noted before the filter sees it, because the pending ink, the script's last
    // call and the end mark at the close need the pointer's position even when the filter holds
    // the point back.
    last_ = p;
    hasLast_ = true;
    if (target_ == TStrokeTarget::Vector) {
        // A point at the same place as the one before is dropped together with its pressure: (5,
        // 5) at 0.2 followed by (5, 5) at 0.8 keeps 0.2.
        if (vectorPoints_.empty() || vectorPoints_.back().x != p.x || vectorPoints_.back().y != p.y)
            vectorPoints_.push_back(CStrokePoint{p.x, p.y, p.pressure});
        return;
    }
    CBrushStroke& stroke = owner_->Control()->stroke;
    // Set only around this call. Segments drawn by Drain or StraightLine find it false, so they
    // cannot bring back the pending ink that CloseStroke has just removed.
    placing_ = true;
    if (stroke.Add(p, owner_->View()->info->zoom, false, false)) DrawSegment(window);
    placing_ = false;
    // A sample the model holds back (or drops) still shows ink up to the pointer; after a drawn segment the
    // ink already moved with it and nothing is left to redraw.
    RefreshPending(true);
    ShowPending(window);
}

// The preview is a plain coloured segment, so it is offered just for the pen type on a normal
// 32-bit layer without clipping, masks or effects. It also waits for open_, since it starts at the
// engine's last position.
TPendingInk CDidudEventBrush::PendingInk() {
    TPendingInk ink;
    if (!drawing_ || !open_ || !hasLast_ || target_ != TStrokeTarget::Layer) return ink;
    if (engine.Type() != btPen || engine.EraseMode() || info_ == nullptr) return ink;
    CDidudEngine& doc = *owner_->Engine();
    const CDidudLayer* layer = doc.ActiveLayer();
    if (layer == nullptr || layer->type != kLayer32 || layer->mode != kModeNormal || layer->clipping ||
        layer->protectAlpha || layer->masking || layer->effect != 0 || StrokeMask(doc) != nullptr)
        return ink;
    const double x0 = engine.LastX(), y0 = engine.LastY();
    // A gap under half a pixel is not worth showing: from (10, 10) to (10.3, 10.3) the distance is
    // about 0.42, so the ink stays off.
    if (std::hypot(last_.x - x0, last_.y - y0) < 0.5) return ink;
    ink.on = true;
    ink.x0 = x0 + layer->ofsx;
    ink.y0 = y0 + layer->ofsy;
    ink.x1 = last_.x + layer->ofsx;
    ink.y1 = last_.y + layer->ofsy;
    // Half the width at the current pressure, but at least 0.5: a width of 0.6 would give 0.3 and
    // is raised to 0.5.
    ink.radius = std::max(0.5, 0.5 * info_->Width(last_.pressure));
    ink.color = update_.color;
    // Brush and layer opacity are multiplied: brush alpha 0.5 on a layer with alpha 200 gives 100.
    ink.alpha = static_cast<uint8_t>(std::lround(std::clamp(info_->alpha, 0.0, 1.0) * layer->alpha));
    return ink;
}

// The view answers the rectangle that the change of ink affects. It is gathered in pendingDirty_
// so that either the next segment's redraw or ShowPending can cover it; passing false hands over
// an empty ink.
void CDidudEventBrush::RefreshPending(bool on) {
    const NRECT r = owner_->View()->SetPendingInk(on ? PendingInk() : TPendingInk{});
    pendingDirty_.Add(&r);
}

void CDidudEventBrush::ShowPending(HWND window) {
    if (pendingDirty_.IsNull()) return;
    const NRECT r = pendingDirty_;
    pendingDirty_.SetNull();
    CUpdateViewState part;
    owner_->View()->UpdateViewPart(window, r.x, r.y, r.w, r.h, part);
}

// Runs before each draw, so the engine gets the buffers and offsets of the active target anew. The
// selection branch returns before the active layer is used, as a selection stroke may run without
// one.
void CDidudEventBrush::Bind() {
    CDidudEngine& doc = *owner_->Engine();
    CBrushStroke* stroke = &owner_->Control()->stroke;
    if (engine.Type() == btProgram) {
        CBrushScriptHost& host = engine.ScriptHost();
        host.SetProgCanvas(doc.width, doc.height, doc.Dpi(), owner_->View()->info->rot);
        const auto& base = doc.align->marks[0];
        host.SetBase(base.x, base.y);
    }
    if (target_ == TStrokeTarget::Selection) {
        engine.SetMaskOffset(0, 0);
        engine.SetProtectAlpha(false);
        // No limiting mask is passed here, because the selection mask is itself the image being
        // drawn.
        engine.Set8(stroke, &doc.ActiveSelect()->mask, &doc.copySelect, &doc.strokeDensity1, &doc.strokeDensity2,
                    nullptr, &doc.strokeLayer8);
        return;
    }
    CDidudLayer* layer = doc.ActiveLayer();
    // The mask lies in canvas coordinates while points and pixels are in layer coordinates; the
    // offset lets the engine line them up.
    engine.SetMaskOffset(layer->ofsx, layer->ofsy);
    engine.SetProtectAlpha(layer->protectAlpha);
    CImageTile8* mask = StrokeMask(doc);
    switch (layer->type) {
        case kLayer32:
            engine.Set32(stroke, &layer->image32, &doc.copy32, &doc.strokeDensity1, &doc.strokeDensity2,
                         &doc.strokeWork32, mask, &doc.strokeLayer32);
            break;
        case kLayer8:
            engine.Set8(stroke, &layer->image8, &doc.copy8, &doc.strokeDensity1, &doc.strokeDensity2, mask,
                        &doc.strokeLayer8);
            break;
        // BeginStroke admits only 32, 8 and 1 bit layers, so what is left here is the 1-bit one.
        default:
            engine.Set1(stroke, &layer->image1, &doc.copy1, &doc.strokeDensity1, &doc.strokeDensity2, mask);
            break;
    }
}

bool CDidudEventBrush::DrawSegment(HWND window) {
    Bind();
    NRECT r;
    // Slots of the timing: 0 the brush engine, 1 the layer's update, 2 the view's redraw, 3 the
    // halftone.
    DidudBench().Begin(0);
    const bool drew = engine.Update(&owner_->Control()->stroke, r, update_, true);
    DidudBench().End(0);
    if (drew) AfterSegment(window, r);
    return drew;
}

// Adds the drawn rectangle to the stroke's total, refreshes the target and redraws the view. open_
// is set only after clipping leaves something, so a stroke wholly outside the target is never
// committed and leaves no undo record.
void CDidudEventBrush::AfterSegment(HWND window, NRECT r) {
    CDidudEngine& doc = *owner_->Engine();
    CDidudView& view = *owner_->View();
    int ox = 0, oy = 0;
    if (target_ == TStrokeTarget::Selection) {
        r.Clip(doc.width, doc.height);
        if (r.w <= 0 || r.h <= 0) return;
        rect_.Add(&r);
        open_ = true;
        doc.ActiveSelect()->OnUpdate(r.x, r.y, r.w, r.h);
    } else {
        CDidudLayer* layer = doc.ActiveLayer();
        // The edge effect changes pixels beyond the ink, so the area grows by its width plus one:
        // a wcEdgePx of 3 extends it by 4.
        if (layer->EffectTypeWc()) r.Extend(layer->wcEdgePx + 1, layer->wcEdgePx + 1);
        r.Clip(layer->Width(), layer->Height());
        if (r.w <= 0 || r.h <= 0) return;
        rect_.Add(&r);
        open_ = true;
        DidudBench().Begin(1);
        layer->OnUpdateBrush(r.x, r.y, r.w, r.h);
        DidudBench().End(1);
        if (layer->type == kLayer8 && layer->halftoneType != kHalftoneNone) {
            DidudBench().Begin(3);
            layer->UpdateHalftone(r.x, r.y, r.w, r.h);
            DidudBench().End(3);
        }
        ox = layer->ofsx;
        oy = layer->ofsy;
    }
    view.AddDirtyAfterStroke(r.x + ox, r.y + oy, r.w, r.h);
    // The pending ink moves with the segment, in the same redraw.
    if (placing_) RefreshPending(true);
    // From here on the rectangle is in image coordinates. The area gathered for the pending ink
    // joins it and is then cleared, so one redraw shows both changes.
    NRECT shown(r.x + ox, r.y + oy, r.w, r.h);
    shown.Add(&pendingDirty_);
    pendingDirty_.SetNull();
    DidudBench().Begin(2);
    CUpdateViewState part;
    view.UpdateViewPart(window, shown.x, shown.y, shown.w, shown.h, part);
    DidudBench().End(2);
}

void CDidudEventBrush::Drain(HWND window) {
    CBrushStroke& stroke = owner_->Control()->stroke;
    if (stroke.Count() == 0) return;
    const double zoom = owner_->View()->info->zoom;
    // Feeds the last input again so the filter releases the points it still holds; a correction of
    // 10 gives 13 rounds. A stroke without points has no last input to repeat.
    for (int i = 0; i < correction_ + 3; ++i) {
        TStrokePoint p = stroke.lastInput;
        if (stroke.Add(p, zoom, true, false)) DrawSegment(window);
    }
}

// Replaces the finished stroke by a tapered one: the old pixels come back from the copy, the point
// pressures are reshaped and all points are drawn again from the first. It must follow Drain, so
// that the held-back points are part of the redraw.
void CDidudEventBrush::Taper(HWND window) {
    const CDidudControl& control = *owner_->Control();
    if (control.redraw != 1 || !info_->RedrawEnabled() || (control.taper != 1 && control.taper != 2)) return;
    CDidudEngine& doc = *owner_->Engine();
    CBrushStroke& stroke = owner_->Control()->stroke;
    if (stroke.Count() < 2 || rect_.w <= 0) return;
    const NRECT before = rect_;
    if (target_ == TStrokeTarget::Selection) {
        doc.UnsyncCopySelect(&before);
    } else {
        doc.UnsyncCopy(&before);
    }
    doc.ClearBrushTmp();
    if (control.taper == 1) {
        stroke.SetIriNuki();
    } else {
        stroke.SetIriNukiRand();
    }
    stroke.SetAverage3();
    Bind();
    NRECT r;
    engine.Update(&stroke, r, update_, 0, stroke.Count());
    // The tapered stroke may cover less than the first drawing, so the old area is refreshed as
    // well, even if the redraw drew nothing.
    r.Add(&before);
    AfterSegment(window, r);
}

void CDidudEventBrush::ScriptLast(HWND window) {
    if (!owner_->Tool()->TypeBrushScript() || engine.Type() != btProgram || !hasLast_) return;
    CBrushStroke& stroke = owner_->Control()->stroke;
    Bind();
    engine.ScriptHost().LastProgram(&stroke, update_, last_.x, last_.y, last_.pressure);
    // The script's closing call returns no rectangle, so the stroke's own rectangle joined with
    // the area changed so far is refreshed.
    NRECT r = stroke.rect;
    r.Add(&rect_);
    if (r.w > 0 && r.h > 0) AfterSegment(window, r);
}

// The order matters: the undo record takes the old pixels from the copy image, and only then does
// UpdateCopy bring the copy up to the new state. Swapped, undo would restore the finished stroke.
int CDidudEventBrush::CommitLayer() {
    CDidudEngine& doc = *owner_->Engine();
    CDidudLayer* layer = doc.ActiveLayer();
    NRECT u = rect_;
    u.Extend(kUndoMargin, kUndoMargin);
    // The margin is cut at the layer's edges: a left edge at 100 moves to 92, one at 3 ends at 0.
    u.Clip(layer->Width(), layer->Height());
    CDidudUndo& undo = *owner_->Undo();
    switch (layer->type) {
        case kLayer32:
            undo.PushUndoRect(doc.copy32, &u, layerIndex_, label_);
            layer->image32.Optimize(&u);
            break;
        case kLayer8:
            undo.PushUndoRect(doc.copy8, &u, layerIndex_, label_);
            layer->image8.Optimize(&u);
            break;
        default:
            undo.PushUndoRect(doc.copy1, &u, layerIndex_, label_);
            layer->image1.Optimize(&u);
            break;
    }
    doc.UpdateCopy(u.x, u.y, u.w, u.h);
    layer->OnUpdateBrushClose(u.x, u.y, u.w, u.h);
    doc.Edit();
    return RefreshLayerView | RefreshNaviView;
}

int CDidudEventBrush::CommitSelection() {
    CDidudEngine& doc = *owner_->Engine();
    CDidudSelect* s = doc.ActiveSelect();
    NRECT u = rect_;
    u.Extend(kUndoMargin, kUndoMargin);
    u.Clip(doc.width, doc.height);
    const bool erase = doc.system->selectPenErase != 0;
    // Recorded before the type is set to kSelectShape below, so that undo gets the selection's
    // former type along with the old mask.
    owner_->Undo()->PushUndoSelectRect(doc.copySelect, &u, doc.selects.current, s->selectType,
                                       erase ? "SelectErase" : "SelectPen");
    s->mask.Optimize(&u);
    s->selectType = kSelectShape;
    s->ants.GetRegion(&s->mask);
    CDidudAfter::SelectEdit(nullptr, doc, s, u.x, u.y, u.w, u.h);
    owner_->View()->AddDirty(u.x, u.y, u.w, u.h);
    return RefreshLayerView | RefreshNaviView;
}

int CDidudEventBrush::CommitVector() {
    CDidudEngine& doc = *owner_->Engine();
    CDidudLayer* layer = doc.LayerAt(layerIndex_);
    if (layer == nullptr || !layer->TypeVector() || vectorPoints_.empty()) return 0;
    const CDidudControl& control = *owner_->Control();
    // Taken before AddVector, as the undo record must name the position at which the object went
    // in.
    const int position = layer->VectorAddIndex();
    auto* object = dynamic_cast<CDidudVector*>(doc.AddVector(layer, position));
    if (object == nullptr) return 0;
    // When the points yield no stroke, the object just added is taken out again. The undo record
    // follows only after success, so a failure leaves nothing in the history.
    if (!object->SetStroke(vectorPoints_, info_->Width(1.0), info_->minR, info_->pressWidth && control.brushPressure)) {
        std::vector<CVectorObject*> added{object};
        layer->VectorDelete(added);
        return 0;
    }
    owner_->Undo()->PushUndoVectorAdd(layerIndex_, position, "Add (Stroke)");
    object->prop.color = control.Color();
    object->prop.alpha = static_cast<uint8_t>(std::lround(255.0 * std::clamp(info_->alpha, 0.0, 1.0)));
    object->prop.aa = control.brushAA;
    object->prop.name = IntToStringN(layer->IncVectorCount()) + u" " + S(kTextStroke);
    object->ResizeThumb();
    object->UpdateThumb();
    CDidudView& view = *owner_->View();
    view.UpdateCanvas(layerIndex_);
    view.AddDirty();
    layer->Edit();
    doc.Edit();
    return RefreshObjectResize | MarkVectorStep;
}

int CDidudEventBrush::StraightLine(HWND window, const TStrokeSample& from, const TStrokeSample& to) {
    if (!BeginStroke(window, TStrokeSource::Mouse, from)) return 0;
    // Selection and vector targets are known only after the stroke has begun, so they are turned
    // down by cancelling it.
    if (target_ != TStrokeTarget::Layer) {
        CancelStroke(window);
        return 0;
    }
    // Must come after BeginStroke, which sets the label back to "Brush".
    label_ = "Brush (Shape)";
    // Both ends are taken whatever the filter says: a short line still reaches its end point.
    TStrokePoint p;
    if (SamplePoint(to, &p)) {
        last_ = p;
        CBrushStroke& stroke = owner_->Control()->stroke;
        if (stroke.Add(p, owner_->View()->info->zoom, true, false)) DrawSegment(window);
    }
    return CloseStroke(window);
}

// The pending ink goes first, then Drain, Taper and ScriptLast in that order, since each works on
// what the former left in the stroke. ShowPending redraws the old ink's area if no segment has
// done so.
int CDidudEventBrush::CloseStroke(HWND window) {
    if (!drawing_) return 0;
    int flags = 0;
    if (target_ == TStrokeTarget::Vector) {
        flags = CommitVector();
        if (flags != 0) owner_->View()->UpdateView(window);
    } else {
        // The real segments replace the pending ink in the same redraws.
        RefreshPending(false);
        Drain(window);
        Taper(window);
        ScriptLast(window);
        ShowPending(window);
        // Tested after the drain, because a very short stroke may get its first visible segment
        // only there.
        if (open_) flags = target_ == TStrokeTarget::Selection ? CommitSelection() : CommitLayer();
        ClearDensityInBrush_Close(owner_->Engine(), *owner_->Tool());
        DitherTableUpdate();
    }
    if (hasLast_) {
        CDidudEngine& doc = *owner_->Engine();
        double x = last_.x, y = last_.y;
        // The stroke's end is noted as a mark in image coordinates, so a layer point gets its
        // offset back: 100 with ofsx 20 becomes 120. This has to happen before Finish clears the
        // target.
        if (target_ == TStrokeTarget::Layer) {
            x += doc.ActiveLayer()->ofsx;
            y += doc.ActiveLayer()->ofsy;
        }
        doc.align->marks[1] = TAlignPoint{x, y};
    }
    Finish();
    return flags;
}

void CDidudEventBrush::CancelStroke(HWND window) {
    if (!drawing_) return;
    RefreshPending(false);
    ShowPending(window);
    CDidudEngine& doc = *owner_->Engine();
    // A vector stroke never sets open_, so it has no pixels to restore; dropping its points in
    // Finish is enough.
    if (open_) {
        const NRECT r = rect_;
        if (target_ == TStrokeTarget::Selection) {
            doc.UnsyncCopySelect(&r);
            doc.ActiveSelect()->OnUpdate(r.x, r.y, r.w, r.h);
        } else if (target_ == TStrokeTarget::Layer) {
            doc.UnsyncCopy(&r);
        }
        int ox = 0, oy = 0;
        if (target_ == TStrokeTarget::Layer) {
            ox = doc.ActiveLayer()->ofsx;
            oy = doc.ActiveLayer()->ofsy;
        }
        CDidudView& view = *owner_->View();
        view.AddDirty(r.x + ox, r.y + oy, r.w, r.h);
        CUpdateViewState part;
        view.UpdateViewPart(window, r.x + ox, r.y + oy, r.w, r.h, part);
    }
    if (target_ != TStrokeTarget::Vector) {
        doc.ClearBrushTmp();
        // With the flag cleared, the next stroke empties the density buffers at its start instead
        // of building on the cancelled one.
        owner_->Tool()->keepEdge = false;
    }
    Finish();
}

// Resets what must not leak into the next stroke. The brush record, label, layer index and
// correction keep their old values, as BeginStroke sets them again.
void CDidudEventBrush::Finish() {
    if (owner_->View() != nullptr) owner_->View()->SetPendingInk(TPendingInk{});
    pendingDirty_.SetNull();
    owner_->Control()->stroke.Clear();
    open_ = drawing_ = false;
    source_ = TStrokeSource::None;
    target_ = TStrokeTarget::None;
    hasLast_ = false;
    rect_.SetNull();
    vectorPoints_.clear();
}

void ClearDensityInBrush_Begin(CDidudEngine* engine, CDidudTool& tool, CBrushInfo* info) {
    const bool keep = info != nullptr && info->type == btEdge && info->CanKeepEdge() && engine->IsCtrlKeyDown();
    // The first edge stroke with Ctrl held finds keepEdge false, so it clears the buffers and sets
    // the flag; the second one finds it true and continues on the first one's density.
    if (!keep || !tool.keepEdge) {
        engine->strokeDensity1.Clear();
        engine->strokeDensity2.Clear();
    }
    tool.keepEdge = keep;
}

void ClearDensityInBrush_Close(CDidudEngine* engine, const CDidudTool& tool) {
    // Ctrl is asked again here: letting it go before the stroke ends empties the buffers although
    // keepEdge is still set.
    if (!(tool.keepEdge && engine->IsCtrlKeyDown())) {
        engine->strokeDensity1.Clear();
        engine->strokeDensity2.Clear();
    }
    engine->strokeWork32.Clear();
}

}  // namespace vuvo
