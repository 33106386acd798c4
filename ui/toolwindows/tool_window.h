// TToolWindow: what every floating tool window shares (layer, brush, brush control, tool options, colour,
// snap, tool, navigator, palette, undo, object and project windows). One instance per window lives for the
// whole run; closing only hides it. Its section of "config.xml" keeps its place and the visibility it
// remembers (WindowVisible, not whether it shows now, so hiding every tool window at shut-down or while the
// program is in the background changes nothing stored). Keys pressed in it reach the active document as if
// pressed over the canvas, the wheel zooms the active document, its texts are translated once (ApplyTexts), and a
// window with a hovered view clears the hover once when the pointer leaves the view.
#pragma once

#include <string>

#include "core/files/config_file.h"
#include "toolkit/form.h"
#include "ui/main/window_interfaces.h"
#include "ui/main/window_table.h"
#include "ui/toolwindows/default_places.h"

namespace vuvo {

struct TToolWindowStyle {
    TToolWindowKind kind = TToolWindowKind::Navi;
    std::u16string_view formName;  // "FormLayer"
    std::string_view section;      // "LayerWindow"
    TBorderStyle border = bsSizeToolWin;
    // "Width" and "Height" are read and written (the sizeable windows whose size is their own).
    bool keepsSize = true;
    bool forwardsKeys = true;
    bool forwardsWheel = true;
    // Closing with the close box clears WindowVisible (all but the snap window).
    bool closeClearsVisible = true;
    // Run once (ApplyTexts), before the window first shows; null for a window without one.
    void (*translate)() = nullptr;
};

class TToolWindow : public TForm, public IRefreshTarget, public IToolWindowPlace, public ISettingsWriter {
public:
    TToolWindow(TComponent* owner, const TToolWindowStyle& style);
    ~TToolWindow() override;

    const TToolWindowStyle& Style() const { return style_; }

    // IToolWindowPlace.
    bool RememberedVisible() const override { return WindowVisible; }
    void SetRememberedVisible(bool visible) override { WindowVisible = visible; }
    // The default place (size where the window's place fixes it), then shown.
    void InitWindowPos() override;
    // The default place against a given screen and anchors (InitWindowPos passes the running program's).
    void InitWindowPos(const TToolWindowScreen& screen, const TToolWindowBounds& anchors);

    // ISettingsWriter: the section into the main window's store.
    void SaveSettings() override;

    // The form's create step, run by the derived window at the end of its constructor: the stored place
    // from the main window's store, or the default place when it has none (or when there is no main window).
    void FormCreate();
    // "Left" missing: the default place and none of the shared keys; otherwise Left, Top, (Width, Height),
    // Visible, each only when stored with its kind. Then the window's own keys. Shown when WindowVisible.
    void RestoreSettings(const CConfigFile& config, const TToolWindowScreen& screen, const TToolWindowBounds& anchors);
    void SaveConfig(CConfigFile& config);

    // The window's translator, once: the main window runs it for every tool window as it first shows, and the
    // first activation runs it for a window built after that.
    void ApplyTexts();

    // The hover check of mouse enter and leave, on the pointer's position now.
    void CheckCursorInside();
    // The same for a pointer at a client position.
    void CheckCursorInside(TPoint client);

    bool WindowVisible = false;
    bool TranslatePending = true;
    bool CursorInside = false;

protected:
    virtual void LoadOwnSettings(const CConfigFile&) {}
    virtual void SaveOwnSettings(CConfigFile&) {}
    // Runs after the first-activation translation, on every activation.
    virtual void Activated() {}
    // Runs after a key went to the main window (the layer window repaints its list).
    virtual void KeyForwarded() {}
    // The hovered view in client coordinates; an empty rectangle for a window without hover tracking.
    virtual NRECT HoverRect() const { return {}; }
    // The pointer left the view: clear the row, cell or slider under it and repaint.
    virtual void ClearHover() {}
    // A press in the view is in progress: the check waits for its release.
    virtual bool HoverSuspended() const { return false; }

private:
    TToolWindowStyle style_;
};

}  // namespace vuvo
