/*
 * Holds the form translators to a hand-written list of names, forms and row counts, and to the
 * writes they really make. The list and kTranslatorTables are walked by one index, so an entry's
 * place in both must agree. The usual path is SetSLocale first, then a RecordingTarget, then one
 * or more translators, after which the target's writes are compared with the table rows or with
 * literal texts. The last test goes another way: it builds real dialogs, lets four translators
 * write into them and reads the texts back.
 */
#include "ui/languages/translators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/engine_strings.h"
#include "tests/ui/languages/language_fixture.h"
#include "tests/ui/languages/recording_target.h"
#include "ui/languages/language.h"
#include "ui/languages/translator_rows.h"
#include "toolkit/checkbox.h"
#include "toolkit/groupbox.h"
#include "toolkit/statusbar.h"
#include "toolkit/application.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/main/window_table.h"

namespace vuvo {
namespace {

// One expected translator. The name serves the lookup and the failure messages, the function
// pointer lets a loop call the translator directly, and the form is the name its writes must
// carry. The row count is typed by hand on purpose: a row added to or dropped from a table fails
// until the number here is changed as well.
struct TranslatorCase {
    const char* name;
    void (*function)();
    std::u16string form;
    int rows;
};

// The main menu and the dialogs in PimolaMenuTranslate's order, then the ten tool windows.
const std::vector<TranslatorCase>& TranslatorCases() {
    // Built on the first call and kept until the program ends, so the references the tests take
    // into it stay valid. The order is part of the expectation: the entry at index i is compared
    // with kTranslatorTables[i], and the first kMenuTranslatorCount entries with what
    // PimolaMenuTranslate runs. A new dialog therefore goes before TranslateColor, where the tool
    // windows begin.
    static const std::vector<TranslatorCase> cases = {
        {"TranslateMainMenu", TranslateMainMenu, u"MainForm", 184},
        {"TranslateBgColor", TranslateBgColor, u"FormBgColor", 3},
        {"TranslateBrushDesign", TranslateBrushDesign, u"FormBrushDesign", 13},
        {"TranslateBrushSizeList", TranslateBrushSizeList, u"FormBrushSizeList", 2},
        {"TranslateCustomLayer", TranslateCustomLayer, u"FormCustomLayer", 4},
        {"TranslateCanvasReso", TranslateCanvasReso, u"FormCanvasReso", 5},
        {"TranslateCanvasSize", TranslateCanvasSize, u"FormCanvasSize", 5},
        {"TranslateDither", TranslateDither, u"FormDither", 5},
        {"TranslateEnv", TranslateEnv, u"FormEnv", 37},
        {"TranslateExport", TranslateExport, u"FormExport", 4},
        {"TranslateGridSet", TranslateGridSet, u"FormGridSet", 9},
        {"TranslateHomo", TranslateHomo, u"FormHomo", 3},
        {"TranslateKomaDiv", TranslateKomaDiv, u"FormKomaDiv", 10},
        {"TranslateLayerHalftone", TranslateLayerHalftone, u"FormLayerHalftone", 5},
        {"TranslateLayerProperty", TranslateLayerProperty, u"FormLayerProperty", 13},
        {"TranslateMove", TranslateMove, u"FormMove", 2},
        {"TranslateMoveItem", TranslateMoveItem, u"FormMoveItem", 3},
        {"TranslateName", TranslateName, u"FormName", 2},
        {"TranslateNew", TranslateNew, u"FormNew", 16},
        {"TranslateNewProject", TranslateNewProject, u"FormNewProject", 11},
        {"TranslateObject3D", TranslateObject3D, u"FormObject3D", 47},
        {"TranslateObject3DProperty", TranslateObject3DProperty, u"FormObject3DProperty", 5},
        {"TranslateObjectAdd", TranslateObjectAdd, u"FormObjectAdd", 8},
        {"TranslateObjectAddPolygon", TranslateObjectAddPolygon, u"FormObjectAddPolygon", 6},
        {"TranslateObjectComic", TranslateObjectComic, u"FormObjectComic", 13},
        {"TranslateObjectImg", TranslateObjectImg, u"FormObjectImg", 7},
        {"TranslateObjectProperty", TranslateObjectProperty, u"FormObjectProperty", 10},
        {"TranslateObjectText", TranslateObjectText, u"FormObjectText", 20},
        {"TranslatePageAdd", TranslatePageAdd, u"FormPageAdd", 15},
        {"TranslatePaletteProp", TranslatePaletteProp, u"FormPaletteProp", 3},
        {"TranslatePrintOut", TranslatePrintOut, u"FormPrintOut", 12},
        {"TranslateProgress", TranslateProgress, u"FormProgress", 2},
        {"TranslateProjectDelete", TranslateProjectDelete, u"FormProjectDelete", 3},
        {"TranslateProjectExport", TranslateProjectExport, u"FormProjectExport", 10},
        {"TranslateProjectInsert", TranslateProjectInsert, u"FormProjectInsert", 3},
        {"TranslateProjectWeb", TranslateProjectWeb, u"FormProjectWeb", 15},
        {"TranslatePSDOption", TranslatePSDOption, u"FormPSDOption", 10},
        {"TranslateRasterizeOption", TranslateRasterizeOption, u"FormRasterizeOption", 9},
        {"TranslateRot", TranslateRot, u"FormRot", 6},
        {"TranslateSelectBorder", TranslateSelectBorder, u"FormSelectBorder", 2},
        {"TranslateSelectExtend", TranslateSelectExtend, u"FormSelectExtend", 2},
        {"TranslateSelectMode", TranslateSelectMode, u"FormSelectMode", 8},
        {"TranslateShortcut", TranslateShortcut, u"FormShortcut", 5},
        {"TranslateShortcutInput", TranslateShortcutInput, u"FormShortcutInput", 4},
        {"TranslateTab", TranslateTab, u"FormTab", 15},
        {"TranslateTextureName", TranslateTextureName, u"FormTextureName", 2},
        {"TranslateTextureProperty", TranslateTextureProperty, u"FormTextureProperty", 12},
        {"TranslateZoom", TranslateZoom, u"FormZoom", 3},
        {"TranslateFilterARGB", TranslateFilterARGB, u"FormFilterARGB", 3},
        {"TranslateFilterBalance", TranslateFilterBalance, u"FormFilterBalance", 10},
        {"TranslateFilterChannel", TranslateFilterChannel, u"FormFilterChannel", 5},
        {"TranslateFilterConcent", TranslateFilterConcent, u"FormFilterConcent", 15},
        {"TranslateFilterGauss", TranslateFilterGauss, u"FormFilterGauss", 4},
        {"TranslateFilterHSV", TranslateFilterHSV, u"FormFilterHSV", 5},
        {"TranslateFilterLevel", TranslateFilterLevel, u"FormFilterLevel", 5},
        {"TranslateFilterMosaic", TranslateFilterMosaic, u"FormFilterMosaic", 7},
        {"TranslateFilterMotion", TranslateFilterMotion, u"FormFilterMotion", 5},
        {"TranslateFilterNoise", TranslateFilterNoise, u"FormFilterNoise", 4},
        {"TranslateFilterPoster", TranslateFilterPoster, u"FormFilterPoster", 4},
        {"TranslateFilterRadial", TranslateFilterRadial, u"FormFilterRadial", 3},
        {"TranslateFilterRyusen", TranslateFilterRyusen, u"FormFilterRyusen", 16},
        {"TranslateFilterTonecurve", TranslateFilterTonecurve, u"FormFilterTonecurve", 3},
        {"TranslateFilterUni", TranslateFilterUni, u"FormFilterUni", 17},
        {"TranslateColor", TranslateColor, u"FormColor", 1},
        {"TranslatePalette", TranslatePalette, u"FormPalette", 1},
        {"TranslateTool", TranslateTool, u"FormToolbar", 1},
        {"TranslateNavi", TranslateNavi, u"FormNavi", 8},
        {"TranslateControl", TranslateControl, u"FormControl", 52},
        {"TranslateBrush", TranslateBrush, u"FormBrush", 33},
        {"TranslateBrushControl", TranslateBrushControl, u"FormBrushControl", 1},
        {"TranslateLayer", TranslateLayer, u"FormLayer", 54},
        {"TranslateObject", TranslateObject, u"FormObject", 32},
        {"TranslateProject", TranslateProject, u"FormProject", 31},
    };
    return cases;
}

// Copies the first Count() texts into owned strings, so that a table row can be compared with a
// recorded write by a plain vector comparison, which checks the number of texts, their order and
// their content at once.
std::vector<std::u16string> TextsOf(const TranslationTexts& texts) {
    std::vector<std::u16string> out;
    for (int i = 0; i < texts.Count(); ++i) out.emplace_back(texts.items[i]);
    return out;
}

// Narrows each UTF-16 unit to one char, which is exact for the ASCII form and component names
// passed here. It feeds failure messages and no comparison; a text outside ASCII would lose its
// upper bits.
std::string Utf8(const std::u16string& s) { return std::string(s.begin(), s.end()); }

using TranslatorsTest = LanguageTest;

// Compares the tables themselves, without running a translator, so a failure here points at the
// data and not at the code that writes it.
TEST_F(TranslatorsTest, TablesHoldEveryRowOfEveryTranslator) {
    // An ASSERT, because the loop below indexes the list up to kTranslatorCount and would run past
    // the end of a shorter one.
    ASSERT_EQ(TranslatorCases().size(), static_cast<size_t>(kTranslatorCount));
    int total = 0;
    for (int i = 0; i < kTranslatorCount; ++i) {
        const TranslatorCase& c = TranslatorCases()[i];
        const TranslatorTable& table = kTranslatorTables[i];
        EXPECT_STREQ(table.name, c.name);
        EXPECT_EQ(table.form, c.form) << c.name;
        EXPECT_EQ(static_cast<int>(table.rows.size()), c.rows) << c.name;
        // Compares addresses, not contents: the lookup must return this very array element. Two
        // tables under one name would fail here, since a lookup can give back just one of them.
        EXPECT_EQ(FindTranslatorTable(c.name), &table) << c.name;
        total += static_cast<int>(table.rows.size());
        for (const TranslationRow& row : table.rows) {
            // The value -1 marks the properties that hold a list, where the number of texts is
            // open; any other property takes exactly one. FormLayerProperty's ComboBoxAA, for
            // example, has three items in a single row and must not be held to one text.
            const int count = row.property == TextProperty::Items || row.property == TextProperty::Columns ? -1 : 1;
            for (const TranslationTexts* texts : {&row.english, &row.chinese}) {
                EXPECT_GT(texts->Count(), 0) << c.name << " " << Utf8(std::u16string(row.component));
                if (count == 1) {
                    EXPECT_EQ(texts->Count(), 1) << c.name;
                }
            }
            // Applies to lists as well: a combo box with three English items needs three Chinese
            // ones, or its number of choices would depend on the language.
            EXPECT_EQ(row.english.Count(), row.chinese.Count()) << c.name;
        }
    }
    // The sum of the 73 row counts in the list: 699 for the main menu and the dialogs, 214 for the
    // tool windows. Change it together with the count of the translator that gained or lost a row.
    EXPECT_EQ(total, 913);
    EXPECT_EQ(FindTranslatorTable("TranslateNothing"), nullptr);
}

// Each translator, called by its own name, writes its form's rows top to bottom: the English texts in English,
// the Chinese texts in Chinese, where the main menu writes FileTabletMouseItem before FileTabletHighItem.
TEST_F(TranslatorsTest, EachTranslatorWritesItsRowsInOrder) {
    for (int language : {kLanguageEnglish, kLanguageChinese}) {
        SetSLocale(language);
        for (int i = 0; i < kTranslatorCount; ++i) {
            const TranslatorCase& c = TranslatorCases()[i];
            // Pointers to the rows rather than copies, so two of them can change places below
            // without touching the shared table.
            std::vector<const TranslationRow*> expected;
            for (const TranslationRow& row : kTranslatorTables[i].rows) expected.push_back(&row);
            // The one case where the order of writing differs from the order of the table.
            // Expecting plain table order here would fail on two neighbouring writes of the
            // Chinese main menu.
            if (language == kLanguageChinese && c.form == u"MainForm") {
                auto high = std::find_if(expected.begin(), expected.end(),
                                         [](auto* r) { return r->component == u"FileTabletHighItem"; });
                ASSERT_NE(high + 1, expected.end());
                // The exchange below is right only if the mouse item directly follows the high
                // item in the table, so that is made certain first. Should the rows ever be moved
                // apart, this stops the test instead of letting it swap the wrong pair.
                ASSERT_EQ((*(high + 1))->component, u"FileTabletMouseItem");
                std::iter_swap(high, high + 1);
            }
            // A fresh target for each translator, so writes holds what this one call wrote and
            // index k is its k-th write.
            RecordingTarget target;
            c.function();
            // Must stop the test on a mismatch, since the loop reads writes[k] for every expected
            // row. It also catches a row written twice or left out.
            ASSERT_EQ(target.writes.size(), expected.size()) << c.name << " language " << language;
            for (size_t k = 0; k < expected.size(); ++k) {
                const RecordedWrite& w = target.writes[k];
                const TranslationRow& row = *expected[k];
                EXPECT_EQ(w.form, c.form) << c.name;
                EXPECT_EQ(w.component, row.component) << c.name << " write " << k;
                EXPECT_EQ(w.property, row.property) << c.name << " write " << k;
                // The whole list of texts is compared, so a combo box with the right items in the
                // wrong order fails too.
                EXPECT_EQ(w.texts, TextsOf(language == kLanguageEnglish ? row.english : row.chinese))
                    << c.name << " " << Utf8(w.component);
            }
        }
    }
}

// The anti-aliasing labels come from AAStr, which gives exactly the texts their rows hold.
TEST_F(TranslatorsTest, AntiAliasingRowsTakeAAStr) {
    // Counts the flagged rows while checking them. Without the total at the end, tables that had
    // lost the flag altogether would pass, because the loop would skip everything.
    int rows = 0;
    for (const TranslatorTable& table : kTranslatorTables) {
        for (const TranslationRow& row : table.rows) {
            if (!(row.flags & kRowFromAAStr)) continue;
            ++rows;
            // AAStr answers for the current language, so the language has to be set before each of
            // the two calls.
            SetSLocale(kLanguageEnglish);
            EXPECT_EQ(TextsOf(row.english), std::vector<std::u16string>{AAStr()}) << table.name;
            SetSLocale(kLanguageChinese);
            EXPECT_EQ(TextsOf(row.chinese), std::vector<std::u16string>{AAStr()}) << table.name;
        }
    }
    EXPECT_EQ(rows, 12);
}

// In Japanese only the navigator writes, its seven hints and not its caption; other language values write
// nothing at all.
TEST_F(TranslatorsTest, JapaneseWritesOnlyTheNavigatorHints) {
    // Whichever of these values equals kLanguageJapanese goes on to the hint checks; the others
    // must leave the target empty and end their turn at the continue.
    for (int language : {0, 3, -1}) {
        SetSLocale(language);
        RecordingTarget target;
        for (const TranslatorCase& c : TranslatorCases()) c.function();
        if (language != kLanguageJapanese) {
            EXPECT_TRUE(target.writes.empty()) << language;
            continue;
        }
        // Every translator has run into this one target, so the count also shows that the other 72
        // stayed silent. The navigator has eight rows in the list, so one of them is held back in
        // Japanese.
        ASSERT_EQ(target.writes.size(), 7u);
        const std::u16string hints[] = {u"表示の拡大", u"表示の縮小", u"100%表示", u"左回転",
                                        u"右回転",     u"左右反転",   u"回転・反転の終了"};
        for (size_t k = 0; k < 7; ++k) {
            EXPECT_EQ(target.writes[k].form, u"FormNavi");
            EXPECT_EQ(target.writes[k].property, TextProperty::Hint);
            EXPECT_EQ(target.writes[k].texts, std::vector<std::u16string>{hints[k]});
        }
        // The first and the last component tie the hints to their buttons. The texts alone would
        // not show that they had reached the right ones.
        EXPECT_EQ(target.writes[0].component, u"ToolButtonZoomIn");
        EXPECT_EQ(target.writes[6].component, u"ToolButtonDefault");
    }
}

// PimolaMenuTranslate runs the main menu and the 62 dialogs in their order and no tool window.
TEST_F(TranslatorsTest, PimolaMenuTranslateRunsTheMenuAndDialogsInOrder) {
    SetSLocale(kLanguageChinese);
    RecordingTarget target;
    PimolaMenuTranslate();
    std::vector<std::u16string> forms;
    for (const RecordedWrite& w : target.writes) {
        // Folds a run of writes to one form into a single entry, so the main menu's 184 writes
        // leave one MainForm. A translator whose writes were split by another form would appear
        // twice and fail the comparison.
        if (forms.empty() || forms.back() != w.form) forms.push_back(w.form);
    }
    std::vector<std::u16string> expected;
    for (int i = 0; i < kMenuTranslatorCount; ++i) expected.push_back(TranslatorCases()[i].form);
    EXPECT_EQ(forms, expected);
    int rows = 0;
    for (int i = 0; i < kMenuTranslatorCount; ++i) rows += TranslatorCases()[i].rows;
    // The folding above hides a translator that runs twice in a row; the number of writes does
    // not. For the menu and its dialogs it comes to 699.
    EXPECT_EQ(static_cast<int>(target.writes.size()), rows);
}

// Translators look their form up when they are called, and a tool window or dialog may not exist
// at that moment. Such a call must write nothing and must not disturb the translators that follow.
TEST_F(TranslatorsTest, AFormNotBuiltIsPassedOver) {
    SetSLocale(kLanguageEnglish);
    RecordingTarget target;
    // Makes the target answer for these two forms as if they had not been built.
    target.missing = {u"FormNavi", u"FormEnv"};
    TranslateNavi();
    TranslateEnv();
    EXPECT_TRUE(target.writes.empty());
    // Shows that the empty list above comes from the missing forms: the same target does record a
    // write for a form that is there.
    TranslateColor();
    ASSERT_EQ(target.writes.size(), 1u);
    EXPECT_EQ(target.writes[0].texts, std::vector<std::u16string>{u"Color"});
}

// Writes the Parts single out, found by form and component.
TEST_F(TranslatorsTest, SingledOutWritesCarryTheirExactTexts) {
    // The language stands as a plain number: the entries with 1 expect the English row and those
    // with 2 the Chinese one. The texts are a vector because items and columns carry several.
    struct Case {
        int language;
        std::u16string form;
        std::u16string component;
        std::vector<std::u16string> texts;
    };
    // Compared character for character, so accelerators, trailing spaces, spellings and the
    // English texts that stand in Chinese rows are expected just as they are. Tidying one of them
    // in the tables fails here.
    const Case cases[] = {
        {2, u"MainForm", u"EditPasteItem", {u"状态(&V)..."}},
        {2, u"MainForm", u"FileTabletInitItem", {u"初始化数位板(&I) "}},
        {2, u"MainForm", u"FileTabletMouseItem", {u"使用鼠标坐标(解决绘画位置偏移)(&M)"}},
        {1, u"MainForm", u"SnapShapeCmItem", {u"cm"}},
        {1, u"FormPalette", u"FormPalette", {u"Palatte"}},
        {2, u"FormProject", u"PageClearItem", {u"&Clear..."}},
        {2, u"FormBrushDesign", u"LabelStabi", {u"Correction (Each Brush)"}},
        {1, u"FormLayerProperty", u"ComboBoxAA", {u"Each", u"On", u"Off"}},
        {2, u"FormLayerProperty", u"ComboBoxAA", {u"分别设置", u"强制打开", u"强制关闭"}},
        {1, u"FormObjectAdd", u"ComboBoxPos", {u"Designation", u"View Center", u"Canvas Center"}},
        {1, u"FormFilterNoise", u"ComboBox", {u"RGB", u"Grayscale"}},
        {2, u"FormFilterRyusen", u"ComboBoxType", {u"默认设置", u"网屏线设置"}},
        {1, u"FormShortcut", u"ListView", {u"Action", u"Shortcut"}},
        {2, u"FormShortcut", u"ListView", {u"动作", u"快捷键"}},
        {2, u"FormSelectBorder", u"CheckBoxRound", {u"Round Corner"}},
        {2, u"FormSelectExtend", u"CheckBoxRound", {u"Round Corner"}},
        {2, u"FormEnv", u"TabSheetLayer", {u"图层"}},
        {1, u"FormEnv", u"GroupBoxLayer", {u"Layer Name Suggestion"}},
        {1, u"FormDither", u"StatusBar", {u"Apply to Gradient,Pattern"}},
        {2, u"FormControl", u"CheckBoxBrushAA", {u"消除锯齿"}},
    };
    for (const Case& c : cases) {
        SetSLocale(c.language);
        RecordingTarget target;
        for (const TranslatorCase& t : TranslatorCases()) t.function();
        // Takes the first write to this component. If a component were written for two properties,
        // the earlier row would be the one judged.
        auto it = std::find_if(target.writes.begin(), target.writes.end(), [&](const RecordedWrite& w) {
            return w.form == c.form && w.component == c.component;
        });
        ASSERT_NE(it, target.writes.end()) << Utf8(c.form) << " " << Utf8(c.component);
        EXPECT_EQ(it->texts, c.texts) << Utf8(c.form) << " " << Utf8(c.component);
    }
}

// Forms and components the translators leave alone.
TEST_F(TranslatorsTest, UntranslatedTextsAreNotWritten) {
    // A form and a component that must get no write in either language. Where both names are the
    // same, the entry means the form's own caption.
    struct Case {
        std::u16string form;
        std::u16string component;
    };
    const Case cases[] = {
        {u"MainForm", u"HelpItem"},          {u"MainForm", u"HelpLangItem"},
        {u"MainForm", u"MainForm"},          {u"FormObject", u"FormObject"},
        {u"FormCanvasReso", u"FormCanvasReso"}, {u"FormCanvasSize", u"FormCanvasSize"},
        {u"FormNewProject", u"FormNewProject"}, {u"FormObject3D", u"FormObject3D"},
        {u"FormSelectBorder", u"FormSelectBorder"}, {u"FormSelectExtend", u"FormSelectExtend"},
        {u"FormFilterUni", u"TrackBarCenter"}, {u"FormFilterBalance", u"ComboBoxType"},
        {u"FormPalette", u"SpeedButtonAdd"},
    };
    for (int language : {kLanguageEnglish, kLanguageChinese}) {
        SetSLocale(language);
        RecordingTarget target;
        for (const TranslatorCase& t : TranslatorCases()) t.function();
        for (const Case& c : cases) {
            // Looks at neither property nor text, so a hint written to one of these components
            // fails as much as a caption.
            EXPECT_TRUE(std::none_of(target.writes.begin(), target.writes.end(), [&](const RecordedWrite& w) {
                return w.form == c.form && w.component == c.component;
            })) << Utf8(c.form) << " " << Utf8(c.component);
        }
    }
}

// The export option dialogs: every row of their translators finds a component that holds its text, and the
// English texts replace the designed ones.
TEST_F(TranslatorsTest, ExportDialogsTakeTheirTranslations) {
    // Owned by the application, where the translators find forms by name.
    std::unique_ptr<TFormExport> exportOwned(BindWindow(new TFormExport(Application)));
    // The owning pointers destroy the dialogs when the test ends, so no form of these names stays
    // behind for a later test's translators to find by name.
    std::unique_ptr<TFormPSDOption> psdOwned(BindWindow(new TFormPSDOption(Application)));
    std::unique_ptr<TFormRasterizeOption> rasterizeOwned(BindWindow(new TFormRasterizeOption(Application)));
    std::unique_ptr<TFormDither> ditherOwned(BindWindow(new TFormDither(Application)));
    TFormExport& exportForm = *exportOwned;
    TFormPSDOption& psd = *psdOwned;
    TFormRasterizeOption& rasterize = *rasterizeOwned;
    TFormDither& dither = *ditherOwned;
    // Pairs each dialog with the name of its translator. The common base pointer lets one loop
    // check all four, while the typed references above give access to the controls.
    const std::pair<const char*, TForm*> forms[] = {{"TranslateExport", &exportForm},
                                                    {"TranslatePSDOption", &psd},
                                                    {"TranslateRasterizeOption", &rasterize},
                                                    {"TranslateDither", &dither}};
    for (auto [translator, form] : forms) {
        const TranslatorTable* table = FindTranslatorTable(translator);
        ASSERT_NE(table, nullptr) << translator;
        EXPECT_EQ(form->Name(), table->form);
        for (const TranslationRow& row : table->rows) {
            // Each row is looked up before anything is translated, so a component renamed in the
            // dialog is reported with its name. It has to be an ASSERT because the next check uses
            // the component itself.
            const TComponent* component = FindTextComponent(*form, UnicodeString(row.component));
            ASSERT_NE(component, nullptr) << translator << " " << Utf8(std::u16string(row.component));
            EXPECT_TRUE(HasTranslatedText(*component, row.property)) << translator << " " << Utf8(std::u16string(row.component));
        }
    }
    // Set before the four calls: a translator picks its column of texts by the language in force
    // when it runs, and a later change would not alter the captions already written.
    SetSLocale(kLanguageEnglish);
    TranslateExport();
    TranslatePSDOption();
    TranslateRasterizeOption();
    TranslateDither();
    EXPECT_EQ(exportForm.Caption(), u"Export Settings");
    EXPECT_EQ(exportForm.CheckBoxAlpha->Caption(), u"Save Transparency (PNG/TGA)");
    EXPECT_EQ(psd.CheckBoxCombine->Caption(), u"Merge All Layers");
    EXPECT_EQ(psd.GroupBoxRange->Caption(), u"Export Range");
    EXPECT_EQ(rasterize.GroupBox->Caption(), u"Fit in This Size");
    // A status bar shows its text through SimpleText, so this row proves that the write goes to
    // the right property of the component and not just to a caption.
    EXPECT_EQ(dither.StatusBar->SimpleText(), u"Apply to Gradient,Pattern");
}

}  // namespace
}  // namespace vuvo
