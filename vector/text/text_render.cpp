/*
 * Turns UTF-16 text into glyph coverage and puts it on a 32-bit image, an 8-bit mask or a 1-bit
 * image, or only measures it. DrawString opens the face once through SetStyle, steps a pen along
 * the text, has DrawChar place each glyph, and releases the face at the end. DrawChar hands glyphs
 * to PutCoverage and the underline and strike-out bars to PutRect, which clip to the surface
 * before writing. Callers work in unturned drawing coordinates; a turned mask is handled inside
 * CTextDC.
 */
#include "vector/text/text_render.h"

#include <algorithm>
#include <vector>

namespace vuvo {

namespace {

// The hot loop of balloons: coverage c added to a as a + c - a * c / 255 (rounded), in a straight loop the
// compiler vectorises; without anti-aliasing c is all or nothing.
void BlendCoverageRow(uint8_t* dst, const uint8_t* src, int n, bool aa) {
    // The shifts divide by 255 with rounding: a = c = 128 gives t = 16512, a product term of 64
    // and a result of 192. The sum cannot pass 255, so overlapping glyphs do not wrap.
    if (aa) {
        for (int i = 0; i < n; ++i) {
            const unsigned a = dst[i];
            const unsigned c = src[i];
            const unsigned t = a * c + 128;
            dst[i] = static_cast<uint8_t>(a + c - ((t + (t >> 8)) >> 8));
        }
    } else {
        for (int i = 0; i < n; ++i)
            if (src[i] >= 128) dst[i] = 255;
    }
}

}  // namespace

// The size is in drawing coordinates, so a turned mask swaps its sides; the clipping in
// PutCoverage and PutRect relies on that. Measuring has no surface and gives 0.
int CTextDC::Width() const {
    switch (kind_) {
        case Kind::kImage32:
            return image32_->width;
        case Kind::kMask8:
            return turned_ ? mask8_->height : mask8_->width;
        case Kind::kImage1:
            return image1_->width;
        default:
            return 0;
    }
}

int CTextDC::Height() const {
    switch (kind_) {
        case Kind::kImage32:
            return image32_->height;
        case Kind::kMask8:
            return turned_ ? mask8_->width : mask8_->height;
        case Kind::kImage1:
            return image1_->height;
        default:
            return 0;
    }
}

void CTextDC::PutPixel(int x, int y, uint8_t c) {
    // A quarter turn clockwise: on a mask 10 wide, drawing pixel (3, 2) lands at (7, 3). y is
    // needed for tx before it is overwritten. There is no bounds check here; callers clip first.
    if (turned_) {
        const int tx = mask8_->width - 1 - y;
        y = x;
        x = tx;
    }
    switch (kind_) {
        case Kind::kImage32:
            image32_->PixelSetDA(x, y, textColor_, c);
            break;
        case Kind::kMask8:
            BlendCoverageRow(&mask8_->PixelAddressNC(x, y)->c, &c, 1, true);
            break;
        case Kind::kImage1:
            if (c >= 128) image1_->PixelSetNC(x, y, Bpp1(1));
            break;
        case Kind::kMeasure:
            break;
    }
}

void CTextDC::PutCoverage(int x, int y, const uint8_t* coverage, int w, int h, bool aa) {
    if (kind_ == Kind::kMeasure || w <= 0 || h <= 0) return;
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    // The sum is taken in 64 bits so that a far-off x plus w cannot overflow before it is cut to
    // the surface.
    const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + w, Width()));
    const int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + h, Height()));
    if (turned_) {
        // Column px of the drawing is row px of the mask, read from the bottom of the drawing upwards, so
        // the writes run along mask rows.
        // The glyph is transposed a band of columns at a time (rows read whole, each column's values
        // collected bottom-up), then each column is blended as a mask row.
        constexpr int kBand = 16;
        const int n = y1 - y0;
        if (n <= 0 || x1 <= x0) return;
        // Holds up to 16 columns of n values each, column k starting at k * n. The bottom row of
        // the drawing goes to index 0, because it is the leftmost in the turned mask.
        std::vector<uint8_t> columns(static_cast<size_t>(kBand) * n);
        for (int bx = x0; bx < x1; bx += kBand) {
            const int bw = std::min(kBand, x1 - bx);
            for (int py = y0; py < y1; ++py) {
                const uint8_t* src = coverage + static_cast<size_t>(py - y) * w + (bx - x);
                uint8_t* dst = columns.data() + (y1 - 1 - py);
                for (int k = 0; k < bw; ++k) dst[static_cast<size_t>(k) * n] = src[k];
            }
            // The mask row starts at width - y1, so entry y1 - 1 - py falls on width - 1 - py, the
            // same place PutPixel gives.
            for (int k = 0; k < bw; ++k)
                BlendCoverageRow(reinterpret_cast<uint8_t*>(mask8_->PixelAddressNC(mask8_->width - y1, bx + k)),
                                 columns.data() + static_cast<size_t>(k) * n, n, aa);
        }
        return;
    }
    for (int py = y0; py < y1; ++py) {
        // The offset by -x lets row be indexed with surface columns: row + x0 is the first glyph
        // value left after clipping.
        const uint8_t* row = coverage + static_cast<size_t>(py - y) * w - x;
        if (kind_ == Kind::kMask8) {
            BlendCoverageRow(reinterpret_cast<uint8_t*>(mask8_->PixelAddressNC(x0, py)), row + x0, x1 - x0, aa);
            continue;
        }
        for (int px = x0; px < x1; ++px) {
            uint8_t c = row[px];
            // Without anti-aliasing coverage is decided at 128 before the pixel is written, so a
            // 32-bit image gets full colour or nothing.
            if (!aa) c = c >= 128 ? 255 : 0;
            if (c) PutPixel(px, py, c);
        }
    }
}

void CTextDC::PutRect(int x, int y, int w, int h) {
    if (kind_ == Kind::kMeasure || w <= 0 || h <= 0) return;
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + w, Width()));
    const int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + h, Height()));
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) PutPixel(px, py, 255);
}

// Resets every setting to its default but carries the open face across the assignment, which would
// otherwise drop it.
void CTextRender::Clear() {
    const std::shared_ptr<TextFace> held = std::move(font_);
    *this = CTextRender();
    font_ = held;
}

// The GUI and system kinds use fixed heights and ignore the face, size and italic settings.
// Vertical writing is not part of the request; it is passed when a glyph is fetched.
TextFaceRequest CTextRender::Request() const {
    TextFaceRequest r;
    switch (fontKind_) {
        case kTextRenderFontGui:
            r.height = kTextGuiFontHeight;
            break;
        case kTextRenderFontSystem:
            r.height = kTextSystemFontHeight;
            r.bold = true;
            break;
        default:
            // An empty name gives the default face at the renderer's size.
            r.face = face_;
            r.height = charSize_;
            r.bold = bold_;
            r.italic = italic_;
            break;
    }
    return r;
}

// Opens a face for the current settings, so later changes to font, size or weight need another
// call. dc may be null when measuring.
void CTextRender::SetStyle(CTextDC* dc) {
    font_ = CurrentTextBackend().OpenFace(Request());
    if (dc) {
        dc->SetTextColor(textColor_);
        dc->SetBkColor(bgColor_);
    }
}

void CTextRender::ReleaseStyle(CTextDC*) { font_.reset(); }

// Gives zeroed metrics when no face is held, as after DrawString has released it.
TextFaceMetrics CTextRender::Metrics() const { return font_ ? font_->Metrics() : TextFaceMetrics{}; }

bool CTextRender::DrawChar(CTextDC* dc, char32_t code, int x, int y, bool setStyle, NRECT* rect, bool draw) {
    // DrawString passes setStyle as false to reuse its face; a direct call without a face opens
    // one, which stays held until ReleaseStyle.
    if (setStyle || !font_) SetStyle(dc);
    const TextFaceMetrics& m = font_->Metrics();
    const auto glyph = font_->Glyph(code, vertical_);
    const int w = glyph->advance;
    if (rect) rect->Set(x, y, w, m.cellHeight);
    if (draw && dc && dc->kind() != CTextDC::Kind::kMeasure) {
        dc->PutCoverage(x + glyph->left, y + glyph->top, glyph->coverage.data(), glyph->width, glyph->height, aa_);
        if (underline_) {
            // In vertical writing the bar is mirrored within the cell: height 20, underlineTop 17
            // and thickness 1 give 2. After the clockwise turn the top of the cell is on the
            // right, so the line runs along the column's right side.
            const int top = vertical_ ? m.cellHeight - m.underlineTop - m.underlineThickness : m.underlineTop;
            dc->PutRect(x, y + top, w, m.underlineThickness);
        }
        if (strikeOut_) {
            const int top = vertical_ ? (m.cellHeight - m.strikeThickness) / 2 : m.strikeTop;
            dc->PutRect(x, y + top, w, m.strikeThickness);
        }
    }
    return true;
}

void CTextRender::DrawString(CTextDC* dc, std::u16string_view text, int x, int y, NRECT* rect, bool draw) {
    NRECT area;
    bool any = false;
    SetStyle(dc);
    const int cell = font_->Metrics().cellHeight;
    long long pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // Joins a surrogate pair into one code point: D83D DE00 becomes 0x1F600. An unpaired half
        // is passed on as it is.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        // The pen is kept in 64 bits and limited to the int range: a long line cannot wrap around.
        const int cx = static_cast<int>(std::clamp<long long>(pen, -(1LL << 30), 1LL << 30));
        NRECT cellRect;
        DrawChar(dc, code, cx, y, false, &cellRect, draw);
        const int measured = cellRect.w;
        // A positive margin counts in the cell, also after the last character; a negative one only
        // pulls the pen back. Two advances of 10 measure 24 with margin 2 and 17 with margin -3.
        if (charMargin_ >= 0) cellRect.w += charMargin_;
        if (!any) {
            area = cellRect;
            any = true;
        } else {
            const long long l = std::min(area.x, cellRect.x);
            const long long r = std::max<long long>(static_cast<long long>(area.x) + area.w,
                                                    static_cast<long long>(cellRect.x) + cellRect.w);
            area.x = static_cast<int>(l);
            area.w = static_cast<int>(std::min<long long>(r - l, 1LL << 30));
        }
        pen += measured + charMargin_;
    }
    // Empty text still measures one cell high, so a blank line keeps its place in a block that
    // stacks lines by measured height.
    if (!any) area.Set(x, y, 1, cell);
    if (rect) *rect = area;
    ReleaseStyle(dc);
}

void CTextRender::DrawStringAlign(CTextDC* dc, std::u16string_view text, const NRECT& box, TTextRenderAlign align,
                                  NRECT* rect) {
    NRECT r;
    // Measures first with no surface; the size does not depend on the origin, so it holds for the
    // final position.
    DrawString(nullptr, text, 0, 0, &r, false);
    int x = box.x;
    // Values 0 to 8 form a 3 by 3 grid: the remainder picks left, centre or right, and each group
    // of three picks top, middle or bottom. For 5 that is right and middle.
    switch (align % 3) {
        case 1:
            x = box.x + box.w / 2 - r.w / 2;
            break;
        case 2:
            x = box.x + box.w - r.w;
            break;
        default:
            break;
    }
    int y = 0;
    if (align >= 0 && align <= 2)
        y = box.y;
    else if (align >= 3 && align <= 5)
        y = box.y + box.h / 2 - r.h / 2;
    else if (align >= 6 && align <= 8)
        y = box.y + box.h - r.h;
    DrawString(dc, text, x, y, rect, true);
}

}  // namespace vuvo
