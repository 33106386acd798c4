/*
 * Lets the user choose a document's paper colour and writes the choice straight into the document.
 * InitColor comes before Run: it stores the document and the colour to return to, and sets the
 * picker and the swatch. While the mouse drags, only the picker changes; on release its colour
 * goes to the swatch and the document, and the change callback fires. Run only reports OK or
 * Cancel, so after Cancel the caller must use RevertColor. Without a document, the swatch still
 * follows the picker but the labels and the picker image are not refreshed.
 */
#include "ui/dialogs/bg_color_form.h"

#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "toolkit/button.h"
#include "toolkit/control_rows.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"

namespace vuvo {

TFormBgColor* FormBgColor = nullptr;

namespace {
using K = TControlKind;
// The backdrop behind the picker when the document has no system settings to take a colour from.
constexpr TBpp32 kBgPanelFallback{0xFFF0F0F0u};
}  // namespace

std::u16string BgColorComponentText(const char16_t* name, int value) {
    return std::u16string(name) + u" : " + utf8_to_unicode(std::to_string(value));
}

void BgColorDrawSwatch(CImage32& swatch, TBpp32 colour) {
    swatch.Fill(colour);
    const TBpp32 red{0xFFFF0000u};
    for (int ring = 0; ring < 2; ++ring) {
        const int x0 = ring, y0 = ring, x1 = swatch.width - 1 - ring, y1 = swatch.height - 1 - ring;
        // Stops once the ring has no room left. A 32 by 32 swatch gets rings from 0 to 31 and from
        // 1 to 30; one that is a single pixel wide gets only the first.
        if (x1 < x0 || y1 < y0) break;
        swatch.DrawXLine(x0, x1, y0, red, 255);
        swatch.DrawXLine(x0, x1, y1, red, 255);
        for (int y = y0; y <= y1; ++y) {
            swatch.PixelSet(x0, y, red);
            swatch.PixelSet(x1, y, red);
        }
    }
}

TFormBgColor::TFormBgColor(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormBgColor", u"BG Color", 250, 186});
    BuildControls(*this, {
        {K::Label, u"LabelColor", {}, {8, 8, 60, 18}, u"Color", Into(LabelColor)},
        {K::PaintBox, u"PaintBoxGrad", {}, {8, 28, kBgPickerWidth, kBgPickerHeight}, {}, Into(PaintBoxGrad)},
        {K::PaintBox, u"PaintBox", {}, {164, 28, 32, 32}, {}, Into(PaintBox)},
        {K::Label, u"LabelR", {}, {164, 70, 80, 18}, u"R : ", Into(LabelR)},
        {K::Label, u"LabelG", {}, {164, 90, 80, 18}, u"G : ", Into(LabelG)},
        {K::Label, u"LabelB", {}, {164, 110, 80, 18}, u"B : ", Into(LabelB)},
        {K::BitBtn, u"BitBtnOk", {}, {86, 156, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {168, 156, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
    });
    picker_.Initialize();
    picker_.OnResize(kBgPickerWidth, kBgPickerHeight);
    // The picker sits in its paint box: the box's coordinates are the picker's.
    PaintBoxGrad->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        picker_.OnMouseDown(x, y, 0);
        UpdateView();
    };
    PaintBoxGrad->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) {
        // Moving without the left button held must not drag the picker's marker.
        if (!shift.Contains(ssLeft)) return;
        picker_.OnMouseMove(x, y, 0);
        UpdateView();
    };
    PaintBoxGrad->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { PickerUp(x, y); };
    PaintBoxGrad->OnPaint = [this](TObject*) { UpdateView(); };
    PaintBox->OnPaint = [this](TObject*) { UpdateView(); };
    BgColorDrawSwatch(PaintBox->Surface(), colour_);
}

TFormBgColor::~TFormBgColor() = default;

// Keeps the colour as given for RevertColor but works with an opaque version, so 0x00336699 is
// remembered unchanged and shown as 0xFF336699.
void TFormBgColor::InitColor(CDidudEngine* doc, TBpp32 colour) {
    doc_ = doc;
    remembered_ = colour;
    colour_ = TBpp32{colour.c | 0xFF000000u};
    picker_.OnSpoit(colour_);
    BgColorDrawSwatch(PaintBox->Surface(), colour_);
    UpdateView();
}

bool TFormBgColor::Run() { return ShowModal() == mrOk; }

void TFormBgColor::RevertColor() {
    if (doc_) SetPaper(remembered_);
}

void TFormBgColor::PickerUp(int x, int y) {
    picker_.OnMouseUp(x, y, 0);
    colour_ = picker_.GetColor();
    BgColorDrawSwatch(PaintBox->Surface(), colour_);
    // Written before UpdateView, because the labels are read from the document and would otherwise
    // show the previous colour.
    if (doc_) SetPaper(colour_);
    UpdateView();
}

// Needs a document; both callers test doc_ first. The callback is optional, and calling an empty
// std::function would throw.
void TFormBgColor::SetPaper(TBpp32 colour) {
    doc_->bgColor = colour;
    if (OnPaperChange) OnPaperChange();
}

void TFormBgColor::UpdateView() {
    PaintBox->Invalidate();
    if (!doc_) return;
    // The labels show the document's paper, not the picker's current position, so they stand still
    // during a drag. Paper 0xFF336699 reads as R 51, G 102 and B 153.
    const TBpp32 paper = doc_->bgColor;
    LabelR->SetCaption(BgColorComponentText(u"R", (paper.c >> 16) & 0xFF));
    LabelG->SetCaption(BgColorComponentText(u"G", (paper.c >> 8) & 0xFF));
    LabelB->SetCaption(BgColorComponentText(u"B", paper.c & 0xFF));
    picker_.UpdateView(doc_->system ? doc_->system->BGColor() : kBgPanelFallback);
    CImage32& surface = PaintBoxGrad->Surface();
    surface.Copy(picker_.view);
    PaintBoxGrad->Invalidate();
}

}  // namespace vuvo
