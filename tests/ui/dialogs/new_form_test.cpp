// The new-document dialog: units and dpi, the paper presets, the canvas presets and the OK rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/text/text_encoding.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/listbox.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/statusbar.h"
#include "ui/dialogs/new_form.h"
#include "ui/languages/message_tables.h"

namespace vuvo {
namespace {

class NewDocumentDialog : public testing::Test {
protected:
    TFormNew dialog{nullptr};
};

TEST_F(NewDocumentDialog, PaperPresetThenDpiKeepsTheSizeInCm) {
    dialog.ComboBoxDpi->SetText(u"600");
    dialog.ComboBoxType->SetItemIndex(9);  // A4
    dialog.ComboBoxTypeSelect();
    EXPECT_EQ(dialog.ComboBoxX->ItemIndex(), 1);
    EXPECT_EQ(dialog.StatusBar->SimpleText(), u"4961 * 7016 pixel");
    auto choice = dialog.SizeChoice();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->templateKind, 9);
    dialog.ComboBoxDpi->SetText(u"300");
    dialog.UpdateDpi();
    EXPECT_EQ(dialog.StatusBar->SimpleText(), u"2480 * 3508 pixel");
    EXPECT_EQ(dialog.ComboBoxType->ItemIndex(), -1) << "a changed dpi clears the preset: no comic template";
    choice = dialog.SizeChoice();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->width, 2480);
    EXPECT_EQ(choice->height, 3508);
    EXPECT_EQ(choice->style.widthUnit, 1);
    // A dpi that is no number changes nothing and makes OK create nothing.
    dialog.ComboBoxDpi->SetText(u"3x0");
    dialog.UpdateDpi();
    EXPECT_EQ(dialog.StatusBar->SimpleText(), u"2480 * 3508 pixel");
    EXPECT_FALSE(dialog.SizeChoice());
}

TEST_F(NewDocumentDialog, LayerKindsAndComicPresets) {
    struct Case {
        int index;
        int32_t type;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 4}}) {
        dialog.ComboBoxLayer->SetItemIndex(c.index);
        EXPECT_EQ(dialog.SizeChoice()->layerType, c.type) << c.index;
    }
    dialog.ComboBoxType->SetItemIndex(2);
    dialog.ComboBoxTypeSelect();
    EXPECT_EQ(dialog.SizeChoice()->templateKind, 2);
    std::u16string w = u"10.0", h = u"10.0";
    EXPECT_FALSE(GetTemplateSize(w, h, -1));
    EXPECT_FALSE(GetTemplateSize(w, h, 23));
    EXPECT_EQ(w, u"10.0");
    EXPECT_TRUE(GetTemplateSize(w, h, 1));
    EXPECT_EQ(h, u"29.8");
}

TEST_F(NewDocumentDialog, CanvasPresetsListAndDelete) {
    dialog.styles.Add(TDidudStyle{21.0, 29.8, 1, 1, 600});
    dialog.styles.Add(TDidudStyle{2000, 2000, 0, 0, 350});
    dialog.UpdateStyle();
    ASSERT_EQ(dialog.ListBoxStyle->Items()->Count(), 2);
    EXPECT_EQ(dialog.ListBoxStyle->Items()->Strings(0), u"2000 pixel * 2000 pixel (350 dpi)");
    EXPECT_EQ(dialog.ListBoxStyle->Items()->Strings(1), u"21.00 cm * 29.80 cm (600 dpi)");
    dialog.ListBoxStyle->SetItemIndex(1);
    dialog.ListBoxStyleClick();
    EXPECT_EQ(dialog.ComboBoxDpi->Text(), u"600");
    EXPECT_TRUE(dialog.ButtonDelete->Enabled());
    dialog.ButtonDeleteClick();
    EXPECT_EQ(dialog.styles.styles.size(), 1u);
    dialog.ButtonDeleteClick();  // no selection left: nothing
    EXPECT_EQ(dialog.styles.styles.size(), 1u);
}

TEST_F(NewDocumentDialog, TemplatePageOkRuleAndNames) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pimola-new-templates";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "page.PMP") << "x";
    std::ofstream(folder / "notes.txt") << "x";
    // A name the program could not save under again is not offered.
    std::ofstream(folder / "bad:name.pmp") << "x";
    dialog.templateFolder = utf8_to_unicode(folder.string());
    dialog.PageControl->SetActivePage(dialog.TabSheetTemplate);
    dialog.UpdateTemplateList();
    dialog.UpdateControl();
    dialog.UpdateStatusCaption();
    EXPECT_FALSE(dialog.BitBtnOk->Enabled());
    EXPECT_EQ(dialog.StatusBar->SimpleText(), UnicodeString(NewStr(6)));
    ASSERT_EQ(dialog.ListBoxTemplate->Items()->Count(), 1);
    dialog.ListBoxTemplate->SetItemIndex(0);
    dialog.UpdateControl();
    EXPECT_TRUE(dialog.BitBtnOk->Enabled());
    EXPECT_EQ(dialog.TemplateFilename(), utf8_to_unicode((folder / "page.PMP").string()));
    std::filesystem::remove(folder / "page.PMP");
    EXPECT_EQ(dialog.TemplateFilename(), u"") << "a template gone since the listing opens nothing";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vuvo
