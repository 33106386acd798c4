// The engine's messages: texts that the engine, the tools and the windows show and that belong to no one
// window, in Japanese, English and simplified Chinese. S(key) answers the text in the current language with
// the markers "%0", "%1" and "%2" replaced (the first occurrence of each) by the parameters set last with
// SParam. The language and the parameters are process-wide and used from the main thread only (S, SParam and
// SReplace assert it in builds with assertions).
#pragma once

#include <cstdint>
#include <string>

namespace vuvo {

using TDidudString = int32_t;

inline constexpr int kEngineStringCount = 118;

enum TEngineLanguage : int32_t {
    kLanguageJapanese = 0,
    kLanguageEnglish = 1,
    kLanguageChinese = 2,
};

// Keys the engine itself uses.
enum : TDidudString {
    kStrCopyOf = 4,       // "Copy of %0"
    kStrCopyOfMark = 5,   // "Copy of"
    kStrLayer = 28,
    kStrFolder = 29,
    kStrRemaining = 96,   // "Remaining %0 seconds"
    kStrElapsed = 97,     // "%0 seconds elapsed"
    kStrModeFirst = 98,   // the blend modes, in the order of their codes
};

std::u16string S(TDidudString key);
// Parameter i of 0 .. 2; other i are ignored.
void SParam(int i, const std::u16string& text);
// Replaces the first "%0", then the first "%1", then the first "%2".
void SReplace(std::u16string& s);
void SetSLocale(int language);
int SLocale();

// The three tables; empty outside 0 .. 117.
std::u16string S_JPN(TDidudString key);
std::u16string S_EN(TDidudString key);
std::u16string S_CH(TDidudString key);

}  // namespace vuvo
