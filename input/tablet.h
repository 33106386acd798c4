// CTablet: the pen reader. It takes the pen messages the toolkit forwards (platform/pen.h) and keeps the
// last packet's position, pressure and orientation and whether the pen is near the tablet.
#pragma once

#include <cstdint>

#include "platform/pen.h"
#include "platform/window_handle.h"

namespace vuvo {

class CTablet {
public:
    static constexpr int kPressureMax = 1024;

    // Opens the reader when a pen service is installed; stores mode and precision. True when open.
    bool Initialize(HWND window, int mode, bool highPrecision);
    // When open: mode and precision again, the pen taken as away.
    void Reset(HWND window, int mode, bool highPrecision);
    // True when the message was the reader's (every pen message is).
    bool OnMessage(const TTabletMessage& m);
    // Nothing is queued; forgets the last packet only.
    void ClearCue();

    bool open = false;
    bool proximity = false;
    double x = 0.0, y = 0.0;
    int rawPressure = 0;
    int pressureMax = kPressureMax;
    double pressure = 0.0;
    double azimuth = 0.0;   // fraction of a full turn, [0, 1)
    double altitude = 1.0;  // 1 upright .. 0 flat; negative for the eraser end
    double twist = 0.0;     // fraction of a full turn, [0, 1)
    int mode = 0;
    bool highPrecision = true;
    bool hasPacket = false;
};

}  // namespace vuvo
