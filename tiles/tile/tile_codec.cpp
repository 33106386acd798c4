/*
 * Packs the bytes of one tile with a chosen codec and unpacks them again. Payloads are appended to
 * a byte vector, so several can follow one another, and neither codec nor length is stored with
 * them: the caller must keep both, along with the unpacked size n. A payload can be checked
 * cheaply against n before it is decoded, and decoding succeeds only if exactly n bytes come out.
 */
#include "tiles/tile/tile_codec.h"

#include <snappy-c.h>
#include <zlib.h>

#include <climits>
#include <cstring>
#include <new>

#include "core/files/zlib_oneshot.h"

namespace vuvo {

bool AppendTilePayload(TTileCodec codec, const uint8_t* tile, size_t n, std::vector<uint8_t>* out) {
    try {
        const size_t start = out->size();
        switch (codec) {
            case TTileCodec::Raw:
                out->insert(out->end(), tile, tile + n);
                return true;
            case TTileCodec::Snappy: {
                // Room for the worst case is reserved first; the call below replaces length with
                // the real size, and the vector is then cut to it.
                size_t length = snappy_max_compressed_length(n);
                out->resize(start + length);
                if (snappy_compress(reinterpret_cast<const char*>(tile), n, reinterpret_cast<char*>(out->data() + start),
                                    &length) != SNAPPY_OK) {
                    // Drops the reserved room, so earlier payloads in the vector remain as they
                    // were.
                    out->resize(start);
                    return false;
                }
                out->resize(start + length);
                return true;
            }
            case TTileCodec::Zlib: {
                // ZlibEncode counts in int, so a larger tile is refused before any cast.
                if (n > static_cast<size_t>(INT_MAX)) return false;
                const size_t capacity = compressBound(static_cast<uLong>(n));
                out->resize(start + capacity);
                int length = 0;
                if (!ZlibEncode(tile, static_cast<int>(n), out->data() + start, &length, static_cast<int>(capacity))) {
                    out->resize(start);
                    return false;
                }
                out->resize(start + static_cast<size_t>(length));
                return true;
            }
        }
    } catch (const std::bad_alloc&) {
    }
    // Reached after a failed allocation or with a codec value outside the enum.
    return false;
}

bool EncodeTilePayload(TTileCodec codec, const uint8_t* tile, size_t n, std::vector<uint8_t>* out) {
    out->clear();
    return AppendTilePayload(codec, tile, n, out);
}

bool TilePayloadClaims(TTileCodec codec, const uint8_t* payload, size_t length, size_t n) {
    switch (codec) {
        case TTileCodec::Raw: return length == n;
        // A zlib stream does not record its unpacked size, so only an empty payload can be ruled
        // out here.
        case TTileCodec::Zlib: return length > 0;
        case TTileCodec::Snappy: {
            size_t produced = 0;
            return snappy_uncompressed_length(reinterpret_cast<const char*>(payload), length, &produced) == SNAPPY_OK &&
                   produced == n;
        }
    }
    return false;
}

bool DecodeTilePayload(TTileCodec codec, const uint8_t* payload, size_t length, uint8_t* tile, size_t n) {
    switch (codec) {
        case TTileCodec::Raw:
            if (length != n) return false;
            std::memcpy(tile, payload, n);
            return true;
        case TTileCodec::Zlib: {
            if (length > static_cast<size_t>(INT_MAX) || n > static_cast<size_t>(INT_MAX)) return false;
            int produced = 0;
            return ZlibDecode(payload, static_cast<int>(length), tile, &produced, static_cast<int>(n)) &&
                   static_cast<size_t>(produced) == n;
        }
        case TTileCodec::Snappy: {
            const char* src = reinterpret_cast<const char*>(payload);
            size_t produced = 0;
            // The size in the snappy header must equal n before unpacking, because tile has room
            // for just n bytes.
            if (snappy_uncompressed_length(src, length, &produced) != SNAPPY_OK || produced != n) return false;
            return snappy_uncompress(src, length, reinterpret_cast<char*>(tile), &produced) == SNAPPY_OK && produced == n;
        }
    }
    return false;
}

}  // namespace vuvo
