/*
 * Blurs tiled images in separate horizontal and vertical passes, each reading one image and
 * writing another, so an in-place blur travels through temporaries the size of the image. Without
 * a mask the last vertical pass writes straight into the image; with one, that pass fills a
 * temporary which is then merged in. The radius chooses between a single Gaussian round and three
 * rounds of box passes. Apart from GaussKernel, the public functions forward to templates or line
 * routines that serve both pixel formats.
 */
#include "algorithms/blur/gauss_blur.h"

#include <cmath>
#include <vector>

#include "algorithms/blur/blur_passes.h"

namespace vuvo {

using blur_detail::CPassProgress;
using filter_detail::CClip;
using filter_detail::CFilterRun;

// A caller can ask with null weights first, then allocate count + 1 ints and ask again. For s = 1
// the count is 3 and the weights are 64, 38, 8 and 0.
int GaussKernel(double s, int* weights) {
    // Written as a negation so that NaN is turned away too; a plain s <= 0 would let it through to
    // the cast below.
    if (!(s > 0.0) || !std::isfinite(s)) return -1;
    // Beyond any image side the extra weights only add zeros; the cap keeps the count an int.
    const double c = std::min(3.0 * s, 1e6);
    const int count = static_cast<int>(c);
    // The index is squared as a double because a count near the cap of 1e6 would overflow an int
    // square.
    if (weights != nullptr)
        for (int i = 0; i <= count; ++i)
            weights[i] = static_cast<int>(64.0 * std::exp(-(static_cast<double>(i) * i) / (2.0 * s * s)));
    return count;
}

namespace {

// Reports 0 to 50 percent, the first half of a blur whose second half is GaussYT. A caller running
// the two one after the other therefore sees one continuous progress.
template <class Tiled>
bool GaussXT(const CFilterInfo* info, const Tiled& src, Tiled& dst, double s) {
    CFilterRun run(info->callback, true);
    return blur_detail::GaussPassX(info->area, src, dst, s, {&run, 0.0, 50.0});
}

template <class Tiled>
bool GaussYT(const CFilterInfo* info, const Tiled& src, Tiled& dst, double s) {
    CFilterRun run(info->callback, true);
    return blur_detail::GaussPassY(info->area, src, dst, s, {&run, 50.0, 50.0});
}

// The temporaries of an in-place blur: the image's size, fill 0, released on return.
template <class Tiled>
bool MakeTemp(Tiled& t, const Tiled& like) {
    return t.Resize(like.width, like.height);
}

// The horizontal pass goes into t1 and the vertical pass reads t1, so no pass reads an image it is
// writing.
template <class Tiled>
bool GaussBlurT(const CFilterInfo* info, Tiled& image, double s) {
    // Asks for the count alone to test s. An unusable s is a success that leaves the image alone,
    // not a failure.
    if (GaussKernel(s, nullptr) < 0) return true;
    CFilterRun run(info->callback, true);
    Tiled t1;
    if (!MakeTemp(t1, image)) return false;
    if (!blur_detail::GaussPassX(info->area, image, t1, s, {&run, 0.0, 50.0})) return false;
    if (info->mask == nullptr) {
        // The last pass writes the image: it runs to its end.
        run.SetCancellable(false);
        // The result is dropped on purpose: cancelling was switched off, and by now the image is
        // being overwritten, so there is no untouched state left to report.
        blur_detail::GaussPassY(info->area, t1, image, s, {&run, 50.0, 50.0});
        return true;
    }
    // The merge needs the original and the blurred pixel side by side, so the vertical pass cannot
    // go into the image here.
    Tiled t2;
    if (!MakeTemp(t2, image)) return false;
    if (!blur_detail::GaussPassY(info->area, t1, t2, s, {&run, 50.0, 50.0})) return false;
    // The horizontal result has been used up; freeing it first lowers the memory held during the
    // merge.
    t1.Free();
    MergeBlur(info, t2, image);
    return true;
}

// Three rounds of box passes through two temporaries; the image is written only by the last pass (or by
// MergeBlur), so a stop before that leaves it untouched.
template <class Tiled>
bool BoxBlurT(const CFilterInfo* info, Tiled& image, int r, bool report) {
    CFilterRun run(report ? info->callback : nullptr, true);
    // The passes alternate: horizontal ones write t1 and vertical ones write t2, each reading what
    // the one before it wrote. Two temporaries are thus enough for six passes.
    Tiled t1, t2;
    if (!MakeTemp(t1, image) || !MakeTemp(t2, image)) return false;
    const NRECT& a = info->area;
    // Pass 2, for example, starts at 32 percent and spans a sixth of the scale.
    auto progress = [&](int pass) { return CPassProgress{&run, 16.0 * pass, 100.0 / 6.0}; };
    if (!blur_detail::BoxPassX(a, image, t1, r, progress(0))) return false;
    if (!blur_detail::BoxPassY(a, t1, t2, r, progress(1))) return false;
    if (!blur_detail::BoxPassX(a, t2, t1, r, progress(2))) return false;
    if (!blur_detail::BoxPassY(a, t1, t2, r, progress(3))) return false;
    if (!blur_detail::BoxPassX(a, t2, t1, r, progress(4))) return false;
    if (info->mask == nullptr) {
        // The fifth pass was the last reader of t2, and the final one goes from t1 into the image.
        t2.Free();
        run.SetCancellable(false);
        blur_detail::BoxPassY(a, t1, image, r, progress(5));
        return true;
    }
    if (!blur_detail::BoxPassY(a, t1, t2, r, progress(5))) return false;
    t1.Free();
    MergeBlur(info, t2, image);
    return true;
}

// report false: the box rounds report nothing (the Gaussian below radius 9 still does).
template <class Tiled>
bool GaussBlurBoxT(const CFilterInfo* info, Tiled& image, double radius, bool report) {
    // As in GaussKernel, the negation catches NaN along with zero and negative radii.
    if (!(radius > 0.0) || !std::isfinite(radius)) return true;
    // The cap keeps the cast within int. The fraction is lost for the boxes but not for the
    // Gaussian: 8.9 gives r = 8 and a Gaussian with s = 8.9, while 9.7 gives boxes of radius 9.
    int r = static_cast<int>(std::min(radius, 1e9));
    if (r <= 0) r = 1;
    if (r < kGaussBoxRadius) return GaussBlurT(info, image, radius);
    return BoxBlurT(info, image, r, report);
}

// A single pass for callers that run the rounds themselves. They keep the order of passes and
// supply pass, which moves the progress and does not alter the pixels.
template <class Tiled>
bool BoxXT(const CFilterInfo* info, const Tiled& src, Tiled& dst, int radius, int pass, bool report) {
    CFilterRun run(report ? info->callback : nullptr, true);
    return blur_detail::BoxPassX(info->area, src, dst, std::max(radius, 1), {&run, 16.0 * pass, 100.0 / 6.0});
}

template <class Tiled>
bool BoxYT(const CFilterInfo* info, const Tiled& src, Tiled& dst, int radius, int pass, bool report) {
    CFilterRun run(report ? info->callback : nullptr, true);
    return blur_detail::BoxPassY(info->area, src, dst, std::max(radius, 1), {&run, 16.0 * pass, 100.0 / 6.0});
}

}  // namespace

bool GaussBlurX(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double s) {
    return GaussXT(info, src, dst, s);
}
bool GaussBlurY(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double s) {
    return GaussYT(info, src, dst, s);
}
bool GaussBlurX(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double s) {
    return GaussXT(info, src, dst, s);
}
bool GaussBlurY(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double s) {
    return GaussYT(info, src, dst, s);
}
bool GaussBlur(const CFilterInfo* info, CImageTile32& image, double s) { return GaussBlurT(info, image, s); }
bool GaussBlur(const CFilterInfo* info, CImageTile8& image, double s) { return GaussBlurT(info, image, s); }

// The unnamed int and pointer are accepted for the interface and never read.
void BoxFilterXLine(int row, int start, int end, int radius, int, TBpp32*, const CImageTile32& src,
                    CImageTile32& dst) {
    blur_detail::BoxLineX(row, start, end, std::max(radius, 1), src, dst);
}
void BoxFilterYLine(int column, int start, int end, int radius, int, TBpp32*, const CImageTile32& src,
                    CImageTile32& dst) {
    blur_detail::BoxLineY(column, start, end, std::max(radius, 1), src, dst);
}
void BoxFilterXLine(int row, int start, int end, int radius, int, TBpp8*, const CImageTile8& src,
                    CImageTile8& dst) {
    blur_detail::BoxLineX(row, start, end, std::max(radius, 1), src, dst);
}
void BoxFilterYLine(int column, int start, int end, int radius, int, TBpp8*, const CImageTile8& src,
                    CImageTile8& dst) {
    blur_detail::BoxLineY(column, start, end, std::max(radius, 1), src, dst);
}

bool BoxFilterX(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, int radius, int pass) {
    return BoxXT(info, src, dst, radius, pass, true);
}
bool BoxFilterY(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, int radius, int pass) {
    return BoxYT(info, src, dst, radius, pass, true);
}
bool BoxFilterX(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, int radius, int pass) {
    return BoxXT(info, src, dst, radius, pass, true);
}
bool BoxFilterY(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, int radius, int pass) {
    return BoxYT(info, src, dst, radius, pass, true);
}
// Passes no callback and drops the result, so the caller gets no answer about how the pass ended.
void BoxFilterX_MT(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, int radius, int pass) {
    BoxXT(info, src, dst, radius, pass, false);
}
void BoxFilterY_MT(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, int radius, int pass) {
    BoxYT(info, src, dst, radius, pass, false);
}

bool GaussBlurBox(const CFilterInfo* info, CImageTile32& image, double radius) {
    return GaussBlurBoxT(info, image, radius, true);
}
bool GaussBlurBox(const CFilterInfo* info, CImageTile8& image, double radius) {
    return GaussBlurBoxT(info, image, radius, true);
}
bool GaussBlurBoxMT(const CFilterInfo* info, CImageTile32& image, double radius) {
    return GaussBlurBoxT(info, image, radius, false);
}

// ---- MergeBlur ------------------------------------------------------------------------------------------

namespace {

// Mixes blurred b over destination d at mask value m. A transparent d has no meaningful colour, so
// b's colour is taken whole and just the alpha is scaled: alpha 200 at m = 128 gives 100.
// Otherwise each channel is mixed alone: red 200 over 100 at m = 51 gives 120.
TBpp32 Merge(TBpp32 b, TBpp32 d, int m) {
    const int k = 255 - m;
    const int a = Div255(b.A() * m + d.A() * k);
    if (d.A() == 0) return MakeBpp32(a, b.R(), b.G(), b.B());
    return MakeBpp32(a, Div255(b.R() * m + d.R() * k), Div255(b.G() * m + d.G() * k), Div255(b.B() * m + d.B() * k));
}
TBpp8 Merge(TBpp8 b, TBpp8 d, int m) { return TBpp8{static_cast<uint8_t>(Div255(d.c * (255 - m) + b.c * m))}; }

// Works row by row in buffers, with one band for each row of tiles, so that no two bands write the
// same tile of dst.
template <class Tiled>
void MergeBlurT(const CFilterInfo* info, const Tiled& filtered, Tiled& dst) {
    using P = typename Tiled::PixelType;
    if (info->mask == nullptr) return;
    // Clipped to the smaller of the two images, so a size difference cannot lead outside either
    // one.
    const CClip c = filter_detail::ClipArea(info->area, std::min(filtered.width, dst.width),
                                            std::min(filtered.height, dst.height));
    if (c.Empty()) return;
    // Tiles are 128 rows high. Rows 100 to 299 give first = 0 and three bands: 100 to 127, 128 to
    // 255 and 256 to 299.
    const int first = c.y0 >> 7, bands = ((c.y1 - 1) >> 7) - first + 1;
    filter_detail::RunBands(bands, nullptr, [&](int b, int) {
        const int n = c.W();
        // The buffers belong to the band, as bands may run at the same time.
        std::vector<P> fb(n), db(n);
        std::vector<uint8_t> m(n);
        const int r0 = std::max(c.y0, (first + b) << 7), r1 = std::min(c.y1, (first + b + 1) << 7);
        for (int y = r0; y < r1; ++y) {
            // Without mask values for the row, nothing is stored and the destination row stays as
            // it is.
            if (!filter_detail::LoadMaskSpan(info, y, c.x0, c.x1, m.data())) continue;
            filter_detail::LoadSpan(filtered, y, c.x0, c.x1, fb.data());
            filter_detail::LoadSpan(dst, y, c.x0, c.x1, db.data());
            for (int i = 0; i < n; ++i) {
                // Full mask takes the pixel without arithmetic, and zero leaves the loaded
                // destination pixel, which the store below writes back unchanged.
                if (m[i] == 255)
                    db[i] = fb[i];
                else if (m[i] != 0)
                    db[i] = Merge(fb[i], db[i], m[i]);
            }
            filter_detail::StoreSpan(dst, y, c.x0, c.x1, db.data());
        }
    });
}

}  // namespace

void MergeBlur(const CFilterInfo* info, const CImageTile32& filtered, CImageTile32& dst) {
    MergeBlurT(info, filtered, dst);
}
void MergeBlur(const CFilterInfo* info, const CImageTile8& filtered, CImageTile8& dst) {
    MergeBlurT(info, filtered, dst);
}

}  // namespace vuvo
