/*
 * Makes faces whose metrics and glyph boxes follow from the requested height by integer arithmetic
 * alone, so layouts come out the same on any machine. OpenFace builds a new face per call and
 * counts it; the face then builds a new glyph per request, turning upright ones with
 * TurnGlyphForColumn.
 */
#include "platform/text_fixed_backend.h"

#include <algorithm>
#include <cstdlib>

namespace vuvo {
namespace {

bool IsBlank(char32_t code) { return code == 0x20 || code == 0x3000; }

class FixedFace : public TextFace {
public:
    FixedFace(const TextFaceRequest& r) : name_(r.face.empty() ? u"Fixed Gothic" : r.face) {
        int h = r.height == 0 ? kTextDefaultCellHeight : std::abs(r.height);
        h = std::clamp(h, 1, kTextMaxCellHeight);
        metrics_.cellHeight = h;
        // For a height of 16 this gives ascent 12, descent 4, underline at 13 and strike at 6.
        // Taking the descent as the remainder keeps the sum equal to the height.
        metrics_.ascent = h * 4 / 5;
        metrics_.descent = h - metrics_.ascent;
        metrics_.underlineTop = std::min(metrics_.ascent + 1, h - 1);
        metrics_.strikeTop = metrics_.ascent / 2;
    }
    const TextFaceMetrics& Metrics() const override { return metrics_; }
    std::u16string FamilyName() const override { return name_; }

    std::shared_ptr<const TextGlyph> Glyph(char32_t code, bool vertical) override {
        auto g = std::make_shared<TextGlyph>();
        g->advance = kFixedTextAdvance;
        const int h = metrics_.cellHeight;
        const bool upright = vertical && IsUprightInColumn(code);
        // Below 3 rows the box height h - 2 would not be positive. The advance is already set, so
        // such glyphs and spaces still move the pen.
        if (IsBlank(code) || h < 3) {
            g->upright = upright;
            return g;
        }
        // Along the line the box is 8 wide and h - 2 high; across a column it is h - 2 wide and 8 high.
        const int w = upright ? h - 2 : 8;
        const int bh = upright ? 8 : h - 2;
        g->left = 1;
        g->top = 1;
        g->width = w;
        g->height = bh;
        g->coverage.assign(static_cast<size_t>(w) * bh, 255);
        std::fill(g->coverage.begin(), g->coverage.begin() + w, static_cast<uint8_t>(128));
        // At height 16 a 14 x 8 box becomes 8 wide and 14 high, still at (1, 1), and its 128 row
        // becomes the left column.
        if (upright) TurnGlyphForColumn(*g, h);
        return g;
    }

private:
    std::u16string name_;
    TextFaceMetrics metrics_;
};

}  // namespace

std::shared_ptr<TextFace> FixedTextBackend::OpenFace(const TextFaceRequest& request) {
    ++openCount_;
    return std::make_shared<FixedFace>(request);
}

std::vector<FontFamilyInfo> FixedTextBackend::ListFamilies() {
    return {{u"Fixed Gothic", true}, {u"Fixed Sans", false}};
}

}  // namespace vuvo
