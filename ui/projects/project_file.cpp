// The ".pmps" file: one "Project" element whose attributes hold the settings and whose "Page" children list
// the pages in order. A missing or empty attribute keeps the value held before; a value that does not
// convert ends the reading of its element's attributes (the project's or one page's).
#include <tinyxml.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/files/file_name.h"
#include "core/files/file_system.h"
#include "core/files/xml_helpers.h"
#include "core/text/string_helpers.h"
#include "fileformats/xml/xml_file.h"
#include "ui/projects/project_view.h"

namespace vuvo {
namespace {

constexpr const char* kProjectRoot = "Project";
constexpr const char* kProjectPage = "Page";

// Attribute readers: false only for a value that is present and does not convert (reading stops there);
// a missing or empty attribute leaves *out alone and answers true.
bool ProjectReadInt(const TiXmlElement* e, const char* name, int* out) {
    const std::string text = Attribute(e, name);
    return text.empty() || ParseNumberC(std::string_view(text), *out);
}

bool ProjectReadDouble(const TiXmlElement* e, const char* name, double* out) {
    const std::string text = Attribute(e, name);
    if (text.empty()) return true;
    double v = 0.0;
    if (!ParseNumberC(std::string_view(text), v) || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// True only for exactly "true"; any other text is false, never an error.
bool ProjectReadBool(const TiXmlElement* e, const char* name, bool* out) {
    const std::string text = Attribute(e, name);
    if (!text.empty()) *out = ToBool(text);
    return true;
}

bool ProjectReadText(const TiXmlElement* e, const char* name, std::u16string* out) {
    if (!Attribute(e, name).empty()) *out = AttributeNstring(e, name);
    return true;
}

// The settings the file holds, read over the values held before.
struct TProjectSettings {
    int begin, dir;
    bool nombre;
    double width, height;
    int unitx, unity, dpi, type;
    CDidudNombreInfo style;
};

void ProjectReadSettings(const TiXmlElement* root, TProjectSettings* s) {
    double dpi = s->dpi;
    // && stops at the first value that does not convert; the later fields keep theirs.
    (void)(ProjectReadInt(root, "begin", &s->begin) && ProjectReadInt(root, "dir", &s->dir) &&
           ProjectReadBool(root, "nombre", &s->nombre) && ProjectReadDouble(root, "width", &s->width) &&
           ProjectReadDouble(root, "height", &s->height) && ProjectReadInt(root, "unitx", &s->unitx) &&
           ProjectReadInt(root, "unity", &s->unity) && ProjectReadDouble(root, "dpi", &dpi) &&
           ProjectReadInt(root, "type", &s->type) && ProjectReadText(root, "nombreFont", &s->style.font) &&
           ProjectReadInt(root, "nombrePos", &s->style.position) &&
           ProjectReadDouble(root, "nombreSize", &s->style.size) &&
           ProjectReadInt(root, "nombreAdjustX", &s->style.adjustX) &&
           ProjectReadInt(root, "nombreAdjustY", &s->style.adjustY) &&
           ProjectReadBool(root, "nombreEdgeEnabled", &s->style.edgeEnabled) &&
           ProjectReadInt(root, "nombreEdgePixel", &s->style.edgeWidth));
    // The resolution is written as an int and read as a real, truncated; the limit comes first so that
    // no huge value reaches the cast.
    const double whole = std::trunc(dpi);
    s->dpi = whole < 1.0 ? kProjectDefaultDpi : whole > kProjectMaxDpi ? kProjectMaxDpi : static_cast<int>(whole);
    s->width = CDidudProjectView::LimitPageSide(s->width, s->unitx, s->dpi);
    s->height = CDidudProjectView::LimitPageSide(s->height, s->unity, s->dpi);
    s->style.size = CDidudProjectView::LimitNombreSize(s->style.size);
    s->style.edgeWidth = CDidudProjectView::LimitNombreEdge(s->style.edgeWidth);
}

// The page's file name must be a bare name: *unsafe tells that one was dropped.
CDidudPage ProjectReadPage(const TiXmlElement* e, bool* unsafe) {
    CDidudPage page;
    page.fileName = AttributeNstring(e, "filename");
    if (page.Exists() && !IsGoodFilename(page.fileName)) {
        page.fileName.clear();
        *unsafe = true;
    }
    (void)(ProjectReadBool(e, "spread", &page.spread) && ProjectReadInt(e, "nombrePos", &page.nombrePos) &&
           ProjectReadInt(e, "nombreAdjustX", &page.nombreAdjustX) &&
           ProjectReadInt(e, "nombreAdjustY", &page.nombreAdjustY) &&
           ProjectReadBool(e, "nombreDisabled", &page.nombreDisabled));
    return page;
}

}  // namespace

bool CDidudProjectView::Save() {
    lastError.clear();
    if (projectPath.empty()) {
        lastError = "the project has no file";
        return false;
    }
    TiXmlDocument doc;
    TiXmlElement* root = NewXmlDocument(doc, kProjectRoot);
    WriteIntAttribute(root, "begin", pageBegin);
    WriteIntAttribute(root, "dir", pageDir);
    WriteBoolAttribute(root, "nombre", nombre);
    WriteDoubleAttribute(root, "width", pageWidth);
    WriteDoubleAttribute(root, "height", pageHeight);
    WriteIntAttribute(root, "unitx", unitX);
    WriteIntAttribute(root, "unity", unitY);
    WriteIntAttribute(root, "dpi", dpi);
    WriteIntAttribute(root, "type", type);
    SetAttributeNstring(root, "nombreFont", nombreStyle.font);
    WriteIntAttribute(root, "nombrePos", nombreStyle.position);
    WriteDoubleAttribute(root, "nombreSize", nombreStyle.size);
    WriteIntAttribute(root, "nombreAdjustX", nombreStyle.adjustX);
    WriteIntAttribute(root, "nombreAdjustY", nombreStyle.adjustY);
    WriteBoolAttribute(root, "nombreEdgeEnabled", nombreStyle.edgeEnabled);
    WriteIntAttribute(root, "nombreEdgePixel", nombreStyle.edgeWidth);
    for (const CDidudPage& page : pages) {
        auto* e = static_cast<TiXmlElement*>(root->LinkEndChild(new TiXmlElement(kProjectPage)));
        SetAttributeNstring(e, "filename", page.fileName);
        WriteBoolAttribute(e, "spread", page.spread);
        WriteIntAttribute(e, "nombrePos", page.nombrePos);
        WriteIntAttribute(e, "nombreAdjustX", page.nombreAdjustX);
        WriteIntAttribute(e, "nombreAdjustY", page.nombreAdjustY);
        WriteBoolAttribute(e, "nombreDisabled", page.nombreDisabled);
    }
    if (!SaveXmlFile(projectPath, doc)) {
        lastError = "the project file could not be written";
        return false;
    }
    return true;
}

bool CDidudProjectView::Open(const std::u16string& path, bool* changed) {
    bool dummy = false;
    if (!changed) changed = &dummy;
    *changed = false;
    lastError.clear();
    // Everything is read aside and taken over only once the file proved to be a project.
    TiXmlDocument doc;
    if (!OpenGuardedXml(path, kSmallXmlMaxBytes, doc, &lastError)) return false;
    const TiXmlElement* root = doc.FirstChildElement(kProjectRoot);
    if (!root) {
        lastError = "the file is not a comic project";
        return false;
    }
    if (TiChildNum(root, kProjectPage) > kProjectMaxPages) {
        lastError = "the project lists more than " + std::to_string(kProjectMaxPages) + " pages";
        return false;
    }
    TProjectSettings s{pageBegin, pageDir, nombre, pageWidth, pageHeight, unitX, unitY, dpi, type, nombreStyle};
    ProjectReadSettings(root, &s);
    std::vector<CDidudPage> read;
    bool unsafe = false;
    for (const TiXmlElement* e = root->FirstChildElement(kProjectPage); e; e = e->NextSiblingElement(kProjectPage))
        read.push_back(ProjectReadPage(e, &unsafe));

    pageBegin = s.begin;
    pageDir = s.dir;
    nombre = s.nombre;
    pageWidth = s.width;
    pageHeight = s.height;
    unitX = s.unitx;
    unitY = s.unity;
    dpi = s.dpi;
    type = s.type;
    nombreStyle = s.style;
    pages = std::move(read);
    projectPath = path;
    currentPage = pages.empty() ? -1 : 0;
    hover = -1;
    dragSource = -1;
    dragging = false;
    mousePressed = false;
    *changed = unsafe;
    for (int i = 0; i < PageNum(); ++i) UpdateThumbnail(i, changed);
    return true;
}

}  // namespace vuvo
