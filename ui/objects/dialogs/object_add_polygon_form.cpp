/*
 * Asks for a star-shaped polygon by diameter, inner ratio and number of points, and shows a live
 * preview of it. Changes to the ratio or the count lead to UpdateGearView, which reads the
 * controls through GetGear, draws into preview_ and copies that to the paint box. Ask stores the
 * colour, antialiasing and resolution before it draws and shows the form, then reads the result
 * through the same GetGear. The preview has a fixed size, so the typed diameter affects the result
 * but not the picture.
 */
#include "ui/objects/dialogs/object_add_polygon_form.h"

#include <algorithm>
#include <optional>

#include "core/image/image_view.h"
#include "core/text/text_encoding.h"
#include "tiles/geometry/shape.h"
#include "tiles/polygon/polygon.h"
#include "tiles/polygon/polygon_info.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/paintbox.h"
#include "toolkit/trackbar.h"
#include "toolkit/updown.h"
#include "ui/dialogs/new_form.h"

namespace vuvo {

TFormObjectAddPolygon* FormObjectAddPolygon = nullptr;

namespace {
using K = TControlKind;
}  // namespace

void DrawGearPreview(CImage32& image, double ratio, int corners, TBpp32 colour, bool antiAliased) {
    if (image.width != kGearPreviewSize || image.height != kGearPreviewSize)
        image.Resize(kGearPreviewSize, kGearPreviewSize);
    // Cells of 4 pixels alternate by the parity of their column and row: pixel (5, 2) is in column
    // 1, row 0 and turns grey, while (5, 6) is in column 1, row 1 and turns white.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.PixelSet(x, y, TBpp32{((x / 4) % 2) == ((y / 4) % 2) ? 0xFFFFFFFFu : 0xFFE8E8E8u});
    // UpdateGearView passes 0 when the count cannot be read, which leaves the bare checkerboard.
    if (corners < 1) return;
    CShape shape;
    // Centre 50 and radius 45 fit the 100 pixel preview with a margin of 5; they are literals and
    // must change along with kGearPreviewSize.
    shape.Gear(50, 50, 45, ratio, corners);
    CPolygonInfo info;
    info.antiAliased = antiAliased;
    // The alpha byte is forced to 255, so a colour of 0x00FF0000 is still drawn as solid red.
    FillPolygon(&image, shape.points, TBpp32{colour.c | 0xFF000000u}, 255, &info);
}

TFormObjectAddPolygon::TFormObjectAddPolygon(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormObjectAddPolygon", u"多角形", 300, 250});
    constexpr std::u16string_view kSheet = u"TabSheetGear";
    BuildControls(*this, {
        {K::PageControl, u"PageControl", {}, {8, 8, 284, 198}, {}, Into(PageControl)},
        {K::TabSheet, kSheet, u"PageControl", {}, u"ギア", Into(TabSheetGear)},
        {K::Label, u"LabelDia", kSheet, {8, 10, 50, 18}, u"直径", Into(LabelDia)},
        {K::Edit, u"EditR", kSheet, {60, 8, 60, 22}, u"100", Into(EditR)},
        {K::ComboBox, u"ComboBox", kSheet, {60, 34, 60, 22}, {}, Into(ComboBox),
         {.style = csDropDownList, .items = u"pixel\ncm\ninch", .itemIndex = 0}},
        {K::Label, u"LabelRound", kSheet, {8, 66, 50, 18}, u"丸み", Into(LabelRound)},
        {K::TrackBar, u"TrackBar", kSheet, {4, 84, 120, 28}, {}, Into(TrackBar),
         {.min = 1, .max = 100, .position = 50, .step = 10}},
        {K::Label, u"LabelPer", kSheet, {128, 88, 40, 18}, u"50%", Into(LabelPer)},
        {K::Label, u"LabelVertex", kSheet, {8, 122, 50, 18}, u"頂点", Into(LabelVertex)},
        {K::Edit, u"EditNum", kSheet, {60, 120, 44, 22}, u"5", Into(EditNum)},
        {K::UpDown, u"UpDown", kSheet, {104, 120, 16, 22}, {}, Into(UpDown),
         {.min = kGearMinCorners, .max = kGearMaxCorners, .position = 5, .associate = u"EditNum"}},
        {K::PaintBox, u"PaintBox", kSheet, {170, 8, kGearPreviewSize, kGearPreviewSize}, {}, Into(PaintBox)},
        {K::BitBtn, u"BitBtnOk", {}, {136, 214, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {217, 214, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
    });
    // A gear has a single length, so the manager gets no second edit or unit box.
    size_.Init(EditR, ComboBox, nullptr, nullptr);
    size_.SetX(0, 100.0, dpi_);
    preview_.Resize(kGearPreviewSize, kGearPreviewSize);
    TrackBar->OnChange = [this](TObject*) {
        UpdateGearView();
        LabelPer->SetCaption(utf8_to_unicode(std::to_string(TrackBar->Position())) + u"%");
    };
    EditNum->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { UpdateGearView(); };
    UpDown->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { UpdateGearView(); };
    UpDown->OnClick = [this](TObject*, TUDBtnType) { UpdateGearView(); };
    PaintBox->OnPaint = [this](TObject*) { UpdateGearView(); };
    EditR->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) {
        size_.OnWidthKeyUp(dpi_);
        UpdateGearView();
    };
    // A new unit needs no redraw, because the preview does not depend on the diameter.
    ComboBox->OnSelect = [this](TObject*) { size_.OnSelectUnitX(dpi_); };
}

TFormObjectAddPolygon::~TFormObjectAddPolygon() = default;

void TFormObjectAddPolygon::SetDpi(int dpi) {
    // A resolution below 1 would divide the diameter by zero; the last good one stays.
    if (dpi > 0) dpi_ = dpi;
    size_.SetDpi(dpi_);
}

// Turns the controls into the gear's numbers: a diameter of 100 pixels, the bar at 50 and a count
// of 5 give radius 50, ratio 0.5 and 5 corners. The bar's minimum of 1 keeps the ratio above 0.
bool TFormObjectAddPolygon::GetGear(double* radius, double* ratio, int* corners) const {
    *radius = size_.PixelWidth() * 0.5;
    *ratio = TrackBar->Position() / 100.0;
    // EditNum takes free text, so the count may be unreadable or outside the range of the up-down;
    // a typed 2 becomes 3 and 500 becomes 200.
    const std::optional<int> typed = NewFormInteger(EditNum->Text());
    if (!typed) return false;
    *corners = std::clamp(*typed, kGearMinCorners, kGearMaxCorners);
    return true;
}

void TFormObjectAddPolygon::UpdateGearView() {
    double radius = 0.0, ratio = 0.0;
    int corners = 0;
    if (!GetGear(&radius, &ratio, &corners)) corners = 0;
    DrawGearPreview(preview_, ratio, corners, colour_, antiAliased_);
    CImage32& surface = PaintBox->Surface();
    // The loops stop at the smaller of the two sizes, so a surface that differs from the preview
    // is not overrun.
    for (int y = 0; y < std::min(surface.height, preview_.height); ++y)
        for (int x = 0; x < std::min(surface.width, preview_.width); ++x) surface.PixelSet(x, y, preview_.PixelGet(x, y));
    PaintBox->Invalidate();
}

bool TFormObjectAddPolygon::Ask(const TGearRequest& request, TGearChoice* choice) {
    // An empty caption keeps the one the form already has.
    if (!request.caption.empty()) SetCaption(request.caption);
    colour_ = request.colour;
    antiAliased_ = request.antiAliased;
    SetDpi(request.dpi);
    UpdateGearView();
    if (ShowModal() != mrOk) return false;
    // OK with an unreadable count also returns false, but by then radius and ratio in *choice have
    // been overwritten.
    return GetGear(&choice->radius, &choice->ratio, &choice->corners);
}

}  // namespace vuvo
