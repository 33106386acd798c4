// TFormObject3DProperty: one object of a 3D scene, its name, its colour picked with an HSV picker and its
// position in centimetres. A picked colour goes straight into the editor's current object (live preview);
// the caller takes name and position after OK and puts colour and position back after Cancel.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/image/image32.h"
#include "core/pixel/pixel.h"
#include "toolkit/form.h"
#include "ui/panels/color_palette.h"

namespace vuvo {

class CObject3D;
class CObjects3DList;
class TBitBtn;
class TEdit;
class TLabel;
class TPaintBox;

inline constexpr int kObject3DPickerLeft = 64;
inline constexpr int kObject3DPickerTop = 76;
inline constexpr int kObject3DPickerWidth = 152;
inline constexpr int kObject3DPickerHeight = 128;
inline constexpr int kObject3DSwatchSize = 32;

// The swatch of a colour: filled, with two red one-pixel rings along its edges.
void Object3DDrawSwatch(CImage32& swatch, TBpp32 colour);
// White and 0xFFE0E0E0 in 4 x 4 cells, white in the top-left one: what stands for "no colour".
void Object3DDrawChecker(CImage32& image);

struct TObject3DPosition {
    double x = 0, y = 0, z = 0;
};

class TFormObject3DProperty : public TForm {
public:
    explicit TFormObject3DProperty(TComponent* owner);
    ~TFormObject3DProperty() override;

    // Loads the dialog from the object: name, colour (the picker's marker moved to it), position with one
    // decimal at most; a camera has no colour, and neither a camera nor the stage can be moved here.
    void GetProperty(const CObject3D* object);
    // The picker's colour into the dialog and the editor's current object, when the object has a colour.
    void SetActiveColor();
    void UpdateView();

    // Results after OK.
    std::u16string Name() const;
    TBpp32 Color() const { return color_; }
    // The three position edits as numbers; none when one of them is not a number.
    std::optional<TObject3DPosition> Position() const;

    // The editor's current object (null when there is none), which a picked colour is written into.
    std::function<CObject3D*()> CurrentObject;
    // Redraws the editor's scene after the user let go of the picker.
    std::function<void()> OnEditorRedraw;

    TLabel* LabelName = nullptr;
    TEdit* EditName = nullptr;
    TLabel* LabelColor = nullptr;
    TPaintBox* PaintBoxGrad = nullptr;
    TPaintBox* PaintBox = nullptr;
    TLabel* LabelR = nullptr;
    TLabel* LabelG = nullptr;
    TLabel* LabelB = nullptr;
    TLabel* LabelPos = nullptr;
    TEdit* EditBoxX = nullptr;
    TEdit* EditBoxY = nullptr;
    TEdit* EditBoxZ = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

    CColorPalette picker;

private:
    void PickerDown(int x, int y);
    void PickerMove(int x, int y);
    void PickerUp(int x, int y);
    // The picker's colour into the dialog and the current object, when the object has a colour.
    void TakePickerColor();

    TBpp32 color_{0xFF000000u};
    CImage32 swatch_;
};

extern TFormObject3DProperty* FormObject3DProperty;

// The property command on object index of list: the dialog loaded from it and shown modally, a picked colour
// written into that object as it is picked (and redraw run after each release). OK takes the name, the
// position (unless one of its numbers does not read, or the object is the stage or a camera; an axis left as
// shown keeps its exact value) and the colour, which also becomes *newObjectColor;
// Cancel puts the colour (opaque) and the position back. False for Cancel and for an index outside the list.
bool EditObject3DProperty(TFormObject3DProperty& dialog, CObjects3DList* list, int index, TBpp32* newObjectColor,
                          std::function<void()> redraw = {});

}  // namespace vuvo
