/*
 * Converts a balloon's stored sizes into the bounded whole pixels a rendering uses: Pixels runs
 * each size through SizeToPixel, then TruncClamp.
 */
#include "vector/text/text_balloon_data.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/text_backend.h"

namespace vuvo {
namespace {

// Limits the value while it is still a double, since casting an out-of-range double to int is
// undefined. NaN gives 0, an infinity the limit on its side.
int TruncClamp(double v, int lo, int hi) {
    if (!std::isfinite(v)) return v > 0 ? hi : v < 0 ? lo : 0;
    return static_cast<int>(std::clamp(std::trunc(v), static_cast<double>(lo), static_cast<double>(hi)));
}

}  // namespace

std::u16string CTextBalloonData::JoinedText(const std::u16string& separator) const {
    std::u16string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += separator;
        out += lines[i];
    }
    return out;
}

double CTextBalloonData::SizeToPixel(double value, int dpi) const {
    if (unit == kTextUnitPixel) return value;
    // 10 points at 96 dpi are 13.33 pixels, later cut to 13.
    const double px = value / 72.0 * dpi;
    return px > kTextMaxPointPixels ? kTextMaxPointPixels : px;
}

TextBalloonPixels CTextBalloonData::Pixels(int dpi) const {
    TextBalloonPixels p;
    p.charHeight = TruncClamp(SizeToPixel(charSize, dpi), -kTextMaxCellHeight, kTextMaxCellHeight);
    p.charMargin = TruncClamp(SizeToPixel(charMargin, dpi), -kTextMaxMargin, kTextMaxMargin);
    p.lineMargin = TruncClamp(SizeToPixel(lineMargin, dpi), -kTextMaxMargin, kTextMaxMargin);
    p.edge = std::clamp(edgePixel, 0, kTextMaxEdge);
    // Wraps the angle into -pi .. pi, so 3*pi/2 becomes -pi/2.
    p.rotation = std::isfinite(rotRad) ? std::remainder(rotRad, 2.0 * std::numbers::pi) : 0.0;
    return p;
}

}  // namespace vuvo
