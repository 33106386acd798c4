// TForm: a top-level window. Forms are created hidden. Left, Top, Width and Height are the outer bounds,
// frame included, and ClientWidth / ClientHeight the area inside; the frame is counted with fixed metrics
// of the border style (8 pixels at the sides and the bottom, a 23-pixel caption above), so sizes stored and
// restored never drift with the window manager's decoration.
//
// Close asks OnCloseQuery, then OnClose with caHide (the handler may choose another action); closing the
// main form ends the application. ShowModal runs its own message loop until ModalResult becomes non-zero
// and the close protocol lets the form go: OnCloseQuery may veto (the loop goes on), OnClose follows, the
// form hides and ShowModal answers the result. Close on a modal form sets mrCancel, as does the close box.
//
// A form presents a surface, a CImageViewWin32 the size of its client area: OnPaint runs first, then the
// surface is shown. Views put their pictures on it with CImageViewWin32::Display(Handle(), ...).
#pragma once

#include "toolkit/control.h"

namespace vuvo {

class CImageViewWin32;

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    // Applied when the form is shown for the first time.
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool keyPreview) { keyPreview_ = keyPreview; }

    int Left() const override;
    int Top() const override;
    int Width() const override;
    int Height() const override;
    void SetBounds(int left, int top, int width, int height) override;
    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetClientWidth(int width);
    void SetClientHeight(int height);

    void SetVisible(bool visible) override;
    void Show();
    void Hide();
    void Close();
    // OnCloseQuery's answer (true without a handler).
    bool CloseQuery();
    // Deletes the form once the events waiting now have been handled.
    void Release();
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }
    bool IsModal() const { return modal_; }

    // The pixels the form shows, the size of its client area (at least 1 x 1).
    CImageViewWin32& Surface();

    // Runs OnCreate; TApplication::CreateForm calls it once the form is built and its pointer is set.
    void DoCreate();

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnResize;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

private:
    void ApplyWindowFlags();
    bool Sizeable() const;
    void ResizeClient(int width, int height);
    void ApplyPosition();
    // One round of the modal close protocol; clears ModalResult when the form stays open.
    void CloseModal();

    UnicodeString caption_;
    TBorderStyle borderStyle_ = bsSizeable;
    TFormStyle formStyle_ = fsNormal;
    TPosition position_ = poDesigned;
    bool keyPreview_ = false;
    bool shownOnce_ = false;
    bool modal_ = false;
    bool freeAfterModal_ = false;
    TModalResult modalResult_ = mrNone;
};

}  // namespace vuvo
