// CImage8: storage, sizing, value access, fills, filters and tests.
#include "core/image/image8.h"

#include <algorithm>
#include <cstring>

#include "core/pixel/blend.h"
#include "core/image/image_alloc.h"
#include "core/image/image_storage.h"

namespace vuvo {

// The object starts as a complete 1 x 1 image on inline_, so the constructors that delegate here
// can go on to Resize or Copy with a valid buffer and size in place.
CImage8::CImage8() : data_(&inline_), inline_{0} { SetWidthHeight(1, 1, 1.0); }

CImage8::CImage8(int w, int h) : CImage8() { Resize(w, h); }

CImage8::CImage8(const CImage8& src) : CImage8() { Copy(src); }

CImage8& CImage8::operator=(const CImage8& src) {
    Copy(src);
    return *this;
}

CImage8::~CImage8() { ReleaseBuffer(); }

void CImage8::ReleaseBuffer() { ReleaseImageBuffer(data_, &inline_); }

void CImage8::SetInline() { ResetToInlinePixel(*this, data_, &inline_, 1.0); }

void CImage8::Swap(CImage8& other) noexcept {
    if (&other != this) SwapImageBuffers<TBpp8>(*this, data_, &inline_, other, other.data_, &other.inline_);
}

void CImage8::Free() { SetInline(); }

uint64_t CImage8::BufferBytes(int w, int h) { return ImageBufferBytes(w, h, 8); }

bool CImage8::Resize(int w, int h) { return ResizeImageBuffer(*this, data_, &inline_, w, h, 8, 1.0); }

bool CImage8::Copy(const CImage8& src) {
    // Copying onto itself must stop here, since memcpy may not be given overlapping buffers.
    if (&src == this) return true;
    if (!Resize(src.width, src.height)) return false;
    std::memcpy(data_, src.data_, BufferBytes(width, height));
    return true;
}

TBpp8* CImage8::CachePush(int, int y, int) {
    // Viewed as unsigned, y = -1 becomes 4294967295, so one compare rejects rows on both sides of
    // the image.
    if (width == 0 || static_cast<unsigned>(y) >= static_cast<unsigned>(height)) return nullptr;
    // The pointer is to column 0 whatever x was asked for, so callers index it with image columns.
    return data_ + static_cast<std::ptrdiff_t>(y) * width;
}
bool CImage8::CachePop(TBpp8*, int, int, int) { return true; }

// ---- Values -------------------------------------------------------------------------------------------

void CImage8::PixelSet(int x, int y, TBpp8 v) {
    if (TBpp8* p = PixelAddress(x, y)) *p = v;
}

void CImage8::PixelSet(int x, int y, TBpp8 v, unsigned char a) {
    TBpp8* p = PixelAddress(x, y);
    if (p == nullptr) return;
    // With v = 200, a = 128 and a pixel of 100 the sum is 25600 + 12700 = 38300, and 38300 / 255
    // truncates to 150.
    p->c = a == 255 ? v.c : static_cast<uint8_t>((v.c * a + p->c * (255 - a)) / 255);
}

void CImage8::PixelSetAbove(int x, int y, TBpp8 v) {
    if (TBpp8* p = PixelAddress(x, y)) p->c = std::max(p->c, v.c);
}

void CImage8::PixelSetBelow(int x, int y, TBpp8 v) {
    if (TBpp8* p = PixelAddress(x, y)) p->c = std::min(p->c, v.c);
}

void CImage8::PixelSetDA(int x, int y, TBpp8 v, unsigned char a) {
    if (TBpp8* p = PixelAddress(x, y)) vuvo::PixelSet(p, &v, a);
}

TBpp8 CImage8::PixelGet(int x, int y) const {
    const TBpp8* p = PixelAddress(x, y);
    return p != nullptr ? *p : TBpp8{0};
}

TBpp8 CImage8::PixelGetLoop(int x, int y) const {
    // IMod divides by the size, so this relies on width and height being at least 1, which Resize
    // keeps.
    return *PixelAddressNC(static_cast<int>(IMod(x, static_cast<uint32_t>(width))),
                           static_cast<int>(IMod(y, static_cast<uint32_t>(height))));
}

TBpp8 CImage8::PixelGetAverage2x2(int x, int y) const {
    if (x < 0 || y < 0 || x + 1 >= width || y + 1 >= height) return TBpp8{0};
    return PixelGetAverage2x2NC(x, y);
}

TBpp8 CImage8::PixelGetAverage2x2NC(int x, int y) const {
    return vuvo::PixelGetAverage2x2(PixelAddressNC(x, y), width);
}

// ---- Whole image --------------------------------------------------------------------------------------

void CImage8::Fill(TBpp8 v) { std::memset(data_, v.c, BufferBytes(width, height)); }

bool CImage8::Filter(int x, int y, int w, int h, TFilterType type, TBpp8 v) {
    if (!ClipRectToImage(width, height, x, y, w, h)) return false;
    // Each operation gets its own copy of the loops, so the switch is decided once per call and
    // not per pixel.
    auto rows = [&](auto op) {
        for (int j = y; j < y + h; ++j) {
            TBpp8* p = PixelAddressNC(x, j);
            for (int i = 0; i < w; ++i) p[i].c = static_cast<uint8_t>(op(p[i].c));
        }
    };
    switch (type) {
        case kFilterAnd: rows([v](uint8_t p) { return p & v.c; }); break;
        case kFilterOr: rows([v](uint8_t p) { return p | v.c; }); break;
        case kFilterXor: rows([v](uint8_t p) { return p ^ v.c; }); break;
        // ~p is computed as int: 15 becomes -16, and the cast in rows brings it back to 240.
        case kFilterNot: rows([](uint8_t p) { return ~p; }); break;
        // Other codes still answer true: the result tells whether the rectangle met the image, not
        // whether pixels changed.
        default: break;
    }
    return true;
}

bool CImage8::IsFlat(TBpp8 v) const {
    const uint64_t n = BufferBytes(width, height);
    const TBpp8* p = data_;
    for (uint64_t i = 0; i < n; ++i)
        if (p[i].c != v.c) return false;
    return true;
}

bool CImage8::IsFlat(TBpp8* out) const {
    *out = data_[0];
    return IsFlat(*out);
}

bool CImage8::IsFlat() const { return IsFlat(data_[0]); }

bool CImage8::IsNull() const { return IsFlat(TBpp8{0}); }

bool CImage8::IsSame(const CImage8* o) const {
    return o->width == width && o->height == height &&
           std::memcmp(data_, o->data_, BufferBytes(width, height)) == 0;
}

NRECT CImage8::MinRect() const {
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const TBpp8* p = PixelAddressNC(0, y);
        int first = 0;
        while (first < width && p[first].c == 0) ++first;
        // An empty row is left here, so the backward scan below is sure to meet a non-zero value
        // and needs no bound.
        if (first == width) continue;
        int last = width - 1;
        while (p[last].c == 0) --last;
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    // top is still -1 when no row held a value. Otherwise, values at (2, 1) and (5, 3) give left
    // 2, right 5, top 1, bottom 3 and so the rectangle (2, 1, 4, 3).
    if (top < 0) return NRECT();
    return NRECT(left, top, right - left + 1, bottom - top + 1);
}

}  // namespace vuvo
