/*
 * Copies Qt's screens into two parallel vectors, one rectangle and one null device per screen,
 * which the queries read by the same index. A monitor change shows only after the next
 * ListUpDisplay.
 */
#include "toolkit/display_list.h"

#include <QGuiApplication>
#include <QScreen>

namespace vuvo {

bool CDisplayList::ListUpDisplay() {
    rects_.clear();
    devices_.clear();
    // Without a GUI application there are no screens to ask for; the list stays empty, so
    // IsInsideDisplay accepts every point.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        rects_.emplace_back(g.x(), g.y(), g.width(), g.height());
        devices_.push_back(nullptr);
    }
    return true;
}

bool CDisplayList::IsInsideDisplay(int x, int y) const {
    if (rects_.empty()) return true;
    for (const NRECT& r : rects_) {
        if (r.Inside(x, y)) return true;
    }
    return false;
}

NRECT CDisplayList::Rect(int index) const {
    if (index < 0 || index >= Num()) return NRECT();
    return rects_[static_cast<size_t>(index)];
}

void* CDisplayList::Device(int index) const {
    if (index < 0 || index >= Num()) return nullptr;
    return devices_[static_cast<size_t>(index)];
}

}  // namespace vuvo
