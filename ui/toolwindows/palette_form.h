// TFormPalette: the palette window, a grid of named swatches in six sets ("--", "A" .. "E"), one file each
// in the configuration folder's "palette/" folder, read at start-up and written at shut-down. A left press
// picks the drawing colour, a right click the background colour, a drag reorders unless the palette is
// locked; "+" adds the current colour, a double click edits a swatch, "-" deletes the active one.
// TFormPaletteProp is the swatch dialog the window fills and reads.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "fileformats/xml/palette_file.h"
#include "toolkit/hook_message.h"
#include "ui/panels/palette_view.h"
#include "ui/toolwindows/tool_window.h"

namespace vuvo {

class CDidudControl;
class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TPanel;
class TScrollBar;
class TSpeedButton;

inline constexpr int kPaletteSetCount = 6;

// "(R, G, B)" in decimal.
std::string RGB2Str(TBpp32 colour);
// The file of set index in the folder (ending with '/'): "--.xml", "A.xml" .. "E.xml"; any other index "--".
std::u16string PaletteSetPath(const std::u16string& folder, int index);
// The dialog's channel fields into the colour, in order R, G, B: each field a whole number, clamped to
// 0 .. 255; the first that is not a number stops there, that channel and the next keep their values.
TBpp32 PaletteFieldsToColour(TBpp32 colour, const std::u16string& r, const std::u16string& g, const std::u16string& b);

class TFormPaletteProp : public TForm {
public:
    explicit TFormPaletteProp(TComponent* owner);
    // The swatch in; on OK its edited name and colour.
    bool Run(CDidudPalette& swatch);

    TLabel* LabelName = nullptr;
    TEdit* EditName = nullptr;
    TEdit* EditR = nullptr;
    TEdit* EditG = nullptr;
    TEdit* EditB = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
};

class TFormPalette : public TToolWindow, public IPaletteWindowCommands {
public:
    explicit TFormPalette(TComponent* owner);

    void UpdateView() override;
    void UpdateControl() override;
    void UpdateCombo() override;
    void SetActive(int index);
    void FormUpdate(const CPaletteUpdate& action);
    void LoadPalette();
    std::u16string PaletteFolder() const;

    bool Locked() const override { return PaletteView.locked; }
    void SetLocked(bool locked) override { PaletteView.locked = locked; }
    void MarkColor(TBpp32 colour, bool clearMarks) override;

    // The swatches of the set shown now.
    std::vector<CDidudPalette>& Shown() { return PaletteSets[static_cast<size_t>(Set())]; }
    int Set() const;

    std::array<std::vector<CDidudPalette>, kPaletteSetCount> PaletteSets;
    CDidudPaletteView PaletteView;
    int PressButton = 1;

    TPanel* Panel = nullptr;
    TSpeedButton* SpeedButtonAdd = nullptr;
    TSpeedButton* SpeedButtonDelete = nullptr;
    TPaintBox* PaintBox = nullptr;
    TLabel* LabelName = nullptr;
    TComboBox* ComboBox = nullptr;
    TScrollBar* ScrollBar = nullptr;

protected:
    void LoadOwnSettings(const CConfigFile& config) override;
    void SaveOwnSettings(CConfigFile& config) override;
    NRECT HoverRect() const override;
    void ClearHover() override;

private:
    CDidudControl* Control() const;
    TFormPaletteProp* Dialog();
    void FormMouseDown(TMouseButton button, int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp(int x, int y);
    void FormDblClick();
    void FormResize();
    void AddClick();
    void ComboBoxSelect();
    // Sets whose file could not be read: kept under a stamped name, or, when that failed, never written over.
    std::array<bool, kPaletteSetCount> untouchable_{};

    CHookMessage comboHook_;
    TFormPaletteProp* dialog_ = nullptr;
};

extern TFormPalette* FormPalette;
extern TFormPaletteProp* FormPaletteProp;

}  // namespace vuvo
