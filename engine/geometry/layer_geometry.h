// Where a layer's image lies on the canvas and how large it is: whole-pixel moves that re-fit the image
// around its content and the canvas, the drag offset of the move tool, the turn of selected vector objects
// during a drag, scaling, cropping or extending to a new canvas rectangle, and turning by any angle; with the
// bookkeeping every size change ends with.
//
// After LayerMove a bitmap layer's image covers the whole canvas and all of its content, at offsets that are
// multiples of 128 and not positive. The three tiled images of a layer keep one size (the two its kind does
// not use stay empty).
//
// None of these records undo: the caller pushes its record first.
#pragma once

#include "core/dialog/progress.h"
#include "core/geometry/rect.h"

namespace vuvo {

class CDidudLayer;

// The drag offset; while Shift is held the smaller component of the drag reads as 0 (equal ones both show).
double LayerMovingX(const CDidudLayer& layer);
double LayerMovingY(const CDidudLayer& layer);
void LayerSetMoving(CDidudLayer* layer, double x, double y);
void LayerAddMoving(CDidudLayer* layer, double dx, double dy);

// Vector layers: the mean centre of the selected rotatable objects; answers how many there are (x, y are 0
// when none).
int LayerVectorCenter(const CDidudLayer& layer, double* x, double* y);
// Vector layers: turns the selected objects by angle (radians) about (cx, cy).
void LayerAddRoting(CDidudLayer* layer, double angle, double cx, double cy);

// Both offsets are multiples of 128.
bool LayerIsOffsetAligned(const CDidudLayer& layer);

// Moves a bitmap layer's content by whole pixels and re-fits its image (an empty layer becomes canvas-sized
// at offset 0, without a refresh); a text layer moves its text; vector and folder layers stay. False when an
// image could not be allocated: the layer is then damaged, so a caller that must not lose it moves a copy.
bool LayerMove(CDidudLayer* layer, int dx, int dy);
// Where the layer's image lies on the canvas: its offset and size.
NRECT LayerPlacement(const CDidudLayer& layer);
// Puts a bitmap layer's content, moved by (dx, dy), into an image of the placement's size at its offset,
// every pixel landing where the move takes it on the canvas (content outside the placement is dropped);
// other kinds stay. The same as LayerMove by (dx, dy) and then placing, in one pass. Undo uses it to give
// a moved layer back the image it had. False for a placement of no size or an image that could not be
// allocated: the layer is then damaged, so a caller that must not lose it places a copy.
bool LayerPlace(CDidudLayer* layer, const NRECT& placement, int dx = 0, int dy = 0);
// Layer turns: 0 a quarter turn clockwise, 1 counter-clockwise, 2 a half turn.
enum TLayerTurn : int { kLayerTurnRight = 0, kLayerTurnLeft = 1, kLayerTurn180 = 2 };
// Turns a bitmap layer inside its own image: the turned image starts where the old one started on the
// canvas, a quarter turn swaps its sides, and the re-fit of LayerMove then grows it over the canvas without
// moving the content. The image turned is the one the last quarter turn left (turnFrame) while the content
// lies inside it, else the layer's whole image, so a turn and its opposite give the layer back as it was.
// Other kinds and unknown turns stay. False when an image could not be allocated.
bool LayerTurn(CDidudLayer* layer, int turn, TProgressCallback progress);
// Re-fits the layer (LayerMove by 0, then a refresh) unless its image is exactly w x h at offset 0.
void LayerAdjustSize(CDidudLayer* layer, int w, int h);
// After the layer's image got a new size: the stored size (a folder's is the canvas), the watercolour and
// effect images, the mipmap chain of its kind, the screen of an 8-bit layer, the thumbnails, and a refresh.
// False when one of those images could not be allocated.
bool LayerAfterResize(CDidudLayer* layer, int w, int h);

// Scales the layer by (sx, sy): exact, the image takes the scaled size; otherwise it never shrinks (the
// scaled content lies in its top-left corner). Offsets, text position, vector objects and materials scale
// too.
void LayerResample(CDidudLayer* layer, double sx, double sy, bool exact, TProgressCallback progress);
// Scales the vector objects (the selected ones only when asked); inPlace keeps each object's corner.
void LayerResampleVector(CDidudLayer* layer, double sx, double sy, bool selectedOnly, bool inPlace);
// Crops or extends the layer to a new canvas rectangle r given in old canvas coordinates.
void LayerTrim(CDidudLayer* layer, const NRECT& r);
// Turns the layer's bitmap by angle (radians) about its centre, keeping it centred where it was; smoothing
// is off for exact quarter and half turns. Vector layers stay as they are.
void LayerRotate(CDidudLayer* layer, double angle, bool smooth, TProgressCallback progress);

}  // namespace vuvo
