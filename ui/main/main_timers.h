// The main window's three timers: the watch timer follows the active document and does the work that waits
// for a pause, the tablet timer scrolls the canvas while a drag is held at the window's edge, and the ant
// timer draws the marching ants and sets its own interval from how long a frame took.
#pragma once

#include <cstdint>

namespace vuvo {

class TMDIChild;

// The ant timer's next interval for a frame that took dt milliseconds.
unsigned AntIntervalFor(uint64_t dtMs);
// The edge scroll of a held drag: +40 at the left (top) edge, -40 at the right (bottom) one, else 0.
void EdgeScrollShift(int x, int y, int width, int height, int* dx, int* dy);
// More than quietMs since the edit (the clock may not run backwards past it).
bool QuietSince(uint64_t now, uint64_t editTick, uint64_t quietMs);

// The handlers, run by the main window's timers (and by tests with a scripted clock).
class CMainTimers {
public:
    void Watch();
    void Tablet();
    // Answers the interval the ant timer should run at next.
    unsigned Ant(unsigned currentInterval);

    // The window the watch timer saw active last; starts as nothing any window or none can be.
    const void* watchedChild = reinterpret_cast<const void*>(uintptr_t{1});
    int antCounter = 0;
    // How many times the tool windows were refreshed for a change of the active document.
    int watchRefreshes = 0;
};

}  // namespace vuvo
