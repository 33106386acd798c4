// Disc fills on plain images. These draw small marks for the user interface, so they go pixel by pixel
// through the image's own setters; the tiled fills carry the fast row forms.
#include "tiles/disc/circle_fill_plain.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "tiles/disc/circle_coverage.h"
#include "tiles/disc/circle_dither.h"

namespace vuvo {

namespace {

// Converts the disc to sub-sample units, n to a pixel side. The radius is truncated before it is
// squared: n = 4 and r = 2.6 give 10, then 100.
template <class P>
void InitSampler(CCircleSampler& sampler, const CCircleInfo<P>* info, double x, double y, double r) {
    const int n = std::clamp(info->samples, 1, kCircleMaxSamples);
    const int64_t radius = static_cast<int64_t>(n * r);
    sampler.Init(n, std::max(info->sampleStepX, 1), std::max(info->sampleStepY, 1), static_cast<int64_t>(x * n),
                 static_cast<int64_t>(y * n), radius * radius);
}

// Each pixel passes through the corner test, fade, dither and rim coverage in that order, any of
// which may drop it, and what is left of t is the strength handed to the image's setter.
template <class Image, class P>
bool FillCircleAAPlain(Image* image, double x, double y, double r, const CCircleInfo<P>* info) {
    if (image == nullptr || info == nullptr) return false;
    TClipFillInfo box;
    if (!CircleBox(x, y, r, image->width, image->height, &box)) return false;

    // Everything in 1/32 pixel, squared in 64 bits (a radius of 2000 is 64000 units).
    const int64_t x32 = static_cast<int64_t>(32.0 * x);
    const int64_t y32 = static_cast<int64_t>(32.0 * y);
    const int64_t r32 = static_cast<int64_t>(32.0 * r);
    const int64_t r32Sq = r32 * r32;
    // Shifted by 8 like d2 in the lookup, so the index cannot pass fadeScale. For r = 10 the
    // divisor is 400 and the scale 40; a pixel centre 5 pixels out has d2 = 25600 and reads entry
    // 100 * 40 / 400 = 10.
    const int64_t fadeDivisor = r32Sq >> 8;
    const int64_t fadeScale = static_cast<int64_t>(4.0 * r);
    // A disc this small can cover part of a pixel without reaching any of its corners, so up to
    // radius 3 the test is skipped and every pixel is sampled.
    const bool cornerTest = r > 3.0;

    std::unique_ptr<int[]> fade;
    if (info->fade) {
        fade.reset(CDistanceTable::CreateFadeTable(r, info->opacity, info->fadePower));
        if (!fade) return false;
    }
    CCircleSampler sampler;
    InitSampler(sampler, info, x, y, r);

    for (int py = box.y; py < box.y + box.h; ++py) {
        sampler.SetRow(py);
        const int64_t dy0 = 32 * int64_t{py} - y32;
        const int64_t dy1 = dy0 + 32;
        const int64_t dyc = dy0 + 16;
        for (int px = box.x; px < box.x + box.w; ++px) {
            const int64_t dx0 = 32 * int64_t{px} - x32;
            const int64_t dx1 = dx0 + 32;
            bool allInside = false;
            if (cornerTest) {
                const int inside = (dx0 * dx0 + dy0 * dy0 < r32Sq) + (dx1 * dx1 + dy0 * dy0 < r32Sq) +
                                   (dx0 * dx0 + dy1 * dy1 < r32Sq) + (dx1 * dx1 + dy1 * dy1 < r32Sq);
                if (inside == 0) continue;
                allInside = inside == 4;
            }
            int t = info->opacity;
            if (info->fade) {
                const int64_t dxc = dx0 + 16;
                const int64_t d2 = dxc * dxc + dyc * dyc;
                // Fade is measured at the pixel centre, so a rim pixel whose centre lies outside
                // is dropped even if partly covered. The divisor is 0 below radius 0.5, where a
                // faded disc draws nothing.
                if (d2 >= r32Sq || fadeDivisor == 0) continue;
                t = fade[(d2 >> 8) * fadeScale / fadeDivisor];
                if (t == 0) continue;
            }
            if (info->dither) {
                // Equality draws: t = 64 passes for noise 0 to 64. Passing pixels go to full
                // strength, but rim coverage below can still reduce them.
                if (DitherTableGet(px, py) > t) continue;
                t = 255;
            }
            if (!allInside) {
                int coverage = sampler.Coverage(px);
                if (!info->antialias) {
                    // Without anti-aliasing a rim pixel is all or nothing, decided at about half
                    // coverage.
                    if (coverage < 128) continue;
                    coverage = 255;
                }
                // Integer division rounds down: t = 200 at coverage 128 becomes 100.
                t = t * coverage / 255;
            }
            if (info->compose)
                image->PixelSetDA(px, py, info->color, static_cast<unsigned char>(t));
            else
                image->PixelSetPA(px, py, info->color, static_cast<unsigned char>(t));
        }
    }
    return true;
}

}  // namespace

bool FillCircleAA(CImage32* image, double x, double y, double r, const CCircleInfo<TBpp32>* info) {
    return FillCircleAAPlain(image, x, y, r, info);
}

bool FillCircleAA(CImage8* image, double x, double y, double r, const CCircleInfo<TBpp8>* info) {
    return FillCircleAAPlain(image, x, y, r, info);
}

// One-bit pixels are either set or left alone, so opacity, dither and compose play no part in the
// loop. Distances are in eighths of a pixel, taken from the row state of CFillLineInfo.
bool FillCircle1(CImage1* image, double x, double y, double r, const CCircleInfo<TBpp1>* info) {
    if (image == nullptr || info == nullptr) return false;
    TClipFillInfo box;
    if (!CircleBox(x, y, r, image->width, image->height, &box)) return false;
    CCircleInfo<TBpp1> plain = *info;
    // Fade is switched off on a copy, leaving the caller's description untouched.
    plain.fade = false;
    CFillLineInfo<TBpp1> line;
    line.Init(&plain, &box, x, y, r);
    CCircleSampler sampler;
    // Takes its values from line, so line.Init has to run first.
    sampler.Init(line.samples, line.sampleStepX, line.sampleStepY, line.sampleCx, line.sampleCy,
                 line.sampleRadiusSq);
    const int64_t rSq = line.radius8Sq;
    for (int py = box.y; py < box.y + box.h; ++py) {
        // Must come before rowDy8 and rowDx8 are read for this row.
        line.SetRow(py, 0, 0);
        sampler.SetRow(py);
        const int64_t dy0 = line.rowDy8;
        const int64_t dy1 = dy0 + 8;
        for (int px = box.x; px < box.x + box.w; ++px) {
            const int64_t dx0 = line.rowDx8 + 8 * int64_t{px - box.x};
            const int64_t dx1 = dx0 + 8;
            bool sample = line.small;
            // A pixel whose top left corner is within the inner radius is set at once, without
            // testing its corners or sampling.
            if (!line.small && dx0 * dx0 + dy0 * dy0 >= line.innerRadius8Sq) {
                const int inside = (dx0 * dx0 + dy0 * dy0 < rSq) + (dx1 * dx1 + dy0 * dy0 < rSq) +
                                   (dx0 * dx0 + dy1 * dy1 < rSq) + (dx1 * dx1 + dy1 * dy1 < rSq);
                if (inside == 0) continue;
                // Only pixels with one to three corners inside need sampling; four corners inside
                // means the pixel is full.
                sample = inside != 4;
            }
            if (sample && sampler.Coverage(px) < 128) continue;
            image->PixelSet(px, py, plain.color);
        }
    }
    return true;
}

}  // namespace vuvo
