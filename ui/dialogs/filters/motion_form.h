// TFormFilterMotion: a blur along one direction, on a 32-bit colour or 8-bit layer. The direction comes
// from a dial, the strength from a slider; a 150 x 150 panel shows the layer at full size, pans with a drag
// (raw pixels until the release) and shows the blur otherwise. With "Preview" ticked the canvas previews
// too, from a 100 ms timer once the values have rested half a second. Each showing starts at direction 0
// and strength 4.
#pragma once

#include <cstdint>

#include "core/image/image_view.h"
#include "ui/dialogs/filters/filter_form.h"

namespace vuvo {

class CDidudLayer;
class TCheckBox;
class TLabel;
class TPaintBox;
class TTimer;
class TTrackBar;

// The dial's direction toward (x, y) of a w x h dial, in radians with y pointing down; 0 at the centre.
double FilterMotionAngle(int x, int y, int w, int h);

// The panel over the checkerboard: the layer's pixels under it (its origin at pan x, y), blurred when asked,
// and the border.
void FilterMotionPanel(CImage32& preview, CDidudLayer* layer, int panX, int panY, bool blurred, double length,
                       double angle);

class TFormFilterMotion : public TFormFilter {
public:
    explicit TFormFilterMotion(TComponent* owner);
    ~TFormFilterMotion() override;

    void Initialize(TMDIChild& child);
    void UpdateView(bool blurred);
    void UpdateChild();
    void TimerTimer();
    double Angle() const { return angle_; }
    double Strength() const;
    int PanX() const { return panX_; }
    int PanY() const { return panY_; }
    const CImageViewWin32& Preview() const { return preview_; }

    TLabel* LabelDir = nullptr;
    TPaintBox* PaintBoxDir = nullptr;
    TLabel* LabelStrength = nullptr;
    TTrackBar* TrackBarStrength = nullptr;
    TLabel* LabelStrengthValue = nullptr;
    TPaintBox* PaintBox = nullptr;
    TCheckBox* CheckBoxPreview = nullptr;
    TTimer* Timer = nullptr;

protected:
    void ResetOnOpen(TMDIChild& child, int) override { Initialize(child); }
    void RunFilter(const CFilterInfo& info, const TFilterTarget& target) override;

private:
    void DrawDial();
    double angle_ = 0;
    int panX_ = 10, panY_ = 10;
    int mouseX_ = 0, mouseY_ = 0;
    uint64_t lastChange_ = 0;
    double previewedAngle_ = 0;
    int previewedStrength_ = 4;
    CImageViewWin32 preview_{150, 150};
    CImageViewWin32 dial_{64, 64};
};

extern TFormFilterMotion* FormFilterMotion;

}  // namespace vuvo
