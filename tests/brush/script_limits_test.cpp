// Hostile brush scripts: work hidden in C functions (patterns that backtrack, string.rep, sorting, the
// bs_ geometry calls over huge outlines, painting huge areas) and calls that each stay under the per-call
// budget. Every one ends its stroke within two seconds of processor time, with the stop's text, and
// leaves the layer and the stroke buffer as they were before the stroke; the engine then draws a normal
// stroke as before.
#include <gtest/gtest.h>

#include <time.h>

#include <lua.hpp>

#include "tests/brush/script_fixture.h"

namespace vuvo::test {
namespace {

double LimitsCpuSeconds() {
    timespec t{};
    // This clock counts the processor time of the whole process, so a busy machine does not push a
    // case over its limit as wall time would.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The loops run over the size of a, so both layers must have the same size.
bool LimitsSameLayer(const CImageTile32& a, const CImageTile32& b) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.PixelGet(x, y) == b.PixelGet(x, y))) return false;
    return true;
}

struct THostileScript {
    const char* what;
    const char* body;  // runs in main once the first three stamps have painted
    bool bothModes;    // also drawn into the stroke buffer (one case of each way to be stopped)
};

// Most bodies loop for ever or hide their work in one costly call. The case just under its budget
// is different: its 4 million turns finish in each call, so only the total over the stroke can
// stop it.
const THostileScript kHostileScripts[] = {
    {"backtracking find", "string.find(string.rep('a', 40), string.rep('a*', 30) .. 'b')", true},
    {"backtracking match", "string.match(string.rep('ab', 30), string.rep('.-', 25) .. 'x')", false},
    {"backtracking gsub", "string.gsub(string.rep('a', 5000), 'a*a*a*a*a*b', '')", false},
    {"gmatch over a long subject", "for w in string.gmatch(string.rep('a', 3e5), 'a-a-a-a-b') do end", false},
    {"balanced match again and again", "local s = string.rep('(', 1e5) while true do s:find('%b()') end", false},
    {"plain find of a long needle", "local s = string.rep('x', 1e6) while true do s:find(string.rep('x', 1000) .. 'y', 1, true) end", false},
    {"rep of the empty string", "string.rep('', 2^31 - 1)", true},
    {"pcall(rep) in a loop", "while true do pcall(string.rep, 'x', 3e7) end", false},
    {"upper of a large string in a loop", "local s = string.rep('x', 4e6) while true do local t = s:upper() end", false},
    {"concatenation in a loop", "local s = string.rep('x', 4e6) while true do local t = s .. 'y' end", true},
    {"sorting a large table again", "local t = {} for i = 1, 2e5 do t[i] = -i end while true do table.sort(t) end", false},
    {"polygon move over a million vertices",
     "for i = 1, 1e6 do bs_polygon(i, i) end while true do bs_polygon_move(1, 1) end", true},
    {"polygon rotate over a million vertices",
     "for i = 1, 1e6 do bs_polygon(i, i) end while true do bs_polygon_rotate(0.1) end", false},
    {"bezier move over the longest path",
     "bs_bezier_begin(0, 0) for i = 1, 7e4 do bs_bezier_l(i, i) end while true do bs_bezier_move(1, 1) end", false},
    {"painting the whole layer again", "while true do bs_rect(-1e6, -1e6, 2e6, 2e6, 0, 0, 0, 255) end", true},
    {"huge ellipses", "while true do bs_ellipse(80, 60, 9000, 8000, 0.3, 1, 2, 3, 255) end", true},
    {"filled huge polygons",
     "while true do bs_polygon(-1e6, -1e6) bs_polygon(1e6, -1e6) bs_polygon(0, 1e6) bs_fill(0, 0, 0, 255) end", false},
    {"each call just under its budget", "for i = 1, 4e6 do end", true},
    {"pcall cannot swallow the stop", "while true do pcall(function() for i = 1, 1e7 do end end) end", false},
};

class ScriptLimitsTest : public ::testing::TestWithParam<int> {
protected:
    // Being a member, the folder exists before the test body starts and is removed after it. Each
    // mode gets a fresh one.
    ScriptFolder folder_;
};

// The first stamps paint; then the body runs in every stamp.
std::string LimitsScript(const char* body, int mode) {
    // stamps is a Lua global, so it keeps its value from one call of main to the next. Calls 1 to
    // 3 only paint, and from the fourth on the body runs after the rectangle. When the stop comes,
    // there are always pixels to take back.
    return std::string("function main(x, y, p)\n") + (mode == 1 ? "  bs_setmode(1)\n" : "") +
           "  stamps = (stamps or 0) + 1\n"
           "  bs_rect(x - 3, y - 3, 6, 6, 200, 0, 0, 255)\n"
           "  if stamps > 3 then\n" +
           body + "\n  end\n  return 1\nend\n";
}

TEST_P(ScriptLimitsTest, HostileScriptsEndTheirStrokeAndTakeItBack) {
    const int mode = GetParam();
    for (const THostileScript& s : kHostileScripts) {
        // The stroke-buffer mode repeats only the marked cases, which keeps the run short while
        // each way of being stopped is still tried.
        if (mode == 1 && !s.bothModes) continue;
        SCOPED_TRACE(std::string(s.what) + (mode == 1 ? ", stroke-buffer mode" : ""));
        folder_.Write("hostile.bs", LimitsScript(s.body, mode));
        // A new document for each case brings a new engine, so no budget or stop carries over from
        // the case before.
        BrushDoc doc;
        CFillInfo<TBpp32> ground{0, 255, TBpp32{0xFF336699u}};
        // The layer is not empty before the stroke. Taking the stroke back must therefore restore
        // the old pixels, and merely clearing the layer would fail the comparison.
        doc.layer32.Fill(&ground, 20, 20, 50, 40);
        doc.Sync();
        CImageTile32 before;
        ASSERT_TRUE(before.Copy(doc.layer32));
        const double t0 = LimitsCpuSeconds();
        ScriptStroke(doc, "hostile.bs", 10, Line({10, 60}, {150, 60}, 40));
        // The final call is made after the stop and lies inside the timed span, so it can neither
        // add much time nor bring pixels back.
        doc.engine.ScriptHost().LastProgram(&doc.stroke, doc.info, 150, 60, 0.5);
        const double cpu = LimitsCpuSeconds() - t0;
        EXPECT_LT(cpu, 2.0);
        EXPECT_TRUE(doc.engine.ScriptHost().Stopped());
        EXPECT_EQ(doc.engine.ScriptHost().Error(), CBrushScriptHost::StopText());
        EXPECT_TRUE(LimitsSameLayer(doc.layer32, before)) << "the stroke's pixels stayed";
        // Checked in both modes: in mode 1 the coverage gathers in this buffer, and what stayed
        // there would leak into the next stroke.
        EXPECT_EQ(CountNonZero(doc.strokeA), 0);
        std::printf("  %-40s %.2f s\n", s.what, cpu);
        // The same engine draws the next stroke.
        doc.Commit();
        // marker.bs is a built-in script from the folder. Drawing it with the engine that was just
        // stopped shows that a new stroke clears the stop.
        ScriptStroke(doc, "marker.bs", 10, Line({10, 100}, {150, 100}, 10));
        EXPECT_FALSE(doc.engine.ScriptHost().Stopped()) << doc.engine.ScriptHost().Error();
        // The copy still dates from before the hostile stroke, so any difference comes from the
        // marker.
        EXPECT_FALSE(LimitsSameLayer(doc.layer32, before)) << "the next stroke painted nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ScriptLimitsTest, ::testing::Values(0, 1));

// The stroke's budgets are a burst plus an allowance per stamp: with the burst cut to a sliver, every
// built-in script still draws a stroke of any length, while a script whose calls each spend millions of
// instructions is stopped after a few stamps.
TEST(ScriptLimits, LongStrokesOfSoundScriptsNeverRunOut) {
    ScriptFolder folder;
    // The limits are shared by the whole process and are put back by the last line of this test.
    // Only EXPECT checks stand in between; an ASSERT that failed here would return early and leave
    // the reduced limits to later tests.
    const TScriptLimits saved = CBrushScriptHost::DefaultLimits();
    CBrushScriptHost::DefaultLimits().strokeInstructions = 3'000'000;
    CBrushScriptHost::DefaultLimits().strokeMs = 40;
    std::vector<TPt> long_;
    // Eight legs run to and fro at y = 40, 55 and so on down to 145. Each starts at the side where
    // the last one ended, so they join into one long stroke.
    for (int pass = 0; pass < 8; ++pass) {
        const std::vector<TPt> leg = pass % 2 == 0 ? Line({20, 40.0 + pass * 15}, {380, 40.0 + pass * 15}, 40)
                                                   : Line({380, 40.0 + pass * 15}, {20, 40.0 + pass * 15}, 40);
        long_.insert(long_.end(), leg.begin(), leg.end());
    }
    for (const TBuiltinScript& script : BuiltinBrushScripts()) {
        SCOPED_TRACE(script.file);
        BrushDoc doc(400, 200);
        doc.brush.SetType(btProgram);
        doc.brush.scriptFile = DecodeUtf8(script.file, false);
        CBrushScript::SetParam(&doc.brush, true);
        doc.brush.pressWidth = false;
        doc.Stroke(btProgram, 30, long_);
        doc.engine.ScriptHost().LastProgram(&doc.stroke, doc.info, 20, 150, 0.5);
        EXPECT_FALSE(doc.engine.ScriptHost().Stopped()) << doc.engine.ScriptHost().Error();
        // Not being stopped is not enough, since a script that painted nothing would pass that
        // too.
        EXPECT_GT(CountOpaque(doc.layer32), 100);
    }
    // Each call paints first and then turns 2 million times. Two calls already spend more than the
    // burst of 3 million instructions, and the allowance for each stamp does not make up for it.
    folder.Write("heavy.bs", "function main(x, y, p) bs_rect(x, y, 2, 2, 0, 0, 0, 255) for i = 1, 2e6 do end end");
    BrushDoc doc(400, 200);
    ScriptStroke(doc, "heavy.bs", 10, long_);
    EXPECT_TRUE(doc.engine.ScriptHost().Stopped());
    // The rectangles painted before the stop are gone as well.
    EXPECT_EQ(CountOpaque(doc.layer32), 0);
    CBrushScriptHost::DefaultLimits() = saved;
}

// Patterns still match as the string library's do.
TEST(ScriptPatterns, MatchAsTheLibraryDoes) {
    CDidudBrush engine;
    CBrushScriptHost& host = engine.ScriptHost();
    struct TCase {
        const char* expression;
        const char* expected;
    } cases[] = {
        {"string.find('hello world', 'o w')", "5 7"},
        {"string.find('hello world', 'l+')", "3 4"},
        {"string.find('a.b', '.', 1, true)", "2 2"},
        {"string.find('abc', 'b', -1)", "nil"},
        {"string.match('key = value', '(%w+)%s*=%s*(%w+)')", "key value"},
        {"string.match('  trim  ', '^%s*(.-)%s*$')", "trim"},
        {"string.match('f(a(b)c)d', '%b()')", "(a(b)c)"},
        {"string.match('THE (quick) fox', '%f[%a]%a+')", "THE"},
        {"string.match('hello', '()ll()')", "3 5"},
        {"string.match('abcabc', '(abc)%1')", "abc"},
        {"string.match('2024-01-02', '(%d+)-(%d+)-(%d+)')", "2024 01 02"},
        {"string.match('x', '[%a_][%w_]*$')", "x"},
        {"string.match('a]b', '[]]')", "]"},
        {"string.gsub('hello world', 'o', '0')", "hell0 w0rld 2"},
        {"string.gsub('abc', '%w', '%0%0')", "aabbcc 3"},
        {"string.gsub('abc', '', '-')", "-a-b-c- 4"},
        {"string.gsub('hello world', '(%w+)', '<%1>', 1)", "<hello> world 1"},
        {"string.gsub('$name is $age', '%$(%w+)', {name = 'Ann', age = 7})", "Ann is 7 2"},
        {"string.gsub('1 2 3', '%d', function(d) return d * 2 end)", "2 4 6 3"},
        {"string.gsub('abc', '^a', 'x')", "xbc 1"},
    };
    for (const TCase& c : cases) {
        // The expression is evaluated three times to pick its first three results. The inner
        // parentheses turn a missing result into nil; without them tostring would get no argument
        // and raise an error. For 'o w' in 'hello world' the text is "5 7 nil".
        const std::string text = std::string("r = table.concat({tostring((select(1, ") + c.expression +
                                 "))), " + "tostring((select(2, " + c.expression + "))), tostring((select(3, " +
                                 c.expression + ")))}, ' ')";
        ASSERT_TRUE(host.InitLuaText(text, nullptr)) << c.expression << ": " << host.Error();
        lua_getglobal(host.State(), "r");
        // The string is copied because the pointer belongs to the Lua state. The loop below then
        // cuts the nils added for missing results, so "5 7 nil" becomes "5 7". A lone "nil" has no
        // space before it and stays, as the failed find expects.
        std::string got = lua_tostring(host.State(), -1);
        while (got.size() >= 4 && got.compare(got.size() - 4, 4, " nil") == 0) got.resize(got.size() - 4);
        EXPECT_EQ(got, c.expected) << c.expression;
    }
    // gmatch walks every match; malformed patterns are errors, not crashes.
    ASSERT_TRUE(host.InitLuaText("r = '' for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do r = r .. k .. v end",
                                 nullptr));
    lua_getglobal(host.State(), "r");
    // Each turn of the loop adds one key and its value, so both matches must be visited, and in
    // order, to give this text.
    EXPECT_STREQ(lua_tostring(host.State(), -1), "a1b2");
    for (const char* bad : {"string.find('a', '[a')", "string.find('a', '%')", "string.match('a', '(a')",
                            "string.gsub('a', '%1', 'x')", "string.find('a', string.rep('a?', 150))"})
        EXPECT_FALSE(host.InitLuaText(bad, nullptr)) << bad;
}

}  // namespace
}  // namespace vuvo::test
