// 7-bit JIS and ISO-2022-JP engines.
//
// In 7-bit JIS, escape sequences switch the character set in force (the mode):
//   0 ASCII (ESC ( B, also ESC ( J and SI)      1 JIS X 0208 (ESC $ B)
//   2 JIS X 0201 katakana (ESC ( I)              3 JIS X 0212 (ESC $ ( D)      4 katakana after SO
// The writers give each character its mode, write an escape whenever the mode changes and end every text
// in ASCII. The readers follow the escapes and also read ISO-2022-JP; inside modes 1 to 4 every byte,
// a line end included, is part of a character. Unknown escapes are dropped with the two bytes after them;
// a partial escape at the end of the input waits for the next translate.
//
// ISO-2022-JP allows only ASCII and JIS X 0208, so jis_to_iso2022jp_engine turns half-width katakana into
// their full-width forms and joins a kana with a following voiced or semi-voiced mark. It reads the voiced
// kana maps, which init_textcodec fills.
#pragma once

#include "textcodec/translate_engine.h"

namespace vuvo::textcodec {

class sjis_to_jis_engine : public tc_engine<sjis_to_jis_engine, narrow_string, narrow_string> {
public:
    void translate() override;
    void flush() override;
    void clear() override;

    int32_t output_mode = 0;
};

class euc_to_jis_engine : public tc_engine<euc_to_jis_engine, narrow_string, narrow_string> {
public:
    void translate() override;
    void flush() override;
    void clear() override;

    int32_t output_mode = 0;
};

class jis_to_sjis_engine : public tc_engine<jis_to_sjis_engine, narrow_string, narrow_string> {
public:
    void translate() override;
    void flush() override;
    void clear() override;

    int32_t input_mode = 0;
};

class jis_to_euc_engine : public tc_engine<jis_to_euc_engine, narrow_string, narrow_string> {
public:
    void translate() override;
    void flush() override;
    void clear() override;

    int32_t input_mode = 0;
};

class jis_to_iso2022jp_engine : public tc_engine<jis_to_iso2022jp_engine, narrow_string, narrow_string> {
public:
    void translate() override;
    void flush() override;
    void clear() override;

    int32_t input_mode = 0;   // 0 to 4
    int32_t output_mode = 0;  // 0 or 1
};

}  // namespace vuvo::textcodec
