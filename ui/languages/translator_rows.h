// The translators as data: for each translated form, the texts it writes, one row per write in the order of
// writing. A row names a component of the form (the form's own name for its caption), the property that
// receives the text, and the texts of each language; an empty Japanese list marks a row the Japanese run
// leaves alone (only the navigator has Japanese rows).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "toolkit/translate.h"

namespace vuvo {

// One text, or the items or columns of a list, in order; unused places are empty.
struct TranslationTexts {
    std::u16string_view items[3];

    int Count() const {
        int n = 0;
        while (n < 3 && !items[n].empty()) ++n;
        return n;
    }
};

enum TranslationRowFlag : uint8_t {
    kRowFromAAStr = 1,           // the text comes from AAStr, which gives exactly the row's texts
    kRowAfterNextInChinese = 2,  // the Chinese branch writes the next row first, then this one
};

struct TranslationRow {
    std::u16string_view component;
    TextProperty property;
    uint8_t flags;
    TranslationTexts japanese;
    TranslationTexts english;
    TranslationTexts chinese;
};

struct TranslatorTable {
    const char* name;         // the translator's function name
    std::u16string_view form;  // the global form object it writes
    std::span<const TranslationRow> rows;
};

inline constexpr int kTranslatorCount = 73;
// The first entries of kTranslatorTables: the main menu and the 62 dialogs, in the order PimolaMenuTranslate
// runs them. The ten tool windows' translators follow.
inline constexpr int kMenuTranslatorCount = 63;
extern const TranslatorTable kTranslatorTables[kTranslatorCount];

// Null for an unknown name.
const TranslatorTable* FindTranslatorTable(std::string_view name);

}  // namespace vuvo
