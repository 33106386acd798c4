// The ramp values of the gradient fill, computed a row at a time.
#include "tiles/draw/gradient.h"

#include <cmath>

namespace vuvo {

namespace {

// Low byte of w, running back down on every odd period of 256.
inline unsigned char Mirror(int64_t w) {
    const int64_t g = w < 0 ? -w : w;
    const int low = static_cast<int>(g & 255);
    return static_cast<unsigned char>(((g >> 8) & 1) == 0 ? low : 255 - low);
}

}  // namespace

bool CGradValue::Set(int x0, int y0, int x1, int y1, TGradationType type, TGradationWrap wrap) {
    const int64_t dx = static_cast<int64_t>(x1) - x0;
    const int64_t dy = static_cast<int64_t>(y1) - y0;
    if (dx == 0 && dy == 0) return false;
    const auto adx = static_cast<uint64_t>(dx < 0 ? -dx : dx);
    const auto ady = static_cast<uint64_t>(dy < 0 ? -dy : dy);
    len2_ = static_cast<unsigned __int128>(adx) * adx + static_cast<unsigned __int128>(ady) * ady;
    type_ = type;
    wrap_ = wrap;
    x0_ = x0;
    y0_ = y0;
    len_ = std::sqrt(static_cast<double>(len2_));
    // The steps move F by 65536 per full length along the line, truncated toward zero: a length of 255
    // steps 257 per column, so F >> 8 is 255 at the second point and 257 one pixel past it.
    const double theta = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    cs_ = static_cast<int64_t>(c / len_ * 65536.0);
    rs_ = static_cast<int64_t>(s / len_ * 65536.0);
    o_ = static_cast<int64_t>((-c * x0 - s * y0) / len_ * 65536.0);
    return true;
}

void CGradValue::Row(int x, int y, int count, unsigned char* out) const {
    switch (type_) {
        case kGradationLinear:
            LinearRow(x, y, count, out);
            return;
        case kGradationCircle:
        case kGradationCircle2:
            CircleRow(x, y, count, out);
            if (type_ == kGradationCircle2) {
                for (int i = 0; i < count; ++i) out[i] = static_cast<unsigned char>(255 - out[i]);
            }
            return;
    }
    for (int i = 0; i < count; ++i) out[i] = 0;
}

void CGradValue::LinearRow(int x, int y, int count, unsigned char* out) const {
    int64_t f = static_cast<int64_t>(x) * cs_ + static_cast<int64_t>(y) * rs_ + o_;
    switch (wrap_) {
        case kGradationRepeat:
            for (int i = 0; i < count; ++i, f += cs_) out[i] = static_cast<unsigned char>((f >> 8) & 255);
            return;
        case kGradationMirror:
            for (int i = 0; i < count; ++i, f += cs_) out[i] = Mirror(f >> 8);
            return;
        default:
            for (int i = 0; i < count; ++i, f += cs_) {
                const int64_t v = f >> 8;
                out[i] = static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
            }
            return;
    }
}

void CGradValue::CircleRow(int x, int y, int count, unsigned char* out) const {
    const int64_t ry = static_cast<int64_t>(y) - y0_;
    int64_t rx = static_cast<int64_t>(x) - x0_;
    if (wrap_ == kGradationRepeat || wrap_ == kGradationMirror) {
        // In doubles: exact while d^2 < 2^53, and never out of range beyond.
        const double ry2 = static_cast<double>(ry) * static_cast<double>(ry);
        for (int i = 0; i < count; ++i, ++rx) {
            const double d = std::sqrt(static_cast<double>(rx) * static_cast<double>(rx) + ry2);
            const auto w = static_cast<int64_t>(d * 255.0 / len_);
            out[i] = wrap_ == kGradationRepeat ? static_cast<unsigned char>(w & 255) : Mirror(w);
        }
        return;
    }
    // Squared distances of int positions need up to 65 bits.
    using U128 = unsigned __int128;
    const auto ay = static_cast<uint64_t>(ry < 0 ? -ry : ry);
    const U128 ry2 = static_cast<U128>(ay) * ay;
    const bool narrow = len2_ <= static_cast<U128>(UINT64_MAX / 255);
    for (int i = 0; i < count; ++i, ++rx) {
        const auto ax = static_cast<uint64_t>(rx < 0 ? -rx : rx);
        const U128 d2 = static_cast<U128>(ax) * ax + ry2;
        if (d2 >= len2_) {
            out[i] = 255;
        } else if (narrow) {
            out[i] = static_cast<unsigned char>(255 * static_cast<uint64_t>(d2) / static_cast<uint64_t>(len2_));
        } else {
            out[i] = static_cast<unsigned char>(255 * d2 / len2_);
        }
    }
}

}  // namespace vuvo
