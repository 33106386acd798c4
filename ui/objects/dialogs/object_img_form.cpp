/*
 * Edits an image object's opacity, resolution, zoom and repeat counts beside a preview of its
 * picture. GetStyle loads an object's properties into the controls, and SetStyle writes the edited
 * values back to a property record. UpdateView is the shared redraw, reached from the opacity bar,
 * from painting the preview and from GetStyle; it draws the bar, the preview and the percentage
 * from the current state. The picture is drawn centred on a checkerboard with a darkened frame.
 */
#include "ui/objects/dialogs/object_img_form.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/text/text_encoding.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/statusbar.h"
#include "toolkit/updown.h"
#include "ui/dialogs/new_form.h"
#include "ui/objects/dialogs/opacity_box.h"
#include "vector/object/vector_object.h"

namespace vuvo {

TFormObjectImg* FormObjectImg = nullptr;

namespace {
using K = TControlKind;

// One pixel of black at half strength over what is there.
void ObjectImgDarken(CImage32& image, int x, int y) {
    // The frame of a picture larger than the preview lies partly outside it, so such points are
    // dropped here and the callers need no clipping.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    const uint32_t c = image.PixelGet(x, y).c;
    // Black at 128 of 255 leaves 127 of 255 of the old value, in whole numbers: 255 becomes 127
    // and 200 becomes 99. The alpha byte is carried over unchanged.
    const auto half = [](uint32_t v) { return v * 127u / 255u; };
    const uint32_t r = half((c >> 16) & 0xFFu), g = half((c >> 8) & 0xFFu), b = half(c & 0xFFu);
    image.PixelSet(x, y, TBpp32{(c & 0xFF000000u) | (r << 16) | (g << 8) | b});
}
}  // namespace

std::u16string ObjectImgPercent(double alpha) {
    // The fraction is cut off, not rounded: 128 shows 50% and 254 shows 99%, so 100% appears only
    // at 255.
    return utf8_to_unicode(std::to_string(static_cast<int>(alpha / 255.0 * 100.0))) + u"%";
}

void DrawObjectImgPreview(CImage32& preview, const CImage32& picture) {
    for (int y = 0; y < preview.height; ++y)
        for (int x = 0; x < preview.width; ++x)
            preview.PixelSet(x, y, TBpp32{((x / 4) % 2) == ((y / 4) % 2) ? 0xFFFFFFFFu : 0xFFE0E0E0u});
    // Without a picture the checkerboard is the whole preview.
    if (picture.width <= 0 || picture.height <= 0) return;
    // A picture 40 wide in a preview 100 wide starts at 50 - 20 = 30. One 200 wide starts at -50,
    // so its middle part is what shows.
    const int x = preview.width / 2 - picture.width / 2;
    const int y = preview.height / 2 - picture.height / 2;
    preview.Blt(x, y, &picture);
    // These are offsets to the last column and row, so a width of 40 gives 39. The minimum of 1
    // makes the frame of a one-pixel picture two pixels wide.
    const int w = std::max(1, picture.width - 1), h = std::max(1, picture.height - 1);
    for (int i = 0; i <= w; ++i) {
        ObjectImgDarken(preview, x + i, y);
        ObjectImgDarken(preview, x + i, y + h);
    }
    // The sides leave out the corners, which the loop above has already darkened; a second pass
    // would take a white corner from 127 down to 63. For a picture one or two rows high the loop
    // does not run.
    for (int i = 1; i <= h - 1; ++i) {
        ObjectImgDarken(preview, x, y + i);
        ObjectImgDarken(preview, x + w, y + i);
    }
}

TFormObjectImg::TFormObjectImg(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormObjectImg", u"画像オブジェクトのプロパティ", 420, 240});
    BuildControls(*this, {
        {K::PaintBox, u"PaintBoxPreview", {}, {4, 4, kObjectImgPreviewWidth, kObjectImgPreviewHeight}, {},
         Into(PaintBoxPreview)},
        {K::Label, u"LabelName", {}, {164, 10, 86, 18}, u"名前", Into(LabelName)},
        {K::Edit, u"EditName", {}, {256, 8, 156, 22}, {}, Into(EditName)},
        {K::Label, u"LabelOpacity", {}, {164, 38, 86, 18}, u"不透明度", Into(LabelOpacity)},
        {K::PaintBox, u"PaintBoxAlpha", {}, {256, 36, 145, 21}, {}, Into(PaintBoxAlpha)},
        {K::Label, u"LabelAlpha", {}, {256, 60, 60, 18}, u"100%", Into(LabelAlpha)},
        {K::Label, u"LabelReso", {}, {164, 86, 86, 18}, u"解像度", Into(LabelReso)},
        {K::ComboBox, u"ComboBoxDpi", {}, {256, 84, 90, 22}, u"150", Into(ComboBoxDpi),
         {.style = csDropDown, .items = u"75\n150\n300\n600"}},
        {K::Label, u"LabelDpi", {}, {350, 86, 40, 18}, u"dpi"},
        {K::Label, u"LabelMul", {}, {164, 114, 86, 18}, u"倍率", Into(LabelMul)},
        {K::Edit, u"EditZoom", {}, {256, 112, 60, 22}, u"100", Into(EditZoom)},
        {K::UpDown, u"UpDownZoom", {}, {316, 112, 16, 22}, {}, Into(UpDownZoom),
         {.min = 1, .max = 10000, .position = 100, .step = 10, .associate = u"EditZoom"}},
        {K::Label, u"LabelZoomPercent", {}, {336, 114, 20, 18}, u"%"},
        {K::Label, u"LabelRepeat", {}, {164, 142, 86, 18}, u"繰り返し", Into(LabelRepeat)},
        {K::Label, u"LabelRepeatX", {}, {256, 142, 12, 18}, u"X"},
        {K::Edit, u"EditRepeatX", {}, {270, 140, 44, 22}, u"1", Into(EditRepeatX)},
        {K::UpDown, u"UpDownRepeatX", {}, {314, 140, 16, 22}, {}, Into(UpDownRepeatX),
         {.min = 1, .max = 1024, .position = 1, .associate = u"EditRepeatX"}},
        {K::Label, u"LabelRepeatY", {}, {336, 142, 12, 18}, u"Y"},
        {K::Edit, u"EditRepeatY", {}, {350, 140, 44, 22}, u"1", Into(EditRepeatY)},
        {K::UpDown, u"UpDownRepeatY", {}, {394, 140, 16, 22}, {}, Into(UpDownRepeatY),
         {.min = 1, .max = 1024, .position = 1, .associate = u"EditRepeatY"}},
        {K::BitBtn, u"BitBtnOk", {}, {256, 186, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {337, 186, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
        {K::StatusBar, u"StatusBar", {}, {0, 218, 420, 22}, {}, Into(StatusBar)},
    });
    // Sized before the callbacks are set, because UpdateView draws into preview_ and takes its
    // bounds from it.
    preview_.Resize(kObjectImgPreviewWidth, kObjectImgPreviewHeight);
    HostOpacityBar(alphaBar, *PaintBoxAlpha, [this] { UpdateView(); }, [this] {
        // The callback is optional, so it is tested at the time of the call; it may be assigned
        // after construction.
        if (OnAlphaReleased) OnAlphaReleased();
    });
    PaintBoxPreview->OnPaint = [this](TObject*) { UpdateView(); };
}

TFormObjectImg::~TFormObjectImg() = default;

void TFormObjectImg::UpdateView() {
    alphaBar.Blt(&PaintBoxAlpha->Surface());
    DrawObjectImgPreview(preview_, picture);
    CImage32& surface = PaintBoxPreview->Surface();
    // The preview is composed off screen and copied in one step, so the darkening works on a
    // freshly drawn picture and does not build up from one redraw to the next.
    surface.Blt(0, 0, &preview_);
    const std::u16string percent = ObjectImgPercent(alphaBar.Pos(0));
    // The caption is set only when the text differs, which spares the label needless updates while
    // the bar is dragged.
    if (LabelAlpha->Caption() != percent) LabelAlpha->SetCaption(percent);
    PaintBoxAlpha->Invalidate();
    PaintBoxPreview->Invalidate();
}

void TFormObjectImg::GetStyle(const CDidudVector* object) {
    if (!object) return;
    const TDidudVectorProp& p = object->prop;
    EditName->SetText(p.name);
    alphaBar.SetPos(0, p.alpha);
    ComboBoxDpi->SetText(utf8_to_unicode(std::to_string(p.dpi)));
    // One percent field serves both axes and is filled from zoomx. Rounding is needed because 0.29
    // * 100 comes out just below 29 and would otherwise show 28.
    UpDownZoom->SetPosition(static_cast<int>(std::lround(p.zoomx * 100.0)));
    UpDownRepeatX->SetPosition(p.repeatx);
    UpDownRepeatY->SetPosition(p.repeaty);
    // The bar position was set from code, so the percentage and the preview are brought up to date
    // here.
    UpdateView();
}

void TFormObjectImg::SetStyle(TDidudVectorProp& prop) const {
    // The clamp comes before the narrowing cast, since a value such as 256 would wrap to 0 in a
    // byte.
    prop.alpha = static_cast<uint8_t>(std::clamp(static_cast<int>(alphaBar.Pos(0)), 0, 255));
    // Both axes get the same factor, 150 giving 1.5.
    prop.zoomx = prop.zoomy = UpDownZoom->Position() / 100.0;
    prop.repeatx = UpDownRepeatX->Position();
    prop.repeaty = UpDownRepeatY->Position();
    // The resolution box accepts typed text besides its four items, so the entry may be
    // unreadable; prop.dpi then keeps its former value.
    const std::optional<int> dpi = NewFormInteger(ComboBoxDpi->Text());
    // A resolution of 0 or below would divide the object's region by zero.
    if (dpi && *dpi >= 1) prop.dpi = *dpi;
}

}  // namespace vuvo
