/*
 * Maps a list of named colour swatches to XML and back, one element for each swatch. Reading
 * repairs bad channels instead of dropping the entry, so positions in the list follow the order of
 * the file. The caller's list is replaced only once everything has been read.
 */
#include "fileformats/xml/palette_file.h"

#include <tinyxml.h>

#include <algorithm>
#include <new>

#include "core/files/xml_helpers.h"
#include "fileformats/xml/xml_file.h"

namespace vuvo {

bool OpenPalette(const std::u16string& path, std::vector<CDidudPalette>& list) {
    XmlListErrorSlot().clear();
    try {
        TiXmlDocument doc;
        if (!OpenGuardedXml(path, kSmallXmlMaxBytes, doc, &XmlListErrorSlot())) return false;
        const TiXmlElement* root = doc.RootElement();
        if (!root || root->ValueStr() != "Palette") return XmlListFail("the file has no root \"Palette\"");
        std::vector<CDidudPalette> read;
        for (const TiXmlElement* e = root->FirstChildElement("Color"); e && read.size() < kPaletteMaxEntries;
             e = e->NextSiblingElement("Color")) {
            // The results of the three reads are ignored on purpose: a channel that is missing or
            // does not parse keeps this 0.
            int rgb[3] = {0, 0, 0};
            ReadIntAttribute(e, "r", &rgb[0]);
            ReadIntAttribute(e, "g", &rgb[1]);
            ReadIntAttribute(e, "b", &rgb[2]);
            CDidudPalette swatch;
            // Out-of-range channels are pulled to the nearest end, so r="300" gives 255 and g="-5"
            // gives 0; alpha is fixed at 255.
            swatch.color = MakeBpp32(255, std::clamp(rgb[0], 0, 255), std::clamp(rgb[1], 0, 255), std::clamp(rgb[2], 0, 255));
            // Testing for the attribute itself tells a missing name, which keeps the default, from
            // an empty one.
            if (e->Attribute("name")) swatch.name = AttributeUnicode(e, "name");
            read.push_back(std::move(swatch));
        }
        list = std::move(read);
        return true;
    } catch (const std::bad_alloc&) {
        return XmlListFail("not enough memory to read the file");
    }
}

bool SavePalette(const std::u16string& path, const std::vector<CDidudPalette>& list) {
    try {
        TiXmlDocument doc;
        TiXmlElement* root = NewXmlDocument(doc, "Palette");
        for (const CDidudPalette& swatch : list) {
            auto* e = static_cast<TiXmlElement*>(root->LinkEndChild(new TiXmlElement("Color")));
            // Alpha is not written, as reading sets it to 255 anyway.
            WriteIntAttribute(e, "r", swatch.color.R());
            WriteIntAttribute(e, "g", swatch.color.G());
            WriteIntAttribute(e, "b", swatch.color.B());
            SetAttributeUnicode(e, "name", swatch.name);
        }
        return SaveXmlFile(path, doc);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace vuvo
