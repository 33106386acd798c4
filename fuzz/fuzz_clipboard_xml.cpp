// Arbitrary bytes as clipboard text (UTF-8, and the same bytes taken as UTF-16 units): the XML check never
// crashes, recurses without bound or leaves the clipboard open, and whatever it calls XML is nested no
// deeper than the program's own XML files may be.
#include <tinyxml.h>

#include <algorithm>
#include <string>

#include "core/files/xml_helpers.h"
#include "core/text/text_encoding.h"
#include "engine/settings/ui_helpers.h"
#include "platform/clipboard.h"

using namespace vuvo;

namespace {

int ClipboardFuzzDepth(const TiXmlNode* node) {
    int deepest = 0;
    for (const TiXmlNode* c = node->FirstChild(); c; c = c->NextSibling())
        if (c->ToElement()) deepest = std::max(deepest, ClipboardFuzzDepth(c));
    return deepest + (node->ToElement() ? 1 : 0);
}

void ClipboardFuzzCheck(InProcessClipboard& clipboard, const std::u16string& text) {
    {
        ClipboardSession session;
        session->Empty();
        session->SetText(text);
    }
    const bool xml = ClipboardIsXML();
    if (clipboard.IsOpen()) __builtin_trap();
    if (!xml) return;
    // Seen as XML: read by the same rules with a far deeper bound, it must be well formed and nested no
    // deeper than 64 (parsed here only when short, to keep this check from recursing deeply itself).
    if (text.size() > 4096) return;
    TiLimits deep;
    deep.maxDepth = 4096;
    TiXmlDocument doc;
    if (!TiParseDocument(doc, unicode_to_utf8(text), deep)) __builtin_trap();
    if (doc.Error() || !doc.RootElement() || ClipboardFuzzDepth(&doc) > 64) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    static InProcessClipboard clipboard;
    static ScopedClipboard scope(&clipboard);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ClipboardFuzzCheck(clipboard, utf8_to_unicode(bytes));
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i + 1 < size; i += 2) units[i / 2] = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    ClipboardFuzzCheck(clipboard, units);
    return 0;
}
