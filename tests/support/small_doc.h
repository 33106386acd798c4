// Small documents for compositor tests: layers of uniform colour or density, optionally only over a
// rectangle, placed by hand in the stack (bottom first) so that every folder and clipping shape can be
// spelled out, damaged ones included.
#pragma once

#include <memory>

#include "core/blit/blt_info.h"
#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"

namespace vuvo::fixture {

class CSmallDoc {
public:
    explicit CSmallDoc(int w = 16, int h = 16) : doc(&align_, &system_) { doc.Initialize(w, h); }

    // Appends a layer on top of the stack; id = slot + 1.
    CDidudLayer* Add(int32_t type, int parentId = -1, int32_t mode = kModeNormal) {
        CDidudLayer* layer = doc.layers.add();
        layer->engine = &doc;
        layer->Initialize(doc.width, doc.height);
        layer->type = type;
        layer->mode = mode;
        layer->id = doc.layers.count;
        layer->parentId = parentId;
        return layer;
    }
    CDidudLayer* Folder(int parentId = -1, int32_t mode = kModeThrough) { return Add(kLayerFolder, parentId, mode); }
    // A 32-bit layer of one colour, everywhere or over a rectangle.
    CDidudLayer* Colour(TBpp32 c, int parentId = -1, int32_t mode = kModeNormal) {
        CDidudLayer* layer = Add(kLayer32, parentId, mode);
        layer->image32.Fill(c);
        return layer;
    }
    CDidudLayer* ColourRect(TBpp32 c, int x, int y, int w, int h, int parentId = -1) {
        CDidudLayer* layer = Add(kLayer32, parentId);
        CFillInfo<TBpp32> fill;
        fill.color = c;
        layer->image32.Fill(&fill, x, y, w, h);
        return layer;
    }
    // An 8-bit layer of one density over a rectangle, drawn in the colour.
    CDidudLayer* InkRect(uint8_t density, TBpp32 colour, int x, int y, int w, int h, int parentId = -1) {
        CDidudLayer* layer = Add(kLayer8, parentId);
        layer->color = colour;
        CFillInfo<TBpp8> fill;
        fill.color = Bpp8(density);
        layer->image8.Fill(&fill, x, y, w, h);
        return layer;
    }

    // The whole canvas composed on the calling thread.
    CImage32 Compose(const CRasterizeOption& opt = {}) {
        CImage32 out(doc.width, doc.height);
        doc.raster->Rasterize(&out, &opt, nullptr);
        return out;
    }
    TBpp32 At(int x, int y, const CRasterizeOption& opt = {}) { return Compose(opt).PixelGet(x, y); }

private:
    CDidudAlign align_;
    CDidudSystem system_;

public:
    CDidudEngine doc;
};

}  // namespace vuvo::fixture
