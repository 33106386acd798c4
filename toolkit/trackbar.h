// TTrackBar: a horizontal slider over Min .. Max with ticks below. Position is kept in the range, and every
// change of it, by code or by the user, fires OnChange; setting the value it has fires nothing.
//
// The user steps it as on Windows: Left and Up go LineSize down, Right and Down LineSize up, Page Up and
// Page Down PageSize down and up, Home and End to Min and Max; a click on the channel beside the thumb
// moves it PageSize toward the click. Each step fires OnChange once. The wheel reaches the bar only while
// it has the focus and no hook diverts the wheel; a bar merely under the pointer leaves it to the form.
// A disabled bar takes none of these.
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
    // The steps of a key (1) and of a page key or a click on the channel (2).
    int LineSize() const;
    void SetLineSize(int size);
    int PageSize() const;
    void SetPageSize(int size);

    TNotifyEvent OnChange;
};

}  // namespace vuvo
