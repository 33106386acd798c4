/*
 * Builds the canvas's three pop-up menus, opens the one that fits the current tool after a
 * click-like release, and carries out the panel divisions they offer. Build comes first, since it
 * makes the menus and the named items that the later steps look up on the window. A release then
 * runs through OpenAfterRelease, which picks the menu, sets its ticks and greyed items and shows
 * it. The division handlers read the place to cut from the window's Event when an item is chosen,
 * and finish by refreshing the windows that show the document.
 */
#include "ui/main/child_popups.h"

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "operations/panel/panel_divide.h"
#include "platform/clock.h"
#include "platform/wait_cursor.h"
#include "toolkit/menu.h"
#include "ui/dialogs/koma_div_form.h"
#include "ui/main/child_form.h"
#include "ui/main/windows.h"

namespace vuvo {

namespace {
// The position carries the meaning: index modulo 3 gives the action, so each group of three must
// stay in the order row, column, koma. The suffixes keep the names distinct, because all nine
// items belong to the same window and are found there by name.
constexpr const char16_t* kChildDivItems[] = {u"RowDivItem",     u"ColumnDivItem",  u"KomaDivItem",
                                              u"RowDivItem2",    u"ColumnDivItem2", u"KomaDivItem2",
                                              u"RowDivItem3",    u"ColumnDivItem3", u"KomaDivItem3"};
}  // namespace

CChildPopups::CChildPopups(TMDIChild& owner) : owner_(owner) {
    // Opening goes through a replaceable callback. With an empty one nothing is shown, but
    // LastPopup and the item states are still set.
    ShowPopup = [](TPopupMenu* menu, int x, int y) { menu->Popup(x, y); };
}

// A negative entry makes a separator, for which the toolkit uses the caption "-". The window, not
// the menu, is the item's owner, which is what lets FindComponent on the window reach it by name.
TMenuItem* CChildPopups::AddItem(TPopupMenu* menu, const char16_t* name, int captionEntry) {
    auto* item = new TMenuItem(&owner_);
    item->SetName(name);
    item->SetCaption(captionEntry < 0 ? UnicodeString(u"-") : owner_.NStr(captionEntry));
    menu->Items()->Add(item);
    return item;
}

void CChildPopups::Build() {
    PopupMenuBrush = new TPopupMenu(&owner_);
    PopupMenuBrush->SetName(u"PopupMenuBrush");
    static constexpr struct {
        const char16_t* name;
        int entry;
        // The value cast to TDidudAlignBrush on a click. CaptionPopup ticks items by the same
        // numbers, so its name list has to keep this order.
        int snap;
    } kBrushItems[] = {{u"ItemSnapNone", 10, 0}, {u"ItemSnapPara", 11, 1},  {u"ItemSnapXY", 12, 2},
                       {u"ItemSnapFour", 13, 3}, {u"ItemSnapRad", 14, 4},   {u"ItemSnapCircle", 15, 5},
                       {u"ItemSnapCurve", 16, 6}, {u"ItemSnap3D", 17, 7}};
    for (const auto& row : kBrushItems) {
        TMenuItem* item = AddItem(PopupMenuBrush, row.name, row.entry);
        const int snap = row.snap;
        item->OnClick = [this, snap](TObject*) {
            ChildFormSharedAlign().SetBrush(static_cast<TDidudAlignBrush>(snap));
            // The rulers are set even while the document is busy; only the redraw is skipped then.
            if (owner_.Engine() && !owner_.Engine()->busy) owner_.UpdateView();
        };
    }
    AddItem(PopupMenuBrush, u"N2", -1);
    AddItem(PopupMenuBrush, u"ItemSnapCenter", 19);
    AddItem(PopupMenuBrush, u"ItemSnapWay", 18);
    AddItem(PopupMenuBrush, u"N3", -1);
    AddItem(PopupMenuBrush, u"ItemCurveSnapCenter", 24);
    AddItem(PopupMenuBrush, u"ItemCurveSnapCenterEnd", 25);
    AddItem(PopupMenuBrush, u"ItemCurveSnapFixed", 26);
    AddItem(PopupMenuBrush, u"N5", -1);
    AddItem(PopupMenuBrush, u"RowDivItem2", 27);
    AddItem(PopupMenuBrush, u"ColumnDivItem2", 28);
    AddItem(PopupMenuBrush, u"KomaDivItem2", 29);

    PopupMenuShape = new TPopupMenu(&owner_);
    PopupMenuShape->SetName(u"PopupMenuShape");
    static constexpr struct {
        const char16_t* name;
        int entry;
    } kShapeItems[] = {{u"ItemShapeNone", 20}, {u"ItemShapeGrid", 21}, {u"ItemShapeRuler", 22}, {u"ItemShapeRuler2", 23}};
    // The row's index is itself the TDidudAlignShape value, so reordering the table would change
    // what each item selects.
    for (int i = 0; i < 4; ++i) {
        TMenuItem* item = AddItem(PopupMenuShape, kShapeItems[i].name, kShapeItems[i].entry);
        item->OnClick = [i](TObject*) { ChildFormSharedAlign().SetShape(static_cast<TDidudAlignShape>(i)); };
    }
    AddItem(PopupMenuShape, u"N4", -1);
    AddItem(PopupMenuShape, u"RowDivItem", 27);
    AddItem(PopupMenuShape, u"ColumnDivItem", 28);
    AddItem(PopupMenuShape, u"KomaDivItem", 29);

    PopupMenuDiv = new TPopupMenu(&owner_);
    PopupMenuDiv->SetName(u"PopupMenuDiv");
    AddItem(PopupMenuDiv, u"RowDivItem3", 27);
    AddItem(PopupMenuDiv, u"ColumnDivItem3", 28);
    AddItem(PopupMenuDiv, u"KomaDivItem3", 29);

    // The division items do the same in each menu: a row cut, a column cut, or rows and columns asked.
    for (int i = 0; i < 9; ++i) {
        // Items are matched by name, and a name without an item is passed over. For example, i = 7
        // finds ColumnDivItem3, whose kind is 7 % 3 = 1, so a click calls DivFrameRect(false), the
        // column cut.
        auto* item = dynamic_cast<TMenuItem*>(owner_.FindComponent(kChildDivItems[i]));
        if (!item) continue;
        const int kind = i % 3;
        item->OnClick = [this, kind](TObject*) {
            if (kind == 2) {
                DivFrameRectN();
            } else {
                DivFrameRect(kind == 0);
            }
        };
    }
}

// Tests the same point, converted to int in the same way, as the two division methods use, so an
// enabled item and the cut it makes refer to one place. The index is only there because the call
// wants somewhere to write it.
bool CChildPopups::FrameUnderDivision() const {
    if (!owner_.Engine()) return false;
    int index = -1;
    return CanEventDivFrameRect(owner_.Event.OperationContext(), static_cast<int>(owner_.Event.mouse.divX),
                                static_cast<int>(owner_.Event.mouse.divY), &index);
}

// The inner block ends the wait cursor before the windows are refreshed. The refresh follows
// whether or not a frame was cut, as the call's outcome is not looked at.
void CChildPopups::DivFrameRect(bool row) {
    if (!owner_.Engine()) return;
    {
        const CWaitCursor wait;
        EventDivFrameRect(owner_.Event.OperationContext(), static_cast<int>(owner_.Event.mouse.divX),
                          static_cast<int>(owner_.Event.mouse.divY), row);
    }
    AfterDivision();
}

void CChildPopups::DivFrameRectN() {
    auto* dialog = dynamic_cast<TFormKomaDiv*>(Windows().Form(u"FormKomaDiv"));
    if (!dialog || !owner_.Engine()) return;
    TKomaDivSettings settings;
    // Without system settings the dialog starts from the defaults of TKomaDivSettings.
    if (const CDidudSystem* system = owner_.Engine()->system) {
        settings.marginX = system->frameMarginX;
        settings.marginY = system->frameMarginY;
        settings.unit = system->frameMarginUnit;
    }
    TKomaDivChoice choice;
    // Leaving here on a refused dialog keeps the document untouched and skips the refresh. The
    // wait cursor is created only afterwards, so it does not cover the time the user spends in the
    // dialog.
    if (!dialog->Ask(settings, &choice)) return;
    {
        const CWaitCursor wait;
        int gapX = 0, gapY = 0;
        ChildFrameGaps(choice.gapX, choice.gapY, &gapX, &gapY);
        EventDivFrameRectN(owner_.Event.OperationContext(), static_cast<int>(owner_.Event.mouse.divX),
                           static_cast<int>(owner_.Event.mouse.divY), choice.rows, choice.columns, gapX, gapY,
                           choice.unit);
    }
    AfterDivision();
}

// Shared end of both kinds of division: this window goes first, then the object, layer and
// navigator windows. One that is not found as an IRefreshTarget is skipped.
void CChildPopups::AfterDivision() {
    owner_.FormResize();
    for (const char16_t* name : {u"FormObject", u"FormLayer", u"FormNavi"}) {
        if (auto* window = Windows().Get<IRefreshTarget>(name)) window->FormResize();
    }
}

void CChildPopups::OpenAfterRelease(int x, int y) {
    TReleaseFacts facts;
    facts.button = owner_.input.PressButton;
    facts.keyHeld = !owner_.Event.NoKeydown();
    facts.releaseX = x;
    facts.releaseY = y;
    // The press place has two sources: the right button's is kept by the canvas input, that of the
    // other buttons by the window's own input state.
    if (owner_.input.PressButton == ButtonRight) {
        facts.pressX = owner_.Event.mouse.pressClientX;
        facts.pressY = owner_.Event.mouse.pressClientY;
    } else {
        facts.pressX = owner_.input.PressX;
        facts.pressY = owner_.input.PressY;
    }
    facts.releaseTick = NTick();
    // Filled in for every button, though it holds the time of the last middle press only.
    facts.pressTick = owner_.input.MiddlePressTick;
    // Cleared before the tests, so a release that opens nothing does not leave the previous menu's
    // kind behind.
    LastPopup = TChildPopup::None;
    if (!ChildIsPopupClick(facts) || !owner_.Event.Tool()) return;
    const int64_t lineMode = owner_.Event.Control() ? owner_.Event.Control()->lineMode : 0;
    LastPopup = ChildPopupFor(*owner_.Event.Tool(), lineMode, ChildFormSharedAlign().Brush(), false);
    TPopupMenu* menu = LastPopup == TChildPopup::Brush   ? PopupMenuBrush
                       : LastPopup == TChildPopup::Shape ? PopupMenuShape
                       : LastPopup == TChildPopup::Div   ? PopupMenuDiv
                                                         : nullptr;
    if (!menu) return;
    CaptionPopup(LastPopup);
    // The divisions need a panel frame of the active vector layer under the point.
    const bool frame = FrameUnderDivision();
    // All nine items are set, not just those of the menu about to open, so the three menus agree.
    // With no frame under the point, every division item is greyed.
    for (const char16_t* name : kChildDivItems) {
        if (auto* item = dynamic_cast<TMenuItem*>(owner_.FindComponent(name))) item->SetEnabled(frame);
    }
    // The release place is in client coordinates, while the menu is placed on the screen.
    const TPoint screen = owner_.ClientToScreen({x, y});
    if (ShowPopup) ShowPopup(menu, screen.x, screen.y);
}

void CChildPopups::CaptionPopup(TChildPopup popup) {
    if (popup != TChildPopup::Brush) return;
    // Read afresh at each opening, because the rulers are shared and another document's window may
    // have changed the snap since.
    const int snap = ChildFormSharedAlign().Brush();
    static constexpr const char16_t* kSnapItems[] = {u"ItemSnapNone", u"ItemSnapPara",  u"ItemSnapXY",
                                                     u"ItemSnapFour", u"ItemSnapRad",   u"ItemSnapCircle",
                                                     u"ItemSnapCurve", u"ItemSnap3D"};
    for (int i = 0; i < 8; ++i) {
        if (auto* item = dynamic_cast<TMenuItem*>(owner_.FindComponent(kSnapItems[i]))) item->SetChecked(snap == i);
    }
    auto enable = [this](const char16_t* name, bool on) {
        if (auto* item = dynamic_cast<TMenuItem*>(owner_.FindComponent(name))) item->SetEnabled(on);
    };
    // These items depend on the snap in force: with snap 5, ItemSnapCenter is enabled while
    // ItemSnapWay and ItemCurveSnapCenter are greyed; with snap 0 all of them are greyed.
    enable(u"ItemSnapCenter", snap == 4 || snap == 5);
    enable(u"ItemSnapWay", snap == 1);
    enable(u"ItemCurveSnapCenter", snap == 6);
    enable(u"ItemCurveSnapFixed", snap == 6);
    enable(u"ItemCurveSnapCenterEnd", false);
}

}  // namespace vuvo
