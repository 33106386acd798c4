// UTF-16 <-> UTF-8 engines. unicode_to_utf8_engine::ignite is the conversion the settings and XML writers
// use for every text they write.
//
// The encoder validates nothing: a surrogate that is not half of a pair is written as the three-byte form of
// its own value, so every UTF-16 string survives the round trip. A high surrogate at the very end of the
// input waits in input_buffer for its partner; flush turns it into "?". The decoder takes the sequence length
// from the lead byte alone (continuation bytes are not checked, overlong forms are accepted), gives "?" for a
// byte that cannot start a sequence and for a value above U+10FFFF, and keeps an incomplete tail.
#pragma once

#include "textcodec/translate_engine.h"

namespace vuvo::textcodec {

class unicode_to_utf8_engine : public tc_engine<unicode_to_utf8_engine, wide_string, narrow_string> {
public:
    void translate() override;
};

class utf8_to_unicode_engine : public tc_engine<utf8_to_unicode_engine, narrow_string, wide_string> {
public:
    void translate() override;
};

}  // namespace vuvo::textcodec
