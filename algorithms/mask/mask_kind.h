// What differs between 8-bit and 1-bit masks for the mask operations: the full value, reading a tile's
// pixel and a cell's fill, and the raise, lower and store writes. Also the span writers shared by the
// growing, shrinking and fill code.
#pragma once

#include <algorithm>
#include <cstdint>

#include "tiles/tile/image_tile.h"

namespace vuvo::mask_detail {

template <class T>
struct MaskKind;

template <>
struct MaskKind<CImageTile8> {
    static constexpr int kFull = 255;
    static int Get(const CImage8* t, int x, int y) { return t->PixelAddressNC(x, y)->c; }
    static int FillPixel(TBpp8 f) { return f.c; }
    static TBpp8 MakeFill(int v) { return TBpp8{static_cast<uint8_t>(v)}; }
    static bool Flat(const CImage8* t, int* v) {
        TBpp8 p{};
        if (!t->IsFlat(&p)) return false;
        *v = p.c;
        return true;
    }
    static void Raise(CImage8* t, int x, int y, int v) {
        TBpp8* p = t->PixelAddressNC(x, y);
        if (p->c < v) p->c = static_cast<uint8_t>(v);
    }
    static void Lower(CImage8* t, int x, int y, int v) {
        TBpp8* p = t->PixelAddressNC(x, y);
        if (p->c > v) p->c = static_cast<uint8_t>(v);
    }
    static void Store(CImage8* t, int x, int y, int v) { t->PixelAddressNC(x, y)->c = static_cast<uint8_t>(v); }
};

template <>
struct MaskKind<CImageTile1> {
    static constexpr int kFull = 1;
    static int Get(const CImage1* t, int x, int y) { return t->PixelGet(x, y).c; }
    static int FillPixel(TBpp8 f) { return f.c & 1; }
    static TBpp8 MakeFill(int v) { return TBpp8{static_cast<uint8_t>(v)}; }
    static bool Flat(const CImage1* t, int* v) {
        TBpp1 p{};
        if (!t->IsFlat(&p)) return false;
        *v = p.c;
        return true;
    }
    static void Raise(CImage1* t, int x, int y, int v) {
        if (v != 0) t->PixelSetNC(x, y, TBpp1{1});
    }
    static void Lower(CImage1* t, int x, int y, int v) {
        if (v == 0) t->PixelSetNC(x, y, TBpp1{0});
    }
    static void Store(CImage1* t, int x, int y, int v) { t->PixelSetNC(x, y, TBpp1{static_cast<uint8_t>(v)}); }
};

enum class Write { kRaise, kLower, kStore };

// The value pixel (x, y) reads as: 0 outside, else the tile's pixel or the cell's fill.
template <class T>
int Read(const T* m, int x, int y) {
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(m->width) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(m->height))
        return 0;
    if (const auto* t = m->Tile(x >> 7, y >> 7)) return MaskKind<T>::Get(t, x & 127, y & 127);
    return MaskKind<T>::FillPixel(m->FillValue(x >> 7, y >> 7));
}

// The n pixels (x .. x + n - 1, y) into out, as Read would give them, a cell at a time.
template <class T>
void ReadRow(const T* m, int x, int y, int n, int* out) {
    using K = MaskKind<T>;
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(m->height)) {
        std::fill(out, out + n, 0);
        return;
    }
    int i = 0;
    while (i < n) {
        const int px = x + i;
        if (px < 0 || px >= m->width) {
            out[i++] = 0;
            continue;
        }
        const int end = std::min(n, i + std::min(128 - (px & 127), m->width - px));
        const auto* t = m->Tile(px >> 7, y >> 7);
        if (t == nullptr) {
            std::fill(out + i, out + end, K::FillPixel(m->FillValue(px >> 7, y >> 7)));
        } else {
            for (int k = i; k < end; ++k) out[k] = K::Get(t, (x + k) & 127, y & 127);
        }
        i = end;
    }
}

// Whether an absent cell reading f already gives the result of writing v.
inline bool Settled(Write how, int f, int v) {
    switch (how) {
        case Write::kRaise: return f >= v;
        case Write::kLower: return f <= v;
        default: return f == v;
    }
}

// Writes v over the span a0 .. a1 - 1 along the row (Vertical false) or column (true) b, clipped. A tile is
// made only where an absent cell does not already give the result; a tile that cannot be made loses its
// part of the span.
template <class T, bool Vertical>
void WriteSpan(T* d, int a0, int a1, int b, int v, Write how) {
    using K = MaskKind<T>;
    const int lenA = Vertical ? d->height : d->width;
    const int lenB = Vertical ? d->width : d->height;
    if (b < 0 || b >= lenB) return;
    a0 = std::max(a0, 0);
    a1 = std::min(a1, lenA);
    while (a0 < a1) {
        const int cellA = a0 >> 7;
        const int end = std::min(a1, (cellA + 1) << 7);
        const int col = Vertical ? b >> 7 : cellA;
        const int row = Vertical ? cellA : b >> 7;
        auto* t = d->Tile(col, row);
        if (t == nullptr) {
            if (Settled(how, K::FillPixel(d->FillValue(col, row)), v) || (t = d->TileAllocNC(col, row)) == nullptr) {
                a0 = end;
                continue;
            }
        }
        for (; a0 < end; ++a0) {
            const int x = (Vertical ? b : a0) & 127, y = (Vertical ? a0 : b) & 127;
            if (how == Write::kRaise)
                K::Raise(t, x, y, v);
            else if (how == Write::kLower)
                K::Lower(t, x, y, v);
            else
                K::Store(t, x, y, v);
        }
    }
}

template <class T>
void WritePixel(T* d, int x, int y, int v, Write how) {
    WriteSpan<T, false>(d, x, x + 1, y, v, how);
}

}  // namespace vuvo::mask_detail
