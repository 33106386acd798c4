// Arbitrary bytes as the element of a text object or text layer: reading never crashes or hangs; what was
// read is stable across a write and a read; small balloons render within the surface limits (on fixed
// metrics, so no font is needed).
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "core/files/xml_helpers.h"
#include "platform/text_fixed_backend.h"
#include "vector/text/font_list.h"
#include "vector/text/text_balloon.h"

using namespace vuvo;

namespace {

CTextBalloon ReadBack(const CTextBalloon& b, const CFontList& fonts) {
    TiXmlElement e("S");
    SetTextProperty(&e, b);
    CTextBalloon out;
    GetTextProperty(&e, &out, fonts);
    return out;
}

bool Small(const CTextBalloon& b) {
    const TextBalloonPixels px = b.Pixels(72);
    if (std::abs(px.charHeight) > 64 || std::abs(px.charMargin) > 64 || std::abs(px.lineMargin) > 64) return false;
    if (b.LineNum() > 16) return false;
    return std::all_of(b.lines.begin(), b.lines.end(), [](const std::u16string& l) { return l.size() <= 64; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FixedTextBackend backend;
    static ScopedTextBackend installed(&backend);
    static const CFontList fonts = [] {
        CFontList f;
        f.ListUpFonts(true);
        return f;
    }();
    TiXmlDocument doc;
    if (!TiParseDocument(doc, std::string_view(reinterpret_cast<const char*>(data), size), TiLimits{})) return 0;
    const TiXmlElement* root = doc.RootElement();
    if (!root) return 0;
    CTextBalloon b;
    GetTextProperty(root, &b, fonts);
    const CTextBalloon once = ReadBack(b, fonts);
    if (!(ReadBack(once, fonts) == once)) __builtin_trap();
    if (!Small(b)) return 0;
    CImage32 img;
    b.UpdateImage(&img, 72);
    if (img.width > kTextMaxSurfaceSide || img.height > kTextMaxSurfaceSide) __builtin_trap();
    CImage1 bits;
    b.UpdateImage(&bits, 72);
    return 0;
}
