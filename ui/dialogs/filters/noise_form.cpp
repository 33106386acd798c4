/*
 * Shows a noise preview in a small pannable panel and applies the same noise to the layer itself.
 * Input on the panel, slider or mode list ends in UpdateView, which takes the active layer from
 * the open document, has FilterNoisePanel compose the picture in preview_, and copies that to the
 * paint box. The pan is kept as the panel position of the layer's origin, so a layer pixel plus
 * the pan gives a panel pixel. RunFilter reads the same slider and list but works on the target's
 * own images.
 */
#include "ui/dialogs/filters/noise_form.h"

#include <algorithm>

#include "algorithms/effect/noise.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/selection/select.h"
#include "platform/clock.h"
#include "tiles/draw/line_draw.h"
#include "tiles/tile/tile_blit.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/trackbar.h"
#include "toolkit/types.h"
#include "ui/main/child_form.h"
#include "ui/main/commands/selection_commands.h"
#include "ui/main/windows.h"
#include "ui/ui_helpers.h"

namespace vuvo {

TFormFilterNoise* FormFilterNoise = nullptr;

namespace {

// The part of a w x h layer image under the panel, the image's origin at (px, py) of the panel.
NRECT NoiseUnderPanel(int w, int h, int px, int py, int pw, int ph) {
    // The result is in layer pixels. With w 400, a panel of 150 and px -30, x runs from 30 to
    // min(400, 180) = 180, so 150 pixels show. With px 200 the right end is at most -50, and the
    // clamp below turns the negative width into 0.
    const int x0 = std::max(0, -px), y0 = std::max(0, -py);
    const int x1 = std::min(w, pw - px), y1 = std::min(h, ph - py);
    return NRECT(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// The layer's pixels under the panel, with noise when asked, drawn over it (densities and bits in black).
template <class TTile, class TPixel, class TNoise>
void NoiseDrawPanel(CImage32& preview, TTile& layerImage, int px, int py, bool full, const TNoise& noise) {
    const NRECT r = NoiseUnderPanel(layerImage.width, layerImage.height, px, py, preview.width, preview.height);
    CBltInfo<TBpp32> over;
    over.operation = kBltNormal;
    over.color = TBpp32{0xFF000000u};
    // A layer panned wholly out of the panel leaves the checkerboard bare, and neither blit gets
    // an empty rectangle.
    if (r.w <= 0 || r.h <= 0) return;
    if (!full) {
        BltP(&over, &preview, r.x + px, r.y + py, &layerImage, r.x, r.y, r.w, r.h);
        return;
    }
    // The noise goes into a scratch image, so previewing never alters the layer. The scratch has
    // the panel's size and holds the pixels at their panel positions, which is why the noise area
    // starts at 0, 0 and the last blit needs no offset.
    TTile work;
    work.Resize(preview.width, preview.height);
    CBltInfo<TPixel> copy;
    copy.operation = kBltCopy;
    BltTT(&copy, &work, r.x + px, r.y + py, &layerImage, r.x, r.y, r.w, r.h);
    CFilterInfo info;
    info.area = NRECT(0, 0, preview.width, preview.height);
    noise(info, work);
    BltP(&over, &preview, 0, 0, &work, 0, 0, preview.width, preview.height);
}

}  // namespace

// The selection mask is in canvas coordinates, hence the subtraction of the layer's offset: a
// selection at x 100, 50 wide, over a layer offset by 20 gives 100 + 25 - 20 = 105. Without a
// layer there is no offset to subtract, so that case goes to the fallback too.
void FilterNoiseCentre(const CDidudEngine& doc, int* x, int* y) {
    const CDidudLayer* layer = doc.ActiveLayer();
    const CDidudSelect* select = doc.ActiveSelect();
    if (layer && select && select->mask.HasAnyTile()) {
        const NRECT r = select->mask.AllocatedRectDetail();
        *x = r.x + r.w / 2 - layer->ofsx;
        *y = r.y + r.h / 2 - layer->ofsy;
        return;
    }
    GetTopLeftPos(layer, x, y);
}

TFormFilterNoise::TFormFilterNoise(TComponent* owner) : TFormFilter(owner, u"FormFilterNoise") {
    using K = TControlKind;
    DesignForm(*this, {u"FormFilterNoise", u"ノイズ", 330, 210});
    BuildControls(*this, {
        {K::PaintBox, u"PaintBox", {}, {12, 12, 150, 150}, {}, Into(PaintBox)},
        {K::Label, u"LabelStrength", {}, {172, 14, 60, 18}, u"強さ", Into(LabelStrength)},
        {K::Label, u"LabelValue", {}, {280, 14, 40, 18}, u"32", Into(LabelValue)},
        {K::TrackBar, u"TrackBar", {}, {168, 36, 150, 30}, {}, Into(TrackBar),
         {.min = 1, .max = 512, .position = 32, .step = 16}},
        {K::ComboBox, u"ComboBox", {}, {172, 76, 120, 22}, {}, Into(ComboBox),
         {.style = csDropDownList, .items = u"RGB\nグレースケール", .itemIndex = 0}},
    });
    BuildButtons(168, 172);
    PaintBox->SetCursor(crHandPoint);
    PaintBox->OnPaint = [this](TObject*) { UpdateView(true); };
    // A drag adds the step since the last mouse event to the pan. The stored position is refreshed
    // on moves without a button as well, so each step is measured from the latest event. Passing
    // false skips the noise while dragging.
    PaintBox->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) {
        if (shift.Contains(ssLeft)) {
            panX_ += x - mouseX_;
            panY_ += y - mouseY_;
            UpdateView(false);
        }
        mouseX_ = x;
        mouseY_ = y;
    };
    PaintBox->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        mouseX_ = x;
        mouseY_ = y;
    };
    // The release brings back the noise that the drag left out.
    PaintBox->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { UpdateView(true); };
    TrackBar->OnChange = [this](TObject*) {
        LabelValue->SetCaption(UiNumber(TrackBar->Position()));
        UpdateView(true);
    };
    ComboBox->OnSelect = [this](TObject*) { UpdateView(true); };
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
}

TFormFilterNoise::~TFormFilterNoise() = default;

void TFormFilterNoise::Initialize(TMDIChild& child) {
    // Seeding comes before the UpdateView at the end of this method, so the first picture already
    // uses the new seed. Seeding in UpdateView instead would start a new pattern at each repaint
    // or slider step.
    NoiseSeed(NTick());
    const CDidudEngine& doc = *child.Engine();
    const CDidudLayer* layer = doc.ActiveLayer();
    // Only the 32-bit call of Noise takes the mode, so the list is disabled for other layers.
    ComboBox->SetEnabled(layer && layer->type == kLayer32);
    int x = 0, y = 0;
    FilterNoiseCentre(doc, &x, &y);
    // Puts the chosen layer point in the middle of the panel: for x 105 the pan is 75 - 105 = -30,
    // and layer pixel 105 then falls on panel pixel 75.
    panX_ = preview_.width / 2 - x;
    panY_ = preview_.height / 2 - y;
    UpdateView(true);
}

void FilterNoisePanel(CImage32& preview, CDidudLayer* layer, int panX, int panY, bool full, double amount, int mode) {
    // The checkerboard covers the whole panel first, which wipes the previous picture. A missing
    // layer, or one of another type, ends up as checkerboard and border alone.
    preview.FillChecker(TBpp32{0xFFFFFFFFu}, TBpp32{0xFFE8E8E8u}, 5);
    if (layer && layer->type == kLayer32) {
        const auto noise = [&](const CFilterInfo& i, CImageTile32& w) { Noise(&i, w, amount, mode); };
        NoiseDrawPanel<CImageTile32, TBpp32>(preview, layer->image32, panX, panY, full, noise);
    } else if (layer && layer->type == kLayer8) {
        NoiseDrawPanel<CImageTile8, TBpp8>(preview, layer->image8, panX, panY, full,
                                           [&](const CFilterInfo& i, CImageTile8& w) { Noise(&i, w, amount); });
    } else if (layer && layer->type == kLayer1) {
        NoiseDrawPanel<CImageTile1, TBpp1>(preview, layer->image1, panX, panY, full,
                                           [&](const CFilterInfo& i, CImageTile1& w) { Noise(&i, w, amount); });
    }
    // The upright lines run from 1 to b - 1 because the horizontal ones already hold the corners,
    // so no corner is drawn twice.
    const int r = std::max(preview.width - 1, 1), b = std::max(preview.height - 1, 1);
    const TBpp32 black{0xFF000000u};
    DrawLine(&preview, 0, 0, r, 0, black, 128);
    DrawLine(&preview, 0, b, r, b, black, 128);
    DrawLine(&preview, 0, 1, 0, b - 1, black, 128);
    DrawLine(&preview, r, 1, r, b - 1, black, 128);
}

void TFormFilterNoise::UpdateView(bool full) {
    TMDIChild* child = ActiveDocument();
    // With no open document there is no layer to read, and the panel keeps its last picture.
    if (child == nullptr || child->Engine() == nullptr) return;
    FilterNoisePanel(preview_, child->Engine()->ActiveLayer(), panX_, panY_, full, TrackBar->Position(),
                     std::max(ComboBox->ItemIndex(), 0));
    PaintBox->Surface().Blt(0, 0, &preview_);
    PaintBox->Invalidate();
}

void TFormFilterNoise::RunFilter(const CFilterInfo& info, const TFilterTarget& target) {
    const double amount = TrackBar->Position();
    if (target.image32) {
        // Empty tiles stay empty: only the layer's painted cells within the area.
        CFilterInfo painted = info;
        const NRECT own = target.image32->AllocatedRect();
        // Narrows the copy, not the caller's info. An area at x 0, 100 wide, against allocated
        // tiles at x 64, 128 wide, leaves x 64 with a width of 36; with no overlap the noise is
        // skipped.
        painted.area.GetAnd(&info.area, &own);
        const int mode = std::max(ComboBox->ItemIndex(), 0);
        if (painted.area.w > 0 && painted.area.h > 0) Noise(&painted, *target.image32, amount, mode);
    }
    // The 8-bit and 1-bit images take the noise over the full given area, without the narrowing to
    // allocated tiles used above.
    if (target.image8) Noise(&info, *target.image8, amount);
    if (target.image1) Noise(&info, *target.image1, amount);
}

}  // namespace vuvo
