// Shift_JIS (CP932) and EUC-JP engines: between the two, and between each and UTF-16.
//
// Shift_JIS <-> EUC-JP works by the row-and-cell arithmetic, with tables only for the IBM extensions
// (Shift_JIS leads 0xFA..0xFC, EUC-JP rows 89 to 92). The UTF-16 engines use the CP932 and EUC-JP code
// tables. An incomplete character at the end of the input (a lead byte, or 0x8F with fewer than two bytes
// after it) waits for the next translate. How much input a bad sequence consumes is fixed: an invalid trail
// byte consumes only the lead byte (the trail is read afresh); a well-formed two-byte code without a value
// consumes one byte in the Shift_JIS <-> EUC-JP engines and both bytes in the engines that produce UTF-16;
// a JIS X 0212 character consumes its three bytes. Units of the private use area have no code and are
// dropped on the way out; other unmappable units become "?".
#pragma once

#include "textcodec/translate_engine.h"

namespace vuvo::textcodec {

class sjis_to_euc_engine : public tc_engine<sjis_to_euc_engine, narrow_string, narrow_string> {
public:
    void translate() override;
};

class euc_to_sjis_engine : public tc_engine<euc_to_sjis_engine, narrow_string, narrow_string> {
public:
    void translate() override;
};

class sjis_cp932_to_unicode_engine : public tc_engine<sjis_cp932_to_unicode_engine, narrow_string, wide_string> {
public:
    void translate() override;
};

class unicode_to_sjis_cp932_engine : public tc_engine<unicode_to_sjis_cp932_engine, wide_string, narrow_string> {
public:
    void translate() override;
};

class euc_to_unicode_engine : public tc_engine<euc_to_unicode_engine, narrow_string, wide_string> {
public:
    void translate() override;
};

class unicode_to_euc_engine : public tc_engine<unicode_to_euc_engine, wide_string, narrow_string> {
public:
    void translate() override;
};

// The EUC-JP bytes of a Shift_JIS double-byte code outside the IBM extensions, by row and cell arithmetic.
inline uint32_t sjis_to_euc_code(uint32_t lead, uint32_t trail) {
    const uint32_t d = (lead & 0x7F) * 2;
    uint32_t first, second;
    if (trail <= 0x9E) {
        first = d < 0x3F ? d - 0x61 : d + 0x1F;
        second = trail < 0x80 ? trail + 0x61 : trail + 0x60;
    } else {
        first = d < 0x3F ? d - 0x60 : d + 0x20;
        second = trail + 2;
    }
    return (first & 0xFF) << 8 | (second & 0xFF);
}

}  // namespace vuvo::textcodec
