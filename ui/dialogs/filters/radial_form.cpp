/*
 * Blurs a layer outward from a centre that the user picks on a thumbnail. Initialize fits the
 * thumbnail into the panel and fixes its position and scale; Pick turns panel points into layer
 * pixels with those values, and the preview turns them back. The centre is therefore held in layer
 * pixels throughout, and RunFilter can use it unchanged. Initialize has to run before a pick or a
 * redraw means anything, since both depend on the thumbnail it prepares.
 */
#include "ui/dialogs/filters/radial_form.h"

#include <cmath>

#include "algorithms/blur/motion_blur.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/selection/select.h"
#include "tiles/disc/circle_fill_plain.h"
#include "tiles/draw/line_draw.h"
#include "tiles/tile/tile_blit.h"
#include "toolkit/button.h"
#include "toolkit/control_rows.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/trackbar.h"
#include "ui/main/child_form.h"
#include "ui/main/windows.h"
#include "ui/ui_helpers.h"

namespace vuvo {

TFormFilterRadial* FormFilterRadial = nullptr;

namespace {

constexpr TBpp32 kRadialChecker{0xFFE8E8E8u};

// A blurred copy of the thumbnail drawn over the preview at (x, y).
template <class TTile, class TPixel, class TPlain>
void RadialDrawBlurred(CImage32& preview, const TPlain& thumb, int x, int y, double strength, int cx, int cy) {
    // The thumbnail is copied into a tiled image because RadialBlur is given one here, and so the
    // stored thumbnail stays sharp for the next redraw. It sits at 0, 0 of that image, so cx and
    // cy count from the thumbnail's corner; the offset x, y enters only at the final blit.
    TTile work;
    work.Resize(thumb.width, thumb.height);
    CBltInfo<TPixel> copy;
    copy.operation = kBltCopy;
    BltT(&copy, &work, 0, 0, &thumb, 0, 0, thumb.width, thumb.height);
    CFilterInfo info;
    info.area = NRECT(0, 0, preview.width, preview.height);
    RadialBlur(&info, work, strength, cx, cy, 0);
    CBltInfo<TBpp32> over;
    over.operation = kBltNormal;
    BltP(&over, &preview, x, y, &work, 0, 0, thumb.width, thumb.height);
}

}  // namespace

// The result is in layer pixels and may lie outside the layer. For a canvas 800 wide and a layer
// offset by -50, x is 400 + 50 = 450. Without a layer the offset counts as 0.
void FilterRadialCentre(const CDidudEngine& doc, int* x, int* y) {
    const CDidudLayer* layer = doc.ActiveLayer();
    const int ox = layer ? layer->ofsx : 0, oy = layer ? layer->ofsy : 0;
    const CDidudSelect* select = doc.ActiveSelect();
    if (select && select->mask.HasAnyTile()) {
        const NRECT r = select->mask.AllocatedRectDetail();
        *x = r.x + r.w / 2 - ox;
        *y = r.y + r.h / 2 - oy;
        return;
    }
    // The canvas middle is a canvas point: in the layer's pixels it lies off by the layer's offset.
    *x = doc.width / 2 - ox;
    *y = doc.height / 2 - oy;
}

TFormFilterRadial::TFormFilterRadial(TComponent* owner) : TFormFilter(owner, u"FormFilterRadial") {
    using K = TControlKind;
    DesignForm(*this, {u"FormFilterRadial", u"放射状ぼかし", 330, 210});
    BuildControls(*this, {
        {K::PaintBox, u"PaintBox", {}, {12, 12, 150, 150}, {}, Into(PaintBox)},
        {K::Label, u"LabelStrength", {}, {172, 14, 60, 18}, u"強さ", Into(LabelStrength)},
        {K::Label, u"LabelStrengthValue", {}, {280, 14, 40, 18}, u"25", Into(LabelStrengthValue)},
        {K::TrackBar, u"TrackBarStrength", {}, {168, 36, 150, 30}, {}, Into(TrackBarStrength),
         {.min = 1, .max = 256, .position = 25, .step = 32}},
    });
    BuildButtons(168, 172);
    PaintBox->OnPaint = [this](TObject*) { UpdateView(); };
    PaintBox->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        if (button == mbLeft) Pick(x, y);
    };
    // Holding the left button moves the centre continuously, with a new blur at each move.
    PaintBox->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) {
        if (shift.Contains(ssLeft)) Pick(x, y);
    };
    TrackBarStrength->OnChange = [this](TObject*) {
        LabelStrengthValue->SetCaption(UiNumber(TrackBarStrength->Position()));
        UpdateView();
    };
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
}

TFormFilterRadial::~TFormFilterRadial() = default;

void TFormFilterRadial::Initialize(TMDIChild& child) {
    CDidudEngine& doc = *child.Engine();
    FilterRadialCentre(doc, &centreX_, &centreY_);
    CDidudLayer* layer = doc.ActiveLayer();
    // The type -1 matches no layer kind, so the preview then shows just the checkerboard and the
    // marker.
    layerType_ = layer ? layer->type : -1;
    // Sizes of at least 1 keep the division for scale_ below from dividing by zero.
    const int lw = layer ? std::max(layer->Width(), 1) : 1, lh = layer ? std::max(layer->Height(), 1) : 1;
    NRECT fit;
    FitRect(preview_.width, preview_.height, lw, lh, &fit);
    // A very long, thin layer can round to 0 pixels on its short side. Keeping both sides at 1 or
    // more gives the thumbnails a real size and scale_ a value above 0, which Pick needs for its 1
    // / scale_.
    fit.w = std::max(fit.w, 1);
    fit.h = std::max(fit.h, 1);
    thumb32_.Resize(fit.w, fit.h);
    thumb8_.Resize(fit.w, fit.h);
    // Both thumbnails are cleared before the layer draws into them, so no pixels from an earlier
    // opening can remain.
    thumb32_.Fill(TBpp32{0});
    thumb8_.Fill(TBpp8{0});
    if (layer) layer->UpdateThumb(&thumb32_, &thumb8_);
    // Centres the thumbnail in the panel. If a 600 x 300 layer is fitted as 150 x 75, thumbX_ is
    // 75 - 75 = 0, thumbY_ is 75 - 37 = 38 and scale_ is 0.25.
    thumbX_ = preview_.width / 2 - fit.w / 2;
    thumbY_ = preview_.height / 2 - fit.h / 2;
    scale_ = static_cast<double>(fit.w) / lw;
    UpdateView();
}

void TFormFilterRadial::Pick(int x, int y) {
    // Undoes the thumbnail's placement and scale. With thumbY_ 38 and scale_ 0.25, a click at y 58
    // gives 20 * 4 = 80 in the layer. Nothing is clamped, so a click beside the thumbnail sets a
    // centre outside the layer.
    centreX_ = static_cast<int>(std::trunc((x - thumbX_) * (1 / scale_)));
    centreY_ = static_cast<int>(std::trunc((y - thumbY_) * (1 / scale_)));
    UpdateView();
}

void FilterRadialThumbPreview(CImage32& preview, int layerType, const CImage32& thumb32, const CImage8& thumb8, int x,
                              int y, double scale, double strength, int centreX, int centreY) {
    preview.FillChecker(TBpp32{0xFFFFFFFFu}, kRadialChecker, 5);
    const int cx = static_cast<int>(std::trunc(centreX * scale)), cy = static_cast<int>(std::trunc(centreY * scale));
    // The strength shrinks with the picture, so the blur looks in proportion: 100 at scale 0.25
    // becomes 25.
    const double s = strength * scale;
    if (layerType == kLayer32) RadialDrawBlurred<CImageTile32, TBpp32>(preview, thumb32, x, y, s, cx, cy);
    if (layerType == kLayer8) RadialDrawBlurred<CImageTile8, TBpp8>(preview, thumb8, x, y, s, cx, cy);
    // The marker: a white ring between black edges.
    for (const auto& [r, c] : {std::pair{8.5, 0xFF000000u}, {7.0, 0xFFFFFFFFu}, {4.0, 0xFF000000u}}) {
        // The discs go from large to small, each covering the middle of the one before. White
        // stays visible between radii 4 and 7; the reverse order would leave only the big black
        // disc.
        CCircleInfo<TBpp32> disc;
        disc.color = TBpp32{c};
        FillCircleAA(&preview, cx + x, cy + y, r, &disc);
    }
}

void TFormFilterRadial::UpdateView() {
    if (ActiveDocument() == nullptr) return;
    FilterRadialThumbPreview(preview_, layerType_, thumb32_, thumb8_, thumbX_, thumbY_, scale_,
                             TrackBarStrength->Position(), centreX_, centreY_);
    PaintBox->Surface().Blt(0, 0, &preview_);
    PaintBox->Invalidate();
}

void TFormFilterRadial::RunFilter(const CFilterInfo& info, const TFilterTarget& target) {
    const double strength = TrackBarStrength->Position();
    // The layer is blurred at full size, so the strength and centre go in without the thumbnail's
    // scale.
    if (target.image32) RadialBlur(&info, *target.image32, strength, centreX_, centreY_, 0);
    if (target.image8) RadialBlur(&info, *target.image8, strength, centreX_, centreY_, 0);
}

}  // namespace vuvo
