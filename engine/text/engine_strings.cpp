/*
 * Looks up a message by key and fills in its parameters. S starts from the Japanese text, puts the
 * current language's text in its place if that is not empty, and passes the result through
 * SReplace. SParam therefore has to be called before S, and its values stay in force for later
 * texts until they are set again.
 */
#include "engine/text/engine_strings.h"

#include <array>
#include <cassert>
#include <thread>

#include "engine/text/engine_string_table.h"

namespace vuvo {

namespace {

int gLanguage = kLanguageJapanese;

// The thread that starts the program is the user-interface thread; static initialisation runs on it.
[[maybe_unused]] const std::thread::id gStringsThread = std::this_thread::get_id();

// The parameters S and SParam share are unguarded, so a call from a worker would race with the windows.
void AssertStringsThread() { assert(std::this_thread::get_id() == gStringsThread); }

// Allocated once and not freed, so the parameters can still be used while other static objects are
// being destroyed at exit.
std::array<std::u16string, 3>& Params() {
    static auto* params = new std::array<std::u16string, 3>();
    return *params;
}

std::u16string Column(TDidudString key, int column) {
    // The key is checked before it indexes the table, so an unknown key gives an empty text.
    if (key < 0 || key >= kEngineStringCount) return {};
    const char16_t* text = kEngineStringTable[key][column];
    return text ? std::u16string(text) : std::u16string();
}

}  // namespace

std::u16string S_JPN(TDidudString key) { return Column(key, 0); }
std::u16string S_EN(TDidudString key) { return Column(key, 1); }
std::u16string S_CH(TDidudString key) { return Column(key, 2); }

std::u16string S(TDidudString key) {
    AssertStringsThread();
    std::u16string s = S_JPN(key);
    if (gLanguage == kLanguageEnglish) {
        std::u16string en = S_EN(key);
        if (!en.empty()) s = std::move(en);
    } else if (gLanguage == kLanguageChinese) {
        std::u16string ch = S_CH(key);
        if (!ch.empty()) s = std::move(ch);
    }
    SReplace(s);
    return s;
}

void SParam(int i, const std::u16string& text) {
    AssertStringsThread();
    if (i >= 0 && i < 3) Params()[i] = text;
}

void SReplace(std::u16string& s) {
    AssertStringsThread();
    static constexpr std::array<std::u16string_view, 3> kMarkers = {u"%0", u"%1", u"%2"};
    for (int i = 0; i < 3; ++i) {
        const size_t at = s.find(kMarkers[i]);
        if (at != std::u16string::npos) s.replace(at, kMarkers[i].size(), Params()[i]);
    }
}

// Takes effect at the next call of S; strings already returned are copies and keep their language.
void SetSLocale(int language) { gLanguage = language; }
int SLocale() { return gLanguage; }

}  // namespace vuvo
