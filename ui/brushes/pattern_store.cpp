/*
 * Holds one pattern file in memory at its own depth, with a tiled copy and reduced levels made
 * from it. Load drives the work: it refuses a path known to fail, picks the depth through
 * CheckTextureBpp, empties the other depths and then builds the tiles and levels. TextureBpp tells
 * which set is valid, and the tile accessors return null for the other depths. A failed load
 * leaves the store empty but remembers the path with its file stamp.
 */
#include "ui/brushes/pattern_store.h"

#include <filesystem>

#include "core/dialog/message_pump.h"
#include "core/files/file_name.h"
#include "core/text/string_helpers.h"
#include "core/text/text_encoding.h"
#include "fileformats/bmp_codec.h"
#include "fileformats/image_auto.h"
#include "fileformats/psd/psd_reader.h"
#include "ui/brushes/pattern_size.h"
#include "ui/brushes/texture_tiles.h"

namespace vuvo {

// The extension chooses which header check runs, and the header then decides the depth. A check or
// a load that fails falls through to 32, which tells the caller to try the general loader; a
// partly filled image1 or image8 is left for the caller to clear.
int CPatternStore::CheckTextureBpp(const std::u16string& path, CImage1* image1, CImage8* image8) {
    std::u16string ext = GetFileExt(path);
    ToLower(ext);
    if (ext == u".bmp") {
        int bits = 0;
        bool compressed = false, coloured = false;
        if (CheckBitmapHeader(path, &bits, &compressed, &coloured) && !compressed) {
            if (bits == 1 && OpenBitmap1(*image1, path, nullptr, nullptr)) return 1;
            if (bits == 8 && !coloured && OpenBitmap8(*image8, path, nullptr, nullptr)) return 8;
        }
    } else if (ext == u".psd") {
        int depth = 32;
        if (CPSDUtil::CheckPSDHeader(path, &depth)) {
            if (depth == 1 && OpenPSD(path, nullptr, image1)) return 1;
            if (depth == 8 && OpenPSD(path, image8, nullptr)) return 8;
        }
    }
    return 32;
}

void CPatternStore::ClearTexture1() {
    TextureImage1.Resize(1, 1);
    TextureTile1.Resize(1, 1);
    TextureMipmap1.base = nullptr;
    TextureMipmap1.Clear();
}

void CPatternStore::ClearTexture8() {
    TextureImage8.Resize(1, 1);
    TextureTile8.Resize(1, 1);
    TextureMipmap8.base = nullptr;
    TextureMipmap8.Clear();
}

void CPatternStore::ClearTexture32() {
    TextureImage32.Resize(1, 1);
    TextureTile32.Resize(1, 1);
    TextureMipmap32.base = nullptr;
    TextureMipmap32.Clear();
}

const CImageTile32* CPatternStore::Tile32(int level) const {
    if (TextureBpp != 32) return nullptr;
    return level == 0 ? &TextureTile32 : TextureMipmap32.Level(level);
}

const CImageTile8* CPatternStore::Tile8(int level) const {
    if (TextureBpp != 8) return nullptr;
    return level == 0 ? &TextureTile8 : TextureMipmap8.Level(level);
}

// Level 0 gives null here, because the unreduced 1-bit copy has a different type and comes from
// Tile1.
const CImageTile8* CPatternStore::Tile1Level(int level) const {
    if (TextureBpp != 1 || level < 1) return nullptr;
    return TextureMipmap1.Level(level);
}

// Leaves the record of the last failure alone. Load depends on that when it empties the store;
// Clear is the variant that forgets the failure as well.
void CPatternStore::ClearImages() {
    ClearTexture1();
    ClearTexture8();
    ClearTexture32();
    TextureBpp = 0;
    TextureFile.clear();
}

void CPatternStore::Clear() {
    ClearImages();
    failedPath_.clear();
}

// Yields both values or neither: an error in either query returns the default stamp of -1, -1. A
// missing file therefore compares equal to itself until it appears, and Load does not retry it in
// between.
CPatternStore::TFileStamp CPatternStore::StampOf(const std::u16string& path) {
    std::error_code error;
    const std::filesystem::path file(unicode_to_utf8(path));
    const auto size = std::filesystem::file_size(file, error);
    if (error) return {};
    const auto time = std::filesystem::last_write_time(file, error);
    if (error) return {};
    return {static_cast<long long>(size), static_cast<long long>(time.time_since_epoch().count())};
}

bool CPatternStore::Load(const std::u16string& path) {
    if (path.empty()) return false;
    // The held path is answered without looking at the disk, so a file edited after loading is
    // read again after Clear or after another pattern was loaded.
    if (Loaded() && TextureFile == path) return true;
    const TFileStamp stamp = StampOf(path);
    if (path == failedPath_ && stamp == failedStamp_) return false;
    ClearImages();
    // Shared exit for failures. The stamp was taken before the file was opened, so a change made
    // during the attempt shows as a difference next time.
    const auto failed = [&] {
        ClearImages();
        failedPath_ = path;
        failedStamp_ = stamp;
        return false;
    };
    if (PatternTooLarge(path)) return failed();
    const HCURSOR cursor = BeginWaitCursor();
    int depth = CheckTextureBpp(path, &TextureImage1, &TextureImage8);
    // A depth of 32 means that no 1- or 8-bit image was loaded, so the general loader gets its
    // turn; 0 then stands for failure.
    if (depth == 32 && !LoadImageAuto(&TextureImage32, path, GetFileExt(path))) depth = 0;
    EndWaitCursor(cursor);
    if (depth == 0) return failed();
    TextureBpp = depth;
    // Also discards what an unsuccessful 1- or 8-bit attempt may have left in its image.
    if (depth != 1) ClearTexture1();
    if (depth != 8) ClearTexture8();
    if (depth != 32) ClearTexture32();
    bool tiled = false;
    // The assignment inside the condition is intended: it runs for the matching depth alone and
    // records whether the tiled copy was made. The levels are built from that copy, so they come
    // second.
    if (depth == 32 && (tiled = UpdateTextureT(TextureImage32, &TextureTile32)))
        BuildTextureMipmap(&TextureMipmap32, &TextureTile32);
    if (depth == 8 && (tiled = UpdateTextureT(TextureImage8, &TextureTile8)))
        BuildTextureMipmap(&TextureMipmap8, &TextureTile8);
    if (depth == 1 && (tiled = UpdateTextureT(TextureImage1, &TextureTile1)))
        BuildTextureMipmap(&TextureMipmap1, &TextureTile1);
    // An image that decoded but holds no pixels (or whose copy could not be made) pastes nothing.
    if (!tiled) return failed();
    TextureFile = path;
    failedPath_.clear();
    return true;
}

}  // namespace vuvo
