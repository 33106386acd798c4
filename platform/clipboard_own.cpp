// The private clipboard block: writing, checked reading, and the object selection record it carries.
#include "platform/clipboard_own.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/clipboard.h"

namespace vuvo {

namespace {

// Writes by shifts, so the layout is little-endian on a host of either byte order and p needs no
// alignment: 100 becomes 64 00 00 00 in hex.
void PutInt32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t GetUInt32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

int32_t GetInt32(const uint8_t* p) { return static_cast<int32_t>(GetUInt32(p)); }

constexpr uint8_t kMagic[4] = {'V', 'U', 'V', 'O'};

}  // namespace

bool SetClipboardOwn(const TClipboardHeader* header, const void* payload, bool emptyFirst) {
    if (header->size < 0) return false;
    std::vector<uint8_t> block;
    try {
        // Zeroed: a block placed without a payload carries zeros, never stale memory.
        block.assign(kClipboardHeaderBytes + static_cast<size_t>(header->size), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::memcpy(block.data(), header->magic, 4);
    PutInt32(block.data() + 4, static_cast<uint32_t>(header->kind));
    PutInt32(block.data() + 8, static_cast<uint32_t>(header->size));
    if (payload && header->size > 0) std::memcpy(block.data() + kClipboardHeaderBytes, payload, header->size);

    // The block is finished before the clipboard is opened, so a failed allocation neither empties
    // it nor keeps it open.
    ClipboardSession clip;
    if (!clip.IsOpen()) return false;
    if (emptyFirst) clip->Empty();
    return clip->SetBytes(ClipboardFormat::Private, block.data(), block.size());
}

bool GetClipboardOwn(TClipboardHeader* header, uint8_t** payload) {
    if (payload) *payload = nullptr;
    std::vector<uint8_t> block;
    {
        // The session lives only in this block: the clipboard is closed again before the copied
        // bytes are checked.
        ClipboardSession clip;
        if (!clip.IsOpen() || !clip->GetBytes(ClipboardFormat::Private, &block)) return false;
    }
    if (block.size() < kClipboardHeaderBytes) return false;
    const int32_t size = GetInt32(block.data() + 8);
    // The length check above keeps this subtraction from wrapping. A 20-byte block leaves 8 bytes
    // for the payload, so size 8 passes and 9 fails; a smaller size passes too, and the bytes
    // after it are ignored.
    if (size < 0 || static_cast<size_t>(size) > block.size() - kClipboardHeaderBytes) return false;

    std::memcpy(header->magic, block.data(), 4);
    header->kind = GetInt32(block.data() + 4);
    header->size = size;
    if (std::memcmp(header->magic, kMagic, 4) != 0) return false;

    if (size != 0 && payload) {
        uint8_t* copy = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
        if (!copy) return false;
        std::memcpy(copy, block.data() + kClipboardHeaderBytes, static_cast<size_t>(size));
        *payload = copy;
    }
    return true;
}

bool IsLocalClippedBitmap() {
    TClipboardHeader header;
    // A null payload pointer asks for the header alone, so no malloc'ed copy is made that would
    // need freeing.
    return GetClipboardOwn(&header, nullptr) && header.kind == kClipKindLocalBitmap;
}

void SetClipboardEmpty() {
    ClipboardSession clip;
    if (clip.IsOpen()) clip->Empty();
}

bool TClipObjectSelection::IndicesFit(int objectsInLayer) const {
    // An empty list fits any count.
    for (int32_t i : indices) {
        if (i < 0 || i >= objectsInLayer) return false;
    }
    return true;
}

std::vector<uint8_t> WriteClipObjectSelection(const TClipObjectSelection& selection) {
    // Four 32-bit fields, then the indices: 3 selected objects give 16 + 12 = 28 bytes.
    std::vector<uint8_t> out(16 + 4 * selection.indices.size());
    PutInt32(out.data(), selection.window);
    PutInt32(out.data() + 4, static_cast<uint32_t>(selection.layer));
    PutInt32(out.data() + 8, static_cast<uint32_t>(selection.objectCount));
    PutInt32(out.data() + 12, static_cast<uint32_t>(selection.indices.size()));
    for (size_t k = 0; k < selection.indices.size(); ++k)
        PutInt32(out.data() + 16 + 4 * k, static_cast<uint32_t>(selection.indices[k]));
    return out;
}

bool ReadClipObjectSelection(const uint8_t* payload, size_t size, TClipObjectSelection* selection) {
    if (!payload || size < 16) return false;
    const int32_t layer = GetInt32(payload + 4);
    const int32_t objectCount = GetInt32(payload + 8);
    const int32_t n = GetInt32(payload + 12);
    if (layer < -1 || objectCount < 0 || n < 0 || n > objectCount || n > kClipObjectSelectionMax) return false;
    // Dividing the bytes left, rather than multiplying n, cannot overflow: 28 bytes hold (28 - 16)
    // / 4 = 3 indices, so n = 4 fails.
    if (static_cast<size_t>(n) > (size - 16) / 4) return false;
    std::vector<int32_t> indices(static_cast<size_t>(n));
    // Starting at -1 lets the one comparison below refuse a negative first index, duplicates and
    // wrong order alike: 2, 5, 5 fails at the second 5.
    int32_t previous = -1;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t index = GetInt32(payload + 16 + 4 * static_cast<size_t>(k));
        if (index <= previous || index >= objectCount) return false;
        indices[static_cast<size_t>(k)] = index;
        previous = index;
    }
    // selection is written only once every index has passed, so a refused record leaves it
    // unchanged.
    selection->window = GetUInt32(payload);
    selection->layer = layer;
    selection->objectCount = objectCount;
    selection->indices.swap(indices);
    return true;
}

}  // namespace vuvo
