// The brush ruler as the stroke road sees it: asks the document's align record whether the current tool's
// strokes follow a ruler now, and maps their points onto it. The view's zoom sets how far the pointer must
// travel before a crisscross ruler picks its direction.
#pragma once

#include "input/snap/brush_ruler.h"
#include "input/snap/scene_snap.h"
#include "input/stroke_ruler.h"

namespace vuvo {

class CDidudEvent;

class CEventRuler final : public IStrokeRuler {
public:
    explicit CEventRuler(const CDidudEvent& owner) : owner_(owner) {}

    bool Applies() const override;
    void Begin(double x, double y) override;
    bool Map(double* x, double* y) override;

    // Settings of the curve ruler that the align record does not carry (the snap panel's).
    TCurveRulerOptions curveOptions;
    // The 3D ruler's guides, set by whoever picked the snap scene; without them a 3D ruler lets points pass.
    TPerspectiveGuides perspective;
    // The scene they were taken from; once it is gone the guides go with it.
    TSnapScene snapScene;

private:
    const CDidudEvent& owner_;
    CBrushRuler ruler_;
};

}  // namespace vuvo
