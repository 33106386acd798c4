/*
 * Keeps one process-wide flag; a CEditLock that finds it clear sets it and clears it again when
 * destroyed.
 */
#include "engine/working/edit_lock.h"

namespace vuvo {

namespace {

bool gEventLocked = false;

}  // namespace

bool EventLocked() { return gEventLocked; }

void SetEventLocked(bool locked) { gEventLocked = locked; }

CEditLock::CEditLock() : owns_(!gEventLocked) {
    if (owns_) gEventLocked = true;
}

CEditLock::~CEditLock() {
    if (owns_) gEventLocked = false;
}

}  // namespace vuvo
