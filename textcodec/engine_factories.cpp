// The route tables of the factories. A route of several links is a nested twin_translate_engine; the
// nesting is fixed per route, so every pair always gets the same composed type.
#include "textcodec/engine_factories.h"

#include "textcodec/composed_engines.h"
#include "textcodec/jis_engines.h"
#include "textcodec/sjis_euc_engines.h"
#include "textcodec/utf8_engines.h"
#include "textcodec/word_engines.h"

namespace vuvo::textcodec {

namespace {

// The source passes through A and then B, so A's output string type must be B's input type.
template <class A, class B>
using twin = twin_translate_engine<A, B>;

using through_n = through_engine<narrow_string>;
using enbom_n = enbom_engine<narrow_string>;
using enbom_w = enbom_engine<wide_string>;
using debom_n = debom_engine<narrow_string>;
using debom_w = debom_engine<wide_string>;

// Links that recur in the chains.
using jis_to_unicode = twin<jis_to_euc_engine, euc_to_unicode_engine>;
using unicode_to_jis = twin<unicode_to_euc_engine, euc_to_jis_engine>;
using utf8_to_jis = twin<twin<utf8_to_unicode_engine, unicode_to_euc_engine>, euc_to_jis_engine>;
using le_to_unicode_debom = twin<WORD_to_unicode_engine, debom_w>;
using be_to_unicode_debom = twin<cross_WORD_to_unicode_engine, debom_w>;

// Unique only while both ids are 0..255: Key(1, 256) and Key(2, 0) are both 512. Being constexpr,
// it can serve as a case label, and a pair listed twice in one switch fails to compile.
constexpr int Key(int from, int to) { return from * 256 + to; }
// Stops an id outside the range from landing on another pair's key, and from * 256 from
// overflowing int.
bool InRange(int from, int to) { return from >= 0 && from <= 255 && to >= 0 && to <= 255; }

using namespace base_encoding;

// Routes shared by both families of narrow-to-narrow factories.
template <class F>
bool RouteCommon(const F& f, typename F::return_type& result) {
    // The table only names an engine type; f decides what becomes of it. The create functors
    // return a handle to a new engine, the ignite functors the converted string, so one table
    // serves both.
    switch (Key(f.from, f.to)) {
        case Key(sjis, ansi): result = f.template run<twin<sjis_cp932_to_unicode_engine, unicode_to_ansi_engine>>(); break;
        case Key(sjis, jis): result = f.template run<sjis_to_jis_engine>(); break;
        case Key(sjis, euc): result = f.template run<sjis_to_euc_engine>(); break;
        // ISO-2022-JP is reached through 7-bit JIS. The last link turns half-width katakana into
        // JIS X 0208, so its output needs only modes 0 and 1: Shift_JIS B1 becomes 31 in mode 2,
        // then a full-width character.
        case Key(sjis, iso2022jp): result = f.template run<twin<sjis_to_jis_engine, jis_to_iso2022jp_engine>>(); break;
        case Key(jis, ansi): result = f.template run<twin<jis_to_unicode, unicode_to_ansi_engine>>(); break;
        // The JIS reader follows whatever escape sequences it finds, so one engine serves both
        // source ids.
        case Key(jis, sjis):
        case Key(iso2022jp, sjis): result = f.template run<jis_to_sjis_engine>(); break;
        case Key(jis, euc):
        case Key(iso2022jp, euc): result = f.template run<jis_to_euc_engine>(); break;
        case Key(jis, iso2022jp): result = f.template run<jis_to_iso2022jp_engine>(); break;
        case Key(euc, ansi): result = f.template run<twin<euc_to_unicode_engine, unicode_to_ansi_engine>>(); break;
        case Key(euc, sjis): result = f.template run<euc_to_sjis_engine>(); break;
        case Key(euc, jis): result = f.template run<euc_to_jis_engine>(); break;
        case Key(euc, iso2022jp): result = f.template run<twin<euc_to_jis_engine, jis_to_iso2022jp_engine>>(); break;
        case Key(utf8, ansi): result = f.template run<twin<utf8_to_unicode_engine, unicode_to_ansi_engine>>(); break;
        // The WORD engines use the machine's own byte order and the cross_WORD engines the
        // opposite one, so pairing WORD with utf16le presumes a little-endian machine.
        case Key(utf8, utf16be): result = f.template run<twin<utf8_to_unicode_engine, unicode_to_cross_WORD_engine>>(); break;
        case Key(utf8, utf16le): result = f.template run<twin<utf8_to_unicode_engine, unicode_to_WORD_engine>>(); break;
        case Key(utf16be, utf8): result = f.template run<twin<cross_WORD_to_unicode_engine, unicode_to_utf8_engine>>(); break;
        case Key(utf16be, utf16le): result = f.template run<twin<cross_WORD_to_unicode_engine, unicode_to_WORD_engine>>(); break;
        case Key(utf16le, utf8): result = f.template run<twin<WORD_to_unicode_engine, unicode_to_utf8_engine>>(); break;
        case Key(utf16le, utf16be): result = f.template run<twin<WORD_to_unicode_engine, unicode_to_cross_WORD_engine>>(); break;
        // result keeps the value the caller gave it; false sends the caller on to the table of its
        // own family.
        default: return false;
    }
    return true;
}

// Reached only after RouteCommon has returned false, so a pair listed in both would be served
// there. No link here adds or removes a mark.
template <class F>
typename F::return_type RoutePlain(const F& f) {
    switch (Key(f.from, f.to)) {
        case Key(ansi, utf16be): return f.template run<twin<ansi_to_unicode_engine, unicode_to_cross_WORD_engine>>();
        case Key(ansi, utf16le): return f.template run<twin<ansi_to_unicode_engine, unicode_to_WORD_engine>>();
        case Key(sjis, utf8): return f.template run<twin<sjis_cp932_to_unicode_engine, unicode_to_utf8_engine>>();
        case Key(sjis, utf16be): return f.template run<twin<sjis_cp932_to_unicode_engine, unicode_to_cross_WORD_engine>>();
        case Key(sjis, utf16le): return f.template run<twin<sjis_cp932_to_unicode_engine, unicode_to_WORD_engine>>();
        // jis_to_unicode goes by way of EUC, where the JIS bytes get their high bit: 24 22 in mode
        // 1 becomes A4 A2, then U+3042. The later links therefore have no escape modes to follow.
        case Key(jis, utf8):
        case Key(iso2022jp, utf8): return f.template run<twin<jis_to_unicode, unicode_to_utf8_engine>>();
        case Key(jis, utf16be):
        case Key(iso2022jp, utf16be): return f.template run<twin<jis_to_unicode, unicode_to_cross_WORD_engine>>();
        case Key(jis, utf16le):
        case Key(iso2022jp, utf16le): return f.template run<twin<jis_to_unicode, unicode_to_WORD_engine>>();
        case Key(euc, utf8): return f.template run<twin<euc_to_unicode_engine, unicode_to_utf8_engine>>();
        case Key(euc, utf16be): return f.template run<twin<euc_to_unicode_engine, unicode_to_cross_WORD_engine>>();
        case Key(euc, utf16le): return f.template run<twin<euc_to_unicode_engine, unicode_to_WORD_engine>>();
        case Key(utf8, sjis): return f.template run<twin<utf8_to_unicode_engine, unicode_to_sjis_cp932_engine>>();
        // E3 81 82 becomes U+3042, then A4 A2 in EUC, then ESC $ B 24 22. At the end of the text
        // the flush of the JIS link adds ESC ( B to return to ASCII.
        case Key(utf8, jis): return f.template run<utf8_to_jis>();
        case Key(utf8, euc): return f.template run<twin<utf8_to_unicode_engine, unicode_to_euc_engine>>();
        case Key(utf8, iso2022jp): return f.template run<twin<utf8_to_jis, jis_to_iso2022jp_engine>>();
        case Key(utf16be, ansi): return f.template run<twin<cross_WORD_to_unicode_engine, unicode_to_ansi_engine>>();
        case Key(utf16be, sjis): return f.template run<twin<cross_WORD_to_unicode_engine, unicode_to_sjis_cp932_engine>>();
        // The chain is nested on the right here, but on the left in utf8_to_jis. The links run in
        // order either way, yet a different nesting is a different engine type.
        case Key(utf16be, jis): return f.template run<twin<cross_WORD_to_unicode_engine, unicode_to_jis>>();
        case Key(utf16be, euc): return f.template run<twin<cross_WORD_to_unicode_engine, unicode_to_euc_engine>>();
        case Key(utf16be, iso2022jp):
            return f.template run<twin<twin<cross_WORD_to_unicode_engine, unicode_to_jis>, jis_to_iso2022jp_engine>>();
        case Key(utf16le, ansi): return f.template run<twin<WORD_to_unicode_engine, unicode_to_ansi_engine>>();
        case Key(utf16le, sjis): return f.template run<twin<WORD_to_unicode_engine, unicode_to_sjis_cp932_engine>>();
        case Key(utf16le, jis): return f.template run<twin<WORD_to_unicode_engine, unicode_to_jis>>();
        case Key(utf16le, euc): return f.template run<twin<WORD_to_unicode_engine, unicode_to_euc_engine>>();
        case Key(utf16le, iso2022jp):
            return f.template run<twin<twin<WORD_to_unicode_engine, unicode_to_jis>, jis_to_iso2022jp_engine>>();
        // Pairs without a case in either switch, equal ids among them, get their text back
        // unchanged, and no error is reported.
        default: return f.template run<through_n>();
    }
}

// Takes the place of RoutePlain for the binary functors. Each converting route carries one mark
// link, placed where the text has the string type that link works on.
template <class F>
typename F::return_type RouteBinary(const F& f) {
    switch (Key(f.from, f.to)) {
        case Key(ansi, utf8): return f.template run<twin<through_n, enbom_n>>();
        // The mark goes in while the text is still wide, before words are split into bytes. The
        // last link then gives it the right order: FE FF here, FF FE for utf16le.
        case Key(ansi, utf16be): return f.template run<twin<twin<ansi_to_unicode_engine, enbom_w>, unicode_to_cross_WORD_engine>>();
        case Key(ansi, utf16le): return f.template run<twin<twin<ansi_to_unicode_engine, enbom_w>, unicode_to_WORD_engine>>();
        // For UTF-8 the mark is added last, because enbom_n works on the finished narrow output.
        case Key(sjis, utf8): return f.template run<twin<twin<sjis_cp932_to_unicode_engine, unicode_to_utf8_engine>, enbom_n>>();
        case Key(sjis, utf16be):
            return f.template run<twin<twin<sjis_cp932_to_unicode_engine, enbom_w>, unicode_to_cross_WORD_engine>>();
        case Key(sjis, utf16le):
            return f.template run<twin<twin<sjis_cp932_to_unicode_engine, enbom_w>, unicode_to_WORD_engine>>();
        case Key(jis, utf8):
        case Key(iso2022jp, utf8): return f.template run<twin<twin<jis_to_unicode, unicode_to_utf8_engine>, enbom_n>>();
        case Key(jis, utf16be):
        case Key(iso2022jp, utf16be): return f.template run<twin<twin<jis_to_unicode, enbom_w>, unicode_to_cross_WORD_engine>>();
        case Key(jis, utf16le):
        case Key(iso2022jp, utf16le): return f.template run<twin<twin<jis_to_unicode, enbom_w>, unicode_to_WORD_engine>>();
        case Key(euc, utf8): return f.template run<twin<twin<euc_to_unicode_engine, unicode_to_utf8_engine>, enbom_n>>();
        case Key(euc, utf16be): return f.template run<twin<twin<euc_to_unicode_engine, enbom_w>, unicode_to_cross_WORD_engine>>();
        case Key(euc, utf16le): return f.template run<twin<twin<euc_to_unicode_engine, enbom_w>, unicode_to_WORD_engine>>();
        // A UTF-8 mark is removed from the bytes themselves, before they are decoded.
        case Key(utf8, sjis): return f.template run<twin<debom_n, twin<utf8_to_unicode_engine, unicode_to_sjis_cp932_engine>>>();
        case Key(utf8, jis): return f.template run<twin<debom_n, utf8_to_jis>>();
        case Key(utf8, euc): return f.template run<twin<debom_n, twin<utf8_to_unicode_engine, unicode_to_euc_engine>>>();
        case Key(utf8, iso2022jp): return f.template run<twin<twin<debom_n, utf8_to_jis>, jis_to_iso2022jp_engine>>();
        // For UTF-16 the mark is removed after decoding, so debom_w serves both byte orders, and
        // before the next link, which would otherwise have to convert U+FEFF to a byte encoding.
        case Key(utf16be, ansi): return f.template run<twin<be_to_unicode_debom, unicode_to_ansi_engine>>();
        case Key(utf16be, sjis): return f.template run<twin<be_to_unicode_debom, unicode_to_sjis_cp932_engine>>();
        case Key(utf16be, jis): return f.template run<twin<be_to_unicode_debom, unicode_to_jis>>();
        case Key(utf16be, euc): return f.template run<twin<be_to_unicode_debom, unicode_to_euc_engine>>();
        case Key(utf16be, iso2022jp):
            return f.template run<twin<twin<be_to_unicode_debom, unicode_to_jis>, jis_to_iso2022jp_engine>>();
        case Key(utf16le, ansi): return f.template run<twin<le_to_unicode_debom, unicode_to_ansi_engine>>();
        case Key(utf16le, sjis): return f.template run<twin<le_to_unicode_debom, unicode_to_sjis_cp932_engine>>();
        case Key(utf16le, jis): return f.template run<twin<le_to_unicode_debom, unicode_to_jis>>();
        case Key(utf16le, euc): return f.template run<twin<le_to_unicode_debom, unicode_to_euc_engine>>();
        case Key(utf16le, iso2022jp):
            return f.template run<twin<twin<le_to_unicode_debom, unicode_to_jis>, jis_to_iso2022jp_engine>>();
        default: return f.template run<through_n>();
    }
}

}  // namespace

// The range test must come first because RouteCommon and both family tables build keys from the
// ids. The ignite functors hold only a reference to the source, which must stay alive until the
// call returns.
template <class F>
typename F::return_type call_method_ss(F request) {
    if (!InRange(request.from, request.to)) return request.template run<through_n>();
    typename F::return_type result;
    if (RouteCommon(request, result)) return result;
    // binary is read from the exact type F. The binary functors hide the base's false with their
    // own true, so passing one as its base type would select the plain routes. Only the chosen
    // table is instantiated for F.
    if constexpr (F::binary)
        return RouteBinary(request);
    else
        return RoutePlain(request);
}

// The wide side must be named utf16le. With another target, from is ignored and the bytes are read
// as machine-order words. The switch looks at a single id, so it needs no range test.
template <class F>
typename F::return_type call_method_sw(F request) {
    if (request.to != utf16le) return request.template run<WORD_to_unicode_engine>();
    switch (request.from) {
        case ansi:
            // The mark stays a wide character, since no link to bytes follows. The plain return
            // below is still compiled for binary functors but not reached.
            if constexpr (F::binary) return request.template run<twin<ansi_to_unicode_engine, enbom_w>>();
            return request.template run<ansi_to_unicode_engine>();
        case sjis:
            if constexpr (F::binary) return request.template run<twin<sjis_cp932_to_unicode_engine, enbom_w>>();
            return request.template run<sjis_cp932_to_unicode_engine>();
        case jis:
        case iso2022jp:
            if constexpr (F::binary) return request.template run<twin<jis_to_unicode, enbom_w>>();
            return request.template run<jis_to_unicode>();
        case euc:
            if constexpr (F::binary) return request.template run<twin<euc_to_unicode_engine, enbom_w>>();
            return request.template run<euc_to_unicode_engine>();
        // This route and the next do not test F::binary, so a mark in the source is neither added
        // to nor removed in either family.
        case utf8: return request.template run<utf8_to_unicode_engine>();
        case utf16be: return request.template run<cross_WORD_to_unicode_engine>();
        default: return request.template run<WORD_to_unicode_engine>();
    }
}

// The mirror of call_method_sw, with the wide side as the source. F::binary is not consulted, so a
// mark at the front of the wide text is left to the conversion.
template <class F>
typename F::return_type call_method_ws(F request) {
    if (request.from != utf16le) return request.template run<unicode_to_WORD_engine>();
    switch (request.to) {
        case ansi: return request.template run<unicode_to_ansi_engine>();
        case sjis: return request.template run<unicode_to_sjis_cp932_engine>();
        case jis: return request.template run<unicode_to_jis>();
        case euc: return request.template run<unicode_to_euc_engine>();
        // Three engines run in turn: wide to EUC, EUC to 7-bit JIS, and JIS to ISO-2022-JP.
        case iso2022jp: return request.template run<twin<unicode_to_jis, jis_to_iso2022jp_engine>>();
        case utf8: return request.template run<unicode_to_utf8_engine>();
        case utf16be: return request.template run<unicode_to_cross_WORD_engine>();
        default: return request.template run<unicode_to_WORD_engine>();
    }
}

// The header only declares the dispatchers, so these instantiations are what other files link
// against. A new functor or handle type needs its own line here, or its use fails at link time.
template narrow_narrow call_method_ss(create_engine<narrow_narrow>);
template narrow_string call_method_ss(ignite_translate<narrow_narrow>);
template narrow_narrow call_method_ss(create_binary_engine<narrow_narrow>);
template narrow_string call_method_ss(ignite_binary_translate<narrow_narrow>);
template narrow_wide call_method_sw(create_engine<narrow_wide>);
template wide_string call_method_sw(ignite_translate<narrow_wide>);
template narrow_wide call_method_sw(create_binary_engine<narrow_wide>);
template wide_string call_method_sw(ignite_binary_translate<narrow_wide>);
template wide_narrow call_method_ws(create_engine<wide_narrow>);
template narrow_string call_method_ws(ignite_translate<wide_narrow>);

}  // namespace vuvo::textcodec
