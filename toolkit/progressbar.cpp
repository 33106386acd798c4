/*
 * Holds the range and position itself and pushes them to a QProgressBar through Sync, which each
 * change of them ends with.
 */
#include "toolkit/progressbar.h"

#include <QProgressBar>

#include <algorithm>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) {
    auto* bar = new QProgressBar;
    bar->setTextVisible(false);
    BindWidget(*this, bar);
    bar->resize(150, 16);
    SetTabStop(false);
    Sync();
}

void TProgressBar::SetMin(int min) {
    min_ = min;
    // Moving one end past the other drags it along, so min_ <= max_ holds, as std::clamp in Sync
    // requires. SetMin(150) on 0 .. 100 gives 150 .. 150.
    max_ = std::max(max_, min_);
    Sync();
}

void TProgressBar::SetMax(int max) {
    max_ = max;
    min_ = std::min(min_, max_);
    Sync();
}

void TProgressBar::SetPosition(int position) {
    position_ = position;
    Sync();
}

void TProgressBar::Sync() {
    position_ = std::clamp(position_, min_, max_);
    if (auto* bar = static_cast<QProgressBar*>(WidgetOf(*this))) {
        bar->setRange(min_, max_);
        bar->setValue(position_);
    }
}

}  // namespace vuvo
