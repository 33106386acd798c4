// The project window's two count dialogs: how many empty pages to insert before the current page
// (TFormProjectInsert) and how many pages to remove from it on (TFormProjectDelete, which lists them).
// Both count 1 to 999 on an up-down and change nothing themselves.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/form.h"

namespace vuvo {

class TBitBtn;
class TEdit;
class TLabel;
class TListBox;
class TUpDown;

inline constexpr int kProjectCountMax = 999;

class TFormProjectInsert : public TForm {
public:
    explicit TFormProjectInsert(TComponent* owner);
    ~TFormProjectInsert() override;
    // From 1 each time; the count on OK.
    bool Ask(int* count);

    TEdit* EditNum = nullptr;
    TUpDown* UpDown = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
};

// The remove dialog's texts for a count: its target label and the pages it lists.
struct TProjectDeleteTexts {
    std::u16string target;
    std::vector<std::u16string> pages;
};

class TFormProjectDelete : public TForm {
public:
    explicit TFormProjectDelete(TComponent* owner);
    ~TFormProjectDelete() override;
    // From 1 each time; texts gives the label and list for the count shown. The count on OK.
    bool Ask(std::function<TProjectDeleteTexts(int count)> texts, int* count);
    void UpdateCaption();

    TEdit* EditNum = nullptr;
    TUpDown* UpDown = nullptr;
    TListBox* ListBox = nullptr;
    TLabel* LabelTarget = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

private:
    std::function<TProjectDeleteTexts(int count)> texts_;
};

extern TFormProjectInsert* FormProjectInsert;
extern TFormProjectDelete* FormProjectDelete;

}  // namespace vuvo
