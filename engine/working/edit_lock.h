// The global edit lock: long operations that pump messages under a progress window set it so that timers
// and tool events arriving through the pump leave the documents alone. It is a plain flag, not a mutex: it
// guards against re-entry on the user-interface thread, never against other threads, and it is not
// counted (a taker that finds it set gives up instead of nesting).
#pragma once

namespace vuvo {

bool EventLocked();
void SetEventLocked(bool locked);

// Takes the lock for one scope when it is free and releases it on every way out of the scope. A guard
// made while the lock is held owns nothing and leaves the lock alone: test Owns() and return at once.
class CEditLock {
public:
    CEditLock();
    ~CEditLock();
    CEditLock(const CEditLock&) = delete;
    CEditLock& operator=(const CEditLock&) = delete;

    bool Owns() const { return owns_; }
    explicit operator bool() const { return owns_; }

private:
    bool owns_;
};

}  // namespace vuvo
