/*
 * Keeps the set of held keys and logs key events in a ring of fixed size. New key-downs and
 * key-ups enter the ring through Record, while Sync corrects the held set without an entry. The
 * selection queries combine that set with the tool's selectOp, so either can ask for add or
 * subtract.
 */
#include "input/key_state.h"

#include "core/dialog/message_pump.h"
#include "engine/tool/didud_tool.h"
#include "input/event_types.h"
#include "platform/clock.h"

namespace vuvo {

bool CDidudKeyState::OnKeyDown(uint16_t vk) {
    if (vk >= 256 || held_.test(vk)) return false;
    held_.set(vk);
    Record(vk, true);
    return true;
}

bool CDidudKeyState::OnKeyUp(uint16_t vk) {
    if (vk >= 256) return false;
    // Recorded before the held test, so a key-up without a matching key-down still enters the
    // ring.
    Record(vk, false);
    if (!held_.test(vk)) return false;
    held_.reset(vk);
    return true;
}

void CDidudKeyState::Sync() {
    for (uint16_t vk : {kVkShift, kVkControl, kVkMenu})
        if (held_.test(vk) && !IsKeydown(vk)) held_.reset(vk);
}

void CDidudKeyState::Clear() {
    held_.reset();
    ring_.fill(TKeyRecord{});
    next_ = 0;
    count_ = 0;
}

bool CDidudKeyState::Shift() const { return Held(kVkShift); }
bool CDidudKeyState::Ctrl() const { return Held(kVkControl); }
bool CDidudKeyState::Alt() const { return Held(kVkMenu); }
bool CDidudKeyState::Space() const { return Held(kVkSpace); }

bool CDidudKeyState::OnSelectAdd(const CDidudTool& tool) const {
    return Shift() || tool.selectOp == 1;
}

bool CDidudKeyState::OnSelectSub(const CDidudTool& tool) const { return Ctrl() || tool.selectOp == 2; }

bool CDidudKeyState::OnSelectable(const CDidudTool& tool) const {
    if (tool.selectOp == 1 || tool.selectOp == 2) return true;
    // Shift or Ctrl qualifies alone; Shift + Ctrl makes a count of 2 and is refused.
    return NoKeydown() || (held_.count() == 1 && (Shift() || Ctrl()));
}

void CDidudKeyState::Record(uint16_t vk, bool down) {
    ring_[next_] = TKeyRecord{vk, down, NTick()};
    // Slot 31 is followed by slot 0; count_ stops at 32, after which a new entry replaces the
    // oldest.
    next_ = (next_ + 1) % kHistory;
    if (count_ < kHistory) ++count_;
}

}  // namespace vuvo
