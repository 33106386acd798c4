// TComboBox: a drop-down list (csDropDownList) or an editable field with a list (csDropDown). Code that
// sets ItemIndex, Text or the items fires nothing. A user's choice fires OnClick, then OnSelect when it is
// assigned, else OnChange; typing in an editable combo box fires OnChange.
#pragma once

#include <memory>

#include "toolkit/control.h"
#include "toolkit/string_list.h"

namespace vuvo {

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);
    TStrings* Items() { return items_.get(); }
    // -1 when nothing is chosen.
    int ItemIndex() const;
    // An index outside the items chooses nothing.
    void SetItemIndex(int index);
    // The chosen item's text, or what was typed into an editable combo box.
    UnicodeString Text() const;
    // An editable combo box shows the text; a list chooses the item with that text, or nothing.
    void SetText(const UnicodeString& text);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int rows);

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;

private:
    void ConfigureEditor();

    TComboBoxStyle style_ = csDropDown;
    int dropDownCount_ = 8;
    std::unique_ptr<TStrings> items_;
};

}  // namespace vuvo
