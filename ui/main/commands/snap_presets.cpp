/*
 * Keeps a document's snap presets in most-recent-first order and moves their state to and from
 * SharedAlign(). Saving captures the shared state once a name is given and inserts it in front;
 * loading moves the chosen entry to the front, applies it and updates FormAlign. Both shift
 * positions in the list, so an index fits only the order that ShowSnapPresetItems last put into
 * the menu.
 */
#include "ui/main/commands/snap_presets.h"

#include "engine/document/engine.h"
#include "engine/text/engine_strings.h"
#include "toolkit/menu.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

void SnapPresetInsert(std::vector<CSnapData>& list, const CSnapData& preset) {
    list.insert(list.begin(), preset);
    // With ten presets the insert makes eleven, and the resize cuts the last one.
    if (list.size() > static_cast<size_t>(kMaxSnapPresets)) list.resize(kMaxSnapPresets);
}

bool SnapPresetUse(std::vector<CSnapData>& list, int index, CSnapData* used) {
    if (index < 0 || index >= static_cast<int>(list.size())) return false;
    // Copied by value because the erase below would invalidate a reference. Index 2 of A B C D
    // gives C A B D.
    const CSnapData copy = list[static_cast<size_t>(index)];
    if (index != 0) {
        list.erase(list.begin() + index);
        list.insert(list.begin(), copy);
    }
    if (used) *used = copy;
    return true;
}

std::u16string SnapPresetCaption(int index, const CSnapData& preset) {
    std::u16string label;
    switch (preset.kind) {
        case kSnapParallel: label = S(83); break;
        case kSnapRadial: label = S(86); break;
        case kSnapCircle: label = S(87); break;
        case kSnapCurve: label = S(88); break;
        case kSnapVanish: label = S(89); break;
        default: break;
    }
    // Index 0 gives 1, index 8 gives 9 and index 9 gives 10 % 10 = 0, so the mnemonic stays one
    // digit.
    const char16_t digit = static_cast<char16_t>(u'0' + (index + 1) % 10);
    return std::u16string(u"&") + digit + u" " + label + u" : " + preset.name;
}

void SaveSnap(TMainForm& form) {
    TMDIChild* child = ActiveDocument();
    auto* dialog = Windows().Get<INameDialog>(u"FormName");
    if (!child || !dialog) return;
    std::u16string name = form.Str(39);
    if (!dialog->Run(name)) return;
    CSnapData preset;
    preset.Get(&SharedAlign());
    preset.name = name;
    SnapPresetInsert(child->Engine()->snaps, preset);
}

void LoadSnap(TMainForm& form, int index) {
    (void)form;
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    CSnapData preset;
    if (!SnapPresetUse(child->Engine()->snaps, index, &preset)) return;
    preset.Set(&SharedAlign());
    if (auto* snap = Windows().Get<IRefreshTarget>(u"FormAlign")) snap->UpdateControl();
}

void ShowSnapPresetItems(TMainForm& form) {
    TMDIChild* child = ActiveDocument();
    const std::vector<CSnapData>* list = child ? &child->Engine()->snaps : nullptr;
    for (int i = 0; i < kMaxSnapPresets; ++i) {
        // Item names count from zero, Snap0Item to Snap9Item, while the captions count from one.
        TMenuItem* item = form.MenuItem(u"Snap" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u"Item");
        if (!item) continue;
        const bool shown = list && i < static_cast<int>(list->size());
        item->SetVisible(shown);
        if (shown) item->SetCaption(SnapPresetCaption(i, (*list)[static_cast<size_t>(i)]));
    }
}

}  // namespace vuvo
