// TStatusBar: the strip at the bottom of a window, 19 pixels high and aligned to the bottom. It shows its
// panels side by side, each as wide as set and the last one up to the right edge, or with SimplePanel one
// text across the bar. Widths are set for a narrow face: a panel whose text needs more in the bar's face
// grows to show it whole, and keeps that width, so that the panels after it do not move back and forth.
// Setting a text it already shows writes and repaints nothing.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/control.h"

namespace vuvo {

class TStatusBar;

class TStatusPanel {
public:
    const UnicodeString& Text() const { return text_; }
    void SetText(const UnicodeString& text);
    int Width() const { return width_; }
    void SetWidth(int width);

private:
    friend class TStatusBar;
    explicit TStatusPanel(TStatusBar& bar) : bar_(bar) {}

    TStatusBar& bar_;
    UnicodeString text_;
    int width_ = 50;
    int grown_ = 0;  // the widest its texts have needed
};

class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TComponent* owner);
    ~TStatusBar() override;

    int PanelCount() const { return static_cast<int>(panels_.size()); }
    // Null outside 0 .. PanelCount() - 1.
    TStatusPanel* Panels(int index) const;
    TStatusPanel* AddPanel();
    void ClearPanels();

    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool simple);
    const UnicodeString& SimpleText() const { return simpleText_; }
    void SetSimpleText(const UnicodeString& text);
    bool AutoHint() const { return autoHint_; }
    void SetAutoHint(bool autoHint) { autoHint_ = autoHint; }

    // The width panel index takes on the screen: its set width, or what its texts needed in the bar's face.
    int ShownWidth(int index) const;

    // How many times the bar was asked to repaint a change (what unchanged texts save).
    int RepaintRequests() const { return repaintRequests_; }

private:
    friend class TStatusPanel;
    void Changed();

    std::vector<std::unique_ptr<TStatusPanel>> panels_;
    bool simplePanel_ = false;
    UnicodeString simpleText_;
    bool autoHint_ = false;
    int repaintRequests_ = 0;
};

}  // namespace vuvo
