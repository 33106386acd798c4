// The ".pmps" file: what a save writes and in which order, how reading treats missing, empty and bad
// values, the round trip, the limits on numbers, and hostile files, which change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/ui/projects/project_fixture.h"

namespace vuvo::project_test {
namespace {

// Each test here works on real files in the fixture's directory, so reading and writing are
// checked through Open and Save instead of through a parser called on its own.
class ProjectFileTest : public ProjectTest {
protected:
    // Writes text as a project file and opens it into p.
    bool OpenText(CDidudProjectView& p, const std::string& text, bool* changed = nullptr) {
        // The name is fixed, so a later call within one test writes to the same file again; p
        // keeps what it held before, which lets a test see what reading leaves alone.
        WriteText(dir_ / "t.pmps", text);
        return p.Open(Path("t.pmps"), changed);
    }
};

// Values unlike every default, so that a field read or kept shows.
void ProjectDistinct(CDidudProjectView& p) {
    // The reading tests repeat these numbers as their "untouched" results (7, 30.0, 40.0, 350,
    // "Old", 9.0, 4), so a change here has to be made there too.
    p.pageBegin = 7;
    p.pageDir = 1;
    p.nombre = false;
    p.pageWidth = 30.0;
    p.pageHeight = 40.0;
    // As the limit cases below show, unit 0 is pixels, 1 centimetres and 2 inches. At 350 dpi, 30
    // and 40 inches are 10500 and 14000 pixels, within the 32760 limit, so the limit does not
    // alter the held sizes.
    p.unitX = 2;
    p.unitY = 2;
    p.dpi = 350;
    p.type = 1;
    p.nombreStyle.font = u"Old";
    p.nombreStyle.position = 2;
    p.nombreStyle.size = 9.0;
    p.nombreStyle.adjustX = 5;
    p.nombreStyle.adjustY = 6;
    p.nombreStyle.edgeEnabled = true;
    p.nombreStyle.edgeWidth = 4;
}

TEST_F(ProjectFileTest, WritesEveryValueInOrder) {
    CDidudProjectView p;
    p.projectPath = Path("book.pmps");
    p.SetPageNum(2);
    p.pageBegin = 3;
    p.pageDir = 1;
    p.nombre = false;
    // One size with a fraction and one without: the file must hold "25.7" and "1024", with no
    // padding zeros and no ".0".
    p.pageWidth = 25.7;
    p.pageHeight = 1024.0;
    p.unitX = 1;
    p.unitY = 0;
    p.dpi = 350;
    p.type = 0;
    // Covers two things at once: letters outside ASCII, which are stored as plain UTF-8 bytes, and
    // &, < and >, which must be escaped inside an attribute.
    p.nombreStyle.font = u"IPA\u30b4\u30b7\u30c3\u30af & <x>";
    p.nombreStyle.position = 2;
    p.nombreStyle.size = 10.5;
    p.nombreStyle.adjustX = -3;
    p.nombreStyle.adjustY = 4;
    p.nombreStyle.edgeEnabled = true;
    p.nombreStyle.edgeWidth = 3;
    // Just the first page is filled in. The second keeps its defaults and shows that they are
    // written out in full, with an empty file name and nombrePos -1.
    p.pages[0].fileName = u"0001.pmp";
    p.pages[0].spread = true;
    p.pages[0].nombrePos = 3;
    p.pages[0].nombreAdjustX = 1;
    p.pages[0].nombreAdjustY = -2;
    p.pages[0].nombreDisabled = true;
    // The layer type and the thumbnail height are set to show that they do not reach the file: the
    // text expected below has no attribute for them.
    p.layerType = 3;
    p.SetH(150);
    ASSERT_TRUE(p.Save()) << p.LastError();
    // The whole file is compared, so the order of the attributes, the indentation, the line ends
    // and the spelling of booleans are all fixed by this test. A new attribute means a change here
    // as well.
    EXPECT_EQ(ReadText(dir_ / "book.pmps"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<Project begin=\"3\" dir=\"1\" nombre=\"false\" width=\"25.7\" height=\"1024\" unitx=\"1\" unity=\"0\" "
              "dpi=\"350\" type=\"0\" nombreFont=\"IPA\xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf &amp; &lt;x&gt;\" "
              "nombrePos=\"2\" nombreSize=\"10.5\" nombreAdjustX=\"-3\" nombreAdjustY=\"4\" nombreEdgeEnabled=\"true\" "
              "nombreEdgePixel=\"3\">\n"
              "    <Page filename=\"0001.pmp\" spread=\"true\" nombrePos=\"3\" nombreAdjustX=\"1\" nombreAdjustY=\"-2\" "
              "nombreDisabled=\"true\" />\n"
              "    <Page filename=\"\" spread=\"false\" nombrePos=\"-1\" nombreAdjustX=\"0\" nombreAdjustY=\"0\" "
              "nombreDisabled=\"false\" />\n"
              "</Project>\n");

    // Back into a project that held other values: everything stored comes back, the rest stays.
    CDidudProjectView q;
    ProjectDistinct(q);
    // These differ from the 3 and 150 that p held when it was saved, so finding 1 and 200 after
    // Open proves that they are q's own values.
    q.layerType = 1;
    q.SetH(200);
    bool changed = false;
    ASSERT_TRUE(q.Open(Path("book.pmps"), &changed)) << q.LastError();
    EXPECT_TRUE(changed) << "0001.pmp does not exist";
    EXPECT_EQ(q.pageBegin, 3);
    EXPECT_EQ(q.pageDir, 1);
    EXPECT_FALSE(q.nombre);
    EXPECT_EQ(q.pageWidth, 25.7);
    EXPECT_EQ(q.pageHeight, 1024.0);
    EXPECT_EQ(q.unitX, 1);
    EXPECT_EQ(q.unitY, 0);
    EXPECT_EQ(q.dpi, 350);
    EXPECT_EQ(q.type, 0);
    EXPECT_EQ(q.nombreStyle.font, p.nombreStyle.font);
    EXPECT_EQ(q.nombreStyle.position, 2);
    EXPECT_EQ(q.nombreStyle.size, 10.5);
    EXPECT_EQ(q.nombreStyle.adjustX, -3);
    EXPECT_EQ(q.nombreStyle.adjustY, 4);
    EXPECT_TRUE(q.nombreStyle.edgeEnabled);
    EXPECT_EQ(q.nombreStyle.edgeWidth, 3);
    ASSERT_EQ(q.PageNum(), 2);
    EXPECT_TRUE(q.pages[0].spread);
    EXPECT_EQ(q.pages[0].nombrePos, 3);
    EXPECT_EQ(q.pages[0].nombreAdjustX, 1);
    EXPECT_EQ(q.pages[0].nombreAdjustY, -2);
    EXPECT_TRUE(q.pages[0].nombreDisabled);
    EXPECT_EQ(q.pages[1].nombrePos, -1);
    EXPECT_EQ(q.layerType, 1) << "not in the file";
    EXPECT_EQ(q.thumbSize, 200) << "not in the file";
    EXPECT_EQ(q.projectPath, Path("book.pmps"));
    // Opening a project that has pages selects the first; one without pages gets -1, as a case in
    // ReadingRules checks.
    EXPECT_EQ(q.currentPage, 0);
    // The page whose document is missing is written without it next time.
    ASSERT_TRUE(q.Save());
    // Only the file name was dropped on opening. The page itself stays in the list with its other
    // settings, so spread="true" is still written beside the empty name.
    EXPECT_NE(ReadText(dir_ / "book.pmps").find("<Page filename=\"\" spread=\"true\""), std::string::npos);
}

// Each case opens its text in a fresh project filled by ProjectDistinct, so a result equal to one
// of those values means that the attribute was not taken over.
TEST_F(ProjectFileTest, ReadingRules) {
    struct Case {
        const char* what;
        std::string xml;
        std::function<void(const CDidudProjectView&)> check;
    } const cases[] = {
        {"a value that does not convert ends the root's attributes",
         R"(<Project begin="2" dir="0" nombre="true" width="wide" height="10" dpi="72" nombreSize="30"><Page filename="a"/><Page/></Project>)",
         [](const CDidudProjectView& p) {
             EXPECT_EQ(p.pageBegin, 2);
             EXPECT_EQ(p.pageDir, 0);
             EXPECT_TRUE(p.nombre);
             // "wide" stops the reading at width: begin, dir and nombre were already taken, while
             // height, dpi and nombreSize keep 40.0, 350 and 9.0 although their own texts are
             // valid. The pages are still read.
             EXPECT_EQ(p.pageWidth, 30.0);
             EXPECT_EQ(p.pageHeight, 40.0);
             EXPECT_EQ(p.dpi, 350);
             EXPECT_EQ(p.nombreStyle.size, 9.0);
             EXPECT_EQ(p.PageNum(), 2);
         }},
        {"missing and empty attributes keep what was held",
         R"(<Project begin="" width="12.5" nombreFont=""/>)",
         [](const CDidudProjectView& p) {
             // An empty value is skipped and is not a failed conversion: the width that follows
             // begin="" is still taken.
             EXPECT_EQ(p.pageBegin, 7);
             EXPECT_EQ(p.pageWidth, 12.5);
             EXPECT_EQ(p.pageHeight, 40.0);
             EXPECT_EQ(p.nombreStyle.font, u"Old");
             EXPECT_EQ(p.nombreStyle.edgeWidth, 4);
             EXPECT_TRUE(p.IsClosed());
             EXPECT_EQ(p.currentPage, -1);
         }},
        {"dpi is read as a real and truncated", R"(<Project dpi="600.9" type="3"/>)",
         [](const CDidudProjectView& p) {
             EXPECT_EQ(p.dpi, 600);
             EXPECT_EQ(p.type, 3);
         }},
        {"numbers: a sign and exponents are taken, spaces and hexadecimal are not",
         R"(<Project begin="+5" dir="-1" width="1e1" height="0x10" unitx="0"/>)",
         [](const CDidudProjectView& p) {
             // "+5" gives 5 and "1e1" gives 10. "0x10" does not convert and ends the reading, so
             // unitx="0" is not reached and unitX stays 2.
             EXPECT_EQ(p.pageBegin, 5);
             EXPECT_EQ(p.pageDir, -1);
             EXPECT_EQ(p.pageWidth, 10.0);
             EXPECT_EQ(p.pageHeight, 40.0);
             EXPECT_EQ(p.unitX, 2);
         }},
        {"an int with a space stops", R"(<Project begin=" 5" dir="0"/>)",
         [](const CDidudProjectView& p) {
             EXPECT_EQ(p.pageBegin, 7);
             EXPECT_EQ(p.pageDir, 1);
         }},
        {"not a finite number", R"(<Project width="inf" height="1"/>)",
         [](const CDidudProjectView& p) {
             // "inf" counts as a failed conversion, not as a huge size to be limited, so the
             // height after it is not read either.
             EXPECT_EQ(p.pageWidth, 30.0);
             EXPECT_EQ(p.pageHeight, 40.0);
         }},
        {"booleans are true only for exactly true", R"(<Project nombre="TRUE" nombreEdgeEnabled="yes" nombreEdgePixel="5"/>)",
         [](const CDidudProjectView& p) {
             // A boolean cannot fail to convert: other spellings simply mean false. The held
             // edgeEnabled was true and turns false, and the reading goes on to take the edge
             // width of 5.
             EXPECT_FALSE(p.nombre);
             EXPECT_FALSE(p.nombreStyle.edgeEnabled);
             EXPECT_EQ(p.nombreStyle.edgeWidth, 5);
         }},
        {"pages in order; other elements ignored; a bad page value ends that page's reading",
         R"(<Project><Page filename="b.pmp" spread="true" nombrePos="x" nombreAdjustX="3" nombreDisabled="true"/><Other filename="z"/><Page nombrePos="1" nombreAdjustX="-4" nombreAdjustY="2" nombreDisabled="true"/></Project>)",
         [](const CDidudProjectView& p) {
             ASSERT_EQ(p.PageNum(), 2);
             EXPECT_EQ(p.pages[0].fileName, u"");  // no such document
             // spread comes before the bad nombrePos and is kept; the adjustment of 3 and the
             // disabled flag come after it and stay at their defaults. The second page is read in
             // full, so the stop does not carry over from one page to the next.
             EXPECT_TRUE(p.pages[0].spread);
             EXPECT_EQ(p.pages[0].nombrePos, -1);
             EXPECT_EQ(p.pages[0].nombreAdjustX, 0);
             EXPECT_FALSE(p.pages[0].nombreDisabled);
             EXPECT_EQ(p.pages[1].nombrePos, 1);
             EXPECT_EQ(p.pages[1].nombreAdjustX, -4);
             EXPECT_EQ(p.pages[1].nombreAdjustY, 2);
             EXPECT_TRUE(p.pages[1].nombreDisabled);
             EXPECT_EQ(p.currentPage, 0);
         }},
        // Limits: sizes to 1 .. 32760 pixels, dpi to 10000 (below 1: 600), the nombre to what text can draw.
        {"huge sizes", R"(<Project width="1e300" height="1e6" unitx="0" unity="1" dpi="600"/>)",
         [](const CDidudProjectView& p) {
             EXPECT_EQ(p.pageWidth, 32760.0);
             // The limit is set in pixels and converted to the unit of the side: 32760 pixels at
             // 600 dpi are 32760 * 2.54 / 600 = 138.684 cm. Converting that back may land just
             // under 32760, hence the range of two values below.
             EXPECT_NEAR(p.pageHeight, 32760 * 2.54 / 600, 1e-9);
             EXPECT_EQ(p.PixelWidth(), 32760);
             EXPECT_GE(p.PixelHeight(), 32759) << "the limit in cm, truncated";
             EXPECT_LE(p.PixelHeight(), 32760);
         }},
        {"sizes below a pixel", R"(<Project width="-5" height="0.001" unitx="0" unity="2" dpi="100"/>)",
         [](const CDidudProjectView& p) {
             EXPECT_EQ(p.pageWidth, 1.0);
             // 0.001 inch at 100 dpi is a tenth of a pixel, so it is raised to one whole pixel,
             // which is 1 / 100 = 0.01 inch.
             EXPECT_EQ(p.pageHeight, 0.01);
             EXPECT_EQ(p.PixelWidth(), 1);
             EXPECT_EQ(p.PixelHeight(), 1);
         }},
        {"dpi 0", R"(<Project dpi="0"/>)", [](const CDidudProjectView& p) { EXPECT_EQ(p.dpi, 600); }},
        {"dpi below 1", R"(<Project dpi="0.5"/>)", [](const CDidudProjectView& p) { EXPECT_EQ(p.dpi, 600); }},
        {"negative dpi", R"(<Project dpi="-72"/>)", [](const CDidudProjectView& p) { EXPECT_EQ(p.dpi, 600); }},
        {"huge dpi", R"(<Project dpi="1e12" width="5" unitx="1"/>)",
         [](const CDidudProjectView& p) {
             EXPECT_EQ(p.dpi, 10000);
             // The dpi is limited before it matters to the size: 5 cm at 10000 dpi are about 19685
             // pixels, below 32760, so the width stays as written.
             EXPECT_EQ(p.pageWidth, 5.0);
         }},
        {"huge nombre", R"(<Project nombreSize="1e9" nombreEdgePixel="2000000000"/>)",
         [](const CDidudProjectView& p) {
             EXPECT_EQ(p.nombreStyle.size, 512.0);
             EXPECT_EQ(p.nombreStyle.edgeWidth, 64);
         }},
        {"negative nombre", R"(<Project nombreSize="-3" nombreEdgePixel="-1"/>)",
         [](const CDidudProjectView& p) {
             EXPECT_EQ(p.nombreStyle.size, 0.0);
             EXPECT_EQ(p.nombreStyle.edgeWidth, 0);
         }},
        {"an int out of range does not convert", R"(<Project begin="99999999999" dir="0"/>)",
         [](const CDidudProjectView& p) {
             // Too many digits for a 32-bit int is a failed conversion and is not cut to the
             // largest int, so begin is kept and dir is not read.
             EXPECT_EQ(p.pageBegin, 7);
             EXPECT_EQ(p.pageDir, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDidudProjectView p;
        ProjectDistinct(p);
        // Bad values do not make Open fail; failure is kept for files that are no project at all.
        // This ASSERT ends the whole test, while one that fails inside a check leaves just that
        // lambda.
        ASSERT_TRUE(OpenText(p, c.xml)) << p.LastError();
        c.check(p);
    }
}

// A file that cannot be read as a project changes nothing: not the pages, not the settings, not the path.
// Open used to empty the pages first, and the window's Close then saved the empty list over the old file.
TEST_F(ProjectFileTest, HostileFilesChangeNothing) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    std::string many = "<Project>";
    // The <= gives one page more than the limit; the end of this test opens exactly the limit, so
    // both sides of the boundary are covered.
    for (int i = 0; i <= kProjectMaxPages; ++i) many += "<Page/>";
    many += "</Project>";
    std::string manyAttributes = "<Project";
    // The names are numbered because repeated attribute names are an error in XML by themselves,
    // and the refusal would then say nothing about their count.
    for (int i = 0; i < 5000; ++i) manyAttributes += " a" + std::to_string(i) + "=\"1\"";
    manyAttributes += "/>";
    struct Case {
        const char* what;
        std::string text;
    } const cases[] = {
        {"broken XML", "<Project begin=\"3\"><Page filename=\"a\"></Project"},
        {"not XML", "\x89PNG\r\n\x1a\n...."},
        {"empty", ""},
        {"another root", "<Projects begin=\"3\"><Page/></Projects>"},
        {"a document type", "<!DOCTYPE Project [<!ENTITY e \"x\">]><Project begin=\"3\"/>"},
        {"deep nesting", deep},
        {"too many pages", many},
        {"too many attributes", manyAttributes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDidudProjectView p;
        ProjectDistinct(p);
        p.projectPath = Path("book.pmps");
        p.SetPageNum(3);
        p.pages[1].fileName = u"keep.pmp";
        p.currentPage = 2;
        // Starts as true so that the check below shows Open setting it to false even when it
        // fails.
        bool changed = true;
        EXPECT_FALSE(OpenText(p, c.text, &changed));
        EXPECT_FALSE(p.LastError().empty());
        EXPECT_FALSE(changed);
        EXPECT_EQ(p.PageNum(), 3);
        EXPECT_EQ(p.pages[1].fileName, u"keep.pmp");
        EXPECT_EQ(p.currentPage, 2);
        // The path must not move to t.pmps: the next Save would otherwise write the old pages over
        // the file that was refused.
        EXPECT_EQ(p.projectPath, Path("book.pmps"));
        EXPECT_EQ(p.pageBegin, 7);
        EXPECT_EQ(p.dpi, 350);
    }
    CDidudProjectView p;
    p.SetPageNum(2);
    EXPECT_FALSE(p.Open(Path("missing.pmps"), nullptr));
    EXPECT_EQ(p.PageNum(), 2);
    // A folder can carry the project extension too; opening it must fail like a missing file and
    // leave the two pages alone.
    std::filesystem::create_directory(dir_ / "folder.pmps");
    EXPECT_FALSE(p.Open(Path("folder.pmps"), nullptr));
    EXPECT_EQ(p.PageNum(), 2);

    // The largest project the limit allows still opens.
    std::string most = "<Project>";
    for (int i = 0; i < kProjectMaxPages; ++i) most += "<Page/>";
    most += "</Project>";
    ASSERT_TRUE(OpenText(p, most)) << p.LastError();
    EXPECT_EQ(p.PageNum(), kProjectMaxPages);
}

// A page file name joined to the folder unchecked could name any file: such a page is not created and the
// caller hears of it as of a missing page.
TEST_F(ProjectFileTest, PageNamesMustBeBare) {
    std::filesystem::create_directory(dir_ / "book");
    // This document exists one level above the project, so "../outside.pmp" names a real file, and
    // the refusal cannot be put down to a missing one.
    WritePage("outside.pmp", 64, 64, 0xFF336699u, 8, 8);
    WritePage("book/in.pmp", 64, 32, 0xFF336699u, 8, 4);
    // Backslash and drive colon are listed as well because Windows treats them as parts of a path.
    const char* bad[] = {"../outside.pmp", "..", ".", "sub/in.pmp", "..\\outside.pmp", "c:in.pmp"};
    for (const char* name : bad) {
        SCOPED_TRACE(name);
        WriteText(dir_ / "book" / "b.pmps", std::string("<Project><Page filename=\"in.pmp\"/><Page filename=\"") +
                                                name + "\"/></Project>");
        CDidudProjectView p;
        bool changed = false;
        ASSERT_TRUE(p.Open(Path("book/b.pmps"), &changed));
        EXPECT_TRUE(changed);
        // The refused page keeps its place in the list as a page without a document, so the pages
        // around it do not shift. Its width is 1, where the outside document would have given 64.
        ASSERT_EQ(p.PageNum(), 2);
        EXPECT_EQ(p.pages[0].fileName, u"in.pmp");
        EXPECT_EQ(p.pages[0].docWidth, 64);
        EXPECT_EQ(p.pages[1].fileName, u"");
        EXPECT_EQ(p.pages[1].docWidth, 1);
        EXPECT_FALSE(p.PageIncluded(Path("outside.pmp")));
    }
}

TEST_F(ProjectFileTest, OpenReadsThePageDocuments) {
    WritePage("0001.pmp", 600, 900, 0xFF00FF00u, 100, 150, 350, 1);
    WriteText(dir_ / "b.pmps", "<Project><Page filename=\"0001.pmp\"/><Page filename=\"0002.pmp\"/><Page/></Project>");
    CDidudProjectView p;
    bool changed = false;
    ASSERT_TRUE(p.Open(Path("b.pmps"), &changed));
    EXPECT_TRUE(changed) << "0002.pmp is missing";
    EXPECT_EQ(p.pages[0].docWidth, 600);
    EXPECT_EQ(p.pages[0].docDpi, 350);
    EXPECT_TRUE(p.pages[0].hasComicTemplate);
    EXPECT_EQ(p.DisplayThumb(0)->height, 64);
    EXPECT_EQ(p.pages[1].fileName, u"");
    EXPECT_EQ(p.PagePath(0), Path("0001.pmp"));
    EXPECT_TRUE(p.PageIncluded(Path("0001.pmp")));

    // The same project and the same flag are used again: changed is still true from the first
    // opening, so Open has to reset it when every named document is found.
    WriteText(dir_ / "c.pmps", "<Project><Page filename=\"0001.pmp\"/></Project>");
    ASSERT_TRUE(p.Open(Path("c.pmps"), &changed));
    EXPECT_FALSE(changed);
}

// Save used to answer true whatever happened.
TEST_F(ProjectFileTest, FailedSavesReportFailure) {
    CDidudProjectView p;
    p.SetPageNum(2);
    EXPECT_FALSE(p.Save()) << "no path";
    // Save does not create missing folders; it fails and leaves a message.
    p.projectPath = Path("no/such/folder/b.pmps");
    EXPECT_FALSE(p.Save());
    EXPECT_FALSE(p.LastError().empty());
    // A folder already stands where the file should go. Save must fail without replacing it.
    std::filesystem::create_directory(dir_ / "d.pmps");
    p.projectPath = Path("d.pmps");
    EXPECT_FALSE(p.Save());
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "d.pmps"));
    p.projectPath = Path("ok.pmps");
    EXPECT_TRUE(p.Save());
    // A save that succeeds also clears the message left by the failed ones before it.
    EXPECT_TRUE(p.LastError().empty());
    // Looks for leftovers of the failed saves, such as a partly written file: the fixture's
    // directory may hold just the saved project and the folder made above.
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_TRUE(e.path().filename() == "ok.pmps" || e.path().filename() == "d.pmps") << e.path() << ": left behind";
}

}  // namespace
}  // namespace vuvo::project_test
