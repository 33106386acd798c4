// The pixel vocabulary of the engine: the pixel value kinds, luminance and colour distances, byte order,
// small arithmetic helpers that are correct for negative numbers and row alignment.
//
// TBpp32 is 0xAARRGGBB with straight (not premultiplied) alpha, in memory the bytes B, G, R, A. Channel
// access goes by byte position: 0 blue, 1 green, 2 red, 3 alpha.
#pragma once

#include <cstdint>

namespace vuvo {

// Distinct types, so that templates and overloads over the three pixel kinds tell them apart. Each is a
// standard-layout wrapper of its storage: rows of them may be read as raw bytes.
struct TBpp32 {
    uint32_t c;
    constexpr int B() const { return static_cast<int>(c & 0xFF); }
    constexpr int G() const { return static_cast<int>((c >> 8) & 0xFF); }
    constexpr int R() const { return static_cast<int>((c >> 16) & 0xFF); }
    constexpr int A() const { return static_cast<int>(c >> 24); }
    friend constexpr bool operator==(TBpp32, TBpp32) = default;
};
struct TBpp8 {
    uint8_t c;
    friend constexpr bool operator==(TBpp8, TBpp8) = default;
};
struct TBpp1 {
    uint8_t c;  // 0 or 1
    friend constexpr bool operator==(TBpp1, TBpp1) = default;
};
struct TBpp64 {
    uint64_t c;
    friend constexpr bool operator==(TBpp64, TBpp64) = default;
};
static_assert(sizeof(TBpp32) == 4 && sizeof(TBpp8) == 1 && sizeof(TBpp1) == 1 && sizeof(TBpp64) == 8);

constexpr TBpp32 Bpp32(uint32_t v) { return TBpp32{v}; }
constexpr TBpp8 Bpp8(uint8_t v) { return TBpp8{v}; }
constexpr TBpp1 Bpp1(uint8_t v) { return TBpp1{v}; }
constexpr TBpp64 Bpp64(uint64_t v) { return TBpp64{v}; }

constexpr TBpp32 MakeBpp32(int a, int r, int g, int b) {
    return TBpp32{(static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
                  (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b)};
}

// Luminance with weights 19595, 38469, 7471 (sum 65535), truncated; alpha ignored.
inline int ARGB2Y(const TBpp32& c) {
    int y = (19595 * c.R() + 38469 * c.G() + 7471 * c.B()) / 65535;
    return y > 255 ? 255 : y;
}
inline int ARGB2Y(const TBpp32* c) { return ARGB2Y(*c); }
// Plain brightness (R + G + B) / 3: an 8-bit layer is painted with 255 minus this, a 1-bit layer with 1
// where it is below 128.
inline int ARGB2Y2(const TBpp32& c) { return (c.R() + c.G() + c.B()) / 3; }
inline int ARGB2Y2(const TBpp32* c) { return ARGB2Y2(*c); }
int ARGB2L(const TBpp32& c);
inline int ARGB2L(const TBpp32* c) { return ARGB2L(*c); }
void RGB2BGR(TBpp32& c);
void RGB2BGR(uint32_t* v);

// Colour distances.
int Distance(TBpp32 a, TBpp32 b);
int Distance(TBpp8 a, TBpp8 b);
int Distance(TBpp1 a, TBpp1 b);
inline int Distance(TBpp32, TBpp8) { return 0; }
int DistanceM(TBpp32 a, TBpp32 b);
int DistanceM(TBpp8 a, TBpp8 b);
int DistanceM(TBpp1 a, TBpp1 b);
int DistanceM3(TBpp32 a, TBpp32 b);

// Byte order. BSWAP with a size reverses 4 bytes or swaps 2; other sizes change nothing.
void BSWAP(void* p, int size);
void BSWAP(uint16_t* p);
void BSWAP(uint32_t* p);
void BSWAP(int32_t* p);
void ESWAP(uint16_t* p, bool swap);
void ESWAP(uint32_t* p, bool swap);
void ESWAP(int32_t* p, bool swap);
inline uint16_t Char2WORD(char a, char b) {
    return static_cast<uint16_t>(static_cast<uint8_t>(a) | (static_cast<uint8_t>(b) << 8));
}
inline uint32_t Char2DWORD(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

// Floor remainder and quotient for a positive divisor; image code wraps negative tiling phases with them.
uint32_t IMod(int a, uint32_t m);
int IDiv(int a, int d);
bool IsPower2(int n);

// Random numbers on the program's generator (0 .. 32767 per draw).
double Frand();
double Frand(double lo, double hi);
double Grand(double mean, double sd);

double Atan3(double y, double x);
double Sqrt2(double v);
double Distance(double dx, double dy);
double Rad(double deg);
double Deg(double rad);

// Rounds half away from zero.
int RoundHalfAway(double v);

// Row alignment of device-independent bitmaps: bytes per row rounded up to 4 (DWORD) or 2 (WORD) bytes,
// and the padding bits from `bits` up to the next multiple of 32 or 16.
void AlignLineDWORD(int bits, int* bytesPerRow, int* padBits);
void AlignLineWORD(int bits, int* bytesPerRow, int* padBits);

// Word-wise fill and copy (8-byte words when n is a multiple of 8, else 4-byte words, else bytes).
void NMemSet(void* p, int value, uint64_t n);
void NMemCpy(void* dst, const void* src, uint64_t n);

}  // namespace vuvo
