// TScreen: the screen as the windows see it. Its cursor table maps an index to a cursor: the standard
// cursors (crArrow, crCross, crIBeam, crHourGlass, crNo, crHandPoint, crDrag...) at negative indexes, the
// program's own from 1 up; indexes 5 to 66 hold placeholders until the program puts its cursors there.
// Controls show a cursor by index (TControl::SetCursor). The wait cursor is BeginWaitCursor and
// EndWaitCursor of core/dialog/message_pump.h.
//
// System metrics are fixed where they describe window decoration (the toolkit counts frames with fixed
// sizes, toolkit/form.h) and read from the primary screen where they describe its size.
#pragma once

#include <vector>

#include "core/geometry/rect.h"
#include "core/pixel/pixel.h"
#include "platform/window_handle.h"
#include "toolkit/types.h"

namespace vuvo {

// The GetSystemMetrics indexes the windows ask for.
enum TSystemMetric {
    SM_CXSCREEN = 0,
    SM_CYSCREEN = 1,
    SM_CYCAPTION = 4,
    SM_CXBORDER = 5,
    SM_CYBORDER = 6,
    SM_CYMENU = 15,
    SM_CXFULLSCREEN = 16,
    SM_CYFULLSCREEN = 17,
    SM_CXFRAME = 32,
    SM_CYFRAME = 33,
    SM_XVIRTUALSCREEN = 76,
    SM_YVIRTUALSCREEN = 77,
    SM_CXVIRTUALSCREEN = 78,
    SM_CYVIRTUALSCREEN = 79,
};

// 0 for an index the toolkit does not know.
int GetSystemMetrics(int index);
// The style's face colour (clBtnFace) as an opaque pixel, for a form that paints its whole surface.
TBpp32 FaceColourPixel();

class TScreen {
public:
    // The cursor at index; null when the table has none there.
    HCURSOR Cursors(TCursor index) const;
    // Puts a cursor of the table (another index's) at index; null takes the entry out.
    void SetCursors(TCursor index, HCURSOR cursor);
    int Width() const;
    int Height() const;
    // The primary screen's logical resolution (96 where no screen is known).
    int PixelsPerInch() const;
    // The rectangles of the monitors, in virtual-desktop pixels, the primary first.
    std::vector<NRECT> Monitors() const;
    NRECT DesktopRect() const;
    int DesktopHeight() const { return DesktopRect().h; }
};

extern TScreen* const Screen;

// The pointer.
class TMouse {
public:
    // Where the pointer is, in screen pixels.
    TPoint CursorPos() const;
};

extern TMouse* const Mouse;

}  // namespace vuvo
