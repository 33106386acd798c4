// The layer window's frame: its controls and menus, its section of the settings, the layout and the
// refresh calls the main window makes after every change.
#include "ui/layers/layer_form.h"

#include <algorithm>

#include "core/files/config_file.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "toolkit/action.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/menu.h"
#include "toolkit/paintbox.h"
#include "toolkit/panel.h"
#include "toolkit/scrollbar.h"
#include "toolkit/speedbutton.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "ui/languages/translators.h"
#include "ui/layers/layer_rules.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "view/floating/floating.h"

namespace vuvo {

// Set back to null by the destructor, and only when it still points at the window being destroyed,
// so a second instance does not lose its pointer when an older one goes.
TFormLayer* FormLayer = nullptr;

namespace {

constexpr TToolWindowStyle kLayerWindowStyle{TToolWindowKind::Layer, u"FormLayer", "LayerWindow", bsSizeToolWin,
                                             true, true, true, true, &TranslateLayer};
// These heights and the scroll bar's width frame the list: ListRect takes them off the client
// size, FormResize places the bar from the result, and BuildControls uses the same numbers for its
// starting bounds. Change them here and not in a copy, or the drawn list and the controls around
// it drift apart.
constexpr int kLayerPanelHeight = 73;
constexpr int kLayerOpHeight = 22;
constexpr int kLayerStatusHeight = 19;
constexpr int kLayerScrollWidth = 17;

// The icon pictures hold their alpha in red and their grey in green: the grey becomes the colour.
void LayerFormAlphaIcon(CImage32& image, uint32_t rgb) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t c = image.PixelGet(x, y).c;
            // The shift binds before the |, so red lands in the top byte and rgb fills the lower
            // three: 0x00C0FF00 with 0x808080 becomes 0xC0808080. The top byte of rgb must be
            // zero, or its bits would be mixed into the alpha.
            image.PixelSet(x, y, TBpp32{((c >> 16) & 0xFFu) << 24 | rgb});
        }
    }
}

// Reads the named picture into a temporary image, then copies it into an icon of the same size.
// When the picture cannot be read the icon becomes 1x1 instead, so LoadIcons can go on and still
// hand the view the address of an icon with a size.
void LayerFormReadIcon(const char16_t* name, CImageViewWin32& icon) {
    CImage32 picture;
    if (!ReadPicture(name, &picture)) {
        icon.Resize(1, 1);
        return;
    }
    icon.Resize(picture.width, picture.height);
    icon.Blt(0, 0, &picture);
}

}  // namespace

TMDIChild* LayerCommandDocument() {
    TMDIChild* child = ActiveDocument();
    if (!child || !child->Engine()) return nullptr;
    // A document without a floating object, or with one that is not being transformed, still takes
    // layer commands. The pointer is tested first because it may be null. Callers have to accept
    // null as the answer; LayerItemClick turns it into a menu state for no document.
    if (child->View.floating && child->View.floating->TransformMode()) return nullptr;
    return child;
}

// The order of the steps matters. BuildControls makes the paint box that sizes the opacity slider
// and the scroll bar that the list view is given; LoadIcons writes through LayerView, so the view
// must exist by then; the first UpdateControl comes last because it touches the controls, the
// slider and its marker. The size is set before OnResize is assigned, so those two calls do not
// reach FormResize through it.
TFormLayer::TFormLayer(TComponent* owner) : TToolWindow(owner, kLayerWindowStyle) {
    SetCaption(u"レイヤー");
    SetClientWidth(234);
    SetClientHeight(365);
    BuildControls();
    BuildMenus();
    // The list's handlers; the layout follows the window's size.
    OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { FormMouseDown(b, s, x, y); };
    OnMouseMove = [this](TObject*, TShiftState s, int x, int y) { FormMouseMove(s, x, y); };
    OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { FormMouseUp(b, s, x, y); };
    OnDblClick = [this](TObject*) { FormDblClick(); };
    OnResize = [this](TObject*) { FormResize(); };
    OnPaint = [this](TObject*) { UpdateView(); };
    // Nothing is drawn while hidden: shown again, the list is laid out for the document of now.
    OnShow = [this](TObject*) {
        FormResize();
        UpdateControl();
        UpdateStatus();
    };

    // -1 stands for no preview, which is what LayerPreviewShowing tests for; 0 would be a real
    // index.
    PreviewIndex = -1;
    PressTick = 0;
    SetAcceptFiles(true);
    // The slider takes its size from the paint box, 100 x 17 as built, since ShowAlpha copies its
    // picture there pixel for pixel. The one position added here is index 0, which UpdateControl
    // moves to the active layer's opacity.
    AlphaTrackBar.InitPos(0, 0, PaintBoxAlpha->Width(), PaintBoxAlpha->Height());
    AlphaTrackBar.InitRange(0.0, 255.0, 255.0);
    AlphaTrackBar.AddPos(255.0);
    LayerView = std::make_unique<CDidudViewLayer>();
    LayerView->Initialize(ScrollBarY, kLayerPanelHeight);
    FormCreate();
    LoadIcons();
    FormResize();
    hookMode_.Set(this, ComboBoxMode, 7);
    hookProtect_.Set(this, CheckBoxProtect, 7);
    hookLock_.Set(this, CheckBoxLock, 7);
    hookClipping_.Set(this, CheckBoxClipping, 7);
    UpdateControl();
}

TFormLayer::~TFormLayer() {
    if (FormLayer == this) FormLayer = nullptr;
    // The view holds addresses of the icon members. Those are declared after LayerView and so
    // would be destroyed before it; releasing the view here makes sure it goes while the icons
    // still exist.
    LayerView.reset();
}

// Creates the controls with the window as owner and keeps plain pointers to them; the destructor
// deletes none of them itself. Positions are written for the starting client size of 234 x 365,
// and FormResize later moves the parts that follow the size. Handlers are attached at the end,
// once the controls they use exist.
void TFormLayer::BuildControls() {
    Panel = new TPanel(this);
    Panel->SetName(u"Panel");
    Panel->SetParent(this);
    Panel->SetBounds(0, 0, 234, kLayerPanelHeight);
    Panel->SetAlign(alTop);
    const auto label = [this](const char16_t* name, const char16_t* caption, int x, int y, int w) {
        auto* l = new TLabel(this);
        l->SetName(name);
        l->SetCaption(caption);
        l->SetBounds(x, y, w, 14);
        l->SetParent(Panel);
        return l;
    };
    LabelMode = label(u"LabelMode", u"合成", 8, 10, 56);
    LabelAlpha = label(u"LabelAlpha", u"不透明度", 8, 32, 56);
    LabelAlphaValue = label(u"LabelAlphaValue", u"100%", 174, 32, 40);
    ComboBoxMode = new TComboBox(this);
    ComboBoxMode->SetName(u"ComboBoxMode");
    ComboBoxMode->SetStyle(csDropDownList);
    ComboBoxMode->SetBounds(68, 6, 100, 22);
    ComboBoxMode->SetDropDownCount(20);
    ComboBoxMode->SetTabStop(false);
    ComboBoxMode->SetParent(Panel);
    PaintBoxAlpha = new TPaintBox(this);
    PaintBoxAlpha->SetName(u"PaintBoxAlpha");
    PaintBoxAlpha->SetBounds(68, 28, 100, 17);
    PaintBoxAlpha->SetParent(Panel);
    const auto check = [this](const char16_t* name, const char16_t* caption, int x, int w) {
        auto* c = new TCheckBox(this);
        c->SetName(name);
        c->SetCaption(caption);
        c->SetBounds(x, 51, w, 17);
        c->SetParent(Panel);
        return c;
    };
    CheckBoxProtect = check(u"CheckBoxProtect", u"透明保護", 8, 74);
    CheckBoxProtect->SetTabStop(false);
    CheckBoxClipping = check(u"CheckBoxClipping", u"クリッピング", 85, 74);
    CheckBoxLock = check(u"CheckBoxLock", u"ロック", 160, 48);
    CheckBoxLock->SetTabStop(false);

    StatusBar = new TStatusBar(this);
    StatusBar->SetName(u"StatusBar");
    StatusBar->SetSimplePanel(true);
    StatusBar->SetParent(this);
    PanelLayerOp = new TPanel(this);
    PanelLayerOp->SetName(u"PanelLayerOp");
    PanelLayerOp->SetParent(this);
    // The top edge is 365 - 19 - 22 = 324, which is also where the list ends at this size: it
    // starts at 73 and is 251 high.
    PanelLayerOp->SetBounds(0, 365 - kLayerStatusHeight - kLayerOpHeight, 234, kLayerOpHeight);
    PanelLayerOp->SetAlign(alBottom);
    const auto button = [this](const char16_t* name, const char16_t* caption, int x, const char16_t* hint) {
        auto* b = new TSpeedButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetFlat(true);
        b->SetBounds(x, 1, 20, 20);
        b->SetHint(hint);
        b->SetParent(PanelLayerOp);
        return b;
    };
    SpeedButtonAdd1 = button(u"SpeedButtonAdd1", u"1", 0, u"1bpp レイヤーの追加");
    SpeedButtonAdd8 = button(u"SpeedButtonAdd8", u"8", 20, u"8bpp レイヤーの追加");
    SpeedButtonAdd32 = button(u"SpeedButtonAdd32", u"C", 40, u"32bpp レイヤーの追加");
    SpeedButtonAddVector = button(u"SpeedButtonAddVector", u"V", 60, u"ベクターレイヤーの追加");
    SpeedButtonAddCustom = button(u"SpeedButtonAddCustom", u"▼", 84, u"カスタムレイヤーの追加");
    SpeedButtonAddFolder = button(u"SpeedButtonAddFolder", u"F", 110, u"レイヤーフォルダーの追加");
    // 213 is 234 - 21, the same distance from the right edge that FormResize keeps when the width
    // changes.
    SpeedButtonRemove = button(u"SpeedButtonRemove", u"×", 213, u"レイヤーの削除");

    ScrollBarY = new TScrollBar(this);
    ScrollBarY->SetName(u"ScrollBarY");
    ScrollBarY->SetKind(sbVertical);
    // The height of 200 is only a start; FormResize gives the bar the height of the list.
    ScrollBarY->SetBounds(234 - kLayerScrollWidth, kLayerPanelHeight, kLayerScrollWidth, 200);
    ScrollBarY->SetAlign(alRight);
    ScrollBarY->SetEnabled(false);
    ScrollBarY->SetPageSize(0);
    ScrollBarY->SetTabStop(false);
    ScrollBarY->SetParent(this);

    SpeedButtonAdd1->OnClick = [this](TObject*) { AddLayer1(); };
    SpeedButtonAdd8->OnClick = [this](TObject*) { AddLayer8(); };
    SpeedButtonAdd32->OnClick = [this](TObject*) { AddLayer32(); };
    SpeedButtonAddVector->OnClick = [this](TObject*) { AddLayerVector(); };
    SpeedButtonAddFolder->OnClick = [this](TObject*) { AddLayerFolder(); };
    // The button passes true for ask, while the Delete menu item and OnDelete pass false.
    SpeedButtonRemove->OnClick = [this](TObject*) { RemoveLayer(true); };
    SpeedButtonAddCustom->OnClick = [this](TObject*) { SpeedButtonAddCustomClick(); };
    ComboBoxMode->OnSelect = [this](TObject*) { ComboBoxModeSelect(); };
    CheckBoxProtect->OnClick = [this](TObject*) { CheckBoxProtectClick(); };
    CheckBoxLock->OnClick = [this](TObject*) { CheckBoxLockClick(); };
    // Clipping listens for the mouse release where the other two boxes use OnClick, so SetChecked
    // in UpdateControl cannot run OnClipping through this handler.
    CheckBoxClipping->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { OnClipping(false); };
    PaintBoxAlpha->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) { PaintBoxAlphaMouseDown(x, y); };
    PaintBoxAlpha->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { PaintBoxAlphaMouseMove(x, y); };
    PaintBoxAlpha->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { PaintBoxAlphaMouseUp(x, y); };
    ScrollBarY->OnChange = [this](TObject*) { UpdateView(); };
    // Stores the new position in the active document's engine, from where FormResize takes it when
    // that document comes back to the front. The position itself is passed on unchanged.
    ScrollBarY->OnScroll = [](TObject*, TScrollCode, int& pos) {
        if (TMDIChild* child = ActiveDocument()) child->Engine()->layerScroll = pos;
    };
}

// The component names given here are more than labels: LayerItemClick looks items up by them with
// FindComponent and skips a name it does not find. Renaming an item in one place only would leave
// it without its enabled or checked state, and with no error to show for it.
void TFormLayer::BuildMenus() {
    MainMenu = new TMainMenu(this);
    MainMenu->SetName(u"MainMenu");
    const auto item = [this](TMenuItem* parent, const char16_t* name, const char16_t* caption) {
        return AddMenuItem(this, parent, name, caption);
    };
    // Links an item to an action of the main window, which then supplies its command. MainForm and
    // the action must exist when the menus are built; otherwise the item is left as created, with
    // no handler of its own.
    const auto action = [](TMenuItem* i, const char16_t* name) {
        if (MainForm) {
            if (TAction* a = MainForm->Action(name)) i->SetAction(a);
        }
    };
    TMenuItem* layer = item(MainMenu->Items(), u"LayerItem", u"レイヤー(&L)");
    // Clicking the top item runs LayerItemClick, so the states below it are worked out from the
    // document at that moment instead of being kept up to date all the time.
    layer->OnClick = [this](TObject*) { LayerItemClick(); };
    action(item(layer, u"LayerAdd1Item", u"1bpp レイヤーの追加(&M)"), u"ActionLayerAdd1");
    action(item(layer, u"LayerAdd8Item", u"8bpp レイヤーの追加(&G)"), u"ActionLayerAdd8");
    action(item(layer, u"LayerAdd32Item", u"カラーレイヤーの追加(&T)"), u"ActionLayerAdd32");
    action(item(layer, u"LayerAddVectorItem", u"ベクターレイヤーの追加(&V)"), u"ActionLayerAddVector");
    action(item(layer, u"LayerAddFolderItem", u"フォルダーの追加(&F)"), u"ActionLayerAddFolder");
    TMenuItem* custom = item(layer, u"LayerAddCustomItem", u"カスタムレイヤーの追加(&A)");
    // Slots 0 to 7 become LayerAddCustom0Item to LayerAddCustom7Item. The captions start with an
    // empty preset name and are replaced by SetPresetItems. The handler copies i, so the item goes
    // on adding its own slot after the loop has ended.
    for (int i = 0; i < kLayerPresetCount; ++i) {
        const std::u16string name = u"LayerAddCustom" + utf8_to_unicode(std::to_string(i)) + u"Item";
        LayerAddCustomItems[static_cast<size_t>(i)] = item(custom, name.c_str(), LayerPresetCaption(i, u"").c_str());
        LayerAddCustomItems[static_cast<size_t>(i)]->OnClick = [this, i](TObject*) { AddCustomLayer(i); };
    }
    item(custom, u"N10", u"-");
    item(custom, u"LayerAddCustomCurrentItem", u"現在のレイヤーの設定を保存(&A)...")->OnClick = [this](TObject*) {
        LayerAddCustomCurrentItemClick();
    };
    item(layer, u"LayerAddFileItem", u"ファイルから追加(&I)...")->OnClick = [this](TObject*) { LayerAddFileItemClick(); };
    item(layer, u"N1", u"-");
    item(layer, u"LayerCopyItem", u"複製(&C)")->OnClick = [this](TObject*) { OnDuplicate(); };
    item(layer, u"LayerRasterItem", u"ラスタライズ(&R)")->OnClick = [this](TObject*) { OnRasterize(); };
    item(layer, u"N2", u"-");
    item(layer, u"LayerMaskItem", u"マスク(&K)")->OnClick = [this](TObject*) { OnMask(); };
    item(layer, u"LayerMaskInverseItem", u"ステンシル(&I)")->OnClick = [this](TObject*) { OnMaskInv(); };
    item(layer, u"N3", u"-");
    item(layer, u"LayerPropertyItem", u"プロパティ(&P)...")->OnClick = [this](TObject*) { OnProp(); };
    item(layer, u"N4", u"-");
    item(layer, u"LayerDeleteItem", u"削除(&D)")->OnClick = [this](TObject*) { RemoveLayer(false); };

    TMenuItem* edit = item(MainMenu->Items(), u"EditItem", u"編集(&E)");
    item(edit, u"EditMergeItem", u"下のレイヤーと結合(&C)")->OnClick = [this](TObject*) { OnMergeDown(); };
    item(edit, u"EditMergeFolderItem", u"フォルダーの結合(&G)")->OnClick = [this](TObject*) { OnMergeFolder(); };
    item(edit, u"EditStretchItem", u"拡大縮小(&Z)...")->OnClick = [this](TObject*) { EditStretchItemClick(); };
    TMenuItem* rotate = item(edit, u"EditRotateItem", u"回転(&R)");
    item(rotate, u"EditRotateMirrorItem", u"左右反転(&M)")->OnClick = [this](TObject*) { FlipLayer(false); };
    item(rotate, u"EditRotateUpsideItem", u"上下反転(&U)")->OnClick = [this](TObject*) { FlipLayer(true); };
    item(rotate, u"EditRotateRightItem", u"右 90 度(&R)")->OnClick = [this](TObject*) { TurnLayer(0); };
    item(rotate, u"EditRotateLeftItem", u"左 90 度(&L)")->OnClick = [this](TObject*) { TurnLayer(1); };
    item(rotate, u"EditRotate180Item", u"180 度(&1)")->OnClick = [this](TObject*) { TurnLayer(2); };
    item(rotate, u"EditRotateRadItem", u"角度指定(&N)...")->OnClick = [this](TObject*) { TurnLayer(-1); };
    item(edit, u"EditExpandItem", u"領域の拡張(&E)...")->OnClick = [this](TObject*) { GrowLayer(false); };
    item(edit, u"EditContractItem", u"領域の収縮(&S)...")->OnClick = [this](TObject*) { GrowLayer(true); };
    item(edit, u"EditHomogenItem", u"均一化(&H)...")->OnClick = [this](TObject*) { EditHomogenItemClick(); };
    item(edit, u"N5", u"-");
    action(item(edit, u"EditFore2LayerItem", u"描画色→レイヤーカラー"), u"ActionLayerFore2Layer");
    action(item(edit, u"EditLayer2ForeItem", u"レイヤーカラー→描画色"), u"ActionLayerLayer2Fore");
    item(edit, u"N6", u"-");
    TMenuItem* detail = item(edit, u"EtcDetailViewItem", u"詳細表示(&D)");
    // Goes through FormResize and not just UpdateView, so the view's OnResize runs again and the
    // list is laid out for the new mode before it is drawn.
    detail->OnClick = [this, detail](TObject*) {
        LayerView->detailView = !LayerView->detailView;
        detail->SetChecked(LayerView->detailView);
        FormResize();
    };
    edit->OnClick = [this](TObject*) { EditItemClick(); };

    TMenuItem* convert = item(MainMenu->Items(), u"ConvertItem", u"変換(&T)");
    convert->OnClick = [this](TObject*) { ConvertItemClick(); };
    struct ConvertRow {
        const char16_t* name;
        const char16_t* caption;
        void (TFormLayer::*run)();
    };
    // The rows differ only in name, caption and method, so they share one loop. A new conversion
    // needs a row here and a method without parameters that returns nothing.
    for (const ConvertRow& row : {ConvertRow{u"Convert1bppItem", u"1bpp レイヤーに変換(&1)...", &TFormLayer::Convert1bppItemClick},
                                  ConvertRow{u"Convert8bppItem", u"8bpp レイヤーに変換(&8)...", &TFormLayer::Convert8bppItemClick},
                                  ConvertRow{u"Convert32bppItem", u"カラーレイヤーに変換(&3)...", &TFormLayer::Convert32bppItemClick},
                                  ConvertRow{u"ConvertHalftoneItem", u"ハーフトーンの定着(&H)...", &TFormLayer::ConvertHalftoneItemClick},
                                  ConvertRow{u"ConvertAlphaItem", u"不透明化(&O)...", &TFormLayer::ConvertAlphaItemClick},
                                  ConvertRow{u"ConvertBrightItem", u"主線化(&L)...", &TFormLayer::ConvertBrightItemClick}}) {
        // The method pointer is copied out of the row because the list of rows is temporary and is
        // gone by the time a menu item is clicked.
        auto run = row.run;
        item(convert, row.name, row.caption)->OnClick = [this, run](TObject*) { (this->*run)(); };
    }
    SetMenu(MainMenu);

    PopupMenu = new TPopupMenu(this);
    PopupMenu->SetName(u"PopupMenu");
    item(PopupMenu->Items(), u"PopupFore2Layer", u"描画色をレイヤーカラーに(&L)")->OnClick = [this](TObject*) {
        PopupFore2LayerClick();
    };
    item(PopupMenu->Items(), u"PopupLayer2Fore", u"レイヤーカラーを描画色に(&F)")->OnClick = [this](TObject*) {
        PopupLayer2ForeClick();
    };
    PopupMenuCustom = new TPopupMenu(this);
    PopupMenuCustom->SetName(u"PopupMenuCustom");
    // The presets have a second set of items here, apart from those in the Layer menu.
    // SetPresetItems takes the array to refresh, so a call for one set leaves the captions and
    // enabled states of the other as they were.
    for (int i = 0; i < kLayerPresetCount; ++i) {
        const std::u16string name = u"Custom" + utf8_to_unicode(std::to_string(i)) + u"Item";
        CustomItems[static_cast<size_t>(i)] = item(PopupMenuCustom->Items(), name.c_str(), LayerPresetCaption(i, u"").c_str());
        CustomItems[static_cast<size_t>(i)]->OnClick = [this, i](TObject*) { AddCustomLayer(i); };
    }
}

// Fills the icon members and gives the view their addresses, so the members must stay in place for
// as long as the view lives. LayerView is used without a test and has to be created first.
void TFormLayer::LoadIcons() {
    // The place in this table is the slot number passed to SetLayerIcon: colour is 0, grey 1, mono
    // 2, vector 3, mask 4, inverse mask 5 and text 6. Reordering the rows would change which
    // picture each slot shows.
    static constexpr const char16_t* kKinds[7] = {
        u"FormLayer.ImageLayerColor", u"FormLayer.ImageLayerGray",    u"FormLayer.ImageLayerMono",
        u"FormLayer.ImageLayerVector", u"FormLayer.ImageLayerMask",  u"FormLayer.ImageLayerMaskInv",
        u"FormLayer.ImageLayerText"};
    for (int i = 0; i < 7; ++i) {
        LayerFormReadIcon(kKinds[i], LayerIcons[static_cast<size_t>(i)]);
        LayerView->SetLayerIcon(&LayerIcons[static_cast<size_t>(i)], i);
    }
    LayerFormReadIcon(u"FormLayer.ImagePin", PinIcons[0]);
    LayerFormReadIcon(u"FormLayer.ImagePin2", PinIcons[1]);
    LayerView->SetPinIcon(&PinIcons[0], 0);
    LayerView->SetPinIcon(&PinIcons[1], 1);
    LayerFormReadIcon(u"FormLayer.ImageDraft", DraftIcon);
    LayerFormReadIcon(u"FormLayer.ImageLock", LockIcon);
    LayerFormReadIcon(u"FormLayer.ImageClip", ClipIcon);
    LayerView->SetDraftIcon(&DraftIcon);
    LayerView->SetLockIcon(&LockIcon);
    LayerView->SetClipIcon(&ClipIcon);
    LayerFormReadIcon(u"FormLayer.ImageFolderOpen", FolderIcons[0]);
    LayerFormReadIcon(u"FormLayer.ImageFolderClose", FolderIcons[1]);
    for (int i = 0; i < 2; ++i) {
        // The folder pictures are turned into black shapes and the gear below into a mid grey one,
        // with the transparency taken from red. The icons loaded above keep their pixels as read.
        LayerFormAlphaIcon(FolderIcons[static_cast<size_t>(i)], 0x000000u);
        LayerView->SetFolderIcon(&FolderIcons[static_cast<size_t>(i)], i);
    }
    LayerFormReadIcon(u"FormResource.ImageGear18", GearIcon);
    LayerFormAlphaIcon(GearIcon, 0x808080u);
    LayerView->SetGearIcon(&GearIcon);
}

void TFormLayer::LoadOwnSettings(const CConfigFile& config) {
    // Read before the early return below, so the presets are loaded even when no window place is
    // stored.
    LoadCustomLayerPresets(config, CustomLayers);
    // Only a probe: whether "Left" can be read tells if a place was stored, and the value itself
    // is not used.
    int left = 0;
    // The detail view belongs to a stored place only.
    if (!ConfigGetNum(config, "LayerWindow", "Left", left)) return;
    bool detail = true;
    // If the key is missing or there is no view yet, the view's present mode stays.
    if (LayerView && ConfigGetBool(config, "LayerWindow", "DetailView", detail)) LayerView->detailView = detail;
}

void TFormLayer::SaveOwnSettings(CConfigFile& config) {
    // Without a view, true is written, the same default that LoadOwnSettings starts from.
    ConfigSetBool(config, "LayerWindow", "DetailView", LayerView ? LayerView->detailView : true);
    SaveCustomLayerPresets(config, CustomLayers);
}

NRECT TFormLayer::ListRect() const {
    // The result is x, y, width and height, not a right and bottom edge. A client area of 234 x
    // 365 gives 0, 73, 217, 251. Both sizes stay at least 1 when the window is made very small: a
    // height of 100 would give 100 - 19 - 73 - 22 = -14, and 1 is returned.
    const int w = std::max(1, ClientWidth() - kLayerScrollWidth);
    const int h = std::max(1, ClientHeight() - kLayerStatusHeight - kLayerPanelHeight - kLayerOpHeight);
    return {0, kLayerPanelHeight, w, h};
}

// Lays out what depends on the window's size, hands the list's size and the document's view to
// LayerView, then draws. A hidden window returns at once, which is why OnShow calls this again.
void TFormLayer::FormResize() {
    if (!LayerView || !Visible()) return;
    TMDIChild* child = ActiveDocument();
    const NRECT list = ListRect();
    ScrollBarY->SetBounds(list.x + list.w, list.y, kLayerScrollWidth, list.h);
    // The delete button keeps to the right edge.
    SpeedButtonRemove->SetLeft(std::max(0, ClientWidth() - 21));
    // Comes before the scroll place is restored, because that step reads the Enabled and Max
    // values of the scroll bar the view was given. With no document the view gets null.
    LayerView->OnResize(Handle(), child ? &child->View : nullptr, list.w, list.h);
    // Each document keeps its own place in the list.
    if (child != shownDocument_) {
        shownDocument_ = child;
        // The stored place is held to the bar's present range: a saved 40 with a maximum of 25
        // gives 25. A disabled bar is left where it is.
        if (child && ScrollBarY->Enabled()) ScrollBarY->SetPosition(std::min(child->Engine()->layerScroll, ScrollBarY->Max()));
    }
    UpdateView();
}

// Draws the list and the opacity slider without changing any values. It serves paint events and
// scroll bar changes as well as direct calls, so it has to cope with being called often, while
// hidden, and with no document in front.
void TFormLayer::UpdateView() {
    if (!LayerView || !Visible()) return;
    TMDIChild* child = ActiveDocument();
    LayerView->UpdateView(Handle(), child ? &child->View : nullptr);
    ShowAlpha();
}

void TFormLayer::ShowAlpha() {
    // The slider must draw into its own picture before the copy, or the box would show the
    // previous position. Invalidate then asks for the box to be painted from its surface.
    AlphaTrackBar.UpdateView();
    PaintBoxAlpha->Surface().Blt(0, 0, &AlphaTrackBar.view, 0, 0, AlphaTrackBar.view.width, AlphaTrackBar.view.height);
    PaintBoxAlpha->Invalidate();
}

// The names offered depend on whether the layer is a folder, so the list is rebuilt instead of
// just moving the selection. The index is set last, because it counts into the names just added;
// LayerMode2Index and LayerBlendNames must agree on the order. A null layer leaves the list empty.
void TFormLayer::SetBlendCombo(TComboBox* combo, const CDidudLayer* layer) {
    combo->Items()->Clear();
    if (!layer) return;
    for (const std::u16string& name : LayerBlendNames(layer->TypeFolder())) combo->Items()->Add(name);
    combo->SetItemIndex(LayerMode2Index(*layer));
}

// Copies the active layer's values into the controls, or puts them into a disabled, neutral state
// when there is no document, engine or active layer. Unlike UpdateView it also runs while the
// window is hidden.
void TFormLayer::UpdateControl() {
    TMDIChild* child = ActiveDocument();
    CDidudEngine* doc = child ? child->Engine() : nullptr;
    CDidudLayer* layer = doc ? doc->ActiveLayer() : nullptr;
    TSpeedButton* adds[] = {SpeedButtonAdd1,      SpeedButtonAdd8,      SpeedButtonAdd32,
                            SpeedButtonAddVector, SpeedButtonAddCustom, SpeedButtonAddFolder};
    // Setting the boxes from the layer must not write them back into it.
    updating_ = true;
    if (layer) {
        ComboBoxMode->SetEnabled(true);
        SetBlendCombo(ComboBoxMode, layer);
        AlphaTrackBar.SetPos(0, layer->alpha);
        LabelAlphaValue->SetVisible(true);
        LabelAlphaValue->SetCaption(utf8_to_unicode(Per(layer->alpha)));
        CheckBoxLock->SetEnabled(true);
        CheckBoxLock->SetChecked(layer->locked);
        const int active = doc->ActiveIndex();
        // A layer that is already clipping keeps the box enabled even where Clippable says no, so
        // that the clipping can still be turned off. A masking layer disables the box in either
        // case.
        CheckBoxClipping->SetEnabled((layer->clipping || doc->Clippable(active)) && !layer->masking);
        CheckBoxClipping->SetChecked(layer->clipping);
        const bool colour = layer->type == kLayer32;
        CheckBoxProtect->SetEnabled(colour);
        // The box is ticked for 32-bit layers alone; another type shows it empty whatever its
        // protectAlpha holds.
        CheckBoxProtect->SetChecked(colour && layer->protectAlpha);
        for (TSpeedButton* b : adds) b->SetEnabled(doc->CanAddLayer());
        SpeedButtonRemove->SetEnabled(doc->CanRemoveLayer());
    } else {
        ComboBoxMode->Items()->Clear();
        ComboBoxMode->SetEnabled(false);
        // The slider has no disabled state set here, so it goes to full opacity and its value
        // label is hidden.
        AlphaTrackBar.SetPos(0, 255.0);
        LabelAlphaValue->SetVisible(false);
        LabelAlphaValue->SetCaption(u"255");
        for (TCheckBox* c : {CheckBoxLock, CheckBoxClipping, CheckBoxProtect}) {
            c->SetEnabled(false);
            c->SetChecked(false);
        }
        for (TSpeedButton* b : adds) b->SetEnabled(false);
        SpeedButtonRemove->SetEnabled(false);
    }
    // There must be no return between setting this flag and clearing it, or the window would still
    // count as refreshing afterwards.
    updating_ = false;
    ShowAlpha();
}

// Builds the memory line from the sizes of the undo history, the document and its view, or leaves
// it empty without a document. The text and its key survive while no document is in front, so
// coming back to an unchanged one reuses the text.
void TFormLayer::UpdateStatus() {
    TMDIChild* child = ActiveDocument();
    std::u16string text;
    if (child) {
        // The sizes walk every layer: kept until the document, its history or its active layer changes.
        const CDidudEngine& doc = *child->Engine();
        const CDidudLayer* layer = doc.ActiveLayer();
        // A change that alters none of these values leaves the old text standing, so a new kind of
        // change that affects the sizes needs to show up in the key. A fresh key has a null
        // document and cannot match a real one, so the first call computes the text.
        const TStatusKey key{&doc, child->Undo.Serial(), child->Undo.Undone(), doc.layers.count,
                             layer ? layer->EditTime() : 0, layer ? layer->IsEdited() : false};
        if (!(key == statusKey_)) {
            statusKey_ = key;
            // Negative sizes are raised to 0 before the cast, since -1 as an unsigned 64-bit
            // number would read as 18446744073709551615.
            statusText_ = LayerStatusText(child->Undo.Size(), static_cast<uint64_t>(std::max<int64_t>(0, doc.Size())),
                                          static_cast<uint64_t>(std::max<int64_t>(0, child->View.Size())));
        }
        text = statusText_;
    }
    // The text is set only when it differs, which spares the status bar needless updates as this
    // is called after every change.
    if (StatusBar->SimpleText() != text) StatusBar->SetSimpleText(text);
}

// Sets the Layer menu's states from one LayerMenuState result. During a free transform
// LayerCommandDocument returns null, so the menu is treated as if no document were open even
// though one is in front.
void TFormLayer::LayerItemClick() {
    TMDIChild* child = LayerCommandDocument();
    const TLayerMenuState s = LayerMenuState(child ? child->Engine() : nullptr, false);
    const bool edits = EditsBuilt();
    const auto set = [this](const char16_t* name, bool enabled) {
        // The cast gives null both for an unknown name and for a component that is not a menu
        // item, and the call then does nothing.
        if (auto* i = dynamic_cast<TMenuItem*>(FindComponent(name))) i->SetEnabled(enabled);
    };
    for (const char16_t* name : {u"LayerAdd32Item", u"LayerAdd8Item", u"LayerAdd1Item", u"LayerAddVectorItem",
                                 u"LayerAddFolderItem", u"LayerAddCustomItem", u"LayerAddFileItem"}) {
        set(name, s.add);
    }
    set(u"LayerCopyItem", s.duplicate && edits);
    set(u"LayerDeleteItem", s.remove);
    set(u"LayerPropertyItem", s.property && PropertyBuilt());
    set(u"LayerRasterItem", s.rasterize && RasterizeBuilt());
    set(u"LayerMaskItem", s.mask);
    set(u"LayerMaskInverseItem", s.stencil);
    if (auto* i = dynamic_cast<TMenuItem*>(FindComponent(u"LayerMaskItem"))) i->SetChecked(s.maskChecked);
    if (auto* i = dynamic_cast<TMenuItem*>(FindComponent(u"LayerMaskInverseItem"))) i->SetChecked(s.stencilChecked);
    // The preset captions are renewed last and here, so a preset named since the last time shows
    // up when the menu is next used.
    SetPresetItems(LayerAddCustomItems);
}

// An empty name marks an unused slot, which keeps its place in the menu but is disabled. The items
// must already have been created by BuildMenus, since the pointers are used untested.
void TFormLayer::SetPresetItems(const std::array<TMenuItem*, kLayerPresetCount>& items) {
    for (int i = 0; i < kLayerPresetCount; ++i) {
        const std::u16string& name = CustomLayers[static_cast<size_t>(i)].Name;
        items[static_cast<size_t>(i)]->SetCaption(LayerPresetCaption(i, name));
        items[static_cast<size_t>(i)]->SetEnabled(!name.empty());
    }
}

// Modifier keys change what a press on the list does, so a forwarded key renews both the list and
// the pointer's shape even when the mouse has not moved.
void TFormLayer::KeyForwarded() {
    UpdateView();
    UpdateCursor();
}

}  // namespace vuvo
