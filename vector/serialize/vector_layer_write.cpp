// The writer of vector layers: "S" elements, image blocks and the ".rvl" document and file.
#include <tinyxml.h>

#include <new>

#include "core/buffer/bit_stream.h"
#include "core/files/file_system.h"
#include "core/files/packer.h"
#include "core/files/xml_helpers.h"
#include "core/text/string_helpers.h"
#include "engine/layer/layer.h"
#include "vector/object/vector_object.h"
#include "tiles/tile/packed_rows.h"
#include "vector/serialize/vector_layer_io.h"
#include "vector/serialize/vector_numbers.h"
#include "vector/serialize/vector_xml_forms.h"

namespace vuvo {
namespace {

// Joins the points in the form ReadPoints splits: (1, 2) and (3.5, 4) give "1,2,3.5,4". ToString
// keeps at most three decimals, so finer coordinates are rounded.
std::string PointList(const CPointList& points) {
    std::string text;
    for (const auto& p : points) {
        if (!text.empty()) text += ',';
        text += ToString(p.x);
        text += ',';
        text += ToString(p.y);
    }
    return text;
}

// Three numbers a point, the grouping ReadStrokePoints expects; leaving one out would shift all
// the values after it.
std::string PointList(const std::vector<CStrokePoint>& points) {
    std::string text;
    for (const CStrokePoint& p : points) {
        if (!text.empty()) text += ',';
        text += ToString(p.x);
        text += ',';
        text += ToString(p.y);
        text += ',';
        text += ToString(p.p);
    }
    return text;
}

// An object whose depth is none of 32, 8 and 1 has no image to measure and reports 1 by 1.
void ImageSize(const CDidudVector& o, int* w, int* h) {
    *w = *h = 1;
    if (o.bpp == 32) *w = o.img32.width, *h = o.img32.height;
    if (o.bpp == 8) *w = o.img8.width, *h = o.img8.height;
    if (o.bpp == 1) *w = o.img1.width, *h = o.img1.height;
}

// Width, height and depth must describe the very image WriteBlock packs, because the reader sizes
// its image and its inflation limit from them.
void SetImageSize(const CDidudVector& o, TiXmlElement* e) {
    int w = 1, h = 1;
    ImageSize(o, &w, &h);
    SetNumber(e, "width", w);
    SetNumber(e, "height", h);
    SetNumber(e, "bpp", o.bpp);
}

// The object's image in the row format, compressed into the container; the container's answer is not
// looked at (a name it refuses leaves the object without pixels, read back as such).
void WriteBlock(const CDidudVector& o, TiXmlElement* e, CPackerEncode* container, const std::string& name) {
    // Set before the packing, so the attribute is there even if no block follows. ReadBlock does
    // not consult it; it builds the name from the prefix and the element's index.
    e->SetAttribute("bin", name.c_str());
    CBitStream stream(1024);
    bool packed = true;
    // At most one of the three runs. With another depth the stream stays empty and packed stays
    // true, so a block of length 0 is added, which the reader takes as empty.
    if (o.bpp == 32) packed = GetPackedTile(o.img32, &stream);
    if (o.bpp == 8) packed = GetPackedTile(o.img8, &stream);
    if (o.bpp == 1) packed = GetPackedTile(o.img1, &stream);
    // Half-packed rows are not stored. The block is then missing for the reader, which renders a
    // text again but leaves an image object without pixels.
    if (!packed || stream.Failed()) return;
    container->AddData(stream.Buffer(), stream.Length(), name, kPackerZlib);
}

// Writes the common attributes, then those of the type, in the forms ReadObject takes back. The
// index must be the element's position among the "S" elements, since it becomes part of the block
// name.
void WriteObject(const CDidudVector& o, int index, TiXmlElement* e, CPackerEncode* container,
                 const std::string& prefix) {
    const TDidudVectorProp& p = o.prop;
    // Opaque black is left out because the reader assumes it for a missing "c".
    if (p.color.c != 0xFF000000u) SetColour(e, "c", p.color);
    SetBool(e, "aa", p.aa);
    SetAttributeNstring(e, "name", p.name);
    SetBool(e, "visible", p.visible);
    SetInt(e, "alpha", p.alpha);
    switch (p.type) {
        // No "type" is written here: its absence is what tells the reader that the element is a
        // stroke.
        case kVectorStroke:
            SetNumber(e, "r", p.lineWidth);
            // Zero can be left out because a missing "m" is read as 0.
            if (p.minWidthRate != 0.0) SetNumber(e, "m", p.minWidthRate);
            if (p.alpha != 255) SetNumber(e, "a", p.alpha);
            e->SetAttribute("p", PointList(o.strokePoints).c_str());
            break;
        case kVectorRect:
        case kVectorEllipse:
        case kVectorFrameRect:
            e->SetAttribute("type", p.type == kVectorRect ? "rect" : p.type == kVectorEllipse ? "ellipse" : "frect");
            // The line width is stored as "r", which ReadRectKind asks for in a "frect" alone.
            if (p.type == kVectorFrameRect) SetNumber(e, "r", p.lineWidth);
            SetNumber(e, "x", o.rect.x);
            SetNumber(e, "y", o.rect.y);
            SetNumber(e, "w", o.rect.w);
            SetNumber(e, "h", o.rect.h);
            if (p.type == kVectorRect && p.round) {
                SetBool(e, "round", true);
                // The general form keeps six significant digits where SetNumber keeps three
                // decimals: 0.123456 stays whole instead of becoming "0.123".
                SetGeneral(e, "roundRate", p.roundRate);
            }
            break;
        case kVectorPolygon:
        case kVectorFrame:
        case kVectorLine:
            e->SetAttribute("type", p.type == kVectorPolygon ? "poly" : p.type == kVectorFrame ? "frame" : "line");
            if (p.type != kVectorPolygon) SetNumber(e, "r", p.lineWidth);
            if (p.type == kVectorPolygon) {
                if (p.round) {
                    SetBool(e, "round", true);
                    SetGeneral(e, "roundRate", p.roundRate);
                }
                // Written for false as well, so the reader does not fall back on the value a new
                // object has.
                SetBool(e, "oddEven", p.oddEven);
            }
            e->SetAttribute("p", PointList(o.vertices).c_str());
            break;
        case kVectorImageObject:
            e->SetAttribute("type", "img");
            SetNumber(e, "x", o.rect.x);
            SetNumber(e, "y", o.rect.y);
            SetImageSize(o, e);
            SetNumber(e, "dpi", p.dpi);
            SetNumber(e, "zoomx", p.zoomx);
            SetNumber(e, "zoomy", p.zoomy);
            SetNumber(e, "repeatx", p.repeatx);
            SetNumber(e, "repeaty", p.repeaty);
            // Without a container the size, depth and zoom are still written, but no pixels.
            if (container != nullptr) WriteBlock(o, e, container, prefix + IntToString(index));
            break;
        case kVectorText:
            SetTextProperty(e, o.balloon);
            SetInt(e, "ofsx", o.OfsX());
            SetInt(e, "ofsy", o.OfsY());
            SetImageSize(o, e);
            // The rendered picture goes along with the balloon's properties; without a container
            // the reader renders it anew from those.
            if (container != nullptr) WriteBlock(o, e, container, prefix + IntToString(index));
            break;
        case kVectorComic:
            e->SetAttribute("type", "comic");
            // These six numbers are read back by GetComicTemplateInfo, where one that does not
            // convert fails the object.
            SetGeneral(e, "innerWidth", p.comic.innerWidth);
            SetGeneral(e, "innerHeight", p.comic.innerHeight);
            SetGeneral(e, "outerWidth", p.comic.outerWidth);
            SetGeneral(e, "outerHeight", p.comic.outerHeight);
            SetGeneral(e, "cutSize", p.comic.cutSize);
            SetBool(e, "open", p.comic.open);
            SetGeneral(e, "openOffset", p.comic.openOffset);
            break;
        case kVector3D:
            WriteScene3D(o, e);
            break;
        default:
            break;
    }
}

}  // namespace

// Appends one "S" for each object of the layer, in list order. Pixels go into the container when
// there is one, under the prefix followed by the object's index.
bool SaveVectorLayer(CDidudLayer* layer, TiXmlElement* element, bool /*flag*/, CPackerEncode* container,
                     const std::string& prefix) {
    for (int i = 0; i < layer->VectorNum(); ++i) {
        const auto* o = dynamic_cast<const CDidudVector*>(layer->Vector(i));
        TiXmlElement s("S");
        if (o != nullptr) {
            WriteObject(*o, i, &s, container, prefix);
        } else if (const CVectorObject* plain = layer->Vector(i)) {
            // A stand-in without geometry: its common attributes only.
            if (plain->Color().c != 0xFF000000u) SetColour(&s, "c", plain->Color());
            SetBool(&s, "aa", false);
            s.SetAttribute("name", "");
            SetBool(&s, "visible", plain->Visible());
            SetInt(&s, "alpha", 255);
        }
        // Inserted even when the layer has no object at i, as a bare element; skipping it would
        // shift the later elements away from the indices in their block names. TinyXML stores a
        // copy, so s may go out of scope.
        element->InsertEndChild(s);
    }
    return true;
}

bool SaveVectorLayer(int width, int height, CDidudLayer* layer, TiXmlDocument* document, bool /*flag*/) {
    document->InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root("VL");
    SetInt(&root, "w", width);
    SetInt(&root, "h", height);
    // The root is filled before it is inserted below, because InsertEndChild copies it and later
    // additions to root would not reach the document.
    SaveVectorLayer(layer, &root, false, nullptr, std::string());
    document->InsertEndChild(root);
    return true;
}

// Builds the whole document and its text in memory before the file is touched, so running out of
// memory on the way leaves an existing file as it was. The message is optional and is set on
// failure alone.
bool SaveVectorLayer(int width, int height, CDidudLayer* layer, const std::u16string& path, bool flag,
                     std::u16string* message) {
    try {
        TiXmlDocument document;
        SaveVectorLayer(width, height, layer, &document, flag);
        TiXmlPrinter printer;
        document.Accept(&printer);
        if (SaveFileAtomic(path, printer.CStr(), printer.Size())) return true;
        if (message) *message = u"The file could not be written: " + path;
    } catch (const std::bad_alloc&) {
        if (message) *message = u"There is not enough memory to write the file: " + path;
    }
    return false;
}

// Tells whether saving without a container would drop pixels. Texts do not count, since they are
// rendered again from their balloons on opening; positions without an object are skipped.
bool VectorLayerLosesImages(const CDidudLayer* layer) {
    for (int i = 0; i < layer->VectorNum(); ++i)
        if (const CVectorObject* o = layer->Vector(i); o && o->Kind() == kVectorImageObject) return true;
    return false;
}

std::u16string VectorLayerImagesWarning() {
    return u"The layer holds image objects. Their images are not kept in the file: they are saved without "
           u"pixels and cannot be shown when the file is opened.";
}

}  // namespace vuvo
