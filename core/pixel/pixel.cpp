/*
 * Converts, compares and byte-swaps pixel values, and holds the integer, random and row-alignment
 * helpers around them. The functions keep no state of their own; the random helpers depend on the
 * generator behind rand(). Distances come in two scales: Distance of two 32-bit colours is a sum
 * of squares up to 195075, while the DistanceM family stays within 0 .. 255. Several overloads
 * funnel into one worker, as the typed BSWAP and ESWAP do into the sized BSWAP and both row
 * aligners into AlignLine.
 */
#include "core/pixel/pixel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "platform/random.h"

namespace vuvo {

int ARGB2L(const TBpp32& c) {
    int lo = std::min({c.R(), c.G(), c.B()});
    int hi = std::max({c.R(), c.G(), c.B()});
    return (lo + hi) >> 1;
}

void RGB2BGR(uint32_t* v) { *v = (*v & 0xFF00FF00u) | ((*v >> 16) & 0xFFu) | ((*v & 0xFFu) << 16); }

void RGB2BGR(TBpp32& c) { RGB2BGR(&c.c); }

int Distance(TBpp32 a, TBpp32 b) {
    int dr = a.R() - b.R(), dg = a.G() - b.G(), db = a.B() - b.B();
    return dr * dr + dg * dg + db * db;
}

int Distance(TBpp8 a, TBpp8 b) { return std::abs(a.c - b.c); }

int Distance(TBpp1 a, TBpp1 b) { return 255 * std::abs((a.c & 1) - (b.c & 1)); }

namespace {
// s / 3, raised to 1 for s of 1 or 2.
int ThirdAtLeastOne(int s) {
    if (s == 0) return 0;
    return s < 3 ? 1 : s / 3;
}
}  // namespace

int DistanceM(TBpp32 a, TBpp32 b) {
    // Four channels can add up to 1020, a third of which is 340, hence the cap at 255; DistanceM3
    // leaves out alpha and reaches 255 at most without one.
    int s = std::abs(a.A() - b.A()) + std::abs(a.R() - b.R()) + std::abs(a.G() - b.G()) + std::abs(a.B() - b.B());
    return std::min(ThirdAtLeastOne(s), 255);
}

int DistanceM(TBpp8 a, TBpp8 b) { return std::abs(a.c - b.c); }

int DistanceM(TBpp1 a, TBpp1 b) { return ((a.c ^ b.c) & 1) ? 255 : 0; }

int DistanceM3(TBpp32 a, TBpp32 b) {
    return ThirdAtLeastOne(std::abs(a.R() - b.R()) + std::abs(a.G() - b.G()) + std::abs(a.B() - b.B()));
}

void BSWAP(void* p, int size) {
    auto* b = static_cast<uint8_t*>(p);
    if (size == 4) {
        std::swap(b[0], b[3]);
        std::swap(b[1], b[2]);
    } else if (size == 2) {
        std::swap(b[0], b[1]);
    }
}
void BSWAP(uint16_t* p) { BSWAP(p, 2); }
void BSWAP(uint32_t* p) { BSWAP(p, 4); }
void BSWAP(int32_t* p) { BSWAP(p, 4); }
void ESWAP(uint16_t* p, bool swap) {
    if (swap) BSWAP(p, 2);
}
void ESWAP(uint32_t* p, bool swap) {
    if (swap) BSWAP(p, 4);
}
void ESWAP(int32_t* p, bool swap) {
    if (swap) BSWAP(p, 4);
}

uint32_t IMod(int a, uint32_t m) {
    if (a >= 0) return static_cast<uint32_t>(a) % m;
    // -a computed in unsigned arithmetic, so INT_MIN is fine.
    uint32_t r = m - (static_cast<uint32_t>(0) - static_cast<uint32_t>(a)) % m;
    // A negative multiple of m leaves r equal to m, as -8 does for m = 8, and has to become 0; -1
    // gives 7.
    return r == m ? 0 : r;
}

int IDiv(int a, int d) {
    if (a >= 0) return a / d;
    // Division truncates toward zero, so the quotient is shifted by one on both sides: for d = 8,
    // -8 gives -1 and -9 gives -2. Adding 1 first also keeps INT_MIN from overflowing.
    return (a + 1) / d - 1;
}

bool IsPower2(int n) {
    uint32_t bits = static_cast<uint32_t>(n) & 0x7FFFFFFFu;
    return (bits & (bits - 1)) == 0;
}

double Frand() { return rand() / 32767.0; }

double Frand(double lo, double hi) { return lo + (hi - lo) * (rand() / 32767.0); }

double Grand(double mean, double sd) {
    double sum = 0.0;
    // Each draw has variance 1/12, so 48 of them sum to variance 4, a deviation of 2; the factor
    // 0.5 brings that to sd. Results stay within 12 sd of the mean.
    for (int i = 0; i < 48; ++i) sum += rand() / 32767.0 - 0.5;
    return sum * sd * 0.5 + mean;
}

double Atan3(double y, double x) {
    if (x == 0.0) {
        if (y > 0.0) return std::numbers::pi / 2;
        if (y < 0.0) return -std::numbers::pi / 2;
        return 0.0;
    }
    return std::atan2(y, x);
}

double Sqrt2(double v) { return v <= 0.0 ? 0.0 : std::sqrt(v); }

double Distance(double dx, double dy) { return Sqrt2(dx * dx + dy * dy); }

double Rad(double deg) { return deg / 360.0 * 2.0 * std::numbers::pi; }

double Deg(double rad) { return rad / (2.0 * std::numbers::pi) * 360.0; }

int RoundHalfAway(double v) {
    // The cast needs v within the int range. Comparing the remainder avoids adding 0.5, which
    // could itself round up just below a half.
    int t = static_cast<int>(v);
    if (v >= 0.0) return (v - t >= 0.5) ? t + 1 : t;
    return (t - v >= 0.5) ? t - 1 : t;
}


namespace {
void AlignLine(int bits, int unitBits, int* bytesPerRow, int* padBits) {
    int rem = bits % unitBits;
    *padBits = rem == 0 ? 0 : unitBits - rem;
    // For 33 bits and a 32-bit unit: 31 padding bits, 5 bytes, rounded up to 8.
    int bytes = (bits + 7) / 8;
    int unitBytes = unitBits / 8;
    *bytesPerRow = (bytes + unitBytes - 1) / unitBytes * unitBytes;
}
}  // namespace

void AlignLineDWORD(int bits, int* bytesPerRow, int* padBits) { AlignLine(bits, 32, bytesPerRow, padBits); }
void AlignLineWORD(int bits, int* bytesPerRow, int* padBits) { AlignLine(bits, 16, bytesPerRow, padBits); }

// memset and memcpy already move the widest words the machine has; the word-size rule only matters for
// callers that expect whole words, which these give as well.
void NMemSet(void* p, int value, uint64_t n) { std::memset(p, value & 0xFF, n); }
void NMemCpy(void* dst, const void* src, uint64_t n) { std::memcpy(dst, src, n); }

}  // namespace vuvo
