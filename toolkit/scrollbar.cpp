/*
 * Keeps a scroll bar's range, page and position and mirrors them into a QScrollBar, which holds
 * only the positions its thumb can reach. Range and position set by code go through Apply, which
 * stores them, updates the widget silently and then fires OnChange. User actions reach UserScroll
 * before Qt moves the value, so OnScroll can still alter the target. position_ is the authority;
 * the widget's value is its clamped image.
 */
#include "toolkit/scrollbar.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdint>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

// std::clamp is undefined when hi lies below lo, so hi is raised to lo first.
int ClampInt(int64_t v, int lo, int hi) { return static_cast<int>(std::clamp<int64_t>(v, lo, std::max(lo, hi))); }

}  // namespace

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
    auto* bar = new QScrollBar(Qt::Horizontal);
    BindWidget(*this, bar);
    bar->resize(121, 17);
    SyncToWidget();
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this](int action) { UserScroll(action); });
    // The widget reports its value after every move; only a value this bar did not set is news.
    QObject::connect(bar, &QAbstractSlider::valueChanged, bar, [this](int value) {
        // With Max 100, page 20 and position 95 the widget stands at 81. Comparing with the
        // clamped value keeps that 81 from replacing the 95.
        if (value == ClampInt(position_, min_, ThumbMax())) return;
        position_ = value;
        if (OnChange) OnChange(this);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this] {
        int pos = position_;
        if (OnScroll) OnScroll(this, scPosition, pos);
        if (pos != position_) SetPosition(pos);
        // What the handler writes into pos at scEndScroll is dropped; only the scPosition call can
        // move the bar.
        pos = position_;
        if (OnScroll) OnScroll(this, scEndScroll, pos);
    });
}

int TScrollBar::ThumbMax() const {
    if (pageSize_ <= 0) return max_;
    // A page larger than the range leaves min_ as the thumb's one position.
    return ClampInt(int64_t{max_} - pageSize_ + 1, min_, max_);
}

void TScrollBar::SyncToWidget() {
    auto* bar = static_cast<QScrollBar*>(WidgetOf(*this));
    if (!bar) return;
    // setRange can move the widget's value before setValue runs; unblocked, that passing value
    // would reach the valueChanged handler and overwrite position_.
    const QSignalBlocker block(bar);
    bar->setRange(min_, ThumbMax());
    bar->setPageStep(std::max(pageSize_, 0));
    bar->setSingleStep(std::max(smallChange_, 1));
    bar->setValue(ClampInt(position_, min_, ThumbMax()));
}

void TScrollBar::Apply(int position, int min, int max) {
    min_ = min;
    max_ = std::max(max, min);
    const int next = ClampInt(position, min_, max_);
    const bool changed = next != position_;
    position_ = next;
    SyncToWidget();
    // Runs last, so a handler that reads or sets the bar finds the new state complete.
    if (changed && OnChange) OnChange(this);
}

void TScrollBar::UserScroll(int action) {
    auto* bar = static_cast<QScrollBar*>(WidgetOf(*this));
    if (!bar) return;
    TScrollCode code;
    int64_t pos = bar->sliderPosition();
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = scLineDown; break;
        case QAbstractSlider::SliderSingleStepSub: code = scLineUp; break;
        // Qt pages by the page size; a click beside the thumb moves by LargeChange.
        case QAbstractSlider::SliderPageStepAdd:
            code = scPageDown;
            // Starts from value(), which has not moved yet, while sliderPosition() already
            // includes Qt's page step: at value 40 with page 20 and LargeChange 5, the slider is
            // at 60 but the target is 45.
            pos = int64_t{bar->value()} + largeChange_;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = scPageUp;
            pos = int64_t{bar->value()} - largeChange_;
            break;
        case QAbstractSlider::SliderToMinimum: code = scTop; break;
        case QAbstractSlider::SliderToMaximum: code = scBottom; break;
        case QAbstractSlider::SliderMove: code = scTrack; break;
        default: return;
    }
    int scrollPos = ClampInt(pos, min_, ThumbMax());
    if (OnScroll) OnScroll(this, code, scrollPos);
    // The handler may choose a position up to max_, past the thumb's reach; position_ keeps it and
    // the widget gets the clamped one.
    scrollPos = ClampInt(scrollPos, min_, max_);
    // Qt applies the slider position once this returns; the bar's own value is set first.
    bar->setSliderPosition(ClampInt(scrollPos, min_, ThumbMax()));
    if (scrollPos != position_) {
        position_ = scrollPos;
        if (OnChange) OnChange(this);
    }
}

void TScrollBar::SetKind(TScrollBarKind kind) {
    if (kind == kind_) return;
    kind_ = kind;
    auto* bar = static_cast<QScrollBar*>(WidgetOf(*this));
    if (!bar) return;
    bar->setOrientation(kind == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
    // The designed shape turns with the bar.
    bar->resize(bar->height(), bar->width());
}

void TScrollBar::SetMin(int min) { Apply(position_, min, std::max(max_, min)); }
// Apply never lowers min_, so it is done here: SetMax(-5) on 0 .. 100 gives -5 .. -5.
void TScrollBar::SetMax(int max) { Apply(position_, std::min(min_, max), max); }
void TScrollBar::SetPosition(int position) { Apply(position, min_, max_); }
void TScrollBar::SetParams(int position, int min, int max) { Apply(position, min, max); }

void TScrollBar::SetSmallChange(int change) {
    smallChange_ = change;
    SyncToWidget();
}

// Not sent to the widget; UserScroll reads it at each page step.
void TScrollBar::SetLargeChange(int change) { largeChange_ = change; }

void TScrollBar::SetPageSize(int page) {
    pageSize_ = std::max(page, 0);
    SyncToWidget();
}

}  // namespace vuvo
