/*
 * Stores one document path as an attribute of a small XML root and reads it back, checking the
 * root name before trusting the attribute.
 */
#include "fileformats/xml/autosave_path.h"

#include <tinyxml.h>

#include <new>

#include "core/files/xml_helpers.h"
#include "fileformats/xml/xml_file.h"

namespace vuvo {

bool ProcessDone(const std::u16string& xmlPath, const std::u16string& documentPath) {
    try {
        TiXmlDocument doc;
        TiXmlElement* root = NewXmlDocument(doc, "Pimola");
        SetAttributeUnicode(root, "path", documentPath);
        return SaveXmlFile(xmlPath, doc);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::u16string Fullpath(const std::u16string& xmlPath) {
    try {
        TiXmlDocument doc;
        // A failed open, a wrong root, an empty path and exhausted memory all end at the fallback
        // below, so the caller cannot tell them apart.
        if (OpenGuardedXml(xmlPath, kSmallXmlMaxBytes, doc, nullptr)) {
            const TiXmlElement* root = doc.RootElement();
            if (root && root->ValueStr() == "Pimola") {
                std::u16string path = AttributeUnicode(root, "path");
                if (!path.empty()) return path;
            }
        }
    } catch (const std::bad_alloc&) {
    }
    return u"Untitled";
}

}  // namespace vuvo
