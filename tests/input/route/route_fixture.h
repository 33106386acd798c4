// Scripts for the tool routes: the input fixture's document with double clicks, right presses and keys held
// through a whole script, and the history's growth measured from a mark.
#pragma once

#include <vector>

#include "../input_fixture.h"
#include "operations/selection/shape_select.h"

namespace vuvo::input_test {

struct TAct {
    enum Kind { Down, Move, Up, Double, RightDown, RightUp, KeyDown, KeyUp } kind;
    double x = 0.0, y = 0.0;
    uint16_t vk = 0;
};

inline TAct Key(uint16_t vk) { return {TAct::KeyDown, 0, 0, vk}; }
inline TAct KeyUp(uint16_t vk) { return {TAct::KeyUp, 0, 0, vk}; }
inline std::vector<TAct> Drag(double x0, double y0, double x1, double y1) {
    return {{TAct::Down, x0, y0}, {TAct::Move, (x0 + x1) / 2, (y0 + y1) / 2}, {TAct::Move, x1, y1}, {TAct::Up, x1, y1}};
}
inline std::vector<TAct> Click(double x, double y) { return {{TAct::Down, x, y}, {TAct::Up, x, y}}; }
// Clicks at each point, then a double click on the last one as the toolkit delivers it.
inline std::vector<TAct> Clicks(const std::vector<CVector2<double>>& points) {
    std::vector<TAct> out;
    for (const auto& p : points) {
        out.push_back({TAct::Down, p.x, p.y});
        out.push_back({TAct::Up, p.x, p.y});
    }
    const auto& last = points.back();
    out.push_back({TAct::Double, last.x, last.y});
    out.push_back({TAct::Down, last.x, last.y});
    out.push_back({TAct::Up, last.x, last.y});
    return out;
}
inline std::vector<TAct> operator+(std::vector<TAct> a, const std::vector<TAct>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class RouteTest : public InputTest {
public:
    // The flags of the script: those of its last release, double click or key that returned any.
    int Play(const std::vector<TAct>& script) {
        int flags = 0;
        for (const TAct& a : script) {
            int f = 0;
            switch (a.kind) {
                case TAct::Down: f = event.OnMouseDown(nullptr, ButtonLeft, a.x, a.y, 1.0); break;
                case TAct::Move: f = event.OnMouseMove(nullptr, ButtonLeft, a.x, a.y, 1.0); break;
                case TAct::Up: f = event.OnMouseUp(nullptr, ButtonLeft, a.x, a.y, 1.0); break;
                case TAct::Double: f = event.OnMouseDouble(nullptr); break;
                case TAct::RightDown: f = event.OnMouseDown(nullptr, ButtonRight, a.x, a.y, 1.0); break;
                case TAct::RightUp: f = event.OnMouseUp(nullptr, ButtonRight, a.x, a.y, 1.0); break;
                case TAct::KeyDown:
                    keys.SetKeyDown(a.vk, true);
                    f = event.OnKeyDown(nullptr, a.vk);
                    break;
                case TAct::KeyUp:
                    keys.SetKeyDown(a.vk, false);
                    f = event.OnKeyUp(nullptr, a.vk);
                    break;
            }
            if (f != 0) flags = f;
        }
        return flags;
    }
    void MarkHistory() { markSerial = undo.Serial(); }
    // Records added since the mark.
    int Growth() const { return static_cast<int>(undo.Serial() - markSerial); }
    void SelectBox(double x, double y, double w, double h) {
        EventSelectRect(event.OperationContext(), x, y, w, h, w, h, 0);
    }

    uint64_t markSerial = 0;
};

}  // namespace vuvo::input_test
