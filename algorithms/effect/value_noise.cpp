/*
 * Computes a noise field in floats and paints it through a 256-entry colour ramp. ValueNoiseT,
 * shared by the 32-bit and 8-bit entry points, draws one random grid per octave, sums smooth
 * samples of the grids for each pixel, and then maps the sums to colours. The grids are filled
 * before any worker starts, so the random sequence does not depend on how bands are scheduled. The
 * extremes of all bands must be merged before painting, because they set the scale. The failures
 * answered with false come before the image is touched.
 */
#include "algorithms/effect/value_noise.h"

#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <vector>

#include "algorithms/filter_detail.h"
#include "core/image/image8.h"
#include "core/image/resample.h"
#include "platform/random.h"

namespace vuvo {

namespace {


// Entry 0 is the background and entry 255 the foreground. With f = 200, b = 100 and j = 51 a
// channel is (25500 + 5100) / 255 = 120. The sum equals b * (255 - j) + j * f, so it cannot go
// negative when the foreground is darker.
TBpp32 RampEntry(TBpp32 fg, TBpp32 bg, int j) {
    auto ch = [&](int f, int b) { return (b * 255 + j * (f - b)) / 255; };
    return MakeBpp32(255, ch(fg.R(), bg.R()), ch(fg.G(), bg.G()), ch(fg.B(), bg.B()));
}
TBpp8 RampEntry(TBpp8 fg, TBpp8 bg, int j) { return TBpp8{static_cast<uint8_t>((bg.c * 255 + j * (fg.c - bg.c)) / 255)}; }

template <class Tiled>
bool ValueNoiseT(const CFilterInfo* info, Tiled* image, typename Tiled::PixelType fg, typename Tiled::PixelType bg,
                 const CValueNoiseInfo* vn) {
    using P = typename Tiled::PixelType;
    const int w = info->area.w, h = info->area.h, x0 = info->area.x, y0 = info->area.y;
    if (w <= 0 || h <= 0) return true;
    // c becomes the smallest power of two not below the longer side, and e its exponent plus one,
    // which caps the octaves. A 1000 x 600 area gives c = 1024 and e = 11.
    int64_t c = 1;
    int e = 1;
    while (c < std::max(w, h)) c <<= 1, ++e;
    const int octaves = std::max(0, std::min(vn->octaves, e));
    // Up to c = 512 the first grid is 2 x 2; beyond that it grows with the area, so the coarsest
    // features do not stretch with it. For c = 1024, l0 is 1024 / 512 = 2 and the first grid is 4
    // x 4.
    const int64_t l0 = std::max<int64_t>(c / CValueNoiseInfo::GetTileSize(static_cast<int>(std::min<int64_t>(c, 1 << 30))), 1);

    std::unique_ptr<float[]> sums(new (std::nothrow) float[static_cast<size_t>(w) * h]);
    if (!sums) return false;
    CRandom rnd(static_cast<uint32_t>(vn->seed));
    std::vector<std::unique_ptr<CImage8>> grids;
    std::vector<int64_t> steps;
    for (int i = 0; i < octaves; ++i) {
        const int64_t l = l0 << i;
        auto grid = std::make_unique<CImage8>();
        if (2 * l > (1 << 16) || !grid->Resize(static_cast<int>(2 * l), static_cast<int>(2 * l))) return false;
        // The order of octaves, rows and columns decides which random number lands where; changing
        // it changes the picture a seed gives.
        for (int y = 0; y < 2 * l; ++y)
            for (int x = 0; x < 2 * l; ++x) grid->PixelSetNC(x, y, TBpp8{static_cast<uint8_t>(rnd.Next() % 255)});
        // A 16.16 step that spreads the 2 * l - 1 grid intervals over c pixels. With l = 2 and c =
        // 1024 it is 192, so pixel 999 samples at 191808 / 65536, about 2.93, short of the last
        // node, 3.
        steps.push_back(((2 * l - 1) * 65536) / c);
        grids.push_back(std::move(grid));
        CallbackStep(info->callback, i, octaves);
    }
    CEaseFunction ease;
    for (int j = 0; j < 256; ++j)
        ease.table[j] = static_cast<int>((1.0f - static_cast<float>(std::cos(j / 255.0 * std::numbers::pi))) * 0.5f *
                                             255.0f + 0.5f);

    // The sums, rows on the workers; each band keeps its own extremes.
    const int bands = (h + 127) / 128;
    // Start values that the first sum replaces.
    std::vector<float> lows(bands, 99999.0f), highs(bands, -99999.0f);
    filter_detail::CFilterRun run(info->callback, false);
    std::atomic<int> done{0};
    filter_detail::RunBands(bands, nullptr, [&](int b, int worker) {
        for (int j = b * 128; j < std::min(h, (b + 1) * 128); ++j) {
            float* row = &sums[static_cast<size_t>(j) * w];
            for (int i = 0; i < w; ++i) {
                float sum = 0.0f, amplitude = 1.0f;
                for (int o = 0; o < octaves; ++o) {
                    TBpp8 s{0};
                    const int u = static_cast<int>(i * steps[o]), v = static_cast<int>(j * steps[o]);
                    if (vn->bicubic)
                        PixelGetBC(grids[o].get(), u, v, &s, true);
                    else
                        PixelGetBL(grids[o].get(), u, v, &s, &ease, true);
                    sum += (static_cast<float>(s.c) - 128.0f) * amplitude;
                    amplitude *= vn->persistence;
                }
                row[i] = sum;
                lows[b] = std::min(lows[b], sum);
                highs[b] = std::max(highs[b], sum);
            }
            // Rows finish out of order across workers, so progress counts finished rows instead of
            // using j.
            const int d = done.fetch_add(1) + 1;
            run.Report(worker, 100.0 * d / h);
        }
    });
    float low = 99999.0f, high = -99999.0f;
    for (int b = 0; b < bands; ++b) low = std::min(low, lows[b]), high = std::max(high, highs[b]);
    float range = high - low;
    // A flat field, such as one with no octaves, would divide by zero; with 1 every pixel maps to
    // entry 0, the background.
    if (range == 0.0f) range = 1.0f;
    P ramp[256];
    for (int j = 0; j < 256; ++j) ramp[j] = RampEntry(fg, bg, j);

    // Clipping comes only now: the sums cover the whole area, so the part hanging outside the
    // image still counts towards the scale.
    const filter_detail::CClip clip = filter_detail::ClipArea(info->area, image->width, image->height);
    if (clip.Empty()) return true;
    // Bands follow the image's 128-pixel tile rows, so two workers never write the same tile. Rows
    // 100 to 299 give three bands: 100-127, 128-255 and 256-299.
    const int t0 = clip.y0 >> 7, tiles = ((clip.y1 - 1) >> 7) - t0 + 1;
    filter_detail::RunBands(tiles, nullptr, [&](int b, int) {
        std::vector<P> out(clip.W());
        std::vector<uint8_t> m(clip.W());
        const int ya = std::max(clip.y0, (t0 + b) << 7), yb = std::min(clip.y1, (t0 + b + 1) << 7);
        for (int y = ya; y < yb; ++y) {
            if (!filter_detail::LoadMaskSpan(info, y, clip.x0, clip.x1, m.data())) continue;
            filter_detail::LoadSpan(*image, y, clip.x0, clip.x1, out.data());
            const float* row = &sums[static_cast<size_t>(y - y0) * w + (clip.x0 - x0)];
            for (int i = 0; i < clip.W(); ++i) {
                // The factor 255.5 lets the highest sum reach entry 255 despite truncation; the
                // clamp absorbs rounding.
                const int k = std::clamp(static_cast<int>((row[i] - low) / range * 255.5f), 0, 255);
                if (info->mask == nullptr)
                    out[i] = ramp[k];
                else if (m[i] != 0)
                    filter_detail::PaintDA(out[i], ramp[k], m[i]);
            }
            filter_detail::StoreSpan(*image, y, clip.x0, clip.x1, out.data());
        }
    });
    return true;
}

}  // namespace

int CValueNoiseInfo::GetTileSize(int extent) { return extent < 256 ? 128 : (extent < 512 ? 256 : 512); }

bool ValueNoise32(const CFilterInfo* info, CImageTile32* image, TBpp32 fg, TBpp32 bg, const CValueNoiseInfo* vn) {
    return ValueNoiseT(info, image, fg, bg, vn);
}
bool ValueNoise8(const CFilterInfo* info, CImageTile8* image, TBpp8 fg, TBpp8 bg, const CValueNoiseInfo* vn) {
    return ValueNoiseT(info, image, fg, bg, vn);
}

}  // namespace vuvo
