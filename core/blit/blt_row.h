// The row blit engine: every composition of the program reduces to one call per row of these functions,
// "blend this run of source pixels onto this run of destination pixels with this operation".
//
// A row function knows nothing of images, clipping or tiles. It receives a source row with a start index,
// a destination row with a start index and a count, and trusts them (the drivers clip). A null row pointer
// or a count of 0 or less does nothing, and a code a function does not handle leaves the destination
// unchanged. The operation is chosen once per row; each code has its own loop over the run. No row function
// allocates, locks, calls back or keeps state, so any number of threads may call them on different rows.
//
// Bit rows (TBpp1 rows) are packed, least significant bit first: pixel i is bit (i & 7) of byte i / 8.
//
// Setting the environment variable PIMOLA_SCALAR=1 (read once) makes every function take its plain scalar
// path instead of the vectorised one; the two give identical bytes.
#pragma once

#include "core/blit/blt_info.h"
#include "core/pixel/pixel.h"

namespace vuvo {

// ---- 32-bit destinations ------------------------------------------------------------------------------

void Blt(const CBltInfo<TBpp32>* info, const TBpp32* src, int srcX, TBpp32* dst, int dstX, int count);
// The source bytes are coverage of the record's colour (0 read as opaque black).
void Blt(const CBltInfo<TBpp32>* info, const TBpp8* src, int srcX, TBpp32* dst, int dstX, int count);
void Blt(const CBltInfo<TBpp32>* info, const TBpp1* src, int srcBit, TBpp32* dst, int dstX, int count);

// Stretched: destination pixel i reads source index (pos + i * step) >> 16 (16.16 fixed point, arithmetic
// shift); for a bit row the byte is that index >> 3. srcWidth is the drivers' and is not used.
void BltStr(const CBltInfo<TBpp32>* info, const TBpp32* src, TBpp32* dst, int dstX, int count, int pos,
            int srcWidth, int step);
void BltStr(const CBltInfo<TBpp32>* info, const TBpp8* src, TBpp32* dst, int dstX, int count, int pos,
            int srcWidth, int step);
void BltStr(const CBltInfo<TBpp32>* info, const TBpp1* src, TBpp32* dst, int dstX, int count, int pos,
            int srcWidth, int step);

// 8-bit coverage through an 8-bit mask; the mask is read at the same index x as the source.
void BltMask(const CBltInfo<TBpp32>* info, const TBpp8* src, int x, TBpp32* dst, int dstX, int count,
             const TBpp8* mask);

void Fill(const CFillInfo<TBpp32>* info, TBpp32* row, int x, int count);
// A span from min(x1, x2) to max(x1, x2) with fractional, anti-aliased ends, clipped to 0 .. width - 1.
void FillAA(const CFillInfo<TBpp32>* info, TBpp32* row, int width, double x1, double x2);

// ---- 8-bit destinations -------------------------------------------------------------------------------

void Blt(const CBltInfo<TBpp8>* info, const TBpp8* src, int srcX, TBpp8* dst, int dstX, int count);
// Colour onto 8-bit: the destination takes ink density, alpha or blends of the source's darkness.
void Blt(const CBltInfo<TBpp8>* info, const TBpp32* src, int srcX, TBpp8* dst, int dstX, int count);
void Blt(const CBltInfo<TBpp8>* info, const TBpp1* src, int srcBit, TBpp8* dst, int dstX, int count);
void BltMask(const CBltInfo<TBpp8>* info, const TBpp8* src, int x, TBpp8* dst, int dstX, int count,
             const TBpp8* mask);
void Fill(const CFillInfo<TBpp8>* info, TBpp8* row, int x, int count);
void FillAA(const CFillInfo<TBpp8>* info, TBpp8* row, int width, double x1, double x2);

// ---- 1-bit destinations -------------------------------------------------------------------------------

void Blt(const CBltInfo<TBpp1>* info, const TBpp1* src, int srcBit, TBpp1* dst, int dstBit, int count);
void Blt(const CBltInfo<TBpp1>* info, const TBpp32* src, int srcX, TBpp1* dst, int dstBit, int count);
void Blt(const CBltInfo<TBpp1>* info, const TBpp8* src, int srcX, TBpp1* dst, int dstBit, int count);
void BltMask(const CBltInfo<TBpp1>* info, const TBpp8* src, int x, TBpp1* dst, int dstBit, int count,
             const TBpp8* mask);
void Fill(const CFillInfo<TBpp1>* info, TBpp1* row, int bit, int count);
// Fills the bits from (int)min(x1, x2) on for (int)(|x2 - x1| + 1) bits, clipped to 0 .. width - 1; the
// opacity is not used.
void FillAA(const CFillInfo<TBpp1>* info, TBpp1* row, int width, double x1, double x2);

// ---- Tile rows and skipping ---------------------------------------------------------------------------

// Prepares a tile row buffer of `bytes` bytes holding `value`: 32-bit values fill bytes / 4 pixels; 8-bit
// values every byte; a 1-bit value makes every byte 255 when its bit 0 is set, else 0.
void FillTileLine(unsigned char* row, int bytes, TBpp32 value);
void FillTileLine(unsigned char* row, int bytes, TBpp8 value);
void FillTileLine(unsigned char* row, int bytes, TBpp1 value);

// Whether a source row that holds only the default fill may be passed over: false for the codes that
// change the destination where the source is empty (0, 5, 25 and 30), true for every other.
bool SkipableOp(TBltType op);

}  // namespace vuvo
