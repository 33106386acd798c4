// TFormObjectComic: the comic guide's frames in centimetres, its bleed and an optional two-page spread in
// millimetres, with four built-in templates.
#pragma once

#include <string>

#include "toolkit/form.h"
#include "vector/object/vector_prop.h"

namespace vuvo {

class CDidudVector;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TStatusBar;
class TUpDown;

inline constexpr int kComicTemplateCount = 4;

struct TComicTemplateRow {
    const char16_t* inner[2];  // width, height as shown
    const char16_t* outer[2];
    int cutMm;
    bool open;
    int openMm;
};
extern const TComicTemplateRow kComicTemplateRows[kComicTemplateCount];

// A frame length typed in centimetres: a finite number above 0, or nothing.
bool ComicLength(const std::u16string& text, double* cm);

class TFormObjectComic : public TForm {
public:
    explicit TFormObjectComic(TComponent* owner);
    ~TFormObjectComic() override;

    void GetStyle(const CDidudVector* object);
    // Stops at the first frame length that is not a length; the fields before it are written.
    void SetStyle(TDidudVectorProp& prop) const;
    void ApplyTemplate(int index);
    void UpdateControl();

    TLabel* LabelName = nullptr;
    TEdit* EditName = nullptr;
    TLabel* LabelTemplate = nullptr;
    TComboBox* ComboBoxTemplate = nullptr;
    TLabel* LabelInner = nullptr;
    TLabel* LabelInnerWidth = nullptr;
    TEdit* EditInnerWidth = nullptr;
    TLabel* LabelInnerHeight = nullptr;
    TEdit* EditInnerHeight = nullptr;
    TLabel* LabelOuter = nullptr;
    TLabel* LabelOuterWidth = nullptr;
    TEdit* EditOuterWidth = nullptr;
    TLabel* LabelOuterHeight = nullptr;
    TEdit* EditOuterHeight = nullptr;
    TLabel* LabelBleed = nullptr;
    TEdit* EditCut = nullptr;
    TUpDown* UpDownCut = nullptr;
    TCheckBox* CheckBoxOpen = nullptr;
    TLabel* LabelOpenOffset = nullptr;
    TEdit* EditOpen = nullptr;
    TUpDown* UpDownOpen = nullptr;
    TLabel* LabelOpenMm = nullptr;
    TStatusBar* StatusBar = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

    // The caller's copy of the style from before the dialog.
    TDidudVectorProp spare;
};

extern TFormObjectComic* FormObjectComic;

}  // namespace vuvo
