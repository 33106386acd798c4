// Composition of two engines into one: the output of the first link is the input of the second.
//
// A link may itself be composed, so longer chains are nested pairs. Every translate carries whatever is
// complete through the whole chain at once; an incomplete tail waits inside the link that cannot convert it
// yet, never in the composed engine. flush ends the text link by link: each link receives the last output of
// the link before it and is then flushed, so a mark adder gives its mark once per text. Text appended since
// the last translate is converted before the chain is flushed, not dropped.
#pragma once

#include "textcodec/translate_engine.h"

#include <type_traits>

namespace vuvo::textcodec {

template <class A, class B>
class twin_translate_engine : public tc_translate_engine<typename A::input_type, typename B::output_type> {
public:
    using input_type = typename A::input_type;
    using middle_type = typename A::output_type;
    using output_type = typename B::output_type;
    static_assert(std::is_same_v<middle_type, typename B::input_type>, "the links' string types must meet");

    twin_translate_engine() : first(A::create()), second(B::create()) {}

    void translate() override {
        tc_move_append(first.engine->input_buffer, this->input_buffer);
        first.translate();
        PassOn();
        second.translate();
        this->output_buffer += second.pook_buffer();
    }

    void flush() override {
        if (!this->input_buffer.empty()) translate();
        first.flush();
        PassOn();
        second.translate();
        second.flush();
        this->output_buffer += second.pook_buffer();
    }

    void clear() override {
        tc_translate_engine<input_type, output_type>::clear();
        first.clear();
        second.clear();
    }

    // The one-shot form: the links' own one-shots in chain order, no composed object built.
    static output_type ignite(const input_type& source) { return B::ignite(A::ignite(source)); }
    static tc_smart_ptr<twin_translate_engine> create() {
        return tc_smart_ptr<twin_translate_engine>(new twin_translate_engine);
    }

    // Declared first to second, so that the second link is dropped first.
    tc_translater<input_type, middle_type> first;
    tc_translater<middle_type, output_type> second;

private:
    void PassOn() {
        middle_type taken = first.pook_buffer();
        tc_move_append(second.engine->input_buffer, taken);
    }
};

}  // namespace vuvo::textcodec
