// TTrackBar: a horizontal slider over Min .. Max with ticks below. Position is kept in the range, and every
// change of it, by code or by the user, fires OnChange; setting the value it has fires nothing.
#pragma once

#include "toolkit/control.h"

namespace vuvo {

class TTrackBar : public TWinControl {
public:
    explicit TTrackBar(TComponent* owner);

    int Min() const;
    int Max() const;
    int Position() const;
    void SetMin(int min);
    void SetMax(int max);
    void SetPosition(int position);
    // The distance between ticks.
    int Frequency() const;
    void SetFrequency(int frequency);

    TNotifyEvent OnChange;
};

}  // namespace vuvo
