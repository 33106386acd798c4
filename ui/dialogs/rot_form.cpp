/*
 * Lets the user choose a rotation angle by typing degrees or by dragging on a preview, and hands
 * it back in radians. The angle_ member is the single result both ways feed: typing parses the
 * edit into it, while dragging changes it and rewrites the edit. Either way UpdateView then
 * redraws the preview from source_, the copy that Ask takes before showing the dialog. The free
 * functions do the conversions and drawing without touching the form.
 */
#include "ui/dialogs/rot_form.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/image/image_view.h"
#include "core/pixel/pixel.h"
#include "core/text/text_encoding.h"
#include "tiles/transform/rot_blit.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/statusbar.h"
#include "ui/dialogs/new_form.h"

namespace vuvo {

// The constructor does not set this, so whoever creates the form assigns it.
TFormRot* FormRot = nullptr;

namespace {

using K = TControlKind;

}  // namespace

// With the clockwise box ticked the sign flips: "90" gives about -1.571, and +1.571 without it.
std::optional<double> RotAngleFromText(const std::u16string& degrees, bool clockwise) {
    const std::optional<double> d = NewFormNumber(degrees);
    if (!d) return std::nullopt;
    const double angle = *d / 360.0 * 2.0 * std::numbers::pi;
    return clockwise ? -angle : angle;
}

std::u16string RotDegreesText(double angle, bool clockwise) {
    char text[64];
    const double degrees = (clockwise ? -angle : angle) / std::numbers::pi * 180.0;
    // Negating a zero angle gives -0.0, which would print as "-0.0"; it equals 0.0, so the test
    // swaps in a plain zero.
    std::snprintf(text, sizeof text, "%.1f", degrees == 0.0 ? 0.0 : degrees);
    return utf8_to_unicode(text);
}

double RotDragAngle(double angle, int cx, int cy, int x0, int y0, int x1, int y1) {
    const double a0 = Atan3(y0 - cy, x0 - cx), a1 = Atan3(y1 - cy, x1 - cx);
    // Just the change in bearing counts, so the picture does not jump to the pointer when grabbed.
    // It is subtracted because y grows downwards while the angle counts counter-clockwise.
    return angle - (a1 - a0);
}

void RotDrawPreview(CImage32& preview, const CImage32& source, double angle, bool smooth) {
    for (int y = 0; y < preview.height; ++y) {
        for (int x = 0; x < preview.width; ++x) {
            preview.PixelSetNC(x, y, TBpp32{((x / 16 + y / 16) & 1) ? 0xFFE0E0E0u : 0xFFF0F0F0u});
        }
    }
    // With no picture the checkerboard stands alone.
    if (source.width < 1 || source.height < 1) return;
    // Filtering is skipped at exactly 0, where there is no turn to smooth.
    BltRotSlow(&preview, &source, angle, 1.0, smooth && angle != 0.0, nullptr, 0, 0, preview.width, preview.height,
               source.width / 2, source.height / 2, nullptr);
}

TFormRot::TFormRot(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormRot", u"Specifying a rotation angle", 316, 400});
    BuildControls(*this, {
        {K::Label, u"LabelRot", {}, {8, 12, 50, 18}, u"Angle", Into(LabelRot)},
        {K::Edit, u"EditDeg", {}, {60, 10, 70, 22}, u"0", Into(EditDeg)},
        {K::Label, u"LabelDeg", {}, {136, 12, 30, 18}, u"deg", Into(LabelDeg)},
        {K::CheckBox, u"CheckBoxClock", {}, {176, 12, 130, 20}, u"Clockwise", Into(CheckBoxClock), {.flags = rfChecked}},
        {K::CheckBox, u"CheckBoxAA", {}, {176, 34, 130, 20}, u"Filtering", Into(CheckBoxAA), {.flags = rfChecked}},
        {K::PaintBox, u"PaintBox", {}, {8, 60, kRotPreviewSize, kRotPreviewSize}, {}, Into(PaintBox)},
        {K::BitBtn, u"BitBtnOk", {}, {150, 366, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {232, 366, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    EditDeg->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { UpdateRad(); };
    CheckBoxClock->OnClick = [this](TObject*) { UpdateRad(); };
    CheckBoxAA->OnClick = [this](TObject*) { UpdateView(); };
    PaintBox->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) { PaintBoxMouseMove(shift, x, y); };
    // Records where the drag starts, so the first move is measured from the press.
    PaintBox->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        lastX_ = x;
        lastY_ = y;
    };
    PaintBox->OnPaint = [this](TObject*) { UpdateView(); };
    OnActivate = [this](TObject*) {
        EditDeg->SetFocus();
        EditDeg->SelectAll();
    };
}

TFormRot::~TFormRot() = default;

// Copies the picture, so redraws do not depend on the caller's image. The choice is written on OK
// alone.
bool TFormRot::Ask(const CImage32& preview, TRotateChoice* choice) {
    source_.Resize(preview.width, preview.height);
    source_.Copy(preview);
    angle_ = 0.0;
    EditDeg->SetText(u"0");
    UpdateView();
    if (ShowModal() != mrOk) return false;
    choice->angle = angle_;
    choice->highQuality = CheckBoxAA->Checked();
    return true;
}

void TFormRot::UpdateRad() {
    // Text that does not parse, such as a half-typed number, keeps the last angle.
    if (const std::optional<double> angle = RotAngleFromText(EditDeg->Text(), CheckBoxClock->Checked())) angle_ = *angle;
    UpdateView();
}

void TFormRot::PaintBoxMouseMove(TShiftState shift, int x, int y) {
    if (shift.Contains(ssLeft)) {
        angle_ = RotDragAngle(angle_, PaintBox->Width() / 2, PaintBox->Height() / 2, lastX_, lastY_, x, y);
        // The edit shows one decimal while angle_ keeps full precision, and OK returns angle_.
        // Clicking the clockwise box afterwards reads the rounded text again.
        EditDeg->SetText(RotDegreesText(angle_, CheckBoxClock->Checked()));
        UpdateView();
    }
    // Updated without a button held as well, so each drag step covers just the latest movement.
    lastX_ = x;
    lastY_ = y;
}

void TFormRot::UpdateView() {
    RotDrawPreview(PaintBox->Surface(), source_, angle_, CheckBoxAA->Checked());
    PaintBox->Invalidate();
}

}  // namespace vuvo
