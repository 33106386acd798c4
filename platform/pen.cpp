/*
 * Holds two process-wide pen settings: the service flag is atomic and may be read from any thread,
 * the immediate-present flag is a plain variable.
 */
#include "platform/pen.h"

#include <atomic>

namespace vuvo {
namespace {
std::atomic<bool> penService{false};
bool penPresentImmediate = false;
}

bool PenServiceInstalled() { return penService.load(std::memory_order_relaxed); }
void SetPenServiceInstalled(bool installed) { penService.store(installed, std::memory_order_relaxed); }

bool PenPresentImmediate() { return penPresentImmediate; }
void SetPenPresentImmediate(bool immediate) { penPresentImmediate = immediate; }

}  // namespace vuvo
