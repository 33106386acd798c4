// TScrollBar over the platform scroll bar, with the Windows model of its range: Min .. Max, and a page of
// PageSize positions, so the thumb reaches at most Max - PageSize + 1 (Max with no page). Position keeps
// the value code sets within Min .. Max, even where the thumb cannot show it. SmallChange is the step of
// the arrows, LargeChange the step of a click beside the thumb.
//
// OnScroll runs for user actions only, before the position moves, and may change the position it is
// given; OnChange runs for every change of Position, code included.
#pragma once

#include "toolkit/control.h"

namespace vuvo {

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TScrollEvent = std::function<void(TObject* sender, TScrollCode code, int& scrollPos)>;

class TScrollBar : public TWinControl {
public:
    explicit TScrollBar(TComponent* owner);

    TScrollBarKind Kind() const { return kind_; }
    void SetKind(TScrollBarKind kind);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    int SmallChange() const { return smallChange_; }
    int LargeChange() const { return largeChange_; }
    int PageSize() const { return pageSize_; }
    // Max follows a Min set above it and Min a Max set below it; the position is kept inside.
    void SetMin(int min);
    void SetMax(int max);
    void SetPosition(int position);
    void SetParams(int position, int min, int max);
    void SetSmallChange(int change);
    void SetLargeChange(int change);
    // A negative page counts as none.
    void SetPageSize(int page);

    TScrollEvent OnScroll;
    TNotifyEvent OnChange;

private:
    // The highest position the thumb can show.
    int ThumbMax() const;
    void SyncToWidget();
    void Apply(int position, int min, int max);
    void UserScroll(int action);

    TScrollBarKind kind_ = sbHorizontal;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int smallChange_ = 1;
    int largeChange_ = 1;
    int pageSize_ = 0;
};

}  // namespace vuvo
