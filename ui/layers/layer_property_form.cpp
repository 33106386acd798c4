/*
 * Runs the modal layer property dialog, which edits the layer directly while it is open.
 * Initialize copies the layer into the controls and builds the thumbnail; afterwards list picks
 * and slider releases write back through ControlToProp, the colour controls write the layer's
 * colour themselves, and Redraw asks the caller to repaint the document. UpdateView redraws the
 * dialog from the controls and the layer. The name and the halftone screen are not written here
 * but returned by Choice on OK. Ask does not undo the live edits on Cancel, so the caller needs
 * the old properties to restore them.
 */
#include "ui/layers/layer_property_form.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/rect.h"
#include "core/text/text_encoding.h"
#include "engine/layer/layer.h"
#include "platform/wait_cursor.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/color_dialog.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/menu.h"
#include "toolkit/screen.h"
#include "toolkit/paintbox.h"
#include "toolkit/speedbutton.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "ui/dialogs/new_form.h"
#include "ui/languages/message_tables.h"
#include "ui/layers/layer_form.h"
#include "ui/layers/layer_halftone_form.h"
#include "ui/layers/layer_rules.h"
#include "ui/panels/panel_draw.h"

namespace vuvo {

TFormLayerProperty* FormLayerProperty = nullptr;

namespace {

constexpr TBpp32 kChecker1{0xFFFFFFFFu};
constexpr TBpp32 kChecker2{0xFFE0E0E0u};
constexpr TBpp32 kPanelBackground{0xFFF0F0F0u};

std::u16string Num(int v) { return utf8_to_unicode(std::to_string(v)); }

// Shift 16 reads red, 8 green and 0 blue: 0xFF336699 with shift 8 gives 0x66, which is 102.
int Channel(TBpp32 c, int shift) { return static_cast<int>((c.c >> shift) & 0xFFu); }

// A one-pixel outline through the rectangle's edge pixels, blended at the opacity.
void Outline(CImage32& image, int x0, int y0, int x1, int y1, TBpp32 colour, unsigned char opacity) {
    PanelFrame(&image, x0, y0, x1, y1, colour, opacity);
}

}  // namespace

// Only greys have a density, so a colour with unequal channels gives an empty text. Black gives
// 100 % and white 0 %; for 128 the integer division (255 - 128) * 100 / 255 gives 49.
std::u16string LayerDensityText(TBpp32 colour) {
    const int r = Channel(colour, 16), g = Channel(colour, 8), b = Channel(colour, 0);
    if (r != g || g != b) return {};
    const int d = (255 - (r + g + b) / 3) * 100 / 255;
    return u"[ " + Num(d) + u" % ]";
}

// Empty for a layer at the origin; otherwise a text such as "ofsx:-20 ofsy:35".
std::u16string LayerOffsetText(int ofsx, int ofsy) {
    if (ofsx == 0 && ofsy == 0) return {};
    return u"ofsx:" + Num(ofsx) + u" ofsy:" + Num(ofsy);
}

TFormLayerProperty::TFormLayerProperty(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormLayerProperty", u"レイヤープロパティ", 479, 401, bsDialog, poScreenCenter});
    using K = TControlKind;
    BuildControls(*this, {
        {K::Label, u"LabelName", {}, {12, 12, 56, 14}, u"名前", Into(LabelName)},
        {K::Edit, u"EditName", {}, {72, 8, 145, 20}, {}, Into(EditName)},
        {K::SpeedButton, u"SpeedButton", {}, {222, 7, 22, 22}, u">>", Into(SpeedButton)},
        {K::Label, u"LabelTrans", {}, {12, 40, 56, 14}, u"不透明度", Into(LabelTrans)},
        {K::PaintBox, u"PaintBoxAlpha", {}, {72, 36, 145, 21}, {}, Into(PaintBoxAlpha)},
        {K::Label, u"LabelAlpha", {}, {223, 40, 34, 14}, u"100%", Into(LabelAlpha)},
        {K::Label, u"LabelOp", {}, {12, 68, 56, 14}, u"合成", Into(LabelOp)},
        {K::ComboBox, u"ComboBoxMode", {}, {72, 64, 145, 20}, {}, Into(ComboBoxMode),
         {.style = csDropDownList, .dropDownCount = 20}},
        {K::Label, u"LabelColor", {}, {12, 100, 56, 14}, u"カラー", Into(LabelColor)},
        {K::PaintBox, u"PaintBox", {}, {12, 120, 32, 32}, {}, Into(PaintBox)},
        {K::PaintBox, u"PaintBoxGrad", {}, {72, 98, 145, 128}, {}, Into(PaintBoxGrad)},
        {K::Label, u"LabelR", {}, {14, 160, 56, 14}, u"R : 255", Into(LabelR)},
        {K::Label, u"LabelG", {}, {14, 176, 56, 14}, u"G : 255", Into(LabelG)},
        {K::Label, u"LabelB", {}, {14, 192, 56, 14}, u"B : 255", Into(LabelB)},
        {K::Label, u"LabelDensity", {}, {12, 210, 60, 14}, u"[ 100 % ]", Into(LabelDensity)},
        {K::Label, u"LabelHalftone", {}, {12, 244, 100, 14}, u"ハーフトーン", Into(LabelHalftone)},
        {K::CheckBox, u"CheckBoxHalftone", {}, {116, 240, 100, 17}, u"適用", Into(CheckBoxHalftone)},
        {K::ComboBox, u"ComboBoxHalftoneLine", {}, {116, 264, 57, 20}, {}, Into(ComboBoxHalftoneLine),
         {.style = csDropDown, .items = u"80\n70\n60\n50\n40\n30\n20\n10"}},
        {K::Label, u"LabelLine", {}, {176, 268, 40, 14}, u"線", Into(LabelLine)},
        {K::ComboBox, u"ComboBoxHalftoneType", {}, {116, 290, 105, 20}, {}, Into(ComboBoxHalftoneType),
         {.style = csDropDownList}},
        {K::CheckBox, u"CheckBoxDraft", {}, {8, 321, 240, 17}, u"下書き(参照・ラスタライズしない)", Into(CheckBoxDraft)},
        {K::PaintBox, u"PaintBoxPreview", {}, {260, 8, 199, 216}, {}, Into(PaintBoxPreview)},
        {K::Label, u"LabelEffect", {}, {260, 241, 56, 14}, u"効果", Into(LabelEffect)},
        {K::ComboBox, u"ComboBoxEffect", {}, {319, 238, 140, 20}, {}, Into(ComboBoxEffect), {.style = csDropDownList}},
        {K::PaintBox, u"PaintBoxEffect", {}, {319, 264, 100, 20}, {}, Into(PaintBoxEffect)},
        {K::Label, u"LabelEffectValue", {}, {424, 268, 40, 14}, u"-", Into(LabelEffectValue)},
        {K::PaintBox, u"PaintBoxEffect2", {}, {319, 290, 100, 20}, {}, Into(PaintBoxEffect2)},
        {K::Label, u"LabelEffectValue2", {}, {424, 294, 40, 14}, u"-", Into(LabelEffectValue2)},
        {K::Label, u"LabelAA", {}, {258, 325, 100, 14}, u"アンチエイリアス", Into(LabelAA)},
        {K::ComboBox, u"ComboBoxAA", {}, {370, 321, 89, 20}, {}, Into(ComboBoxAA),
         {.style = csDropDownList, .items = u"個別\nオン\nオフ"}},
        {K::BitBtn, u"BitBtnOk", {}, {262, 350, 90, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {358, 350, 90, 25}, u"キャンセル", Into(BitBtnCancel), {.style = bkCancel}},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    PopupMenu = new TPopupMenu(this);
    PopupMenu->SetName(u"PopupMenu");
    for (int i = 0; i < kLayerNameCandidates; ++i) {
        auto* item = new TMenuItem(this);
        item->SetName(u"LayerItem" + Num(i));
        item->SetCaption(u"Undefined " + Num(i + 1));
        // The index is captured by value, so each item keeps its own candidate number after the
        // loop ends.
        item->OnClick = [this, i](TObject*) { NameCandidateClick(i); };
        PopupMenu->Items()->Add(item);
        LayerItems[static_cast<size_t>(i)] = item;
    }

    // 1. The fixed contents.
    ComboBoxMode->SetItemIndex(0);
    ComboBoxAA->SetItemIndex(0);
    // The table holds the three screen types at 0 to 2 and the three effects at 3 to 5. The order
    // matters, because the list positions are used as values by HalftoneKindOf and ControlToProp.
    for (int i = 0; i < 3; ++i) ComboBoxHalftoneType->Items()->Add(LayerPropertyStr(i));
    ComboBoxHalftoneType->SetItemIndex(0);
    for (int i = 3; i < 6; ++i) ComboBoxEffect->Items()->Add(LayerPropertyStr(i));
    ComboBoxEffect->SetItemIndex(0);
    // The sliders and the picker sit in their own boxes: each box's coordinates are the widget's.
    AlphaTrackBar.InitPos(0, 0, PaintBoxAlpha->Width(), PaintBoxAlpha->Height());
    AlphaTrackBar.InitRange(0.0, 255.0, 255.0);
    // Adds the handle that SetPos(0, ...) and Pos(0) refer to. The width slider has none and works
    // through SetValue and value instead.
    AlphaTrackBar.AddPos(0.0);
    EffectWidthTrackBar.InitPos(0, 0, PaintBoxEffect->Width(), PaintBoxEffect->Height());
    EffectWidthTrackBar.InitRange(1, 10, 10);
    EffectAlphaTrackBar.InitPos(0, 0, PaintBoxEffect2->Width(), PaintBoxEffect2->Height());
    EffectAlphaTrackBar.InitRange(0.0, 255.0, 255.0);
    EffectAlphaTrackBar.AddPos(0.0);
    ColorPicker.Initialize();
    ColorPicker.OnResize(PaintBoxGrad->Width(), PaintBoxGrad->Height());
    PaintBox->SetCursor(crHandPoint);
    PaintBoxPreview->SetCursor(crHandPoint);

    PaintBoxAlpha->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
        if (b == mbLeft) AlphaMouseDown(x, y);
    };
    PaintBoxAlpha->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { AlphaMouseMove(x, y); };
    PaintBoxAlpha->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        // The drag state is read before the release is passed on, so a release that ends no drag
        // does not write to the layer. The two effect sliders do the same.
        const bool was = AlphaTrackBar.dragging;
        AlphaTrackBar.OnMouseUp(x, y);
        if (was) SliderRelease(false);
    };
    PaintBoxEffect->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
        // A disabled slider must not start a drag. The move and release handlers then need to test
        // only dragging.
        if (b != mbLeft || !EffectWidthTrackBar.enabled) return;
        EffectWidthTrackBar.OnMouseDown(x, y);
        UpdateView();
    };
    PaintBoxEffect->OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
        if (!EffectWidthTrackBar.dragging) return;
        EffectWidthTrackBar.OnMouseMove(x, y);
        UpdateView();
    };
    PaintBoxEffect->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        const bool was = EffectWidthTrackBar.dragging;
        EffectWidthTrackBar.OnMouseUp(x, y);
        if (was) SliderRelease(true);
    };
    PaintBoxEffect2->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
        if (b != mbLeft || !EffectAlphaTrackBar.enabled) return;
        EffectAlphaTrackBar.OnMouseDown(x, y);
        UpdateView();
    };
    PaintBoxEffect2->OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
        if (!EffectAlphaTrackBar.dragging) return;
        EffectAlphaTrackBar.OnMouseMove(x, y);
        UpdateView();
    };
    PaintBoxEffect2->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        const bool was = EffectAlphaTrackBar.dragging;
        EffectAlphaTrackBar.OnMouseUp(x, y);
        if (was) SliderRelease(true);
    };
    PaintBoxGrad->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
        if (b == mbLeft) PickerMouseDown(x, y);
    };
    PaintBoxGrad->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { PickerMouseMove(x, y); };
    PaintBoxGrad->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { PickerMouseUp(x, y); };
    PaintBox->OnClick = [this](TObject*) { PaintBoxClick(); };
    PaintBoxPreview->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
        if (b == mbLeft) PreviewDrag(x, y);
    };
    PaintBoxPreview->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) {
        // No drag state is kept for the preview: each move with the left button down is handled
        // like a new press.
        if (shift.Contains(ssLeft)) PreviewDrag(x, y);
    };

    // Shared by the three lists. rebuild is set where the layer's picture has to be made again,
    // for antialiasing and effects; the blend mode needs only a repaint.
    const auto listEdit = [this](bool rebuild) {
        if (filling_ || !layer_) return;
        const CWaitCursor wait;
        // Writes all the properties ControlToProp covers, not just the one that changed, so the
        // other controls must already match the layer.
        ControlToProp(layer_->Prop(), layer_->TypeFolder());
        if (rebuild) layer_->OnUpdate();
        Redraw();
    };
    ComboBoxMode->OnSelect = [listEdit](TObject*) { listEdit(false); };
    ComboBoxAA->OnSelect = [listEdit](TObject*) { listEdit(true); };
    ComboBoxEffect->OnSelect = [this, listEdit](TObject*) {
        listEdit(true);
        // Follows the new list choice: the first entry turns both effect sliders off, and
        // UpdateView then changes their labels to "-".
        EnableEffectSliders();
        UpdateView();
    };
    // Only the two lists are switched here. The screen itself is not tried on the layer in this
    // dialog; it leaves through Choice.
    CheckBoxHalftone->OnClick = [this](TObject*) {
        ComboBoxHalftoneLine->SetEnabled(CheckBoxHalftone->Checked());
        ComboBoxHalftoneType->SetEnabled(CheckBoxHalftone->Checked());
    };
    SpeedButton->OnClick = [this](TObject*) {
        // The captions are set at each opening because the candidates come with the request and
        // change from one Ask to the next.
        for (int i = 0; i < kLayerNameCandidates; ++i)
            LayerItems[static_cast<size_t>(i)]->SetCaption(request_.names[static_cast<size_t>(i)]);
        const TPoint at = Mouse->CursorPos();
        PopupMenu->Popup(at.x, at.y);
    };
    OnPaint = [this](TObject*) { UpdateView(); };
    OnActivate = [this](TObject*) {
        EditName->SetFocus();
        EditName->SelectAll();
    };
    // No layer is set yet, so this draws just the three sliders.
    UpdateView();
}

TFormLayerProperty::~TFormLayerProperty() {
    // Another instance may be the one the global points at, and it must stay reachable.
    if (FormLayerProperty == this) FormLayerProperty = nullptr;
}

// Sets every control from the layer. The enabled states set here are also rules that other methods
// read later, and filling_ keeps listEdit from writing half-filled controls back to the layer.
void TFormLayerProperty::Initialize(const TLayerPropertyRequest& request) {
    // The request is stored first because BuildThumb reads the document size from it.
    request_ = request;
    layer_ = request.layer;
    if (!layer_) return;
    const CWaitCursor wait;
    CDidudLayer& l = *layer_;
    filling_ = true;
    EditName->SetText(l.name);
    AlphaTrackBar.SetPos(0, l.alpha);
    // A width outside the slider's range is shown at the nearest end: 14 becomes 10.
    EffectWidthTrackBar.SetValue(std::clamp(l.wcEdgePx, 1, 10));
    EffectAlphaTrackBar.SetPos(0, l.wcEdgeAlpha);
    const bool ink = l.type == kLayer1 || l.type == kLayer8;
    // The label's enabled state doubles as the "layer has an ink colour" flag: UpdateView,
    // SetLayerColour, the picker press and PaintBoxClick all test it.
    LabelColor->SetEnabled(ink);
    const bool vector = l.type == kLayerVector;
    LabelAA->SetEnabled(vector);
    ComboBoxAA->SetEnabled(vector);
    // An unknown value shows as entry 0, the per-object setting.
    ComboBoxAA->SetItemIndex(l.aa == 2 ? 2 : l.aa == 1 ? 1 : 0);
    TFormLayer::SetBlendCombo(ComboBoxMode, &l);
    CheckBoxDraft->SetChecked(l.draft);
    const bool screen = l.type == kLayer8;
    LabelHalftone->SetEnabled(screen);
    CheckBoxHalftone->SetEnabled(screen);
    if (screen) {
        CheckBoxHalftone->SetChecked(l.halftoneType != kHalftoneNone);
        // The line text and the type are left as they were for layers that are not 8-bit, where
        // both lists are disabled.
        ComboBoxHalftoneLine->SetText(Num(l.halftoneLine));
        ComboBoxHalftoneType->SetItemIndex(HalftoneTypeIndex(l.halftoneType));
        ComboBoxHalftoneLine->SetEnabled(CheckBoxHalftone->Checked());
        ComboBoxHalftoneType->SetEnabled(CheckBoxHalftone->Checked());
    } else {
        CheckBoxHalftone->SetChecked(false);
        ComboBoxHalftoneLine->SetEnabled(false);
        ComboBoxHalftoneType->SetEnabled(false);
    }
    const bool colour = l.type == kLayer32;
    LabelEffect->SetEnabled(colour);
    ComboBoxEffect->SetEnabled(colour);
    ComboBoxEffect->SetItemIndex(colour ? std::clamp(l.effect, 0, 2) : 0);
    // Must come after the effect list is set, as it reads the chosen entry.
    EnableEffectSliders();
    // For ink layers this also moves the colour picker to the layer's colour, so it has to run
    // before the closing UpdateView.
    BuildThumb();
    StatusBar->SetSimpleText(LayerOffsetText(l.ofsx, l.ofsy));
    filling_ = false;
    UpdateView();
}

void TFormLayerProperty::EnableEffectSliders() {
    // The effect applies to 32-bit layers only, and entry 0 means no effect, so there is nothing
    // to adjust in either case.
    const bool on = layer_ && layer_->type == kLayer32 && ComboBoxEffect->ItemIndex() > 0;
    EffectWidthTrackBar.enabled = on;
    EffectAlphaTrackBar.enabled = on;
}

// Draws the layer scaled to fit the preview box, once per Initialize; UpdateView only copies the
// result. Where the layer and the document do not cover the same area, an outline marks the
// document. layer_ must be set.
void TFormLayerProperty::BuildThumb() {
    CDidudLayer& l = *layer_;
    // A size of at least 1 keeps the scale divisions below from dividing by zero for an empty
    // layer.
    const int lw = std::max(1, l.Width()), lh = std::max(1, l.Height());
    NRECT fit;
    FitRect(PaintBoxPreview->Width(), PaintBoxPreview->Height(), lw, lh, &fit);
    const int tw = std::max(1, fit.w), th = std::max(1, fit.h);
    ThumbImage.Resize(tw, th);
    ThumbImage.Fill(kChecker1);
    if (l.type == kLayer1 || l.type == kLayer8) {
        CImage32 colour;
        CImage8 density;
        colour.Resize(tw, th);
        density.Resize(tw, th);
        // Starts at no ink, so pixels that UpdateThumb leaves alone come out white.
        density.Fill(TBpp8{0});
        l.UpdateThumb(&colour, &density);
        // The ink as black on white.
        for (int y = 0; y < th; ++y) {
            const TBpp8* d = density.PixelAddress(0, y);
            TBpp32* p = ThumbImage.PixelAddress(0, y);
            for (int x = 0; x < tw; ++x) {
                // Density is turned into brightness: 0 gives white, 255 black and 200 a grey of
                // 55. The layer's own colour is ignored here, so pale inks stay readable.
                const uint32_t v = 255u - d[x].c;
                p[x].c = 0xFF000000u | (v << 16) | (v << 8) | v;
            }
        }
        ColorPicker.OnSpoit(l.color);
    } else if (l.type != kLayerFolder) {
        CImage8 density;
        density.Resize(tw, th);
        // Other layers with a picture start from clear pixels instead of white. A folder skips
        // both branches and keeps the plain white fill.
        ThumbImage.Fill(TBpp32{0u});
        l.UpdateThumb(&ThumbImage, &density);
    }
    const bool moved = l.ofsx != 0 || l.ofsy != 0;
    if (moved || lw != request_.docWidth || lh != request_.docHeight) {
        const double sx = static_cast<double>(tw) / lw, sy = static_cast<double>(th) / lh;
        // The document's origin lies at minus the layer's offset. With a 1000 pixel wide layer
        // shown at 100, an offset of 50 puts the left edge at -5, and an 800 pixel wide document
        // then ends at -5 + 79 = 74.
        const int x0 = static_cast<int>(-l.ofsx * sx), y0 = static_cast<int>(-l.ofsy * sy);
        const int w = static_cast<int>(request_.docWidth * sx), h = static_cast<int>(request_.docHeight * sy);
        // Each far edge at least one pixel beyond the near one.
        const int x1 = x0 + std::max(1, w - 1), y1 = y0 + std::max(1, h - 1);
        Outline(ThumbImage, x0, y0, x1, y1, TBpp32{0xFFFF0000u}, 192);
        // A white line just inside the red one keeps the outline visible on both dark and red
        // pictures.
        Outline(ThumbImage, x0 + 1, y0 + 1, x1 - 1, y1 - 1, TBpp32{0xFFFFFFFFu}, 192);
    }
}

// Copies the controls into the given properties without touching the colour, the name or the
// halftone screen, which travel by other ways.
void TFormLayerProperty::ControlToProp(TDidudLayerProp& prop, bool isFolder) const {
    prop.alpha = static_cast<uint8_t>(std::clamp(static_cast<int>(AlphaTrackBar.Pos(0)), 0, 255));
    // The same list position can mean another mode for a folder, so the layer kind has to go along
    // with the index.
    prop.mode = Index2LayerMode(ComboBoxMode->ItemIndex(), isFolder);
    const int aa = ComboBoxAA->ItemIndex();
    // With no valid entry chosen, the property keeps its old value.
    if (aa >= 0 && aa <= 2) prop.aa = aa;
    prop.draft = CheckBoxDraft->Checked();
    // A list without a selection counts as no effect.
    prop.effect = std::max(0, ComboBoxEffect->ItemIndex());
    prop.wcEdgePx = static_cast<int>(EffectWidthTrackBar.value);
    prop.wcEdgeAlpha = static_cast<int>(EffectAlphaTrackBar.Pos(0));
}

// The line count is empty when the text is not an integer, and the caller has to allow for that.
// HalftoneKindOf gives 0 whenever the box is not checked, as it is for layers that are not 8-bit.
TLayerPropertyChoice TFormLayerProperty::Choice() const {
    return {EditName->Text(), HalftoneKindOf(CheckBoxHalftone->Checked(), ComboBoxHalftoneType->ItemIndex()),
            NewFormInteger(ComboBoxHalftoneLine->Text())};
}

void TFormLayerProperty::SetCaptionIfChanged(TLabel* label, const std::u16string& text) {
    // UpdateView runs on every step of a drag, so captions that already match are not set again.
    if (label->Caption() != text) label->SetCaption(text);
}

// Redraws the whole dialog, from the slider values and the layer, without writing to the layer.
// Handlers call it after each change they make.
void TFormLayerProperty::UpdateView() {
    const auto show = [](TPaintBox* box, CImageViewWin32& view) {
        box->Surface().Blt(0, 0, &view, 0, 0, view.width, view.height);
        box->Invalidate();
    };
    // The sliders come before the layer test because they can be drawn without a layer, as happens
    // in the constructor.
    AlphaTrackBar.UpdateView();
    show(PaintBoxAlpha, AlphaTrackBar.view);
    EffectWidthTrackBar.UpdateView();
    show(PaintBoxEffect, EffectWidthTrackBar.view);
    EffectAlphaTrackBar.UpdateView();
    show(PaintBoxEffect2, EffectAlphaTrackBar.view);
    if (!layer_) return;
    const CDidudLayer& l = *layer_;
    const bool ink = LabelColor->Enabled();

    CImage32& swatch = PaintBox->Surface();
    if (ink) {
        // The alpha byte is forced to opaque, so the swatch shows the plain colour whatever the
        // layer stores there.
        swatch.Fill(TBpp32{l.color.c | 0xFF000000u});
        PanelFrame(&swatch, 0, 0, swatch.width - 1, swatch.height - 1, TBpp32{0xFFFF0000u}, 255);
        // The second frame, one pixel further in, makes the red border two pixels thick.
        PanelFrame(&swatch, 1, 1, swatch.width - 2, swatch.height - 2, TBpp32{0xFFFF0000u}, 255);
    } else {
        swatch.FillChecker(kChecker1, kChecker2, 6);
    }
    PaintBox->Invalidate();

    CImage32& preview = PaintBoxPreview->Surface();
    preview.FillChecker(kChecker1, kChecker2, 6);
    // Kept in members because PreviewDrag subtracts the same corner. A 120 pixel wide thumbnail in
    // the 199 pixel box starts at 99 - 60 = 39.
    ThumbLeft = preview.width / 2 - ThumbImage.width / 2;
    ThumbTop = preview.height / 2 - ThumbImage.height / 2;
    preview.Blt(ThumbLeft, ThumbTop, &ThumbImage, 0, 0, ThumbImage.width, ThumbImage.height, 255);
    PanelFrame(&preview, ThumbLeft, ThumbTop, ThumbLeft + ThumbImage.width - 1, ThumbTop + ThumbImage.height - 1,
               TBpp32{0xFF000000u}, 128);
    PaintBoxPreview->Invalidate();

    if (ink) {
        SetCaptionIfChanged(LabelR, u"R : " + Num(Channel(l.color, 16)));
        SetCaptionIfChanged(LabelG, u"G : " + Num(Channel(l.color, 8)));
        SetCaptionIfChanged(LabelB, u"B : " + Num(Channel(l.color, 0)));
        SetCaptionIfChanged(LabelDensity, LayerDensityText(l.color));
    } else {
        SetCaptionIfChanged(LabelR, u"R : ---");
        SetCaptionIfChanged(LabelG, u"G : ---");
        SetCaptionIfChanged(LabelB, u"B : ---");
        SetCaptionIfChanged(LabelDensity, u"");
    }
    LabelR->SetEnabled(ink);
    LabelG->SetEnabled(ink);
    LabelB->SetEnabled(ink);
    LabelDensity->SetEnabled(ink);
    ColorPicker.UpdateView(kPanelBackground);
    CImage32& grad = PaintBoxGrad->Surface();
    // Layers without an ink colour show a checker in place of the picker.
    if (ink) grad.Copy(ColorPicker.view);
    else grad.FillChecker(kChecker1, kChecker2, 6);
    PaintBoxGrad->Invalidate();

    SetCaptionIfChanged(LabelAlpha, utf8_to_unicode(Per(static_cast<int>(AlphaTrackBar.Pos(0)))));
    if (ComboBoxEffect->ItemIndex() > 0 && l.type == kLayer32) {
        SetCaptionIfChanged(LabelEffectValue, Num(static_cast<int>(EffectWidthTrackBar.value)) + u" px");
        // The opacity runs from 0 to 255 but is shown in percent, cut to an integer: 128 gives 50
        // %.
        SetCaptionIfChanged(LabelEffectValue2,
                            Num(static_cast<int>(EffectAlphaTrackBar.Pos(0) / 255.0 * 100.0)) + u" %");
    } else {
        SetCaptionIfChanged(LabelEffectValue, u"-");
        SetCaptionIfChanged(LabelEffectValue2, u"-");
    }
}

void TFormLayerProperty::Redraw() {
    // The callback is optional; without one the document is simply not repainted.
    if (request_.redraw) request_.redraw();
}

void TFormLayerProperty::AlphaMouseDown(int x, int y) {
    AlphaTrackBar.OnMouseDown(x, y);
    // The press is followed by a move at the same point, which repaints the dialog if the press
    // began a drag.
    AlphaMouseMove(x, y);
}

void TFormLayerProperty::AlphaMouseMove(int x, int y) {
    AlphaTrackBar.OnMouseMove(x, y);
    if (AlphaTrackBar.dragging) UpdateView();  // only the dialog while dragging
}

// Writes to the layer once, at the end of a drag, so the document is not redrawn for each step.
// effect is set for the two effect sliders, whose values also need the layer's picture rebuilt.
void TFormLayerProperty::SliderRelease(bool effect) {
    UpdateView();
    if (!layer_) return;
    ControlToProp(layer_->Prop(), layer_->TypeFolder());
    if (effect) {
        const CWaitCursor wait;
        layer_->OnUpdate();
    }
    Redraw();
}

void TFormLayerProperty::SetLayerColour(TBpp32 c) {
    // Layers without an ink colour are left alone, and the stored alpha is always opaque.
    if (layer_ && LabelColor->Enabled()) layer_->color = TBpp32{c.c | 0xFF000000u};
}

// The layer's colour and the dialog follow the picker at once, but the document is not repainted
// until PickerMouseUp.
void TFormLayerProperty::PickerMouseDown(int x, int y) {
    if (!LabelColor->Enabled()) return;
    ColorPicker.OnMouseDown(x, y, 0);
    SetLayerColour(ColorPicker.GetColor());
    UpdateView();
}

void TFormLayerProperty::PickerMouseMove(int x, int y) {
    // Moves without a drag in the square or the hue part are ignored, so hovering does not change
    // the colour.
    if (!ColorPicker.draggingSquare && !ColorPicker.draggingHue) return;
    ColorPicker.OnMouseMove(x, y, 0);
    SetLayerColour(ColorPicker.GetColor());
    UpdateView();
}

void TFormLayerProperty::PickerMouseUp(int x, int y) {
    // Read before OnMouseUp, so that a release without a drag neither sets the colour nor repaints
    // the document.
    const bool dragged = ColorPicker.draggingSquare || ColorPicker.draggingHue;
    ColorPicker.OnMouseUp(x, y, 0);
    if (!dragged) return;
    SetLayerColour(ColorPicker.GetColor());
    UpdateView();
    if (layer_) ControlToProp(layer_->Prop(), layer_->TypeFolder());
    Redraw();
}

void TFormLayerProperty::PaintBoxClick() {
    if (!layer_ || !LabelColor->Enabled()) return;
    const uint32_t c = layer_->color.c;
    // The chooser speaks 0x00BBGGRR.
    uint32_t ref = ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    // The dialog starts from the layer's colour and hands its answer back through ref.
    ColorDialog(Handle(), 0, &ref);
    // Red and blue are swapped back and the alpha set to opaque: 0xFF112233 goes out as 0x00332211
    // and returns as 0xFF112233.
    const TBpp32 back{0xFF000000u | ((ref & 0xFFu) << 16) | (ref & 0xFF00u) | ((ref >> 16) & 0xFFu)};
    layer_->color = back;
    // The picker has to follow, or its next drag would start from the colour before the dialog.
    ColorPicker.OnSpoit(back);
    UpdateView();
    Redraw();
}

// Turns a point in the preview box into document pixels and asks the caller to centre the view
// there. ThumbLeft and ThumbTop must come from an earlier UpdateView.
void TFormLayerProperty::PreviewDrag(int x, int y) {
    if (!layer_ || ThumbImage.width <= 0 || !request_.center) return;
    // For a 2000 pixel wide document and a 100 pixel wide thumbnail the scale is 20, so a point 30
    // pixels into the thumbnail gives 600.
    const double s = static_cast<double>(request_.docWidth) / ThumbImage.width;
    request_.center(static_cast<int>((x - ThumbLeft) * s), static_cast<int>((y - ThumbTop) * s));
}

void TFormLayerProperty::NameCandidateClick(int i) {
    // Only the edit box changes; the layer's name is left for the caller to set from Choice.
    if (i >= 0 && i < kLayerNameCandidates) EditName->SetText(request_.names[static_cast<size_t>(i)]);
}

// Returns false without opening when the request has no layer. choice may be null and is written
// only on OK.
bool TFormLayerProperty::Ask(const TLayerPropertyRequest& request, TLayerPropertyChoice* choice) {
    Initialize(request);
    if (!layer_) return false;
    const bool ok = ShowModal() == mrOk;
    if (ok && choice) *choice = Choice();
    // Without a layer the handlers no longer write anything, so a late event cannot reach a layer
    // that the caller may since have deleted. Emptying the request also drops its callbacks.
    layer_ = nullptr;
    request_ = {};
    return ok;
}

}  // namespace vuvo
