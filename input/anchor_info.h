// CAnchorInfo: the handle drag of the path tool (a vertex or one of the eight rectangle handles of a vector
// object, or a material) between its press and its release: which object, which handle, and the copy of the
// object taken at the press so that a cancel can put it back.
#pragma once

#include <functional>

namespace vuvo {

class CAnchorInfo {
public:
    bool Active() const { return anchor; }
    // Starts a drag; restore puts the object back as it was at the press.
    void Begin(int objectIndex, int handle, int op, std::function<void()> restore) {
        anchor = true;
        index = objectIndex;
        handleIndex = handle;
        operation = op;
        restore_ = std::move(restore);
    }
    // The drag is committed: nothing is put back.
    void Commit() { Clear(); }
    // No anchor any more; a half-done drag is put back first.
    void EndOperation() {
        if (anchor && restore_) restore_();
        Clear();
    }

    bool anchor = false;
    int index = -1;
    int handleIndex = -1;
    int operation = 0;
    double startX = 0.0, startY = 0.0;

private:
    void Clear() {
        anchor = false;
        index = -1;
        handleIndex = -1;
        operation = 0;
        startX = startY = 0.0;
        restore_ = nullptr;
    }
    std::function<void()> restore_;
};

}  // namespace vuvo
