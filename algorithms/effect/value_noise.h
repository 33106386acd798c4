// Cloud and sand fills: octave value noise from small random grids, sampled smoothly, normalised over the
// area and mapped onto a ramp from the background to the foreground colour. Seeded: one seed gives one
// picture on every run, machine and worker count.
#pragma once

#include <cstdint>

#include "algorithms/filter_frame.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

struct CValueNoiseInfo {
    uint64_t seed = 0;  // its low 32 bits seed the generator
    bool bicubic = false;  // bicubic grid samples, else cosine-eased bilinear
    float persistence = 0.5f;
    int octaves = 6;

    // 128 below 256, 256 below 512, else 512.
    static int GetTileSize(int extent);
    void SetCloud() {
        persistence = 0.5f;
        octaves = 6;
    }
    void SetSand() {
        persistence = 1.0f;
        octaves = 8;
    }
};

// Fills the frame's area (through the mask: the colour painted at the mask value). False, changing
// nothing, when a buffer cannot be allocated; true otherwise (also for an empty area).
bool ValueNoise32(const CFilterInfo* info, CImageTile32* image, TBpp32 fg, TBpp32 bg, const CValueNoiseInfo* vn);
bool ValueNoise8(const CFilterInfo* info, CImageTile8* image, TBpp8 fg, TBpp8 bg, const CValueNoiseInfo* vn);

}  // namespace vuvo
