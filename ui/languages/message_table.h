// The message tables' common form: each window that composes texts at run time looks them up by a constant
// index in its own table, in the interface language of the moment (SLocale: 0 Japanese, 1 English,
// 2 simplified Chinese). There is no fallback between languages; an index without an entry, and any other
// language value, give the empty text.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vuvo {

struct MessageEntry {
    int index;
    std::u16string_view text[3];  // Japanese, English, Chinese
    bool anyLanguage;             // one text for every language value, also outside 0 .. 2
};

struct MessageTable {
    const char* name;
    std::span<const MessageEntry> entries;  // ascending indices
};

// The entry's text in the current language; empty when the table has no such entry.
std::u16string LookupText(const MessageTable& table, int index);

// A text with the engine's message parameters put in for the first "%0", "%1" and "%2": the step the NStr
// wrappers of the layer window and of the pattern name dialog add to their tables.
std::u16string ReplacedText(std::u16string text);

}  // namespace vuvo
