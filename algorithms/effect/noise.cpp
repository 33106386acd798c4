/*
 * Adds pseudo-random offsets to pixels, or flips bits, so that the result does not depend on how
 * the work is split. The 32-bit and 8-bit forms go through NoiseRows: one pass counts the draws
 * each row needs, a running sum turns the counts into positions in the random sequence, and a
 * second pass jumps to each row's position and computes it. The 1-bit form walks its area with a
 * single generator. The in-place forms copy the image and use the copy as the source.
 */
#include "algorithms/effect/noise.h"

#include <atomic>
#include <cmath>
#include <vector>

#include "algorithms/filter_detail.h"
#include "platform/random.h"

namespace vuvo {

namespace {

// Shared by all calls and atomic, so it can be set while noise runs; each call reads it once. Only
// its low 32 bits reach the generator.
std::atomic<uint64_t> gNoiseSeed{0};

constexpr uint32_t kMul = 22695477u;

// The multiplier's inverse modulo 2^32 (Newton's iteration doubles the correct bits each step).
constexpr uint32_t Inverse(uint32_t a) {
    // Works for odd a only. Then a * a is 1 modulo 8, so x starts with 3 correct bits, and the
    // steps give 6, 12, 24 and then more than 32.
    uint32_t x = a;
    for (int i = 0; i < 5; ++i) x *= 2u - a * x;
    return x;
}
static_assert(Inverse(kMul) * kMul == 1u);

// A generator whose next draw comes from state s.
CRandom At(uint32_t s) {
    CRandom r;
    r.Seed((s - 1u) * Inverse(kMul));  // Seed steps once: back to s
    return r;
}

// Turns the amount into an integer: 12.9 gives 12, 0.4 gives lo when lo is 1, and NaN gives lo.
// Clamping comes before the cast because converting an out-of-range double to int is undefined.
int Amount(double amount, int lo, int hi) {
    if (!(amount == amount)) return lo;
    return static_cast<int>(std::clamp(std::trunc(amount), static_cast<double>(lo), static_cast<double>(hi)));
}

uint8_t Clamp255(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// The shared frame: counts draws per row (draws(row values) in parallel), turns them into each row's
// starting state, then computes and stores the rows (tile-row bands).
template <class Tiled, class Count, class Row>
void NoiseRows(const CFilterInfo* info, const Tiled& src, Tiled& dst, Count draws, Row row) {
    using P = typename Tiled::PixelType;
    const filter_detail::CClip c = filter_detail::ClipArea(info->area, src.width, src.height);
    if (c.Empty()) return;
    const int h = c.H(), w = c.W();
    // Slot i + 1 first receives the draw count of row i, so workers write separate elements and
    // slot 0 stays 0.
    std::vector<uint64_t> start(h + 1, 0);
    const int t0 = c.y0 >> 7, tiles = ((c.y1 - 1) >> 7) - t0 + 1;
    auto band = [&](int b, int& ya, int& yb) {
        ya = std::max(c.y0, (t0 + b) << 7);
        yb = std::min(c.y1, (t0 + b + 1) << 7);
    };
    filter_detail::RunBands(tiles, nullptr, [&](int b, int) {
        std::vector<P> in(w);
        int ya, yb;
        band(b, ya, yb);
        for (int y = ya; y < yb; ++y) {
            filter_detail::LoadSpan(src, y, c.x0, c.x1, in.data());
            start[y - c.y0 + 1] = draws(in.data(), w);
        }
    });
    // After this, start[i] is the number of draws before row i: counts 5, 3, 4 become 0, 5, 8, 12.
    // It must wait until every count is in.
    for (int i = 0; i < h; ++i) start[i + 1] += start[i];
    CRandom seeded(static_cast<uint32_t>(gNoiseSeed.load()));
    const uint32_t s0 = seeded.State();
    filter_detail::CFilterRun run(info->callback, false);
    std::atomic<int> done{0};
    filter_detail::RunBands(tiles, nullptr, [&](int b, int worker) {
        std::vector<P> in(w), out(w);
        std::vector<uint8_t> m(w);
        int ya, yb;
        band(b, ya, yb);
        for (int y = ya; y < yb; ++y) {
            // Row 0 jumps by 0 and starts at s0 itself; the others continue where a single
            // left-to-right walk would have arrived.
            CRandom rnd = At(RandomJump(s0, start[y - c.y0]));
            filter_detail::LoadSpan(src, y, c.x0, c.x1, in.data());
            filter_detail::LoadMaskSpan(info, y, c.x0, c.x1, m.data());
            row(rnd, in.data(), m.data(), out.data(), w);
            if (y < dst.height && c.x0 < dst.width)
                filter_detail::StoreSpan(dst, y, c.x0, std::min(c.x1, dst.width), out.data());
            const int d = done.fetch_add(1) + 1;
            run.Report(worker, 100.0 * d / h);
        }
    });
}

TBpp32 NoiseMix(TBpp32 v, TBpp32 s, int m) {
    return MakeBpp32(BlendMix(v.A(), s.A(), m), BlendMix(v.R(), s.R(), m), BlendMix(v.G(), s.G(), m),
                     BlendMix(v.B(), s.B(), m));
}

// Gives run an unchanging source, since image is overwritten while rows are still being read.
template <class Tiled>
bool NoiseInPlace(Tiled& image, const std::function<void(const Tiled&)>& run) {
    Tiled copy;
    if (!copy.Copy(image)) return false;
    run(copy);
    return true;
}

}  // namespace

void NoiseSeed(uint64_t seed) { gNoiseSeed.store(seed); }
uint64_t NoiseSeedValue() { return gNoiseSeed.load(); }

// Costs one loop per binary digit of steps, at most 64, and relies on unsigned arithmetic wrapping
// modulo 2^32. For steps = 5 (binary 101) it combines the one-step map and the four-step map; 0
// returns the state unchanged.
uint32_t RandomJump(uint32_t state, uint64_t steps) {
    // The affine map s -> a s + c applied `steps` times, by squaring.
    uint32_t a = kMul, c = 1u, accA = 1u, accC = 0u;
    while (steps != 0) {
        if (steps & 1) {
            accA = a * accA;
            accC = a * accC + c;
        }
        // Doubles the map by applying it to itself: a (a s + c) + c. c needs the old a, so it must
        // be updated before a is squared.
        c = a * c + c;
        a = a * a;
        steps >>= 1;
    }
    return accA * state + accC;
}

bool Noise(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double amount, int mode) {
    const int k = Amount(amount, 1, 1 << 30);
    const int half = k >> 1;
    // Has to equal the number of Next calls the row function makes per visible pixel, or later
    // rows would start at the wrong place. Modes other than 0 and 1 draw nothing and copy the
    // source.
    const int perPixel = mode == 0 ? 3 : (mode == 1 ? 1 : 0);
    NoiseRows(
        info, src, dst,
        [&](const TBpp32* in, int w) {
            uint64_t n = 0;
            for (int i = 0; i < w; ++i) n += in[i].A() != 0;
            return n * perPixel;
        },
        [&](CRandom& rnd, const TBpp32* in, const uint8_t* m, TBpp32* out, int w) {
            for (int i = 0; i < w; ++i) {
                const TBpp32 p = in[i];
                TBpp32 v = p;
                if (p.A() != 0 && perPixel != 0) {
                    int dr, dg, db;
                    // With k = 10 a draw of 17 gives 7 - 5 = 2. With k = 1 the offset is 0, yet
                    // the number is still used up.
                    dr = rnd.Next() % k - half;
                    if (mode == 1) {
                        dg = db = dr;
                    } else {
                        // Separate statements fix the order of the draws: red, green, blue.
                        dg = rnd.Next() % k - half;
                        db = rnd.Next() % k - half;
                    }
                    v = MakeBpp32(p.A(), Clamp255(p.R() + dr), Clamp255(p.G() + dg), Clamp255(p.B() + db));
                }
                // The mask acts only after drawing, so changing the selection does not shift the
                // noise elsewhere.
                out[i] = m[i] == 255 ? v : NoiseMix(v, p, m[i]);
            }
        });
    return true;
}

bool Noise(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double amount) {
    const int k = Amount(amount, 1, 1 << 30);
    const int half = k >> 1;
    NoiseRows(
        info, src, dst, [](const TBpp8*, int w) { return static_cast<uint64_t>(w); },
        [&](CRandom& rnd, const TBpp8* in, const uint8_t* m, TBpp8* out, int w) {
            for (int i = 0; i < w; ++i) {
                const int v = Clamp255(in[i].c + rnd.Next() % k - half);
                out[i].c = m[i] == 255 ? static_cast<uint8_t>(v) : static_cast<uint8_t>(BlendMix(v, in[i].c, m[i]));
            }
        });
    return true;
}

bool Noise(const CFilterInfo* info, const CImageTile1& src, CImageTile1& dst, double amount) {
    // At the upper limit of 128, half of the 256 low-byte values flip the bit; 64 flips on a
    // quarter of them.
    const int k = Amount(amount, 1, 128);
    const filter_detail::CClip c = filter_detail::ClipArea(info->area, src.width, src.height);
    if (c.Empty()) return true;
    // Bits are few per byte: one generator walks the area in order, on the calling thread.
    CRandom rnd(static_cast<uint32_t>(gNoiseSeed.load()));
    filter_detail::CFilterRun run(info->callback, false);
    for (int y = c.y0; y < c.y1; ++y) {
        for (int x = c.x0; x < c.x1; ++x) {
            // Drawn before the mask test below, so a skipped pixel still uses its number and the
            // pattern after it stays the same.
            const bool flip = (rnd.Next() & 0xFF) < k;
            bool inside = true;
            const int m = filter_detail::MaskAt(info, x, y, &inside);
            const int bit = src.PixelGet(x, y).c & 1;
            if (info->mask != nullptr && (!inside || m < 128)) continue;
            // Unflipped bits are written too, since the destination need not hold the source's
            // pixels beforehand.
            filter_detail::StorePixel(dst, x, y, TBpp1{static_cast<uint8_t>(flip ? bit ^ 1 : bit)});
        }
        run.Report(0, 100.0 * (y - c.y0 + 1) / c.H());
    }
    return true;
}

bool Noise(const CFilterInfo* info, CImageTile32& image, double amount, int mode) {
    // The template argument is spelled out because it cannot be deduced from a lambda passed as
    // std::function.
    return NoiseInPlace<CImageTile32>(image, [&](const CImageTile32& copy) { Noise(info, copy, image, amount, mode); });
}
bool Noise(const CFilterInfo* info, CImageTile8& image, double amount) {
    return NoiseInPlace<CImageTile8>(image, [&](const CImageTile8& copy) { Noise(info, copy, image, amount); });
}
bool Noise(const CFilterInfo* info, CImageTile1& image, double amount) {
    return NoiseInPlace<CImageTile1>(image, [&](const CImageTile1& copy) { Noise(info, copy, image, amount); });
}

}  // namespace vuvo
