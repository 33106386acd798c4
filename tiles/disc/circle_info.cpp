// The fade table, the per-fill working state and the box of the disc fills.
#include "tiles/disc/circle_info.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace vuvo {

namespace {

// 2 / 3.7^2: at the rim (squared distance 1) about 0.1 % of the value is left.
constexpr double kFadeDivisor = 0.14609203798392983;

// Holds the power to 1..100 for both the table and Gauss, so that they follow the same curve.
double ClampPower(double power) {
    if (!(power >= 1.0)) return 1.0;  // also a power that is not a number
    return power > 100.0 ? 100.0 : power;
}

// Centres farther out than this cannot touch any image, and keep every 1/32-pixel coordinate in an int.
constexpr double kMaxCentre = 33554432.0;  // 2^25

}  // namespace

// Four entries per pixel of radius plus 20: radius 10 gives 60. Entries are spaced by squared
// distance, so the rim falls on entry 40 and the rest lie beyond it.
int CDistanceTable::FadeTableCount(double radius) {
    const double count = std::trunc((5.0 + radius) * 4.0);
    // Written as a negation so that a radius that is not a number also gives 0; the cap below
    // keeps the cast within int.
    if (!(count > 0.0)) return 0;
    return count > 1e9 ? 1000000000 : static_cast<int>(count);
}

// The caller owns the returned array and frees it with delete[]. Null means an empty table or a
// failed allocation.
int* CDistanceTable::CreateFadeTable(double radius, int opacity, double power) {
    const int count = FadeTableCount(radius);
    if (count <= 0) return nullptr;
    int* table = new (std::nothrow) int[static_cast<size_t>(count)];
    if (table == nullptr) return nullptr;
    // A brush stamps disc after disc of one radius: the last table of this thread is copied instead of
    // computed again (an exp per entry is a third of a radius-10 stamp). The copy is the same table.
    struct TLast {
        double radius = -1.0, power = 0.0;
        int opacity = -1;
        std::vector<int> table;
    };
    thread_local TLast last;
    // The power is compared as passed, before clamping: 0.5 and 1 give equal tables but do not
    // reuse each other's, and a power that is not a number is computed afresh each time.
    if (last.radius == radius && last.opacity == opacity && last.power == power &&
        last.table.size() == static_cast<size_t>(count)) {
        std::copy(last.table.begin(), last.table.end(), table);
        return table;
    }
    const double s = std::trunc(4.0 * radius);
    // At least 1, so a tiny radius does not divide by zero.
    const double scale = s > 1.0 ? s : 1.0;
    const double p = ClampPower(power);
    for (int i = 0; i < count; ++i) {
        // Entry i stands for the squared distance i / scale, in radii. For radius 10, opacity 255
        // and power 1, entry 10 has d = 0.5 and g = 0.1806, stored as 46. With power 2, d becomes
        // 0.25 and the entry 166: higher powers keep the middle fuller.
        double d = std::sqrt(i / scale);
        if (p != 1.0) d = std::pow(d, p);
        const double g = std::exp(-(d * d) / kFadeDivisor);
        const double v = std::trunc(g * opacity / 255.0 * 255.0);
        table[i] = v <= 0.0 ? 0 : (v >= 255.0 ? 255 : static_cast<int>(v));
    }
    // Kept only while small; a failed copy just leaves the cache empty.
    last.radius = -1.0;
    if (count <= 1 << 16) {
        try {
            last.table.assign(table, table + count);
            // The key is written only after assign has succeeded; set earlier, it could match a
            // table that was never stored.
            last.radius = radius;
            last.opacity = opacity;
            last.power = power;
        } catch (const std::bad_alloc&) {
            last.table.clear();
        }
    }
    return table;
}

// The table's curve for a single distance d, given as a fraction of the radius, without opacity or
// rounding.
double CDistanceTable::Gauss(double d, double power) {
    const double dp = std::pow(d, ClampPower(power));
    return std::exp(-(dp * dp) / kFadeDivisor);
}

// A shared table belongs to another state, so it is only let go, not deleted. The cleared fields
// make a second call harmless.
template <class P>
void CFillLineInfo<P>::FreeFadeTable() {
    if (!sharedFadeTable) delete[] fadeTable;
    sharedFadeTable = false;
    fadeTable = nullptr;
    fadeCount = 0;
}

// Prepares the state for one disc and may be called again for the next. It keeps the pointers c
// and box, which must outlive its use; false means that the fade table could not be made.
template <class P>
bool CFillLineInfo<P>::Init(const CCircleInfo<P>* c, const TClipFillInfo* box, double x, double y, double r) {
    circle = c;
    clip = box;
    // Whole eighths of a pixel, cut toward zero: 10.3 becomes 82. CircleBox limits centres to
    // 2^25, so the product fits an int.
    cx8 = static_cast<int>(8.0 * x);
    cy8 = static_cast<int>(8.0 * y);
    const int64_t r8 = static_cast<int64_t>(8.0 * r);
    radius8Sq = r8 * r8;
    // Two pixels inside the rim, or 0 for radii up to 2. Radius 10 gives 80 and 64 eighths,
    // squared to 6400 and 4096.
    const int64_t inner8 = r - 2.0 > 0.0 ? static_cast<int64_t>(8.0 * (r - 2.0)) : 0;
    innerRadius8Sq = inner8 * inner8;
    samples = std::clamp(c->samples, 1, kCircleMaxSamples);
    sampleStepX = std::max(c->sampleStepX, 1);
    sampleStepY = std::max(c->sampleStepY, 1);
    // The sample fields count in sub-samples: radius 2.5 with 4 samples per pixel gives 10.
    sampleRadius = static_cast<int64_t>(samples * r);
    sampleRadiusSq = sampleRadius * sampleRadius;
    sampleCx = static_cast<int64_t>(x * samples);
    sampleCy = static_cast<int64_t>(y * samples);
    maximum = c->maximum;
    // For one-byte pixels the colour is scaled by the opacity once per disc: 200 at opacity 128
    // gives 100.
    if constexpr (sizeof(P) == 1)
        maximumValue = static_cast<int>(c->color.c) * c->opacity / 255;
    else
        maximumValue = 0;
    small = r <= 3.0;
    color = c->color;
    fadeScale = static_cast<int>(4.0 * r);
    FreeFadeTable();
    if (c->fade) {
        fadeTable = CDistanceTable::CreateFadeTable(r, c->opacity, c->fadePower);
        if (fadeTable == nullptr) return false;
        fadeCount = CDistanceTable::FadeTableCount(r);
    }
    return true;
}

// Gives this state a fade table of its own, while circle and clip still point to the same objects.
// o must be a different object, since this table is freed before o's is read. On failure the
// remaining fields keep their old values.
template <class P>
bool CFillLineInfo<P>::CopyFrom(const CFillLineInfo& o) {
    FreeFadeTable();
    if (o.fadeTable != nullptr) {
        fadeTable = new (std::nothrow) int[static_cast<size_t>(o.fadeCount)];
        if (fadeTable == nullptr) return false;
        std::copy(o.fadeTable, o.fadeTable + o.fadeCount, fadeTable);
    }
    fadeCount = o.fadeCount;
    CopyFields(o);
    return true;
}

// Borrows o's table without allocating, so it cannot fail, but o must keep the table while this
// state draws. A band worker's pointer may outlive its disc; the next call drops it without
// reading or deleting it.
template <class P>
void CFillLineInfo<P>::ShareFrom(const CFillLineInfo& o) {
    FreeFadeTable();
    fadeTable = o.fadeTable;
    sharedFadeTable = o.fadeTable != nullptr;
    fadeCount = o.fadeCount;
    CopyFields(o);
}

// Leaves out the table, its count and the shared flag, whose ownership the two callers settle
// differently. A new field must be added here too, or the band workers would not receive it.
template <class P>
void CFillLineInfo<P>::CopyFields(const CFillLineInfo& o) {
    cx8 = o.cx8;
    cy8 = o.cy8;
    rowDx8 = o.rowDx8;
    rowDy8 = o.rowDy8;
    maskX = o.maskX;
    maskY = o.maskY;
    radius8Sq = o.radius8Sq;
    innerRadius8Sq = o.innerRadius8Sq;
    samples = o.samples;
    sampleStepX = o.sampleStepX;
    sampleStepY = o.sampleStepY;
    sampleRadius = o.sampleRadius;
    sampleRadiusSq = o.sampleRadiusSq;
    sampleCx = o.sampleCx;
    sampleCy = o.sampleCy;
    maximum = o.maximum;
    maximumValue = o.maximumValue;
    small = o.small;
    color = o.color;
    fadeScale = o.fadeScale;
    circle = o.circle;
    clip = o.clip;
}

// The member templates are defined in this source file, so each pixel type used elsewhere needs
// its instantiation here.
template struct CFillLineInfo<TBpp32>;
template struct CFillLineInfo<TBpp8>;
template struct CFillLineInfo<TBpp1>;

// The early refusals leave box untouched; after them it holds the disc's box, clipped to the
// image.
bool CircleBox(double x, double y, double r, int width, int height, TClipFillInfo* box) {
    // The negated tests here and below also refuse values that are not numbers.
    if (!(r > 0.0 && r <= kCircleMaxRadius)) return false;
    if (!(std::fabs(x) <= kMaxCentre && std::fabs(y) <= kMaxCentre)) return false;
    box->x = static_cast<int>(x - r);
    box->y = static_cast<int>(y - r);
    // The 2 extra pixels make up for cutting both the corner and the size to whole pixels. For x =
    // 10.5 and r = 3 the box covers columns 7 to 14, the disc 7.5 to 13.5.
    box->w = box->h = static_cast<int>(2.0 * r + 2.0);
    const TClipSize size{width, height};
    return ClipFillInfo(&size, box);
}

}  // namespace vuvo
