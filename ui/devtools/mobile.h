// CDidudMobile: a whole document stack without a document window (engine, view, navigator, settings, snap
// rulers, input dispatcher and undo history, wired as the document window wires them), with the document
// operations as plain calls. The developer bench times strokes through it and the test window draws with
// it. It shares one object with the application: the current tool (DidudTool()), so input sent to its
// dispatcher acts with whatever tool the application has chosen.
//
// The undo records it pushes itself carry the empty label; the tool operations it calls keep their own.
// Layer indexes count from 0 at the bottom; a bad index (or no active layer where one is needed) does
// nothing and the getters answer their type's zero (-1 from GetLayerBpp). Destroying a facade releases the
// dispatcher, the navigator and the view before the engine, and the engine before the snap rulers and the
// settings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/pixel/pixel.h"
#include "platform/window_handle.h"

namespace vuvo {

class CDidudAlign;
class CDidudControl;
class CDidudEngine;
class CDidudEvent;
class CDidudLayer;
class CDidudNaviView;
class CDidudSystem;
class CDidudUndo;
class CDidudView;
class CImageViewWin32;
class CViewEngineServices;
struct CFilterInfo;
struct COperationContext;

// The facade's rotation kinds.
enum TMobileRotate : int { kMobileRotateLeft = 0, kMobileRotateRight = 1, kMobileMirror = 2, kMobileUpsideDown = 3 };
// The modes of BeginSelectTransform.
enum TMobileTransform : int {
    kMobileTransformRotate = 0,
    kMobileTransformFree = 1,
    kMobileTransformFreePerspective = 2,
    kMobileTransformMesh = 3,
};
// The kinds of FilterSimple.
enum TMobileSimpleFilter : int { kMobileFilterMono = 0, kMobileFilterCloud = 1, kMobileFilterSand = 2 };

class CDidudMobile {
public:
    CDidudMobile();
    ~CDidudMobile();
    CDidudMobile(const CDidudMobile&) = delete;
    CDidudMobile& operator=(const CDidudMobile&) = delete;

    // ---- Display and history ------------------------------------------------------------------------
    void OnResize(int w, int h);
    void OnResizeNavi(int w, int h);
    // One step of the marching ants while the selection is in use.
    void OnAnts(HWND window);
    // The kind of the step undone or redone, -1 when none was.
    int Undo(HWND window);
    int Redo(HWND window);
    bool CanUndo() const;
    bool CanRedo() const;

    // ---- Canvas ---------------------------------------------------------------------------------------
    // A new document with one layer; the history emptied, the view upright and unmirrored (zoom and scroll
    // stay). A dpi of 0 or less is 600.
    void CanvasNew(int w, int h, int dpi);
    void CanvasNew1(int w, int h);
    void CanvasNew8(int w, int h);
    // The document becomes one 32-bit layer holding the image, redrawn into the window.
    void CanvasNew(HWND window, CImageViewWin32& image);
    // TMobileRotate; another kind only re-centres the view.
    void CanvasRotate(int kind);
    // Crops to the selection's non-zero pixels when the selection is in use.
    void CanvasCrop();
    void CanvasResize(int w, int h, int anchor);
    void CanvasResolution(int w, int h, int dpi);

    // ---- Layers ---------------------------------------------------------------------------------------
    void AddLayer32();
    void AddLayer1();
    void AddLayer8();
    void AddLayerFolder();
    void AddLayerText();
    void DeleteLayer();
    void LayerDuplicate();
    void LayerUpper();
    void LayerLower();
    bool CanLayerUpper() const;
    bool CanLayerLower() const;
    bool CanLayerMerge() const;
    void LayerMergeDown();
    // Records the whole document, then flattens the active folder (nothing else when it is none).
    void LayerMergeFolder();
    // A property record of the active layer.
    void PushUndoLayerProp();
    // A property record of layer i.
    void PushUndoLayerProp(int i);

    // ---- Layer properties -----------------------------------------------------------------------------
    void SetLayerVisible(int i, bool v);
    bool GetLayerVisible(int i) const;
    // a clamped to 0 .. 255.
    void SetLayerAlpha(int i, int a);
    int GetLayerAlpha(int i) const;
    void SetLayerBlend(int i, int mode);
    int GetLayerBlend(int i) const;
    // 1, 8 or 32 for raster layers, 0 for a folder, -1 otherwise.
    int GetLayerBpp(int i) const;
    int GetLayerIndent(int i) const;
    TBpp32 GetLayerColor(int i) const;
    void SetLayerColor(int i, TBpp32 c);
    std::u16string GetLayerName(int i) const;
    void SetLayerName(int i, const std::u16string& name);
    bool LayerClippable(int i) const;
    void SetLayerClipping(int i, bool c);
    bool GetLayerClipping(int i) const;
    void SetLayerLockAlpha(int i, bool l);
    bool GetLayerLockAlpha(int i) const;
    // The width is clamped to 1 .. 10.
    void SetLayerEffect(int i, int type, int px);
    int GetLayerEffectType(int i) const;
    int GetLayerEffectPx(int i) const;
    void SetFolderOpen(int i, bool open);
    bool GetFolderOpen(int i) const;

    // ---- Filters (previews work on the view's preview images, scaled to its level) --------------------
    void FilterGaussPreview(float r);
    void FilterGauss(float r);
    void FilterMosaicPreview(int n);
    void FilterMosaic(int n);
    void FilterHuePreview(int h, int s, int v);
    void FilterHue(int h, int s, int v);
    void FilterLinesPreview(int lo, int mid, int hi);
    void FilterLines(int lo, int mid, int hi);
    void FilterSimple(int kind);
    // The gamma of a levels middle point.
    static double Gamma(int lo, int mid, int hi);
    // The area, mask and mask offset of a preview run.
    void SetFilterInfoPreview(CFilterInfo* info);

    // ---- Selection transform --------------------------------------------------------------------------
    void BeginSelectTransform(int mode);
    bool CancelSelectTransform();
    void DoneSelectTransform(int filter);

    // ---- The stack --------------------------------------------------------------------------------------
    CDidudEngine* Engine() const { return engine_.get(); }
    CDidudView* View() const { return view_.get(); }
    CDidudNaviView* Navigator() const { return navigator_.get(); }
    CDidudControl* Control() const { return control_.get(); }
    CDidudAlign* Align() const { return align_.get(); }
    CDidudEvent* Event() const { return event_.get(); }
    CDidudSystem* System() const { return system_.get(); }
    CDidudUndo* History() const { return undo_.get(); }

    // Tests only: called with the member's name just before each object is released.
    static inline void (*releaseObserver)(const char* member) = nullptr;

private:
    CDidudLayer* Layer(int i) const;
    COperationContext Context() const;
    bool SelectionInUse() const;
    void Dirty();
    void NewCanvas(int w, int h, int32_t type);
    // A filter of 32-bit layers, and of 8-bit ones with EightBit, called as filter(info, image, scale).
    template <bool EightBit, class Filter>
    void RunPreview(Filter filter);
    template <bool EightBit, class Filter>
    void RunFinal(Filter filter);

    std::unique_ptr<CDidudEngine> engine_;
    std::unique_ptr<CDidudView> view_;
    std::unique_ptr<CDidudNaviView> navigator_;
    std::unique_ptr<CDidudControl> control_;
    std::unique_ptr<CDidudAlign> align_;
    std::unique_ptr<CDidudEvent> event_;
    std::unique_ptr<CDidudSystem> system_;
    std::unique_ptr<CDidudUndo> undo_;
    // The engine's redraw marks reach this stack's view, not the active document window's.
    std::unique_ptr<CViewEngineServices> services_;
};

}  // namespace vuvo
