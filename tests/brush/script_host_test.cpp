// The script host: declarations, loading, the sandbox, the limits and the per-engine state.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cmath>

#include "brush/script/brush_preview.h"
#include "platform/random.h"
#include "tests/brush/script_fixture.h"

namespace vuvo::test {
namespace {

CBrushInfo ScriptBrush(const char* file) {
    CBrushInfo b;
    b.SetType(btProgram);
    b.scriptFile = DecodeUtf8(file, false);
    return b;
}

TEST(ScriptHost, ParameterDeclarationsAreClampedAndCountedWithGaps) {
    ScriptFolder folder;
    // The declarations cover the odd cases. param1 gives its limits the wrong way round and too
    // wide, so 120 and -5 become 0 and 100. param4 has a table for a name and param5 raises an
    // error, and neither counts as declared.
    folder.Write("p.bs",
                 "function param1() return 'Swapped', 120, -5, 50 end\n"
                 "function param3() return 'Third', 10, 20, 15 end\n"
                 "function param4() return {}, 1, 2, 1 end\n"
                 "function param5() error('no') end\n");
    CBrushInfo b = ScriptBrush("p.bs");
    // This stale value lies outside the range of param3. Loading with defaults must replace it by
    // the declared 15, not clamp it to 20.
    b.prop.value[2] = 99;
    EXPECT_EQ(CBrushScript::SetParam(&b, true), "");
    // The count is the number of declared parameters and not the highest index: param1 and param3
    // make 2. The gap at param2 does not shift param3, which stays at index 2.
    EXPECT_EQ(b.prop.count, 2);
    EXPECT_EQ(b.prop.name[0], u"Swapped");
    EXPECT_EQ(b.prop.min[0], 0);
    EXPECT_EQ(b.prop.max[0], 100);
    EXPECT_EQ(b.prop.value[0], 50);
    EXPECT_EQ(b.prop.name[2], u"Third");
    EXPECT_EQ(b.prop.value[2], 15);
    // Without defaults a stored value is only clamped into the declared range.
    b.prop.value[2] = 99;
    CBrushScript::SetParam(&b, false);
    EXPECT_EQ(b.prop.value[2], 20);
}

TEST(ScriptHost, DefaultSizeLimitsAndUseBase) {
    ScriptFolder folder;
    // The size is held to 1..2000 and the ratio to 0..1, so 0.5 becomes 1 and 5000 becomes 2000.
    // NaN, from 0/0, ends at the lower limit of each. A default_size that is absent or raises an
    // error gives size 10 and ratio 0, and a nil from use_base counts as false.
    struct Case {
        const char* text;
        double size, ratio;
        bool useBase;
    } cases[] = {
        {"function default_size() return 0.5, 1.5 end", 1.0, 1.0, false},
        {"function default_size() return 5000, -1 end", 2000.0, 0.0, false},
        {"function default_size() return 0/0, 0/0 end", 1.0, 0.0, false},
        {"function use_base() return true end", 10.0, 0.0, true},
        {"function default_size() error('x') end function use_base() return nil end", 10.0, 0.0, false},
    };
    for (const Case& c : cases) {
        folder.Write("d.bs", c.text);
        CBrushInfo b = ScriptBrush("d.bs");
        // A size that no case expects, so a result of 10 must have been set by SetParam and cannot
        // be left over from the brush.
        b.size = 77;
        CBrushScript::SetParam(&b, true);
        EXPECT_EQ(b.size, c.size) << c.text;
        EXPECT_EQ(b.minR, c.ratio) << c.text;
        EXPECT_EQ(b.useBase, c.useBase) << c.text;
    }
}

TEST(ScriptHost, ModeIsResetAtEveryLoad) {
    CDidudBrush engine;
    CBrushScriptHost& host = engine.ScriptHost();
    // The engine's mode outlives the load that set it, so the next script could inherit it. The
    // second load asks for mode 2, which is not accepted, and the mode then reads 0 and not the
    // earlier 1.
    ASSERT_TRUE(host.InitLuaText("bs_setmode(1)", nullptr));
    EXPECT_EQ(engine.BrushScriptMode(), 1);
    ASSERT_TRUE(host.InitLuaText("bs_setmode(2)", nullptr));
    EXPECT_EQ(engine.BrushScriptMode(), 0);
}

TEST(ScriptHost, SandboxRefusesWhatAScriptMustNotReach) {
    CDidudBrush engine;
    CBrushScriptHost& host = engine.ScriptHost();
    // What is gone or cut down, each checked in a fresh state.
    for (const char* text :
         {"assert(io == nil and os == nil and debug == nil and package == nil)",
          "assert(load == nil and loadstring == nil and loadfile == nil and dofile == nil and require == nil)",
          "assert(module == nil and getfenv == nil and setfenv == nil and string.dump == nil)",
          "assert(not pcall(collectgarbage, 'collect')) assert(type(collectgarbage('count')) == 'number')",
          "assert(type(math.sin) == 'function' and type(table.insert) == 'function' and ('a'):rep(2) == 'aa')",
          "assert(('abc'):find('b') == 2 and ('a1'):match('%d') == '1' and ('aa'):gsub('a', 'b') == 'bb')",
          "assert(not pcall(string.find, 'a', ('a?'):rep(100000)))"}) {
        // The texts wrap each call that must be refused in pcall and assert that it returned
        // false. A successful load therefore also shows that the refusal is an ordinary error a
        // script can catch, even for the pattern of 200000 characters.
        EXPECT_TRUE(host.InitLuaText(text, nullptr)) << text << ": " << host.Error();
    }
    // Reaching for them fails cleanly with Lua's message.
    for (const char* text : {"os.execute('true')", "io.open('/etc/passwd')", "load('return 1')()",
                             "dofile('/etc/passwd')", "require('io')"}) {
        EXPECT_FALSE(host.InitLuaText(text, nullptr)) << text;
        // Using a missing global gives Lua's message about a nil value. Checking for it tells a
        // function that is gone from one that is present, ran and failed for another reason.
        EXPECT_NE(host.Error().find("nil value"), std::string::npos) << host.Error();
    }
}

TEST(ScriptHost, MathRandomUsesTheProgramsGenerator) {
    CDidudBrush engine;
    CBrushScriptHost& host = engine.ScriptHost();
    CRandom expected(5);
    // This repeats the host's calculation: the generator's number becomes a fraction from 0 up to
    // but not including 1, which is scaled to 1..1000. A fraction of 0.25 would give floor(250) +
    // 1 = 251.
    const int want = static_cast<int>(std::floor(expected.Next() % kRandMax / double(kRandMax) * 1000)) + 1;
    for (int run = 0; run < 2; ++run) {
        // The load draws from the program's generator and moves it on, so each run seeds it again
        // to get the same number.
        vuvo::srand(5);
        ASSERT_TRUE(host.InitLuaText("v = math.random(1, 1000)", nullptr)) << host.Error();
        lua_getglobal(host.State(), "v");
        EXPECT_EQ(lua_tointeger(host.State(), -1), want);
        // lua_getglobal pushed the value, and the pop leaves the stack as it was found.
        lua_pop(host.State(), 1);
    }
    // randomseed reseeds the same generator.
    ASSERT_TRUE(host.InitLuaText("math.randomseed(5)", nullptr));
    CRandom again(5);
    // The seed was set from Lua and the number is read from C++. They agree only if both sides use
    // one generator.
    EXPECT_EQ(vuvo::rand(), again.Next());
}

TEST(ScriptHost, BytecodeIsRefused) {
    CDidudBrush engine;
    CBrushScriptHost& host = engine.ScriptHost();
    // The length is passed because the text holds a zero byte. Built from the bare literal, the
    // string would end there, after five characters.
    EXPECT_FALSE(host.InitLuaText(std::string("\x1bLuaQ\0\1\4\x08", 9), nullptr));
    EXPECT_NE(host.Error().find("precompiled"), std::string::npos);
    // A byte-order mark in front of text is fine.
    EXPECT_TRUE(host.InitLuaText("\xEF\xBB\xBFx = 1", nullptr)) << host.Error();
}

TEST(ScriptHost, RunawayAllocationIsStopped) {
    CDidudBrush engine;
    CBrushScriptHost& host = engine.ScriptHost();
    // Two ways to run out: many strings that are each small but all kept, and one single request
    // for a billion bytes.
    for (const char* text : {"local t = {} for i = 1, 1e9 do t[i] = ('x'):rep(1000) .. i end",
                             "local s = ('x'):rep(1e9)"}) {
        EXPECT_FALSE(host.InitLuaText(text, nullptr)) << text;
        // Out of memory, or first out of budget: growth is charged too.
        EXPECT_TRUE(host.Error().find("memory") != std::string::npos || host.Error() == CBrushScriptHost::StopText())
            << host.Error();
    }
}

class ShortBudget : public ::testing::Test {
protected:
    // DefaultLimits answers a reference to shared settings, so the change reaches every engine in
    // the process until it is undone. The small budget makes an endless loop end quickly.
    void SetUp() override {
        saved_ = CBrushScriptHost::DefaultLimits();
        CBrushScriptHost::DefaultLimits().instructions = 2'000'000;
    }
    // The framework calls TearDown even after a fatal failure in the test body, so later tests get
    // the saved limits back.
    void TearDown() override { CBrushScriptHost::DefaultLimits() = saved_; }
    TScriptLimits saved_;
};

TEST_F(ShortBudget, EndlessLoopIsStoppedInEveryEntryPoint) {
    ScriptFolder folder;
    const std::string stop = "stopped";
    {  // top level
        CDidudBrush engine;
        EXPECT_FALSE(engine.ScriptHost().InitLuaText("while true do end", nullptr));
        EXPECT_NE(engine.ScriptHost().Error().find(stop), std::string::npos);
        // pcall does not swallow the stop
        EXPECT_FALSE(engine.ScriptHost().InitLuaText("while true do pcall(function() while true do end end) end",
                                                     nullptr));
        EXPECT_NE(engine.ScriptHost().Error().find(stop), std::string::npos);
    }
    {  // main: the stroke ends after the first stop
        folder.Write("loop.bs", "calls = 0 function main(x, y, p) calls = calls + 1 while true do end end");
        BrushDoc doc;
        ScriptStroke(doc, "loop.bs", 10, Line({10, 10}, {100, 10}, 8));
        EXPECT_TRUE(doc.engine.ScriptHost().Stopped());
        EXPECT_NE(doc.engine.ScriptHost().Error().find(stop), std::string::npos);
    }
    {  // last
        folder.Write("last.bs", "function main() end function last() while true do end end");
        BrushDoc doc;
        ScriptStroke(doc, "last.bs", 10, Line({10, 10}, {100, 10}, 5));
        // main is empty, so the stroke itself stays within its budget. The endless loop is reached
        // only through this direct call, and the stop can come from nowhere else.
        doc.engine.ScriptHost().LastProgram(&doc.stroke, doc.info, 100, 10, 0);
        EXPECT_TRUE(doc.engine.ScriptHost().Stopped());
    }
}

TEST(ScriptHost, ScriptNameMustBeABareFileName) {
    ScriptFolder folder;
    for (const char16_t* name : {u"../x.bs", u"/etc/passwd", u"a\\b.bs", u"..", u"sub/x.bs"}) {
        std::string why;
        // Each name would lead out of the script folder or into a subfolder. The refusal is an
        // empty path together with a reason.
        EXPECT_TRUE(CBrushScript::ResolvePath(name, &why).empty());
        EXPECT_FALSE(why.empty());
        CDidudBrush engine;
        CBrushInfo b;
        b.SetType(btProgram);
        b.scriptFile = name;
        CBrushStroke stroke;
        stroke.SetInfo(&b);
        // The same name is tried again as a stroke would use it, since a check made only in
        // ResolvePath's direct callers would not cover this way in.
        EXPECT_FALSE(engine.ScriptHost().CheckProgram(&stroke));
        EXPECT_FALSE(engine.ScriptHost().Error().empty());
    }
}

TEST(ScriptHost, FailedLoadReportsOnceAStroke) {
    ScriptFolder folder;
    folder.Write("bad.bs", "error('broken')");
    BrushDoc doc;
    ScriptStroke(doc, "bad.bs", 10, Line({10, 10}, {150, 100}, 12));
    // The script fails while loading. A single load for the whole stroke shows that the failure is
    // remembered and not retried at each stamp.
    EXPECT_EQ(doc.engine.ScriptHost().LoadCount(), 1);
    EXPECT_NE(doc.engine.ScriptHost().Error().find("broken"), std::string::npos);
    EXPECT_EQ(CountOpaque(doc.layer32), 0);
    // The next stroke tries again, once.
    ScriptStroke(doc, "bad.bs", 10, Line({10, 10}, {150, 100}, 12));
    // The count runs on over the engine's life, so 2 means one more attempt for the second stroke.
    EXPECT_EQ(doc.engine.ScriptHost().LoadCount(), 2);
}

TEST(ScriptHost, ChecksOnOtherEnginesDoNotStopALiveStroke) {
    ScriptFolder folder;
    folder.Write("dots.bs", "function main(x, y, p) bs_ellipse(x, y, 6, 6, 0, 0, 0, 0, 255) end");
    BrushDoc doc;
    doc.brush.SetType(btProgram);
    doc.brush.scriptFile = u"dots.bs";
    // The stroke is driven by hand with Begin and Add, not through ScriptStroke, so that other
    // engines can run between two of its points.
    doc.Begin(btProgram, 6);
    for (const TPt& p : Line({10, 60}, {70, 60}, 6)) doc.Add(p);
    const int before = CountOpaque(doc.layer32);
    EXPECT_GT(before, 0);
    // A check and a preview with their own engines, in the middle of the stroke.
    CBrushInfo other = ScriptBrush("dots.bs");
    CBrushScript::SetParam(&other, true);
    CImage32 image(60, 30);
    BrushPreview(&other, &image, 1, true, 0);
    for (const TPt& p : Line({80, 60}, {150, 60}, 6)) doc.Add(p);
    for (int i = 0; i < 3; ++i) doc.Add({150, 60});
    NRECT box;
    CountOpaque(doc.layer32, &box);
    EXPECT_GT(CountOpaque(doc.layer32), before);
    // More opaque pixels alone could come from a single new dot. The right edge of the painted box
    // shows that the stroke went on almost to its end at x = 150.
    EXPECT_GE(box.x + box.w, 140);
}

TEST(ScriptHost, PreviewFlagOnlyDuringThePreview) {
    ScriptFolder folder;
    // The script paints only when bs_preview answers true, which turns the flag into something
    // visible: dark pixels in the preview and an empty layer after a real stroke.
    folder.Write("pv.bs",
                 "function main(x, y, p) if bs_preview() then bs_ellipse(x, y, 8, 8, 0, 0, 0, 0, 255) end end");
    CBrushInfo b = ScriptBrush("pv.bs");
    CImage32 image(80, 40);
    BrushPreview(&b, &image, 3, true, 0);
    int dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) dark += image.PixelGet(x, y).R() < 100;
    EXPECT_GT(dark, 0);
    // A non-script preview, then a real stroke: the script never sees the flag.
    CBrushInfo pen;
    // This preview runs no script, so a flag raised for it and left standing would show up in the
    // real stroke that follows.
    BrushPreview(&pen, &image, 3, true, 0);
    BrushDoc doc;
    ScriptStroke(doc, "pv.bs", 8, Line({10, 10}, {100, 50}, 6));
    EXPECT_EQ(CountOpaque(doc.layer32), 0);
}

TEST(BrushPreview, FitsItsBoxAndRepeatsForOneSeed) {
    ScriptFolder folder;
    // The test does not write thorn.bs. It is one of the built-in scripts that ScriptFolder copies
    // into its folder.
    CBrushInfo thorn = ScriptBrush("thorn.bs");
    CBrushScript::SetParam(&thorn, true);
    CImage32 a(120, 40), b(120, 40), c(120, 40);
    // Images a and b share seed 7 and c has seed 8. The first two must agree in all 4800 pixels,
    // the third in fewer.
    EXPECT_EQ(BrushPreview(&thorn, &a, 7, true, 0), "");
    BrushPreview(&thorn, &b, 7, true, 0);
    BrushPreview(&thorn, &c, 8, true, 0);
    int same = 0, differ = 0, dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            same += a.PixelGet(x, y).c == b.PixelGet(x, y).c;
            differ += a.PixelGet(x, y).c != c.PixelGet(x, y).c;
            dark += a.PixelGet(x, y).R() < 128;
        }
    EXPECT_EQ(same, 120 * 40);
    EXPECT_GT(differ, 0);
    EXPECT_GT(dark, 0);
    // A pen of size 500 is held to 1.3 x 40 = 52: the ends of the stroke leave the corners light, which a
    // preview without the fit covers.
    CBrushInfo pen;
    pen.size = 500;
    pen.pressWidth = false;
    // Counts the light pixels left in a 200 x 40 preview. Without the fit the pen of 500 covers
    // the whole image, so not one is left.
    auto light = [&](bool fit) {
        CImage32 d(200, 40);
        BrushPreview(&pen, &d, 1, fit, 0);
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x) n += d.PixelGet(x, y).R() > 200;
        return n;
    };
    EXPECT_GT(light(true), 50);
    EXPECT_EQ(light(false), 0);
    // Empty image: nothing happens.
    CImage32 empty(0, 0);
    EXPECT_EQ(BrushPreview(&thorn, &empty, 1, true, 0), "");
    // A failing script answers its error.
    folder.Write("fail.bs", "function main() error('bad brush') end");
    CBrushInfo bad = ScriptBrush("fail.bs");
    // The error is raised in main and not at load, so it comes up only while the preview is
    // drawing and must still reach the caller.
    EXPECT_NE(BrushPreview(&bad, &a, 1, true, 0).find("bad brush"), std::string::npos);
}

}  // namespace
}  // namespace vuvo::test
