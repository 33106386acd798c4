// Writing native documents: the block file, the description, the pair replacement and the packed file.
#include <fcntl.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/files/file_name.h"
#include "core/files/file_system.h"
#include "core/files/native_path.h"
#include "core/files/packer.h"
#include "core/files/xml_helpers.h"
#include "core/text/date_time.h"
#include "core/text/md5.h"
#include "engine/document/engine.h"
#include "engine/material/material.h"
#include "fileformats/pmp/pmp_document.h"
#include "fileformats/pmp/pmp_header.h"
#include "fileformats/pmp/pmp_internal.h"
#include "fileformats/pmp/pmp_pair.h"
#include "fileformats/pmp/pmp_values.h"
#include "vector/serialize/vector_layer_io.h"
#include "vector/service/vector_object_services.h"
#include "vector/text/text_balloon.h"

namespace vuvo {
namespace {

// Turns an engine's document into an XML description plus a block file of pixel data, kept as two
// files or joined behind a header into one packed file. SavePair is the shared path: it makes the
// thumbnail, streams the blocks through a packer, saves them, and then writes the description that
// names them. SavePMIProject runs it with the final names, while SavePMPProject runs it with
// scratch names and lets MergePieces join the result. Description and blocks meet through a pair
// id and through block names built from layer and material indexes, so the layer list must not
// change during a save.
std::atomic<int64_t (*)()> gClock{nullptr};
std::atomic<size_t> gChunkLimit{0};

// Whole seconds since the epoch, unless a test clock is set. The pointer is loaded once, so a
// reset to null on another thread cannot fall between the check and the call.
int64_t NowSeconds() {
    if (auto clock = gClock.load()) return clock();
    return static_cast<int64_t>(std::time(nullptr));
}

// Zero means no override; the real limit then applies.
size_t ChunkLimit() {
    const size_t limit = gChunkLimit.load();
    return limit ? limit : kTileStreamChunkLimit;
}

// The extension is looked for in the file name alone, so a dot in a folder name does not count:
// "a.b/pic" becomes "a.b/pic.pmi", and "pic.png" becomes "pic.pmi".
std::u16string WithExt(const std::u16string& path, const char16_t* ext) {
    if (!GetFileExt(GetFileName(path)).empty()) return ChangeFileExt(path, ext);
    return path + ext;
}

// Scratch and final files alike are committed durably: a flushed description costs little beside the blocks.
bool WriteWholeFile(const std::u16string& path, const std::string& bytes) {
    return SaveFileAtomic(path, bytes.data(), bytes.size());
}

// Splits one image into chunks and adds them in order: three chunks of "x" are stored as "x",
// "x.1" and "x.2". They go in raw because WriteTileStream has already applied the compression. On
// false, earlier chunks may already be in the packer, so the caller has to give up the whole block
// file.
template <class TTiled>
bool WriteStream(const TTiled& image, TTileCompression compression, CPackerEncode* packer,
                 const std::string& firstName) {
    TileStreamChunks chunks;
    if (!WriteTileStream(image, compression, &chunks, ChunkLimit())) return false;
    for (size_t k = 0; k < chunks.size(); ++k) {
        const std::string name = k == 0 ? firstName : firstName + "." + std::to_string(k);
        if (!packer->AddData(chunks[k].data(), static_cast<int>(chunks[k].size()), name, kPackerRaw)) return false;
    }
    return true;
}

// Two lower-case digits per byte, high half first: 0x0A gives "0a", and the 16 bytes give 32
// characters.
std::string HexId(const std::array<uint8_t, 16>& id) {
    static const char kHex[] = "0123456789abcdef";
    std::string s;
    for (uint8_t b : id) {
        s += kHex[b >> 4];
        s += kHex[b & 15];
    }
    return s;
}

// A time of 0 means the time is not known: the number is written as 0 and the text stays empty.
// The hash covers the readable text plus the salt, not the number, so a change to the text format
// changes the hash as well.
void AddTime(TiXmlElement* root, const char* name, int64_t time, const int64_t* rev) {
    TiXmlElement e(name);
    e.SetAttribute("time", PmpIntText(time).c_str());
    const std::string text = time != 0 ? DayClockString(time) : std::string();
    e.SetAttribute("text", text.c_str());
    e.SetAttribute("hash", MD5Hash(text + kPmpHashSalt).c_str());
    if (rev) e.SetAttribute("rev", PmpIntText(*rev).c_str());
    root->InsertEndChild(e);
}

// Going through text keeps the full 64 bits; TinyXML's own integer overload takes an int and would
// cut larger values.
void Set(TiXmlElement* e, const char* name, int64_t v) { e->SetAttribute(name, PmpIntText(v).c_str()); }
void SetReal(TiXmlElement* e, const char* name, double v) { e->SetAttribute(name, PmpRealText(v).c_str()); }
void SetBool(TiXmlElement* e, const char* name, bool v) { e->SetAttribute(name, v ? "true" : "false"); }

// Writes what the description says of one layer; the pixels themselves are written by
// WriteLayerBlocks. The index i must be the one given there, since the block names on both sides
// are derived from it.
void AddLayer(TiXmlElement* root, CDidudLayer* layer, int i) {
    TiXmlElement e("Layer");
    e.SetAttribute("type", std::string(LayerTypeName(layer->type)).c_str());
    SetAttributeUnicode(&e, "name", layer->name);
    Set(&e, "id", layer->id);
    Set(&e, "parentId", layer->parentId);
    Set(&e, "group", layer->group);
    // The view need not end in a zero, hence the copy into a string before c_str(). A mode without
    // a name is written as "normal".
    const std::string_view mode = LayerModeName(layer->mode);
    e.SetAttribute("mode", mode.empty() ? "normal" : std::string(mode).c_str());
    SetBool(&e, "visible", layer->visible);
    SetBool(&e, "draft", layer->draft);
    SetBool(&e, "locked", layer->locked);
    SetBool(&e, "clipping", layer->clipping);
    SetBool(&e, "protectAlpha", layer->protectAlpha);
    SetBool(&e, "masking", layer->masking);
    Set(&e, "alpha", layer->alpha);
    e.SetAttribute("color", PmpColourText(layer->color).c_str());
    Set(&e, "maskingType", layer->maskingType);
    Set(&e, "ofsx", layer->ofsx);
    Set(&e, "ofsy", layer->ofsy);
    Set(&e, "width", layer->Width());
    Set(&e, "height", layer->Height());
    e.SetAttribute("effect", PmpWord(kPmpEffectWords, layer->effect));
    Set(&e, "wcEdgePx", layer->wcEdgePx);
    Set(&e, "wcEdgeAlpha", layer->wcEdgeAlpha);
    e.SetAttribute("halftoneType", PmpWord(kPmpHalftoneWords, layer->halftoneType));
    Set(&e, "halftoneLine", layer->halftoneLine);
    e.SetAttribute("halftoneDensityType", PmpWord(kPmpDensityWords, layer->halftoneDensityType));
    Set(&e, "halftoneDensityValue", layer->halftoneDensityValue);
    Set(&e, "aa", layer->aa);
    SetBool(&e, "folderOpen", layer->folderOpen);
    Set(&e, "tofsx", layer->tofsx);
    Set(&e, "tofsy", layer->tofsy);
    Set(&e, "vectorCount", layer->vectorCount);
    // These are the layers whose image goes into a block of its own. The name depends on the index
    // alone and is written even when this save adds no layer blocks.
    const bool pixels = layer->TypeBitmap() || layer->type == kLayerText;
    if (pixels) e.SetAttribute("bin", PmpLayerBlock(i).c_str());

    if (layer->materials) {
        const auto& list = layer->materials->materials;
        for (int k = 0; k < list.count; ++k) {
            const CDidudLayerOverlayData& m = *list.items[k];
            TiXmlElement me("Material");
            me.SetAttribute("kind", PmpWord(kPmpMaterialWords, m.kind));
            if (m.kind == kMaterialImage) {
                SetReal(&me, "x", m.x);
                SetReal(&me, "y", m.y);
                SetReal(&me, "mulx", m.mulx);
                SetReal(&me, "muly", m.muly);
                SetReal(&me, "rot", m.rot);
                // k counts all materials, not just the images: in a list of a frame and then an
                // image, the image's block is named with k = 1. WriteLayerBlocks counts the same
                // way.
                me.SetAttribute("bin", PmpMaterialBlock(i, k).c_str());
            } else if (m.kind == kMaterialFrameRect) {
                SetReal(&me, "x0", m.x0);
                SetReal(&me, "y0", m.y0);
                SetReal(&me, "x1", m.x1);
                SetReal(&me, "y1", m.y1);
            } else {
                me.SetAttribute("p", PmpListText(m.points).c_str());
            }
            Set(&me, "fw", m.fw);
            Set(&me, "red", m.color.R());
            Set(&me, "green", m.color.G());
            Set(&me, "blue", m.color.B());
            e.InsertEndChild(me);
        }
    }
    if (layer->type == kLayerText) {
        // A text layer whose content is missing or of another class gets no Text element, but it
        // still has its pixel block.
        if (const auto* content = dynamic_cast<const CTextLayerContent*>(layer->text.get())) {
            TiXmlElement te("Text");
            SetTextProperty(&te, content->text.balloon);
            te.SetAttribute("textColor", PmpColourText(content->text.balloon.textColor).c_str());
            SetBool(&te, "aa", content->text.balloon.aa);
            e.InsertEndChild(te);
        }
    }
    // InsertEndChild stores a copy, so changes to e after this point would be lost. The vector
    // data is therefore added to the returned node. This call has the real element and no packer;
    // WriteLayerBlocks makes the matching call with a packer and a throw-away element, and the
    // shared prefix ties the two together.
    TiXmlNode* node = root->InsertEndChild(e);
    if (layer->type == kLayerVector && node)
        SaveVectorLayer(layer, node->ToElement(), false, nullptr, PmpVectorPrefix(i));
}

// Returns the XML as bytes. binLength and pairId describe a block file that is already complete,
// so this can run only after the last block has been added.
std::string BuildDescription(CDidudEngine* engine, int64_t createTime, int64_t revision, uint64_t binLength,
                             const std::array<uint8_t, 16>& pairId) {
    TiXmlDocument doc;
    doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root(kPmpRoot);
    root.SetAttribute("version", kPmpVersion);
    Set(&root, "width", engine->width);
    Set(&root, "height", engine->height);
    Set(&root, "dpi", engine->dpi);
    SetBool(&root, "checkerBG", engine->checkerBG);
    Set(&root, "bgColorR", engine->bgColor.R());
    Set(&root, "bgColorG", engine->bgColor.G());
    Set(&root, "bgColorB", engine->bgColor.B());
    Set(&root, "layerCount", engine->layers.count);
    // A negative index, meaning no active layer, is written as 0.
    Set(&root, "activeLayer", std::max(0, engine->ActiveIndex()));
    Set(&root, "binLength", static_cast<int64_t>(binLength));
    root.SetAttribute("pairId", HexId(pairId).c_str());
    AddTime(&root, "CreateTime", createTime, nullptr);
    // A document without a creation time gets no update time either. Otherwise the update time is
    // the current time, even in a save that leaves the revision as it was.
    AddTime(&root, "UpdateTime", createTime == 0 ? 0 : NowSeconds(), &revision);
    if (engine->comicGuide) {
        TiXmlElement g("ComicGuide");
        SetBool(&g, "visible", engine->comicGuideVisible);
        SetBool(&g, "spread", engine->spread);
        SetReal(&g, "nuritashi", engine->nuritashi);
        SetReal(&g, "innerWidth", engine->innerWidth);
        SetReal(&g, "innerHeight", engine->innerHeight);
        SetReal(&g, "outerWidth", engine->outerWidth);
        SetReal(&g, "outerHeight", engine->outerHeight);
        SetReal(&g, "spineWidth", engine->spineWidth);
        root.InsertEndChild(g);
    }
    for (const TDidudGuide& guide : engine->guides) {
        TiXmlElement g("Guide");
        Set(&g, "dir", guide.dir);
        SetReal(&g, "pos", guide.pos);
        root.InsertEndChild(g);
    }
    // Snaps past the limit are left out and the save goes on.
    for (size_t k = 0; k < engine->snaps.size() && k < kPmpMaxSnaps; ++k) {
        const CSnapData& s = engine->snaps[k];
        TiXmlElement e("Snap");
        SetAttributeUnicode(&e, "name", s.name);
        e.SetAttribute("kind", PmpWord(kPmpSnapWords, s.kind));
        SetReal(&e, "angle", s.angle);
        SetBool(&e, "ellipse", s.ellipse);
        Set(&e, "centerX", s.centerX);
        Set(&e, "centerY", s.centerY);
        e.SetAttribute("vanish",
                       PmpListText(std::vector<CVector2<double>>(s.vanishPoints.begin(), s.vanishPoints.end())).c_str());
        Set(&e, "vanishState", s.vanishState);
        e.SetAttribute("p", PmpListText(s.points).c_str());
        root.InsertEndChild(e);
    }
    // The root is copied into the document here, so its attributes and the elements above had to
    // be in place first. The layers are added to the copy, which spares a second copy of the whole
    // layer tree.
    TiXmlNode* rootNode = doc.InsertEndChild(root);
    for (int i = 0; i < engine->layers.count; ++i) AddLayer(rootNode->ToElement(), engine->layers.items[i], i);
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return std::string(printer.CStr(), printer.Size());
}

// Fills out with a small picture of the document, taken from the caller or rendered here. False
// means there is no thumbnail; SavePair then saves without one.
bool MakeThumbnail(CDidudEngine* engine, const CImage32* given, std::vector<uint8_t>* out) {
    CImage32 rendered;
    const CImage32* image = given;
    if (!image) {
        ThumbnailRenderer& renderer = ThumbnailRendererSlot::Get();
        // One factor for both sides keeps the proportions, and small documents are scaled up as
        // well. If the fit were 256, a 1000 x 500 page would give s = 0.256 and a 256 x 128
        // picture. On a 10000 x 10 page the height would round to 0, and the clamp raises it to 1.
        const double s = std::min(static_cast<double>(kPmpThumbnailFit) / engine->width,
                                  static_cast<double>(kPmpThumbnailFit) / engine->height);
        const int w = std::clamp(static_cast<int>(engine->width * s + 0.5), 1, kPmpThumbnailFit);
        const int h = std::clamp(static_cast<int>(engine->height * s + 0.5), 1, kPmpThumbnailFit);
        if (!rendered.Resize(w, h) || !renderer.Render(engine, &rendered)) return false;
        image = &rendered;
    }
    const int w = image->width, h = image->height;
    // A picture from the caller can have any size, so the limits are checked for both sources.
    if (w < 1 || h < 1 || w > kPmpThumbnailMaxSide || h > kPmpThumbnailMaxSide) return false;
    out->clear();
    // Lowest byte first, whatever the byte order of the machine.
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // Four tag bytes and five 32-bit numbers make a 24-byte header; the pixels follow row by row,
    // four bytes each. A 2 x 1 thumbnail thus takes 24 + 8 = 32 bytes.
    out->insert(out->end(), {'P', 'T', 'H', 'B'});
    put(1);
    put(static_cast<uint32_t>(engine->width));
    put(static_cast<uint32_t>(engine->height));
    put(static_cast<uint32_t>(w));
    put(static_cast<uint32_t>(h));
    out->reserve(out->size() + static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) put(image->PixelGetNC(x, y).c);
    return true;
}

// The pair of files with their final names; the pieces that a packed save merges and removes.
struct TPairNames {
    // With replaceInOrder, pmibin is the final name, and the blocks are first written to the piece
    // that PMIPairPiece derives from it and the pair id.
    std::u16string pmi, pmibin;
    bool replaceInOrder = true;  // false: plain scratch files, written in place
};

// Saves blocks, then description, and puts the new stamps on the engine only when both have
// succeeded. The blocks go to a packer the caller has already started, or to one opened here. The
// callers have checked that there is an engine with at least one layer.
bool SavePair(CDidudEngine* engine, const TPairNames& names, CPMISaveInfo& options) {
    const int64_t now = NowSeconds();
    // A stamped save keeps a known creation time and fills in a missing one. With createTime 0 and
    // revision 4, a stamped save at second 1000 gives 1000 and 5; an unstamped one leaves 0 and 4.
    const int64_t createTime = options.stamp ? (engine->createTime != 0 ? engine->createTime : now) : engine->createTime;
    const int64_t revision = options.stamp ? engine->revision + 1 : engine->revision;

    CPackerEncode own;
    CPackerEncode* packer = options.blockFile;
    std::array<uint8_t, 16> pairId = options.pairId;
    std::vector<uint8_t> thumb;
    const bool hasThumb = MakeThumbnail(engine, options.thumbnail, &thumb);
    // A pair save writes its blocks under a fresh name, so the previous pair stays whole until the switch.
    if (!packer) {
        packer = &own;
        NewPMIPairId(&pairId);
        const std::u16string blocks = names.replaceInOrder ? PMIPairPiece(names.pmibin, pairId) : names.pmibin;
        // The id is the first record, as in StartBlockFile, and the description repeats it as
        // pairId.
        if (!packer->Open(blocks) || !packer->AddData(pairId.data(), 16, "pair", kPackerRaw)) return false;
        if (hasThumb && !packer->AddData(thumb.data(), static_cast<int>(thumb.size()), "thumb", kPackerZlib)) return false;
    }
    if (options.saveLayerBitmaps) {
        for (int i = 0; i < engine->layers.count; ++i) {
            if (!WriteLayerBlocks(engine, i, packer, options.tileCompression)) return false;
            CallbackStep(options.callback, i + 1, engine->layers.count);
        }
    }
    // In a caller's block file the pair record is already written and layers may be too, so the
    // thumbnail goes in last. In a file opened here it directly follows the pair record.
    if (options.blockFile && hasThumb &&
        !packer->AddData(thumb.data(), static_cast<int>(thumb.size()), "thumb", kPackerZlib))
        return false;
    // The description records the position reached after the last block, so no AddData may come
    // after this line.
    const uint64_t binLength = packer->Position();
    // The blocks are on disk before any description names them.
    if (!packer->Save()) return false;

    const std::string xml = BuildDescription(engine, createTime, revision, binLength, pairId);
    const bool ok = names.replaceInOrder ? CommitPMIPair(names.pmi, names.pmibin, xml, pairId)
                                         : WriteWholeFile(names.pmi, xml);
    if (!ok) {
        // A scratch block file is of no use without its description.
        if (!names.replaceInOrder) NRemoveFile(names.pmibin);
        return false;
    }
    // Setting these last means that a failed save can be repeated without the revision jumping
    // ahead.
    engine->createTime = createTime;
    engine->revision = revision;
    return true;
}

// write may take fewer bytes than asked: if it takes 4 of 10, the loop goes on with the remaining
// 6. An interrupted call is repeated, and a result of 0 counts as failure so that the loop cannot
// spin forever.
bool WriteAllFd(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t done = ::write(fd, p, n);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        p += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

// Appends the whole of src to dst through buffer, adding the bytes to crc when given. With consume, each
// copied piece of src is handed back to the file system at once, so that joining a packed file needs
// little more free space than the new file (where holes cannot be punched, src just stays whole).
bool CopyFd(int dst, int src, std::vector<char>& buffer, uint64_t* copied, uint32_t* crc, bool consume) {
    *copied = 0;
    // Short reads are fine, and 0 marks the end of the file. The buffer must not be empty, since a
    // read of zero bytes would look like that end.
    for (;;) {
        const ssize_t got = ::read(src, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        const size_t n = static_cast<size_t>(got);
        if (!WriteAllFd(dst, buffer.data(), n)) return false;
        // The running value goes back in, so the sum over all pieces equals the sum over the whole
        // file.
        if (crc) *crc = PmpCrc32(*crc, buffer.data(), n);
        // *copied still holds the start of this piece, so it may grow only afterwards: with full
        // reads of 1 MiB, the second piece is punched from offset 1048576. KEEP_SIZE leaves the
        // length alone, so reading runs on to the same end.
        if (consume)
            (void)::fallocate(src, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(*copied),
                              static_cast<off_t>(n));
        *copied += n;
    }
}

// Returns -1 when the path has no native form or cannot be opened. O_NOFOLLOW refuses a symbolic
// link as the last part of the path, and O_CLOEXEC keeps the descriptor out of started programs.
// The mode counts only when a file is created.
int OpenNative(const std::u16string& path, int flags) {
    std::string native;
    if (!NativePath(path, native)) return -1;
    return ::open(native.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0666);
}

// MergePMP; consume punches the copied ranges out of the two inputs (scratch pieces of a packed save).
bool MergePieces(const std::u16string& pmiPath, const std::u16string& pmibinPath, const std::u16string& pmpPath,
                 bool consume) {
    // Beside the target, so that the final rename stays within one folder. PMPSaveScratchFiles
    // lists the same name.
    const std::u16string temp = pmpPath + u".~tmp";
    // Punching holes needs write access. Each open is tried only if the one before it worked, so a
    // valid out means that all three files are open.
    const int pmi = OpenNative(pmiPath, consume ? O_RDWR : O_RDONLY);
    const int bin = pmi >= 0 ? OpenNative(pmibinPath, consume ? O_RDWR : O_RDONLY) : -1;
    const int out = bin >= 0 ? OpenNative(temp, O_WRONLY | O_CREAT | O_TRUNC) : -1;
    bool ok = out >= 0;
    TPmpHeader header;
    uint8_t bytes[kPmpHeaderSize] = {};
    if (ok) {
        try {
            std::vector<char> buffer(size_t{1} << 20);
            // Zeros hold the header's place, since the lengths and the checksum are known only
            // after copying. The checksum covers the description and not the blocks.
            ok = WriteAllFd(out, reinterpret_cast<const char*>(bytes), kPmpHeaderSize) &&
                 CopyFd(out, pmi, buffer, &header.xmlLength, &header.xmlCrc32, consume) &&
                 CopyFd(out, bin, buffer, &header.blocksLength, nullptr, consume);
        } catch (...) {
            // An exception, such as a failed buffer allocation, must not skip the closing of the
            // descriptors below.
            ok = false;
        }
        ok = ok && header.xmlLength >= 1 && header.xmlLength <= kPmpMaxXmlBytes;
        // The blocks follow the description without a gap: an xmlOffset of 100 and 1000 bytes of
        // XML would put them at 1100.
        header.blocksOffset = header.xmlOffset + header.xmlLength;
        EncodePmpHeader(header, bytes);
        ok = ok && ::pwrite(out, bytes, kPmpHeaderSize, 0) == static_cast<ssize_t>(kPmpHeaderSize);
    }
    // Closing can report a write error that was held back until then, so for the output it counts
    // as failure. The inputs have nothing left to lose.
    if (out >= 0 && ::close(out) != 0) ok = false;
    if (bin >= 0) ::close(bin);
    if (pmi >= 0) ::close(pmi);
    if (ok) return CommitSaveTemp(temp, pmpPath);  // removes the temporary file when it fails
    if (out >= 0) NRemoveFile(temp);
    return false;
}

}  // namespace

// Null brings back the system clock, just as 0 brings back the normal chunk limit below.
void SetPmpClockForTesting(int64_t (*clock)()) { gClock.store(clock); }
void SetPmpChunkLimitForTesting(size_t bytes) { gChunkLimit.store(bytes); }

// Begins a block file that is filled before the save itself. The caller hands the packer, the id
// and the same path to SavePMIProject as blockFile, pairId and blockFilePath; another id there
// would not match the record written here.
bool StartBlockFile(CPackerEncode* packer, const std::u16string& path, std::array<uint8_t, 16>* pairId) {
    NewPMIPairId(pairId);
    return packer->Open(PMIPairPiece(path, *pairId)) && packer->AddData(pairId->data(), 16, "pair", kPackerRaw);
}

// Adds the pixel and vector blocks of layer i and of its image materials. Exceptions become false,
// and after a false the packer may hold part of the layer.
bool WriteLayerBlocks(CDidudEngine* engine, int i, CPackerEncode* packer, TTileCompression compression) {
    try {
        CDidudLayer* layer = engine->LayerAt(i);
        if (!layer) return false;
        const std::string name = PmpLayerBlock(i);
        bool ok = true;
        switch (layer->type) {
            case kLayer1: ok = WriteStream(layer->image1, compression, packer, name); break;
            case kLayer8: ok = WriteStream(layer->image8, compression, packer, name); break;
            case kLayer32:
            case kLayerText: ok = WriteStream(layer->image32, compression, packer, name); break;
            case kLayerVector: {
                // The element only satisfies the call and is dropped; AddLayer produces the XML
                // that is kept.
                TiXmlElement scratch("Layer");
                SaveVectorLayer(layer, &scratch, false, packer, PmpVectorPrefix(i));
                break;
            }
            // Layer types without pixels of their own count as written, though their materials are
            // still stored below.
            default: break;
        }
        if (ok && layer->materials) {
            const auto& list = layer->materials->materials;
            for (int k = 0; ok && k < list.count; ++k)
                if (list.items[k]->kind == kMaterialImage)
                    ok = WriteStream(list.items[k]->image, compression, packer, PmpMaterialBlock(i, k));
        }
        return ok;
    } catch (...) {
        return false;
    }
}

bool SavePMIProject(CDidudEngine* engine, const std::u16string& path, CPMISaveInfo& options) {
    try {
        if (!engine || engine->layers.count < 1) return false;
        // blockFilePath counts only together with blockFile. It has to be the path given to
        // StartBlockFile, because the piece's name is derived from it.
        TPairNames names{WithExt(path, u".pmi"),
                         options.blockFile && !options.blockFilePath.empty() ? options.blockFilePath
                                                                             : WithExt(path, u".pmibin"),
                         true};
        return SavePair(engine, names, options);
    } catch (...) {
        return false;
    }
}

// The names are appended to the full name: "pic.pmp" gives "pic.pmp.~pmi", "pic.pmp.~pmibin" and
// "pic.pmp.~tmp". They must stay equal to those used in SavePMPProject and MergePieces.
std::vector<std::u16string> PMPSaveScratchFiles(const std::u16string& path) {
    return {path + u".~pmi", path + u".~pmibin", path + u".~tmp"};
}

bool SavePMPProject(CDidudEngine* engine, const std::u16string& linkOrPath, CPMISaveInfo& options) {
    try {
        // The pieces lie beside the file a link names, where the packed file is renamed into place.
        std::u16string path;
        if (!engine || engine->layers.count < 1 || !ResolveSavePath(linkOrPath, path)) return false;
        TPairNames names{path + u".~pmi", path + u".~pmibin", false};
        // Stamps go to the engine only when the packed file is in place.
        const int64_t createTime = engine->createTime, revision = engine->revision;
        // A copy, so that the caller's options keep their blockFile. Clearing it here makes
        // SavePair open a scratch block file with a new id.
        CPMISaveInfo pieces = options;
        pieces.blockFile = nullptr;
        // Merging with consume empties the pieces as it goes, so they are removed below whether or
        // not it succeeds.
        bool ok = SavePair(engine, names, pieces) && MergePieces(names.pmi, names.pmibin, path, true);
        NRemoveFile(names.pmi);
        NRemoveFile(names.pmibin);
        if (!ok) {
            // SavePair has already stamped the engine if only the merge failed, so the old values
            // are put back.
            engine->createTime = createTime;
            engine->revision = revision;
        }
        return ok;
    } catch (...) {
        return false;
    }
}

// Without consume, the inputs are opened read-only and stay whole.
bool MergePMP(const std::u16string& pmiPath, const std::u16string& pmibinPath, const std::u16string& pmpPath) {
    return MergePieces(pmiPath, pmibinPath, pmpPath, false);
}

}  // namespace vuvo
