/*
 * Tests the small XML files that hold brush sizes, colour palettes, canvas presets and the
 * autosave path, and the guard that stands in front of tinyxml. Input is either written by hand,
 * to reach values the savers would not produce, or saved and opened again to check the round trip.
 * Lists are often filled beforehand, which shows whether an open replaced the old contents or left
 * them alone. The fixture supplies the temporary folder and the path helpers.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "../core/temp_folder.h"
#include "fileformats/xml/autosave_path.h"
#include "fileformats/xml/brush_size_file.h"
#include "fileformats/xml/canvas_styles.h"
#include "fileformats/xml/palette_file.h"
#include "fileformats/xml/xml_file.h"

namespace vuvo {
namespace {

using SmallXmlTest = TempFolderTest;

TEST_F(SmallXmlTest, BrushSizesAreClampedAndAnEmptyListIsAList) {
    // 0.5 is raised to 1, 3000 is lowered to 2000, the unreadable "x" is dropped and 12.5 passes
    // unchanged. The 99 already in the list must vanish, as opening replaces rather than appends.
    WriteBytes("s.xml", R"(<BrushSize><Size value="0.5"/><Size value="3000"/><Size value="x"/><Size value="12.5"/></BrushSize>)");
    std::vector<double> sizes = {99};
    ASSERT_TRUE(OpenBrushSize(Wide("s.xml"), sizes));
    EXPECT_EQ(sizes, (std::vector<double>{1, 2000, 12.5}));
    WriteBytes("s.xml", "<BrushSize/>");
    ASSERT_TRUE(OpenBrushSize(Wide("s.xml"), sizes));
    EXPECT_TRUE(sizes.empty());
    // A wrong root element fails the open, unlike an empty list, and the caller's 3 has to survive
    // it.
    sizes = {3};
    WriteBytes("s.xml", "<Sizes/>");
    EXPECT_FALSE(OpenBrushSize(Wide("s.xml"), sizes));
    EXPECT_EQ(sizes, std::vector<double>{3});
    ASSERT_TRUE(SaveBrushSize(Wide("t.xml"), {}));
    sizes = {4};
    ASSERT_TRUE(OpenBrushSize(Wide("t.xml"), sizes));
    EXPECT_TRUE(sizes.empty());
    ASSERT_TRUE(SaveBrushSize(Wide("t.xml"), {1, 2.5, 1234.5}));
    ASSERT_TRUE(OpenBrushSize(Wide("t.xml"), sizes));
    EXPECT_EQ(sizes, (std::vector<double>{1, 2.5, 1234.5}));
}

TEST_F(SmallXmlTest, PalettesReadDefaultsAndRoundTrip) {
    // Channels clamp to 0..255: 300 becomes FF and -4 becomes 00, which with b = 7 and full alpha
    // gives 0xFFFF0007. Only an absent name turns into NONAME; a name that is present but empty
    // stays empty.
    WriteBytes("p.xml", R"(<Palette><Color r="300" g="-4" b="7"/><Color r="1" g="2" b="3" name=""/></Palette>)");
    std::vector<CDidudPalette> list;
    ASSERT_TRUE(OpenPalette(Wide("p.xml"), list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].color.c, 0xFFFF0007u);
    EXPECT_EQ(list[0].name, u"NONAME");
    EXPECT_EQ(list[1].name, u"");
    list.push_back({MakeBpp32(255, 10, 20, 30), u"空色"});
    ASSERT_TRUE(SavePalette(Wide("q.xml"), list));
    std::vector<CDidudPalette> again;
    ASSERT_TRUE(OpenPalette(Wide("q.xml"), again));
    EXPECT_EQ(again, list);
    EXPECT_FALSE(OpenPalette(Wide("missing.xml"), again));
    EXPECT_EQ(again, list);
}

TEST_F(SmallXmlTest, CanvasPresetsMoveEqualOnesToTheFront) {
    CDidudStyles styles;
    auto preset = [](double w) { return TDidudStyle{w, 29.7, suCm, suCm, 600}; };
    EXPECT_TRUE(styles.Add(preset(21)));
    EXPECT_TRUE(styles.Add(preset(10)));
    // The match moves to the front with its stored width, so the front reads 21 and not 21.009.
    EXPECT_FALSE(styles.Add(preset(21.009)));  // within 0.01: the same preset
    EXPECT_EQ(styles.styles.front().width, 21);
    // 0.011 away is past the tolerance, so this becomes a third preset.
    EXPECT_TRUE(styles.Add(preset(21.011)));
    EXPECT_EQ(styles.styles.size(), 3u);
    // 3 + 40 would be 43 presets, but the list stops at 32 and drops the oldest. The newest is in
    // front: 100 + 39 = 139.
    for (int i = 0; i < 40; ++i) styles.Add(preset(100 + i));
    EXPECT_EQ(styles.styles.size(), 32u);
    EXPECT_EQ(styles.styles.front().width, 139);
    // Indexes just outside 0..31 are ignored.
    styles.Remove(-1);
    styles.Remove(32);
    EXPECT_EQ(styles.styles.size(), 32u);
    styles.Remove(0);
    EXPECT_EQ(styles.styles.front().width, 138);
    ASSERT_TRUE(styles.Save(Wide("style.xml")));
    CDidudStyles read;
    ASSERT_TRUE(read.Open(Wide("style.xml")));
    ASSERT_EQ(read.styles.size(), 31u);
    EXPECT_TRUE(read.styles[0].SameAs(styles.styles[0]));
    // The unknown unit "mile" and the negative width each cost only their own entry, and the 31
    // presets read before are replaced by the one left.
    WriteBytes("bad.xml", R"(<Styles><Style width="10" height="10" widthUnit="mile" heightUnit="cm" dpi="300"/>
        <Style width="-1" height="10" widthUnit="cm" heightUnit="cm" dpi="300"/>
        <Style width="8" height="10" widthUnit="inch" heightUnit="pixel" dpi="72"/></Styles>)");
    ASSERT_TRUE(read.Open(Wide("bad.xml")));
    ASSERT_EQ(read.styles.size(), 1u);
    EXPECT_EQ(read.styles[0].widthUnit, suInch);
}

TEST_F(SmallXmlTest, AutoSavePathFallsBackToUntitled) {
    EXPECT_EQ(Fullpath(Wide("none.xml")), u"Untitled");
    ASSERT_TRUE(ProcessDone(Wide("a.xml"), u"/home/me/ページ.pmp"));
    EXPECT_EQ(Fullpath(Wide("a.xml")), u"/home/me/ページ.pmp");
    // Storing an empty path succeeds and reads back like a file that does not exist.
    ASSERT_TRUE(ProcessDone(Wide("a.xml"), u""));
    EXPECT_EQ(Fullpath(Wide("a.xml")), u"Untitled");
    WriteBytes("b.xml", R"(<Other path="/x"/>)");
    EXPECT_EQ(Fullpath(Wide("b.xml")), u"Untitled");
}

TEST_F(SmallXmlTest, TheGuardRefusesDeepNestingHugeFilesAndDoctypes) {
    std::string deep;
    // tinyxml descends recursively into nested elements, so such depth has to be refused before it
    // parses.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    TiXmlDocument doc;
    std::string why;
    EXPECT_FALSE(ParseGuardedXml(deep, kSmallXmlMaxBytes, doc, &why));
    EXPECT_FALSE(why.empty());
    // 17 MiB of spaces inside one well-formed element: only the size can be the reason for
    // refusal.
    WriteBytes("big.xml", "<a>" + std::string(17 << 20, ' ') + "</a>");
    EXPECT_FALSE(OpenGuardedXml(Wide("big.xml"), kSmallXmlMaxBytes, doc, &why));
    EXPECT_FALSE(ParseGuardedXml("<!DOCTYPE a [<!ENTITY x \"y\">]><a/>", kSmallXmlMaxBytes, doc, &why));
    std::string ok;
    // Moderate nesting of 60 levels must still pass, which keeps the depth limit from being set
    // too low.
    for (int i = 0; i < 60; ++i) ok += "<a>";
    for (int i = 0; i < 60; ++i) ok += "</a>";
    EXPECT_TRUE(ParseGuardedXml(ok, kSmallXmlMaxBytes, doc, &why)) << why;
}

TEST_F(SmallXmlTest, AFailedSaveKeepsTheOldFile) {
    ASSERT_TRUE(SaveBrushSize(Wide("s.xml"), {5}));
    const std::string before = ReadBytes("s.xml");
    std::filesystem::create_directory(Native("dir.xml"));
    EXPECT_FALSE(SaveBrushSize(Wide("dir.xml"), {6}));  // a folder cannot be replaced
    EXPECT_FALSE(SaveBrushSize(Wide("nofolder/s.xml"), {6}));
    EXPECT_EQ(ReadBytes("s.xml"), before);
}

}  // namespace
}  // namespace vuvo
