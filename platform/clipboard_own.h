// The program's private clipboard block: a 12-byte header and an optional payload, with which image
// copies mark themselves as ours and the object window hands copied or cut vector objects around.
//
// Layout, little-endian: bytes 0..3 the magic "VUVO", 4..7 the kind (signed), 8..11 the payload size
// (signed, 0 for none), then exactly that many payload bytes. The block travels as the clipboard's Private
// format (its own MIME type), so only this program places one; its reader still checks every size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vuvo {

inline constexpr size_t kClipboardHeaderBytes = 12;

// Kinds of block in use.
inline constexpr int32_t kClipKindNone = 0;             // the object window holds no copied objects
inline constexpr int32_t kClipKindObjectsCopied = 100;  // payload: TClipObjectSelection
inline constexpr int32_t kClipKindObjectsCut = 101;     // payload: TClipObjectSelection
inline constexpr int32_t kClipKindLocalBitmap = 0xFF0000;  // the Dib beside it was copied by us; no payload

struct TClipboardHeader {
    uint8_t magic[4] = {'V', 'U', 'V', 'O'};
    int32_t kind = 0;
    int32_t size = 0;  // payload bytes
};

// Places a block with the header's magic, kind and size, and size payload bytes copied from payload; a
// block without a payload pointer carries zero bytes. Empties the clipboard first only when emptyFirst;
// otherwise the block joins (or replaces the block among) what is there. False when the clipboard cannot
// be opened, refuses the block, or the size is negative.
bool SetClipboardOwn(const TClipboardHeader* header, const void* payload, bool emptyFirst);

// Reads the block on the clipboard. When it is at least 12 bytes long and its size field fits the bytes
// after the header, its header goes to header whatever its magic, and the answer is whether the magic is
// "VUVO"; then, when size is not 0 and payload is given, *payload receives a malloc'ed copy of the
// payload, which the caller releases with free. *payload is null in every other case. False, header
// untouched, when there is no block or it is malformed.
bool GetClipboardOwn(TClipboardHeader* header, uint8_t** payload);

// Whether the clipboard holds our block of kind kClipKindLocalBitmap: the image on it is one we copied.
bool IsLocalClippedBitmap();

// Opens the clipboard, empties it and closes it; nothing when it cannot be opened.
void SetClipboardEmpty();

// The payload of the object window's blocks (16 + 4 n bytes, little-endian): the handle of the document
// window the objects come from, the index of its active layer (-1 for none), the number of objects in that
// layer, n, then the n indices of the selected objects in ascending order.
// A vector layer holds at most this many objects, so no record names more.
inline constexpr int32_t kClipObjectSelectionMax = 1024;

struct TClipObjectSelection {
    uint32_t window = 0;
    int32_t layer = -1;
    int32_t objectCount = 0;
    std::vector<int32_t> indices;

    // Whether every index names an object of a layer that now holds objectsInLayer objects. The record is
    // only checked against its own object count when read; the layer may have changed since the copy, so
    // its user checks again with the count it sees before touching an object.
    bool IndicesFit(int objectsInLayer) const;
};

std::vector<uint8_t> WriteClipObjectSelection(const TClipObjectSelection& selection);
// False for a payload that is not such a record: shorter than its n says, a negative count, more
// selected objects than the layer held or than any layer holds (kClipObjectSelectionMax), or indices that are not ascending within 0 .. objectCount - 1.
bool ReadClipObjectSelection(const uint8_t* payload, size_t size, TClipObjectSelection* selection);

}  // namespace vuvo
