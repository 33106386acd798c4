// CDidudNaviView: the navigator. A scaled preview of the whole document with the part the document window
// shows framed on it, rotated like the view. A left drag pans the document view there; a right or middle
// drag, or a left one with Ctrl and Space held, zooms it about the window centre at the press.
//
// The view owns its image only: the preview pictures belong to the engine, and pans and zooms go through
// the document's input dispatcher. Sizes are fixed pixels.
#pragma once

#include "core/image/image32.h"
#include "core/image/image_view.h"
#include "core/pixel/pixel.h"
#include "platform/window_handle.h"

namespace vuvo {

class CDidudEvent;
class CDidudView;

// Previews of at most this many pixels are always resampled smoothly.
inline constexpr int kNaviSmoothPixels = 102400;

class CDidudNaviView {
public:
    CDidudNaviView() = default;
    CDidudNaviView(const CDidudNaviView&) = delete;
    CDidudNaviView& operator=(const CDidudNaviView&) = delete;

    void Initialize(int top) { topOffset = top; }
    void SetBGColor(TBpp32 c) { bgColor = c; }

    // Sizes the image and, with a document, rebuilds the engine's preview for it.
    void OnResize(CDidudView* cview, int w, int h, bool highQuality);
    // The reduced rendering resampled into the preview: smoothly for small previews or on request.
    static void Draw(CImage32* preview, const CImage32* reduced, bool highQuality);
    void UpdateView(HWND window, CDidudView* cview);

    void OnMouseDown(HWND navi, HWND doc, CDidudEvent* ev, int x, int y, int button);
    void OnMouseMove(HWND navi, HWND doc, CDidudEvent* ev, int x, int y, int button);
    void OnMouseUp(HWND navi, HWND doc, CDidudEvent* ev, int x, int y, int button);

    // Where the preview lies in the image; (0, 0) without a document.
    void NaviImgPos(const CDidudView* cview, int* x, int* y) const;
    // Document coordinates of a point of the image; (0, 0) without a document.
    void ClientToImage(const CDidudView* cview, int x, int y, double* ix, double* iy) const;
    // Whether a move with this button zooms (else it pans), from the keys held now.
    static bool ZoomDrag(int button);

    int topOffset = 0;
    CImageViewWin32 view;
    int pressCentreX = 0;
    int pressCentreY = 0;
    int lastX = 0;
    int lastY = 0;
    bool dragging = false;
    TBpp32 bgColor = Bpp32(0xFF808080u);

private:
    void DrawFrame(const CDidudView& cview);
};

}  // namespace vuvo
