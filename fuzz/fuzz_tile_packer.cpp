// Arbitrary bytes as an undo snapshot of each tiled kind: restoring never crashes, reads past the stream
// or writes past a tile.
#include <vector>

#include "engine/undo/tile_packer.h"

using namespace vuvo;

namespace {

template <class T>
void Try(const uint8_t* data, size_t size) {
    T image;
    if (!image.Resize(600, 400)) return;
    image.SetFillValue(1, 1, typename T::FillType{1});
    CTilePacker<T> packer;
    if (!packer.stream->WriteBufferByte(data, static_cast<int>(size))) return;
    packer.packed = true;
    packer.Deflate(image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    Try<CImageTile8>(data, size);
    Try<CImageTile32>(data, size);
    Try<CImageTile1>(data, size);
    return 0;
}
