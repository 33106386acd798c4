// TControl and TWinControl: the visual components. A control has a parent (the container it shows in),
// absolute bounds in its parent's client pixels, and its own Visible and Enabled flags: they read back
// what was set on the control, whatever its parent's state. A TWinControl can take the focus and the keys,
// and has a window handle (HWND) that the engine stores and hands back; FindControl maps it to the control
// while the control lives.
//
// Keys carry Windows virtual-key codes. A key goes to the focused control's OnKeyDown / OnKeyUp (the form's
// first when its KeyPreview is on), or to the form when a CHookMessage diverts it; a handler that sets the
// key to 0 keeps it from the control. Auto-repeat gives repeated key-downs and a single key-up.
#pragma once

#include <memory>
#include <vector>

#include "platform/window_handle.h"
#include "toolkit/component.h"

namespace vuvo {

class TWinControl;
struct ControlImpl;
struct ControlAccess;

class TControl : public TComponent {
public:
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    // Shows the control inside parent's client area; null takes it out of every window. A control goes
    // with its parent: deleting a TWinControl deletes the controls inside it, whoever owns them.
    void SetParent(TWinControl* parent);

    virtual int Left() const;
    virtual int Top() const;
    virtual int Width() const;
    virtual int Height() const;
    virtual void SetBounds(int left, int top, int width, int height);
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
    virtual int ClientWidth() const;
    virtual int ClientHeight() const;

    bool Visible() const;
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const;
    void SetEnabled(bool enabled);
    const UnicodeString& Hint() const { return hint_; }
    void SetHint(const UnicodeString& hint);
    // An aligned control is placed by its parent's align pass: the top and bottom ones keep their height
    // and span the width, the left and right ones keep their width, alClient takes what is left. Only
    // visible controls take room.
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    // The cursor over the control, by its index in the screen's table (toolkit/screen.h).
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    // The background; clBtnFace (or any other system colour) is the style's own.
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    TPoint ScreenToClient(TPoint screen) const;
    TPointF ScreenToClient(TPointF screen) const;
    TPoint ClientToScreen(TPoint client) const;

    // The control's canvas, for presenting pictures on it (CImageViewWin32::DisplayDC; only forms and
    // paint boxes show them) and for copying what it shows (GetDCImage). Valid while the control lives.
    HDC CanvasHandle() const;

    // Asks for a repaint; inside the control's own paint handler it does nothing.
    void Invalidate();
    // Repaints at once.
    void Repaint();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    explicit TControl(TComponent* owner);
    ControlImpl& Impl() const { return *impl_; }
    void NameChanged() override;

private:
    friend struct ControlAccess;
    std::unique_ptr<ControlImpl> impl_;
    void RealignParent();

    TWinControl* parent_ = nullptr;
    UnicodeString hint_;
    TAlign align_ = alNone;
    TCursor cursor_ = crDefault;
    TColor color_ = clBtnFace;
};

// Whether the input method (the composition of Japanese or Chinese text) works in a control.
enum TImeMode { imDontCare, imDisable };

class TWinControl : public TControl {
public:
    ~TWinControl() override;

    HWND Handle() const;
    // The controls whose parent this is, in the order they were put in.
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const;
    void SetFocus();
    bool Focused() const;
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);
    // imDisable keeps the input method off while the control (or, for a form, the form itself) has the
    // focus, so typed keys come as keys.
    TImeMode ImeMode() const { return imeMode_; }
    void SetImeMode(TImeMode mode);

    // The key and wheel handling of this control, as its own message handling runs it; a CHookMessage
    // calls the form's with the keys and wheel it diverts. DoKeyDown answers whether the key was taken
    // (a handler set it to 0). The wheel is counted in notches of 120: one OnMouseWheelDown (towards the
    // user, negative delta) or OnMouseWheelUp per notch, after OnMouseWheel when that leaves it unhandled.
    bool DoKeyDown(uint16_t& key, TShiftState shift);
    bool DoKeyUp(uint16_t& key, TShiftState shift);
    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);

    // Places the aligned controls inside the client area; runs by itself when the area or an aligned
    // control changes.
    void Realign();

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;

protected:
    explicit TWinControl(TComponent* owner);
    // The part of the client area the aligned controls leave (an MDI frame puts its documents there).
    virtual void AlignedRemainder(int /*left*/, int /*top*/, int /*width*/, int /*height*/) {}
    // A control came in, went out, or showed or hid inside this one.
    virtual void ControlsChanged() {}

private:
    friend class TControl;
    bool realigning_ = false;
    std::vector<TControl*> controls_;
    bool tabStop_ = true;
    TImeMode imeMode_ = imDontCare;
    int wheelAccumulator_ = 0;
};

// The live control behind a window handle; null for a handle of a deleted control or any other value.
TWinControl* FindControl(HWND handle);
// The same for a canvas handle.
TControl* FindCanvasControl(HDC canvas);

}  // namespace vuvo
