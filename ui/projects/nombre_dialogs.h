// The page-number dialogs of the project window: the project's nombre style (TFormProjectExport: place,
// font, size, white edge and the adjustments in mm, with a sample of the font) and a page's own adjustment
// (TFormNombreAdjust). Both show their changes live through the caller's callback while they are open; the
// caller keeps the values to restore on Cancel.
#pragma once

#include <functional>
#include <string>

#include "core/image/image_view.h"
#include "toolkit/form.h"
#include "ui/projects/project_page.h"

namespace vuvo {

class CFontList;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPaintBox;
class TUpDown;

inline constexpr int kNombreAdjustLimit = 1000;  // mm either way

// The settings dialog's controls as the user left them.
struct TNombreDialogTexts {
    std::u16string font;
    int position = kNombreCentre;
    int adjustX = 0;
    int adjustY = 0;
    bool edge = false;
    std::u16string size;
    std::u16string edgeWidth;
};
// Copies the texts into the style: font, adjustments, place, edge flag, then the size and the edge width,
// stopping at the first that is no number. On OK the width may be a real number (truncated); while the
// dialog is open it must be a whole one.
void NombreStyleApply(const TNombreDialogTexts& texts, bool ok, CDidudNombreInfo* style);

class TFormNombreAdjust : public TForm {
public:
    explicit TFormNombreAdjust(TComponent* owner);
    ~TFormNombreAdjust() override;
    // From the page's adjustments; live gets both after every change; the pair on OK.
    bool Ask(int adjustX, int adjustY, std::function<void(int x, int y)> live, int* x, int* y);

    TEdit* EditInsideMm = nullptr;
    TUpDown* UpDownInside = nullptr;
    TEdit* EditUpperMm = nullptr;
    TUpDown* UpDownUpper = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

private:
    void Changed();
    std::function<void(int, int)> live_;
};

class TFormProjectExport : public TForm {
public:
    explicit TFormProjectExport(TComponent* owner);
    ~TFormProjectExport() override;
    // From the style; live gets the style after every change; the style on OK.
    bool Ask(const CDidudNombreInfo& style, const CFontList* fonts, std::function<void(const CDidudNombreInfo&)> live,
             CDidudNombreInfo* out);
    TNombreDialogTexts Texts() const;
    void UpdateControl();
    void UpdatePreview();

    TGroupBox* GroupBoxNom = nullptr;
    TComboBox* ComboBoxAlign = nullptr;
    TComboBox* ComboBoxFont = nullptr;
    TComboBox* ComboBoxPt = nullptr;
    TCheckBox* CheckBoxEdge = nullptr;
    TLabel* LabelEdge = nullptr;
    TComboBox* ComboBoxEdge = nullptr;
    TLabel* LabelPixel = nullptr;
    TLabel* LabelInside = nullptr;
    TEdit* EditInsideMm = nullptr;
    TUpDown* UpDownInside = nullptr;
    TLabel* LabelUpper = nullptr;
    TEdit* EditUpperMm = nullptr;
    TUpDown* UpDownUpper = nullptr;
    TPaintBox* PaintBox = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

private:
    void FillFonts(const CFontList* fonts);
    void Changed();

    const CFontList* fonts_ = nullptr;
    int fontsFilled_ = -1;
    CDidudNombreInfo style_;
    std::function<void(const CDidudNombreInfo&)> live_;
    CImageViewWin32 preview_;
};

extern TFormNombreAdjust* FormNombreAdjust;
extern TFormProjectExport* FormProjectExport;

}  // namespace vuvo
