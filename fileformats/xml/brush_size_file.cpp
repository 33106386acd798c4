/*
 * Turns a list of brush sizes into a small XML file and back. Reading gathers the values in a
 * local list and hands it over only at the end, so a failure on the way, running out of memory
 * included, leaves the caller's list as it was. A failed read leaves its reason in the shared
 * error slot; a failed save just returns false.
 */
#include "fileformats/xml/brush_size_file.h"

#include <tinyxml.h>

#include <algorithm>
#include <new>

#include "engine/brush_info/brush_info.h"
#include "fileformats/xml/xml_file.h"

namespace vuvo {

bool OpenBrushSize(const std::u16string& path, std::vector<double>& sizes) {
    XmlListErrorSlot().clear();
    try {
        TiXmlDocument doc;
        if (!OpenGuardedXml(path, kSmallXmlMaxBytes, doc, &XmlListErrorSlot())) return false;
        const TiXmlElement* root = doc.RootElement();
        if (!root || root->ValueStr() != "BrushSize") return XmlListFail("the file has no root \"BrushSize\"");
        std::vector<double> read;
        for (const TiXmlElement* e = root->FirstChildElement("Size"); e && read.size() < kBrushSizeMaxCount;
             e = e->NextSiblingElement("Size")) {
            double v = 0;
            // An entry whose value is absent or not a finite number is skipped and does not count
            // towards the cap; 5000 is kept, but lowered to kMaxSize.
            if (ReadDoubleAttribute(e, "value", &v)) read.push_back(std::clamp(v, CBrushInfo::MinR(), CBrushInfo::kMaxSize));
        }
        sizes = std::move(read);
        return true;
    } catch (const std::bad_alloc&) {
        return XmlListFail("not enough memory to read the file");
    }
}

bool SaveBrushSize(const std::u16string& path, const std::vector<double>& sizes) {
    try {
        TiXmlDocument doc;
        TiXmlElement* root = NewXmlDocument(doc, "BrushSize");
        for (double v : sizes) {
            auto* e = static_cast<TiXmlElement*>(root->LinkEndChild(new TiXmlElement("Size")));
            WriteDoubleAttribute(e, "value", v);
        }
        return SaveXmlFile(path, doc);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace vuvo
