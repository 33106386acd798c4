// The layer window inside the real main window: its place and settings, the active layer's controls per
// kind, the Layer menu, the memory line; presses on the list per column and modifier; adding, importing
// and deleting layers; opacity, blend mode, the flags, mask and stencil, and the colour exchange.
#include <filesystem>
#include <fstream>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "input/key_mode.h"
#include "engine/undo/undo.h"
#include "fileformats/pmp/pmp_document.h"
#include "fileformats/png_codec.h"
#include "platform/clock.h"
#include "tests/ui/main/actions_fixture.h"
#include "tests/ui/main/document_fixture.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/edit.h"
#include "toolkit/dialogs.h"
#include "toolkit/scrollbar.h"
#include "engine/selection/select.h"
#include "toolkit/combobox.h"
#include "toolkit/label.h"
#include "toolkit/menu.h"
#include "toolkit/paintbox.h"
#include "toolkit/panel.h"
#include "toolkit/speedbutton.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "toolkit/testing/driver.h"
#include "ui/layers/custom_layer_form.h"
#include "ui/layers/layer_form.h"
#include "ui/layers/layer_halftone_form.h"
#include "ui/layers/layer_rules.h"
#include "ui/main/commands/command_facts.h"
#include "ui/main/commands/command_rules.h"

namespace vuvo::main_test {
namespace {

// Pure rules, checked without any window. For a layer the list starts at normal, so the mode is
// the index plus one: 0 gives 1 and 16 gives 17. A folder has "through" in front, so index and
// mode are equal: 0 gives 0 and 17 gives 17. An index outside the list, such as -1, falls back to
// mode 1 in both.
TEST(LayerWindowRules, BlendPositionsOpacityTextAndStatus) {
    struct Mode {
        int index;
        bool folder;
        int mode;
    };
    for (const Mode& m : {Mode{0, false, 1}, Mode{16, false, 17}, Mode{17, false, 1}, Mode{-1, false, 1},
                          Mode{0, true, 0}, Mode{17, true, 17}, Mode{-1, true, 1}, Mode{18, true, 1}}) {
        EXPECT_EQ(Index2LayerMode(m.index, m.folder), m.mode) << m.index << " " << m.folder;
    }
    // The way back, from mode to list position. Mode 1 is at 0 for a layer, while mode 0 exists
    // only in the folder's list.
    EXPECT_EQ(LayerMode2Index(1, false), 0);
    EXPECT_EQ(LayerMode2Index(0, true), 0);
    EXPECT_EQ(LayerMode2Index(17, true), 17);
    EXPECT_EQ(LayerBlendNames(true).size(), 18u);
    EXPECT_EQ(LayerBlendNames(false).size(), 17u);
    // A layer's list leaves out the name at kStrModeFirst, which is mode 0, and begins with the
    // next one. That is also why it has one name fewer than the folder's.
    EXPECT_EQ(LayerBlendNames(false).front(), S(kStrModeFirst + 1));
    // Percentages are cut, not rounded: 254 * 100 / 255 is 99.6 and shows as 99%, and 1 shows as
    // 0% although the layer is not quite invisible.
    for (const auto& [v, text] : std::initializer_list<std::pair<int, const char*>>{
             {255, "100%"}, {128, "50%"}, {0, "0%"}, {254, "99%"}, {1, "0%"}}) {
        EXPECT_EQ(Per(v), text) << v;
    }
    struct Status {
        uint64_t undo, doc, view;
        const char16_t* text;
    };
    // Figures in bytes, shown in units of 1048576. Undo is written whole when it divides evenly
    // and with two decimals otherwise, so one byte below 10 MB reads 10.00. The total adds the
    // three figures and cuts the fraction: 3.25 + 120 gives 123, and 9.99 gives 9.
    for (const Status& s : {Status{0, 0, 0, u"Undo 0 MB / Total 0 MB"},
                            Status{10485760, 0, 0, u"Undo 10 MB / Total 10 MB"},
                            Status{10485759, 0, 0, u"Undo 10.00 MB / Total 9 MB"},
                            Status{3407872, 120ull << 20, 0, u"Undo 3.25 MB / Total 123 MB"},
                            // past 4 GiB the figures stay right
                            Status{5ull << 30, 1ull << 32, 1ull << 20, u"Undo 5120 MB / Total 9217 MB"}}) {
        EXPECT_EQ(LayerStatusText(s.undo, s.doc, s.view), s.text) << s.undo;
    }
    // An empty slot shows its number from 0, a named one from 1 with an accelerator, so slot 2
    // becomes "&3 Ink".
    EXPECT_EQ(LayerPresetCaption(0, u""), u"Undefined0");
    EXPECT_EQ(LayerPresetCaption(2, u"Ink"), u"&3 Ink");
}

// Mask and stencil share one on/off flag and a type, 0 for mask and 1 for stencil. Switching on
// the kind that is already active turns masking off and keeps the type: {true, 1} with stencil
// gives {false, 1}. Anything else turns masking on with the wanted type, also from an unknown type
// such as 7.
TEST(LayerWindowRules, MaskAndStencilSwitches) {
    struct Case {
        TLayerMaskState before;
        TLayerMaskState mask, stencil;
    };
    for (const Case& c : {Case{{false, 0}, {true, 0}, {true, 1}}, Case{{false, 1}, {true, 0}, {true, 1}},
                          Case{{true, 0}, {false, 0}, {true, 1}}, Case{{true, 1}, {true, 0}, {false, 1}},
                          Case{{true, 7}, {true, 0}, {true, 1}}}) {
        EXPECT_EQ(LayerMaskSwitch(c.before, false), c.mask) << c.before.masking << c.before.type;
        EXPECT_EQ(LayerMaskSwitch(c.before, true), c.stencil) << c.before.masking << c.before.type;
    }
}

// Fixture for the layer window inside a shown main frame. A test calls Make for the window and
// NewDocument for a document, in that order or with work between them to see the window without a
// document. Doc, History and LastLabel read the document in front, so they need one open.
class LayerWindow : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        OpenFrame().Show();
    }
    // The layer window goes before the frame and the documents it refers to are taken down by the
    // base class. The test clock is removed as well, so one test's frozen time does not reach the
    // next. A test that never called Make deletes a null pointer, which does nothing.
    void TearDown() override {
        delete layer;
        layer = nullptr;
        SetTickSourceForTesting(nullptr);
        ActionsTest::TearDown();
    }
    // Call it once per test: the fixture keeps a single pointer and deletes that one, so a second
    // call would lose the first window.
    TFormLayer& Make() {
        layer = BindWindow(new TFormLayer(Application));
        return *layer;
    }
    // Reaches through ActiveChild, which is null while no document is open.
    CDidudEngine& Doc() { return *ActiveChild()->Engine(); }
    CDidudUndo& History() { return ActiveChild()->Undo; }
    // The label of the step the next undo would take back, or an empty string when there is none.
    // Tests use it to see which step an action has recorded.
    std::string LastLabel() {
        const TUndoData* d = History().NextUndo();
        return d ? d->label : std::string();
    }
    // The middle of row r (0 the top row) in the window's client pixels, at x.
    TPoint Row(int r, int x = 120) const { return {x, 73 + r * CDidudViewLayer::H() + CDidudViewLayer::H() / 2}; }
    // Moves first, as a real mouse would, so the window has seen the position and the modifiers
    // before the button goes down. Up comes at the same point, which makes it a press and not a
    // drag.
    void Press(TPoint at, TShiftState shift = TShiftState(), TMouseButton b = mbLeft) {
        driver::MouseMove(*layer, shift, at.x, at.y);
        driver::MouseDown(*layer, b, shift, at.x, at.y);
        driver::MouseUp(*layer, b, shift, at.x, at.y);
    }
    // Gives null when there is no such component or when it is not a menu item. Tests use the
    // result at once, so a wrong name crashes instead of failing quietly.
    TMenuItem* Item(const char16_t* name) { return dynamic_cast<TMenuItem*>(layer->FindComponent(name)); }
    TFormLayer* layer = nullptr;
    RecordingProgress progress;
    // Declared after progress, whose address it keeps: members are destroyed in reverse order, so
    // the services let go before the recorder disappears.
    ScopedWindowServices scopedProgress{&progress};
};

TEST_F(LayerWindow, FirstStartPlaceAndStoredSettings) {
    // Done before Make, because a first start derives the window's place from the frame.
    form->SetBounds(0, 0, 1200, 900);
    Make();
    EXPECT_EQ(layer->Width(), 230);
    EXPECT_EQ(layer->Height(), 390);
    // Two pixels inside the frame's right edge. With the frame at 0 and 1200 wide this is 968.
    EXPECT_EQ(layer->Left(), form->Left() + form->Width() - 2 - 230);
    EXPECT_TRUE(layer->Visible());
    EXPECT_TRUE(layer->WindowVisible);
    EXPECT_TRUE(layer->LayerView->detailView);
    // The list takes what the panels, the button row, the status line and the scroll bar leave.
    layer->SetBounds(layer->Left(), layer->Top(), 300, 500);
    layer->FormResize();
    // The scroll bar takes 17 pixels of the width. The 73 in the height below is the top of the
    // list, the same figure that Row adds.
    EXPECT_EQ(layer->LayerView->view.width, layer->ClientWidth() - 17);
    EXPECT_EQ(layer->LayerView->view.height, layer->ClientHeight() - 19 - 73 - 22);

    // The fields ending in Key say whether a value is stored at all; the ones beside them hold
    // that value. This separates a missing setting from one stored as false.
    struct Case {
        const char* name;
        bool left, visibleKey, visible, detailKey, detail;
        bool shown, detailAfter;
    };
    // A missing Visible counts as shown. DetailView is read only together with a stored Left: the
    // last case stores false without a Left and the detail view stays on, while the middle case
    // has a Left and turns it off.
    for (const Case& c : {Case{"left, no Visible", true, false, false, false, false, true, true},
                          Case{"Visible false", true, true, false, true, false, false, false},
                          Case{"no Left: DetailView not read", false, false, false, true, false, true, true}}) {
        CConfigFile config;
        if (c.left) {
            ConfigSetNum(config, "LayerWindow", "Left", 40);
            ConfigSetNum(config, "LayerWindow", "Top", 50);
        }
        if (c.visibleKey) ConfigSetBool(config, "LayerWindow", "Visible", c.visible);
        if (c.detailKey) ConfigSetBool(config, "LayerWindow", "DetailView", c.detail);
        // Starts each case hidden and with the detail view on, so the outcome comes from
        // RestoreSettings and not from the case before.
        layer->Hide();
        layer->LayerView->detailView = true;
        layer->RestoreSettings(config, ToolWindowScreen(*form), ToolWindowAnchors());
        EXPECT_EQ(layer->Visible(), c.shown) << c.name;
        EXPECT_EQ(layer->LayerView->detailView, c.detailAfter) << c.name;
        if (c.left) {
            EXPECT_EQ(layer->Left(), 40) << c.name;
        }
    }
    layer->LayerView->detailView = false;
    CConfigFile saved;
    layer->SaveConfig(saved);
    // Starts as true so that the false expected below can only have come from the saved file.
    bool detail = true;
    EXPECT_TRUE(ConfigGetBool(saved, "LayerWindow", "DetailView", detail));
    EXPECT_FALSE(detail);
}

// First the window without a document, where the controls must be off, then one new layer of each
// kind as the active layer.
TEST_F(LayerWindow, ControlsFollowTheActiveLayerOfEachKind) {
    Make();
    layer->UpdateControl();
    EXPECT_FALSE(layer->ComboBoxMode->Enabled());
    EXPECT_EQ(layer->ComboBoxMode->Items()->Count(), 0);
    EXPECT_FALSE(layer->LabelAlphaValue->Visible());
    // The label keeps this text while hidden; percentages appear once there is a layer to
    // describe.
    EXPECT_EQ(layer->LabelAlphaValue->Caption(), u"255");
    EXPECT_FALSE(layer->SpeedButtonAdd1->Enabled());
    EXPECT_FALSE(layer->CheckBoxLock->Enabled());
    layer->UpdateStatus();
    EXPECT_EQ(layer->StatusBar->SimpleText(), u"") << "no document, no memory line";

    NewDocument(64, 64, kLayer32);
    // The expected length of the blend list, 18 for a folder and 17 otherwise, and whether alpha
    // protection is offered, which is so for 32-bit layers alone.
    struct Case {
        const char16_t* action;
        int32_t type;
        int items;
        bool protect;
    };
    for (const Case& c : {Case{u"ActionLayerAdd1", kLayer1, 17, false}, Case{u"ActionLayerAdd8", kLayer8, 17, false},
                          Case{u"ActionLayerAdd32", kLayer32, 17, true}, Case{u"ActionLayerAddVector", kLayerVector, 17, false},
                          Case{u"ActionLayerAddFolder", kLayerFolder, 18, false}}) {
        ASSERT_TRUE(Run(c.action)) << Utf8Of(c.action);
        ASSERT_EQ(Doc().ActiveLayer()->type, c.type) << Utf8Of(c.action);
        // Set on every kind, also on those that do not offer it. For these the box must stay
        // unchecked and disabled, so the control follows the kind of layer and not just the flag.
        Doc().ActiveLayer()->protectAlpha = true;
        Doc().ActiveLayer()->alpha = 128;
        // The fields above were changed directly on the layer, so the window has to be told to
        // read them again.
        layer->UpdateControl();
        EXPECT_EQ(layer->ComboBoxMode->Items()->Count(), c.items) << Utf8Of(c.action);
        // The first entry either way, but not the same mode: index 0 means mode 1 for a layer and
        // mode 0 for a folder.
        EXPECT_EQ(layer->ComboBoxMode->ItemIndex(), c.type == kLayerFolder ? 0 : 0) << "normal, or through for a folder";
        EXPECT_EQ(layer->CheckBoxProtect->Enabled(), c.protect) << Utf8Of(c.action);
        EXPECT_EQ(layer->CheckBoxProtect->Checked(), c.protect) << Utf8Of(c.action);
        EXPECT_EQ(layer->LabelAlphaValue->Caption(), u"50%");
        EXPECT_TRUE(layer->SpeedButtonRemove->Enabled());
    }
    // The layer the document came with and the five added in the loop.
    EXPECT_EQ(Doc().layers.count, 6);
    layer->UpdateStatus();
    // Tests for the beginning of the text alone, since the figures after it depend on the memory
    // in use.
    EXPECT_EQ(layer->StatusBar->SimpleText().rfind(u"Undo ", 0), 0u);
}

// The item states are worked out when the menu opens, so LayerItemClick has to follow each change
// before an item is read.
TEST_F(LayerWindow, LayerMenuStates) {
    Make();
    NewDocument(32, 32, kLayer32);
    layer->LayerItemClick();
    EXPECT_TRUE(Item(u"LayerAdd1Item")->Enabled());
    EXPECT_FALSE(Item(u"LayerDeleteItem")->Enabled()) << "a single layer stays";
    EXPECT_FALSE(Item(u"LayerMaskItem")->Enabled()) << "nothing below to mask";
    EXPECT_TRUE(Item(u"LayerCopyItem")->Enabled());
    EXPECT_FALSE(Item(u"LayerPropertyItem")->Enabled()) << "its dialog is not built yet";
    layer->AddLayer32();
    // Set directly, with type 1, so the stencil item must carry the check mark and the mask item
    // must not.
    Doc().ActiveLayer()->masking = true;
    Doc().ActiveLayer()->maskingType = 1;
    layer->LayerItemClick();
    EXPECT_TRUE(Item(u"LayerDeleteItem")->Enabled());
    EXPECT_TRUE(Item(u"LayerMaskInverseItem")->Checked());
    EXPECT_FALSE(Item(u"LayerMaskItem")->Checked());
    Doc().ActiveLayer()->locked = true;
    layer->LayerItemClick();
    EXPECT_FALSE(Item(u"LayerDeleteItem")->Enabled()) << "locked";
    EXPECT_EQ(Item(u"LayerAddCustom0Item")->Caption(), u"Undefined0");
}

TEST_F(LayerWindow, AddingPerKindAndAtTheLimit) {
    Make();
    NewDocument(32, 32, kLayer32);
    // As the watch timer does when a document comes to the front.
    layer->UpdateControl();
    // The pointer to member names a button of the window without needing a window yet, which lets
    // one table drive all five buttons.
    struct Case {
        TSpeedButton* TFormLayer::*button;
        int32_t type;
        const char* label;
    };
    for (const Case& c : {Case{&TFormLayer::SpeedButtonAdd1, kLayer1, "Layer Add (1bpp)"},
                          Case{&TFormLayer::SpeedButtonAdd8, kLayer8, "Layer Add (8bpp)"},
                          Case{&TFormLayer::SpeedButtonAdd32, kLayer32, "Layer Add (32bpp)"},
                          Case{&TFormLayer::SpeedButtonAddVector, kLayerVector, "Layer Add (Vector)"},
                          Case{&TFormLayer::SpeedButtonAddFolder, kLayerFolder, "Layer Add (Folder)"}}) {
        const int before = Doc().layers.count;
        // A click through the driver, so the way from the button to the command is tested too and
        // not just the method behind it.
        driver::Click(*(layer->*c.button));
        EXPECT_EQ(Doc().layers.count, before + 1) << c.label;
        EXPECT_EQ(Doc().ActiveLayer()->type, c.type) << c.label;
        EXPECT_EQ(LastLabel(), c.label);
    }
    while (Doc().layers.count < kMaxLayers) layer->AddLayer8();
    // The additions in the loop do not touch the expectation here: the buttons are read after an
    // explicit refresh, as the timer would do it.
    layer->UpdateControl();
    EXPECT_FALSE(layer->SpeedButtonAdd32->Enabled());
    const int steps = History().Count();
    // Calls the method past the disabled button. The limit has to hold inside it as well, and a
    // refused addition must leave no empty step in the history.
    layer->AddLayer32();
    EXPECT_EQ(Doc().layers.count, kMaxLayers);
    EXPECT_EQ(History().Count(), steps) << "nothing added, nothing recorded";
    layer->LayerItemClick();
    EXPECT_FALSE(Item(u"LayerAdd32Item")->Enabled());
}

// The button asks before it deletes, the command does not, and neither may remove the last layer.
// The number of dialogs shown so far tells which path asked.
TEST_F(LayerWindow, DeleteAsksOnlyFromTheButton) {
    Make();
    NewDocument(32, 32, kLayer32);
    layer->AddLayer8();
    layer->AddLayer8();
    // The answer is queued before the click, because the question is asked and answered while the
    // click is still being handled.
    dialogs.ScriptAnswer(MessageResult::Cancel);
    driver::Click(*layer->SpeedButtonRemove);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    // The question must name the layer that would go, so the user can see that the right one is
    // active.
    EXPECT_NE(dialogs.Shown()[0].text.find(Doc().ActiveLayer()->name), std::u16string::npos);
    EXPECT_EQ(Doc().layers.count, 3) << "cancelled";
    dialogs.ScriptAnswer(MessageResult::Ok);
    driver::Click(*layer->SpeedButtonRemove);
    EXPECT_EQ(Doc().layers.count, 2);
    EXPECT_EQ(LastLabel(), "Layer (Delete)");
    ASSERT_TRUE(Run(u"ActionLayerDelete"));
    EXPECT_EQ(Doc().layers.count, 1) << "the command deletes at once";
    EXPECT_EQ(dialogs.Shown().size(), 2u);
    // The last layer stays, whatever asks.
    layer->OnDelete();
    driver::Click(*layer->SpeedButtonRemove);
    EXPECT_EQ(Doc().layers.count, 1);
    // Still the two questions from before. The check for a last layer therefore comes ahead of the
    // question, and no answer had to be queued.
    EXPECT_EQ(dialogs.Shown().size(), 2u) << "refused without a question";
}

// Rows count from the top and slots from the bottom. With two layers, row 0 is slot 1 and row 1 is
// slot 0.
TEST_F(LayerWindow, PressesPerColumnAndModifier) {
    Make();
    NewDocument(32, 32, kLayer32);
    layer->AddLayer32();  // slot 1, the top row
    layer->UpdateView();
    // A plain press on the bottom row's name makes it active.
    Press(Row(1));
    EXPECT_EQ(Doc().ActiveIndex(), 0);
    // The eye column flips the visibility, with the document marked edited.
    Doc().edited = false;
    // At x = 5 the press lands in the eye column; the default x of Row lands on the name. The
    // column decides what a plain press does.
    Press(Row(0, 5));
    EXPECT_FALSE(Doc().LayerAt(1)->visible);
    EXPECT_TRUE(Doc().edited);
    Press(Row(0, 5));
    EXPECT_TRUE(Doc().LayerAt(1)->visible);

    const TShiftState alt = TShiftState() << ssAlt;
    const int steps = History().Count();
    Press(Row(1), alt);
    EXPECT_FALSE(Doc().LayerAt(0)->clipping) << "nothing below the bottom layer to clip to";
    // A refused clipping must not record a step that would undo nothing.
    EXPECT_EQ(History().Count(), steps);
    Press(Row(0), alt);
    EXPECT_TRUE(Doc().LayerAt(1)->clipping);
    EXPECT_EQ(LastLabel(), "Clipping");
    Press(Row(0), alt);
    EXPECT_FALSE(Doc().LayerAt(1)->clipping) << "Alt again unclips";
    // Alt and Shift together mean mask, not clipping followed by linking. Shift alone, further
    // down, is the link.
    Press(Row(0), TShiftState() << ssAlt << ssShift);
    EXPECT_TRUE(Doc().LayerAt(1)->masking);
    EXPECT_EQ(LastLabel(), "Mask");
    // Shift links with the active layer.
    Press(Row(0), TShiftState() << ssShift);
    EXPECT_EQ(LastLabel(), "Link");
    // The value -1 means no link. Linked layers share one group number, so both halves are needed:
    // two layers without a link would also have equal numbers.
    EXPECT_NE(Doc().LayerAt(1)->group, -1);
    EXPECT_EQ(Doc().LayerAt(1)->group, Doc().LayerAt(0)->group);
}

// A picture becomes one layer, a native document brings in all of its layers, and either way the
// user gets one undo step per file.
TEST_F(LayerWindow, DroppedFilesBecomeLayersInOrder) {
    Make();
    NewDocument(32, 32, kLayer32);
    CImage32 picture;
    picture.Resize(8, 8);
    picture.Fill(TBpp32{0xFF102030u});
    const std::u16string png = utf8_to_unicode(root + "/a.png");
    ASSERT_TRUE(SavePng32(png, picture, nullptr));
    // A native document of two layers, its extension in capitals.
    auto other = std::make_unique<CDidudEngine>(nullptr, nullptr);
    other->Initialize(32, 32, kLayer32);
    // Gives the second document two layers, so that importing it can be told apart from importing
    // a single picture.
    other->AddLayer8(nullptr, false);
    const std::u16string pmp = utf8_to_unicode(root + "/b.PMP");
    CPMISaveInfo save;
    ASSERT_TRUE(SavePMPProject(other.get(), pmp, save));
    const int before = Doc().layers.count;
    const int steps = History().Count();
    layer->AddLayerFile(png);
    layer->AddLayerFile(pmp);
    // One layer from the picture and two from the document on top of the one already there: four
    // in all.
    EXPECT_EQ(Doc().layers.count, before + 1 + other->layers.count);
    EXPECT_EQ(History().Count(), steps + 2) << "one step each";
    EXPECT_EQ(LastLabel(), "Import Layers");
    // Dropped on the document window, a native document comes in the same way.
    ActiveChild()->AddLayerFile(pmp);
    // The same file once more through the other window, so its two layers count twice and the
    // document has six.
    EXPECT_EQ(Doc().layers.count, before + 1 + 2 * other->layers.count);
}

// The file has the right extension but no readable content, so the failure comes while reading.
// Layers, history and the undo label must then be as before, and one message names the file.
TEST_F(LayerWindow, AFailedNativeImportLeavesNothingAndSaysSo) {
    Make();
    NewDocument(32, 32, kLayer32);
    layer->AddLayer8();
    const std::string broken = root + "/broken.pmp";
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // whole file is on disk before the import opens it.
    std::ofstream(broken, std::ios::binary) << "not a document at all";
    const int before = Doc().layers.count;
    const int steps = History().Count();
    const std::string label = LastLabel();
    layer->AddLayerFile(utf8_to_unicode(broken));
    EXPECT_EQ(Doc().layers.count, before);
    EXPECT_EQ(History().Count(), steps) << "no step for an import that failed";
    EXPECT_EQ(LastLabel(), label);
    // An import that recorded a step and then took it back would leave the count right but a step
    // to redo. This check rules that out.
    EXPECT_FALSE(History().CanRedo()) << "nor a step to redo";
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Shown()[0].text.find(u"broken.pmp"), std::u16string::npos);
}

// Dragging shows the value in the label; the layer and the history change when the button is
// released. A step for every mouse move would fill the history during one drag.
TEST_F(LayerWindow, OpacitySliderChangesOnReleaseOnly) {
    Make();
    NewDocument(32, 32, kLayer32);
    layer->UpdateControl();
    double x255 = 0, x128 = 0;
    // Asks the slider for the pixel that belongs to a value, so the test does not depend on how
    // wide the slider is drawn.
    layer->AlphaTrackBar.ValueToView(255.0, &x255);
    layer->AlphaTrackBar.ValueToView(128.4, &x128);
    const int steps = History().Count();
    driver::MouseDown(*layer->PaintBoxAlpha, mbLeft, TShiftState() << ssLeft, static_cast<int>(x255) - 1, 8);
    driver::MouseMove(*layer->PaintBoxAlpha, TShiftState() << ssLeft, static_cast<int>(x128 + 0.5), 8);
    // The label follows the slider's own position during the drag, through the same rule that cuts
    // percentages.
    EXPECT_EQ(layer->LabelAlphaValue->Caption(), utf8_to_unicode(Per(static_cast<int>(layer->AlphaTrackBar.Pos(0)))));
    EXPECT_EQ(Doc().ActiveLayer()->alpha, 255) << "untouched while dragging";
    EXPECT_EQ(History().Count(), steps);
    driver::MouseUp(*layer->PaintBoxAlpha, mbLeft, TShiftState(), static_cast<int>(x128 + 0.5), 8);
    // One pixel of the slider covers more than one opacity value, so the result may lie a little
    // beside 128.
    EXPECT_NEAR(Doc().ActiveLayer()->alpha, 128, 3);
    EXPECT_EQ(History().Count(), steps + 1);
    EXPECT_EQ(LastLabel(), "Layer Property (Opacity)");
    // A click at the same place still records one.
    driver::MouseDown(*layer->PaintBoxAlpha, mbLeft, TShiftState() << ssLeft, static_cast<int>(x128 + 0.5), 8);
    driver::MouseUp(*layer->PaintBoxAlpha, mbLeft, TShiftState(), static_cast<int>(x128 + 0.5), 8);
    EXPECT_EQ(History().Count(), steps + 2);
}

// Goes through the layer's properties one after the other. Blend mode, clipping, mask and colour
// record steps; lock and alpha protection do not, yet they must mark the document as edited.
TEST_F(LayerWindow, BlendModeFlagsMaskAndColours) {
    Make();
    NewDocument(32, 32, kLayer32);
    layer->AddLayer8();
    layer->UpdateControl();
    // Entry 1 in the list of an ordinary layer is mode 2, by the plus-one rule. The folder below
    // uses entry 0 as mode 0.
    driver::Select(*layer->ComboBoxMode, 1);
    EXPECT_EQ(Doc().ActiveLayer()->mode, 2) << "multiply";
    EXPECT_EQ(LastLabel(), "Layer Property (Blend)");
    layer->AddLayerFolder();
    layer->UpdateControl();
    driver::Select(*layer->ComboBoxMode, 0);
    EXPECT_EQ(Doc().ActiveLayer()->mode, 0) << "through";

    // Slot 1 is the 8-bit layer: the base lies below it and the new folder above.
    Doc().SetActive(1);
    layer->UpdateControl();
    ASSERT_TRUE(Run(u"ActionLayerClipping"));
    EXPECT_TRUE(Doc().ActiveLayer()->clipping);
    EXPECT_TRUE(layer->CheckBoxClipping->Checked()) << "the box follows";
    EXPECT_EQ(LastLabel(), "Clipping");
    ASSERT_TRUE(Run(u"ActionLayerClipping"));
    layer->OnMask();
    EXPECT_TRUE(Doc().ActiveLayer()->masking);
    // Switches from mask to stencil without turning masking off in between. The single undo below
    // then has to bring back type 0, the state before this one change.
    layer->OnMaskInv();
    EXPECT_TRUE(Doc().ActiveLayer()->masking);
    EXPECT_EQ(Doc().ActiveLayer()->maskingType, 1);
    EXPECT_EQ(LastLabel(), "Mask");
    History().PopUndo(Doc());
    EXPECT_EQ(Doc().ActiveLayer()->maskingType, 0) << "undo gives the mask back";

    // Lock and lock alpha record no step, but the document keeps them.
    const int steps = History().Count();
    // Cleared first, so that finding it set afterwards can be put down to the lock alone.
    Doc().edited = false;
    ASSERT_TRUE(Run(u"ActionLayerLock"));
    EXPECT_TRUE(Doc().ActiveLayer()->locked);
    EXPECT_TRUE(Doc().edited) << "closing must ask";
    EXPECT_EQ(History().Count(), steps);
    ASSERT_TRUE(Run(u"ActionLayerLock"));
    // Back to the 32-bit base, since alpha protection is offered for that kind and not for the
    // 8-bit layer used so far.
    Doc().SetActive(0);
    layer->UpdateControl();
    Doc().edited = false;
    ASSERT_TRUE(Run(u"ActionLayerProtectAlpha"));
    EXPECT_TRUE(Doc().ActiveLayer()->protectAlpha);
    EXPECT_TRUE(layer->CheckBoxProtect->Checked());
    EXPECT_TRUE(Doc().edited);

    // The foreground colour goes to a 32-bit layer too, with its step; and comes back.
    form->DidudControl->SetColor(TBpp32{0xFF336699u});
    ASSERT_TRUE(Run(u"ActionLayerFore2Layer"));
    EXPECT_EQ(Doc().ActiveLayer()->color.c, 0xFF336699u);
    EXPECT_EQ(LastLabel(), "LayerColor");
    // A different colour from the foreground's, or the copy back would pass even if it did
    // nothing.
    Doc().ActiveLayer()->color = TBpp32{0xFF010203u};
    ASSERT_TRUE(Run(u"ActionLayerLayer2Fore"));
    EXPECT_EQ(form->DidudControl->Color().c, 0xFF010203u);
}

TEST_F(LayerWindow, ThisWindowsCommandsOnTheirsOff) {
    Make();
    NewDocument(32, 32, kLayer32);
    layer->AddLayer32();
    // The facts are a snapshot of the frame, so they are gathered after the document and the
    // second layer exist. The second layer matters to commands such as delete and merge down,
    // which need more than one.
    const TCommandFacts facts = GatherCommandFacts(*form);
    for (const char16_t* name :
         {u"ActionWindowLayer", u"ActionLayerAdd1", u"ActionLayerAdd8", u"ActionLayerAdd32", u"ActionLayerAddVector",
          u"ActionLayerAddFolder", u"ActionLayerDelete", u"ActionLayerProtectAlpha", u"ActionLayerClipping",
          u"ActionLayerLock", u"ActionLayerMask", u"ActionLayerMaskInv", u"ActionLayerFore2Layer",
          u"ActionLayerLayer2Fore", u"ActionLayerRaster", u"ActionLayerDup", u"ActionLayerMergeDown",
          u"ActionLayerMergeFolder"}) {
        EXPECT_TRUE(CommandEnabled(name, facts)) << Utf8Of(name);
    }
    for (const char16_t* name : {u"ActionLayerProp"}) {
        EXPECT_FALSE(CommandEnabled(name, facts)) << Utf8Of(name);
    }
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

// Every kind's row shows a thumbnail after a save and an open, whatever the reader left unset.
TEST_F(LayerWindow, EveryKindHasItsThumbnailAfterAnOpen) {
    Make();
    NewDocument(64, 48, kLayer32);
    layer->AddLayer1();
    layer->AddLayer8();
    // Ink everywhere, so that an empty thumbnail shows.
    for (int i = 0; i < Doc().layers.count; ++i) {
        // Draws into all three images of the layer whatever its kind, so the loop needs no branch.
        // Lines from 0 to 63 on 48 rows cover the whole 64 by 48 canvas.
        CDidudLayer& L = *Doc().LayerAt(i);
        for (int y = 0; y < 48; ++y) {
            L.image32.DrawXLine(0, 63, y, Bpp32(0xFF000000u), 255);
            L.image8.DrawXLine(0, 63, y, Bpp8(255), 255);
            L.image1.DrawXLine(0, 63, y, Bpp1(1), 255);
        }
        L.OnUpdate();
    }
    // Added after the inking loop, so it stays without pixels and is left out of the ink check at
    // the end.
    layer->AddLayerVector();
    CDidudEngine& doc = Doc();
    const std::u16string path = utf8_to_unicode(root + "/kinds.pmp");
    CPMISaveInfo save;
    ASSERT_TRUE(SavePMPProject(&doc, path, save));
    // Uses the same two services as the engine that was saved, since this one takes its place in
    // the window.
    auto opened = std::make_unique<CDidudEngine>(doc.align, doc.system);
    CPMIOpenInfo info;
    ASSERT_TRUE(OpenPMPProject(opened.get(), path, nullptr, &info, nullptr)) << info.message;
    // A reader that leaves some thumbnails unset: the rows build them before they are drawn.
    opened->LayerAt(0)->thumb32 = CImage32();
    // Slot 2 is the 8-bit layer and slot 0 the 32-bit one, so both the colour and the density
    // thumbnail are tried in their emptied state.
    opened->LayerAt(2)->thumb8 = CImage8();
    // Hands the engine over: opened is empty afterwards, and doc above refers to the engine that
    // was replaced. From here on the layers are reached through Doc() again.
    ActiveChild()->SetCore(std::move(opened));
    layer->FormResize();
    for (int i = 0; i < Doc().layers.count; ++i) {
        const CDidudLayer& L = *Doc().LayerAt(i);
        EXPECT_GT(L.thumb32.width, 1) << "type " << L.type;
        EXPECT_EQ(L.thumb32.width, L.thumb8.width) << "type " << L.type;
        // A vector layer has nothing drawn on it here, so for that kind the size of the thumbnail
        // is as much as can be checked.
        if (L.type == kLayerVector) continue;
        const int cx = L.thumb32.width / 2, cy = L.thumb32.height / 2;
        // A 32-bit thumbnail is judged by its alpha, the upper eight bits; black ink would read as
        // zero in the colour part. The other kinds are judged by their density thumbnail, where 0
        // means no ink.
        const bool inked = L.type == kLayer32 ? (L.thumb32.PixelGet(cx, cy).c >> 24) != 0 : L.thumb8.PixelGet(cx, cy).c != 0;
        EXPECT_TRUE(inked) << "type " << L.type;
    }
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

// Time as seen by the window once a test has installed LayerTestTick. A test moves it by
// assignment, so a delay passes without waiting.
uint64_t gLayerTestTick = 0;
uint64_t LayerTestTick() { return gLayerTestTick; }

TEST_F(LayerWindow, RowPopupOffersTheColourExchangeForInkLayersOnly) {
    Make();
    NewDocument(32, 32, kLayer32);
    layer->AddLayer8();  // slot 1, the top row
    // Makes the other layer active, so a command that used the active layer instead of the clicked
    // row would be noticed.
    Doc().SetActive(0);
    layer->UpdateView();
    form->DidudControl->SetColor(TBpp32{0xFF224466u});
    driver::Session session;
    // Set up before the press that opens the menu. It names the menu to expect and the item to
    // choose from it.
    driver::ExpectPopup(u"PopupMenu", u"PopupFore2Layer");
    Press(Row(0), TShiftState(), mbRight);
    EXPECT_TRUE(Item(u"PopupFore2Layer")->Enabled());
    EXPECT_TRUE(Item(u"PopupLayer2Fore")->Enabled());
    // The chosen item takes effect when the messages are processed, so the layer's colour is read
    // after this call and the item states before it.
    driver::ProcessMessages();
    EXPECT_EQ(Doc().LayerAt(1)->color.c, 0xFF224466u) << "the row's layer, not the active one";
    EXPECT_NE(Doc().LayerAt(0)->color.c, 0xFF224466u);
    EXPECT_EQ(LastLabel(), "LayerColor");
    // No item is named this time: the menu is opened just to read its states over the 32-bit
    // layer.
    driver::ExpectPopup(u"PopupMenu");
    Press(Row(1), TShiftState(), mbRight);
    EXPECT_FALSE(Item(u"PopupFore2Layer")->Enabled()) << "a colour layer";
    EXPECT_FALSE(Item(u"PopupLayer2Fore")->Enabled());
}

// Ctrl on a row turns that layer's pixels into a selection. The row pressed belongs to the layer
// that is not active, which shows both where the pixels come from and that the active layer stays.
TEST_F(LayerWindow, CtrlPressSelectsTheRowsPixels) {
    Make();
    NewDocument(32, 32, kLayer32);
    // A block from 4 to 7 in both directions. The points checked below, (5, 5) and (20, 20), lie
    // inside and outside it.
    for (int y = 4; y < 8; ++y) Doc().LayerAt(0)->image32.DrawXLine(4, 7, y, Bpp32(0xFF000000u), 255);
    layer->AddLayer32();
    layer->UpdateView();
    // Below the last row: the bottom layer.
    Press(Row(3), TShiftState() << ssCtrl);
    EXPECT_EQ(LastLabel(), "Select Pixels");
    EXPECT_EQ(Doc().ActiveSelect()->mask.PixelGet(5, 5).c, 255);
    EXPECT_EQ(Doc().ActiveSelect()->mask.PixelGet(20, 20).c, 0);
    EXPECT_EQ(Doc().ActiveIndex(), 1) << "Ctrl does not pick the layer";
}

// Three layers, so row 0 is slot 2, row 1 is slot 1 and row 2 is slot 0. The preview starts after
// a pause since the last press, then follows the pointer from row to row until something ends it.
TEST_F(LayerWindow, HoverPreviewAfterTheDelayAndNotOverTheEye) {
    Make();
    NewDocument(64, 64, kLayer32);
    layer->AddLayer32();
    layer->AddLayer32();
    SetTickSourceForTesting(&LayerTestTick);
    // The press below happens at 1000. A move at 1100 is too early and one at 1400 is late enough,
    // so the delay lies between 100 and 400 ticks.
    gLayerTestTick = 1000;
    layer->UpdateView();
    Press(Row(0));
    form->system.layerPreview = true;
    gLayerTestTick = 1100;
    driver::MouseMove(*layer, TShiftState(), Row(1).x, Row(1).y);
    EXPECT_EQ(layer->PreviewIndex, -1) << "too soon after the press";
    gLayerTestTick = 1400;
    driver::MouseMove(*layer, TShiftState(), Row(1).x, Row(1).y + 1);
    EXPECT_EQ(layer->PreviewIndex, 1);
    EXPECT_TRUE(layer->LayerPreviewShowing());
    driver::MouseMove(*layer, TShiftState(), Row(2).x, Row(2).y);
    EXPECT_EQ(layer->PreviewIndex, 0) << "the next row's layer";
    // Same row as before, but in the eye column, so it is the column and not the row that ends the
    // preview.
    driver::MouseMove(*layer, TShiftState(), 5, Row(2).y);
    EXPECT_EQ(layer->PreviewIndex, -1) << "the eye column ends it";
    driver::MouseMove(*layer, TShiftState(), Row(1).x, Row(1).y);
    // Stops the test if the preview did not come back; the key and zoom checks that follow would
    // prove nothing without it.
    ASSERT_EQ(layer->PreviewIndex, 1);
    // A key pressed meanwhile does not reach the document behind the preview.
    const int cursorBefore = ActiveChild()->Event.Cursor();
    // The space key would otherwise give the document the hand cursor. It is released again below,
    // so the key does not stay down for the rest of the test.
    form->pen.OnWheneverKeydown(kVkSpace);
    EXPECT_EQ(ActiveChild()->Event.Cursor(), cursorBefore) << "no hand while the preview shows";
    form->pen.OnWheneverKeyup(kVkSpace);
    // The preview is over once the view of the document changes, even though the pointer has not
    // moved.
    ActiveChild()->ZoomIn(true);
    EXPECT_EQ(layer->PreviewIndex, -1) << "a zoom ends it";
    form->system.layerPreview = false;
    driver::MouseMove(*layer, TShiftState(), Row(1).x, Row(1).y);
    EXPECT_EQ(layer->PreviewIndex, -1) << "the option is off";

    // With a closed folder below, the row's own layer, not the one at the row's place.
    form->system.layerPreview = true;
    Doc().SetActive(0);
    layer->AddLayerFolder();  // slot 1, above the bottom layer
    layer->AddLayer32();      // inside it
    // Five layers now, but four rows, because the closed folder hides the layer inside it.
    // Counting rows from the bottom would give slot 3 for the top row; the layer really shown
    // there is slot 4.
    Doc().LayerAt(1)->SetOpenFolder(false);
    layer->FormResize();
    driver::MouseMove(*layer, TShiftState(), Row(3).x, Row(3).y);
    driver::MouseMove(*layer, TShiftState(), Row(0).x, Row(0).y);
    EXPECT_EQ(layer->PreviewIndex, Doc().layers.count - 1) << "the top row shows the top layer";
}

// The position is in pixels and not in rows, and it cannot go beyond the scroll bar's end, so the
// row reaches the top only if enough rows lie below it.
TEST_F(LayerWindow, ShowActiveTopScrollsTheActiveRowUp) {
    Make();
    NewDocument(32, 32, kLayer32);
    for (int i = 0; i < 19; ++i) layer->AddLayer8();
    layer->FormResize();
    ASSERT_TRUE(layer->ScrollBarY->Enabled()) << "twenty rows do not fit";
    // Hidden, it draws nothing; shown again, it lays the list out for what changed meanwhile.
    layer->Hide();
    for (int i = 0; i < 10; ++i) layer->AddLayer8();
    // Read while the window is hidden. Ten layers have been added by now, yet the scroll bar still
    // has the range laid out before.
    const int hiddenMax = layer->ScrollBarY->Max();
    layer->Show();
    EXPECT_GT(layer->ScrollBarY->Max(), hiddenMax);
    // Thirty layers, so slot 15 has fourteen layers above it: 30 - 1 - 15 = 14.
    Doc().SetActive(15);  // row 14 from the top
    layer->ShowActiveTop();
    EXPECT_EQ(layer->ScrollBarY->Position(), std::min(14 * CDidudViewLayer::H(), layer->ScrollBarY->Max()));
    // The scroll position belongs to the document, so it can be restored when another document has
    // been in front.
    EXPECT_EQ(Doc().layerScroll, layer->ScrollBarY->Position()) << "the document keeps its place";
}

// The same two files are dropped twice, first without a document and then with one. The first drop
// must neither open a document nor fail.
TEST_F(LayerWindow, AddFromFileAndDropsWithAndWithoutADocument) {
    Make();
    CImage32 red, blue;
    red.Resize(8, 8);
    red.Fill(TBpp32{0xFFFF0000u});
    blue.Resize(8, 8);
    blue.Fill(TBpp32{0xFF0000FFu});
    const std::u16string a = utf8_to_unicode(root + "/a.png"), b = utf8_to_unicode(root + "/b.png");
    ASSERT_TRUE(SavePng32(a, red, nullptr));
    ASSERT_TRUE(SavePng32(b, blue, nullptr));
    // No document: the paths are let go.
    driver::DropFiles(*layer, {a, b}, 100, 150);
    EXPECT_EQ(ActiveChild(), nullptr);
    NewDocument(32, 32, kLayer32);
    const int steps = History().Count();
    driver::DropFiles(*layer, {a, b}, 100, 150);
    ASSERT_EQ(Doc().layers.count, 3);
    EXPECT_EQ(History().Count(), steps + 2) << "one step each";
    // The first file lands directly above the base and the second above that. Different colours
    // make the order visible.
    EXPECT_EQ(Doc().LayerAt(1)->image32.PixelGet(2, 2).c, 0xFFFF0000u) << "in drop order";
    EXPECT_EQ(Doc().LayerAt(2)->image32.PixelGet(2, 2).c, 0xFF0000FFu);

    // Layer > Add From File... asks for native documents only.
    auto other = std::make_unique<CDidudEngine>(Doc().align, Doc().system);
    other->Initialize(32, 32, kLayer8);
    const std::u16string pmp = utf8_to_unicode(root + "/c.pmp");
    CPMISaveInfo save;
    ASSERT_TRUE(SavePMPProject(other.get(), pmp, save));
    driver::FileDialogs files;
    // The handler runs while the dialog is being asked for. It checks the filter offered and then
    // answers with the native file, in place of a user.
    files.Expect([&](const TFileDialogRequest& r) {
        EXPECT_EQ(r.filters, ParseFileFilter(u"pimola+ (*.pmp)|*.pmp"));
        return driver::Chosen({pmp});
    });
    layer->LayerAddFileItemClick();
    // The base, the two pictures and the one layer of the native document.
    EXPECT_EQ(Doc().layers.count, 4);
    EXPECT_EQ(LastLabel(), "Import Layers");
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

// The cursor announces what a press would do, and crNo says that it would do nothing. From the
// top, the rows are the active vector layer, the clipped layer and the bottom layer.
TEST_F(LayerWindow, CursorsPerModifierAndRow) {
    Make();
    NewDocument(32, 32, kLayer32);
    layer->AddLayer32();    // slot 1
    layer->AddLayerVector();  // slot 2, active, the top row
    Doc().LayerAt(1)->clipping = true;
    layer->UpdateView();
    struct Case {
        TShiftState keys;
        int row;
        TCursor cursor;
        const char* what;
    };
    const TShiftState alt = TShiftState() << ssAlt, shift = TShiftState() << ssShift;
    // Each modifier has its own rule for refusing. Ctrl refuses a vector layer, Alt the bottom
    // layer, Alt+Shift also a layer that is clipped, and Shift the active layer, which cannot be
    // linked with itself.
    for (const Case& c : {Case{TShiftState(), 1, crDefault, "no key"},
                          Case{TShiftState() << ssCtrl, 1, 21, "Ctrl: select"},
                          Case{TShiftState() << ssCtrl << ssShift, 1, 22, "Ctrl+Shift: add to the selection"},
                          Case{TShiftState() << ssCtrl, 0, crNo, "Ctrl over a vector layer"},
                          Case{alt, 1, 61, "Alt over a clipped layer"},
                          Case{alt, 2, crNo, "Alt over the bottom layer: nothing to clip to"},
                          Case{alt, 0, 60, "Alt over another layer"},
                          Case{TShiftState() << ssAlt << ssShift, 1, crNo, "Alt+Shift over a clipped layer"},
                          Case{TShiftState() << ssAlt << ssShift, 2, crNo, "Alt+Shift over the bottom layer"},
                          Case{shift, 0, crNo, "Shift over the active layer"},
                          Case{shift, 1, 64, "Shift over another layer"}}) {
        // The move carries the modifiers of the case; UpdateCursor then works the cursor out again
        // for the same place.
        driver::MouseMove(*layer, c.keys, Row(c.row).x, Row(c.row).y);
        layer->UpdateCursor();
        EXPECT_EQ(layer->Cursor(), c.cursor) << c.what;
    }
    // Alt over this row gave cursor 61 a moment ago. In the eye column the modifier has no say.
    driver::MouseMove(*layer, alt, 5, Row(1).y);
    EXPECT_EQ(layer->Cursor(), crDefault) << "the eye column keeps the default";
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

TEST_F(LayerWindow, ConvertMenuPerKindAndLock) {
    Make();
    NewDocument(32, 32, kLayer32);
    struct Case {
        const char16_t* action;
        TLayerConvertState state;
    };
    // An empty state has every conversion off, which is what vector layers and folders get.
    // Conversion to the layer's own kind is off as well.
    for (const Case& c : {Case{u"ActionLayerAdd1", {false, true, true, false, false, false}},
                          Case{u"ActionLayerAdd8", {true, false, true, false, false, false}},
                          Case{u"ActionLayerAdd32", {true, true, false, false, true, true}},
                          Case{u"ActionLayerAddVector", {}}, Case{u"ActionLayerAddFolder", {}}}) {
        ASSERT_TRUE(Run(c.action));
        EXPECT_EQ(LayerConvertState(&Doc(), false), c.state) << Utf8Of(c.action);
        // The second argument says that a free transform is under way. No conversion may start
        // then, whatever the layer is.
        EXPECT_EQ(LayerConvertState(&Doc(), true), TLayerConvertState{}) << "a free transform";
    }
    layer->AddLayer8();
    // An 8-bit layer had no halftone conversion in the table above; with a halftone set on it,
    // there is something to convert.
    Doc().ActiveLayer()->halftoneType = 1;
    EXPECT_TRUE(LayerConvertState(&Doc(), false).halftone);
    Doc().ActiveLayer()->locked = true;
    layer->ConvertItemClick();
    EXPECT_FALSE(Item(u"Convert1bppItem")->Enabled()) << "locked";
    Doc().ActiveLayer()->locked = false;
    layer->ConvertItemClick();
    EXPECT_TRUE(Item(u"Convert1bppItem")->Enabled());
    EXPECT_TRUE(Item(u"ConvertHalftoneItem")->Enabled());
}

// Follows one layer from 1 bit to 8, then 32, then opaque, then line art. Each conversion asks
// first, and each accepted one leaves a single step with its own label.
TEST_F(LayerWindow, ConversionsAskAndRecordOneStep) {
    Make();
    NewDocument(16, 16, kLayer32);
    layer->AddLayer1();
    Doc().ActiveLayer()->image1.DrawXLine(0, 15, 3, Bpp1(1), 255);
    // Black ink: one question; Cancel leaves everything.
    const int steps = History().Count();
    dialogs.ScriptAnswer(MessageResult::Cancel);
    layer->Convert8bppItemClick();
    EXPECT_EQ(Doc().ActiveLayer()->type, kLayer1);
    // A refusal must leave neither a changed layer nor a step.
    EXPECT_EQ(History().Count(), steps);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Shown()[0].text.find(Doc().ActiveLayer()->name), std::u16string::npos) << "names the layer";
    // Red ink: a second question, and Yes puts the colour into the densities.
    Doc().ActiveLayer()->color = TBpp32{0xFFFF0000u};
    // Two answers in the order of the questions: Ok to the conversion itself, then Yes to keeping
    // the colour as density.
    dialogs.ScriptAnswer(MessageResult::Ok);
    dialogs.ScriptAnswer(MessageResult::Yes);
    layer->Convert8bppItemClick();
    EXPECT_EQ(dialogs.Shown().size(), 3u);
    ASSERT_EQ(Doc().ActiveLayer()->type, kLayer8);
    EXPECT_EQ(LastLabel(), "Layer (to 8bpp)");
    // The colour has gone into the densities, so the ink becomes black. Keeping red as well would
    // apply the colour twice.
    EXPECT_EQ(Doc().ActiveLayer()->color.c, 0xFF000000u);
    EXPECT_LT(Doc().ActiveLayer()->image8.PixelGet(5, 3).c, 255) << "255 minus the luminance of red";
    EXPECT_GT(Doc().ActiveLayer()->image8.PixelGet(5, 3).c, 0);
    // One answer is enough from here on.
    dialogs.ScriptAnswer(MessageResult::Ok);
    layer->Convert32bppItemClick();
    EXPECT_EQ(Doc().ActiveLayer()->type, kLayer32);
    EXPECT_EQ(LastLabel(), "Layer (to 32bpp)");
    dialogs.ScriptAnswer(MessageResult::Ok);
    layer->ConvertAlphaItemClick();
    EXPECT_EQ(LastLabel(), "Layer (Opaque)");
    // The point (9, 9) lies away from the line at y = 3, so it was transparent and shows what the
    // background has become.
    EXPECT_EQ(Doc().ActiveLayer()->image32.PixelGet(9, 9).c, 0xFFFFFFFFu) << "opaque on white";
    dialogs.ScriptAnswer(MessageResult::Ok);
    layer->ConvertBrightItemClick();
    EXPECT_EQ(LastLabel(), "Layer (Lineart)");
    EXPECT_EQ(Doc().ActiveLayer()->image32.PixelGet(9, 9).c >> 24, 0u) << "white becomes clear";
}

TEST_F(LayerWindow, RasterizeFoldersAndVectorLayersInPlace) {
    Make();
    NewDocument(32, 32, kLayer32);
    EXPECT_TRUE(CommandEnabled(u"ActionLayerRaster", GatherCommandFacts(*form)));
    // From the bottom: the base, a green layer in the inner folder, the inner folder in the outer one.
    layer->AddLayer32();
    for (int y = 0; y < 8; ++y) Doc().ActiveLayer()->image32.DrawXLine(0, 7, y, Bpp32(0xFF00FF00u), 255);
    Doc().ActiveLayer()->OnUpdate();
    // The layers are kept by pointer, because their slots shift as others are added above them.
    CDidudLayer* green = Doc().ActiveLayer();
    layer->AddLayerFolder();
    CDidudLayer* innerFolder = Doc().ActiveLayer();
    layer->AddLayerFolder();
    CDidudLayer* outerFolder = Doc().ActiveLayer();
    ASSERT_EQ(Doc().layers.count, 4);
    const int32_t outer = outerFolder->id, inner = innerFolder->id;
    // The nesting is set by hand: green inside the inner folder, which lies inside the outer one.
    // Parents are given by id, which stays the same when slots move.
    green->parentId = inner;
    innerFolder->parentId = outer;
    Doc().SetActiveByID(inner);
    const int count = Doc().layers.count;
    layer->OnRasterize();
    // Rasterizing adds a layer and keeps the folder, so the count goes up by one.
    ASSERT_EQ(Doc().layers.count, count + 1);
    EXPECT_EQ(LastLabel(), "Layer (Rasterize)");
    const CDidudLayer& made = *Doc().ActiveLayer();
    EXPECT_EQ(made.type, kLayer32);
    EXPECT_EQ(made.parentId, outer) << "beside the folder, in the outer one";
    EXPECT_EQ(made.image32.PixelGet(3, 3).c, 0xFF00FF00u);
    EXPECT_NE(Doc().LayerAt(Doc().ActiveIndex() - 1)->id, made.id);
    // The slot right below the new layer must hold the folder it was made from. Anywhere else, the
    // picture could change with what lies between.
    EXPECT_EQ(Doc().LayerAt(Doc().ActiveIndex() - 1)->id, inner) << "directly above the rasterized folder";
    History().PopUndo(Doc());
    EXPECT_EQ(Doc().layers.count, count);

    // A vector layer inside an open folder: the new layer stays in it.
    Doc().SetActiveByID(outer);
    layer->AddLayerVector();
    // Noted before rasterizing, because the new layer becomes the active one afterwards.
    const int32_t parent = Doc().ActiveLayer()->parentId;
    layer->OnRasterize();
    EXPECT_EQ(Doc().ActiveLayer()->type, kLayer32);
    EXPECT_EQ(Doc().ActiveLayer()->parentId, parent);
    // Other kinds add nothing.
    const int steps = History().Count();
    // The active layer is now the 32-bit result of the last call, a kind with nothing to
    // rasterize.
    layer->OnRasterize();
    EXPECT_EQ(History().Count(), steps);
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

// An 8-bit layer whose tiles hold only fill values (no pixels) still comes out of a rasterized folder.
TEST_F(LayerWindow, RasterizedFolderKeepsAnEightBitLayerOfFillValues) {
    Make();
    NewDocument(64, 64, kLayer32);
    layer->AddLayer8();
    CDidudLayer* ink = Doc().ActiveLayer();
    // Gives the tile at (0, 0) one value for its whole area without storing pixels. Code that
    // looks for stored pixels to decide whether a layer is empty would miss it.
    ink->image8.SetFillValue(0, 0, Bpp8(255));
    ink->OnUpdate();
    layer->AddLayerFolder();
    CDidudLayer* folder = Doc().ActiveLayer();
    ink->parentId = folder->id;
    Doc().UpdateCopy();
    layer->OnRasterize();
    ASSERT_EQ(Doc().ActiveLayer()->type, kLayer32);
    // The point lies inside that tile, so the layer's black at full density must arrive as opaque
    // black.
    EXPECT_EQ(Doc().ActiveLayer()->image32.PixelGet(10, 10).c, 0xFF000000u) << "black ink at full density";
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

TEST(LayerWindowRules, StretchSizesRoundHalvesAwayAndClamp) {
    struct Case {
        double w, h;
        int W, H;
    };
    // Sizes are kept between 1 and 32760. Thus 0.4 rounds to 0 and is raised to 1, -10.5 also ends
    // at 1, and 40000 is brought down to 32760. Halves go up: 10.5 gives 11 while 10.49 gives 10.
    for (const Case& c : {Case{99.5, 0.4, 100, 1}, Case{10.5, 10.49, 11, 10}, Case{-10.5, 5, 1, 5},
                          Case{40000.0, 32760.4, 32760, 32760}, Case{150, 50, 150, 50}}) {
        int W = 0, H = 0;
        LayerStretchSize(c.w, c.h, &W, &H);
        EXPECT_EQ(W, c.W) << c.w;
        EXPECT_EQ(H, c.H) << c.h;
    }
}

// Takes the place of the resolution dialog. It keeps each request for the test to inspect, fills
// in a prepared answer and returns ok, so the number of requests also tells whether the dialog was
// asked at all.
class FakeResoDialogForLayers : public FakeWindow, public ICanvasResoDialog {
public:
    FakeResoDialogForLayers() : FakeWindow(u"FormCanvasReso") {}
    bool Ask(const TCanvasRequest& request, TResampleChoice* choice) override {
        requests.push_back(request);
        *choice = answer;
        return ok;
    }
    bool ok = true;
    TResampleChoice answer;
    std::vector<TCanvasRequest> requests;
};

// The same for the dialog that asks how far to grow or shrink. This one has no way to cancel: it
// accepts with the prepared answer.
class FakeExtendDialogForLayers : public FakeWindow, public ISelectExtendDialog {
public:
    FakeExtendDialogForLayers() : FakeWindow(u"FormSelectExtend") {}
    bool Ask(const TSelectRequest& request, TSelectExtendChoice* choice) override {
        requests.push_back(request);
        *choice = answer;
        return true;
    }
    TSelectExtendChoice answer;
    std::vector<TSelectRequest> requests;
};

TEST_F(LayerWindow, EditMenuPerKindAndSelection) {
    Make();
    NewDocument(32, 32, kLayer32);
    struct Case {
        const char16_t* action;
        bool stretch, flips, turns, expand, homogenize;
    };
    // Flips and turns need pixels, so vector layers and folders have neither. Expanding belongs to
    // the two ink kinds, 1 and 8 bits, and homogenizing to 8 bits alone.
    for (const Case& c : {Case{u"ActionLayerAdd1", true, true, true, true, false},
                          Case{u"ActionLayerAdd8", true, true, true, true, true},
                          Case{u"ActionLayerAdd32", true, true, true, false, false},
                          Case{u"ActionLayerAddVector", true, false, false, false, false},
                          Case{u"ActionLayerAddFolder", false, false, false, false, false}}) {
        ASSERT_TRUE(Run(c.action));
        const TLayerEditState s = LayerEditState(&Doc(), false);
        EXPECT_EQ(s.stretch, c.stretch) << Utf8Of(c.action);
        EXPECT_EQ(s.flips, c.flips) << Utf8Of(c.action);
        EXPECT_EQ(s.turns, c.turns) << Utf8Of(c.action);
        EXPECT_EQ(s.expand, c.expand) << Utf8Of(c.action);
        // The colour commands go with the same kinds as expanding, so they share its column.
        EXPECT_EQ(s.colours, c.expand) << Utf8Of(c.action);
        EXPECT_EQ(s.homogenize, c.homogenize) << Utf8Of(c.action);
        EXPECT_TRUE(s.rotate);
    }
    Doc().SetActive(1);  // the 1-bit layer
    CDidudSelect* select = Doc().ActiveSelect();
    // A block of 4 by 4 selected pixels. A selection is enough to take away stretching and
    // turning, since both change the layer as a whole, while a flip still works.
    for (int y = 2; y < 6; ++y) select->mask.DrawXLine(2, 5, y, Bpp8(255), 255);
    const TLayerEditState selected = LayerEditState(&Doc(), false);
    EXPECT_FALSE(selected.stretch) << "a selection";
    EXPECT_FALSE(selected.turns);
    EXPECT_TRUE(selected.flips) << "the flips stay";
    Doc().ActiveLayer()->locked = true;
    // A locked layer offers nothing, not even the rotation that every kind had above.
    EXPECT_EQ(LayerEditState(&Doc(), false), TLayerEditState{});
    // The free angle waits for the rotation dialog.
    Doc().ActiveLayer()->locked = false;
    // Removes the selection, which would have disabled the turn that is checked next.
    select->mask.Clear();
    layer->EditItemClick();
    EXPECT_TRUE(Item(u"EditRotateRightItem")->Enabled());
    EXPECT_FALSE(Item(u"EditRotateRadItem")->Enabled());
}

// Starts with two layers: the copy makes three and merging down makes two again. A short red line
// in the top left corner then shows where each edit has moved the picture.
TEST_F(LayerWindow, MergeDuplicateFlipAndTurn) {
    Make();
    NewDocument(32, 32, kLayer32);
    layer->AddLayer32();
    ASSERT_TRUE(Run(u"ActionLayerDup"));
    EXPECT_EQ(Doc().layers.count, 3);
    EXPECT_EQ(LastLabel(), "Layer (Copy)");
    ASSERT_TRUE(Run(u"ActionLayerMergeDown"));
    EXPECT_EQ(Doc().layers.count, 2);
    EXPECT_EQ(LastLabel(), "Merge Down");
    Doc().ActiveLayer()->image32.DrawXLine(0, 3, 0, Bpp32(0xFFFF0000u), 255);
    Doc().ActiveLayer()->OnUpdate();
    layer->FlipLayer(false);
    EXPECT_EQ(LastLabel(), "Layer Edit (Mirror)");
    // Mirrored on a width of 32, x = 0 moves to 31. The flip upside down then takes the same pixel
    // to (31, 31), and half a turn brings it back to (0, 0).
    EXPECT_EQ(Doc().ActiveLayer()->image32.PixelGet(31, 0).c, 0xFFFF0000u);
    layer->FlipLayer(true);
    EXPECT_EQ(LastLabel(), "Layer Edit (Upside Down)");
    layer->TurnLayer(2);
    EXPECT_EQ(LastLabel(), "Layer (Rotate)");
    EXPECT_EQ(Doc().ActiveLayer()->image32.PixelGet(0, 0).c, 0xFFFF0000u) << "half a turn after both flips";
}

TEST_F(LayerWindow, StretchAsksBeforeGrowingAndSkipsTheSameSize) {
    Make();
    NewDocument(100, 100, kLayer32);
    // Put among the fixture's fakes, where the command meets it instead of the real dialog.
    auto* reso = new FakeResoDialogForLayers;
    fakes.push_back(reso);
    const int steps = History().Count();
    // Wider but lower: 150 * 50 is 7500 pixels against 10000 before. The layer does not become
    // larger, so no question is due.
    reso->answer = {150.0, 50.0, u""};
    layer->EditStretchItemClick();
    ASSERT_EQ(reso->requests.size(), 1u);
    EXPECT_EQ(reso->requests[0].width, 100);
    EXPECT_FALSE(reso->requests[0].dpiEditable);
    EXPECT_TRUE(dialogs.Shown().empty()) << "no larger: no question";
    EXPECT_EQ(LastLabel(), "Layer (Resize)");
    EXPECT_EQ(Doc().ActiveLayer()->Width(), 150);
    const int cw = Doc().ActiveLayer()->Width(), ch = Doc().ActiveLayer()->Height();
    // Now 150 by 100, twice the pixels of the present 150 by 50, so the command has to ask.
    reso->answer = {double(cw), ch + 50.0, u""};
    dialogs.ScriptAnswer(MessageResult::Cancel);
    layer->EditStretchItemClick();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    const std::u16string& text = dialogs.Shown()[0].text;
    // The end of the question gives the new size. Just this part is compared, so the wording
    // before it may change.
    const std::u16string tail = utf8_to_unicode(std::to_string(cw) + " px * " + std::to_string(ch + 50) + " px");
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << Utf8Of(text);
    EXPECT_EQ(Doc().ActiveLayer()->Height(), ch) << "refused";
    reso->answer = {double(cw), double(ch), u""};
    const int before = History().Count();
    // The dialog is accepted with the size the layer already has. Nothing changes, so there must
    // be no step to undo.
    layer->EditStretchItemClick();
    EXPECT_EQ(History().Count(), before) << "the same size records nothing";
    // A vector layer that holds no stored size is left as it is: no dialog, no division by zero.
    layer->AddLayerVector();
    Doc().ActiveLayer()->layerWidth = 0;
    // The number of requests before the call, to show that the dialog was not even opened.
    const size_t asked = reso->requests.size();
    const int vectorSteps = History().Count();
    layer->EditStretchItemClick();
    EXPECT_EQ(reso->requests.size(), asked);
    EXPECT_EQ(History().Count(), vectorSteps);
    EXPECT_EQ(History().Count(), steps + 2) << "the resize and the vector layer's addition";
}

TEST_F(LayerWindow, ExpandAndContractTheInk) {
    Make();
    NewDocument(32, 32, kLayer8);
    auto* extend = new FakeExtendDialogForLayers;
    fakes.push_back(extend);
    // Three pixels in row 10. Growing by two reaches row 12, where the point below is checked.
    Doc().ActiveLayer()->image8.DrawXLine(10, 12, 10, Bpp8(255), 255);
    Doc().ActiveLayer()->OnUpdate();
    extend->answer = {2, false};
    progress.events.clear();
    layer->GrowLayer(false);
    ASSERT_EQ(extend->requests.size(), 1u);
    EXPECT_TRUE(extend->requests[0].roundEnabled);
    EXPECT_EQ(LastLabel(), "Layer (Extend)");
    EXPECT_EQ(Doc().ActiveLayer()->image8.PixelGet(11, 12).c, 255) << "two pixels below the line";
    // The round corners are switched on this time. The value must stay with the shape and not turn
    // up as the progress display's permission to cancel.
    extend->answer = {2, true};
    progress.events.clear();
    layer->GrowLayer(true);
    EXPECT_EQ(LastLabel(), "Layer (Shrink)");
    for (const std::string& e : progress.events) EXPECT_NE(e, "cancel on") << "the round corners are not the progress flag";
    // Without this the loop above would also pass on an empty list. A recorded begin shows that
    // the work did report its progress.
    EXPECT_NE(std::find(progress.events.begin(), progress.events.end(), "begin"), progress.events.end());
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

// Presets number the blend modes in their own way: layer modes 1 to 6 are stored one lower, mode 0
// is stored as 6, and from 7 on both agree. For the way back, -1 means that no mode is given,
// which covers 0, the stored form of normal, and numbers past 17.
TEST(LayerWindowRules, PresetNumberingKindsAndDescription) {
    for (const auto& [layerMode, preset] : std::initializer_list<std::pair<int, int>>{
             {0, 6}, {1, 0}, {2, 1}, {6, 5}, {7, 7}, {17, 17}}) {
        EXPECT_EQ(CustomPresetMode(layerMode), preset) << layerMode;
    }
    for (const auto& [preset, layerMode] : std::initializer_list<std::pair<int, int>>{
             {0, -1}, {1, 2}, {5, 6}, {6, 0}, {7, 7}, {17, 17}, {18, -1}, {255, -1}}) {
        EXPECT_EQ(CustomPresetLayerMode(preset), layerMode) << preset;
    }
    EXPECT_EQ(CustomPresetType(kLayerText), 0) << "a text layer stores as 1-bit";
    EXPECT_EQ(CustomPresetType(kLayerFolder), 4);
    CDidudLayer eight;
    eight.type = kLayer8;
    eight.mode = kModeMultiply;
    EXPECT_EQ(CustomLayerDescription(eight), u"8bpp 100% [" + S(kStrModeFirst + static_cast<int>(kModeMultiply)) + u"] ...");
    // The first slot without a name, here the middle one. When all eight are taken the answer is
    // 0, so the dialog still has a slot to propose.
    EXPECT_EQ(CustomLayerFirstFreeSlot({u"a", u"", u"c"}), 1);
    std::array<std::u16string, 8> full;
    full.fill(u"x");
    EXPECT_EQ(CustomLayerFirstFreeSlot(full), 0);
}

TEST_F(LayerWindow, PresetsStoredAddedSavedAndRestored) {
    Make();
    // Bound to the application like a real dialog, where the menu command finds it. The fixture
    // does not keep it, so the test deletes it at the end.
    auto* dialog = BindWindow(new TFormCustomLayer(Application));
    NewDocument(32, 32, kLayer32);
    layer->LayerItemClick();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(layer->LayerAddCustomItems[static_cast<size_t>(i)]->Caption(), u"Undefined" + utf8_to_unicode(std::to_string(i)));
        EXPECT_FALSE(layer->LayerAddCustomItems[static_cast<size_t>(i)]->Enabled());
    }
    // An 8-bit layer in red with a line screen, stored into the proposed slot.
    layer->AddLayer8();
    CDidudLayer& source = *Doc().ActiveLayer();
    source.color = TBpp32{0xFFFF0000u};
    source.mode = kModeMultiply;
    source.alpha = 128;
    // The first argument is the halftone type. A preset stores that there is a halftone and its
    // line count, but not this type, as the layer made from it shows below.
    source.SetHalftone(2, 85, true);
    driver::Session session;
    // Registered before the menu click, because the dialog is modal: this function runs while the
    // click is still being handled.
    driver::ExpectModal(u"FormCustomLayer", [](TForm& f) {
        auto& d = static_cast<TFormCustomLayer&>(f);
        EXPECT_EQ(d.ComboBox->ItemIndex(), 0) << "the first free slot";
        d.EditName->SetText(u"");
        EXPECT_FALSE(d.BitBtnOk->Enabled()) << "no name, no preset";
        d.EditName->SetText(u"Tone");
        d.SetModalResult(mrOk);
    });
    layer->LayerAddCustomCurrentItemClick();
    const CustomLayerPreset& p = layer->CustomLayers[0];
    EXPECT_EQ(p.Name, u"Tone");
    // The presets' number for an 8-bit layer.
    EXPECT_EQ(p.Type, 1);
    EXPECT_EQ(p.Mode, 1) << "multiply in the presets' numbering";
    EXPECT_TRUE(p.HalftoneEnabled);
    EXPECT_EQ(p.HalftoneLine, 85);
    // Makes a new layer from the slot alone, so what is compared below has been through the
    // preset's numbering and back.
    layer->AddCustomLayer(0);
    const CDidudLayer& made = *Doc().ActiveLayer();
    EXPECT_EQ(LastLabel(), "Layer Add");
    EXPECT_EQ(made.name, u"Tone");
    EXPECT_EQ(made.type, kLayer8);
    EXPECT_EQ(made.mode, kModeMultiply);
    EXPECT_EQ(made.alpha, 128);
    EXPECT_EQ(made.color.c, 0xFFFF0000u);
    // The source had type 2. The preset knows just that a halftone is on, so the new layer gets
    // type 1.
    EXPECT_EQ(made.halftoneType, 1) << "round dots";
    EXPECT_EQ(made.halftoneLine, 85);

    // Folders: normal keeps the engine's through; through stays through. A colour layer keeps its colour.
    struct Case {
        int32_t kind;
        int mode;
        int made;
    };
    // For a folder, normal is stored as 0, which comes back as no mode at all, so the folder keeps
    // the one it was created with. Through is stored as 6 and comes back as 0. Screen is stored
    // and restored unchanged.
    for (const Case& c : {Case{kLayerFolder, kModeNormal, kModeThrough}, Case{kLayerFolder, kModeThrough, kModeThrough},
                          Case{kLayer32, kModeScreen, kModeScreen}}) {
        CustomLayerPreset q;
        q.Type = static_cast<uint8_t>(CustomPresetType(c.kind));
        q.Mode = static_cast<uint8_t>(CustomPresetMode(c.mode));
        q.Color = 0xFF00FF00u;
        q.Name = u"Q";
        layer->CustomLayers[1] = q;
        layer->AddCustomLayer(1);
        EXPECT_EQ(Doc().ActiveLayer()->type, c.kind);
        EXPECT_EQ(Doc().ActiveLayer()->mode, c.made) << c.kind << " " << c.mode;
        if (c.kind == kLayer32) {
            EXPECT_NE(Doc().ActiveLayer()->color.c, 0xFF00FF00u) << "no colour for 32 bits";
        }
    }

    // Saved only when named; back after a restart with its caption.
    CConfigFile config;
    layer->SaveConfig(config);
    std::u16string name;
    EXPECT_TRUE(ConfigGetStrN(config, "LayerWindow", "CustomLayerName0", name));
    int unused = 0;
    // Slots 0 and 1 are filled by now, so slot 2 is the first empty one.
    EXPECT_FALSE(ConfigGetNum(config, "LayerWindow", "CustomLayerType2", unused)) << "an empty slot writes nothing";
    int r = 0;
    EXPECT_TRUE(ConfigGetNum(config, "LayerWindow", "CustomLayerColorR0", r));
    // Colours are saved by channel, and the red part of 0xFFFF0000 is 255.
    EXPECT_EQ(r, 255);
    layer->CustomLayers = {};
    layer->RestoreSettings(config, ToolWindowScreen(*form), ToolWindowAnchors());
    EXPECT_EQ(layer->CustomLayers[0], p);
    // The captions are renewed when the menu opens, so this comes before they are read.
    layer->LayerItemClick();
    EXPECT_EQ(layer->LayerAddCustomItems[0]->Caption(), u"&1 Tone");
    EXPECT_TRUE(layer->LayerAddCustomItems[0]->Enabled());
    delete dialog;
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

// The dialog has a check box and a list, the layer a single number. Unchecked is 0 whatever the
// list says; checked is the list index plus one. On the way back, 0 and unknown numbers such as 9
// choose the first entry.
TEST(LayerWindowRules, HalftoneControlsMapping) {
    for (const auto& [apply, index, kind] : std::initializer_list<std::tuple<bool, int, int>>{
             {false, 0, 0}, {false, 2, 0}, {true, 0, 1}, {true, 1, 2}, {true, 2, 3}}) {
        EXPECT_EQ(HalftoneKindOf(apply, index), kind) << apply << index;
    }
    for (const auto& [kind, index] : std::initializer_list<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {3, 2}, {9, 0}}) {
        EXPECT_EQ(HalftoneTypeIndex(kind), index) << kind;
    }
}

// The dialog changes the layer while it is open, so the picture shows the effect. What must hold
// is that the changes go to the slot it was opened for, that Cancel takes them back, and that one
// undo step covers them.
TEST_F(LayerWindow, HalftoneDialogPreviewsOnItsLayerAndTheStepCoversIt) {
    Make();
    auto* dialog = BindWindow(new TFormLayerHalftone(Application));
    NewDocument(64, 64, kLayer32);
    layer->AddLayer8();  // slot 1, the one the dialog is opened for
    layer->AddLayer8();  // slot 2, active
    // Both layers are held by reference for the whole test, so the function that plays the user
    // can watch them while the dialog is open.
    CDidudLayer& target = *Doc().LayerAt(1);
    CDidudLayer& active = *Doc().LayerAt(2);
    driver::Session session;
    // Typed counts apply at each key release; 3 lines become 5.
    driver::ExpectModal(u"FormLayerHalftone", [&](TForm& f) {
        auto& d = static_cast<TFormLayerHalftone&>(f);
        EXPECT_FALSE(d.CheckBoxHalftone->Checked());
        EXPECT_FALSE(d.ComboBoxHalftoneLine->Enabled());
        d.CheckBoxHalftone->SetChecked(true);
        EXPECT_TRUE(d.ComboBoxHalftoneType->Enabled());
        EXPECT_EQ(target.halftoneType, 1) << "dots while open";
        uint16_t key = '6';
        d.ComboBoxHalftoneLine->SetText(u"6");
        d.ComboBoxHalftoneLine->OnKeyUp(&d, key, TShiftState());
        // The whole text is taken at every key release, so 6 lines are applied on the way to 65.
        EXPECT_EQ(target.halftoneLine, 6);
        d.ComboBoxHalftoneLine->SetText(u"65");
        key = '5';
        d.ComboBoxHalftoneLine->OnKeyUp(&d, key, TShiftState());
        EXPECT_EQ(target.halftoneLine, 65);
        d.ComboBoxHalftoneLine->SetText(u"3");
        d.ComboBoxHalftoneLine->OnKeyUp(&d, key, TShiftState());
        EXPECT_EQ(target.halftoneLine, 5);
        // Entry 1 in the list is type 2, by the rule of the test above.
        driver::Select(*d.ComboBoxHalftoneType, 1);
        EXPECT_EQ(target.halftoneType, 2) << "lines along x";
        EXPECT_EQ(active.halftoneType, 0) << "the active layer is not the one edited";
        d.SetModalResult(mrOk);
    });
    // Runs the whole dialog, including the function registered above, and returns when it has
    // closed.
    layer->PopupHalftone(1);
    EXPECT_EQ(target.halftoneType, 2);
    EXPECT_EQ(target.halftoneLine, 5);
    EXPECT_EQ(LastLabel(), "Layer Property (Halftone)");
    History().PopUndo(Doc());
    EXPECT_EQ(target.halftoneType, 0) << "the step covers the layer it was opened for";
    EXPECT_EQ(active.halftoneType, 0);

    // Cancel puts the screen back; OK without a change still records its step.
    driver::ExpectModal(u"FormLayerHalftone", [](TForm& f) {
        static_cast<TFormLayerHalftone&>(f).CheckBoxHalftone->SetChecked(true);
        f.SetModalResult(mrCancel);
    });
    // Counted after the undo, so the cancelled dialog is measured against the history as it stands
    // now.
    const int steps = History().Count();
    layer->PopupHalftone(1);
    EXPECT_EQ(target.halftoneType, 0);
    EXPECT_EQ(History().Count(), steps);
    driver::ExpectModal(u"FormLayerHalftone", [](TForm& f) { f.SetModalResult(mrOk); });
    layer->PopupHalftone(1);
    EXPECT_EQ(LastLabel(), "Layer Property (Halftone)");
    // The undo above left a step to redo, and recording a new step discards it. This shows that OK
    // did record one, even though the layer has not changed.
    EXPECT_FALSE(History().CanRedo()) << "a new step, in place of the one undone";
    EXPECT_EQ(target.halftoneType, 0);
    layer->PopupHalftone(9);  // no such layer: nothing opens
    delete dialog;
}

}  // namespace
}  // namespace vuvo::main_test
