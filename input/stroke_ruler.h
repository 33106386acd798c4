// The seam between the stroke road and the brush rulers: a ruler sets itself up at a stroke's first point
// and maps every later point (image pixels). Without a ruler, points stay where they are.
#pragma once

namespace vuvo {

class IStrokeRuler {
public:
    virtual ~IStrokeRuler() = default;
    // Whether a ruler constrains the strokes of the current tool now (a brush ruler is set, no set-up runs).
    virtual bool Applies() const = 0;
    virtual void Begin(double x, double y) = 0;
    // Maps the point in place; false refuses the sample (a fixed-length curve that has run out).
    virtual bool Map(double* x, double* y) = 0;
};

}  // namespace vuvo
