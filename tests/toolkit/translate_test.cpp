// The text applier: every kind that holds a translated text, found by name as the translators name them,
// and what it does with a name or kind it cannot write.
#include <gtest/gtest.h>

#include <QAbstractButton>

#include <string>
#include <vector>

#include "toolkit/action.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/groupbox.h"
#include "toolkit/label.h"
#include "toolkit/listbox.h"
#include "toolkit/listview.h"
#include "toolkit/menu.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/radiobutton.h"
#include "toolkit/speedbutton.h"
#include "toolkit/statusbar.h"
#include "toolkit/testing/driver.h"
#include "toolkit/toolbar.h"
#include "toolkit/translate.h"

namespace vuvo {
namespace {

using Texts = std::vector<UnicodeString>;

// A form with one component of every kind the translators write, named as a designed form names them.
class Applier : public testing::Test {
protected:
    // Handlers and starting values are chosen so that a later write shows: a choice other than the
    // first, one column too many, and a log that must stay empty.
    void SetUp() override {
        form_.SetName(u"FormEnv");
        form_.SetCaption(u"環境設定");
        // Returns the report that was set before, kept for TearDown. The lambda holds this
        // fixture, so it must not stay in place after the test.
        previous_ = SetTextMissReport([this](const TextApplyMiss& miss) { misses_.push_back(miss); });
        label_ = Add<TLabel>(u"LabelMemory");
        check_ = Add<TCheckBox>(u"CheckBoxUndo");
        check_->OnClick = log_.Notify("check");
        button_ = Add<TButton>(u"ButtonCancel");
        ok_ = Add<TBitBtn>(u"BitBtnOk");
        ok_->SetKind(bkOK);
        speed_ = Add<TSpeedButton>(u"SpeedButtonRemove");
        group_ = Add<TGroupBox>(u"GroupBoxQuality");
        status_ = Add<TStatusBar>(u"StatusBar");
        status_->SetSimplePanel(true);
        combo_ = Add<TComboBox>(u"ComboBoxUnit");
        combo_->SetStyle(csDropDownList);
        for (const char16_t* item : {u"ピクセル", u"mm", u"cm", u"inch"}) combo_->Items()->Add(item);
        // The last item, so that the refill's choice of the first is a visible change from 3 to 0.
        combo_->SetItemIndex(3);
        // Set after the filling and the choice above, so nothing these fire can get into the log.
        combo_->OnChange = log_.Notify("combo change");
        combo_->OnSelect = log_.Notify("combo select");
        list_ = Add<TListBox>(u"ListBoxFolders");
        list_->Items()->Add(u"一");
        list_->Items()->Add(u"二");
        list_->SetItemIndex(1);
        list_->OnClick = log_.Notify("list click");
        view_ = Add<TListView>(u"ListView");
        // Three columns where the test writes two captions: the third has to disappear, not just
        // keep its old text.
        view_->Columns()->Add()->SetCaption(u"動作");
        view_->Columns()->Add()->SetCaption(u"キー");
        view_->Columns()->Add()->SetCaption(u"余分");
        edit_ = Add<TEdit>(u"EditName");
        pages_ = Add<TPageControl>(u"PageControl");
        // Not made with Add: a sheet joins its page control through SetPageControl instead of
        // taking the form as parent.
        sheet_ = new TTabSheet(&form_);
        sheet_->SetName(u"TabSheetMemory");
        sheet_->SetPageControl(pages_);
        menu_ = new TMainMenu(&form_);
        // Menu items and actions are not placed on the form as controls; the form is their owner,
        // and by that they must be found.
        item_ = new TMenuItem(&form_);
        item_->SetName(u"FileItem");
        menu_->Items()->Add(item_);
        action_ = new TAction(&form_);
        action_->SetName(u"ActionFileNew");
        radio_ = Add<TRadioButton>(u"RadioButtonSelectPen");
        radio_->OnClick = log_.Notify("radio");
        bar_ = Add<TToolBar>(u"ToolBar");
        // Its parent is the bar and its owner the form, so the search by name has to reach past
        // the form's direct children.
        toolButton_ = new TToolButton(&form_);
        toolButton_->SetName(u"ToolButtonZoomIn");
        toolButton_->SetParent(bar_);
    }
    // Takes the lambda that points at this fixture out of use before the fixture is destroyed.
    void TearDown() override { SetTextMissReport(previous_); }

    template <class T>
    T* Add(const char16_t* name) {
        // Gives the form both roles, owner by the constructor and parent by SetParent, with the
        // name set in between.
        auto* control = new T(&form_);
        control->SetName(name);
        control->SetParent(&form_);
        return control;
    }

    TForm form_{nullptr};
    TextMissReport previous_;
    std::vector<TextApplyMiss> misses_;
    driver::EventLog log_;
    TLabel* label_;
    TCheckBox* check_;
    TButton* button_;
    TBitBtn* ok_;
    TSpeedButton* speed_;
    TGroupBox* group_;
    TStatusBar* status_;
    TComboBox* combo_;
    TListBox* list_;
    TListView* view_;
    TEdit* edit_;
    TPageControl* pages_;
    TTabSheet* sheet_;
    TMainMenu* menu_;
    TMenuItem* item_;
    TAction* action_;
    TRadioButton* radio_;
    TToolBar* bar_;
    TToolButton* toolButton_;
};

TEST_F(Applier, CaptionsHintsAndSimpleTextReachEveryKindThatHoldsThem) {
    struct Row {
        const char16_t* name;  // as a translator spells it: the case may differ
        TextProperty property;
        const char16_t* text;
        std::function<UnicodeString()> shown;
    };
    // Each row reads the text back through its own function. Some read the component's property,
    // others the Qt widget's title, text or tool tip, so a write that stops at the property fails.
    // "formenv", "fileitem" and "CHECKBOXUNDO" differ from the real names in case alone.
    const Row rows[] = {
        {u"FormEnv", TextProperty::Caption, u"Settings", [&] { return form_.Caption(); }},
        {u"formenv", TextProperty::Caption, u"设置", [&] { return FromQString(FormAccess::Frame(form_)->windowTitle()); }},
        {u"LabelMemory", TextProperty::Caption, u"Memory", [&] { return label_->Caption(); }},
        {u"fileitem", TextProperty::Caption, u"&File", [&] { return item_->Caption(); }},
        {u"ActionFileNew", TextProperty::Caption, u"New...", [&] { return action_->Caption(); }},
        {u"TabSheetMemory", TextProperty::Caption, u"Memory", [&] { return sheet_->Caption(); }},
        {u"CHECKBOXUNDO", TextProperty::Caption, u"Undo", [&] { return check_->Caption(); }},
        {u"ButtonCancel", TextProperty::Caption, u"Cancel", [&] { return button_->Caption(); }},
        {u"BitBtnOk", TextProperty::Caption, u"确定", [&] { return ok_->Caption(); }},
        {u"GroupBoxQuality", TextProperty::Caption, u"Quality", [&] { return group_->Caption(); }},
        {u"SpeedButtonRemove", TextProperty::Hint, u"Delete Layer", [&] { return speed_->Hint(); }},
        {u"SpeedButtonRemove", TextProperty::Hint, u"删除图层",
         [&] { return FromQString(WidgetOf(*speed_)->toolTip()); }},
        {u"RadioButtonSelectPen", TextProperty::Caption, u"Pen",
         [&] { return FromQString(static_cast<QAbstractButton*>(WidgetOf(*radio_))->text()); }},
        {u"ToolButtonZoomIn", TextProperty::Hint, u"Zoom In", [&] { return FromQString(WidgetOf(*toolButton_)->toolTip()); }},
        {u"StatusBar", TextProperty::SimpleText, u"Apply to Gradient,Pattern",
         [&] { return status_->SimpleText(); }},
    };
    for (const Row& row : rows) {
        const Texts texts = {row.text};
        EXPECT_TRUE(ApplyText(form_, row.name, row.property, texts)) << driver::Utf8(row.name);
        // Rows that share a component write different texts, so a value left by the earlier row
        // cannot pass for the later one.
        EXPECT_EQ(row.shown(), row.text) << driver::Utf8(row.name);
    }
    EXPECT_TRUE(log_.Entries().empty()) << "a caption fires nothing";
    EXPECT_TRUE(misses_.empty());
}

TEST_F(Applier, ItemsRefillTheListChoosingTheFirstSilently) {
    const Texts units = {u"pixel", u"mm", u"cm", u"inch"};
    EXPECT_TRUE(ApplyItems(form_, u"ComboBoxUnit", units));
    // The loop reads four strings, so a wrong count must stop the test before it.
    ASSERT_EQ(combo_->Items()->Count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(combo_->Items()->Strings(i), units[size_t(i)]);
    // The choice was 3 before the refill; the old index is not carried over to the new items,
    // although there are again four.
    EXPECT_EQ(combo_->ItemIndex(), 0);
    EXPECT_EQ(combo_->Text(), u"pixel");
    const Texts folders = {u"Brushes", u"Patterns", u"Palettes"};
    EXPECT_TRUE(ApplyItems(form_, u"listboxfolders", folders));
    // Three where there were two: the new items replace the old ones and are not added to them,
    // which would give five.
    EXPECT_EQ(list_->Items()->Count(), 3);
    EXPECT_EQ(list_->Items()->Strings(2), u"Palettes");
    // Was 1 before, so 0 shows that the choice was made anew.
    EXPECT_EQ(list_->ItemIndex(), 0);
    EXPECT_TRUE(log_.Entries().empty()) << "no OnChange, OnSelect or OnClick";
}

TEST_F(Applier, ColumnsAreReplacedByOnePerCaption) {
    const Texts columns = {u"Action", u"Shortcut"};
    EXPECT_TRUE(ApplyColumns(form_, u"ListView", columns));
    ASSERT_EQ(view_->Columns()->Count(), 2);
    EXPECT_EQ(view_->Columns()->Items(0)->Caption(), u"Action");
    EXPECT_EQ(view_->Columns()->Items(1)->Caption(), u"Shortcut");
    // The Qt widget is asked as well, since its header could keep the third column after the
    // component has dropped it.
    const auto* tree = static_cast<QTreeWidget*>(WidgetOf(*view_));
    EXPECT_EQ(tree->columnCount(), 2);
    EXPECT_EQ(tree->headerItem()->text(1), "Shortcut");
}

TEST_F(Applier, WhatCannotBeWrittenIsReportedAndLeftAlone) {
    struct Row {
        const char16_t* name;
        TextProperty property;
        Texts texts;
        TextMiss miss;
    };
    // Three reasons are told apart. NoComponent: no such name, including an empty one and
    // "FormEnv2", which merely begins like the form's name. NoProperty: the component exists but
    // does not hold that text, as with the caption of an edit. NoText: component and property fit,
    // but the list of texts is empty.
    const Row rows[] = {
        {u"LabelMissing", TextProperty::Caption, {u"X"}, TextMiss::NoComponent},
        {u"FormEnv2", TextProperty::Caption, {u"X"}, TextMiss::NoComponent},
        {u"", TextProperty::Caption, {u"X"}, TextMiss::NoComponent},
        {u"EditName", TextProperty::Caption, {u"X"}, TextMiss::NoProperty},
        {u"LabelMemory", TextProperty::Items, {u"X"}, TextMiss::NoProperty},
        {u"ComboBoxUnit", TextProperty::Columns, {u"X"}, TextMiss::NoProperty},
        {u"ListView", TextProperty::SimpleText, {u"X"}, TextMiss::NoProperty},
        {u"FileItem", TextProperty::Hint, {u"X"}, TextMiss::NoProperty},
        {u"LabelMemory", TextProperty::Caption, {}, TextMiss::NoText},
    };
    for (const Row& row : rows) {
        // Emptied for each row, so that the count of one below means this row's own report,
        // neither missing nor doubled.
        misses_.clear();
        EXPECT_FALSE(ApplyText(form_, row.name, row.property, row.texts)) << driver::Utf8(row.name);
        ASSERT_EQ(misses_.size(), 1u) << driver::Utf8(row.name);
        EXPECT_EQ(misses_[0].form, u"FormEnv");
        // The report repeats the name as it was asked for, which is all there is to go by when no
        // component matches.
        EXPECT_EQ(misses_[0].component, row.name);
        EXPECT_EQ(misses_[0].property, row.property);
        EXPECT_EQ(misses_[0].miss, row.miss) << driver::Utf8(row.name);
    }
    // After all the refused writes everything still has its value from SetUp. The label had no
    // caption then, so an empty one shows that none of the "X" texts got through.
    EXPECT_EQ(form_.Caption(), u"環境設定");
    EXPECT_EQ(label_->Caption(), u"");
    EXPECT_EQ(combo_->Items()->Count(), 4);
    EXPECT_EQ(combo_->ItemIndex(), 3);
    EXPECT_EQ(view_->Columns()->Count(), 3);
    // An empty list of items is a list: it empties the box.
    EXPECT_TRUE(ApplyItems(form_, u"ListBoxFolders", {}));
    // Was 2. The same empty list is refused as a caption in the last row above, but accepted for
    // items.
    EXPECT_EQ(list_->Items()->Count(), 0);
}

}  // namespace
}  // namespace vuvo
