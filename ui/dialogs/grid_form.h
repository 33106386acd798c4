// TFormGridSet: the display grid's cell size in pixels or centimetres and its emphasis unit. It edits the
// fields its caller loads; the caller bounds and stores them after OK.
#pragma once

#include "toolkit/form.h"
#include "ui/main/document/document_dialogs.h"

namespace vuvo {

class TBitBtn;
class TButton;
class TEdit;
class TLabel;
class TPageControl;
class TStatusBar;
class TTabSheet;
class TUpDown;

inline constexpr int kGridZoomLow = 2;
inline constexpr int kGridZoomHigh = 256;

class TFormGridSet : public TForm, public IGridDialog {
public:
    explicit TFormGridSet(TComponent* owner);
    ~TFormGridSet() override;

    // Shows the page of the fields' kind (none for another kind, which OK keeps) and their texts; on OK
    // the kind of the page shown, the four texts and the emphasis unit.
    bool Ask(TGridFields* fields) override;

    TPageControl* PageControl = nullptr;
    TTabSheet* TabSheetPixel = nullptr;
    TTabSheet* TabSheetCm = nullptr;
    TLabel* LabelWidth = nullptr;
    TLabel* LabelHeight = nullptr;
    TEdit* EditWidthPixel = nullptr;
    TEdit* EditHeightPixel = nullptr;
    TButton* ButtonResetPixel = nullptr;
    TLabel* LabelWidth2 = nullptr;
    TLabel* LabelHeight2 = nullptr;
    TEdit* EditWidthCm = nullptr;
    TEdit* EditHeightCm = nullptr;
    TButton* ButtonResetCm = nullptr;
    TLabel* LabelZoom = nullptr;
    TEdit* EditZoom = nullptr;
    TUpDown* UpDownZoom = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
    TStatusBar* StatusBar = nullptr;
};

extern TFormGridSet* FormGridSet;

}  // namespace vuvo
