// The undo bar inside the real main window: its buttons follow the active document's history, act on the
// press, its menu clears the layer; its place and settings; and an undo of pixels in a rectangle redraws
// only that rectangle, every other step the whole view.
#include "core/image/image_view.h"
#include "engine/text/engine_strings.h"
#include "engine/undo/undo.h"
#include "tests/ui/main/actions_fixture.h"
#include "toolkit/menu.h"
#include "toolkit/testing/driver.h"
#include "toolkit/toolbar.h"
#include "ui/main/commands/command_routines.h"
#include "ui/toolwindows/undo_form.h"

namespace vuvo::main_test {
namespace {

class UndoBar : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        OpenFrame();
        bar = BindWindow(new TFormUndo(Application));
    }
    void TearDown() override {
        delete bar;
        ActionsTest::TearDown();
    }
    // Fills the selected square: one step of pixels in a rectangle.
    void FillSquare(TMDIChild& child) {
        CFillInfo<TBpp8> fill;
        fill.color = TBpp8{255};
        child.Engine()->ActiveSelect()->mask.Fill(&fill, 5, 5, 20, 20);
        Run(u"ActionEditFill");
    }
    std::pair<bool, bool> Buttons() const { return {bar->ToolButtonUndo->Enabled(), bar->ToolButtonRedo->Enabled()}; }
    TFormUndo* bar = nullptr;
};

TEST_F(UndoBar, ButtonsFollowTheActiveDocumentsHistory) {
    bar->UpdateControl();
    EXPECT_EQ(Buttons(), std::pair(false, false)) << "no document";
    TMDIChild& first = NewDocument(40, 40);
    bar->UpdateControl();
    EXPECT_EQ(Buttons(), std::pair(false, false)) << "nothing done yet";
    FillSquare(first);
    FillSquare(first);
    bar->UpdateControl();
    EXPECT_EQ(Buttons(), std::pair(true, false));
    // The press, not the release, runs Edit > Undo; the refresh after it comes by itself.
    driver::MouseDown(*bar->ToolButtonUndo, mbLeft, TShiftState(), 5, 5);
    EXPECT_EQ(Buttons(), std::pair(true, true));
    driver::MouseDown(*bar->ToolButtonUndo, mbLeft, TShiftState(), 5, 5);
    EXPECT_EQ(Buttons(), std::pair(false, true));
    const int steps = first.Undo.Count();
    driver::MouseDown(*bar->ToolButtonUndo, mbLeft, TShiftState(), 5, 5);
    EXPECT_EQ(first.Undo.Count(), steps) << "a disabled button gets no press";
    driver::MouseDown(*bar->ToolButtonRedo, mbLeft, TShiftState(), 5, 5);
    EXPECT_EQ(Buttons(), std::pair(true, true));
    // Another document window: its own history.
    NewDocument(30, 30);
    bar->UpdateControl();
    EXPECT_EQ(Buttons(), std::pair(false, false));
}

TEST_F(UndoBar, MenuClearsTheLayerAndReadsClearLayerOutsideJapanese) {
    struct Case {
        int language;
        bool document;
        const char16_t* caption;
    };
    for (const Case& c : {Case{kLanguageJapanese, false, u"レイヤーのクリア"}, Case{kLanguageEnglish, true, u"Clear Layer"},
                          Case{kLanguageChinese, true, u"Clear Layer"}}) {
        SetSLocale(c.language);
        bar->ItemClearLayer->SetCaption(u"レイヤーのクリア");
        TMDIChild* child = c.document ? &NewDocument(20, 20) : nullptr;
        if (child) {
            Run(u"ActionSelectAll");
            Run(u"ActionEditFill");
        }
        driver::Session session;
        driver::ExpectPopup(u"PopupMenu", c.document ? u"ItemClearLayer" : u"");
        driver::Click(*bar->ToolButtonMenu);
        driver::ProcessMessages();
        EXPECT_EQ(bar->ItemClearLayer->Enabled(), c.document);
        EXPECT_EQ(bar->ItemClearLayer->Caption(), c.caption);
        if (child) {
            EXPECT_EQ(child->Engine()->ActiveLayer()->image32.PixelGet(3, 3).A(), 0) << "cleared";
        }
    }
    SetSLocale(kLanguageJapanese);
}

TEST_F(UndoBar, PlaceAndSettings) {
    // First start: centred 20 pixels below the option panel (standing at its default place, not built).
    EXPECT_TRUE(bar->Visible());
    EXPECT_EQ(bar->ClientWidth(), 96);
    EXPECT_EQ(bar->ClientHeight(), 24);
    // Window > Init, against the main window as it stands now.
    bar->SetRememberedVisible(false);
    bar->Hide();
    bar->InitWindowPos();
    EXPECT_TRUE(bar->Visible() && bar->RememberedVisible());
    const TToolWindowScreen screen = ToolWindowScreen(*form);
    const NRECT options = ToolWindowDefaultPlace(TToolWindowKind::Control, 200, 320, screen, nullptr);
    EXPECT_EQ(bar->Left(), options.x + options.w / 2 - bar->Width() / 2);
    EXPECT_EQ(bar->Top(), options.y + options.h + 20);
    // Moved, hidden by its menu command, and written without a size.
    bar->SetBounds(333, 444, bar->Width(), bar->Height());
    bar->SetRememberedVisible(false);
    CConfigFile config;
    bar->SaveConfig(config);
    int n = 0;
    bool visible = true;
    EXPECT_TRUE(ConfigGetNum(config, "UndoWindow", "Left", n) && n == 333);
    EXPECT_TRUE(ConfigGetNum(config, "UndoWindow", "Top", n) && n == 444);
    EXPECT_TRUE(ConfigGetBool(config, "UndoWindow", "Visible", visible) && !visible);
    EXPECT_FALSE(ConfigGetNum(config, "UndoWindow", "Width", n));
    TFormUndo again(nullptr);
    again.RestoreSettings(config, screen, nullptr);
    EXPECT_EQ(again.Left(), 333);
    EXPECT_FALSE(again.Visible());
}

// A pixel of the shown window image far from the step: a redraw of only the step's area leaves a mark
// there; a whole redraw paints it over.
TEST_F(UndoBar, RectangleStepsRedrawOnlyTheirArea) {
    struct Case {
        const char* name;
        std::function<void(TMDIChild&)> step;
        bool areaOnly;
    };
    for (const Case& c : {
             Case{"pixels in a rectangle", [this](TMDIChild& child) { FillSquare(child); }, true},
             Case{"a selection", [this](TMDIChild&) { Run(u"ActionSelectAll"); }, false},
             Case{"a layer", [this](TMDIChild&) { Run(u"ActionEditClear"); }, false},
         }) {
        TMDIChild& child = NewDocument(200, 200);
        if (std::string(c.name) == "a layer") {
            Run(u"ActionSelectAll");
            Run(u"ActionSelectClear");
        }
        c.step(child);
        ASSERT_TRUE(child.CanUndo()) << c.name;
        child.UpdateView();
        CImageViewWin32* shown = child.View.Window();
        ASSERT_NE(shown, nullptr);
        const int mx = shown->width - 2, my = shown->height - 2;
        const uint32_t before = shown->PixelGet(mx, my).c;
        shown->PixelSet(mx, my, TBpp32{before ^ 0x00FFFFFFu});
        Run(u"ActionEditUndo");
        EXPECT_EQ(shown->PixelGet(mx, my).c != before, c.areaOnly) << c.name;
        // Inside the area the pixels are those of a whole redraw.
        const uint32_t area = shown->PixelGet(shown->width / 2, shown->height / 2).c;
        child.UpdateView();
        EXPECT_EQ(shown->PixelGet(shown->width / 2, shown->height / 2).c, area) << c.name;
        delete &child;
    }
}

}  // namespace
}  // namespace vuvo::main_test
