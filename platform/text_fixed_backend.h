// A text back end with fixed metrics, for exact tests of layout: every character advances 10 pixels; the
// cell height is the one asked for (16 for 0, the em height for a negative request), the ascent four fifths
// of it. A glyph is a box over columns 1 .. 8 and rows 1 .. cell - 2 of its cell, its first row at coverage
// 128 and the rest at 255, so that tests see where it went and which way up it stands; the two spaces
// (U+0020, U+3000) draw nothing. Upright characters in a vertical line get the same box drawn across the
// column, turned as every upright glyph is.
#pragma once

#include <atomic>

#include "platform/text_backend.h"

namespace vuvo {

inline constexpr int kFixedTextAdvance = 10;

class FixedTextBackend : public TextBackend {
public:
    std::shared_ptr<TextFace> OpenFace(const TextFaceRequest& request) override;
    // One Japanese and one Latin family.
    std::vector<FontFamilyInfo> ListFamilies() override;
    void ClearCache() override {}
    // How many faces were opened; the renderer's callers use it to see faces are reused.
    int OpenCount() const { return openCount_.load(); }

private:
    std::atomic<int> openCount_{0};
};

}  // namespace vuvo
