// CImage1: storage, sizing, bit access, whole-buffer fills and tests.
#include "core/image/image1.h"

#include <algorithm>
#include <cstring>

#include "core/buffer/bit_row.h"
#include "core/image/image_alloc.h"
#include "core/image/image_storage.h"

namespace vuvo {

// 0.125 is the bytes per pixel. The other constructors delegate here first, so Resize and Copy
// start from a valid data_.
CImage1::CImage1() : data_(&inline_), inline_{0} { SetWidthHeight(1, 1, 0.125); }

CImage1::CImage1(int w, int h) : CImage1() { Resize(w, h); }

CImage1::CImage1(const CImage1& src) : CImage1() { Copy(src); }

CImage1& CImage1::operator=(const CImage1& src) {
    Copy(src);
    return *this;
}

CImage1::~CImage1() { ReleaseBuffer(); }

// data_ may point at the inline byte instead of an allocated buffer, so its address goes along.
void CImage1::ReleaseBuffer() { ReleaseImageBuffer(data_, &inline_); }

void CImage1::SetInline() { ResetToInlinePixel(*this, data_, &inline_, 0.125); }

void CImage1::Free() { SetInline(); }

uint64_t CImage1::BufferBytes(int w, int h) { return ImageBufferBytes(w, h, 1); }

bool CImage1::Resize(int w, int h) { return ResizeImageBuffer(*this, data_, &inline_, w, h, 1, 0.125); }

// Resize runs first, so width, height and stride match the source and one block copy covers all
// rows.
bool CImage1::Copy(const CImage1& src) {
    if (&src == this) return true;
    if (!Resize(src.width, src.height)) return false;
    std::memcpy(data_, src.data_, BufferBytes(width, height));
    return true;
}

// Ignores x and count: the pointer is the start of row y, so callers index bits from column 0.
TBpp1* CImage1::CachePush(int, int y, int) { return PixelAddressY(y); }
bool CImage1::CachePop(TBpp1*, int, int, int) { return true; }

// As unsigned, a negative y becomes a huge number, so one comparison rejects both ends.
TBpp1* CImage1::PixelAddressY(int y) {
    return static_cast<unsigned>(y) < static_cast<unsigned>(height) ? ByteNC(0, y) : nullptr;
}

const TBpp1* CImage1::PixelAddressY(int y) const {
    return static_cast<unsigned>(y) < static_cast<unsigned>(height) ? ByteNC(0, y) : nullptr;
}

// The bit number is stored before the range check, so it is written even when the answer is null.
TBpp1* CImage1::PixelAddress(int x, int y, int* bit) {
    *bit = x & 7;
    return PixelAddress(x, y);
}

// ---- Bits ---------------------------------------------------------------------------------------------

void CImage1::PixelSetNC(int x, int y, TBpp1 v) { BitPut(ByteNC(x, y), x & 7, (v.c & 1) != 0); }

void CImage1::PixelSet(int x, int y, TBpp1 v) {
    if (Inside(x, y)) PixelSetNC(x, y, v);
}

// x need not be a multiple of 8: x = 10 overwrites pixels 8 to 15, spare bits among them.
void CImage1::PixelSet8(int x, int y, TBpp1 byte) {
    if (TBpp1* p = PixelAddress(x, y)) *p = byte;
}

void CImage1::PixelSetDA(int x, int y, TBpp1 v, unsigned char a) {
    if (a >= 128) PixelSet(x, y, v);
}

void CImage1::PixelSetAbove(int x, int y, TBpp1 v) {
    if ((v.c & 1) != 0) PixelSet(x, y, TBpp1{1});
}

void CImage1::PixelSetBelow(int x, int y, TBpp1 v) {
    if ((v.c & 1) == 0) PixelSet(x, y, TBpp1{0});
}

// For x = 10 the byte is shifted by 10 & 7 = 2, which brings the pixel to bit 0.
TBpp1 CImage1::PixelGet(int x, int y) const {
    const TBpp1* p = PixelAddress(x, y);
    return TBpp1{static_cast<uint8_t>(p != nullptr ? (p->c >> (x & 7)) & 1 : 0)};
}

TBpp1 CImage1::PixelGetLoop(int x, int y) const {
    return PixelGet(static_cast<int>(IMod(x, static_cast<uint32_t>(width))),
                    static_cast<int>(IMod(y, static_cast<uint32_t>(height))));
}

TBpp1 CImage1::PixelGet8(int x, int y) const {
    const TBpp1* p = PixelAddress(x, y);
    return p != nullptr ? *p : TBpp1{0};
}

namespace {

// c and e are the bytes of the upper and lower row. With c = 0x04, e = 0x0C and bit = 2 the pairs
// are 1 and 3, three set bits, giving 192. Four set bits make 256, which would wrap to 0 in a byte
// without the limit of 255.
uint8_t Coverage2x2(uint8_t c, uint8_t e, int bit) {
    if (c == 0 && e == 0) return 0;
    if (c == 0xFF && e == 0xFF) return 255;
    const uint32_t* table = BitFlags();
    const uint32_t n = table[CBITFLAGS::kCount2 + ((c >> bit) & 3)] + table[CBITFLAGS::kCount2 + ((e >> bit) & 3)];
    return static_cast<uint8_t>(std::min<uint32_t>(64 * n, 255));
}

}  // namespace

// In the last row the lower byte reads as 0, so coverage there reaches 128 at most.
TBpp8 CImage1::PixelGetAverage2x2(int x, int y) const {
    return TBpp8{Coverage2x2(PixelGet8(x, y).c, PixelGet8(x, y + 1).c, x & 7)};
}

// Both rows are read without a check, so y + 1 must still be a row of the image.
TBpp8 CImage1::PixelGetAverage2x2NC(int x, int y) const {
    return TBpp8{Coverage2x2(ByteNC(x, y)->c, ByteNC(x, y + 1)->c, x & 7)};
}

// ---- Whole buffer -------------------------------------------------------------------------------------

void CImage1::Fill(bool v) { std::memset(data_, v ? 0xFF : 0x00, BufferBytes(width, height)); }

// Compares whole bytes, so spare bits can decide: a 10-pixel row set bit by bit with clear spare
// bits ends in 0x03 and is not flat.
bool CImage1::IsFlat(TBpp1 v) const {
    const uint8_t want = (v.c & 1) != 0 ? 0xFF : 0x00;
    const uint64_t n = BufferBytes(width, height);
    for (uint64_t i = 0; i < n; ++i)
        if (data_[i].c != want) return false;
    return true;
}

// out receives the bit of pixel (0, 0) even when the answer is false.
bool CImage1::IsFlat(TBpp1* out) const {
    *out = TBpp1{static_cast<uint8_t>(data_[0].c & 1)};
    return IsFlat(*out);
}

bool CImage1::IsFlat() const { return IsFlat(TBpp1{static_cast<uint8_t>(data_[0].c & 1)}); }

bool CImage1::IsNull() const { return IsFlat(TBpp1{0}); }

// The sizes are compared first, so memcmp reads the same number of bytes from both buffers.
bool CImage1::IsSame(const CImage1* o) const {
    return o->width == width && o->height == height &&
           std::memcmp(data_, o->data_, BufferBytes(width, height)) == 0;
}

}  // namespace vuvo
