#include "tiles/draw/marching_ants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace vuvo {

void PrintTo(const TAntsData& s, std::ostream* os) { *os << (s.vertical ? "V(" : "H(") << s.x << ", " << s.y << ")"; }

namespace {

using Ants = CAnts<CImageTile8>;
using Segments = std::vector<TAntsData>;

TAntsData Vert(int x, int y) { return {x, y, true}; }
TAntsData Horz(int x, int y) { return {x, y, false}; }

void Select(CImageTile8& mask, int x, int y, unsigned char v = 255) {
    CImage8* tile = mask.TileAlloc(x / 128, y / 128);
    ASSERT_NE(tile, nullptr);
    tile->PixelSet(x % 128, y % 128, TBpp8{v});
}

// '#' selected, anything else not.
void MaskFromRows(CImageTile8& mask, const std::vector<std::string>& rows) {
    ASSERT_TRUE(mask.Resize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size())));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#') Select(mask, static_cast<int>(x), static_cast<int>(y));
}

Segments Sorted(Segments s) {
    auto key = [](const TAntsData& a) { return std::make_tuple(a.vertical, a.y, a.x); };
    std::sort(s.begin(), s.end(), [&](const TAntsData& a, const TAntsData& b) { return key(a) < key(b); });
    s.erase(std::unique(s.begin(), s.end()), s.end());
    return s;
}

// ---- Outline extraction ------------------------------------------------------------------------------

TEST(AntsRegion, EmptyMasksGiveNoSegments) {
    Ants ants;
    ants.segments = {Vert(1, 1)};
    ants.GetRegion(nullptr);
    EXPECT_TRUE(ants.segments.empty());

    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(300, 200));
    ants.GetRegion(&mask);
    EXPECT_TRUE(ants.segments.empty());
    EXPECT_EQ(ants.width, 300);
    EXPECT_EQ(ants.height, 200);
    // A present tile of zeros is uniform: nothing to look for.
    ASSERT_NE(mask.TileAlloc(1, 1), nullptr);
    ants.GetRegion(&mask);
    EXPECT_TRUE(ants.segments.empty());
}

TEST(AntsRegion, LiteralMasks) {
    struct {
        const char* name;
        std::vector<std::string> rows;
        Segments expected;
    } cases[] = {
        {"one pixel", {"......", ".#....", "......"}, {Vert(1, 1), Horz(1, 1), Vert(2, 1), Horz(1, 2)}},
        {"L shape",
         {"......", ".##...", ".#....", "......"},
         {Vert(1, 1), Horz(1, 1), Horz(2, 1), Vert(3, 1), Vert(1, 2), Vert(2, 2), Horz(2, 2), Horz(1, 3)}},
        // The left border comes from the cell's left column and again from the border pass; the right
        // border only from the border pass.
        {"row across the image",
         {"......", "######", "......"},
         {Horz(1, 1), Horz(2, 1), Horz(3, 1), Horz(4, 1), Horz(5, 1), Horz(1, 2), Horz(2, 2), Horz(3, 2), Horz(4, 2), Horz(5, 2), Vert(0, 1), Horz(0, 1),
          Horz(0, 2), Vert(0, 1), Vert(6, 1)}},
        {"corner pixel", {"#.", ".."}, {Vert(0, 0), Horz(0, 0), Horz(0, 1), Vert(1, 0), Horz(0, 0), Vert(0, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CImageTile8 mask;
        MaskFromRows(mask, c.rows);
        Ants ants;
        ants.GetRegion(&mask);
        EXPECT_EQ(ants.segments, c.expected);
    }
}

TEST(AntsRegion, SinglePixelFarFromTheOrigin) {
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(200, 150));
    Select(mask, 5, 7);
    Ants ants;
    ants.GetRegion(&mask);
    EXPECT_EQ(ants.segments, (Segments{Vert(5, 7), Horz(5, 7), Vert(6, 7), Horz(5, 8)}));
    // A selected value of any size counts, and the pixel in the next cell is found across the cell edge.
    Select(mask, 5, 7, 0);
    Select(mask, 128, 7, 1);
    ants.GetRegion(&mask);
    // The interior of the cell first, then its left column.
    EXPECT_EQ(ants.segments, (Segments{Vert(129, 7), Vert(128, 7), Horz(128, 7), Horz(128, 8)}));
}

TEST(AntsRegion, RectangularMasksMatchTheRectangleOutline) {
    struct {
        int w, h;         // mask
        int x, y, rw, rh;  // selected rectangle
    } cases[] = {
        {300, 200, 10, 20, 30, 40},    // inside one cell
        {300, 200, 120, 125, 16, 6},   // across a column and a row of cells
        {300, 200, 0, 0, 5, 3},        // on the top-left border
        {300, 200, 250, 150, 50, 50},  // on the bottom-right border, inside a cell
        {256, 256, 200, 10, 56, 20},   // on a right border that is also a cell edge
        {256, 256, 3, 230, 60, 26},    // on a bottom border that is also a cell edge
        {300, 200, 100, 0, 200, 200},  // full height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " rect " << c.x << "," << c.y << " " << c.rw << "x"
                                        << c.rh);
        CImageTile8 mask;
        ASSERT_TRUE(mask.Resize(c.w, c.h));
        for (int y = c.y; y < c.y + c.rh; ++y)
            for (int x = c.x; x < c.x + c.rw; ++x) Select(mask, x, y);
        Ants region, rect;
        region.GetRegion(&mask);
        rect.GetRegionRect(&mask, c.x, c.y, c.rw, c.rh);
        EXPECT_EQ(Sorted(region.segments), Sorted(rect.segments));
    }
}

// Every unit edge between a selected and an unselected pixel, pixels outside the mask unselected.
Segments PixelBoundary(const CImageTile8& mask) {
    auto at = [&mask](int x, int y) { return mask.PixelGet(x, y).c != 0; };
    Segments s;
    for (int y = 0; y <= mask.height; ++y) {
        for (int x = 0; x <= mask.width; ++x) {
            if (y < mask.height && at(x, y) != at(x - 1, y)) s.push_back(Vert(x, y));
            if (x < mask.width && at(x, y) != at(x, y - 1)) s.push_back(Horz(x, y));
        }
    }
    return Sorted(s);
}

void FillCells(CImageTile8& mask, int c0, int r0, int c1, int r1, unsigned char v) {
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) mask.SetFillValue(c, r, TBpp8{v});
}

TEST(AntsRegion, UniformCellsMatchThePixelBoundary) {
    struct {
        const char* name;
        int w, h;
        void (*make)(CImageTile8&);
    } cases[] = {
        {"256x256 at the origin, fill values", 512, 512, [](CImageTile8& m) { FillCells(m, 0, 0, 1, 1, 255); }},
        {"256x256 at the origin, filled and optimised", 512, 512,
         [](CImageTile8& m) {
             CFillInfo<TBpp8> info;
             info.color = TBpp8{255};
             ASSERT_TRUE(m.Fill(&info, 0, 0, 256, 256));
             const NRECT all(0, 0, 512, 512);
             m.Optimize(&all);
             ASSERT_EQ(m.Tile(1, 1), nullptr);
             ASSERT_EQ(m.FillValue(1, 1).c, 255);
         }},
        {"flat tiles left in place", 512, 512,
         [](CImageTile8& m) {
             for (auto [c, r] : {std::pair{1, 1}, {2, 1}, {1, 2}}) m.TileAlloc(c, r)->Fill(TBpp8{7});
         }},
        {"one cell, partial cells right and below", 300, 200, [](CImageTile8& m) { FillCells(m, 1, 0, 1, 0, 255); }},
        {"partial right column", 300, 200, [](CImageTile8& m) { FillCells(m, 2, 0, 2, 0, 255); }},
        {"a hole in a full selection", 384, 384,
         [](CImageTile8& m) {
             m.Fill(TBpp8{255});
             m.SetFillValue(1, 1, TBpp8{0});
         }},
        {"checkerboard", 640, 500,
         [](CImageTile8& m) {
             for (int r = 0; r < m.TilesY(); ++r)
                 for (int c = 0; c < m.TilesX(); ++c) m.SetFillValue(c, r, TBpp8{static_cast<uint8_t>((r + c) & 1)});
         }},
        {"uniform cell beside a varied one", 512, 256,
         [](CImageTile8& m) {
             FillCells(m, 1, 0, 1, 0, 255);
             Select(m, 300, 40);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CImageTile8 mask;
        ASSERT_TRUE(mask.Resize(c.w, c.h));
        c.make(mask);
        Ants ants;
        ants.GetRegion(&mask);
        EXPECT_EQ(Sorted(ants.segments), PixelBoundary(mask));
    }

    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(512, 512));
    FillCells(mask, 0, 0, 1, 1, 255);
    Ants region, rect;
    region.GetRegion(&mask);
    rect.GetRegionRect(&mask, 0, 0, 256, 256);
    EXPECT_EQ(Sorted(region.segments), Sorted(rect.segments));
}

TEST(AntsRegion, UniformCellEdgesComeInPixelScanOrder) {
    // Cell (1, 1) selected in a 300 x 200 mask: its left column (corner vertical first), then its top row,
    // stopping at the mask's bottom edge; then the left column of cell (2, 1); then the border pass.
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(300, 200));
    FillCells(mask, 1, 1, 1, 1, 255);
    Segments expected = {Vert(128, 128), Horz(128, 128)};
    for (int y = 129; y < 200; ++y) expected.push_back(Vert(128, y));
    for (int x = 129; x < 256; ++x) expected.push_back(Horz(x, 128));
    for (int y = 128; y < 200; ++y) expected.push_back(Vert(256, y));
    for (int x = 128; x < 256; ++x) expected.push_back(Horz(x, 200));
    Ants ants;
    ants.GetRegion(&mask);
    EXPECT_EQ(ants.segments, expected);
}

TEST(AntsRegion, CellsWithAVariedTileAreScannedAsBefore) {
    // A uniform selected cell left of a varied one: the varied cell's scan finds the shared edge (interior
    // first, then its left column); the uniform cell at the grid's corner adds nothing of its own.
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(256, 128));
    mask.SetFillValue(0, 0, TBpp8{255});
    Select(mask, 200, 50);
    Segments expected = {Vert(200, 50), Horz(200, 50), Vert(201, 50), Horz(200, 51)};
    for (int y = 0; y < 128; ++y) expected.push_back(Vert(128, y));
    for (int x = 0; x < 128; ++x) {
        expected.push_back(Horz(x, 0));
        expected.push_back(Horz(x, 128));
    }
    for (int y = 0; y < 128; ++y) expected.push_back(Vert(0, y));
    Ants ants;
    ants.GetRegion(&mask);
    EXPECT_EQ(ants.segments, expected);

    // Uniform cells of one value throughout, the mask's edge inside the last cells: only the border pass.
    ASSERT_TRUE(mask.Resize(300, 200));
    mask.Fill(TBpp8{255});
    ants.GetRegion(&mask);
    expected.clear();
    for (int x = 0; x < 300; ++x) {
        expected.push_back(Horz(x, 0));
        expected.push_back(Horz(x, 200));
    }
    for (int y = 0; y < 200; ++y) {
        expected.push_back(Vert(0, y));
        expected.push_back(Vert(300, y));
    }
    EXPECT_EQ(ants.segments, expected);
}

TEST(AntsRegion, RectangleOutline) {
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(64, 48));
    Ants ants;
    ants.GetRegionRect(&mask, 10, 20, 3, 2);
    EXPECT_EQ(ants.segments, (Segments{Horz(10, 20), Horz(10, 22), Horz(11, 20), Horz(11, 22), Horz(12, 20), Horz(12, 22), Vert(10, 20),
                                       Vert(13, 20), Vert(10, 21), Vert(13, 21)}));
    EXPECT_EQ(ants.width, 64);
    EXPECT_EQ(ants.height, 48);
    // Not clipped to the mask.
    ants.GetRegionRect(&mask, -1, 47, 1, 1);
    EXPECT_EQ(ants.segments, (Segments{Horz(-1, 47), Horz(-1, 48), Vert(-1, 47), Vert(0, 47)}));
    // Empty and absurd rectangles give nothing; one at the end of the int range is fine.
    for (auto [w, h] : {std::pair{0, 5}, {5, -1}, {INT_MAX, 1}, {1, kAntsMaxRectSide + 1}}) {
        ants.GetRegionRect(&mask, 0, 0, w, h);
        EXPECT_TRUE(ants.segments.empty()) << w << "x" << h;
    }
    ants.GetRegionRect(&mask, INT_MAX, INT_MAX, 1, 1);
    EXPECT_EQ(ants.segments.size(), 4u);
}

// ---- Drawing ---------------------------------------------------------------------------------------------

constexpr uint32_t kW = 0xFFFFFFFFu;
constexpr uint32_t kB = 0xFF000000u;

// 'W' colour1, 'B' colour2, '.' untouched (transparent 0).
std::vector<std::string> AntsPicture(const CImage32& img) {
    std::vector<std::string> rows;
    for (int y = 0; y < img.height; ++y) {
        std::string row;
        for (int x = 0; x < img.width; ++x) {
            const uint32_t c = img.PixelGet(x, y).c;
            row += c == kW ? 'W' : c == kB ? 'B' : c == 0 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

Ants ViewAnts(Segments segments, int width, int height, double zoom) {
    Ants ants;
    ants.segments = std::move(segments);
    ants.width = width;
    ants.height = height;
    ants.zoom = zoom;
    ants.clipX = 0;
    ants.clipY = 0;
    ants.clipW = 1000;
    ants.clipH = 1000;
    return ants;
}

std::vector<std::string> Draw(Ants& ants, uint32_t phase, int x, int y, int w = 8, int h = 6) {
    CImageViewWin32 view(w, h);
    view.Fill(TBpp32{0});
    ants.PutRegionFast(&view, phase, kW, kB, x, y);
    return AntsPicture(view);
}

TEST(AntsDraw, OutlineOfAMaskAtZoomOne) {
    CImageTile8 mask;
    MaskFromRows(mask, {"......", ".##...", ".#....", "......"});
    Ants ants = ViewAnts({}, 0, 0, 1.0);
    ants.GetRegion(&mask);
    // Each dot's dash position is its y on vertical segments and its x on horizontal ones.
    EXPECT_EQ(Draw(ants, 2, 0, 0, 6, 4), (std::vector<std::string>{"......", ".WBW..", ".BB...", ".W...."}));
    EXPECT_EQ(Draw(ants, 0, 0, 0, 6, 4), (std::vector<std::string>{"......", ".WWW..", ".WW...", ".W...."}));
}

TEST(AntsDraw, ZoomTwoPhaseAndClip) {
    // Pixel (1, 1) at zoom 2 from window offset (1, 1): its square covers (3..4, 3..4).
    Ants ants = ViewAnts({Vert(1, 1), Horz(1, 1), Vert(2, 1), Horz(1, 2)}, 8, 8, 2.0);
    const std::vector<std::string> phase0 = {"........", "........", "........",
                                             "...WBW..", "...B.B..", "...WB..."};
    EXPECT_EQ(Draw(ants, 0, 1, 1), phase0);
    EXPECT_EQ(Draw(ants, 8, 1, 1), phase0);  // the dash repeats every 8
    EXPECT_EQ(Draw(ants, 4, 1, 1), (std::vector<std::string>{"........", "........", "........",
                                                              "...BWB..", "...W.W..", "...BW..."}));
    // The dash moves one pixel per phase step: dots at 3 and 4 both fall into the second colour.
    EXPECT_EQ(Draw(ants, 1, 1, 1), (std::vector<std::string>{"........", "........", "........",
                                                              "...BBB..", "...B.B..", "...BB..."}));
    // A segment whose window origin leaves the clip rectangle is not drawn at all.
    ants.clipW = 5;
    EXPECT_EQ(Draw(ants, 0, 1, 1), (std::vector<std::string>{"........", "........", "........",
                                                              "...WB...", "...B....", "...WB..."}));
    ants.clipX = 4;
    ants.clipW = 4;
    ants.offsetX = -1;  // the offsets move the dots, the clip test uses the moved origin
    EXPECT_EQ(Draw(ants, 0, 1, 1), (std::vector<std::string>{"........", "........", "........",
                                                              "....W...", "....B...", "........"}));
}

TEST(AntsDraw, RightAndBottomBordersDrawnInside) {
    struct {
        TAntsData segment;
        double zoom;
        int dotX, dotY;
    } cases[] = {
        {Vert(6, 1), 1.0, 5, 1}, {Horz(2, 3), 1.0, 2, 2}, {Vert(5, 1), 1.0, 5, 1},  // Vert(5, 1) is not on the border
        {Vert(6, 0), 0.5, 2, 0}, {Horz(4, 3), 0.5, 2, 0},                        // (6 * 32768) >> 16 = 3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.segment.vertical ? "V" : "H") << c.segment.x << "," << c.segment.y
                                        << " zoom " << c.zoom);
        Ants ants = ViewAnts({c.segment}, 6, 3, c.zoom);
        CImageViewWin32 view(8, 8);
        view.Fill(TBpp32{0});
        ants.PutRegionFast(&view, 0, kW, kB, 0, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(view.PixelGet(x, y).c != 0, x == c.dotX && y == c.dotY) << x << "," << y;
    }
}

TEST(AntsDraw, EdgesBetweenUniformCellsAreDrawn) {
    // A 256 x 256 selection of uniform cells in a 512 x 512 mask: its right and bottom sides lie on cell
    // edges and must be drawn like those of the same rectangle.
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(512, 512));
    FillCells(mask, 0, 0, 1, 1, 255);
    Ants region = ViewAnts({}, 0, 0, 1.0);
    Ants rect = ViewAnts({}, 0, 0, 1.0);
    region.GetRegion(&mask);
    rect.GetRegionRect(&mask, 0, 0, 256, 256);
    const auto picture = Draw(region, 3, 0, 0, 300, 300);
    EXPECT_EQ(picture, Draw(rect, 3, 0, 0, 300, 300));
    for (int i = 0; i < 256; ++i) {
        EXPECT_NE(picture[i][256], '.') << "right side, y " << i;
        EXPECT_NE(picture[256][i], '.') << "bottom side, x " << i;
    }
    EXPECT_EQ(picture[257], std::string(300, '.'));
}

TEST(AntsDraw, MirroredAndTurnedViews) {
    // Mirrored: the window x of the segment is negated and a horizontal segment runs leftward.
    Ants mirrored = ViewAnts({Horz(1, 1)}, 100, 100, 2.0);
    mirrored.mirror = true;
    EXPECT_EQ(Draw(mirrored, 0, 10, 0, 10, 3), (std::vector<std::string>{"..........", "..........", ".......BW."}));

    // A quarter turn: the vertical segment (1, 0) lies at window (0, 3) from the offset and runs leftward;
    // the dash then follows the window x.
    Ants turned = ViewAnts({Vert(1, 0)}, 100, 100, 3.0);
    turned.angle = std::numbers::pi / 2;
    EXPECT_EQ(Draw(turned, 2, 10, 10, 12, 14)[13], "........WWB.");
}

TEST(AntsDraw, WindowColoursAndTheStoredAngle) {
    // PutRegion takes 0x00BBGGRR colours and writes them opaque.
    Ants ants = ViewAnts({Horz(0, 0)}, 100, 100, 4.0);
    CImage32 overlay(8, 1);
    overlay.Fill(TBpp32{0});
    ants.PutRegion(&overlay, 0, 0x0000FFu, 0xFF0000u, 0, 0);
    EXPECT_EQ(overlay.PixelGet(0, 0).c, 0xFFFF0000u);
    EXPECT_EQ(overlay.PixelGet(3, 0).c, 0xFFFF0000u);
    ants.PutRegion(&overlay, 4, 0x0000FFu, 0xFF0000u, 0, 0);
    EXPECT_EQ(overlay.PixelGet(0, 0).c, 0xFF0000FFu);
    EXPECT_EQ(overlay.PixelGet(4, 0).c, 0u);

    struct {
        double angle, stored;
    } angles[] = {
        {-0.1, 2 * std::numbers::pi - 0.1}, {7.0, 7.0 - 2 * std::numbers::pi}, {2 * std::numbers::pi, 0.0},
        {1.0, 1.0},
    };
    for (const auto& a : angles) {
        Ants empty;
        empty.angle = a.angle;
        empty.PutRegionFast(nullptr, 0, kW, kB, 0, 0);
        EXPECT_DOUBLE_EQ(empty.angle, a.stored) << a.angle;
    }
}

TEST(AntsDraw, HugeZoomStaysBounded) {
    // A zoom of 10^12 asks for that many dots per segment; only those that can reach the image are drawn.
    Ants ants = ViewAnts({Vert(0, 0)}, 100, 100, 1e12);
    const auto picture = Draw(ants, 0, 2, 0, 4, 8);
    for (int y = 0; y < 8; ++y) EXPECT_EQ(picture[y][2], y & 4 ? 'B' : 'W') << y;
    ants.angle = 1.0;  // turned, the segment origin (0, 0) still maps to the offset
    ants.zoom = std::numeric_limits<double>::infinity();
    Draw(ants, 0, 2, 0, 4, 8);
    ants.zoom = std::numeric_limits<double>::quiet_NaN();
    Draw(ants, 0, 2, 0, 4, 8);
}

}  // namespace
}  // namespace vuvo
