// TFormFilterRadial: a blur radiating from a centre, on a 32-bit colour or 8-bit layer. The centre starts at
// the middle of the canvas, or of the selection, in the layer's own pixels, and is moved by a click in a
// thumbnail of the layer that shows the blur at the thumbnail's scale; the canvas keeps the layer as it
// is until OK. The strength is kept from one opening to the next.
#pragma once

#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/image/image_view.h"
#include "ui/dialogs/filters/filter_form.h"

namespace vuvo {

class CDidudEngine;
class TLabel;
class TPaintBox;
class TTrackBar;

// The opening centre in the active layer's pixels: the middle of the selection's exact bounds when a
// selection holds a tile, else the middle of the canvas, moved by minus the layer's offset either way.
void FilterRadialCentre(const CDidudEngine& doc, int* x, int* y);

// The thumbnail preview over the checkerboard: the thumbnail of the layer's kind blurred from the centre
// (in layer pixels) at the thumbnail's scale, placed at (x, y), and the centre's marker.
void FilterRadialThumbPreview(CImage32& preview, int layerType, const CImage32& thumb32, const CImage8& thumb8, int x,
                              int y, double scale, double strength, int centreX, int centreY);

class TFormFilterRadial : public TFormFilter {
public:
    explicit TFormFilterRadial(TComponent* owner);
    ~TFormFilterRadial() override;

    void Initialize(TMDIChild& child);
    void UpdateView();
    int CentreX() const { return centreX_; }
    int CentreY() const { return centreY_; }
    double ThumbScale() const { return scale_; }
    int ThumbX() const { return thumbX_; }
    int ThumbY() const { return thumbY_; }
    const CImageViewWin32& Preview() const { return preview_; }

    TLabel* LabelStrength = nullptr;
    TTrackBar* TrackBarStrength = nullptr;
    TLabel* LabelStrengthValue = nullptr;
    TPaintBox* PaintBox = nullptr;

protected:
    void ResetOnOpen(TMDIChild& child, int) override { Initialize(child); }
    void RunFilter(const CFilterInfo& info, const TFilterTarget& target) override;

private:
    void Pick(int x, int y);
    int centreX_ = 0, centreY_ = 0;
    CImage32 thumb32_;
    CImage8 thumb8_;
    int thumbX_ = 0, thumbY_ = 0;
    double scale_ = 1.0;
    int layerType_ = -1;
    CImageViewWin32 preview_{150, 150};
};

extern TFormFilterRadial* FormFilterRadial;

}  // namespace vuvo
