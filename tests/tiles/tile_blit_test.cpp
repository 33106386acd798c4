// Tile blits: every pairing of pixel kinds against the row functions applied to plain twins of the images,
// with clipping; the skip rule for empty source rows; the dirty rectangle of BltP; row caches and worker
// threads; the refusals (cache indexes, mask sizes, requests outside); the stretch with its half-pixel flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/blit/blit_clip.h"
#include "core/blit/blt_row.h"
#include "core/image/image_view.h"
#include "core/geometry/rect.h"
#include "platform/threads.h"
#include "tests/tiles/image_tile_test_kinds.h"
#include "tiles/tile/image_tile_rows.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {
namespace {

using namespace testing_tiles;

template <class Plain>
struct TiledOfT;
template <>
struct TiledOfT<CImage32> {
    using type = CImageTile32;
};
template <>
struct TiledOfT<CImage8> {
    using type = CImageTile8;
};
template <>
struct TiledOfT<CImage1> {
    using type = CImageTile1;
};
template <class Plain>
using TiledOf = typename TiledOfT<Plain>::type;
template <class Plain>
using KindOf = TileKind<TiledOf<Plain>>;

// Which 128 x 128 cells of a plain image hold a non-zero pixel: where its tiled twin has tiles.
template <class SPlain>
std::vector<std::vector<bool>> CellsInUse(const SPlain& s) {
    std::vector<std::vector<bool>> used((s.height + 127) / 128, std::vector<bool>((s.width + 127) / 128, false));
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (!(s.PixelGet(x, y) == decltype(s.PixelGet(x, y)){})) used[y / 128][x / 128] = true;
    return used;
}

// The reference: the row function on the rows of plain images, clipped alike; with `skip`, a row is passed
// over when the operation allows it and the source holds nothing in the cells of the tile columns that
// the span sx .. sx + w touches.
template <class P, class DPlain, class SPlain>
void ReferenceBlt(const CBltInfo<P>* info, DPlain& d, int dx, int dy, const SPlain& s, int sx, int sy, int w, int h,
                  bool skip = false) {
    const TClipSize ss{s.width, s.height}, ds{d.width, d.height};
    TClipBltInfo r{sx, sy, w, h, dx, dy};
    if (!ClipBltInfo(&ss, &ds, &r)) return;
    const auto used = CellsInUse(s);
    const int lastColumn = static_cast<int>(used[0].size()) - 1;
    for (int i = 0; i < r.h; ++i) {
        const int row = r.sy + i;
        bool empty = true;
        for (int c = r.sx / 128; c <= std::min((r.sx + r.w) / 128, lastColumn); ++c) empty &= !used[row / 128][c];
        if (skip && SkipableOp(info->operation) && empty) continue;
        Blt(info, PlainRow(s, row), r.sx, PlainRow(d, r.dy + i), r.dx, r.w);
    }
}

// Plain images with sparse content; rows 128 .. 383 of a source are cleared, so that its tiled twin has
// whole tile rows without tiles.
template <class Plain>
void MakeSource(Plain& p, uint32_t seed) {
    MakeSparse<Plain, KindOf<Plain>>(p, 330, 520, seed);
    p.Fill(0, 128, 330, 256, typename KindOf<Plain>::Pixel{});
}
template <class Plain>
void MakeDestination(Plain& p, uint32_t seed) {
    MakeSparse<Plain, KindOf<Plain>>(p, 300, 450, seed);
}

template <class D, class S>
struct Pair {
    using Dst = D;  // plain kinds; the tiled twins follow
    using Src = S;
};

struct Request {
    int dx, dy, sx, sy, w, h;
};
const Request kRequests[] = {{0, 0, 0, 0, 330, 520}, {17, -30, 40, 100, 250, 300}, {-60, 200, 0, 90, 500, 500},
                             {128, 127, 255, 256, 3, 140}};

template <class T>
class TileBlitPairs : public ::testing::Test {};
using AllPairs = ::testing::Types<Pair<CImage32, CImage32>, Pair<CImage32, CImage8>, Pair<CImage32, CImage1>,
                                  Pair<CImage8, CImage8>, Pair<CImage8, CImage32>, Pair<CImage8, CImage1>,
                                  Pair<CImage1, CImage1>, Pair<CImage1, CImage8>, Pair<CImage1, CImage32>>;
struct PairNames {
    template <class T>
    static std::string GetName(int) {
        return std::string(KindOf<typename T::Dst>::kName) + "_from_" + KindOf<typename T::Src>::kName;
    }
};
TYPED_TEST_SUITE(TileBlitPairs, AllPairs, PairNames);

// Copy draws every row; AND and the normal blend skip empty source rows.
constexpr int kOps[] = {kBltCopy, kBltAnd, kBltNormal};

TYPED_TEST(TileBlitPairs, BltPMatchesTheRowFunctionsOnPlainImages) {
    using D = typename TypeParam::Dst;
    using S = typename TypeParam::Src;
    using P = typename KindOf<D>::Pixel;
    for (const int op : kOps) {
        for (const Request& q : kRequests) {
            S ps;
            D pd, ref;
            MakeSource(ps, 3);
            MakeDestination(pd, 4);
            MakeDestination(ref, 4);
            TiledOf<S> ts;
            ASSERT_TRUE(ts.Copy(ps));
            CBltInfo<P> info;
            info.operation = op;
            info.color = KindOf<D>::Value(77);
            EXPECT_TRUE(BltP(&info, &pd, q.dx, q.dy, &ts, q.sx, q.sy, q.w, q.h));
            ReferenceBlt(&info, ref, q.dx, q.dy, ps, q.sx, q.sy, q.w, q.h, true);
            TiledOf<D> got;
            ASSERT_TRUE(got.Copy(pd));
            EXPECT_TRUE(SamePixels(got, ref)) << "operation " << op << " request " << q.dx << ", " << q.dy;
        }
    }
}

TYPED_TEST(TileBlitPairs, BltTMatchesTheRowFunctionsOnPlainImages) {
    using D = typename TypeParam::Dst;
    using S = typename TypeParam::Src;
    using P = typename KindOf<D>::Pixel;
    for (const int op : kOps) {
        for (const Request& q : kRequests) {
            S ps;
            D ref;
            MakeSource(ps, 5);
            MakeDestination(ref, 6);
            TiledOf<D> td;
            ASSERT_TRUE(td.Copy(ref));
            CBltInfo<P> info;
            info.operation = op;
            info.color = KindOf<D>::Value(5);
            EXPECT_TRUE(BltT(&info, &td, q.dx, q.dy, &ps, q.sx, q.sy, q.w, q.h));
            ReferenceBlt(&info, ref, q.dx, q.dy, ps, q.sx, q.sy, q.w, q.h);
            EXPECT_TRUE(SamePixels(td, ref)) << "operation " << op << " request " << q.dx << ", " << q.dy;
        }
    }
}

TYPED_TEST(TileBlitPairs, BltTTMatchesTheRowFunctionsOnPlainImagesWithLineBuffersAndRowCaches) {
    using D = typename TypeParam::Dst;
    using S = typename TypeParam::Src;
    using P = typename KindOf<D>::Pixel;
    for (const int cacheIndex : {-1, 2}) {
        for (const int op : kOps) {
            for (const Request& q : kRequests) {
                S ps;
                D ref;
                MakeSource(ps, 7);
                MakeDestination(ref, 8);
                TiledOf<S> ts;
                TiledOf<D> td;
                ASSERT_TRUE(ts.Copy(ps));
                ASSERT_TRUE(td.Copy(ref));
                td.TileAllocPosRect(0, 0, td.width, td.height);
                CBltInfo<P> info;
                info.operation = op;
                info.cacheIndex = cacheIndex;
                info.color = KindOf<D>::Value(9);
                EXPECT_TRUE(BltTT(&info, &td, q.dx, q.dy, &ts, q.sx, q.sy, q.w, q.h));
                ReferenceBlt(&info, ref, q.dx, q.dy, ps, q.sx, q.sy, q.w, q.h, true);
                EXPECT_TRUE(SamePixels(td, ref))
                    << "cache " << cacheIndex << " operation " << op << " request " << q.dx << ", " << q.dy;
            }
        }
    }
}

// ---- The skip rule and the dirty rectangle ----------------------------------------------------------------

TEST(TileBlit, EmptySourceRowsAreSkippedForSkipableOperationsOnly) {
    CImage8 ps, ref;
    MakeSource(ps, 1);
    ref.Resize(330, 520);
    ref.Fill(TBpp8{0xF0});
    CImageTile8 ts;
    ASSERT_TRUE(ts.Copy(ps));
    // AND with an empty row would clear the destination; as a skipable operation the row is passed over.
    CImage8 pd(ref);
    CBltInfo<TBpp8> info;
    info.operation = kBltAnd;
    ASSERT_TRUE(BltP(&info, &pd, 0, 0, &ts, 0, 0, 330, 520));
    EXPECT_EQ(pd.PixelGet(10, 200).c, 0xF0);
    EXPECT_EQ(pd.PixelGet(10, 383).c, 0xF0);
    CImage8 expected(ref);
    ReferenceBlt(&info, expected, 0, 0, ps, 0, 0, 330, 128);
    ReferenceBlt(&info, expected, 0, 384, ps, 0, 384, 330, 136);
    for (int y = 0; y < 520; y += 3)
        for (int x = 0; x < 330; x += 7) ASSERT_EQ(pd.PixelGet(x, y), expected.PixelGet(x, y)) << x << ", " << y;
    // Subtracting the inverted source (5) is not skipable: empty rows clear the destination.
    CImage8 pd5(ref);
    info.operation = kBltSubInverse;
    ASSERT_TRUE(BltP(&info, &pd5, 0, 0, &ts, 0, 0, 330, 520));
    EXPECT_EQ(pd5.PixelGet(10, 200).c, 0);
}

TEST(TileBlit, BltPGrowsTheDirtyRectangleOverTheRowsItDraws) {
    CImageTile8 empty;
    ASSERT_TRUE(empty.Resize(200, 200));
    CImage32 view(100, 100);
    view.Fill(TBpp32{0xFFFFFFFFu});
    CBltInfo<TBpp32> info;
    info.operation = kBltNormal;
    ASSERT_TRUE(BltP(&info, &view, 5, 6, &empty, 0, 0, 50, 40));
    EXPECT_TRUE(info.dirty.IsNull());
    EXPECT_EQ(view.PixelGet(10, 10).c, 0xFFFFFFFFu);
    info.operation = kBltCopy;
    ASSERT_TRUE(BltP(&info, &view, 5, 6, &empty, 0, 0, 50, 40));
    EXPECT_EQ(info.dirty, NRECT(5, 6, 52, 40));

    CBltInfo<TBpp32> one;
    one.operation = kBltCopy;
    ASSERT_TRUE(BltP(&one, &view, 10, 30, &empty, 0, 0, 5, 1));
    EXPECT_EQ(one.dirty, NRECT(10, 30, 7, 1));
}

TEST(TileBlit, RequestsOutsideEitherImageDrawNothing) {
    CImageTile32 ts, td;
    ASSERT_TRUE(ts.Resize(100, 100));
    ASSERT_TRUE(td.Resize(100, 100));
    ts.Fill(TBpp32{0xFF00FF00u});
    CImage32 pd(100, 100);
    pd.Fill(TBpp32{0});
    CBltInfo<TBpp32> info;
    EXPECT_FALSE(BltP(&info, &pd, 0, 0, &ts, 100, 0, 50, 50));
    EXPECT_FALSE(BltP(&info, &pd, 0, 0, &ts, -60, 0, 50, 50));
    EXPECT_FALSE(BltTT(&info, &td, 0, 100, &ts, 0, 0, 50, 50));
    EXPECT_FALSE(BltT(&info, &td, 0, 0, &pd, 0, 0, 0, 50));
    EXPECT_FALSE(BltTT(&info, &ts, 0, 0, &ts, 0, 0, 10, 10));  // one object, one line buffer
    EXPECT_TRUE(info.dirty.IsNull());
    EXPECT_EQ(pd.PixelGet(0, 0).c, 0u);
    EXPECT_EQ(PresentTiles(td), 0);
}

// ---- Row caches ------------------------------------------------------------------------------------------

TEST(TileBlit, UnusableCacheIndexesDrawNothing) {
    CImage32 plain(200, 200);
    plain.Fill(TBpp32{0xFF123456u});
    CImageTile32 ts, td;
    ASSERT_TRUE(ts.Copy(plain));
    ASSERT_TRUE(td.Resize(200, 200));
    CBltInfo<TBpp32> info;
    info.cacheIndex = 3;
    EXPECT_TRUE(BltT(&info, &td, 0, 0, &plain, 0, 0, 200, 200));
    EXPECT_EQ(PresentTiles(td), 0);
    info.cacheIndex = 12;
    EXPECT_TRUE(BltTT(&info, &td, 0, 0, &ts, 0, 0, 200, 200));
    EXPECT_EQ(PresentTiles(td), 0);
    CImage32 out(200, 200);
    out.Fill(TBpp32{0});
    EXPECT_TRUE(BltP(&info, &out, 0, 0, &ts, 0, 0, 200, 200));
    EXPECT_EQ(out.PixelGet(5, 5).c, 0u);
    EXPECT_TRUE(info.dirty.IsNull());
    info.cacheIndex = 11;
    EXPECT_TRUE(BltTT(&info, &td, 0, 0, &ts, 0, 0, 200, 200));
    EXPECT_EQ(td.PixelGet(199, 199).c, 0xFF123456u);
}

// Eight workers, each with its own cache index and band of destination rows, give the same image as one
// call on the calling thread; tiles of the destination are made beforehand and none is added.
TEST(TileBlit, WorkersBlitBandsThroughTheirOwnRowCaches) {
    CImage32 ps;
    MakeSparse<CImage32, TileKind<CImageTile32>>(ps, 700, 650, 99);
    CImageTile32 ts, threaded, single;
    ASSERT_TRUE(ts.Copy(ps));
    ASSERT_TRUE(threaded.Resize(640, 600));
    ASSERT_TRUE(single.Resize(640, 600));
    threaded.Fill(TBpp32{0x40808080u});
    single.Fill(TBpp32{0x40808080u});
    const int dx = 20, dy = -10, workers = 8;
    threaded.TileAllocPosRect(0, 0, 640, 600);
    const int tiles = PresentTiles(threaded);
    CImage32 viewThreaded(640, 600), viewSingle(640, 600);
    viewThreaded.Fill(TBpp32{0});
    viewSingle.Fill(TBpp32{0});
    RunWorkers(workers, [&](int k) {
        CBltInfo<TBpp32> info;
        info.operation = kBltNormalDA;
        info.cacheIndex = k;
        const int band = (600 + workers - 1) / workers;
        const int top = k * band;
        // The source rows of the band: destination row y reads source row y - dy.
        BltTT(&info, &threaded, dx, top, &ts, 0, top - dy, 700, band);
        CBltInfo<TBpp32> show;
        show.cacheIndex = k;
        BltP(&show, &viewThreaded, 0, top, &threaded, 0, top, 640, band);
    });
    CBltInfo<TBpp32> info;
    info.operation = kBltNormalDA;
    ASSERT_TRUE(BltTT(&info, &single, dx, dy, &ts, 0, 0, 700, 650));
    CBltInfo<TBpp32> show;
    ASSERT_TRUE(BltP(&show, &viewSingle, 0, 0, &single, 0, 0, 640, 600));
    EXPECT_EQ(PresentTiles(threaded), tiles);
    EXPECT_TRUE(SamePixels(threaded, viewSingle));
    EXPECT_TRUE(viewThreaded.IsSame(&viewSingle));
}

// ---- BltAnyway, BltPP, BltMask ---------------------------------------------------------------------------

TEST(TileBlit, BltAnywayDrawsEmptyRowsExceptForTheNormalBlends) {
    CImageTile32 empty;
    ASSERT_TRUE(empty.Resize(100, 100));
    CImageViewWin32 view(50, 50);
    view.Fill(TBpp32{0xFFFFFFFFu});
    CBltInfo<TBpp32> info;
    info.operation = kBltNormalDA;
    ASSERT_TRUE(BltAnyway(&info, &view, 0, 0, &empty, 0, 0, 100, 100));
    EXPECT_EQ(view.PixelGet(20, 20).c, 0xFFFFFFFFu);
    info.operation = kBltCopy;
    ASSERT_TRUE(BltAnyway(&info, &view, 0, 0, &empty, 0, 0, 100, 100));
    EXPECT_NE(view.PixelGet(20, 20).c, 0xFFFFFFFFu);

    // Skipable operations other than the normal blends draw the empty rows too.
    CImage8 ps;
    MakeSource(ps, 12);
    CImageTile8 ts;
    ASSERT_TRUE(ts.Copy(ps));
    CImage32 got(300, 450), ref(300, 450);
    MakeDestination(got, 13);
    MakeDestination(ref, 13);
    info.operation = kBltMultiply;
    info.color = TBpp32{0xFF204060u};
    ASSERT_TRUE(BltAnyway(&info, &got, -5, 7, &ts, 3, 0, 400, 500));
    ReferenceBlt(&info, ref, -5, 7, ps, 3, 0, 400, 500);
    EXPECT_TRUE(got.IsSame(&ref));
    // Plain sources: every row.
    CImage32 got2(ref), ref2(ref);
    info.operation = kBltNormal;
    ASSERT_TRUE(BltAnyway(&info, &got2, 10, 10, &ps, 0, 0, 330, 520));
    ReferenceBlt(&info, ref2, 10, 10, ps, 0, 0, 330, 520);
    EXPECT_TRUE(got2.IsSame(&ref2));
    CImage32 p32(ref);
    ASSERT_TRUE(BltAnyway(&info, &got2, -3, 4, &p32, 0, 0, 300, 450));
    ReferenceBlt(&info, ref2, -3, 4, p32, 0, 0, 300, 450);
    EXPECT_TRUE(got2.IsSame(&ref2));
}

TEST(TileBlit, BltPPJoinsPlainImagesRowByRow) {
    CImage8 p8;
    MakeSource(p8, 21);
    CImage32 got, ref;
    MakeDestination(got, 22);
    MakeDestination(ref, 22);
    CBltInfo<TBpp32> info;
    info.operation = kBltNormal;
    info.color = TBpp32{0xFF0000FFu};
    EXPECT_TRUE(BltPP(&info, &got, 30, -40, &p8, 0, 0, 330, 520));
    ReferenceBlt(&info, ref, 30, -40, p8, 0, 0, 330, 520);
    EXPECT_TRUE(got.IsSame(&ref));

    CImage1 bits;
    MakeSource(bits, 23);
    CImage8 got8, ref8;
    MakeDestination(got8, 24);
    MakeDestination(ref8, 24);
    CBltInfo<TBpp8> info8;
    info8.operation = kBltCopy;
    EXPECT_TRUE(BltPP(&info8, &got8, 0, 0, &bits, 5, 5, 330, 520));
    ReferenceBlt(&info8, ref8, 0, 0, bits, 5, 5, 330, 520);
    EXPECT_TRUE(got8.IsSame(&ref8));
    EXPECT_FALSE(BltPP(&info8, &got8, 300, 0, &bits, 0, 0, 10, 10));
}

template <class T>
class TileBlitMask : public ::testing::Test {};
using MaskDestinations = ::testing::Types<CImage32, CImage8, CImage1>;
struct PlainNames {
    template <class T>
    static std::string GetName(int) {
        return KindOf<T>::kName;
    }
};
TYPED_TEST_SUITE(TileBlitMask, MaskDestinations, PlainNames);

TYPED_TEST(TileBlitMask, BltMaskBlendsTheSourceThroughTheMask) {
    using D = TypeParam;
    using P = typename KindOf<D>::Pixel;
    CImage8 ps, pm;
    MakeSource(ps, 31);
    MakeSparse<CImage8, TileKind<CImageTile8>>(pm, 330, 520, 32);
    pm.Fill(0, 0, 330, 100, TBpp8{0});  // mask rows with nothing: passed over
    D ref;
    MakeDestination(ref, 33);
    CImageTile8 ts, tm;
    TiledOf<D> td;
    ASSERT_TRUE(ts.Copy(ps));
    ASSERT_TRUE(tm.Copy(pm));
    ASSERT_TRUE(td.Copy(ref));
    CBltInfo<P> info;
    info.operation = kBltNormal;
    info.color = KindOf<D>::Value(40);
    EXPECT_TRUE(BltMask(&info, &td, 12, -20, &ts, 0, 0, 330, 520, &tm));
    const TClipSize ss{330, 520}, ds{ref.width, ref.height};
    TClipBltInfo r{0, 0, 330, 520, 12, -20};
    ASSERT_TRUE(ClipBltInfo(&ss, &ds, &r));
    for (int i = 0; i < r.h; ++i)
        BltMask(&info, PlainRow(ps, r.sy + i), r.sx, PlainRow(ref, r.dy + i), r.dx, r.w, PlainRow(pm, r.sy + i));
    EXPECT_TRUE(SamePixels(td, ref));

    CImageTile8 narrow;
    ASSERT_TRUE(narrow.Resize(329, 520));
    EXPECT_FALSE(BltMask(&info, &td, 0, 0, &ts, 0, 0, 10, 10, &narrow));
    info.cacheIndex = 0;
    EXPECT_TRUE(BltMask(&info, &td, 0, 0, &ts, 0, 0, 330, 520, &tm));
    EXPECT_TRUE(SamePixels(td, ref));
}

// ---- BltStrP ----------------------------------------------------------------------------------------------

// A 32-bit tiled source stretched onto a plain image gives what the plain stretched blit gives from its
// plain twin, scaled up, down and clipped, with and without the half-pixel flag.
TEST(TileBlit, BltStrPMatchesThePlainStretchedBlit) {
    CImage32 ps;
    MakeSparse<CImage32, TileKind<CImageTile32>>(ps, 300, 280, 41);
    CImageTile32 ts;
    ASSERT_TRUE(ts.Copy(ps));
    struct Case {
        int x, y, w, h, sx, sy, sw, sh;
    };
    for (const bool half : {false, true}) {
        for (const Case k : {Case{0, 0, 400, 400, 0, 0, 300, 280}, Case{-50, 30, 900, 700, 20, 10, 260, 250},
                             Case{10, 10, 100, 90, 0, 0, 300, 280}, Case{5, 5, 380, 20, 128, 100, 129, 7}}) {
            CImage32 got(400, 400), ref(400, 400);
            got.Fill(TBpp32{0xFF000000u});
            ref.Fill(TBpp32{0xFF000000u});
            CBltInfo<TBpp32> info;
            info.halfPixel = half;
            EXPECT_TRUE(BltStrP(&info, &got, k.x, k.y, k.w, k.h, &ts, k.sx, k.sy, k.sw, k.sh));
            EXPECT_TRUE(ref.BltStr(&info, k.x, k.y, k.w, k.h, &ps, k.sx, k.sy, k.sw, k.sh));
            EXPECT_TRUE(got.IsSame(&ref)) << "half " << half << " at " << k.x << ", " << k.y;
        }
    }
    CImage32 out(10, 10);
    CBltInfo<TBpp32> info;
    EXPECT_FALSE(BltStrP(&info, &out, 0, 0, 10, 10, &ts, 300, 0, 10, 10));
    EXPECT_FALSE(BltStrP(&info, &out, 10, 0, 10, 10, &ts, 0, 0, 10, 10));
}

// Three destination pixels per source pixel: positions step by 21845 / 65536, so destination pixel 3 lies
// just before source pixel 1 and the half-pixel flag's 512 / 65536 carries it over.
TEST(TileBlit, BltStrPHalfPixelSamplesFurtherRightAndDown) {
    for (const bool bits : {false, true}) {
        CImageTile8 t8;
        CImageTile1 t1;
        ASSERT_TRUE(t8.Resize(4, 4));
        ASSERT_TRUE(t1.Resize(4, 4));
        // Pixels with x + y odd are set.
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                if (((x + y) & 1) == 0) continue;
                t8.TileAlloc(0, 0)->PixelSet(x, y, TBpp8{255});
                t1.TileAlloc(0, 0)->PixelSet(x, y, TBpp1{1});
            }
        }
        auto draw = [&](bool half) {
            CImage32 out(12, 12);
            out.Fill(TBpp32{0xFFFFFFFFu});
            CBltInfo<TBpp32> info;
            info.halfPixel = half;
            info.color = TBpp32{0xFF000000u};
            if (bits)
                BltStrP(&info, &out, 0, 0, 12, 12, &t1, 0, 0, 4, 4);
            else
                BltStrP(&info, &out, 0, 0, 12, 12, &t8, 0, 0, 4, 4);
            return out;
        };
        const CImage32 plain = draw(false), half = draw(true);
        SCOPED_TRACE(bits ? "1-bit" : "8-bit");
        // Without the flag pixel (3, 0) samples source (0, 0); with it, source (1, 0), which is set.
        EXPECT_EQ(plain.PixelGet(3, 0), plain.PixelGet(0, 0));
        EXPECT_EQ(half.PixelGet(3, 0), plain.PixelGet(4, 0));
        EXPECT_NE(plain.PixelGet(0, 0), plain.PixelGet(4, 0));
        // The same in y.
        EXPECT_EQ(plain.PixelGet(0, 3), plain.PixelGet(0, 0));
        EXPECT_EQ(half.PixelGet(0, 3), plain.PixelGet(0, 4));
        // Away from the boundaries nothing moves.
        EXPECT_EQ(half.PixelGet(1, 1), plain.PixelGet(1, 1));
    }
}

}  // namespace
}  // namespace vuvo
