/*
 * Both functions check their arguments, run zlib once over the whole block and report success only
 * if that single call reached the end of the stream. outSize is zeroed first and filled last, so a
 * failed call leaves 0 there, though destination may already hold partial output.
 */
#include "core/files/zlib_oneshot.h"

#include <zlib.h>

bool ZlibEncode(const void* source, int sourceSize, void* destination, int* outSize, int capacity) {
    if (outSize) *outSize = 0;
    if (!outSize || sourceSize < 0 || capacity < 0 || (sourceSize > 0 && !source) || !destination) return false;
    z_stream s{};
    if (deflateInit(&s, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
    static const Bytef empty = 0;
    s.next_in = sourceSize > 0 ? static_cast<Bytef*>(const_cast<void*>(source)) : const_cast<Bytef*>(&empty);
    s.avail_in = static_cast<uInt>(sourceSize);
    s.next_out = static_cast<Bytef*>(destination);
    s.avail_out = static_cast<uInt>(capacity);
    // Z_FINISH in one call gives Z_STREAM_END only when the whole stream fitted; another result
    // counts as failure.
    bool done = deflate(&s, Z_FINISH) == Z_STREAM_END;
    uLong total = s.total_out;
    // Runs before done is tested, so zlib's internal state is freed on failure too.
    deflateEnd(&s);
    if (!done) return false;
    *outSize = static_cast<int>(total);
    return true;
}

bool ZlibDecode(const void* source, int sourceSize, void* destination, int* outSize, int capacity) {
    if (outSize) *outSize = 0;
    if (!outSize || sourceSize <= 0 || capacity < 0 || !source) return false;
    z_stream s{};
    if (inflateInit(&s) != Z_OK) return false;
    // inflate wants an output pointer even for an empty stream that produces nothing.
    Bytef spare = 0;
    s.next_in = static_cast<Bytef*>(const_cast<void*>(source));
    s.avail_in = static_cast<uInt>(sourceSize);
    // With a null destination capacity is ignored, and only a stream that decodes to zero bytes
    // succeeds.
    s.next_out = destination ? static_cast<Bytef*>(destination) : &spare;
    s.avail_out = destination ? static_cast<uInt>(capacity) : 0;
    bool done = inflate(&s, Z_NO_FLUSH) == Z_STREAM_END;
    uLong total = s.total_out;
    inflateEnd(&s);
    if (!done) return false;
    *outSize = static_cast<int>(total);
    return true;
}
