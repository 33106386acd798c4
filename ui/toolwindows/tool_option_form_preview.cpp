// The option panel's pictures: the fill opacity slider, the stamp's two previews and the tool's icon.
#include <algorithm>

#include "core/image/image1.h"
#include "core/image/image8.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/settings/system.h"
#include "toolkit/paintbox.h"
#include "ui/main/main_form.h"
#include "ui/main/child_form.h"
#include "ui/main/windows.h"
#include "ui/toolwindows/tool_form.h"
#include "ui/toolwindows/tool_option_form.h"

namespace vuvo {

namespace {

constexpr TBpp32 kStampCheckerWhite{0xFFFFFFFFu};
constexpr TBpp32 kStampCheckerGrey{0xFFD0D0D0u};
constexpr TBpp32 kStampBlack{0xFF000000u};

// c over the preview's pixel, with c's own alpha at full opacity.
void PreviewOver(CImage32& preview, int x, int y, TBpp32 c) {
    const uint32_t a = c.c >> 24;
    if (a == 0) return;
    const uint32_t d = preview.PixelGetNC(x, y).c;
    uint32_t out = d & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t s = (c.c >> shift) & 0xFFu, t = (d >> shift) & 0xFFu;
        out |= ((t * (255 - a) + s * a + 127) / 255) << shift;
    }
    preview.PixelSetNC(x, y, TBpp32{out});
}

// The pattern tiled from the top-left corner: 1-bit black and white, 8-bit the grey of 255 - v, 32-bit as is.
void DrawPatternPreview(CImage32& preview, const CDidudControl& c) {
    for (int y = 0; y < preview.height; ++y) {
        for (int x = 0; x < preview.width; ++x) {
            TBpp32 colour{0};
            if (c.stampImage32 && c.stampImage32->width > 0 && c.stampImage32->height > 0) {
                colour = c.stampImage32->PixelGetLoop(x, y);
            } else if (c.stampImage8 && c.stampImage8->width > 0 && c.stampImage8->height > 0) {
                const uint32_t v = 255u - c.stampImage8->PixelGetLoop(x, y).c;
                colour = TBpp32{0xFF000000u | v << 16 | v << 8 | v};
            } else if (c.stampImage1 && c.stampImage1->width > 0 && c.stampImage1->height > 0) {
                colour = c.stampImage1->PixelGetLoop(x, y).c ? kStampBlack : kStampCheckerWhite;
            } else {
                return;
            }
            PreviewOver(preview, x, y, colour);
        }
    }
}

// The layer's pixels around the source, the source pixel at the preview's centre (canvas point (x - ox,
// y - oy) at preview point (x, y)). A 32-bit layer shows white beyond the canvas; 8-bit and 1-bit layers
// are ink over the checkerboard.
void DrawCopyPreview(CImage32& preview, const CDidudLayer& layer, int canvasW, int canvasH, int ox, int oy) {
    for (int y = 0; y < preview.height; ++y) {
        for (int x = 0; x < preview.width; ++x) {
            const int cx = x - ox, cy = y - oy;
            const bool inside = cx >= 0 && cy >= 0 && cx < canvasW && cy < canvasH;
            const int lx = cx - layer.ofsx, ly = cy - layer.ofsy;
            if (layer.type == kLayer32) {
                PreviewOver(preview, x, y, inside ? layer.image32.PixelGet(lx, ly) : kStampCheckerWhite);
            } else if (!inside) {
                continue;
            } else if (layer.type == kLayer8) {
                const uint32_t density = layer.image8.PixelGet(lx, ly).c;
                PreviewOver(preview, x, y, TBpp32{density << 24});
            } else if (layer.type == kLayer1) {
                if (layer.image1.PixelGet(lx, ly).c) PreviewOver(preview, x, y, kStampBlack);
            }
        }
    }
}

void FramePreview(CImage32& p) {
    const int w = p.width, h = p.height;
    p.DrawXLine(0, w - 1, 0, kStampBlack, 128);
    p.DrawXLine(0, w - 1, h - 1, kStampBlack, 128);
    p.DrawYLine(0, 1, h - 2, kStampBlack, 128);
    p.DrawYLine(w - 1, 1, h - 2, kStampBlack, 128);
}

}  // namespace

void TFormControl::UpdateView() {
    const CDidudTool& tool = DidudTool();
    if (tool.IsFill()) DrawFillAlpha();
    if (!tool.IsBrushStamp()) return;
    UpdateStampPreviews();
}

void TFormControl::DrawFillAlpha() {
    CImageViewWin32& surface = PaintBoxFillAlpha->Surface();
    FillAlphaBar.Blt(&surface);
    PaintBoxFillAlpha->Invalidate();
}

void TFormControl::UpdateStampPreviews() {
    StampPreview.FillChecker(kStampCheckerWhite, kStampCheckerGrey, 8);
    StampPreview2.FillChecker(kStampCheckerWhite, kStampCheckerGrey, 8);
    const CDidudControl* c = Control();
    const TMDIChild* child = ActiveDocument();
    if (c && c->stampMode == 1) {
        DrawPatternPreview(StampPreview, *c);
    } else if (c && c->stampMode == 0 && child && child->Engine()) {
        const CDidudEventMouse& m = const_cast<TMDIChild*>(child)->Event.Mouse();
        // A document without an active layer has nothing to copy from.
        const CDidudLayer* layer = child->Engine()->ActiveLayer();
        if (m.stampPicked && layer && layer->TypeBitmap()) {
            const int w = StampPreview.width, h = StampPreview.height;
            const int cw = child->Engine()->width, ch = child->Engine()->height;
            DrawCopyPreview(StampPreview, *layer, cw, ch, w / 2 - m.stampSrcX, h / 2 - m.stampSrcY);
            if (!m.stampPending) {
                const int dx = static_cast<int>(m.lastImageX - m.stampAnchorX);
                const int dy = static_cast<int>(m.lastImageY - m.stampAnchorY);
                DrawCopyPreview(StampPreview2, *layer, cw, ch, w / 2 - m.stampSrcX - dx, h / 2 - m.stampSrcY - dy);
            }
        }
    }
    FramePreview(StampPreview);
    FramePreview(StampPreview2);
    PaintBoxStamp->Surface().Blt(0, 0, &StampPreview);
    PaintBoxStamp2->Surface().Blt(0, 0, &StampPreview2);
    PaintBoxStamp->Invalidate();
    PaintBoxStamp2->Invalidate();
}

void TFormControl::UpdateToolView() {
    // The header strip with the icon: the panel's own background elsewhere, under the tool's name.
    CImageViewWin32 header(std::max(1, ClientWidth()), kToolOptionHeaderHeight);
    static const CDidudSystem fallback;
    header.Fill(MainForm ? MainForm->system.BGColor() : fallback.BGColor());
    if (FormToolbar) header.Blt(PaintBoxTool->Left(), PaintBoxTool->Top(), &FormToolbar->ControlToolImage);
    header.Display(Handle());
}

}  // namespace vuvo
