/*
 * Blurs a layer along a direction picked on a dial, over a length set by a slider. Besides the
 * canvas preview, the dialog has a small panel that shows the layer at full scale and can be
 * dragged. Mouse and slider handlers change the pan, the angle or the strength and redraw the
 * panel at once, unblurred during a drag and blurred on release. Angle and strength changes also
 * note the time, and the timer later uses it to decide on a canvas preview. Initialize needs a
 * child with an engine and sets the starting pan.
 */
#include "ui/dialogs/filters/motion_form.h"

#include <algorithm>
#include <cmath>

#include "algorithms/blur/motion_blur.h"
#include "core/pixel/pixel.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "platform/clock.h"
#include "platform/wait_cursor.h"
#include "tiles/disc/circle_fill_plain.h"
#include "tiles/draw/line_draw.h"
#include "tiles/tile/tile_blit.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/control_rows.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/timer.h"
#include "toolkit/trackbar.h"
#include "toolkit/types.h"
#include "ui/dialogs/filters/noise_form.h"
#include "ui/main/child_form.h"
#include "ui/main/windows.h"
#include "ui/ui_helpers.h"

namespace vuvo {

TFormFilterMotion* FormFilterMotion = nullptr;

namespace {

// One-pixel black lines at half opacity along the image's border.
void MotionFrame(CImage32& image) {
    // The floor of 1 keeps the far edge apart from the near one even for an image one pixel wide
    // or high.
    const int r = std::max(image.width - 1, 1), b = std::max(image.height - 1, 1);
    const TBpp32 black{0xFF000000u};
    DrawLine(&image, 0, 0, r, 0, black, 128);
    DrawLine(&image, 0, b, r, b, black, 128);
    // The upright lines leave out the top and bottom rows, which the first two lines already
    // cover; at half opacity a corner drawn twice would come out darker.
    DrawLine(&image, 0, 1, 0, b - 1, black, 128);
    DrawLine(&image, r, 1, r, b - 1, black, 128);
}

// The layer under the panel (its origin at px, py), blurred when asked, drawn over the panel.
template <class TTile, class TPixel>
void MotionDrawPanel(CImage32& preview, TTile& layerImage, int px, int py, bool blurred, double length, double angle) {
    CBltInfo<TBpp32> over;
    over.operation = kBltNormal;
    over.color = TBpp32{0xFF000000u};
    // Clips the layer to the panel. With a panel 150 wide, a layer 100 wide and px = -30, x0 is 30
    // and w is min(100, 180) - 30 = 70, drawn from panel column 0. With px = 20, x0 is 0 and all
    // 100 columns land from column 20 on.
    const int x0 = std::max(0, -px), y0 = std::max(0, -py);
    const int w = std::min(layerImage.width, preview.width - px) - x0;
    const int h = std::min(layerImage.height, preview.height - py) - y0;
    // The layer has been dragged wholly out of the panel, or is empty, and the background stays
    // bare.
    if (w <= 0 || h <= 0) return;
    if (!blurred) {
        BltP(&over, &preview, x0 + px, y0 + py, &layerImage, x0, y0, w, h);
        return;
    }
    // The blur works on panel-sized images, so its cost depends on the panel and not on the layer.
    // Layer pixels outside the panel are not copied and do not enter the blur at its edges.
    TTile source, blurredImage;
    source.Resize(preview.width, preview.height);
    blurredImage.Resize(preview.width, preview.height);
    CBltInfo<TPixel> copy;
    copy.operation = kBltCopy;
    // The part is placed where it would be drawn unblurred, so the blurred image can later be laid
    // over the panel at 0, 0 without an offset.
    BltTT(&copy, &source, x0 + px, y0 + py, &layerImage, x0, y0, w, h);
    CFilterInfo info;
    info.area = NRECT(0, 0, preview.width, preview.height);
    MotionBlur(&info, source, blurredImage, length, angle);
    BltP(&over, &preview, 0, 0, &blurredImage, 0, 0, preview.width, preview.height);
}

}  // namespace

void FilterMotionPanel(CImage32& preview, CDidudLayer* layer, int panX, int panY, bool blurred, double length,
                       double angle) {
    // The order matters: the checker shows through transparent pixels of the layer, and the frame
    // goes on last so the layer cannot cover it. A null layer or one of another kind leaves just
    // checker and frame.
    preview.FillChecker(TBpp32{0xFFFFFFFFu}, TBpp32{0xFFE8E8E8u}, 5);
    if (layer && layer->type == kLayer32)
        MotionDrawPanel<CImageTile32, TBpp32>(preview, layer->image32, panX, panY, blurred, length, angle);
    if (layer && layer->type == kLayer8)
        MotionDrawPanel<CImageTile8, TBpp8>(preview, layer->image8, panX, panY, blurred, length, angle);
    MotionFrame(preview);
}

// The angle is that of the offset from the dial's centre, with y growing downwards as in DrawDial.
// On a 64 by 64 dial the point (48, 32) is 16 to the right and 0 down.
double FilterMotionAngle(int x, int y, int w, int h) { return Atan3(y - h / 2, x - w / 2); }

TFormFilterMotion::TFormFilterMotion(TComponent* owner) : TFormFilter(owner, u"FormFilterMotion") {
    using K = TControlKind;
    DesignForm(*this, {u"FormFilterMotion", u"移動ぼかし", 340, 210});
    BuildControls(*this, {
        {K::PaintBox, u"PaintBox", {}, {12, 12, 150, 150}, {}, Into(PaintBox)},
        {K::Label, u"LabelDir", {}, {172, 14, 60, 18}, u"方向", Into(LabelDir)},
        {K::PaintBox, u"PaintBoxDir", {}, {240, 12, 64, 64}, {}, Into(PaintBoxDir)},
        {K::Label, u"LabelStrength", {}, {172, 86, 60, 18}, u"強さ", Into(LabelStrength)},
        {K::Label, u"LabelStrengthValue", {}, {290, 86, 40, 18}, u"4", Into(LabelStrengthValue)},
        {K::TrackBar, u"TrackBarStrength", {}, {168, 106, 160, 30}, {}, Into(TrackBarStrength),
         {.min = 1, .max = 128, .position = 4, .step = 16}},
        {K::CheckBox, u"CheckBoxPreview", {}, {172, 144, 100, 18}, u"プレビュー", Into(CheckBoxPreview)},
    });
    BuildButtons(168, 172);
    Timer = new TTimer(this);
    Timer->SetName(u"Timer");
    Timer->SetInterval(100);
    Timer->OnTimer = [this](TObject*) { TimerTimer(); };
    Timer->SetEnabled(true);
    PaintBox->SetCursor(crHandPoint);
    PaintBox->OnPaint = [this](TObject*) { UpdateView(true); };
    PaintBox->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        // Gives the first move of a drag its starting point; the pan then grows by the distance
        // between successive events.
        mouseX_ = x;
        mouseY_ = y;
    };
    PaintBox->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) {
        if (shift.Contains(ssLeft)) {
            panX_ += x - mouseX_;
            panY_ += y - mouseY_;
            // The blur is left out while dragging so the panel can follow the pointer; the release
            // handler draws it blurred.
            UpdateView(false);
        }
        mouseX_ = x;
        mouseY_ = y;
    };
    PaintBox->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { UpdateView(true); };
    const auto aim = [this](int x, int y) {
        // Each step of the drag restarts the wait, so the canvas is not previewed until the dial
        // has rested.
        lastChange_ = NTick();
        angle_ = FilterMotionAngle(x, y, PaintBoxDir->Width(), PaintBoxDir->Height());
        UpdateView(false);
    };
    PaintBoxDir->OnMouseDown = [aim](TObject*, TMouseButton button, TShiftState, int x, int y) {
        if (button == mbLeft) aim(x, y);
    };
    PaintBoxDir->OnMouseMove = [aim](TObject*, TShiftState shift, int x, int y) {
        if (shift.Contains(ssLeft)) aim(x, y);
    };
    PaintBoxDir->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { UpdateView(true); };
    PaintBoxDir->OnPaint = [this](TObject*) { DrawDial(); };
    TrackBarStrength->OnChange = [this](TObject*) {
        lastChange_ = NTick();
        UpdateView(true);
    };
    OnShow = [this](TObject*) {
        // Each showing starts at angle 0 and strength 4. The previewed values are set to the same
        // pair, so the timer does not repeat the preview made here. The 4 in both lines must stay
        // equal.
        angle_ = 0;
        previewedAngle_ = 0;
        TrackBarStrength->SetPosition(4);
        previewedStrength_ = 4;
        if (CheckBoxPreview->Checked()) UpdateChild();
    };
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
}

TFormFilterMotion::~TFormFilterMotion() = default;

double TFormFilterMotion::Strength() const { return TrackBarStrength->Position(); }

// Pans the panel so that the point returned by FilterNoiseCentre falls in its middle. For a panel
// 150 wide and x = 400 the pan is 75 - 400 = -325, which puts layer column 400 at panel column 75.
void TFormFilterMotion::Initialize(TMDIChild& child) {
    int x = 0, y = 0;
    FilterNoiseCentre(*child.Engine(), &x, &y);
    panX_ = preview_.width / 2 - x;
    panY_ = preview_.height / 2 - y;
}

// Without a document the panel keeps its last picture. The strength is used unscaled because the
// panel shows layer pixels one to one, unlike RunFilter, which allows for the target's scale.
void TFormFilterMotion::UpdateView(bool blurred) {
    TMDIChild* child = ActiveDocument();
    if (child == nullptr || child->Engine() == nullptr) return;
    FilterMotionPanel(preview_, child->Engine()->ActiveLayer(), panX_, panY_, blurred, Strength(), angle_);
    PaintBox->Surface().Blt(0, 0, &preview_);
    PaintBox->Invalidate();
    DrawDial();
}

void TFormFilterMotion::DrawDial() {
    dial_.Fill(TBpp32{0xFFFFFFFFu});
    // The half pixel puts the centre in the middle of a pixel. A dial 64 wide gives r = 25.6, and
    // the disc is drawn one pixel larger than the line's reach.
    const double cx = dial_.width / 2 + 0.5, cy = dial_.height / 2 + 0.5, r = 0.8 * (dial_.width / 2);
    CCircleInfo<TBpp32> disc;
    disc.color = TBpp32{0xFFA0A0A0u};
    FillCircleAA(&dial_, cx, cy, r + 1, &disc);
    const double dx = r * std::cos(angle_), dy = r * std::sin(angle_);
    // The line runs through the centre to both sides, so opposite angles look the same on the
    // dial.
    DrawLineAA(&dial_, std::trunc(cx + dx), std::trunc(cy + dy), 255, std::trunc(cx - dx), std::trunc(cy - dy), 255,
               TBpp32{0xFF000000u});
    MotionFrame(dial_);
    PaintBoxDir->Surface().Blt(0, 0, &dial_);
    PaintBoxDir->Invalidate();
}

void TFormFilterMotion::TimerTimer() {
    if (!Visible()) return;
    // Set before the preview test, so the number follows the slider at the next tick even with the
    // Preview box unticked.
    LabelStrengthValue->SetCaption(UiNumber(TrackBarStrength->Position()));
    const bool changed = angle_ != previewedAngle_ || TrackBarStrength->Position() != previewedStrength_;
    // More than 500 ms: the same rest as the other timers.
    if (!FilterTimerDue(true, CheckBoxPreview->Checked(), NTick(), lastChange_, changed)) return;
    // Stores what is about to be previewed; later ticks compare against it and stay idle until the
    // angle or the strength differs.
    previewedAngle_ = angle_;
    previewedStrength_ = TrackBarStrength->Position();
    UpdateChild();
}

void TFormFilterMotion::UpdateChild() {
    const CWaitCursor wait;
    PreviewCanvas(FilterPreviewArea::ShownInSelection);
}

void TFormFilterMotion::RunFilter(const CFilterInfo& info, const TFilterTarget& target) {
    // The length shrinks with the target: strength 64 at scale 0.5 blurs over 32 pixels. The angle
    // needs no such change.
    const double length = Strength() * target.scale;
    if (target.image32) MotionBlur(&info, *target.image32, length, angle_);
    if (target.image8) MotionBlur(&info, *target.image8, length, angle_);
}

}  // namespace vuvo
