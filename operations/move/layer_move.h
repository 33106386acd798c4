// Committing what the move tool, the object window and the anchor drag did on screen: whole layers moved by
// their drag offset (one layer, or the layers of a folder or link group together), vector objects moved,
// turned or centred, and a selected part moved or copied through the floating selection. While the user
// drags only offsets and angles pile up; each commit turns them into one undo step and clears them.
//
// None of these tests the edit lock. Each answers the update flags, or 0 when it recorded nothing.
#pragma once

#include "operations/frame/operation_context.h"

namespace vuvo {

class CDidudViewFloating;

// The flags of a committed move.
inline constexpr int kMoveFlags = 0x123;

// A drag offset as the whole-pixel step it commits: floor(v + 0.5).
int MoveStep(double v);

// Commits the drag offsets of the layers, then clears every layer's offset whatever happened.
int EventLayerMove(const COperationContext& context, bool snap);
// The commit alone.
int EventLayerMoveMove(const COperationContext& context, bool snap);
// Clears every layer's drag offset; records nothing.
void EventLayerMoveReset(const COperationContext& context);
// Stamps the floating selection's lifted pixels at its move offset (cut or copy) into the active layer.
int EventLayerMovePart(const COperationContext& context, CDidudViewFloating* floating);
// Records the turn of the selected objects about (cx, cy) that the drag already applied.
int EventLayerRotate(const COperationContext& context, double cx, double cy);
// Moves the selected objects so that the mean centre of their bounds lies on the canvas centre.
int EventLayerCenter(const COperationContext& context);

}  // namespace vuvo
