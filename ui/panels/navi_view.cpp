/*
 * Rebuilds the engine's preview when the panel changes size, and composes background, preview and
 * frame in the panel's own image before showing it. UpdateView needs the preview that OnResize
 * sizes and renders, and reads the document view's zoom, rotation and centre for the frame. Input
 * runs the other way: OnMouseDown stores an anchor and the pointer, then calls OnMouseMove, which
 * sends a pan point or a zoom delta to the dispatcher, corrects the scroll bars and repaints.
 * Drawing and input share one centring and scaling rule, so a change to either must be made to
 * both.
 */
#include "ui/panels/navi_view.h"

#include <algorithm>
#include <cmath>

#include "core/dialog/message_pump.h"
#include "core/geometry/rect.h"
#include "engine/composite/merged.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "input/event.h"
#include "tiles/draw/line_draw.h"
#include "tiles/transform/stretch.h"
#include "view/preview/view_preview.h"
#include "view/view.h"

namespace vuvo {
namespace {

constexpr uint16_t kNaviVkCtrl = 17;
constexpr uint16_t kNaviVkSpace = 32;
constexpr int kNaviButtonLeft = 1;
constexpr int kNaviButtonRight = 2;
constexpr int kNaviButtonMiddle = 4;

// The document of a view, or null.
CDidudEngine* NaviEngine(const CDidudView* cview) { return cview != nullptr ? cview->engine : nullptr; }

}  // namespace

void CDidudNaviView::OnResize(CDidudView* cview, int w, int h, bool highQuality) {
    CDidudEngine* doc = NaviEngine(cview);
    if (doc == nullptr) {
        view.Resize(w, h);
        return;
    }
    view.Resize(w, h - topOffset);
    NRECT fit;
    FitRect(view.width, view.height, doc->width, doc->height, &fit);
    // A side of 0 would make a preview scale 0, and the mouse mappings divide by those scales.
    doc->ResizePreview(std::max(fit.w, 1), std::max(fit.h, 1));
    const TBpp32 paper = doc->checkerBG ? Bpp32(0xFFFFFFFFu) : doc->bgColor;
    DrawPreview(cview, doc->previewSmall.get(), doc->previewScale, paper);
    Draw(doc->preview.get(), doc->previewSmall.get(), highQuality);
    doc->Merged()->DirtyRect().SetNull();
}

void CDidudNaviView::Draw(CImage32* preview, const CImage32* reduced, bool highQuality) {
    if (preview == nullptr || reduced == nullptr) return;
    // The product is taken in 64 bits so large previews cannot overflow it. A 320 x 320 preview
    // has exactly 102400 pixels and is still smooth; 400 x 300 takes the plain stretch unless
    // highQuality is set.
    const int64_t pixels = int64_t{preview->width} * preview->height;
    if (pixels <= kNaviSmoothPixels || highQuality)
        Stretch32(preview, reduced, 0, 0, preview->width, preview->height, kStretchAverage, nullptr);
    else
        preview->BltStr(reduced);
}

void CDidudNaviView::NaviImgPos(const CDidudView* cview, int* x, int* y) const {
    const CDidudEngine* doc = NaviEngine(cview);
    if (doc == nullptr) {
        *x = *y = 0;
        return;
    }
    *x = view.width / 2 - doc->preview->width / 2;
    *y = view.height / 2 - doc->preview->height / 2;
}

// Inverse of the placement in NaviImgPos, halves truncated the same way. y is a row of the image,
// so a caller holding a window y subtracts topOffset first.
void CDidudNaviView::ClientToImage(const CDidudView* cview, int x, int y, double* ix, double* iy) const {
    const CDidudEngine* doc = NaviEngine(cview);
    if (doc == nullptr) {
        *ix = *iy = 0.0;
        return;
    }
    const double sx = double(doc->preview->width) / doc->width;
    const double sy = double(doc->preview->height) / doc->height;
    *ix = (x + doc->preview->width / 2 - view.width / 2) / sx;
    *iy = (y + doc->preview->height / 2 - view.height / 2) / sy;
}

void CDidudNaviView::UpdateView(HWND window, CDidudView* cview) {
    view.Fill(bgColor);
    CDidudEngine* doc = NaviEngine(cview);
    if (doc == nullptr) {
        // Without a document OnResize gives the image the full height, so it is shown from the top
        // instead of below topOffset.
        view.Display(window, 0, 0);
        return;
    }
    // Returning before Display leaves the window's last picture standing while the document is
    // busy.
    if (doc->busy) return;
    int px = 0, py = 0;
    NaviImgPos(cview, &px, &py);
    view.Blt(px, py, doc->preview.get());
    // The frame goes onto the panel's copy, which leaves the engine's preview unmarked for the
    // next repaint.
    DrawFrame(*cview);
    view.Display(window, 0, topOffset);
}

void CDidudNaviView::DrawFrame(const CDidudView& cview) {
    const CDidudEngine& doc = *cview.engine;
    int px = 0, py = 0;
    NaviImgPos(&cview, &px, &py);
    const double sx = double(doc.preview->width) / doc.width;
    const double sy = double(doc.preview->height) / doc.height;
    const double cw = cview.ClientWidth(), ch = cview.ClientHeight();
    const double z = cview.info->zoom, a = cview.info->rot;
    double cx = 0.0, cy = 0.0;
    cview.ClientToImage(cw * 0.5, ch * 0.5, &cx, &cy);
    if (a == 0.0) {
        // With a 2000-pixel document on a 200-pixel preview sx is 0.1; a client 800 wide at zoom 2
        // centred on 1000 gives rx = (1000 - 200) * 0.1 = 80 and rw = 40.
        const int rx = static_cast<int>((cx - cw * 0.5 / z) * sx);
        const int ry = static_cast<int>((cy - ch * 0.5 / z) * sy);
        const int rw = static_cast<int>(cw / z * sx);
        const int rh = static_cast<int>(ch / z * sy);
        const int x0 = rx + px, y0 = ry + py;
        // Three nested rings, each one pixel further in: two opaque red, then a faint white one.
        // The floor of 1 keeps the far edges beyond the near ones when a high zoom shrinks the
        // frame to almost nothing.
        for (int k = 0; k < 3; ++k) {
            const int l = x0 + k, t = y0 + k;
            const int r = l + std::max(rw - 1 - 2 * k, 1), b = t + std::max(rh - 1 - 2 * k, 1);
            const TBpp32 c = Bpp32(k < 2 ? 0xFFFF0000u : 0xFFFFFFFFu);
            const unsigned char o = k < 2 ? 255 : 96;
            DrawLine(&view, l, t, r, t, c, o);
            DrawLine(&view, l, b, r, b, c, o);
            DrawLine(&view, l, t + 1, l, b - 1, c, o);
            DrawLine(&view, r, t + 1, r, b - 1, c, o);
        }
        return;
    }
    // Corners are rotated about the centre in document units and scaled afterwards, because sx and
    // sy can differ slightly once the preview's sides are rounded to whole pixels.
    const double w2 = cw / z * 0.5, h2 = ch / z * 0.5;
    const double corners[4][2] = {{-w2, -h2}, {w2, -h2}, {w2, h2}, {-w2, h2}};
    const double ca = std::cos(a), sa = std::sin(a);
    double X[4], Y[4];
    for (int i = 0; i < 4; ++i) {
        const double u = corners[i][0], v = corners[i][1];
        X[i] = (u * ca - v * sa + cx) * sx + px;
        Y[i] = (u * sa + v * ca + cy) * sy + py;
    }
    // White is drawn first, one pixel right and down, so the red outline lies over it and stays
    // readable on dark and light pictures.
    for (int pass = 0; pass < 2; ++pass) {
        const double shift = pass == 0 ? 1.0 : 0.0;
        const TBpp32 c = Bpp32(pass == 0 ? 0xFFFFFFFFu : 0xFFFF0000u);
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            DrawLineAA2(&view, X[i] + shift, Y[i] + shift, X[j] + shift, Y[j] + shift, c, 255);
        }
    }
}

bool CDidudNaviView::ZoomDrag(int button) {
    if (button == kNaviButtonRight || button == kNaviButtonMiddle) return true;
    return button == kNaviButtonLeft && IsKeydown(kNaviVkCtrl) && IsKeydown(kNaviVkSpace);
}

void CDidudNaviView::OnMouseDown(HWND navi, HWND doc, CDidudEvent* ev, int x, int y, int button) {
    dragging = true;
    if (ev == nullptr || ev->View() == nullptr) return;
    const CDidudView& cview = *ev->View();
    double ix = 0.0, iy = 0.0;
    // The document point at the window centre is fixed for the whole drag, so successive zoom
    // steps share one anchor.
    cview.info->ClientToImage(cview.ClientWidth() * 0.5, cview.ClientHeight() * 0.5, &ix, &iy);
    pressCentreX = static_cast<int>(ix);
    pressCentreY = static_cast<int>(iy);
    lastX = x;
    lastY = y;
    // A plain left press therefore pans at once; a zoom press starts with a delta of 0, since
    // lastX and lastY were just set.
    OnMouseMove(navi, doc, ev, x, y, button);
}

void CDidudNaviView::OnMouseMove(HWND navi, HWND doc, CDidudEvent* ev, int x, int y, int button) {
    if (ev == nullptr || !dragging || ev->View() == nullptr) return;
    CDidudView* cview = ev->View();
    if (ZoomDrag(button)) {
        const CDidudEngine* engine = NaviEngine(cview);
        const bool horizontal = engine != nullptr && engine->system->dragZoomSense != 0;
        // Moving left or up is positive: from y 100 to 90 gives 10. The delta counts from the
        // previous move, hence the update of lastX and lastY below.
        const int d = horizontal ? lastX - x : lastY - y;
        ev->OnNaviZoom(doc, pressCentreX, pressCentreY, d);
        cview->CorrectScrollBar();
        UpdateView(navi, cview);
        lastX = x;
        lastY = y;
        return;
    }
    int ix = 0, iy = 0;
    if (const CDidudEngine* engine = NaviEngine(cview)) {
        const double sx = double(engine->preview->width) / engine->width;
        const double sy = double(engine->preview->height) / engine->height;
        // With a 300-wide image, a 200-wide preview and sx 0.1, x = 100 maps to (100 + 100 - 150)
        // / 0.1 = 500. Points beside the preview are not clamped and give coordinates outside the
        // document.
        ix = static_cast<int>((x + engine->preview->width / 2 - view.width / 2) / sx);
        iy = static_cast<int>((y - topOffset + engine->preview->height / 2 - view.height / 2) / sy);
    }
    ev->OnNaviMouseMove(doc, ix, iy);
    cview->CorrectScrollBar();
    UpdateView(navi, cview);
}

void CDidudNaviView::OnMouseUp(HWND, HWND doc, CDidudEvent* ev, int, int, int) {
    dragging = false;
    if (ev != nullptr) ev->OnNaviMouseUp(doc);
}

}  // namespace vuvo
