// The balloon's attributes and "Line" children inside the caller's element (a text object's "S" element or
// a text layer's element).
#include <tinyxml.h>

#include <charconv>
#include <cmath>
#include <string>

#include "core/text/string_helpers.h"
#include "core/files/xml_helpers.h"
#include "vector/text/font_list.h"
#include "vector/text/text_balloon.h"

namespace vuvo {
namespace {

// An unknown alignment is written as "top", the same as the start alignment.
const char* AlignKeyword(int32_t align) {
    switch (align) {
        case kTextAlignCenter:
            return "center";
        case kTextAlignEnd:
            return "bottom";
        default:
            return "top";
    }
}

// The whole text must be one number; a leading '+' is allowed. Non-finite values are not numbers here: a
// rotation or size of infinity has no drawing.
template <class T>
bool ParseWhole(const std::string& text, T* out) {
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars does not accept a leading '+', so it is skipped by hand; a lone "+" then
    // fails as empty text.
    if (first != last && *first == '+') ++first;
    if (first == last) return false;
    T v{};
    const auto [ptr, ec] = std::from_chars(first, last, v);
    // A number out of T's range sets ec, and trailing characters leave ptr before last, so "12px"
    // is refused. *out is written only on success, which lets callers keep their old value.
    if (ec != std::errc() || ptr != last) return false;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) return false;
    *out = v;
    return true;
}

}  // namespace

// The character set is not written, because GetTextProperty looks it up again from the font name.
// This function does not write aa or textColor either.
void SetTextProperty(TiXmlElement* element, const CTextBalloonData& b) {
    element->SetAttribute("type", "text");
    SetAttributeNstring(element, "font", b.font);
    element->SetAttribute("unit", b.unit == kTextUnitPixel ? "pixel" : "pt");
    element->SetAttribute("cs", DoubleToString(b.charSize).c_str());
    element->SetAttribute("lm", DoubleToString(b.lineMargin).c_str());
    element->SetAttribute("cm", DoubleToString(b.charMargin).c_str());
    element->SetAttribute("column", BoolToString(b.column).c_str());
    element->SetAttribute("bold", BoolToString(b.bold).c_str());
    element->SetAttribute("italic", BoolToString(b.italic).c_str());
    element->SetAttribute("strike", BoolToString(b.strike).c_str());
    element->SetAttribute("under", BoolToString(b.under).c_str());
    element->SetAttribute("align", AlignKeyword(b.align));
    // An outline of width 0 writes neither its width nor its colour. The colour goes out without
    // its alpha byte: 0xFF3366CC is written from 0x3366CC, and reading puts the 0xFF back.
    if (b.edgePixel != 0) {
        element->SetAttribute("edgePixel", IntToString(b.edgePixel).c_str());
        element->SetAttribute("edgeColor", NumToHexStr(b.edgeColor.c & 0x00FFFFFFu, 6).c_str());
    }
    element->SetAttribute("rotRad", DoubleToString(b.rotRad).c_str());
    for (const std::u16string& line : b.lines) {
        TiXmlElement child("Line");
        SetAttributeNstring(&child, "text", line);
        // InsertEndChild stores a copy, so the local child may go out of scope.
        element->InsertEndChild(child);
    }
}

// Expects a fresh balloon: lines are appended to those already there, and an unknown unit or
// alignment keeps the current value.
void GetTextProperty(const TiXmlElement* element, CTextBalloonData* b, const CFontList& fonts) {
    const std::u16string face = AttributeNstring(element, "font");
    // The character set comes from the fonts listed now, so a face missing from the list gets 0.
    b->SetFont(face, fonts.Charset(face));
    b->column = ToBool(Attribute(element, "column"));
    b->bold = ToBool(Attribute(element, "bold"));
    b->italic = ToBool(Attribute(element, "italic"));
    b->strike = ToBool(Attribute(element, "strike"));
    b->under = ToBool(Attribute(element, "under"));

    const std::string unit = Attribute(element, "unit");
    if (unit == "pt")
        b->unit = kTextUnitPoint;
    else if (unit == "pixel")
        b->unit = kTextUnitPixel;

    const std::string align = Attribute(element, "align");
    if (align == "center")
        b->align = kTextAlignCenter;
    else if (align == "bottom" || align == "right")
        b->align = kTextAlignEnd;

    const std::string edgeColor = Attribute(element, "edgeColor");
    if (!edgeColor.empty()) b->edgeColor = Bpp32(HexStrToNum(edgeColor) | 0xFF000000u);

    // The numbers in order; the first that is not a number stops the rest (they keep their values).
    [&] {
        // The order of the names matters, as a bad number ends the lambda: with cs="12" and cm="x"
        // the size becomes 12, while both margins, edgePixel and rotRad stay as they were. The
        // "Line" children are still read.
        double* sizes[] = {&b->charSize, &b->charMargin, &b->lineMargin};
        const char* sizeNames[] = {"cs", "cm", "lm"};
        for (int i = 0; i < 3; ++i) {
            const std::string text = Attribute(element, sizeNames[i]);
            double v = 0.0;
            // An absent size attribute skips the parse and stores 0, whereas an absent edgePixel
            // or rotRad leaves its field alone.
            if (!text.empty() && !ParseWhole(text, &v)) return;
            *sizes[i] = v;
        }
        if (const std::string text = Attribute(element, "edgePixel"); !text.empty()) {
            int32_t v = 0;
            if (!ParseWhole(text, &v)) return;
            b->edgePixel = v;
        }
        if (const std::string text = Attribute(element, "rotRad"); !text.empty()) {
            double v = 0.0;
            if (!ParseWhole(text, &v)) return;
            b->rotRad = v;
        }
    }();

    for (const TiXmlElement* line = element->FirstChildElement("Line"); line;
         line = line->NextSiblingElement("Line"))
        b->AddLine(AttributeNstring(line, "text"));
}

}  // namespace vuvo
