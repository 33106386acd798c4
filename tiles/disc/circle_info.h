// The description of a filled, anti-aliased disc (CCircleInfo), the working state one disc fill keeps while
// it walks the rows (CFillLineInfo), and the soft-edge fade table (CDistanceTable).
//
// Coverage is integer work: distances are taken in eighths of a pixel on tiled images (thirty-seconds on
// plain ones), squared in 64 bits so that every radius up to 2000 is exact; pixels the rim crosses are
// sub-sampled on an N x N grid. All floating-point work happens once per fill, in Init and the fade table.
#pragma once

#include <cstdint>

#include "core/blit/blit_clip.h"
#include "core/pixel/pixel.h"

namespace vuvo {

// Radii the disc fills accept: 0 < r <= kCircleMaxRadius.
inline constexpr double kCircleMaxRadius = 2000.0;
// Discs of this radius and more are filled by worker threads in the automatic forms.
inline constexpr double kCircleThreadRadius = 100.0;
// Largest sub-sample grid side used; larger requests are treated as this (nothing finer is visible, and it
// keeps the per-row sample table and the sample arithmetic bounded).
inline constexpr int kCircleMaxSamples = 256;

// What to draw. P is TBpp32, TBpp8 or TBpp1. The fills only read it.
template <class P>
struct CCircleInfo {
    P color{};                // colour, density, or bit (lowest bit) drawn
    uint8_t opacity = 255;    // value at full coverage
    bool maximum = false;     // 8-bit tiles: keep the larger of old and new instead of blending
    bool antialias = true;    // false: a sub-sampled pixel is drawn fully at coverage >= 128, else not at all
    int samples = 5;          // N: sub-sample grid per pixel side
    int sampleStepX = 1;      // steps between sub-sample columns and rows, in 1/N pixel
    int sampleStepY = 1;
    bool compose = true;      // 32-bit tiles: composite onto the destination alpha; plain: PixelSetDA
    bool unite = false;       // 8-bit tiles: union of densities instead of mixing
    bool fade = false;        // value from the Gaussian fade table instead of the opacity
    double fadePower = 1.0;   // fade hardness, used clamped to 1..100
    bool dither = false;      // threshold the value against the brush dither noise

    friend bool operator==(const CCircleInfo&, const CCircleInfo&) = default;
};

// The Gaussian fade of soft brushes.
class CDistanceTable {
public:
    // trunc((5 + r) * 4) entries, each 0..255: entry i is the fade at squared distance i / trunc(4r) of the
    // radius (so entry trunc(4r) is the rim), scaled by opacity. Released with delete[]; null when the
    // count is 0 or less or memory is short.
    static int* CreateFadeTable(double radius, int opacity, double power);
    // Number of entries CreateFadeTable makes for the radius.
    static int FadeTableCount(double radius);
    // The same curve without the opacity: exp(-(d^p)^2 / (2 / 3.7^2)), p clamped to 1..100.
    static double Gauss(double d, double power);
};

// Working state of one disc fill (one per worker in the threaded fills). Init prepares it; the row fields
// are set for each row before the row rasteriser runs. It owns its fade table.
template <class P>
struct CFillLineInfo {
    int cx8 = 0, cy8 = 0;            // centre x 8, truncated
    int rowDx8 = 0, rowDy8 = 0;      // per row: top-left corner of the row's first pixel from the centre, 1/8 px
    int maskX = 0, maskY = 0;        // per row: where the row's first pixel reads the mask
    int64_t radius8Sq = 0;           // trunc(8r)^2
    int64_t innerRadius8Sq = 0;      // trunc(8(r - 2))^2, or 0 for r <= 2
    int samples = 0, sampleStepX = 0, sampleStepY = 0;  // N clamped to 1..kCircleMaxSamples, steps >= 1
    int64_t sampleRadius = 0, sampleRadiusSq = 0;  // trunc(N r) and its square
    int64_t sampleCx = 0, sampleCy = 0;            // trunc(cx N), trunc(cy N)
    bool maximum = false;
    int maximumValue = 0;            // color * opacity / 255 (8-bit)
    bool small = false;              // r <= 3: every pixel is sub-sampled
    P color{};
    int* fadeTable = nullptr;        // owned unless shared (ShareFrom); null without fade
    int fadeScale = 0;               // trunc(4r): the fade index of the rim
    int fadeCount = 0;               // entries of the fade table
    const CCircleInfo<P>* circle = nullptr;
    const TClipFillInfo* clip = nullptr;
    bool sharedFadeTable = false;    // fadeTable belongs to another state

    CFillLineInfo() = default;
    CFillLineInfo(const CFillLineInfo&) = delete;
    CFillLineInfo& operator=(const CFillLineInfo&) = delete;
    ~CFillLineInfo() { FreeFadeTable(); }

    // False when the fade table could not be made (nothing should then be drawn).
    bool Init(const CCircleInfo<P>* circle, const TClipFillInfo* clip, double x, double y, double r);
    // The same state as other, with its own copy of the fade table: the threaded fills make one state
    // with Init and copy it for every further worker instead of computing the table again. False when the
    // copy of the table could not be made.
    bool CopyFrom(const CFillLineInfo& other);
    // The same state as other, reading other's fade table, which must live while this state draws: the
    // workers of a threaded fill only read the table, and one copy per worker cost a stamp an allocation
    // and a copy of up to 8000 entries each.
    void ShareFrom(const CFillLineInfo& other);
    void FreeFadeTable();
    // Sets rowDx8, rowDy8, maskX and maskY for a row of the clipped box.
    void SetRow(int row, int maskOffsetX, int maskOffsetY) {
        rowDx8 = 8 * clip->x - cx8;
        rowDy8 = 8 * row - cy8;
        maskX = clip->x + maskOffsetX;
        maskY = row + maskOffsetY;
    }

private:
    void CopyFields(const CFillLineInfo& other);
};

extern template struct CFillLineInfo<TBpp32>;
extern template struct CFillLineInfo<TBpp8>;
extern template struct CFillLineInfo<TBpp1>;

// The box every disc fill starts from: false for r <= 0, r > 2000 (or not a number), a centre that is not a
// finite number within 2^25 pixels of the origin, or a box wholly outside width x height. Otherwise box is
// (trunc(x - r), trunc(y - r), trunc(2r + 2), the same) clipped to the target.
bool CircleBox(double x, double y, double r, int width, int height, TClipFillInfo* box);

}  // namespace vuvo
