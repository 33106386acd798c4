// Each command's own rules: when it is enabled and when it is checked, over the facts (command_facts.h), and
// what it needs of the window table. A row names an action, or a menu item for the few items that have no
// action (sub-menu parents, the recent lists, the developer's items). The main window applies every row
// to its action or item when a top menu drops down and on its menu-state tick, and each action applies its
// own row again just before it runs, so a key never runs what the menu would show disabled.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/main/commands/command_facts.h"

namespace vuvo {

class TAction;
class TMainForm;

// A checked rule's answer that leaves the check as the command set it.
inline constexpr int kKeepCheck = -1;

struct CommandRule {
    std::u16string_view name;
    bool (*enabled)(const TCommandFacts&) = nullptr;  // null: enabled whenever its needs are met
    int (*checked)(const TCommandFacts&) = nullptr;   // 0, 1 or kKeepCheck; null keeps the check
    uint32_t needs = 0;                 // WindowProvides bits some landed row must provide
    std::u16string_view needsForm = {};  // ... the row of this name in particular (bits 0: that row landed)
    bool readsClipboard = false;        // its rule reads the clipboard, which only it asks anew before it runs
};

// The row of an action or item; null when it has none.
const CommandRule* FindCommandRule(std::u16string_view name);
// Some landed row provides what the command needs.
bool CommandNeedsMet(const CommandRule& rule, const TCommandFacts& facts);
// The action has its command (or labels a sub-menu) and its needs are met: what the windows decide,
// the document's own rules aside.
bool CommandLanded(const TAction& action, const TCommandFacts& facts);
// The needs and the enabled rule; a name without a row is enabled.
bool CommandEnabled(std::u16string_view name, const TCommandFacts& facts);
// 0, 1, or kKeepCheck (also for a name without a row or checked rule).
int CommandChecked(std::u16string_view name, const TCommandFacts& facts);

// Every row to its action or menu item: an action without a command (OnExecute) stays disabled but the
// sub-menu parents.
void ApplyCommandStates(TMainForm& form, const TCommandFacts& facts);
// Gives each action of the form the OnUpdate that applies its own row from the facts of the moment.
void InstallCommandRules(TMainForm& form);

}  // namespace vuvo
