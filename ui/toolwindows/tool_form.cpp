/*
 * Draws the grid of tool icons and makes a clicked cell the current tool. The global tool object
 * holds the state: SetToolCell writes it through the kToolCells table, and ToolCellOf works the
 * cell back out of it, so the grid stores no current cell. A click passes from FormMouseDown
 * through OnIndex to SetActiveTool, which changes the tool, ends the document's running anchor
 * operation and then refreshes the brush, snap, option and brush control windows. The icons must
 * be loaded before drawing or hit testing, since both depend on ToolCount.
 */
#include "ui/toolwindows/tool_form.h"

#include "engine/document/engine.h"
#include "engine/selection/select.h"
#include "engine/settings/system.h"
#include "platform/wait_cursor.h"
#include "toolkit/label.h"
#include "toolkit/statusbar.h"
#include "ui/languages/message_tables.h"
#include "ui/languages/translators.h"
#include "ui/main/child_form.h"
#include "ui/main/form_resource.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "ui/toolwindows/tool_option_form.h"
#include "ui/ui_helpers.h"

namespace vuvo {

TFormToolbar* FormToolbar = nullptr;

namespace {

constexpr TToolWindowStyle kToolbarWindowStyle{
    TToolWindowKind::Toolbar, u"FormToolbar", "ToolWindow", bsToolWindow,
    /*keepsSize=*/false, /*forwardsKeys=*/true, /*forwardsWheel=*/true, /*closeClearsVisible=*/true, &TranslateTool};

// The row number is the cell number. A row's set function has to leave a state that its own test
// accepts, or the grid would highlight another cell after the click.
struct ToolCell {
    const char16_t* icon;
    void (CDidudTool::*set)();
    bool (CDidudTool::*test)() const;
};

// In cell order; cell 0 has no test of its own (it is what remains).
constexpr ToolCell kToolCells[kToolCellCount] = {
    {u"ImageBrushBrush", &CDidudTool::SetBrushNormal, nullptr},
    {u"ImageBrushErase", &CDidudTool::SetBrushEraser, &CDidudTool::IsBrushErase},
    {u"ImageBrushDot", &CDidudTool::SetBrushDot, &CDidudTool::IsBrushDot},
    {u"ImageBrushStamp", &CDidudTool::SetBrushStamp, &CDidudTool::IsBrushStamp},
    {u"ImageFillRect", &CDidudTool::SetFillRect, &CDidudTool::IsFillRect},
    {u"ImageFillEllipse", &CDidudTool::SetFillEllipse, &CDidudTool::IsFillEllipse},
    {u"ImageFillPoly", &CDidudTool::SetFillPolygon, &CDidudTool::IsFillPolygon},
    {u"ImageFillLine", &CDidudTool::SetFillLine, &CDidudTool::IsFillLine},
    {u"ImageFillFrame", &CDidudTool::SetFillFrame, &CDidudTool::IsFillFrame},
    {u"ImageFillFrameRect", &CDidudTool::SetFillFrameRect, &CDidudTool::IsFillFrameRect},
    {u"ImagePathObject", &CDidudTool::SetPath, &CDidudTool::IsPath},
    {u"ImageKnife", &CDidudTool::SetDiv, &CDidudTool::IsDiv},
    {u"ImageFillBucket", &CDidudTool::SetFillBucket, &CDidudTool::IsFillBucket},
    {u"ImageMaterialGrad", &CDidudTool::SetGrad, &CDidudTool::IsGrad},
    {u"ImageText", &CDidudTool::SetText, &CDidudTool::IsText},
    {u"ImageMove", &CDidudTool::SetMove, &CDidudTool::IsMove},
    {u"ImageSelectRect", &CDidudTool::SetSelectRect, &CDidudTool::IsSelectRect},
    {u"ImageSelectEllipse", &CDidudTool::SetSelectEllipse, &CDidudTool::IsSelectEllipse},
    {u"ImageSelectPoly", &CDidudTool::SetSelectPolygon, &CDidudTool::IsSelectPolygon},
    {u"ImageSelectNawa", &CDidudTool::SetSelectRope, &CDidudTool::IsSelectRope},
    {u"ImageSelectWand", &CDidudTool::SetSelectWand, &CDidudTool::IsSelectWand},
    {u"ImageSelectPen", &CDidudTool::SetSelectPen, &CDidudTool::IsSelectPen},
    {u"ImageViewSpoit", &CDidudTool::SetViewSpoit, &CDidudTool::IsViewSpoit},
    {u"ImageViewRuler", &CDidudTool::SetViewRuler, &CDidudTool::IsViewRuler},
    {u"ImageViewMove", &CDidudTool::SetViewMove, &CDidudTool::IsViewMove},
    {u"ImageViewRot", &CDidudTool::SetViewRot, &CDidudTool::IsViewRot},
};

// Must stay equal to the row of SetSelectPen in kToolCells, because SetActiveTool compares cell
// numbers with it.
constexpr int kSelectPenCell = 21;
constexpr TBpp32 kToolFocusColour{0xFF316AC5u};

// Null while there is no main window, so callers test the result before touching the selectPen
// flag.
CDidudSystem* ToolFormSystem() { return MainForm ? &MainForm->system : nullptr; }

// Looks the window up by name and does nothing when none is found, so a tool can be changed before
// the other windows exist.
void ToolFormRefresh(const char16_t* form, void (IRefreshTarget::*call)()) {
    if (IRefreshTarget* w = Windows().Get<IRefreshTarget>(form)) (w->*call)();
}

}  // namespace

// Starts at 1 because cell 0 has a null test, which must not be called. The loop goes on after a
// match, so a later row wins over an earlier one.
int ToolCellOf(const CDidudTool& tool) {
    int cell = 0;
    for (int i = 1; i < kToolCellCount; ++i) {
        if ((tool.*kToolCells[i].test)()) cell = i;
    }
    return cell;
}

void SetToolCell(CDidudTool& tool, int cell) {
    if (cell < 0 || cell >= kToolCellCount) return;
    (tool.*kToolCells[cell].set)();
}

// The results are the same numbers as the cells, but they come from the kind and mode fields, not
// from the tests. The two differ for a state without a cell: a view mode not listed below gives -1
// here, while ToolCellOf falls back to 0.
int ToolNameIndex(const CDidudTool& t) {
    switch (t.kind) {
        case tkBrush:
            switch (t.brushMode) {
                case bmNormal: return 0;
                case bmEraser: return 1;
                case bmDot: return 2;
                case bmStamp: return 3;
                default: return -1;
            }
        case tkFill:
            switch (t.fillMode) {
                case fmRect: return 4;
                case fmEllipse: return 5;
                case fmPolygon: return 6;
                case fmLine: return 7;
                case fmFrame: return 8;
                case fmFrameRect: return 9;
                case fmBucket: return 12;
                default: return -1;
            }
        case tkPath: return 10;
        case tkDiv: return 11;
        case tkGrad: return 13;
        case tkText: return 14;
        case tkMove: return 15;
        // The sum fits cells 16 to 21 only while smRect is 0 and the select modes keep the order
        // of those cells.
        case tkSelect: return t.selectMode >= smRect && t.selectMode <= smPen ? 16 + t.selectMode : -1;
        case tkView:
            switch (t.viewMode) {
                case vmMove: return 24;
                case vmRotate: return 25;
                case vmSpoit: return 22;
                case vmRuler: return 23;
                default: return -1;
            }
        default: return -1;
    }
}

std::u16string_view ToolCellIcon(int cell) {
    if (cell < 0 || cell >= kToolCellCount) return {};
    return kToolCells[cell].icon;
}

// LoadIcons comes first because the icon for the option panel and the window's height both need
// ToolCount. With 26 cells in 2 columns the client area is 50 wide, and 13 * 24 + 2 = 314 high
// plus the status bar.
TFormToolbar::TFormToolbar(TComponent* owner) : TToolWindow(owner, kToolbarWindowStyle) {
    SetCaption(u"ツール");
    SetImeMode(imDisable);
    StatusBar = new TStatusBar(this);
    StatusBar->SetName(u"StatusBar");
    StatusBar->SetParent(this);
    StatusBar->SetSimplePanel(true);
    ToolView = std::make_unique<CImageViewWin32>();
    ToolCount = 0;
    Columns = 2;
    HoverIndex = -1;
    LoadIcons();
    UpdateControlToolImage(ToolIndex());
    SetClientWidth(Columns * kToolCellSide + 2);
    int height = (ToolCount / Columns) * kToolCellSide + StatusBar->Height() + 2;
    // An odd number of cells needs one more row, which the integer division above leaves out.
    if (ToolCount % Columns != 0) height += kToolCellSide;
    SetClientHeight(height);
    ToolView->Resize(ClientWidth(), ClientHeight());

    OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) { FormMouseDown(b, x, y); };
    OnMouseMove = [this](TObject*, TShiftState, int x, int y) { FormMouseMove(x, y); };
    OnPaint = [this](TObject*) {
        UpdateView();
        UpdateCaption();
    };
    FormCreate();
}

// UpdateView returns early once ToolView is gone, so a late repaint during destruction draws
// nothing.
TFormToolbar::~TFormToolbar() { ToolView.reset(); }

// Appends at ToolCount and raises it, so it must run once with the count at 0; a second run would
// write past the end of ToolImages.
void TFormToolbar::LoadIcons() {
    for (int i = 0; i < kToolCellCount; ++i) {
        CImageViewWin32& image = ToolImages[ToolCount];
        image.Resize(kToolCellSide, kToolCellSide);
        const CImage32 icon = TFormResource::Icon(kToolCells[i].icon, kToolCellSide, kToolCellSide);
        image.Blt(0, 0, &icon);
        MakeAlphaImage(image);
        ++ToolCount;
    }
}

// For example 0xFF8040C0 becomes 0x80404040. It must run once per image: a second pass would take
// the grey as the alpha and give 0x40404040.
void TFormToolbar::MakeAlphaImage(CImage32& image) {
    for (int y = 0; y < image.height; ++y) {
        TBpp32* row = image.PixelAddressNC(0, y);
        for (int x = 0; x < image.width; ++x) {
            const uint32_t c = row[x].c;
            const uint32_t r = (c >> 16) & 0xFFu, g = (c >> 8) & 0xFFu;
            row[x].c = (r << 24) | (g << 16) | (g << 8) | g;
        }
    }
}

// Each component is cut to its low byte, so 256 counts as 0. With r = 255 and g = b = 0,
// 0x80404040 becomes 0x80FF0000.
void TFormToolbar::SetRGB(CImage32& image, int r, int g, int b) {
    const uint32_t rgb = (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
                         static_cast<uint32_t>(b & 0xFF);
    for (int y = 0; y < image.height; ++y) {
        TBpp32* row = image.PixelAddressNC(0, y);
        for (int x = 0; x < image.width; ++x) row[x].c = (row[x].c & 0xFF000000u) | rgb;
    }
}

// The column test is needed because x = 50 would otherwise give column 2, which the formula below
// reads as the first cell of the next row. The point (30, 50) gives 1 + 2 * 2 = cell 5.
int TFormToolbar::OnIndex(int x, int y) const {
    if (x < 0 || y < 0 || x / kToolCellSide >= Columns) return -1;
    const int cell = x / kToolCellSide + Columns * (y / kToolCellSide);
    return cell < 0 || cell >= ToolCount ? -1 : cell;
}

// A cell outside the grid changes nothing. The selectPen flag is cleared before the tool is set
// and raised again only for the pen's cell, and its old value is kept so that the document is
// redrawn just when the flag has changed.
void TFormToolbar::SetActiveTool(int cell, bool automatic) {
    if (cell < 0 || cell >= ToolCount) return;
    CDidudSystem* system = ToolFormSystem();
    const bool wasSelectPen = system && system->selectPen;
    if (system) system->selectPen = false;
    SetToolCell(DidudTool(), cell);
    if (system && cell == kSelectPenCell) system->selectPen = true;
    if (TMDIChild* child = ActiveDocument()) {
        if (system && system->selectPen != wasSelectPen) {
            // The mask is tidied before the redraw below, so the document is drawn with the
            // rebuilt outline.
            if (!system->selectPen) SelectPenChanged(true);
            child->UpdateViewDirty();
        }
        child->Event.anchor.EndOperation();
    }
    UpdateControlToolImage(cell);
    ToolFormRefresh(u"FormBrush", &IRefreshTarget::ChangeMode);
    ToolFormRefresh(u"FormAlign", &IRefreshTarget::ChangeMode);
    if (FormControl) {
        FormControl->EnableDisable();
        FormControl->UpdatePanel();
        FormControl->UpdateView();
    }
    // The brush control window takes the brush of the tool's mode, then redraws.
    ToolFormRefresh(u"FormBrushControl", &IRefreshTarget::ChangeMode);
    ToolFormRefresh(u"FormBrushControl", &IRefreshTarget::UpdateView);
    UpdateView();
    UpdateCaption();
    // Copied after the refreshes, so LastTool also takes what they have changed in the global
    // tool. An automatic switch skips this, which keeps the user's own choice available through
    // ChosenTool.
    if (!automatic) LastTool.Copy(&DidudTool());
}

// Does nothing without a document, an engine or an active selection. The tiles are optimized first
// and the outline is then taken from the finished mask.
void TFormToolbar::SelectPenChanged(bool left) {
    TMDIChild* child = ActiveDocument();
    if (!left || !child || !child->Engine()) return;
    CDidudSelect* select = child->Engine()->ActiveSelect();
    if (!select) return;
    CWaitCursor wait;
    for (int row = 0; row < select->mask.TilesY(); ++row) {
        for (int column = 0; column < select->mask.TilesX(); ++column) select->mask.Optimize(column, row);
    }
    select->ants.GetRegion(&select->mask);
}

// Composes the whole grid in ToolView and puts it on the window in one go, so no half-drawn grid
// is seen. The fallback system only supplies a background colour while there is no main window.
void TFormToolbar::UpdateView() {
    if (!ToolView) return;
    static const CDidudSystem fallback;
    ToolView->Fill(MainForm ? MainForm->system.BGColor() : fallback.BGColor());
    const int current = ToolIndex();
    for (int i = 0; i < ToolCount; ++i) {
        // The 1 leaves a margin around the grid, which the 2 extra pixels of the client size allow
        // for. Cell 5 is in column 1, row 2, and so is drawn at (25, 49).
        const int x = kToolCellSide * (i % Columns) + 1, y = kToolCellSide * (i / Columns) + 1;
        const uint8_t opacity = i == HoverIndex && i != current ? 128 : 255;
        UiBlit(ToolView.get(), &ToolImages[i], x, y, kBltNormal, opacity);
        if (i == current) DrawFocusFrame(x, y);
    }
    ToolView->Display(Handle());
}

// The sides stop two pixels short of each corner, and three half-strength pixels per corner fill
// the gap, which makes the frame look rounded. A line whose two ends are equal draws a single
// pixel.
void TFormToolbar::DrawFocusFrame(int x, int y) {
    CImage32& v = *ToolView;
    v.DrawXLine(x + 2, x + 21, y, kToolFocusColour, 255);
    v.DrawXLine(x + 2, x + 21, y + 23, kToolFocusColour, 255);
    v.DrawYLine(x, y + 2, y + 21, kToolFocusColour, 255);
    v.DrawYLine(x + 23, y + 2, y + 21, kToolFocusColour, 255);
    const int corners[12][2] = {{x + 1, y},      {x, y + 1},      {x + 1, y + 1},      {x + 22, y},
                                {x + 23, y + 1}, {x + 22, y + 1}, {x + 1, y + 23},     {x, y + 22},
                                {x + 1, y + 22}, {x + 22, y + 23}, {x + 23, y + 22},   {x + 22, y + 22}};
    for (const auto& p : corners) v.DrawXLine(p[0], p[0], p[1], kToolFocusColour, 128);
}

// A tool without a name clears the label, so the name of the previous tool does not stay there.
void TFormToolbar::UpdateCaption() {
    if (!FormControl || !FormControl->LabelTool) return;
    const int index = ToolNameIndex(DidudTool());
    FormControl->LabelTool->SetCaption(index < 0 ? UnicodeString() : NStr(index));
}

// The image is two pixels lower than a cell, to fit the option panel's 24 by 22 tool box. The side
// lines run from 1 to h - 2 so that the corner pixels are not darkened twice.
void TFormToolbar::UpdateControlToolImage(int cell) {
    if (cell < 0 || cell >= ToolCount) return;
    ControlToolImage.Resize(24, 22);
    ControlToolImage.Fill(TBpp32{0xFFFFFFFFu});
    UiBlit(&ControlToolImage, &ToolImages[cell], 0, 0, kBltNormal, 255);
    const TBpp32 black{0xFF000000u};
    const int w = ControlToolImage.width, h = ControlToolImage.height;
    ControlToolImage.DrawXLine(0, w - 1, 0, black, 64);
    ControlToolImage.DrawXLine(0, w - 1, h - 1, black, 64);
    ControlToolImage.DrawYLine(0, 1, h - 2, black, 64);
    ControlToolImage.DrawYLine(w - 1, 1, h - 2, black, 64);
    if (FormControl) FormControl->UpdateToolView();
}

std::u16string TFormToolbar::Str(int index) const { return ToolbarStr(index); }

void TFormToolbar::FormMouseDown(TMouseButton button, int x, int y) {
    // A pending free transform is ended (or kept, when the user says so) for every button.
    if (TMDIChild* child = ActiveDocument(); child && !child->transformBars.EndTransforming()) return;
    if (button != mbLeft) return;
    // A click on the margin or the status bar can give -1, and the tool then stays as it is.
    const int cell = OnIndex(x, y);
    if (cell >= 0) SetActiveTool(cell, false);
}

// A point outside the cells stores -1, so no icon is faded. The current tool's icon keeps its full
// strength even under the cursor.
void TFormToolbar::FormMouseMove(int x, int y) {
    CursorInside = true;
    HoverIndex = OnIndex(x, y);
    UpdateView();
}

void TFormToolbar::ClearHover() {
    HoverIndex = -1;
    UpdateView();
}

}  // namespace vuvo
