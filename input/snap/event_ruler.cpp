/*
 * Lets a stroke follow the document's brush ruler. Begin starts the ruler from the align record,
 * the view's zoom and any 3D guides; Map then moves the stroke's points onto it and depends on
 * that Begin. While no ruler is active, points pass unchanged.
 */
#include "input/snap/event_ruler.h"

#include "engine/document/engine.h"
#include "engine/tool/didud_tool.h"
#include "input/event.h"
#include "view/view.h"

namespace vuvo {

bool CEventRuler::Applies() const {
    const CDidudEngine* doc = owner_.Engine();
    const CDidudTool* tool = owner_.Tool();
    if (doc == nullptr || tool == nullptr || doc->align == nullptr) return false;
    return BrushRulerApplies(*tool, *doc->align);
}

void CEventRuler::Begin(double x, double y) {
    const CDidudEngine* doc = owner_.Engine();
    const CDidudView* view = owner_.View();
    // Ending comes before the early return, so a stroke without a document cannot carry on with
    // the last one's ruler.
    ruler_.End();
    if (doc == nullptr || doc->align == nullptr) return;
    const double zoom = view != nullptr && view->info != nullptr ? view->info->zoom : 1.0;
    // A scene deleted (or its layer) since it was picked leaves the 3D ruler without guides.
    if (snapScene.Valid() && SnapSceneObject(*doc, snapScene) == nullptr) {
        snapScene = {};
        perspective = {};
    }
    const TPerspectiveGuides* guides = perspective.vanishingPoints.empty() && perspective.parallelAngles.empty()
                                           ? nullptr
                                           : &perspective;
    ruler_.Begin(*doc->align, TAlignPoint{x, y}, zoom, curveOptions, guides);
}

bool CEventRuler::Map(double* x, double* y) {
    if (!ruler_.Active()) return true;
    TAlignPoint out{*x, *y};
    // On a refusal *x and *y keep the caller's values.
    if (!ruler_.Map(TAlignPoint{*x, *y}, &out)) return false;
    *x = out.x;
    *y = out.y;
    return true;
}

}  // namespace vuvo
