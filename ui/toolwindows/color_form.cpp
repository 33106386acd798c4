/*
 * Draws the colour window and turns mouse input on it into changes of the current colours, which
 * belong to the main window's CDidudControl. The paint boxes serve only as rectangles: the form's
 * own mouse handlers test against them and pass the picker coordinates relative to its box. The
 * picker keeps colours of its own, so code that changes the current ones must bring it along with
 * OnSpoit, SwapColor or InitColor before repainting. Drags run the other way, from the picker to
 * the control through TakePickerColour. Control() gives null without a main window, so its result
 * is tested before use.
 */
#include "ui/toolwindows/color_form.h"

#include <cstdio>

#include "core/files/config_file.h"
#include "core/bridge/clipboard.h"
#include "core/text/text_encoding.h"
#include "engine/settings/system.h"
#include "engine/tool/didud_control.h"
#include "engine/update_flags.h"
#include "platform/clipboard.h"
#include "platform/wait_cursor.h"
#include "toolkit/label.h"
#include "toolkit/menu.h"
#include "toolkit/paintbox.h"
#include "toolkit/screen.h"
#include "ui/languages/translators.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

TFormColor* FormColor = nullptr;

namespace {

constexpr TToolWindowStyle kColorWindowStyle{TToolWindowKind::Color, u"FormColor", "ColorWindow", bsSizeToolWin,
                                             true, true, true, true, &TranslateColor};

// The picker's margins to the client area's right and bottom edges, as designed (196 x 159).
constexpr int kColorPickerLeft = 56, kColorPickerTop = 4, kColorPickerRight = 5, kColorPickerBottom = 4;

// The left and top edges belong to the box, the right and bottom ones do not: a box at 8 with
// width 35 takes x from 8 to 42.
bool ColorFormInside(const TControl* box, int x, int y) {
    return x >= box->Left() && y >= box->Top() && x < box->Left() + box->Width() && y < box->Top() + box->Height();
}

bool ColorFormButtonHeld(TShiftState shift) {
    return shift.Contains(ssLeft) || shift.Contains(ssRight) || shift.Contains(ssMiddle);
}

// Accepts both letter cases, so 'c' and 'C' give 12; -1 marks any other character and makes
// ColorCodeFromText reject the whole text.
int ColorFormHexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

}  // namespace

std::string RGBStr(TBpp32 colour) {
    // Six digits and the terminator need seven bytes. The masks keep each part to two digits and
    // drop the top byte, so 0xFF1A2B3C gives "1A2B3C".
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", (colour.c >> 16) & 0xFFu, (colour.c >> 8) & 0xFFu, colour.c & 0xFFu);
    return text;
}

std::optional<uint32_t> ColorCodeFromText(const std::u16string& text) {
    if (text.size() != 6 && text.size() != 7) return std::nullopt;
    // Taking the last six characters handles both lengths: "#FF8000" starts at index 1, "FF8000"
    // at 0, and both give 0xFF8000. The dropped character is not checked.
    const std::u16string_view digits = std::u16string_view(text).substr(text.size() - 6);
    uint32_t value = 0;
    for (char16_t c : digits) {
        const int d = ColorFormHexDigit(c);
        if (d < 0) return std::nullopt;
        // Six digits fill 24 bits at most, so the value cannot overflow and its top byte stays
        // zero.
        value = value * 16 + static_cast<uint32_t>(d);
    }
    return value;
}

std::u16string ColorDensityText(TBpp32 colour) {
    const int r = (colour.c >> 16) & 0xFF, g = (colour.c >> 8) & 0xFF, b = colour.c & 0xFF;
    if (r != g || g != b) return {};
    const int y = (r + g + b) / 3;
    // The integer division rounds down: grey 128 gives 127 * 100 / 255 = 49, and only pure black
    // reaches 100.
    return u"[ " + utf8_to_unicode(std::to_string((255 - y) * 100 / 255)) + u" % ]";
}

TFormColor::TFormColor(TComponent* owner) : TToolWindow(owner, kColorWindowStyle) {
    SetCaption(u"カラー");
    SetClientWidth(196);
    SetClientHeight(159);
    const auto box = [this](const char16_t* name, int x, int y, int w, int h) {
        auto* b = new TPaintBox(this);
        b->SetName(name);
        b->SetBounds(x, y, w, h);
        // Only a place: the window draws there itself.
        b->SetVisible(false);
        b->SetEnabled(false);
        b->SetParent(this);
        return b;
    };
    PaintBoxC = box(u"PaintBoxC", 8, 4, 35, 35);
    PaintBoxT = box(u"PaintBoxT", 8, 42, 35, 25);
    PaintBox = box(u"PaintBox", kColorPickerLeft, kColorPickerTop, 135, 151);
    const auto label = [this](const char16_t* name, int x, int y) {
        auto* l = new TLabel(this);
        l->SetName(name);
        l->SetBounds(x, y, 48, 14);
        l->SetParent(this);
        return l;
    };
    LabelR = label(u"LabelR", 8, 73);
    LabelG = label(u"LabelG", 8, 89);
    LabelB = label(u"LabelB", 8, 105);
    LabelRGB = label(u"LabelRGB", 4, 123);
    LabelRGB->SetCursor(crHandPoint);
    LabelDensity = label(u"LabelDensity", 6, 139);
    PopupMenu = new TPopupMenu(this);
    PopupMenu->SetName(u"PopupMenu");
    const auto item = [this](const char16_t* name, const char16_t* caption) {
        auto* i = new TMenuItem(this);
        i->SetName(name);
        i->SetCaption(caption);
        PopupMenu->Items()->Add(i);
        return i;
    };
    CopyItem = item(u"CopyItem", u"Copy");
    CopySharpItem = item(u"CopySharpItem", u"Copy #");
    item(u"N1", u"-");
    SetItem = item(u"SetItem", u"Set");
    // Both copy commands read the colour when clicked, not from the caption that was set when the
    // menu opened.
    CopyItem->OnClick = [this](TObject*) {
        if (const CDidudControl* c = Control()) SetClipboard(RGBStr(c->Color()));
    };
    CopySharpItem->OnClick = [this](TObject*) {
        if (const CDidudControl* c = Control()) SetClipboard("#" + RGBStr(c->Color()));
    };
    SetItem->OnClick = [this](TObject*) { SetItemClick(); };
    LabelRGB->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { LabelRGBMouseUp(); };

    // The mouse handlers sit on the form, since the hidden, disabled boxes take no input
    // themselves.
    OnMouseDown = [this](TObject*, TMouseButton, TShiftState s, int x, int y) { FormMouseDown(s, x, y); };
    OnMouseMove = [this](TObject*, TShiftState s, int x, int y) { FormMouseMove(s, x, y); };
    OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { FormMouseUp(x, y); };
    OnResize = [this](TObject*) { FormResize(); };

    FormCreate();
    Picker.SetType(pickerType_);
    Picker.Initialize();
    Picker.OnResize(PaintBox->Width(), PaintBox->Height());
    // Init sets the shared drawing colours to black on white, not just this window's display, so
    // building the window during an open stroke must leave them alone.
    if (!StrokeInProgress()) Init();
}

CDidudControl* TFormColor::Control() const { return MainForm ? MainForm->DidudControl.get() : nullptr; }

void TFormColor::LoadOwnSettings(const CConfigFile& config) {
    int left = 0, type = 0;
    // The picker type belongs to a stored place only.
    if (!ConfigGetNum(config, "ColorWindow", "Left", left)) return;
    // SetPickerType limits the number to 0 or 1, so a stored 7 becomes 1; without a stored type
    // the current one stays.
    if (ConfigGetNum(config, "ColorWindow", "Type", type)) SetPickerType(type);
}

void TFormColor::SaveOwnSettings(CConfigFile& config) { ConfigSetNum(config, "ColorWindow", "Type", pickerType_); }

void TFormColor::UpdateView() {
    const CDidudControl* control = Control();
    const TBpp32 bg = MainForm ? MainForm->system.BGColor() : TBpp32{0xFFF0F0F0u};
    Picker.UpdateView(bg);
    // The picker is painted even without a control; the swatches and labels need its colours and
    // are skipped.
    Picker.view.Display(Handle(), PaintBox->Left(), PaintBox->Top());
    if (control) {
        CImageViewWin32 pair;
        pair.Resize(PaintBoxC->Width(), PaintBoxC->Height());
        pair.Fill(bg);
        // The last argument is the inverse of the flag DrawToumei gets below, so the colour pair
        // and the transparent swatch are never both marked as active.
        CColorPalette::DrawForeBG(&pair, control->Color(), control->ColorBG(), 35, 25, !control->transparentColor);
        pair.Display(Handle(), PaintBoxC->Left(), PaintBoxC->Top());
        CImageViewWin32 clear;
        clear.Resize(PaintBoxT->Width(), PaintBoxT->Height());
        clear.Fill(bg);
        CColorPalette::DrawToumei(&clear, 2, control->transparentColor);
        clear.Display(Handle(), PaintBoxT->Left(), PaintBoxT->Top());
    }
    UpdateCaption();
}

void TFormColor::UpdateCaption() {
    const CDidudControl* control = Control();
    if (!control) return;
    const TBpp32 c = control->Color();
    LabelR->SetCaption(u"R : " + utf8_to_unicode(std::to_string((c.c >> 16) & 0xFF)));
    LabelG->SetCaption(u"G : " + utf8_to_unicode(std::to_string((c.c >> 8) & 0xFF)));
    LabelB->SetCaption(u"B : " + utf8_to_unicode(std::to_string(c.c & 0xFF)));
    LabelDensity->SetCaption(ColorDensityText(c));
    LabelRGB->SetCaption(u"#" + utf8_to_unicode(RGBStr(c)));
}

void TFormColor::OnSpoit2(bool clearMarks) {
    const CWaitCursor wait;
    // The picker takes the colour before UpdateView, which paints the picker's own state and would
    // otherwise show the old markers.
    if (const CDidudControl* control = Control()) Picker.OnSpoit(control->Color());
    UpdateView();
    UpdateCaption();
    UpdatePaletteView(clearMarks);
    if (IRefreshTarget* options = Windows().Get<IRefreshTarget>(u"FormControl")) options->UpdateView();
}

void TFormColor::UpdatePaletteView(bool clearMarks) {
    const CDidudControl* control = Control();
    if (auto* palette = Windows().Get<IPaletteWindowCommands>(u"FormPalette"); palette && control) {
        // The marks are set before the palette is repainted below, so that the repaint includes
        // them. If a lookup gives null, its step is skipped.
        palette->MarkColor(control->Color(), clearMarks);
    }
    if (IRefreshTarget* palette = Windows().Get<IRefreshTarget>(u"FormPalette")) {
        palette->UpdateView();
        palette->UpdateControl();
    }
}

void TFormColor::Init() {
    CDidudControl* control = Control();
    if (!control || StrokeInProgress()) return;
    control->SetColor(TBpp32{0xFF000000u});
    control->SetColorBG(TBpp32{0xFFFFFFFFu});
    // Picker and control are reset together. Only the labels are refreshed here; the picker and
    // swatches show the new colours at the next UpdateView.
    Picker.InitColor();
    UpdateCaption();
}

void TFormColor::SwapForeBG() {
    CDidudControl* control = Control();
    if (!control || StrokeInProgress()) return;
    control->SwapColor();
    // Both sides must swap together; otherwise the picker's active slot would hold the background
    // while the control treats it as the foreground.
    Picker.SwapColor();
    UpdateView();
}

void TFormColor::ReflectType() {
    Picker.SetType(pickerType_);
    Picker.Initialize();
    Picker.OnResize(PaintBox->Width(), PaintBox->Height());
    // The picker commands keep the colours: the new picker's markers go to them.
    if (const CDidudControl* control = Control()) {
        // OnSpoit writes the active slot only. So the foreground goes in first, the swap brings up
        // the other slot for the background, and the second swap makes the foreground active
        // again.
        Picker.OnSpoit(control->Color());
        Picker.SwapColor();
        Picker.OnSpoit(control->ColorBG());
        Picker.SwapColor();
    }
    UpdateView();
}

void TFormColor::TakePickerColour() {
    CDidudControl* control = Control();
    // Without the drag test, a press beside the square and the hue control would replace the
    // current colour with the picker's, and the two can differ after an eyedropper pick.
    if (control && (Picker.draggingSquare || Picker.draggingHue)) control->SetColor(Picker.GetColor());
}

void TFormColor::FormMouseDown(TShiftState shift, int x, int y) {
    CDidudControl* control = Control();
    if (!control) return;
    // The swatches are tested first and return, so a press on them never reaches the picker.
    if (ColorFormInside(PaintBoxC, x, y)) {
        // With the transparent swatch active the press only makes the foreground active again.
        if (control->transparentColor) {
            control->transparentColor = false;
            UpdateView();
        } else {
            SwapForeBG();
        }
        return;
    }
    if (ColorFormInside(PaintBoxT, x, y)) {
        control->transparentColor = true;
        UpdateView();
        return;
    }
    const int px = x - PaintBox->Left(), py = y - PaintBox->Top();
    Picker.OnMouseDown(px, py, 1);
    if (ColorFormButtonHeld(shift)) {
        // The press is also passed on as a move, so the colour under the pointer is taken at once
        // and not only when the mouse first moves.
        Picker.OnMouseMove(px, py, 1);
        TakePickerColour();
    }
    UpdateView();
}

void TFormColor::FormMouseMove(TShiftState shift, int x, int y) {
    if (!ColorFormButtonHeld(shift)) return;
    // There is no bounds test, so a drag that leaves the box passes on negative or too large
    // coordinates.
    Picker.OnMouseMove(x - PaintBox->Left(), y - PaintBox->Top(), 1);
    TakePickerColour();
    UpdateView();
}

// The option panel and the palette are refreshed here and not in FormMouseMove, which spares them
// a repaint at every step of a drag. A release after a press on a swatch comes through here too,
// and so tells them about a swap.
void TFormColor::FormMouseUp(int x, int y) {
    Picker.OnMouseUp(x - PaintBox->Left(), y - PaintBox->Top(), 1);
    UpdateView();
    if (IRefreshTarget* options = Windows().Get<IRefreshTarget>(u"FormControl")) options->UpdateView();
    UpdateCaption();
    UpdatePaletteView(true);
}

void TFormColor::FormResize() {
    // At the designed client size this gives 196 - 56 - 5 = 135 by 159 - 4 - 4 = 151, the same box
    // the constructor sets.
    const int w = ClientWidth() - kColorPickerLeft - kColorPickerRight;
    const int h = ClientHeight() - kColorPickerTop - kColorPickerBottom;
    // A client area up to 61 wide or 8 high leaves no room for the picker; the box and the picker
    // then keep their last size.
    if (w < 1 || h < 1) return;
    PaintBox->SetBounds(kColorPickerLeft, kColorPickerTop, w, h);
    Picker.OnResize(w, h);
    // The colour stays the user's (an eyedropper pick need not lie under the markers): the markers move to it.
    if (const CDidudControl* control = Control()) Picker.OnSpoit(control->Color());
    UpdateView();
}

void TFormColor::LabelRGBMouseUp() {
    const TPoint at = Mouse->CursorPos();
    std::u16string shown;
    {
        // The inner block destroys the session before the menu opens, so it is no longer around
        // when a copy command writes to the clipboard.
        ClipboardSession clipboard;
        std::u16string text;
        if (clipboard.IsOpen() && clipboard->Has(ClipboardFormat::Text) && clipboard->GetText(&text)) {
            if (const std::optional<uint32_t> v = ColorCodeFromText(text)) {
                PasteColor = TBpp32{(PasteColor.c & 0xFF000000u) | *v};
                // Keeps the digits as they were typed, so "xff8000" is offered as "#ff8000".
                shown = u"#" + text.substr(text.size() - 6);
            }
        }
    }
    const std::u16string code = utf8_to_unicode(Control() ? RGBStr(Control()->Color()) : std::string("000000"));
    CopyItem->SetCaption(u"Copy (" + code + u")");
    CopySharpItem->SetCaption(u"Copy (#" + code + u")");
    // Empty text in shown means the clipboard held no colour code. PasteColor may then still carry
    // an earlier code, and disabling the item keeps it from being applied.
    SetItem->SetEnabled(!shown.empty());
    SetItem->SetCaption(shown.empty() ? u"Set" : u"Set (" + shown + u")");
    PopupMenu->Popup(at.x, at.y);
}

void TFormColor::SetItemClick() {
    CDidudControl* control = Control();
    if (!control) return;
    // Applies the colour read when the menu opened; the clipboard is not read again. It must be
    // set before FormUpdate, so that the refresh finds the new colour.
    control->SetColor(PasteColor);
    if (MainForm) MainForm->FormUpdate(RefreshColorSpoit);
}

}  // namespace vuvo
