/*
 * Turns pen messages into the reader's public state. Proximity messages change only the proximity
 * flag; packets replace position, pressure and orientation, with non-finite pressure or angles
 * read as 0, and ClearCue drops just the hasPacket mark.
 */
#include "input/tablet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vuvo {
namespace {

double Turn(double fraction) {
    double f = fraction - std::floor(fraction);
    // A tiny negative fraction such as -1e-20 rounds to 1.0 in the subtraction; it becomes 0 to
    // keep the range [0, 1).
    return f >= 1.0 ? 0.0 : f;
}

}  // namespace

bool CTablet::Initialize(HWND, int m, bool hq) {
    mode = m;
    highPrecision = hq;
    pressureMax = kPressureMax;
    open = PenServiceInstalled();
    proximity = false;
    return open;
}

void CTablet::Reset(HWND, int m, bool hq) {
    if (!open) return;
    mode = m;
    highPrecision = hq;
    proximity = false;
}

bool CTablet::OnMessage(const TTabletMessage& m) {
    if (m.kind == TTabletMessage::Kind::Proximity) {
        proximity = m.entering;
        return true;
    }
    // A packet from a pen plugged in after start-up opens the reader.
    open = true;
    x = highPrecision ? m.screenX : std::round(m.screenX);
    y = highPrecision ? m.screenY : std::round(m.screenY);
    pressure = std::isfinite(m.pressure) ? std::clamp(m.pressure, 0.0, 1.0) : 0.0;
    rawPressure = static_cast<int>(std::lround(pressure * kPressureMax));
    // Hover packets count as well: some compositors send no enter event.
    proximity = true;
    constexpr double kDeg = std::numbers::pi / 180.0;
    // Stopping at 89 degrees keeps the tangent finite and the altitude above 0, so the eraser's
    // minus sign is never lost.
    const double xt = std::isfinite(m.xTilt) ? std::clamp(m.xTilt, -89.0, 89.0) : 0.0;
    const double yt = std::isfinite(m.yTilt) ? std::clamp(m.yTilt, -89.0, 89.0) : 0.0;
    const double tx = std::tan(xt * kDeg), ty = std::tan(yt * kDeg);
    // An xTilt of 30 with yTilt 0 gives theta 30 and altitude 60 / 90 = 0.67.
    const double theta = std::atan(std::sqrt(tx * tx + ty * ty)) / kDeg;
    altitude = (90.0 - theta) / 90.0;
    if (m.eraser) altitude = -altitude;
    azimuth = (tx == 0.0 && ty == 0.0) ? 0.0 : Turn(std::atan2(ty, tx) / (2.0 * std::numbers::pi));
    twist = std::isfinite(m.rotation) ? Turn(m.rotation / 360.0) : 0.0;
    hasPacket = true;
    return true;
}

void CTablet::ClearCue() { hasPacket = false; }

}  // namespace vuvo
