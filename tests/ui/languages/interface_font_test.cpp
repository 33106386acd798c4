// Every character the tables and translators show in Japanese or Chinese has a glyph in the face the
// interface uses for that language.
#include "ui/languages/interface_font.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/engine_strings.h"
#include "ui/languages/message_table_data.h"
#include "ui/languages/own_texts.h"
#include "ui/languages/translator_rows.h"

namespace vuvo {
namespace {

// Turns UTF-16 texts into the set of code points a face must cover. Each character is kept once
// and in ascending order, so a list of missing ones made from this set is sorted and free of
// repeats.
std::set<char32_t> CodePointsOf(const std::vector<std::u16string_view>& texts) {
    std::set<char32_t> out;
    for (std::u16string_view text : texts) {
        for (size_t i = 0; i < text.size(); ++i) {
            char32_t c = text[i];
            // The check on i + 1 comes before the read of the next unit, so a high surrogate that
            // ends a text is not followed past the view; it goes into the set as it stands.
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
                // A surrogate pair becomes one code point: D842 DFB7 gives 0x10000 + (0x42 << 10)
                // + 0x3B7 = 0x20BB7. The extra step of i keeps the low half from being counted as
                // a character of its own.
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            }
            if (c >= 0x20) out.insert(c);  // line breaks need no glyph
        }
    }
    return out;
}

// The texts shown in a language: the tables' column, the program's own texts and what the translators write.
std::vector<std::u16string_view> TextsShownIn(int language) {
    // The views only point at the tables' texts, so an entry added here must not come from a
    // temporary string.
    std::vector<std::u16string_view> texts;
    for (const MessageTable* table : kMessageTables) {
        for (const MessageEntry& e : table->entries) texts.push_back(e.text[language]);
    }
    for (const MessageEntry& e : kOwnStr.entries) texts.push_back(e.text[language]);
    for (const TranslatorTable& table : kTranslatorTables) {
        for (const TranslationRow& row : table.rows) {
            // Any value but Japanese takes the Chinese column, so English must not be passed in:
            // it would mix English messages with Chinese translator texts.
            const TranslationTexts& t = language == kLanguageJapanese ? row.japanese : row.chinese;
            for (int i = 0; i < t.Count(); ++i) texts.push_back(t.items[i]);
        }
    }
    return texts;
}

// The characters as UTF-8 for the failure message.
std::string Describe(const std::vector<char32_t>& missing) {
    std::string out;
    for (char32_t c : missing) {
        // The limits are the last values that fit one, two and three bytes. U+6D88 takes the
        // three-byte branch: 0xE0 | 6, 0x80 | 0x36 and 0x80 | 0x08 give E6 B6 88.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST(InterfaceFont, FacesHaveEveryCharacterOfTheirLanguage) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    // These are column numbers of the message entries, 0 for Japanese and 2 for Chinese.
    for (int language : {0, 2}) {
        const InterfaceFont font = InterfaceFontOf(language);
        ASSERT_FALSE(font.file.empty()) << FontLanguageOf(language);
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(library, font.file.c_str(), 0, &face), 0) << font.file;
        std::vector<char32_t> missing;
        for (char32_t c : CodePointsOf(TextsShownIn(language))) {
            // FreeType answers index 0 for a character the face has no glyph for. All gaps are
            // gathered first, so one failure lists them together.
            if (FT_Get_Char_Index(face, c) == 0) missing.push_back(c);
        }
        EXPECT_TRUE(missing.empty()) << FontLanguageOf(language) << ": " << font.family << " lacks "
                                     << missing.size() << " characters: " << Describe(missing);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

}  // namespace
}  // namespace vuvo
