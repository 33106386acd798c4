/*
 * Keeps each axis's size in pixels and derives the text in its edit from that number, the unit and
 * the base. The X and Y methods only pick the axis; the private helpers do the work on the Axis
 * they are given. Setters go from pixels to text, while a key release goes from text to pixels and
 * leaves the text as typed. Only SetWithUnit moves the base. The resolution is not stored, so each
 * call has to bring the current one.
 */
#include "toolkit/unit_size_manager.h"

#include "core/dialog/size_field.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"

namespace vuvo {

void CUnitSizeManager::Init(TEdit* widthEdit, TComboBox* widthUnitBox, TEdit* heightEdit, TComboBox* heightUnitBox) {
    x_.edit = widthEdit;
    x_.unitBox = widthUnitBox;
    y_.edit = heightEdit;
    y_.unitBox = heightUnitBox;
    // Only the boxes change here; the edits keep their text until a setter runs.
    if (widthUnitBox) widthUnitBox->SetItemIndex(kSizeUnitPixel);
    if (heightUnitBox) heightUnitBox->SetItemIndex(kSizeUnitPixel);
}

void CUnitSizeManager::SetWithUnit(Axis& axis, int unit, double value, int dpi) {
    if (!axis.edit || !axis.unitBox) return;
    axis.unit = unit;
    axis.unitBox->SetItemIndex(unit);
    // The conversion must read the old base before the next line replaces it. From a base of 512,
    // 50 percent gives 256 pixels; the base then becomes 256 and the text reads 100.
    axis.pixels = SizeUnitToPixels(value, dpi, unit, axis.base);
    axis.base = axis.pixels;
    axis.edit->SetText(SizeUnitText(axis.pixels, dpi, unit, axis.base));
}

void CUnitSizeManager::SetPixels(Axis& axis, double pixels, int dpi) {
    axis.pixels = pixels;
    if (axis.edit) axis.edit->SetText(SizeUnitText(pixels, dpi, axis.unit, axis.base));
}

void CUnitSizeManager::ShowUnit(Axis& axis, int unit, int dpi) {
    axis.unit = unit;
    if (axis.unitBox) axis.unitBox->SetItemIndex(unit);
    if (axis.edit) axis.edit->SetText(SizeUnitTextTruncated(axis.pixels, dpi, unit, axis.base));
}

void CUnitSizeManager::SelectUnit(Axis& axis, int dpi) {
    if (!axis.unitBox) return;
    const int chosen = axis.unitBox->ItemIndex();
    // Picking the unit already shown leaves the text alone, so it is not cut to its truncated
    // form.
    if (chosen == axis.unit) return;
    // The text comes from the stored pixels, not from the text before it, so switching units back
    // and forth does not add up rounding losses.
    if (axis.edit) axis.edit->SetText(SizeUnitTextTruncated(axis.pixels, dpi, chosen, axis.base));
    axis.unit = chosen;
}

void CUnitSizeManager::KeyUp(Axis& axis, int dpi) {
    double value;
    if (!axis.edit || !ReadSizeNumber(axis.edit->Text(), &value)) return;
    axis.pixels = SizeUnitToPixels(value, dpi, axis.unit, axis.base);
}

void CUnitSizeManager::SetX(int unit, double value, int dpi) { SetWithUnit(x_, unit, value, dpi); }
void CUnitSizeManager::SetY(int unit, double value, int dpi) { SetWithUnit(y_, unit, value, dpi); }

void CUnitSizeManager::Set(int unitX, int unitY, double width, double height, int dpi) {
    SetX(unitX, width, dpi);
    SetY(unitY, height, dpi);
}

void CUnitSizeManager::SetX(double pixels, int dpi) { SetPixels(x_, pixels, dpi); }
void CUnitSizeManager::SetY(double pixels, int dpi) { SetPixels(y_, pixels, dpi); }
void CUnitSizeManager::SetUnitX(int unit, int dpi) { ShowUnit(x_, unit, dpi); }
void CUnitSizeManager::SetUnitY(int unit, int dpi) { ShowUnit(y_, unit, dpi); }
void CUnitSizeManager::OnSelectUnitX(int dpi) { SelectUnit(x_, dpi); }
void CUnitSizeManager::OnSelectUnitY(int dpi) { SelectUnit(y_, dpi); }
void CUnitSizeManager::OnWidthKeyUp(int dpi) { KeyUp(x_, dpi); }
void CUnitSizeManager::OnHeightKeyUp(int dpi) { KeyUp(y_, dpi); }

void CUnitSizeManager::SetDpi(int dpi) {
    SetX(x_.pixels, dpi);
    SetY(y_.pixels, dpi);
}

void CUnitSizeManager::UpdateDpi(int dpi) {
    double width, height;
    // Both numbers are read before either axis changes, so one unreadable edit cannot leave the
    // pair half converted.
    if (!x_.edit || !y_.edit || !ReadSizeNumber(x_.edit->Text(), &width) ||
        !ReadSizeNumber(y_.edit->Text(), &height)) {
        return;
    }
    const auto physical = [](int unit) { return unit == kSizeUnitCm || unit == kSizeUnitInch; };
    // The shown number carries the physical size: 2 inches is 192 pixels at 96 dpi and becomes 600
    // at 300 dpi. SetDpi below then writes the text from the new pixels.
    if (physical(x_.unit)) x_.pixels = SizeUnitToPixels(width, dpi, x_.unit, x_.base);
    if (physical(y_.unit)) y_.pixels = SizeUnitToPixels(height, dpi, y_.unit, y_.base);
    SetDpi(dpi);
}

UnicodeString CUnitSizeManager::SizeStr(double pixels, int dpi, int unit, bool isX) const {
    return SizeUnitText(pixels, dpi, unit, isX ? x_.base : y_.base);
}

double CUnitSizeManager::PixelSize(double value, int dpi, int unit, bool isX) const {
    return SizeUnitToPixels(value, dpi, unit, isX ? x_.base : y_.base);
}

}  // namespace vuvo
