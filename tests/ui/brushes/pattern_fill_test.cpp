// The pattern fill: the tiled copy and its levels, the level a paste samples, the paste-pattern dialog's
// mappings and controls, and Edit > fill with pattern through the dialog: the live preview, Paste per layer
// state, the large-area question, Cancel, and a pattern that fails to load.
#include <filesystem>
#include <fstream>

#include "core/text/string_helpers.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/selection/select.h"
#include "fileformats/bmp_codec.h"
#include "fileformats/png_codec.h"
#include "tests/ui/brushes/brush_fixture.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/keys.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/statusbar.h"
#include "toolkit/updown.h"
#include "ui/brushes/texture_property_form.h"
#include "ui/brushes/texture_tiles.h"
#include "ui/languages/message_tables.h"
#include "ui/main/child_form.h"
#include "ui/main/commands/command_facts.h"
#include "ui/main/commands/command_rules.h"
#include "view/draw/view_filter.h"
#include "view/view.h"

namespace vuvo::main_test {
namespace {

namespace fs = std::filesystem;

// Both sides are repeated by the same factor, so the proportions stay. In the table 16 x 16 grows
// 16 times, 31 x 40 grows 8 times, 300 x 2 grows 4 times although one side is long, and 128 x 128
// is copied once.
TEST(TextureTiles, RepeatsSmallPatternsAndCopiesLargeOnes) {
    const struct {
        int w, h, tw, th;
    } cases[] = {{16, 16, 256, 256}, {32, 32, 256, 256}, {40, 40, 320, 320}, {128, 64, 512, 256},
                 {128, 128, 128, 128}, {100, 200, 400, 800}, {31, 40, 248, 320}, {300, 2, 1200, 8}};
    for (const auto& c : cases) {
        CImage32 image(c.w, c.h);
        image.Fill(TBpp32{0xFF102030u});
        // Two opposite corners get colours of their own, so a cell that is cut off or shifted
        // shows up even though the rest is one flat colour.
        image.PixelSetNC(0, 0, TBpp32{0xFFFF0000u});
        image.PixelSetNC(c.w - 1, c.h - 1, TBpp32{0xFF00FF00u});
        CImageTile32 tile;
        ASSERT_TRUE(UpdateTextureT(image, &tile)) << c.w << "x" << c.h;
        EXPECT_EQ(tile.width, c.tw) << c.w << "x" << c.h;
        EXPECT_EQ(tile.height, c.th) << c.w << "x" << c.h;
        // Every cell is a whole copy: the corners of the last cell are the pattern's corners.
        EXPECT_EQ(tile.PixelGet(c.tw - c.w, c.th - c.h).c, 0xFFFF0000u) << c.w << "x" << c.h;
        EXPECT_EQ(tile.PixelGet(c.tw - 1, c.th - 1).c, 0xFF00FF00u) << c.w << "x" << c.h;
    }
    CImage8 grey(20, 20);
    grey.Fill(TBpp8{77});
    CImageTile8 tile8;
    ASSERT_TRUE(UpdateTextureT(grey, &tile8));
    // The same factor as for small colour patterns: 20 times 16 is 320.
    EXPECT_EQ(tile8.width, 320);
    EXPECT_EQ(tile8.PixelGet(319, 319).c, 77);
    CImage1 bits(10, 10);
    bits.Fill(TBpp1{0});
    bits.PixelSetNC(9, 9, TBpp1{1});
    CImageTile1 tile1;
    ASSERT_TRUE(UpdateTextureT(bits, &tile1));
    EXPECT_EQ(tile1.width, 160);
    // The 10 x 10 bits are repeated 16 times. Pixel 159 is column 9 of the last copy, the one set
    // bit, and pixel 158 is column 8, which is clear.
    EXPECT_EQ(tile1.PixelGet(159, 159).c, 1);
    EXPECT_EQ(tile1.PixelGet(158, 159).c, 0);
}

TEST(TextureTiles, LevelsAndThePastePlan) {
    const struct {
        double zoom;
        int level;
        double scale;
    } levels[] = {{1.0, 0, 1.0}, {0.51, 0, 1.0}, {0.5, 1, 0.5}, {0.3, 1, 0.5}, {0.25, 2, 0.25},
                  {0.05, 4, 0.0625}, {0.001, 6, 1.0 / 64}};
    for (const auto& c : levels) {
        double s = 0;
        EXPECT_EQ(TextureFillLevel(c.zoom, &s), c.level) << c.zoom;
        EXPECT_DOUBLE_EQ(s, c.scale) << c.zoom;
    }
    const struct {
        double zoom, angle;
        int ox, oy;
        // The plan splits the zoom into a level and a remainder: 0.3 takes level 1 at 0.5 and
        // leaves 0.6. Offsets are scaled with the level and cut towards zero, so -7 becomes -3.
        // Smoothing is off only where the remainder is exactly 1 and there is no angle.
        TTexturePaste plan;
    } plans[] = {
        {1.0, 0.0, 10, -7, {0, 1.0, 10, -7, false}},
        {0.5, 0.0, 10, -7, {1, 1.0, 5, -3, false}},
        {0.3, 0.0, 10, 0, {1, 0.6, 5, 0, true}},
        {1.0, 0.5, 0, 0, {0, 1.0, 0, 0, true}},
        {2.0, 0.0, 0, 0, {0, 2.0, 0, 0, true}},
    };
    for (const auto& c : plans) {
        const TTexturePaste p = TexturePastePlan(c.zoom, c.angle, c.ox, c.oy);
        EXPECT_EQ(p.level, c.plan.level) << c.zoom;
        EXPECT_DOUBLE_EQ(p.zoom, c.plan.zoom) << c.zoom;
        EXPECT_EQ(p.offsetX, c.plan.offsetX) << c.zoom;
        EXPECT_EQ(p.offsetY, c.plan.offsetY) << c.zoom;
        EXPECT_EQ(p.smooth, c.plan.smooth) << c.zoom;
    }
}

TEST(TexturePropertyRules, SliderMappingsDragsAndDensity) {
    const struct {
        int x, zoom;
    } zooms[] = {{0, 5}, {4, 5}, {45, 50}, {90, 100}, {135, 250}, {179, 396}, {180, 400}, {400, 400}};
    for (const auto& c : zooms) EXPECT_EQ(TextureZoomFromPos(c.x, 90), c.zoom) << c.x;
    const struct {
        int zoom, pos;
    } marks[] = {{100, 90}, {400, 180}, {50, 45}, {5, 4}, {1000, 360}, {250, 135}};
    for (const auto& c : marks) EXPECT_EQ(TexturePosFromZoom(c.zoom, 90), c.pos) << c.zoom;
    const struct {
        int x, deg;
    } degs[] = {{0, -180}, {90, 0}, {180, 180}, {45, -90}, {-10, -180}, {300, 180}};
    for (const auto& c : degs) EXPECT_EQ(TextureDegFromPos(c.x, 90), c.deg) << c.x;
    EXPECT_EQ(TexturePosFromDeg(0, 90), 90);
    EXPECT_EQ(TexturePosFromDeg(-90, 90), 45);
    const struct {
        double density;
        int alpha;
    } alphas[] = {{100, 255}, {50, 128}, {1, 3}, {0, 0}, {99.9, 255}};
    for (const auto& c : alphas) EXPECT_EQ(TextureAlphaFromDensity(c.density), c.alpha) << c.density;

    const struct {
        int degree;
        double viewZoom, zoom, dx, dy;
    } drags[] = {{90, 1, 1, 0, 10}, {0, 2, 0.5, -10, 0}, {0, 1, 1, -10, 0}, {180, 1, 1, 10, 0}};
    for (const auto& c : drags) {
        double x = 0, y = 0;
        TextureDragOffset(&x, &y, 10, 0, c.degree, c.viewZoom, c.zoom);
        // Compared with a tolerance because the rotation can leave tiny remainders where the exact
        // result is 0.
        EXPECT_NEAR(x, c.dx, 1e-9) << c.degree << " " << c.viewZoom;
        EXPECT_NEAR(y, c.dy, 1e-9) << c.degree << " " << c.viewZoom;
    }
}

// The property dialog exists for the whole test, so tests reach its controls directly and need no
// cast of the form handed to the modal script. Files come first, then Open, then NewDocument, and
// FillWith runs the command with its answer.
class PatternFill : public BrushWindowTest {
protected:
    void SetUp() override {
        BrushWindowTest::SetUp();
        SetSLocale(kLanguageEnglish);
        dialog = BindWindow(new TFormTextureProperty(Application));
    }
    void TearDown() override {
        delete dialog;
        BrushWindowTest::TearDown();
    }
    std::u16string Path(const std::string& name) const { return utf8_to_unicode(FilePath(name)); }
    std::u16string Png(const std::string& name, int w, int h, uint32_t argb) const {
        fs::create_directories(fs::path(FilePath(name)).parent_path());
        CImage32 image(w, h);
        image.Fill(TBpp32{argb});
        EXPECT_TRUE(SavePng32(Path(name), image, nullptr));
        return Path(name);
    }
    // The brush window on the stamp, listing the folder "--".
    void Open(int select = 0) {
        Make();
        DidudTool().SetBrushStamp();
        brush->ChangeMode();
        // The selection is set last, once the stamp mode has been switched on. A file listed as
        // second is chosen with 1, in the order of the names.
        brush->TextureView.SetActiveIndex(select);
    }
    static void Select(CDidudEngine& doc, int x, int y, int w, int h) {
        CFillInfo<TBpp8> fill;
        fill.color = TBpp8{255};
        // Adds the rectangle to the mask and clears nothing, so a test that wants a smaller
        // selection has to clear the mask first.
        doc.ActiveSelect()->mask.Fill(&fill, x, y, w, h);
    }
    static void Paint(CDidudLayer& layer, uint32_t argb) {
        // Writes straight into the layer's pixels, past the commands, so it leaves no undo step
        // and the history checks see only the fill itself.
        CFillInfo<TBpp32> fill;
        fill.color = TBpp32{argb};
        layer.image32.Fill(&fill, 0, 0, layer.image32.width, layer.image32.height);
    }
    // Edit > fill with pattern, the dialog answered by the script.
    void FillWith(driver::Session::ModalScript script) {
        driver::Session session;
        // The script runs while the command is still inside the modal dialog. Locals it captures
        // by reference are therefore alive, and their values can be checked as soon as FillWith
        // returns.
        session.ExpectModal(u"FormTextureProperty", std::move(script));
        RunCommand(u"ActionEditFillPat");
    }
    static driver::Session::ModalScript Press(const char16_t* button) {
        // The button is looked up by name when the dialog is open, so the same helper serves both
        // Ok and Cancel.
        return [button](TForm& f) { driver::Click(*dynamic_cast<TControl*>(f.FindComponent(button))); };
    }
    TFormTextureProperty* dialog = nullptr;
};

TEST_F(PatternFill, PastesIntoTheSelectionOnlyAsOneStep) {
    Png("pattern/--/red.png", 8, 8, 0xFFFF0000u);
    Open();
    TMDIChild& child = NewDocument(64, 64);
    CDidudEngine& doc = *child.Engine();
    Paint(*doc.ActiveLayer(), 0xFFFFFFFFu);
    // Covers the pixels 10 to 29 in both directions: (29, 29) below is the last one inside and (9,
    // 15) the first one to the left of it.
    Select(doc, 10, 10, 20, 20);
    bool enabled = false;
    std::u16string size;
    FillWith([&](TForm& f) {
        enabled = dialog->BitBtnOk->Enabled();
        size = dialog->StatusBar->SimpleText();
        driver::Click(*dialog->BitBtnOk);
        (void)f;
    });
    EXPECT_TRUE(enabled);
    EXPECT_EQ(size, u"8 * 8 pixel (32bpp)");
    const CImageTile32& image = doc.ActiveLayer()->image32;
    EXPECT_EQ(image.PixelGet(15, 15).c, 0xFFFF0000u);
    EXPECT_EQ(image.PixelGet(29, 29).c, 0xFFFF0000u);
    EXPECT_EQ(image.PixelGet(9, 15).c, 0xFFFFFFFFu);
    EXPECT_EQ(image.PixelGet(40, 40).c, 0xFFFFFFFFu);
    // Fatal, because the next line reads the label through this pointer.
    ASSERT_NE(child.Undo.NextUndo(), nullptr);
    EXPECT_EQ(child.Undo.NextUndo()->label, "Fill (Texture)");
    EXPECT_FALSE(child.View.filter->previewing) << "the preview ends with the dialog";
}

TEST_F(PatternFill, CancelLeavesTheLayerAndHistoryAndShowsThePreviewMeanwhile) {
    Png("pattern/--/red.png", 8, 8, 0xFFFF0000u);
    Open();
    TMDIChild& child = NewDocument(64, 64);
    // At zoom 1.0 a point in the view's copy matches a document pixel, so (5, 5) lies inside the
    // 32 pixel wide selection and (40, 5) outside.
    child.View.info->SetZoom(1.0);
    CDidudEngine& doc = *child.Engine();
    Paint(*doc.ActiveLayer(), 0xFF336699u);
    Select(doc, 0, 0, 32, 64);
    CImage32 before(64, 64);
    doc.ActiveLayer()->image32.Export(&before);
    uint32_t inside = 0, outside = 0;
    // The preview has to be read inside the script, since it is over when the dialog has closed.
    FillWith([&](TForm&) {
        inside = child.View.filter->work32.PixelGet(5, 5).c;
        outside = child.View.filter->work32.PixelGet(40, 5).c;
        driver::Click(*dialog->BitBtnCancel);
    });
    EXPECT_EQ(inside, 0xFFFF0000u) << "the preview fills the view's copy";
    EXPECT_EQ(outside, 0xFF336699u) << "only inside the selection";
    CImage32 after(64, 64);
    doc.ActiveLayer()->image32.Export(&after);
    int changed = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) changed += before.PixelGet(x, y) != after.PixelGet(x, y);
    EXPECT_EQ(changed, 0) << "bit for bit";
    EXPECT_EQ(child.Undo.NextUndo(), nullptr);
    EXPECT_FALSE(child.View.filter->previewing);
}

TEST_F(PatternFill, PasteIsEnabledOnlyForAnEditableRasterLayer) {
    Png("pattern/--/red.png", 8, 8, 0xFFFF0000u);
    Open();
    const struct {
        const char* what;
        std::function<void(CDidudEngine&)> arrange;
        bool paste;
    } cases[] = {
        {"32-bit", [](CDidudEngine&) {}, true},
        {"8-bit", [](CDidudEngine& d) { int i = 0; d.AddLayer8(&i, false); }, true},
        {"1-bit", [](CDidudEngine& d) { int i = 0; d.AddLayer1(&i, false); }, true},
        {"locked", [](CDidudEngine& d) { d.ActiveLayer()->locked = true; }, false},
        {"hidden", [](CDidudEngine& d) { d.ActiveLayer()->visible = false; }, false},
        {"vector", [](CDidudEngine& d) { int i = 0; d.AddLayerVector(&i, false); }, false},
        {"folder", [](CDidudEngine& d) { int i = 0; d.AddLayerFolder(&i, false); }, false},
    };
    // Without a document the list's second click still opens the dialog, with nothing to paste into.
    {
        // Starts with the opposite of what is expected, so a dialog that never opens fails the
        // check.
        bool enabled = true;
        TCursor cursor = crDefault;
        driver::Session session;
        session.ExpectModal(u"FormTextureProperty", [&](TForm&) {
            enabled = dialog->BitBtnOk->Enabled();
            cursor = dialog->PaintBox->Cursor();
            driver::Click(*dialog->BitBtnCancel);
        });
        brush->PropPopupTexture();
        EXPECT_FALSE(enabled) << "no document";
        EXPECT_EQ(cursor, crNo);
    }
    for (const auto& c : cases) {
        TMDIChild& child = NewDocument(32, 32);
        c.arrange(*child.Engine());
        // Set to the wrong answer first, for the same reason: the script has to run to make the
        // case pass.
        bool enabled = !c.paste;
        FillWith([&](TForm&) {
            enabled = dialog->BitBtnOk->Enabled();
            driver::Click(*dialog->BitBtnCancel);
        });
        EXPECT_EQ(enabled, c.paste) << c.what;
        child.Close();
        // Lets the messages left by closing run before the next case opens its own document.
        driver::ProcessMessages();
    }
}

TEST_F(PatternFill, ALargeAreaAsksFirstAndCancelFillsNothing) {
    Png("pattern/--/red.png", 8, 8, 0xFFFF0000u);
    Open();
    TMDIChild& child = NewDocument(2100, 2100);
    CDidudEngine& doc = *child.Engine();
    const struct {
        int w, h;
        bool asks;
    } cases[] = {{2048, 2048, true}, {2047, 2048, false}};
    for (const auto& c : cases) {
        // Without this the mask would still hold the 2048 wide selection of the first case, and
        // the smaller one would ask as well.
        doc.ActiveSelect()->mask.Clear();
        Select(doc, 0, 0, c.w, c.h);
        const size_t shown = dialogs.Shown().size();
        // No answer is scripted for the question, so Ok in the pattern dialog alone must not be
        // enough to fill a large area.
        FillWith(Press(u"BitBtnOk"));
        ASSERT_EQ(dialogs.Shown().size(), shown + (c.asks ? 1 : 0)) << c.w;
        if (c.asks) {
            EXPECT_EQ(dialogs.Shown().back().text,
                      BrushStr(9) + u"\n\n" + IntToStringN(c.w) + u" * " + IntToStringN(c.h) + u" pixel");
            EXPECT_EQ(child.Undo.NextUndo(), nullptr) << "the unanswered question fills nothing";
        } else {
            ASSERT_NE(child.Undo.NextUndo(), nullptr);
            EXPECT_EQ(doc.ActiveLayer()->image32.PixelGet(2000, 2000).c, 0xFFFF0000u);
        }
    }
}

TEST_F(PatternFill, APatternThatFailsToLoadPastesNothingStale) {
    Png("pattern/--/a_good.png", 8, 8, 0xFFFF0000u);
    fs::create_directories(FilePath("pattern/--"));
    // The file starts with the PNG signature and goes on with junk, so it is recognised as a PNG
    // and fails while it is being read.
    std::ofstream(FilePath("pattern/--/b_bad.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n broken";
    Open(0);
    TMDIChild& child = NewDocument(32, 32);
    // Opens and cancels once with the good pattern, so that the store holds something that could
    // be pasted by mistake later.
    FillWith(Press(u"BitBtnCancel"));
    ASSERT_TRUE(brush->PatternStore.Loaded());
    ASSERT_EQ(brush->Textures.size(), 2u);
    brush->TextureView.SetActiveIndex(1);
    bool enabled = true;
    FillWith([&](TForm&) {
        enabled = dialog->BitBtnOk->Enabled();
        driver::Click(*dialog->BitBtnOk);
        // A click on a disabled Ok leaves the dialog open, and the modal loop would not end
        // without Cancel. If Ok did close it, there is nothing left to cancel.
        if (dialog->IsModal()) driver::Click(*dialog->BitBtnCancel);
    });
    EXPECT_FALSE(enabled) << "Paste stays off: the previous pattern is not pasted in its place";
    EXPECT_FALSE(brush->PatternStore.Loaded());
    EXPECT_EQ(child.Undo.NextUndo(), nullptr);
    EXPECT_EQ(dialog->PreviewImage.PixelGet(0, 0).c, 0xFFFFFFFFu) << "an empty checkerboard";

    // The same after an added pattern emptied the store: the sample box does not keep the last pattern.
    brush->TextureView.SetActiveIndex(0);
    // Loads the good pattern again, so the sample box shows red before the store is emptied and a
    // stale picture would be noticed.
    ASSERT_TRUE(brush->UpdateCurrentTexture());
    EXPECT_EQ(dialog->PreviewImage.PixelGet(0, 0).c, 0xFFFF0000u);
    brush->PatternStore.Clear();
    brush->TextureView.SetActiveIndex(1);
    EXPECT_FALSE(brush->UpdateCurrentTexture());
    // A depth of 0 means that the dialog has no pattern.
    EXPECT_EQ(dialog->TextureBpp, 0);
    EXPECT_EQ(dialog->PreviewImage.PixelGet(0, 0).c, 0xFFFFFFFFu);
}

TEST_F(PatternFill, TheDialogsControlsSetItsValues) {
    Png("pattern/--/red.png", 8, 8, 0xFFFF0000u);
    Open();
    NewDocument(32, 32);
    int previews = 0;
    int drafts = 0;
    FillWith([&](TForm&) {
        // The handler already set is kept and called from the counting one, so the previews still
        // run as they would without the test.
        const auto counted = dialog->OnPreview;
        dialog->OnPreview = [&, counted](bool draft) {
            ++previews;
            drafts += draft ? 1 : 0;
            counted(draft);
        };
        // Position 0 gives the lower limit of 5 percent, and the drag to the middle at 90 gives
        // 100, the same mapping the rules test checks.
        driver::MouseDown(*dialog->PaintBoxZoom, mbLeft, TShiftState() << ssLeft, 0, 5);
        EXPECT_EQ(dialog->ZoomPercent, 5);
        driver::MouseMove(*dialog->PaintBoxZoom, TShiftState() << ssLeft, 90, 5);
        driver::MouseUp(*dialog->PaintBoxZoom, mbLeft, TShiftState(), 90, 5);
        EXPECT_EQ(dialog->ZoomPercent, 100);
        EXPECT_EQ(dialog->ComboBoxZoom->Text(), u"100");
        driver::Select(*dialog->ComboBoxZoom, 1);
        EXPECT_EQ(dialog->ZoomPercent, 50) << "a listed zoom";
        // The box is emptied first because typing adds to the text that is there.
        dialog->ComboBoxZoom->SetText(u"");
        driver::TypeText(*dialog->ComboBoxZoom, u"1000");
        // Typed values may go beyond the slider's 400 percent, and Zoom turns 1000 into the factor
        // 10.
        EXPECT_EQ(dialog->ZoomPercent, 1000);
        EXPECT_DOUBLE_EQ(dialog->Zoom(), 10.0);
        dialog->ComboBoxZoom->SetText(u"");
        driver::TypeText(*dialog->ComboBoxZoom, u"3");
        // The typed 3 stays in ZoomPercent, but the factor is held at the lower limit of 5
        // percent. This is why the later checks expect 3 and not 5.
        EXPECT_DOUBLE_EQ(dialog->Zoom(), 0.05);
        dialog->ComboBoxZoom->SetText(u"");
        driver::TypeText(*dialog->ComboBoxZoom, u"x");
        EXPECT_EQ(dialog->ZoomPercent, 3) << "no number keeps the value";

        dialog->EditDeg->SetText(u"");
        driver::TypeText(*dialog->EditDeg, u"45");
        EXPECT_EQ(dialog->Degree, 45);
        driver::MouseDown(*dialog->PaintBoxDeg, mbLeft, TShiftState() << ssLeft, 0, 5);
        driver::MouseUp(*dialog->PaintBoxDeg, mbLeft, TShiftState(), 0, 5);
        // The left end of the angle slider is -180, and the up-down control beside it has to
        // follow.
        EXPECT_EQ(dialog->Degree, -180);
        EXPECT_EQ(dialog->UpDownDeg->Position(), -180);

        driver::MouseDown(*dialog->PaintBoxFillAlpha, mbLeft, TShiftState() << ssLeft, 50, 5);
        driver::MouseUp(*dialog->PaintBoxFillAlpha, mbLeft, TShiftState(), 50, 5);
        // Position 50 is a density of 50 percent: 127.5 of 255, rounded to 128.
        EXPECT_EQ(dialog->Alpha(), 128);
        EXPECT_EQ(dialog->UpDownFillAlpha->Position(), 50);
        dialog->EditFillAlpha->SetText(u"");
        driver::TypeText(*dialog->EditFillAlpha, u"100");
        EXPECT_EQ(dialog->Alpha(), 255);

        driver::MouseDown(*dialog->PaintBox, mbLeft, TShiftState() << ssLeft, 100, 100);
        driver::MouseMove(*dialog->PaintBox, TShiftState() << ssLeft, 110, 100);
        driver::MouseUp(*dialog->PaintBox, mbLeft, TShiftState(), 110, 100);
        EXPECT_NE(dialog->PatternX, 0.0);
        // The label shows the offset without its fraction, while PatternX keeps it.
        EXPECT_EQ(dialog->LabelX->Caption(), u"X : " + IntToStringN(static_cast<int>(dialog->PatternX)));

        driver::Click(*dialog->ButtonResetRad);
        EXPECT_EQ(dialog->Degree, 0);
        // The 3 typed earlier is still there, so the reset of the angle has touched nothing but
        // the angle.
        EXPECT_EQ(dialog->ZoomPercent, 3) << "the angle reset keeps the zoom";
        driver::Click(*dialog->ButtonReset);
        EXPECT_EQ(dialog->ZoomPercent, 100);
        EXPECT_EQ(dialog->PatternX, 0.0);
        EXPECT_EQ(dialog->PatternY, 0.0);
        EXPECT_EQ(dialog->Alpha(), 255);
        EXPECT_EQ(dialog->Hue(), 0.0);
        driver::Click(*dialog->BitBtnCancel);
    });
    EXPECT_GT(previews, 0);
    EXPECT_GT(drafts, 0) << "drags preview in draft";
    // Draft previews are counted in both numbers, so being fewer means that at least one full
    // preview came as well.
    EXPECT_LT(drafts, previews) << "releases preview in full";
}

TEST_F(PatternFill, EveryNewLoadResetsDensityHueAndZoomButKeepsPositionAndAngle) {
    Png("pattern/--/a.png", 8, 8, 0xFFFF0000u);
    CImage8 grey(300, 300);
    grey.Fill(TBpp8{255});
    fs::create_directories(FilePath("pattern/--"));
    ASSERT_TRUE(SaveBitmap8(grey, Path("pattern/--/b.bmp"), 600, nullptr));
    Open(0);
    ASSERT_TRUE(brush->UpdateCurrentTexture());
    // These values differ from the defaults, so it can be seen which of them a load puts back and
    // which it leaves alone.
    dialog->ZoomPercent = 250;
    dialog->Degree = 30;
    dialog->PatternX = 12;
    dialog->FillAlphaTrackBar.SetPos(0, 40);
    // The pattern has not changed, so the call succeeds without loading and the values just set
    // must survive.
    ASSERT_TRUE(brush->UpdateCurrentTexture()) << "the held pattern";
    EXPECT_EQ(dialog->ZoomPercent, 250) << "a held pattern is not loaded again";
    brush->TextureView.SetActiveIndex(1);
    ASSERT_TRUE(brush->UpdateCurrentTexture());
    EXPECT_EQ(brush->PatternStore.TextureBpp, 8);
    EXPECT_EQ(dialog->ZoomPercent, 100);
    // The slider was at 40, so full density shows that the load has reset it.
    EXPECT_EQ(dialog->Alpha(), 255);
    EXPECT_EQ(dialog->Degree, 30);
    EXPECT_EQ(dialog->PatternX, 12);
    EXPECT_EQ(dialog->TextureBpp, 8);
    // In an 8-bit pattern 255 is full ink, which is shown as opaque black.
    EXPECT_EQ(dialog->PreviewImage.PixelGet(3, 3).c, 0xFF000000u) << "full density previews black";
    // The levels of the store: the 8-bit tiled copy halves per level, rounding down.
    ASSERT_NE(brush->PatternStore.Tile8(1), nullptr);
    // A 300 x 300 pattern is large enough to be copied once, so level 1 is half of 300.
    EXPECT_EQ(brush->PatternStore.Tile8(1)->width, 150);
    EXPECT_EQ(brush->PatternStore.Tile8(3)->width, 36);
    // The store holds the pattern in its own depth: an 8-bit pattern has no 32-bit tiles.
    EXPECT_EQ(brush->PatternStore.Tile32(0), nullptr);
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

TEST_F(PatternFill, TheEditMenusItemFollowsTheSelectionTheLockAndTheLayerKind) {
    Png("pattern/--/red.png", 8, 8, 0xFFFF0000u);
    Open();
    const struct {
        const char* what;
        int pattern;
        std::function<void(CDidudEngine&)> arrange;
        bool enabled;
    } cases[] = {
        {"a pattern on a 32-bit layer", 0, [](CDidudEngine&) {}, true},
        {"an 8-bit layer", 0, [](CDidudEngine& d) { int i = 0; d.AddLayer8(&i, false); }, true},
        {"no pattern chosen", -1, [](CDidudEngine&) {}, false},
        {"a locked layer", 0, [](CDidudEngine& d) { d.ActiveLayer()->locked = true; }, false},
        {"a vector layer", 0, [](CDidudEngine& d) { int i = 0; d.AddLayerVector(&i, false); }, false},
    };
    for (const auto& c : cases) {
        TMDIChild& child = NewDocument(32, 32);
        c.arrange(*child.Engine());
        brush->TextureView.SetActiveIndex(c.pattern);
        // An index of -1 has to arrive as "no pattern", which is what switches the item off in the
        // third case.
        EXPECT_EQ(brush->SelectedPattern(), c.pattern) << c.what;
        // The rule is asked directly with facts gathered from the main window, so no menu has to
        // be opened.
        EXPECT_EQ(CommandEnabled(u"ActionEditFillPat", GatherCommandFacts(*form, false)), c.enabled) << c.what;
        child.Close();
        driver::ProcessMessages();
    }
    // Shift+Ins reaches the command: the dialog opens on the chosen pattern.
    brush->TextureView.SetActiveIndex(0);
    NewDocument(32, 32);
    driver::Session session;
    bool opened = false;
    session.ExpectModal(u"FormTextureProperty", [&](TForm&) {
        opened = true;
        driver::Click(*dialog->BitBtnCancel);
    });
    // The key goes to the main window and not to the document. The dialog's answer is queued
    // before it, because the key press returns after the dialog has closed.
    driver::PressKey(*form, vk::Insert, TShiftState() << ssShift);
    EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

// Left half red, right half blue.
std::u16string HalvesPng(const std::string& path, int w, int h) {
    fs::create_directories(fs::path(path).parent_path());
    CImage32 image(w, h);
    image.Fill(TBpp32{0xFFFF0000u});
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) image.PixelSetNC(x, y, TBpp32{0xFF0000FFu});
    EXPECT_TRUE(SavePng32(utf8_to_unicode(path), image, nullptr));
    return utf8_to_unicode(path);
}

TEST_F(PatternFill, ALargePatternPreviewsAtAQuarterASmallOneRepeats) {
    // 1200 x 1160 is four times the 300 x 290 sample box: its quarter fills the box, red then blue.
    HalvesPng(FilePath("pattern/--/a_large.png"), 1200, 1160);
    HalvesPng(FilePath("pattern/--/b_small.png"), 20, 10);
    Open(0);
    ASSERT_TRUE(brush->UpdateCurrentTexture());
    EXPECT_EQ(dialog->PreviewImage.PixelGet(100, 100).c, 0xFFFF0000u);
    // At a quarter, column 200 of the box is column 800 of the pattern, in the blue half that
    // starts at 600. At full size it would still be red, so this check proves the reduction.
    EXPECT_EQ(dialog->PreviewImage.PixelGet(200, 100).c, 0xFF0000FFu) << "a quarter of its size";
    brush->TextureView.SetActiveIndex(1);
    ASSERT_TRUE(brush->UpdateCurrentTexture());
    // Column 25 is column 5 of the second copy, which is red, and column 35 is column 15, which is
    // blue.
    EXPECT_EQ(dialog->PreviewImage.PixelGet(25, 5).c, 0xFFFF0000u) << "repeated at full size";
    EXPECT_EQ(dialog->PreviewImage.PixelGet(35, 5).c, 0xFF0000FFu);
}

TEST_F(PatternFill, EachPatternDepthFillsEachLayerKind) {
    fs::create_directories(FilePath("pattern/--"));
    // The file names start with a, b and c so that the list order gives the pattern numbers 0, 1
    // and 2 used in the table.
    CImage1 bits(8, 8);
    bits.Fill(TBpp1{1});
    ASSERT_TRUE(SaveBitmap1(bits, Path("pattern/--/a_bits.bmp"), 600, nullptr));
    CImage8 ink(8, 8);
    ink.Fill(TBpp8{255});
    ASSERT_TRUE(SaveBitmap8(ink, Path("pattern/--/b_ink.bmp"), 600, nullptr));
    Png("pattern/--/c_black.png", 8, 8, 0xFF000000u);
    Open();
    const struct {
        int pattern, depth;
        int32_t layer;
    } cases[] = {{0, 1, kLayer1}, {0, 1, kLayer8}, {1, 8, kLayer8}, {1, 8, kLayer32}, {2, 32, kLayer1},
                 {2, 32, kLayer8}, {0, 1, kLayer32}};
    for (const auto& c : cases) {
        // The pattern is chosen before the new document opens, and the dialog loads it, so the
        // depth can be read from the store after the fill.
        brush->TextureView.SetActiveIndex(c.pattern);
        TMDIChild& child = NewDocument(40, 40, c.layer);
        CDidudEngine& doc = *child.Engine();
        Select(doc, 4, 4, 10, 10);
        bool hue = true;
        FillWith([&](TForm&) {
            hue = dialog->LabelHue->Enabled();
            driver::Click(*dialog->BitBtnOk);
        });
        EXPECT_EQ(brush->PatternStore.TextureBpp, c.depth);
        EXPECT_EQ(hue, c.depth == 32) << "the hue applies to colour patterns only";
        const CDidudLayer& layer = *doc.ActiveLayer();
        // Full black ink inside the selection, nothing outside.
        const auto ink8 = [&](int x, int y) {
            if (layer.type == kLayer1) return layer.image1.PixelGet(x, y).c ? 255 : 0;
            if (layer.type == kLayer8) return static_cast<int>(layer.image8.PixelGet(x, y).c);
            const TBpp32 p = layer.image32.PixelGet(x, y);
            return p.A() == 255 && p.R() == 0 ? 255 : 0;
        };
        EXPECT_EQ(ink8(8, 8), 255) << "pattern " << c.pattern << " on layer kind " << c.layer;
        EXPECT_EQ(ink8(20, 20), 0) << "pattern " << c.pattern << " on layer kind " << c.layer;
        child.Close();
        driver::ProcessMessages();
    }
}

// The live preview redraws only what a step can change: what it fills and what the step before filled.
// After every step the window shows what a full redraw shows.
TEST_F(PatternFill, APreviewStepThroughASelectionRedrawsItsPartAndShowsTheFullPicture) {
    {
        // Red and half-transparent green stripes, so an offset shows.
        fs::create_directories(fs::path(FilePath("pattern/--/stripes.png")).parent_path());
        CImage32 image(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) image.PixelSet(x, y, TBpp32{x < 3 ? 0xFFFF0000u : 0x8000FF00u});
        ASSERT_TRUE(SavePng32(Path("pattern/--/stripes.png"), image, nullptr));
    }
    Open();
    // The whole page in the window, at a reduced level, the selection in its far corner.
    TMDIChild& child = NewDocument(1200, 800);
    child.View.info->SetZoom(0.35);
    child.FormResize();
    CDidudEngine& doc = *child.Engine();
    Paint(*doc.ActiveLayer(), 0xFF336699u);
    Select(doc, 900, 600, 60, 40);
    ASSERT_TRUE(brush->UpdateCurrentTexture());
    dialog->CheckBoxSelect->SetChecked(true);
    CImage32& window = *child.View.images.window;
    // The whole page has to be visible, otherwise the mark or the selection could lie outside the
    // window and the comparison would prove nothing.
    ASSERT_EQ(child.View.ShownClient(), NRECT(0, 0, 1200, 800));
    // A first full preview, so that the draft step after it has an earlier step to compare its
    // area with.
    brush->UpdateChildTexture(false);

    // A mark on the page far from the selection survives a step through it: that part was not composed
    // again.
    double mx = 0, my = 0;
    child.View.ImageToClient(60, 60, &mx, &my);
    const TBpp32 mark{0xFFFF00FFu};
    // The mark goes into the window's picture and not into the document, so composing that part
    // again would wipe it out.
    window.PixelSet(static_cast<int>(mx), static_cast<int>(my), mark);
    dialog->PatternX = 3;
    brush->UpdateChildTexture(true);
    EXPECT_EQ(window.PixelGet(static_cast<int>(mx), static_cast<int>(my)).c, mark.c);
    // Marks everything as dirty and redraws, which removes the mark before the comparisons begin.
    child.View.AddDirty();
    child.View.UpdateView(child.Handle());

    // Steps that fill the whole view, then the selection again, then the selection at another offset.
    const struct {
        bool selection;
        double x;
    } steps[] = {{true, 5}, {false, 5}, {true, 6}, {true, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "selection " << step.selection << ", x " << step.x);
        dialog->CheckBoxSelect->SetChecked(step.selection);
        dialog->PatternX = step.x;
        brush->UpdateChildTexture(true);
        CImage32 shown;
        // A copy, because the full redraw below writes into the same window picture.
        ASSERT_TRUE(shown.Copy(window));
        child.View.AddDirty();
        child.View.UpdateView(child.Handle());
        int differ = 0;
        for (int y = 0; y < window.height; ++y)
            for (int x = 0; x < window.width; ++x) differ += shown.PixelGet(x, y).c != window.PixelGet(x, y).c;
        EXPECT_EQ(differ, 0);
    }
    // No dialog has run here to end the preview, so the test clears the filter's work itself.
    child.View.filter->WorkClear();
}

}  // namespace
}  // namespace vuvo::main_test
