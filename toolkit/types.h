// The small types the forms and controls share: text, colours, shift states, mouse buttons, modal results,
// close actions and the shapes of event handlers. Event handlers are std::function members with the
// sender first and "var" parameters by reference, so window code keeps the shape it was written in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vuvo {

using UnicodeString = std::u16string;

class TObject {
public:
    virtual ~TObject() = default;
};

// 0x00BBGGRR; the negative values stand for system colours.
using TColor = int32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// The modifier keys and mouse buttons held during an event.
class TShiftState {
public:
    TShiftState() = default;
    bool Contains(TShiftStateItem item) const { return (bits_ >> item) & 1u; }
    TShiftState& operator<<(TShiftStateItem item) {
        bits_ |= 1u << item;
        return *this;
    }
    TShiftState& operator>>(TShiftStateItem item) {
        bits_ &= ~(1u << item);
        return *this;
    }
    bool Empty() const { return bits_ == 0; }
    friend bool operator==(TShiftState, TShiftState) = default;

private:
    uint32_t bits_ = 0;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// The result of a modal form; 0 keeps the form open.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;

enum TCloseAction { caNone, caHide, caFree, caMinimize };

// Where a control sits in its parent: stacked against an edge, or filling what the others leave.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A cursor by its index in the screen's table: the standard ones are negative, the program's own 1 and up.
using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A point with the fractions a pen reports.
struct TPointF {
    double x = 0;
    double y = 0;
};

using TNotifyEvent = std::function<void(TObject* sender)>;
using TKeyEvent = std::function<void(TObject* sender, uint16_t& key, TShiftState shift)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
using TMouseWheelEvent = std::function<void(TObject* sender, TShiftState shift, int wheelDelta,
                                            TPoint mousePos, bool& handled)>;
using TMouseWheelUpDownEvent =
    std::function<void(TObject* sender, TShiftState shift, TPoint mousePos, bool& handled)>;
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

}  // namespace vuvo
