// Face names to font files and the family list, through fontconfig.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/text_internal.h"

namespace vuvo::text_internal {
namespace {

// Held through the whole of FontconfigFamilies and FontconfigMatch, so their fontconfig calls
// never overlap each other.
std::mutex gFcMutex;

// fontconfig keeps its configuration until FcFini; releasing it at exit keeps leak checkers quiet. Every
// pattern this file makes is destroyed before its call returns, so nothing is left to use it.
bool InitFc() {
    // The static initialiser runs once, so a failed start is remembered and not tried again, and
    // FcFini is registered only once.
    static const bool ok = [] {
        if (FcInit() != FcTrue) return false;
        std::atexit(FcFini);
        return true;
    }();
    return ok;
}

// The name is compared exactly, including case and full-width letters, after a leading @ has been
// removed.
struct Alias {
    const char16_t* name;
    const char* family;  // the installed family to try first; a Japanese sans follows every one
};

// The Windows faces documents and the program itself name.
constexpr Alias kAliases[] = {
    {u"MS UI Gothic", "IPAPGothic"},   {u"ＭＳ Ｐゴシック", "IPAPGothic"}, {u"MS PGothic", "IPAPGothic"},
    {u"ＭＳ ゴシック", "IPAGothic"},    {u"MS Gothic", "IPAGothic"},      {u"メイリオ", "IPAPGothic"},
    {u"Meiryo", "IPAPGothic"},         {u"Meiryo UI", "IPAPGothic"},     {u"游ゴシック", "IPAPGothic"},
    {u"Yu Gothic", "IPAPGothic"},      {u"Yu Gothic UI", "IPAPGothic"},  {u"ＭＳ 明朝", "IPAMincho"},
    {u"MS Mincho", "IPAMincho"},       {u"ＭＳ Ｐ明朝", "IPAPMincho"},   {u"MS PMincho", "IPAPMincho"},
    {u"Tahoma", "sans-serif"},         {u"Arial", "sans-serif"},         {u"Verdana", "sans-serif"},
    {u"Segoe UI", "sans-serif"},       {u"MS Sans Serif", "sans-serif"}, {u"Microsoft Sans Serif", "sans-serif"},
};

// True for an empty string as well, which is why FontconfigMatch tests for an empty name
// separately.
bool IsAscii(const std::u16string& s) {
    return std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x80; });
}

void AddFamily(FcPattern* p, const std::string& family) {
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
}

// Copies the first value, because the pattern owns the string and it is gone once the pattern is
// destroyed. A missing value gives an empty string.
std::string PatternString(FcPattern* p, const char* object) {
    FcChar8* v = nullptr;
    if (FcPatternGetString(p, object, 0, &v) != FcResultMatch || !v) return {};
    return reinterpret_cast<const char*>(v);
}

}  // namespace

// Joins surrogate pairs before encoding; a surrogate without its partner becomes U+FFFD. For
// example D83D DE00 joins to U+1F600 and is written as F0 9F 98 80.
std::string ToUtf8(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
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

// Malformed input never stops the conversion: a bad sequence yields one U+FFFD and decoding
// resumes at the very next byte. A text ending in the cut-off sequence E3 81 therefore gives two
// of them.
std::u16string FromUtf8(const std::string& s) {
    std::u16string out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The number of continuation bytes the lead byte announces, or -1 for a byte that cannot
        // start a sequence.
        int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = n == 0 ? b : n == 1 ? (b & 0x1F) : n == 2 ? (b & 0x0F) : (b & 0x07);
        // The last continuation byte, at i + n, must lie inside the string; this check comes first
        // so that the loop below never reads past the end.
        bool ok = n >= 0 && i + static_cast<size_t>(n) < s.size();
        for (int k = 1; ok && k <= n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (t & 0x3F);
        }
        if (!ok || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        // Code points past the 16-bit range are split into a pair: U+1F600 less 0x10000 is 0xF600,
        // which gives D83D and DE00.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

std::vector<FontFamilyInfo> FontconfigFamilies() {
    std::lock_guard lock(gFcMutex);
    std::vector<FontFamilyInfo> japanese;
    std::vector<FontFamilyInfo> others;
    if (!InitFc()) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_LANG, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    std::set<std::u16string> seen;
    const FcChar8* ja = reinterpret_cast<const FcChar8*>("ja");
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* font = set->fonts[i];
            FcLangSet* langs = nullptr;
            // Only an exact match for "ja" in the font's language set counts. The set belongs to
            // the pattern and is not freed here.
            const bool isJa = FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch && langs &&
                              FcLangSetHasLang(langs, ja) == FcLangEqual;
            FcChar8* name = nullptr;
            // A font may carry several family names, so the index runs until fontconfig reports no
            // further match, and each name is listed separately.
            for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &name) == FcResultMatch; ++k) {
                std::u16string family = FromUtf8(reinterpret_cast<const char*>(name));
                // Many files share a family; the first one seen decides whether the name is filed
                // as Japanese, and later ones are skipped.
                if (family.empty() || !seen.insert(family).second) continue;
                (isJa ? japanese : others).push_back({family, isJa});
            }
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // Orders by UTF-16 code unit, not by the rules of a language, so the result does not depend on
    // the locale.
    auto byName = [](const FontFamilyInfo& a, const FontFamilyInfo& b) { return a.name < b.name; };
    std::sort(japanese.begin(), japanese.end(), byName);
    std::sort(others.begin(), others.end(), byName);
    japanese.insert(japanese.end(), others.begin(), others.end());
    return japanese;
}

// Builds a list of families in falling preference and lets fontconfig pick the nearest installed
// font. "MS Mincho" asks for itself, then IPAMincho, IPAPGothic, IPAGothic and sans-serif, with
// Japanese as the language; "Arial" asks for itself and then sans-serif.
FontFileRef FontconfigMatch(const std::u16string& face) {
    std::lock_guard lock(gFcMutex);
    if (!InitFc()) return {};
    std::u16string name = face;
    if (!name.empty() && name[0] == u'@') name.erase(0, 1);  // Windows' vertical variant of a face
    FcPattern* p = FcPatternCreate();
    // An empty name means the default face, which should cover Japanese; a name with non-ASCII
    // characters is treated the same way.
    bool japanese = name.empty() || !IsAscii(name);
    if (!name.empty()) AddFamily(p, ToUtf8(name));
    for (const Alias& a : kAliases) {
        if (name == a.name) {
            AddFamily(p, a.family);
            if (std::string(a.family) != "sans-serif") japanese = true;
        }
    }
    if (japanese) {
        AddFamily(p, "IPAPGothic");
        AddFamily(p, "IPAGothic");
        FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    }
    // Added last so that it only serves when the families before it find nothing better.
    AddFamily(p, "sans-serif");
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    // fontconfig expects the configuration's rules and then its defaults to be applied to a
    // pattern before FcFontMatch is called.
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, p, &result);
    FontFileRef ref;
    // Without a match the reference goes back as constructed. With one, the strings are copied out
    // before the pattern is destroyed, and the family is that of the font found, which may differ
    // from the one asked for.
    if (match) {
        ref.file = PatternString(match, FC_FILE);
        int index = 0;
        // The index picks one face in a file that holds several, such as a TrueType collection.
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) ref.index = index;
        ref.family = FromUtf8(PatternString(match, FC_FAMILY));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(p);
    return ref;
}

}  // namespace vuvo::text_internal
