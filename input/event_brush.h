// CDidudEventBrush: the brush part of the canvas input. It owns the document's brush engine and runs a
// freehand stroke from its first sample to its close: the brush record bound to the tool, the stroke filter,
// the edge carry-over of the density buffers, one segment per accepted sample with the layer and the view
// refreshed right away, and at the close exactly one undo record (or, on a vector layer, one stroke object).
// A cancelled stroke leaves the layer as it was before the press and nothing in the history.
#pragma once

#include <vector>

#include "brush/didud_brush.h"
#include "core/geometry/rect.h"
#include "engine/stroke/stroke.h"
#include "view/overlay/pending_ink.h"
#include "platform/window_handle.h"
#include "vector/object/vector_prop.h"

namespace vuvo {

class CDidudEvent;
class CDidudEngine;
class CBrushInfo;
class CDidudTool;
struct TShapeBrushInput;

// Where the samples of a stroke come from; decided once at the stroke's start.
enum class TStrokeSource { None, Mouse, Tablet, PenPointer };

// One input sample in client (window) coordinates.
struct TStrokeSample {
    double x = 0.0, y = 0.0;
    double pressure = 1.0;
    double azimuth = 0.0;
    double altitude = 1.0;  // negative: erase (the pen's tail, the right button)
    double twist = 0.0;
};

// What a stroke draws into.
enum class TStrokeTarget { None, Layer, Selection, Vector };

class CDidudEventBrush {
public:
    explicit CDidudEventBrush(CDidudEvent* owner) : owner_(owner) {}
    CDidudEventBrush(const CDidudEventBrush&) = delete;
    CDidudEventBrush& operator=(const CDidudEventBrush&) = delete;

    CDidudBrush engine;

    // Something of the current stroke reached the layer (or the stroke object collects points).
    bool StrokeOpen() const { return open_; }
    // A stroke runs: from its start to its close or cancel.
    bool Drawing() const { return drawing_; }
    TStrokeSource Source() const { return source_; }
    TStrokeTarget Target() const { return target_; }
    // The layer rectangle the current stroke changed so far.
    const NRECT& StrokeRect() const { return rect_; }

    // Binds the current stroke to the record the tool draws with and answers it.
    CBrushInfo* BindStroke();
    // Binds the stroke as BindStroke does and answers what a shape drawn with the brush takes: this engine,
    // the brush method, and the density buffers cleared around the shape for the owner's document and tool.
    TShapeBrushInput BindShapeStroke();
    // The stroke's filter fields: correction, duplicates, Bezier, smoothing, time and distance limits.
    void SetBrushFeeling(bool snapping);
    // The engine's type and erase mode for the tool and the first sample; false when the tool draws with no
    // brush.
    bool SetBrushMethod(TStrokePoint* p);

    // Opens a stroke with its first sample; false when nothing can be drawn here (the press then does
    // nothing).
    bool BeginStroke(HWND window, TStrokeSource source, const TStrokeSample& first);
    void AddSample(HWND window, const TStrokeSample& sample);
    // A straight stroke between two points at full pressure, recorded as one shape step.
    int StraightLine(HWND window, const TStrokeSample& from, const TStrokeSample& to);
    // Closes the stroke: the update flags, 0 when nothing was drawn.
    int CloseStroke(HWND window);
    // Puts the layer back as it was before the stroke; nothing is recorded.
    void CancelStroke(HWND window);

private:
    // The point of a sample in the stroke's coordinates (layer, or canvas for the mask and vectors); false
    // when a ruler refuses it.
    bool SamplePoint(const TStrokeSample& s, TStrokePoint* p);
    void Bind();
    bool DrawSegment(HWND window);
    void AfterSegment(HWND window, NRECT r);
    // The newest segment the stroke model still holds back, from the last stamp to the pointer, as the view
    // shows it meanwhile; off where the view could not show it as the layer will (erasers, effects, masks).
    TPendingInk PendingInk();
    // Sets the view's pending ink and collects where the view must redraw for it.
    void RefreshPending(bool on);
    // Redraws what RefreshPending collected, if anything.
    void ShowPending(HWND window);
    void Drain(HWND window);
    void Taper(HWND window);
    void ScriptLast(HWND window);
    int CommitLayer();
    int CommitSelection();
    int CommitVector();
    void Finish();

    CDidudEvent* owner_;
    bool open_ = false;
    bool drawing_ = false;
    TStrokeSource source_ = TStrokeSource::None;
    TStrokeTarget target_ = TStrokeTarget::None;
    CBrushInfo* info_ = nullptr;
    CDidudBrushUpdateInfo update_;
    NRECT rect_;
    int layerIndex_ = -1;
    const char* label_ = "Brush";
    int correction_ = 0;
    bool rulerOn_ = false;
    TStrokePoint last_;
    bool hasLast_ = false;
    // A sample is being placed: the segments drawn refresh the pending ink with them.
    bool placing_ = false;
    // The image rectangle the pending ink's changes left to redraw.
    NRECT pendingDirty_;
    std::vector<CStrokePoint> vectorPoints_;
};

// Before a stroke: an edge brush that can keep its edge, with Ctrl held, keeps the density buffers of the
// previous stroke when the tool already kept them; every other stroke starts from empty buffers. The tool
// notes whether this stroke keeps them.
void ClearDensityInBrush_Begin(CDidudEngine* engine, CDidudTool& tool, CBrushInfo* info);
// After a stroke: the density buffers are emptied unless the edge is kept and Ctrl is held; the colour
// work buffer always.
void ClearDensityInBrush_Close(CDidudEngine* engine, const CDidudTool& tool);

}  // namespace vuvo
