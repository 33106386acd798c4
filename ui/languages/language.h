// The interface language of a run: Japanese, English or simplified Chinese, chosen once while the main window
// is created, from the configuration's LangIndex or, for Auto, from the user's locale. A change made in the
// Help menu is stored in LangIndex and takes effect at the next start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vuvo {

// The values of LangIndex, section "MainWindow" of the main configuration.
enum TLangIndex : int {
    kLangIndexAuto = 0,
    kLangIndexJapanese = 1,
    kLangIndexEnglish = 2,
    kLangIndexChinese = 3,
};

// Language identifiers the locale maps to.
inline constexpr uint16_t kLangIdEnglish = 1033;
inline constexpr uint16_t kLangIdJapanese = 1041;
inline constexpr uint16_t kLangIdChineseSimplified = 2052;

// A locale name ("zh_CN.UTF-8", "ja_JP", "C") as a language identifier: zh gives 2052, ja 1041, anything
// else 1033.
uint16_t LangIdOfLocale(std::string_view locale);
// The user's language identifier: the first non-empty of LC_ALL, LC_MESSAGES and LANG, through LangIdOfLocale.
uint16_t GetUserDefaultLangID();

// The language index (0 Japanese, 1 English, 2 Chinese) a LangIndex setting gives; userLangId serves Auto.
// Any LangIndex outside 0 .. 3 gives Japanese.
int LanguageOfSetting(int langIndex, uint16_t userLangId);

// Maps the setting (Auto through GetUserDefaultLangID) and calls SetSLocale when the result is English or
// Chinese; Japanese, the language at start, needs no call. The main window calls it once, at the end of its
// creation, before any other form exists.
void ChooseLanguage(int langIndex);

// The anti-aliasing label several translators write: "消除锯齿" in Chinese, "Anti-aliasing" otherwise.
std::u16string AAStr();

}  // namespace vuvo
