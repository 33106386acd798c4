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

#include "engine/undo/undo.h"
#include "fileformats/autosave/auto_save.h"
#include "input/event.h"
#include "toolkit/form.h"
#include "toolkit/hook_message.h"
#include "ui/main/child_rules.h"
#include "ui/main/files/save_rules.h"
#include "ui/main/window_table.h"
#include "view/view.h"

namespace vuvo {

class CDidudEngine;
class CDidudAlign;
class WindowServices;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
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

    // Input, as the window's own handlers run them (tests and the main window call them too).
    void FormMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void FormMouseMove(TShiftState shift, int x, int y);
    void FormMouseUp(TMouseButton button, TShiftState shift, int x, int y);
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
    // A transform or mesh bar is open.
    bool Transforming() const;
    // The transform bars: kind 0 lifts the selected part into a rotate-and-zoom transform, 1 into a mesh.
    void BeginTransforming(int kind);
    void CancelTransform();
    void ApplyTransform();
    // Ends an open transform, asking when it changed something; false when the user keeps transforming.
    bool EndTransforming();
    void TransformRot(bool right);
    void UpdateDrawFilter();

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
    std::string AutoSaveId;
    // The document's auto-save pass and clocks (the main window runs it from the ant timer).
    CDidudAutoSave AutoSaveState;
    // A finished pass still to be packed into "auto_save.pmp" and backed up, at the next tick.
    bool AutoSaveMergePending = false;
    int PressButton = ButtonLeft;
    uint64_t MiddlePressTick = 0;
    uint64_t KeyTick = 0;
    int PressX = 0;
    int PressY = 0;
    bool Recovered = false;
    bool CursorInside = false;
    // The save road under a path (saving comes with its own window commands); without one a save fails.
    std::function<TSaveResult(const std::u16string& path)> SaveProject;
    // The save dialog road, for a document without a file.
    std::function<void()> SaveProjectAs;
    // Saving: the file as this window last read or wrote it, which a save over that path compares first.
    TDiskStamp DiskStamp;
    std::u16string DiskStampPath;
    // The pop-up that the last click opened (or would open, in tests that do not show menus).
    TChildPopup LastPopup = TChildPopup::None;
    // Shows a pop-up menu at a screen point; tests replace it so that no menu waits for a user.
    std::function<void(TPopupMenu*, int, int)> ShowPopup;

    TStatusBar* StatusBar = nullptr;
    TScrollBar* ScrollBarX = nullptr;
    TScrollBar* ScrollBarY = nullptr;
    TPopupMenu* PopupMenuBrush = nullptr;
    TPopupMenu* PopupMenuShape = nullptr;
    TPopupMenu* PopupMenuDiv = nullptr;
    TPanel* PanelTransform = nullptr;
    TPanel* PanelMesh = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnOk2 = nullptr;
    TCheckBox* CheckBoxPersp = nullptr;
    TCheckBox* CheckBoxLock = nullptr;
    TComboBox* ComboBoxFilter = nullptr;
    TComboBox* ComboBoxFilter2 = nullptr;
    TComboBox* ComboBoxMeshX = nullptr;
    TComboBox* ComboBoxMeshY = nullptr;

private:
    void BuildControls();
    void FormCreate();
    void FormCloseQuery(bool& canClose);
    void AfterInput(int flags);
    void OpenPopupAfterRelease(int x, int y);
    void CaptionPopup(TChildPopup popup);
    // The wiring of the document's services: the document keeps the engine's part; the active window's are
    // the program's too.
    void InstallDocumentServices();
    void RemoveDocumentServices();
    void DrawInputOverlay();
    TMenuItem* AddItem(TPopupMenu* menu, const char16_t* name, int captionEntry);

    std::unique_ptr<CDidudEngine> engine_;
    // Keys and the wheel on the bars' lists and boxes reach the window, so tool keys keep working there.
    CHookMessage hooks_[4];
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

// The document window in front, or null.
TMDIChild* ActiveChild();
// The snap rulers every document shares; every new engine is built bound to them.
CDidudAlign& ChildFormSharedAlign();

// Commands: the snap rulers every document shares.
CDidudAlign& SharedAlign();

}  // namespace vuvo
