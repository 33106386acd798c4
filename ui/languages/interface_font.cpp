/*
 * Asks fontconfig for a sans-serif face suited to a language index, which first becomes a language
 * tag in the search pattern; if a step fails before the match, family and file stay empty.
 */
#include "ui/languages/interface_font.h"

#include <fontconfig/fontconfig.h>

#include "engine/text/engine_strings.h"

namespace vuvo {
namespace {

std::string FontPatternString(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) return {};
    // The string belongs to the pattern, so it is copied before the caller destroys that pattern.
    return reinterpret_cast<const char*>(value);
}

}  // namespace

const char* FontLanguageOf(int language) {
    switch (language) {
    case kLanguageEnglish:
        return "en";
    case kLanguageChinese:
        return "zh-cn";
    default:
        return "ja";
    }
}

InterfaceFont InterfaceFontOf(int language) {
    InterfaceFont font;
    if (FcInit() != FcTrue) return font;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!pattern) return font;
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(FontLanguageOf(language)));
    // Both substitutions come before FcFontMatch; without them the configured aliases and the
    // defaults would not shape the match.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        font.family = FontPatternString(match, FC_FAMILY);
        font.file = FontPatternString(match, FC_FILE);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return font;
}

}  // namespace vuvo
