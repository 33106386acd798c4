/*
 * Resolves the LangIndex setting to a language index and sets the engine's locale from it. Auto
 * first turns the environment's locale name into a language identifier; explicit settings skip the
 * environment. AAStr reads the locale at the time of the call, so it follows whatever was set by
 * then.
 */
#include "ui/languages/language.h"

#include <cstdlib>

#include "engine/text/engine_strings.h"

namespace vuvo {
namespace {

std::string_view LocaleLanguagePart(std::string_view locale) {
    // Without a separator find_first_of gives npos and the whole name stays: "C" gives "C",
    // "zh_TW.UTF-8" gives "zh".
    return locale.substr(0, locale.find_first_of("_.@"));
}

}  // namespace

uint16_t LangIdOfLocale(std::string_view locale) {
    const std::string_view language = LocaleLanguagePart(locale);
    if (language == "zh") return kLangIdChineseSimplified;
    if (language == "ja") return kLangIdJapanese;
    return kLangIdEnglish;
}

uint16_t GetUserDefaultLangID() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset, so the next one is tried.
        if (value && *value) return LangIdOfLocale(value);
    }
    return kLangIdEnglish;
}

int LanguageOfSetting(int langIndex, uint16_t userLangId) {
    switch (langIndex) {
    case kLangIndexAuto:
        switch (userLangId) {
        case 1028:  // Chinese of Taiwan, the People's Republic, Hong Kong and Singapore
        case 2052:
        case 3076:
        case 4100:
            return kLanguageChinese;
        case kLangIdJapanese:
            return kLanguageJapanese;
        default:
            return kLanguageEnglish;
        }
    case kLangIndexEnglish:
        return kLanguageEnglish;
    case kLangIndexChinese:
        return kLanguageChinese;
    default:
        return kLanguageJapanese;
    }
}

void ChooseLanguage(int langIndex) {
    // The identifier matters for Auto alone; with another setting LanguageOfSetting does not read
    // it.
    const uint16_t userLangId = langIndex == kLangIndexAuto ? GetUserDefaultLangID() : kLangIdJapanese;
    const int language = LanguageOfSetting(langIndex, userLangId);
    if (language != kLanguageJapanese) SetSLocale(language);
}

std::u16string AAStr() { return SLocale() == kLanguageChinese ? u"消除锯齿" : u"Anti-aliasing"; }

}  // namespace vuvo
