// The stretch loops, written once over three pieces: a source that hands out whole rows of unpacked values
// (a plain image's own rows, or a tiled image's row gathered from its cells), a kind that turns samples into
// a destination value, and a destination row (a plain row in place, or a tiled row pushed and popped through
// the line buffer, whose CachePop makes a tile only where a chunk differs from the cell's fill value).
//
// The area average runs source row by source row over per-column spans made once per call (two weighted
// edge columns and a run of whole ones between), so each source row is read in order; sums are 64-bit, so
// no block size overflows them.
#include "tiles/transform/stretch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace vuvo {

namespace {

template <class T>
std::unique_ptr<T[]> TryAlloc(size_t n) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[n]());
}

// ---- Geometry ---------------------------------------------------------------------------------------------

struct TGeometry {
    int x0, x1, y0, y1;  // destination columns x0 .. x1 - 1, rows y0 .. y1 - 1
    int srcW, srcH;
    int64_t sx, sy;  // 16.16 source pixels per destination pixel
    double rx, ry;
    int type;  // the effective type
};

bool MakeGeometry(int dstW, int dstH, int srcW, int srcH, int x, int y, int w, int h, int type, TGeometry* g) {
    const int64_t x0 = std::max(x, 0), x1 = std::min<int64_t>(int64_t{x} + w, dstW);
    const int64_t y0 = std::max(y, 0), y1 = std::min<int64_t>(int64_t{y} + h, dstH);
    if (x0 >= x1 || y0 >= y1 || srcW <= 0 || srcH <= 0) return false;
    g->x0 = static_cast<int>(x0);
    g->x1 = static_cast<int>(x1);
    g->y0 = static_cast<int>(y0);
    g->y1 = static_cast<int>(y1);
    g->srcW = srcW;
    g->srcH = srcH;
    g->rx = static_cast<double>(srcW) / dstW;
    g->ry = static_cast<double>(srcH) / dstH;
    g->sx = static_cast<int64_t>(g->rx * 65536);
    g->sy = static_cast<int64_t>(g->ry * 65536);
    g->type = g->rx > 0.5 && g->ry > 0.5 ? type : kStretchNearest;
    return true;
}

// ---- Sources: rows of unpacked values, addressed by absolute column ---------------------------------------

class CPlainRows32 {
public:
    explicit CPlainRows32(const CImage32* img) : img_(img) {}
    bool Ready() const { return true; }
    const TBpp32* Row(int, int y, int, int) { return img_->PixelAddressNC(0, y); }

private:
    const CImage32* img_;
};

// A 1-bit tile row unpacked into one byte per pixel (0 or 1).
inline void UnpackTileRow(const CImage1* tile, int row, TBpp1* out, int n) {
    const TBpp1* bits = tile->PixelAddressY(row);
    for (int i = 0; i < n; ++i) out[i].c = static_cast<uint8_t>((bits[i >> 3].c >> (i & 7)) & 1);
}
inline void UnpackTileRow(const CImage32* tile, int row, TBpp32* out, int n) {
    std::memcpy(out, tile->PixelAddressNC(0, row), sizeof(TBpp32) * n);
}
inline void UnpackTileRow(const CImage8* tile, int row, TBpp8* out, int n) {
    std::memcpy(out, tile->PixelAddressNC(0, row), sizeof(TBpp8) * n);
}
inline TBpp32 FillSample(TBpp32 f, TBpp32*) { return f; }
inline TBpp8 FillSample(TBpp8 f, TBpp8*) { return f; }
inline TBpp1 FillSample(TBpp8 f, TBpp1*) { return TBpp1{static_cast<uint8_t>(f.c & 1)}; }

// Two row slots, so that a loop may hold two source rows at once.
template <class Tiled, class V>
class CTiledRows {
public:
    explicit CTiledRows(const Tiled* img) : img_(img) {
        stride_ = static_cast<size_t>(img->TilesX()) * Tiled::kTileSize;
        buffer_ = TryAlloc<V>(stride_ * 2);
    }
    bool Ready() const { return buffer_ != nullptr; }
    // Row y gathered over the cells that columns c0 .. c1 touch.
    const V* Row(int slot, int y, int c0, int c1) {
        constexpr int kSize = Tiled::kTileSize;
        V* out = buffer_.get() + slot * stride_;
        const int tileRow = y / kSize, inTile = y % kSize;
        for (int c = c0 / kSize; c <= c1 / kSize; ++c) {
            V* cell = out + static_cast<size_t>(c) * kSize;
            const int n = std::min(kSize, img_->width - c * kSize);
            if (const auto* tile = img_->Tile(c, tileRow))
                UnpackTileRow(tile, inTile, cell, n);
            else
                std::fill_n(cell, n, FillSample(img_->FillValue(c, tileRow), cell));
        }
        return out;
    }

private:
    const Tiled* img_;
    size_t stride_ = 0;
    std::unique_ptr<V[]> buffer_;
};

// ---- Kinds: samples to destination values -----------------------------------------------------------------

struct Kind32 {
    using In = TBpp32;
    using Out = TBpp32;
    static Out Near(In v) { return v; }
    // Colours weighted by the alpha each sample brings.
    struct Area {
        int64_t W = 0, A = 0, b = 0, g = 0, r = 0;
        void Add(In p, int w) {
            W += w;
            const int a = w == 255 ? p.A() : p.A() * w / 255;
            A += a;
            b += p.B() * a;
            g += p.G() * a;
            r += p.R() * a;
        }
        // n samples of one weight; the sums of a run stay far inside 64 bits whatever n is.
        void AddRun(const In* p, int n, int w) {
            W += int64_t{w} * n;
            if (w == 255)
                AddPiece<true>(p, n, 255);
            else
                AddPiece<false>(p, n, static_cast<uint32_t>(w));
        }
        template <bool kWhole>
        void AddPiece(const In* p, int n, uint32_t w) {
            uint64_t sa = 0, sb = 0, sg = 0, sr = 0;
            for (int i = 0; i < n; ++i) {
                const uint32_t c = p[i].c;
                const uint32_t a = kWhole ? c >> 24 : (c >> 24) * w / 255;
                sa += a;
                sb += (c & 0xFFu) * a;
                sg += ((c >> 8) & 0xFFu) * a;
                sr += ((c >> 16) & 0xFFu) * a;
            }
            A += static_cast<int64_t>(sa);
            b += static_cast<int64_t>(sb);
            g += static_cast<int64_t>(sg);
            r += static_cast<int64_t>(sr);
        }
        Out Get() const {
            if (A == 0) return TBpp32{0};
            return MakeBpp32(static_cast<int>(A * 255 / W), static_cast<int>(r / A), static_cast<int>(g / A),
                             static_cast<int>(b / A));
        }
    };
    static Out Six(const In* s) {
        int q = 0, b = 0, g = 0, r = 0;
        for (int k = 0; k < 6; ++k) {
            const int a = s[k].A();
            q += a;
            b += s[k].B() * a;
            g += s[k].G() * a;
            r += s[k].R() * a;
        }
        if (q == 0) return TBpp32{0};
        return MakeBpp32(q * 255 / 1530, r / q, g / q, b / q);
    }
};

struct Kind8 {
    using In = TBpp8;
    using Out = TBpp8;
    static Out Near(In v) { return v; }
    struct Area {
        int64_t W = 0, V = 0;
        void Add(In p, int w) {
            W += w;
            V += w * p.c / 255;
        }
        void AddRun(const In* p, int n, int w) {
            uint64_t sum = 0;
            for (int i = 0; i < n; ++i) sum += static_cast<uint32_t>(w) * p[i].c / 255;
            W += int64_t{w} * n;
            V += static_cast<int64_t>(sum);
        }
        Out Get() const { return TBpp8{static_cast<uint8_t>(V == 0 ? 0 : V * 255 / W)}; }
    };
    static Out Six(const In* s) {
        int sum = 0;
        for (int k = 0; k < 6; ++k) sum += s[k].c;
        return TBpp8{static_cast<uint8_t>(sum * 255 / 1530)};
    }
};

// 1-bit samples (0 or 1) to 8-bit coverage.
struct Kind1to8 {
    using In = TBpp1;
    using Out = TBpp8;
    static Out Near(In v) { return TBpp8{static_cast<uint8_t>(v.c ? 255 : 0)}; }
    struct Area {
        int64_t W = 0, V = 0;
        void Add(In p, int w) {
            W += w;
            if (p.c) V += w;
        }
        void AddRun(const In* p, int n, int w) {
            int64_t set = 0;
            for (int i = 0; i < n; ++i) set += p[i].c ? 1 : 0;
            W += int64_t{w} * n;
            V += set * w;
        }
        Out Get() const { return TBpp8{static_cast<uint8_t>(V == 0 ? 0 : V * 255 / W)}; }
    };
    static Out Six(const In* s) {
        int set = 0;
        for (int k = 0; k < 6; ++k) set += s[k].c ? 1 : 0;
        return TBpp8{static_cast<uint8_t>(set * 255 * 255 / 1530)};
    }
};

struct Kind1 {
    using In = TBpp1;
    using Out = TBpp1;
    static Out Near(In v) { return v; }
    struct Area {
        void Add(In, int) {}
        void AddRun(const In*, int, int) {}
        Out Get() const { return TBpp1{0}; }
    };
    static Out Six(const In*) { return TBpp1{0}; }
};

// ---- Destinations -------------------------------------------------------------------------------------------

template <class Img, class P>
struct CPlainOut {
    Img* img;
    P* Begin(int y, int, int) { return img->PixelAddressNC(0, y); }
    void End(P*, int, int, int) {}
    static void Put(P* row, int x, P v) { row[x] = v; }
};

template <class Tiled>
struct CTiledOut {
    using P = typename Tiled::PixelType;
    Tiled* img;
    P* Begin(int y, int x0, int n) { return img->CachePush(x0, y, n); }
    void End(P* row, int y, int x0, int n) { img->CachePop(row, x0, y, n); }
    static void Put(P* row, int x, P v) { row[x] = v; }
};

// A 1-bit row buffer holds bits, least significant first.
struct CTiledOut1 {
    CImageTile1* img;
    TBpp1* Begin(int y, int x0, int n) { return img->CachePush(x0, y, n); }
    void End(TBpp1* row, int y, int x0, int n) { img->CachePop(row, x0, y, n); }
    static void Put(TBpp1* row, int x, TBpp1 v) {
        uint8_t& byte = row[x >> 3].c;
        const auto bit = static_cast<uint8_t>(1u << (x & 7));
        byte = static_cast<uint8_t>(v.c ? (byte | bit) : (byte & ~bit));
    }
};

// ---- The loops ----------------------------------------------------------------------------------------------

// Weight of source row or column k of the span [start, end) in 16.16: 255 less the part before the start
// on the first one, less the part after the end on the last one (which the span may not enter at all).
struct TSpan {
    int first, last;
    int cutFirst, cutLast;
};

inline TSpan SpanOf(int64_t start, int64_t end) {
    return {static_cast<int>(start >> 16), static_cast<int>(end >> 16), static_cast<int>((start >> 8) & 255),
            255 - static_cast<int>((end >> 8) & 255)};
}

inline int SpanWeight(const TSpan& s, int k) {
    int w = 255;
    if (k == s.first) w -= s.cutFirst;
    if (k == s.last) w -= s.cutLast;
    return w;
}

template <class Kind, class Rows, class Out>
void RunNearest(Out& out, Rows& rows, const TGeometry& g, TProgressCallback progress) {
    const int n = g.x1 - g.x0;
    const int cFirst = static_cast<int>((g.x0 * g.sx) >> 16);
    const int cLast = static_cast<int>(((g.x1 - 1) * g.sx) >> 16);
    for (int i = g.y0; i < g.y1; ++i) {
        const auto* src = rows.Row(0, static_cast<int>((i * g.sy) >> 16), cFirst, cLast);
        if (auto* dst = out.Begin(i, g.x0, n)) {
            for (int j = g.x0; j < g.x1; ++j) Out::Put(dst, j, Kind::Near(src[(j * g.sx) >> 16]));
            out.End(dst, i, g.x0, n);
        }
        CallbackPercent(progress, i - g.y0, g.y1 - g.y0);
    }
}

template <class Kind, class Rows, class Out>
void RunSix(Out& out, Rows& rows, const TGeometry& g, TProgressCallback progress) {
    using In = typename Kind::In;
    const int n = g.x1 - g.x0;
    const int64_t t = static_cast<int64_t>(g.rx / 3 * 65536);
    const int down = static_cast<int>(static_cast<int64_t>(g.ry * 0.5 * 65536) >> 16);
    const int across1 = static_cast<int>(t >> 16), across2 = static_cast<int>(t >> 15);
    const int cFirst = static_cast<int>((g.x0 * g.sx) >> 16);
    const int cLast = std::min(static_cast<int>(((g.x1 - 1) * g.sx) >> 16) + across2, g.srcW - 1);
    for (int i = g.y0; i < g.y1; ++i) {
        const int r0 = static_cast<int>((i * g.sy) >> 16), r1 = r0 + down;
        const In* top = rows.Row(0, r0, cFirst, cLast);
        const In* bottom = r1 < g.srcH ? rows.Row(1, r1, cFirst, cLast) : nullptr;
        if (auto* dst = out.Begin(i, g.x0, n)) {
            for (int j = g.x0; j < g.x1; ++j) {
                const int c0 = static_cast<int>((j * g.sx) >> 16);
                const int cols[3] = {c0, c0 + across1, c0 + across2};
                In s[6];
                for (int k = 0; k < 3; ++k) {
                    const bool inside = cols[k] < g.srcW;
                    s[k] = inside ? top[cols[k]] : In{};
                    s[k + 3] = inside && bottom != nullptr ? bottom[cols[k]] : In{};
                }
                Out::Put(dst, j, Kind::Six(s));
            }
            out.End(dst, i, g.x0, n);
        }
        CallbackPercent(progress, i - g.y0, g.y1 - g.y0);
    }
}

// The source columns of one destination column: an edge column at each end with its own weight, and the
// whole columns between them at weight 255. A weight of 0 (an end the area does not enter, or a column past
// the source's edge, which only ever has weight 0) leaves that end out.
struct TColumnSpan {
    int first, firstWeight;
    int midFrom, midTo;  // columns midFrom .. midTo - 1
    int last, lastWeight;
};

TColumnSpan ColumnSpanOf(const TSpan& s, int srcW) {
    TColumnSpan c;
    c.first = s.first;
    c.firstWeight = s.first < srcW ? SpanWeight(s, s.first) : 0;
    c.midFrom = s.first + 1;
    c.midTo = std::max(c.midFrom, std::min(s.last, srcW));
    c.last = s.last;
    c.lastWeight = s.last > s.first && s.last < srcW ? SpanWeight(s, s.last) : 0;
    return c;
}

template <class Kind, class Rows, class Out>
void RunAverage(Out& out, Rows& rows, const TGeometry& g, TProgressCallback progress) {
    using Area = typename Kind::Area;
    const int n = g.x1 - g.x0;
    auto spans = TryAlloc<TColumnSpan>(static_cast<size_t>(n));
    auto sums = TryAlloc<Area>(static_cast<size_t>(n));
    if (spans == nullptr || sums == nullptr) return;
    for (int j = g.x0; j < g.x1; ++j) spans[j - g.x0] = ColumnSpanOf(SpanOf(j * g.sx, (j + 1) * g.sx), g.srcW);
    const int cFirst = static_cast<int>((g.x0 * g.sx) >> 16);
    const int cLast = std::min(static_cast<int>((g.x1 * g.sx) >> 16), g.srcW - 1);
    for (int i = g.y0; i < g.y1; ++i) {
        std::fill_n(sums.get(), n, Area{});
        const TSpan rs = SpanOf(i * g.sy, (i + 1) * g.sy);
        for (int r = rs.first; r <= rs.last && r < g.srcH; ++r) {
            const int rw = SpanWeight(rs, r);
            if (rw <= 0) continue;
            const auto* src = rows.Row(0, r, cFirst, cLast);
            // A sample's weight is (row weight x column weight) / 255: the column weight itself on a whole
            // row, the row weight itself on a whole column.
            auto weigh = [rw](int cw) { return rw == 255 ? cw : rw * cw / 255; };
            for (int k = 0; k < n; ++k) {
                const TColumnSpan& c = spans[k];
                Area& sum = sums[k];
                if (c.firstWeight > 0) sum.Add(src[c.first], weigh(c.firstWeight));
                sum.AddRun(src + c.midFrom, c.midTo - c.midFrom, rw);
                if (c.lastWeight > 0) sum.Add(src[c.last], weigh(c.lastWeight));
            }
        }
        if (auto* dst = out.Begin(i, g.x0, n)) {
            for (int k = 0; k < n; ++k) Out::Put(dst, g.x0 + k, sums[k].Get());
            out.End(dst, i, g.x0, n);
        }
        CallbackPercent(progress, i - g.y0, g.y1 - g.y0);
    }
}

template <class Kind, class Rows, class Out>
bool Run(Out out, Rows rows, int dstW, int dstH, int srcW, int srcH, int x, int y, int w, int h, int type,
         TProgressCallback progress) {
    TGeometry g;
    if (!MakeGeometry(dstW, dstH, srcW, srcH, x, y, w, h, type, &g) || !rows.Ready()) return true;
    switch (g.type) {
    case kStretchNearest:
        RunNearest<Kind>(out, rows, g, progress);
        break;
    case kStretchAverage:
        RunAverage<Kind>(out, rows, g, progress);
        break;
    case kStretchSix:
        RunSix<Kind>(out, rows, g, progress);
        break;
    default:
        break;  // an unknown type draws nothing
    }
    return true;
}

}  // namespace

bool Stretch32(CImage32* dst, const CImage32* src, int x, int y, int w, int h, TStretchType type,
               TProgressCallback progress) {
    return Run<Kind32>(CPlainOut<CImage32, TBpp32>{dst}, CPlainRows32(src), dst->width, dst->height, src->width,
                       src->height, x, y, w, h, type, progress);
}

bool Stretch32(CImage32* dst, const CImageTile32* src, int x, int y, int w, int h, TStretchType type,
               TProgressCallback progress) {
    return Run<Kind32>(CPlainOut<CImage32, TBpp32>{dst}, CTiledRows<CImageTile32, TBpp32>(src), dst->width,
                       dst->height, src->width, src->height, x, y, w, h, type, progress);
}

bool Stretch32(CImageTile32* dst, const CImageTile32* src, int x, int y, int w, int h, TStretchType type,
               TProgressCallback progress) {
    return Run<Kind32>(CTiledOut<CImageTile32>{dst}, CTiledRows<CImageTile32, TBpp32>(src), dst->width,
                       dst->height, src->width, src->height, x, y, w, h, type, progress);
}

bool Stretch8(CImage8* dst, const CImageTile8* src, int x, int y, int w, int h, TStretchType type,
              TProgressCallback progress) {
    return Run<Kind8>(CPlainOut<CImage8, TBpp8>{dst}, CTiledRows<CImageTile8, TBpp8>(src), dst->width,
                      dst->height, src->width, src->height, x, y, w, h, type, progress);
}

bool Stretch8(CImageTile8* dst, const CImageTile8* src, int x, int y, int w, int h, TStretchType type,
              TProgressCallback progress) {
    return Run<Kind8>(CTiledOut<CImageTile8>{dst}, CTiledRows<CImageTile8, TBpp8>(src), dst->width, dst->height,
                      src->width, src->height, x, y, w, h, type, progress);
}

bool Stretch1to8(CImage8* dst, const CImageTile1* src, int x, int y, int w, int h, TStretchType type,
                 TProgressCallback progress) {
    return Run<Kind1to8>(CPlainOut<CImage8, TBpp8>{dst}, CTiledRows<CImageTile1, TBpp1>(src), dst->width,
                         dst->height, src->width, src->height, x, y, w, h, type, progress);
}

bool Stretch1(CImageTile1* dst, const CImageTile1* src, int x, int y, int w, int h, TProgressCallback progress) {
    return Run<Kind1>(CTiledOut1{dst}, CTiledRows<CImageTile1, TBpp1>(src), dst->width, dst->height, src->width,
                      src->height, x, y, w, h, kStretchNearest, progress);
}

}  // namespace vuvo
