// TFormColor: the colour window. It shows the current foreground colour in a picker (a saturation-value
// square with a hue bar, or a hue ring), the foreground and background swatches, the transparent swatch,
// the colour's R, G, B values, the ink density of a grey and its "#RRGGBB" code, which its menu copies to
// the clipboard and takes back from there. The colours live in the main window's current settings
// (CDidudControl); the eyedropper, the palette and the colour commands all end in OnSpoit.
#pragma once

#include <optional>
#include <string>

#include "core/pixel/pixel.h"
#include "ui/panels/color_palette.h"
#include "ui/toolwindows/tool_window.h"

namespace vuvo {

class CDidudControl;
class TLabel;
class TMenuItem;
class TPaintBox;
class TPopupMenu;

// The colour's red, green and blue bytes as six upper-case hexadecimal digits, red first.
std::string RGBStr(TBpp32 colour);
// The RGB value of a pasted colour code: six hexadecimal digits, or seven characters whose first (any) is
// dropped; nullopt for any other text.
std::optional<uint32_t> ColorCodeFromText(const std::u16string& text);
// "[ 49 % ]" for a grey (R = G = B; black 100, white 0), empty for any other colour.
std::u16string ColorDensityText(TBpp32 colour);

class TFormColor : public TToolWindow, public IColorWindowCommands {
public:
    explicit TFormColor(TComponent* owner);

    void UpdateView() override;
    void OnSpoit() override { OnSpoit2(true); }
    void UpdateCaption();
    // The picker's active slot, the labels, the palette's marks and the option panel follow the current
    // colour; clearMarks also forgets the palette's hover and marks first.
    void OnSpoit2(bool clearMarks);
    void UpdatePaletteView(bool clearMarks);
    // Black on white, unless a stroke is open.
    void Init();
    void SwapForeBG();

    int PickerType() const override { return pickerType_; }
    void SetPickerType(int type) override { pickerType_ = type < 0 ? 0 : type > 1 ? 1 : type; }
    void ReflectType() override;
    CColorPalette* Palette() override { return &Picker; }

    CColorPalette Picker;
    // The colour the copy menu last read from the clipboard.
    TBpp32 PasteColor{0};

    TPaintBox* PaintBoxC = nullptr;
    TPaintBox* PaintBoxT = nullptr;
    TPaintBox* PaintBox = nullptr;
    TLabel* LabelR = nullptr;
    TLabel* LabelG = nullptr;
    TLabel* LabelB = nullptr;
    TLabel* LabelRGB = nullptr;
    TLabel* LabelDensity = nullptr;
    TPopupMenu* PopupMenu = nullptr;
    TMenuItem* CopyItem = nullptr;
    TMenuItem* CopySharpItem = nullptr;
    TMenuItem* SetItem = nullptr;

protected:
    void LoadOwnSettings(const CConfigFile& config) override;
    void SaveOwnSettings(CConfigFile& config) override;

private:
    CDidudControl* Control() const;
    void FormMouseDown(TShiftState shift, int x, int y);
    void FormMouseMove(TShiftState shift, int x, int y);
    void FormMouseUp(int x, int y);
    void FormResize();
    void LabelRGBMouseUp();
    void SetItemClick();
    // The picker follows the foreground's changes by its drags only while a drag flag is up.
    void TakePickerColour();

    int pickerType_ = 0;
};

extern TFormColor* FormColor;

}  // namespace vuvo
