// Comic panel division: frame rectangles and frame polygons of a vector layer, or frame materials of a
// raster layer, cut into smaller panels separated by the panel margin. Each division is one step of the
// history recording the whole layer; the edit lock makes every one return at once.
//
// Margins come from the application settings, the frame division tool's own values (each in its unit,
// pixels or millimetres at the document's resolution) or the panel division dialog. A division that would
// need more room than the object list (1024) or the material list (1024) has is refused before anything
// is cut; a line division leaves whole the frames it has no room for.
#pragma once

#include "operations/frame/operation_context.h"

namespace vuvo {

// The first frame rectangle of the active vector layer containing the canvas point; *index its list
// position, -1 and false when there is none.
bool CanEventDivFrameRect(const COperationContext& context, int x, int y, int* index);

// Cuts the frame rectangle under the point in two: horizontal true an upper and a lower panel (the vertical
// gap between them), false a left and a right one. Refused when a part would not stay larger than twice
// the frame's line width.
void EventDivFrameRect(const COperationContext& context, int x, int y, bool horizontal);

// Rows and columns of equal cells: on a vector layer the frame rectangle under the point with the given
// margins (unit 0 millimetres, otherwise pixels); on a raster layer the current frame-rectangle material
// with the tool's margins.
void EventDivFrameRectN(const COperationContext& context, int x, int y, int rows, int columns, int marginX,
                        int marginY, int unit);
void EventDivFrameRectN_Vector(const COperationContext& context, int x, int y, int rows, int columns, int marginX,
                               int marginY, int unit);
void EventDivFrameRectN_Layer(const COperationContext& context, int rows, int columns);

// Cuts every frame that the line from (x0, y0) to (x1, y1) crosses exactly twice. noMargin: vector pieces
// meet along the cut.
void EventDivFrame(const COperationContext& context, int x0, int y0, int x1, int y1, bool noMargin);
void EventDivFrameVector(const COperationContext& context, int x0, int y0, int x1, int y1, bool noMargin);
void EventDivFrameLayer(const COperationContext& context, int x0, int y0, int x1, int y1);

}  // namespace vuvo
