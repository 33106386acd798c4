// TMDIChild: the window of one open document inside the main window. It owns the document's engine and
// holds its history, its canvas input and its view, and turns the window's mouse, key, wheel and scroll
// bar events into calls of the canvas input; after each event the returned update flags go to the main
// window, then the caption and the cursor follow.
//
// While the document is busy (a long operation on the engine, a filter preview) presses, releases, double
// clicks, keys and the wheel are dropped; moves still reach the canvas input, which only records the
// pointer then.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/undo/undo.h"
#include "input/event.h"
#include "toolkit/form.h"
#include "ui/main/child_input_state.h"
#include "ui/main/child_popups.h"
#include "ui/main/child_rules.h"
#include "ui/main/child_transform_bars.h"
#include "ui/main/files/child_file_state.h"
#include "ui/main/window_table.h"
#include "view/view.h"

namespace vuvo {

class CDidudEngine;
struct CFilterInfo;
class CDidudAlign;
class WindowServices;
class TLabel;
class TScrollBar;
class TStatusBar;
class TMDIChild;

// The view whose scroll bars are the window's two toolkit bars.
class CDidudViewBCB : public CDidudView {
public:
    void Bind(TScrollBar* horizontal, TScrollBar* vertical) {
        horizontal_ = horizontal;
        vertical_ = vertical;
    }
    void InitScrollBar() override;
    void ResizeScrollBar() override;
    void CorrectScrollBar() override;
    void EffectScrollBar() override;

private:
    TScrollBar* horizontal_ = nullptr;
    TScrollBar* vertical_ = nullptr;
};

class TMDIChild : public TForm, public IRefreshTarget {
public:
    explicit TMDIChild(TComponent* owner);
    ~TMDIChild() override;

    // Replaces the engine (the window owns the new one); the view shows it, nothing is redrawn.
    void SetCore(std::unique_ptr<CDidudEngine> engine);
    CDidudEngine* Engine() const { return engine_.get(); }
    // A random number of this process, never 0 and unique among the open document windows: what the
    // object window's clipboard names the window by.
    uint32_t WindowId() const { return windowId_; }
    // The open document window of that id, or null.
    static TMDIChild* FindByWindowId(uint32_t id);
    // Every open document window, in no particular order.
    static std::vector<TMDIChild*> OpenWindows();

    // Input, as the window's own handlers run them (tests and the main window call them too).
    void FormMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void FormMouseMove(TShiftState shift, int x, int y);
    void FormMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void AddTextAfterRelease(int x, int y);
    void FormDblClick();
    void FormKeyDown(uint16_t key);
    void FormKeyUp(uint16_t key);
    void ZoomIn(bool centre);
    void ZoomOut(bool centre);
    void Zoom(double factor);
    void FitWindow();
    void ScrollBarScroll();
    void CheckCursorInside();
    bool DocumentIdle() const;
    // The window cannot close now (its document is busy, a filter previews, a long operation runs); asked
    // again, it can once that ends.
    bool CloseBlocked() const;

    // Repaint.
    void UpdateView() override;
    void UpdateViewDirty();
    // The frame of a filter preview: the shown part of the canvas in the work copy's pixels (not cut to
    // the selection), the selection mask of the preview level while a selection holds a tile, and the
    // layer's offset at that level; the callback stays as the caller set it.
    void SetFilterInfo(CFilterInfo* info);
    // Only the image area marked dirty since the marks were last taken (all of it when the whole was
    // marked); TakeMarks drops the marks of what is already shown (strokes show their own area).
    void UpdateViewMarked();
    void TakeMarks();
    void UpdateDisplay();
    void FormResize() override;
    void ResizeScrollBars() override;

    void UpdateCaption();
    void UpdateCursor(int toolCursor);
    void StrokeDebugLog(bool show);
    void ScrollDebugLog(bool show);

    // Undo and redo are offered while no polygon is entered and no drag runs.
    bool CanUndo() const;
    bool CanRedo() const;

    // The place of the remembered document-window rectangle when none is stored, from the main window.
    static void InitWindowPos();

    // The window services (the progress window) this window gives its documents, this one and every one
    // swapped in later; null gives them the process-wide ones.
    void SetWindowServices(WindowServices* services);

    std::u16string Str(int index) const;
    UnicodeString NStr(int index) const;

    // Importing (import_images.cpp): a picture file becomes one new layer, one undo step; files dropped on
    // the window are imported one after another.
    void AddImage(const std::u16string& path);
    void AddLayerFile(const std::u16string& path);
    void Dispatch(TMessage& message) override;

    CDidudUndo Undo;
    CDidudEvent Event;
    CDidudViewBCB View;
    bool ViewReady = false;
    // Its auto-save and save state.
    TChildFileState fileState;
    // The last press, the last key and the pointer's place.
    TChildInputState input;
    // The pop-up menus of the canvas.
    CChildPopups popups{*this};

    TStatusBar* StatusBar = nullptr;
    TScrollBar* ScrollBarX = nullptr;
    TScrollBar* ScrollBarY = nullptr;
    // The transform and mesh bars.
    CChildTransformBars transformBars{*this};

private:
    void BuildControls();
    void FormCreate();
    void FormCloseQuery(bool& canClose);
    void AfterInput(int flags);
    // The wiring of the document's services: the document keeps the engine's part; the active window's are
    // the program's too.
    void InstallDocumentServices();
    void RemoveDocumentServices();
    void DrawInputOverlay();

    std::unique_ptr<CDidudEngine> engine_;
    uint32_t windowId_ = 0;
    struct DocumentServices;
    std::unique_ptr<DocumentServices> services_;
    WindowServices* windowServices_ = nullptr;
    int shownCursor_ = crDefault;
};

// New documents: an empty one of a size, resolution, first layer and paper, with a comic template for the
// kinds 0 to 3; and one holding an image. Each opens a new window, which becomes the active one.
TMDIChild* CreateDocument(int width, int height, int dpi, int32_t layerType, bool paperOpaque, TBpp32 paperColour,
                          int templateKind);
TMDIChild* CreateNewChild(const CImage32* image32, const CImage8* image8, const CImage1* image1, int dpi);

// TMDIChild::SetFilterInfo on any view of a document.
void SetViewFilterInfo(CDidudView& view, CFilterInfo* info);

// The document window in front, or null.
TMDIChild* ActiveChild();
// The snap rulers every document shares; every new engine is built bound to them.
CDidudAlign& ChildFormSharedAlign();

// Commands: the snap rulers every document shares.
CDidudAlign& SharedAlign();

}  // namespace vuvo
