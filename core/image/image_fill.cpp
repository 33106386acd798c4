// Rectangle fills of the plain containers: clip once with the fill rule, then one row function call per
// row (core/blt_row.h), or BitFill for bit rows. Also the two-colour vertical gradient.
#include <algorithm>

#include "core/buffer/bit_row.h"
#include "core/pixel/blend.h"
#include "core/blit/blit_clip.h"
#include "core/blit/blt_row.h"
#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"

namespace vuvo {

namespace {

// Packs the solid fills into the record the row functions take. Below, operation 0 with opacity
// 255 stores the colour and operation 1 mixes it in with the given opacity; other fields keep
// their defaults.
template <class P>
CFillInfo<P> FillRecord(int32_t operation, unsigned char opacity, P color) {
    CFillInfo<P> info;
    info.operation = operation;
    info.opacity = opacity;
    info.color = color;
    return info;
}

}  // namespace

// ---- CImage32 -----------------------------------------------------------------------------------------

bool CImage32::Fill(const CFillInfo<TBpp32>* info, int x, int y, int w, int h) {
    if (!ClipRectToImage(width, height, x, y, w, h)) return false;
    // Clipping comes first so that each row j has an address. It is taken at column 0, because x
    // is passed on separately.
    for (int j = y; j < y + h; ++j) vuvo::Fill(info, PixelAddress(0, j), x, w);
    return true;
}

bool CImage32::Fill(const CFillInfo<TBpp32>* info) { return Fill(info, 0, 0, width, height); }

bool CImage32::Fill(int x, int y, int w, int h, TBpp32 c) {
    const CFillInfo<TBpp32> info = FillRecord<TBpp32>(0, 255, c);
    return Fill(&info, x, y, w, h);
}

bool CImage32::Fill(int x, int y, int w, int h, TBpp32 c, unsigned char a) {
    const CFillInfo<TBpp32> info = FillRecord<TBpp32>(1, a, c);
    return Fill(&info, x, y, w, h);
}

bool CImage32::Fill(TBpp32 c, unsigned char a) { return Fill(0, 0, width, height, c, a); }

void CImage32::Fill(TBpp32 top, TBpp32 bottom) {
    for (int i = 0; i < height; ++i) {
        // c starts again from top in each row, since PixelSet blends into it in place and rows
        // would otherwise build on one another.
        TBpp32 c = top;
        // In an image 4 high the rows get weights 0, 63, 127 and 191. The 64-bit product keeps i *
        // 255 from overflowing in very tall images.
        vuvo::PixelSet(&c, &bottom, static_cast<unsigned char>(static_cast<int64_t>(i) * 255 / height));
        std::fill_n(PixelAddress(0, i), width, c);
    }
}

// ---- CImage8 ------------------------------------------------------------------------------------------

bool CImage8::Fill(const CFillInfo<TBpp8>* info, int x, int y, int w, int h) {
    if (!ClipRectToImage(width, height, x, y, w, h)) return false;
    // The unchecked address will do here, as the clip has left j between 0 and height - 1.
    for (int j = y; j < y + h; ++j) vuvo::Fill(info, PixelAddressNC(0, j), x, w);
    return true;
}

bool CImage8::Fill(const CFillInfo<TBpp8>* info) { return Fill(info, 0, 0, width, height); }

bool CImage8::Fill(int x, int y, int w, int h, TBpp8 v) {
    const CFillInfo<TBpp8> info = FillRecord<TBpp8>(0, 255, v);
    return Fill(&info, x, y, w, h);
}

bool CImage8::Fill(int x, int y, int w, int h, TBpp8 v, unsigned char a) {
    const CFillInfo<TBpp8> info = FillRecord<TBpp8>(1, a, v);
    return Fill(&info, x, y, w, h);
}

bool CImage8::Fill(TBpp8 v, unsigned char a) { return Fill(0, 0, width, height, v, a); }

// ---- CImage1 ------------------------------------------------------------------------------------------

bool CImage1::Fill(int x, int y, int w, int h, TBpp1 v) {
    if (!ClipRectToImage(width, height, x, y, w, h)) return false;
    // Only the lowest bit of the value counts: 3 sets the bits, 2 clears them.
    const bool set = (v.c & 1) != 0;
    for (int j = y; j < y + h; ++j) BitFill(reinterpret_cast<uint8_t*>(PixelAddressY(j)), x, w, set, kRopCopy);
    return true;
}

}  // namespace vuvo
