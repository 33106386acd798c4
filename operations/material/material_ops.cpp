/*
 * Edits the list of materials pinned on the active layer and keeps the history in step with it.
 * Each operation resolves its target, finds the list or creates it when adding, and returns before
 * recording if there is nothing to work on. Adding records after the material is in the list; the
 * other operations record first, while the old state is still there. Deleting, resetting and
 * moving change the list directly and so call its Update themselves, while merging draws the
 * list's rendered image into the layer and then empties it.
 */
#include "operations/material/material_ops.h"

#include <new>

#include "engine/document/engine.h"
#include "engine/material/material.h"
#include "engine/tool/didud_control.h"
#include "engine/brush_info/brush_info.h"
#include "engine/undo/after.h"
#include "engine/undo/undo.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

namespace {

// Pointers borrowed from the context and the document; nothing here is owned.
struct TMaterialTarget {
    CDidudEngine* engine = nullptr;
    CDidudUndo* undo = nullptr;
    CDidudLayer* layer = nullptr;
    int index = -1;  // -1 when the document has no layers
};

bool MaterialTarget(const COperationContext& context, TMaterialTarget* t) {
    if (context.engine == nullptr || context.undo == nullptr) return false;
    t->engine = context.engine;
    t->undo = context.undo;
    t->layer = context.engine->ActiveLayer();
    t->index = context.engine->ActiveIndex();
    return t->layer != nullptr;
}

// The material list of the active layer, made (canvas-sized, empty) for a raster layer that has none yet.
CDidudLayerOverlay* ListFor(const TMaterialTarget& t) {
    // Only the two adding operations come here, so deleting, moving or merging never creates a
    // list. The allocation does not throw: a failure shows up as null, which the callers turn into
    // false.
    if (!t.layer->TypeBitmap()) return nullptr;
    if (t.layer->materials == nullptr) {
        t.layer->materials.reset(new (std::nothrow) CDidudLayerOverlay());
        if (t.layer->materials == nullptr) return nullptr;
        // The list's image has the size of the canvas, not of the layer, which is why merging has
        // to take the layer offset into account.
        t.layer->materials->Resize(t.engine->width, t.engine->height);
    }
    return t.layer->materials.get();
}

// The list of the active layer when it holds a material.
CDidudLayerOverlay* ExistingList(const TMaterialTarget& t) {
    // The pointer is null until a first material is added, and a list that exists may still be
    // empty; both come back as null.
    CDidudLayerOverlay* list = t.layer->materials.get();
    return list != nullptr && list->Exists() ? list : nullptr;
}

CDidudLayerOverlayData* Current(CDidudLayerOverlay* list) { return list->materials.get(list->materials.current); }

// Moves the current material from a to b (neighbours), its flag with it, and redraws.
void MoveCurrent(const TMaterialTarget& t, CDidudLayerOverlay* list, int a, int b, const std::string& label) {
    // The record takes only the two positions, since a move loses no content. The flags are a
    // parallel list with its own current index, so both lists need the same insert and the same
    // current; otherwise a flag would end up with another material.
    t.undo->PushUndoMatInsert(t.index, a, b, label);
    t.engine->Edit();
    list->materials.insert(b, a);
    list->materials.flags.insert(b, a);
    list->materials.current = list->materials.flags.current = b;
    list->Update();
}

}  // namespace

bool EventAddMaterial(const COperationContext& context, const CImage32& picture, int x, int y) {
    TMaterialTarget t;
    if (!MaterialTarget(context, &t)) return false;
    CDidudLayerOverlay* list = ListFor(t);
    if (list == nullptr || !list->CanAddMaterial()) return false;
    // A grey copy for a layer without colour; the picture itself belongs to the caller.
    const CImage32* source = &picture;
    CImage32 grey;
    // The grey copy is also what gets recorded below, so the history holds the picture as the
    // layer shows it.
    if (t.layer->type == kLayer1 || t.layer->type == kLayer8) {
        if (!grey.Copy(picture)) return false;
        grey.Filter(kFilterGrey, Bpp32(0));
        source = &grey;
    }
    CDidudLayerOverlayProp prop;
    prop.x = x;
    prop.y = y;
    if (!list->AddImg(*source, prop, true)) return false;
    // Recorded only now that the material is in the list.
    CImageTile32 copy;
    // The history takes a tiled image while the list takes a plain one, hence this second copy.
    copy.Copy(*source);
    t.undo->PushUndoMatAdd(t.layer, t.index, &copy, "Add Material");
    t.engine->Edit();
    return true;
}

bool EventAddMaterialKoma(const COperationContext& context, int x, int y, int w, int h, int fw, bool useForeground) {
    TMaterialTarget t;
    if (!MaterialTarget(context, &t)) return false;
    CDidudLayerOverlay* list = ListFor(t);
    if (list == nullptr || !list->CanAddMaterial()) return false;
    // Without a control the foreground counts as opaque black.
    const TBpp32 foreground = context.control != nullptr ? context.control->color : Bpp32(0xFF000000);
    CDidudLayerOverlayProp prop;
    prop.x0 = x;
    prop.y0 = y;
    // The frame is stored by its corners: x 10 with w 100 gives x1 110.
    prop.x1 = x + w;
    prop.y1 = y + h;
    prop.fw = fw;
    // The alpha is forced to opaque: a foreground of 0x00336699 gives 0xFF336699, and without
    // useForeground the result is 0xFF000000. The 8-bit and 1-bit cases below replace this colour
    // and take the foreground whatever useForeground says.
    prop.color = TBpp32{(useForeground ? foreground.c : 0u) | 0xFF000000u};
    if (t.layer->type == kLayer8) {
        const uint32_t v = static_cast<uint32_t>(ARGB2Y(foreground));
        // The luminance is repeated in all three channels, so 0x80 becomes 0xFF808080.
        prop.color = Bpp32(0xFF000000u | v << 16 | v << 8 | v);
    } else if (t.layer->type == kLayer1) {
        prop.color = CBrushInfo::Color1(foreground).c != 0 ? Bpp32(0xFF000000) : Bpp32(0xFFFFFFFF);
    }
    if (!list->AddFrame(prop, true, true)) return false;
    // A frame has no picture, so its record carries an empty image.
    CImageTile32 empty;
    t.undo->PushUndoMatAdd(t.layer, t.index, &empty, "Add Material (Koma)");
    t.engine->Edit();
    return true;
}

void EventDeleteMaterial(const COperationContext& context) {
    TMaterialTarget t;
    if (!MaterialTarget(context, &t)) return;
    CDidudLayerOverlay* list = ExistingList(t);
    if (list == nullptr || Current(list) == nullptr) return;
    // Recorded before the erase, while the material can still be read from the list.
    t.undo->PushUndoMatDelete(t.layer, t.index, "Delete Material");
    t.engine->Edit();
    // Read once so that both lists lose the same entry, whatever the erasing does to the current
    // index.
    const int at = list->materials.current;
    list->materials.flags.erase(at);
    list->materials.erase(at);
    // Erasing the last entry leaves the current index past the end: with three materials and index
    // 2 deleted, only 0 and 1 remain.
    list->materials.select_adjust();
    list->Update();
}

void EventResetMaterial(const COperationContext& context, bool resetScale, bool resetRotation,
                        const std::string& label) {
    TMaterialTarget t;
    if (!MaterialTarget(context, &t)) return;
    CDidudLayerOverlay* list = ExistingList(t);
    CDidudLayerOverlayData* m = list != nullptr ? Current(list) : nullptr;
    if (m == nullptr) return;
    // The history reads the material from the layer, so this must come before the scale and
    // rotation are overwritten.
    t.undo->PushUndoMatMove(t.layer, t.index, label);
    t.engine->Edit();
    if (resetScale) m->mulx = m->muly = 1.0;
    if (resetRotation) m->rot = 0.0;
    list->Update();
}

void EventUpperMaterial(const COperationContext& context, const std::string& label) {
    TMaterialTarget t;
    if (!MaterialTarget(context, &t)) return;
    CDidudLayerOverlay* list = ExistingList(t);
    if (list == nullptr) return;
    const int a = list->materials.current;
    // The top material cannot rise: with three in the list, index 2 stops here. A negative index
    // means none is current.
    if (a < 0 || a >= list->materials.count - 1) return;
    MoveCurrent(t, list, a, a + 1, label);
}

void EventLowerMaterial(const COperationContext& context, const std::string& label) {
    TMaterialTarget t;
    if (!MaterialTarget(context, &t)) return;
    CDidudLayerOverlay* list = ExistingList(t);
    if (list == nullptr) return;
    const int a = list->materials.current;
    // Index 0 is already at the bottom, and an index at or past the count names no material.
    if (a <= 0 || a >= list->materials.count) return;
    MoveCurrent(t, list, a, a - 1, label);
}

void EventMergeMaterial(const COperationContext& context, const std::string& label) {
    TMaterialTarget t;
    if (!MaterialTarget(context, &t) || !t.layer->TypeBitmap()) return;
    CDidudLayerOverlay* list = ExistingList(t);
    if (list == nullptr) return;
    CDidudLayer* layer = t.layer;
    t.undo->PushUndoLayer(layer, t.index, label);
    t.engine->Edit();
    CImageTile32* rendered = &list->image;
    // The rendered image is in canvas coordinates. With ofsx 30 its left edge goes to layer x -30,
    // and canvas x 30 lands on layer x 0.
    const int dx = -layer->ofsx, dy = -layer->ofsy;
    switch (layer->type) {
        case kLayer32: {
            CBltInfo<TBpp32> info;
            info.operation = kBltNormalDA;
            BltTT(&info, &layer->image32, dx, dy, rendered, 0, 0, rendered->width, rendered->height);
            break;
        }
        case kLayer8: {
            CBltInfo<TBpp8> info;
            info.operation = kBltNormalDA;
            BltTT(&info, &layer->image8, dx, dy, rendered, 0, 0, rendered->width, rendered->height);
            break;
        }
        // Every bitmap type other than the 32-bit and 8-bit ones is drawn into the 1-bit image.
        default: {
            CBltInfo<TBpp1> info;
            info.operation = kBltNormal;
            BltTT(&info, &layer->image1, dx, dy, rendered, 0, 0, rendered->width, rendered->height);
            break;
        }
    }
    CDidudAfter::LayerEdit(context.view, *t.engine, layer, true);
    // The list has to be emptied last, because the image drawn from above belongs to it.
    list->Clear();
}

}  // namespace vuvo
