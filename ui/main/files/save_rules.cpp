/*
 * Decides, without touching a window, how a document leaves for a file. SaveRouteFor picks the
 * route by asking SingleLayerWriter whether the layer's own depth can be written, and
 * FlattenedWriter serves the documents that fall through to the flattened route. The name builders
 * only join strings and create no folder or file. DocumentTextObjects gathers the text that
 * TextFileBytes encodes. DiskStampOf takes the stamp that DiskChangedSince later compares with a
 * fresh one.
 */
#include "ui/main/files/save_rules.h"

#include <sys/stat.h>

#include <cstdio>

#include "core/files/file_name.h"
#include "core/files/native_path.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "vector/object/vector_object.h"
#include "vector/object/vector_prop.h"

namespace vuvo {

namespace {

bool SaveRulesIsTiff(const std::u16string& ext) { return ext == u".tif" || ext == u".tiff"; }
bool SaveRulesIsJpeg(const std::u16string& ext) { return ext == u".jpg" || ext == u".jpeg"; }

// Drops folder and extension, so "/a/page.pmp" gives "page"; the side file names are built on
// this.
std::u16string SaveRulesBareName(const std::u16string& path) { return ChangeFileExt(GetFileName(path), u""); }

std::u16string SaveRulesTwoDigits(int v) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", v);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace

// The single-layer test comes first, so one 8-bit layer saved as ".png" keeps its depth. The same
// layer as ".pmp" gets no single-layer writer and goes on to the native route. An unknown
// extension ends as Flattened, where FlattenedWriter answers None, so that answer has to be
// checked before writing.
TSaveRoute SaveRouteFor(const TSaveFacts& facts, const std::u16string& ext) {
    const bool raster = facts.layerType == 0 || facts.layerType == 1 || facts.layerType == 2;
    if (facts.layerCount == 1 && raster && facts.transparentPaper &&
        SingleLayerWriter(ext, facts.layerType) != TSaveWriter::None) {
        return TSaveRoute::SingleLayer;
    }
    if (ext == u".pmi" || ext == u".pmp") return TSaveRoute::Native;
    if (ext == u".psd") return TSaveRoute::Psd;
    return TSaveRoute::Flattened;
}

TSaveWriter SingleLayerWriter(const std::u16string& ext, int32_t layerType) {
    // Turns the layer type into an index into the tables below, which run from the deepest format
    // to the shallowest: type 2 gives 0, type 1 gives 1, type 0 gives 2. Other types, such as
    // vector layers, give -1 and must leave before a table is indexed.
    const int depth = layerType == 2 ? 0 : layerType == 1 ? 1 : layerType == 0 ? 2 : -1;
    if (depth < 0) return TSaveWriter::None;
    if (ext == u".bmp") return (const TSaveWriter[]){TSaveWriter::Bitmap24, TSaveWriter::Bitmap8, TSaveWriter::Bitmap1}[depth];
    if (SaveRulesIsTiff(ext)) return (const TSaveWriter[]){TSaveWriter::Tiff24, TSaveWriter::Tiff8, TSaveWriter::Tiff1}[depth];
    // A 32-bit layer as PNG goes the flattened road, where its transparency is decided.
    if (ext == u".png") return (const TSaveWriter[]){TSaveWriter::None, TSaveWriter::Png8, TSaveWriter::Png1}[depth];
    return TSaveWriter::None;
}

TSaveWriter FlattenedWriter(const std::u16string& ext, bool transparencyChosen) {
    if (ext == u".bmp") return TSaveWriter::Bitmap24;
    if (SaveRulesIsTiff(ext)) return TSaveWriter::Tiff24;
    // PNG is the one format here that heeds the transparency choice; the others ignore it.
    if (ext == u".png") return transparencyChosen ? TSaveWriter::Png32 : TSaveWriter::Png24;
    if (SaveRulesIsJpeg(ext)) return TSaveWriter::Jpeg;
    return TSaveWriter::None;
}

std::u16string SaveDialogFilter() {
    return u"pimola+ (*.pmp)|*.pmp|pimola+ (*.pmi+.pmibin)|*.pmi|PSD (*.psd)|*.psd|PNG (*.png)|*.png|"
           u"BMP (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|TIFF (*.tif)|*.tif";
}

// The numbers are 1-based positions in SaveDialogFilter's list, so an entry added or moved there
// must be renumbered here. An extension without an entry falls back to 1.
int SaveDialogFilterIndex(const std::u16string& path) {
    if (path == u"Untitled") return 1;
    std::u16string ext = GetFileExt(path);
    // Only A to Z are folded, which is enough for the extensions compared below: ".PNG" becomes
    // ".png" and gives 4.
    for (char16_t& c : ext)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (SaveRulesIsTiff(ext)) return 7;
    if (SaveRulesIsJpeg(ext)) return 6;
    if (ext == u".bmp") return 5;
    if (ext == u".png") return 4;
    if (ext == u".psd") return 3;
    if (ext == u".pmi") return 2;
    return 1;
}

std::u16string DayTimeStamp(const std::tm& local) {
    // std::tm counts years from 1900 and months from 0, so tm_year 126 and tm_mon 2 come out as
    // "202603".
    const std::string year = std::to_string(local.tm_year + 1900);
    return std::u16string(year.begin(), year.end()) + SaveRulesTwoDigits(local.tm_mon + 1) +
           SaveRulesTwoDigits(local.tm_mday) + u"-" + SaveRulesTwoDigits(local.tm_hour) +
           SaveRulesTwoDigits(local.tm_min) + u"-" + SaveRulesTwoDigits(local.tm_sec);
}

// With folder name "_backup_" and extension ".pmp", "/a/page.pmp" becomes
// "/a/_backup_/page_<stamp>.pmp". No separator is added after GetFileFolder, so its result has to
// end in one.
std::u16string BackupFileName(const std::u16string& path, const std::u16string& backupFolderName,
                              const std::u16string& stamp, const std::u16string& ext) {
    return GetFileFolder(path) + backupFolderName + u"/" + SaveRulesBareName(path) + u"_" + stamp + ext;
}

std::u16string ThumbFileName(const std::u16string& path, bool ownFolder, const std::u16string& thumbFolderName) {
    if (ownFolder) return GetFileFolder(path) + thumbFolderName + u"/" + SaveRulesBareName(path) + u".png";
    // Beside the document the name takes "_t", so the thumbnail of "page.pmp" does not land on a
    // "page.png" in the same folder.
    return GetFileFolder(path) + SaveRulesBareName(path) + u"_t.png";
}

std::u16string TextFileName(const std::u16string& path) {
    return GetFileFolder(path) + SaveRulesBareName(path) + u"_t.txt";
}

// A setting of 256 gives 256 for a 4000 x 3000 canvas but 200 for a 200 x 100 one, so a small
// canvas is not enlarged. A setting of 0 gives 1.
int ThumbBoxSide(int setting, int canvasWidth, int canvasHeight) {
    const int longer = canvasWidth > canvasHeight ? canvasWidth : canvasHeight;
    const int side = setting < longer ? setting : longer;
    return side < 1 ? 1 : side;
}

std::vector<std::vector<std::u16string>> DocumentTextObjects(const CDidudEngine& engine) {
    std::vector<std::vector<std::u16string>> objects;
    for (int i = 0; i < engine.layers.count; ++i) {
        const CDidudLayer* layer = engine.LayerAt(i);
        if (!layer || layer->type != kLayerVector) continue;
        for (int k = 0; k < layer->vectors.count; ++k) {
            const CVectorEntry* entry = layer->vectors.get(k);
            const auto* object = entry ? dynamic_cast<const CDidudVector*>(entry->object.get()) : nullptr;
            // A missing entry, an object of another class and a vector object that is not text are
            // all passed over here.
            if (!object || object->prop.type != kVectorText) continue;
            std::vector<std::u16string> lines;
            for (int n = 0; n < object->balloon.LineNum(); ++n) lines.push_back(object->balloon.Line(n));
            objects.push_back(std::move(lines));
        }
    }
    return objects;
}

// {"A", "", "B"} followed by an object without lines gives "A\nB\n\n\n": six characters, so 14
// bytes with the mark.
std::vector<uint8_t> TextFileBytes(const std::vector<std::vector<std::u16string>>& objects) {
    std::u16string text;
    // The text alone cannot show that nothing was found, since each object adds a line feed even
    // when it has no lines.
    bool any = false;
    for (const auto& lines : objects) {
        for (const std::u16string& line : lines) {
            if (line.empty()) continue;
            any = true;
            text += line;
            text += u'\n';
        }
        text += u'\n';
    }
    if (!any) return {};
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    bytes.reserve(2 + text.size() * 2);
    for (char16_t c : text) {
        // The low byte goes first whatever the machine's own byte order, to match the FF FE mark.
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

std::u16string SerialFileName(const std::u16string& folder, int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%03d.png", n);
    return folder + std::u16string(text, text + std::char_traits<char>::length(text));
}

TDiskStamp DiskStampOf(const std::u16string& path) {
    TDiskStamp stamp;
    struct stat st {};
    std::string native;
    // stat follows symbolic links, so a link to a regular file is stamped with its target's size,
    // time and identity. Folders and devices stay unknown.
    if (path.empty() || path == u"Untitled" || !NativePath(path, native) || ::stat(native.c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode)) {
        return stamp;
    }
    stamp.known = true;
    stamp.size = static_cast<uint64_t>(st.st_size);
    // The seconds are widened before the multiplication, so the product is formed in 64 bits.
    stamp.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    return stamp;
}

bool DiskChangedSince(const TDiskStamp& noted, const std::u16string& notedPath, const std::u16string& path) {
    // A save under another name is not compared, because the stamp describes only the file at
    // notedPath.
    if (!noted.known || notedPath != path) return false;
    const TDiskStamp now = DiskStampOf(path);
    return now.known && !(now == noted);
}

}  // namespace vuvo
