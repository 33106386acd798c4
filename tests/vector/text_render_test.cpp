/*
 * Draws short strings through CTextRender into small images and checks the rectangle it reports
 * and the pixels it leaves. The fixture's glyphs are boxes 8 columns wide in cells that advance by
 * 10, so the expected columns can be worked out by hand. A renderer gets its size, margin and
 * style first; DrawString then draws into a CTextDC or, when its last argument is false, just
 * measures. Runs turns one mask row into column ranges for the margin and line tests.
 */
#include "vector/text/text_render.h"

#include <gtest/gtest.h>

#include "fixed_backend_fixture.h"

namespace vuvo {
namespace {

using TextRenderTest = FixedTextTest;

// Columns of row y where the mask holds anything, as runs [first, last].
std::vector<std::pair<int, int>> Runs(const CImage8& m, int y) {
    // A column right after the end of the last run extends it, and a gap starts a new run. Boxes
    // that touch therefore merge: 6..13, 14..21 and 22..29 come out as the single run {6, 29}.
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < m.width; ++x) {
        if (!m.PixelGet(x, y).c) continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

TEST_F(TextRenderTest, MarginsMoveCharactersAndWidenTheRectangleOnlyWhenPositive) {
    struct Case {
        int margin;
        NRECT rect;
        std::vector<std::pair<int, int>> boxes;  // glyph boxes are columns 1..8 of each cell
    };
    // The advance is 10 plus the margin. With 2 the cells start at 5, 17 and 29 and the width is 3
    // * 12 = 36. With -2 they start at 5, 13 and 21, and the last cell keeps its full 10, so the
    // width is 8 + 8 + 10 = 26.
    const Case cases[] = {
        {0, {5, 3, 30, 20}, {{6, 13}, {16, 23}, {26, 33}}},
        {2, {5, 3, 36, 20}, {{6, 13}, {18, 25}, {30, 37}}},
        {-2, {5, 3, 26, 20}, {{6, 29}}},  // boxes at 6, 14 and 22 now touch
    };
    for (const Case& c : cases) {
        CTextRender r;
        r.SetCharSize(20);
        r.SetCharMargin(c.margin);
        CImage8 mask(60, 30);
        mask.Fill(Bpp8(0));
        CTextDC dc(&mask);
        NRECT rect;
        r.DrawString(&dc, u"abc", 5, 3, &rect, true);
        EXPECT_EQ(rect, c.rect) << "margin " << c.margin;
        // Image row 10 is row 7 of the cell, because the text starts at y = 3.
        EXPECT_EQ(Runs(mask, 10), c.boxes) << "margin " << c.margin;
    }
}

TEST_F(TextRenderTest, EmptyTextIsOneColumnByOneCellAndDrawsNothing) {
    CTextRender r;
    r.SetCharSize(17);
    NRECT rect;
    r.DrawString(nullptr, u"", 4, 9, &rect, false);
    EXPECT_EQ(rect, NRECT(4, 9, 1, 17));
}

TEST_F(TextRenderTest, MeasuringDrawsNothingAndOpensOneFacePerString) {
    CTextRender r;
    r.SetCharSize(20);
    CImage8 mask(40, 30);
    mask.Fill(Bpp8(0));
    CTextDC dc(&mask);
    NRECT rect;
    r.DrawString(&dc, u"abc", 0, 0, &rect, false);
    EXPECT_TRUE(mask.IsFlat(Bpp8(0)));
    EXPECT_EQ(backend_.OpenCount(), 1);
}

TEST_F(TextRenderTest, SurrogatePairIsOneCharacter) {
    CTextRender r;
    r.SetCharSize(20);
    r.SetCharMargin(3);
    NRECT rect;
    r.DrawString(nullptr, u"a\U00020B9Fb", 0, 0, &rect, false);
    // The string holds four UTF-16 units but three characters; counting units would give 4 * 13 =
    // 52.
    EXPECT_EQ(rect.w, 3 * 13);
}

TEST_F(TextRenderTest, AntiAliasingKeepsPartialCoverageWithoutItAllOrNothing) {
    for (bool aa : {true, false}) {
        CTextRender r;
        r.SetCharSize(20);
        r.SetAA(aa);
        CImage8 mask(12, 20);
        mask.Fill(Bpp8(0));
        CTextDC dc(&mask);
        r.DrawString(&dc, u"a", 0, 0, nullptr, true);
        EXPECT_EQ(mask.PixelGet(4, 1).c, aa ? 128 : 255) << aa;  // the box's first row
        EXPECT_EQ(mask.PixelGet(4, 2).c, 255) << aa;
        EXPECT_EQ(mask.PixelGet(0, 2).c, 0) << aa;
    }
}

TEST_F(TextRenderTest, OverlappingGlyphsAddCoverage) {
    // With a margin of -5 the boxes of neighbours overlap in columns 6..8; 128 over 128 gives 192.
    CTextRender r;
    r.SetCharSize(20);
    r.SetCharMargin(-5);
    r.SetAA(true);
    CImage8 mask(20, 20);
    mask.Fill(Bpp8(0));
    CTextDC dc(&mask);
    r.DrawString(&dc, u"ab", 0, 0, nullptr, true);
    // A plain sum would be 256. The second 128 covers part of what the first left open instead:
    // 128 + 127 * 128 / 255 is about 192.
    EXPECT_EQ(mask.PixelGet(7, 1).c, 192);
    EXPECT_EQ(mask.PixelGet(7, 5).c, 255);
}

TEST_F(TextRenderTest, UnderlineAndStrikeOutSpanEachAdvance) {
    // Cell 20: ascent 16, underline at row 17, strike-out at row 8; in a vertical line the underline moves
    // to the top of the line (the right-hand side once the block is turned) and the strike-out to the middle.
    struct Case {
        bool vertical;
        bool under;
        int row;
    };
    for (const Case c : {Case{false, true, 17}, Case{false, false, 8}, Case{true, true, 2}, Case{true, false, 9}}) {
        CTextRender r;
        r.SetCharSize(20);
        r.SetCharMargin(4);
        r.SetVertical(c.vertical);
        (r.*(c.under ? &CTextRender::SetUnderline : &CTextRender::SetStrikeOut))(true);
        CImage8 mask(40, 20);
        mask.Fill(Bpp8(0));
        CTextDC dc(&mask);
        r.DrawString(&dc, u"  ", 0, 0, nullptr, true);  // blanks: only the lines are drawn
        // The advance is 10 + 4 = 14, yet a line covers just the 10 columns of the cell and leaves
        // the margin's columns 10..13 blank.
        EXPECT_EQ(Runs(mask, c.row), (std::vector<std::pair<int, int>>{{0, 9}, {14, 23}}))
            << c.vertical << c.under;
        for (int y = 0; y < 20; ++y) {
            if (y == c.row) continue;
            EXPECT_TRUE(Runs(mask, y).empty()) << c.vertical << c.under << " row " << y;
        }
    }
}

TEST_F(TextRenderTest, ColourImageTakesTheTextColourOverTransparency) {
    CTextRender r;
    r.SetCharSize(20);
    r.SetAA(true);
    r.SetColor(Bpp32(0xFF3366CCu));
    CImage32 img(12, 20);
    img.Fill(Bpp32(0));
    CTextDC dc(&img);
    r.DrawString(&dc, u"a", 0, 0, nullptr, true);
    EXPECT_EQ(img.PixelGet(4, 5), Bpp32(0xFF3366CCu));
    // The box's first row has half coverage, which ends up in alpha because the image beneath is
    // transparent.
    EXPECT_EQ(img.PixelGet(4, 1).A(), 128);
    EXPECT_EQ(img.PixelGet(0, 5), Bpp32(0));
}

TEST_F(TextRenderTest, AlignPlacesTheTextInTheBox) {
    // "ab" measures 20 x 10 in a 100 x 50 box at (10, 20).
    struct Case {
        TTextRenderAlign align;
        NRECT rect;
    };
    // Align 4 centres: x = 10 + (100 - 20) / 2 = 50 and y = 20 + (50 - 10) / 2 = 40. Align 8 ends
    // at the right and bottom edges: 10 + 100 - 20 = 90 and 20 + 50 - 10 = 60. Align 9 keeps the
    // left edge and puts the text above the box.
    for (const Case c : {Case{0, {10, 20, 20, 10}}, Case{4, {50, 40, 20, 10}}, Case{8, {90, 60, 20, 10}},
                         Case{2, {90, 20, 20, 10}}, Case{9, {10, 0, 20, 10}}}) {
        CTextRender r;
        r.SetCharSize(10);
        NRECT rect;
        r.DrawStringAlign(nullptr, u"ab", NRECT(10, 20, 100, 50), c.align, &rect);
        EXPECT_EQ(rect, c.rect) << c.align;
    }
}

}  // namespace
}  // namespace vuvo
