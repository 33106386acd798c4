// Turning the active document: the whole canvas with every layer and selection, or the active layer alone
// by a right angle or by a free angle. One undo step each.
#pragma once

#include "engine/geometry/layer_geometry.h"

namespace vuvo {

// Canvas turns: 0 right, 1 left, 2 mirror, 3 upside down, 4 half turn.
void Rotate(int code);

// Layer turns (TLayerTurn): the active bitmap layer turns by LayerTurn. Any other layer kind, a locked
// layer or an unknown turn is left alone, with no undo step.
void RotateLayer(int kind);
// The free angle chosen in the rotation dialog; nothing for 0 degrees or Cancel.
void RotateLayerRad();
// By a given angle in radians (counter-clockwise positive), plain quality, without a dialog.
void RotateLayerRad(double angle);

}  // namespace vuvo
