/*
 * Checks the half, left and right turns of plain and tiled images. Small plain grids are compared
 * with results written by hand, and the plain turns then serve as the reference for the tiled
 * ones, through an exported copy taken before the turn. A turn replaces its first image with the
 * result and leaves the picture from before the call in the second, the work image. The tiled
 * tests also check which cells get a tile, what a failed turn leaves behind and that the progress
 * answer is ignored.
 */
#include "tiles/transform/rotate.h"

#include <gtest/gtest.h>

#include "tests/tiles/image_tile_test_kinds.h"

namespace vuvo {
namespace {

using testing_tiles::PresentTiles;
using testing_tiles::SamePixels;
using testing_tiles::TileKind;

// 3 x 2:  1 2 3
//         4 5 6
template <class Img, class P>
Img Grid3x2() {
    Img img(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) img.PixelSetNC(x, y, P{static_cast<decltype(P::c)>(1 + x + 3 * y)});
    return img;
}

// Lists the pixels row by row, so an expected vector reads like the turned picture.
template <class Img>
std::vector<int> Values(const Img& img) {
    std::vector<int> out;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) out.push_back(static_cast<int>(img.PixelGet(x, y).c));
    return out;
}

template <class Img, class P>
void CheckPlainTurns() {
    struct Case {
        const char* name;
        bool (*turn)(Img*, Img*, TProgressCallback);
        int w, h;
        std::vector<int> values;
    };
    // For w x h pixels, (x, y) goes to (w - 1 - x, h - 1 - y) in the half turn, (y, w - 1 - x) in
    // the left turn and (h - 1 - y, x) in the right turn. The 4 at (0, 1) therefore opens the
    // right-turned list.
    const Case cases[] = {
        {"half", Rot180, 3, 2, {6, 5, 4, 3, 2, 1}},
        {"left", RotLeft, 2, 3, {3, 6, 2, 5, 1, 4}},
        {"right", RotRight, 2, 3, {4, 1, 5, 2, 6, 3}},
    };
    for (const Case& c : cases) {
        Img img = Grid3x2<Img, P>(), work;
        ASSERT_TRUE(c.turn(&img, &work, nullptr)) << c.name;
        EXPECT_EQ(img.width, c.w) << c.name;
        EXPECT_EQ(img.height, c.h) << c.name;
        EXPECT_EQ(Values(img), c.values) << c.name;
        EXPECT_EQ(Values(work), (std::vector<int>{1, 2, 3, 4, 5, 6})) << c.name;
    }
}

TEST(PlainTurns, MoveEveryPixelToItsTurnedPlace) {
    CheckPlainTurns<CImage8, TBpp8>();
    CheckPlainTurns<CImage32, TBpp32>();
}

TEST(PlainTurns, OneBitRightTurn) {
    CImage1 img(3, 2), work;
    img.Fill(false);
    img.PixelSetNC(0, 1, TBpp1{1});  // lands at (0, 0)
    img.PixelSetNC(2, 0, TBpp1{1});  // lands at (1, 2)
    ASSERT_TRUE(RotRight(&img, &work, nullptr));
    ASSERT_EQ(img.width, 2);
    ASSERT_EQ(img.height, 3);
    EXPECT_EQ(Values(img), (std::vector<int>{1, 0, 0, 0, 0, 1}));
}

TEST(PlainTurns, HalfTurnTwiceRestoresAndTheWorkImageHoldsTheOnceTurned) {
    CImage32 img(5, 4), work;
    // The 20 values are all different, since 31 y stays below 977, so two exchanged pixels cannot
    // go unnoticed.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) img.PixelSetNC(x, y, TBpp32{static_cast<uint32_t>(x * 977 + y * 31)});
    const CImage32 original(img);
    ASSERT_TRUE(Rot180(&img, &work, nullptr));
    const CImage32 once(img);
    ASSERT_TRUE(Rot180(&img, &work, nullptr));
    EXPECT_TRUE(img.IsSame(&original));
    EXPECT_TRUE(work.IsSame(&once));
}

// The plain reference turns of an exported tiled image.
template <class Plain>
bool PlainTurn(int kind, Plain* img, Plain* work) {
    if constexpr (std::is_same_v<Plain, CImage1>) {
        // Only the right turn exists for plain bits: build the others from it.
        bool ok = RotRight(img, work, nullptr);
        // One right turn is already done: a half turn needs one more, a left turn two more and a
        // right turn none. The work image then holds the last step's input, not the starting
        // picture.
        for (int k = 0; ok && k < (kind == 0 ? 1 : kind == 1 ? 2 : 0); ++k) ok = RotRight(img, work, nullptr);
        return ok;
    } else {
        return kind == 0 ? Rot180(img, work, nullptr) : kind == 1 ? RotLeft(img, work, nullptr)
                                                                   : RotRight(img, work, nullptr);
    }
}

template <class Tiled>
class TiledTurns : public ::testing::Test {};
TYPED_TEST_SUITE(TiledTurns, testing_tiles::TiledKinds, testing_tiles::KindNames);

TYPED_TEST(TiledTurns, MatchThePlainTurnsAndMakeTilesOnlyWhereNeeded) {
    using Kind = TileKind<TypeParam>;
    using Plain = typename Kind::Plain;
    // The order must match the kind numbers of PlainTurn: 0 half, 1 left, 2 right.
    bool (*turns[])(TypeParam*, TypeParam*, TProgressCallback) = {Rot180Tile, RotLeftTile, RotRightTile};
    for (int kind = 0; kind < 3; ++kind) {
        // 300 x 100, one row of cells: (0, 0) holds pixels, (1, 0) is absent with fill 0, (2, 0) is absent
        // with another fill.
        TypeParam img, work;
        ASSERT_TRUE(img.Resize(300, 100));
        img.TileAlloc(0, 0);
        // 7 and 100 share no factor, so each of the 100 rows gets exactly one pixel.
        for (int i = 0; i < 100; ++i) img.Tile(0, 0)->PixelSetNC(i, (i * 7) % 100, Kind::Value(i));
        img.SetFillValue(2, 0, Kind::OtherFill());
        Plain expected(300, 100), plainWork;
        img.Export(&expected);
        ASSERT_TRUE(PlainTurn(kind, &expected, &plainWork));

        ASSERT_TRUE(turns[kind](&img, &work, nullptr)) << kind;
        EXPECT_TRUE(SamePixels(img, expected)) << kind;
        EXPECT_EQ(work.width, 300);
        EXPECT_EQ(work.Tile(0, 0) != nullptr, true);
        EXPECT_EQ(work.FillValue(2, 0), Kind::OtherFill());
        // The pixels of cell (0, 0) and the 44 columns of cell (2, 0) that lie inside the image made tiles
        // only where they landed; the empty cell (1, 0) made none.
        if (kind == 2) {
            // Only the right turn keeps cell borders aligned, as column x becomes row x. The other
            // two send columns 128 .. 255 to 171 .. 44, so the empty cell shares its destination
            // cells with drawn ones.
            ASSERT_EQ(img.width, 100);
            ASSERT_EQ(img.height, 300);
            EXPECT_NE(img.Tile(0, 0), nullptr);  // from cell (0, 0)
            EXPECT_EQ(img.Tile(0, 1), nullptr);  // rows 128 .. 255 come from cell (1, 0)
            EXPECT_NE(img.Tile(0, 2), nullptr);  // from the filled cell (2, 0)
        }
    }
}

TEST(TiledTurns, EmptyImagesAndAFailingCopy) {
    CImageTile8 empty, work;
    EXPECT_TRUE(RotLeftTile(&empty, &work, nullptr));
    EXPECT_EQ(empty.width, 0);
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(10, 10));
    // One image cannot be both picture and work image; the turn refuses and returns false.
    EXPECT_FALSE(RotLeftTile(&img, &img, nullptr));
    FailImageTileAllocationForTesting(0);
    // EXPECT carries on after a mismatch, so the allocation setting is still put back on the next
    // line and does not reach later tests.
    EXPECT_FALSE(RotRightTile(&img, &work, nullptr));
    FailImageTileAllocationForTesting(-1);
    EXPECT_EQ(img.width, 10);  // untouched
}

// The callback receives nothing but the info, so the count lives in a global that a test must
// reset before its turn.
int gSteps = 0;
bool CountSteps(CProgressCallbackInfo info) {
    if (info.kind == kProgressStep) ++gSteps;
    return false;  // asks to stop; turns go on regardless
}

TEST(TiledTurns, ReportProgressAndIgnoreTheAnswer) {
    CImageTile32 img, work;
    ASSERT_TRUE(img.Resize(10, 300));
    // Cell (0, 2) covers rows 256 .. 299, which the half turn moves to rows 43 .. 0; row 44 is the
    // first one from an empty cell.
    img.SetFillValue(0, 2, TBpp32{0xFF00FF00u});
    gSteps = 0;
    ASSERT_TRUE(Rot180Tile(&img, &work, CountSteps));
    EXPECT_LE(gSteps, 1);  // reports are held back for 100 ms
    EXPECT_EQ(img.PixelGet(0, 0), TBpp32{0xFF00FF00u});
    EXPECT_EQ(img.PixelGet(9, 300 - 256 - 1), TBpp32{0xFF00FF00u});
    EXPECT_EQ(img.PixelGet(0, 300 - 256), TBpp32{0});
}

}  // namespace
}  // namespace vuvo
