/*
 * Checks how the interface language is chosen, from locale name to language identifier to one of
 * three language numbers: 0 Japanese, 1 English, 2 Chinese. The first tests take each step alone,
 * and ChooseLanguage is then run on the whole path from the environment to the engine's SLocale
 * value. The environment and that value are shared by the whole process, so LocaleEnvironment
 * restores the former after each case and the LanguageTest fixture resets the latter after each
 * test.
 */
#include "ui/languages/language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/text/engine_strings.h"
#include "tests/ui/languages/language_fixture.h"

namespace vuvo {
namespace {

TEST(LanguageChoice, LocaleNamesGiveLanguageIdentifiers) {
    struct Case {
        const char* locale;
        uint16_t id;
    };
    // Only a whole language part counts: "jav_ID" and "zhx" begin like Japanese and Chinese but
    // fall to English (1033), as do the empty name and languages without a translation. Territory,
    // encoding and modifier are passed over, so "zh_TW" gives the same 2052 as "zh_CN.UTF-8".
    const Case cases[] = {
        {"zh_CN.UTF-8", 2052}, {"zh_TW", 2052},       {"zh", 2052},     {"ja_JP.UTF-8", 1041},
        {"ja", 1041},          {"ja_JP@euro", 1041},   {"en_US.UTF-8", 1033}, {"C", 1033},
        {"POSIX", 1033},       {"jav_ID", 1033},       {"zhx", 1033},    {"", 1033},
        {"de_DE.UTF-8", 1033},
    };
    for (const Case& c : cases) EXPECT_EQ(LangIdOfLocale(c.locale), c.id) << c.locale;
}

// Sets or clears the three locale variables for one test and restores them after it.
class LocaleEnvironment {
public:
    // A null argument unsets its variable while "" sets it to the empty text, two states the tests
    // tell apart. All three old values are saved before any is changed.
    LocaleEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
        for (int i = 0; i < 3; ++i) {
            const char* old = std::getenv(kNames[i]);
            // The value is copied into a string because the pointer from getenv may no longer hold
            // after setenv or unsetenv. An empty optional remembers that the variable was not set
            // at all.
            saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        Set(0, lcAll);
        Set(1, lcMessages);
        Set(2, lang);
    }
    ~LocaleEnvironment() {
        for (int i = 0; i < 3; ++i) Set(i, saved_[i] ? saved_[i]->c_str() : nullptr);
    }

private:
    static void Set(int i, const char* value) {
        if (value) {
            setenv(kNames[i], value, 1);
        } else {
            unsetenv(kNames[i]);
        }
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved_[3];
};

TEST(LanguageChoice, TheFirstNonEmptyLocaleVariableDecides) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        uint16_t id;
    };
    // An empty variable is skipped like an unset one, but "C" counts as a choice: the last row
    // gives English although LC_MESSAGES asks for Japanese.
    const Case cases[] = {
        {"zh_CN.UTF-8", "ja_JP.UTF-8", "en_US.UTF-8", 2052},
        {"", "ja_JP.UTF-8", "zh_CN.UTF-8", 1041},
        {nullptr, nullptr, "zh_CN.UTF-8", 2052},
        {"", "", "ja_JP.UTF-8", 1041},
        {nullptr, nullptr, nullptr, 1033},
        {"C", "ja_JP.UTF-8", nullptr, 1033},
    };
    for (const Case& c : cases) {
        // Lives for one round of the loop, so each case starts from the original environment.
        LocaleEnvironment env(c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ(GetUserDefaultLangID(), c.id)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(LanguageChoice, SettingAndIdentifierGiveTheLanguage) {
    struct Case {
        int langIndex;
        uint16_t userLangId;
        int language;
    };
    // Setting 0 follows the identifier: 1028, 2052, 3076 and 4100 share the low ten bits 0x004 and
    // all give Chinese, 1041 gives Japanese and the others English. Settings 1, 2 and 3 fix
    // Japanese, English and Chinese whatever the identifier, and a setting outside 0 .. 3 gives
    // Japanese.
    const Case cases[] = {
        {0, 1028, 2}, {0, 2052, 2}, {0, 3076, 2}, {0, 4100, 2}, {0, 1041, 0}, {0, 1033, 1},
        {0, 1031, 1}, {0, 0, 1},    {1, 1033, 0}, {1, 2052, 0}, {2, 1041, 1}, {2, 2052, 1},
        {3, 1041, 2}, {3, 1033, 2}, {7, 1033, 0}, {4, 2052, 0}, {-1, 1033, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageOfSetting(c.langIndex, c.userLangId), c.language)
            << "LangIndex " << c.langIndex << " identifier " << c.userLangId;
    }
}

using ChooseLanguageTest = LanguageTest;

// SetSLocale is called only for English and Chinese: a planted value survives a Japanese choice.
TEST_F(ChooseLanguageTest, CallsSetSLocaleOnlyForEnglishAndChinese) {
    // Lies outside the language numbers 0 .. 2, so it can't be mistaken for a value ChooseLanguage
    // wrote.
    constexpr int kUntouched = 9;
    struct Case {
        int langIndex;
        const char* lang;
        int expected;
    };
    const Case cases[] = {
        {0, "zh_CN.UTF-8", 2}, {0, "ja_JP.UTF-8", kUntouched}, {0, "en_GB.UTF-8", 1},
        {0, "C", 1},           {1, "en_US.UTF-8", kUntouched}, {2, "ja_JP.UTF-8", 1},
        {3, "ja_JP.UTF-8", 2}, {7, "en_US.UTF-8", kUntouched}, {-3, "zh_CN.UTF-8", kUntouched},
    };
    for (const Case& c : cases) {
        LocaleEnvironment env(nullptr, nullptr, c.lang);
        // Planted again for each case, since the case before may have left 1 or 2 behind.
        SetSLocale(kUntouched);
        ChooseLanguage(c.langIndex);
        EXPECT_EQ(SLocale(), c.expected) << "LangIndex " << c.langIndex << " LANG " << c.lang;
    }
}

TEST_F(ChooseLanguageTest, AAStrIsChineseOnlyInChinese) {
    // The last entry belongs to language 3, which is no known language: the text is then the
    // English one, not empty as in the message tables.
    const std::u16string expected[] = {u"Anti-aliasing", u"Anti-aliasing", u"消除锯齿", u"Anti-aliasing"};
    for (int language = 0; language < 4; ++language) {
        SetSLocale(language);
        EXPECT_EQ(AAStr(), expected[language]) << language;
    }
}

}  // namespace
}  // namespace vuvo
