/*
 * Tests that save brush lists to XML and read them back, and that read hand-written lists with odd
 * or missing parts. A stub takes the place of the script host: the fixture installs it before a
 * test and removes it afterwards, and it keeps its call log in a static vector the tests inspect.
 * The round trip starts from nineteen brushes built in code, while the other tests start from
 * literal XML or default brushes. The log is shared by the whole process, so it has to be emptied
 * before a test counts calls.
 */
#include "fileformats/xml/brush_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../core/temp_folder.h"

namespace vuvo {
namespace {

// The parameter blocks the script host would report for the built-in scripts: values and ranges.
struct ScriptParams {
    std::vector<std::array<int, 3>> params;  // min, max, default
};
const std::map<std::u16string, ScriptParams>& Scripts() {
    static const std::map<std::u16string, ScriptParams> kScripts = {
        {u"bichu.bs", {{{0, 100, 5}}}},
        {u"fluffy.bs", {{{0, 1, 0}}}},
        {u"kakeami.bs", {{}}},
        {u"marker.bs", {{{0, 100, 0}, {0, 1, 0}}}},
        {u"osage.bs", {{{0, 100, 40}}}},
        {u"polka-dot.bs", {{{10, 100, 36}, {2, 100, 8}}}},
        {u"symm_rot.bs", {{{2, 32, 5}, {0, 1, 0}}}},
        {u"symm_rot2.bs", {{{2, 32, 5}, {0, 1, 0}}}},
        {u"symm_x.bs", {{{0, 1, 0}}}},
        {u"thorn.bs", {{{5, 100, 20}, {0, 100, 40}, {0, 1, 1}}}},
    };
    return kScripts;
}

// Stands in for the script host: sets the block's layout from the script and records each call with the
// values the brush held at that moment.
struct ScriptHostStub final : BrushScriptParams {
    void Check(CBrushInfo* b, bool reset) override { SetParam(b, reset); }
    static inline std::vector<std::pair<std::u16string, int>> calls;  // script, option0 at the call
    static void SetParam(CBrushInfo* b, bool reset) {
        EXPECT_FALSE(reset);
        // Logged before the script is looked up, so a call for an unknown script is recorded too,
        // with option0 as it stood before any layout was set.
        calls.emplace_back(b->scriptFile, b->prop.value[0]);
        const auto it = Scripts().find(GetFileNameOnly(b->scriptFile));
        if (it == Scripts().end()) return;
        // Only the count and the ranges are written. The values stay as the caller left them, so
        // an option outside its range is still there for the reader to correct afterwards.
        b->prop.count = static_cast<int>(it->second.params.size());
        for (int i = 0; i < b->prop.count; ++i) {
            b->prop.min[i] = it->second.params[i][0];
            b->prop.max[i] = it->second.params[i][1];
            b->prop.def[i] = it->second.params[i][2];
        }
    }
    static std::u16string GetFileNameOnly(const std::u16string& p) {
        // The table is keyed by bare file name, so "scripts/thorn.bs" is looked up as "thorn.bs".
        // A name without a slash is used as it is.
        const auto slash = p.find_last_of(u'/');
        return slash == std::u16string::npos ? p : p.substr(slash + 1);
    }
};

// Returns nine engine brushes followed by ten script brushes. Tests pick brushes by position, so 2
// is Pencil, 4 is Watercolor and 18 is Thorn; inserting a row shifts those indexes.
std::vector<CBrushInfo> BuiltInBrushes() {
    struct Row {
        const char16_t* name;
        void (CBrushInfo::*set)();
        double size;
        bool width, trans;
        double minR;
        bool taper, soft;
    };
    const Row rows[] = {
        {u"Pen", &CBrushInfo::SetPen, 15, true, false, 0, false, false},
        {u"Pen (FadeIn/Out)", &CBrushInfo::SetPen, 15, true, false, 0, true, false},
        {u"Pencil", &CBrushInfo::SetPen, 10, true, true, 0.3, false, false},
        {u"Airbrush", &CBrushInfo::SetAir, 50, true, true, 0.8, false, false},
        {u"Watercolor", &CBrushInfo::SetWC, 40, true, true, 0.7, false, true},
        {u"EdgePen", &CBrushInfo::SetEdge, 20, true, false, 0.2, false, false},
        {u"Blur", &CBrushInfo::SetBlur, 40, true, true, 0.7, false, false},
        {u"Smudge", &CBrushInfo::SetFinger, 50, true, true, 0, false, false},
        {u"Eraser", &CBrushInfo::SetErase, 8.5, true, true, 0.6, false, false},
    };
    std::vector<CBrushInfo> list;
    for (const Row& r : rows) {
        // The reference is good only until the next emplace_back, which may move the vector's
        // elements, so it is not kept past this pass.
        CBrushInfo& b = list.emplace_back();
        b.SetStatus(r.size, r.width, r.trans, r.minR);
        (b.*r.set)();
        b.name = r.name;
        b.iriNuki = r.taper;
        b.softEdge = r.soft;
    }
    struct Script {
        const char16_t* file;
        const char16_t* name;
        double size, minR;
    };
    const Script scripts[] = {
        {u"bichu.bs", u"Bichu", 50, 1.0},      {u"fluffy.bs", u"Fluffy", 20, 0.2},
        {u"kakeami.bs", u"Kakeami", 50, 0.8},  {u"marker.bs", u"Marker", 10, 0},
        {u"osage.bs", u"Osage", 20, 0.5},      {u"polka-dot.bs", u"Polka dot", 10, 0},
        {u"symm_rot.bs", u"Symmetry Rot", 10, 0}, {u"symm_rot2.bs", u"Symmetry Rot 2", 10, 0},
        {u"symm_x.bs", u"Symmetry", 10, 0},    {u"thorn.bs", u"Thorn", 50, 0.5},
    };
    for (const Script& s : scripts) {
        CBrushInfo& b = list.emplace_back();
        b.SetStatus(s.size, true, false, s.minR);
        b.SetProgram();
        b.name = s.name;
        b.scriptFile = s.file;
        // Fills in the count, ranges and defaults that the next line copies into the values. For
        // polka-dot.bs that gives two parameters with the values 36 and 8.
        ScriptHostStub::SetParam(&b, false);
        for (int i = 0; i < b.prop.count; ++i) b.prop.value[i] = b.prop.def[i];
    }
    // Building the list logged ten calls through SetParam. They are dropped so that a test sees
    // only the calls made by the code it exercises.
    ScriptHostStub::calls.clear();
    return list;
}

class BrushFileTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        BrushScriptParamsSlot::Install(&stub_);
        ScriptHostStub::calls.clear();
    }
    void TearDown() override {
        // The slot holds a pointer to a member of this fixture, so it is emptied before the
        // fixture is destroyed.
        BrushScriptParamsSlot::Install(nullptr);
        TempFolderTest::TearDown();
    }

    ScriptHostStub stub_;
};

// Uses EXPECT rather than ASSERT so that one run reports every differing field. The comparisons
// are exact, so values such as 8.5 and 0.3 must survive being written as text and parsed again.
void ExpectSameBrush(const CBrushInfo& a, const CBrushInfo& b) {
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.group, b.group);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.storedSize, b.storedSize);
    EXPECT_EQ(a.alpha, b.alpha);
    EXPECT_EQ(a.minR, b.minR);
    EXPECT_EQ(a.pressWidth, b.pressWidth);
    EXPECT_EQ(a.pressTrans, b.pressTrans);
    EXPECT_EQ(a.control, b.control);
    EXPECT_EQ(a.softEdge, b.softEdge);
    EXPECT_EQ(a.iriNuki, b.iriNuki);
    EXPECT_EQ(a.correction, b.correction);
    EXPECT_EQ(a.scriptFile, b.scriptFile);
    EXPECT_EQ(a.bitmapFile, b.bitmapFile);
    EXPECT_EQ(a.prop, b.prop);
}

TEST_F(BrushFileTest, TheBuiltInBrushesRoundTripFieldByField) {
    std::vector<CBrushInfo> brushes = BuiltInBrushes();
    ASSERT_EQ(brushes.size(), 19u);
    std::vector<CBrushListGroup> groups = {{u"ペン", true}, {u"Misc", false}};
    // These three changes move a brush out of its default state, so a reader that merely restored
    // defaults would fail. The 77 lies inside Thorn's second range of 0 to 100, so the range check
    // must leave it alone.
    brushes[2].group = 1;
    brushes[4].prop.value[0] = 12;
    brushes[18].prop.value[1] = 77;
    ASSERT_TRUE(SaveBrush(Wide("brush.xml"), brushes, groups, 4));
    std::vector<CBrushInfo> read;
    std::vector<CBrushListGroup> readGroups;
    // Starts at a value that differs from the saved 4, so an index that is never filled in shows
    // up.
    int active = -1;
    ASSERT_TRUE(OpenBrush(Wide("brush.xml"), read, readGroups, &active));
    EXPECT_EQ(active, 4);
    EXPECT_EQ(readGroups, groups);
    ASSERT_EQ(read.size(), brushes.size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameBrush(brushes[i], read[i]);
    }
    // One call for each of the ten script brushes, and none for the nine engine brushes.
    EXPECT_EQ(ScriptHostStub::calls.size(), 10u);
}

TEST_F(BrushFileTest, ScriptCheckRunsOnceAfterTheOptionsAndBeforeTheRangeCheck) {
    WriteBytes("brush.xml", R"(<BrushList><Version ver="1"/>
        <Brush type="program" name="T" file="thorn.bs" option0="500" option1="3"/></BrushList>)");
    std::vector<CBrushInfo> read;
    std::vector<CBrushListGroup> groups;
    // The active index is optional: a null pointer is passed here and the read must still succeed.
    ASSERT_TRUE(OpenBrush(Wide("brush.xml"), read, groups, nullptr));
    ASSERT_EQ(ScriptHostStub::calls.size(), 1u);
    EXPECT_EQ(ScriptHostStub::calls[0].second, 500);  // the option was set before the call
    EXPECT_EQ(read[0].prop.value[0], 100);            // and forced into the script's range after it
    EXPECT_EQ(read[0].prop.value[1], 3);
}

TEST_F(BrushFileTest, UnversionedListsAndOddValuesAreRepaired) {
    WriteBytes("brush.xml", R"(<BrushList active="99">
        <Group name="a"/><Group name="b"/>
        <Brush type="bitmap" option0="30" option1="1" option2="1" option3="1" option4="20" option5="10"
               file="tips/../../etc/passwd"/>
        <Brush type="laser" name="L" group="7" R="3000"/>
        <Brush type="pen" R="0.5" alpha="abc" group="-5"/>
        </BrushList>)");
    std::vector<CBrushInfo> read;
    std::vector<CBrushListGroup> groups;
    int active = 0;
    ASSERT_TRUE(OpenBrush(Wide("brush.xml"), read, groups, &active));
    ASSERT_EQ(read.size(), 3u);
    // The file asks for brush 99 of three, and the index is brought back to the last one.
    EXPECT_EQ(active, 2);
    // Six options go in and seven values come out. Positions 2 and 3 must hold 50 and 100, and the
    // file's option4 and option5 (20 and 10) turn up one place later, at 5 and 6.
    const int want[] = {30, 1, 50, 100, 1, 20, 10};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(read[0].prop.value[i], want[i]) << i;
    EXPECT_TRUE(read[0].bitmapFile.empty());  // not a bare file name
    EXPECT_EQ(read[0].name, u"NONAME");
    EXPECT_EQ(read[1].type, btPen);
    // Only groups 0 and 1 exist, so both 7 and the negative -5 further down end as -1, while an
    // unknown type becomes a pen.
    EXPECT_EQ(read[1].group, -1);
    EXPECT_EQ(read[1].size, 2000.0);
    EXPECT_EQ(read[2].size, 1.0);
    EXPECT_EQ(read[2].alpha, 1.0);
    EXPECT_EQ(read[2].group, -1);
}

TEST_F(BrushFileTest, FilesWithoutBrushesLeaveTheListsAlone) {
    // The lists start with two brushes and one group so that a reader that clears or fills them
    // before it knows the file is good gets caught.
    std::vector<CBrushInfo> brushes(2);
    std::vector<CBrushListGroup> groups(1);
    int active = 1;
    // In order: a list with a group but no brush, a wrong root element, a root that is never
    // closed, and an empty file.
    const char* files[] = {
        "<BrushList><Group name=\"x\"/></BrushList>",
        "<Brushes><Brush type=\"pen\"/></Brushes>",
        "<BrushList><Brush type=\"pen\"/>",
        "",
    };
    for (const char* f : files) {
        WriteBytes("brush.xml", f);
        EXPECT_FALSE(OpenBrush(Wide("brush.xml"), brushes, groups, &active)) << f;
        EXPECT_EQ(brushes.size(), 2u);
        EXPECT_EQ(groups.size(), 1u);
        EXPECT_EQ(active, 1);
    }
    EXPECT_FALSE(OpenBrush(Wide("missing.xml"), brushes, groups, &active));
}

TEST_F(BrushFileTest, EngineOnlyKindsAreWrittenAsPens) {
    std::vector<CBrushInfo> brushes(1);
    brushes[0].type = btDot;
    ASSERT_TRUE(SaveBrush(Wide("brush.xml"), brushes, {}, 0));
    // Looks at the raw text of the file, because reading it back would not tell a written pen from
    // an unknown type repaired to a pen.
    EXPECT_NE(ReadBytes("brush.xml").find("type=\"pen\""), std::string::npos);
}

}  // namespace
}  // namespace vuvo
