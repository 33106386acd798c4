// Growing (dilating) and shrinking (eroding) masks held as 8-bit or 1-bit tiled images: each pixel takes the
// largest (growing) or smallest (shrinking) value within reach. Shapes: a horizontal or vertical line
// (ExtendX, ExtendY, ShrinkX, ShrinkY), a square (the two line passes one after the other, through a
// temporary), a cross (ExtendXY) and a disc (ExtendRound, ShrinkRound).
//
// The disc is the costly shape, so it is evaluated only where the cheap answers leave it open: growing, where
// the square growth exceeds the cross growth (the disc lies between the two); shrinking, inside the mask where
// the square shrinking is below full. There a sliding extreme per horizontal chord of the disc
// (CCircleSampler over CPeakRingBuffer) moves one pixel per step along the row.
//
// Pixels outside the image read as 0, so shrinking also eats into the mask from the image border.
// Every work image and ring buffer is checked: a failed allocation, like a cancel from the callback, makes
// the in-place forms answer false with the mask unchanged.
#pragma once

#include <vector>

#include "core/dialog/progress.h"
#include "core/image/image8.h"
#include "tiles/draw/flood_seed.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// Line passes from source into destination, which is resized to the source first (growing: emptied;
// shrinking: a copy of the source). count <= 0 copies the source. False when a work image cannot be sized
// or the callback cancels (the destination then holds a partial result).
template <class T>
bool ExtendX(T* source, T* destination, int count, TProgressCallback callback);
template <class T>
bool ExtendY(T* source, T* destination, int count, TProgressCallback callback);
template <class T>
bool ShrinkX(T* source, T* destination, int count, TProgressCallback callback);
template <class T>
bool ShrinkY(T* source, T* destination, int count, TProgressCallback callback);

// In place; false, with the mask unchanged, on a cancel or a failed allocation.
template <class T>
bool ExtendXY(T* mask, int count, TProgressCallback callback);
template <class T>
bool ExtendSquare(T* mask, int count, TProgressCallback callback);
template <class T>
bool ShrinkSquare(T* mask, int count, TProgressCallback callback);
template <class T>
bool ExtendRound(T* mask, int radius, TProgressCallback callback);
template <class T>
bool ShrinkRound(T* mask, int radius, TProgressCallback callback);

// Plain 8-bit images (text balloons): round and square growth, no progress.
bool ExtendRound(CImage8* image, int radius);
bool Extend(CImage8* image, int count);

// The running extreme of a window of pixels along one row.
template <class T>
class CPeakRingBuffer {
public:
    int* values = nullptr;
    int length = 0;
    int next = 0;     // the slot the next value overwrites (the oldest)
    int peak = 0;     // a slot holding the window's extreme
    int initial = -1; // start of a scan for the extreme
    bool maximum = true;

    CPeakRingBuffer() = default;
    ~CPeakRingBuffer();
    CPeakRingBuffer(const CPeakRingBuffer&) = delete;
    CPeakRingBuffer& operator=(const CPeakRingBuffer&) = delete;

    // The window (x .. x + length - 1, y) of the mask; false when the ring cannot be allocated.
    bool Init(const T* mask, int x, int y, int length);
    // The oldest slot takes value.
    void Push(int value);
    int Extreme() const { return length > 0 ? values[peak] : initial; }

private:
    void Rescan(int first);
};

// The disc of a radius as horizontal chords, each with its sliding window.
template <class T>
class CCircleSampler {
public:
    // Chord k runs from ends[2k] to ends[2k + 1], relative to the centre.
    std::vector<IPOINT> ends;
    CPeakRingBuffer<T>** lines = nullptr;
    bool maximum = true;

    CCircleSampler(int radius, bool maximum);
    ~CCircleSampler() { FreeLines(); }
    CCircleSampler(const CCircleSampler&) = delete;
    CCircleSampler& operator=(const CCircleSampler&) = delete;

    int Chords() const { return static_cast<int>(ends.size() / 2); }
    // Starts every chord's window centred at (x, y); false when memory runs out (the sampler is then
    // freed).
    bool InitCue(const T* mask, int x, int y);
    // Moves every window one pixel right, to centre (x, y); only right after a call for (x - 1, y).
    void Next(const T* mask, int x, int y);
    void FreeLines();
    // The extreme over the disc, stopping early at `stop` (full when growing, 0 when shrinking).
    int Extreme(int stop) const;
};

}  // namespace vuvo
