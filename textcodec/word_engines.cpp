// System code page engines and the engines that hold UTF-16 as bytes.
#include "textcodec/word_engines.h"

#include "textcodec/byte_classes.h"

namespace vuvo::textcodec {

// Each byte yields exactly one unit, so no tail can remain and the whole input is cleared. The
// inherited flush then adds "?" only for bytes put in after the last translate.
void ansi_to_unicode_engine::translate() {
    tc_chunk<wide_string> out(output_buffer);
    for (const char c : input_buffer) {
        out.step();
        const uint32_t b = static_cast<uint8_t>(c);
        if (b < 0x80)
            out.put(b);
        else
            out.put_unknown();
    }
    out.spill();
    input_buffer.clear();
}

// Units are judged one at a time, so nothing waits for a partner. The output can be shorter than
// the input, because private use units write nothing.
void unicode_to_ansi_engine::translate() {
    tc_chunk<narrow_string> out(output_buffer);
    for (const char16_t unit : input_buffer) {
        out.step();
        if (unit < 0x80)
            out.put(unit);
        else if (!is_private_use(unit))
            out.put_unknown();
    }
    out.spill();
    input_buffer.clear();
}

namespace {

template <bool kLowFirst>
wide_string BytesToUnits(const narrow_string& bytes) {
    const size_t units = bytes.size() / 2;
    // The "?" fill supplies the mark for an odd last byte: 5 bytes give 2 units and a length of 3,
    // and the loop never overwrites text[2].
    wide_string text(units + (bytes.size() & 1), u'?');
    for (size_t i = 0; i < units; ++i) {
        const uint32_t a = static_cast<uint8_t>(bytes[2 * i]), b = static_cast<uint8_t>(bytes[2 * i + 1]);
        // The bytes 41 00 give 0x0041 with the low byte first and 0x4100 with the high byte first.
        text[i] = static_cast<char16_t>(kLowFirst ? (a | b << 8) : (a << 8 | b));
    }
    return text;
}

// Shifts and masks fix the byte order, so the result does not depend on the machine's. Surrogates
// are copied like any other unit.
template <bool kLowFirst>
narrow_string UnitsToBytes(const wide_string& text) {
    narrow_string bytes(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t u = text[i];
        bytes[2 * i] = static_cast<char>(kLowFirst ? u & 0xFF : u >> 8);
        bytes[2 * i + 1] = static_cast<char>(kLowFirst ? u >> 8 : u & 0xFF);
    }
    return bytes;
}

}  // namespace

wide_string WORD_to_unicode(const narrow_string& bytes) { return BytesToUnits<true>(bytes); }
wide_string cross_WORD_to_unicode(const narrow_string& bytes) { return BytesToUnits<false>(bytes); }
narrow_string unicode_to_WORD(const wide_string& text) { return UnitsToBytes<true>(text); }
narrow_string unicode_to_cross_WORD(const wide_string& text) { return UnitsToBytes<false>(text); }

// The mask 1 rounds the byte count down to even: of 5 bytes 4 are converted and 1 stays in
// input_buffer. WORD_to_unicode thus gets whole pairs and adds no "?" in mid-text.
void WORD_to_unicode_engine::translate() { binary_engine_translate(1, input_buffer, output_buffer, WORD_to_unicode); }
void WORD_to_unicode_engine::flush() { binary_engine_flush(1, input_buffer, output_buffer, WORD_to_unicode); }

void cross_WORD_to_unicode_engine::translate() {
    binary_engine_translate(1, input_buffer, output_buffer, cross_WORD_to_unicode);
}
void cross_WORD_to_unicode_engine::flush() {
    binary_engine_flush(1, input_buffer, output_buffer, cross_WORD_to_unicode);
}

// The mask 0 rounds nothing off, so every unit is converted at once and no tail is kept.
void unicode_to_WORD_engine::translate() { binary_engine_translate(0, input_buffer, output_buffer, unicode_to_WORD); }
// The override matters for units put in after the last translate: they are still converted here,
// where the inherited flush would turn each into "?".
void unicode_to_WORD_engine::flush() { binary_engine_flush(0, input_buffer, output_buffer, unicode_to_WORD); }

void unicode_to_cross_WORD_engine::translate() {
    binary_engine_translate(0, input_buffer, output_buffer, unicode_to_cross_WORD);
}
void unicode_to_cross_WORD_engine::flush() {
    binary_engine_flush(0, input_buffer, output_buffer, unicode_to_cross_WORD);
}

}  // namespace vuvo::textcodec
