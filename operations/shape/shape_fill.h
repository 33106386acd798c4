// The fill tool's shapes: on a bitmap layer each fills its outline in one colour and opacity through the
// selection (colour 0 erases); on a vector layer each adds an object of its kind. One undo step each; all
// do nothing while the edit lock is set or the active layer is hidden or locked. (x, y, w, h) is the
// dragged box on the canvas, (vw, vh) its size along the view's axes.
#pragma once

#include <cstdint>

#include "core/pixel/pixel.h"
#include "operations/frame/operation_context.h"
#include "tiles/geometry/vector2.h"

namespace vuvo {

void EventFillRect(const COperationContext& context, double x, double y, double w, double h, double vw, double vh,
                   TBpp32 colour, uint8_t opacity);
void EventFillEllipse(const COperationContext& context, double x, double y, double w, double h, double vw,
                      double vh, TBpp32 colour, uint8_t opacity);
void EventFillFrameRect(const COperationContext& context, double x, double y, double w, double h, double vw,
                        double vh, TBpp32 colour, uint8_t opacity);
// The point lists are the caller's: too short a list is emptied, a closing repeat of the first point
// dropped (polygon and frame).
void EventFillPolygon(const COperationContext& context, CPointList& points, TBpp32 colour, uint8_t opacity);
void EventFillLine(const COperationContext& context, CPointList& points, TBpp32 colour, uint8_t opacity);
void EventFillFrame(const COperationContext& context, CPointList& points, TBpp32 colour, uint8_t opacity);

inline bool FillAvailable(const COperationContext&) { return true; }

}  // namespace vuvo
