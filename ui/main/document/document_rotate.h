// Turning the active document: the whole canvas with every layer and selection, or the active layer alone
// by a right angle or by a free angle. One undo step each.
#pragma once

namespace vuvo {

// Canvas turns: 0 right, 1 left, 2 mirror, 3 upside down, 4 half turn.
void Rotate(int code);

// Layer turns: 0 a quarter turn clockwise, 1 counter-clockwise, 2 a half turn.
enum TLayerTurn : int { kLayerTurnRight = 0, kLayerTurnLeft = 1, kLayerTurn180 = 2 };
// The active bitmap layer turns inside its own image (which starts where it started on the canvas) and is
// then fitted round its content. Any other layer kind, a locked layer or an unknown turn is left alone,
// with no undo step.
void RotateLayer(int kind);
// The free angle chosen in the rotation dialog; nothing for 0 degrees or Cancel.
void RotateLayerRad();
// By a given angle in radians (counter-clockwise positive), plain quality, without a dialog.
void RotateLayerRad(double angle);

}  // namespace vuvo
