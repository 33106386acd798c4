// The current pattern: the selected pattern file loaded at its own depth (1-bit black and white, 8-bit ink
// density with 255 full black, or 32-bit colour). Only the image of the current depth is held; a load of the
// path already held costs nothing. The stamp brush and the pattern fill read it.
#pragma once

#include <string>

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "tiles/mipmap/mipmap_loop.h"
#include "tiles/mipmap/mipmap_tile2.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

class CPatternStore {
public:
    // 1 for a 1-bit BMP or a bitmap-mode PSD, 8 for an 8-bit BMP with a grey palette or a grey PSD (the
    // image is loaded into image1 or image8 on the way); 32 for every other file and for a failed 1- or 8-bit
    // load.
    static int CheckTextureBpp(const std::u16string& path, CImage1* image1, CImage8* image8);

    // Each empties one depth: its image becomes 1 x 1, its tiled copy and levels empty.
    void ClearTexture1();
    void ClearTexture8();
    void ClearTexture32();
    // Empties every depth and forgets the path, so that the next load reads the file again.
    void Clear();

    // Loads path unless it is the one held. A file that cannot be read (or is too large to load) leaves the
    // store empty and unrecorded, so nothing stale is pasted; it is read again once it changed on disk (the
    // option panel asks four times a second) or after Clear. True when the store holds path afterwards.
    bool Load(const std::u16string& path);
    bool Loaded() const { return TextureBpp != 0; }

    // The image of the current depth, the others null; all null when nothing is loaded.
    const CImage32* Image32() const { return TextureBpp == 32 ? &TextureImage32 : nullptr; }
    const CImage8* Image8() const { return TextureBpp == 8 ? &TextureImage8 : nullptr; }
    const CImage1* Image1() const { return TextureBpp == 1 ? &TextureImage1 : nullptr; }

    // The tiled copy of the current depth (the fill samples it) and its reduced levels; level 0 is the copy.
    const CImageTile32* Tile32(int level) const;
    const CImageTile8* Tile8(int level) const;
    // The 1-bit copy's levels are grey coverage: level 0 is the 1-bit copy itself (Tile1).
    const CImageTile8* Tile1Level(int level) const;
    const CImageTile1* Tile1() const { return TextureBpp == 1 ? &TextureTile1 : nullptr; }

    int TextureBpp = 0;  // 0 while nothing is loaded
    CImage32 TextureImage32;
    CImage8 TextureImage8;
    CImage1 TextureImage1;
    std::u16string TextureFile;
    CImageTile32 TextureTile32;
    CImageTile8 TextureTile8;
    CImageTile1 TextureTile1;
    CMipmapTileLoop32 TextureMipmap32;
    CMipmapTileLoop8 TextureMipmap8;
    CMipmapTile2 TextureMipmap1;

private:
    // The size and modification time of a file, -1 when it cannot be read.
    struct TFileStamp {
        long long size = -1;
        long long time = -1;
        bool operator==(const TFileStamp&) const = default;
    };
    static TFileStamp StampOf(const std::u16string& path);
    void ClearImages();
    std::u16string failedPath_;
    TFileStamp failedStamp_;
};

}  // namespace vuvo
