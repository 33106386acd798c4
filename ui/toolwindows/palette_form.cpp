/*
 * Joins a grid view to six lists of swatches and carries picks from it to the drawing control.
 * Mouse handlers pass positions to PaletteView, which answers with an action; FormUpdate turns
 * that into a drawing or background colour and refreshes the windows that show it. PaletteView
 * works directly on the list chosen in the combo box, so switching sets means initialising it
 * again with another list. Loading and saving share one table of flags, which keeps a file that
 * could be neither read nor moved from being overwritten.
 */
#include "ui/toolwindows/palette_form.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "core/dialog/dialog.h"
#include "core/files/file_system.h"
#include "core/text/text_encoding.h"
#include "engine/tool/didud_control.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/panel.h"
#include "toolkit/scrollbar.h"
#include "toolkit/speedbutton.h"
#include "toolkit/string_list.h"
#include "ui/dialogs/new_form.h"
#include "ui/languages/message_tables.h"
#include "ui/languages/own_texts.h"
#include "ui/languages/translators.h"
#include "ui/main/main_form.h"
#include "ui/main/startup/main_config.h"
#include "ui/main/windows.h"
#include "ui/toolwindows/color_form.h"

namespace vuvo {

TFormPalette* FormPalette = nullptr;
// May stay null; TFormPalette::Dialog then builds a dialog of its own.
TFormPaletteProp* FormPaletteProp = nullptr;

namespace {

constexpr TToolWindowStyle kPaletteWindowStyle{TToolWindowKind::Palette, u"FormPalette", "PaletteWindow",
                                               bsSizeToolWin, true, true, true, true, &TranslatePalette};
// These serve both as file names and as the combo box's fallback texts, so changing one would
// leave an existing palette file unread.
constexpr const char16_t* kPaletteSetNames[kPaletteSetCount] = {u"--", u"A", u"B", u"C", u"D", u"E"};
constexpr int kPalettePanelHeight = 25;
constexpr int kPaletteScrollWidth = 17;

std::u16string PaletteNumber(int v) { return utf8_to_unicode(std::to_string(v)); }

}  // namespace

// Red is taken from bits 16 to 23, green from 8 to 15 and blue from 0 to 7; the top byte is left
// out. 0xFFFF8000 gives "(255, 128, 0)". The longest text has 15 characters, so the buffer is
// ample.
std::string RGB2Str(TBpp32 colour) {
    char text[32];
    std::snprintf(text, sizeof text, "(%u, %u, %u)", (colour.c >> 16) & 0xFFu, (colour.c >> 8) & 0xFFu, colour.c & 0xFFu);
    return text;
}

// The name is appended directly, so the folder must already end with a slash.
std::u16string PaletteSetPath(const std::u16string& folder, int index) {
    const char16_t* name = index >= 0 && index < kPaletteSetCount ? kPaletteSetNames[index] : kPaletteSetNames[0];
    return folder + name + u".xml";
}

// Only the bits of a channel that was read are replaced, so the top byte always survives. With
// 0xFF102030 and the fields "300", "x", "5", red becomes 255, the loop stops at "x", and the
// result is 0xFFFF2030: the blue field is not looked at.
TBpp32 PaletteFieldsToColour(TBpp32 colour, const std::u16string& r, const std::u16string& g, const std::u16string& b) {
    const std::u16string* fields[3] = {&r, &g, &b};
    const int shifts[3] = {16, 8, 0};
    uint32_t c = colour.c;
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> v = NewFormInteger(*fields[i]);
        if (!v) break;
        // A number out of range is held to the nearest end, not cut to its low byte (300 is not 44).
        const uint32_t byte = static_cast<uint32_t>(std::clamp(*v, 0, 255));
        c = (c & ~(0xFFu << shifts[i])) | (byte << shifts[i]);
    }
    return TBpp32{c};
}

// ---- The swatch dialog ----

TFormPaletteProp::TFormPaletteProp(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormPaletteProp", u"パレット情報", 226, 101, bsDialog, poScreenCenter});
    using K = TControlKind;
    // Into connects a built control with the member that Run and OnActivate use later. The R, G
    // and B captions are never touched again and have no member.
    BuildControls(*this, {
        {K::Label, u"LabelName", {}, {8, 12, 38, 14}, u"名前", Into(LabelName)},
        {K::Edit, u"EditName", {}, {48, 8, 169, 22}, {}, Into(EditName)},
        {K::Label, u"LabelR", {}, {34, 40, 12, 14}, u"R"},
        {K::Edit, u"EditR", {}, {48, 36, 41, 22}, {}, Into(EditR)},
        {K::Label, u"LabelG", {}, {98, 40, 12, 14}, u"G"},
        {K::Edit, u"EditG", {}, {112, 36, 41, 22}, {}, Into(EditG)},
        {K::Label, u"LabelB", {}, {162, 40, 12, 14}, u"B"},
        {K::Edit, u"EditB", {}, {176, 36, 41, 22}, {}, Into(EditB)},
        {K::BitBtn, u"BitBtnOk", {}, {40, 68, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {122, 68, 75, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
    });
    // Each activation puts the focus on the name with its text selected, so typing replaces it at
    // once.
    OnActivate = [this](TObject*) {
        EditName->SetFocus();
        EditName->SelectAll();
    };
}

// The swatch is written only after OK, so a caller can see from false that nothing changed. The
// old colour is passed in as the base, which keeps its top byte and any channel whose field was
// not accepted.
bool TFormPaletteProp::Run(CDidudPalette& swatch) {
    EditName->SetText(swatch.name);
    EditR->SetText(PaletteNumber((swatch.color.c >> 16) & 0xFF));
    EditG->SetText(PaletteNumber((swatch.color.c >> 8) & 0xFF));
    EditB->SetText(PaletteNumber(swatch.color.c & 0xFF));
    if (ShowModal() != mrOk) return false;
    swatch.name = EditName->Text();
    swatch.color = PaletteFieldsToColour(swatch.color, EditR->Text(), EditG->Text(), EditB->Text());
    return true;
}

// ---- The window ----

TFormPalette::TFormPalette(TComponent* owner) : TToolWindow(owner, kPaletteWindowStyle) {
    SetClientWidth(205);
    SetClientHeight(74);
    Panel = new TPanel(this);
    Panel->SetName(u"Panel");
    Panel->SetParent(this);
    Panel->SetBounds(0, 0, 205, kPalettePanelHeight);
    Panel->SetAlign(alTop);
    // Buttons are 20 wide, so the offsets 2 and 22 put them side by side.
    const auto button = [this](const char16_t* name, const char16_t* caption, int x, const char16_t* hint) {
        auto* b = new TSpeedButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetBounds(x, 2, 20, 20);
        b->SetHint(hint);
        b->SetParent(Panel);
        return b;
    };
    SpeedButtonAdd = button(u"SpeedButtonAdd", u"+", 2, u"現在の色をパレットに追加します");
    SpeedButtonDelete = button(u"SpeedButtonDelete", u"-", 22, u"アクティブなパレットを削除します");
    PaintBox = new TPaintBox(this);
    PaintBox->SetName(u"PaintBox");
    PaintBox->SetBounds(44, 4, 18, 18);
    PaintBox->SetParent(Panel);
    LabelName = new TLabel(this);
    LabelName->SetName(u"LabelName");
    LabelName->SetBounds(66, 6, 76, 14);
    LabelName->SetParent(Panel);
    ComboBox = new TComboBox(this);
    ComboBox->SetName(u"ComboBox");
    ComboBox->SetStyle(csDropDownList);
    ComboBox->SetBounds(144, 2, 58, 22);
    ComboBox->SetParent(Panel);
    // Provisional entries, so that Set has a valid index during construction; UpdateCombo puts in
    // the configured names later.
    for (const char16_t* name : kPaletteSetNames) ComboBox->Items()->Add(name);
    ComboBox->SetItemIndex(0);
    ScrollBar = new TScrollBar(this);
    ScrollBar->SetName(u"ScrollBar");
    ScrollBar->SetKind(sbVertical);
    // At the design size the bar takes the right 17 pixels below the panel, 49 high (74 - 25),
    // leaving 188 for the grid.
    ScrollBar->SetBounds(205 - kPaletteScrollWidth, kPalettePanelHeight, kPaletteScrollWidth, 74 - kPalettePanelHeight);
    ScrollBar->SetAlign(alRight);
    ScrollBar->SetEnabled(false);
    ScrollBar->SetParent(this);

    SpeedButtonAdd->OnClick = [this](TObject*) { AddClick(); };
    // Erasing changes the shown list inside PaletteView; the two updates then redraw the grid and
    // renew the button state and the name.
    SpeedButtonDelete->OnClick = [this](TObject*) {
        PaletteView.EraseActive();
        UpdateView();
        UpdateControl();
    };
    ComboBox->OnSelect = [this](TObject*) { ComboBoxSelect(); };
    ScrollBar->OnScroll = [this](TObject*, TScrollCode, int&) { UpdateView(); };
    OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) { FormMouseDown(b, x, y); };
    OnMouseMove = [this](TObject*, TShiftState, int x, int y) { FormMouseMove(x, y); };
    OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { FormMouseUp(x, y); };
    OnDblClick = [this](TObject*) { FormDblClick(); };
    OnResize = [this](TObject*) { FormResize(); };

    // The view gets the address of the first list while it is still empty. LoadPalette fills that
    // same list in place, so the address stays good, and FormResize afterwards draws the loaded
    // swatches.
    PaletteView.Initialize(ScrollBar, kPalettePanelHeight, &PaletteSets[0]);
    FormCreate();
    LoadPalette();
    UpdateCombo();
    FormResize();
    UpdateControl();
    // The combo box's wheel and keys reach the window, and through it the document.
    comboHook_.Set(this, ComboBox, 7);
}

CDidudControl* TFormPalette::Control() const { return MainForm ? MainForm->DidudControl.get() : nullptr; }

// An unselected combo box reports -1, which becomes set 0; Shown can therefore use the result as
// an array index unchecked.
int TFormPalette::Set() const { return std::clamp(ComboBox->ItemIndex(), 0, kPaletteSetCount - 1); }

std::u16string TFormPalette::PaletteFolder() const {
    return (MainForm ? MainForm->ConfigFolder : std::u16string()) + u"palette/";
}

// The application's shared dialog is preferred. Otherwise one is built on first use, owned by this
// window, and kept for later calls.
TFormPaletteProp* TFormPalette::Dialog() {
    if (FormPaletteProp) return FormPaletteProp;
    if (!dialog_) dialog_ = new TFormPaletteProp(this);
    return dialog_;
}

void TFormPalette::LoadOwnSettings(const CConfigFile& config) {
    int left = 0;
    bool locked = false;
    // The stored position is read only to see whether the window was ever saved; without it the
    // lock keeps its present state.
    if (!ConfigGetNum(config, "PaletteWindow", "Left", left)) return;
    if (ConfigGetBool(config, "PaletteWindow", "Locked", locked)) PaletteView.locked = locked;
}

// The lock goes into the configuration in any case, but the set files need the main window for
// their folder.
void TFormPalette::SaveOwnSettings(CConfigFile& config) {
    ConfigSetBool(config, "PaletteWindow", "Locked", PaletteView.locked);
    if (!MainForm) return;
    const std::u16string folder = PaletteFolder();
    for (int i = 0; i < kPaletteSetCount; ++i) {
        // Its file still holds swatches that could not be read, so it is neither rewritten nor
        // deleted.
        if (untouchable_[static_cast<size_t>(i)]) continue;
        const std::u16string path = PaletteSetPath(folder, i);
        // An emptied set has its file removed; otherwise the old swatches would come back at the
        // next start.
        if (PaletteSets[static_cast<size_t>(i)].empty()) {
            if (IsFileExists(path)) std::remove(unicode_to_utf8(path).c_str());
        } else {
            SavePalette(path, PaletteSets[static_cast<size_t>(i)]);
        }
    }
}

void TFormPalette::LoadPalette() {
    // Without a configuration folder nothing is read and the sets stay as they are.
    if (!MainForm || MainForm->ConfigFolder.empty()) return;
    const std::u16string folder = PaletteFolder();
    if (!IsFileExists(folder)) MakeFolders(folder);
    std::u16string kept;
    for (int i = 0; i < kPaletteSetCount; ++i) {
        const std::u16string path = PaletteSetPath(folder, i);
        // A missing file is normal and simply leaves the set without swatches. Only a file that
        // exists and fails to open goes on to the lines below.
        if (OpenPalette(path, PaletteSets[static_cast<size_t>(i)]) || !IsFileExists(path)) continue;
        // A set that cannot be read would be lost at shut-down: its file goes aside first.
        const std::u16string aside = StampedName(path, static_cast<long long>(std::time(nullptr)));
        // Zero means the rename worked: the usual path is then free, and saving may write a new
        // file there. On failure the flag protects the file still standing at that path.
        if (std::rename(unicode_to_utf8(path).c_str(), unicode_to_utf8(aside).c_str()) == 0) {
            kept += u"\n" + aside;
        } else {
            untouchable_[static_cast<size_t>(i)] = true;
        }
    }
    // Once, for every set that went aside.
    if (!kept.empty()) ShowDialog(MainForm->Handle(), OwnStr(kOwnPaletteUnreadable) + u"\n" + kept, kDialogWarning, kDialogOk);
}

void TFormPalette::UpdateCombo() {
    // Read before the list is cleared, since clearing also drops the selection; it is put back at
    // the end, with 0 in place of -1.
    const int index = ComboBox->ItemIndex();
    ComboBox->Items()->Clear();
    for (int i = 0; i < kPaletteSetCount; ++i) {
        std::u16string name = MainForm ? MainForm->mainConfig.paletteNames[i] : std::u16string();
        // An empty configured name falls back to the set's built-in one, so every entry has a
        // text.
        ComboBox->Items()->Add(name.empty() ? kPaletteSetNames[i] : name);
    }
    ComboBox->SetItemIndex(index < 0 ? 0 : index);
}

// Draws the grid and then the current-colour box, which is composed in a bitmap first. The box is
// 18 by 18, so the one-pixel black frame leaves 16 by 16 for the colour.
void TFormPalette::UpdateView() {
    PaletteView.UpdateView(Handle());
    CImageViewWin32 swatch;
    swatch.Resize(PaintBox->Width(), PaintBox->Height());
    // Opaque black stands in while there is no drawing control to ask.
    swatch.Fill(Control() ? Control()->Color() : TBpp32{0xFF000000u});
    const TBpp32 black{0xFF000000u};
    for (int x = 0; x < swatch.width; ++x) {
        swatch.PixelSet(x, 0, black);
        swatch.PixelSet(x, swatch.height - 1, black);
    }
    for (int y = 0; y < swatch.height; ++y) {
        swatch.PixelSet(0, y, black);
        swatch.PixelSet(swatch.width - 1, y, black);
    }
    PaintBox->Surface().Blt(0, 0, &swatch, 0, 0, swatch.width, swatch.height);
    PaintBox->Invalidate();
}

// The label names the active swatch, while the window caption names the one under the pointer and
// falls back to the usual title. The hover index is checked against the shown list, because
// deleting a swatch or switching sets can leave it past the end.
void TFormPalette::UpdateControl() {
    SpeedButtonDelete->SetEnabled(PaletteView.DeleteEnabled());
    const CDidudPalette* active = PaletteView.ActivePalette();
    LabelName->SetCaption(active ? active->name : std::u16string());
    const std::vector<CDidudPalette>& shown = Shown();
    const int hover = PaletteView.hoverIndex;
    SetCaption(hover >= 0 && hover < static_cast<int>(shown.size()) ? shown[static_cast<size_t>(hover)].name
                                                                   : PaletteStr(0));
}

// An index outside the shown set is ignored, so a press on no swatch changes nothing. The drawing
// colour is set before the colour and tool option windows are refreshed, so that they show the new
// one.
void TFormPalette::SetActive(int index) {
    std::vector<CDidudPalette>& shown = Shown();
    if (index < 0 || index >= static_cast<int>(shown.size())) return;
    if (CDidudControl* control = Control()) control->SetColor(shown[static_cast<size_t>(index)].color);
    if (FormColor) FormColor->OnSpoit2(false);
    if (IRefreshTarget* options = Windows().Get<IRefreshTarget>(u"FormControl")) options->UpdateView();
    PaletteView.SetActiveIndex(index);
    UpdateControl();
}

// Only the two picking kinds have an effect here; for any other action the callers just redraw. A
// background pick leaves the active swatch as it was.
void TFormPalette::FormUpdate(const CPaletteUpdate& action) {
    if (action.kind == kPalettePick) {
        SetActive(action.index);
    } else if (action.kind == kPalettePickBack) {
        const std::vector<CDidudPalette>& shown = Shown();
        if (action.backIndex < 0 || action.backIndex >= static_cast<int>(shown.size())) return;
        if (CDidudControl* control = Control()) control->SetColorBG(shown[static_cast<size_t>(action.backIndex)].color);
        if (IRefreshTarget* colour = Windows().Get<IRefreshTarget>(u"FormColor")) colour->UpdateView();
        if (IRefreshTarget* options = Windows().Get<IRefreshTarget>(u"FormControl")) options->UpdateView();
        UpdateView();
    }
}

void TFormPalette::MarkColor(TBpp32 colour, bool clearMarks) {
    // Clearing comes first, so that it cannot undo what SetColor marks next.
    if (clearMarks) PaletteView.ClearIndex();
    PaletteView.SetColor(colour);
}

void TFormPalette::FormMouseDown(TMouseButton button, int x, int y) {
    // Every button but the right one counts as 1, the middle one included.
    PressButton = button == mbRight ? 2 : 1;
    FormUpdate(PaletteView.OnMouseDown(x, y, PressButton));
    UpdateView();
}

void TFormPalette::FormMouseMove(int x, int y) {
    FormUpdate(PaletteView.OnMouseMove(x, y, PressButton));
    UpdateView();
    // Needed on each move, as the caption follows the swatch under the pointer.
    UpdateControl();
    CursorInside = true;
}

void TFormPalette::FormMouseUp(int x, int y) {
    FormUpdate(PaletteView.OnMouseUp(x, y, PressButton));
    UpdateView();
    UpdateControl();
}

void TFormPalette::FormDblClick() {
    PaletteView.OnDoubleClick();
    std::vector<CDidudPalette>& shown = Shown();
    const int hover = PaletteView.hoverIndex;
    if (hover < 0 || hover >= static_cast<int>(shown.size())) return;
    // The dialog edits a copy, which goes back into the list only on OK.
    CDidudPalette edited = shown[static_cast<size_t>(hover)];
    if (Dialog()->Run(edited)) shown[static_cast<size_t>(hover)] = edited;
    UpdateView();
}

void TFormPalette::AddClick() {
    CDidudPalette entry;
    // The top byte is forced to 0xFF so that a new swatch is always opaque. Without a drawing
    // control the entry starts as black.
    entry.color = TBpp32{(Control() ? Control()->Color().c : 0u) | 0xFF000000u};
    entry.name = u"NONAME";
    if (!Dialog()->Run(entry)) return;
    Shown().push_back(entry);
    // The new swatch stands at the end, so its index is the new size less one: added to five
    // swatches, it gets 5. Making it active also sets the drawing colour to what the dialog
    // returned.
    SetActive(static_cast<int>(Shown().size()) - 1);
}

void TFormPalette::ComboBoxSelect() {
    if (ComboBox->ItemIndex() < 0) return;
    // Points the view at the newly chosen list; without this it would go on showing and editing
    // the previous one. FormResize then gives it its size again and redraws.
    PaletteView.Initialize(ScrollBar, kPalettePanelHeight, &Shown());
    FormResize();
    // With a colour window present, the marking is left to its OnSpoit. Otherwise the current
    // colour is marked here, with the old marks cleared, and the window is redrawn directly.
    if (FormColor) {
        FormColor->OnSpoit();
    } else {
        if (const CDidudControl* control = Control()) MarkColor(control->Color(), true);
        UpdateView();
        UpdateControl();
    }
}

void TFormPalette::FormResize() {
    // The scroll bar's width and the panel's height are taken off first: a client area of 205 by
    // 74 leaves 188 by 49. Each side is held to at least 1, however small the window gets.
    PaletteView.OnResize(std::max(1, ClientWidth() - kPaletteScrollWidth), std::max(1, ClientHeight() - kPalettePanelHeight));
    UpdateView();
}

// Starts at the panel's height, because the grid begins below the buttons.
NRECT TFormPalette::HoverRect() const {
    return {0, kPalettePanelHeight, PaletteView.view.width, PaletteView.view.height};
}

void TFormPalette::ClearHover() {
    // With -1 no swatch counts as hovered, so UpdateControl puts the usual title back into the
    // caption.
    PaletteView.SetOnIndex(-1);
    UpdateView();
    UpdateControl();
}

}  // namespace vuvo
