// Shift_JIS (code page 932) to and from UTF-16, through the character-code library's CP932 engines.
// Everything else that handles Shift_JIS goes through these two functions.
#include "core/text/text_encoding.h"
#include "textcodec/sjis_euc_engines.h"

namespace vuvo {

std::u16string sjis_to_unicode(const std::string& text) {
    return textcodec::sjis_cp932_to_unicode_engine::ignite(text);
}

std::string unicode_to_sjis(const std::u16string& text) {
    return textcodec::unicode_to_sjis_cp932_engine::ignite(text);
}

}  // namespace vuvo
