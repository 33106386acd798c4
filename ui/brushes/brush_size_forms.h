// TFormBrushSize: the borderless size picker that pops up beside the brush control window while the
// button is held on its size box: one cell a candidate with a disc of that size and its number, the cell
// under the pointer highlighted. TFormBrushSizeList: the dialog that edits the candidates as text, one
// number a line.
#pragma once

#include <vector>

#include "core/image/image_view.h"
#include "toolkit/form.h"

namespace vuvo {

class TBitBtn;
class TMemo;
class TTimer;

class TFormBrushSize : public TForm {
public:
    explicit TFormBrushSize(TComponent* owner);
    ~TFormBrushSize() override;

    // Sizes the window to the brush window's candidates.
    void DoResize();
    void UpdateView();
    // The cell under the pointer now; the overload takes a client point.
    void TimerTimer();
    void TimerTimer(TPoint client);
    // The candidates shown: the brush window's, or none without it.
    const std::vector<double>& Sizes() const;

    int HoverIndex = -1;
    CImageViewWin32 Image;
    TTimer* Timer = nullptr;
};

class TFormBrushSizeList : public TForm {
public:
    explicit TFormBrushSizeList(TComponent* owner);

    void SetList(const std::vector<double>& list);
    void GetList(std::vector<double>& list) const;

    TMemo* Memo = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
};

extern TFormBrushSize* FormBrushSize;
extern TFormBrushSizeList* FormBrushSizeList;

}  // namespace vuvo
