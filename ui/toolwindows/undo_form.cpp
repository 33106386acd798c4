/*
 * Builds a captionless tool window whose buttons and menu item hold no editing logic of their own:
 * a press looks up a named action on the main form and executes it. The constructor creates the
 * controls, wires their handlers and sizes the window. Afterwards UpdateControl must be called
 * when the active document or its history changes, since the Undo and Redo buttons do not poll.
 * The menu's state is instead refreshed at the moment it opens.
 */
#include "ui/toolwindows/undo_form.h"

#include "engine/text/engine_strings.h"
#include "toolkit/action.h"
#include "toolkit/menu.h"
#include "toolkit/screen.h"
#include "toolkit/toolbar.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

TFormUndo* FormUndo = nullptr;

namespace {

constexpr TToolWindowStyle kUndoWindowStyle{
    TToolWindowKind::Undo, u"FormUndo", "UndoWindow", bsNone,
    /*keepsSize=*/false, /*forwardsKeys=*/false, /*forwardsWheel=*/false, /*closeClearsVisible=*/true, nullptr};

// Does nothing while there is no main form or when it has no action of that name, so a misspelt
// name fails silently.
void UndoFormRun(const char16_t* action) {
    if (!MainForm) return;
    if (TAction* a = MainForm->Action(action)) a->Execute();
}

}  // namespace

TFormUndo::TFormUndo(TComponent* owner) : TToolWindow(owner, kUndoWindowStyle) {
    SetColor(clSkyBlue);
    // The buttons choose their pictures by index, so 0, 1 and 2 below must match the order in
    // which LoadPictures fills the list.
    ImageList = new TImageList(this);
    ImageList->SetName(u"ImageList");
    ImageList->LoadPictures();
    ToolBar = new TToolBar(this);
    ToolBar->SetName(u"ToolBar");
    ToolBar->SetParent(this);
    ToolBar->SetBounds(24, 0, 71, 24);
    ToolBar->SetImages(ImageList);
    const auto button = [this](const char16_t* name, int image) {
        auto* b = new TToolButton(this);
        b->SetName(name);
        b->SetParent(ToolBar);
        b->SetImageIndex(image);
        return b;
    };
    ToolButtonUndo = button(u"ToolButtonUndo", 0);
    ToolButtonRedo = button(u"ToolButtonRedo", 1);
    ToolButtonMenu = button(u"ToolButtonMenu", 2);
    // Disabled until an UpdateControl call finds a document with history.
    ToolButtonUndo->SetEnabled(false);
    ToolButtonRedo->SetEnabled(false);
    // A pen tap is a press: the buttons act on it, not on the release.
    ToolButtonUndo->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) { UndoFormRun(u"ActionEditUndo"); };
    ToolButtonRedo->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) { UndoFormRun(u"ActionEditRedo"); };
    ToolButtonMenu->OnClick = [this](TObject*) { ToolButtonMenuClick(); };

    PopupMenu = new TPopupMenu(this);
    PopupMenu->SetName(u"PopupMenu");
    ItemClearLayer = new TMenuItem(this);
    ItemClearLayer->SetName(u"ItemClearLayer");
    ItemClearLayer->SetCaption(u"レイヤーのクリア");
    ItemClearLayer->OnClick = [](TObject*) { UndoFormRun(u"ActionEditClear"); };
    PopupMenu->Items()->Add(ItemClearLayer);

    // The window has no caption: a press on its own area (the strip left of the buttons) drags it.
    OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int, int) {
        if (b == mbLeft) BeginSystemMove();
    };
    SetClientWidth(96);
    SetClientHeight(ToolBar->Height());
    FormCreate();
}

void TFormUndo::UpdateControl() {
    const TMDIChild* child = ActiveDocument();
    ToolButtonUndo->SetEnabled(child && child->CanUndo());
    ToolButtonRedo->SetEnabled(child && child->CanRedo());
}

// The clear item is enabled or disabled here, just before the popup, because UpdateControl leaves
// it alone.
void TFormUndo::ToolButtonMenuClick() {
    const TPoint at = Mouse->CursorPos();
    ItemClearLayer->SetEnabled(ActiveDocument() != nullptr);
    // One English text for English and Chinese alike.
    if (SLocale() != kLanguageJapanese) ItemClearLayer->SetCaption(u"Clear Layer");
    PopupMenu->Popup(at.x, at.y);
}

}  // namespace vuvo
