// System code page engines and the engines that hold UTF-16 as bytes.
//
// The `ansi` engines pass the ASCII range and replace everything else with "?" (units of the private use
// area are dropped); they consult no code page. The WORD engines read and write UTF-16 as two bytes per
// unit: low byte first (WORD, the machine's order) or high byte first (cross WORD). A byte-to-wide WORD
// engine keeps an odd last byte for the next input; at flush it becomes one "?".
#pragma once

#include "textcodec/translate_engine.h"

namespace vuvo::textcodec {

class ansi_to_unicode_engine : public tc_engine<ansi_to_unicode_engine, narrow_string, wide_string> {
public:
    void translate() override;
};

class unicode_to_ansi_engine : public tc_engine<unicode_to_ansi_engine, wide_string, narrow_string> {
public:
    void translate() override;
};

// Whole-string conversions: one unit per byte pair (an odd last byte is dropped and one "?" appended), or
// two bytes per unit.
wide_string WORD_to_unicode(const narrow_string& bytes);
wide_string cross_WORD_to_unicode(const narrow_string& bytes);
narrow_string unicode_to_WORD(const wide_string& text);
narrow_string unicode_to_cross_WORD(const wide_string& text);

class WORD_to_unicode_engine : public tc_engine<WORD_to_unicode_engine, narrow_string, wide_string> {
public:
    void translate() override;
    void flush() override;
};

class cross_WORD_to_unicode_engine : public tc_engine<cross_WORD_to_unicode_engine, narrow_string, wide_string> {
public:
    void translate() override;
    void flush() override;
};

class unicode_to_WORD_engine : public tc_engine<unicode_to_WORD_engine, wide_string, narrow_string> {
public:
    void translate() override;
    void flush() override;
};

class unicode_to_cross_WORD_engine : public tc_engine<unicode_to_cross_WORD_engine, wide_string, narrow_string> {
public:
    void translate() override;
    void flush() override;
};

}  // namespace vuvo::textcodec
