// The display names of the shortcut table's commands in the three interface languages, and the category
// texts that go with them. The Tool commands are named by the tool window's own texts.
#pragma once

#include <span>
#include <string>

namespace vuvo {

class CPimolaShortcut;

struct ShortcutCommandName {
    const char16_t* id;
    const char16_t* english;
    const char16_t* japanese;
    const char16_t* chinese;
};

inline constexpr int kShortcutCategoryCount = 10;
inline constexpr int kShortcutToolCategory = 7;
// The id prefix of category 0 .. 9 (File ... Brush); empty outside.
std::u16string ShortcutCategoryPrefix(int category);

// The names of category 0 .. 9, in entry order; empty for the Tool category (its names are the tool
// window's) and outside.
std::span<const ShortcutCommandName> ShortcutCategoryNames(int category);
// The 26 Tool command ids, in the order of the tool window's texts.
std::span<const char16_t* const> ShortcutToolIds();

// Entry index of the table in the language (0 Japanese, 2 Chinese, any other value English); empty outside.
std::u16string ShortcutNameText(std::span<const ShortcutCommandName> table, int index, int language);

// Sets the name and category text of every command in the current interface language.
void RegisterShortcutNames(CPimolaShortcut& table);

}  // namespace vuvo
