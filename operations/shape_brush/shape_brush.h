// One brush stroke of the current brush along a shape the user built (a line, polyline, polygon, rectangle
// or ellipse outline, or a curve through clicked points), drawn by the document's brush engine exactly as a
// pen stroke, as one undo step "Brush (Shape)". taper fades the pressure in and out along the shape; curve
// draws a Catmull-Rom curve through the points instead of straight segments.
#pragma once

#include <functional>
#include <vector>

#include "engine/stroke/stroke.h"
#include "operations/frame/operation_context.h"
#include "tiles/geometry/vector2.h"

namespace vuvo {

class CDidudBrush;
class CBrushInfo;

// What the stroke needs of the dispatcher's brush input, which sits above the operations.
struct TShapeBrushInput {
    CDidudBrush* engine = nullptr;  // the document's brush engine
    // Sets the engine's brush type for the current tool; false when no brush kind applies. Empty: the
    // choice of ShapeBrushMethod.
    std::function<bool(TStrokePoint*)> brushMethod;
    // Before and after the stroke, the engine's density buffers. Empty: both are emptied each time (and
    // the colour work tiles freed after).
    std::function<void(CBrushInfo*)> densityBegin;
    std::function<void()> densityClose;
};

// The brush type of the current tool for a stroke starting at first: the eraser, the dot pen, the stamp
// (its pattern when one is set) or the brush record's own type; erasing (the pen's tail or the transparent
// colour) turns blur and finger brushes into the eraser. False for a tool that draws no brush or a type
// the layer's depth (bpp 32, 8 or 1) cannot take.
bool ShapeBrushMethod(const COperationContext& context, CDidudBrush& engine, const CBrushInfo& brush, int bpp,
                      const TStrokePoint& first);

// The pressures along n samples: 1.0, or with taper a rise over the first trunc(0.4 n) samples and a fall
// over the last ones (one fewer than the rise).
std::vector<double> ShapeTaper(int n, bool taper);

// The points are canvas pixels; fewer than 2 do nothing.
void EventFillBrush(const COperationContext& context, const TShapeBrushInput& input, const CPointList& points,
                    bool taper, bool curve);

// Development aid: plots the curve's samples in black on a 32-bit layer, without an undo step.
void EventFillBrush_Debug(const COperationContext& context, const CPointList& points);

}  // namespace vuvo
