// TFormLayerHalftone: the halftone screen of an 8-bit layer (on or off, dots or lines, the line count) with
// a sample strip. While it is open each change sets the screen of the layer it was opened for, so that the
// strip shows it; the caller keeps the screen on OK, with its undo step, or puts it back.
#pragma once

#include <optional>
#include <string>

#include "core/image/image_view.h"
#include "toolkit/form.h"

namespace vuvo {

class CDidudLayer;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TLabel;
class TPaintBox;

struct THalftoneRequest {
    CDidudLayer* layer = nullptr;  // the layer whose screen the dialog sets while open
    int kind = 0;                  // 0 none, 1 dots, 2 lines along x, 3 lines along y
    int lines = 60;
};
struct THalftoneChoice {
    int kind = 0;
    std::optional<int> lines;  // none when the line text is not an integer
};

// The screen kind of the controls: none unless applied, then dots, lines along x or along y by the list.
int HalftoneKindOf(bool apply, int typeIndex);
// The list position of a screen kind.
int HalftoneTypeIndex(int kind);

class TFormLayerHalftone : public TForm {
public:
    explicit TFormLayerHalftone(TComponent* owner);
    ~TFormLayerHalftone() override;

    bool Ask(const THalftoneRequest& request, THalftoneChoice* choice);
    // The controls to the layer's screen (its 1-bit image is not rebuilt); nothing for a line text that is
    // not an integer.
    void UpdateHalftone();
    void UpdateView();
    THalftoneChoice Choice() const;

    TPaintBox* PaintBox = nullptr;
    TLabel* LabelHalftone = nullptr;
    TCheckBox* CheckBoxHalftone = nullptr;
    TComboBox* ComboBoxHalftoneLine = nullptr;
    TLabel* LabelLine = nullptr;
    TComboBox* ComboBoxHalftoneType = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
    CImageViewWin32 SampleImage;

private:
    void EnableLists();
    CDidudLayer* layer_ = nullptr;
    bool filling_ = false;
};

extern TFormLayerHalftone* FormLayerHalftone;

}  // namespace vuvo
