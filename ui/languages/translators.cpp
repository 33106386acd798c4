/*
 * Puts the interface texts of the current language onto the application's forms by walking tables
 * of rows. A translator function finds its table by name, RunTranslator checks that the form
 * exists and the language is known, and WriteRow hands the texts of a row to the current target.
 * That target is shared state: normally it writes to the live forms, and SetTranslationTarget can
 * put another in its place. A form has to exist before its translator runs, otherwise the run does
 * nothing.
 */
#include "ui/languages/translators.h"

#include <vector>

#include "engine/text/engine_strings.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "ui/languages/language.h"
#include "ui/languages/translator_rows.h"

namespace vuvo {
namespace {

// The application's forms, found by their names.
class FormTranslationTarget : public TranslationTarget {
public:
    // Asked once per table by RunTranslator, so a form that has not been created costs one lookup
    // instead of one per row.
    bool HasForm(std::u16string_view form) override { return Find(form) != nullptr; }
    // Looks the form up again on each write instead of keeping a pointer from HasForm, so nothing
    // here can outlive a form that is destroyed.
    void Write(std::u16string_view form, std::u16string_view component, TextProperty property,
               std::span<const std::u16string> texts) override {
        TForm* target = Find(form);
        // Write can be called without HasForm, so a missing form is accepted here too and the text
        // is dropped.
        if (!target) return;
        // The toolkit's applier writes every kind, menu items included.
        ApplyText(*target, UnicodeString(component), property, texts);
    }

private:
    static TForm* Find(std::u16string_view form) {
        // Without an application object there are no forms to find, so callers see the same null
        // as for an unknown name.
        if (!Application) return nullptr;
        // The search is by name among the components the application owns. The cast turns a
        // component of that name that is not a form into null, and a failed search stays null.
        return dynamic_cast<TForm*>(Application->FindComponent(UnicodeString(form)));
    }
};

TranslationTarget& DefaultTarget() {
    // Built on first use and kept until the program ends, so the pointer to it held by
    // CurrentTarget stays valid, whichever source file asks first.
    static FormTranslationTarget formTarget;
    return formTarget;
}

// Returns a reference to the pointer itself, so SetTranslationTarget can assign through it. The
// pointer is never null: it starts at the default target, and the setter swaps null for that
// target. RunTranslator relies on this and dereferences it unchecked.
TranslationTarget*& CurrentTarget() {
    static TranslationTarget* target = &DefaultTarget();
    return target;
}

// Any value other than Japanese or English ends at the Chinese texts, so the language must be
// checked beforehand, as RunTranslator does.
const TranslationTexts& TextsOfLanguage(const TranslationRow& row, int language) {
    return language == kLanguageJapanese ? row.japanese
           : language == kLanguageEnglish ? row.english
                                          : row.chinese;
}

// The values live only until this function returns, so a target that records what it is given must
// copy the strings during Write.
void WriteRow(TranslationTarget& target, const TranslatorTable& table, const TranslationRow& row, int language) {
    const TranslationTexts& texts = TextsOfLanguage(row, language);
    const int count = texts.Count();
    // A row without texts for this language writes nothing, and the component keeps the text it
    // has at that moment, including one written by an earlier run in another language.
    if (count == 0) return;
    std::vector<std::u16string> values;
    // The flagged text is fetched when the row is written, and as a single value. The row still
    // needs its texts in the table: with none for the language, the count is zero and AAStr is
    // never reached.
    if (row.flags & kRowFromAAStr) {
        values.push_back(AAStr());
    } else {
        // The count stops at the first empty place, so the items "A", empty, "C" give a count of 1
        // and only "A" is passed on. A list must therefore be filled from the front.
        for (int i = 0; i < count; ++i) values.emplace_back(texts.items[i]);
    }
    target.Write(table.form, row.component, row.property, values);
}

// An unknown name is passed over silently, so a misspelt name in a function below shows only as a
// form that stays untranslated.
void RunTranslatorByName(std::string_view name) {
    if (const TranslatorTable* table = FindTranslatorTable(name)) RunTranslator(*table);
}

}  // namespace

// Depends on the component and the property alone; no row table, language or current target is
// consulted here.
bool HasTranslatedText(const TComponent& component, TextProperty property) {
    return HasTextProperty(component, property);
}

// Passing null brings back the target that writes to the live forms. The pointer is kept but not
// owned, so the caller must keep its target alive while it is set and reset it before destroying
// it.
void SetTranslationTarget(TranslationTarget* target) { CurrentTarget() = target ? target : &DefaultTarget(); }

// Target and language are read once, before the loop, so the whole table goes to one target in one
// language. Rows are written in table order, except for the Chinese swap below.
void RunTranslator(const TranslatorTable& table) {
    TranslationTarget& target = *CurrentTarget();
    if (!target.HasForm(table.form)) return;
    const int language = SLocale();
    // The range test needs the language constants to be consecutive, with Japanese lowest and
    // Chinese highest. A value outside it leaves the form untouched instead of falling through to
    // the Chinese texts.
    if (language < kLanguageJapanese || language > kLanguageChinese) return;
    const auto rows = table.rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        // With rows A, B, C and the flag on A, a Chinese run writes B, A, C and the other
        // languages write A, B, C. The bound check keeps a flag on the last row from reading past
        // the end; such a row is written in its place.
        if (language == kLanguageChinese && (rows[i].flags & kRowAfterNextInChinese) && i + 1 < rows.size()) {
            WriteRow(target, table, rows[i + 1], language);
            WriteRow(target, table, rows[i], language);
            // Together with the loop's own step this moves on by two, since the next row is
            // already written. A flag on that next row is therefore not looked at in a Chinese
            // run.
            ++i;
            continue;
        }
        WriteRow(target, table, rows[i], language);
    }
}

// Runs indices 0 to 62, so position in kTranslatorTables decides what is included: a dialog's
// table placed after them would be left out. Forms that do not exist at this moment are skipped
// and need their own translator run once they are created.
void PimolaMenuTranslate() {
    for (int i = 0; i < kMenuTranslatorCount; ++i) RunTranslator(kTranslatorTables[i]);
}

// The string here and in the functions below must match the name field of the table, not the
// form's name; the compiler cannot check that.
void TranslateMainMenu() { RunTranslatorByName("TranslateMainMenu"); }
void TranslateBgColor() { RunTranslatorByName("TranslateBgColor"); }
void TranslateBrushDesign() { RunTranslatorByName("TranslateBrushDesign"); }
void TranslateBrushSizeList() { RunTranslatorByName("TranslateBrushSizeList"); }
void TranslateCustomLayer() { RunTranslatorByName("TranslateCustomLayer"); }
void TranslateCanvasReso() { RunTranslatorByName("TranslateCanvasReso"); }
void TranslateCanvasSize() { RunTranslatorByName("TranslateCanvasSize"); }
void TranslateDither() { RunTranslatorByName("TranslateDither"); }
void TranslateEnv() { RunTranslatorByName("TranslateEnv"); }
void TranslateExport() { RunTranslatorByName("TranslateExport"); }
void TranslateGridSet() { RunTranslatorByName("TranslateGridSet"); }
void TranslateHomo() { RunTranslatorByName("TranslateHomo"); }
void TranslateKomaDiv() { RunTranslatorByName("TranslateKomaDiv"); }
void TranslateLayerHalftone() { RunTranslatorByName("TranslateLayerHalftone"); }
void TranslateLayerProperty() { RunTranslatorByName("TranslateLayerProperty"); }
void TranslateMove() { RunTranslatorByName("TranslateMove"); }
void TranslateMoveItem() { RunTranslatorByName("TranslateMoveItem"); }
void TranslateName() { RunTranslatorByName("TranslateName"); }
void TranslateNew() { RunTranslatorByName("TranslateNew"); }
void TranslateNewProject() { RunTranslatorByName("TranslateNewProject"); }
void TranslateObject3D() { RunTranslatorByName("TranslateObject3D"); }
void TranslateObject3DProperty() { RunTranslatorByName("TranslateObject3DProperty"); }
void TranslateObjectAdd() { RunTranslatorByName("TranslateObjectAdd"); }
void TranslateObjectAddPolygon() { RunTranslatorByName("TranslateObjectAddPolygon"); }
void TranslateObjectComic() { RunTranslatorByName("TranslateObjectComic"); }
void TranslateObjectImg() { RunTranslatorByName("TranslateObjectImg"); }
void TranslateObjectProperty() { RunTranslatorByName("TranslateObjectProperty"); }
void TranslateObjectText() { RunTranslatorByName("TranslateObjectText"); }
void TranslatePageAdd() { RunTranslatorByName("TranslatePageAdd"); }
void TranslatePaletteProp() { RunTranslatorByName("TranslatePaletteProp"); }
void TranslatePrintOut() { RunTranslatorByName("TranslatePrintOut"); }
void TranslateProgress() { RunTranslatorByName("TranslateProgress"); }
void TranslateProjectDelete() { RunTranslatorByName("TranslateProjectDelete"); }
void TranslateProjectExport() { RunTranslatorByName("TranslateProjectExport"); }
void TranslateProjectInsert() { RunTranslatorByName("TranslateProjectInsert"); }
void TranslateProjectWeb() { RunTranslatorByName("TranslateProjectWeb"); }
void TranslatePSDOption() { RunTranslatorByName("TranslatePSDOption"); }
void TranslateRasterizeOption() { RunTranslatorByName("TranslateRasterizeOption"); }
void TranslateRot() { RunTranslatorByName("TranslateRot"); }
void TranslateSelectBorder() { RunTranslatorByName("TranslateSelectBorder"); }
void TranslateSelectExtend() { RunTranslatorByName("TranslateSelectExtend"); }
void TranslateSelectMode() { RunTranslatorByName("TranslateSelectMode"); }
void TranslateShortcut() { RunTranslatorByName("TranslateShortcut"); }
void TranslateShortcutInput() { RunTranslatorByName("TranslateShortcutInput"); }
void TranslateTab() { RunTranslatorByName("TranslateTab"); }
void TranslateTextureName() { RunTranslatorByName("TranslateTextureName"); }
void TranslateTextureProperty() { RunTranslatorByName("TranslateTextureProperty"); }
void TranslateZoom() { RunTranslatorByName("TranslateZoom"); }
void TranslateFilterARGB() { RunTranslatorByName("TranslateFilterARGB"); }
void TranslateFilterBalance() { RunTranslatorByName("TranslateFilterBalance"); }
void TranslateFilterChannel() { RunTranslatorByName("TranslateFilterChannel"); }
void TranslateFilterConcent() { RunTranslatorByName("TranslateFilterConcent"); }
void TranslateFilterGauss() { RunTranslatorByName("TranslateFilterGauss"); }
void TranslateFilterHSV() { RunTranslatorByName("TranslateFilterHSV"); }
void TranslateFilterLevel() { RunTranslatorByName("TranslateFilterLevel"); }
void TranslateFilterMosaic() { RunTranslatorByName("TranslateFilterMosaic"); }
void TranslateFilterMotion() { RunTranslatorByName("TranslateFilterMotion"); }
void TranslateFilterNoise() { RunTranslatorByName("TranslateFilterNoise"); }
void TranslateFilterPoster() { RunTranslatorByName("TranslateFilterPoster"); }
void TranslateFilterRadial() { RunTranslatorByName("TranslateFilterRadial"); }
void TranslateFilterRyusen() { RunTranslatorByName("TranslateFilterRyusen"); }
void TranslateFilterTonecurve() { RunTranslatorByName("TranslateFilterTonecurve"); }
void TranslateFilterUni() { RunTranslatorByName("TranslateFilterUni"); }
// From here on come the ten tool windows, whose tables lie at indices 63 to 72.
// PimolaMenuTranslate does not reach them, so a change of language has to call these functions as
// well.
void TranslateColor() { RunTranslatorByName("TranslateColor"); }
void TranslatePalette() { RunTranslatorByName("TranslatePalette"); }
void TranslateTool() { RunTranslatorByName("TranslateTool"); }
void TranslateNavi() { RunTranslatorByName("TranslateNavi"); }
void TranslateControl() { RunTranslatorByName("TranslateControl"); }
void TranslateBrush() { RunTranslatorByName("TranslateBrush"); }
void TranslateBrushControl() { RunTranslatorByName("TranslateBrushControl"); }
void TranslateLayer() { RunTranslatorByName("TranslateLayer"); }
void TranslateObject() { RunTranslatorByName("TranslateObject"); }
void TranslateProject() { RunTranslatorByName("TranslateProject"); }

}  // namespace vuvo
