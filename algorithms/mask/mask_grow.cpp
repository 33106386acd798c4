// The line passes of growing and shrinking, and the square and cross forms built from them. Work goes per
// cell and per run of equal values: an empty cell costs nothing when growing, a uniform cell is spread
// without scanning, and each run is written once with its spread on both sides.
#include "algorithms/mask/mask_grow.h"

#include <algorithm>

#include "algorithms/mask/mask_kind.h"
#include "algorithms/mask/mask_util.h"
#include "core/blit/blt_info.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

using mask_detail::MaskKind;
using mask_detail::Write;
using mask_detail::WriteSpan;

namespace {

// The uniform value of a cell of the source (its fill, or the value of a tile of one value); false for a
// tile of several values.
template <class T>
bool UniformCell(const T* s, int col, int row, int* v) {
    using K = MaskKind<T>;
    if (const auto* t = s->Tile(col, row)) return K::Flat(t, v);
    *v = K::FillPixel(s->FillValue(col, row));
    return true;
}

// Raises every pixel of a destination cell to v.
template <class T>
void RaiseCell(T* d, int col, int row, int v) {
    using K = MaskKind<T>;
    if (auto* t = d->Tile(col, row)) {
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) K::Raise(t, x, y, v);
    } else if (K::FillPixel(d->FillValue(col, row)) < v) {
        d->SetFillValue(col, row, K::MakeFill(v));
    }
}

// Whether every cell within `reach` cells along the axis of (col, row) is absent with fill 0 (cells
// outside the grid count as such: the image border is handled on its own).
template <class T, bool Vertical>
bool EmptyAround(const T* s, int col, int row, int reach) {
    for (int k = -reach; k <= reach; ++k) {
        const int c = Vertical ? col : col + k, r = Vertical ? row + k : row;
        if (!s->InGrid(c, r)) continue;
        if (s->Tile(c, r) != nullptr || MaskKind<T>::FillPixel(s->FillValue(c, r)) != 0) return false;
    }
    return true;
}

// One line pass. Growing raises into an emptied destination; shrinking lowers a copy of the source and
// also takes `count` pixels from the image border, since outside reads 0.
template <class T, bool Vertical, bool Grow>
bool LinePass(T* s, T* d, int count, TProgressCallback callback) {
    using K = MaskKind<T>;
    if (s == d) return false;
    if (Grow ? !d->Resize(s->width, s->height) : !d->Copy(*s)) return false;
    count = std::max(count, 0);
    const Write how = Grow ? Write::kRaise : Write::kLower;
    const int lenA = Vertical ? s->height : s->width;
    const int lenB = Vertical ? s->width : s->height;
    if (!Grow && count > 0)
        for (int b = 0; b < lenB; ++b) {
            WriteSpan<T, Vertical>(d, 0, count, b, 0, how);
            WriteSpan<T, Vertical>(d, lenA - count, lenA, b, 0, how);
        }
    const int reach = count / 128 + 1;
    const int tilesX = s->TilesX(), tilesY = s->TilesY();
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            const int cellA = Vertical ? ty : tx;
            const int a0 = cellA * 128, a1 = std::min(a0 + 128, lenA);
            const int b0 = (Vertical ? tx : ty) * 128, b1 = std::min(b0 + 128, lenB);
            int u = 0;
            if (UniformCell(s, tx, ty, &u)) {
                if (Grow) {
                    if (u == 0) continue;
                    RaiseCell(d, tx, ty, u);
                } else {
                    if (u == K::kFull) continue;
                    if (u == 0 && (count == 0 || EmptyAround<T, Vertical>(s, tx, ty, reach))) continue;
                }
                if (count > 0)
                    for (int b = b0; b < b1; ++b) {
                        WriteSpan<T, Vertical>(d, a0 - count, a0, b, u, how);
                        WriteSpan<T, Vertical>(d, a1, a1 + count, b, u, how);
                    }
                continue;
            }
            const auto* t = s->Tile(tx, ty);
            for (int b = b0; b < b1; ++b) {
                auto get = [&](int a) {
                    return Vertical ? K::Get(t, b & 127, a & 127) : K::Get(t, a & 127, b & 127);
                };
                int a = a0;
                while (a < a1) {
                    const int v = get(a);
                    if (Grow ? v == 0 : v == K::kFull) {
                        ++a;
                        continue;
                    }
                    int l = a + 1;
                    while (l < a1 && get(l) == v) ++l;
                    if (Grow) {
                        WriteSpan<T, Vertical>(d, a - count, l + count, b, v, how);
                    } else if (count > 0) {
                        // Inside the run the copy already holds v or less.
                        WriteSpan<T, Vertical>(d, a - count, a, b, v, how);
                        WriteSpan<T, Vertical>(d, l, l + count, b, v, how);
                    }
                    a = l;
                }
            }
        }
        const double percent = Grow ? static_cast<double>(ty) / tilesY * 100.0
                                    : static_cast<double>(ty + 1) / (tilesY + 2) * 100.0;
        if (!CallbackPercent(callback, percent)) return false;
    }
    return true;
}

template <class T>
CBltInfo<typename T::PixelType> BlitOp(TBltType op) {
    CBltInfo<typename T::PixelType> info;
    info.operation = op;
    info.opacity = 255;
    return info;
}

}  // namespace

namespace mask_detail {

template <class T>
void BlitWhole(T* dst, T* src, TBltType op) {
    const auto info = BlitOp<T>(op);
    BltTT(&info, dst, 0, 0, src, 0, 0, src->width, src->height);
}

template <class T>
void OptimizeAll(T* m) {
    for (int r = 0; r < m->TilesY(); ++r)
        for (int c = 0; c < m->TilesX(); ++c) m->Optimize(c, r);
}

template <class T>
bool CommitMask(T* mask, T* result) {
    if (mask->width != result->width || mask->height != result->height) return false;
    // Make every tile first (content-neutral: a new tile holds its cell's fill), so that a failure leaves the
    // mask as it was.
    for (int r = 0; r < result->TilesY(); ++r)
        for (int c = 0; c < result->TilesX(); ++c)
            if (result->Tile(c, r) != nullptr && mask->TileAlloc(c, r) == nullptr) return false;
    for (int r = 0; r < result->TilesY(); ++r)
        for (int c = 0; c < result->TilesX(); ++c) {
            if (const auto* t = result->Tile(c, r)) {
                mask->Tile(c, r)->Copy(*t);
            } else {
                mask->TileFree(c, r);
            }
            mask->SetFillValue(c, r, result->FillValue(c, r));
        }
    return true;
}

template void BlitWhole(CImageTile8*, CImageTile8*, TBltType);
template void BlitWhole(CImageTile1*, CImageTile1*, TBltType);
template void OptimizeAll(CImageTile8*);
template void OptimizeAll(CImageTile1*);
template bool CommitMask(CImageTile8*, CImageTile8*);
template bool CommitMask(CImageTile1*, CImageTile1*);

}  // namespace mask_detail

template <class T>
bool ExtendX(T* source, T* destination, int count, TProgressCallback callback) {
    return LinePass<T, false, true>(source, destination, count, callback);
}
template <class T>
bool ExtendY(T* source, T* destination, int count, TProgressCallback callback) {
    return LinePass<T, true, true>(source, destination, count, callback);
}
template <class T>
bool ShrinkX(T* source, T* destination, int count, TProgressCallback callback) {
    return LinePass<T, false, false>(source, destination, count, callback);
}
template <class T>
bool ShrinkY(T* source, T* destination, int count, TProgressCallback callback) {
    return LinePass<T, true, false>(source, destination, count, callback);
}

template <class T>
bool ExtendXY(T* mask, int count, TProgressCallback callback) {
    T h, v;
    if (!ExtendX(mask, &h, count, callback) || !ExtendY(mask, &v, count, callback)) return false;
    mask_detail::BlitWhole(&h, &v, kBltMaximum);
    return mask_detail::CommitMask(mask, &h);
}

template <class T>
bool ExtendSquare(T* mask, int count, TProgressCallback callback) {
    T a, b;
    if (!ExtendX(mask, &a, count, callback) || !ExtendY(&a, &b, count, callback)) return false;
    return mask_detail::CommitMask(mask, &b);
}

template <class T>
bool ShrinkSquare(T* mask, int count, TProgressCallback callback) {
    T a, b;
    if (!ShrinkX(mask, &a, count, callback) || !ShrinkY(&a, &b, count, callback)) return false;
    return mask_detail::CommitMask(mask, &b);
}

bool Extend(CImage8* image, int count) {
    CImageTile8 t;
    if (!t.Copy(*image) || !ExtendSquare(&t, count, nullptr)) return false;
    t.Export(image);
    return true;
}

#define VUVO_MASK_GROW(T)                                                  \
    template bool ExtendX<T>(T*, T*, int, TProgressCallback);              \
    template bool ExtendY<T>(T*, T*, int, TProgressCallback);              \
    template bool ShrinkX<T>(T*, T*, int, TProgressCallback);              \
    template bool ShrinkY<T>(T*, T*, int, TProgressCallback);              \
    template bool ExtendXY<T>(T*, int, TProgressCallback);                 \
    template bool ExtendSquare<T>(T*, int, TProgressCallback);             \
    template bool ShrinkSquare<T>(T*, int, TProgressCallback);
VUVO_MASK_GROW(CImageTile8)
VUVO_MASK_GROW(CImageTile1)
#undef VUVO_MASK_GROW

}  // namespace vuvo
