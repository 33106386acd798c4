// The layer property dialog from the layer window: its controls per layer kind, the thumbnail and the
// offset frame, live edits on the layer it was opened for, Cancel restoring exactly, OK in one undo step
// with the halftone, and the ways it opens (the action, the menu item, a double click) or does not.
#include <algorithm>

#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/undo/undo.h"
#include "tests/ui/main/actions_fixture.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/menu.h"
#include "toolkit/paintbox.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "toolkit/testing/driver.h"
#include "ui/layers/layer_form.h"
#include "ui/layers/layer_property_form.h"
#include "ui/layers/layer_rules.h"
#include "ui/main/commands/command_facts.h"
#include "ui/main/commands/command_rules.h"
#include "ui/main/main_form.h"
#include "toolkit/speedbutton.h"

namespace vuvo::main_test {
namespace {

// Drives the property dialog through a real layer window and a simulated mouse, then compares the
// dialog's controls with the layer behind it. The fixture opens the main frame first and builds
// both windows on it; a test must call NewDocument before it touches Doc() or History(). Tests
// register what a modal window should do, then call OnProp or PopupProp, which runs that handler
// while the dialog is up. Checks inside the handler see live edits, and checks after the call see
// the result of the modal result set there.
class LayerPropertyDialog : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        OpenFrame().Show();
        layer = BindWindow(new TFormLayer(Application));
        dialog = BindWindow(new TFormLayerProperty(Application));
    }
    // Both windows go before the base fixture takes the main frame down, in the reverse order of
    // their creation.
    void TearDown() override {
        delete dialog;
        delete layer;
        ActionsTest::TearDown();
    }
    // Dereferences the active child without a check, so a document must be open.
    CDidudEngine& Doc() { return *ActiveChild()->Engine(); }
    CDidudUndo& History() { return ActiveChild()->Undo; }
    // An empty undo list gives a null entry, which becomes an empty label instead of a crash.
    std::string LastLabel() {
        const TUndoData* d = History().NextUndo();
        return d ? d->label : std::string();
    }
    // The cast is unchecked. It holds because the callers use it inside handlers registered for
    // the name FormLayerProperty.
    static TFormLayerProperty& D(TForm& f) { return static_cast<TFormLayerProperty&>(f); }
    // Drags the opacity arrow from full to the value, checking the layer is untouched until the release.
    static void DragOpacity(TFormLayerProperty& d, double to, const CDidudLayer& target) {
        // Both ends are converted from opacity values to view coordinates by the track bar itself,
        // so the drag does not depend on the bar's scale or margins.
        double from = 0, x = 0;
        d.AlphaTrackBar.ValueToView(d.AlphaTrackBar.Pos(0), &from);
        d.AlphaTrackBar.ValueToView(to, &x);
        const int before = target.alpha;
        // Full opacity can map to the right edge of the paint box, so the press is held to Width -
        // 1, the last pixel inside it.
        driver::MouseDown(*d.PaintBoxAlpha, mbLeft, TShiftState() << ssLeft,
                          std::min(static_cast<int>(from), d.PaintBoxAlpha->Width() - 1), 8);
        driver::MouseMove(*d.PaintBoxAlpha, TShiftState() << ssLeft, static_cast<int>(x + 0.5), 8);
        // The expected text is built from the bar's position after the move, not from the
        // requested value, because a whole pixel may stand for a slightly different opacity. The
        // callers allow a difference of 3 for the same reason.
        EXPECT_EQ(d.LabelAlpha->Caption(), utf8_to_unicode(Per(static_cast<int>(d.AlphaTrackBar.Pos(0)))));
        EXPECT_EQ(target.alpha, before) << "only the dialog changes while dragging";
        driver::MouseUp(*d.PaintBoxAlpha, mbLeft, TShiftState(), static_cast<int>(x + 0.5), 8);
    }
    TFormLayer* layer = nullptr;
    TFormLayerProperty* dialog = nullptr;
};

// Density is the darkness of a pure grey: 0x80 is 128, and (255 - 128) / 255 is 49.8 %, expected
// as 49 because the fraction is dropped. A colour whose channels differ, even by one as in 808081,
// has no density text. The offset text is empty only when both offsets are zero; 0 and 3 still
// print both.
TEST(LayerPropertyTexts, DensityAndOffset) {
    struct Case {
        uint32_t colour;
        const char16_t* density;
    } cases[] = {
        {0xFF808080u, u"[ 49 % ]"}, {0xFF000000u, u"[ 100 % ]"}, {0xFFFFFFFFu, u"[ 0 % ]"},
        {0xFF808081u, u""},         {0xFFFF0000u, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(LayerDensityText(TBpp32{c.colour}), c.density) << std::hex << c.colour;
    EXPECT_EQ(LayerOffsetText(10, -5), u"ofsx:10 ofsy:-5");
    EXPECT_EQ(LayerOffsetText(0, 3), u"ofsx:0 ofsy:3");
    EXPECT_EQ(LayerOffsetText(0, 0), u"");
}

// Runs the same checks over five layer kinds; the flags in the table say which groups of controls
// the dialog should enable for that kind.
TEST_F(LayerPropertyDialog, ControlsPerLayerKind) {
    struct Case {
        const char* name;
        void (TFormLayer::*add)();
        bool colour, aa, halftone, effect, through;
    } cases[] = {
        {"1-bit", &TFormLayer::AddLayer1, true, false, false, false, false},
        {"8-bit", &TFormLayer::AddLayer8, true, false, true, false, false},
        {"32-bit", &TFormLayer::AddLayer32, false, false, false, true, false},
        {"vector", &TFormLayer::AddLayerVector, false, true, false, false, false},
        {"folder", &TFormLayer::AddLayerFolder, false, false, false, false, true},
    };
    NewDocument(64, 48, kLayer32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (layer->*c.add)();
        // The kinds are added to one document, and the layer just added is the active one, which
        // is also the one OnProp opens.
        CDidudLayer& target = *Doc().ActiveLayer();
        target.name = u"Ink";
        // 200 of 255 is 78.4 %, which the label shows as 78%. The grey set next gives R 128 and 49
        // % where the kind has a colour, and dashes or nothing where it has none.
        target.alpha = 200;
        target.color = TBpp32{0xFF808080u};
        target.draft = true;
        driver::Session session;
        driver::ExpectModal(u"FormLayerProperty", [&](TForm& f) {
            TFormLayerProperty& d = D(f);
            EXPECT_EQ(d.EditName->Text(), u"Ink");
            EXPECT_EQ(static_cast<int>(d.AlphaTrackBar.Pos(0)), 200);
            EXPECT_EQ(d.LabelAlpha->Caption(), u"78%");
            EXPECT_TRUE(d.CheckBoxDraft->Checked());
            EXPECT_EQ(d.LabelColor->Enabled(), c.colour);
            EXPECT_EQ(d.LabelR->Caption(), c.colour ? u"R : 128" : u"R : ---");
            EXPECT_EQ(d.LabelDensity->Caption(), c.colour ? u"[ 49 % ]" : u"");
            EXPECT_EQ(d.ComboBoxAA->Enabled(), c.aa);
            EXPECT_EQ(d.CheckBoxHalftone->Enabled(), c.halftone);
            // The line list depends on the halftone being on, not just on the kind, so it stays
            // disabled even for the 8-bit layer.
            EXPECT_FALSE(d.ComboBoxHalftoneLine->Enabled()) << "no screen yet";
            EXPECT_EQ(d.ComboBoxEffect->Enabled(), c.effect);
            EXPECT_FALSE(d.EffectWidthTrackBar.enabled) << "effect disabled: the sliders ignore the mouse";
            EXPECT_EQ(d.LabelEffectValue->Caption(), u"-");
            EXPECT_EQ(d.LabelEffectValue2->Caption(), u"-");
            // The first blend name tells the two lists apart: just the folder should start with
            // the entry from LayerBlendNames(true), so the comparison itself must equal the flag.
            EXPECT_EQ(d.ComboBoxMode->Items()->Strings(0) == LayerBlendNames(true)[0], c.through);
            EXPECT_EQ(d.StatusBar->SimpleText(), u"");
            f.SetModalResult(mrCancel);
        });
        layer->OnProp();
    }
}

TEST_F(LayerPropertyDialog, ThumbnailShowsTheDocumentFrameOfAMovedLayer) {
    NewDocument(100, 100, kLayer32);
    CDidudLayer& target = *Doc().ActiveLayer();
    // Accepts a pixel with red above 150 and green below 100, which leaves room for blending in
    // the scaled thumbnail. A null address counts as not red.
    const auto redAt = [](const CImage32& image, int x, int y) {
        const TBpp32* p = image.PixelAddress(x, y);
        return p && ((p->c >> 16) & 0xFF) > 150 && ((p->c >> 8) & 0xFF) < 100;
    };
    driver::Session session;
    driver::ExpectModal(u"FormLayerProperty", [&](TForm& f) {
        TFormLayerProperty& d = D(f);
        EXPECT_EQ(d.StatusBar->SimpleText(), u"");
        EXPECT_EQ(d.ThumbImage.width, d.PaintBoxPreview->Width()) << "a square layer fits the width";
        EXPECT_FALSE(redAt(d.ThumbImage, 0, 0)) << "no frame for an unmoved layer of the document's size";
        f.SetModalResult(mrCancel);
    });
    layer->OnProp();
    // With the layer moved by (10, -5), the document's corner lies at (-10, 5) in layer
    // coordinates. The frame's left edge therefore falls outside the thumbnail, while its top edge
    // shows 5 layer pixels down.
    target.ofsx = 10;
    target.ofsy = -5;
    driver::ExpectModal(u"FormLayerProperty", [&](TForm& f) {
        TFormLayerProperty& d = D(f);
        EXPECT_EQ(d.StatusBar->SimpleText(), u"ofsx:10 ofsy:-5");
        // Thumbnail pixels per layer pixel, as the layer is 100 wide; the top edge is then looked
        // for at row 5 * s.
        const double s = static_cast<double>(d.ThumbImage.width) / 100;
        const int x0 = static_cast<int>(-10 * s), y0 = static_cast<int>(5 * s);
        EXPECT_FALSE(redAt(d.ThumbImage, 0, d.ThumbImage.height / 2)) << "the left edge lies outside the image";
        EXPECT_TRUE(redAt(d.ThumbImage, d.ThumbImage.width / 2, y0)) << "the top edge";
        (void)x0;
        // The thumbnail is centred in the preview, using integer halves on both sides.
        EXPECT_EQ(d.ThumbLeft, d.PaintBoxPreview->Width() / 2 - d.ThumbImage.width / 2);
        f.SetModalResult(mrCancel);
    });
    layer->OnProp();
}

// Edits mode, opacity and draft so that they reach the layer while the dialog is open, then
// cancels. The layer must equal the snapshot taken before, and the undo count must not move.
TEST_F(LayerPropertyDialog, CancelAfterLiveEditsRestoresExactly) {
    NewDocument(64, 64, kLayer32);
    layer->AddLayer8();
    CDidudLayer& target = *Doc().ActiveLayer();
    target.name = u"Before";
    const TDidudLayerProp before = TDidudLayerProp::Of(target);
    const int steps = History().Count();
    driver::Session session;
    driver::ExpectModal(u"FormLayerProperty", [&](TForm& f) {
        TFormLayerProperty& d = D(f);
        d.EditName->SetText(u"After");
        driver::Select(*d.ComboBoxMode, 2);
        EXPECT_EQ(target.mode, Index2LayerMode(2, false)) << "a list choice shows at once";
        DragOpacity(d, 100.0, target);
        EXPECT_NEAR(target.alpha, 100, 3) << "the release shows it";
        d.CheckBoxDraft->SetChecked(true);
        // Ticking the box does not by itself reach the layer in this test; a press and release on
        // the colour picker follows so that the pending flag is applied.
        d.PickerMouseDown(20, 20);
        d.PickerMouseUp(20, 20);
        EXPECT_TRUE(target.draft) << "the draft flag follows the next release";
        f.SetModalResult(mrCancel);
    });
    layer->OnProp();
    EXPECT_EQ(TDidudLayerProp::Of(target), before);
    EXPECT_EQ(target.name, u"Before");
    EXPECT_EQ(History().Count(), steps);
}

TEST_F(LayerPropertyDialog, OkIsOneStepOnTheLayerItWasOpenedFor) {
    NewDocument(64, 64, kLayer32);
    layer->AddLayer8();  // slot 1, the one the dialog is opened for
    layer->AddLayer8();  // slot 2, active
    // Slot 1 is edited while slot 2 is active, so a dialog that wrote to the active layer would
    // fail here.
    CDidudLayer& target = *Doc().LayerAt(1);
    CDidudLayer& active = *Doc().LayerAt(2);
    target.name = u"Target";
    target.SetHalftone(1, 60, true);
    // Taken before the dialog opens. The opacity changes live before OK, so undo has to return to
    // these values and not to those in force when OK was pressed.
    const TDidudLayerProp before = TDidudLayerProp::Of(target), activeBefore = TDidudLayerProp::Of(active);
    driver::Session session;
    driver::ExpectModal(u"FormLayerProperty", [&](TForm& f) {
        TFormLayerProperty& d = D(f);
        EXPECT_EQ(d.EditName->Text(), u"Target");
        EXPECT_TRUE(d.CheckBoxHalftone->Checked());
        EXPECT_EQ(d.ComboBoxHalftoneLine->Text(), u"60");
        DragOpacity(d, 64.0, target);
        EXPECT_NEAR(target.alpha, 64, 3);
        EXPECT_EQ(active.alpha, 255) << "the active layer is not the one edited";
        d.EditName->SetText(u"Renamed");
        d.ComboBoxHalftoneLine->SetText(u"45");
        EXPECT_EQ(target.halftoneLine, 60) << "the screen waits for OK";
        f.SetModalResult(mrOk);
    });
    // Counted after the layers were added, so their own steps do not enter the comparison.
    const int steps = History().Count();
    layer->PopupProp(1);
    EXPECT_EQ(History().Count(), steps + 1);
    EXPECT_EQ(LastLabel(), "Layer Property");
    EXPECT_EQ(target.name, u"Renamed");
    EXPECT_EQ(target.halftoneLine, 45);
    EXPECT_NEAR(target.alpha, 64, 3);
    History().PopUndo(Doc());
    // The layers are looked up again after the undo instead of going through the earlier
    // references.
    EXPECT_EQ(TDidudLayerProp::Of(*Doc().LayerAt(1)), before) << "undo restores the layer it was opened for";
    EXPECT_EQ(TDidudLayerProp::Of(*Doc().LayerAt(2)), activeBefore);
}

TEST_F(LayerPropertyDialog, NameCandidatesComeFromTheConfigurationAtEachOpening) {
    NewDocument(64, 64, kLayer32);
    // Set after SetUp has built the dialog, so a name list read once at construction would miss
    // it. Index 2 pairs with LayerItem2, while the caption of unset slot 0 counts from one.
    form->mainConfig.layerNames[2] = u"Inks";
    driver::Session session;
    driver::ExpectModal(u"FormLayerProperty", [&](TForm& f) {
        TFormLayerProperty& d = D(f);
        // The popup choice must be registered before the click that opens the menu; the messages
        // are then processed so the chosen name reaches the edit box.
        driver::ExpectPopup(u"PopupMenu", u"LayerItem2");
        driver::Click(*d.SpeedButton);
        driver::ProcessMessages();
        EXPECT_EQ(d.LayerItems[0]->Caption(), u"Undefined 1");
        EXPECT_EQ(d.EditName->Text(), u"Inks");
        f.SetModalResult(mrOk);
    });
    layer->OnProp();
    EXPECT_EQ(Doc().ActiveLayer()->name, u"Inks");
}

TEST_F(LayerPropertyDialog, HalftoneLineTextsOnOk) {
    struct Case {
        const char16_t* text;
        int lines;
    } cases[] = {{u"45", 45}, {u"3", 5}, {u"abc", 60}, {u"60", 60}};
    // The table covers a plain number, one below the minimum (3 becomes 5), text that is no number
    // and keeps the layer's 60, and an unchanged value.
    NewDocument(64, 64, kLayer32);
    layer->AddLayer8();
    CDidudLayer& target = *Doc().ActiveLayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8Of(c.text));
        // Halftone and draft are reset for each case, so a result left by the previous one cannot
        // pass.
        target.SetHalftone(1, 60, true);
        target.draft = false;
        driver::Session session;
        driver::ExpectModal(u"FormLayerProperty", [&](TForm& f) {
            D(f).ComboBoxHalftoneLine->SetText(c.text);
            D(f).CheckBoxDraft->SetChecked(true);
            f.SetModalResult(mrOk);
        });
        layer->OnProp();
        EXPECT_EQ(target.halftoneLine, c.lines);
        EXPECT_EQ(target.halftoneType, 1);
        EXPECT_TRUE(target.draft) << "the other settings apply whatever the line text";
    }
}

TEST_F(LayerPropertyDialog, OpensFromTheActionTheMenuAndADoubleClickButNotWithCtrl) {
    NewDocument(64, 64, kLayer32);
    EXPECT_TRUE(CommandEnabled(u"ActionLayerProp", GatherCommandFacts(*form)));
    int opened = 0;
    // Registers one opening, so it is called again before each step that should show the dialog.
    const auto expect = [&] {
        driver::ExpectModal(u"FormLayerProperty", [&](TForm& f) {
            ++opened;
            f.SetModalResult(mrCancel);
        });
    };
    driver::Session session;
    expect();
    EXPECT_TRUE(Run(u"ActionLayerProp"));
    EXPECT_EQ(opened, 1);
    expect();
    auto* item = dynamic_cast<TMenuItem*>(layer->FindComponent(u"LayerPropertyItem"));
    ASSERT_NE(item, nullptr);
    // Refreshes the menu item's enabled state for the current layer; the locked case below relies
    // on the same call.
    layer->LayerItemClick();
    EXPECT_TRUE(item->Enabled());
    item->Click();
    EXPECT_EQ(opened, 2);
    // 17 and 18 are the virtual key codes of Ctrl and Alt. No dialog is expected while either is
    // held, and the counter must stay at 2.
    dialogs.SetKeyDown(17, true);
    layer->OnProp();
    layer->PopupProp(0);
    dialogs.SetKeyDown(17, false);
    dialogs.SetKeyDown(18, true);
    layer->PopupProp(0);
    dialogs.SetKeyDown(18, false);
    EXPECT_EQ(opened, 2) << "nothing opens with Ctrl or Alt held";
    layer->PopupProp(7);  // no such layer
    EXPECT_EQ(opened, 2);
    // A text layer keeps no text of its own to edit yet.
    Doc().ActiveLayer()->type = kLayerText;
    EXPECT_FALSE(CommandEnabled(u"ActionLayerProp", GatherCommandFacts(*form)));
    Doc().ActiveLayer()->type = kLayer32;
    EXPECT_TRUE(CommandEnabled(u"ActionLayerProp", GatherCommandFacts(*form)));
    // Locked layers offer no property item.
    Doc().ActiveLayer()->locked = true;
    layer->LayerItemClick();
    EXPECT_FALSE(item->Enabled());
}

}  // namespace
}  // namespace vuvo::main_test
