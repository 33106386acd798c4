/*
 * Runs a tool window with two panes, the brush list and the pattern list, which share one scroll
 * bar; PaneMode tells which is up, 0 for the brushes. Mouse input goes to the view of the current
 * pane, whose result HandleUpdate or FormUpdate2 turns into a new selection, and UpdateView then
 * redraws the list, its preview and the caption. Changes of size, pane or preview all end in
 * FormResize, which refits the current view and the scroll bar. The constructor has to make the
 * controls first, bind the views to them and to the lists, and only then load the lists.
 */
#include "ui/brushes/brush_form.h"

#include <algorithm>
#include <cmath>

#include "brush/script/script_host.h"
#include "core/dialog/message_pump.h"
#include "core/files/file_system.h"
#include "ui/brushes/brush_script_add.h"
#include "ui/main/files/import_images.h"
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "toolkit/combobox.h"
#include "toolkit/menu.h"
#include "toolkit/paintbox.h"
#include "toolkit/panel.h"
#include "toolkit/screen.h"
#include "toolkit/scroll_bar_fit.h"
#include "toolkit/scrollbar.h"
#include "toolkit/timer.h"
#include "ui/languages/message_tables.h"
#include "ui/languages/translators.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

TFormBrush* FormBrush = nullptr;

namespace {

constexpr TToolWindowStyle kBrushWindowStyle{TToolWindowKind::Brush, u"FormBrush", "BrushWindow", bsSizeToolWin,
                                             true, true, true, true, &TranslateBrush};
constexpr const char* kSection = "BrushWindow";
constexpr int kScrollWidth = 17;
constexpr int kBrushPanelHeight = 70;
constexpr int kPatternPanelHeight = 90;

// The grey 12 x 12 gear the list draws on its rows.
void MakeGearIcon(CImage32& icon) {
    icon.Resize(12, 12);
    // The cleared pixels carry the same grey with a zero top byte, so only that byte differs
    // between the gear and its surroundings.
    icon.Fill(TBpp32{0x00808080u});
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Measured from the pixel's centre to the icon's centre: column 0 gives -5.5 and
            // column 11 gives 5.5, which keeps the gear symmetric.
            const double dx = x + 0.5 - 6.0, dy = y + 0.5 - 6.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double a = std::atan2(dy, dx);
            // Eight teeth out to radius 6, a rim to 4.2, a hole inside 1.8.
            const bool tooth = std::cos(a * 8.0) > 0.2 && r < 6.0;
            // Pixel (11, 6) has r about 5.5 and an angle of about 5 degrees; the cosine of eight
            // times that is about 0.75, so it belongs to a tooth. Pixel (6, 6) has r about 0.7 and
            // stays clear as the hole, and the corner (0, 0) with r about 7.8 lies outside.
            if ((r < 4.2 || tooth) && r > 1.8) icon.PixelSet(x, y, TBpp32{0xFF808080u});
        }
    }
}

}  // namespace

TFormBrush::TFormBrush(TComponent* owner) : TToolWindow(owner, kBrushWindowStyle) {
    SetClientWidth(175);
    SetClientHeight(440);
    BuildMenus();
    SetMenu(MainMenuBrush);

    PanelBrush = new TPanel(this);
    PanelBrush->SetName(u"PanelBrush");
    PanelBrush->SetParent(this);
    PanelBrush->SetBounds(0, 0, 175, kBrushPanelHeight);
    PanelBrush->SetAlign(alTop);
    PaintBoxBrush = new TPaintBox(this);
    PaintBoxBrush->SetName(u"PaintBoxBrush");
    PaintBoxBrush->SetParent(PanelBrush);
    PaintBoxBrush->SetBounds(2, 2, 170, 64);
    // Pressing the sample opens the properties of the current brush; with none there is nothing to
    // edit. UpdateBrushCursor shows the matching cursor.
    PaintBoxBrush->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
        if (CurrentBrush()) PropPopupBrush();
    };
    PaintBoxBrush->OnMouseMove = [this](TObject*, TShiftState, int, int) { UpdateBrushCursor(); };

    PanelPattern = new TPanel(this);
    PanelPattern->SetName(u"PanelPattern");
    PanelPattern->SetParent(this);
    PanelPattern->SetBounds(0, 0, 175, kPatternPanelHeight);
    PanelPattern->SetAlign(alTop);
    PanelPattern->Hide();
    ComboBoxPattern = new TComboBox(this);
    ComboBoxPattern->SetName(u"ComboBoxPattern");
    ComboBoxPattern->SetStyle(csDropDownList);
    ComboBoxPattern->SetParent(PanelPattern);
    ComboBoxPattern->SetBounds(2, 1, 170, 22);
    PaintBoxPattern = new TPaintBox(this);
    PaintBoxPattern->SetName(u"PaintBoxPattern");
    PaintBoxPattern->SetParent(PanelPattern);
    PaintBoxPattern->SetBounds(2, 24, 170, 64);
    PaintBoxPattern->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
        if (TextureView.activeIndex != -1) PropPopupTexture();
    };
    PaintBoxPattern->OnMouseMove = [this](TObject*, TShiftState, int, int) { UpdateTextureCursor(); };
    ComboBoxPattern->OnSelect = [this](TObject*) { ComboBoxPatternSelect(); };

    ScrollBarY = new TScrollBar(this);
    ScrollBarY->SetName(u"ScrollBarY");
    ScrollBarY->SetKind(sbVertical);
    ScrollBarY->SetBounds(175 - kScrollWidth, 0, kScrollWidth, 440);
    ScrollBarY->SetAlign(alRight);
    ScrollBarY->SetEnabled(false);
    ScrollBarY->SetParent(this);
    // The bar serves both panes, so each change of position redraws whichever is up; UpdateView
    // does nothing during a pane switch.
    ScrollBarY->OnChange = [this](TObject*) {
        UpdateView();
        if (PaneMode != 0) UpdatePatternListState();
    };

    TimerScroll = new TTimer(this);
    TimerScroll->SetName(u"TimerScroll");
    TimerScroll->SetInterval(50);
    // Stays off until FormMouseDown finds that the press began a drag.
    TimerScroll->SetEnabled(false);
    TimerScroll->OnTimer = [this](TObject*) { AutoScroll(); };

    OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) { FormMouseDown(b, x, y); };
    OnMouseMove = [this](TObject*, TShiftState, int x, int y) { FormMouseMove(x, y); };
    OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int x, int y) { FormMouseUp(b, x, y); };
    OnDblClick = [this](TObject*) { FormDblClick(); };
    OnResize = [this](TObject*) { FormResize(); };
    SetAcceptFiles(true);

    // The built-in sizes go in first, so that the list is usable when there is no configuration
    // folder and the file is not read at all.
    InitSizeList();
    OpenBrushSizeFile();
    // Both views keep working on the window's own lists and the same scroll bar. This has to
    // precede LoadLists, which sets the active index through BrushView.
    BrushView.Initialize(ScrollBarY, kBrushPanelHeight, &Brushes);
    TextureView.Initialize(ScrollBarY, kPatternPanelHeight, &Textures);
    MakeGearIcon(GearIcon);
    BrushView.SetIconGear(&GearIcon);
    SetAcceptFiles(true);
    // From here on a brush script reaching the program by any road becomes a brush of this window.
    BrushScriptTaker() = [this](const std::u16string& path) { DropBrushScript(path); };
    FormCreate();
    LoadLists();
    // Without a pattern root the pattern list is not filled here and no folder is created.
    if (!PatternRoot().empty()) {
        CreateDir(PatternRoot());
        ListUpTextureFolder(true);
        ListUpTexture(0);
        ComboBoxPattern->SetItemIndex(0);
        TextureView.UpdateTexturePreview();
        UpdateTextureCursor();
    }
    comboHook_.Set(this, ComboBoxPattern, 7);
    UpdateCaption();
    // Closes the construction: with lists, views and controls in place, this gives the current
    // view its size, draws it and fits the scroll bar.
    FormResize();
}

TFormBrush::~TFormBrush() {
    // The views go before the controls the form deletes: nothing may call back into them then.
    OnResize = nullptr;
    OnPaint = nullptr;
    // The callback captured this window, and it lives outside it, so it must not outlast the
    // window.
    BrushScriptTaker() = nullptr;
    ScrollBarY->OnChange = nullptr;
    TimerScroll->SetEnabled(false);
    // The settings may still point into the list; they fall back to their own record.
    if (CDidudControl* control = Control()) {
        // The stamp's pattern lives in this window's store.
        if (control->stampImage32 == &PatternStore.TextureImage32) control->stampImage32 = nullptr;
        if (control->stampImage8 == &PatternStore.TextureImage8) control->stampImage8 = nullptr;
        if (control->stampImage1 == &PatternStore.TextureImage1) control->stampImage1 = nullptr;
        // Taken before SetBrushNormal changes it, because the stroke is compared with the old
        // pointer afterwards.
        const CBrushInfo* normal = control->BrushNormal();
        // Only a pointer into the storage of Brushes is reset, from data() up to but not including
        // data() + size(). A brush record kept elsewhere stays in use.
        if (!Brushes.empty() && normal >= Brushes.data() && normal < Brushes.data() + Brushes.size()) {
            control->SetBrushNormal(nullptr);
            // The stroke holds a pointer of its own. When it was the same record, it follows to
            // whatever BrushNormal() gives after the reset.
            if (control->stroke.Info() == normal) control->stroke.SetInfo(control->BrushNormal());
        }
    }
}

CDidudControl* TFormBrush::Control() const { return MainForm ? MainForm->DidudControl.get() : nullptr; }

// Builds the main menu with separate top items for the two panes, of which ChangeMode shows one
// set at a time, and the group popup menu. Captions are set here in Japanese; the handlers reach
// the items through the fields.
void TFormBrush::BuildMenus() {
    MainMenuBrush = new TMainMenu(this);
    MainMenuBrush->SetName(u"MainMenuBrush");
    const auto item = [this](TMenuItem* parent, const char16_t* name, const char16_t* caption) {
        return AddMenuItem(this, parent, name, caption);
    };
    // A caption of "-" makes a separator; it is never looked up again, so it gets no name.
    const auto line = [&](TMenuItem* parent) { item(parent, nullptr, u"-"); };
    TMenuItem* root = MainMenuBrush->Items();
    BrushItem = item(root, u"BrushItem", u"ブラシ(&B)");
    BrushAddItem = item(BrushItem, u"BrushAddItem", u"追加(&A)...");
    BrushAddBtiampItem = item(BrushItem, u"BrushAddBtiampItem", u"素材ブラシの追加(&B)...");
    BrushAddScriptItem = item(BrushItem, u"BrushAddScriptItem", u"ブラシスクリプトの追加(&S)...");
    line(BrushItem);
    BrushAddGroupItem = item(BrushItem, u"BrushAddGroupItem", u"グループの追加(&G)...");
    line(BrushItem);
    BrushCopyItem = item(BrushItem, u"BrushCopyItem", u"複製(&C)");
    BrushDeleteItem = item(BrushItem, u"BrushDeleteItem", u"削除(&D)...");
    line(BrushItem);
    BrushPrevItem = item(BrushItem, u"BrushPrevItem", u"前のブラシ");
    BrushNextItem = item(BrushItem, u"BrushNextItem", u"次のブラシ");
    line(BrushItem);
    BrushLargeItem = item(BrushItem, u"BrushLargeItem", u"直径を大きく");
    BrushSmallItem = item(BrushItem, u"BrushSmallItem", u"直径を小さく");
    BrushSizeListItem = item(BrushItem, u"BrushSizeListItem", u"直径リストの編集(&L)...");
    line(BrushItem);
    BrushPropertyItem = item(BrushItem, u"BrushPropertyItem", u"プロパティ(&P)...");

    // The pattern pane's menu: its commands come with the pattern list.
    PatternItem = item(root, u"PatternItem", u"パターン(&P)");
    PatternAddFileItem = item(PatternItem, u"PatternAddFileItem", u"ファイルから追加(&F)...");
    PatternAddDocumentItem = item(PatternItem, u"PatternAddDocumentItem", u"編集中の画像を追加(&C)");
    PatternMoveItem = item(PatternItem, u"PatternMoveItem", u"移動(&M)...");
    line(PatternItem);
    PatternNameItem = item(PatternItem, u"PatternNameItem", u"名前の変更(&N)...");
    PatternFolderOpenItem = item(PatternItem, u"PatternFolderOpenItem", u"フォルダを開く(&O)...");
    PatternFolderCreateItem = item(PatternItem, u"PatternFolderCreateItem", u"フォルダの作成(&C)...");
    line(PatternItem);
    PatternDeleteItem = item(PatternItem, u"PatternDeleteItem", u"削除(&D)...");
    // Starts hidden like the pattern panel; ChangeMode exchanges both menus together with the
    // panels.
    PatternItem->SetVisible(false);
    // Enabled by the menu's opening.
    PatternAddDocumentItem->SetEnabled(false);
    PatternNameItem->SetEnabled(false);
    PatternNameItem->OnClick = [this](TObject*) { PatternNameItemClick(); };
    PatternAddDocumentItem->OnClick = [this](TObject*) { PatternAddDocumentItemClick(); };
    PatternMoveItem->OnClick = [this](TObject*) { PatternMoveItemClick(); };
    PatternItem->OnClick = [this](TObject*) { PatternItemClick(); };
    PatternAddFileItem->OnClick = [this](TObject*) { TextureAddDialog(); };
    PatternFolderOpenItem->OnClick = [this](TObject*) { PatternFolderOpenItemClick(); };
    PatternFolderCreateItem->OnClick = [this](TObject*) { PatternFolderCreateItemClick(); };
    PatternDeleteItem->OnClick = [this](TObject*) { PatternDeleteItemClick(); };

    ViewBrushItem = item(root, u"ViewBrushItem", u"表示(&V)");
    ViewBrushPreviewItem = item(ViewBrushItem, u"ViewBrushPreviewItem", u"プレビューの表示(&P)");
    ViewPatternItem = item(root, u"ViewPatternItem", u"表示(&H)");
    ViewPatternNormalItem = item(ViewPatternItem, u"ViewPatternNormalItem", u"通常(&N)");
    ViewPatternListItem = item(ViewPatternItem, u"ViewPatternListItem", u"リスト(&L)");
    ViewPatternCatalogueItem = item(ViewPatternItem, u"ViewPatternCatalogueItem", u"カタログ(&C)");
    line(ViewPatternItem);
    ViewPatternPreviewItem = item(ViewPatternItem, u"ViewPatternPreviewItem", u"プレビューの表示(&P)");
    ViewPatternItem->SetVisible(false);
    ViewPatternItem->OnClick = [this](TObject*) { ViewPatternItemClick(); };
    ViewPatternNormalItem->OnClick = [this](TObject*) { ViewPatternModeClick(kTextureNormal); };
    ViewPatternListItem->OnClick = [this](TObject*) { ViewPatternModeClick(kTextureList); };
    ViewPatternCatalogueItem->OnClick = [this](TObject*) { ViewPatternModeClick(kTextureCatalogue); };
    ViewPatternPreviewItem->OnClick = [this](TObject*) { ViewPatternPreviewItemClick(); };

    BrushItem->OnClick = [this](TObject*) { BrushItemClick(); };
    // A default-constructed brush is the starting point, so nothing is taken over from the current
    // one.
    BrushAddItem->OnClick = [this](TObject*) { NewBrushDialog(CBrushInfo()); };
    BrushAddScriptItem->OnClick = [this](TObject*) { AddBrushScript(); };
    BrushAddBtiampItem->OnClick = [this](TObject*) { AddBrushBitmap(); };
    BrushCopyItem->OnClick = [this](TObject*) { BrushCopyItemClick(); };
    BrushDeleteItem->OnClick = [this](TObject*) { BrushDeleteItemClick(); };
    BrushSizeListItem->OnClick = [this](TObject*) { BrushSizeListItemClick(); };
    BrushAddGroupItem->OnClick = [this](TObject*) { BrushAddGroupItemClick(); };
    BrushPropertyItem->OnClick = [this](TObject*) { PropPopupBrush(); };
    BrushPrevItem->OnClick = [this](TObject*) { OnPrevBrush(); };
    BrushNextItem->OnClick = [this](TObject*) { OnNextBrush(); };
    BrushLargeItem->OnClick = [this](TObject*) { OnLargeSize(); };
    BrushSmallItem->OnClick = [this](TObject*) { OnSmallSize(); };
    // The check mark is brought up to date when the menu opens, so code that changes the flag need
    // not touch the item.
    ViewBrushItem->OnClick = [this](TObject*) { ViewBrushPreviewItem->SetChecked(BrushPreviewVisible); };
    ViewBrushPreviewItem->OnClick = [this](TObject*) { ViewBrushPreviewItemClick(); };

    // Opened by PopupGroupMenu, which sets the enabled state of its items first.
    PopupMenuBrush = new TPopupMenu(this);
    PopupMenuBrush->SetName(u"PopupMenuBrush");
    TMenuItem* popup = PopupMenuBrush->Items();
    RenameGroupItem = item(popup, u"RenameGroupItem", u"グループ名の変更(&R)...");
    DeleteGroupItem = item(popup, u"DeleteGroupItem", u"グループの削除(&D)");
    line(popup);
    UpperGroupItem = item(popup, u"UpperGroupItem", u"グループを上へ(&U)");
    LowerGroupItem = item(popup, u"LowerGroupItem", u"グループを下へ(&L)");
    RenameGroupItem->OnClick = [this](TObject*) { RenameGroupItemClick(); };
    DeleteGroupItem->OnClick = [this](TObject*) { DeleteGroupItemClick(); };
    UpperGroupItem->OnClick = [this](TObject*) { UpperGroupItemClick(); };
    LowerGroupItem->OnClick = [this](TObject*) { LowerGroupItemClick(); };
}

void TFormBrush::LoadOwnSettings(const CConfigFile& config) {
    int left = 0;
    // The value is not used; its presence tells that this section was saved before. Without it the
    // settings below are not read and the defaults remain.
    if (!ConfigGetNum(config, kSection, "Left", left)) return;
    int mode = 0;
    if (ConfigGetNum(config, kSection, "PatternViewMode", mode)) {
        TextureView.SetMode(mode);
        // Read back from the view rather than copied from the file, so the field holds the mode
        // the view really has.
        PatternViewMode = TextureView.Mode();
    }
    // Shared by both reads below; each uses it only after its own read succeeded, so the first
    // value cannot leak into the second setting.
    bool on = true;
    if (ConfigGetBool(config, kSection, "BrushPreview", on)) {
        BrushPreviewVisible = on;
        UpdateBrushPanel();
    }
    if (ConfigGetBool(config, kSection, "PatternPreview", on)) {
        PatternPreviewVisible = on;
        UpdatePatternPanel();
    }
}

// Writes the pane settings into config, and through SaveLists also the brush and size files, so
// storing the settings may bring up that method's warning.
void TFormBrush::SaveOwnSettings(CConfigFile& config) {
    ConfigSetNum(config, kSection, "PatternViewMode", TextureView.Mode());
    ConfigSetBool(config, kSection, "BrushPreview", BrushPreviewVisible);
    ConfigSetBool(config, kSection, "PatternPreview", PatternPreviewVisible);
    SaveLists();
}

// Tells UpdateView to have the brush list drawn dimmed, which holds for the dot, erase and stamp
// tools.
bool TFormBrush::Dimmed() const {
    const CDidudTool& tool = DidudTool();
    return tool.IsBrushDot() || tool.IsBrushErase() || tool.IsBrushStamp();
}

// Picks the pane for the current tool. The order of the tests matters: the selection pen is asked
// first, so it gets the brushes even if it also counts as a selection, and the stamp is caught
// before the general brush test. A tool that matches none leaves the pane as it is.
void TFormBrush::ChangeMode() {
    const CDidudTool& tool = DidudTool();
    if (tool.IsSelectPen()) {
        ChangeMode(0);
    } else if (tool.IsSelect() || tool.IsBrushStamp()) {
        ChangeMode(1);
    } else if (tool.IsBrush()) {
        ChangeMode(0);
    }
}

void TFormBrush::ChangeMode(int mode) {
    if (mode != PaneMode) {
        // Keeps UpdateView from drawing while panels and menus are half exchanged, since showing
        // and hiding them can trigger a resize.
        ModeChanging = true;
        // PaneMode still names the pane being left. The position is kept for the brush list alone;
        // returning to it puts the bar back where it was.
        if (PaneMode == 0) BrushScrollPosition = ScrollBarY->Position();
        if (mode == 1) {
            PanelBrush->Hide();
            PanelPattern->Show();
            BrushItem->SetVisible(false);
            PatternItem->SetVisible(true);
            ViewBrushItem->SetVisible(false);
            ViewPatternItem->SetVisible(true);
        } else {
            PanelPattern->Hide();
            // The brush panel comes back only if its preview is switched on, whereas entering the
            // pattern pane shows its panel in any case.
            PanelBrush->SetVisible(BrushPreviewVisible);
            PatternItem->SetVisible(false);
            BrushItem->SetVisible(true);
            ViewPatternItem->SetVisible(false);
            ViewBrushItem->SetVisible(true);
        }
        ModeChanging = false;
        // Has to be set before the bar is moved below: the bar's OnChange draws the pane that
        // PaneMode names.
        PaneMode = mode;
        if (mode == 0) {
            // The list is refitted first, or the bar would hold the stored position against the other list's range.
            BrushView.UpdateScrollbar();
            ForceSetScrollBar(ScrollBarY, BrushScrollPosition);
        }
        UpdateCaption();
    }
    // Runs even when the pane stays the same, so a call also refits and redraws the current one.
    FormResize();
}

// The height left for the list under the panel. A client height of 440 gives 370 under the 70 high
// brush panel and 440 with the preview off. It never drops below 1, so the view always gets a
// usable height.
int TFormBrush::ListHeight() const {
    const int top = PaneMode == 0 ? (BrushPreviewVisible ? PanelBrush->Height() : 0) : PanelPattern->Height();
    return std::max(1, ClientHeight() - top);
}

void TFormBrush::FormResize() {
    if (!ScrollBarY) return;
    // The list takes the width beside the scroll bar: 175 - 17 = 158 at the initial size, and at
    // least 1 in a window narrower than the bar.
    const int w = std::max(1, ClientWidth() - kScrollWidth);
    if (PaneMode == 0) {
        // At the initial panel width of 175 this gives 170, the width set in the constructor.
        PaintBoxBrush->SetBounds(2, 2, std::max(1, PanelBrush->Width() - 5), 64);
        BrushView.OnResize(w, ListHeight(), PaintBoxBrush->Width(), PaintBoxBrush->Height());
        // The sample is rendered after OnResize has passed on the box's size and before UpdateView
        // copies it to the screen.
        if (BrushPreviewVisible) BrushView.UpdateBrushPreview();
        UpdateView();
        BrushView.UpdateScrollbar();
    } else {
        // Placed from the bottom of the panel, leaving 2 pixels under the 64 high box: with the
        // panel at 90 its top is 24, just below the combo box.
        PaintBoxPattern->SetBounds(2, PanelPattern->Height() - 66, std::max(1, PanelPattern->Width() - 5), 64);
        TextureView.OnResize(w, ListHeight(), PaintBoxPattern->Width(), PaintBoxPattern->Height());
        UpdateView();
        TextureView.UpdateScrollbar();
    }
}

// Draws the list of the current pane straight to the window, copies the finished preview to its
// paint box and refreshes the caption. It does not render the preview itself, so a changed brush
// needs that done beforehand.
void TFormBrush::UpdateView() {
    if (!ScrollBarY || ModeChanging) return;
    if (PaneMode == 0) {
        BrushView.UpdateView(Handle(), Dimmed());
        if (BrushPreviewVisible) {
            PaintBoxBrush->Surface().Blt(0, 0, &BrushView.preview, 0, 0, BrushView.preview.width, BrushView.preview.height);
            PaintBoxBrush->Invalidate();
        }
    } else {
        TextureView.UpdateView(Handle());
        if (PatternPreviewVisible) {
            PaintBoxPattern->Surface().Blt(0, 0, &TextureView.preview, 0, 0, TextureView.preview.width,
                                           TextureView.preview.height);
            PaintBoxPattern->Invalidate();
        }
    }
    UpdateControl();
}

void TFormBrush::UpdateControl() {
    if (PaneMode != 0) {
        // The list mode shows the names itself.
        const int on = TextureView.onIndex;
        // Over a pattern the caption becomes its file name. The index is checked against the list,
        // so one left over from a longer list falls back to the plain caption.
        if (on >= 0 && on < static_cast<int>(Textures.size()) && TextureView.Mode() != kTextureList) {
            SetCaption(Textures[on].fileName);
        } else {
            UpdateCaption();
        }
        return;
    }
    const int n = static_cast<int>(Brushes.size());
    const int active = BrushView.activeIndex;
    // An active index of -1 means no brush is chosen and is let through; an empty list or an index
    // outside it leaves the caption alone.
    if (Brushes.empty() || (active != -1 && (active < 0 || active >= n))) return;
    // While the pointer is on a brush the caption stays as it is.
    if (BrushView.onIndex == -1) UpdateCaption();
}

void TFormBrush::UpdateCaption() { SetCaption(BrushStr(PaneMode == 0 ? 17 : 18)); }

// The panel appears only in the brush pane, but the view's offset and preview flag follow the
// setting alone. So toggling it while patterns are up is already in force when ChangeMode brings
// the brushes back.
void TFormBrush::UpdateBrushPanel() {
    PanelBrush->SetVisible(BrushPreviewVisible && PaneMode == 0);
    BrushView.topOffset = BrushPreviewVisible ? PanelBrush->Height() : 0;
    BrushView.previewOn = BrushPreviewVisible;
    FormResize();
}

void TFormBrush::ViewBrushPreviewItemClick() {
    BrushPreviewVisible = !BrushPreviewVisible;
    UpdateBrushPanel();
}

void TFormBrush::UpdateBrushCursor() { PaintBoxBrush->SetCursor(CurrentBrush() ? crHandPoint : crNo); }

void TFormBrush::HandleUpdate(const CDidudBrushListView::TResult& update) {
    // Only a result of 1 calls for a new current brush. The 2 that asks for the properties is left
    // to FormMouseUp.
    if (update.first != 1) return;
    const HCURSOR cursor = BeginWaitCursor();
    // Comes before the redraw, so that list and caption are drawn with the new brush in force.
    SetCurrentBrush();
    UpdateView();
    UpdateControl();
    EndWaitCursor(cursor);
}

void TFormBrush::FormMouseDown(TMouseButton button, int x, int y) {
    if (TMDIChild* child = ActiveDocument()) {
        // A transformation running in the document is finished first. If it refuses to end, the
        // press is dropped and neither selection nor drag begins.
        if (!child->transformBars.EndTransforming()) return;
    }
    // Kept as a number for the moves and the release that follow: 2 for the right button, 1 for
    // every other, the middle one included.
    MouseButton = button == mbRight ? 2 : 1;
    if (PaneMode == 0) {
        const HCURSOR cursor = BeginWaitCursor();
        const CDidudBrushListView::TResult update = BrushView.OnMouseDown(x, y, MouseButton);
        EndWaitCursor(cursor);
        HandleUpdate(update);
        // Lets the list scroll while the pointer rests outside it, when no mouse moves arrive.
        // FormMouseUp stops it.
        if (BrushView.dragging) TimerScroll->SetEnabled(true);
    } else {
        const CDidudTextureView::TResult update = TextureView.OnMouseDown(x, y, MouseButton);
        FormUpdate2(update);
        UpdatePatternListState();
    }
    UpdateView();
}

void TFormBrush::FormMouseMove(int x, int y) {
    if (PaneMode == 0) {
        BrushView.OnMouseMove(x, y, MouseButton);
    } else {
        TextureView.OnMouseMove(x, y, MouseButton);
    }
    UpdateView();
    UpdateControl();
    CursorInside = true;
}

void TFormBrush::FormMouseUp(TMouseButton button, int x, int y) {
    TimerScroll->SetEnabled(false);
    if (PaneMode != 0) {
        FormUpdate2(TextureView.OnMouseUp(x, y, MouseButton));
        UpdateView();
        return;
    }
    // A drag that moved a brush or put it into a group is a change of the list, saved at once.
    const bool dragged = BrushView.dragging && BrushView.CanDragInsert();
    std::vector<int32_t> groupsBefore;
    if (dragged) {
        // A brush can change its group without changing its place in the list, which the view's
        // result alone would not show, so the groups are noted for comparison.
        for (const CBrushInfo& b : Brushes) groupsBefore.push_back(b.group);
    }
    const CDidudBrushListView::TResult update = BrushView.OnMouseUp(x, y, MouseButton);
    bool moved = dragged && update.first == 1;
    // Before and after are compared by position. If a brush of group 0 is dropped into group 2 and
    // the result is not 1, the differing group still counts as a move. This relies on OnMouseUp
    // keeping the number of brushes.
    for (size_t i = 0; dragged && !moved && i < Brushes.size(); ++i) moved = Brushes[i].group != groupsBefore[i];
    HandleUpdate(update);
    // For a result of 1 HandleUpdate has already done this; a pure change of group needs it here.
    if (moved && update.first != 1) SetCurrentBrush();
    if (moved) SaveLists();
    if (button == mbRight) {
        // The popup wants screen coordinates, while the mouse position is relative to the window.
        const TPoint at = ClientToScreen(TPoint{x, y});
        PopupGroupMenu(at.x, at.y);
    } else if (button == mbLeft && update.first == 2) {
        PropPopupBrush();
    }
    UpdateView();
}

// Enables the group commands for the row under the pointer. Of three groups the first can only go
// down, the last only up, and the middle one both ways; delete needs a group without brushes, and
// rename needs the name dialog to exist. With show false the states are set without opening the
// menu.
void TFormBrush::PopupGroupMenu(int x, int y, bool show) {
    const int g = BrushView.onGroup;
    const int count = static_cast<int>(BrushView.groups.size());
    const bool onHeader = BrushView.onGroupRow && g >= 0 && g < count;
    const bool named = onHeader && Windows().Get<INameDialog>(u"FormName") != nullptr;
    DeleteGroupItem->SetEnabled(onHeader && BrushView.GetGroup(g).empty());
    RenameGroupItem->SetEnabled(named);
    UpperGroupItem->SetEnabled(onHeader && count >= 2 && g > 0);
    LowerGroupItem->SetEnabled(onHeader && count >= 2 && g < count - 1);
    const bool any = DeleteGroupItem->Enabled() || RenameGroupItem->Enabled() || UpperGroupItem->Enabled() ||
                     LowerGroupItem->Enabled();
    // Remembers the group the menu was opened for, since the pointer leaves the row on its way to
    // an item. It is -1 when no command applies.
    PopupGroup = any ? g : -1;
    if (show) PopupMenuBrush->Popup(x, y);
}

void TFormBrush::Dispatch(TMessage& message) {
    if (message.Msg == WM_DROPFILES) {
        const std::vector<UnicodeString> files = DragQueryFiles(message);
        // The pattern pane adds every file as a pattern; the brush pane takes the first file only.
        if (PaneMode == 1) {
            AddDroppedPatterns(std::vector<std::u16string>(files.begin(), files.end()));
        } else if (PaneMode == 0 && !files.empty()) {
            // The name alone decides: whatever is not a brush script is tried as a bitmap brush.
            if (IsBrushScriptName(files[0])) {
                DropBrushScript(files[0]);
            } else {
                DropBitmapBrush(files[0]);
            }
        }
        // A drop is finished here and does not go on to the base class, even when it contained no
        // file.
        return;
    }
    TToolWindow::Dispatch(message);
}

void TFormBrush::FormDblClick() {
    if (PaneMode != 0) return;
    // The view reacts first; the properties open only if a brush is under the pointer, so a double
    // click on a group row leaves them closed.
    BrushView.OnDoubleClick();
    if (BrushView.onIndex != -1) PropPopupBrush();
}

void TFormBrush::AutoScroll() {
    if (!Visible()) return;
    // Asks for the pointer's position itself, because a timer tick carries none.
    AutoScroll(ScreenToClient(Mouse->CursorPos()));
}

// One tick of scrolling during a drag. With the 70 high panel and a view of 370, a y below 70
// moves the bar back by one HL(), a y above 440 moves it on, and anything between leaves it. The
// timer's 50 ms interval limits this to about 20 steps a second.
void TFormBrush::AutoScroll(TPoint client) {
    if (!ScrollBarY->Enabled() || PaneMode != 0 || !BrushView.dragging || BrushView.dragSource < 0) return;
    const int top = PanelBrush->Visible() ? PanelBrush->Height() : 0;
    if (client.y < top) {
        ForceSetScrollBar(ScrollBarY, ScrollBarY->Position() - CDidudBrushListView::HL());
        UpdateView();
    }
    if (client.y > top + BrushView.view.height) {
        ForceSetScrollBar(ScrollBarY, ScrollBarY->Position() + CDidudBrushListView::HL());
        UpdateView();
    }
}

NRECT TFormBrush::HoverRect() const {
    // Adding both heights works because a hidden panel counts as 0 and ChangeMode hides one panel
    // before it shows the other.
    const int top = (PanelBrush->Visible() ? PanelBrush->Height() : 0) + (PanelPattern->Visible() ? PanelPattern->Height() : 0);
    return {0, top, BrushView.view.width, BrushView.view.height};
}

// Removes the highlight from both views, whichever pane is up, so none reappears after a pane
// switch. The caption is reset and the list redrawn after that, since both depend on the hover
// indices.
void TFormBrush::ClearHover() {
    BrushView.SetOnIndex(-1);
    BrushView.SetOnIndexGroup(-1);
    // The pattern view is cleared by a move to a point outside it.
    TextureView.OnMouseMove(-1, -1, 1);
    UpdateCaption();
    UpdateView();
}

}  // namespace vuvo
