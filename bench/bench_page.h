// The reference page B4@600 as the document benchmarks share it: built once per process (at a quarter in the
// test command's smoke run), and the checksum of its composite on white, which the file benchmarks compare
// after a save and an open.
#pragma once

#include <cstdint>
#include <memory>

#include "bench/bench_checksum.h"
#include "engine/composite/raster.h"
#include "tests/support/b4_page.h"

namespace vuvo {

inline fixture::CB4Page& ReferencePage() {
    static std::unique_ptr<fixture::CB4Page> page = std::make_unique<fixture::CB4Page>();
    return *page;
}

inline uint64_t CompositeChecksum(CDidudEngine& doc) {
    CImageTile32 out;
    out.Resize(doc.width, doc.height);
    CRasterizeOption opt;
    opt.bgColor = Bpp32(0xFFFFFFFFu);
    RasterizeFast(&out, nullptr, &doc, &opt, nullptr);
    return ChecksumAsPlain(out);
}

}  // namespace vuvo
