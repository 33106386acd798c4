// The binding of the command actions (a command that needs a window not built stays disabled; a binder
// added later enables its own), and the Colour, Tool, Window, layer and brush commands and the shortcut
// editor against recording stand-ins of their windows.
#include "core/dialog/dialog.h"
#include "engine/brush_info/brush_info.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "tests/ui/main/actions_fixture.h"
#include "toolkit/screen.h"
#include "ui/languages/message_tables.h"
#include "ui/main/commands/actions.h"
#include "ui/main/commands/command_facts.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/commands/command_rules.h"
#include "ui/main/startup/main_config.h"
#include "ui/main/windows.h"

namespace vuvo::main_test {
namespace {

class WindowActions : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        AddAllWindows();
        OpenFrame();
    }
};

// Which actions a main window offers, without and with the windows their commands need.
TEST_F(ActionsTest, ActionsNeedingAWindowWaitForIt) {
    // Both flags are expected results of CommandLanded. With the windows present every row expects
    // true, so the rows that differ are the commands that depend on a window.
    struct Case {
        const char16_t* action;
        bool withoutWindows;
        bool withWindows;
    };
    const Case cases[] = {
        {u"ActionToolBrush", true, true},         {u"ActionToolHandRot", true, true},
        {u"ActionLayerAdd1", false, true},        {u"ActionBrushNext", false, true},
        {u"ActionWindowLayer", false, true},      {u"ActionColorBar", true, true},
        {u"ActionColorLockPalette", true, true},  {u"ActionSelectSettings", false, true},
        {u"ActionViewBGColor", false, true},      {u"ActionSnapSave", false, true},
        {u"ActionFilterColorLevel", false, true}, {u"ActionFileShortcut", true, true},
        {u"ActionWindowTabSettings", false, true}, {u"ActionEditFillPat", false, true},
        {u"ActionHelpDevBench", true, true},      {u"ActionColorInit", true, true},
        {u"ActionWindowTab", true, true},         {u"ActionFilterColorMonoY", true, true},
        {u"ActionFilterRetry", true, true},       {u"ActionSnapOff", true, true},
        {u"ActionEditCut", true, true},           {u"ActionViewGrid", true, true},
    };
    // What the windows decide (the document's own rules aside).
    const auto landed = [this](const char16_t* name) {
        // The lambda reads form on each call, so the same one serves the second frame after the
        // first has been destroyed.
        return CommandLanded(*form->Action(name), GatherCommandFacts(*form));
    };
    OpenFrame();
    for (const Case& c : cases) EXPECT_EQ(landed(c.action), c.withoutWindows) << Utf8Of(c.action);
    // The first frame has to go before the windows are added: the second pass needs a frame that
    // is opened with them already there.
    form.reset();
    AddAllWindows();
    OpenFrame();
    for (const Case& c : cases) EXPECT_EQ(landed(c.action), c.withWindows) << Utf8Of(c.action);
    // A binder that comes later enables its action, and the menu item follows.
    NewDocument(20, 20);
    TAction* print = form->Action(u"ActionFilePrint");
    // Puts the action back into the state of a command nobody has bound, with no handler and
    // disabled, whatever the frame did to it on opening.
    print->OnExecute = nullptr;
    print->SetEnabled(false);
    // FileItemClick carries the action's state over to the menu item, so it is called before each
    // look at the item, here and after the binding.
    form->FileItemClick();
    EXPECT_FALSE(form->MenuItem(u"FilePrintItem")->Enabled());
    int printed = 0;
    // Nothing else enables the action again, so the enabled item and the successful Run below both
    // come from BindAction. The counter shows that the handler ran exactly once.
    BindAction(*form, u"ActionFilePrint", [&printed] { ++printed; });
    form->FileItemClick();
    EXPECT_TRUE(form->MenuItem(u"FilePrintItem")->Enabled());
    EXPECT_TRUE(Run(u"ActionFilePrint"));
    EXPECT_EQ(printed, 1);
}

// Which commands end with the menu epilogue (the navigator's and undo window's buttons, the document
// repainted), with a document and without one; a command that needs a document does nothing without it.
TEST_F(WindowActions, MenuEpilogueByCommand) {
    // The flags say whether the epilogue is expected with and without a document. ActionEditCut
    // has true and false because it stops early without one; ActionEditFill has true twice and
    // reaches the epilogue either way.
    struct Case {
        const char16_t* action;
        bool withDocument;
        bool withoutDocument;
    };
    const Case cases[] = {
        {u"ActionEditUndo", true, false},         {u"ActionEditCut", true, false},
        {u"ActionEditCopy", true, false},         {u"ActionEditCopyMerged", true, false},
        {u"ActionEditPaste", true, false},        {u"ActionEditFill", true, true},
        {u"ActionEditFillPat", true, true},       {u"ActionEditClear", true, true},
        {u"ActionEditDeleteDraft", true, false},  {u"ActionSelectAll", true, false},
        {u"ActionSelectInverse", true, false},    {u"ActionSelectAnts", true, true},
        {u"ActionSelectSettings", true, true},    {u"ActionFilterColorMonoY", true, true},
        {u"ActionFilterBlurGauss", true, true},   {u"ActionFilterRetry", false, false},
        {u"ActionViewZoomIn", true, false},       {u"ActionViewConst50", true, false},
        {u"ActionViewGrid", true, true},          {u"ActionViewFlip", true, false},
        {u"ActionViewTransBG", true, true},       {u"ActionViewBGColor", true, false},
        {u"ActionViewOnion", false, false},       {u"ActionSnapOff", false, false},
        {u"ActionSnapBrushXY", false, false},     {u"ActionSnapShapeGrid", false, false},
        {u"ActionSnapDraw", true, true},          {u"ActionSnapSave", false, false},
        {u"ActionColorInit", false, false},       {u"ActionColorTrans", false, false},
        {u"ActionColorBar", false, false},        {u"ActionToolBrush", false, false},
        {u"ActionLayerAdd1", false, false},       {u"ActionBrushNext", false, false},
        {u"ActionWindowNavi", true, true},        {u"ActionWindowTab", true, true},
        {u"ActionWindowTabSettings", false, false}, {u"ActionWindowCanvasFix", false, false},
        {u"ActionHelpDebug", true, true},         {u"ActionFileShortcut", false, false},
    };
    // The pass without a document must come first, because the document made for the second pass
    // stays open. That one document serves all rows, so each command works on what the rows before
    // it left behind.
    for (const bool document : {false, true}) {
        if (document) NewDocument(30, 30);
        for (const Case& c : cases) {
            TAction* action = form->Action(c.action);
            ASSERT_NE(action, nullptr) << Utf8Of(c.action);
            // Cleared for each command, otherwise an UpdateControl logged by an earlier row would
            // count for this one.
            log.clear();
            // The command itself, whatever its rule says (a disabled action runs nothing at all).
            ASSERT_TRUE(action->OnExecute) << Utf8Of(c.action);
            action->OnExecute(action);
            // The navigator's update stands for the whole epilogue here; the undo window and the
            // repaint are not checked separately.
            EXPECT_EQ(Logged("FormNavi.UpdateControl"), document ? c.withDocument : c.withoutDocument)
                << Utf8Of(c.action) << (document ? " with" : " without") << " a document";
        }
    }
}

TEST_F(WindowActions, ColourCommands) {
    CDidudControl& control = *form->DidudControl;
    struct Case {
        const char16_t* action;
        bool transparentBefore;
        bool transparentAfter;
    };
    // ActionColorTrans appears with both starting values to show that it sets the switch and does
    // not flip it: true stays true. ActionColorToggle flips it in both directions, and
    // ActionColorForeBg turns it off.
    const Case cases[] = {{u"ActionColorForeBg", true, false}, {u"ActionColorTrans", false, true},
                          {u"ActionColorTrans", true, true},   {u"ActionColorToggle", true, false},
                          {u"ActionColorToggle", false, true}};
    for (const Case& c : cases) {
        // Set afresh for each row, so no result depends on what the previous command left.
        control.transparentColor = c.transparentBefore;
        log.clear();
        Run(c.action);
        EXPECT_EQ(control.transparentColor, c.transparentAfter) << Utf8Of(c.action);
        EXPECT_TRUE(Logged("FormColor.OnSpoit"));
    }
    // Two different values, so that an exchange can be told from a copy in either direction.
    control.SetColor(TBpp32{0xFFFF0000u});
    control.SetColorBG(TBpp32{0xFF00FF00u});
    Run(u"ActionColorSwap");
    EXPECT_EQ(control.Color().c, 0xFF00FF00u);
    EXPECT_EQ(control.ColorBG().c, 0xFFFF0000u);
    // Choosing the picker keeps the colours.
    log.clear();
    // The picker is 1 for the wheel and 0 for the bar. Neither command may touch the colours
    // swapped above, which are compared again after both.
    Run(u"ActionColorWheel");
    EXPECT_EQ(colour->picker, 1);
    EXPECT_TRUE(Logged("FormColor.ReflectType 1"));
    Run(u"ActionColorBar");
    EXPECT_EQ(colour->picker, 0);
    EXPECT_EQ(control.Color().c, 0xFF00FF00u);
    EXPECT_EQ(control.ColorBG().c, 0xFFFF0000u);
    // Black in front and white behind are the starting colours, whatever was set before.
    Run(u"ActionColorInit");
    EXPECT_EQ(control.Color().c, 0xFF000000u);
    EXPECT_EQ(control.ColorBG().c, 0xFFFFFFFFu);
    // Run twice because the command is a toggle: the first run locks the palette, the second
    // unlocks it.
    Run(u"ActionColorLockPalette");
    EXPECT_TRUE(palette->locked);
    Run(u"ActionColorLockPalette");
    EXPECT_FALSE(palette->locked);
}

// While a brush stroke is open the colours and the transparent switch stay as they are.
TEST_F(WindowActions, ColoursWaitForTheOpenStroke) {
    TMDIChild& child = NewDocument(200, 200);
    child.Zoom(1.0);
    double x, y;
    // Mouse handlers take client coordinates, so the centre of the 200 by 200 image is converted
    // first; the press then lands on the canvas and can open a stroke.
    child.View.ImageToClient(100, 100, &x, &y);
    child.FormMouseDown(mbLeft, {}, int(x), int(y));
    // Without an open stroke the loop below would not test the blocking at all, so the test stops
    // here.
    ASSERT_TRUE(StrokeInProgress());
    CDidudControl& control = *form->DidudControl;
    // Set on the control directly, not through a command, so it takes effect although the stroke
    // is open. The value differs from the black that ActionColorInit would set.
    control.SetColor(TBpp32{0xFFFF0000u});
    for (const char16_t* action : {u"ActionColorInit", u"ActionColorSwap", u"ActionColorTrans", u"ActionColorToggle"}) {
        Run(action);
        EXPECT_EQ(control.Color().c, 0xFFFF0000u) << Utf8Of(action);
        EXPECT_FALSE(control.transparentColor) << Utf8Of(action);
    }
    // Once the button is up the same ActionColorInit works, which shows that the open stroke was
    // what held it back.
    child.FormMouseUp(mbLeft, {}, int(x), int(y));
    Run(u"ActionColorInit");
    EXPECT_EQ(control.Color().c, 0xFF000000u);
}

TEST_F(WindowActions, ToolLayerAndBrushCommandsForward) {
    struct Case {
        const char16_t* action;
        const char* call;
    };
    // The number after SetActiveTool is the tool's position in the toolbar's numbering, from 0 for
    // the brush to 25 for ActionToolHandRot among these rows.
    const Case cases[] = {
        {u"ActionToolBrush", "FormToolbar.SetActiveTool 0"},
        {u"ActionToolLine", "FormToolbar.SetActiveTool 7"},
        {u"ActionToolText", "FormToolbar.SetActiveTool 14"},
        {u"ActionToolSelectPen", "FormToolbar.SetActiveTool 21"},
        {u"ActionToolHandRot", "FormToolbar.SetActiveTool 25"},
        {u"ActionLayerAdd8", "FormLayer.AddLayer8"},
        {u"ActionLayerAddFolder", "FormLayer.AddLayerFolder"},
        {u"ActionLayerProtectAlpha", "FormLayer.OnProtectAlpha"},
        {u"ActionLayerLock", "FormLayer.OnLock"},
        {u"ActionLayerMaskInv", "FormLayer.OnMaskInv"},
        {u"ActionLayerLayer2Fore", "FormLayer.OnLayer2Fore"},
        {u"ActionBrushPrev", "FormBrush.OnPrevBrush"},
        {u"ActionBrushSmall", "FormBrush.OnSmallSize"},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_TRUE(Run(c.action));
        // Exactly one entry means the command forwards once and does nothing else that is logged,
        // the menu epilogue included. The assertion also guards the access to log[0].
        ASSERT_EQ(log.size(), 1u) << Utf8Of(c.action);
        EXPECT_EQ(log[0], c.call);
    }
}

// The visibility commands remember what they set; hiding the tool windows keeps a closed one closed and
// leaves a window whose hide setting is off alone; a project window only takes part while a project is open.
TEST_F(WindowActions, VisibilityAndTheTemporaryHiding) {
    TForm* navi = Windows().Form(u"FormNavi");
    TForm* layer = Windows().Form(u"FormLayer");
    TForm* brush = Windows().Form(u"FormBrush");
    Run(u"ActionWindowNavi");
    EXPECT_TRUE(navi->Visible());
    // The remembered state is separate from Visible: it is what the temporary hiding goes by when
    // it brings windows back.
    EXPECT_TRUE(dynamic_cast<IToolWindowPlace*>(navi)->RememberedVisible());
    // The first run shows the brush window and the second closes it, so it is remembered as closed
    // through the command itself.
    Run(u"ActionWindowBrush");
    Run(u"ActionWindowBrush");
    EXPECT_FALSE(brush->Visible());
    form->mainConfig.tabFlags[1] = false;  // TabLayer
    layer->Show();
    project->Show();
    // ActionWindowTab alternates: this run hides the tool windows and the next brings back those
    // remembered as visible. The layer window stays because tabFlags[1] is off, the project window
    // because no project is open.
    Run(u"ActionWindowTab");
    EXPECT_FALSE(form->ToolWindowsShown);
    EXPECT_FALSE(navi->Visible());
    EXPECT_TRUE(layer->Visible()) << "its hide setting is off";
    EXPECT_TRUE(project->Visible()) << "no project is open";
    brush->Show();  // shown meanwhile, but remembered as closed
    Run(u"ActionWindowTab");
    EXPECT_TRUE(form->ToolWindowsShown);
    EXPECT_TRUE(navi->Visible());
    EXPECT_FALSE(brush->Visible()) << "it was closed before";
    EXPECT_TRUE(layer->Visible());
    // With a project open the same command now hides the project window too, which it left alone
    // above.
    project->open = true;
    Run(u"ActionWindowTab");
    EXPECT_FALSE(project->Visible());
    Run(u"ActionWindowTab");
}

TEST_F(WindowActions, HideSettingsDialog) {
    // All settings start on while the dialog answers off for all but index 11. Cancel must
    // therefore keep index 0 on, and OK must turn 0 and 10 off but keep 11; merely clearing every
    // flag would fail.
    for (bool& f : form->mainConfig.tabFlags) f = true;
    tabDialog->answer.fill(false);
    tabDialog->answer[11] = true;
    tabDialog->ok = false;
    Run(u"ActionWindowTabSettings");
    // The dialog is given the current settings, not its own earlier answer.
    EXPECT_TRUE(tabDialog->shown[0]);
    EXPECT_TRUE(form->mainConfig.tabFlags[0]) << "cancelled";
    tabDialog->ok = true;
    Run(u"ActionWindowTabSettings");
    EXPECT_FALSE(form->mainConfig.tabFlags[0]);
    EXPECT_FALSE(form->mainConfig.tabFlags[10]);
    EXPECT_TRUE(form->mainConfig.tabFlags[11]);
}

TEST_F(WindowActions, WindowPositionsAreResetOnlyOnOk) {
    // The answer has to be queued before the command runs, because the message box is asked for
    // inside Run.
    dialogs.ScriptAnswer(MessageResult::Cancel);
    Run(u"ActionWindowInit");
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text, MainStr(29));
    EXPECT_FALSE(Logged("FormNavi.InitWindowPos"));
    dialogs.ScriptAnswer(MessageResult::Ok);
    log.clear();
    Run(u"ActionWindowInit");
    std::vector<std::string> placed;
    for (const std::string& e : log) {
        // Keeps the window's name from the entry, so "FormNavi.InitWindowPos" becomes "FormNavi";
        // other log entries are skipped.
        if (e.ends_with(".InitWindowPos")) placed.push_back(e.substr(0, e.find('.')));
    }
    const std::vector<std::string> order = {"FormNavi",  "FormAlign", "FormControl",      "FormUndo",
                                            "FormLayer", "FormObject", "FormBrush",       "FormBrushControl",
                                            "FormColor", "FormPalette", "FormToolbar",    "FormProject"};
    // Comparing the whole list checks the order and also that no window is missing or placed
    // twice.
    EXPECT_EQ(placed, order);
}

TEST_F(WindowActions, CanvasPlacementIsStoredFromANormalWindowOnly) {
    TMDIChild& child = NewDocument(20, 20);
    child.SetWindowState(wsNormal);
    child.SetBounds(30, 40, 300, 200);
    CMainConfig& c = form->mainConfig;
    Run(u"ActionWindowCanvasFix");
    // Compared with the window's own values, not with the numbers passed to SetBounds, so the test
    // holds even if the window adjusts them.
    EXPECT_EQ(c.ChildLeft, child.Left());
    EXPECT_EQ(c.ChildTop, child.Top());
    EXPECT_EQ(c.ChildWidth, child.Width());
    EXPECT_EQ(c.ChildHeight, child.Height());
    // A width the window does not have, so that storing anything while maximised would show.
    c.ChildWidth = 1;
    child.SetWindowState(wsMaximized);
    Run(u"ActionWindowCanvasFix");
    EXPECT_EQ(c.ChildWidth, 1) << "maximised: nothing stored";
}

// Cancel gives back every binding the editor changed, a cleared one included; OK keeps them and binds.
TEST_F(WindowActions, ShortcutEditorCancelRestoresTheBindings) {
    ASSERT_FALSE(form->shortcuts.patterns.empty());
    // A copy, not a reference: the editor changes the patterns in place, and the old keys are
    // needed for comparison.
    const auto before = form->shortcuts.patterns;
    // Runs each time the editor is shown, so the same two changes are made before the Cancel and
    // again before the OK. One key is cleared and one replaced, because both kinds have to come
    // back.
    shortcutEditor->edit = [this] {
        form->shortcuts.patterns[0].key.clear();
        form->shortcuts.patterns[1].key = u"F9";
    };
    shortcutEditor->ok = false;
    Run(u"ActionFileShortcut");
    EXPECT_EQ(form->shortcuts.patterns[0].key, before[0].key);
    EXPECT_EQ(form->shortcuts.patterns[1].key, before[1].key);
    EXPECT_FALSE(Logged("FormShortcut.Apply"));
    shortcutEditor->ok = true;
    Run(u"ActionFileShortcut");
    EXPECT_EQ(form->shortcuts.patterns[1].key, u"F9");
    EXPECT_TRUE(Logged("FormShortcut.Apply"));
}

// The Window menu's document list brings its window to the front, restored when minimised.
TEST_F(WindowActions, DocumentListActivatesItsWindow) {
    TMDIChild& first = NewDocument(20, 20);
    TMDIChild& second = NewDocument(20, 20);
    ASSERT_EQ(form->AC(), &second);
    // Only a window that is minimised and not active can show both effects, the activation and the
    // restoring.
    first.SetWindowState(wsMinimized);
    // Fills the document items from the open windows; it has to run before an item is clicked.
    form->WindowItemClick();
    // The order of the windows is not assumed: the item's number is taken from where the first
    // document is found.
    int index = form->MDIChildren(0) == &first ? 0 : 1;
    form->MenuItem(u"MDIChildItem" + utf8_to_unicode(std::to_string(index)))->Click();
    EXPECT_EQ(form->AC(), &first);
    EXPECT_EQ(first.WindowState(), wsNormal);
}

// The list names each document (its path, "Untitled" before the first save), not the window's caption
// with its zoom; the first five windows only, the active one checked.
TEST_F(WindowActions, DocumentListNamesTheDocuments) {
    // One document more than the five items that are checked.
    for (int i = 0; i < 6; ++i) NewDocument(20, 20);
    auto* named = dynamic_cast<TMDIChild*>(form->MDIChildren(1));
    ASSERT_NE(named, nullptr);
    // The name is set on the document and the caption rebuilt from it. The assertion then makes
    // sure the two texts differ, otherwise the test could not tell which one the list uses.
    named->Engine()->name = u"/tmp/page 2.pmp";
    named->UpdateCaption();
    ASSERT_NE(named->Caption(), UnicodeString(u"/tmp/page 2.pmp")) << "the caption carries more than the name";
    form->WindowItemClick();
    for (int i = 0; i < 5; ++i) {
        const TMenuItem* item = form->MenuItem(u"MDIChildItem" + utf8_to_unicode(std::to_string(i)));
        const std::u16string name = i == 1 ? u"/tmp/page 2.pmp" : u"Untitled";
        // The ampersand marks the digit as the access key and the numbering starts at 1: item 0
        // reads "&1 Untitled", item 1 "&2 /tmp/page 2.pmp".
        EXPECT_EQ(item->Caption(), UnicodeString(u"&" + utf8_to_unicode(std::to_string(i + 1)) + u" " + name)) << i;
        EXPECT_TRUE(item->Visible()) << i;
        EXPECT_EQ(item->Checked(), form->MDIChildren(i) == form->AC()) << i;
    }
}

// Before a press the stroke taper follows the normal brush: a pen brush with its taper option on the brush
// tool; anything else draws without.
TEST_F(WindowActions, StrokeTaperBeforeAPress) {
    // The first row meets all conditions and expects 1. Each other row changes one of them, the
    // option, the mode or the brush type, and expects 0.
    struct Case {
        int32_t brushMode;
        TBrushType type;
        bool taper;
        int64_t expected;
    };
    const Case cases[] = {{bmNormal, btPen, true, 1},   {bmNormal, btPen, false, 0}, {bmEraser, btPen, true, 0},
                          {bmNormal, btEdge, true, 0}};
    CDidudControl& control = *form->DidudControl;
    // The tool is shared beyond this test, so a copy is kept and put back after the loop.
    const CDidudTool saved = DidudTool();
    for (const Case& c : cases) {
        DidudTool().kind = tkBrush;
        DidudTool().brushMode = c.brushMode;
        control.BrushNormal()->type = c.type;
        control.BrushNormal()->iriNuki = c.taper;
        // Both fields start at the opposite of the expected value, 0 where 1 is expected and 1
        // where 0 is, so a field that UpdateIriNuki does not write fails the row.
        control.redraw = 1 - c.expected;
        control.taper = 1 - c.expected;
        UpdateIriNuki(*form);
        EXPECT_EQ(control.redraw, c.expected);
        EXPECT_EQ(control.taper, c.expected);
    }
    DidudTool() = saved;
}

TEST_F(WindowActions, MaxTopKeepsToolWindowsBelowTheMenuBar) {
    // The lowest top allowed: the frame's top plus caption, menu bar and border heights, and 8
    // pixels more.
    const int limit = form->Top() + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) +
                      GetSystemMetrics(SM_CYBORDER) + 8;
    // MaxTop only raises values: a top 50 below the limit passes unchanged, while one pixel above
    // it, or a negative top, becomes the limit.
    EXPECT_EQ(MaxTop(*form, limit + 50), limit + 50);
    EXPECT_EQ(MaxTop(*form, limit - 1), limit);
    EXPECT_EQ(MaxTop(*form, -100), limit);
}

}  // namespace
}  // namespace vuvo::main_test
