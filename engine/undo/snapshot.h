// Whole-layer and whole-document snapshots for the undo history, packed through the tile packer: a layer's
// properties live in a shell layer without pixels, its pixels in one packer of its kind, its materials in
// a copy. A document snapshot holds a shell document (properties and size), one packed layer per slot, the
// active layer and, for whole documents, the active selection.
//
// Inflate packs, Deflate restores; restoring does not consume the snapshot and an empty one changes
// nothing. Deflate answers false when an image could not be sized or a tile allocated, and stops there
// (what was restored before stays): callers restore into scratch layers or documents.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/material/material.h"
#include "engine/undo/pack_pool.h"
#include "engine/undo/tile_packer.h"

namespace vuvo {

class CDidudLayerPacked {
public:
    CDidudLayerPacked() = default;
    ~CDidudLayerPacked() { Clear(); }
    CDidudLayerPacked(const CDidudLayerPacked&) = delete;
    CDidudLayerPacked& operator=(const CDidudLayerPacked&) = delete;

    // False when memory ran out; the snapshot is then empty.
    bool Inflate(const CDidudLayer* layer, CDidudCore* core);
    bool Deflate(CDidudLayer* layer, CDidudCore* core) const;
    void Clear();
    // Bytes held: packers' reserved streams, the shell layer and the materials.
    uint64_t Size() const;
    bool Empty() const { return shell == nullptr; }

    std::unique_ptr<CDidudLayer> shell;
    int32_t mode = pmSnappy;
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<CTilePacker32> packed32;
    std::unique_ptr<CTilePacker8> packed8;
    std::unique_ptr<CTilePacker1> packed1;
    std::unique_ptr<CDidudLayerOverlay> materials;
    // Where the packers take their large blocks from and give them back (none: plain allocations).
    std::shared_ptr<CPackPool> pool;
};

class CDidudEnginePacked {
public:
    CDidudEnginePacked() = default;
    ~CDidudEnginePacked() { Clear(); }
    CDidudEnginePacked(const CDidudEnginePacked&) = delete;
    CDidudEnginePacked& operator=(const CDidudEnginePacked&) = delete;

    bool Inflate(const CDidudEngine* doc);
    bool Deflate(CDidudEngine* doc) const;
    // Layers first .. last (inclusive), which must lie inside the document; no selection.
    bool InflateRange(const CDidudEngine* doc, int first, int last);
    // Packed layer i into the document's layer first + i; properties and layer count untouched.
    bool DeflateRange(CDidudEngine* doc, int first) const;
    void Clear();
    uint64_t Size() const;

    std::unique_ptr<CDidudEngine> shell;
    std::vector<std::unique_ptr<CDidudLayerPacked>> layers;
    int32_t mode = pmSnappy;
    int32_t count = 0;
    int32_t activeLayer = -1;
    std::unique_ptr<CTilePacker8> selectionPacked;
    int32_t selectionWidth = 0;
    int32_t selectionHeight = 0;
    int32_t selectType = kSelectNone;
    // Handed to every packed layer and the selection's packer.
    std::shared_ptr<CPackPool> pool;

private:
    bool MakeShell(const CDidudEngine* doc);
};

}  // namespace vuvo
