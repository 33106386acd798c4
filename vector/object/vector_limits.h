// Bounds on what reaches a vector object from outside (files, the clipboard, scripts): counts and sizes
// are checked against these before anything is allocated or traced.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vuvo {

inline constexpr int kVectorMaxObjects = 1024;         // objects of one layer
inline constexpr int64_t kVectorMaxPoints = 1 << 20;   // vertices of a polygon, frame or line; stroke points
inline constexpr int kVectorMaxImageSide = 32760;      // width or height of an object's image

// The number of objects a reader may make for a claimed count: 0 for a negative claim, at most the
// layer's capacity less what it holds already.
int BoundedObjectCount(int64_t claimed, int held);
// Whether a point list of n entries may be taken.
inline bool PointCountAllowed(int64_t n) { return n >= 0 && n <= kVectorMaxPoints; }
// Whether an image of w x h pixels may be held.
inline bool ImageSizeAllowed(int64_t w, int64_t h) {
    return w > 0 && h > 0 && w <= kVectorMaxImageSide && h <= kVectorMaxImageSide;
}

// A coordinate truncated towards zero as geometry stores it, held within +-1e9 (and 0 for not-a-number)
// so that values from documents never overflow an int.
inline int TruncClamp(double v) { return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, -1e9, 1e9)); }

}  // namespace vuvo
