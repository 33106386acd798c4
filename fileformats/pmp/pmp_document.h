// The native document: ".pmi" (the XML description), ".pmibin" (its blocks) and ".pmp" (a 64-byte header,
// then both files unchanged). The description names blocks only by name; a block file belongs to exactly
// one description, which repeats its pair identifier and its length, so a ".pmi" beside the ".pmibin" of
// another save is refused rather than mixed.
//
// Writers go through temporary files in the target folder and commit them durably at the end (see
// pmp_pair.h for how a pair is switched): a save that fails or is killed half-way leaves the previous file
// readable. Readers take the file as hostile: every size and
// count is checked before use, and the whole description is validated before the document is touched.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/dialog/progress.h"
#include "core/image/image32.h"
#include "fileformats/blocks/tile_stream.h"
#include "platform/service_slot.h"
#include "vector/object/vector_prop.h"

namespace vuvo {

class CDidudEngine;
class CFontList;
class CPackerEncode;

struct CPMISaveInfo {
    explicit CPMISaveInfo(TProgressCallback cb = nullptr) : callback(cb) {}
    TProgressCallback callback = nullptr;
    TTileCompression tileCompression = TTileCompression::Zlib;
    // false: the layer blocks are in blockFile already (auto-save wrote them a layer at a time).
    bool saveLayerBitmaps = true;
    // null: the writer makes its own block file; given (opened by StartBlockFile): it appends to it and
    // commits it before the description.
    CPackerEncode* blockFile = nullptr;
    // With a given blockFile: the pair's block file name it was started for; empty: path with ".pmibin".
    std::u16string blockFilePath;
    // false: the document's creation time and save count are neither set nor stored as new (auto-save).
    bool stamp = true;
    // null: the installed renderer draws the thumbnail (none installed: no thumbnail).
    const CImage32* thumbnail = nullptr;
    // With a given blockFile: the identifier its "pair" record holds.
    std::array<uint8_t, 16> pairId{};
};

// Open status codes.
enum TPmpStatus : int {
    kPmpOk = 0,
    kPmpUnreadable = 1,
    kPmpNotNative = 2,
    kPmpNewerVersion = 3,
    kPmpBadXml = 4,
    kPmpBadBlocks = 5,
    kPmpBadContent = 6,
    kPmpNoMemory = 7,
    kPmpTooManyLayers = 8,
};

struct CPMIOpenInfo {
    bool importLayers = false;
    int status = kPmpOk;
    int64_t createTime = 0;
    int64_t revision = 0;
    std::string message;  // why the open failed (English, for logs and tests)
};

struct CPMIDocumentInfo {
    int width = 1;
    int height = 1;
    int dpi = 600;
    int layerCount = 0;
    int comicTemplateCount = 0;
    TComicTemplate comic;
};

// The document's thumbnail: the application installs its renderer at start-up; without one a save
// carries none.
class ThumbnailRenderer {
public:
    virtual ~ThumbnailRenderer() = default;
    // Fills dst, already sized to the thumbnail; false for none.
    virtual bool Render(CDidudEngine* engine, CImage32* dst) = 0;
};
class NoThumbnailRenderer final : public ThumbnailRenderer {
public:
    bool Render(CDidudEngine*, CImage32*) override { return false; }
};
using ThumbnailRendererSlot = ServiceSlot<ThumbnailRenderer, NoThumbnailRenderer>;
inline constexpr int kPmpThumbnailFit = 256;
inline constexpr int kPmpThumbnailMaxSide = 1024;

bool SavePMPProject(CDidudEngine* engine, const std::u16string& path, CPMISaveInfo& options);
bool SavePMIProject(CDidudEngine* engine, const std::u16string& path, CPMISaveInfo& options);
// The scratch files a ".pmp" save writes beside its file (path resolved through links): a save killed
// half-way leaves them, up to the document's size.
std::vector<std::u16string> PMPSaveScratchFiles(const std::u16string& path);
// The ".pmp" made of the pair without parsing either; the inputs stay.
bool MergePMP(const std::u16string& pmiPath, const std::u16string& pmibinPath, const std::u16string& pmpPath);

bool OpenPMPProject(CDidudEngine* engine, const std::u16string& path, const CFontList* fonts, CPMIOpenInfo* info,
                    TProgressCallback callback);
bool OpenPMIProject(CDidudEngine* engine, const std::u16string& descriptionPath, const std::u16string& blockPath,
                    int64_t blockOffset, int64_t blockLength, const CFontList* fonts, CPMIOpenInfo* info,
                    TProgressCallback callback);
// The stored thumbnail and the canvas size; nothing else of the file is read.
bool OpenPMPThumb(CImage32* image, const std::u16string& path, int* width, int* height);
bool OpenPMPDocumentInfo(const std::u16string& path, CPMIDocumentInfo* info);

// ---- Pieces the auto-save shares --------------------------------------------------------------------------
// The blocks of layer i: its pixels, its material pictures, its vector object images. False when a record
// was refused.
bool WriteLayerBlocks(CDidudEngine* engine, int index, CPackerEncode* packer, TTileCompression compression);
// Opens packer for the pair's block file path (under the fresh name of the new pair, PMIPairPiece) and
// writes the "pair" record of 16 fresh random bytes into pairId.
bool StartBlockFile(CPackerEncode* packer, const std::u16string& path, std::array<uint8_t, 16>* pairId);

// ---- Tests only -------------------------------------------------------------------------------------------
// Seconds since 1970 for the save stamps; null restores the system clock.
void SetPmpClockForTesting(int64_t (*clock)());
// The bytes of tiles one opened document may take; 0 restores three quarters of physical memory.
void SetPmpMemoryBudgetForTesting(uint64_t bytes);
// The size at which a layer's tile stream starts a new chunk; 0 restores the default.
void SetPmpChunkLimitForTesting(size_t bytes);

}  // namespace vuvo
