/*
 * Runs the dialog that sets how a pattern is pasted: offset, zoom, angle, density and hue. The
 * handlers turn mouse and keyboard input into that state, redraw the control concerned and call
 * Preview, which passes the request to OnPreview as a draft during a drag and in full afterwards.
 * Alpha, Zoom, Angle and Hue convert the state into the units a paste needs. UpdatePreviewImage
 * must see the store after a pattern change, since it redraws the sample and records the depth
 * that decides whether hue matters.
 */
#include "ui/brushes/texture_property_form.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/image/image_view.h"
#include "core/text/string_helpers.h"
#include "platform/wait_cursor.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/groupbox.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/statusbar.h"
#include "toolkit/updown.h"
#include "tiles/tile/tile_blit.h"
#include "ui/brushes/pattern_store.h"
#include "engine/text/engine_strings.h"
#include "ui/dialogs/new_form.h"
#include "ui/languages/message_tables.h"
#include "ui/main/child_form.h"
#include "ui/main/windows.h"
#include "ui/panels/texture_view.h"
#include "view/view.h"

namespace vuvo {

TFormTextureProperty* FormTextureProperty = nullptr;

namespace {

using K = TControlKind;

constexpr int kTextureSampleW = 300, kTextureSampleH = 290;
constexpr int kTextureZoomW = 180, kTextureZoomH = 18, kTextureDegW = 180, kTextureDegH = 21;
constexpr int kTextureBarW = 100, kTextureBarH = 21;

// The document view's zoom, 1 without a document.
double TextureViewZoom() {
    // Both the document and its view info may be absent; the factor 1 then leaves drag distances
    // unscaled.
    TMDIChild* child = ActiveDocument();
    if (child == nullptr || child->View.info == nullptr) return 1.0;
    return child->View.info->zoom;
}

// Black through the edge pixels of the image at that opacity.
void TextureOutline(CImage32& image, int opacity) {
    // Mixes one pixel toward black, rounding to nearest, and makes it opaque. At opacity 196 a
    // white channel becomes (255 * 59 + 127) / 255 = 59.
    const auto mix = [&](int x, int y) {
        const uint32_t p = image.PixelGet(x, y).c;
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t c = (p >> shift) & 0xFFu;
            out |= ((c * (255 - opacity) + 127) / 255) << shift;
        }
        image.PixelSetNC(x, y, TBpp32{out});
    };
    // The rows include the corners and the columns below skip them, so no pixel is darkened twice.
    // The height and width tests do the same for an image one pixel thick.
    for (int x = 0; x < image.width; ++x) {
        mix(x, 0);
        if (image.height > 1) mix(x, image.height - 1);
    }
    for (int y = 1; y + 1 < image.height; ++y) {
        mix(0, y);
        if (image.width > 1) mix(image.width - 1, y);
    }
}

void TextureShow(TPaintBox* box, const CImage32& image) {
    CImageViewWin32& surface = box->Surface();
    surface.Copy(image);
    box->Invalidate();
}

}  // namespace

// The slider has two scales that meet at its middle: 0 to 100 % on the left half, 100 to 400 % on
// the right. With half = 90, 50 % lies at 45, 100 % at 90 and 400 % at 180. Values over 400 give a
// position beyond the slider.
int TexturePosFromZoom(int zoomPercent, int half) {
    if (zoomPercent >= 100) return half + static_cast<int>(half * (zoomPercent - 100) / 300.0);
    return static_cast<int>(half * zoomPercent / 100.0);
}

// Inverse of TexturePosFromZoom, up to rounding: with half = 90, x = 135 gives 45 / 90 * 300 + 100
// = 250 %. The mouse may be dragged outside the box, so the result is held to 5 to 400; the far
// left gives 5, not 0.
int TextureZoomFromPos(int x, int half) {
    if (half < 1) return 100;
    const int z = x < half ? static_cast<int>(static_cast<double>(x) / half * 100.0)
                           : static_cast<int>(static_cast<double>(x - half) / half * 300.0) + 100;
    return std::clamp(z, 5, 400);
}

// Zero degrees lies in the middle: with half = 90, -180 maps to 0, 90 to 135 and 180 to 180.
int TexturePosFromDeg(int degree, int half) { return half + static_cast<int>(half * degree / 180.0); }

// The way back from TexturePosFromDeg: with half = 90, x = 135 gives 45 / 90 * 180 = 90 degrees.
// Positions outside the box stop at -180 or 180.
int TextureDegFromPos(int x, int half) {
    if (half < 1) return 0;
    return std::clamp(static_cast<int>(static_cast<double>(x - half) / half * 180.0), -180, 180);
}

// Converts a mouse movement on the screen into the pattern's own coordinates: it is turned back by
// the pattern's angle, divided by both zooms and subtracted from the offset. At 90 degrees, view
// zoom 1 and pattern zoom 2, a move of (10, 0) becomes (0, -10), then (0, -5), so y grows by 5.
void TextureDragOffset(double* x, double* y, int dx, int dy, int degree, double viewZoom, double zoom) {
    const double t = -degree / 180.0 * std::numbers::pi;
    double rx = dx * std::cos(t) - dy * std::sin(t);
    double ry = dx * std::sin(t) + dy * std::cos(t);
    // Guards the divisions; with a zoom of zero or less the turned movement is used unscaled.
    if (viewZoom > 0.0 && zoom > 0.0) {
        rx = rx / viewZoom / zoom;
        ry = ry / viewZoom / zoom;
    }
    *x -= rx;
    *y -= ry;
}

// Percent to 0 to 255 with rounding: 50 gives 127.5 and so 128, 100 gives 255.
int TextureAlphaFromDensity(double density) {
    return std::clamp(static_cast<int>(std::lround(density * 255.0 / 100.0)), 0, 255);
}

TFormTextureProperty::TFormTextureProperty(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormTextureProperty", u"パターンの貼り付け", 576, 319, bsDialog, poScreenCenter});
    BuildControls(*this, {
        {K::PaintBox, u"PaintBox", {}, {4, 4, kTextureSampleW, kTextureSampleH}, {}, Into(PaintBox)},
        {K::GroupBox, u"GroupBox", {}, {308, 4, 261, 229}, u"設定", Into(GroupBox)},
        {K::Label, u"LabelZoom", u"GroupBox", {14, 23, 46, 16}, u"倍率", Into(LabelZoom)},
        {K::ComboBox, u"ComboBoxZoom", u"GroupBox", {62, 20, 57, 21}, u"100", Into(ComboBoxZoom),
         {.style = csDropDown, .items = u"25\n50\n75\n100\n200\n300\n400"}},
        {K::Label, u"LabelBai", u"GroupBox", {125, 23, 20, 16}, u"%", Into(LabelBai)},
        {K::PaintBox, u"PaintBoxZoom", u"GroupBox", {64, 47, kTextureZoomW, kTextureZoomH}, {}, Into(PaintBoxZoom)},
        {K::Label, u"LabelAngle", u"GroupBox", {14, 83, 46, 16}, u"角度", Into(LabelAngle)},
        {K::PaintBox, u"PaintBoxDeg", u"GroupBox", {64, 79, kTextureDegW, kTextureDegH}, {}, Into(PaintBoxDeg)},
        {K::Edit, u"EditDeg", u"GroupBox", {62, 110, 33, 21}, u"0", Into(EditDeg)},
        {K::UpDown, u"UpDownDeg", u"GroupBox", {95, 110, 17, 21}, {}, Into(UpDownDeg),
         {.min = -180, .max = 180, .position = 0, .associate = u"EditDeg"}},
        {K::Label, u"LabelDeg", u"GroupBox", {114, 114, 28, 16}, u"度", Into(LabelDeg)},
        {K::Button, u"ButtonResetRad", u"GroupBox", {144, 110, 97, 23}, u"角度をリセット", Into(ButtonResetRad)},
        {K::Label, u"LabelDensity", u"GroupBox", {14, 144, 46, 16}, u"濃度", Into(LabelDensity)},
        {K::PaintBox, u"PaintBoxFillAlpha", u"GroupBox", {64, 141, kTextureBarW, kTextureBarH}, {}, Into(PaintBoxFillAlpha)},
        {K::Edit, u"EditFillAlpha", u"GroupBox", {168, 141, 33, 21}, u"100", Into(EditFillAlpha)},
        {K::UpDown, u"UpDownFillAlpha", u"GroupBox", {201, 141, 17, 21}, {}, Into(UpDownFillAlpha),
         {.min = 1, .max = 100, .position = 100, .associate = u"EditFillAlpha"}},
        {K::Label, u"Label2", u"GroupBox", {220, 145, 20, 16}, u"%", Into(Label2)},
        {K::Label, u"LabelHue", u"GroupBox", {14, 172, 46, 16}, u"色相", Into(LabelHue)},
        {K::PaintBox, u"PaintBoxColor", u"GroupBox", {62, 168, kTextureBarW, kTextureBarH}, {}, Into(PaintBoxColor)},
        {K::Label, u"LabelColor", u"GroupBox", {170, 172, 40, 16}, u"0", Into(LabelColor)},
        {K::Label, u"LabelX", u"GroupBox", {14, 200, 68, 16}, u"X : 0", Into(LabelX)},
        {K::Label, u"LabelY", u"GroupBox", {84, 200, 60, 16}, u"Y : 0", Into(LabelY)},
        {K::Button, u"ButtonReset", u"GroupBox", {148, 198, 101, 23}, u"すべてリセット", Into(ButtonReset)},
        {K::BitBtn, u"BitBtnOk", {}, {343, 239, 105, 25}, u"貼り付け", Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {451, 239, 97, 25}, u"キャンセル", Into(BitBtnCancel), {.style = bkCancel}},
        {K::CheckBox, u"CheckBoxSelect", {}, {343, 270, 200, 20}, u"選択範囲を使う(プレビュー)", Into(CheckBoxSelect),
         {.flags = rfChecked}},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    EditDeg->SetImeMode(imDisable);
    EditFillAlpha->SetImeMode(imDisable);
    CheckBoxSelect->SetTabStop(false);
    // A plain start pattern: black with two white squares.
    PreviewImage.Resize(kTextureSampleW, kTextureSampleH);
    // UpdatePreviewImage lays this same checker again as the ground beneath a pattern.
    PreviewImage.FillChecker(TBpp32{0xFFFFFFFFu}, TBpp32{0xFFE8E8E8u}, 5);
    PaintBoxImage.Resize(kTextureSampleW, kTextureSampleH);
    ZoomSliderImage.Resize(kTextureZoomW, kTextureZoomH);
    DegSliderImage.Resize(kTextureDegW, kTextureDegH);
    FillAlphaTrackBar.InitPos(0, 0, kTextureBarW, kTextureBarH);
    FillAlphaTrackBar.InitRange(0, 100, 100);
    // This bar has a single marker with index 0, which Alpha reads and the handlers set; the hue
    // bar below is built the same way.
    FillAlphaTrackBar.AddPos(100);
    ColorTrackBar.InitPos(0, 0, kTextureBarW, kTextureBarH);
    ColorTrackBar.InitRange(0, 360, 360);
    ColorTrackBar.AddPos(0);
    // Comes after BuildControls, because the handlers are attached through the control pointers it
    // fills in.
    BuildHandlers();
}

TFormTextureProperty::~TFormTextureProperty() = default;

// Connects the controls to the state. Drags follow one scheme: press starts and sets a flag, moves
// are ignored unless the flag is set, and release clears it and asks for the full preview. Typed
// values and spin buttons ask for the full preview straight away.
void TFormTextureProperty::BuildHandlers() {
    PaintBox->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        DragX = x;
        DragY = y;
        DraggingPattern = true;
    };
    PaintBox->OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
        if (!DraggingPattern) return;
        // The distance is measured from the last event, not from the press, so the drag point
        // moves along below. Otherwise the same movement would be added again on the next event.
        TextureDragOffset(&PatternX, &PatternY, x - DragX, y - DragY, Degree,
                          ActiveDocument() ? TextureViewZoom() : 1.0, Zoom());
        DragX = x;
        DragY = y;
        Preview(true);
        UpdateCaption();
    };
    PaintBox->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
        if (!DraggingPattern) return;
        // Scoped object: the wait cursor lasts until the handler returns and so covers the full
        // preview.
        const CWaitCursor wait;
        DraggingPattern = false;
        Preview(false);
        UpdateCaption();
    };
    PaintBox->OnPaint = [this](TObject*) { UpdateView(); };

    // Halves of the slider widths, captured by value because these locals are gone when the
    // handlers run.
    const int zoomHalf = kTextureZoomW / 2, degHalf = kTextureDegW / 2;
    PaintBoxZoom->OnMouseDown = [this, zoomHalf](TObject*, TMouseButton, TShiftState, int x, int) {
        DraggingZoom = true;
        ZoomPercent = TextureZoomFromPos(x, zoomHalf);
        DrawZoomSlider();
        Preview(true);
        ComboBoxZoom->SetText(IntToStringN(ZoomPercent));
    };
    PaintBoxZoom->OnMouseMove = [this, zoomHalf](TObject*, TShiftState, int x, int) {
        if (!DraggingZoom) return;
        ZoomPercent = TextureZoomFromPos(x, zoomHalf);
        DrawZoomSlider();
        Preview(true);
        ComboBoxZoom->SetText(IntToStringN(ZoomPercent));
    };
    PaintBoxZoom->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
        if (!DraggingZoom) return;
        DraggingZoom = false;
        DrawZoomSlider();
        Preview(false);
        ComboBoxZoom->SetText(IntToStringN(ZoomPercent));
    };
    PaintBoxZoom->OnPaint = [this](TObject*) { DrawZoomSlider(); };
    // Shared by choosing from the list and by typing. Text that is no number keeps the previous
    // zoom, though slider and preview are still refreshed.
    const auto typedZoom = [this] {
        // Taken as typed: Zoom() limits what is used, the marker may leave the slider.
        if (const std::optional<int> z = NewFormInteger(ComboBoxZoom->Text())) ZoomPercent = *z;
        DrawZoomSlider();
        Preview(false);
    };
    ComboBoxZoom->OnSelect = [typedZoom](TObject*) { typedZoom(); };
    ComboBoxZoom->OnKeyUp = [typedZoom](TObject*, uint16_t&, TShiftState) { typedZoom(); };

    PaintBoxDeg->OnMouseDown = [this, degHalf](TObject*, TMouseButton, TShiftState, int x, int) {
        DraggingDeg = true;
        Degree = TextureDegFromPos(x, degHalf);
        DrawDegSlider();
        Preview(true);
        UpdateCaption();
    };
    PaintBoxDeg->OnMouseMove = [this, degHalf](TObject*, TShiftState, int x, int) {
        if (!DraggingDeg) return;
        Degree = TextureDegFromPos(x, degHalf);
        DrawDegSlider();
        Preview(true);
        UpdateCaption();
        // The spin control follows during the move and again on release; a press alone changes the
        // angle, the slider and the caption.
        UpDownDeg->SetPosition(Degree);
    };
    PaintBoxDeg->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
        if (!DraggingDeg) return;
        const CWaitCursor wait;
        DraggingDeg = false;
        DrawZoomSlider();
        DrawDegSlider();
        Preview(false);
        UpDownDeg->SetPosition(Degree);
    };
    PaintBoxDeg->OnPaint = [this](TObject*) { DrawDegSlider(); };
    UpDownDeg->OnClick = [this](TObject*, TUDBtnType) {
        const CWaitCursor wait;
        Degree = UpDownDeg->Position();
        DrawDegSlider();
        Preview(false);
    };
    EditDeg->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) {
        const std::optional<int> d = NewFormInteger(EditDeg->Text());
        // Unlike the zoom field, text that is no number, such as an empty field or a lone minus
        // sign, ends the handler without a redraw or preview.
        if (!d) return;
        const CWaitCursor wait;
        UpDownDeg->SetPosition(*d);
        Degree = *d;
        DrawDegSlider();
        Preview(false);
    };

    // One set of handlers for the density and the hue bar. The track is captured by reference and
    // has to outlive the handlers, which holds because both bars are members of the form. The hue
    // flag selects what follows a change.
    const auto bar = [this](TPaintBox* box, CMultiTrackBar& track, bool hue) {
        box->OnMouseDown = [this, box, &track, hue](TObject*, TMouseButton, TShiftState, int x, int y) {
            track.OnMouseDown(x, y);
            DrawBar(track, box);
            // Hue affects just 32-bit patterns here, so moving it over a 1- or 8-bit one updates
            // the caption but asks for no preview.
            if (!hue || TextureBpp == 32) Preview(true);
            if (hue) UpdateCaption();
        };
        box->OnMouseMove = [this, box, &track, hue](TObject*, TShiftState, int x, int y) {
            track.OnMouseMove(x, y);
            // Tested after the bar has seen the move, as the bar itself knows whether a drag is
            // under way.
            if (!track.dragging) return;
            DrawBar(track, box);
            if (!hue || TextureBpp == 32) Preview(true);
            if (hue) UpdateCaption();
        };
        box->OnMouseUp = [this, box, &track, hue](TObject*, TMouseButton, TShiftState, int x, int y) {
            const CWaitCursor wait;
            track.OnMouseUp(x, y);
            DrawBar(track, box);
            if (!hue || TextureBpp == 32) Preview(false);
            if (hue) {
                UpdateCaption();
            } else {
                // Density is written back to the spin control on release, not during the drag.
                UpDownFillAlpha->SetPosition(static_cast<int>(track.Pos(0)));
            }
        };
        box->OnPaint = [this, box, &track](TObject*) { DrawBar(track, box); };
    };
    bar(PaintBoxFillAlpha, FillAlphaTrackBar, false);
    bar(PaintBoxColor, ColorTrackBar, true);
    UpDownFillAlpha->OnClick = [this](TObject*, TUDBtnType) {
        const CWaitCursor wait;
        // Spin control and bar both hold the density, but Alpha reads the bar, so the bar must be
        // updated before the preview.
        FillAlphaTrackBar.SetPos(0, UpDownFillAlpha->Position());
        DrawBar(FillAlphaTrackBar, PaintBoxFillAlpha);
        Preview(false);
    };
    EditFillAlpha->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) {
        const std::optional<int> v = NewFormInteger(EditFillAlpha->Text());
        if (!v) return;
        const CWaitCursor wait;
        UpDownFillAlpha->SetPosition(*v);
        FillAlphaTrackBar.SetPos(0, *v);
        DrawBar(FillAlphaTrackBar, PaintBoxFillAlpha);
        Preview(false);
    };
    ButtonReset->OnClick = [this](TObject*) { ButtonResetClick(); };
    ButtonResetRad->OnClick = [this](TObject*) { ButtonResetRadClick(); };
    // Toggling the use of the selection asks for a draft preview, not a full one.
    CheckBoxSelect->OnClick = [this](TObject*) {
        if (ActiveDocument()) Preview(true);
    };
    // Chosen anew at each showing, since a document may have been opened or closed in between.
    OnShow = [this](TObject*) { PaintBox->SetCursor(ActiveDocument() ? crSizeAll : crNo); };
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
}

// The single gate to the owner's callback: without a callback or an open document the request is
// dropped, so handlers can call it unconditionally. Draft is true for the intermediate steps of a
// drag.
void TFormTextureProperty::Preview(bool draft) {
    if (OnPreview && ActiveDocument()) OnPreview(draft);
}

// Resets density, hue and zoom but keeps the offset and the angle. Nothing is redrawn and no
// preview is requested; that is left to the caller.
void TFormTextureProperty::Initialize() {
    FillAlphaTrackBar.SetPos(0, 100);
    UpDownFillAlpha->SetPosition(100);
    ColorTrackBar.SetPos(0, 0);
    ComboBoxZoom->SetText(u"100");
    ZoomPercent = 100;
}

// Draws the sample for the pattern in the store. A picture below 1200 pixels in width or 1160 in
// height goes through GetLoopImg at full size; a larger one is shown from its reduced level 2.
// With nothing loaded the plain checker remains.
void TFormTextureProperty::UpdatePreviewImage(const CPatternStore& store) {
    // Kept for the hue bar, whose handlers ask for a preview at depth 32 alone.
    TextureBpp = store.TextureBpp;
    PreviewImage.FillChecker(TBpp32{0xFFFFFFFFu}, TBpp32{0xFFE8E8E8u}, 5);
    const int w = kTextureSampleW, h = kTextureSampleH;
    // At most one of these three is set, because each accessor answers for its own depth.
    const CImageTile32* level32 = store.Tile32(2);
    const CImageTile8* level8 = store.Tile8(2);
    const CImageTile8* level1 = store.Tile1Level(2);
    if (const CImage32* image = store.Image32()) {
        // With sides halved per level, level 2 is a quarter as wide and high, so a picture of at
        // least 4 times the sample in both directions still fills all 300 x 290 pixels.
        if (image->width < 4 * w || image->height < 4 * h) {
            CDidudTextureView::GetLoopImg(&PreviewImage, image);
        } else if (level32) {
            CBltInfo<TBpp32> info;
            info.operation = kBltNormal;
            // The store hands out the level as const while BltP takes a plain pointer, hence the
            // cast.
            BltP(&info, &PreviewImage, 0, 0, const_cast<CImageTile32*>(level32), 0, 0, level32->width, level32->height);
        }
    } else if (const CImage8* image = store.Image8()) {
        if (image->width < 4 * w || image->height < 4 * h) {
            CDidudTextureView::GetLoopImg(&PreviewImage, image);
        } else if (level8) {
            CBltInfo<TBpp32> info;
            info.operation = kBltNormal;
            BltP(&info, &PreviewImage, 0, 0, const_cast<CImageTile8*>(level8), 0, 0, level8->width, level8->height);
        }
    } else if (const CImage1* image = store.Image1()) {
        if (image->width < 4 * w || image->height < 4 * h) {
            CDidudTextureView::GetLoopImg(&PreviewImage, image);
        } else if (level1) {
            CBltInfo<TBpp32> info;
            info.operation = kBltNormal;
            // The reduced levels of a 1-bit pattern are 8-bit grey coverage, so this blit is the
            // same as for an 8-bit pattern.
            BltP(&info, &PreviewImage, 0, 0, const_cast<CImageTile8*>(level1), 0, 0, level1->width, level1->height);
        }
    }
    UpdateView();
}

int TFormTextureProperty::Alpha() const { return TextureAlphaFromDensity(FillAlphaTrackBar.Pos(0)); }

// Limits the typed percentage where it is used: 1 % acts as 0.05 and 1000 % as 10.0. ZoomPercent
// itself stays as typed, which puts the marker for 1000 % at 90 + 90 * 900 / 300 = 360, off the
// 180-pixel slider.
double TFormTextureProperty::Zoom() const { return std::clamp(ZoomPercent / 100.0, 0.05, 100.0); }

// Degrees to radians: 90 gives pi / 2.
double TFormTextureProperty::Angle() const { return Degree / 360.0 * 2.0 * std::numbers::pi; }

double TFormTextureProperty::Hue() const { return ColorTrackBar.Pos(0); }

bool TFormTextureProperty::UseSelection() const { return CheckBoxSelect->Checked(); }

int TFormTextureProperty::PosFromZoom() const { return TexturePosFromZoom(ZoomPercent, kTextureZoomW / 2); }

int TFormTextureProperty::PosFromDeg() const { return TexturePosFromDeg(Degree, kTextureDegW / 2); }

// Repaints the whole slider image for one marker position; the frame comes last so that it lies
// over the marker.
void TFormTextureProperty::DrawSlider(CImage32& image, int pos) {
    image.Fill(TBpp32{0xFFFFFFFFu});
    // The marker: a triangle from its tip (pos + 1, 0) down to its base (pos - 2 .. pos + 4, 10).
    for (int y = 0; y <= 10 && y < image.height; ++y) {
        const double left = pos + 1 - 3.0 * y / 10.0, right = pos + 1 + 3.0 * y / 10.0;
        // Rounding inward keeps the pixels within the slanted edges: at y = 5 they are pos - 0.5
        // and pos + 2.5, which fills pos to pos + 2. The test below clips a marker that is partly
        // or wholly outside, as a large typed zoom can make it.
        for (int x = static_cast<int>(std::ceil(left)); x <= static_cast<int>(std::floor(right)); ++x)
            if (x >= 0 && x < image.width) image.PixelSetNC(x, y, TBpp32{0xFF000000u});
    }
    DrawTrackbarFrame(&image);
}

void TFormTextureProperty::DrawZoomSlider() {
    DrawSlider(ZoomSliderImage, PosFromZoom());
    TextureShow(PaintBoxZoom, ZoomSliderImage);
}

void TFormTextureProperty::DrawDegSlider() {
    DrawSlider(DegSliderImage, PosFromDeg());
    TextureShow(PaintBoxDeg, DegSliderImage);
}

// The bar draws straight into the surface of the box, without an image in between as the two
// sliders have.
void TFormTextureProperty::DrawBar(CMultiTrackBar& bar, TPaintBox* box) {
    bar.Blt(&box->Surface());
    box->Invalidate();
}

// Redraws the sample and the four sliders from the current state; it is also the paint handler of
// the sample box. The outline goes onto a copy, because darkening PreviewImage itself would deepen
// its edges with each repaint.
void TFormTextureProperty::UpdateView() {
    PaintBoxImage.Copy(PreviewImage);
    TextureOutline(PaintBoxImage, 196);
    TextureShow(PaintBox, PaintBoxImage);
    DrawBar(FillAlphaTrackBar, PaintBoxFillAlpha);
    DrawBar(ColorTrackBar, PaintBoxColor);
    DrawDegSlider();
    DrawZoomSlider();
}

// Offsets are cut toward zero for display, so -0.7 shows as 0; the stored values keep their
// fractions, which lets small drags at a high zoom add up.
void TFormTextureProperty::UpdateCaption() {
    LabelX->SetCaption(u"X : " + IntToStringN(static_cast<int>(PatternX)));
    LabelY->SetCaption(u"Y : " + IntToStringN(static_cast<int>(PatternY)));
    LabelColor->SetCaption(IntToStringN(static_cast<int>(Hue())));
    LabelDeg->SetCaption(S(27));
}

// Goes further than Initialize: offset and angle return to zero too, the controls are redrawn and
// a full preview is requested. The state is completely reset before Preview is called, so the
// callback finds no mixture of old and new values.
void TFormTextureProperty::ButtonResetClick() {
    const CWaitCursor wait;
    FillAlphaTrackBar.SetPos(0, 100);
    UpDownFillAlpha->SetPosition(100);
    ColorTrackBar.SetPos(0, 0);
    ComboBoxZoom->SetText(u"100");
    ZoomPercent = 100;
    PatternX = PatternY = 0.0;
    Degree = 0;
    UpDownDeg->SetPosition(0);
    DrawBar(FillAlphaTrackBar, PaintBoxFillAlpha);
    DrawBar(ColorTrackBar, PaintBoxColor);
    DrawZoomSlider();
    DrawDegSlider();
    Preview(false);
    UpdateCaption();
}

// Resets the angle alone; offset, zoom, density and hue stay as set. The spin control is moved
// along, since it holds its own copy of the angle.
void TFormTextureProperty::ButtonResetRadClick() {
    const CWaitCursor wait;
    Degree = 0;
    UpDownDeg->SetPosition(0);
    DrawDegSlider();
    Preview(false);
    UpdateCaption();
}

}  // namespace vuvo
