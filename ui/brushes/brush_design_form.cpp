/*
 * Lets the user set up a new or existing brush in a modal dialog. Ask loads the source into
 * WorkBrush and the controls; the handlers then change WorkBrush and redraw the curve and the
 * sample, and on OK SetBrushInfo fills a separate record before the caller's brush is written.
 * ScriptFolder, BitmapFolder and Tips have to be set before Ask. A type is handled as a family
 * (basic, script, bitmap) and an item of the type box, and the dialog stays within the family it
 * was opened with. While the controls are filled, loading_ keeps the check box handler from
 * writing back.
 */
#include "ui/brushes/brush_design_form.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "brush/script/brush_preview.h"
#include "core/dialog/dialog.h"
#include "core/dialog/message_pump.h"
#include "core/files/file_system.h"
#include "core/text/string_helpers.h"
#include "core/text/text_encoding.h"
#include "platform/clock.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/statusbar.h"
#include "toolkit/updown.h"
#include "ui/dialogs/new_form.h"
#include "ui/languages/message_tables.h"
#include "ui/languages/own_texts.h"
#include "vector/text/text_render.h"

namespace vuvo {

TFormBrushDesign* FormBrushDesign = nullptr;

namespace {

using K = TControlKind;

constexpr int kPressSize = 80;
constexpr int kPreviewW = 432;
constexpr int kPreviewH = 160;
// Item order of the type box for the bitmap family. kBitmapTexts holds the caption of each item at
// the same position, so the two change together.
constexpr TBrushType kBitmapItems[] = {btBitmap, btBitmapWC, btScatter, btScatterWC, btPattern};
// This order has to match BrushTypeIndex and texts 0 to 6, which UpdateBrushTypeCombo adds.
constexpr TBrushType kBasicItems[] = {btPen, btErase, btWC, btAir, btEdge, btBlur, btFinger};
constexpr int kBitmapTexts[] = {8, 12, 9, 10, 13};

// A leading slash or a backslash anywhere marks a file from outside the brush folders. Other
// names, "sub/a" among them, are looked up in the family's folder.
bool AbsolutePath(const std::u16string& name) { return !name.empty() && (name[0] == u'/' || name.find(u'\\') != std::u16string::npos); }

int RoundPercent(double ratio) { return static_cast<int>(std::lround(ratio * 100.0)); }

std::u16string SizeText(double size) { return utf8_to_unicode(DoubleToString(size, 1)); }

void Frame(CImage32& image) {
    const int w = std::max(image.width - 1, 1), h = std::max(image.height - 1, 1);
    for (int x = 0; x <= w; ++x) {
        image.PixelSet(x, 0, TBpp32{0xFF000000u}, 128);
        image.PixelSet(x, h, TBpp32{0xFF000000u}, 128);
    }
    // The corners belong to the rows above; painted twice at half strength they would come out
    // darker.
    for (int y = 1; y < h; ++y) {
        image.PixelSet(0, y, TBpp32{0xFF000000u}, 128);
        image.PixelSet(w, y, TBpp32{0xFF000000u}, 128);
    }
}

// A line with its coverage spread over the two pixels nearest to it across the main direction.
void LineAA(CImage32& image, double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    // One step a pixel along the longer side, and at least one, so that a line of no length does
    // not divide by zero.
    const int n = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy)))));
    const bool steep = std::fabs(dy) > std::fabs(dx);
    for (int i = 0; i <= n; ++i) {
        const double x = x0 + dx * i / n, y = y0 + dy * i / n;
        const double across = steep ? x : y;
        const int base = static_cast<int>(std::floor(across));
        // At 10.25 pixel 10 gets 191 and pixel 11 gets 64; the second is the remainder, so the two
        // add up to 255.
        const double f = across - base;
        const int a0 = static_cast<int>(std::lround(255 * (1.0 - f))), a1 = 255 - a0;
        if (steep) {
            image.PixelSet(base, static_cast<int>(y), TBpp32{0xFF000000u}, static_cast<unsigned char>(a0));
            image.PixelSet(base + 1, static_cast<int>(y), TBpp32{0xFF000000u}, static_cast<unsigned char>(a1));
        } else {
            image.PixelSet(static_cast<int>(x), base, TBpp32{0xFF000000u}, static_cast<unsigned char>(a0));
            image.PixelSet(static_cast<int>(x), base + 1, TBpp32{0xFF000000u}, static_cast<unsigned char>(a1));
        }
    }
}

void ApplyType(CBrushInfo* brush, TBrushType type) {
    switch (type) {
        case btPen: brush->SetPen(); break;
        case btErase: brush->SetErase(); break;
        case btWC: brush->SetWC(); break;
        case btAir: brush->SetAir(); break;
        case btEdge: brush->SetEdge(); break;
        case btBlur: brush->SetBlur(); break;
        case btFinger: brush->SetFinger(); break;
        case btBitmap: brush->SetBitmap(); break;
        case btBitmapWC: brush->SetBitmapWC(); break;
        case btScatter: brush->SetScatter(); break;
        case btScatterWC: brush->SetScatterWC(); break;
        case btPattern: brush->SetPattern(); break;
        case btProgram: brush->SetProgram(); break;
        default: brush->SetPen(); break;
    }
}

}  // namespace

// The family of a type: 2 draws with bitmap tips, 1 runs a script, 0 is the rest. It is not
// CBrushInfo::group, which is the brush's group in the list.
int GetBrushGroup(TBrushType type) {
    switch (type) {
        case btPattern:
        case btBitmap:
        case btScatter:
        case btScatterWC:
        case btBitmapWC: return 2;
        case btProgram: return 1;
        default: return 0;
    }
}

int BrushTypeIndex(TBrushType type) {
    // Rests on the enum's values from btErase to btBlur being the items' positions. The finger is
    // set apart, and other types fall to item 0, the pen.
    if (type >= btErase && type <= btBlur) return static_cast<int>(type);
    return type == btFinger ? 6 : 0;
}

int BrushDesignItem(TBrushType type) {
    switch (GetBrushGroup(type)) {
        case 2:
            for (int i = 0; i < 5; ++i) {
                if (kBitmapItems[i] == type) return i;
            }
            return 0;
        case 1: return 0;
        default: return BrushTypeIndex(type);
    }
}

// An item outside the family's list, such as -1 for no selection, gives the family's first type.
TBrushType BrushDesignItemType(int family, int item) {
    if (family == 1) return btProgram;
    if (family == 2) return item >= 0 && item < 5 ? kBitmapItems[item] : btBitmap;
    return item >= 0 && item < 7 ? kBasicItems[item] : btPen;
}

// The step grows with the size, and the band is chosen by the size before the step. From 30 up the
// result is cut down to a multiple of the step: 45 goes up to 47, then 46; 137 up to 142, then
// 140; 205 down to 195, then 190.
double BrushDesignStep(double f, int s) {
    double size;
    if (f < 10) {
        size = f + 0.5 * s;
    } else if (f < 30) {
        size = std::trunc(f + s);
    } else if (f < 100) {
        size = std::trunc(std::trunc(f + 2 * s) / 2) * 2;
    } else if (f < 200) {
        size = std::trunc(std::trunc(f + 5 * s) / 5) * 5;
    } else {
        size = std::trunc(std::trunc(f + 10 * s) / 10) * 10;
    }
    return std::clamp(size, CBrushInfo::MinR(), CBrushInfo::kMaxSize);
}

std::optional<double> BrushDesignSize(const std::u16string& text) {
    const std::optional<double> v = NewFormNumber(text);
    // A NaN would pass through clamp unchanged, so only finite numbers are accepted.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return std::clamp(*v, CBrushInfo::MinR(), CBrushInfo::kMaxSize);
}

bool BrushDefaultPressTrans(TBrushType t) {
    return t == btWC || t == btAir || t == btScatter || t == btScatterWC || t == btFinger || t == btBitmapWC;
}

double BrushDefaultSize(TBrushType t) { return t == btPen || t == btErase ? 10.0 : 50.0; }

// In percent, as the slider holds it; SetDefaultSetting divides by 100 for the record.
int BrushDefaultMinPercent(TBrushType t) {
    if (t == btWC || t == btAir) return 70;
    if (t == btBlur || t == btPattern || t == btBitmap || t == btScatter || t == btScatterWC || t == btBitmapWC) return 50;
    return 0;
}

// Maps a column of the curve field to the exponent: the left half covers 0 to 1, the right half 1
// to almost 4. x = 20 gives 0.5, the middle x = 40 gives 1, x = 60 gives 2.5 and x = 79 gives
// 3.925. Column 0 gives 0.01, so that the exponent stays above zero.
double BrushPressExponent(int x) {
    constexpr int half = kPressSize / 2;
    if (x < half) {
        const double e = static_cast<double>(x) / half;
        return e <= 0.0 ? 0.01 : e;
    }
    return static_cast<double>(x - half) / half * 3.0 + 1.0;
}

// "dots.txt" at second 1000 becomes "dots_1000.txt", and "dots_1000_2.txt" when that is taken.
// Only the name is returned, without the folder.
std::u16string BrushScriptCopyName(const std::u16string& folder, const std::u16string& source, uint64_t seconds) {
    const std::filesystem::path path(unicode_to_utf8(source));
    const std::u16string stem = utf8_to_unicode(path.stem().string());
    const std::u16string ext = utf8_to_unicode(path.extension().string());
    const std::u16string base = stem + u"_" + utf8_to_unicode(std::to_string(seconds));
    std::u16string name = base + ext;
    // Two copies within one second must not share a file.
    for (int n = 2; IsFileExists(folder + name) && n < 100000; ++n) name = base + u"_" + utf8_to_unicode(std::to_string(n)) + ext;
    return name;
}

TFormBrushDesign::TFormBrushDesign(TComponent* owner) : TForm(owner), PressImage(kPressSize, kPressSize), PreviewImage(kPreviewW, kPreviewH) {
    DesignForm(*this, {u"FormBrushDesign", u"ブラシの設定", 448, 366, bsDialog, poScreenCenter});
    BuildControls(*this, {
        {K::Label, u"LabelName", {}, {8, 16, 54, 16}, u"名前", Into(LabelName)},
        {K::Edit, u"EditName", {}, {64, 13, 233, 21}, {}, Into(EditName)},
        {K::Label, u"LabelStyle", {}, {8, 42, 54, 16}, u"種類", Into(LabelStyle)},
        {K::ComboBox, u"ComboBoxType", {}, {64, 39, 133, 21}, {}, Into(ComboBoxType), {.style = csDropDownList, .dropDownCount = 9}},
        {K::Label, u"LabelSize", {}, {8, 71, 54, 16}, u"サイズ", Into(LabelSize)},
        {K::ComboBox, u"ComboBoxWidth", {}, {64, 68, 57, 21}, {}, Into(ComboBoxWidth),
         {.style = csDropDown,
          .items = u"2\n3\n5\n10\n20\n35\n50\n75\n100\n150\n200\n300\n500\n700\n1000\n1500\n2000",
          .dropDownCount = 20}},
        {K::UpDown, u"UpDownSize", {}, {123, 68, 17, 21}, {}, Into(UpDownSize), {.min = 0, .max = 10000, .position = 5000}},
        {K::Label, u"LabelPixle", {}, {146, 72, 40, 16}, u"pixel", Into(LabelPixle)},
        {K::Label, u"LabelMin", {}, {8, 98, 54, 16}, u"最小幅", Into(LabelMin)},
        {K::PaintBox, u"PaintBoxMin", {}, {64, 96, 100, 17}, {}, Into(PaintBoxMin)},
        {K::Label, u"LabelMinValue", {}, {170, 100, 40, 16}, u"---%", Into(LabelMinValue)},
        {K::Label, u"LabelAlpha", {}, {8, 124, 54, 16}, u"不透明度", Into(LabelAlpha)},
        {K::PaintBox, u"PaintBoxAlpha", {}, {64, 122, 100, 17}, {}, Into(PaintBoxAlpha)},
        {K::Label, u"LabelAlphaValue", {}, {170, 124, 40, 16}, u"---%", Into(LabelAlphaValue)},
        {K::Label, u"LabelPressure", {}, {216, 44, 90, 16}, u"筆圧", Into(LabelPressure)},
        {K::PaintBox, u"PaintBoxPress", {}, {216, 64, kPressSize, kPressSize}, {}, Into(PaintBoxPress)},
        {K::CheckBox, u"CheckBoxPressSize", {}, {312, 11, 130, 18}, u"筆圧でサイズ", Into(CheckBoxPressSize)},
        {K::CheckBox, u"CheckBoxPressTrans", {}, {312, 31, 130, 18}, u"筆圧で不透明度", Into(CheckBoxPressTrans)},
        {K::CheckBox, u"CheckBoxIrinuki", {}, {312, 51, 130, 18}, u"入り抜き", Into(CheckBoxIrinuki)},
        {K::CheckBox, u"CheckBoxSoft", {}, {312, 71, 130, 18}, u"ソフトエッジ", Into(CheckBoxSoft)},
        {K::Label, u"LabelStabi", {}, {312, 107, 130, 16}, u"手ブレ補正(ブラシ毎)", Into(LabelStabi)},
        {K::ComboBox, u"ComboBoxStabi", {}, {312, 125, 65, 21}, {}, Into(ComboBoxStabi), {.style = csDropDownList, .dropDownCount = 50}},
        {K::PaintBox, u"PaintBoxPrev", {}, {8, 152, kPreviewW, kPreviewH}, {}, Into(PaintBoxPrev)},
        {K::BitBtn, u"BitBtnOk", {}, {88, 316, 128, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {222, 316, 128, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    ComboBoxWidth->SetImeMode(imDisable);
    PaintBoxPress->SetCursor(crCross);
    // This first item stands for a correction of -1, so an item's index is the correction plus 1,
    // both in GetBrushInfo and in SetBrushInfo.
    ComboBoxStabi->Items()->Add(u"----");
    for (int i = 0; i <= CBrushInfo::kMaxCorrection; ++i) ComboBoxStabi->Items()->Add(IntToStringN(i));
    ComboBoxStabi->SetItemIndex(0);
    // Both bars hold percent, while the record holds ratios, so values are multiplied by 100 on
    // the way in and divided on the way out.
    for (CMultiTrackBar* bar : {&MinBar, &AlphaBar}) {
        bar->InitPos(0, 0, 100, 17);
        bar->InitRange(0, 100, 100);
        bar->AddPos(100);
    }

    ComboBoxType->OnSelect = [this](TObject*) { ComboBoxTypeSelect(); };
    ComboBoxWidth->OnSelect = [this](TObject*) { UpdateWidth(); };
    ComboBoxWidth->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { UpdateWidth(); };
    UpDownSize->OnClick = [this](TObject*, TUDBtnType button) { UpDownSizeClick(button == btNext ? 1 : -1); };
    for (TCheckBox* box : {CheckBoxPressSize, CheckBoxPressTrans, CheckBoxSoft}) box->OnClick = [this](TObject*) { CheckBoxClick(); };
    EditName->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { BitBtnOk->SetEnabled(!EditName->Text().empty()); };
    auto slider = [this](TPaintBox* box, CMultiTrackBar& bar, double* target) {
        box->OnMouseDown = [this, &bar](TObject*, TMouseButton, TShiftState, int x, int y) { SliderDown(bar, x, y); };
        box->OnMouseMove = [this, &bar](TObject*, TShiftState, int x, int y) { SliderMove(bar, x, y); };
        box->OnMouseUp = [this, &bar, target](TObject*, TMouseButton, TShiftState, int x, int y) { SliderUp(bar, x, y, target); };
        box->OnPaint = [this](TObject*) { UpdateView(); };
    };
    // The targets are fields of WorkBrush, a member that is assigned to but never replaced, so the
    // pointers held by the handlers stay valid.
    slider(PaintBoxMin, MinBar, &WorkBrush.minR);
    slider(PaintBoxAlpha, AlphaBar, &WorkBrush.alpha);
    PaintBoxPress->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) { PressDown(b, x, y); };
    PaintBoxPress->OnMouseMove = [this](TObject*, TShiftState shift, int x, int) { PressMove(shift, x); };
    PaintBoxPress->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { PressUp(); };
    OnActivate = [this](TObject*) {
        EditName->SetFocus();
        EditName->SelectAll();
    };
}

TFormBrushDesign::~TFormBrushDesign() = default;

void TFormBrushDesign::GetBrushInfo(const CBrushInfo* brush) {
    // Setting a check box may fire its click handler, which would copy boxes not yet filled over
    // WorkBrush.
    loading_ = true;
    WorkBrush = *brush;
    const TBrushType type = WorkBrush.type;
    CheckBoxPressTrans->SetEnabled(type != btProgram);
    CheckBoxPressSize->SetChecked(WorkBrush.pressWidth);
    CheckBoxPressTrans->SetChecked(WorkBrush.pressTrans);
    CheckBoxIrinuki->SetEnabled(type == btPen);
    CheckBoxIrinuki->SetChecked(WorkBrush.iriNuki);
    CheckBoxSoft->SetChecked(WorkBrush.softEdge);
    CheckBoxSoft->SetEnabled(WorkBrush.SoftEdgeEnabled());
    EditName->SetText(WorkBrush.name);
    UpdateBrushTypeCombo(type);
    StatusBar->SetSimpleText(u"");
    const int family = GetBrushGroup(type);
    std::u16string* file = family == 1 ? &WorkBrush.scriptFile : family == 2 ? &WorkBrush.bitmapFile : nullptr;
    if (file && !file->empty()) {
        StatusBar->SetSimpleText(*file);
        const std::u16string full = AbsolutePath(*file) ? *file : (family == 1 ? ScriptFolder : BitmapFolder) + *file;
        if (!IsFileExists(full)) {
            StatusBar->SetSimpleText(BrushDesignStr(11) + u" [" + *file + u"]");
            // Cleared in the working copy, and only after the message was built from it; the
            // caller's brush is not touched here.
            file->clear();
        }
    }
    ComboBoxType->SetItemIndex(BrushDesignItem(type));
    MinBar.SetMinOp(100.0 * CBrushInfo::MinRMin());
    MinBar.SetPosForce(0, RoundPercent(WorkBrush.minR));
    AlphaBar.SetPosForce(0, RoundPercent(WorkBrush.alpha));
    ShowSize(WorkBrush.size);
    // Limited to -1 up to kMaxCorrection and then shifted by one, so that a stored value out of
    // range still selects an item.
    ComboBoxStabi->SetItemIndex(std::min(std::max(WorkBrush.correction, -1), CBrushInfo::kMaxCorrection) + 1);
    BitBtnOk->SetEnabled(!EditName->Text().empty());
    loading_ = false;
}

// Puts the type's starting values into WorkBrush and the controls alike, so that both agree: btAir
// gets size 50, a minimum width of 70 % held as 0.7, and pressure on opacity. A script brush gets
// only the opacity setting and keeps its size and minimum width.
void TFormBrushDesign::SetDefaultSetting(TBrushType type) {
    loading_ = true;
    WorkBrush.pressTrans = BrushDefaultPressTrans(type);
    CheckBoxPressTrans->SetChecked(WorkBrush.pressTrans);
    loading_ = false;
    if (type == btProgram) return;
    const double s = BrushDefaultSize(type);
    ShowSize(s);
    WorkBrush.SetR(s);
    const int m = BrushDefaultMinPercent(type);
    MinBar.SetPosForce(0, m);
    WorkBrush.minR = m / 100.0;
    ComboBoxStabi->SetItemIndex(0);
}

void TFormBrushDesign::SetBrushType(CBrushInfo* brush) { ApplyItemType(brush, true); }

// Sets the brush up as the item chosen in the type box, within the family it already has.
// copyScript is false while the user tries types, and true from SetBrushInfo once the dialog is
// confirmed.
void TFormBrushDesign::ApplyItemType(CBrushInfo* brush, bool copyScript) {
    const int family = GetBrushGroup(brush->type);
    const TBrushType type = BrushDesignItemType(family, ComboBoxType->ItemIndex());
    if (family == 2) {
        ApplyType(brush, type);
        // After ApplyType, so that the type's own set-up cannot replace the file or the tips.
        brush->bitmapFile = WorkBrush.bitmapFile;
        brush->tips = Tips;
    } else if (family == 1) {
        brush->SetProgram();
        // A script already in the folder needs no copy; a path from outside is copied in under a
        // name of its own.
        if (copyScript && AbsolutePath(WorkBrush.scriptFile) && !ScriptFolder.empty()) {
            const uint64_t seconds = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                                               std::chrono::system_clock::now().time_since_epoch())
                                                               .count());
            const std::u16string name = BrushScriptCopyName(ScriptFolder, WorkBrush.scriptFile, seconds);
            std::error_code ec;
            // With the error_code a failed copy is reported in ec rather than thrown.
            std::filesystem::copy_file(unicode_to_utf8(WorkBrush.scriptFile), unicode_to_utf8(ScriptFolder + name),
                                       std::filesystem::copy_options::overwrite_existing, ec);
            // A brush never names a copy that is not there; Ask ends the import over a failed copy.
            if (ec) {
                // Removes what a copy that broke off may have left behind. A filled failedCopy_ is
                // what tells Ask to stop.
                NRemoveFile(ScriptFolder + name);
                brush->scriptFile.clear();
                failedCopy_ = WorkBrush.scriptFile;
            } else {
                brush->scriptFile = name;
            }
        }
    } else {
        ApplyType(brush, type);
    }
    MinBar.SetMinOp(100.0 * CBrushInfo::MinRMin());
}

void TFormBrushDesign::SetBrushInfo(CBrushInfo* brush) {
    // First, because setting the type can bring its own values; what the controls say is then
    // written over them.
    SetBrushType(brush);
    if (brush->type != btProgram) brush->scriptFile.clear();
    brush->pressWidth = CheckBoxPressSize->Checked();
    brush->pressTrans = CheckBoxPressTrans->Checked();
    // A disabled box does not apply to this type, so the value the brush has is kept.
    if (CheckBoxSoft->Enabled()) brush->softEdge = CheckBoxSoft->Checked();
    if (CheckBoxIrinuki->Enabled()) brush->iriNuki = CheckBoxIrinuki->Checked();
    brush->name = EditName->Text();
    brush->minR = MinBar.Pos(0) / 100.0;
    brush->alpha = AlphaBar.Pos(0) / 100.0;
    brush->control = WorkBrush.control;
    brush->prop = WorkBrush.prop;
    brush->correction = ComboBoxStabi->ItemIndex() - 1;
    // Text that is no number leaves the size alone. A valid one becomes the stored size as well,
    // so it is the size that a reset goes back to.
    if (const std::optional<double> s = BrushDesignSize(ComboBoxWidth->Text())) {
        brush->size = *s;
        brush->storedSize = *s;
    }
}

// Runs the dialog and answers whether result was written. source and result may be the same brush,
// since result is touched only after everything has succeeded. When fresh, the defaults of
// source's type are laid over the values loaded from it.
bool TFormBrushDesign::Ask(const CBrushInfo& source, bool fresh, CBrushInfo* result) {
    GetBrushInfo(&source);
    if (fresh) SetDefaultSetting(source.type);
    // Back to the middle of 0 to 10000, so that both arrows have room; the size itself comes from
    // the text, not from this position.
    UpDownSize->SetPosition(5000);
    // Chosen once for each opening, so that redrawn samples differ by the settings and not by
    // chance.
    PreviewSeed = static_cast<uint32_t>(NTick());
    UpdatePreview();
    UpdateView();
    if (ShowModal() != mrOk) return false;
    // Written into a copy first, so that a script that could not be copied leaves the list's brush as it was.
    CBrushInfo brush;
    if (fresh) {
        brush.SetType(WorkBrush.type);
        brush.scriptFile = WorkBrush.scriptFile;
        brush.bitmapFile = WorkBrush.bitmapFile;
        brush.group = source.group;
    } else {
        // Starting from the existing brush keeps the fields that the dialog does not set.
        brush = *result;
    }
    // May still hold the path of an earlier attempt, which would end this one.
    failedCopy_.clear();
    SetBrushInfo(&brush);
    if (!failedCopy_.empty()) {
        ShowDialog(Handle(), OwnStr(kOwnBrushCopyFailed) + u"\n\n" + failedCopy_, kDialogWarning, kDialogOk);
        return false;
    }
    *result = brush;
    return true;
}

void TFormBrushDesign::UpdateBrushTypeCombo(TBrushType type) {
    TStrings* items = ComboBoxType->Items();
    // Clearing the items loses the selection, so GetBrushInfo sets the item index after this call.
    items->Clear();
    switch (GetBrushGroup(type)) {
        case 2:
            for (int text : kBitmapTexts) items->Add(BrushDesignStr(text));
            break;
        case 1: items->Add(BrushDesignStr(7)); break;
        default:
            for (int i = 0; i < 7; ++i) items->Add(BrushDesignStr(i));
            break;
    }
}

void TFormBrushDesign::ComboBoxTypeSelect() {
    // An outside script is copied only when the dialog is confirmed.
    ApplyItemType(&WorkBrush, false);
    // Another type starts from its own defaults, so the size, minimum width and correction set
    // before are replaced.
    SetDefaultSetting(WorkBrush.type);
    CheckBoxSoft->SetEnabled(WorkBrush.SoftEdgeEnabled());
    UpdatePreview();
    UpdateView();
}

void TFormBrushDesign::CheckBoxClick() {
    if (loading_) return;
    WorkBrush.pressWidth = CheckBoxPressSize->Checked();
    WorkBrush.pressTrans = CheckBoxPressTrans->Checked();
    WorkBrush.softEdge = CheckBoxSoft->Checked();
    UpdatePreview();
    UpdateView();
}

void TFormBrushDesign::ShowSize(double size) { ComboBoxWidth->SetText(SizeText(size)); }

void TFormBrushDesign::UpdateWidth() {
    // Runs at each released key, so a half-typed number may be unreadable: the last good size then
    // stays. The text is not rewritten, which would disturb the typing.
    if (const std::optional<double> s = BrushDesignSize(ComboBoxWidth->Text())) {
        WorkBrush.size = *s;
        WorkBrush.storedSize = *s;
    }
    UpdatePreview();
    UpdateView();
}

void TFormBrushDesign::UpDownSizeClick(int step) {
    if (const std::optional<double> f = NewFormNumber(ComboBoxWidth->Text()); f && std::isfinite(*f)) {
        const double size = BrushDesignStep(*f, step);
        WorkBrush.size = size;
        WorkBrush.storedSize = size;
        ShowSize(size);
    }
    UpdatePreview();
    UpdateView();
}

void TFormBrushDesign::SliderDown(CMultiTrackBar& bar, int x, int y) {
    bar.OnMouseDown(x, y);
    bar.OnMouseMove(x, y);
    if (bar.dragging) UpdateView();
}

void TFormBrushDesign::SliderMove(CMultiTrackBar& bar, int x, int y) {
    bar.OnMouseMove(x, y);
    if (bar.dragging) UpdateView();
}

void TFormBrushDesign::SliderUp(CMultiTrackBar& bar, int x, int y, double* target) {
    // The release goes in before the final position is read. The sample is drawn again only now;
    // during the drag it keeps showing the old value.
    bar.OnMouseUp(x, y);
    *target = bar.Pos(0) / 100.0;
    UpdatePreview();
    UpdateView();
}

void TFormBrushDesign::PressDown(TMouseButton button, int x, int y) {
    PressDragging = false;
    if (x < 0 || y < 0 || x >= kPressSize || y >= kPressSize) return;
    if (button == mbRight || button == mbMiddle) {
        WorkBrush.control = 1.0;
        UpdatePreview();
        UpdateView();
    } else if (button == mbLeft) {
        PressDragging = true;
        WorkBrush.control = BrushPressExponent(x);
        UpdateView();
    }
}

void TFormBrushDesign::PressMove(TShiftState shift, int x) {
    // The left button is asked for again, so that a drag whose release was missed does not go on.
    if (x < 0 || x >= kPressSize || !PressDragging || !shift.Contains(ssLeft)) return;
    WorkBrush.control = BrushPressExponent(x);
    UpdateView();
}

void TFormBrushDesign::PressUp() {
    if (PressDragging) {
        UpdatePreview();
        UpdateView();
    }
    PressDragging = false;
}

void TFormBrushDesign::UpdatePreview() {
    const HCURSOR cursor = BeginWaitCursor();
    // The sample is drawn from a copy with the size held to 100, as the picture is only 160 high;
    // WorkBrush keeps a size of 500.
    CBrushInfo copy = WorkBrush;
    copy.size = std::min(copy.size, 100.0);
    PreviewImage.Fill(TBpp32{0xFFFFFFFFu});
    BrushPreview(&copy, &PreviewImage, PreviewSeed, true, 0);
    Frame(PreviewImage);
    EndWaitCursor(cursor);
}

void TFormBrushDesign::UpdateView() {
    CImageViewWin32& p = PressImage;
    p.Fill(TBpp32{0xFFFFFFFFu});
    Frame(p);
    // The cross marks the middle: its upright line is the column where a click sets the exponent
    // to 1.
    for (int y = 0; y < p.height; ++y) p.PixelSet(p.width / 2, y, TBpp32{0xFF0000FFu}, 64);
    for (int x = 0; x < p.width; ++x) p.PixelSet(x, p.height / 2, TBpp32{0xFF0000FFu}, 64);
    const double w = p.width;
    double lx = 0, ly = 0;
    for (int x = 0;; x += 4) {
        // Pressure runs to the right and the result upwards, so y is flipped: a result of 0.25
        // lands at 80 - 20 = 60.
        const double px = std::floor(x + 0.5), py = std::floor(w - WorkBrush.Control(x / w) * w + 0.5);
        if (x > 0) LineAA(p, lx, ly, px, py);
        lx = px;
        ly = py;
        // Tested after drawing: the columns run 0, 4 and so on to 80 and 84, so the curve reaches
        // the right edge before the loop ends.
        if (x > p.width) break;
    }
    CTextRender render;
    CTextDC dc(&p);
    NRECT covered;
    render.DrawString(&dc, DoubleToStringN(WorkBrush.control, 2), 3, 3, &covered, true);
    if (PaintBoxPress) {
        PaintBoxPress->Surface().Copy(PressImage);
        PaintBoxPress->Invalidate();
        MinBar.Blt(&PaintBoxMin->Surface());
        PaintBoxMin->Invalidate();
        AlphaBar.Blt(&PaintBoxAlpha->Surface());
        PaintBoxAlpha->Invalidate();
        PaintBoxPrev->Surface().Copy(PreviewImage);
        PaintBoxPrev->Invalidate();
        LabelMinValue->SetCaption(IntToStringN(static_cast<int>(MinBar.Pos(0))) + u" %");
        LabelAlphaValue->SetCaption(IntToStringN(static_cast<int>(AlphaBar.Pos(0))) + u" %");
    }
}

}  // namespace vuvo
