// The small dialogs that ask one or two values for a command of another window: a name (TFormName), the
// windows the Tab key hides (TFormTab), the destination of a moved item (TFormMoveItem), the homogenise
// opacity (TFormHomo), an object's move (TFormMove) and stretch (TFormZoom).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/unit_size_manager.h"
#include "ui/main/window_interfaces.h"

namespace vuvo {

class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TTrackBar;

// ---- Rules ----
// The homogenise value of a foreground colour: 255 minus its brightness, (R + G + B) / 3.
int HomoInitialValue(TBpp32 foreground);
// The edit's value held to 0 .. 255; 255 when it is no whole number.
int HomoValue(const std::u16string& text);
// The percentage label's number: 100 for no number or above 255, 0 below 0, else value * 100 / 255.
int HomoPercent(const std::u16string& text);
// The move-item dialog's OK: another place than the present one.
inline bool MoveItemOkEnabled(int chosen, int current) { return chosen >= 0 && chosen != current; }

class TFormName : public TForm, public INameDialog {
public:
    explicit TFormName(TComponent* owner);
    ~TFormName() override;
    // The proposed name in, the edited one out on OK.
    bool Run(std::u16string& text) override;

    TEdit* EditName = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
};

class TFormTab : public TForm, public ITabDialog {
public:
    explicit TFormTab(TComponent* owner);
    ~TFormTab() override;
    // The twelve boxes in the order of the hide settings (navigator, layer, layer info, brush, brush control,
    // colour, palette, tool bar, tool option, snap, project, undo).
    bool Run(std::array<bool, 12>& hide) override;

    TGroupBox* GroupBox = nullptr;
    std::array<TCheckBox*, 12> boxes{};
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
};

struct TMoveItemRequest {
    std::vector<std::u16string> destinations;
    int current = 0;  // the item's present place
};
class TFormMoveItem : public TForm {
public:
    explicit TFormMoveItem(TComponent* owner);
    ~TFormMoveItem() override;
    // The chosen destination's index on OK.
    bool Ask(const TMoveItemRequest& request, int* chosen);

    TLabel* LabelDest = nullptr;
    TComboBox* ComboBox = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

private:
    void UpdateControl();
    int current_ = 0;
};

class TFormHomo : public TForm {
public:
    explicit TFormHomo(TComponent* owner);
    ~TFormHomo() override;
    // Preset from the foreground colour; the value 0 .. 255 on OK.
    bool Ask(TBpp32 foreground, int* value);
    int Value() const;

    TLabel* LabelOpacity = nullptr;
    TEdit* EditValue = nullptr;
    TTrackBar* TrackBar = nullptr;
    TLabel* LabelValue = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

private:
    void UpdateCaption();
};

struct TMoveOffset {
    double x = 0.0;  // pixels
    double y = 0.0;
};
class TFormMove : public TForm {
public:
    explicit TFormMove(TComponent* owner);
    ~TFormMove() override;
    // From 0 pixels each time; the offsets in pixels at the document's dpi on OK.
    bool Ask(int dpi, TMoveOffset* offset);

    TLabel* LabelX = nullptr;
    TEdit* EditX = nullptr;
    TComboBox* ComboBoxX = nullptr;
    TLabel* LabelY = nullptr;
    TEdit* EditY = nullptr;
    TComboBox* ComboBoxY = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

private:
    CUnitSizeManager size_;
    int dpi_ = 600;
};

struct TZoomChoice {
    std::u16string x;  // percent, as typed
    std::u16string y;
};
class TFormZoom : public TForm {
public:
    explicit TFormZoom(TComponent* owner);
    ~TFormZoom() override;
    // Both at 100 each time; the texts on OK.
    bool Ask(const std::u16string& caption, TZoomChoice* choice);

    TLabel* LabelX = nullptr;
    TEdit* EditX = nullptr;
    TLabel* LabelY = nullptr;
    TEdit* EditY = nullptr;
    TCheckBox* CheckBoxAspect = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
};

extern TFormName* FormName;
extern TFormTab* FormTab;
extern TFormMoveItem* FormMoveItem;
extern TFormHomo* FormHomo;
extern TFormMove* FormMove;
extern TFormZoom* FormZoom;

}  // namespace vuvo
