// CDidudKeyState: the keys held on the canvas and a ring of the last key events. A key-down of a key already
// held (auto-repeat) changes nothing; Sync drops a modifier the platform reports up, so a key-up that went to
// another window cannot leave a mode stuck.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "input/key_mode.h"

namespace vuvo {

class CDidudTool;

struct TKeyRecord {
    uint16_t vk = 0;
    bool down = false;
    uint64_t tick = 0;
};

class CDidudKeyState {
public:
    static constexpr int kHistory = 32;

    // True when the event changed the held set.
    bool OnKeyDown(uint16_t vk);
    bool OnKeyUp(uint16_t vk);
    // Drops Shift, Ctrl or Alt when the platform's key query says it is up. Space has no platform query.
    void Sync();
    void ClearKeyState() { held_.reset(); }
    // The held set and the ring.
    void Clear();

    bool Held(uint16_t vk) const { return vk < 256 && held_.test(vk); }
    bool NoKeydown() const { return held_.none(); }
    bool Shift() const;
    bool Ctrl() const;
    bool Alt() const;
    bool Space() const;
    THeldKeys HeldKeys() const { return THeldKeys{Space(), Shift(), Ctrl(), Alt()}; }
    // Exactly the listed modifiers among Shift, Ctrl, Alt and Space.
    bool Only(bool shift, bool ctrl, bool alt, bool space) const {
        return Shift() == shift && Ctrl() == ctrl && Alt() == alt && Space() == space;
    }

    // Selection combination; when both hold, subtract wins (callers ask OnSelectSub first).
    bool OnSelectAdd(const CDidudTool& tool) const;
    bool OnSelectSub(const CDidudTool& tool) const;
    bool OnSelectable(const CDidudTool& tool) const;

    // The ring, oldest first: count events, each at History(i).
    int HistoryCount() const { return count_; }
    const TKeyRecord& History(int i) const { return ring_[(next_ + kHistory - count_ + i) % kHistory]; }

private:
    void Record(uint16_t vk, bool down);

    std::bitset<256> held_;
    std::array<TKeyRecord, kHistory> ring_{};
    int next_ = 0;
    int count_ = 0;
};

}  // namespace vuvo
