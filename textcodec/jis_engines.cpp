// 7-bit JIS and ISO-2022-JP engines.
#include "textcodec/jis_engines.h"

#include "textcodec/byte_classes.h"
#include "textcodec/code_tables.h"
#include "textcodec/kana_maps.h"

namespace vuvo::textcodec {

namespace {

constexpr uint32_t kEsc = 0x1B;
constexpr uint32_t kShiftOut = 0x0E;
constexpr uint32_t kShiftIn = 0x0F;

inline uint32_t ByteAt(const narrow_string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

// Writes characters in 7-bit JIS, switching modes by escape sequences as needed.
class JisWriter {
public:
    JisWriter(tc_chunk<narrow_string>& out, int32_t& mode) : out_(out), mode_(mode) {}

    void Switch(int32_t mode) {
        if (mode == mode_) return;
        switch (mode) {
            case 0: out_.put(kEsc, '(', 'B'); break;
            case 1: out_.put(kEsc, '$', 'B'); break;
            case 2: out_.put(kEsc, '(', 'I'); break;
            default:
                out_.put(kEsc, '$', '(');
                out_.put('D');
                break;
        }
        mode_ = mode;
    }
    void Put(int32_t mode, uint32_t b) {
        Switch(mode);
        out_.put(b & 0xFF);
    }
    void Put(int32_t mode, uint32_t first, uint32_t second) {
        Switch(mode);
        out_.put(first & 0xFF, second & 0xFF);
    }
    void Unknown() { Put(0, '?'); }

private:
    tc_chunk<narrow_string>& out_;
    int32_t& mode_;
};

// The writers' end of text: back to ASCII, then one "?" per byte of an unfinished character.
void FlushWriter(narrow_string& input, narrow_string& output, int32_t& mode) {
    {
        tc_chunk<narrow_string> out(output);
        JisWriter(out, mode).Switch(0);
    }
    output.append(input.size(), '?');
    input.clear();
}

// An escape sequence at the front of the unread input. length 0: more bytes are needed to tell;
// mode -1: not a known designation, dropped with the two bytes after ESC.
struct Escape {
    size_t length;
    int32_t mode;
};

Escape ReadEscape(const narrow_string& in, size_t i, bool knows_jis_x0212) {
    const size_t left = in.size() - i;
    if (left < 3) return {0, 0};
    const uint32_t a = ByteAt(in, i + 1), b = ByteAt(in, i + 2);
    if (a == '(' && (b == 'B' || b == 'J')) return {3, 0};  // ASCII, JIS X 0201 Roman
    if (a == '$' && b == 'B') return {3, 1};
    if (a == '(' && b == 'I') return {3, 2};
    if (knows_jis_x0212 && a == '$' && b == '(') {
        if (left < 4) return {0, 0};  // keep a split ESC $ ( for the next call
        if (ByteAt(in, i + 3) == 'D') return {4, 3};
    }
    return {3, -1};
}

// The Shift_JIS bytes of JIS X 0208 row and cell bytes (0x21..0x7E each) by arithmetic. Bytes outside that
// range (a reader does not validate) give some byte pair, computed with signed arithmetic modulo 256.
uint32_t JisToSjis(uint32_t j1, uint32_t j2) {
    int first = ((static_cast<int>(j1) - 0x21) >> 1) + 0x81;
    if (first > 0x9F) first += 0x40;
    uint32_t second;
    if ((j1 & 1) == 0)
        second = j2 + 0x7E;
    else
        second = j2 + 0x1F > 0x7E ? j2 + 0x20 : j2 + 0x1F;
    return (static_cast<uint32_t>(first) & 0xFF) << 8 | (second & 0xFF);
}

// The reading loop shared by the JIS readers: follows SO, SI and escapes and hands each character of the
// current mode to `put`, which returns the number of bytes it consumed (0: needs more input).
template <class Put>
size_t ReadJis(const narrow_string& in, int32_t& mode, tc_chunk<narrow_string>& out, Put put) {
    const size_t n = in.size();
    size_t i = 0;
    while (i < n) {
        out.step();
        const uint32_t b = ByteAt(in, i);
        if (b == kShiftOut || b == kShiftIn) {
            mode = b == kShiftOut ? 4 : 0;
            ++i;
        } else if (b == kEsc) {
            const Escape e = ReadEscape(in, i, true);
            if (e.length == 0) break;
            if (e.mode >= 0) mode = e.mode;
            i += e.length;
        } else {
            const size_t used = put(i);
            if (used == 0) break;
            i += used;
        }
    }
    return i;
}

void FlushReader(narrow_string& input, narrow_string& output, int32_t& mode) {
    mode = 0;
    output.append(input.size(), '?');
    input.clear();
}

}  // namespace

void sjis_to_jis_engine::translate() {
    const narrow_string& in = input_buffer;
    const size_t n = in.size();
    size_t i = 0;
    tc_chunk<narrow_string> out(output_buffer);
    JisWriter jis(out, output_mode);
    while (i < n) {
        out.step();
        const uint32_t b = ByteAt(in, i);
        if (!is_sjis_lead(b)) {
            if (is_sjis_halfwidth_katakana(b))
                jis.Put(2, b ^ 0x80);
            else
                jis.Put(0, b);
            ++i;
            continue;
        }
        if (i + 1 == n) break;
        const uint32_t t = ByteAt(in, i + 1);
        if (!is_sjis_trail(t)) {
            jis.Unknown();
            ++i;
        } else if (b >= 0xFA) {
            if (const int32_t v = tc_transmap::sjis_euc_table[b << 8 | t]) {
                jis.Put(1, (static_cast<uint32_t>(v) >> 8) & 0x7F, static_cast<uint32_t>(v) & 0x7F);
                i += 2;
            } else {
                jis.Unknown();
                ++i;
            }
        } else if (is_sjis_user_defined_lead(b)) {
            jis.Unknown();  // JIS X 0208 has no user-defined area
            i += 2;
        } else {
            const uint32_t base = b < 0xA0 ? 0x70 : 0xB0;
            if (t >= 0x9F)
                jis.Put(1, 2 * (b - base), t - 0x7E);
            else
                jis.Put(1, 2 * (b - base) - 1, t - 0x1F - (t >= 0x80 ? 1 : 0));
            i += 2;
        }
    }
    out.spill();
    input_buffer.erase(0, i);
}

void sjis_to_jis_engine::flush() { FlushWriter(input_buffer, output_buffer, output_mode); }

void sjis_to_jis_engine::clear() {
    tc_translate_engine::clear();
    output_mode = 0;
}

void euc_to_jis_engine::translate() {
    const narrow_string& in = input_buffer;
    const size_t n = in.size();
    size_t i = 0;
    tc_chunk<narrow_string> out(output_buffer);
    JisWriter jis(out, output_mode);
    while (i < n) {
        out.step();
        const uint32_t b = ByteAt(in, i);
        if (b == kEucSs3) {
            if (n - i < 3) break;
            const uint32_t c = ByteAt(in, i + 1), d = ByteAt(in, i + 2);
            if (c >= 0x80 && d >= 0x80)
                jis.Put(3, c & 0x7F, d & 0x7F);
            else
                jis.Unknown();
            i += 3;
            continue;
        }
        if (!is_euc_lead(b)) {
            jis.Put(0, b);
            ++i;
            continue;
        }
        if (i + 1 == n) break;
        const uint32_t t = ByteAt(in, i + 1);
        if (b == 0x8E && is_sjis_halfwidth_katakana(t)) {
            jis.Put(2, t ^ 0x80);
            i += 2;
        } else if (t < 0x80) {
            jis.Unknown();
            ++i;
        } else {
            jis.Put(1, b & 0x7F, t & 0x7F);
            i += 2;
        }
    }
    out.spill();
    input_buffer.erase(0, i);
}

void euc_to_jis_engine::flush() { FlushWriter(input_buffer, output_buffer, output_mode); }

void euc_to_jis_engine::clear() {
    tc_translate_engine::clear();
    output_mode = 0;
}

void jis_to_sjis_engine::translate() {
    const narrow_string& in = input_buffer;
    tc_chunk<narrow_string> out(output_buffer);
    const size_t used = ReadJis(in, input_mode, out, [&](size_t i) -> size_t {
        const uint32_t b = ByteAt(in, i);
        switch (input_mode) {
            case 0: out.put(b); return 1;
            case 2:
            case 4: out.put((b ^ 0x80) & 0xFF); return 1;
            default: break;
        }
        if (i + 1 == in.size()) return 0;
        if (input_mode == 3) {
            out.put_unknown();  // JIS X 0212 has no Shift_JIS form
            return 2;
        }
        const uint32_t t = ByteAt(in, i + 1);
        const uint32_t euc = (b << 8 | t) | 0x8080;
        if (euc >= 0xF9A1 && euc <= 0xFCFE) {  // rows 89 to 92: the IBM extensions
            const int32_t v = tc_transmap::euc_sjis_table[euc];
            if (v == 0) {
                out.put_unknown();
                return 1;
            }
            out.put(static_cast<uint32_t>(v) >> 8, static_cast<uint32_t>(v) & 0xFF);
            return 2;
        }
        const uint32_t code = JisToSjis(b, t);
        out.put(code >> 8, code & 0xFF);
        return 2;
    });
    out.spill();
    input_buffer.erase(0, used);
}

void jis_to_sjis_engine::flush() { FlushReader(input_buffer, output_buffer, input_mode); }

void jis_to_sjis_engine::clear() {
    tc_translate_engine::clear();
    input_mode = 0;
}

void jis_to_euc_engine::translate() {
    const narrow_string& in = input_buffer;
    tc_chunk<narrow_string> out(output_buffer);
    const size_t used = ReadJis(in, input_mode, out, [&](size_t i) -> size_t {
        const uint32_t b = ByteAt(in, i);
        switch (input_mode) {
            case 0: out.put(b); return 1;
            case 2:
            case 4: out.put(0x8E, (b ^ 0x80) & 0xFF); return 1;
            default: break;
        }
        if (i + 1 == in.size()) return 0;
        const uint32_t t = ByteAt(in, i + 1);
        if (input_mode == 3)
            out.put(kEucSs3, b | 0x80, t | 0x80);
        else
            out.put(b | 0x80, t | 0x80);
        return 2;
    });
    out.spill();
    input_buffer.erase(0, used);
}

void jis_to_euc_engine::flush() { FlushReader(input_buffer, output_buffer, input_mode); }

void jis_to_euc_engine::clear() {
    tc_translate_engine::clear();
    input_mode = 0;
}

namespace {

// The full-width JIS X 0208 code of half-width katakana b (0x21..0x5F), joined with a following sound mark
// when the pair has a combined form. `next` is the byte after b, or -1 at the end of the input.
uint32_t FullwidthKana(uint32_t b, int next, size_t* used) {
    *used = 1;
    const auto& voiced = voiced_mark_map();
    const auto& semi_voiced = semi_voiced_mark_map();
    if (auto it = voiced.find(b); it != voiced.end() && next >= 0) {
        if (next == 0x5E) {
            *used = 2;
            return it->second;
        }
        if (auto semi = semi_voiced.find(b); next == 0x5F && semi != semi_voiced.end()) {
            *used = 2;
            return semi->second;
        }
    }
    return static_cast<uint32_t>(halfwidth_katakana_table[b - 0x21]);
}

}  // namespace

void jis_to_iso2022jp_engine::translate() {
    const narrow_string& in = input_buffer;
    const size_t n = in.size();
    size_t i = 0;
    tc_chunk<narrow_string> out(output_buffer);
    JisWriter iso(out, output_mode);
    while (i < n) {
        out.step();
        const uint32_t b = ByteAt(in, i);
        if (b == kShiftOut || b == kShiftIn) {
            input_mode = b == kShiftOut ? 4 : 0;
            ++i;
            continue;
        }
        if (b == kEsc) {
            // JIS X 0212 has no place in ISO-2022-JP: ESC $ ( is dropped like any unknown escape.
            const Escape e = ReadEscape(in, i, false);
            if (e.length == 0) break;
            if (e.mode >= 0) input_mode = e.mode;
            i += e.length;
            continue;
        }
        // A JIS X 0208 character needs its second byte, and a kana may still be followed by its sound mark.
        if (i + 1 == n && input_mode != 0) break;
        if (input_mode == 0) {
            iso.Put(0, b);
            ++i;
        } else if (input_mode == 1) {
            iso.Put(1, b, ByteAt(in, i + 1));
            i += 2;
        } else if (b < 0x21 || b > 0x5F) {
            iso.Unknown();
            ++i;
        } else {
            size_t used;
            const uint32_t code = FullwidthKana(b, static_cast<int>(ByteAt(in, i + 1)), &used);
            iso.Put(1, code >> 8, code & 0xFF);
            i += used;
        }
    }
    out.spill();
    input_buffer.erase(0, i);
}

void jis_to_iso2022jp_engine::flush() {
    {
        tc_chunk<narrow_string> out(output_buffer);
        JisWriter iso(out, output_mode);
        if ((input_mode == 2 || input_mode == 4) && input_buffer.size() == 1) {
            const uint32_t b = ByteAt(input_buffer, 0);
            if (b >= 0x21 && b <= 0x5F) {
                size_t used;
                const uint32_t code = FullwidthKana(b, -1, &used);
                iso.Put(1, code >> 8, code & 0xFF);
                input_buffer.clear();
            }
        }
        input_mode = 0;
        iso.Switch(0);
    }
    output_buffer.append(input_buffer.size(), '?');
    input_buffer.clear();
}

void jis_to_iso2022jp_engine::clear() {
    tc_translate_engine::clear();
    input_mode = 0;
    output_mode = 0;
}

}  // namespace vuvo::textcodec
