// TFormFilterNoise: noise on a 32-bit colour, 8-bit or 1-bit layer. It previews in a 150 x 150 panel of its
// own, which a drag pans (showing the raw pixels until the release); the canvas keeps the layer as it is.
// Each opening seeds the noise once, so the panel and OK draw the same pattern, and centres the panel on
// the selection or the layer's first painted tile. On a 32-bit layer no empty tile gains noise.
#pragma once

#include "core/image/image_view.h"
#include "ui/dialogs/filters/filter_form.h"

namespace vuvo {

class CDidudEngine;
class CDidudLayer;
class TComboBox;
class TLabel;
class TPaintBox;
class TTrackBar;

// The point of the layer the panel opens on, in its own pixels: the middle of the selection's exact bounds
// less the layer's offset, or the centre of its first allocated tile.
void FilterNoiseCentre(const CDidudEngine& doc, int* x, int* y);

// The panel over the checkerboard: the layer's pixels under it (its origin at pan x, y), with the noise
// when full, and the border.
void FilterNoisePanel(CImage32& preview, CDidudLayer* layer, int panX, int panY, bool full, double amount, int mode);

class TFormFilterNoise : public TFormFilter {
public:
    explicit TFormFilterNoise(TComponent* owner);
    ~TFormFilterNoise() override;

    void Initialize(TMDIChild& child);
    // The panel: the raw pixels under it (quick), or with the noise (full).
    void UpdateView(bool full);
    int PanX() const { return panX_; }
    int PanY() const { return panY_; }
    const CImageViewWin32& Preview() const { return preview_; }

    TLabel* LabelStrength = nullptr;
    TTrackBar* TrackBar = nullptr;
    TLabel* LabelValue = nullptr;
    TComboBox* ComboBox = nullptr;
    TPaintBox* PaintBox = nullptr;

protected:
    void ResetOnOpen(TMDIChild& child, int) override { Initialize(child); }
    void RunFilter(const CFilterInfo& info, const TFilterTarget& target) override;

private:
    int panX_ = 10, panY_ = 10;
    int mouseX_ = 0, mouseY_ = 0;
    CImageViewWin32 preview_{150, 150};
};

extern TFormFilterNoise* FormFilterNoise;

}  // namespace vuvo
