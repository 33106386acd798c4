// TListBox: a list of texts. Items and ItemIndex set by code fire nothing; a user's choice fires OnClick,
// a double click OnDblClick.
#pragma once

#include <memory>

#include "toolkit/control.h"
#include "toolkit/string_list.h"

namespace vuvo {

class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* owner);
    ~TListBox() override;

    TStrings* Items() { return items_.get(); }
    // -1 when nothing is chosen; an index outside the items chooses nothing.
    int ItemIndex() const;
    void SetItemIndex(int index);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);

private:
    std::unique_ptr<TStrings> items_;
    int itemHeight_ = 13;
};

}  // namespace vuvo
