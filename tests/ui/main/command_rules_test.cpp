// The window table as the directory and the commands' rules: every built window is what its row says, every
// command's needs name a row, the top menus' rules over hand-made facts (no form shown), and a key whose
// command is disabled does nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_types.h"
#include "engine/selection/select.h"
#include "engine/working/edit_lock.h"
#include "platform/clock.h"
#include "tests/ui/main/document_fixture.h"
#include "tests/ui/main/stepping_clock.h"
#include "toolkit/action.h"
#include "toolkit/application.h"
#include "toolkit/testing/driver.h"
#include "toolkit/timer.h"
#include "ui/languages/translator_rows.h"
#include "ui/languages/translators.h"
#include "ui/main/commands/command_facts.h"
#include "ui/main/commands/command_rules.h"
#include "ui/main/main_menu_data.h"
#include "ui/main/windows.h"

namespace vuvo::main_test {
namespace {

using WindowDirectory = MainWindowTest;

constexpr uint16_t kRulesKeyF9 = vk::F1 + 8;

// Each built window implements every interface its row names, the directory finds it by them, and every
// translator row written into it finds its component.
TEST_F(WindowDirectory, EveryBuiltWindowIsWhatItsRowSays) {
    Open();
    for (const WindowRow& row : kWindowRows) {
        if (!row.make || row.formName == u"FormLast") continue;  // FormLast's creation ends start-up
        SCOPED_TRACE(Utf8Of(std::u16string(row.formName)));
        std::unique_ptr<TForm> window(row.make(Application));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Name(), row.formName);
        EXPECT_EQ(Windows().Form(row.formName), window.get());
        for (int bit = 0; bit < kWindowProvidesCount; ++bit) {
            if (row.provides & (1u << bit)) {
                EXPECT_TRUE(FormImplements(window.get(), 1u << bit)) << "bit " << bit;
            }
        }
        for (const TranslatorTable& table : kTranslatorTables) {
            if (table.form != row.formName) continue;
            for (const TranslationRow& t : table.rows) {
                TComponent* c =
                    t.component == row.formName ? window.get() : window->FindComponent(UnicodeString(t.component));
                EXPECT_TRUE(c && HasTranslatedText(*c, t.property)) << Utf8Of(std::u16string(t.component));
            }
        }
    }
    // The three commands that waited for their dialogs find them in the program's own table.
    TCommandFacts facts;
    for (int i = 0; i < kWindowCount; ++i) facts.landed[static_cast<size_t>(i)] = kWindowRows[i].make != nullptr;
    for (const char16_t* name : {u"ActionEditLayerMerge", u"ActionFileRasterizeNew", u"ActionFileRasterizeClip"}) {
        EXPECT_TRUE(CommandNeedsMet(*FindCommandRule(name), facts)) << Utf8Of(name);
    }
}

// A need no row can meet would leave its command dead for good: every rule's needs name what some row (built
// or not) provides, and a command whose rows are not built is disabled.
TEST(CommandRules, EveryNeedIsSomeRowsAndUnbuiltRowsDisable) {
    TCommandFacts built;
    TCommandFacts every;
    for (int i = 0; i < kWindowCount; ++i) {
        built.landed[static_cast<size_t>(i)] = kWindowRows[i].make != nullptr;
        every.landed[static_cast<size_t>(i)] = true;
    }
    every.document = true;
    for (const MainActionRow& action : kMainActionRows) {
        const CommandRule* rule = FindCommandRule(action.name);
        if (!rule || (rule->needs == 0 && rule->needsForm.empty())) continue;
        SCOPED_TRACE(Utf8Of(std::u16string(action.name)));
        EXPECT_TRUE(CommandNeedsMet(*rule, every)) << "no row provides what it needs";
        if (!CommandNeedsMet(*rule, built)) {
            EXPECT_FALSE(CommandEnabled(action.name, built));
        }
    }
    // A row's name narrows the need to that row: a filter dialog waits for its own window.
    TCommandFacts oneFilter;
    for (int i = 0; i < kWindowCount; ++i)
        oneFilter.landed[static_cast<size_t>(i)] = kWindowRows[i].formName == u"FormFilterGauss";
    EXPECT_TRUE(CommandNeedsMet(*FindCommandRule(u"ActionFilterBlurGauss"), oneFilter));
    EXPECT_FALSE(CommandNeedsMet(*FindCommandRule(u"ActionFilterColorLevel"), oneFilter));
}

// The facts of each column: no document; a document with one unlocked 32-bit layer and nothing selected;
// then, with a selection, the same with it, with a floating part being transformed, with the layer locked,
// and under the edit lock.
enum RulesColumn { kColNone, kColPlain, kColSelected, kColFloating, kColLocked, kColEditLock, kColCount };

TCommandFacts RulesColumnFacts(RulesColumn column) {
    TCommandFacts f;
    for (size_t i = 0; i < f.landed.size(); ++i) f.landed[i] = true;
    f.clipboardImage = true;
    f.alignBrush = 1;
    f.lastFilter = 1;
    f.toolWindowsShown = true;
    if (column == kColNone) return f;
    f.child = true;
    f.childCount = 1;
    f.document = true;
    f.canUndo = true;
    f.layerCount = 2;
    f.savableName = true;
    f.canDraftDelete = false;
    f.canTransformLayer = f.canLayerToSelect = true;
    f.layer = true;
    f.layerType = kLayer32;
    f.layerBitmap = true;
    f.selection = true;
    f.selectType = kSelectShape;
    if (column == kColPlain) return f;
    f.selectionTile = f.selectionContent = f.selectionAnts = true;
    if (column == kColFloating) f.transforming = f.floatingTransform = f.floatingRotZoom = true;
    if (column == kColLocked) f.layerLocked = true;
    if (column == kColEditLock) f.editLock = true;
    return f;
}

struct RulesRow {
    const char16_t* name;
    const char* enabled;  // one digit per column: none, plain, selected, floating, locked, edit lock
};

void RulesExpect(std::initializer_list<RulesRow> rows) {
    for (const RulesRow& row : rows) {
        std::string got;
        for (int c = 0; c < kColCount; ++c)
            got += CommandEnabled(row.name, RulesColumnFacts(static_cast<RulesColumn>(c))) ? '1' : '0';
        EXPECT_EQ(got, row.enabled) << Utf8Of(row.name);
    }
}

TEST(CommandRules, FileMenu) {
    RulesExpect({
        {u"ActionFileSave", "011010"},
        {u"ActionFileSaveAs", "011010"},
        {u"ActionFileRasterizeNew", "011010"},
        {u"ActionFileRasterizeClip", "011010"},
        {u"ActionFilePrint", "011010"},
        {u"ActionFileClose", "011010"},
        {u"ActionFileSerial", "000000"},  // no animation
        {u"ActionFileClipboard", "111111"},
        {u"FileRecentFileItem", "000000"},
    });
}

TEST(CommandRules, EditMenu) {
    RulesExpect({
        {u"ActionEditUndo", "011010"},
        {u"ActionEditRedo", "000000"},
        {u"ActionEditCut", "001000"},  // a selection on an unlocked layer
        {u"ActionEditCopy", "011010"},
        {u"ActionEditPaste", "011010"},
        {u"ActionEditCrop", "001010"},
        {u"ActionEditFill", "011000"},
        {u"ActionEditClear", "011010"},
        {u"ActionEditLayerMerge", "011010"},
        {u"ActionEditResample", "011010"},
        {u"ActionEditRotateRight", "011010"},
        {u"ActionEditDeleteDraft", "000000"},
        {u"ActionEditFillPat", "000000"},  // no pattern chosen
    });
    // Select All leaves uniform cells and no tile: it counts as a selection for Cut and Crop, not for the
    // rectangle command.
    TCommandFacts all = RulesColumnFacts(kColPlain);
    all.selectionContent = true;
    all.selectType = kSelectAll;
    EXPECT_TRUE(CommandEnabled(u"ActionEditCut", all));
    EXPECT_TRUE(CommandEnabled(u"ActionEditCrop", all));
    EXPECT_FALSE(CommandEnabled(u"ActionSelectRect", all));
}

TEST(CommandRules, SelectMenu) {
    RulesExpect({
        {u"ActionSelectAll", "011010"},
        {u"ActionSelectClear", "001010"},
        {u"ActionSelectInverse", "001010"},
        {u"ActionSelectExpand", "001010"},
        {u"ActionSelectBorder", "001010"},
        {u"ActionSelectRect", "001010"},
        {u"ActionSelectTransform", "011110"},  // the transform in progress is ended by its own item
        {u"ActionSelectMesh", "011010"},
        {u"ActionSelectConvert", "011010"},
        {u"SelectConvertItem", "011010"},
    });
}

TEST(CommandRules, FilterMenu) {
    RulesExpect({
        {u"ActionFilterColorLevel", "011000"},
        {u"ActionFilterColorChannel", "011000"},
        {u"ActionFilterColorARGB", "010000"},  // not with an outlined selection
        {u"ActionFilterBlurGauss", "011000"},
        {u"ActionFilterDrawCloud", "011000"},
        {u"ActionFilterRetry", "011000"},  // the level filter's rule
        {u"ActionFilterColor", "111111"},
    });
    // Each layer kind takes its own filters.
    struct Kind {
        int32_t type;
        const char* levelGaussNoiseHsv;
    };
    for (const Kind& k :
         {Kind{kLayer32, "1111"}, Kind{kLayer8, "1110"}, Kind{kLayer1, "0010"}, Kind{kLayerVector, "0000"}}) {
        TCommandFacts f = RulesColumnFacts(kColPlain);
        f.layerType = k.type;
        std::string got;
        for (const char16_t* name : {u"ActionFilterColorLevel", u"ActionFilterBlurGauss", u"ActionFilterPixelNoise",
                                     u"ActionFilterColorHSV"}) {
            got += CommandEnabled(name, f) ? '1' : '0';
        }
        EXPECT_EQ(got, k.levelGaussNoiseHsv) << k.type;
    }
}

TEST(CommandRules, ViewSnapColourToolWindowHelp) {
    RulesExpect({
        {u"ActionViewZoomIn", "011110"},
        {u"ActionViewBGColor", "011110"},
        {u"ActionViewFlipInit", "000000"},
        {u"ActionViewGrid", "111111"},
        {u"ActionSnapSave", "011110"},
        {u"SnapBrushItem", "111111"},
        {u"SnapShapeItem", "000000"},
        {u"ActionColorForeBg", "111111"},
        {u"ActionToolBrush", "111111"},
        {u"ActionWindowTabSettings", "111111"},
        {u"ActionHelpDevTest", "000000"},
        {u"HelpLangItem", "100000"},
        {u"HelpDevSCItem", "011111"},
    });
    TCommandFacts f = RulesColumnFacts(kColPlain);
    f.viewMirror = true;
    f.selectView = 3;
    f.transparentColor = true;
    f.tool.SetFillRect();
    const struct {
        const char16_t* name;
        int checked;
    } checks[] = {{u"ActionViewFlip", 1},         {u"ActionViewTransBG", 0}, {u"ActionSelectAnts", 1},
                  {u"ActionSelectColor", 1},      {u"ActionColorTrans", 1},  {u"ActionColorForeBg", 0},
                  {u"ActionToolFillRect", 1},     {u"ActionToolBrush", 0},   {u"ActionSnapBrushPara", 1},
                  {u"ActionColorBar", kKeepCheck}};  // no colour window: its check stays
    for (const auto& c : checks) EXPECT_EQ(CommandChecked(c.name, f), c.checked) << Utf8Of(c.name);
}

// A key runs its action only when the action's rule allows it at that moment, whatever the menu showed last:
// the monochrome filter's key does nothing on a locked layer and greys the layer once it is unlocked.
TEST_F(DocumentCommandTest, TheKeyOfADisabledCommandDoesNothing) {
    TMDIChild& child = NewDocument(40, 30);
    Paint32(0, 0, 40, 30, 0xFFFF0000u);
    TAction* mono = form->Action(u"ActionFilterColorMonoY");
    const TShortCut key = TShortCut(kRulesKeyF9) | scShift;
    mono->SetShortCut(key);
    form->FilterItemClick();
    ASSERT_TRUE(mono->Enabled()) << "the menu showed it enabled";
    Doc().ActiveLayer()->locked = true;
    driver::PressKey(child, kRulesKeyF9, TShiftState() << ssShift);
    EXPECT_EQ(Doc().ActiveLayer()->image32.PixelGet(5, 5).c, 0xFFFF0000u) << "a locked layer is not filtered";
    EXPECT_FALSE(mono->Enabled()) << "and the action says so";
    SetEventLocked(true);
    Doc().ActiveLayer()->locked = false;
    driver::PressKey(child, kRulesKeyF9, TShiftState() << ssShift);
    SetEventLocked(false);
    EXPECT_EQ(Doc().ActiveLayer()->image32.PixelGet(5, 5).c, 0xFFFF0000u) << "nor under the edit lock";
    driver::PressKey(child, kRulesKeyF9, TShiftState() << ssShift);
    const TBpp32 grey = Doc().ActiveLayer()->image32.PixelGet(5, 5);
    EXPECT_EQ(grey.R(), grey.G());
    EXPECT_NE(grey.c, 0xFFFF0000u) << "unlocked, the key filters";
}

// The menu-state tick: the watch timer brings the actions' states up to date at most every 250 ms, without a
// menu dropping down.
TEST_F(DocumentCommandTest, TheWatchTimerTicksTheActionsStates) {
    TSteppingClock::now = 1000000;
    TSteppingClock::stepMs = 0;
    SetTickSourceForTesting(&TSteppingClock::Read);
    NewDocument(40, 30);
    TAction* crop = form->Action(u"ActionEditCrop");
    form->TimerWatch->SetEnabled(true);
    driver::FireTimer(*form->TimerWatch);
    ASSERT_FALSE(crop->Enabled()) << "nothing selected";
    SelectRect(5, 5, 10, 10);
    TSteppingClock::now += 100;
    driver::FireTimer(*form->TimerWatch);
    EXPECT_FALSE(crop->Enabled()) << "within 250 ms of the last tick";
    TSteppingClock::now += 300;
    driver::FireTimer(*form->TimerWatch);
    EXPECT_TRUE(crop->Enabled()) << "the tick saw the selection";
    form->TimerWatch->SetEnabled(false);
    SetTickSourceForTesting(nullptr);
}

}  // namespace
}  // namespace vuvo::main_test
