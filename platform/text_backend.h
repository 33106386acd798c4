// The text back end: faces, metrics and glyph coverage for the text renderer, and the list of installed
// font families. The renderer never sees a font library: it asks the current back end for a face by name
// and cell height, then for one glyph at a time.
//
// Two back ends exist: the FreeType one (fontconfig for names and the family list, HarfBuzz for the vertical
// forms), installed by default, and one with fixed metrics for exact layout tests.
//
// Glyph coverage is 0 (none) to 255 (full), rows packed top-down, placed relative to the top-left corner of
// the character's cell on the line. In vertical writing a line is later turned a quarter turn clockwise as
// a whole; an upright glyph (kana, ideographs, Japanese punctuation) therefore comes already turned a quarter
// turn anticlockwise, its advance measured down the column, so that it stands upright after the turn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/service_slot.h"

namespace vuvo {

// Cell height of a face asked for with height 0.
inline constexpr int kTextDefaultCellHeight = 16;
// The largest cell or em height a back end makes; larger requests are limited to it.
inline constexpr int kTextMaxCellHeight = 2048;

struct TextFaceRequest {
    std::u16string face;  // empty: the default face
    int height = kTextDefaultCellHeight;  // > 0 cell height (ascent + descent), < 0 em height, 0 default
    bool bold = false;
    bool italic = false;

    friend bool operator==(const TextFaceRequest&, const TextFaceRequest&) = default;
};

// Pixel metrics of a face, measured from the top of the cell.
struct TextFaceMetrics {
    int cellHeight = 0;
    int ascent = 0;   // top of the cell to the baseline
    int descent = 0;  // baseline to the bottom of the cell
    int underlineTop = 0;
    int underlineThickness = 1;
    int strikeTop = 0;
    int strikeThickness = 1;
};

struct TextGlyph {
    int advance = 0;       // pen advance along the line (down the column for upright glyphs)
    bool upright = false;  // turned anticlockwise for a vertical line
    int left = 0;          // coverage position relative to the cell's top-left corner
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width * height values
};

class TextFace {
public:
    virtual ~TextFace() = default;
    virtual const TextFaceMetrics& Metrics() const = 0;
    // The glyph of one code point, in its vertical form when vertical is set and the character stands
    // upright in a column. Never null; a character the face lacks draws the face's missing-glyph shape.
    virtual std::shared_ptr<const TextGlyph> Glyph(char32_t code, bool vertical) = 0;
    // The family actually used (after name matching and fallbacks).
    virtual std::u16string FamilyName() const = 0;
};

struct FontFamilyInfo {
    std::u16string name;
    bool japanese = false;  // the family covers Japanese text
};

class TextBackend {
public:
    virtual ~TextBackend() = default;
    // Never null: a face that cannot be found or loaded falls back to the default face.
    virtual std::shared_ptr<TextFace> OpenFace(const TextFaceRequest& request) = 0;
    // The installed families, Japanese ones first, each name once.
    virtual std::vector<FontFamilyInfo> ListFamilies() = 0;
    // Drops cached faces and glyphs (faces still held by callers stay valid).
    virtual void ClearCache() = 0;
};

class FreeTypeTextBackend;
using TextBackendSlot = ServiceSlot<TextBackend, FreeTypeTextBackend>;

// The back end text is drawn with: the FreeType one unless another is installed.
TextBackend& CurrentTextBackend();
// Installs b (null: the default again) and answers the one installed before.
inline TextBackend* InstallTextBackend(TextBackend* b) { return TextBackendSlot::Install(b); }
// The FreeType back end of the process.
TextBackend& SystemTextBackend();

// Whether a character stands upright in a vertical line (kana, ideographs, full-width forms, Japanese
// punctuation and symbols); the others (Latin letters, digits, half-width forms) lie on their side.
bool IsUprightInColumn(char32_t code);

// Turns a glyph drawn upright in a column of width cellHeight (left and top relative to the column cell)
// a quarter turn anticlockwise into the line frame, and marks it upright.
void TurnGlyphForColumn(TextGlyph& glyph, int cellHeight);

// Installs a back end for the lifetime of the object (tests).
using ScopedTextBackend = TextBackendSlot::Scoped;

}  // namespace vuvo
