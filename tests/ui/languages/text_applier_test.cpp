// The translators' writes reaching real toolkit forms: the applier's kinds and properties, and the default
// target that finds the application's forms by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/text/engine_strings.h"
#include "tests/ui/languages/language_fixture.h"
#include "toolkit/application.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/translate.h"
#include "ui/layers/custom_layer_form.h"
#include "ui/layers/layer_form.h"
#include "ui/layers/layer_halftone_form.h"
#include "ui/layers/layer_property_form.h"
#include "ui/languages/translator_rows.h"
#include "ui/languages/translators.h"
#include "ui/dialogs/new_form.h"
// The print options and environment windows.
#include "ui/dialogs/environment_form.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/dialogs/bg_color_form.h"
#include "ui/dialogs/canvas_dialogs.h"
#include "ui/dialogs/grid_form.h"
#include "ui/dialogs/effects/effect_line_forms.h"
#include "ui/dialogs/koma_div_form.h"
#include "ui/dialogs/filters/argb_form.h"
#include "ui/dialogs/filters/balance_form.h"
#include "ui/dialogs/filters/channel_form.h"
#include "ui/dialogs/filters/gauss_form.h"
#include "ui/dialogs/filters/hsv_form.h"
#include "ui/dialogs/filters/level_form.h"
#include "ui/dialogs/filters/mosaic_form.h"
#include "ui/dialogs/filters/motion_form.h"
#include "ui/dialogs/filters/noise_form.h"
#include "ui/dialogs/filters/poster_form.h"
#include "ui/dialogs/filters/radial_form.h"
#include "ui/dialogs/filters/tonecurve_form.h"
#include "ui/dialogs/rot_form.h"
#include "ui/dialogs/select_dialogs.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "ui/main/print/print_form.h"
#include "ui/main/main_form.h"
#include "ui/main/progress_form.h"
#include "ui/shortcuts/shortcut_form.h"
#include "ui/shortcuts/shortcut_input_form.h"
#include "ui/projects/new_project_form.h"
#include "ui/projects/nombre_dialogs.h"
#include "ui/projects/page_add_form.h"
#include "ui/projects/project_count_dialogs.h"
#include "ui/projects/project_form.h"
#include "ui/projects/project_web_form.h"
#include "ui/toolwindows/color_form.h"
#include "ui/brushes/brush_control_form.h"
#include "ui/brushes/brush_design_form.h"
#include "ui/brushes/brush_form.h"
#include "ui/brushes/brush_size_forms.h"
#include "ui/brushes/texture_name_form.h"
#include "ui/brushes/texture_property_form.h"
#include "ui/objects/dialogs/object_add_form.h"
#include "ui/objects/dialogs/object_add_polygon_form.h"
#include "ui/objects/dialogs/object_comic_form.h"
#include "ui/objects/dialogs/object_3d_property_form.h"
#include "ui/objects/dialogs/object_img_form.h"
#include "ui/objects/dialogs/object_text_form.h"
#include "ui/objects/object_form.h"
#include "ui/toolwindows/navi_form.h"
#include "ui/toolwindows/palette_form.h"
#include "ui/toolwindows/tool_form.h"
#include "ui/toolwindows/tool_option_form.h"

namespace vuvo {
namespace {

// A form of the application with one component of each kind, named like a designed dialog's.
struct SampleForm {
    explicit SampleForm(const UnicodeString& name) : form(new TForm(Application)) {
        form->SetName(name);
        form->SetCaption(u"設計");
        // The label, the combo box and the edit field get the form as owner and as parent. Only
        // the form is held by a smart pointer; the others are reached through plain pointers that
        // must not be used once the form is gone.
        label = new TLabel(form.get());
        label->SetName(u"LabelColor");
        label->SetParent(form.get());
        label->SetCaption(u"色");
        combo = new TComboBox(form.get());
        combo->SetName(u"ComboBoxAA");
        combo->SetParent(form.get());
        combo->SetStyle(csDropDownList);
        // Four items, one more than the lists written later. A write that only overwrote the first
        // three would leave the fourth behind and be noticed.
        for (const char16_t* item : {u"個別", u"オン", u"オフ", u"余分"}) combo->Items()->Add(item);
        // Neither the first item nor none, so the later checks for index 0 show a real change. It
        // is chosen before the handler is attached, which keeps this choice out of the count.
        combo->SetItemIndex(2);
        // The handler keeps the address of this object, so a SampleForm must not be moved while
        // its form lives.
        combo->OnChange = [this](TObject*) { ++comboChanges; };
        edit = new TEdit(form.get());
        edit->SetName(u"EditName");
        edit->SetParent(form.get());
    }

    // Deleting the form at the end of the sample also ends its life as one of the application's
    // forms, which a test below relies on.
    std::unique_ptr<TForm> form;
    TLabel* label;
    TComboBox* combo;
    TEdit* edit;
    // Stays 0 as long as a write does not look like a choice made by the user.
    int comboChanges = 0;
};

// Copies the items into a vector so that a whole list, its length and order included, is compared
// in one expectation.
std::vector<UnicodeString> ComboItems(TComboBox& combo) {
    std::vector<UnicodeString> items;
    for (int i = 0; i < combo.Items()->Count(); ++i) items.push_back(combo.Items()->Strings(i));
    return items;
}

// Asks only whether a component's kind has a property and writes nothing. The answers decide what
// ApplyText accepts in the tests below.
TEST(TextApplier, KindsHoldTheirProperties) {
    SampleForm f(u"FormSample");
    struct Case {
        TComponent* component;
        TextProperty property;
        bool has;
    };
    // The refusals matter as much as the matches: a combo box takes items but no caption, a label
    // a caption but no items, and an edit field a hint but no caption. Neither SimpleText nor
    // Columns belongs to the kinds tried with them here.
    const Case cases[] = {
        {f.form.get(), TextProperty::Caption, true}, {f.label, TextProperty::Caption, true},
        {f.label, TextProperty::Hint, true},         {f.combo, TextProperty::Items, true},
        {f.combo, TextProperty::Caption, false},     {f.label, TextProperty::Items, false},
        {f.edit, TextProperty::Caption, false},      {f.edit, TextProperty::Hint, true},
        {f.label, TextProperty::SimpleText, false},  {f.combo, TextProperty::Columns, false},
    };
    for (const Case& c : cases) {
        // The loop variable is a reference into the array, so the subtraction gives the row's
        // number for the message. With a copy it would have no meaning.
        EXPECT_EQ(HasTextProperty(*c.component, c.property), c.has)
            << static_cast<int>(c.property) << " on component " << (&c - cases);
    }
}

// Follows each kind of write from the call to the component: ApplyText looks the name up in the
// form, checks the property and answers true once it has written.
TEST(TextApplier, WritesCaptionsHintsAndItems) {
    SampleForm f(u"FormSample");
    // Even a single text is passed as a list, as every property goes through the same call; a
    // caption takes the one entry.
    const std::vector<UnicodeString> caption = {u"Color"};
    // The form itself can be the target: its own name finds it, just as the name of a component
    // inside it does.
    EXPECT_TRUE(ApplyText(*f.form, u"FormSample", TextProperty::Caption, caption));
    EXPECT_EQ(f.form->Caption(), u"Color");
    // Names are found ignoring ASCII case.
    EXPECT_TRUE(ApplyText(*f.form, u"labelcolor", TextProperty::Caption, caption));
    EXPECT_EQ(f.label->Caption(), u"Color");
    EXPECT_TRUE(ApplyText(*f.form, u"EditName", TextProperty::Hint, std::vector<UnicodeString>{u"Name"}));
    EXPECT_EQ(f.edit->Hint(), u"Name");

    // Items: the list is cleared and refilled, the first item chosen, and no change event fires.
    const std::vector<UnicodeString> items = {u"Each", u"On", u"Off"};
    // Starts from four items with index 2 chosen, so the three checks after it cover the old
    // items, the old choice and the event.
    EXPECT_TRUE(ApplyText(*f.form, u"ComboBoxAA", TextProperty::Items, items));
    // Equality of the whole list also shows that the fourth, designed item has gone.
    EXPECT_EQ(ComboItems(*f.combo), items);
    EXPECT_EQ(f.combo->ItemIndex(), 0);
    // The handler is attached at this point and the chosen index did move from 2 to 0, so a count
    // of 0 means that the write kept the event from firing.
    EXPECT_EQ(f.comboChanges, 0);
}

// The four refusals are an unknown name, a kind without the property in both directions, and a
// list with no text in it. Each answers false and leaves the component as it was.
TEST(TextApplier, RefusesWhatItCannotWrite) {
    SampleForm f(u"FormSample");
    const std::vector<UnicodeString> one = {u"X"};
    EXPECT_FALSE(ApplyText(*f.form, u"LabelMissing", TextProperty::Caption, one));
    EXPECT_FALSE(ApplyText(*f.form, u"ComboBoxAA", TextProperty::Caption, one));
    EXPECT_FALSE(ApplyText(*f.form, u"LabelColor", TextProperty::Items, one));
    // Name and property both fit here, so only the empty list can be the reason. The caption is
    // kept and not blanked.
    EXPECT_FALSE(ApplyText(*f.form, u"LabelColor", TextProperty::Caption, {}));
    // Checked after all the calls, so these lines cover every refusal at once: caption, items and
    // chosen index are still those set by SampleForm.
    EXPECT_EQ(f.label->Caption(), u"色");
    EXPECT_EQ(f.combo->Items()->Count(), 4);
    EXPECT_EQ(f.combo->ItemIndex(), 2);
}

using DefaultTargetTest = LanguageTest;

// With no target set, a translator writes into the application's form of its name; a form that does not
// exist, and a component the form lacks, are passed over.
TEST_F(DefaultTargetTest, TranslatorsWriteTheApplicationsForms) {
    // The translators take no language argument and read the current value, so it is set before
    // they are called. The fixture puts Japanese back at the end.
    SetSLocale(kLanguageChinese);
    {
        // The braces end the form's life before the translator is called a second time.
        SampleForm f(u"FormBgColor");
        // Goes the whole way: the translator's rows, the default target, the application's form
        // named FormBgColor, and the write into its components. No form is passed in.
        TranslateBgColor();
        EXPECT_EQ(f.form->Caption(), u"指定背景颜色");
        EXPECT_EQ(f.label->Caption(), u"颜色");
    }
    // There is no result to compare. The call has to return normally when the target finds no form
    // of that name.
    TranslateBgColor();  // the form is gone

    SetSLocale(kLanguageEnglish);
    // The same sample under another name now stands for a different window, since the name alone
    // decides which translator reaches it.
    SampleForm f(u"FormLayerProperty");
    TranslateLayerProperty();
    EXPECT_EQ(f.form->Caption(), u"Layer Property");
    EXPECT_EQ(f.label->Caption(), u"Color");
    // The row's items replace the four designed ones, the same outcome as a direct ApplyText call.
    EXPECT_EQ(ComboItems(*f.combo), (std::vector<UnicodeString>{u"Each", u"On", u"Off"}));
    EXPECT_EQ(f.combo->ItemIndex(), 0);
    // The designed choice was index 2, so the selection changed here as well, again without an
    // event.
    EXPECT_EQ(f.comboChanges, 0);
}

// The forms built so far: every row of their translators finds a component of a kind that holds the row's
// property. Each window adds its form here once it is built.
struct BuiltForm {
    // The key for FindTranslatorTable, so it has to match the name of a translator's table
    // exactly.
    const char* translator;
    // A plain function pointer, to which the lambdas in the list convert because they capture
    // nothing. A form is therefore built only when its turn comes and not when the list is made.
    std::unique_ptr<TForm> (*make)();
};

// Pairs each translator with the window it writes to. An entry whose form belongs to another
// translator is caught by the name check in the test below.
const std::vector<BuiltForm>& BuiltForms() {
    // The forms get no owner, unlike the sample form above, so the unique_ptr alone is responsible
    // for deleting them. The list itself is made once and holds no form.
    static const std::vector<BuiltForm> forms = {
        {"TranslateMainMenu", [] { return std::unique_ptr<TForm>(new TMainForm(nullptr)); }},
        {"TranslateNew", [] { return std::unique_ptr<TForm>(new TFormNew(nullptr)); }},
        {"TranslatePrintOut", [] { return std::unique_ptr<TForm>(new TFormPrintOut(nullptr)); }},
        {"TranslateEnv", [] { return std::unique_ptr<TForm>(new TFormEnv(nullptr)); }},
        {"TranslateExport", [] { return std::unique_ptr<TForm>(new TFormExport(nullptr)); }},
        {"TranslatePSDOption", [] { return std::unique_ptr<TForm>(new TFormPSDOption(nullptr)); }},
        {"TranslateRasterizeOption", [] { return std::unique_ptr<TForm>(new TFormRasterizeOption(nullptr)); }},
        {"TranslateDither", [] { return std::unique_ptr<TForm>(new TFormDither(nullptr)); }},
        {"TranslateProgress", [] { return std::unique_ptr<TForm>(new TFormProgress(nullptr)); }},
        {"TranslateCanvasSize", [] { return std::unique_ptr<TForm>(new TFormCanvasSize(nullptr)); }},
        {"TranslateCanvasReso", [] { return std::unique_ptr<TForm>(new TFormCanvasReso(nullptr)); }},
        {"TranslateBgColor", [] { return std::unique_ptr<TForm>(new TFormBgColor(nullptr)); }},
        {"TranslateRot", [] { return std::unique_ptr<TForm>(new TFormRot(nullptr)); }},
        {"TranslateGridSet", [] { return std::unique_ptr<TForm>(new TFormGridSet(nullptr)); }},
        {"TranslateSelectExtend", [] { return std::unique_ptr<TForm>(new TFormSelectExtend(nullptr)); }},
        {"TranslateSelectBorder", [] { return std::unique_ptr<TForm>(new TFormSelectBorder(nullptr)); }},
        {"TranslateSelectMode", [] { return std::unique_ptr<TForm>(new TFormSelectMode(nullptr)); }},
        {"TranslateHomo", [] { return std::unique_ptr<TForm>(new TFormHomo(nullptr)); }},
        {"TranslateMove", [] { return std::unique_ptr<TForm>(new TFormMove(nullptr)); }},
        {"TranslateZoom", [] { return std::unique_ptr<TForm>(new TFormZoom(nullptr)); }},
        {"TranslateMoveItem", [] { return std::unique_ptr<TForm>(new TFormMoveItem(nullptr)); }},
        {"TranslateName", [] { return std::unique_ptr<TForm>(new TFormName(nullptr)); }},
        {"TranslateTab", [] { return std::unique_ptr<TForm>(new TFormTab(nullptr)); }},
        {"TranslateKomaDiv", [] { return std::unique_ptr<TForm>(new TFormKomaDiv(nullptr)); }},
        {"TranslateFilterConcent", [] { return std::unique_ptr<TForm>(new TFormFilterConcent(nullptr)); }},
        {"TranslateFilterUni", [] { return std::unique_ptr<TForm>(new TFormFilterUni(nullptr)); }},
        {"TranslateFilterRyusen", [] { return std::unique_ptr<TForm>(new TFormFilterRyusen(nullptr)); }},
        {"TranslateShortcut", [] { return std::unique_ptr<TForm>(new TFormShortcut(nullptr)); }},
        {"TranslateShortcutInput", [] { return std::unique_ptr<TForm>(new TFormShortcutInput(nullptr)); }},
        {"TranslateColor", [] { return std::unique_ptr<TForm>(new TFormColor(nullptr)); }},
        {"TranslatePalette", [] { return std::unique_ptr<TForm>(new TFormPalette(nullptr)); }},
        {"TranslateTool", [] { return std::unique_ptr<TForm>(new TFormToolbar(nullptr)); }},
        {"TranslateControl", [] { return std::unique_ptr<TForm>(new TFormControl(nullptr)); }},
        {"TranslateLayer", [] { return std::unique_ptr<TForm>(new TFormLayer(nullptr)); }},
        {"TranslateCustomLayer", [] { return std::unique_ptr<TForm>(new TFormCustomLayer(nullptr)); }},
        {"TranslateLayerHalftone", [] { return std::unique_ptr<TForm>(new TFormLayerHalftone(nullptr)); }},
        {"TranslateLayerProperty", [] { return std::unique_ptr<TForm>(new TFormLayerProperty(nullptr)); }},
        {"TranslateNavi", [] { return std::unique_ptr<TForm>(new TFormNavi(nullptr)); }},
        {"TranslatePaletteProp", [] { return std::unique_ptr<TForm>(new TFormPaletteProp(nullptr)); }},
        {"TranslateBrush", [] { return std::unique_ptr<TForm>(new TFormBrush(nullptr)); }},
        {"TranslateBrushControl", [] { return std::unique_ptr<TForm>(new TFormBrushControl(nullptr)); }},
        {"TranslateBrushSizeList", [] { return std::unique_ptr<TForm>(new TFormBrushSizeList(nullptr)); }},
        {"TranslateBrushDesign", [] { return std::unique_ptr<TForm>(new TFormBrushDesign(nullptr)); }},
        {"TranslateTextureProperty", [] { return std::unique_ptr<TForm>(new TFormTextureProperty(nullptr)); }},
        {"TranslateTextureName", [] { return std::unique_ptr<TForm>(new TFormTextureName(nullptr)); }},
        {"TranslateObject", [] { return std::unique_ptr<TForm>(new TFormObject(nullptr)); }},
        {"TranslateObjectAdd", [] { return std::unique_ptr<TForm>(new TFormObjectAdd(nullptr)); }},
        {"TranslateObjectAddPolygon", [] { return std::unique_ptr<TForm>(new TFormObjectAddPolygon(nullptr)); }},
        {"TranslateObjectComic", [] { return std::unique_ptr<TForm>(new TFormObjectComic(nullptr)); }},
        {"TranslateObjectImg", [] { return std::unique_ptr<TForm>(new TFormObjectImg(nullptr)); }},
        {"TranslateObject3DProperty", [] { return std::unique_ptr<TForm>(new TFormObject3DProperty(nullptr)); }},
        {"TranslateObjectText", [] { return std::unique_ptr<TForm>(new TFormObjectText(nullptr)); }},
        {"TranslateFilterLevel", [] { return std::unique_ptr<TForm>(new TFormFilterLevel(nullptr)); }},
        {"TranslateFilterTonecurve", [] { return std::unique_ptr<TForm>(new TFormFilterTonecurve(nullptr)); }},
        {"TranslateFilterChannel", [] { return std::unique_ptr<TForm>(new TFormFilterChannel(nullptr)); }},
        {"TranslateFilterARGB", [] { return std::unique_ptr<TForm>(new TFormFilterARGB(nullptr)); }},
        {"TranslateFilterHSV", [] { return std::unique_ptr<TForm>(new TFormFilterHSV(nullptr)); }},
        {"TranslateFilterBalance", [] { return std::unique_ptr<TForm>(new TFormFilterBalance(nullptr)); }},
        {"TranslateFilterPoster", [] { return std::unique_ptr<TForm>(new TFormFilterPoster(nullptr)); }},
        {"TranslateFilterGauss", [] { return std::unique_ptr<TForm>(new TFormFilterGauss(nullptr)); }},
        {"TranslateFilterMosaic", [] { return std::unique_ptr<TForm>(new TFormFilterMosaic(nullptr)); }},
        {"TranslateFilterRadial", [] { return std::unique_ptr<TForm>(new TFormFilterRadial(nullptr)); }},
        {"TranslateFilterNoise", [] { return std::unique_ptr<TForm>(new TFormFilterNoise(nullptr)); }},
        {"TranslateFilterMotion", [] { return std::unique_ptr<TForm>(new TFormFilterMotion(nullptr)); }},
        {"TranslateProject", [] { return std::unique_ptr<TForm>(new TFormProject(nullptr)); }},
        {"TranslateNewProject", [] { return std::unique_ptr<TForm>(new TFormNewProject(nullptr)); }},
        {"TranslatePageAdd", [] { return std::unique_ptr<TForm>(new TFormPageAdd(nullptr)); }},
        {"TranslateProjectDelete", [] { return std::unique_ptr<TForm>(new TFormProjectDelete(nullptr)); }},
        {"TranslateProjectInsert", [] { return std::unique_ptr<TForm>(new TFormProjectInsert(nullptr)); }},
        {"TranslateProjectExport", [] { return std::unique_ptr<TForm>(new TFormProjectExport(nullptr)); }},
        {"TranslateProjectWeb", [] { return std::unique_ptr<TForm>(new TFormProjectWeb(nullptr)); }},
    };
    return forms;
}

// Guards against a translator row and a form drifting apart, for example when a component is
// renamed: by the rule shown above, a name the form lacks is passed over at run time, so the text
// would just stay untranslated. No text is written here; rows and components are only matched.
TEST(TranslatedForms, EveryRowFindsAComponentThatHoldsItsProperty) {
    for (const BuiltForm& built : BuiltForms()) {
        // Taken from the same tables that hold the translators' rows, so the test needs no list of
        // component names of its own.
        const TranslatorTable* table = FindTranslatorTable(built.translator);
        // Ends the whole test and not just this entry, so the entries after a misspelled name go
        // unchecked until it is put right.
        ASSERT_NE(table, nullptr) << built.translator;
        // Belongs to one round of the loop and is deleted at its end, so the forms of this list
        // never exist side by side.
        std::unique_ptr<TForm> form = built.make();
        // The default target finds a form by this name. A form with another name would never
        // receive its texts, even if all its components matched.
        ASSERT_EQ(form->Name(), table->form) << built.translator;
        for (const TranslationRow& row : table->rows) {
            // Looks the name up in the form just built. The row holds its component name as a view
            // of UTF-16 units, hence the conversion for the search.
            const TComponent* component = FindTextComponent(*form, UnicodeString(row.component));
            // Cuts each UTF-16 unit to one char, which keeps ASCII names readable. It serves the
            // failure messages only and takes no part in the search.
            const std::string name(row.component.begin(), row.component.end());
            // A missing component stops the test, because the next line dereferences the pointer.
            // A component of the wrong kind is only noted there, and the remaining rows are still
            // checked.
            ASSERT_NE(component, nullptr) << built.translator << " " << name;
            EXPECT_TRUE(HasTranslatedText(*component, row.property)) << built.translator << " " << name;
        }
    }
}

}  // namespace
}  // namespace vuvo
