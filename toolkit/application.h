// TApplication: the program's one application object. It creates Qt's application (logical pixels are
// device pixels: Qt's high-DPI scaling is turned off), owns the forms made with CreateForm, and runs the
// message loop. The first form created is the main form; closing it ends the loop. Terminate may be
// called before Run, which then returns at once.
//
// The VCL's key and wheel handling (OnKeyDown, KeyPreview, message hooks) and the key state live in the Qt
// application this object creates; a Qt application made elsewhere before it does without them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/pen.h"
#include "platform/window_handle.h"
#include "toolkit/component.h"

namespace vuvo {

class TForm;
struct ApplicationImpl;

// A key message as OnMessage sees it, before any window handles it: WM_KEYDOWN / WM_KEYUP, or
// WM_SYSKEYDOWN / WM_SYSKEYUP while Alt is held (and for Alt itself); wParam is the virtual-key code,
// lParam carries bit 29 while Alt is held, bit 30 on a repeated key-down and bit 31 on a key-up.
// A tablet record is WT_PACKET (press, move, release) or WT_PROXIMITY with the pen's values in `tablet`;
// hwnd is the window under the pen (null for proximity). Handled or not, the tablet event goes on, so the
// mouse events made from it still come.
struct TMsg {
    HWND hwnd = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    TTabletMessage tablet;
};

inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WT_PACKET = 0x7FF0;
inline constexpr uint32_t WT_PROXIMITY = 0x7FF5;

using TMessageEvent = std::function<void(TMsg& msg, bool& handled)>;

class TApplication : public TComponent {
public:
    // argc and argv must outlive the application.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    const UnicodeString& Title() const { return title_; }
    void SetTitle(const UnicodeString& title);

    // Builds a form owned by the application, sets the caller's pointer to it, then runs its OnCreate.
    template <class T>
    void CreateForm(T*& reference) {
        T* form = new T(this);
        reference = form;
        FormCreated(form);
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and handles messages until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles every waiting message, then returns.
    void ProcessMessages();

    // Called by a form that is going away.
    void FormDestroyed(TForm* form);
    // Called when the main form comes back from minimised.
    void DoRestore();

    // Every key message and tablet record first; a handler that sets handled drops a key.
    TMessageEvent OnMessage;
    // The main form came back from minimised.
    TNotifyEvent OnRestore;
    // The application has the focus again after another program had it.
    TNotifyEvent OnActivate;
    // The application lost the focus to another program.
    TNotifyEvent OnDeactivate;

private:
    void FormCreated(TForm* form);

    std::unique_ptr<ApplicationImpl> impl_;
    UnicodeString title_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
};

// The application object while one exists.
extern TApplication* Application;

// Makes the face of that family every control's text face from now on; the controls already built take it
// at once, so what is laid out next measures with it. Nothing without an application or a family.
void SetInterfaceFontFamily(const std::string& family);

}  // namespace vuvo
