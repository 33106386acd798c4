#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "algorithms/blur/blur_kernels.h"
#include "algorithms/blur/gauss_blur.h"
#include "filter_fixtures.h"
#include "tests/core/blt_forms.h"

namespace vuvo {
namespace {

using test::Frame;

// A plain copy of an image for the reference passes below, which follow the arithmetic pixel by pixel.
template <class P>
struct Plain {
    int w = 0, h = 0;
    std::vector<P> p;
    template <class Tiled>
    explicit Plain(const Tiled& t) : w(t.width), h(t.height), p(static_cast<size_t>(w) * h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p[y * w + x] = t.PixelGet(x, y);
    }
    Plain(int w_, int h_) : w(w_), h(h_), p(static_cast<size_t>(w) * h, P{0}) {}
    P& at(int x, int y) { return p[y * w + x]; }
    template <class Tiled>
    void Expect(const Tiled& t) const {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(p[y * w + x].c, t.PixelGet(x, y).c) << "at " << x << ", " << y;
    }
};

struct Win {
    int x0, x1, y0, y1;
};
Win Clip(const NRECT& a, int w, int h) {
    return {std::max(a.x, 0), std::min(a.x + a.w, w), std::max(a.y, 0), std::min(a.y + a.h, h)};
}

TBpp32 Result(int64_t sw, int64_t sa, int64_t sr, int64_t sg, int64_t sb) {
    if (sa == 0 || sw == 0) return TBpp32{0};
    return MakeBpp32(int(sa / sw), int(sr / sa), int(sg / sa), int(sb / sa));
}
TBpp8 Result(int64_t sw, int64_t sv) { return TBpp8{uint8_t(sv == 0 || sw == 0 ? 0 : sv / sw)}; }

// One reference pass along x (dx = 1) or y; weight(i) for offsets -reach .. reach; skip lines whose read
// span is all zero: the clipped line, or for the box passes from start - r to end + r, both included.
template <class P, class Wt>
void RefPass(Plain<P>& src, Plain<P>& dst, const NRECT& area, bool alongX, int reach, int widen, Wt weight) {
    const Win c = Clip(area, src.w, src.h);
    const int lines0 = alongX ? c.y0 : c.x0, lines1 = alongX ? c.y1 : c.x1;
    const int s0 = alongX ? c.x0 : c.y0, s1 = alongX ? c.x1 : c.y1;
    const int len = alongX ? src.w : src.h;
    for (int l = lines0; l < lines1; ++l) {
        auto px = [&](int s) -> P& { return alongX ? src.at(s, l) : src.at(l, s); };
        bool any = false;
        for (int s = std::max(s0 - widen, 0); s < std::min(s1 + widen + (widen > 0 ? 1 : 0), len); ++s) any |= px(s).c != 0;
        if (!any) continue;
        for (int s = s0; s < s1; ++s) {
            int64_t sw = 0, sa = 0, sr = 0, sg = 0, sb = 0;
            for (int i = -reach; i <= reach; ++i) {
                if (s + i < s0 || s + i >= s1) continue;
                const int64_t w = weight(i);
                const P q = px(s + i);
                sw += w;
                if constexpr (sizeof(P) == 4) {
                    sa += w * q.A(), sr += w * q.A() * q.R(), sg += w * q.A() * q.G(), sb += w * q.A() * q.B();
                } else {
                    sa += w * q.c;
                }
            }
            P& out = alongX ? dst.at(s, l) : dst.at(l, s);
            if constexpr (sizeof(P) == 4)
                out = Result(sw, sa, sr, sg, sb);
            else
                out = Result(sw, sa);
        }
    }
}

template <class P>
void RefGauss(Plain<P>& img, const NRECT& area, double s) {
    const int count = int(3 * s);
    auto w = [&](int i) { return int64_t(64.0 * std::exp(-(double(i) * i) / (2 * s * s))); };
    Plain<P> t(img.w, img.h);
    RefPass(img, t, area, true, count, 0, w);
    RefPass(t, img, area, false, count, 0, w);
}

// Three rounds through one temporary, as the blur is defined without a mask.
template <class P>
void RefBox(Plain<P>& img, const NRECT& area, int r) {
    auto one = [](int) { return int64_t{1}; };
    Plain<P> t(img.w, img.h);
    for (int round = 0; round < 3; ++round) {
        RefPass(img, t, area, true, r, r, one);
        RefPass(t, img, area, false, r, r, one);
    }
}

// The AVX2 accumulation against the plain loop on seeded random rows of every length up to a few lanes past
// the vector width, from every start offset within a lane (the unaligned heads and the tails).
TEST(BlurKernels, Avx2AccumulationEqualsThePlainLoop) {
    if (!blur_detail::AccumulateAvx2Available()) GTEST_SKIP() << "no AVX2 on this processor: only the plain loop runs";
    std::mt19937 rng(20261219);
    std::uniform_int_distribution<int32_t> value(0, 65535), weight(-8191, 8191), start(-1 << 20, 1 << 20);
    for (int n = 0; n <= 40; ++n)
        for (int offset = 0; offset < 8; ++offset) {
            SCOPED_TRACE(::testing::Message() << "n " << n << " offset " << offset);
            std::vector<int32_t> v32(static_cast<size_t>(n + offset));
            std::vector<uint16_t> v16(static_cast<size_t>(n + offset));
            std::vector<int32_t> plain(static_cast<size_t>(n + offset + 1)), fast;
            for (auto& x : v32) x = value(rng);
            for (auto& x : v16) x = static_cast<uint16_t>(value(rng));
            for (auto& x : plain) x = start(rng);
            fast = plain;
            const int32_t w = weight(rng);
            blur_detail::AccumulateWeightedPlain(plain.data() + offset, v32.data() + offset, w, n);
            blur_detail::AccumulateWeightedAvx2(fast.data() + offset, v32.data() + offset, w, n);
            blur_detail::AccumulateWeightedPlain(plain.data() + offset, v16.data() + offset, w + 1, n);
            blur_detail::AccumulateWeightedAvx2(fast.data() + offset, v16.data() + offset, w + 1, n);
            ASSERT_EQ(fast, plain);
        }
}

// The blocked weighted sums against the plain loop: symmetric kernels of every odd length up to the
// Gaussian's largest, and their cut ends (not symmetric), over rows of lengths around the blocks of 8, 32
// and 64 sums; then the pixels made from sums, with zero alphas, a zero total and the largest quotients.
TEST(BlurKernels, BlockedSumsAndPixelsEqualThePlainLoops) {
    if (!blur_detail::AccumulateAvx2Available()) GTEST_SKIP() << "no AVX2 on this processor: only the plain loop runs";
    ForEachBltForm([](const char* form) {
        std::mt19937 rng(20261219);
        std::uniform_int_distribution<int32_t> value(0, 65025);
        std::vector<int32_t> data(200 + 64);
        for (auto& x : data) x = value(rng);
        for (int taps = 1; taps <= 53; taps += 2)
            for (int cut : {0, 1, taps / 2})
                for (int n : {0, 1, 7, 8, 31, 32, 33, 63, 64, 65, 127, 200}) {
                    SCOPED_TRACE(::testing::Message() << form << ", " << taps << " taps, cut " << cut << ", n " << n);
                    std::vector<int> w(static_cast<size_t>(taps));
                    for (int t = 0; t < taps; ++t) w[t] = 1 + std::min(t, taps - 1 - t) * 64 / taps;
                    const int used = taps - cut;
                    const int32_t* rows[blur_detail::kMaxWeightedRows];
                    for (int t = 0; t < used; ++t) rows[t] = data.data() + (t * 7) % 64;
                    std::vector<int32_t> plain(static_cast<size_t>(n) + 1, -1), fast = plain;
                    blur_detail::WeightedRowsPlain(plain.data(), rows, w.data() + cut, used, n);
                    blur_detail::WeightedRowsAvx2(fast.data(), rows, w.data() + cut, used, n);
                    ASSERT_EQ(fast, plain);
                }
        for (int n : {0, 3, 4, 5, 17, 128})
            for (int32_t total : {0, 1, 64, 931}) {
                SCOPED_TRACE(::testing::Message() << form << ", n " << n << ", total " << total);
                std::vector<int32_t> sums(static_cast<size_t>(4 * n));
                for (int i = 0; i < n; ++i) {
                    const int32_t a = i % 5 == 0 ? 0 : i % 5 == 1 ? total * 255 : value(rng) % (total * 255 + 1);
                    sums[i] = a;
                    for (int l = 1; l < 4; ++l)
                        sums[static_cast<size_t>(l) * n + i] = i % 3 == 0 ? a * 255 : static_cast<int32_t>(
                                                                            static_cast<int64_t>(a) * (value(rng) % 256));
                }
                std::vector<TBpp32> plain(static_cast<size_t>(n) + 1, TBpp32{0xDEADBEEFu}), fast = plain;
                blur_detail::MakePixels32Plain(sums.data(), static_cast<size_t>(n), total, plain.data(), n);
                blur_detail::MakePixels32Avx2(sums.data(), static_cast<size_t>(n), total, fast.data(), n);
                for (int i = 0; i <= n; ++i) ASSERT_EQ(plain[i].c, fast[i].c) << "pixel " << i;
            }
    });
}

TEST(GaussKernel, WeightsCountsAndRefusals) {
    int w[32];
    ASSERT_EQ(GaussKernel(0.5, w), 1);
    EXPECT_EQ(w[0], 64);
    EXPECT_EQ(w[1], 8);
    EXPECT_EQ(GaussKernel(8.9, nullptr), 26);
    EXPECT_EQ(GaussKernel(0.2, w), 0);  // below 1/3: the pixel alone
    EXPECT_EQ(GaussKernel(0.0, w), -1);
    EXPECT_EQ(GaussKernel(-3.0, w), -1);
    EXPECT_EQ(GaussKernel(std::nan(""), w), -1);
}

// Images that cross tile borders, with an area that starts and ends inside tiles, against the reference,
// on one worker and on all: the switch-over radius picks the Gaussian at 8.9 and the box passes at 9.
TEST(GaussBlurBox, MatchesReferenceOnBothSidesOfTheSwitchOver) {
    const NRECT area(37, 21, 250, 190);
    for (double radius : {0.5, 3.0, 8.9, 9.0, 20.0}) {
        for (int workers : {1, 0}) {
            SetFilterWorkerCount(workers);
            CImageTile32 img;
            test::Paint(img, 300, 230, [](int x, int y) { return test::Noise32(x, y); });
            Plain<TBpp32> ref(img);
            if (radius < 9)
                RefGauss(ref, area, radius);
            else
                RefBox(ref, area, int(radius));
            CFilterInfo info = Frame(area.x, area.y, area.w, area.h);
            ASSERT_TRUE(GaussBlurBox(&info, img, radius));
            SCOPED_TRACE(radius);
            ref.Expect(img);
        }
    }
    SetFilterWorkerCount(0);
}

TEST(GaussBlurBox, EightBitMatchesReference) {
    const NRECT area(-5, 10, 400, 150);
    for (double radius : {2.5, 12.0}) {
        CImageTile8 img;
        test::Paint(img, 260, 170, [](int x, int y) { return test::Noise8(x, y, 7); });
        Plain<TBpp8> ref(img);
        if (radius < 9)
            RefGauss(ref, area, radius);
        else
            RefBox(ref, area, int(radius));
        CFilterInfo info = Frame(area.x, area.y, area.w, area.h);
        ASSERT_TRUE(GaussBlurBox(&info, img, radius));
        SCOPED_TRACE(radius);
        ref.Expect(img);
    }
}

TEST(GaussBlurBox, UniformImageStaysAndLonePixelKeepsItsColour) {
    for (double radius : {2.0, 15.0}) {
        CImageTile32 flat;
        test::Paint(flat, 200, 140, [](int, int) { return TBpp32{0xFF336699u}; });
        CFilterInfo info = Frame(10, 10, 150, 100);
        ASSERT_TRUE(GaussBlurBox(&info, flat, radius));
        for (int y : {0, 10, 60, 109, 139})
            for (int x : {0, 10, 80, 159, 199}) ASSERT_EQ(flat.PixelGet(x, y).c, 0xFF336699u) << x << "," << y;

        // An opaque 9 x 9 block on an allocated transparent image spreads with falling alpha; its colour
        // stays wherever something of it arrives.
        CImageTile32 dot;
        ASSERT_TRUE(dot.Resize(200, 200));
        dot.TileAllocPosRect(0, 0, 200, 200);
        for (int y = 96; y <= 104; ++y)
            for (int x = 96; x <= 104; ++x) dot.Tile(0, 0)->PixelSetNC(x, y, TBpp32{0xFFC01020u});
        CFilterInfo all = Frame(0, 0, 200, 200);
        ASSERT_TRUE(GaussBlurBox(&all, dot, radius));
        int lastAlpha = 256;
        for (int x = 100; x < 200; ++x) {
            const TBpp32 p = dot.PixelGet(x, 100);
            if (p.A() == 0) break;
            EXPECT_EQ(p.c & 0xFFFFFFu, 0xC01020u);
            EXPECT_LE(p.A(), lastAlpha);
            lastAlpha = p.A();
        }
        EXPECT_LT(lastAlpha, 255);
    }
}

// A box window counts transparent pixels: an opaque pixel among transparent ones keeps its colour with
// alpha 255 * opaque / window.
// The box pass skips a line only when nothing lies from start - r to end + r: a pixel at end + r keeps
// the line (and so clears what the destination held), one at end + r + 1 does not.
TEST(BoxFilter, ReadSpanOfTheEmptyLineTest) {
    for (int at : {14, 15}) {
        CImageTile8 src, dst;
        test::Paint(src, 30, 1, [&](int x, int) { return TBpp8{uint8_t(x == at ? 9 : 0)}; });
        test::Paint(dst, 30, 1, [](int, int) { return TBpp8{77}; });
        BoxFilterXLine(0, 5, 10, 4, 30, nullptr, src, dst);  // end 10, r 4: reads up to 14
        EXPECT_EQ(dst.PixelGet(7, 0).c, at == 14 ? 0 : 77) << at;
    }
}

TEST(BoxFilter, TransparentPixelsCountInTheWindow) {
    CImageTile32 src, dst;
    test::Paint(src, 20, 1, [](int x, int) { return x == 10 ? TBpp32{0xFF0000FFu} : TBpp32{0}; });
    ASSERT_TRUE(dst.Resize(20, 1));
    BoxFilterXLine(0, 0, 20, 2, 20, nullptr, src, dst);
    for (int x = 8; x <= 12; ++x) EXPECT_EQ(dst.PixelGet(x, 0).c, 0x330000FFu) << x;  // 255 / 5 = 51
    EXPECT_EQ(dst.PixelGet(7, 0).c, 0u);
}

TEST(GaussBlurBox, MaskBlendsBlurredAndOriginal) {
    auto make = [](CImageTile32& img) {
        test::Paint(img, 140, 140, [](int x, int y) { return (x / 7 + y / 5) % 2 ? TBpp32{0xFFFFFFFFu} : TBpp32{0xFF000000u}; });
    };
    CImageTile32 blurred, orig;
    make(blurred);
    make(orig);
    CFilterInfo plain = Frame(0, 0, 140, 140);
    ASSERT_TRUE(GaussBlurBox(&plain, blurred, 4.0));

    for (int m : {0, 128, 255}) {
        CImageTile8 mask;
        ASSERT_TRUE(mask.Resize(200, 200));
        mask.Fill(TBpp8{uint8_t(m)});
        CImageTile32 img;
        make(img);
        CFilterInfo info = Frame(0, 0, 140, 140, &mask, 30, 40);
        ASSERT_TRUE(GaussBlurBox(&info, img, 4.0));
        for (int y = 0; y < 140; y += 9)
            for (int x = 0; x < 140; x += 7) {
                const TBpp32 b = blurred.PixelGet(x, y), d = orig.PixelGet(x, y), got = img.PixelGet(x, y);
                const int expectR = (b.R() * m + d.R() * (255 - m)) / 255;
                ASSERT_EQ(got.R(), expectR) << "mask " << m << " at " << x << "," << y;
                ASSERT_EQ(got.A(), 255);
            }
    }
}

TEST(MergeBlur, TransparentDestinationTakesBlurredColourAndScaledAlpha) {
    CImageTile32 filtered, dst;
    test::Paint(filtered, 4, 1, [](int, int) { return TBpp32{0xC8102030u}; });
    ASSERT_TRUE(dst.Resize(4, 1));
    CImageTile8 mask;
    test::Paint(mask, 4, 1, [](int x, int) { return TBpp8{uint8_t(x * 60)}; });
    CFilterInfo info = Frame(0, 0, 4, 1, &mask);
    MergeBlur(&info, filtered, dst);
    EXPECT_EQ(dst.PixelGet(0, 0).c, 0u);
    for (int x = 1; x < 4; ++x) EXPECT_EQ(dst.PixelGet(x, 0).c, MakeBpp32(200 * x * 60 / 255, 0x10, 0x20, 0x30).c);

    // Densities mix linearly; outside the mask the destination stays.
    CImageTile8 f8, d8;
    test::Paint(f8, 5, 1, [](int, int) { return TBpp8{200}; });
    test::Paint(d8, 5, 1, [](int, int) { return TBpp8{10}; });
    CFilterInfo shifted = Frame(0, 0, 5, 1, &mask, -1, 0);  // image x reads mask x - 1
    MergeBlur(&shifted, f8, d8);
    EXPECT_EQ(d8.PixelGet(0, 0).c, 10);  // outside the mask
    EXPECT_EQ(d8.PixelGet(1, 0).c, 10);  // m = 0
    for (int x = 2; x < 5; ++x) EXPECT_EQ(d8.PixelGet(x, 0).c, (10 * (255 - (x - 1) * 60) + 200 * (x - 1) * 60) / 255);
}

TEST(GaussBlurBox, AreaOutsideOrRadiusZeroChangesNothing) {
    test::ProgressProbe probe;
    CImageTile32 img, before;
    test::Paint(img, 150, 150, [](int x, int y) { return test::Noise32(x, y, 3); });
    test::CopyInto(before, img);
    for (double radius : {0.0, -2.0, 5.0, 30.0}) {
        CFilterInfo info = Frame(400, 400, 100, 100);
        info.callback = &test::ProgressProbe::Callback;
        if (radius <= 0) info.area = NRECT(0, 0, 150, 150);
        EXPECT_TRUE(GaussBlurBox(&info, img, radius));
        EXPECT_EQ(test::FirstDifference(img, before), "") << radius;
    }
    EXPECT_EQ(probe.Calls(), 0);
}

// Each blur reports progress and stops when asked; the layer is then exactly as before, with and without
// a mask.
TEST(GaussBlurBox, CancelLeavesTheImageUnchanged) {
    for (double radius : {3.0, 25.0}) {
        for (bool masked : {false, true}) {
            test::ProgressProbe probe(2);
            CImageTile32 img, before;
            test::Paint(img, 300, 300, [](int x, int y) { return test::Noise32(x, y, 5); });
            test::CopyInto(before, img);
            CImageTile8 mask;
            ASSERT_TRUE(mask.Resize(300, 300));
            mask.Fill(TBpp8{200});
            CFilterInfo info = Frame(0, 0, 300, 300, masked ? &mask : nullptr);
            info.callback = &test::ProgressProbe::Callback;
            EXPECT_FALSE(GaussBlurBox(&info, img, radius));
            EXPECT_GE(probe.Calls(), 2);
            EXPECT_EQ(test::FirstDifference(img, before), "") << radius << " masked " << masked;
        }
    }
}

// Large radii and images larger than the window: the sums stay exact (no 32-bit overflow) and the
// result is the same on one worker and on all.
TEST(GaussBlurBox, HugeRadiusIsTheWholeAreaAverage) {
    CImageTile32 img;
    test::Paint(img, 64, 3, [](int x, int) { return x < 32 ? TBpp32{0xFFFF0000u} : TBpp32{0xFF0000FFu}; });
    CFilterInfo info = Frame(0, 0, 64, 3);
    ASSERT_TRUE(GaussBlurBox(&info, img, 100000.0));
    for (int x : {0, 31, 63}) EXPECT_EQ(img.PixelGet(x, 1).c, 0xFF7F007Fu) << x;
}

TEST(GaussBlur, HugeDeviationKeepsAUniformImage) {
    CImageTile32 img;
    test::Paint(img, 300, 20, [](int, int) { return TBpp32{0xFF446688u}; });
    CFilterInfo info = Frame(0, 0, 300, 20);
    ASSERT_TRUE(GaussBlur(&info, img, 1e7));
    EXPECT_EQ(img.PixelGet(0, 0).c, 0xFF446688u);
    EXPECT_EQ(img.PixelGet(299, 19).c, 0xFF446688u);
}

TEST(GaussBlur, OneWorkerAndAllAgreeOnLargeImages) {
    CImageTile32 a, b;
    test::Paint(a, 700, 520, [](int x, int y) { return test::Noise32(x / 3, y / 2, 9); });
    test::CopyInto(b, a);
    CFilterInfo info = Frame(0, 0, 700, 520);
    {
        test::OneWorker one;
        ASSERT_TRUE(GaussBlurBox(&info, a, 6.0));
        ASSERT_TRUE(GaussBlurBox(&info, a, 11.0));
    }
    ASSERT_TRUE(GaussBlurBox(&info, b, 6.0));
    ASSERT_TRUE(GaussBlurBox(&info, b, 11.0));
    EXPECT_EQ(test::FirstDifference(a, b), "");
}

}  // namespace
}  // namespace vuvo
