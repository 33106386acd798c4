/*
 * Works out which Object menu items are enabled from the active document and the menu's former
 * state. Everything starts from the active layer: without a document, a layer or a vector type
 * there, the helper gives null and the callers answer 0, false or a mostly cleared state.
 * Otherwise the lock, the object count, the selection and the current object decide. The document
 * is only read here.
 */
#include "ui/objects/object_menu_rules.h"

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "tiles/geometry/point_list.h"
#include "vector/object/vector_object.h"

namespace vuvo {

namespace {
const CDidudLayer* ObjectRulesVectorLayer(const CDidudEngine* doc) {
    const CDidudLayer* layer = doc ? doc->ActiveLayer() : nullptr;
    return layer && layer->TypeVector() ? layer : nullptr;
}
}  // namespace

int ObjectSelectedCount(const CDidudEngine* doc) {
    const CDidudLayer* layer = ObjectRulesVectorLayer(doc);
    if (!layer) return 0;
    int n = 0;
    for (int i = 0; i < layer->vectors.count; ++i) n += layer->vectors.selected(i) ? 1 : 0;
    return n;
}

TObjectMenuState ObjectMenuRules(const CDidudEngine* doc, const TObjectMenuState& before) {
    // addComic and the six transform flags are missing from the clearing below, so they keep their
    // former values when there is no vector layer.
    TObjectMenuState s = before;
    s.add = s.duplicate = s.property = s.remove = s.import = s.exportFile = s.transform = false;
    s.convert = s.convertPolygon = s.convertFrame = s.convertFrameRect = s.convertImage = false;
    const CDidudLayer* layer = ObjectRulesVectorLayer(doc);
    if (!layer) return s;
    const int n = layer->vectors.count;
    const bool locked = layer->locked;
    const int selected = ObjectSelectedCount(doc);
    const bool one = selected == 1;
    s.add = !locked;
    s.duplicate = !locked && n > 0 && one;
    s.remove = s.transform = s.property = !locked && n > 0;
    s.import = !locked && n == 0;
    s.exportFile = n > 0;
    s.addComic = doc->ComicTemplateNum() == 0;
    // The cast gives null for a null object or one of another class; the convert flags then stay
    // false and the transform flags keep what they had.
    const auto* current = dynamic_cast<const CDidudVector*>(layer->Vector(layer->vectors.current));
    if (current) {
        if (one) {
            s.convert = true;
            // A locked layer still gives an object's pixels to the clipboard, but converts nothing.
            switch (current->prop.type) {
                case kVectorPolygon:
                case kVectorFrameRect: s.convertFrame = !locked; break;
                case kVectorFrame: {
                    s.convertPolygon = !locked;
                    double x = 0, y = 0, w = 0, h = 0;
                    // The test for a rectangle runs only on an unlocked layer, and its four
                    // outputs are dropped.
                    s.convertFrameRect = !locked && IsRect(current->vertices, &x, &y, &w, &h);
                    break;
                }
                case kVectorImageObject:
                case kVectorText: s.convertImage = true; break;
                default: break;
            }
        }
        const bool movable = current->CanMoveCenter();
        s.move = s.center = s.mirror = s.upside = s.stretch = s.stretchFixed = movable;
    }
    if (s.property) {
        s.property = false;
        int32_t kind = 0;
        // Several text objects are restyled together; any other kind only one at a time.
        if (one) s.property = true;
        if (layer->SelectedVectorType(&kind) && kind == kVectorText && selected > 0) s.property = true;
    }
    return s;
}

bool ObjectSelectRule(const CDidudEngine* doc) {
    const CDidudLayer* layer = ObjectRulesVectorLayer(doc);
    // Three of five selected gives true; an empty layer compares 0 with 0 and gives false.
    return layer && layer->vectors.count != ObjectSelectedCount(doc);
}

}  // namespace vuvo
