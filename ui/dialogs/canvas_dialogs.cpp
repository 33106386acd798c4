/*
 * Runs two modal dialogs that ask for a new size: one changes the canvas around the picture, the
 * other resamples the picture and may change its resolution. Both build the same size rows and
 * bind them to a size_ member, which converts between the typed units and pixels. Ask loads the
 * request, shows the dialog and fills the caller's choice only after OK. Key and unit events go
 * through size_ first, and linked proportions are then derived from the size at opening. The free
 * functions hold the geometry of the anchor grid and the preview.
 */
#include "ui/dialogs/canvas_dialogs.h"

#include <algorithm>
#include <cmath>

#include "core/image/image_view.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/statusbar.h"
#include "ui/dialogs/new_form.h"
#include "view/preview/view_preview.h"

namespace vuvo {

TFormCanvasSize* FormCanvasSize = nullptr;
TFormCanvasReso* FormCanvasReso = nullptr;

namespace {

using K = TControlKind;

// The position in this list is the combo boxes' item index, so pixel has to stay first to match
// kCanvasPixelUnit.
constexpr std::u16string_view kCanvasUnits = u"pixel\ncm\ninch\n%";
constexpr TBpp32 kCanvasRed{0xFFFF0000u};
constexpr int kCanvasPixelUnit = 0;  // the first unit of the combo boxes

// The outline of r with its far edges at x + w and y + h, clipped to the image.
void CanvasOutline(CImage32& image, const NRECT& r, TBpp32 colour, unsigned char alpha) {
    image.DrawXLine(r.x, r.x + r.w, r.y, colour, alpha);
    image.DrawXLine(r.x, r.x + r.w, r.y + r.h, colour, alpha);
    // The side lines leave out the corners, which the horizontal lines have already drawn; a
    // translucent colour would otherwise be blended there twice. With h = 1 the horizontal lines
    // are neighbours and no row lies between them.
    if (r.h > 1) {
        image.DrawYLine(r.x, r.y + 1, r.y + r.h - 1, colour, alpha);
        image.DrawYLine(r.x + r.w, r.y + 1, r.y + r.h - 1, colour, alpha);
    }
}

// The rows shared by both dialogs: the size edits with their units.
void CanvasSizeRows(TForm& form, TLabel*& labelWidth, TLabel*& labelHeight, TEdit*& editWidth, TEdit*& editHeight,
                    TComboBox*& unitX, TComboBox*& unitY) {
    // Fills the calling form's own control pointers through the references. The 512 in both edits
    // is only a starting text, since Ask sets the real size before the dialog shows.
    BuildControls(form, {
        {K::Label, u"LabelWidth", {}, {12, 14, 60, 18}, u"Width", Into(labelWidth)},
        {K::Edit, u"EditWidth", {}, {76, 12, 80, 22}, u"512", Into(editWidth)},
        {K::ComboBox, u"ComboBoxX", {}, {162, 12, 70, 22}, {}, Into(unitX),
         {.style = csDropDownList, .items = kCanvasUnits, .itemIndex = 0}},
        {K::Label, u"LabelHeight", {}, {12, 42, 60, 18}, u"Height", Into(labelHeight)},
        {K::Edit, u"EditHeight", {}, {76, 40, 80, 22}, u"512", Into(editHeight)},
        {K::ComboBox, u"ComboBoxY", {}, {162, 40, 70, 22}, {}, Into(unitY),
         {.style = csDropDownList, .items = kCanvasUnits, .itemIndex = 0}},
    });
}

}  // namespace

// Maps a click to one of nine anchors, numbered 0 to 8 row by row. In a box of 60 the cells are 20
// wide, so (45, 25) is column 2, row 1 and anchor 5. The clamp catches the leftover pixels when
// the side does not divide by three: in a box of 50, x = 49 gives 49 / 16 = 3 and is pulled back
// to 2.
int CanvasAnchorAt(int x, int y, int boxSide) {
    const int cell = std::max(1, boxSide / 3);
    const int column = std::clamp(x / cell, 0, 2), row = std::clamp(y / cell, 0, 2);
    return column + row * 3;
}

NRECT CanvasAnchorSquare(int anchor, int boxSide) {
    const int cell = boxSide / 3;
    // One less than the cell, because CanvasOutline draws the far edge at x + w. Anchor 5 in a box
    // of 60 gives (40, 20, 19, 19), which covers exactly 20 pixels each way.
    const int side = std::max(1, cell - 1);
    return NRECT((anchor % 3) * cell, (anchor / 3) * cell, side, side);
}

// Fits the canvas into the preview and centres it. The sizes are held at 1 or more, so neither the
// fit nor the scales divide by zero.
TCanvasThumbnail CanvasThumbnailPlace(int canvasWidth, int canvasHeight) {
    TCanvasThumbnail t;
    NRECT fit;
    FitRect(kCanvasPreviewWidth, kCanvasPreviewHeight, std::max(1, canvasWidth), std::max(1, canvasHeight), &fit);
    // A very long, thin canvas can shrink to nothing on its short side; it keeps one pixel so that
    // the thumbnail stays drawable.
    fit.w = std::max(1, fit.w);
    fit.h = std::max(1, fit.h);
    t.rect = NRECT(kCanvasPreviewWidth / 2 - fit.w / 2, kCanvasPreviewHeight / 2 - fit.h / 2, fit.w, fit.h);
    // Taken from the fitted size after rounding, one scale for each axis, so that frames drawn
    // later line up with the thumbnail's real edges.
    t.scaleX = static_cast<double>(fit.w) / std::max(1, canvasWidth);
    t.scaleY = static_cast<double>(fit.h) / std::max(1, canvasHeight);
    return t;
}

// Places the new canvas over the thumbnail; dx and dy are in canvas pixels and are cut toward zero
// after scaling. At scale 0.25 an offset of -30 moves the frame by -7.
NRECT CanvasNewFrame(const TCanvasThumbnail& t, int dx, int dy, double newWidth, double newHeight) {
    // Sizes far beyond the canvas bounds stay representable.
    const auto side = [](double pixels, double scale) {
        // Clamped while still a double, because casting a value outside the range of int is
        // undefined. The 1 taken off makes up for the outline's inclusive far edge: 400 pixels at
        // 0.25 give 100, stored as 99.
        return std::max(1, static_cast<int>(std::clamp(pixels * scale, -1e6, 1e6)) - 1);
    };
    return NRECT(t.rect.x + static_cast<int>(dx * t.scaleX), t.rect.y + static_cast<int>(dy * t.scaleY),
                 side(newWidth, t.scaleX), side(newHeight, t.scaleY));
}

// Gives the side that keeps the reference proportions. For an 800 by 600 reference, a typed width
// of 400 gives a height of 600 / 800 * 400 = 300. Without a positive other side there is no ratio,
// and the reference side comes back unchanged.
double CanvasAspectSide(double referenceThis, double referenceOther, double pixelsOther) {
    if (referenceOther <= 0.0) return referenceThis;
    return referenceThis / referenceOther * pixelsOther;
}

// Text that is not a number and values below 1, such as an edit that is empty or holds 0, give the
// default, so conversions do not divide by a zero resolution.
int CanvasResoDpi(const std::u16string& text) {
    const std::optional<int> v = NewFormInteger(text);
    return v && *v >= 1 ? *v : kCanvasDefaultDpi;
}

// ---- Canvas size ----

TFormCanvasSize::TFormCanvasSize(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormCanvasSize", u"Change Canvas Size", 380, 214});
    CanvasSizeRows(*this, LabelWidth, LabelHeight, EditWidth, EditHeight, ComboBoxX, ComboBoxY);
    BuildControls(*this, {
        {K::CheckBox, u"CheckBoxAspect", {}, {12, 70, 220, 20}, u"Constrain Proportions", Into(CheckBoxAspect)},
        {K::Label, u"LabelDatums", {}, {12, 104, 60, 18}, u"Position", Into(LabelDatums)},
        {K::PaintBox, u"PaintBox", {}, {76, 104, kCanvasAnchorBox, kCanvasAnchorBox}, {}, Into(PaintBox)},
        {K::PaintBox, u"PaintBox2", {}, {244, 12, kCanvasPreviewWidth, kCanvasPreviewHeight}, {}, Into(PaintBox2)},
        {K::BitBtn, u"BitBtnOk", {}, {212, 160, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {294, 160, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    // Must follow CanvasSizeRows, which creates the edits and combo boxes that size_ is bound to.
    size_.Init(EditWidth, ComboBoxX, EditHeight, ComboBoxY);
    EditWidth->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { EditWidthKeyUp(); };
    EditHeight->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { EditHeightKeyUp(); };
    EditWidth->OnChange = [this](TObject*) { UpdateView(); };
    EditHeight->OnChange = [this](TObject*) { UpdateView(); };
    ComboBoxX->OnSelect = [this](TObject*) { size_.OnSelectUnitX(dpi_); };
    ComboBoxY->OnSelect = [this](TObject*) { size_.OnSelectUnitY(dpi_); };
    PaintBox->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) { PaintBoxMouseDown(x, y); };
    PaintBox->OnPaint = [this](TObject*) { UpdateView(); };
    PaintBox2->OnPaint = [this](TObject*) { UpdateView(); };
    OnShow = [this](TObject*) { EditWidth->SetFocus(); };
    OnActivate = [this](TObject*) {
        EditWidth->SetFocus();
        EditWidth->SelectAll();
    };
}

TFormCanvasSize::~TFormCanvasSize() = default;

// Shows the dialog for one request and writes to choice only after OK. An empty caption keeps the
// title already shown, and the anchor is not reset, so the position picked last time is offered
// again.
bool TFormCanvasSize::Ask(const TCanvasRequest& request, TResizeChoice* choice) {
    if (!request.caption.empty()) SetCaption(request.caption);
    engine_ = request.engine;
    canvasWidth_ = std::max(1, request.width);
    canvasHeight_ = std::max(1, request.height);
    dpi_ = request.dpi > 0 ? request.dpi : kCanvasDefaultDpi;
    size_.Set(kCanvasPixelUnit, kCanvasPixelUnit, canvasWidth_, canvasHeight_, dpi_);
    // Comes before UpdateView, which draws from the thumbnail and placement prepared here.
    Initialize();
    UpdateView();
    const bool ok = ShowModal() == mrOk;
    engine_ = nullptr;  // the document may go before the next use
    if (!ok) return false;
    choice->width = size_.PixelWidth();
    choice->height = size_.PixelHeight();
    choice->anchor = anchor_;
    return true;
}

// Needs the canvas size already stored. Without a document, a plain white sheet stands in for the
// picture.
void TFormCanvasSize::Initialize() {
    place_ = CanvasThumbnailPlace(canvasWidth_, canvasHeight_);
    thumbnail_.Resize(place_.rect.w, place_.rect.h);
    if (engine_) {
        DrawThumbnail(engine_, &thumbnail_);
    } else {
        thumbnail_.Fill(TBpp32{0xFFFFFFFFu});
    }
}

void TFormCanvasSize::PaintBoxMouseDown(int x, int y) {
    anchor_ = CanvasAnchorAt(x, y, PaintBox->Width());
    UpdateView();
}

void TFormCanvasSize::EditWidthKeyUp() {
    // The typed width has to reach size_ first, because the linked height is computed from its
    // pixel width. The ratio uses the canvas size from the opening, so rounding does not build up
    // from key to key.
    size_.OnWidthKeyUp(dpi_);
    if (CheckBoxAspect->Checked())
        size_.SetY(CanvasAspectSide(canvasHeight_, canvasWidth_, size_.PixelWidth()), dpi_);
    UpdateView();
}

void TFormCanvasSize::EditHeightKeyUp() {
    size_.OnHeightKeyUp(dpi_);
    if (CheckBoxAspect->Checked())
        size_.SetX(CanvasAspectSide(canvasWidth_, canvasHeight_, size_.PixelHeight()), dpi_);
    UpdateView();
}

// Redraws both boxes from the current state: the anchor grid, then the thumbnail on grey with the
// new canvas outlined over it. The thumbnail must go first or it would cover the frame.
void TFormCanvasSize::UpdateView() {
    CImage32& picker = PaintBox->Surface();
    picker.Fill(TBpp32{0xFFFFFFFFu});
    CanvasOutline(picker, CanvasAnchorSquare(anchor_, picker.width), kCanvasRed, 128);

    CImage32& preview = PaintBox2->Surface();
    preview.Fill(TBpp32{0xFF808080u});
    const NRECT& t = place_.rect;
    for (int y = 0; y < thumbnail_.height; ++y) {
        const int py = t.y + y;
        // Rows and columns outside the preview are skipped here, before any pixel is set.
        if (py < 0 || py >= preview.height) continue;
        for (int x = 0; x < thumbnail_.width; ++x) {
            const int px = t.x + x;
            if (px >= 0 && px < preview.width) preview.PixelSetNC(px, py, thumbnail_.PixelGetNC(x, y));
        }
    }
    const double nw = size_.PixelWidth(), nh = size_.PixelHeight();
    // TrimOffset takes whole numbers, and a huge typed size could exceed an int. The limit of 1e9
    // fits within 32 bits; the frame itself still uses the unrounded sizes.
    const int iw = static_cast<int>(std::clamp(nw, -1e9, 1e9)), ih = static_cast<int>(std::clamp(nh, -1e9, 1e9));
    int dx = 0, dy = 0;
    if (engine_) {
        // The engine works out where the new canvas starts relative to the old one for the chosen
        // anchor. Without a document the offset stays 0.
        engine_->TrimOffset(iw, ih, anchor_, &dx, &dy);
    }
    CanvasOutline(preview, CanvasNewFrame(place_, dx, dy, nw, nh), kCanvasRed, 255);
    PaintBox->Invalidate();
    PaintBox2->Invalidate();
}

// ---- Resolution ----

TFormCanvasReso::TFormCanvasReso(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormCanvasReso", u"Change Image Size", 330, 160});
    CanvasSizeRows(*this, LabelWidth, LabelHeight, EditWidth, EditHeight, ComboBoxX, ComboBoxY);
    BuildControls(*this, {
        {K::Label, u"LabelReso", {}, {12, 70, 60, 18}, u"Resolution", Into(LabelReso)},
        {K::Edit, u"EditDpi", {}, {76, 68, 80, 22}, u"600", Into(EditDpi)},
        {K::Label, u"LabelDpi", {}, {162, 70, 40, 18}, u"dpi", Into(LabelDpi)},
        {K::CheckBox, u"CheckBoxAspect", {}, {12, 98, 220, 20}, u"Constrain Proportions", Into(CheckBoxAspect),
         {.flags = rfChecked}},
        {K::BitBtn, u"BitBtnOk", {}, {164, 104, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {246, 104, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    size_.Init(EditWidth, ComboBoxX, EditHeight, ComboBoxY);
    EditWidth->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { EditWidthKeyUp(); };
    EditHeight->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { EditHeightKeyUp(); };
    EditDpi->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { EditDpiKeyUp(); };
    // Both boxes lead to SelectUnit, unlike in the canvas size dialog, where each axis keeps its
    // own unit.
    ComboBoxX->OnSelect = [this](TObject*) { SelectUnit(true); };
    ComboBoxY->OnSelect = [this](TObject*) { SelectUnit(false); };
    OnShow = [this](TObject*) { EditWidth->SetFocus(); };
    OnActivate = [this](TObject*) {
        EditWidth->SetFocus();
        EditWidth->SelectAll();
    };
}

TFormCanvasReso::~TFormCanvasReso() = default;

// Parsed afresh from the edit at each call, so the handlers convert with the resolution typed so
// far.
int TFormCanvasReso::Dpi() const { return CanvasResoDpi(EditDpi->Text()); }

bool TFormCanvasReso::Ask(const TCanvasRequest& request, TResampleChoice* choice) {
    const int dpi = request.dpi > 0 ? request.dpi : kCanvasDefaultDpi;
    // While busy_ is set, the key handlers leave the other side alone, so loading the request
    // cannot trigger the proportion link.
    busy_ = true;
    referenceWidth_ = std::max(1, request.width);
    referenceHeight_ = std::max(1, request.height);
    // In pixels; the request's size is also the percent base.
    size_.Set(kCanvasPixelUnit, kCanvasPixelUnit, referenceWidth_, referenceHeight_, dpi);
    busy_ = false;
    if (!request.caption.empty()) SetCaption(request.caption);
    // The edit is filled only after size_.Set, which is why Set receives dpi directly: until this
    // line the edit still holds the text from before.
    EditDpi->SetText(utf8_to_unicode(std::to_string(dpi)));
    EditDpi->SetEnabled(request.dpiEditable);
    LabelReso->SetEnabled(request.dpiEditable);
    LabelDpi->SetEnabled(request.dpiEditable);
    if (ShowModal() != mrOk) return false;
    choice->width = size_.PixelWidth();
    choice->height = size_.PixelHeight();
    // An editable resolution is returned exactly as typed, even if it is not a number, so the
    // caller has to parse it. A locked one returns the resolution used for the conversions.
    choice->dpiText = request.dpiEditable ? std::u16string(EditDpi->Text()) : utf8_to_unicode(std::to_string(dpi));
    return true;
}

void TFormCanvasReso::EditWidthKeyUp() {
    const int dpi = Dpi();
    size_.OnWidthKeyUp(dpi);
    // The reference is the requested size, not the last typed one, so clearing and retyping a
    // width does not lose the original proportions.
    if (!busy_ && CheckBoxAspect->Checked())
        size_.SetY(CanvasAspectSide(referenceHeight_, referenceWidth_, size_.PixelWidth()), dpi);
}

void TFormCanvasReso::EditHeightKeyUp() {
    const int dpi = Dpi();
    size_.OnHeightKeyUp(dpi);
    if (!busy_ && CheckBoxAspect->Checked())
        size_.SetX(CanvasAspectSide(referenceWidth_, referenceHeight_, size_.PixelHeight()), dpi);
}

void TFormCanvasReso::SelectUnit(bool fromX) {
    // Both axes share one unit.
    const int dpi = Dpi();
    TComboBox* other = fromX ? ComboBoxY : ComboBoxX;
    // Copies the chosen unit to the other box before either axis is converted. Both conversions
    // then run, because both units may have changed: picking cm for the width also turns the
    // height into cm.
    other->SetItemIndex((fromX ? ComboBoxX : ComboBoxY)->ItemIndex());
    size_.OnSelectUnitX(dpi);
    size_.OnSelectUnitY(dpi);
}

// Runs at each key, so a half-typed resolution already counts; while the edit is empty the default
// is used.
void TFormCanvasReso::EditDpiKeyUp() { size_.UpdateDpi(Dpi()); }

}  // namespace vuvo
