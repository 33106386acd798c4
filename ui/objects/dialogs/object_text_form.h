// TFormObjectText: the text of a text object and its style (font, size and unit, the four font styles,
// vertical writing, margins, alignment, colours, edge and rotation), with a live preview written into the
// object under edit: the layer's current object, which the caller keeps a copy of to restore. One dialog
// serves adding a text, editing one and restyling several at once (the memo hidden).
#pragma once

#include <array>
#include <cstdint>
#include <vector>
#include <string>

#include "core/image/image32.h"
#include "toolkit/form.h"
#include "ui/main/window_table.h"
#include "vector/object/vector_object.h"

namespace vuvo {

class CConfigFile;
class CFontList;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TMemo;
class TMenuItem;
class TPaintBox;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TStatusBar;
class TTimer;
class TUpDown;

inline constexpr int kObjectTextRecentItems = 10;
inline constexpr int kObjectTextSwatchSize = 24;
inline constexpr uint32_t kObjectTextFrameColour = 0xFFFF0000u;

// A swatch: the colour inside two one-pixel frames of opaque red.
void DrawObjectTextSwatch(CImage32& swatch, TBpp32 colour);

class TFormObjectText : public TForm, public ISettingsWriter {
public:
    explicit TFormObjectText(TComponent* owner);
    ~TFormObjectText() override;

    // ISettingsWriter: the "ObjectTextWindow" section.
    void SaveSettings() override { SaveConfig(); }
    void SaveConfig();
    // Reads the section only when it holds "ClientWidth".
    void LoadConfig(const CConfigFile& config);
    void SaveConfig(CConfigFile& config) const;

    // Fills the font list on the first call only.
    void UpdateFontList();
    // Fills the controls from the object; a font that is not listed keeps the font choice.
    void GetStyle(const CDidudVector* object);
    // Writes the settings into the object. With replace the memo's lines become its text and the first one
    // its name, and an empty memo changes nothing at all; without it text and name stay. A size or margin
    // that is not a number keeps that field and those after it among the three.
    void SetStyle(CDidudVector* object, bool replace) const;
    void UpdateColumnCheck();
    // Some recent font of the main window is set.
    static bool EnabledRecentFont();
    // The size check: the warning for characters above the renderer's limit.
    void UpdateMemoStyle();
    // Writes the settings into the previewed object and redraws.
    void UpdateChild();
    void TimerTimer();
    void SelectRecentFont(int index);
    void AfterFontSelect();
    void UpdateView();
    // The recent-font menu filled as the speed button opens it.
    void PrepareRecentMenu();
    // The memo's lines as the dialog reads them.
    std::vector<std::u16string> MemoLines() const;

    TMemo* Memo = nullptr;
    TLabel* LabelFont = nullptr;
    TComboBox* ComboBoxFont = nullptr;
    TUpDown* UpDownFont = nullptr;
    TSpeedButton* SpeedButton = nullptr;
    TLabel* LabelSize = nullptr;
    TComboBox* ComboBoxSize = nullptr;
    TUpDown* UpDownSize = nullptr;
    TLabel* LabelUnit = nullptr;
    TComboBox* ComboBoxUnit = nullptr;
    TCheckBox* CheckBoxBold = nullptr;
    TCheckBox* CheckBoxItalic = nullptr;
    TCheckBox* CheckBoxUnder = nullptr;
    TCheckBox* CheckBoxStrike = nullptr;
    TCheckBox* CheckBoxColumn = nullptr;
    TCheckBox* CheckBoxAA = nullptr;
    TLabel* LabelCharMargin = nullptr;
    TComboBox* ComboBoxCharMargin = nullptr;
    TUpDown* UpDownCM = nullptr;
    TLabel* LabelLineMargin = nullptr;
    TComboBox* ComboBoxLineMargin = nullptr;
    TUpDown* UpDownLM = nullptr;
    TLabel* LabelAlign = nullptr;
    TComboBox* ComboBoxAlign = nullptr;
    TLabel* LabelColor = nullptr;
    TPaintBox* PaintBoxColor = nullptr;
    TCheckBox* CheckBoxEdge = nullptr;
    TPanel* PanelEdge = nullptr;
    TLabel* LabelEdgeColor = nullptr;
    TPaintBox* PaintBoxEdge = nullptr;
    TLabel* LabelEdgeWidth = nullptr;
    TEdit* EditEdge = nullptr;
    TUpDown* UpDownEdge = nullptr;
    TLabel* LabelRot = nullptr;
    TEdit* EditRot = nullptr;
    TUpDown* UpDownRot = nullptr;
    TLabel* LabelDeg = nullptr;
    TCheckBox* CheckBoxPreview = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
    TStatusBar* StatusBar = nullptr;
    TTimer* Timer = nullptr;
    TPopupMenu* PopupMenu = nullptr;
    std::array<TMenuItem*, kObjectTextRecentItems> RecentFontItems{};

    int lastFontIndex = 0;
    TBpp32 textColor{0xFF000000u};
    TBpp32 edgeColor{0xFFFFFFFFu};
    // The caller's copy of the object under edit from before the dialog.
    CDidudVector spare;
    // Tests set the fonts; null reads the main window's list.
    const CFontList* fontsForTesting = nullptr;

    const CImage32& ColorSwatch() const { return colorImage_; }
    const CImage32& EdgeSwatch() const { return edgeImage_; }
    bool ChangePending() const { return changePending_; }

private:
    const CFontList* Fonts() const;
    void OnChange();
    void RenewChangeTime();
    void StepValue(TComboBox* combo, bool size, bool up);
    void ChooseColour(bool edge);

    CImage32 colorImage_;
    CImage32 edgeImage_;
    bool fontListPending_ = true;
    bool loading_ = false;
    bool changePending_ = false;
    uint32_t changeTime_ = 0;
};

extern TFormObjectText* FormObjectText;

}  // namespace vuvo
