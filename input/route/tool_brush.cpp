// The brush tool's size drag and the move tool's choice of layer under the pointer.
#include <algorithm>
#include <cmath>

#include "engine/document/engine.h"
#include "engine/services/vector_services.h"
#include "engine/brush_info/brush_info.h"
#include "engine/tool/didud_control.h"
#include "engine/update_flags.h"
#include "input/route/tool_routes.h"
#include "view/view.h"

namespace vuvo {
namespace route {
namespace {

// The release also refreshes the brush list; moves report the size alone.
constexpr int kSizeFlags = RefreshBrushSize | RefreshBrushList;
// The size doubles for every this many window pixels to the right.
constexpr double kDoublingPixels = 100.0;

// The layer's own pixel at canvas (x, y) is not fully transparent.
bool LayerHasPixel(const CDidudLayer& l, int x, int y) {
    // Canvas to layer pixels: canvas x 120 on a layer offset by 100 is column 20.
    const int lx = x - l.ofsx, ly = y - l.ofsy;
    if (l.TypeVector()) {
        // The objects drawn into the one pixel under the point.
        CImage32 pixel(1, 1);
        // Starting from zero, a non-zero alpha below can come from nothing but an object.
        pixel.Fill(TBpp32{0});
        TVectorRenderRequest request;
        // The negative offset brings layer pixel (lx, ly) onto the single pixel at (0, 0).
        request.offsetX = -lx;
        request.offsetY = -ly;
        request.aa = l.aa;
        // Testing after each object ends the search at the first one that leaves a mark.
        for (int i = 0; i < l.vectors.count; ++i) {
            const CVectorEntry* entry = l.vectors.items[i];
            if (entry && entry->object) entry->object->Render(&pixel, request);
            if (pixel.PixelGetNC(0, 0).A() != 0) return true;
        }
        return false;
    }
    // The image reads below need a position inside the bitmap.
    if (lx < 0 || ly < 0 || lx >= l.Width() || ly >= l.Height()) return false;
    switch (l.type) {
        case kLayer32: return (l.image32.PixelGet(lx, ly).c >> 24) != 0;
        case kLayer8: return l.image8.PixelGet(lx, ly).c != 0;
        case kLayer1: return l.image1.PixelGet(lx, ly).c != 0;
        default: return false;
    }
}

}  // namespace

int PressBrushSize(CDidudEvent& e, HWND) {
    CBrushInfo* info = e.BrushPart().BindStroke();
    if (info == nullptr) return 0;
    // Moves scale this value and not the current size, so steps do not compound.
    e.route.brushSize = info->size;
    e.mouse.drag = TDragKind::BrushSize;
    return 0;
}

int MoveBrushSize(CDidudEvent& e, HWND window) {
    CBrushInfo* info = e.BrushPart().BindStroke();
    if (info == nullptr) return 0;
    const double dx = e.mouse.lastClientX - e.mouse.pressClientX;
    // From size 20, 100 pixels to the right give 40 and 100 to the left give 10.
    info->size = std::clamp(e.route.brushSize * std::exp2(dx / kDoublingPixels), 1.0, CBrushInfo::kMaxSize);
    e.View()->DisplayView(window);
    return RefreshBrushSize;
}

int ReleaseBrushSize(CDidudEvent& e, HWND window) {
    CBrushInfo* info = e.BrushPart().BindStroke();
    if (info == nullptr) return 0;
    // A press and release without a drag puts the stored size back, held to the same range as a
    // drag.
    if (!e.mouse.dragging) info->size = std::clamp(info->storedSize, 1.0, CBrushInfo::kMaxSize);
    e.View()->DisplayView(window);
    return kSizeFlags;
}

// Searches from the top layer down and returns 0 when the active layer does not change.
int PickMoveLayer(CDidudEvent& e) {
    CDidudEngine& doc = *e.Engine();
    const double x = e.mouse.pressImageX, y = e.mouse.pressImageY;
    // Written as a negated test so that NaN is refused too; the casts below then truncate
    // non-negative values, which equals floor.
    if (!(x >= 0.0 && y >= 0.0 && x < doc.width && y < doc.height)) return 0;
    for (int i = doc.layers.count - 1; i >= 0; --i) {
        const CDidudLayer* l = doc.LayerAt(i);
        if (l == nullptr || !l->visible || !(l->TypeBitmap() || l->TypeVector())) continue;
        if (!LayerHasPixel(*l, static_cast<int>(x), static_cast<int>(y))) continue;
        // The active layer is itself the topmost hit, so layers beneath it are not considered.
        if (i == doc.ActiveIndex()) return 0;
        doc.SetActive(i);
        return RefreshLayerActive | RefreshLayerView;
    }
    return 0;
}

}  // namespace route
}  // namespace vuvo
