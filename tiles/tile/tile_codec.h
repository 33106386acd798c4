// One tile's pixel buffer as a stored payload: raw, zlib or snappy. Shared by the undo snapshots and the
// document files; decoding treats the payload as hostile and yields exactly one tile or nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vuvo {

// Stored codes of a payload.
enum class TTileCodec : uint32_t { Raw = 0, Zlib = 1, Snappy = 2 };

// Encodes n bytes into out (replaced). False when the codec fails or memory runs out.
bool EncodeTilePayload(TTileCodec codec, const uint8_t* tile, size_t n, std::vector<uint8_t>* out);
// Appends the encoding to out, reusing scratch between calls so that a run of tiles allocates once.
bool AppendTilePayload(TTileCodec codec, const uint8_t* tile, size_t n, std::vector<uint8_t>* out);
// A cheap check before decoding: raw payloads must be n bytes, snappy ones must announce n bytes (zlib
// cannot tell without inflating, so it passes).
bool TilePayloadClaims(TTileCodec codec, const uint8_t* payload, size_t length, size_t n);
// Decodes a payload of length bytes into exactly n bytes at tile. False, with tile possibly partly
// written, when the payload does not decode to exactly n bytes (a raw payload must be n bytes long).
bool DecodeTilePayload(TTileCodec codec, const uint8_t* payload, size_t length, uint8_t* tile, size_t n);

}  // namespace vuvo
