// The plain fields of a text balloon and its small operations: what a text object or a text layer keeps of
// its text, apart from the rendering (text_balloon.h). Depends on core only, so a lower level can hold it.
//
// Sizes are points (unit 0: v / 72 * dpi pixels, at most 512) or pixels (unit 1), then truncated. To keep
// any stored value from asking for a gigantic surface the renderer also limits: the character height to
// kTextMaxCellHeight, the character and line margins to +-kTextMaxMargin (a line margin never below minus
// the cell height), the outline to 0 .. kTextMaxEdge, the surface to kTextMaxSurfaceSide per side and
// kTextMaxSurfacePixels in all (rows beyond are not drawn); a rotation that is not finite draws unturned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/pixel/pixel.h"

namespace vuvo {

enum TTextUnit : int32_t { kTextUnitPoint = 0, kTextUnitPixel = 1 };
enum TTextAlign : int32_t { kTextAlignStart = 0, kTextAlignCenter = 1, kTextAlignEnd = 2 };

inline constexpr double kTextMaxPointPixels = 512.0;
inline constexpr int kTextMaxMargin = 512;
inline constexpr int kTextMaxEdge = 64;
inline constexpr int kTextMaxSurfaceSide = 32760;
inline constexpr long long kTextMaxSurfacePixels = 1LL << 26;

// The pixel sizes one rendering uses, after conversion, truncation and the limits above.
struct TextBalloonPixels {
    int charHeight = 0;  // h
    int charMargin = 0;  // m
    int lineMargin = 0;  // u, before the limit by the cell height
    int edge = 0;        // t
    double rotation = 0.0;
};

struct CTextBalloonData {
    void SetFont(const std::u16string& face, uint32_t charsetValue) {
        font = face;
        charset = charsetValue;
    }
    int LineNum() const { return static_cast<int>(lines.size()); }
    void AddLine(const std::u16string& text) { lines.push_back(text); }
    // The index must be below LineNum.
    std::u16string Line(int index) const { return lines[static_cast<size_t>(index)]; }
    std::u16string FirstLine() const { return lines.empty() ? std::u16string() : lines.front(); }
    std::u16string JoinedText(const std::u16string& separator) const;

    // value in this balloon's unit as pixels at dpi (points capped at 512), not yet truncated.
    double SizeToPixel(double value, int dpi) const;
    double SizeToPseudoPt(double value, int dpi) const { return SizeToPixel(value, dpi); }
    // The sizes a rendering at dpi uses.
    TextBalloonPixels Pixels(int dpi) const;

    friend bool operator==(const CTextBalloonData&, const CTextBalloonData&) = default;

    std::u16string font;
    uint32_t charset = 0;  // set by SetFont
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool under = false;
    bool column = false;
    int32_t unit = kTextUnitPoint;
    double charSize = 10.0;
    double charMargin = 0.0;
    double lineMargin = 0.0;
    int32_t align = kTextAlignStart;
    bool aa = true;
    TBpp32 textColor{0xFF000000u};
    TBpp32 edgeColor{0xFFFFFFFFu};
    int32_t edgePixel = 0;
    double rotRad = 0.0;
    std::vector<std::u16string> lines;
};

}  // namespace vuvo
