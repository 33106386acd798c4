/*
 * Renders a page's number as a small image and hangs it into the document's engine as an overlay.
 * SetNombre drives it: it clears the old overlays, has GetNombreImage draw the text and
 * NombrePlace compute the position, then adds the centre of the page to get document coordinates.
 * A spread runs through this twice, with one page record and two indexes, which give the different
 * numbers and sides.
 */
#include "ui/projects/page_numbers.h"

#include <string>

#include "core/geometry/units.h"
#include "core/text/text_encoding.h"
#include "engine/composite/merged.h"
#include "engine/document/engine.h"
#include "vector/text/font_list.h"
#include "vector/text/text_balloon.h"

namespace vuvo {
namespace {

// The project's font when it is installed, else the first installed one.
std::u16string NombreFont(const std::u16string& wanted, const CFontList* fonts, uint32_t* charset) {
    *charset = kCharsetAnsi;
    // Without a font list nothing can be looked up, so the wanted name is returned with the ANSI
    // charset.
    if (!fonts) return wanted;
    int index = -1;
    std::u16string name = wanted;
    if (wanted.empty() || !fonts->FontExists(wanted, &index)) {
        // If even the first name is empty, the wanted name stays and its charset is looked up
        // below.
        const std::u16string first = fonts->FontName(0);
        if (!first.empty()) name = first;
    }
    *charset = fonts->Charset(name);
    return name;
}

void NombreAdd(CDidudEngine* engine, const CImage32& image, int x, int y) {
    CDidudEngineOverlay* overlays = engine->Overlays();
    if (!overlays) return;
    // Eight held already: this number is not shown.
    if (COverlayImage* overlay = overlays->AddOverlay(&image)) overlay->SetOfs(x, y);
}

}  // namespace

// Coordinates start at the centre of the finished frame with y growing downwards, so the frame
// reaches from -OW / 2 to OW / 2.
void NombrePlace(const CDidudProjectView& project, const CDidudPage& page, int index, int dpi, int w, int h,
                 int* x, int* y) {
    const CDidudNombreInfo& style = project.nombreStyle;
    const double OW = Cm2Pixel(page.comicTemplate.outerWidth, dpi);
    const double OH = Cm2Pixel(page.comicTemplate.outerHeight, dpi);
    const bool left = project.Side(index) == 1;
    // The adjustments are in mm, hence the 0.1 to get cm, and the project's and the page's add up:
    // 2 mm and 1 mm make 0.3 cm, 30 pixels at 254 dpi.
    const double ax = Cm2Pixel(style.adjustX * 0.1, dpi) + Cm2Pixel(page.nombreAdjustX * 0.1, dpi);
    const double ay = Cm2Pixel(style.adjustY * 0.1, dpi) + Cm2Pixel(page.nombreAdjustY * 0.1, dpi);
    // Towards the binding: right on a left-hand page, left on a right-hand page.
    const double dx = left ? ax : -ax, dy = -ay;
    const int mode = page.nombrePos == kNombreProject ? style.position : page.nombrePos;
    // The image's lower edge rests on the frame's: OH 1000 and h 40 give 460. A positive vertical
    // adjustment moves it up, as dy is negated.
    const double bottom = 0.5 * OH - h + dy;
    double px = 0.0, py = bottom;
    switch (mode) {
    // With OW 1000 and w 60 the outer edge is at x -500 on a left-hand page and at 440 on a
    // right-hand one.
    case kNombreOutside: px = (left ? -0.5 * OW : 0.5 * OW - w) + dx; break;
    case kNombreInside: px = (left ? 0.5 * OW - w : -0.5 * OW) + dx; break;
    case kNombreHidden:
        // In the binding, on the page's horizontal centre line, without adjustments.
        px = left ? 0.5 * OW - w : -0.5 * OW;
        py = -0.5 * h;
        break;
    // Centred, also for an unknown mode. The halving is in whole pixels: w 61 gives -30.
    default: px = -(w / 2) + dx; break;
    }
    *x = static_cast<int>(px);
    *y = static_cast<int>(py);
}

bool GetNombreImage(const CDidudProjectView& project, const CDidudPage* page, int dpi, CImage32* image, int* x,
                    int* y, int index, const CFontList* fonts) {
    *x = *y = 0;
    if (!page || !page->hasComicTemplate || page->nombreDisabled || !image) return false;
    const CDidudNombreInfo& style = project.nombreStyle;
    CTextBalloon balloon;
    uint32_t charset = kCharsetAnsi;
    const std::u16string font = NombreFont(style.font, fonts, &charset);
    balloon.SetFont(font, charset);
    balloon.unit = kTextUnitPoint;
    balloon.charSize = CDidudProjectView::LimitNombreSize(style.size);
    balloon.aa = false;
    balloon.AddLine(utf8_to_unicode(std::to_string(project.PageNumber(index))));
    // A white edge needs both the flag and a positive width.
    if (style.edgeEnabled && style.edgeWidth > 0) {
        balloon.edgePixel = CDidudProjectView::LimitNombreEdge(style.edgeWidth);
        balloon.edgeColor = TBpp32{0xFFFFFFFFu};
    }
    balloon.UpdateImage(image, dpi);
    // Needs the size of the rendered image, so it cannot come before UpdateImage.
    NombrePlace(project, *page, index, dpi, image->width, image->height, x, y);
    return true;
}

void SetNombre(const CDidudProjectView& project, const CDidudPage* page, CDidudEngine* engine, int index,
               const CFontList* fonts) {
    if (!engine) return;
    // Clearing first means that every later return leaves the engine without an outdated number.
    ClearNombre(engine);
    if (!page || !page->hasComicTemplate) return;
    const int dpi = engine->Dpi();
    const int cx = engine->width / 2, cy = engine->height / 2;
    CImage32 image;
    int x = 0, y = 0;
    if (!page->spread) {
        if (GetNombreImage(project, page, dpi, &image, &x, &y, index, fonts)) NombreAdd(engine, image, x + cx, y + cy);
        return;
    }
    // The document holds both pages of the spread side by side.
    const int neighbor = project.NeighborIndex(index);
    if (neighbor < 0) return;
    // Distance from the middle of the document to the middle of either page, each part truncated
    // by itself: an offset of 10 pixels and a width of 1001 give 10 + 500 = 510.
    const int d = static_cast<int>(Cm2Pixel(page->comicTemplate.openOffset, dpi)) +
                  static_cast<int>(Cm2Pixel(page->comicTemplate.outerWidth, dpi) * 0.5);
    for (const int i : {index, neighbor}) {
        if (!GetNombreImage(project, page, dpi, &image, &x, &y, i, fonts)) continue;
        // Side 1 is the left-hand page, so its centre lies left of the middle.
        const int centre = project.Side(i) == 1 ? cx - d : cx + d;
        NombreAdd(engine, image, x + centre, y + cy);
    }
}

void ClearNombre(CDidudEngine* engine) {
    if (engine && engine->Overlays()) engine->Overlays()->ClearOverlay();
}

}  // namespace vuvo
