// UTF-16 to UTF-8, the conversion that the settings file and the XML attribute writers depend on. It is the
// character-code library's UTF-8 engine, so every part of the program writes UTF-8 the same way.
#include "core/text/text_encoding.h"

#include "textcodec/kana_maps.h"
#include "textcodec/utf8_engines.h"

namespace vuvo {

std::string unicode_to_utf8(const std::u16string& text) {
    textcodec::init_textcodec();
    return textcodec::unicode_to_utf8_engine::ignite(text);
}

}  // namespace vuvo
