// TProgressBar: a bar filled from Min to Position of Min .. Max (0 .. 100 by default); Position stays in
// the range.
#pragma once

#include "toolkit/control.h"

namespace vuvo {

class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* owner);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int min);
    void SetMax(int max);
    void SetPosition(int position);
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool smooth) { smooth_ = smooth; }

private:
    void Sync();

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    bool smooth_ = false;
};

}  // namespace vuvo
