// CTextBalloon: a block of text with its font and layout settings that renders itself into an image: a
// 32-bit image with coverage as alpha, an outline ("edge") and a rotation, or a 1-bit image. Text objects of
// vector layers, text layers and the comic project's page numbers all show the image a balloon renders.
//
// Layout: each line is measured with CTextRender; lines stack downwards, each one cell high plus the line
// margin, aligned at the start, the centre or the end of the widest line. A vertical block ("column") is
// laid out the same way and then turned a quarter turn clockwise, so lines become columns read from right to
// left; the renderer has already given upright characters their vertical forms. The fields, their units
// and the limits that keep a rendering bounded are in text_balloon_data.h.
#pragma once

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "vector/text/text_balloon_data.h"

class TiXmlElement;

namespace vuvo {

class CFontList;
class CTextRender;

class CTextBalloon : public CTextBalloonData {
public:
    CTextBalloon() = default;

    // Every field, lines included.
    void Copy(const CTextBalloon& other) { *this = other; }

    // Lays out and renders the lines into target, which is resized to fit.
    void UpdateImage(CImage32* target, int dpi) const;
    // The same as bits (set where glyphs are), without outline, colours or rotation.
    void UpdateImage(CImage1* target, int dpi) const;

    friend bool operator==(const CTextBalloon&, const CTextBalloon&) = default;

private:
    void SetUpRenderer(CTextRender* r, const TextBalloonPixels& px, bool aaGlyphs) const;
};

// Adds the balloon's attributes and one "Line" child per line to element.
void SetTextProperty(TiXmlElement* element, const CTextBalloonData& balloon);
// Fills a newly made balloon from element; never fails (bad numbers keep the balloon's values).
void GetTextProperty(const TiXmlElement* element, CTextBalloonData* balloon, const CFontList& fonts);

}  // namespace vuvo
