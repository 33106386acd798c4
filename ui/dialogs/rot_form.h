// TFormRot: the angle a layer is turned by, typed in degrees or set by dragging on a preview of the layer.
// The caller hands in the layer's thumbnail fitted into the preview box; the dialog turns only that.
#pragma once

#include <optional>
#include <string>

#include "core/image/image32.h"
#include "toolkit/form.h"
#include "ui/main/document/document_dialogs.h"

namespace vuvo {

class TBitBtn;
class TCheckBox;
class TEdit;
class TLabel;
class TPaintBox;
class TStatusBar;

inline constexpr int kRotPreviewSize = 300;

// The angle of typed degrees (radians, counter-clockwise positive); none when the text is no number.
std::optional<double> RotAngleFromText(const std::u16string& degrees, bool clockwise);
// The degrees the edit shows for an angle, one decimal, in the sense of the clockwise box.
std::u16string RotDegreesText(double angle, bool clockwise);
// The angle after the pointer moved from (x0, y0) to (x1, y1) about the centre (y downwards): the picture
// turns with the pointer.
double RotDragAngle(double angle, int cx, int cy, int x0, int y0, int x1, int y1);
// The preview: a checkerboard of 16-pixel cells with the source turned about its centre over it.
void RotDrawPreview(CImage32& preview, const CImage32& source, double angle, bool smooth);

class TFormRot : public TForm, public IRotateDialog {
public:
    explicit TFormRot(TComponent* owner);
    ~TFormRot() override;

    int PreviewBoxSize() const override { return kRotPreviewSize; }
    // Starts at 0 degrees; the two boxes as left the time before.
    bool Ask(const CImage32& preview, TRotateChoice* choice) override;

    double Angle() const { return angle_; }

    TLabel* LabelRot = nullptr;
    TEdit* EditDeg = nullptr;
    TLabel* LabelDeg = nullptr;
    TCheckBox* CheckBoxClock = nullptr;
    TCheckBox* CheckBoxAA = nullptr;
    TPaintBox* PaintBox = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
    TStatusBar* StatusBar = nullptr;

private:
    void UpdateRad();
    void PaintBoxMouseMove(TShiftState shift, int x, int y);
    void UpdateView();

    double angle_ = 0.0;
    CImage32 source_;
    int lastX_ = 0;
    int lastY_ = 0;
};

extern TFormRot* FormRot;

}  // namespace vuvo
