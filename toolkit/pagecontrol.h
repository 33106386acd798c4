// TPageControl and TTabSheet: pages behind tabs. Setting ActivePage (or ActivePageIndex) in code fires
// nothing; the user turning to another page fires OnChange.
//
// A sheet whose TabVisible is off has no tab but stays a page: ActivePage set to it by code shows it
// without a tab. Hiding the active sheet's tab turns the control to the next sheet that has a tab (the
// one before when none follows), and fires nothing either.
#pragma once

#include <vector>

#include "toolkit/control.h"

namespace vuvo {

class TPageControl;

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    TPageControl* PageControl() const { return pageControl_; }
    // Puts the sheet last among the control's pages; null takes it out.
    void SetPageControl(TPageControl* control);
    int PageIndex() const;
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool visible);

private:
    friend class TPageControl;
    UnicodeString caption_;
    bool tabVisible_ = true;
    TPageControl* pageControl_ = nullptr;
};

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* owner);
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(pages_.size()); }
    // Null outside 0 .. PageCount() - 1.
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);

    TNotifyEvent OnChange;

private:
    friend class TTabSheet;
    std::vector<TTabSheet*> pages_;
};

}  // namespace vuvo
