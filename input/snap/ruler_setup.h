// Placing a brush ruler on the canvas. While the align's set-up flag (`editing`) is set and a brush-snappable
// tool is current, presses place the ruler's points instead of drawing: the parallel ruler's direction from
// its start point, the four points of the vanishing-point ruler, the centre of the radial and circle rulers,
// the points of the curve ruler (or, with Ctrl and a drag, a circle), the snap scene of the 3D ruler. The
// placing ends by clearing the flag and answering RefreshSnapControl so the snap window shows the new ruler.
// Points are canvas (image) pixels; zoom converts the window-pixel hit radius.
#pragma once

#include <functional>

#include "engine/snap/align.h"

namespace vuvo {

// Window pixels within which a press on the curve's first point closes the curve.
inline constexpr double kCurveCloseRadius = 6.0;

class CRulerSetup {
public:
    // Picks the 3D snap scene under an image point; true when one was found.
    using TScenePicker = std::function<bool(TAlignPoint)>;

    static bool Running(const CDidudAlign& align) { return align.editing; }

    // The parallel ruler's direction is set from (x, y): the brush ruler becomes parallel and set-up starts.
    void StartDirection(CDidudAlign& align, int x, int y);
    // A press at p while set-up runs. *consumed tells whether the press placed something (otherwise the tool
    // goes on with it: the brush kinds that need no placing just end the set-up). Returns the update flags.
    int Press(CDidudAlign& align, TAlignPoint p, bool ctrl, double zoom, bool* consumed,
              const TScenePicker& pickScene = {});
    // The pointer at p, pressed or not: kept for the guide drawn to it; a Ctrl drag resizes its circle.
    int Move(CDidudAlign& align, TAlignPoint p);
    int Release(CDidudAlign& align, TAlignPoint p);
    // Double click and Enter finish a curve of two or more points.
    int DoubleClick(CDidudAlign& align) { return FinishCurve(align); }
    int Enter(CDidudAlign& align) { return FinishCurve(align); }
    // Leaves set-up; what was placed stays.
    int Escape(CDidudAlign& align);

    // The pointer's last position while set-up runs, for the guide from the last placed point.
    bool HasPointer() const { return hasPointer_; }
    TAlignPoint Pointer() const { return pointer_; }
    TAlignPoint DirectionStart() const { return directionStart_; }
    // A Ctrl drag is sizing a circle for the curve ruler.
    bool SizingCircle() const { return circleDrag_; }

private:
    int Finish(CDidudAlign& align);
    int FinishCurve(CDidudAlign& align);
    void RestoreCurve(CDidudAlign& align);

    TAlignPoint directionStart_{};
    TAlignPoint pointer_{};
    bool hasPointer_ = false;
    bool circleDrag_ = false;
    TAlignPoint circleCenter_{};
    CPointList savedCurve_;
    CPointList savedCurveWork_;
    bool savedEllipse_ = false;
};

// The view tool's ruler drag from p0 to p1 sets the parallel ruler's angle; a click (p0 = p1) changes nothing
// and answers 0.
int DefineParallelRuler(CDidudAlign& align, TAlignPoint p0, TAlignPoint p1);

}  // namespace vuvo
