/*
 * Draws a strip of text cells from panels owned by the bar. Each setter that changes what is shown
 * ends in Changed, which asks the widget for a repaint; paintEvent then reads the texts and widths
 * back from the bar. Measuring is part of painting: ShownWidth widens a panel's grown_ as it is
 * asked, so a panel's width depends on the texts it was measured with before.
 */
#include "toolkit/statusbar.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

constexpr int kStatusBarHeight = 19;

class StatusBarWidget : public QWidget {
public:
    explicit StatusBarWidget(TStatusBar& bar) : bar_(&bar) {}
    void Detach() { bar_ = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!bar_) return;
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        auto cell = [&](int left, int right, const UnicodeString& text) {
            // Leaves two pixels free above the cell and to its right; a cell from 0 to 50 gets a
            // box 48 wide.
            const QRect box(left, 2, std::max(right - left - 2, 0), height() - 2);
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(box.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                             ToQString(text));
        };
        // A bar without panels shows its simple text even when SimplePanel is off.
        if (bar_->SimplePanel() || bar_->PanelCount() == 0) {
            cell(0, width(), bar_->SimpleText());
            return;
        }
        int left = 0;
        for (int i = 0; i < bar_->PanelCount(); ++i) {
            const bool last = i + 1 == bar_->PanelCount();
            // The last panel takes what is left of the bar and is not measured here; max keeps
            // right from falling below left when the earlier panels already fill the bar.
            const int right = last ? std::max(width(), left) : left + bar_->ShownWidth(i);
            cell(left, right, bar_->Panels(i)->Text());
            left = right;
        }
    }

private:
    TStatusBar* bar_;
};

}  // namespace

void TStatusPanel::SetText(const UnicodeString& text) {
    if (text == text_) return;
    text_ = text;
    bar_.Changed();
}

void TStatusPanel::SetWidth(int width) {
    if (width == width_) return;
    width_ = width;
    bar_.Changed();
}

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner) {
    auto* widget = new StatusBarWidget(*this);
    widget->setFocusPolicy(Qt::NoFocus);
    BindWidget(*this, widget);
    widget->resize(200, kStatusBarHeight);
    SetTabStop(false);
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() {
    // Cuts the widget's pointer to the bar, so that a paint event arriving later finds null and
    // draws nothing.
    if (auto* widget = static_cast<StatusBarWidget*>(WidgetOf(*this))) widget->Detach();
}

TStatusPanel* TStatusBar::Panels(int index) const {
    if (index < 0 || index >= PanelCount()) return nullptr;
    return panels_[static_cast<size_t>(index)].get();
}

TStatusPanel* TStatusBar::AddPanel() {
    // The unique_ptr keeps a panel's address fixed while the vector grows, so pointers given out
    // earlier stay good. The constructor is private to this friend, which rules out make_unique.
    panels_.push_back(std::unique_ptr<TStatusPanel>(new TStatusPanel(*this)));
    Changed();
    return panels_.back().get();
}

void TStatusBar::ClearPanels() {
    if (panels_.empty()) return;
    // Destroys the panels: pointers obtained from AddPanel or Panels must not be used afterwards.
    panels_.clear();
    Changed();
}

void TStatusBar::SetSimplePanel(bool simple) {
    if (simple == simplePanel_) return;
    simplePanel_ = simple;
    Changed();
}

void TStatusBar::SetSimpleText(const UnicodeString& text) {
    if (text == simpleText_) return;
    simpleText_ = text;
    Changed();
}

int TStatusBar::ShownWidth(int index) const {
    TStatusPanel* panel = Panels(index);
    if (!panel) return 0;
    // The cell's frame and its text's margins (paintEvent): 2 + 3 + 2, and a pixel of air.
    constexpr int kStatusCellPadding = 8;
    const QWidget* widget = WidgetOf(*this);
    const int needed = panel->text_.empty() || !widget
                           ? 0
                           : QFontMetrics(widget->font()).horizontalAdvance(ToQString(panel->text_)) + kStatusCellPadding;
    // A text 70 pixels wide needs 78, so a panel set to 50 shows at 78 and stays there when a text
    // of 20 follows. SetWidth does not reset this; a set width below grown_ has no effect on the
    // screen.
    panel->grown_ = std::max(panel->grown_, needed);
    return std::max(panel->width_, panel->grown_);
}

void TStatusBar::Changed() {
    // Counts requests, not paints: Qt may merge several update() calls into one paint event.
    ++repaintRequests_;
    if (QWidget* widget = WidgetOf(*this)) widget->update();
}

}  // namespace vuvo
