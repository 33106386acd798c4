// One message of the pen: a proximity change or a packet, as the toolkit's application-wide filter hands it
// on. The tablet reader (input/tablet.h) turns it into pressure and orientation; nothing here knows Qt.
#pragma once

#include <cstdint>

namespace vuvo {

struct TTabletMessage {
    enum class Kind : uint8_t { Proximity, Packet };
    Kind kind = Kind::Packet;
    bool entering = false;             // Proximity: true = enter, false = leave
    double screenX = 0, screenY = 0;   // global position, logical pixels, sub-pixel
    double pressure = 0;               // 0..1 as delivered by the toolkit
    double xTilt = 0, yTilt = 0;       // degrees, -60..60; 0 when the device has none
    double rotation = 0;               // barrel rotation in degrees; 0 when none
    bool eraser = false;               // the eraser end
    uint32_t buttons = 0;              // stylus buttons held
    uint64_t deviceId = 0;             // identity of the pointing device
};

// Whether the application installed a pen service (the GUI does; headless there is none).
bool PenServiceInstalled();
void SetPenServiceInstalled(bool installed);

// While the pen draws with low latency every accepted sample is shown at once: the presenter repaints the
// changed rectangle before it returns instead of leaving it to the next frame. The main window's pen hook
// sets it per message; user-interface thread only.
bool PenPresentImmediate();
void SetPenPresentImmediate(bool immediate);

}  // namespace vuvo
