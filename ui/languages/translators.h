// The translators: each overwrites the designed Japanese texts of one form, once per run, with their English
// or simplified Chinese versions (TranslateNavi also writes Japanese hints the navigator's design lacks).
// They write through a TranslationTarget: by default the application's forms, found by their names, where a
// form not built yet is passed over whole; tests put a recording target in its place.
// Like the message tables, they run on the user-interface thread only.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "toolkit/translate.h"

namespace vuvo {

struct TranslatorTable;
class TComponent;

class TranslationTarget {
public:
    virtual ~TranslationTarget() = default;
    // Whether the form exists; a translator writes nothing into a missing form.
    virtual bool HasForm(std::u16string_view form) = 0;
    virtual void Write(std::u16string_view form, std::u16string_view component, TextProperty property,
                       std::span<const std::u16string> texts) = 0;
};

// Whether a component of an application form takes that text from a translator: the kinds the toolkit
// writes (menu items included).
bool HasTranslatedText(const TComponent& component, TextProperty property);

// Null restores the default target. The caller keeps the target alive while it is set.
void SetTranslationTarget(TranslationTarget* target);

// Writes the table's rows for the current language (SLocale): English for 1, Chinese for 2, the Japanese
// rows for 0; nothing for any other value.
void RunTranslator(const TranslatorTable& table);

// The main menu and every dialog, in their fixed order; run once, as the main window first shows,
// when the language is not Japanese (the caller tests the language).
void PimolaMenuTranslate();

// The main menu of MainForm, then the dialogs, in the order PimolaMenuTranslate runs them.
void TranslateMainMenu();
void TranslateBgColor();
void TranslateBrushDesign();
void TranslateBrushSizeList();
void TranslateCustomLayer();
void TranslateCanvasReso();
void TranslateCanvasSize();
void TranslateDither();
void TranslateEnv();
void TranslateExport();
void TranslateGridSet();
void TranslateHomo();
void TranslateKomaDiv();
void TranslateLayerHalftone();
void TranslateLayerProperty();
void TranslateMove();
void TranslateMoveItem();
void TranslateName();
void TranslateNew();
void TranslateNewProject();
void TranslateObject3D();
void TranslateObject3DProperty();
void TranslateObjectAdd();
void TranslateObjectAddPolygon();
void TranslateObjectComic();
void TranslateObjectImg();
void TranslateObjectProperty();
void TranslateObjectText();
void TranslatePageAdd();
void TranslatePaletteProp();
void TranslatePrintOut();
void TranslateProgress();
void TranslateProjectDelete();
void TranslateProjectExport();
void TranslateProjectInsert();
void TranslateProjectWeb();
void TranslatePSDOption();
void TranslateRasterizeOption();
void TranslateRot();
void TranslateSelectBorder();
void TranslateSelectExtend();
void TranslateSelectMode();
void TranslateShortcut();
void TranslateShortcutInput();
void TranslateTab();
void TranslateTextureName();
void TranslateTextureProperty();
void TranslateZoom();
void TranslateFilterARGB();
void TranslateFilterBalance();
void TranslateFilterChannel();
void TranslateFilterConcent();
void TranslateFilterGauss();
void TranslateFilterHSV();
void TranslateFilterLevel();
void TranslateFilterMosaic();
void TranslateFilterMotion();
void TranslateFilterNoise();
void TranslateFilterPoster();
void TranslateFilterRadial();
void TranslateFilterRyusen();
void TranslateFilterTonecurve();
void TranslateFilterUni();

// The ten tool windows' translators, each run once for its window before it first shows, in every language.
void TranslateColor();
void TranslatePalette();
void TranslateTool();
void TranslateNavi();
void TranslateControl();
void TranslateBrush();
void TranslateBrushControl();
void TranslateLayer();
void TranslateObject();
void TranslateProject();

}  // namespace vuvo
