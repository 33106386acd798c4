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
//
// MDI (a form's handlers are set before its FormStyle, as a document window activates as it is made): a
// form with FormStyle fsMDIForm holds its document windows in the client area its aligned controls
// leave. A form made fsMDIChild goes inside the main form (when that is an MDI frame), shows and becomes
// the active child at once. ActiveMDIChild stays the last active child while the application is inactive;
// MDIChildren lists the children, the most recently active first. Closing the frame asks every child's
// OnCloseQuery first and stops at the first refusal.
//
// Tool windows (bsToolWindow, bsSizeToolWin) and the other stay-on-top forms belong to the main form:
// they stay above it, not above other programs. A pop-up form (SetPopup) is frameless and stays on
// top; showing it takes neither the focus nor the pointer from the form that shows it, so a press in
// progress goes on to its own form. BeginSystemMove, called for a press on the client area, drags the
// window with the pointer until the release, as a caption does.
//
// A form with AcceptFiles takes dropped local files: they reach Dispatch as a WM_DROPFILES message whose
// paths DragQueryFiles gives, whole and in the order of the drop.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/control.h"

namespace vuvo {

class CImageViewWin32;
}  // namespace vuvo
class QWidget;
namespace vuvo {
class TMainMenu;
struct FormFrame;

// A window message as the forms' Dispatch receives it.
struct TMessage {
    uint32_t Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

inline constexpr uint32_t WM_DROPFILES = 0x0233;

// The paths of a WM_DROPFILES message, in the order they were dropped; empty for any other message.
std::vector<UnicodeString> DragQueryFiles(const TMessage& message);

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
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
    // The menu bar shown above the client area; null for none. The form does not own it.
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);
    bool AcceptFiles() const { return acceptFiles_; }
    void SetAcceptFiles(bool accept);
    bool Popup() const { return popup_; }
    void SetPopup(bool popup);
    // Asks the window manager to move the window with the pointer while the left button stays down;
    // where it does not, the form follows the pointer itself. Either way the move ends at the release.
    void BeginSystemMove();
    // Whether a move of BeginSystemMove is in progress.
    bool Moving() const;

    // The MDI frame's document windows; null and 0 for other forms.
    TForm* ActiveMDIChild() const;
    int MDIChildCount() const { return static_cast<int>(mdiChildren_.size()); }
    // Null outside 0 .. MDIChildCount() - 1.
    TForm* MDIChildren(int index) const;

    // The form's message entry; the form itself handles no message here.
    virtual void Dispatch(TMessage& message);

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
    // During ShowModal a result other than mrNone closes the form once the current handler returns (its
    // OnCloseQuery may keep it open).
    void SetModalResult(TModalResult result);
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

protected:
    void AlignedRemainder(int left, int top, int width, int height) override;

private:
    friend struct FormAccess;
    void ApplyWindowFlags();
    // The main form's window, for the forms it owns; null for the others.
    QWidget* OwnerWindow() const;
    void StopFollowing();
    void BecomeMDIFrame();
    void BecomeMDIChild();
    void MDIChildActivated(TForm* child);
    void CheckModal();
    int MenuHeight() const;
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
    bool modalEnded_ = false;
    int modalRuns_ = 0;
    bool acceptFiles_ = false;
    bool popup_ = false;
    TModalResult modalResult_ = mrNone;
    TMainMenu* menu_ = nullptr;
    std::unique_ptr<FormFrame> frame_;
    // An MDI frame's children, the most recently active first; a child's frame.
    std::vector<TForm*> mdiChildren_;
    TForm* mdiFrame_ = nullptr;
};

}  // namespace vuvo
