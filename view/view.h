// CDidudView: the view of one open document. It owns its geometry, its floating selection, its compositor,
// filter preview and scroll cache, and the window-sized images it draws into; holds the window size, maps
// points between window and image through rotation and mirror, collects the areas marked dirty (emptying
// the cells of the scroll cache they touch), keeps the rendered caches of vector layers, redraws the window
// (view/update/update_view.cpp), and draws the brush cursor and the brush-size circle. It points to the document engine without owning it.
//
// Coordinates: image pixels of the document; window pixels of the window's client area (through zoom,
// offset, rotation and mirror); render-scale pixels of a canvas piece rendered at a power of two of the
// image scale.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/rect.h"
#include "core/image/image32.h"
#include "core/image/image_view.h"
#include "platform/window_handle.h"
#include "view/geometry/view_info.h"
#include "view/overlay/brush_cursor.h"
#include "view/overlay/pending_ink.h"
#include "view/update/fast_pan.h"
#include "view/update/scroll_cache.h"
#include "view/update/update_state.h"
#include "view/update/view_images.h"

namespace vuvo {

class CDidudEngine;
class CDidudTool;
class CDidudViewFloating;
class CDidudViewDraw;
class CDidudViewFilter;
class CDidudViewAnts;
class CDidudViewAux;
class CDidudViewGPU;
class CDidudViewEvent;

// The rulers' thickness along the window's top and left edges.
inline constexpr int kRulerSize = 20;

class CDidudView {
public:
    CDidudView();
    virtual ~CDidudView();
    CDidudView(const CDidudView&) = delete;
    CDidudView& operator=(const CDidudView&) = delete;

    // Scroll-bar hooks of the document window's view; nothing here.
    virtual void InitScrollBar() {}
    virtual void ResizeScrollBar() {}
    virtual void CorrectScrollBar() {}
    virtual void EffectScrollBar() {}

    // ---- Document and size -------------------------------------------------------------------------------
    // The document shown (not owned); again whenever the window swaps in a new engine. The caller empties
    // the caches afterwards (AddDirty).
    void Initialize(CDidudEngine* e) { engine = e; }
    // The tool the document's input works with (not owned), given by the input dispatcher; it decides which
    // tool overlays are drawn (the snap-ruler guides, the materials' handles). Without one, none are.
    void SetTool(const CDidudTool* tool) { tool_ = tool; }
    const CDidudTool* Tool() const { return tool_; }
    void ResizeView(int w, int h);
    int ClientWidth() const { return clientWidth; }
    int ClientHeight() const { return clientHeight; }
    void ResetMargin();
    // The canvas size of the document; 1 x 1 without one.
    int CanvasWidth() const;
    int CanvasHeight() const;
    // The application's zoom table (the engine's settings; the defaults without an engine).
    const std::vector<double>& ZoomTable() const;

    // ---- Coordinates -------------------------------------------------------------------------------------
    void ClientToImage(double x, double y, double* ix, double* iy) const;
    void ImageToClient(double ix, double iy, double* x, double* y) const;
    void GetViewCenter(double* ix, double* iy) const;
    void SetViewCenter(double ix, double iy);
    void SetViewCenter();
    // Puts image point (ix, iy) under window point (x, y); the vertical mirror is not taken into account.
    void SetViewAt(double ix, double iy, int x, int y);
    static void ImageToView(double ix, double iy, double scale, const NRECT& r, double* x, double* y);
    // The window rectangle covering an image rectangle (a square around it when the view is turned).
    void ImageToViewRect(int x, int y, int w, int h, bool turned, double scale, NRECT* out) const;
    // The image rectangle shown in the window, within the canvas.
    NRECT ShownClient() const;
    static TCzMz GetCzMz(double mipScale, double mipRest, double zoom) {
        return DisplayScaleSplit(mipScale, mipRest, zoom);
    }

    // ---- Dirty marks (image coordinates) ------------------------------------------------------------------
    // Until the caches exist the marks are collected here for the next redraw to take.
    void AddDirty();
    void AddDirty(int x, int y, int w, int h);
    // Only the paper under the layers changed: everything shown is drawn again, over the document's composed
    // layers as they stand (they hold no paper).
    void AddDirtyPaper();
    void AddDirtyAfterStroke(int x, int y, int w, int h);
    // Marks everything dirty and asks the window for a full redraw.
    void UpdateViewDirty(HWND window);
    void DisposeScrollCache() { scrollCache.ClearScrollCache(); }
    void DisposeScrollCache(int x, int y, int w, int h) { scrollCache.ClearScrollCache(x, y, w, h); }
    // Takes the collected marks: true with whole set when everything is dirty; the rectangle otherwise
    // (null when nothing was marked).
    bool TakeDirty(NRECT* rect, bool* whole);

    // ---- Window update (view/update/update_view.cpp) ------------------------------------------------------
    // The whole window, or an image rectangle ((0, 0, 0, 0) for the whole window), rendered at the mip level
    // of the zoom, turned into the window image and shown.
    void UpdateView(HWND window);
    void UpdateView(HWND window, CUpdateViewState& state);
    void UpdateViewPart(HWND window, int x, int y, int w, int h, CUpdateViewState& state);
    void UpdateViewPartCPU(HWND window, int x, int y, int w, int h, CUpdateViewState& state);
    // The same update assembled from the view-tile cache (while useTileCache is set).
    void UpdateViewPartGPU3(HWND window, int x, int y, int w, int h, CUpdateViewState& state);
    static bool IsAll(int x, int y, int w, int h) { return x == 0 && y == 0 && w == 0 && h == 0; }
    void DisplayView(HWND window) { Display(window); }
    void DisplayAll(HWND window);
    void UpdateViewTransforming(HWND window);
    void UpdateViewRot(HWND window);
    void UpdateViewCache() { images.viewCache->Copy(*images.window); }
    void UpdateViewBeforeCurveOp(HWND window);
    // The clean picture of the view cache with the curve-ruler guide over it, shown.
    void UpdateViewSnapCurve(HWND window);
    // Draws both rulers afresh and shows them (when the settings show rulers).
    void DrawRulerAll();
    // Whether the turn into the window is smoothed.
    bool IsAA(double rest, double rot, const CUpdateViewState& state) const;
    // False for a rotation of exactly 0 or within 0.1 degree of a right angle.
    static bool RotAA(double rot);

    // ---- Showing ------------------------------------------------------------------------------------------
    // The window image as it stands, through the platform's surface presenter.
    void Display(HWND window) const;
    void Display(HWND window, const NRECT& windowRect) const;

    // ---- Vector layers ------------------------------------------------------------------------------------
    void UpdateCanvas(int index);
    void UpdateVectorCache(int index);

    // ---- Brush cursor -------------------------------------------------------------------------------------
    void SetCursorInside(bool inside) {
        cursor.inside = inside;
        cursor.rect.SetNull();
    }
    bool CursorInside() const { return cursor.inside; }
    // The last pointer position in window pixels, kept by the view commands (CDidudViewEvent::OnMouseMove).
    void SetPointer(int x, int y);
    int PointerX() const;
    int PointerY() const;
    void UpdateBrushCursor(int size) { cursor.Update(size); }
    static void DrawBrushCursor(CImage32* img, int cx, int cy, double r);
    void DisplayBrushSize(HWND window, bool partial, bool second, int dx, int dy);
    void DisplayBrushSize(HWND window, double size);
    // A one-pixel ring without doubled pixels; always true.
    static bool DrawLineCircle(CImage32* img, int cx, int cy, int r, TBpp32 colour, unsigned char opacity);

    // ---- Pending ink of a running stroke ------------------------------------------------------------------
    // Sets the ink (off clears it) and answers the image rectangle to redraw: the old ink's and the new's.
    NRECT SetPendingInk(const TPendingInk& ink);
    const TPendingInk& PendingInk() const { return pendingInk_; }

    // ---- The window-sized images ----------------------------------------------------------------------------
    CImageViewWin32* Window() const { return images.window.get(); }
    CImage32* Work() const { return images.work.get(); }
    CImageViewWin32* ViewCache() const { return images.viewCache.get(); }
    CImage32& Canvas() { return images.canvas; }
    const CImage32& Canvas() const { return images.canvas; }

    // ---- Memory -------------------------------------------------------------------------------------------
    int64_t Size() const;
    void ArrangeHeapBeforeSave(int* w, int* h);
    void ArrangeHeapAfterSave(int w, int h) { ResizeView(w, h); }

    // ---- Fields ---------------------------------------------------------------------------------------
    double cz = 1.0;
    double mz = 1.0;
    bool brushSnapMark = false;
    CDidudEngine* engine = nullptr;
    std::unique_ptr<CDidudViewInfo> info;
    std::unique_ptr<CDidudViewFloating> floating;
    std::unique_ptr<CDidudViewDraw> draw;
    std::unique_ptr<CDidudViewFilter> filter;
    std::unique_ptr<CDidudViewAnts> ants;
    std::unique_ptr<CDidudViewAux> aux;
    std::unique_ptr<CDidudViewEvent> event;
    CDidudViewSC scrollCache;
    bool useTileCache = false;
    std::unique_ptr<CDidudViewGPU> tileCache;
    // The window image, the work image, the view cache and the canvas piece, with the overlays' offsets.
    CDidudViewImages images;
    int clientWidth = 1;
    int clientHeight = 1;
    bool editingVector = false;
    int editIndex = -1;
    CDidudViewFastPan fastPan;
    CDidudViewCursor cursor;
    // The scroll-cache switch (on at start-up; the developer view modes change it).
    bool scrollCacheEnabled = true;

private:
    // The stages of a CPU update.
    bool MultiThread() const;
    void UVResizeViewTmp(const CImage32* target, double rest);
    bool UVShownCoord(int* x0, int* y0, int* x1, int* y1, double ox, double oy, bool full) const;
    void UVDrawShown(const NRECT& s, int level, double scale, bool full, bool partial, const CUpdateViewState& state);
    void UVDrawShownSC(const NRECT& s, int level, double scale);
    void UVShownToTmp(const NRECT& s, double ox, double oy);
    void UVDrawGrid(const NRECT& s, const CUpdateViewState& state);
    void UVTmpToDest(CImage32* target, int x, int y, int w, int h, bool full, const CUpdateViewState& state);
    void UVPostProcess(HWND window, int x, int y, int w, int h, bool full, CUpdateViewState& state);
    // What the post-processing paints over the window image: the curve-ruler guide and the guides (with
    // guides), the anchors and transform handles (not while panning), the materials' handles.
    void UVDrawOverlays(CImage32* target, const NRECT& clip, const CUpdateViewState& state);
    // Whether UVDrawOverlays would blend anything (the guides alone are opaque).
    bool UVBlendedOverlays(const CUpdateViewState& state) const;

    NRECT dirty_;
    bool dirtyAll_ = false;
    TPendingInk pendingInk_;
    const CDidudTool* tool_ = nullptr;
};

}  // namespace vuvo
