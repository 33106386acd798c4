// The program's sixty cursors, drawn here: a tool's sign in black on a white halo, with a small badge for
// the variants (add, remove, copy, disabled) so that each reads on any picture.
#pragma once

#include "core/image/image32.h"

namespace vuvo {

inline constexpr int kProgramCursorCount = 60;
// The indexes of the screen's cursor table they take, in ascending order (7 and 59 hold none).
extern const int kProgramCursorIndexes[kProgramCursorCount];

// The picture of the cursor at a table index (32 x 32, straight alpha) and its hot spot; an empty 1 x 1
// picture for an index that holds none.
CImage32 DrawProgramCursor(int index, int* hotX, int* hotY);

// Puts all sixty into the screen's cursor table.
void LoadProgramCursors();

}  // namespace vuvo
