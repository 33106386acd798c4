// TFormBgColor: the paper colour of a document, chosen with a colour picker. Every choice shows in the
// document at once (on the mouse's release); the caller records the change after OK or has the dialog put
// the old colour back after Cancel.
#pragma once

#include <functional>
#include <string>

#include "core/image/image32.h"
#include "toolkit/form.h"
#include "ui/main/window_interfaces.h"
#include "ui/panels/color_palette.h"

namespace vuvo {

class TBitBtn;
class TLabel;
class TPaintBox;

inline constexpr int kBgPickerWidth = 145;
inline constexpr int kBgPickerHeight = 128;

// "R : 12" and its two brothers.
std::u16string BgColorComponentText(const char16_t* name, int value);
// The swatch: the colour with a red ring two pixels wide along its edges.
void BgColorDrawSwatch(CImage32& swatch, TBpp32 colour);

class TFormBgColor : public TForm, public IBgColorDialog {
public:
    explicit TFormBgColor(TComponent* owner);
    ~TFormBgColor() override;

    // The document whose paper the dialog shows and changes, and its colour now; null for none.
    void InitColor(CDidudEngine* doc, TBpp32 colour) override;
    bool Run() override;
    // The remembered colour back into the document, which is redrawn.
    void RevertColor() override;

    // Fired after the document's paper changed, so that its window is redrawn.
    std::function<void()> OnPaperChange;

    TLabel* LabelColor = nullptr;
    TPaintBox* PaintBoxGrad = nullptr;
    TPaintBox* PaintBox = nullptr;
    TLabel* LabelR = nullptr;
    TLabel* LabelG = nullptr;
    TLabel* LabelB = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

private:
    void PickerUp(int x, int y);
    void SetPaper(TBpp32 colour);
    void UpdateView();

    CColorPalette picker_;
    CDidudEngine* doc_ = nullptr;
    TBpp32 remembered_{0xFFFFFFFFu};
    TBpp32 colour_{0xFFFFFFFFu};
};

extern TFormBgColor* FormBgColor;

}  // namespace vuvo
