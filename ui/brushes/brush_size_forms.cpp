/*
 * Two small windows over the brush window's size candidates: a borderless picker that draws them
 * as a grid of discs, and a dialog that edits them as lines of text. The picker reads FormBrush's
 * list afresh at each use and paints into Image, which DoResize must have sized to the list before
 * UpdateView draws. A timer follows the mouse and repaints when the hovered cell changes. The
 * editor works on text only, so its caller passes the list in with SetList and takes it back with
 * GetList.
 */
#include "ui/brushes/brush_size_forms.h"

#include <algorithm>

#include "toolkit/button.h"
#include "toolkit/control_rows.h"
#include "toolkit/memo.h"
#include "toolkit/screen.h"
#include "toolkit/string_list.h"
#include "toolkit/timer.h"
#include "ui/brushes/brush_form.h"
#include "ui/brushes/brush_sizes.h"
#include "ui/panels/panel_text.h"

namespace vuvo {

TFormBrushSize* FormBrushSize = nullptr;
TFormBrushSizeList* FormBrushSizeList = nullptr;

namespace {
constexpr TBpp32 kPickerBack{0xFFF0F0F0u};
constexpr TBpp32 kPickerCell{0xFFFFFFFFu};
constexpr TBpp32 kPickerHover{0xFFC8E3F3u};
constexpr TBpp32 kPickerDisc{0xFF202020u};
constexpr TBpp32 kPickerText{0xFF404040u};
constexpr int kPickerTextSize = 10;
}  // namespace

// ---- The picker ----

TFormBrushSize::TFormBrushSize(TComponent* owner) : TForm(owner) {
    SetName(u"FormBrushSize");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetClientWidth(kSizePickerColumns * kSizePickerCellW);
    SetClientHeight(kSizePickerCellH);
    Timer = new TTimer(this);
    Timer->SetName(u"Timer");
    Timer->SetInterval(50);
    Timer->OnTimer = [this](TObject*) { TimerTimer(); };
    OnPaint = [this](TObject*) { UpdateView(); };
    // Forgetting the hovered cell here keeps an old highlight from showing when the picker next
    // opens.
    OnHide = [this](TObject*) { HoverIndex = -1; };
    OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { Hide(); };
}

TFormBrushSize::~TFormBrushSize() {
    // The paint handler and the timer both call back into this form, so they are cut off before
    // its members go.
    OnPaint = nullptr;
    Timer->SetEnabled(false);
}

const std::vector<double>& TFormBrushSize::Sizes() const {
    // The result is a reference, so the empty list returned when there is no brush window has to
    // be static.
    static const std::vector<double> none;
    return FormBrush ? FormBrush->SizeList : none;
}

void TFormBrushSize::DoResize() {
    const int w = kSizePickerColumns * kSizePickerCellW;
    const int h = BrushSizePickerHeight(static_cast<int>(Sizes().size()));
    // An empty list still gets an image one pixel high at least.
    Image.Resize(w, std::max(h, 1));
    SetClientWidth(w);
    SetClientHeight(h);
}

void TFormBrushSize::UpdateView() {
    const std::vector<double>& sizes = Sizes();
    Image.Fill(kPickerBack);
    // Sizes beyond the last permitted row are left out of the drawing.
    const int shown = std::min(static_cast<int>(sizes.size()), kSizePickerColumns * kSizePickerMaxRows);
    for (int i = 0; i < shown; ++i) {
        const int c = i % kSizePickerColumns, r = i / kSizePickerColumns;
        const int x = kSizePickerCellW * c, y = kSizePickerCellH * r;
        const TBpp32 back = i == HoverIndex ? kPickerHover : kPickerCell;
        // The fill starts one pixel in, so the background shows as a line between cells; the
        // height test stops it at the image's lower edge.
        for (int yy = y + 1; yy < y + 49 && yy < Image.height; ++yy) {
            for (int xx = x + 1; xx < x + 39; ++xx) Image.PixelSet(xx, yy, back);
        }
        const double size = sizes[static_cast<size_t>(i)];
        // The size is a diameter, with the radius held to 15 so the disc stays in its cell: size
        // 12 draws radius 6, and 30 and above look alike.
        Image.FillCircle(x + 20, y + 20, std::min(15.0, size * 0.5), kPickerDisc, 255, true);
        const std::u16string label = BrushSizePickerLabel(size);
        // Digits are about half the character size wide.
        const int width = static_cast<int>(label.size()) * kPickerTextSize / 2;
        // Centred on the cell's middle, x + 20: three characters count as 15 pixels wide, so the
        // text starts at x + 13.
        PanelText(&Image, label, x + 20 - width / 2, y + 48 - kPickerTextSize - 2, kPickerTextSize, kPickerText);
    }
    Image.Display(Handle(), 0, 0);
}

void TFormBrushSize::TimerTimer() {
    if (!Visible()) return;
    TimerTimer(ScreenToClient(Mouse->CursorPos()));
}

void TFormBrushSize::TimerTimer(TPoint client) {
    // A point right of the last column is no cell at all, which clears the highlight.
    const int i = client.x / kSizePickerCellW < Image.width / kSizePickerCellW ? BrushSizePickerIndex(client.x, client.y) : -1;
    // Without this test the picker would be redrawn on every 50 ms tick.
    if (i == HoverIndex) return;
    HoverIndex = i;
    UpdateView();
}

// ---- The size list editor ----

TFormBrushSizeList::TFormBrushSizeList(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormBrushSizeList", u"ブラシサイズ候補", 221, 287, bsDialog, poScreenCenter});
    using K = TControlKind;
    BuildControls(*this, {
        {K::Memo, u"Memo", {}, {8, 8, 201, 225}, {}, Into(Memo), {.style = ssVertical}},
        {K::BitBtn, u"BitBtnOk", {}, {8, 255, 97, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {111, 255, 98, 25}, u"キャンセル", Into(BitBtnCancel), {.style = bkCancel}},
    });
}

void TFormBrushSizeList::SetList(const std::vector<double>& list) {
    Memo->Lines()->Clear();
    for (double size : list) Memo->Lines()->Add(BrushSizeLine(size));
}

// Replaces the caller's list with whatever ReadBrushSizeLines makes of the memo's lines.
void TFormBrushSizeList::GetList(std::vector<double>& list) const {
    std::vector<std::u16string> lines;
    TStrings* memoLines = Memo->Lines();
    for (int i = 0; i < memoLines->Count(); ++i) lines.push_back(memoLines->Strings(i));
    list = ReadBrushSizeLines(lines);
}

}  // namespace vuvo
