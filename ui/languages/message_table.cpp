/*
 * Finds a message by binary search over ascending indices and picks its text by language; a
 * separate step fills in parameters.
 */
#include "ui/languages/message_table.h"

#include <algorithm>

#include "engine/text/engine_strings.h"

namespace vuvo {

std::u16string LookupText(const MessageTable& table, int index) {
    auto it = std::lower_bound(table.entries.begin(), table.entries.end(), index,
                               [](const MessageEntry& e, int i) { return e.index < i; });
    // lower_bound may stop at the next higher index: 7, asked of a table with 6 and 12, lands on
    // 12.
    if (it == table.entries.end() || it->index != index) return {};
    if (it->anyLanguage) return std::u16string(it->text[0]);
    const int language = SLocale();
    if (language < 0 || language > 2) return {};
    return std::u16string(it->text[language]);
}

std::u16string ReplacedText(std::u16string text) {
    SReplace(text);
    return text;
}

}  // namespace vuvo
