/*
 * Converts between key presses, 16-bit shortcut values and their texts. A shortcut holds the key
 * code in its low byte and the modifiers in the top three bits, so the two parts combine and
 * separate with plain masks. One name table serves both directions: writing looks a code up in it,
 * and reading tries the codes in turn until a name matches, so a new key name needs adding in one
 * place only.
 */
#include "toolkit/keys.h"

#include <string_view>

namespace vuvo {

namespace {

// The fixed name of a virtual-key code; empty when the code has none.
UnicodeString KeyNameOf(uint16_t key) {
    switch (key) {
        case 0x08: return u"BkSp";
        case 0x09: return u"Tab";
        case 0x0D: return u"Enter";
        case 0x1B: return u"Esc";
        case 0x20: return u"Space";
        case 0x21: return u"PgUp";
        case 0x22: return u"PgDn";
        case 0x23: return u"End";
        case 0x24: return u"Home";
        case 0x25: return u"Left";
        case 0x26: return u"Up";
        case 0x27: return u"Right";
        case 0x28: return u"Down";
        case 0x2D: return u"Ins";
        case 0x2E: return u"Del";
        case 0xBA: return u":";
        case 0xBB: return u";";
        case 0xBC: return u",";
        case 0xBD: return u"-";
        case 0xBE: return u".";
        case 0xC0: return u"@";
        case 0xDB: return u"[";
        case 0xDC: return u"\\";
        case 0xDD: return u"]";
        default: break;
    }
    // The codes of the main-row digits and the letters equal their ASCII characters, so the code
    // itself is the name.
    if ((key >= 0x30 && key <= 0x39) || (key >= 0x41 && key <= 0x5A)) return UnicodeString(1, char16_t(key));
    // Keypad digits share the main row's names: 0x65 gives "5", as 0x35 does.
    if (key >= 0x60 && key <= 0x69) return UnicodeString(1, char16_t(u'0' + (key - 0x60)));
    if (key >= 0x70 && key <= 0x87) {
        // Code 0x7B gives n = 12 and so "F12"; below 10 the tens digit is left out.
        const int n = key - 0x70 + 1;
        UnicodeString name = u"F";
        if (n >= 10) name += char16_t(u'0' + n / 10);
        name += char16_t(u'0' + n % 10);
        return name;
    }
    return {};
}

// Folds ASCII letters only, so the comparison does not depend on the locale.
char16_t FoldKeyChar(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

bool SameKeyText(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldKeyChar(a[i]) != FoldKeyChar(b[i])) return false;
    }
    return true;
}

// Shortens the caller's view only on a match; a failed try leaves it whole for the next prefix.
bool StripPrefix(std::u16string_view& text, std::u16string_view prefix) {
    if (text.size() < prefix.size() || !SameKeyText(text.substr(0, prefix.size()), prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

}  // namespace

TShortCut ShortCutOf(uint16_t key, TShiftState shift) {
    // The mask keeps a larger key value from setting modifier bits.
    TShortCut value = key & 0xFF;
    if (shift.Contains(ssShift)) value |= scShift;
    if (shift.Contains(ssCtrl)) value |= scCtrl;
    if (shift.Contains(ssAlt)) value |= scAlt;
    return value;
}

TShortCut TextToShortCut(const UnicodeString& text) {
    std::u16string_view rest(text);
    TShortCut modifiers = 0;
    // Takes one modifier per round until none matches: "shift+^f5" collects 0x6000 and leaves
    // "f5", which is code 0x74, so the result is 0x6074. A repeated modifier changes nothing.
    for (;;) {
        if (StripPrefix(rest, u"Shift+")) {
            modifiers |= scShift;
        } else if (StripPrefix(rest, u"^") || StripPrefix(rest, u"Ctrl+")) {
            modifiers |= scCtrl;
        } else if (StripPrefix(rest, u"Alt+")) {
            modifiers |= scAlt;
        } else {
            break;
        }
    }
    // Modifiers alone, such as "Ctrl+", make no shortcut.
    if (rest.empty()) return 0;
    // The first code with the name wins: a digit is the main-row key, which comes before the keypad's.
    for (uint16_t key = 0x08; key <= 0xFF; ++key) {
        const UnicodeString name = KeyNameOf(key);
        if (!name.empty() && SameKeyText(name, rest)) return static_cast<TShortCut>(key | modifiers);
    }
    return 0;
}

UnicodeString ShortCutToText(TShortCut shortCut) {
    const UnicodeString name = KeyNameOf(shortCut & 0xFF);
    if (name.empty()) return {};
    // Lengths spelled out: GCC 12 warns falsely (stringop-overread) on appended literals in a unity batch.
    UnicodeString text;
    // The order is fixed whatever order was read: 0x6074 becomes "Shift+Ctrl+F5".
    if (shortCut & scShift) text.append(u"Shift+", 6);
    if (shortCut & scCtrl) text.append(u"Ctrl+", 5);
    if (shortCut & scAlt) text.append(u"Alt+", 4);
    return text + name;
}

}  // namespace vuvo
