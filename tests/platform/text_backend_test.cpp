// The FreeType back end on the IPA Gothic faces the set-up script installs: plausible metrics and glyphs,
// name matching, vertical forms, fallbacks and caching. Exact layout is tested on fixed metrics elsewhere.
#include "platform/text_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "platform/text_fixed_backend.h"
#include "platform/text_freetype_backend.h"

namespace vuvo {
namespace {

bool IsIpaFile(const FontFileRef& ref) {
    return ref.file.find("ipa") != std::string::npos || ref.file.find("japanese") != std::string::npos;
}

int CoverageSum(const TextGlyph& g) { return std::accumulate(g.coverage.begin(), g.coverage.end(), 0); }

// The centre of a glyph's coverage, in its line frame.
std::pair<double, double> Centre(const TextGlyph& g) {
    double sx = 0, sy = 0, s = 0;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const double c = g.coverage[static_cast<size_t>(y) * g.width + x];
            sx += c * (g.left + x + 0.5);
            sy += c * (g.top + y + 0.5);
            s += c;
        }
    return {sx / s, sy / s};
}

TEST(TextBackendNames, WindowsJapaneseNamesFindAnIpaFace) {
    for (const char16_t* name : {u"MS UI Gothic", u"ＭＳ Ｐゴシック", u"ＭＳ ゴシック", u"@MS UI Gothic", u""}) {
        const FontFileRef ref = FreeTypeTextBackend::MatchFontFile(name);
        EXPECT_TRUE(IsIpaFile(ref)) << ref.file;
    }
    EXPECT_FALSE(FreeTypeTextBackend::MatchFontFile(u"Tahoma").file.empty());
}

TEST(TextBackendNames, FamilyListHasTheIpaFacesAmongTheJapaneseOnesFirst) {
    const std::vector<FontFamilyInfo> list = SystemTextBackend().ListFamilies();
    const auto ipa =
        std::find_if(list.begin(), list.end(), [](const FontFamilyInfo& f) { return f.name == u"IPAGothic"; });
    ASSERT_NE(ipa, list.end());
    EXPECT_TRUE(ipa->japanese);
    const auto firstLatin =
        std::find_if(list.begin(), list.end(), [](const FontFamilyInfo& f) { return !f.japanese; });
    EXPECT_TRUE(std::all_of(firstLatin, list.end(), [](const FontFamilyInfo& f) { return !f.japanese; }));
}

TEST(TextBackendFace, CellHeightIsTheRequestedHeightAndGlyphsFitTheCell) {
    FreeTypeTextBackend backend;
    for (int height : {12, 40, 100}) {
        const auto face = backend.OpenFace({u"MS UI Gothic", height, false, false});
        const TextFaceMetrics& m = face->Metrics();
        EXPECT_EQ(m.cellHeight, height);
        EXPECT_EQ(m.ascent + m.descent, height);
        EXPECT_GT(m.ascent, m.descent);
        for (char32_t c : {U'あ', U'漢', U'A', U'g'}) {
            const auto g = face->Glyph(c, false);
            EXPECT_GT(CoverageSum(*g), 0) << static_cast<unsigned>(c);
            EXPECT_GT(g->advance, height / 4) << static_cast<unsigned>(c);
            EXPECT_LE(g->advance, height) << static_cast<unsigned>(c);
            EXPECT_GE(g->top, -1) << static_cast<unsigned>(c);
            EXPECT_LE(g->top + g->height, height + 1) << static_cast<unsigned>(c);
        }
    }
    // A negative request is the em height: the cell is taller.
    EXPECT_GT(backend.OpenFace({u"MS UI Gothic", -40, false, false})->Metrics().cellHeight, 40);
}

TEST(TextBackendFace, BoldAndItalicChangeTheShape) {
    FreeTypeTextBackend backend;
    const auto plain = backend.OpenFace({u"MS UI Gothic", 40, false, false})->Glyph(U'あ', false);
    const auto bold = backend.OpenFace({u"MS UI Gothic", 40, true, false})->Glyph(U'あ', false);
    const auto italic = backend.OpenFace({u"MS UI Gothic", 40, false, true})->Glyph(U'あ', false);
    EXPECT_GT(CoverageSum(*bold), CoverageSum(*plain) * 11 / 10);
    EXPECT_NE(italic->coverage, plain->coverage);
}

TEST(TextBackendFace, VerticalFormsAreUsedForUprightCharacters) {
    FreeTypeTextBackend backend;
    const auto face = backend.OpenFace({u"MS UI Gothic", 40, false, false});
    // The long vowel mark becomes a vertical bar; turned for the line it is a flat bar again (the plain
    // glyph turned would stand tall).
    const auto bar = face->Glyph(U'ー', true);
    EXPECT_TRUE(bar->upright);
    EXPECT_GT(bar->width, 3 * bar->height);
    // The ideographic comma sits low on the left in a line, high on the right in a column. In the line frame
    // of a vertical glyph "high in the column" is the left and "right of the column" the top.
    const auto comma = face->Glyph(U'、', false);
    const auto commaV = face->Glyph(U'、', true);
    EXPECT_LT(Centre(*comma).first, comma->advance / 2.0);
    EXPECT_GT(Centre(*comma).second, 40 / 2.0);
    EXPECT_LT(Centre(*commaV).first, commaV->advance / 2.0);
    EXPECT_LT(Centre(*commaV).second, 40 / 2.0);
    // Latin letters lie on their side: the same glyph as in a line.
    const auto a = face->Glyph(U'A', false);
    const auto aV = face->Glyph(U'A', true);
    EXPECT_FALSE(aV->upright);
    EXPECT_EQ(aV->coverage, a->coverage);
}

TEST(TextBackendFace, JapaneseInALatinFaceComesFromTheDefaultFace) {
    FreeTypeTextBackend backend;
    const auto face = backend.OpenFace({u"Tahoma", 40, false, false});
    EXPECT_GT(CoverageSum(*face->Glyph(U'あ', false)), 0);
    EXPECT_GT(CoverageSum(*face->Glyph(U'あ', true)), 0);
}

TEST(TextBackendFace, AFontThatCannotBeLoadedFallsBackToTheDefaultFace) {
    const std::filesystem::path bad = std::filesystem::temp_directory_path() / "pimola_text_not_a_font.ttf";
    std::ofstream(bad) << "this is not a font file";
    FreeTypeTextBackend backend([&](const std::u16string&) { return FontFileRef{bad.string(), 0, u"Broken"}; });
    for (const char16_t* name : {u"Broken", u"/no/such/file"}) {
        const auto face = backend.OpenFace({name, 30, false, false});
        EXPECT_EQ(face->Metrics().cellHeight, 30);
        EXPECT_GT(CoverageSum(*face->Glyph(U'字', false)), 0);
    }
    std::filesystem::remove(bad);
}

TEST(TextBackendFace, GlyphsAreCachedAndTheSameFromAFreshBackend) {
    FreeTypeTextBackend first;
    const auto face = first.OpenFace({u"MS UI Gothic", 33, false, false});
    const auto g = face->Glyph(U'字', false);
    EXPECT_EQ(face->Glyph(U'字', false), g);
    EXPECT_EQ(first.OpenFace({u"MS UI Gothic", 33, false, false}), face);
    FreeTypeTextBackend second;
    const auto again = second.OpenFace({u"MS UI Gothic", 33, false, false})->Glyph(U'字', false);
    EXPECT_EQ(again->coverage, g->coverage);
    EXPECT_EQ(again->left, g->left);
    EXPECT_EQ(again->top, g->top);
}

TEST(TextBackendColumns, UprightCharacters) {
    for (char32_t c : {U'あ', U'ア', U'漢', U'ー', U'「', U'、', U'！', U'Ａ', U'…', U'×'})
        EXPECT_TRUE(IsUprightInColumn(c)) << static_cast<unsigned>(c);
    for (char32_t c : {U'A', U'1', U' ', U'!', U'ｱ', U'-', U'\x7F'})
        EXPECT_FALSE(IsUprightInColumn(c)) << static_cast<unsigned>(c);
}

TEST(TextBackendColumns, TurningAGlyphIsTheInverseOfTheClockwiseTurnOfTheLine) {
    // A 3 x 2 glyph at (1, 2) in a column 10 wide. Column pixel (cx, cy) goes to line pixel
    // (cy, 10 - 1 - cx); the turned glyph is 2 x 3 at (2, 10 - 1 - 3 = 6).
    TextGlyph g;
    g.left = 1;
    g.top = 2;
    g.width = 3;
    g.height = 2;
    g.coverage = {1, 2, 3, 4, 5, 6};
    TurnGlyphForColumn(g, 10);
    EXPECT_TRUE(g.upright);
    EXPECT_EQ(g.left, 2);
    EXPECT_EQ(g.top, 6);
    EXPECT_EQ(g.width, 2);
    EXPECT_EQ(g.height, 3);
    EXPECT_EQ(g.coverage, (std::vector<uint8_t>{3, 6, 2, 5, 1, 4}));
}

TEST(TextBackendInstall, ScopedBackendIsUsedAndRestored) {
    TextBackend* before = &CurrentTextBackend();
    {
        FixedTextBackend fixed;
        ScopedTextBackend scoped(&fixed);
        EXPECT_EQ(&CurrentTextBackend(), &fixed);
    }
    EXPECT_EQ(&CurrentTextBackend(), before);
}

}  // namespace
}  // namespace vuvo
