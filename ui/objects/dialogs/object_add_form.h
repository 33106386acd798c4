// TFormObjectAdd: the place and size of a new rectangle, ellipse, frame or frame rectangle, typed in
// pixels, centimetres or inches and kept in pixels. It keeps its values from one use to the next; only the
// resolution is renewed before each show.
#pragma once

#include <string>

#include "toolkit/form.h"
#include "toolkit/unit_size_manager.h"

namespace vuvo {

class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TPageControl;
class TTabSheet;

// How the new shape is placed: at the typed position, centred in the view or on the canvas.
enum TObjectAddPlace : int { kObjectAddAtPosition = 0, kObjectAddViewCenter = 1, kObjectAddCanvasCenter = 2 };

struct TObjectAddChoice {
    double x = 0.0;  // pixels
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
    int place = kObjectAddViewCenter;
};

class TFormObjectAdd : public TForm {
public:
    explicit TFormObjectAdd(TComponent* owner);
    ~TFormObjectAdd() override;

    // The stored pixel values shown again in their units at dpi.
    void Initialize(int dpi);
    // kind: the tab's caption, the shape's name. The values on OK.
    bool Ask(const std::u16string& kind, int dpi, TObjectAddChoice* choice);
    TObjectAddChoice Choice() const;
    int Dpi() const { return dpi_; }
    // The position's fields take part only for a typed position.
    void UpdateControl();

    TPageControl* PageControl = nullptr;
    TTabSheet* TabSheet = nullptr;
    TLabel* LabelPos = nullptr;
    TComboBox* ComboBoxPos = nullptr;
    TLabel* LabelX = nullptr;
    TEdit* EditX = nullptr;
    TComboBox* ComboBoxX = nullptr;
    TLabel* LabelY = nullptr;
    TEdit* EditY = nullptr;
    TComboBox* ComboBoxY = nullptr;
    TLabel* LabelSize = nullptr;
    TLabel* LabelW = nullptr;
    TEdit* EditW = nullptr;
    TComboBox* ComboBoxW = nullptr;
    TLabel* LabelH = nullptr;
    TEdit* EditH = nullptr;
    TComboBox* ComboBoxH = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

private:
    CUnitSizeManager position_;
    CUnitSizeManager size_;
    int dpi_ = 600;
};

extern TFormObjectAdd* FormObjectAdd;

}  // namespace vuvo
