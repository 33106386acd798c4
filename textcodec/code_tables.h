// The code tables of the table-driven engines and the weight tables of encoding detection.
//
// Every table maps a 16-bit key to a signed 32-bit value in three levels, so that the empty stretches of a
// code space cost nothing: 256 wires by the key's high byte, 8 lines per wire by bits 5 to 7, 32 values per
// line by bits 0 to 4. An absent wire or line is a null pointer, and identical lines and wires are stored
// once. A value of 0 always means "not mapped": no table maps anything to 0.
//
// The tables are constant data generated at build time (textcodec/tools/make_code_tables.cpp) and are read
// without locks from any thread.
//
// Codes are numbers: a Shift_JIS (CP932) double-byte code is lead * 256 + trail, a half-width katakana the
// byte itself; a two-byte EUC-JP code is first * 256 + second (0x8E * 256 + byte for half-width katakana);
// a three-byte EUC-JP code (JIS X 0212) is 0x8F0000 + second * 256 + third; a Unicode value is a UTF-16 unit.
#pragma once

#include <cstdint>

namespace vuvo::textcodec {

struct tc_line {
    int32_t value[32];
};

struct tc_wire {
    const tc_line* line[8];
};

struct tc_table {
    const tc_wire* wire[256];

    // The value of key, or 0 when it is not mapped (keys above 0xFFFF never are).
    int32_t operator[](uint32_t key) const {
        if (key > 0xFFFF) return 0;
        const tc_wire* w = wire[key >> 8];
        if (!w) return 0;
        const tc_line* l = w->line[(key >> 5) & 7];
        return l ? l->value[key & 31] : 0;
    }
};

struct tc_transmap {
    // CP932 code -> Unicode: every assigned double-byte code except the user-defined area, and the
    // single bytes 0xA1..0xDF (7787 entries).
    static const tc_table cp932_unicode_table;
    // Unicode -> CP932 code: the smallest code of each character, plus seven one-way entries (7396).
    static const tc_table unicode_cp932_table;
    // Two-byte EUC-JP code -> Unicode by the CP932 mapping of the same row and cell (7389).
    static const tc_table euc2_unicode_table;
    // The two bytes after 0x8F -> Unicode: JIS X 0212 (6067).
    static const tc_table euc3_unicode_table;
    // Unicode -> EUC-JP code; a character with a two-byte code keeps it (13176).
    static const tc_table unicode_euc_table;
    // CP932 IBM extension 0xFA40..0xFC4B -> two-byte EUC-JP code of the same character (388).
    static const tc_table sjis_euc_table;
    // The exact inverse of sjis_euc_table (388).
    static const tc_table euc_sjis_table;
};

// Weights of common Japanese characters for encoding detection, the same characters and weights under
// three keys: the Shift_JIS code, the EUC-JP code and the Unicode value by the CP932 mapping.
struct tc_scoremap {
    static const tc_table sjis_score_table;
    static const tc_table euc_score_table;
    static const tc_table unicode_score_table;
};

}  // namespace vuvo::textcodec
