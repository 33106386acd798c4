// CImage32: storage, sizing, pixel access, whole-image fills, filters, premultiplied alpha and tests.
#include "core/image/image32.h"

#include <algorithm>
#include <cstring>

#include "core/pixel/blend.h"
#include "core/image/image_alloc.h"
#include "core/image/image_storage.h"

namespace vuvo {

// 4.0 is the bytes per pixel. Pointing data_ at the inline pixel first lets the delegating
// constructors call Resize or Copy on a valid image.
CImage32::CImage32() : data_(&inline_), inline_{0} { SetWidthHeight(1, 1, 4.0); }

// During construction the virtual Resize resolves to this class's own, even when a subclass is
// being built. A failure shows only as a 1 x 1 image.
CImage32::CImage32(int w, int h) : CImage32() { Resize(w, h); }

CImage32::CImage32(const CImage32& src) : CImage32() { Copy(src); }

CImage32& CImage32::operator=(const CImage32& src) {
    Copy(src);
    return *this;
}

CImage32::~CImage32() { ReleaseBuffer(); }

void CImage32::ReleaseBuffer() { ReleaseImageBuffer(data_, &inline_); }

void CImage32::SetInline() { ResetToInlinePixel(*this, data_, &inline_, 4.0); }

// Both inline addresses are passed because either data_ may point into its own object; exchanging
// bare pointers would leave one image using a pixel inside the other.
void CImage32::Swap(CImage32& other) noexcept {
    if (&other != this) SwapImageBuffers<TBpp32>(*this, data_, &inline_, other, other.data_, &other.inline_);
}

void CImage32::Free() { SetInline(); }

uint64_t CImage32::BufferBytes(int w, int h) { return ImageBufferBytes(w, h, 32); }

bool CImage32::Resize(int w, int h) { return ResizeImageBuffer(*this, data_, &inline_, w, h, 32, 4.0); }

TBpp32* CImage32::PixelAddress(int x, int y) { return Inside(x, y) ? PixelAddressNC(x, y) : nullptr; }
const TBpp32* CImage32::PixelAddress(int x, int y) const { return Inside(x, y) ? PixelAddressNC(x, y) : nullptr; }
// Widening y before the multiplication keeps large offsets from overflowing: row 50000 of an image
// 50000 wide starts at element 2500000000, beyond int. Coordinates are not checked.
TBpp32* CImage32::PixelAddressNC(int x, int y) { return data_ + (static_cast<std::ptrdiff_t>(y) * width + x); }
const TBpp32* CImage32::PixelAddressNC(int x, int y) const {
    return data_ + (static_cast<std::ptrdiff_t>(y) * width + x);
}

// Goes row by row through the virtual PixelAddress, since either image may be a subclass whose
// rows are not in data_.
bool CImage32::Copy(const CImage32& src) {
    if (&src == this) return true;
    if (!Resize(src.width, src.height)) return false;
    for (int y = 0; y < height; ++y)
        std::memcpy(PixelAddress(0, y), src.PixelAddress(0, y), static_cast<size_t>(width) * sizeof(TBpp32));
    return true;
}

// The pointer is the start of row y whatever x and count are, and null when y is outside.
TBpp32* CImage32::CachePush(int, int y, int) { return PixelAddress(0, y); }
bool CImage32::CachePop(TBpp32*, int, int, int) { return true; }

// ---- Pixels -------------------------------------------------------------------------------------------

void CImage32::PixelSet(int x, int y, TBpp32 c) {
    if (TBpp32* p = PixelAddress(x, y)) *p = c;
}

void CImage32::PixelSet(int x, int y, TBpp32 c, unsigned char a) {
    // The vuvo:: prefix is needed because the member functions of the same name hide the free one.
    if (TBpp32* p = PixelAddress(x, y)) vuvo::PixelSet(p, &c, a);
}

void CImage32::PixelSetAdd(int x, int y, TBpp32 c, unsigned char a) {
    if (TBpp32* p = PixelAddress(x, y)) vuvo::PixelSetAdd(p, &c, a);
}

// The case is chosen by the alpha already in the pixel, so the tests must stay in this order: a
// transparent pixel has no colour to blend with and is replaced before any blend is considered.
void CImage32::PixelSetDA(int x, int y, TBpp32 c, unsigned char a) {
    TBpp32* p = PixelAddress(x, y);
    if (p == nullptr) return;
    if (p->A() == 0) {
        *p = c;
        if (a < 255) {
            // Scales the alpha of c by a: alpha 200 with a = 127 gives 128 * 200 >> 8 = 100. The
            // colour bits are stored unscaled, as straight alpha requires.
            const uint32_t alpha = (static_cast<uint32_t>(a + 1) * static_cast<uint32_t>(c.A())) >> 8;
            p->c = (c.c & 0x00FFFFFFu) | (alpha << 24);
        }
    } else if (c.A() == 255 && a == 255) {
        *p = c;
    } else if (p->A() == 255) {
        // An opaque pixel takes the normal blend and so stays opaque; the partly transparent ones
        // left over go to the destination-alpha blend.
        vuvo::PixelSet(p, &c, a);
    } else {
        vuvo::PixelSetDA(p, &c, a);
    }
}

void CImage32::PixelSetPA(int x, int y, TBpp32 c, unsigned char a) {
    TBpp32* p = PixelAddress(x, y);
    if (p != nullptr && p->A() != 0) vuvo::PixelSet(p, &c, a);
}

// The top 8 fraction bits become the weights u and v. With fx = 0x28000 and fy = 0, x is 2 and u
// is 128, so columns 2 and 3 get opacities 127 and 128. Each division truncates, so the four may
// add up to slightly less than 255. Parts outside the image are dropped by PixelSet, so a point
// half a pixel left of column 0 still marks that column.
void CImage32::PixelSetAA(int fx, int fy, TBpp32 c) {
    const int x = fx >> 16;
    const int y = fy >> 16;
    const int u = (fx >> 8) & 0xFF;
    const int v = (fy >> 8) & 0xFF;
    PixelSet(x, y, c, static_cast<unsigned char>((255 - v) * (255 - u) / 255));
    PixelSet(x + 1, y, c, static_cast<unsigned char>((255 - v) * u / 255));
    PixelSet(x, y + 1, c, static_cast<unsigned char>(v * (255 - u) / 255));
    PixelSet(x + 1, y + 1, c, static_cast<unsigned char>(v * u / 255));
}

TBpp32 CImage32::PixelGet(int x, int y) const {
    const TBpp32* p = PixelAddress(x, y);
    return p != nullptr ? *p : TBpp32{0};
}

int CImage32::PixelGetY(int x, int y) const { return ARGB2Y(PixelGet(x, y)); }

// The wrapped coordinates lie inside the image, which is why the unchecked address is enough.
TBpp32 CImage32::PixelGetLoop(int x, int y) const {
    return *PixelAddressNC(static_cast<int>(IMod(x, static_cast<uint32_t>(width))),
                           static_cast<int>(IMod(y, static_cast<uint32_t>(height))));
}

// The whole block must fit, so the last column and last row answer 0, as does any image one pixel
// wide or high.
TBpp32 CImage32::PixelGetAverage2x2(int x, int y) const {
    if (x < 0 || y < 0 || x + 1 >= width || y + 1 >= height) return TBpp32{0};
    return PixelGetAverage2x2NC(x, y);
}

TBpp32 CImage32::PixelGetAverage2x2NC(int x, int y) const {
    // width is the step from a pixel to the one below it, which relies on rows being packed
    // without padding.
    return vuvo::PixelGetAverage2x2(PixelAddressNC(x, y), width);
}

bool CImage32::PixelGet2x2(int x, int y, TBpp32* p00, TBpp32* p10, TBpp32* p01, TBpp32* p11) const {
    if (x >= 0 && y >= 0 && x + 1 < width && y + 1 < height) {
        PixelGet2x2NC(x, y, p00, p10, p01, p11);
        return true;
    }
    // x = -1 and y = -1 are accepted because the block's second column or row is then 0. At (-1,
    // 0), p00 and p01 read as 0 while p10 and p11 come from column 0.
    if (x >= width || y >= height || x < -1 || y < -1) return false;
    *p00 = PixelGet(x, y);
    *p10 = PixelGet(x + 1, y);
    *p01 = PixelGet(x, y + 1);
    *p11 = PixelGet(x + 1, y + 1);
    return true;
}

void CImage32::PixelGet2x2NC(int x, int y, TBpp32* p00, TBpp32* p10, TBpp32* p01, TBpp32* p11) const {
    *p00 = *PixelAddressNC(x, y);
    *p10 = *PixelAddressNC(x + 1, y);
    *p01 = *PixelAddressNC(x, y + 1);
    *p11 = *PixelAddressNC(x + 1, y + 1);
}

// ---- Whole image --------------------------------------------------------------------------------------

void CImage32::Fill(TBpp32 c) {
    for (int y = 0; y < height; ++y) std::fill_n(PixelAddress(0, y), width, c);
}

namespace {

// Runs op over every pixel of the rectangle, row by row; the rectangle lies inside the image.
template <class Op>
void ForEachPixel(CImage32& img, int x, int y, int w, int h, Op op) {
    // The address is fetched once per row and then indexed, so only the pixels within a row need
    // to be contiguous. op receives a reference and changes the pixel in place.
    for (int j = y; j < y + h; ++j) {
        TBpp32* p = img.PixelAddress(x, j);
        for (int i = 0; i < w; ++i) op(p[i]);
    }
}

// Stops at the first pixel that fails the test.
template <class Test>
bool AllPixels(const CImage32& img, Test test) {
    for (int y = 0; y < img.height; ++y) {
        const TBpp32* p = img.PixelAddress(0, y);
        for (int x = 0; x < img.width; ++x)
            if (!test(p[x])) return false;
    }
    return true;
}

constexpr uint32_t kColourBits = 0x00FFFFFFu;

}  // namespace

bool CImage32::Filter(int x, int y, int w, int h, TFilterType type, TBpp32 c) {
    // Clipping must come first, since ForEachPixel does not check its rectangle.
    if (!ClipRectToImage(width, height, x, y, w, h)) return false;
    switch (type) {
        // The four bitwise filters work on the whole 32-bit value, alpha included: XOR with
        // 0x00FFFFFF inverts the colours and keeps alpha, while NOT turns opaque pixels
        // transparent.
        case kFilterAnd: ForEachPixel(*this, x, y, w, h, [c](TBpp32& p) { p.c &= c.c; }); break;
        case kFilterOr: ForEachPixel(*this, x, y, w, h, [c](TBpp32& p) { p.c |= c.c; }); break;
        case kFilterXor: ForEachPixel(*this, x, y, w, h, [c](TBpp32& p) { p.c ^= c.c; }); break;
        case kFilterNot: ForEachPixel(*this, x, y, w, h, [](TBpp32& p) { p.c = ~p.c; }); break;
        // Here c is the background: the pixel is blended over a copy of c and the result replaces
        // it.
        case kFilterOver:
            ForEachPixel(*this, x, y, w, h, [c](TBpp32& p) {
                TBpp32 t = c;
                vuvo::PixelSet(&t, &p, 255);
                p = t;
            });
            break;
        case kFilterAlphaFromDark:
            ForEachPixel(*this, x, y, w, h, [c](TBpp32& p) {
                // Dark becomes opaque: an opaque pixel of luminance 155 gets alpha 256 * 100 >> 8
                // = 100. The pixel's old alpha scales the result, and its colour is replaced by
                // that of c.
                const uint32_t alpha = (static_cast<uint32_t>(p.A() + 1) * (255u - ARGB2Y(p))) >> 8;
                p.c = (c.c & kColourBits) | (alpha << 24);
            });
            break;
        case kFilterGrey:
            ForEachPixel(*this, x, y, w, h, [](TBpp32& p) {
                const int g = ARGB2Y(p);
                p = MakeBpp32(p.A(), g, g, g);
            });
            break;
        // An unknown type changes nothing, yet the answer is still true because the rectangle met
        // the image.
        default: break;
    }
    return true;
}

// Truncates: alpha 128 turns a channel of 200 into 200 * 128 / 255 = 100.
void CImage32::DoPremultipliedAlpha() {
    ForEachPixel(*this, 0, 0, width, height, [](TBpp32& p) {
        const int a = p.A();
        if (a == 0 || a == 255) return;
        p = MakeBpp32(a, p.R() * a / 255, p.G() * a / 255, p.B() * a / 255);
    });
}

// The way back is not exact: at alpha 128 a channel of 100 returns as 199, not the 200 it came
// from. Skipping alpha 0 also avoids a division by zero.
void CImage32::RevertPremultipliedAlpha() {
    ForEachPixel(*this, 0, 0, width, height, [](TBpp32& p) {
        const int a = p.A();
        if (a == 0 || a == 255) return;
        const float f = static_cast<float>(a) / 255.0f;
        // A channel larger than its alpha would pass 255, as 200 at alpha 100 gives 510, so it is
        // limited.
        auto up = [f](int ch) { return std::min(255, static_cast<int>(static_cast<float>(ch) / f)); };
        p = MakeBpp32(a, up(p.R()), up(p.G()), up(p.B()));
    });
}

bool CImage32::IsFlat(TBpp32 c) const {
    return AllPixels(*this, [c](TBpp32 p) { return p == c; });
}

// out receives pixel (0, 0) even when the image turns out not to be flat.
bool CImage32::IsFlat(TBpp32* out) const {
    *out = *PixelAddress(0, 0);
    return IsFlat(*out);
}

// Only alpha counts; transparent pixels may still hold colour bits.
bool CImage32::IsNull() const {
    return AllPixels(*this, [](TBpp32 p) { return p.A() == 0; });
}

bool CImage32::IncludeTransparency() const {
    return !AllPixels(*this, [](TBpp32 p) { return p.A() == 255; });
}

// Compares raw pixels, so two images that differ only in the colour under fully transparent pixels
// are not the same.
bool CImage32::IsSame(const CImage32* o) const {
    if (o->width != width || o->height != height) return false;
    for (int y = 0; y < height; ++y)
        if (std::memcmp(PixelAddress(0, y), o->PixelAddress(0, y), static_cast<size_t>(width) * sizeof(TBpp32)) != 0)
            return false;
    return true;
}

}  // namespace vuvo
