// Shift_JIS (CP932) and EUC-JP engines.
#include "textcodec/sjis_euc_engines.h"

#include "textcodec/byte_classes.h"
#include "textcodec/code_tables.h"

namespace vuvo::textcodec {

namespace {

// The cast to uint8_t keeps a byte such as 0x82 at 0x82 even where the string's characters are
// signed; sign extension would break the range tests and the b << 8 | t table keys below.
inline uint32_t SjisByteAt(const narrow_string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

}  // namespace

// The index i marks the first byte not yet consumed and moves only past finished characters, so
// the erase at the end leaves just a waiting partial character in input_buffer. The other
// byte-reading engines here work the same way.
void sjis_to_euc_engine::translate() {
    const narrow_string& in = input_buffer;
    const size_t n = in.size();
    size_t i = 0;
    tc_chunk<narrow_string> out(output_buffer);
    while (i < n) {
        out.step();
        const uint32_t b = SjisByteAt(in, i);
        if (!is_sjis_lead(b)) {
            // The katakana byte is kept and only gains a prefix: 0xB1 becomes 0x8E 0xB1.
            if (is_sjis_halfwidth_katakana(b))
                out.put(0x8E, b);
            else
                out.put(b);
            ++i;
            continue;
        }
        if (i + 1 == n) break;
        const uint32_t t = SjisByteAt(in, i + 1);
        if (!is_sjis_trail(t)) {
            out.put_unknown();
            ++i;
        } else if (b >= 0xFA) {
            // Zero means that the table has no entry. A value holds both output bytes: 0xFA40
            // gives 0xFCF1, written as 0xFC, 0xF1.
            if (const int32_t v = tc_transmap::sjis_euc_table[b << 8 | t]) {
                out.put(static_cast<uint32_t>(v) >> 8, static_cast<uint32_t>(v) & 0xFF);
                i += 2;
            } else {
                out.put_unknown();
                ++i;
            }
        } else if (is_sjis_user_defined_lead(b)) {
            // This must come before the arithmetic, which would wrap here: 0xF1 0x40 gives a first
            // byte of 0x101, masked to 0x01.
            out.put_unknown();  // EUC-JP has no user-defined area
            i += 2;
        } else {
            // For 0x82 0xA0, d is 4, so first is 4 - 0x60, masked to 0xA4, and second is 0xA2: the
            // result is 0xA4A2.
            const uint32_t code = sjis_to_euc_code(b, t);
            out.put(code >> 8, code & 0xFF);
            i += 2;
        }
    }
    out.spill();
    input_buffer.erase(0, i);
}

void euc_to_sjis_engine::translate() {
    const narrow_string& in = input_buffer;
    const size_t n = in.size();
    size_t i = 0;
    tc_chunk<narrow_string> out(output_buffer);
    while (i < n) {
        out.step();
        const uint32_t b = SjisByteAt(in, i);
        if (b == kEucSs3) {
            if (n - i < 3) break;
            out.put_unknown();  // JIS X 0212 has no Shift_JIS form
            i += 3;
            continue;
        }
        if (!is_euc_lead(b)) {
            out.put(b);
            ++i;
            continue;
        }
        if (i + 1 == n) break;
        const uint32_t t = SjisByteAt(in, i + 1);
        const uint32_t key = b << 8 | t;
        // Katakana must be caught before the arithmetic, which would turn 0x8E 0xB1 into 0x77
        // 0xAF.
        if (b == 0x8E && is_sjis_halfwidth_katakana(t)) {
            out.put(t);
            i += 2;
        } else if (t < 0x80) {
            out.put_unknown();
            ++i;
        } else if (key >= 0xF9A1 && key <= 0xFCFE) {
            // Only rows 89 to 92 come back through the table. An IBM extension that went to
            // another row does not return to its old code: 0xFA54 becomes 0xA2CC, which the
            // arithmetic below turns into 0x81CA.
            if (const int32_t v = tc_transmap::euc_sjis_table[key]) {
                out.put(static_cast<uint32_t>(v) >> 8, static_cast<uint32_t>(v) & 0xFF);
                i += 2;
            } else {
                out.put_unknown();
                ++i;
            }
        } else {
            uint32_t first, second;
            // Two EUC-JP rows share one Shift_JIS lead, the even row taking the upper trails: 0xA4
            // 0xA2 gives 0x82 0xA0. The larger offsets make the leads jump from 0x9F to 0xE0.
            if ((b & 1) == 0) {
                first = b < 0xE0 ? b / 2 + 0x30 : b / 2 + 0x70;
                second = t - 2;
            } else {
                first = b < 0xDE ? b / 2 + 0x31 : b / 2 + 0x71;
                // The offset changes at 0xE0 so that no trail becomes 0x7F: 0xDF gives 0x7E and
                // 0xE0 gives 0x80.
                second = t < 0xE0 ? t - 0x61 : t - 0x60;
            }
            out.put(first & 0xFF, second & 0xFF);
            i += 2;
        }
    }
    out.spill();
    input_buffer.erase(0, i);
}

void sjis_cp932_to_unicode_engine::translate() {
    const narrow_string& in = input_buffer;
    const size_t n = in.size();
    size_t i = 0;
    tc_chunk<wide_string> out(output_buffer);
    while (i < n) {
        out.step();
        const uint32_t b = SjisByteAt(in, i);
        if (!is_sjis_lead(b)) {
            // Single-byte katakana share the table with the double-byte codes, keyed by the byte
            // alone: 0xA1 gives U+FF61.
            out.put(is_sjis_halfwidth_katakana(b) ? static_cast<uint32_t>(tc_transmap::cp932_unicode_table[b]) : b);
            ++i;
            continue;
        }
        if (i + 1 == n) break;
        const uint32_t t = SjisByteAt(in, i + 1);
        if (!is_sjis_trail(t)) {
            out.put_unknown();
            ++i;
            continue;
        }
        if (const int32_t u = tc_transmap::cp932_unicode_table[b << 8 | t])
            out.put(static_cast<uint32_t>(u));
        else
            out.put_unknown();
        i += 2;
    }
    out.spill();
    input_buffer.erase(0, i);
}

void unicode_to_sjis_cp932_engine::translate() {
    tc_chunk<narrow_string> out(output_buffer);
    // Each unit is converted alone, so nothing waits for the next call and a surrogate pair
    // becomes two "?".
    for (const char16_t unit : input_buffer) {
        out.step();
        const uint32_t u = unit;
        if (u < 0x80) {
            out.put(u);
        } else if (const int32_t v = tc_transmap::unicode_cp932_table[u]) {
            if (v <= 0xFF)
                out.put(static_cast<uint32_t>(v));
            else
                out.put(static_cast<uint32_t>(v) >> 8, static_cast<uint32_t>(v) & 0xFF);
        } else if (!is_private_use(u)) {
            out.put_unknown();
        }
    }
    out.spill();
    input_buffer.clear();
}

void euc_to_unicode_engine::translate() {
    const narrow_string& in = input_buffer;
    const size_t n = in.size();
    size_t i = 0;
    tc_chunk<wide_string> out(output_buffer);
    while (i < n) {
        out.step();
        const uint32_t b = SjisByteAt(in, i);
        if (b == kEucSs3) {
            if (n - i < 3) break;
            // The key leaves out the 0x8F, as this table holds three-byte codes only. The two
            // bytes are not range-checked; a bad pair finds zero and becomes "?".
            const int32_t u = tc_transmap::euc3_unicode_table[SjisByteAt(in, i + 1) << 8 | SjisByteAt(in, i + 2)];
            if (u)
                out.put(static_cast<uint32_t>(u));
            else
                out.put_unknown();
            i += 3;
            continue;
        }
        if (!is_euc_lead(b)) {
            out.put(b);
            ++i;
            continue;
        }
        if (i + 1 == n) break;
        const uint32_t t = SjisByteAt(in, i + 1);
        if (t < 0x40 || t == 0x7F || t == 0xFF) {
            out.put_unknown();
            ++i;
            continue;
        }
        // Half-width katakana need no branch of their own, since the table has keys 0x8EA1 to
        // 0x8EDF.
        if (const int32_t u = tc_transmap::euc2_unicode_table[b << 8 | t])
            out.put(static_cast<uint32_t>(u));
        else
            out.put_unknown();
        i += 2;
    }
    out.spill();
    input_buffer.erase(0, i);
}

void unicode_to_euc_engine::translate() {
    tc_chunk<narrow_string> out(output_buffer);
    for (const char16_t unit : input_buffer) {
        out.step();
        const uint32_t u = unit;
        // ASCII must bypass the table, which maps U+007E to the three-byte code 0x8FA2B7.
        if (u < 0x80) {
            out.put(u);
        } else if (const int32_t signed_v = tc_transmap::unicode_euc_table[u]) {
            const uint32_t v = static_cast<uint32_t>(signed_v);
            // A three-byte code is stored with its 0x8F in bits 16 to 23, so anything above 0xFFFF
            // needs the prefix.
            if (v <= 0xFFFF)
                out.put(v >> 8, v & 0xFF);
            else
                out.put(kEucSs3, (v >> 8) & 0xFF, v & 0xFF);
        } else if (!is_private_use(u)) {
            out.put_unknown();
        }
    }
    out.spill();
    input_buffer.clear();
}

}  // namespace vuvo::textcodec
