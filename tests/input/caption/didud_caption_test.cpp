/*
 * Checks the hint text chosen for a tool and the readouts that replace it for a while. A table
 * drives the hints: each case adjusts a fresh tool, control and state, and the resulting text is
 * compared in full. The readout test keeps one caption object through several calls, because it
 * also checks that the default hint comes back after a readout. Both tests run under a fixture
 * that fixes the language, since they compare literal English text.
 */
#include "input/caption/didud_caption.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"

namespace vuvo {
namespace {

// The texts in English; the language is process-wide, so it is put back.
struct EnglishCaption : ::testing::Test {
    // The old language is stored in the initializer list, before the body changes it. The
    // destructor also runs after a failed assertion, so tests that follow in the same process see
    // their own language.
    EnglishCaption() : saved(SLocale()) { SetSLocale(kLanguageEnglish); }
    ~EnglishCaption() override { SetSLocale(saved); }
    int saved;
};

struct HintCase {
    const char* name;
    // Changes only what the case is about; everything else keeps its default, so the defaults of
    // the three types are part of what each case tests.
    std::function<void(CDidudTool&, CDidudControl&, THintState&)> setUp;
    std::u16string expected;
};

TEST_F(EnglishCaption, DefaultHintsOfTheTools) {
    const HintCase cases[] = {
        {"selection rectangle", [](CDidudTool& t, CDidudControl&, THintState&) { t.SetSelectRect(); },
         u"Add with holding down Shift, Delete with holding down Ctrl"},
        {"division on a vector layer", [](CDidudTool& t, CDidudControl&, THintState& s) {
             t.SetDiv();
             s.vectorLayer = true;
         }, S_EN(78)},
        {"division on a plain raster layer", [](CDidudTool& t, CDidudControl&, THintState&) { t.SetDiv(); },
         S_EN(61)},
        {"path deleting", [](CDidudTool& t, CDidudControl&, THintState&) {
             // The path mode is set after the tool is chosen, and the delete hint then takes the
             // place of the general path hint.
             t.SetPath();
             t.pathMode = pmDelete;
         }, S_EN(74)},
        {"path on a turned view", [](CDidudTool& t, CDidudControl&, THintState& s) {
             t.SetPath();
             // Ctrl and Alt are held here too, yet a single text is expected for the turned view.
             s.viewTurned = true;
             s.keys.ctrl = s.keys.alt = true;
         }, S_EN(77)},
        {"zoom in, sideways drags", [](CDidudTool& t, CDidudControl&, THintState& s) {
             // Direction 1 selects the Left/Right wording. The zoom-out case leaves the direction
             // at its default and gets Upper/Lower.
             t.SetViewZoomIn();
             s.dragZoomDir = 1;
         }, u"Click to ZoomIn, Left/Right drag to ZoomIn/Out"},
        {"zoom out, vertical drags", [](CDidudTool& t, CDidudControl&, THintState&) { t.SetViewZoomOut(); },
         u"Click to ZoomOut, Upper/Lower drag to ZoomIn/Out"},
        {"brush on a locked layer", [](CDidudTool& t, CDidudControl&, THintState& s) {
             t.SetBrushNormal();
             s.layerLocked = true;
         }, S_EN(59)},
        {"selection on a locked layer", [](CDidudTool& t, CDidudControl&, THintState& s) {
             // The lock does not change the hint of a selection tool, whereas the brush case above
             // gets a text for the locked layer.
             t.SetSelectWand();
             s.layerLocked = true;
         }, S_EN(53)},
        {"base-point brush", [](CDidudTool& t, CDidudControl& c, THintState&) {
             // Hints can be made of two texts, joined here by two spaces. The order matters
             // because the whole string is compared.
             t.SetBrushNormal();
             c.BrushNormal()->useBase = true;
         }, S_EN(68) + u"  " + S_EN(57)},
        {"edge pen that cannot keep its edge", [](CDidudTool& t, CDidudControl& c, THintState&) {
             // The edge setting alone is not the condition under test: the case also lowers the
             // opacity to 0.5.
             t.SetBrushNormal();
             c.BrushNormal()->SetEdge();
             c.BrushNormal()->alpha = 0.5;
         }, S_EN(67)},
        {"brush-size drag held", [](CDidudTool& t, CDidudControl&, THintState& s) {
             t.SetBrushNormal();
             s.keyMode = KeyBrushSize;
         }, S_EN(55)},
        {"clone stamp", [](CDidudTool& t, CDidudControl&, THintState&) { t.SetBrushStamp(); }, S_EN(58)},
        {"bucket without protection", [](CDidudTool& t, CDidudControl& c, THintState&) {
             // With protection off the bucket has nothing to say, and an empty hint is the right
             // result.
             t.SetFillBucket();
             c.bucketProtect = false;
         }, u""},
        {"move picking the layer", [](CDidudTool& t, CDidudControl& c, THintState&) {
             t.SetMove();
             c.moveActive = true;
         }, S_EN(52) + u"  " + S_EN(56)},
        {"view rotation while turned", [](CDidudTool& t, CDidudControl&, THintState& s) {
             // These two texts are joined directly, without the two spaces used in the other
             // combined hints.
             t.SetViewRot();
             s.viewTurned = true;
         }, S_EN(54) + S_EN(64)},
        {"text on a raster layer", [](CDidudTool& t, CDidudControl&, THintState&) { t.SetText(); }, S_EN(60)},
        {"curve ruler being placed", [](CDidudTool& t, CDidudControl&, THintState& s) {
             // While a ruler is being placed its own hints replace those of the brush that is
             // selected.
             t.SetBrushNormal();
             s.rulerSetup = true;
             s.ruler = kAlignBrushCurve;
         }, S_EN(63) + u"  " + S_EN(65)},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        // New objects for each case keep one case's settings from leaking into the next.
        CDidudTool tool;
        CDidudControl control;
        THintState state;
        c.setUp(tool, control, state);
        EXPECT_EQ(DefaultHint(tool, control, state), c.expected);
    }
}

TEST_F(EnglishCaption, ReadoutsAndTheDefaultAfterThem) {
    CDidudTool tool;
    tool.SetViewRuler();
    CDidudControl control;
    CDidudCaption caption;
    caption.SetCaptionDefault(tool, control, {});
    const std::u16string hint = caption.hint;
    // An empty hint would make the later comparison with the restored one prove little, so the
    // test stops here.
    ASSERT_FALSE(hint.empty());

    // 12.345 is shown with one decimal as 12.3. The angle -0.01 rounds to zero and has to appear
    // as 0.0, without a minus sign.
    caption.SetLine(12.345, -0.01);
    EXPECT_EQ(caption.caption, u"12.3");
    EXPECT_EQ(caption.info, u"Distance : 12.3  Angle : 0.0deg");
    // The hint is overwritten on purpose, so the next call has to set it again and not merely
    // leave it alone. It must also clear the info text left by the line readout.
    caption.hint = u"something else";
    caption.SetCaptionDefault(tool, control, {});
    EXPECT_EQ(caption.hint, hint);
    EXPECT_TRUE(caption.info.empty());

    // Coordinates are cut toward zero: 12.9 gives 12, where rounding would give 13, and -0.5 gives
    // 0, where flooring would give -1.
    caption.SetPointer(12.9, -0.5);
    EXPECT_EQ(caption.caption, u"12,0");
    caption.SetBox(50, 30);
    EXPECT_EQ(caption.info, u"Range : 50 x 30");
    // The low three bytes 10, 20 and 30 in hex read as 16, 32 and 48; the top byte FF is not
    // shown. With a depth of 8 the layer part reports the density 200 and not a colour.
    caption.SetSpoit({TBpp32{0xFF102030u}, 8, TBpp32{0}, 200});
    EXPECT_EQ(caption.caption, u"16,32,48");
    EXPECT_EQ(caption.info, u"Merged RGB Color : 16, 32, 48  8bpp Layer Density : 200");
}

}  // namespace
}  // namespace vuvo
