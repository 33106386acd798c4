// The bench's timing steps and digests, shared by its groups: a step shows the wait cursor, reads NTick
// around the work and appends its result line; a digest hashes an image's pixels row by row (FNV-1a), so
// that two images with the same pixels agree however their tiles are laid out.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "core/image/image32.h"
#include "platform/clock.h"
#include "platform/wait_cursor.h"
#include "tiles/tile/image_tile.h"
#include "ui/devtools/bench_groups.h"

namespace vuvo {

inline uint64_t DevBenchHash(const void* data, size_t bytes, uint64_t h) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

template <class Image>
uint64_t DevBenchDigest(const Image& constImage) {
    uint64_t h = DevBenchHash(&constImage.width, sizeof constImage.width, 0xCBF29CE484222325ull);
    h = DevBenchHash(&constImage.height, sizeof constImage.height, h);
    auto& image = const_cast<Image&>(constImage);
    if constexpr (std::is_same_v<Image, CImageTile32> || std::is_same_v<Image, CImageTile8>) {
        using P = std::decay_t<decltype(*image.LineBuffer())>;
        std::vector<P> row(static_cast<size_t>(image.TilesX()) * 128);
        for (int y = 0; y < image.height; ++y) {
            const P* pixels = image.CachePush(row.data(), 0, y, image.width);
            if (pixels != nullptr) h = DevBenchHash(pixels, sizeof(P) * image.width, h);
        }
    } else if constexpr (std::is_same_v<Image, CImageTile1>) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const uint8_t bit = image.PixelGet(x, y).c;
                h = DevBenchHash(&bit, 1, h);
            }
    } else {
        for (int y = 0; y < image.height; ++y) h = DevBenchHash(image.PixelAddressNC(0, y), 4u * image.width, h);
    }
    return h;
}

// Times step (wait cursor shown), appends label's result line and, with pump, lets the window paint it.
template <class Step>
uint64_t DevBenchStep(TDevBenchSink& sink, const std::string& label, Step step, bool pump = false) {
    uint64_t ms = 0;
    {
        const CWaitCursor wait;
        const uint64_t start = NTick();
        step();
        ms = TickElapsed(start, NTick());
    }
    if (sink.line) sink.line(DevBenchLine(label, ms));
    if (pump && sink.pump) sink.pump();
    return ms;
}

template <class Image>
void DevBenchDrawn(TDevBenchSink& sink, const std::string& label, const Image& image) {
    if (sink.drawn) sink.drawn(label, DevBenchDigest(image));
}

inline void DevBenchEmpty(TDevBenchSink& sink, bool pump = false) {
    if (sink.line) sink.line(std::string());
    if (pump && sink.pump) sink.pump();
}

}  // namespace vuvo
