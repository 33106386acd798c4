// Pass-through engines and the byte-order-mark adder and remover, over one string type.
//
// The narrow mark is the UTF-8 mark EF BB BF, the wide mark the unit U+FEFF; no other form (swapped, UTF-32,
// a UTF-8 mark inside a wide string) is a mark here. The adder keeps its mark at the front of output_buffer
// from construction or clear on, so it leaves the engine once per text, also for an empty one. The remover
// deletes every mark in each portion of input, also marks that come together only once an inner one is
// deleted; a mark split across two translate calls is not recognised.
#pragma once

#include "textcodec/translate_engine.h"

#include <string_view>

namespace vuvo::textcodec {

inline constexpr std::string_view tc_utf8_bom = "\xEF\xBB\xBF";
inline constexpr std::u16string_view tc_utf16_bom = u"\uFEFF";

// The mark of a string type.
template <class S>
constexpr std::basic_string_view<typename S::value_type> tc_bom() {
    if constexpr (sizeof(typename S::value_type) == 1)
        return tc_utf8_bom;
    else
        return tc_utf16_bom;
}

template <class S>
class through_engine : public tc_translate_engine<S, S> {
public:
    void translate() override { tc_move_append(this->output_buffer, this->input_buffer); }
    void flush() override {}

    static S ignite(const S& source) { return source; }
    static tc_smart_ptr<through_engine> create() { return tc_smart_ptr<through_engine>(new through_engine); }
};

template <class S>
class enbom_engine : public through_engine<S> {
public:
    enbom_engine() { PutMark(); }
    void clear() override {
        tc_translate_engine<S, S>::clear();
        PutMark();
    }

    static S ignite(const S& source) {
        S result(tc_bom<S>());
        result += source;
        return result;
    }
    static tc_smart_ptr<enbom_engine> create() { return tc_smart_ptr<enbom_engine>(new enbom_engine); }

private:
    // Element by element: the string assignments trip a false alarm of GCC 12's -Wrestrict.
    void PutMark() {
        for (const auto c : tc_bom<S>()) this->output_buffer.push_back(c);
    }
};

// Deletes every mark from text. Deleting the first mark from the start over and over, as long as one is
// found, gives the same result as this single pass: a mark has no prefix that is also its suffix, so the
// order of deletions does not matter.
template <class S>
S remove_boms(const S& text) {
    constexpr auto bom = tc_bom<S>();
    S result;
    result.reserve(text.size());
    for (const auto c : text) {
        result.push_back(c);
        if (result.size() >= bom.size() && result.compare(result.size() - bom.size(), bom.size(), bom) == 0)
            result.resize(result.size() - bom.size());
    }
    return result;
}

template <class S>
class debom_engine : public through_engine<S> {
public:
    void translate() override {
        this->output_buffer += remove_boms(this->input_buffer);
        this->input_buffer.clear();
    }

    static S ignite(const S& source) { return remove_boms(source); }
    static tc_smart_ptr<debom_engine> create() { return tc_smart_ptr<debom_engine>(new debom_engine); }
};

}  // namespace vuvo::textcodec
