/*
 * Builds the object window and connects its scroll bar, timer, menus and mouse events to ListView,
 * which draws the content and interprets the pointer. Mouse events go to the list first, and the
 * refresh flags it returns are passed through Update to the main form. After a redraw
 * UpdateControl reads the mode the list last drew and sets the caption and the two top menus from
 * it, so drawing has to come before that step. The scroll position is kept in the active layer and
 * is written both by the scroll bar's handler and by the drag timer. Menu items take their enabled
 * state from MenuState, which is recomputed when the object menu is opened.
 */
#include "ui/objects/object_form.h"

#include <charconv>
#include <functional>
#include <cmath>
#include <string>

#include "core/dialog/message_pump.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/settings/system.h"
#include "platform/wait_cursor.h"
#include "tiles/screen/dither.h"
#include "toolkit/menu.h"
#include "toolkit/screen.h"
#include "toolkit/scrollbar.h"
#include "toolkit/scroll_bar_fit.h"
#include "toolkit/timer.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "ui/languages/message_tables.h"
#include "ui/languages/translators.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "ui/objects/vector_clipboard.h"

namespace vuvo {

TFormObject* FormObject = nullptr;

namespace {

constexpr TToolWindowStyle kObjectWindowStyle{TToolWindowKind::Object, u"FormObject", "ObjectWindow", bsSizeToolWin,
                                              true, true, true, true, &TranslateObject};
constexpr int kObjectScrollWidth = 17;
// One timer tick moves the list by this much; at the 50 ms interval set in the constructor that is
// about 400 scroll units a second.
constexpr int kObjectAutoScrollStep = 20;
constexpr uint16_t kObjectVkControl = 17;

// The list icons by slot: text, rectangle, polygon, ellipse, image, stroke, frame, line, comic template,
// 3D scene, frame rectangle.
constexpr uint32_t kObjectIconColours[kObjectIcons] = {0xFF404040u, 0xFF3060C0u, 0xFF30A040u, 0xFFC06030u,
                                                       0xFF8040A0u, 0xFF202020u, 0xFF000000u, 0xFF606060u,
                                                       0xFF2090A0u, 0xFFA08020u, 0xFF505050u};

// Paints a 12 x 12 mark: a one-pixel border in the slot's colour and, for filled slots, a 6 x 6
// square at 3..8, which leaves two pixels of white between them. The slot indexes the colour table
// unchecked, so it must lie in 0..kObjectIcons - 1.
void DrawObjectIcon(CImage32& icon, int slot) {
    icon.Resize(12, 12);
    const TBpp32 ink{kObjectIconColours[slot]};
    const TBpp32 paper{0xFFFFFFFFu};
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool edge = x == 0 || y == 0 || x == 11 || y == 11;
            // A frame (6) and a frame rectangle (10) are outlines; the rest are filled marks.
            const bool inner = x >= 3 && x <= 8 && y >= 3 && y <= 8;
            const bool outline = slot == 6 || slot == 10;
            icon.PixelSet(x, y, edge || (!outline && inner) ? ink : paper);
        }
}

}  // namespace

// Trims blanks and tabs, then demands that the whole remainder is one number. " +150 " gives 150,
// while "50%", "12,5" and an empty text are refused. On refusal *percent keeps its old value, so
// callers must look at the result first.
bool ObjectStretchPercent(const std::u16string& text, double* percent) {
    std::string s;
    for (const char16_t c : text) {
        // from_chars reads plain chars. Refusing everything above 0x7F first means the narrowing
        // below loses nothing, and full-width digits are rejected rather than turned into other
        // characters.
        if (c > 0x7F) return false;
        s.push_back(static_cast<char>(c));
    }
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const size_t last = s.find_last_not_of(" \t");
    const char* begin = s.data() + first;
    const char* end = s.data() + last + 1;
    // from_chars does not accept a leading plus, so one is skipped here. A lone "+" then leaves an
    // empty range, which from_chars reports as an error.
    if (*begin == '+') ++begin;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // ptr stops at the first character that is not part of the number. For "50%" it points at the
    // percent sign, short of end, and the text is refused instead of being read as 50.
    if (ec != std::errc() || ptr != end) return false;
    // Zero, negative, infinite or not-a-number factors would collapse or turn the objects inside out.
    if (!std::isfinite(value) || value <= 0.0) return false;
    *percent = value;
    return true;
}

// The order matters: the scroll bar must exist before ListView.Initialize receives it, and the
// menus before the closing FormResize, whose UpdateControl dereferences ObjectItem and SelectItem.
// OnResize is assigned after both, so setting the client size at the top cannot reach FormResize
// through it while those pointers are null.
TFormObject::TFormObject(TComponent* owner) : TToolWindow(owner, kObjectWindowStyle) {
    SetCaption(ObjectStr(0));
    SetClientWidth(204);
    SetClientHeight(350);
    SetImeMode(imDisable);
    ScrollBarY = new TScrollBar(this);
    ScrollBarY->SetName(u"ScrollBarY");
    ScrollBarY->SetKind(sbVertical);
    // Placed flush with the right edge of the 204-pixel client area, so its left side is at 204 -
    // 17 = 187.
    ScrollBarY->SetBounds(204 - kObjectScrollWidth, 0, kObjectScrollWidth, 350);
    ScrollBarY->SetAlign(alRight);
    ScrollBarY->SetEnabled(false);
    ScrollBarY->SetPageSize(0);
    ScrollBarY->SetParent(this);
    ScrollBarY->OnChange = [this](TObject*) { UpdateView(); };
    // Stores the position in the active layer, so that each layer keeps its own place in the list.
    // The redraw is left to OnChange.
    ScrollBarY->OnScroll = [this](TObject*, TScrollCode, int& position) {
        TMDIChild* child = ActiveDocument();
        CDidudLayer* layer = child ? child->Engine()->ActiveLayer() : nullptr;
        if (layer) layer->objectScroll = position;
    };
    BuildMenus();
    TimerScroll = new TTimer(this);
    TimerScroll->SetName(u"TimerScroll");
    TimerScroll->SetInterval(50);
    TimerScroll->OnTimer = [this](TObject*) { AutoScroll(); };
    TimerScroll->SetEnabled(true);

    OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) { FormMouseDown(b, x, y); };
    OnMouseMove = [this](TObject*, TShiftState, int x, int y) { FormMouseMove(x, y); };
    OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int x, int y) { FormMouseUp(b, x, y); };
    OnDblClick = [this](TObject*) {
        int index = -1;
        {
            const CWaitCursor wait;
            index = ListView.OnDoubleClick(Handle(), ActView());
        }
        // The dialog is shown with the ordinary cursor.
        PopupProp(index);
    };
    OnResize = [this](TObject*) { FormResize(); };
    // While hidden the list is not redrawn; shown again, it fits the document in front at once.
    OnShow = [this](TObject*) { FormResize(); };

    ListView.Initialize(ScrollBarY);
    FormCreate();
    // The list is given pointers into icons_, not images. icons_ is a fixed array member, so the
    // addresses hold for the window's lifetime; a container that reallocates would leave the list
    // with dangling pointers.
    for (int slot = 0; slot < kObjectIcons; ++slot) {
        DrawObjectIcon(icons_[static_cast<size_t>(slot)], slot);
        ListView.SetLayerIcon(&icons_[static_cast<size_t>(slot)], slot);
    }
    // A copy or cut of an earlier run is forgotten, but the clipboard is not taken from its owner for it.
    ClearVectorClipboard();
    FormResize();
}

// The scroll bar, menus, timer and fallback dialogs are created with this window as their owner,
// so none of them is deleted by hand here.
TFormObject::~TFormObject() = default;

// Creates the items first, parents before children because a child takes its parent's pointer at
// once, then attaches the handlers, and finally applies the initial MenuState. ObjectAddItem,
// ObjectTransformItem, ObjectConvertItem and ObjectImportItem get no handler, as they merely hold
// submenus.
void TFormObject::BuildMenus() {
    MainMenu = new TMainMenu(this);
    MainMenu->SetName(u"MainMenu");
    const auto item = [this](TMenuItem* parent, const char16_t* name, const char16_t* caption) {
        return AddMenuItem(this, parent, name, caption);
    };
    // A caption of "-" makes a separator; it has no name because nothing refers to it later.
    const auto line = [&](TMenuItem* parent) { item(parent, nullptr, u"-"); };
    // The callback is copied into OnClick, since it has to outlive this method and its local
    // helpers.
    const auto on = [](TMenuItem* m, std::function<void()> run) { m->OnClick = [run](TObject*) { run(); }; };
    TMenuItem* root = MainMenu->Items();
    ObjectItem = item(root, u"ObjectItem", u"オブジェクト(&O)");
    ObjectAddItem = item(ObjectItem, u"ObjectAddItem", u"追加(&A)");
    ObjectAddRectItem = item(ObjectAddItem, u"ObjectAddRectItem", u"矩形(&R)...");
    ObjectAddEllipseItem = item(ObjectAddItem, u"ObjectAddEllipseItem", u"楕円(&E)...");
    ObjectAddPolygonItem = item(ObjectAddItem, u"ObjectAddPolygonItem", u"多角形(&P)...");
    ObjectAddFrameItem = item(ObjectAddItem, u"ObjectAddFrameItem", u"コマ枠(&F)...");
    ObjectAddFrameRectItem = item(ObjectAddItem, u"ObjectAddFrameRectItem", u"矩形コマ枠...");
    line(ObjectAddItem);
    ObjectAddTextItem = item(ObjectAddItem, u"ObjectAddTextItem", u"テキスト(&T)...");
    ObjectAddImageItem = item(ObjectAddItem, u"ObjectAddImageItem", u"画像(&I)...");
    line(ObjectAddItem);
    ObjectAddComicItem = item(ObjectAddItem, u"ObjectAddComicItem", u"原稿用紙ガイド(&C)...");
    ObjectAdd3DItem = item(ObjectAddItem, u"ObjectAdd3DItem", u"3Dパース(&3)...");
    ObjectCopyItem = item(ObjectItem, u"ObjectCopyItem", u"複製(&D)");
    line(ObjectItem);
    ObjectTransformItem = item(ObjectItem, u"ObjectTransformItem", u"移動/変形");
    ObjectMoveItem = item(ObjectTransformItem, u"ObjectMoveItem", u"移動(&M)...");
    ObjectCenterItem = item(ObjectTransformItem, u"ObjectCenterItem", u"中央に移動(&C)");
    ObjectMirrorItem = item(ObjectTransformItem, u"ObjectMirrorItem", u"左右反転");
    ObjectUpsideItem = item(ObjectTransformItem, u"ObjectUpsideItem", u"上下反転");
    line(ObjectTransformItem);
    ObjectStretchItem = item(ObjectTransformItem, u"ObjectStretchItem", u"拡大縮小...");
    ObjectStretchFixedItem = item(ObjectTransformItem, u"ObjectStretchFixedItem", u"拡大縮小/位置固定...");
    ObjectConvertItem = item(ObjectItem, u"ObjectConvertItem", u"変換(&T)");
    ObjectConvertPolygonItem = item(ObjectConvertItem, u"ObjectConvertPolygonItem", u"多角形へ(&P)");
    ObjectConvertFrameItem = item(ObjectConvertItem, u"ObjectConvertFrameItem", u"コマ枠へ(&F)");
    ObjectConvertFrameRectItem = item(ObjectConvertItem, u"ObjectConvertFrameRectItem", u"矩形コマ枠へ(&R)");
    line(ObjectConvertItem);
    ObjectConvertImageItem = item(ObjectConvertItem, u"ObjectConvertImageItem", u"コピー (クリップボード)(&C)");
    line(ObjectItem);
    ObjectImportItem = item(ObjectItem, u"ObjectImportItem", u"読み込み(&I)");
    ObjectImportFileItem = item(ObjectImportItem, u"ObjectImportFileItem", u"ファイルから(&F)...");
    ObjectExportItem = item(ObjectItem, u"ObjectExportItem", u"書き出し(&E)...");
    line(ObjectItem);
    ObjectPropertyItem = item(ObjectItem, u"ObjectPropertyItem", u"プロパティ(&P)...");
    line(ObjectItem);
    ObjectDeleteItem = item(ObjectItem, u"ObjectDeleteItem", u"削除(&D)");
    SelectItem = item(root, u"SelectItem", u"選択(&S)");
    SelectAllItem = item(SelectItem, u"SelectAllItem", u"全オブジェクトを選択(&A)");
    SelectInverseItem = item(SelectItem, u"SelectInverseItem", u"オブジェクトの選択を反転(&I)");

    // These two handlers run no command: they refresh the enabled state of the items below them.
    on(ObjectItem, [this] { ObjectItemClick(); });
    on(SelectItem, [this] { SelectItemClick(); });
    on(ObjectAddRectItem, [this] { AddShape(kObjectAddRect); });
    on(ObjectAddEllipseItem, [this] { AddShape(kObjectAddEllipse); });
    on(ObjectAddFrameRectItem, [this] { AddShape(kObjectAddFrameRect); });
    on(ObjectAddFrameItem, [this] { AddShape(kObjectAddFrame); });
    on(ObjectAddPolygonItem, [this] { ObjectAddPolygonItemClick(); });
    on(ObjectAddComicItem, [this] { ObjectAddComicItemClick(); });
    on(ObjectAddTextItem, [this] { ObjectAddTextItemClick(); });
    on(ObjectAddImageItem, [this] { ObjectAddImageItemClick(); });
    on(ObjectAdd3DItem, [this] { ObjectAdd3DItemClick(); });
    on(ObjectCopyItem, [this] { ObjectCopyItemClick(); });
    on(ObjectMoveItem, [this] { ObjectMoveItemClick(); });
    on(ObjectCenterItem, [this] { ObjectCenterItemClick(); });
    on(ObjectMirrorItem, [this] { ObjectMirrorItemClick(); });
    on(ObjectUpsideItem, [this] { ObjectUpsideItemClick(); });
    on(ObjectStretchItem, [this] { Zoom(false); });
    on(ObjectStretchFixedItem, [this] { Zoom(true); });
    on(ObjectConvertPolygonItem, [this] { ObjectConvertPolygonItemClick(); });
    on(ObjectConvertFrameItem, [this] { ObjectConvertFrameItemClick(); });
    on(ObjectConvertFrameRectItem, [this] { ObjectConvertFrameRectItemClick(); });
    on(ObjectConvertImageItem, [this] { ObjectConvertImageItemClick(); });
    on(ObjectImportFileItem, [this] { ObjectImportFileItemClick(); });
    on(ObjectExportItem, [this] { ExportRVL(); });
    on(ObjectDeleteItem, [this] { ObjectDeleteItemClick(); });
    on(ObjectPropertyItem, [this] { ObjectPropertyItemClick(); });
    on(SelectAllItem, [this] { SelectAllItemClick(); });
    on(SelectInverseItem, [this] { SelectInverseItemClick(); });
    SetMenu(MainMenu);

    PopupMenu = new TPopupMenu(this);
    PopupMenu->SetName(u"PopupMenu");
    // kNames, kCaptions and kObjectHalftoneLines are read with the same index: entry 2 is L60Item,
    // "60L" and 60. The loop runs to the length of the header's array, so a ruling added there
    // needs an entry in both tables here, or the loop reads past their ends.
    static constexpr const char16_t* kNames[] = {u"L80Item", u"L70Item", u"L60Item", u"L50Item",
                                                 u"L40Item", u"L30Item", u"L20Item", u"L10Item"};
    static constexpr const char16_t* kCaptions[] = {u"80L", u"70L", u"60L", u"50L", u"40L", u"30L", u"20L", u"10L"};
    for (size_t i = 0; i < kObjectHalftoneLines.size(); ++i) {
        const int lines = kObjectHalftoneLines[i];
        HalftoneItems[i] = item(PopupMenu->Items(), kNames[i], kCaptions[i]);
        // lines is captured by value, which gives each item its own ruling after the loop has
        // ended.
        on(HalftoneItems[i], [this, lines] { SetHalftoneLine(lines); });
    }
    ApplyMenuState();
}

CDidudView* TFormObject::ActView() const {
    TMDIChild* child = ActiveDocument();
    return child ? &child->View : nullptr;
}

// The main form's dither comes first, and the document's own system is used when there is no main
// form. With neither the result is null, which both callers check.
CDither* TFormObject::Dither() const {
    if (MainForm) return &MainForm->system.dither;
    TMDIChild* child = ActiveDocument();
    CDidudEngine* doc = child ? child->Engine() : nullptr;
    return doc && doc->system ? &doc->system->dither : nullptr;
}

// Zero flags mean there is nothing to refresh, so mouse handlers can pass on the list's result
// without testing it.
void TFormObject::Update(uint32_t flags) const {
    if (MainForm && flags != 0) MainForm->FormUpdate(flags);
}

CDidudViewObject::TObjectList* TFormObject::ActiveVector() const {
    TMDIChild* child = ActiveDocument();
    return child && child->Engine() ? child->Engine()->ActiveVectors() : nullptr;
}

// A hidden window skips the drawing and also the caption and menus. When visible, the list is
// drawn first because UpdateControl depends on the mode that drawing leaves behind.
void TFormObject::UpdateView() {
    if (!Visible()) return;
    ListView.UpdateView(Handle(), ActView());
    UpdateControl();
}

void TFormObject::FormResize() {
    ForceScrollBar(ScrollBarY);
    // The list gets the width left of the scroll bar less one pixel: with a 204-pixel client area
    // and a 17-pixel bar, 204 - 1 - 17 = 186.
    ListView.OnResize(Handle(), ActView(), ClientWidth() - 1 - ScrollBarY->Width(), ClientHeight());
    UpdateControl();
}

void TFormObject::UpdateControl() {
    const int shown = Shown();
    // The modes -1, 0 and 1 select captions 0, 1 and 2; any mode below zero falls back to caption
    // 0.
    SetCaption(ObjectStr(shown < 0 ? 0 : shown + 1));
    // Both menus act on objects, so they open only in mode 1, when the list shows a vector layer's
    // objects.
    ObjectItem->SetEnabled(shown == 1);
    SelectItem->SetEnabled(shown == 1);
}

// Copies MenuState to the items without deciding anything itself. Most of the add commands have no
// flag of their own and depend on their parent ObjectAddItem; the comic item is the one that is
// switched separately.
void TFormObject::ApplyMenuState() {
    const TObjectMenuState& s = MenuState;
    ObjectAddItem->SetEnabled(s.add);
    ObjectPropertyItem->SetEnabled(s.property);
    ObjectAddComicItem->SetEnabled(s.addComic);
    ObjectCopyItem->SetEnabled(s.duplicate);
    ObjectTransformItem->SetEnabled(s.transform);
    ObjectMoveItem->SetEnabled(s.move);
    ObjectCenterItem->SetEnabled(s.center);
    ObjectMirrorItem->SetEnabled(s.mirror);
    ObjectUpsideItem->SetEnabled(s.upside);
    ObjectStretchItem->SetEnabled(s.stretch);
    ObjectStretchFixedItem->SetEnabled(s.stretchFixed);
    ObjectConvertItem->SetEnabled(s.convert);
    ObjectConvertPolygonItem->SetEnabled(s.convertPolygon);
    ObjectConvertFrameItem->SetEnabled(s.convertFrame);
    ObjectConvertFrameRectItem->SetEnabled(s.convertFrameRect);
    ObjectConvertImageItem->SetEnabled(s.convertImage);
    ObjectImportItem->SetEnabled(s.import);
    ObjectExportItem->SetEnabled(s.exportFile);
    ObjectDeleteItem->SetEnabled(s.remove);
}

void TFormObject::ObjectItemClick() {
    TMDIChild* child = ActiveDocument();
    // The rules receive the current MenuState as well as the document, which may be null, and
    // their result replaces it before the items are updated.
    MenuState = ObjectMenuRules(child ? child->Engine() : nullptr, MenuState);
    ApplyMenuState();
}

void TFormObject::SelectItemClick() {
    TMDIChild* child = ActiveDocument();
    const bool enabled = ObjectSelectRule(child ? child->Engine() : nullptr);
    SelectAllItem->SetEnabled(enabled);
    SelectInverseItem->SetEnabled(enabled);
}

// Does nothing without an active vector layer. The flags are stored as pointers to bool, hence the
// extra dereference. The document window is refreshed as well as this one, as the selection
// belongs to the layer and not to the list.
void TFormObject::SelectAllItemClick() {
    TMDIChild* child = ActiveDocument();
    CDidudViewObject::TObjectList* list = ActiveVector();
    if (!child || !list) return;
    for (int i = 0; i < list->flags.count; ++i) *list->flags.items[i] = true;
    child->FormResize();
    FormResize();
}

void TFormObject::SelectInverseItemClick() {
    TMDIChild* child = ActiveDocument();
    CDidudViewObject::TObjectList* list = ActiveVector();
    if (!child || !list) return;
    // Flips each flag by itself: selected, not, not becomes not, selected, selected.
    for (int i = 0; i < list->flags.count; ++i) *list->flags.items[i] = !*list->flags.items[i];
    list->select_adjust();
    child->FormResize();
    FormResize();
}

void TFormObject::SetHalftoneLine(int lines) {
    TMDIChild* child = ActiveDocument();
    // The halftone needs a resolution along with its ruling; 600 dpi stands in when no document is
    // open.
    const int dpi = child && child->Engine() ? child->Engine()->Dpi() : 600;
    if (CDither* dither = Dither()) {
        const CWaitCursor wait;
        dither->SetHalftoneInfo(lines, dpi);
        // Picking a ruling also switches the dither to halftone, after the ruling and resolution
        // have been set.
        dither->SetType(kDitherHalftone);
    }
    UpdateView();
}

// The layer's navigator data is updated before the windows are redrawn, so that they do not show
// the former state. Either argument may be null, and a window that is not registered is skipped.
// No undo record is made here; that is the caller's part.
void TFormObject::Refresh(TMDIChild* child, CDidudLayer* layer) {
    if (layer) layer->UpdateNavi();
    if (child) child->UpdateViewDirty();
    if (auto* navi = Windows().Get<IRefreshTarget>(u"FormNavi")) navi->FormResize();
    if (auto* layers = Windows().Get<IRefreshTarget>(u"FormLayer")) layers->UpdateView();
    if (auto* undo = Windows().Get<IRefreshTarget>(u"FormUndo")) undo->UpdateControl();
    FormResize();
}

// ---- The clipboard ----

void TFormObject::SetClipboardCopy() {
    const CWaitCursor wait;
    SetClipboard(kClipKindObjectsCopied);
}

void TFormObject::SetClipboardCut() {
    const CWaitCursor wait;
    SetClipboard(kClipKindObjectsCut);
}

// Shared by copy and cut, which differ here just in the kind they write. The cut marks are
// refreshed after the write for both kinds, because a copy also replaces whatever an earlier cut
// had put there.
void TFormObject::SetClipboard(int32_t kind) {
    TMDIChild* child = ActiveDocument();
    if (!child || !ActiveVector()) return;
    WriteVectorClipboard(kind, *child);
    ChangeCutState();
}

void TFormObject::ChangeCutState() {
    // Runs even while the window is hidden, since the marks concern the objects; only the redraw
    // depends on visibility.
    MarkCutObjects();
    if (Visible()) UpdateView();
}

bool TFormObject::ClipboardIsVector() const { return ClipboardHoldsVectors(); }

void TFormObject::PasteClipboard() {
    TMDIChild* child = ActiveDocument();
    if (!child || !ActiveVector()) return;
    const CWaitCursor wait;
    // A negative result means nothing was pasted. The list is still redrawn, but the wider refresh
    // of the other windows is skipped.
    if (PasteVectorClipboard(*child) < 0) {
        if (Visible()) UpdateView();
        return;
    }
    if (Visible()) UpdateView();
    Update(RefreshNaviResize | RefreshObjectResize | RefreshLayerResize | 0x8000u);
}

// ---- The pointer ----

NRECT TFormObject::HoverRect() const { return {0, 0, ListView.view.width, ListView.view.height}; }

// The point (-1, -1) lies outside the list, so no entry can be under it. The returned refresh
// flags are dropped here, unlike in FormMouseMove.
void TFormObject::ClearHover() { ListView.OnMouseMove(Handle(), ActView(), -1, -1); }

void TFormObject::TrackCursor(TPoint client) { CheckCursorInside(client); }

// The button is ignored: a press with any button reaches the list, and the release handler tells
// them apart.
void TFormObject::FormMouseDown(TMouseButton, int x, int y) {
    TMDIChild* child = ActiveDocument();
    // A free transform pending in the document is settled first; the user may cancel the press there.
    if (child && !child->transformBars.EndTransforming()) return;
    Update(static_cast<uint32_t>(ListView.OnMouseDown(Handle(), ActView(), x, y)));
}

void TFormObject::FormMouseMove(int x, int y) {
    Update(static_cast<uint32_t>(ListView.OnMouseMove(Handle(), ActView(), x, y)));
    CursorInside = true;
}

// The list handles the release first, with the document's undo store or null, and is told whether
// it was the left button. The halftone menu follows, on a right click or on a release of any
// button with Ctrl held.
void TFormObject::FormMouseUp(TMouseButton button, int x, int y) {
    TMDIChild* child = ActiveDocument();
    Update(static_cast<uint32_t>(
        ListView.OnMouseUp(Handle(), ActView(), child ? &child->Undo : nullptr, x, y, button == mbLeft)));
    if (button == mbRight || IsKeydown(kObjectVkControl)) PopupHalftone();
}

void TFormObject::PopupHalftone() {
    TMDIChild* child = ActiveDocument();
    const CDidudLayer* layer = child && child->Engine() ? child->Engine()->ActiveLayer() : nullptr;
    CDither* dither = Dither();
    // The menu is offered just for a 1-bit layer whose dither is already a halftone; in other
    // cases the click ends here without a message.
    if (!layer || layer->type != kLayer1 || !dither || dither->Type() != kDitherHalftone) return;
    // Check marks are set afresh at each opening. A ruling that is not in the list, such as 65,
    // leaves every item unchecked.
    for (size_t i = 0; i < kObjectHalftoneLines.size(); ++i)
        HalftoneItems[i]->SetChecked(kObjectHalftoneLines[i] == dither->Lines());
    // The cursor position is in screen coordinates, which is what Popup takes, so it is not
    // converted to client coordinates.
    const TPoint at = Mouse->CursorPos();
    PopupMenu->Popup(at.x, at.y);
}

// Called on every timer tick, so it returns early unless an object is being dragged and the bar is
// usable. With a list 350 high, y = -5 scrolls up, y = 360 scrolls down, and 0 to 350 changes
// nothing and costs no redraw.
void TFormObject::AutoScroll() {
    if (!Visible() || !ActiveDocument()) return;
    if (!ListView.pressed || ListView.dragSource == -1 || !ScrollBarY->Enabled()) return;
    const TPoint at = ScreenToClient(Mouse->CursorPos());
    int position = ScrollBarY->Position();
    if (at.y < 0) {
        position -= kObjectAutoScrollStep;
    } else if (at.y > ListView.view.height) {
        position += kObjectAutoScrollStep;
    } else {
        return;
    }
    ForceSetScrollBar(ScrollBarY, position);
    // The position is read back from the bar rather than taken from the local variable, which may
    // have gone past an end: from 10, one step up asks for -10. Storing it in the layer keeps it
    // in step with what the OnScroll handler saves.
    if (CDidudLayer* layer = ActiveDocument()->Engine()->ActiveLayer()) layer->objectScroll = ScrollBarY->Position();
    UpdateView();
}

// ---- The dialogs ----

TFormMove* TFormObject::MoveDialog() {
    // The program's dialog is looked for on each call, so it takes over as soon as it exists.
    // Until then one private copy is created on first use, owned by this window, and reused.
    if (FormMove) return FormMove;
    if (!moveDialog_) moveDialog_ = new TFormMove(this);
    return moveDialog_;
}

TFormZoom* TFormObject::ZoomDialog() {
    // Follows the same order as MoveDialog: the shared dialog, then the window's own, created
    // once.
    if (FormZoom) return FormZoom;
    if (!zoomDialog_) zoomDialog_ = new TFormZoom(this);
    return zoomDialog_;
}

}  // namespace vuvo
