// Side-by-side speed against two open libraries used as yardsticks, in one process on the same pixels:
//
// - Row blits against pixman's operators: 8 rows of 4096 random pixels (alpha runs as in bench_blt), our
//   straight-alpha rows through the row blit, pixman's premultiplied copy of the same pixels through
//   pixman_image_composite32. Each of our codes (plain and DA) is paired with pixman's operator of the same
//   blend; the DA codes are the fair match, since pixman composites onto the destination alpha too.
// - Brush stamps against libmypaint's draw_dab on its fixed tiled surface (the dabs of a begin_atomic /
//   end_atomic section are drawn in end_atomic), at hardness 0.9 against our hard disc and 0.5 against our
//   faded disc, radius 2, 10, 50, 100 and 400, opaque colour, at 16 sub-pixel centres in turn. libmypaint
//   runs on one thread, with 1, 16 and 256 dabs per section: a stroke draws many dabs per section, so the
//   section's own cost (about a microsecond) is shared; 16 is the fair anchor, 1 the worst case for it.
// - Our threaded disc at 8 workers against the same fill at 1 worker (radius 100 and 400), stamping without
//   pauses, and once more each stamp after a pause of the pool ("cold"). Run it unpinned: under taskset all
//   workers share the pinned processors.
// - The modes with AVX-512 forms (all but normal) once more through their AVX2 loops ("avx2"), where the
//   processor has both; soft light, whose wide form needs VBMI, once more as without VBMI ("no vbmi").
//
// The two sides alternate in short batches (about 2 ms each) for several rounds; each side's figure is its
// fastest batch, so that the busy periods of a shared machine hit both sides alike (the threaded discs take
// their turns in long batches instead: see InTurn). Row blits start each
// call from a fresh copy of the destination, made outside the timing. A ratio above 1 means
// ours is faster. Before timing, our row blits are checked against the plain loops and our stamps against
// the coverage rule, so a wrong fast path stops the run instead of reporting a time.
#include <omp.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

#include "bench/bench_smoke.h"
#include "core/blit/blt_row.h"
#include "core/blit/blt_row_paths.h"
#include "platform/threads.h"
#include "tests/tiles/circle_rule.h"
#include "tiles/disc/circle_fill.h"

namespace vuvo {
namespace {

using Clock = std::chrono::steady_clock;

// One side of a comparison: run is timed, prepare (when set) runs untimed before each call. With warm, each
// batch begins with an untimed call and lasts about 100 ms instead of 2.
struct TSide {
    std::function<void()> run;
    std::function<void()> prepare = {};
    bool warm = false;
};

// Fastest per-call time of a and of b in seconds, alternating batches of each.
struct TPair {
    double a = 1e9, b = 1e9;
};

double Batch(const TSide& side, int calls) {
    if (side.warm) side.run();
    double total = 0;
    for (int i = 0; i < calls; ++i) {
        if (side.prepare) side.prepare();
        const auto t0 = Clock::now();
        side.run();
        total += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    return total / calls;
}

int CallsFor(const TSide& side) {
    const double once = std::max(Batch(side, 1), 1e-8);
    return std::clamp(static_cast<int>((side.warm ? 1e-1 : 2e-3) / once), 1, 100000);
}

// All rounds of a, then all rounds of b: for the threaded discs, whose pool threads, left asleep through a
// single-worker batch, came back on this kind of virtual machine only over the next tens of milliseconds
// (alternating measured that return, 1.5-2x the steady stamp time, instead of the stamping).
TPair InTurn(const TSide& a, const TSide& b, int rounds) {
    const int ca = CallsFor(a), cb = CallsFor(b);
    TPair t;
    for (int r = 0; r < rounds; ++r) t.a = std::min(t.a, Batch(a, ca));
    for (int r = 0; r < rounds; ++r) t.b = std::min(t.b, Batch(b, cb));
    return t;
}

TPair Alternate(const TSide& a, const TSide& b, int rounds = 15) {
    const int ca = CallsFor(a), cb = CallsFor(b);
    TPair t;
    for (int r = 0; r < rounds; ++r) {
        t.a = std::min(t.a, Batch(a, ca));
        t.b = std::min(t.b, Batch(b, cb));
    }
    return t;
}

// Fastest per-call time of each side, all alternating in batches; a side whose call takes long runs fewer
// rounds (at least 3), so that 256 libmypaint dabs of radius 400 a call keep the run short.
std::vector<double> AlternateAll(const std::vector<TSide>& sides, int rounds) {
    std::vector<int> calls, turns;
    for (const TSide& side : sides) {
        const double once = std::max(Batch(side, 1), 1e-8);
        calls.push_back(std::clamp(static_cast<int>(2e-3 / once), 1, 100000));
        turns.push_back(std::clamp(static_cast<int>(0.2 / (once * calls.back())), std::min(3, rounds), rounds));
    }
    std::vector<double> best(sides.size(), 1e9);
    for (int r = 0; r < rounds; ++r)
        for (size_t k = 0; k < sides.size(); ++k)
            if (r < turns[k]) best[k] = std::min(best[k], Batch(sides[k], calls[k]));
    return best;
}

// ---- Row blits against pixman ----

constexpr int kWidth = 4096;
constexpr int kRows = 8;

std::vector<uint32_t> RandomPixels(int n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> v;
    while (static_cast<int>(v.size()) < n) {
        const int kind = static_cast<int>(rng() % 4);  // 0, 1 opaque; 2 transparent; 3 partial
        const int run = 1 + static_cast<int>(rng() % 64);
        for (int i = 0; i < run && static_cast<int>(v.size()) < n; ++i) {
            const uint32_t colour = rng() & 0x00FFFFFFu;
            if (kind <= 1)
                v.push_back(colour | 0xFF000000u);
            else if (kind == 2)
                v.push_back(0);
            else
                v.push_back(colour | (1 + rng() % 254) << 24);
        }
    }
    return v;
}

uint32_t Premultiplied(uint32_t p) {
    const uint32_t a = p >> 24;
    auto ch = [&](int shift) { return ((p >> shift & 255u) * a + 127u) / 255u << shift; };
    return a << 24 | ch(16) | ch(8) | ch(0);
}

struct TBlendPair {
    const char* name;
    int code, codeDA;
    pixman_op_t op;
};

constexpr TBlendPair kBlends[] = {
    {"normal / over", kBltNormal, kBltNormalDA, PIXMAN_OP_OVER},
    {"add", kBltAdd, kBltAddDA, PIXMAN_OP_ADD},
    {"multiply", kBltMultiply, kBltMultiplyDA, PIXMAN_OP_MULTIPLY},
    {"overlay", kBltOverlay, kBltOverlayDA, PIXMAN_OP_OVERLAY},
    {"screen", kBltScreen, kBltScreenDA, PIXMAN_OP_SCREEN},
    {"lighten", kBltLighten, kBltLightenDA, PIXMAN_OP_LIGHTEN},
    {"darken", kBltDarken, kBltDarkenDA, PIXMAN_OP_DARKEN},
    {"difference", kBltDifference, kBltDifferenceDA, PIXMAN_OP_DIFFERENCE},
    {"dodge", kBltDodge, kBltDodgeDA, PIXMAN_OP_COLOR_DODGE},
    {"burn", kBltBurn, kBltBurnDA, PIXMAN_OP_COLOR_BURN},
    {"soft light", kBltSoftLight, kBltSoftLightDA, PIXMAN_OP_SOFT_LIGHT},
    {"hard light", kBltHardLight, kBltHardLightDA, PIXMAN_OP_HARD_LIGHT},
    {"hue", kBltHue, kBltHueDA, PIXMAN_OP_HSL_HUE},
    {"saturation", kBltSaturation, kBltSaturationDA, PIXMAN_OP_HSL_SATURATION},
    {"colour", kBltColor, kBltColorDA, PIXMAN_OP_HSL_COLOR},
    {"luminosity", kBltLuminosity, kBltLuminosityDA, PIXMAN_OP_HSL_LUMINOSITY},
};

bool RunBlends() {
    const std::vector<uint32_t> src = RandomPixels(kWidth, 1), dst = RandomPixels(kWidth * kRows, 2);
    std::vector<uint32_t> srcPre(src.size()), dstPre(dst.size());
    std::transform(src.begin(), src.end(), srcPre.begin(), Premultiplied);
    std::transform(dst.begin(), dst.end(), dstPre.begin(), Premultiplied);
    std::vector<uint32_t> rows(dst.size()), rowsPre(dst.size()), copy(dst.size());
    pixman_image_t* pSrc = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, 1, srcPre.data(), kWidth * 4);
    pixman_image_t* pDst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kRows, rowsPre.data(), kWidth * 4);
    pixman_image_set_repeat(pSrc, PIXMAN_REPEAT_NORMAL);  // the one source row over every destination row
    const size_t bytes = dst.size() * 4;

    // memcpy of the destination bytes, the yardstick of bench_blt.
    const int rounds = BenchSmoke() ? 2 : 15;
    const TPair copyTime = Alternate({[&] { std::memcpy(copy.data(), dst.data(), bytes); }},
                                     {[&] { std::memcpy(rows.data(), dst.data(), bytes); }}, rounds);
    const double memcpyTime = std::min(copyTime.a, copyTime.b);

    std::printf("Row blits, %d x %d pixels per call; ratio = pixman time / our time (min of %d rounds)\n", kWidth,
                kRows, rounds);
    std::printf("%-18s %10s %10s %10s %8s %8s %10s %10s\n", "blend", "pixman us", "ours us", "DA us", "ratio",
                "DA ratio", "vs memcpy", "DA memcpy");
    bool ok = true;
    auto measure = [&](const TBlendPair& b, const char* name) {
        double ours[2] = {}, theirs[2] = {};
        for (int da = 0; da < 2; ++da) {
            CBltInfo<TBpp32> info;
            info.operation = da ? b.codeDA : b.code;
            const auto* s = reinterpret_cast<const TBpp32*>(src.data());
            auto* d = reinterpret_cast<TBpp32*>(rows.data());
            std::memcpy(rows.data(), dst.data(), bytes);
            std::vector<uint32_t> expect = dst;
            for (int r = 0; r < kRows; ++r) {
                Blt(&info, s, 0, d + r * kWidth, 0, kWidth);
                blt_plain::Blt32From32(info, s, reinterpret_cast<TBpp32*>(expect.data()) + r * kWidth, kWidth);
            }
            if (expect != rows) {
                std::printf("%s: code %d writes other bytes than the plain loops\n", name, info.operation);
                ok = false;
            }
            // Both sides blend onto a fresh copy of the destination each call, made untimed.
            const TPair t = Alternate(
                {[&] {
                     for (int r = 0; r < kRows; ++r) Blt(&info, s, 0, d + r * kWidth, 0, kWidth);
                 },
                 [&] { std::memcpy(rows.data(), dst.data(), bytes); }},
                {[&] { pixman_image_composite32(b.op, pSrc, nullptr, pDst, 0, 0, 0, 0, 0, 0, kWidth, kRows); },
                 [&] { std::memcpy(rowsPre.data(), dstPre.data(), bytes); }},
                rounds);
            ours[da] = t.a;
            theirs[da] = t.b;
        }
        // pixman ran the same operator twice: its faster time serves both ratios.
        const double pixman = std::min(theirs[0], theirs[1]);
        std::printf("%-18s %10.1f %10.1f %10.1f %8.2f %8.2f %10.3f %10.3f\n", name, pixman * 1e6, ours[0] * 1e6,
                    ours[1] * 1e6, pixman / ours[0], pixman / ours[1], memcpyTime / ours[0], memcpyTime / ours[1]);
    };
    for (const TBlendPair& b : kBlends) measure(b, b.name);
    // The modes with AVX-512 forms once more through their AVX2 loops, where the processor has both, and
    // the one whose wide form needs VBMI as on a processor without it.
    if (BltWideAvailable()) {
        AllowBltWide(false);
        for (const TBlendPair& b : kBlends) {
            if (b.code == kBltNormal) continue;
            const std::string name = std::string(b.name) + " avx2";
            measure(b, name.c_str());
        }
        AllowBltWide(true);
    }
    if (BltWideVbmiAvailable()) {
        LimitBltFeatures(~unsigned{kBltAvx512Vbmi});
        for (const TBlendPair& b : kBlends) {
            if (b.code != kBltSoftLight) continue;
            const std::string name = std::string(b.name) + " no vbmi";
            measure(b, name.c_str());
        }
        LimitBltFeatures(~0u);
    }
    std::printf("memcpy of the destination: %.1f us\n\n", memcpyTime * 1e6);
    pixman_image_unref(pSrc);
    pixman_image_unref(pDst);
    return ok;
}

// ---- Brush stamps against libmypaint ----

int Side(double r) { return static_cast<int>(2 * r) + 160; }

constexpr int kColdRounds = 40;

CCircleInfo<TBpp32> DiscInfo(bool fade) {
    CCircleInfo<TBpp32> ci;
    ci.color = MakeBpp32(255, 200, 60, 30);
    ci.fade = fade;
    return ci;
}

// One stamp on a fresh image against the coverage rule (all rows of small discs, 64 rows of large ones).
bool CheckDisc(double r, bool fade) {
    CImageTile32 image;
    const int side = Side(r);
    if (!image.Resize(side, side)) return false;
    const CCircleInfo<TBpp32> ci = DiscInfo(fade);
    const double c = side / 2.0 + 0.3;
    if (!FillCircleAA32(&image, nullptr, 0, 0, c, c, r, &ci)) return false;
    const test::RefDisc disc(ci, c, c, r);
    const int top = static_cast<int>(c - r), height = static_cast<int>(2 * r + 2);
    const int step = height <= 256 ? 1 : height / 64;
    for (int y = top; y < top + height; y += step)
        for (int x = top; x < top + height; ++x)
            if (!(image.PixelGet(x, y) == test::RefPixel(ci, disc, x, y, TBpp32{}, -1, 0))) return false;
    return true;
}

// Dabs per begin_atomic / end_atomic section on libmypaint's side.
constexpr int kSectionDabs[] = {1, 16, 256};

bool RunDiscs() {
    const int rounds = BenchSmoke() ? 2 : 15;
    std::printf("Brush stamps, one thread; ratio = libmypaint time / our time per dab (min of %d rounds);\n"
                "libmypaint with 1, 16 and 256 dabs per section (16 is the anchor)\n", rounds);
    std::printf("%-6s %6s %10s %10s %10s %10s %8s %8s %8s\n", "kind", "r", "mp1 us", "mp16 us", "mp256 us",
                "ours us", "ratio1", "ratio16", "ratio256");
    bool ok = true;
    for (bool fade : {false, true}) {
        for (double r : {2.0, 10.0, 50.0, 100.0, 400.0}) {
            if (!CheckDisc(r, fade)) {
                std::printf("%s r %g: the stamp differs from the coverage rule\n", fade ? "fade" : "hard", r);
                ok = false;
                continue;
            }
            const int side = Side(r);
            const double c = side / 2.0 + 0.3;
            CImageTile32 image;
            image.Resize(side, side);
            const CCircleInfo<TBpp32> ci = DiscInfo(fade);
            MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(side, side);
            MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
            const float hardness = fade ? 0.5f : 0.9f;
            int i = 0, j = 0;
            std::vector<TSide> sides;
            sides.push_back({[&] {
                const double dx = (i & 3) * 0.25, dy = ((i >> 2) & 3) * 0.25 + 0.1;
                ++i;
                FillCircleAA32(&image, nullptr, 0, 0, c + dx, c + dy, r, &ci);
            }});
            // The smoke run leaves out the long sections of large dabs (seconds a call).
            const int sections = BenchSmoke() && r >= 100 ? 2 : 3;
            for (int q = 0; q < sections; ++q)
                sides.push_back({[&, dabs = kSectionDabs[q]] {
                    mypaint_surface_begin_atomic(surface);
                    for (int k = 0; k < dabs; ++k) {
                        const double dx = (j & 3) * 0.25, dy = ((j >> 2) & 3) * 0.25 + 0.1;
                        ++j;
                        mypaint_surface_draw_dab(surface, static_cast<float>(c + dx), static_cast<float>(c + dy),
                                                 static_cast<float>(r), 200 / 255.0f, 60 / 255.0f, 30 / 255.0f,
                                                 1.0f, hardness, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
                    }
                    MyPaintRectangle roi;
                    mypaint_surface_end_atomic(surface, &roi);
                }});
            for (const TSide& s : sides) s.run();
            std::vector<double> t = AlternateAll(sides, rounds);
            for (size_t k = 1; k < t.size(); ++k) t[k] /= kSectionDabs[k - 1];
            t.resize(4, 0.0);
            std::printf("%-6s %6g %10.2f %10.2f %10.2f %10.2f %8.2f %8.2f %8.2f\n", fade ? "fade" : "hard", r,
                        t[1] * 1e6, t[2] * 1e6, t[3] * 1e6, t[0] * 1e6, t[1] / t[0], t[2] / t[0], t[3] / t[0]);
            mypaint_surface_unref(surface);
        }
    }
    std::printf("\nThreaded discs; ratio = time at 1 worker / time at 8 workers, stamping disc after disc as a stroke\n"
                "does (7 batches of 100 ms at 1 worker, then 7 at 8, each after an untimed stamp); cold: the mean stamp after the pool slept 2 ms\n");
    std::printf("%-6s %6s %12s %12s %8s %14s %14s\n", "kind", "r", "1 worker us", "8 workers us", "ratio",
                "cold 1 us", "cold 8 us");
    for (bool fade : {false, true}) {
        for (double r : {100.0, 400.0}) {
            const int side = Side(r);
            const double c = side / 2.0 + 0.3;
            CImageTile32 image;
            image.Resize(side, side);
            const CCircleInfo<TBpp32> ci = DiscInfo(fade);
            int i = 0;
            auto stamp = [&](int workers) {
                const double dx = (i & 3) * 0.25, dy = ((i >> 2) & 3) * 0.25 + 0.1;
                ++i;
                SetWorkerLimit(workers);
                FillCircleAA32_MT(&image, nullptr, 0, 0, c + dx, c + dy, r, &ci, workers);
            };
            stamp(8);
            const TPair t = InTurn({[&] { stamp(1); }, {}, true}, {[&] { stamp(8); }, {}, true}, BenchSmoke() ? 1 : 7);
            // The first stamp of a pen event finds the pool threads asleep when the events are far apart.
            double cold[2] = {};
            for (int round = 0; round < kColdRounds; ++round)
                for (int k = 0; k < 2; ++k) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    const auto t0 = Clock::now();
                    stamp(k == 0 ? 1 : 8);
                    cold[k] += std::chrono::duration<double>(Clock::now() - t0).count() / kColdRounds;
                }
            std::printf("%-6s %6g %12.2f %12.2f %8.2f %14.2f %14.2f\n", fade ? "fade" : "hard", r, t.a * 1e6,
                        t.b * 1e6, t.a / t.b, cold[0] * 1e6, cold[1] * 1e6);
        }
    }
    SetWorkerLimit(0);
    return ok;
}

}  // namespace
}  // namespace vuvo

// "blends" or "discs" as the argument runs that part alone.
int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    // The machine is shared: the load when the run starts goes with its figures.
    std::string load;
    std::getline(std::ifstream("/proc/loadavg"), load);
    std::printf("load average at start: %s\n\n", load.c_str());
    omp_set_num_threads(1);  // libmypaint's end_atomic would otherwise spread tiles over threads
    const bool blends = only == "discs" || vuvo::RunBlends();
    const bool discs = only == "blends" || vuvo::RunDiscs();
    return blends && discs ? 0 : 1;
}
