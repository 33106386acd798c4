// CTextRender: draws a string character by character, measuring each character itself, so that callers get
// the exact rectangle the string covers and can add a fixed margin between characters. Text balloons lay
// out their lines with it; custom-drawn views draw their labels with it.
//
// Drawing goes to a CTextDC, our stand-in for a device context: a 32-bit image (glyphs composited in the
// text colour), an 8-bit coverage mask, a 1-bit image, or nothing (measuring only). Faces come from the
// current text back end (platform/text_backend.h), which caches them, so a renderer may be set up and
// thrown away per label.
//
// Without anti-aliasing a glyph pixel is drawn fully where its coverage reaches 128 and not at all below.
// In vertical mode upright characters take their vertical forms and advances and come turned anticlockwise,
// ready for the whole block to be turned clockwise; underline and strike-out then run along the column
// (the underline on the right-hand side after the turn, where Japanese side lines go).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/pixel/pixel.h"
#include "core/geometry/rect.h"
#include "platform/text_backend.h"

namespace vuvo {

// Where a renderer's font comes from.
enum TTextRenderFont : int32_t {
    kTextRenderFontGui = 0,     // the default face at the size of window labels
    kTextRenderFontSystem = 1,  // the default face, bold, at the size of the system font
    kTextRenderFontCreated = 2, // a face made from the renderer's name, size and style
};

// Placement in a box for DrawStringAlign: column = value mod 3 (left, centre, right); 0..2 top row,
// 3..5 middle row, 6..8 bottom row.
using TTextRenderAlign = int32_t;

// Cell heights of the two stock fonts.
inline constexpr int kTextGuiFontHeight = 12;
inline constexpr int kTextSystemFontHeight = 16;

class CTextDC {
public:
    enum class Kind { kMeasure, kImage32, kMask8, kImage1 };

    CTextDC() = default;
    explicit CTextDC(CImage32* image) : kind_(Kind::kImage32), image32_(image) {}
    explicit CTextDC(CImage8* mask) : kind_(Kind::kMask8), mask8_(mask) {}
    // Drawing on the mask as if it were turned back a quarter: what is drawn at (x, y) lands where a
    // clockwise quarter turn of the drawing puts it, (mask width - 1 - y, x). Vertical blocks are drawn so,
    // which spares turning the finished block.
    CTextDC(CImage8* mask, bool turned) : kind_(Kind::kMask8), turned_(turned), mask8_(mask) {}
    explicit CTextDC(CImage1* bits) : kind_(Kind::kImage1), image1_(bits) {}

    Kind kind() const { return kind_; }
    // Set by the renderer's SetStyle.
    void SetTextColor(TBpp32 c) { textColor_ = c; }
    void SetBkColor(TBpp32 c) { bkColor_ = c; }
    TBpp32 TextColor() const { return textColor_; }
    TBpp32 BkColor() const { return bkColor_; }

    // Coverage of one glyph (w x h values) with its top-left at (x, y), clipped; aa off draws all or nothing.
    void PutCoverage(int x, int y, const uint8_t* coverage, int w, int h, bool aa);
    // A solid rectangle (underline, strike-out), clipped.
    void PutRect(int x, int y, int w, int h);

private:
    void PutPixel(int x, int y, uint8_t c);

    // The drawing area: the image's size, or the mask's with sides exchanged when turned.
    int Width() const;
    int Height() const;

    Kind kind_ = Kind::kMeasure;
    bool turned_ = false;
    CImage32* image32_ = nullptr;
    CImage8* mask8_ = nullptr;
    CImage1* image1_ = nullptr;
    TBpp32 textColor_{0xFF000000u};
    TBpp32 bkColor_{0xFFFFFFFFu};
};

class CTextRender {
public:
    CTextRender() = default;

    // The defaults of a new renderer; the face it holds (if any) is left alone.
    void Clear();

    void SetBold(bool v) { bold_ = v; }
    void SetItalic(bool v) { italic_ = v; }
    void SetUnderline(bool v) { underline_ = v; }
    void SetStrikeOut(bool v) { strikeOut_ = v; }
    void SetAA(bool v) { aa_ = v; }
    void SetColor(TBpp32 c) { textColor_ = c; }
    void SetBGColor(TBpp32 c) { bgColor_ = c; }
    void SetFont(TTextRenderFont kind) { fontKind_ = kind; }
    void SetFont(const std::u16string& face, int32_t charset) {
        face_ = face;
        charset_ = charset;
    }
    // Cell height in pixels; negative asks for the em height, 0 the back end's default size.
    void SetCharSize(int size) { charSize_ = size; }
    // Extra advance after every character, in pixels; may be negative.
    void SetCharMargin(int margin) { charMargin_ = margin; }
    // Vertical writing: upright characters in their vertical forms (see the top of this file).
    void SetVertical(bool v) { vertical_ = v; }

    const std::u16string& Face() const { return face_; }
    int32_t Charset() const { return charset_; }
    int CharSize() const { return charSize_; }
    int CharMargin() const { return charMargin_; }

    // Opens the face and sets the colours into dc; ReleaseStyle lets the face go.
    void SetStyle(CTextDC* dc);
    void ReleaseStyle(CTextDC* dc);
    // The metrics of the face SetStyle opened (zeros when none is open).
    TextFaceMetrics Metrics() const;

    // Measures one character at (x, y) and, with draw, draws it: rect = (x, y, advance, cell height).
    // With setStyle the style is set first and the caller owes a ReleaseStyle. Always true.
    bool DrawChar(CTextDC* dc, char32_t code, int x, int y, bool setStyle, NRECT* rect, bool draw);
    // Measures and optionally draws text at (x, y); rect receives the area covered: one cell high, as wide
    // as the advances plus the margins (the margin after the last character too when it is not negative).
    // An empty text gives (x, y, 1, cell height). A surrogate pair is one character with one margin; a
    // lone surrogate draws the missing-glyph shape.
    void DrawString(CTextDC* dc, std::u16string_view text, int x, int y, NRECT* rect, bool draw);
    // Measures text, then draws it placed in box as align says; rect receives the drawn rectangle.
    void DrawStringAlign(CTextDC* dc, std::u16string_view text, const NRECT& box, TTextRenderAlign align,
                         NRECT* rect);

private:
    TextFaceRequest Request() const;

    TTextRenderFont fontKind_ = kTextRenderFontCreated;
    std::u16string face_ = u"MS UI Gothic";
    int32_t charset_ = 128;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    bool strikeOut_ = false;
    bool aa_ = false;
    bool vertical_ = false;
    TBpp32 textColor_{0xFF000000u};
    TBpp32 bgColor_{0xFFFFFFFFu};
    int charSize_ = 10;
    int charMargin_ = 0;
    std::shared_ptr<TextFace> font_;
};

}  // namespace vuvo
