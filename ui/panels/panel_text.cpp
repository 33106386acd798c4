/*
 * Draws a label with a renderer built for that one call, so size, weight and colour never carry
 * over to the next label.
 */
#include "ui/panels/panel_text.h"

#include "core/geometry/rect.h"
#include "vector/text/text_render.h"

namespace vuvo {

void PanelText(CImage32* image, std::u16string_view text, int x, int y, int charSize, TBpp32 colour, bool bold) {
    CTextRender render;
    render.SetCharSize(charSize);
    render.SetBold(bold);
    render.SetColor(colour);
    CTextDC dc(image);
    NRECT covered;
    render.DrawString(&dc, text, x, y, &covered, true);
}

}  // namespace vuvo
