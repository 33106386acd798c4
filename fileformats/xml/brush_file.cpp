/*
 * Reads and writes the brush list as XML. Loading parses groups first, since each brush's group
 * index is checked against their count, then builds the brushes one by one, and hands both lists
 * to the caller once nothing can fail any more. Saving stamps a version number, which tells a
 * later load that the brush parameters need no conversion. Both directions share the attribute
 * names in brush_key and turn exhausted memory into a false result.
 */
#include "fileformats/xml/brush_file.h"

#include <tinyxml.h>

#include <algorithm>
#include <new>

#include "core/files/file_name.h"
#include "core/files/xml_helpers.h"
#include "fileformats/xml/xml_file.h"

namespace vuvo {

namespace {

// Gives a string_view the terminating null that TinyXML's C string parameters need. The temporary
// dies at the end of the full expression, so its c_str() must not be kept.
std::string Key(std::string_view k) { return std::string(k); }

bool IsAbsolutePath(const std::u16string& path) { return !path.empty() && path.front() == u'/'; }

// Expects b freshly constructed. SetType runs before the attributes so that values from the file
// override what it set; an unknown type word becomes btPen.
void ReadBrush(const TiXmlElement* e, bool versioned, int groupCount, CBrushInfo& b) {
    namespace k = brush_key;
    const std::string typeWord = Attribute(e, Key(k::kType).c_str());
    b.SetType(BrushTypeFromKey(typeWord).value_or(btPen));
    if (e->Attribute(Key(k::kName).c_str())) b.name = AttributeUnicode(e, Key(k::kName).c_str());
    int group = b.group;
    // With 3 groups, 2 stays 2, while 3 and -5 become -1.
    if (ReadIntAttribute(e, Key(k::kGroup).c_str(), &group)) b.group = group < -1 || group >= groupCount ? -1 : group;
    double size = 0;
    // One attribute feeds both sizes; SaveBrush writes storedSize, so a different current size is
    // not kept.
    if (ReadDoubleAttribute(e, Key(k::kSize).c_str(), &size)) b.size = b.storedSize = size;
    ReadDoubleAttribute(e, Key(k::kAlpha).c_str(), &b.alpha);
    ReadDoubleAttribute(e, Key(k::kMinR).c_str(), &b.minR);
    ReadDoubleAttribute(e, Key(k::kControl).c_str(), &b.control);
    ReadBoolAttribute(e, Key(k::kPressWidth).c_str(), &b.pressWidth);
    ReadBoolAttribute(e, Key(k::kPressTrans).c_str(), &b.pressTrans);
    ReadBoolAttribute(e, Key(k::kSoftEdge).c_str(), &b.softEdge);
    ReadBoolAttribute(e, Key(k::kIriNuki).c_str(), &b.iriNuki);
    ReadIntAttribute(e, Key(k::kCorrection).c_str(), &b.correction);
    for (int i = 0; i < CBrushProperty::kMax; ++i) ReadIntAttribute(e, Key(k::kOption[i]).c_str(), &b.prop.value[i]);
    const std::u16string file = AttributeUnicode(e, Key(k::kFile).c_str());
    // A rejected name becomes empty and the brush still loads.
    if (b.type == btProgram) {
        // User scripts stay where they are: an absolute path, or a name inside the script folder.
        b.scriptFile = IsGoodFilename(file) || IsAbsolutePath(file) ? file : std::u16string();
    } else if (b.UseBitmapFile()) {
        // Unlike a script, a bitmap gets no exception for absolute paths.
        b.bitmapFile = IsGoodFilename(file) ? file : std::u16string();
    }
    if (b.type == btProgram) BrushScriptParamsSlot::Get().Check(&b, false);
    // Runs after all options are read, because the conversions work on the whole property block,
    // and before the ranges are forced on the result.
    if (!versioned) {
        switch (b.type) {
            case btBitmap: ConvertBrushPropBitmap(&b.prop); break;
            case btScatter: ConvertBrushPropScatter(&b.prop); break;
            case btScatterWC: ConvertBrushPropScatterWc(&b.prop); break;
            case btBitmapWC: ConvertBrushPropBitmapWc(&b.prop); break;
            default: break;
        }
    }
    b.ForceRanges();
}

}  // namespace

bool OpenBrush(const std::u16string& path, std::vector<CBrushInfo>& brushes, std::vector<CBrushListGroup>& groups,
               int* active) {
    XmlListErrorSlot().clear();
    try {
        TiXmlDocument doc;
        if (!OpenGuardedXml(path, kSmallXmlMaxBytes, doc, &XmlListErrorSlot())) return false;
        const TiXmlElement* root = doc.RootElement();
        if (!root || root->ValueStr() != "BrushList") return XmlListFail("the file has no root \"BrushList\"");
        const TiXmlElement* version = root->FirstChildElement("Version");
        int ver = 0;
        // A missing Version, an unreadable ver and ver="0" all count as unversioned.
        const bool versioned = version && ReadIntAttribute(version, "ver", &ver) && ver != 0;

        std::vector<CBrushListGroup> newGroups;
        // Groups past the cap are ignored, not an error; brushes that point at them fall back to
        // -1.
        for (const TiXmlElement* g = root->FirstChildElement("Group"); g && newGroups.size() < kBrushListMaxGroups;
             g = g->NextSiblingElement("Group")) {
            CBrushListGroup group;
            group.name = AttributeUnicode(g, "name");
            ReadBoolAttribute(g, "expand", &group.expand);
            newGroups.push_back(std::move(group));
        }
        std::vector<CBrushInfo> newBrushes;
        for (const TiXmlElement* e = root->FirstChildElement("Brush"); e && newBrushes.size() < kBrushListMaxBrushes;
             e = e->NextSiblingElement("Brush")) {
            // The reference holds until the next emplace_back, which may move the vector's
            // storage.
            CBrushInfo& b = newBrushes.emplace_back();
            ReadBrush(e, versioned, static_cast<int>(newGroups.size()), b);
        }
        // Tested before the caller's lists are touched; it also keeps the upper bound of the clamp
        // below from going negative.
        if (newBrushes.empty()) return XmlListFail("the list holds no brush");
        int selected = 0;
        ReadIntAttribute(root, "active", &selected);
        brushes = std::move(newBrushes);
        groups = std::move(newGroups);
        // With 3 brushes, active="7" selects 2; without the attribute the first brush is selected.
        if (active) *active = std::clamp(selected, 0, static_cast<int>(brushes.size()) - 1);
        return true;
    } catch (const std::bad_alloc&) {
        return XmlListFail("not enough memory to read the file");
    }
}

bool SaveBrush(const std::u16string& path, const std::vector<CBrushInfo>& brushes,
               const std::vector<CBrushListGroup>& groups, int active) {
    namespace k = brush_key;
    try {
        TiXmlDocument doc;
        TiXmlElement* root = NewXmlDocument(doc, "BrushList");
        WriteIntAttribute(root, "active", active);
        // LinkEndChild passes ownership to the document, which frees the nodes.
        auto* version = static_cast<TiXmlElement*>(root->LinkEndChild(new TiXmlElement("Version")));
        // Must stay nonzero, or the next load would convert parameters already in the current
        // order.
        WriteIntAttribute(version, "ver", 1);
        for (const CBrushListGroup& g : groups) {
            auto* e = static_cast<TiXmlElement*>(root->LinkEndChild(new TiXmlElement("Group")));
            SetAttributeUnicode(e, "name", g.name);
            WriteBoolAttribute(e, "expand", g.expand);
        }
        for (const CBrushInfo& b : brushes) {
            auto* e = static_cast<TiXmlElement*>(root->LinkEndChild(new TiXmlElement("Brush")));
            const std::string_view word = BrushTypeKey(b.type);
            // Matches the reader's fallback for an unknown type.
            e->SetAttribute(Key(k::kType).c_str(), word.empty() ? "pen" : std::string(word).c_str());
            SetAttributeUnicode(e, Key(k::kName).c_str(), b.name);
            WriteIntAttribute(e, Key(k::kGroup).c_str(), b.group);
            WriteDoubleAttribute(e, Key(k::kSize).c_str(), b.storedSize);
            WriteDoubleAttribute(e, Key(k::kAlpha).c_str(), b.alpha);
            WriteDoubleAttribute(e, Key(k::kMinR).c_str(), b.minR);
            WriteBoolAttribute(e, Key(k::kPressWidth).c_str(), b.pressWidth);
            WriteBoolAttribute(e, Key(k::kPressTrans).c_str(), b.pressTrans);
            WriteDoubleAttribute(e, Key(k::kControl).c_str(), b.control);
            WriteBoolAttribute(e, Key(k::kSoftEdge).c_str(), b.softEdge);
            WriteBoolAttribute(e, Key(k::kIriNuki).c_str(), b.iriNuki);
            WriteIntAttribute(e, Key(k::kCorrection).c_str(), b.correction);
            // Bounds the index into both kOption and value, whatever count holds.
            const int count = std::clamp(b.prop.count, 0, CBrushProperty::kMax);
            for (int i = 0; i < count; ++i) WriteIntAttribute(e, Key(k::kOption[i]).c_str(), b.prop.value[i]);
            // The mixed operand types make this a temporary string, kept alive by the const
            // reference until the end of the loop body.
            const std::u16string& file = b.type == btProgram ? b.scriptFile : b.UseBitmapFile() ? b.bitmapFile : u"";
            SetAttributeUnicode(e, Key(k::kFile).c_str(), file);
        }
        return SaveXmlFile(path, doc);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace vuvo
