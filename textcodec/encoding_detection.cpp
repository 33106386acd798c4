// Guessing the encoding of a byte string.
#include "textcodec/encoding_detection.h"

#include "textcodec/code_tables.h"

#include <algorithm>
#include <string_view>

namespace vuvo::textcodec {

namespace {

using namespace base_encoding;

// One forbidden byte outweighs any single well-formed character: the weight of U+3000, the heaviest.
constexpr int64_t kErrorPenalty = 395578;
constexpr size_t kWindow = 256;

bool IsNonText(uint8_t b) { return b == 0x00 || b == 0x0F || b == 0x1B || b >= 0x80; }

// Rounding down pulls in at most three bytes before the hit, all plain 7-bit text, so no
// multi-byte character is cut at the start: a first hit at 7 gives 4. It also keeps 16-bit and
// 32-bit units whole.
size_t AspectPosition(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsNonText(static_cast<uint8_t>(text[i]))) return i & ~static_cast<size_t>(3);
    }
    return narrow_string::npos;
}

bool Contains(std::string_view text, std::string_view what) { return text.find(what) != std::string_view::npos; }

struct Recogniser {
    int64_t score = 0;
    int64_t errors = 0;
    int64_t Total() const { return score - errors * kErrorPenalty; }
};

class SjisRecogniser : public Recogniser {
public:
    // Bytes 00 and FD..FF are errors in either position and drop a pending lead, so the next byte
    // starts afresh.
    void Read(uint32_t b) {
        if (b == 0x00 || b >= 0xFD) {
            ++errors;
            lead_ = 0;
        } else if (lead_ != 0) {
            // The table is indexed by both bytes, 82 A0 giving 0x82A0. A bad trail such as 7F
            // costs one error and is consumed with its lead, not read again as a new character.
            if ((b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC))
                score += tc_scoremap::sjis_score_table[lead_ << 8 | b];
            else
                ++errors;
            lead_ = 0;
        } else if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
            lead_ = b;
        } else {
            score += tc_scoremap::sjis_score_table[b];
        }
    }

private:
    uint32_t lead_ = 0;
};

class EucRecogniser : public Recogniser {
public:
    // A character still unfinished when the window ends adds neither weight nor error, here as in
    // the other two recognisers.
    void Read(uint32_t b) {
        if (b == 0x00) {
            ++errors;
            lead_ = 0;
            skip_ = 0;
        } else if (lead_ != 0) {
            if (b >= 0x80)
                score += tc_scoremap::euc_score_table[lead_ << 8 | b];
            else
                ++errors;
            lead_ = 0;
        } else if (skip_ > 0) {
            --skip_;  // JIS X 0212 characters are neither weighed nor tested
        } else if (b == 0x8E || (b >= 0x90 && b <= 0x9F) || (b >= 0xA1 && b <= 0xFE)) {
            lead_ = b;
        } else if (b == 0x8F) {
            skip_ = 2;
        }
    }

private:
    uint32_t lead_ = 0;
    int skip_ = 0;
};

class Utf8Recogniser : public Recogniser {
public:
    void Read(uint32_t b) {
        if (b == 0x00) {
            ++errors;
            remaining_ = 0;
        } else if (remaining_ == 0) {
            int length = b < 0x80 ? 1 : b < 0xC0 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : b < 0xFC ? 5 : b < 0xFE ? 6 : 0;
            if (length == 0) {
                ++errors;
            } else {
                static constexpr uint32_t kKept[7] = {0, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
                value_ = b & kKept[length];
                remaining_ = length - 1;
            }
        } else if (b >= 0x80 && b <= 0xBF) {
            // Each continuation byte shifts in six bits: E3 81 82 starts as 3, becomes 193, then
            // 12354, which is U+3042.
            value_ = value_ * 64 + (b & 0x3F);  // overlong forms are not rejected
            if (--remaining_ == 0) score += tc_scoremap::unicode_score_table[value_];
        } else {
            // The interrupting byte is used up by the error: in E3 41 the 41 is not read as a new
            // character.
            ++errors;
            remaining_ = 0;
        }
    }

private:
    int remaining_ = 0;
    uint32_t value_ = 0;
};

// Equal totals: the line breaks, then the first charset name in the text, decide.
encoding_pair TieRule(std::string_view text) {
    // LF alone points to EUC; CR LF, LF CR or CR without LF to Shift_JIS. The whole prefix is
    // searched, not just the window.
    if (Contains(text, "\n")) {
        if (Contains(text, "\r\n") || Contains(text, "\n\r")) return {sjis, sjis};
        return {euc, euc};
    }
    if (Contains(text, "\r")) return {sjis, sjis};
    const size_t none = std::string_view::npos;
    size_t utf8_at = text.find("UTF-8");
    size_t sjis_at = none;
    for (std::string_view name : {"Shift_JIS", "shift_jis", "sjis", "Shift-JIS", "shift-jis", "SJIS"})
        sjis_at = std::min(sjis_at, text.find(name));
    size_t euc_at = std::min(text.find("EUC"), text.find("euc"));
    if (utf8_at == none && sjis_at == none && euc_at == none) return {sjis, sjis};
    // An absent name is npos, the largest size_t, so it cannot win a comparison. With "sjis" at 4
    // and "EUC" at 10, Shift_JIS is chosen.
    if (utf8_at < sjis_at && utf8_at < euc_at) return {utf8, utf8};
    if (sjis_at < euc_at) return {sjis, sjis};
    return {euc, euc};
}

}  // namespace

size_t get_aspect_position(const narrow_string& text) { return AspectPosition(text); }

encoding_pair analyze_base_encoding(const narrow_string& source, uint32_t max_length) {
    const std::string_view text(source.data(), std::min<size_t>(source.size(), max_length));
    const size_t n = text.size();
    if (n == 0) return {unknown, unconfirmed};

    // Marks at the start; the four-byte marks before the two-byte marks they begin with.
    if (text.starts_with(std::string_view("\0\0\xFE\xFF", 4))) return {utf32be, utf32be};
    // The explicit length 4 keeps the zero bytes, at which a plain C string would end.
    if (text.starts_with(std::string_view("\xFF\xFE\0\0", 4))) return {utf32le, utf32le};
    if (text.starts_with("\xEF\xBB\xBF")) return {utf8, utf8};
    if (text.starts_with("\xFE\xFF")) return {utf16be, utf16be};
    if (text.starts_with("\xFF\xFE")) return {utf16le, utf16le};

    // Only the first pair of zero bytes is looked at.
    const size_t zeros = text.find(std::string_view("\0\0", 2));
    // U+3042 is 00 00 30 42 in big-endian order, with the pair at offset 0 of its unit, and 42 30
    // 00 00 in little-endian order, with the pair at offset 2.
    if (zeros != std::string_view::npos && zeros % 4 == 0) return {utf32be, unconfirmed};
    if (zeros != std::string_view::npos && zeros % 4 == 2) return {utf32le, unconfirmed};

    if (Contains(text, "\x1B$B") || Contains(text, "\x1B(I") || Contains(text, "\x1B$(D")) return {jis, jis};

    const size_t start = AspectPosition(text);
    if (start == narrow_string::npos) return {ansi, ansi};
    const size_t end = std::min(start + kWindow, n);

    SjisRecogniser s;
    EucRecogniser e;
    Utf8Recogniser u;
    int high = 0, zeros_even = 0, zeros_odd = 0;
    for (size_t i = start; i < end; ++i) {
        const uint32_t b = static_cast<uint8_t>(text[i]);
        high += b >= 0x80;
        // Parity counts from the start of the text: 00 41 has its zero at an even index, 41 00 at
        // an odd one.
        if (b == 0) ++((i & 1) ? zeros_odd : zeros_even);
        s.Read(b);
        e.Read(b);
        u.Read(b);
    }

    // This must come before the totals, because each recogniser counts a zero byte as an error.
    // Equal counts give utf16be.
    if (zeros_even + zeros_odd > 0) return {zeros_even < zeros_odd ? utf16le : utf16be, unconfirmed};
    // With neither zero nor high bytes, the window was opened by 0F or 1B. A 0F anywhere in the
    // prefix is taken as the JIS shift-in.
    if (high == 0) return Contains(text, "\x0F") ? encoding_pair{jis, jis} : encoding_pair{ansi, ansi};

    const int64_t S = s.Total(), E = e.Total(), U = u.Total();
    if (S == E && E == U) return TieRule(text);
    base_encoding::id winner;
    int64_t errors;
    // EUC takes a draw with Shift_JIS, while UTF-8 must be strictly better than the leader.
    if (E >= S) {
        winner = U > E ? utf8 : euc;
        errors = U > E ? u.errors : e.errors;
    } else {
        winner = U > S ? utf8 : sjis;
        errors = U > S ? u.errors : s.errors;
    }
    // Integer division makes this true while errors stay below one percent of n, the length of the
    // whole prefix: 9 errors in 1000 bytes give 0, 10 give 1. The early return for empty text
    // keeps n from being 0.
    const bool confirmed = static_cast<uint64_t>(errors) * 100 / n == 0;
    return {winner, confirmed ? winner : unconfirmed};
}

}  // namespace vuvo::textcodec
