// CDidudAfter: what finishes an edit. Committing a coverage (what a shape, fill or effect-line filter made,
// canvas-sized, 255 = full) to the active layer in a colour, with its undo step and the active selection as
// mask; and, after any change of pixels, refreshing what depends on them: the layer's levels, halftone and
// thumbnail, the working copies, the view's dirty area and the edited marks.
//
// Colour 0 (fully transparent) erases on every layer kind.
#pragma once

#include <string>

#include "core/geometry/rect.h"
#include "engine/document/engine.h"
#include "engine/services/view_services.h"
#include "engine/undo/undo.h"

namespace vuvo {

class CDidudAfter {
public:
    // Each answers the undo rectangle, in layer coordinates (clipped to the selection's allocated area when
    // there is a selection); null, with nothing pushed or changed, for an empty coverage or no active layer
    // of the kind.
    static NRECT Fill32_(TBpp32 c, CImageTile8& coverage, CDidudEngine& engine, CDidudUndo& undo,
                         const std::string& label);
    static NRECT Fill8_(TBpp32 c, CImageTile8& coverage, CDidudEngine& engine, CDidudUndo& undo,
                        const std::string& label);
    static NRECT Fill1_(TBpp32 c, CImageTile8& coverage, CDidudEngine& engine, CDidudUndo& undo,
                        const std::string& label);
    // Through a round-dot screen of the ruling at dpi.
    static NRECT Fill1HT_(TBpp32 c, CImageTile8& coverage, int ruling, int dpi, CDidudEngine& engine,
                          CDidudUndo& undo, const std::string& label);

    // Refreshes after an edit of a layer rectangle (layer coordinates) or of the whole layer. A null view
    // is the installed view services.
    static void LayerEdit(ViewServices* view, CDidudEngine& engine, CDidudLayer* layer, int x, int y, int w, int h);
    static void LayerEdit(ViewServices* view, CDidudEngine& engine, CDidudLayer* layer, const NRECT& r) {
        LayerEdit(view, engine, layer, r.x, r.y, r.w, r.h);
    }
    static void LayerEdit(ViewServices* view, CDidudEngine& engine, CDidudLayer* layer, bool copy = true);
    static void LayerEditClear(ViewServices* view, CDidudEngine& engine, CDidudLayer* layer);
    static void SelectEdit(ViewServices* view, CDidudEngine& engine, CDidudSelect* s, int x, int y, int w, int h);
    static void SelectEditNew(ViewServices* view, CDidudEngine& engine, CDidudSelect* s, int x, int y, int w, int h);
    static void SelectEditClear(ViewServices* view, CDidudEngine& engine, CDidudSelect* s);
    static void SelectEditFill(ViewServices* view, CDidudEngine& engine, CDidudSelect* s);

    // Masked copies over r (destination coordinates), the mask read at (mx + j, my + i). 1-bit: where the
    // mask is at least 128, dst = src. 8-bit: src blended into dst with the mask value as opacity. A
    // destination tile is made only where the value written differs from what the cell reads.
    static void ApplyWithMask1(const NRECT& r, const CImageTile1& src, CImageTile1& dst, const CImageTile8& mask,
                               int mx, int my);
    static void ApplyWithMask8(const NRECT& r, const CImageTile8& src, CImageTile8& dst, const CImageTile8& mask,
                               int mx, int my);
};

}  // namespace vuvo
