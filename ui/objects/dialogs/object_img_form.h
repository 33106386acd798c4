// TFormObjectImg: an image object's name, opacity, the resolution its pixels are taken to have, its
// magnification and repeats, with a preview of the picture the caller supplies.
#pragma once

#include <functional>
#include <string>

#include "core/image/image32.h"
#include "toolkit/form.h"
#include "ui/panels/multi_track_bar.h"
#include "vector/object/vector_prop.h"

namespace vuvo {

class CDidudVector;
class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TStatusBar;
class TUpDown;

inline constexpr int kObjectImgPreviewWidth = 150;
inline constexpr int kObjectImgPreviewHeight = 181;

// The opacity label's text: the arrow's share of 255 in whole percent, cut.
std::u16string ObjectImgPercent(double alpha);
// The preview: a 4 x 4 checkerboard, the picture centred over it and a half-dark frame round the picture.
void DrawObjectImgPreview(CImage32& preview, const CImage32& picture);

class TFormObjectImg : public TForm {
public:
    explicit TFormObjectImg(TComponent* owner);
    ~TFormObjectImg() override;

    void GetStyle(const CDidudVector* object);
    // A resolution that is not a whole number of at least 1 keeps the old one; the rest is written first.
    void SetStyle(TDidudVectorProp& prop) const;
    void UpdateView();
    const CImage32& PreviewImage() const { return preview_; }

    TLabel* LabelName = nullptr;
    TEdit* EditName = nullptr;
    TLabel* LabelOpacity = nullptr;
    TPaintBox* PaintBoxAlpha = nullptr;
    TLabel* LabelAlpha = nullptr;
    TLabel* LabelReso = nullptr;
    TComboBox* ComboBoxDpi = nullptr;
    TLabel* LabelMul = nullptr;
    TEdit* EditZoom = nullptr;
    TUpDown* UpDownZoom = nullptr;
    TLabel* LabelRepeat = nullptr;
    TEdit* EditRepeatX = nullptr;
    TUpDown* UpDownRepeatX = nullptr;
    TEdit* EditRepeatY = nullptr;
    TUpDown* UpDownRepeatY = nullptr;
    TPaintBox* PaintBoxPreview = nullptr;
    TStatusBar* StatusBar = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

    CMultiTrackBar alphaBar;
    // The live preview when the slider is let go: the caller writes the style into the object.
    std::function<void()> OnAlphaReleased;
    // Filled by the caller before the show: the object's picture fitted into the preview.
    CImage32 picture;
    // The caller's copy of the style from before the dialog.
    TDidudVectorProp spare;

private:
    CImage32 preview_;
};

extern TFormObjectImg* FormObjectImg;

}  // namespace vuvo
