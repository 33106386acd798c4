// Selections built from shapes and colours: rectangles and ellipses dragged on the canvas, polygon and
// lasso outlines, the magic wand, and the pixels of the foreground colour. Each is one undo step of the
// selection mask (none when it changes nothing) and does nothing while the edit lock is set.
#pragma once

#include "core/dialog/progress.h"
#include "operations/frame/operation_context.h"
#include "tiles/geometry/vector2.h"

namespace vuvo {

enum TSelectOp : int { kSelectReplace = 0, kSelectAdd = 1, kSelectSubtract = 2 };

// (x, y, w, h): the shape's bounding box on the canvas; (vw, vh): its own size in the turned view frame.
void EventSelectRect(const COperationContext& context, double x, double y, double w, double h, double vw, double vh,
                     int op);
void EventSelectEllipse(const COperationContext& context, double x, double y, double w, double h, double vw,
                        double vh, int op);
// Empties the point list.
void EventSelectPolygon(const COperationContext& context, CPointList& points, int op);
// The 4-connected region of the seed's exact colour on the canvas (wand source 0) or the active layer.
void EventSelectWand(const COperationContext& context, int x, int y, int op, int spread, TProgressCallback progress);
// The pixels of a layer as a selection: alpha of 32-bit layers and folders, density of 8-bit layers, the
// set bits of 1-bit layers; add keeps the larger of the old and the new value. Mode 0 is the only one.
void EventSelectImportLayer(const COperationContext& context, int index, int mode, bool add,
                            TProgressCallback progress);
// Every opaque canvas pixel of the foreground colour.
void EventSelectForeColor(const COperationContext& context);

}  // namespace vuvo
