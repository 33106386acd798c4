// TFormTextureProperty: the paste-pattern dialog. The user sets the density, hue shift, zoom, angle and
// position with which the current pattern fills the active layer, while the document shows the fill live.
// The brush window opens it (TFormBrush::PropPopupTexture) and draws the live fill whenever the dialog asks
// (OnPreview: draft while a slider or the pattern is dragged, full quality once a change is complete).
#pragma once

#include <functional>
#include <string>

#include "core/image/image32.h"
#include "toolkit/form.h"
#include "ui/panels/multi_track_bar.h"

namespace vuvo {

class CPatternStore;
class TBitBtn;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPaintBox;
class TStatusBar;
class TUpDown;

// The slider mappings: a 180-pixel box has 100 % in the middle, linear 0 .. 100 % on the left half and
// 100 .. 400 % on the right; 0 degrees in the middle, -180 and 180 at the ends. half is the box width / 2.
int TexturePosFromZoom(int zoomPercent, int half);
int TextureZoomFromPos(int x, int half);
int TexturePosFromDeg(int degree, int half);
int TextureDegFromPos(int x, int half);
// The pattern offset after a drag of (dx, dy) box pixels: turned back by the angle, then divided by the
// view zoom and the pattern zoom, so that the pattern follows the pointer on the canvas.
void TextureDragOffset(double* x, double* y, int dx, int dy, int degree, double viewZoom, double zoom);
// Density percent to opacity 0 .. 255, halves away from zero.
int TextureAlphaFromDensity(double density);

class TFormTextureProperty : public TForm {
public:
    explicit TFormTextureProperty(TComponent* owner);
    ~TFormTextureProperty() override;

    // Density, hue and zoom back to their start; position and angle stay. Every newly loaded pattern.
    void Initialize();
    // The sample box's picture of the store's pattern (an empty checkerboard when nothing is loaded).
    void UpdatePreviewImage(const CPatternStore& store);
    // The value labels.
    void UpdateCaption();
    // Draws the sample and the four sliders.
    void UpdateView();

    // Opacity 0 .. 255.
    int Alpha() const;
    // The pattern zoom, 0.05 .. 100.
    double Zoom() const;
    // The angle in radians.
    double Angle() const;
    double Hue() const;
    bool UseSelection() const;

    int PosFromZoom() const;
    int PosFromDeg() const;
    static void DrawSlider(CImage32& image, int pos);

    // Asked with draft true while something is dragged.
    std::function<void(bool draft)> OnPreview;

    int TextureBpp = 32;  // the shown pattern's depth (0 for none), for the hue slider
    CImage32 PreviewImage;
    CImage32 PaintBoxImage;
    CImage32 ZoomSliderImage;
    CImage32 DegSliderImage;
    CMultiTrackBar FillAlphaTrackBar;
    CMultiTrackBar ColorTrackBar;
    int ZoomPercent = 100;
    int Degree = 0;
    double PatternX = 0.0;
    double PatternY = 0.0;
    int DragX = 0;
    int DragY = 0;
    bool DraggingPattern = false;
    bool DraggingZoom = false;
    bool DraggingDeg = false;

    TPaintBox* PaintBox = nullptr;
    TGroupBox* GroupBox = nullptr;
    TLabel* LabelZoom = nullptr;
    TLabel* LabelBai = nullptr;
    TComboBox* ComboBoxZoom = nullptr;
    TPaintBox* PaintBoxZoom = nullptr;
    TLabel* LabelAngle = nullptr;
    TPaintBox* PaintBoxDeg = nullptr;
    TEdit* EditDeg = nullptr;
    TUpDown* UpDownDeg = nullptr;
    TLabel* LabelDeg = nullptr;
    TButton* ButtonResetRad = nullptr;
    TLabel* LabelDensity = nullptr;
    TPaintBox* PaintBoxFillAlpha = nullptr;
    TEdit* EditFillAlpha = nullptr;
    TUpDown* UpDownFillAlpha = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* LabelHue = nullptr;
    TPaintBox* PaintBoxColor = nullptr;
    TLabel* LabelColor = nullptr;
    TLabel* LabelX = nullptr;
    TLabel* LabelY = nullptr;
    TButton* ButtonReset = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
    TCheckBox* CheckBoxSelect = nullptr;
    TStatusBar* StatusBar = nullptr;

private:
    void Preview(bool draft);
    void BuildHandlers();
    void DrawZoomSlider();
    void DrawDegSlider();
    void DrawBar(CMultiTrackBar& bar, TPaintBox* box);
    void ButtonResetClick();
    void ButtonResetRadClick();
};

extern TFormTextureProperty* FormTextureProperty;

}  // namespace vuvo
