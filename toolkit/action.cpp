/*
 * Carries key presses to commands and command changes to menu items. Each action list registers
 * itself in one shared vector while it exists, and an action sits in at most one list at a time.
 * DispatchShortCut tries the form's menu, then lists picked by their owner, and TAction::Execute
 * decides whether a matching action takes the key or the search goes on.
 */
#include "toolkit/action.h"

#include <algorithm>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/menu.h"

namespace vuvo {

namespace {

// The live lists, in the order they were made; user-interface thread only.
std::vector<TActionList*>& LiveActionLists() {
    static std::vector<TActionList*> lists;
    return lists;
}

bool RunShortCutOf(const TComponent* owner, TShortCut shortCut) {
    // Copied: an action may make or delete lists.
    const std::vector<TActionList*> lists = LiveActionLists();
    for (TActionList* list : lists) {
        if (list->Owner() == owner && list->IsShortCut(shortCut)) return true;
    }
    return false;
}

}  // namespace

TAction::TAction(TComponent* owner) : TComponent(owner) {}

TAction::~TAction() {
    SetActionList(nullptr);
    const std::vector<TMenuItem*> clients = clients_;
    for (TMenuItem* item : clients) item->SetAction(nullptr);
}

// Walks clients_ itself, not a copy, so ActionChanged must not link or unlink items of this
// action.
void TAction::Changed() {
    for (TMenuItem* item : clients_) item->ActionChanged();
}

void TAction::SetCaption(const UnicodeString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    Changed();
}

void TAction::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    Changed();
}

void TAction::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Changed();
}

void TAction::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Changed();
}

void TAction::SetShortCut(TShortCut shortCut) {
    if (shortCut == shortCut_) return;
    shortCut_ = shortCut;
    Changed();
}

// Joining puts the action at the end, so among actions sharing a shortcut the latest to join is
// tried last; setting the same list again keeps its place.
void TAction::SetActionList(TActionList* list) {
    if (list == list_) return;
    if (list_) {
        auto& actions = list_->actions_;
        actions.erase(std::remove(actions.begin(), actions.end(), this), actions.end());
    }
    list_ = list;
    if (list_) list_->actions_.push_back(this);
}

bool TAction::Execute() {
    if (OnUpdate) OnUpdate(this);
    // Read after OnUpdate: a disabled action whose OnUpdate calls SetEnabled(true) still runs on
    // this very press.
    if (!enabled_ || !OnExecute) return false;
    OnExecute(this);
    return true;
}

TActionList::TActionList(TComponent* owner) : TComponent(owner) { LiveActionLists().push_back(this); }

TActionList::~TActionList() {
    auto& lists = LiveActionLists();
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
    // Copied because SetActionList(nullptr) erases the action from actions_, which would upset a
    // loop over it.
    const std::vector<TAction*> actions = actions_;
    for (TAction* action : actions) action->SetActionList(nullptr);
}

TAction* TActionList::Actions(int index) const {
    if (index < 0 || index >= ActionCount()) return nullptr;
    return actions_[static_cast<size_t>(index)];
}

bool TActionList::IsShortCut(TShortCut shortCut) {
    if (shortCut == 0) return false;
    const std::vector<TAction*> actions = actions_;
    for (TAction* action : actions) {
        if (action->ShortCut() == shortCut && action->Execute()) return true;
    }
    return false;
}

bool DispatchShortCut(TForm* form, TShortCut shortCut) {
    if (shortCut == 0) return false;
    if (form && form->Menu() && form->Menu()->IsShortCut(shortCut)) return true;
    if (form && RunShortCutOf(form, shortCut)) return true;
    // A modal form keeps unanswered keys from the main form's lists.
    if (form && form->IsModal()) return false;
    TForm* main = Application ? Application->MainForm() : nullptr;
    // When the form is the main form, its lists have already been tried above.
    return main && main != form && RunShortCutOf(main, shortCut);
}

}  // namespace vuvo
