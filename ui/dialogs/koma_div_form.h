// TFormKomaDiv: how a panel frame is divided: rows and columns, the gaps between the new frames and their
// unit. The gaps come from the settings at the first opening only (and on "Initialize"); the caller reads
// the gap texts as typed and bounds them.
#pragma once

#include <string>

#include "core/image/image32.h"
#include "toolkit/form.h"

namespace vuvo {

class TBitBtn;
class TButton;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPaintBox;
class TUpDown;

// The settings the gaps are loaded from.
struct TKomaDivSettings {
    int marginX = 2;
    int marginY = 6;
    int unit = 0;  // 0 mm, 1 pixel
};
struct TKomaDivChoice {
    std::u16string gapX;  // as typed
    std::u16string gapY;
    int rows = 2;
    int columns = 1;
    int unit = 0;
};

inline bool KomaDivOkEnabled(int rows, int columns) { return rows * columns > 1; }
// The preview: white, a black frame, and the dividing lines; nothing for 0 rows or columns.
void KomaDivDrawPreview(CImage32& preview, int rows, int columns);

class TFormKomaDiv : public TForm {
public:
    explicit TFormKomaDiv(TComponent* owner);
    ~TFormKomaDiv() override;

    bool Ask(const TKomaDivSettings& settings, TKomaDivChoice* choice);

    TGroupBox* GroupBoxDiv = nullptr;
    TLabel* LabelRow = nullptr;
    TEdit* EditRow = nullptr;
    TUpDown* UpDownRow = nullptr;
    TLabel* LabelColumn = nullptr;
    TEdit* EditColumn = nullptr;
    TUpDown* UpDownColumn = nullptr;
    TGroupBox* GroupBoxInterval = nullptr;
    TLabel* LabelLeftRight = nullptr;
    TEdit* EditFrameMarginX = nullptr;
    TUpDown* UpDownFrameMarginX = nullptr;
    TLabel* LabelUpDown = nullptr;
    TEdit* EditFrameMarginY = nullptr;
    TUpDown* UpDownFrameMarginY = nullptr;
    TLabel* LabelUnit = nullptr;
    TComboBox* ComboBoxFrameMarginUnit = nullptr;
    TButton* ButtonInit = nullptr;
    TPaintBox* PaintBox = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

private:
    void InitMargin();
    void UpdateView();
    void UpdateControl();

    TKomaDivSettings settings_;
    bool firstActivation_ = true;
};

extern TFormKomaDiv* FormKomaDiv;

}  // namespace vuvo
