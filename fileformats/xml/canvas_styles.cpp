/*
 * Keeps an ordered list of canvas presets and moves it to and from XML. Open builds a new list and
 * swaps it in only after the whole file has been walked, while Add and Remove edit the list in
 * place. Units are integers in memory and words in the file, so both directions go through one
 * word table.
 */
#include "fileformats/xml/canvas_styles.h"

#include <tinyxml.h>

#include <cmath>
#include <new>
#include <optional>

#include "core/files/xml_helpers.h"
#include "fileformats/xml/xml_file.h"

namespace vuvo {

namespace {

// The position of a word is its TStyleUnit value, so the order here must follow that enum.
constexpr const char* kUnitWords[] = {"pixel", "cm", "inch"};

std::optional<int> UnitFromWord(const std::string& word) {
    for (int i = 0; i < 3; ++i)
        if (word == kUnitWords[i]) return i;
    return std::nullopt;
}

// A unit outside 0..2 is written as "pixel", because Open drops an entry whose unit word it does
// not know.
const char* UnitWord(int unit) { return unit >= 0 && unit < 3 ? kUnitWords[unit] : kUnitWords[0]; }

}  // namespace

// The tolerance absorbs rounding: widths 21 and 21.005 match, 21 and 21.02 do not. The resolution
// must match exactly.
bool TDidudStyle::SameAs(const TDidudStyle& o) const {
    return std::fabs(width - o.width) < 0.01 && std::fabs(height - o.height) < 0.01 && widthUnit == o.widthUnit &&
           heightUnit == o.heightUnit && dpi == o.dpi;
}

bool CDidudStyles::Open(const std::u16string& path) {
    XmlListErrorSlot().clear();
    try {
        TiXmlDocument doc;
        if (!OpenGuardedXml(path, kSmallXmlMaxBytes, doc, &XmlListErrorSlot())) return false;
        const TiXmlElement* root = doc.RootElement();
        if (!root || root->ValueStr() != "Styles") return XmlListFail("the file has no root \"Styles\"");
        std::vector<TDidudStyle> read;
        for (const TiXmlElement* e = root->FirstChildElement("Style"); e && read.size() < kMaxStyles;
             e = e->NextSiblingElement("Style")) {
            TDidudStyle s;
            const auto wu = UnitFromWord(Attribute(e, "widthUnit"));
            const auto hu = UnitFromWord(Attribute(e, "heightUnit"));
            if (!ReadDoubleAttribute(e, "width", &s.width) || !ReadDoubleAttribute(e, "height", &s.height) ||
                !ReadIntAttribute(e, "dpi", &s.dpi) || !wu || !hu)
                continue;
            // Skipped entries do not count towards kMaxStyles, so valid ones further down the file
            // can still fill the list.
            if (s.width <= 0 || s.height <= 0 || s.dpi <= 0) continue;
            s.widthUnit = *wu;
            s.heightUnit = *hu;
            read.push_back(s);
        }
        styles = std::move(read);
        return true;
    } catch (const std::bad_alloc&) {
        return XmlListFail("not enough memory to read the file");
    }
}

bool CDidudStyles::Save(const std::u16string& path) const {
    try {
        TiXmlDocument doc;
        TiXmlElement* root = NewXmlDocument(doc, "Styles");
        for (const TDidudStyle& s : styles) {
            auto* e = static_cast<TiXmlElement*>(root->LinkEndChild(new TiXmlElement("Style")));
            WriteDoubleAttribute(e, "width", s.width);
            WriteDoubleAttribute(e, "height", s.height);
            e->SetAttribute("widthUnit", UnitWord(s.widthUnit));
            e->SetAttribute("heightUnit", UnitWord(s.heightUnit));
            WriteIntAttribute(e, "dpi", s.dpi);
        }
        return SaveXmlFile(path, doc);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CDidudStyles::Add(const TDidudStyle& style) {
    for (size_t i = 0; i < styles.size(); ++i) {
        if (styles[i].SameAs(style)) {
            // Copied first, because erase destroys or overwrites the element at i. The stored
            // preset moves, not the argument: adding B to A, B, C gives B, A, C.
            const TDidudStyle found = styles[i];
            styles.erase(styles.begin() + static_cast<std::ptrdiff_t>(i));
            styles.insert(styles.begin(), found);
            return false;
        }
    }
    styles.insert(styles.begin(), style);
    // Presets are cut from the end, so the one just inserted always stays.
    if (styles.size() > kMaxStyles) styles.resize(kMaxStyles);
    return true;
}

void CDidudStyles::Remove(int index) {
    if (index < 0 || static_cast<size_t>(index) >= styles.size()) return;
    styles.erase(styles.begin() + index);
}

}  // namespace vuvo
