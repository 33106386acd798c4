// CUnitSizeManager: a width field and a height field, each with a unit combo box (items in the order
// pixels, centimetres, inches, percent), that show a size in the chosen unit while the program keeps it
// in pixels. It does not own the controls. The percent base is the size last set with a unit (512 at
// first): a size set in percent is taken relative to the previous base and then shows 100.
//
// Shown pixels are rounded (halves away from zero) where a size is set or the resolution changes, and
// truncated where the user picks another unit, so 99.7 pixels shows 100 after SetDpi and 99 after
// picking pixels. Typed text that is not a number changes nothing and reports nothing.
#pragma once

#include "toolkit/types.h"

namespace vuvo {

class TEdit;
class TComboBox;

class CUnitSizeManager {
public:
    // Stores the controls and shows pixels in each combo box given (a size may have none).
    void Init(TEdit* widthEdit, TComboBox* widthUnitBox, TEdit* heightEdit, TComboBox* heightUnitBox);

    // A size in unit: it becomes the pixel size and the percent base. Does nothing for a size without its
    // edit or its combo box.
    void SetX(int unit, double value, int dpi);
    void SetY(int unit, double value, int dpi);
    void Set(int unitX, int unitY, double width, double height, int dpi);
    // A size in pixels, shown in the current unit; the base stays.
    void SetX(double pixels, int dpi);
    void SetY(double pixels, int dpi);
    // Shows the size in another unit.
    void SetUnitX(int unit, int dpi);
    void SetUnitY(int unit, int dpi);
    // The unit combo box's selection handlers.
    void OnSelectUnitX(int dpi);
    void OnSelectUnitY(int dpi);
    // The edits' key-release handlers: the typed number becomes the pixel size.
    void OnWidthKeyUp(int dpi);
    void OnHeightKeyUp(int dpi);
    // Shows both sizes again at another resolution; the pixel sizes stay.
    void SetDpi(int dpi);
    // A resolution change that keeps physical sizes: a size shown in centimetres or inches keeps its
    // number and changes its pixels; sizes in pixels or percent keep their pixels. Nothing changes when
    // either edit does not hold a number.
    void UpdateDpi(int dpi);

    // The text the edits show for pixels in unit (percent against the width's or the height's base).
    UnicodeString SizeStr(double pixels, int dpi, int unit, bool isX) const;
    double PixelSize(double value, int dpi, int unit, bool isX) const;

    double PixelWidth() const { return x_.pixels; }
    double PixelHeight() const { return y_.pixels; }
    double BaseWidth() const { return x_.base; }
    double BaseHeight() const { return y_.base; }
    int UnitX() const { return x_.unit; }
    int UnitY() const { return y_.unit; }

private:
    struct Axis {
        TEdit* edit = nullptr;
        TComboBox* unitBox = nullptr;
        double base = 512.0;
        double pixels = 512.0;
        int unit = 0;
    };

    void SetWithUnit(Axis& axis, int unit, double value, int dpi);
    void SetPixels(Axis& axis, double pixels, int dpi);
    void ShowUnit(Axis& axis, int unit, int dpi);
    void SelectUnit(Axis& axis, int dpi);
    void KeyUp(Axis& axis, int dpi);

    Axis x_;
    Axis y_;
};

}  // namespace vuvo
