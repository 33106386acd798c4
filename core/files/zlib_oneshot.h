// One-shot zlib compression of a whole memory block: one call with the whole input and output in memory.
// The block container uses them for its compressed records, the document files for single tiles.
#pragma once

// Compresses sourceSize bytes into one zlib stream (default level) of at most capacity bytes. outSize
// gets the stream's length; false, with outSize 0, when the stream does not fit or sizes are negative.
// compressBound of the source size always fits.
bool ZlibEncode(const void* source, int sourceSize, void* destination, int* outSize, int capacity);

// Decompresses one complete zlib stream into at most capacity bytes; outSize gets the bytes produced.
// False, with outSize 0, for a truncated or damaged stream or one whose data would not fit.
bool ZlibDecode(const void* source, int sourceSize, void* destination, int* outSize, int capacity);
