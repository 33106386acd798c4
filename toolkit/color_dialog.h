// The colour chooser. Colours are COLORREF values, 0x00BBGGRR. The 16 custom colours start black and are
// kept for the whole run: what the user adds in one call is offered again by the next.
#pragma once

#include <cstdint>

#include "platform/window_handle.h"

namespace vuvo {

// Shows the chooser owned by owner, starting from colour's low 24 bits. OK writes the chosen colour back
// and answers true; cancelling answers false and leaves colour alone, as does a null colour. The flags
// of the Windows chooser have no counterpart here: the chooser always shows its full form.
bool ColorDialog(HWND owner, uint32_t flags, uint32_t* colour);

}  // namespace vuvo
