#include "platform/text_backend.h"

#include "platform/text_freetype_backend.h"

namespace vuvo {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Characters set upright in Japanese vertical text: the East Asian scripts, full-width forms and the
// symbols a Japanese font draws full width. Everything else (Latin, digits, half-width katakana) lies on
// its side, as in printed books.
constexpr Range kUpright[] = {
    {0x00A7, 0x00A7}, {0x00A9, 0x00A9}, {0x00AE, 0x00AE}, {0x00B1, 0x00B1}, {0x00BC, 0x00BE},
    {0x00D7, 0x00D7}, {0x00F7, 0x00F7}, {0x02EA, 0x02EB}, {0x1100, 0x11FF}, {0x2016, 0x2016},
    {0x2020, 0x2021}, {0x2025, 0x2026}, {0x2030, 0x2031}, {0x203B, 0x203C}, {0x2042, 0x2042},
    {0x2047, 0x2049}, {0x2051, 0x2051}, {0x20DD, 0x20E0}, {0x2100, 0x2101}, {0x2103, 0x2109},
    {0x210F, 0x210F}, {0x2113, 0x2114}, {0x2116, 0x2117}, {0x211E, 0x2123}, {0x2125, 0x2125},
    {0x2127, 0x2127}, {0x2129, 0x2129}, {0x212E, 0x212E}, {0x2135, 0x213F}, {0x2145, 0x214A},
    {0x214C, 0x214D}, {0x214F, 0x2189}, {0x2460, 0x24FF}, {0x25A0, 0x2619}, {0x2620, 0x2767},
    {0x2776, 0x2793}, {0x2B12, 0x2B2F}, {0x2B50, 0x2B59}, {0x2E80, 0x2FFF}, {0x3000, 0x303F},
    {0x3040, 0x31FF}, {0x3200, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xA960, 0xA97F},
    {0xAC00, 0xD7FF}, {0xE000, 0xFAFF}, {0xFE10, 0xFE1F}, {0xFE30, 0xFE4F}, {0xFE50, 0xFE6F},
    {0xFF01, 0xFF60}, {0xFFE0, 0xFFE7}, {0x1F000, 0x1FAFF}, {0x20000, 0x3FFFD},
};

}  // namespace

TextBackend& CurrentTextBackend() { return TextBackendSlot::Get(); }

bool IsUprightInColumn(char32_t code) {
    if (code < 0xA7) return false;
    int lo = 0;
    int hi = static_cast<int>(sizeof kUpright / sizeof kUpright[0]) - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (code < kUpright[mid].first)
            hi = mid - 1;
        else if (code > kUpright[mid].last)
            lo = mid + 1;
        else
            return true;
    }
    return false;
}

void TurnGlyphForColumn(TextGlyph& glyph, int cellHeight) {
    // Column pixel (cx, cy) lands on line pixel (cy, cellHeight - 1 - cx): the inverse of the clockwise
    // turn the whole line gets afterwards.
    const int w = glyph.width;
    const int h = glyph.height;
    std::vector<uint8_t> turned(glyph.coverage.size());
    for (int v = 0; v < w; ++v) {
        uint8_t* row = turned.data() + static_cast<size_t>(v) * h;
        const int cx = w - 1 - v;
        for (int u = 0; u < h; ++u) row[u] = glyph.coverage[static_cast<size_t>(u) * w + cx];
    }
    const int left = glyph.top;
    const int top = cellHeight - glyph.left - w;
    glyph.coverage = std::move(turned);
    glyph.width = h;
    glyph.height = w;
    glyph.left = left;
    glyph.top = top;
    glyph.upright = true;
}

}  // namespace vuvo
