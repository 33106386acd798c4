// Build-time generator of textcodec's code tables and detection weight tables.
//
// Usage: make_code_tables <output.cpp>
//
// Every character is decoded through the C library's iconv converters ("CP932", and "EUC-JP" for the
// JIS X 0212 plane after 0x8F); everything else follows from the rules below. The inverse tables are built by
// those rules, never taken from an iconv encoder (glibc's CP932 encoder prefers other codes at several
// hundred points). The program checks every entry count and a set of known values and fails, writing
// nothing, when one differs, so a C library with a different mapping stops the build instead of changing
// the conversions.
//
// Rules:
// - cp932_unicode: every double-byte code with lead 0x81..0x9F or 0xE0..0xFC that iconv decodes, without
//   the user-defined area 0xF040..0xF9FC, and the single bytes 0xA1..0xDF.
// - unicode_cp932: the inverse, the smallest code winning where several decode to one character (so
//   JIS X 0208 before NEC row 13 before the NEC-selected IBM extensions before the IBM extensions), plus
//   seven one-way entries for characters whose code decodes to a look-alike.
// - euc2_unicode: row r, cell c of EUC-JP maps to what cp932_unicode gives for the Shift_JIS form of the same
//   row and cell (rows 1 to 94), without ten duplicates of row-2 characters; 0x8EA1..0x8EDF are the
//   half-width katakana.
// - euc3_unicode: JIS X 0212 as decoded by iconv, except row 2 cell 23 (0xA2B7), which is U+007E TILDE.
// - unicode_euc: the inverse of both, a two-byte code winning over a three-byte one, the smallest first.
// - sjis_euc / euc_sjis: each IBM extension code to the two-byte EUC-JP code of its character, and back.
//
// The detection weights are described at MakeScores.
#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Table = std::map<uint32_t, int32_t>;

bool g_failed = false;

void Fail(const char* what, long expected, long actual) {
    std::fprintf(stderr, "make_code_tables: %s: expected 0x%lX, got 0x%lX\n", what, expected, actual);
    g_failed = true;
}

void Expect(const char* what, long expected, long actual) {
    if (expected != actual) Fail(what, expected, actual);
}

int32_t At(const Table& t, uint32_t key) {
    auto it = t.find(key);
    return it == t.end() ? 0 : it->second;
}

// Decodes one character through iconv; 0 when iconv rejects the bytes.
class Decoder {
public:
    explicit Decoder(const char* encoding) : cd_(iconv_open("UTF-32LE", encoding)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            std::fprintf(stderr, "make_code_tables: iconv has no converter for %s\n", encoding);
            g_failed = true;
        }
    }
    ~Decoder() {
        if (ok()) iconv_close(cd_);
    }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    int32_t Decode(std::vector<uint8_t> bytes) {
        if (!ok()) return 0;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = reinterpret_cast<char*>(bytes.data());
        size_t in_left = bytes.size();
        uint8_t out[16];
        char* out_ptr = reinterpret_cast<char*>(out);
        size_t out_left = sizeof out;
        if (iconv(cd_, &in, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) || in_left != 0) return 0;
        if (sizeof out - out_left != 4) return 0;  // not exactly one character
        uint32_t u = out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24;
        if (u == 0 || u > 0xFFFF) {
            Fail("decoded character outside the Basic Multilingual Plane", 0, static_cast<long>(u));
            return 0;
        }
        return static_cast<int32_t>(u);
    }

private:
    iconv_t cd_;
};

bool IsSjisLead(uint32_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsPrivateUse(uint32_t u) { return u >= 0xE000 && u <= 0xF8FF; }

// Shift_JIS code of JIS X 0208 row r, cell c (1-based; rows above 94 give the CP932 extension leads).
uint32_t SjisOf(uint32_t r, uint32_t c) {
    uint32_t lead = (r + 1) / 2 + (r <= 62 ? 0x80 : 0xC0);
    uint32_t trail = (r & 1) ? c + (c <= 63 ? 0x3F : 0x40) : c + 0x9E;
    return lead << 8 | trail;
}
uint32_t EucOf(uint32_t r, uint32_t c) { return (0xA0 + r) << 8 | (0xA0 + c); }

struct CodeTables {
    Table cp932_unicode, unicode_cp932, euc2_unicode, euc3_unicode, unicode_euc, sjis_euc, euc_sjis;
};

void MakeCp932(CodeTables& t) {
    Decoder cp932("CP932");
    for (uint32_t b = 0xA1; b <= 0xDF; ++b) t.cp932_unicode[b] = cp932.Decode({static_cast<uint8_t>(b)});
    for (uint32_t lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsSjisLead(lead) || (lead >= 0xF0 && lead <= 0xF9)) continue;  // user-defined area
        for (uint32_t trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            int32_t u = cp932.Decode({static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)});
            if (u == 0) continue;
            if (IsPrivateUse(static_cast<uint32_t>(u))) Fail("private-use character outside the user area", 0, u);
            t.cp932_unicode[lead << 8 | trail] = u;
        }
    }
    Expect("cp932_unicode_table entries", 7787, static_cast<long>(t.cp932_unicode.size()));

    for (const auto& [code, u] : t.cp932_unicode) t.unicode_cp932.emplace(u, code);  // keys ascend: smallest wins
    // Characters whose CP932 code decodes to a look-alike, so that text from other mappings still converts.
    const uint32_t one_way[7][2] = {{0x00A2, 0x8191}, {0x00A3, 0x8192}, {0x00AC, 0x81CA}, {0x2014, 0x815C},
                                    {0x2016, 0x8161}, {0x2212, 0x817C}, {0x301C, 0x8160}};
    for (const auto& [u, code] : one_way) {
        if (!t.unicode_cp932.emplace(u, code).second) Fail("one-way entry already mapped", 0, u);
    }
    Expect("unicode_cp932_table entries", 7396, static_cast<long>(t.unicode_cp932.size()));
}

void MakeEuc(CodeTables& t) {
    // Row-13 and row-92 duplicates of row-2 characters (≒ ≡ ∫ √ ⊥ ∠ ∵ ∩ ∪ ￢), reached through row 2.
    const std::set<uint32_t> left_out = {0xADF0, 0xADF1, 0xADF2, 0xADF5, 0xADF6,
                                         0xADF7, 0xADFA, 0xADFB, 0xADFC, 0xFCFB};
    for (uint32_t b = 0xA1; b <= 0xDF; ++b) t.euc2_unicode[0x8E00 | b] = 0xFF61 + static_cast<int32_t>(b - 0xA1);
    for (uint32_t r = 1; r <= 94; ++r) {
        for (uint32_t c = 1; c <= 94; ++c) {
            int32_t u = At(t.cp932_unicode, SjisOf(r, c));
            if (u != 0 && !left_out.count(EucOf(r, c))) t.euc2_unicode[EucOf(r, c)] = u;
        }
    }
    Expect("euc2_unicode_table entries", 7389, static_cast<long>(t.euc2_unicode.size()));

    Decoder euc("EUC-JP");
    for (uint32_t a = 0xA1; a <= 0xFE; ++a) {
        for (uint32_t b = 0xA1; b <= 0xFE; ++b) {
            int32_t u = euc.Decode({0x8F, static_cast<uint8_t>(a), static_cast<uint8_t>(b)});
            if (u != 0) t.euc3_unicode[a << 8 | b] = u;
        }
    }
    t.euc3_unicode[0xA2B7] = 0x7E;  // the JIS X 0212 tilde is the ASCII tilde
    Expect("euc3_unicode_table entries", 6067, static_cast<long>(t.euc3_unicode.size()));

    for (const auto& [code, u] : t.euc2_unicode) t.unicode_euc.emplace(u, code);
    long both = 0;
    for (const auto& [code, u] : t.euc3_unicode) {
        if (!t.unicode_euc.emplace(u, static_cast<int32_t>(0x8F0000 | code)).second) ++both;
    }
    Expect("characters with both a two- and a three-byte EUC-JP code", 280, both);
    Expect("unicode_euc_table entries", 13176, static_cast<long>(t.unicode_euc.size()));

    for (uint32_t code = 0xFA40; code <= 0xFC4B; ++code) {
        int32_t u = At(t.cp932_unicode, code);
        if (u == 0) continue;
        int32_t euc_code = At(t.unicode_euc, static_cast<uint32_t>(u));
        if (euc_code < 0xA1A1 || euc_code > 0xFEFE) {
            Fail("IBM extension without a two-byte EUC-JP code", 0, static_cast<long>(code));
            continue;
        }
        t.sjis_euc[code] = euc_code;
        if (!t.euc_sjis.emplace(euc_code, code).second) Fail("two IBM extensions share an EUC-JP code", 0, euc_code);
    }
    Expect("sjis_euc_table entries", 388, static_cast<long>(t.sjis_euc.size()));
    Expect("euc_sjis_table entries", 388, static_cast<long>(t.euc_sjis.size()));
}

void CheckKnownValues(const CodeTables& t) {
    Expect("cp932 0xA1", 0xFF61, At(t.cp932_unicode, 0xA1));
    Expect("cp932 0xF040", 0, At(t.cp932_unicode, 0xF040));
    Expect("cp932 0x82A0", 0x3042, At(t.cp932_unicode, 0x82A0));
    Expect("cp932 0x815F", 0xFF3C, At(t.cp932_unicode, 0x815F));
    Expect("cp932 0x8160", 0xFF5E, At(t.cp932_unicode, 0x8160));
    Expect("unicode_cp932 U+7E8A", 0xED40, At(t.unicode_cp932, 0x7E8A));
    Expect("unicode_cp932 U+2160", 0x8754, At(t.unicode_cp932, 0x2160));
    Expect("unicode_cp932 U+FFE2", 0x81CA, At(t.unicode_cp932, 0xFFE2));
    Expect("unicode_cp932 U+2014", 0x815C, At(t.unicode_cp932, 0x2014));
    Expect("unicode_cp932 U+2252", 0x81E0, At(t.unicode_cp932, 0x2252));
    Expect("euc2 0xADF0", 0, At(t.euc2_unicode, 0xADF0));
    Expect("euc2 0xA4A2", 0x3042, At(t.euc2_unicode, 0xA4A2));
    Expect("euc3 0xA2B7", 0x7E, At(t.euc3_unicode, 0xA2B7));
    Expect("unicode_euc U+3042", 0xA4A2, At(t.unicode_euc, 0x3042));
    Expect("unicode_euc U+FF61", 0x8EA1, At(t.unicode_euc, 0xFF61));
    Expect("unicode_euc U+007E", 0x8FA2B7, At(t.unicode_euc, 0x7E));
    Expect("sjis_euc 0xFA40", 0xFCF1, At(t.sjis_euc, 0xFA40));
    Expect("sjis_euc 0xFA54", 0xA2CC, At(t.sjis_euc, 0xFA54));
    Expect("sjis_euc 0xFA5B", 0xA2E8, At(t.sjis_euc, 0xFA5B));
    Expect("euc_sjis 0xFCF1", 0xFA40, At(t.euc_sjis, 0xFCF1));
    Expect("euc_sjis 0xF9A1", 0xFA5C, At(t.euc_sjis, 0xF9A1));
}

// Detection weights. A character's weight says how strongly its presence speaks for an encoding, so the
// common characters of Japanese text weigh most. No frequency count is used; the weights follow classes of
// JIS X 0208 and a hand-made list of everyday kanji:
//
//   hiragana 30000 (the small vowels, ゎ ゐ ゑ ぢ づ: 3000)
//   common punctuation (、。・「」『』（）！？…‥：；＜＞【】〔〕｛｝〈〉《》，．／々〃＝＋－) 20000
//   katakana 20000 (ヮ ヰ ヱ ヵ ヶ ヂ ヅ ヴ: 2000)
//   everyday kanji (kCommonKanji, about 500 chosen by hand) 15000, other JIS level-1 kanji 3000
//   other row-1 symbols, full-width digits and letters (row 3) 2000
//   row-2 symbols, NEC row 13 (circled digits, Roman numerals, units) 500
//   Greek, Cyrillic, box drawing, half-width katakana 400; the NEC-selected IBM kanji 300
//
// and these reference weights are kept as they are: U+3000 395578 (the heaviest, equal to the penalty of
// one forbidden byte), の 150324, ー 122124, い 109859, し 102815, 。 91442, で 90858, 、 84908, ： 62256,
// 名 35408, 日 29567, あ 27572, ﾞ 8524, ､ 3752, ｢ 276 and 熊 100. JIS level-2 kanji carry no weight: a
// level-2 code is what UTF-8 bytes most often look like when read as Shift_JIS or EUC-JP, so weighing them
// would reward the wrong reading. Nor do Latin-1, ASCII and the duplicate codes of a character (only its
// Shift_JIS code of the CP932 mapping and its EUC-JP code are keys).
struct Scores {
    Table sjis, euc, unicode;
};

bool In(const char16_t* set, int32_t u) {
    for (const char16_t* p = set; *p; ++p) {
        if (*p == u) return true;
    }
    return false;
}

const char16_t kCommonKanji[] =
    u"日一人年大十二本中長出三時行見月後前生五間上東四今金九入学高円子外八六下来気小七山話女北午百書先名川千水半"
    u"男西電校語土木聞食車何南万毎白天母火右読友左休父雨会国事自社者地業方新場員立開手力問代明動京目通言理体田主"
    u"題意不作用度強公持野以思家世多正安院心界教文元重近考画海売知道集別物使品計死特私始朝運終台広住無真有口少町"
    u"料工建空急止送切転研足究楽起着店病質待試族銀早映親験英医仕去味写字答夜音注帰古歌買悪図週室歩風紙黒花春赤青"
    u"館屋色走秋夏習駅洋旅服夕借曜飲肉貸堂鳥飯勉冬昼茶弟牛魚兄犬妹姉漢政経済議党選挙連部内合市県民法対関係制化発"
    u"表示定決判断報告記録情状態現実際性活戦争平和軍警察調査件証結果取組織委予算税費価格販株式融資企利益増減加率約"
    u"割比較変更改革検討提案求要望希期限設置施備整管務職役責任担当続残留進展引受付払込演技術能素材製造産育成形構築"
    u"完了確保存消去選択範囲拡縮回反透線塗色彩描像絵筆紙版面頁枠図形文字列表計算値数量位置座標角度幅横縦高低大小"
    u"右左上下前後内外中心点線面体積重軽速遅早晩朝昼夜春夏秋冬東西南北都道府県市区町村番号住所電話名前氏様君彼"
    u"私僕俺我誰何時所方法理由原因結果目的手段問題答解説明示例外普通特別必要重要簡単複雑便利不便可能難易同違似"
    u"全部分半倍以上未満最初終最後次元気持楽苦痛病院薬医者患治療健康命死生活暮物事者員家族親子供夫妻兄弟姉妹祖"
    u"友達仲間彼女恋愛結婚式葬儀祭休暇旅行観光案内地図駅港空港道路橋交差点信号車線歩道自転車電車汽船飛機";

bool IsCommonKanji(int32_t u) { return In(kCommonKanji, u); }

int32_t ClassWeight(uint32_t row, int32_t u) {
    if (row == 1) return In(u"、。・「」『』（）！？…‥：；＜＞【】〔〕｛｝〈〉《》，．／々〃＝＋－", u) ? 20000 : 2000;
    if (row == 2 || row == 13) return 500;
    if (row == 3) return 2000;
    if (row == 4) return In(u"ぁぃぅぇぉゎゐゑぢづ", u) ? 3000 : 30000;
    if (row == 5) return In(u"ヮヰヱヵヶヂヅヴ", u) ? 2000 : 20000;
    if (row <= 8) return 400;
    if (row >= 89) return 300;
    return IsCommonKanji(u) ? 15000 : 3000;  // rows 16 to 47: level-1 kanji
}

Scores MakeScores(const CodeTables& t) {
    Scores s;
    auto add = [&](uint32_t sjis, uint32_t euc, int32_t u, int32_t weight) {
        s.sjis[sjis] = weight;
        s.euc[euc] = weight;
        if (!s.unicode.emplace(u, weight).second) Fail("character weighed twice", 0, u);
    };
    for (uint32_t r = 1; r <= 92; ++r) {
        if ((r > 8 && r < 13) || (r > 13 && r < 16) || (r > 47 && r < 89)) continue;
        for (uint32_t c = 1; c <= 94; ++c) {
            const int32_t u = At(t.euc2_unicode, EucOf(r, c));
            if (u < 0x100) continue;  // unassigned, or Latin-1
            const uint32_t key = static_cast<uint32_t>(u);
            if (At(t.unicode_cp932, key) != static_cast<int32_t>(SjisOf(r, c))) continue;  // a duplicate code
            if (At(t.unicode_euc, key) != static_cast<int32_t>(EucOf(r, c))) continue;
            add(SjisOf(r, c), EucOf(r, c), u, ClassWeight(r, u));
        }
    }
    for (const char16_t* p = kCommonKanji; *p; ++p) {
        const int32_t euc = At(t.unicode_euc, *p);
        if (euc < 0xB0A1 || euc > 0xCFD3) Fail("listed kanji is not a JIS level-1 kanji", 0, *p);
    }
    for (uint32_t b = 0xA1; b <= 0xDF; ++b) add(b, 0x8E00 | b, At(t.cp932_unicode, b), 400);

    const struct {
        int32_t u;
        uint32_t sjis, euc;
        int32_t weight;
    } reference[] = {
        {0x3000, 0x8140, 0xA1A1, 395578}, {0x306E, 0x82CC, 0xA4CE, 150324}, {0x30FC, 0x815B, 0xA1BC, 122124},
        {0x3044, 0x82A2, 0xA4A4, 109859}, {0x3057, 0x82B5, 0xA4B7, 102815}, {0x3002, 0x8142, 0xA1A3, 91442},
        {0x3067, 0x82C5, 0xA4C7, 90858},  {0x3001, 0x8141, 0xA1A2, 84908},  {0xFF1A, 0x8146, 0xA1A7, 62256},
        {0x540D, 0x96BC, 0xCCBE, 35408},  {0x65E5, 0x93FA, 0xC6FC, 29567},  {0x3042, 0x82A0, 0xA4A2, 27572},
        {0xFF9E, 0xDE, 0x8EDE, 8524},     {0xFF64, 0xA4, 0x8EA4, 3752},     {0xFF62, 0xA2, 0x8EA2, 276},
        {0x718A, 0x8C46, 0xB7A7, 100},
    };
    for (const auto& ref : reference) {
        Expect("Shift_JIS code of a reference character", ref.sjis, At(t.unicode_cp932, static_cast<uint32_t>(ref.u)));
        Expect("EUC-JP code of a reference character", ref.euc, At(t.unicode_euc, static_cast<uint32_t>(ref.u)));
        if (!s.unicode.count(static_cast<uint32_t>(ref.u))) Fail("reference character without a class", 0, ref.u);
        s.sjis[ref.sjis] = s.euc[ref.euc] = s.unicode[static_cast<uint32_t>(ref.u)] = ref.weight;
    }

    for (const auto& [u, weight] : s.unicode) {
        if (weight < 100 || (weight >= 395578 && u != 0x3000)) Fail("weight out of range", 0, static_cast<long>(u));
    }
    Expect("Shift_JIS and Unicode weight entries", static_cast<long>(s.unicode.size()), static_cast<long>(s.sjis.size()));
    Expect("EUC-JP and Unicode weight entries", static_cast<long>(s.unicode.size()), static_cast<long>(s.euc.size()));
    return s;
}

// Writes tables as constant data, storing identical lines and wires once.
class Writer {
public:
    void Add(const std::string& qualified_name, const Table& table) {
        std::array<int, 256> wires;
        for (uint32_t high = 0; high < 256; ++high) {
            std::array<int, 8> lines;
            bool any_line = false;
            for (uint32_t mid = 0; mid < 8; ++mid) {
                std::array<int32_t, 32> values{};
                bool any = false;
                for (uint32_t low = 0; low < 32; ++low) {
                    values[low] = At(table, high << 8 | mid << 5 | low);
                    any |= values[low] != 0;
                }
                lines[mid] = any ? Intern(line_ids_, values, line_text_, LineText(values)) : -1;
                any_line |= any;
            }
            wires[high] = any_line ? Intern(wire_ids_, lines, wire_text_, WireText(lines)) : -1;
        }
        std::string text = "const tc_table " + qualified_name + " = {{";
        for (uint32_t high = 0; high < 256; ++high) {
            if (high % 16 == 0) text += "\n    ";
            text += wires[high] < 0 ? "nullptr," : "&kW" + std::to_string(wires[high]) + ",";
        }
        tables_ += text + "\n}};\n\n";
    }

    bool Write(const char* path) const {
        std::string temp = std::string(path) + ".tmp";
        FILE* f = std::fopen(temp.c_str(), "w");
        if (!f) {
            std::fprintf(stderr, "make_code_tables: cannot write %s: %s\n", temp.c_str(), std::strerror(errno));
            return false;
        }
        std::fputs("// Generated by textcodec/tools/make_code_tables.cpp from the C library's iconv converters.\n"
                   "// Do not edit.\n#include \"textcodec/code_tables.h\"\n\nnamespace vuvo::textcodec {\n"
                   "namespace {\n\n",
                   f);
        std::fputs(line_text_.c_str(), f);
        std::fputs("\n", f);
        std::fputs(wire_text_.c_str(), f);
        std::fputs("\n}  // namespace\n\n", f);
        std::fputs(tables_.c_str(), f);
        std::fputs("}  // namespace vuvo::textcodec\n", f);
        bool ok = std::ferror(f) == 0;
        ok &= std::fclose(f) == 0;
        if (ok) ok = std::rename(temp.c_str(), path) == 0;
        if (!ok) std::fprintf(stderr, "make_code_tables: writing %s failed\n", path);
        return ok;
    }

private:
    // Definitions are formatted once the id is known.
    struct Definition {
        std::string prefix, body;
        std::string operator()(int id) const { return prefix + std::to_string(id) + body; }
    };
    static Definition LineText(const std::array<int32_t, 32>& values) {
        std::string body = "{{";
        for (int i = 0; i < 32; ++i) {
            char number[16];
            std::snprintf(number, sizeof number, values[i] ? "0x%X" : "%d", static_cast<unsigned>(values[i]));
            body += number;
            body += i < 31 ? "," : "}};\n";
        }
        return {"constexpr tc_line kL", body};
    }
    static Definition WireText(const std::array<int, 8>& lines) {
        std::string body = "{{";
        for (int i = 0; i < 8; ++i) {
            body += lines[i] < 0 ? "nullptr" : "&kL" + std::to_string(lines[i]);
            body += i < 7 ? "," : "}};\n";
        }
        return {"constexpr tc_wire kW", body};
    }
    template <class Key>
    static int Intern(std::map<Key, int>& ids, const Key& key, std::string& text, const Definition& definition) {
        auto [it, added] = ids.emplace(key, static_cast<int>(ids.size()));
        if (added) text += definition(it->second);
        return it->second;
    }

    std::map<std::array<int32_t, 32>, int> line_ids_;
    std::map<std::array<int, 8>, int> wire_ids_;
    std::string line_text_, wire_text_, tables_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_code_tables <output.cpp>\n");
        return 2;
    }
    CodeTables t;
    MakeCp932(t);
    if (!g_failed) MakeEuc(t);
    if (!g_failed) CheckKnownValues(t);
    Scores scores;
    if (!g_failed) scores = MakeScores(t);
    if (g_failed) {
        std::fprintf(stderr, "make_code_tables: the C library's converters do not give the expected tables\n");
        return 1;
    }
    Writer writer;
    writer.Add("tc_transmap::cp932_unicode_table", t.cp932_unicode);
    writer.Add("tc_transmap::unicode_cp932_table", t.unicode_cp932);
    writer.Add("tc_transmap::euc2_unicode_table", t.euc2_unicode);
    writer.Add("tc_transmap::euc3_unicode_table", t.euc3_unicode);
    writer.Add("tc_transmap::unicode_euc_table", t.unicode_euc);
    writer.Add("tc_transmap::sjis_euc_table", t.sjis_euc);
    writer.Add("tc_transmap::euc_sjis_table", t.euc_sjis);
    writer.Add("tc_scoremap::sjis_score_table", scores.sjis);
    writer.Add("tc_scoremap::euc_score_table", scores.euc);
    writer.Add("tc_scoremap::unicode_score_table", scores.unicode);
    return writer.Write(argv[1]) ? 0 : 1;
}
