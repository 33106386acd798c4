// Factories that pick a conversion by a pair of encoding ids (base_encoding), and their front ends.
//
// Two families of routes exist. The plain routes convert text and nothing else. The BOM-aware ("binary")
// routes also put a byte-order mark in front of output in a Unicode form when the source is a byte
// encoding, and delete marks from Unicode input going to a byte encoding; between two Unicode forms a mark is
// converted like any character. A pair without a route (equal ids, ids 0, 1, 10, 11 or outside 0..255, and
// the few pairs neither family converts) gets the fallback: narrow to narrow passes the text unchanged,
// narrow to wide reads UTF-16 bytes in machine order, wide to narrow writes them.
//
// A request is one of four functors over the handle type of the wanted string pair, handed to the
// dispatcher of that pair: call_method_ss (narrow to narrow) and call_method_sw (narrow to wide) take all
// four, call_method_ws (wide to narrow) the two plain ones. For the wide string, the id is utf16le (9).
#pragma once

#include "textcodec/bom_engines.h"
#include "textcodec/translate_engine.h"

namespace vuvo::textcodec {

// A new engine for the pair, held by the returned handle.
template <class H>
struct create_engine {
    using return_type = H;
    static constexpr bool binary = false;
    template <class E>
    return_type run() const {
        return H(E::create());
    }
    int from, to;
};

// The whole source converted.
template <class H>
struct ignite_translate {
    using return_type = typename H::output_type;
    static constexpr bool binary = false;
    template <class E>
    return_type run() const {
        return E::ignite(source);
    }
    int from, to;
    const typename H::input_type& source;
};

template <class H>
struct create_binary_engine : create_engine<H> {
    static constexpr bool binary = true;
};

template <class H>
struct ignite_binary_translate : ignite_translate<H> {
    static constexpr bool binary = true;
};

using narrow_narrow = tc_translater<narrow_string, narrow_string>;
using narrow_wide = tc_translater<narrow_string, wide_string>;
using wide_narrow = tc_translater<wide_string, narrow_string>;

// Defined for the functors above over the handle of the dispatcher's string pair.
template <class F>
typename F::return_type call_method_ss(F request);
template <class F>
typename F::return_type call_method_sw(F request);
template <class F>
typename F::return_type call_method_ws(F request);

template <class In, class Out>
struct manual_translate_engine;

// The plain routes.
template <>
struct manual_translate_engine<narrow_string, narrow_string> {
    static narrow_narrow order(int from, int to) { return call_method_ss(create_engine<narrow_narrow>{from, to}); }
    static narrow_string ignite(const narrow_string& source, int from, int to) {
        return call_method_ss(ignite_translate<narrow_narrow>{from, to, source});
    }
};
template <>
struct manual_translate_engine<narrow_string, wide_string> {
    static narrow_wide order(int from, int to) { return call_method_sw(create_engine<narrow_wide>{from, to}); }
    static wide_string ignite(const narrow_string& source, int from, int to) {
        return call_method_sw(ignite_translate<narrow_wide>{from, to, source});
    }
};
template <>
struct manual_translate_engine<wide_string, narrow_string> {
    static wide_narrow order(int from, int to) { return call_method_ws(create_engine<wide_narrow>{from, to}); }
    static narrow_string ignite(const wide_string& source, int from, int to) {
        return call_method_ws(ignite_translate<wide_narrow>{from, to, source});
    }
};
// No conversion between wide strings: always the pass-through.
template <>
struct manual_translate_engine<wide_string, wide_string> {
    static tc_translater<wide_string, wide_string> order(int, int) {
        return tc_translater<wide_string, wide_string>(through_engine<wide_string>::create());
    }
    static wide_string ignite(const wide_string& source, int, int) { return source; }
};

// The BOM-aware routes from a byte string.
template <class Out>
struct translate_to_string_engine;

template <>
struct translate_to_string_engine<narrow_string> {
    static narrow_narrow order(int from, int to) {
        return call_method_ss(create_binary_engine<narrow_narrow>{{from, to}});
    }
    static narrow_string ignite(const narrow_string& source, int from, int to) {
        return call_method_ss(ignite_binary_translate<narrow_narrow>{{from, to, source}});
    }
};
template <>
struct translate_to_string_engine<wide_string> {
    static narrow_wide order(int from, int to) { return call_method_sw(create_binary_engine<narrow_wide>{{from, to}}); }
    static wide_string ignite(const narrow_string& source, int from, int to) {
        return call_method_sw(ignite_binary_translate<narrow_wide>{{from, to, source}});
    }
};

// The same routes under a second name.
template <class Out>
struct translate_to_binary_engine : translate_to_string_engine<Out> {};

}  // namespace vuvo::textcodec
