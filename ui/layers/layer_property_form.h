// TFormLayerProperty: one layer's name, blend mode, opacity, colour (ink layers), halftone screen (8-bit
// layers), draft flag, watercolour edge (colour layers) and anti-aliasing (vector layers), with a thumbnail
// that scrolls the document when dragged. While open, releases and list choices write into the layer it
// was opened for and redraw the document; the caller keeps the result with one undo step on OK or puts
// the saved properties back.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/image/image32.h"
#include "core/image/image_view.h"
#include "engine/layer/layer_prop.h"
#include "toolkit/form.h"
#include "ui/panels/color_palette.h"
#include "ui/panels/multi_track_bar.h"
#include "ui/panels/step_track_bar.h"

namespace vuvo {

class CDidudLayer;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TMenuItem;
class TPaintBox;
class TPopupMenu;
class TSpeedButton;
class TStatusBar;

inline constexpr int kLayerNameCandidates = 14;

struct TLayerPropertyRequest {
    CDidudLayer* layer = nullptr;  // the layer the live edits go to
    int docWidth = 0;
    int docHeight = 0;
    std::array<std::u16string, kLayerNameCandidates> names;  // the name candidates of the ">>" menu
    std::function<void()> redraw;                  // the document after a live edit
    std::function<void(int x, int y)> center;      // centres the document's view on an image point
};

struct TLayerPropertyChoice {
    std::u16string name;
    int halftoneKind = 0;
    std::optional<int> halftoneLines;  // none when the line text is not an integer
};

// "[ d % ]" for a grey colour, empty for any other.
std::u16string LayerDensityText(TBpp32 colour);
// The offset line of the status bar: empty without an offset.
std::u16string LayerOffsetText(int ofsx, int ofsy);

class TFormLayerProperty : public TForm {
public:
    explicit TFormLayerProperty(TComponent* owner);
    ~TFormLayerProperty() override;

    // Initialize, the modal run, and on OK what the caller applies besides ControlToProp.
    bool Ask(const TLayerPropertyRequest& request, TLayerPropertyChoice* choice);
    void Initialize(const TLayerPropertyRequest& request);
    // Opacity, blend mode, anti-aliasing, draft and the effect from the controls; not the name, the colour
    // or the halftone.
    void ControlToProp(TDidudLayerProp& prop, bool isFolder) const;
    void UpdateView();
    TLayerPropertyChoice Choice() const;

    // Live edits.
    void AlphaMouseDown(int x, int y);
    void AlphaMouseMove(int x, int y);
    void SliderRelease(bool effect);
    void PickerMouseDown(int x, int y);
    void PickerMouseMove(int x, int y);
    void PickerMouseUp(int x, int y);
    void PaintBoxClick();
    void PreviewDrag(int x, int y);
    void NameCandidateClick(int i);

    TLabel* LabelName = nullptr;
    TEdit* EditName = nullptr;
    TSpeedButton* SpeedButton = nullptr;
    TPopupMenu* PopupMenu = nullptr;
    std::array<TMenuItem*, kLayerNameCandidates> LayerItems{};
    TLabel* LabelTrans = nullptr;
    TPaintBox* PaintBoxAlpha = nullptr;
    TLabel* LabelAlpha = nullptr;
    TLabel* LabelOp = nullptr;
    TComboBox* ComboBoxMode = nullptr;
    TLabel* LabelColor = nullptr;
    TPaintBox* PaintBox = nullptr;
    TPaintBox* PaintBoxGrad = nullptr;
    TLabel* LabelR = nullptr;
    TLabel* LabelG = nullptr;
    TLabel* LabelB = nullptr;
    TLabel* LabelDensity = nullptr;
    TLabel* LabelHalftone = nullptr;
    TCheckBox* CheckBoxHalftone = nullptr;
    TComboBox* ComboBoxHalftoneLine = nullptr;
    TLabel* LabelLine = nullptr;
    TComboBox* ComboBoxHalftoneType = nullptr;
    TCheckBox* CheckBoxDraft = nullptr;
    TPaintBox* PaintBoxPreview = nullptr;
    TLabel* LabelEffect = nullptr;
    TComboBox* ComboBoxEffect = nullptr;
    TPaintBox* PaintBoxEffect = nullptr;
    TLabel* LabelEffectValue = nullptr;
    TPaintBox* PaintBoxEffect2 = nullptr;
    TLabel* LabelEffectValue2 = nullptr;
    TLabel* LabelAA = nullptr;
    TComboBox* ComboBoxAA = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
    TStatusBar* StatusBar = nullptr;

    CColorPalette ColorPicker;
    CMultiTrackBar AlphaTrackBar;
    CStepTrackBar EffectWidthTrackBar;
    CMultiTrackBar EffectAlphaTrackBar;
    CImage32 ThumbImage;
    int ThumbLeft = 0;
    int ThumbTop = 0;
    // The layer's properties at opening, kept by the caller: restored on Cancel, the undo record on OK.
    TDidudLayerProp SavedProp;

private:
    void BuildThumb();
    void SetLayerColour(TBpp32 c);
    void EnableEffectSliders();
    void Redraw();
    void SetCaptionIfChanged(TLabel* label, const std::u16string& text);
    CDidudLayer* layer_ = nullptr;
    TLayerPropertyRequest request_;
    bool filling_ = false;
};

extern TFormLayerProperty* FormLayerProperty;

}  // namespace vuvo
