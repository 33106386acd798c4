/*
 * Checks the text tables in Japanese, English and Chinese and the filling of their markers %0, %1
 * and %2. S picks the table of the language set by SetSLocale and puts in the values stored by
 * SParam. Both settings live outside the fixture, so what one call sets acts on later lookups.
 */
#include <gtest/gtest.h>

#include "engine/text/engine_strings.h"
#include "stack_builder.h"

namespace vuvo {
namespace {

using test::ScopedLanguage;

class EngineStringsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The parameter slots keep their values between calls, so they are written again here to
        // stop one test's words from showing up in another's texts.
        for (int i = 0; i < 3; ++i) SParam(i, u"");
    }
    ScopedLanguage japanese{kLanguageJapanese};
};

TEST_F(EngineStringsTest, EveryKeyHasTextInEveryLanguage) {
    for (int key = 0; key < kEngineStringCount; ++key) {
        EXPECT_FALSE(S_JPN(key).empty()) << key;
        EXPECT_FALSE(S_EN(key).empty()) << key;
        EXPECT_FALSE(S_CH(key).empty()) << key;
        // Translations carry the same markers as the English text.
        for (std::u16string_view marker : {u"%0", u"%1", u"%2"}) {
            const bool inEnglish = S_EN(key).find(marker) != std::u16string::npos;
            EXPECT_EQ(S_JPN(key).find(marker) != std::u16string::npos, inEnglish) << key;
            EXPECT_EQ(S_CH(key).find(marker) != std::u16string::npos, inEnglish) << key;
        }
    }
    // Keys below 0 or from kEngineStringCount on give an empty text instead of reading outside the
    // tables.
    for (int key : {-1, kEngineStringCount, 200}) {
        EXPECT_TRUE(S_JPN(key).empty());
        EXPECT_TRUE(S(key).empty());
    }
}

TEST_F(EngineStringsTest, TextsInTheThreeLanguages) {
    SParam(0, u"Ink");
    // Parameter 0 is set once and serves the whole loop. The marker may stand anywhere in a text:
    // key 4 starts with the value in Japanese and ends with it in English.
    const struct {
        int language;
        TDidudString key;
        std::u16string text;
    } cases[] = {
        {kLanguageJapanese, 4, u"Inkのコピー"}, {kLanguageEnglish, 4, u"Copy of Ink"}, {kLanguageChinese, 4, u"Ink 副本"},
        {kLanguageJapanese, 96, u"残り Ink 秒"}, {kLanguageEnglish, 97, u"Ink seconds elapsed"},
        {kLanguageChinese, 97, u"经过 Ink 秒"}, {kLanguageJapanese, 100, u"乗算"}, {kLanguageChinese, 101, u"线性减淡/发光"},
        {kLanguageEnglish, 117, u"Stencil"}, {kLanguageChinese, 117, u"反向蒙版"}, {kLanguageEnglish, 28, u"Layer"},
        {kLanguageChinese, 29, u"文件夹"}, {kLanguageEnglish, 34, u"Draw Selection Outline "},
        // The Chinese table names six blend modes with their English words.
        {kLanguageChinese, 109, u"加深"}, {kLanguageChinese, 110, u"Soft Light"}, {kLanguageChinese, 111, u"Hard Light"},
        {kLanguageChinese, 112, u"Hue"}, {kLanguageChinese, 113, u"Saturation"}, {kLanguageChinese, 114, u"Color"},
        {kLanguageChinese, 115, u"Luminosity"},
        // The labels of the snap presets in the Snap menu, by kind.
        {kLanguageJapanese, 83, u"平行線"}, {kLanguageJapanese, 86, u"放射状"}, {kLanguageJapanese, 87, u"同心円"},
        {kLanguageJapanese, 88, u"曲線"}, {kLanguageJapanese, 89, u"消失点"}, {kLanguageEnglish, 86, u"Radial"},
        // A language the tables do not have reads Japanese.
        {7, 28, u"レイヤー"},
    };
    for (const auto& c : cases) {
        SetSLocale(c.language);
        EXPECT_EQ(S(c.key), c.text) << c.language << " " << c.key;
    }
}

TEST_F(EngineStringsTest, ParametersPersistAndReplaceOnlyTheFirstMarker) {
    SetSLocale(kLanguageEnglish);
    SParam(0, u"A");
    EXPECT_EQ(S(4), u"Copy of A");
    EXPECT_EQ(S(96), u"Remaining A seconds");  // not set again: the last value stays
    SParam(3, u"ignored");
    SParam(-1, u"ignored");
    EXPECT_EQ(S(96), u"Remaining A seconds");

    SParam(1, u"B");
    SParam(2, u"C");
    // SReplace works in place and fills one occurrence of each marker, whatever their order, so
    // the second %0 stays in the text.
    std::u16string text = u"%0 and %0, %2 then %1";
    SReplace(text);
    EXPECT_EQ(text, u"A and %0, C then B");
}

TEST_F(EngineStringsTest, BlendModeNamesFollowTheModeCodes) {
    SetSLocale(kLanguageEnglish);
    // Mode names lie in one run of keys, so a mode code is added straight to kStrModeFirst; a
    // string inserted into that run would shift the names after it.
    EXPECT_EQ(S(kStrModeFirst + 0), u"Through");
    EXPECT_EQ(S(kStrModeFirst + 4), u"Invert");
    EXPECT_EQ(S(kStrModeFirst + 17), u"Luminosity");
}

}  // namespace
}  // namespace vuvo
