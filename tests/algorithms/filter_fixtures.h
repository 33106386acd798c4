// Small images, comparisons and progress doubles shared by the filter tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "algorithms/filter_frame.h"
#include "platform/clock.h"
#include "tiles/tile/image_tile.h"

namespace vuvo::test {

// An image of the size with every pixel from f(x, y).
template <class Tiled, class F>
void Paint(Tiled& img, int w, int h, F f) {
    ASSERT_TRUE(img.Resize(w, h));
    for (int y = 0; y < h; ++y) {
        typename Tiled::PixelType* row = img.CachePush(0, y, w);
        for (int x = 0; x < w; ++x) row[x] = f(x, y);
        img.CachePop(row, 0, y, w);
    }
}

// A pseudo-random pixel from its position: mixes opaque, partly transparent and empty pixels.
inline TBpp32 Noise32(int x, int y, uint32_t salt = 0) {
    uint32_t v = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ salt * 83492791u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    const uint32_t a = (v >> 24) < 64 ? 0 : ((v >> 24) < 160 ? 255 : (v >> 24));
    return TBpp32{a == 0 ? 0u : (a << 24) | (v & 0xFFFFFFu)};
}
inline TBpp8 Noise8(int x, int y, uint32_t salt = 0) {
    const uint32_t v = Noise32(x, y, salt).c;
    return TBpp8{static_cast<uint8_t>((v >> 24) == 0 ? 0 : v & 0xFF)};
}

// The first differing pixel as text, or "" when both images are the same pixel for pixel.
template <class Tiled>
std::string FirstDifference(const Tiled& a, const Tiled& b) {
    if (a.width != b.width || a.height != b.height) return "sizes differ";
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.PixelGet(x, y).c != b.PixelGet(x, y).c) {
                std::ostringstream out;
                out << "(" << x << ", " << y << "): " << std::hex << uint32_t(a.PixelGet(x, y).c) << " vs "
                    << uint32_t(b.PixelGet(x, y).c);
                return out.str();
            }
    return "";
}

template <class Tiled>
void CopyInto(Tiled& dst, const Tiled& src) {
    ASSERT_TRUE(dst.Copy(src));
}

inline CFilterInfo Frame(int x, int y, int w, int h, CImageTile8* mask = nullptr, int ox = 0, int oy = 0) {
    CFilterInfo info;
    info.area = NRECT(x, y, w, h);
    info.mask = mask;
    info.maskOffsetX = ox;
    info.maskOffsetY = oy;
    return info;
}

// While alive, every progress report reaches the callback (the clock jumps a second per reading), and the
// callback counts reports and answers false from report number stopAt on (0: never).
class ProgressProbe {
public:
    explicit ProgressProbe(int stopAt = 0) {
        calls_ = 0;
        stopAt_ = stopAt;
        SetTickSourceForTesting(&Tick);
    }
    ~ProgressProbe() { SetTickSourceForTesting(nullptr); }
    ProgressProbe(const ProgressProbe&) = delete;
    ProgressProbe& operator=(const ProgressProbe&) = delete;

    static bool Callback(CProgressCallbackInfo) {
        ++calls_;
        return stopAt_ == 0 || calls_ < stopAt_;
    }
    int Calls() const { return calls_; }

private:
    static uint64_t Tick() { return tick_ += 1000; }
    static inline uint64_t tick_ = 1u << 30;
    static inline int calls_ = 0;
    static inline int stopAt_ = 0;
};

// Runs the body with the filters on one worker, then restores the default.
class OneWorker {
public:
    OneWorker() { SetFilterWorkerCount(1); }
    ~OneWorker() { SetFilterWorkerCount(0); }
};

}  // namespace vuvo::test
