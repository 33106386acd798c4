/*
 * Connects the curve ruler to the canvas: a press is matched against the ruler's controls, and the
 * ruler's state is then written back for the overlay. PressCurveRuler gathers the controls and
 * hands them to curveRuler, which may start a CurveRuler drag; ShowCurveRuler then refreshes what
 * the overlay reads. PickSnapScene serves the ruler set-up instead and stores its scene in the
 * document's ruler.
 */
#include "input/route/curve_ruler_route.h"

#include "engine/document/engine.h"
#include "engine/tool/didud_tool.h"
#include "engine/update_flags.h"
#include "input/event.h"
#include "input/snap/event_ruler.h"
#include "input/snap/scene_pick.h"
#include "view/overlay/view_aux.h"
#include "view/view.h"

namespace vuvo {

bool CurveRulerEditable(const CDidudAlign& align, const CDidudTool& tool) {
    return align.Brush() == kAlignBrushCurve && !align.editing && align.curve.size() >= 2 && tool.BrushSnappable();
}

// False leaves the press to the tool, with *flags at 0. True means a control took it, even if no
// drag starts.
bool CDidudEvent::PressCurveRuler(double x, double y, int* flags) {
    *flags = 0;
    CDidudEngine* doc = Engine();
    if (doc == nullptr || doc->align == nullptr || view_ == nullptr || view_->aux == nullptr) return false;
    CDidudAlign& align = *doc->align;
    const TSnapRulerEdit& shown = view_->aux->snapEdit;
    // The rectangles are those of the last drawing, the points where the curve lies now.
    TCurveRulerControls controls;
    controls.bar = shown.curveBar;
    for (int i = 0; i < 4; ++i) controls.icons[static_cast<size_t>(i)] = shown.curveIconRects[i];
    controls.scaleRight = shown.curveHandles[0];
    controls.scaleBottom = shown.curveHandles[1];
    controls.scaleCorner = shown.curveHandles[2];
    for (const TAlignPoint& q : align.curve) {
        TAlignPoint w;
        // The curve is kept in image coordinates, so each point is converted with the present view
        // to be compared with the press on the screen.
        view_->ImageToClient(q.x, q.y, &w.x, &w.y);
        controls.screenPoints.push_back(w);
    }
    int pressFlags = 0;
    if (!curveRuler.Press(align, controls, TAlignPoint{x, y}, TAlignPoint{mouse.pressImageX, mouse.pressImageY},
                          keyState.Ctrl(), DocumentRuler().curveOptions, &pressFlags)) {
        return false;
    }
    // An icon acts at once and leaves no drag: its release does nothing.
    if (curveRuler.Dragging()) mouse.drag = TDragKind::CurveRuler;
    *flags = pressFlags | ShowCurveRuler();
    return true;
}

int CDidudEvent::ShowCurveRuler() {
    if (view_ == nullptr || view_->aux == nullptr) return 0;
    TSnapRulerEdit& shown = view_->aux->snapEdit;
    const TCurveRulerOptions& options = DocumentRuler().curveOptions;
    shown.pointer = {mouse.lastImageX, mouse.lastImageY};
    // The turn's centre shows while the ruler turns: the one set, else the middle of the points.
    shown.centreMark = curveRuler.Rotating();
    shown.centreSet = options.hasCenter;
    shown.centre = options.center;
    const CDidudEngine* doc = Engine();
    // The overlay gets the points as well, since the middle is taken from them when no centre is
    // set.
    if (doc != nullptr && doc->align != nullptr) shown.centrePoints = doc->align->curve;
    return RefreshChildView;
}

bool CDidudEvent::PickSnapScene(TAlignPoint p) {
    CDidudEngine* doc = Engine();
    if (doc == nullptr) return false;
    CEventRuler& ruler = DocumentRuler();
    // A pick that finds nothing valid also replaces the stored scene; the answer tells the caller
    // which it was.
    ruler.snapScene = PickSnapSceneAt(*doc, p, &ruler.perspective);
    return ruler.snapScene.Valid();
}

}  // namespace vuvo
