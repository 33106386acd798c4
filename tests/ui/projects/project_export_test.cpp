// The project export: file names, which pages are written, the overwrite check, cut and fit sizes, the
// plain copy of tiles for JPEG, and a three-page project written as PSD, PNG and JPEG and read back with
// its sizes, depths and page numbers; a page whose file cannot be written is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/geometry/units.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "fileformats/image_auto.h"
#include "fileformats/pmp/pmp_document.h"
#include "fileformats/png_codec.h"
#include "platform/text_fixed_backend.h"
#include "tests/ui/projects/project_fixture.h"
#include "ui/projects/project_export.h"
#include "vector/text/font_list.h"

namespace vuvo::project_test {
namespace {

namespace fs = std::filesystem;

TEST(ProjectExportNames, ZerosBeforeTheNumber) {
    struct Case {
        int64_t n;
        const char16_t* psd;
    };
    for (const Case& c : {Case{1, u"0001.psd"}, Case{9, u"0009.psd"}, Case{10, u"0010.psd"}, Case{99, u"0099.psd"},
                          Case{100, u"0100.psd"}, Case{999, u"0999.psd"}, Case{1000, u"1000.psd"}, Case{0, u"0000.psd"},
                          Case{-5, u"000-5.psd"}, Case{12345, u"12345.psd"}}) {
        EXPECT_EQ(ExportPSDName(c.n), c.psd) << c.n;
    }
    EXPECT_EQ(ExportPNGName(12), u"0012.png");
    EXPECT_EQ(ExportJpegName(123), u"0123.jpg");
}

TEST(ProjectExportRules, PagesSelectedCutSizesAndTiles) {
    CDidudProjectView p;
    p.SetPageNum(4);  // 0 | 1 2 | 3
    p.pages[0].fileName = u"a.pmp";
    p.pages[1].fileName = u"b.pmp";
    p.pages[1].spread = true;
    p.pages[2].fileName = u"c.pmp";
    EXPECT_TRUE(ExportPageSelected(p, 0, false));
    EXPECT_TRUE(ExportPageSelected(p, 1, false)) << "the page carrying the spread";
    EXPECT_FALSE(ExportPageSelected(p, 2, true)) << "its partner is in its document";
    EXPECT_FALSE(ExportPageSelected(p, 3, false)) << "no document";
    EXPECT_TRUE(ExportPageSelected(p, 3, true)) << "a blank page";
    EXPECT_FALSE(ExportPageSelected(p, 4, true));
    EXPECT_EQ(FirstExistPage(p), 0);
    CDidudProjectView none;
    none.SetPageNum(2);
    EXPECT_EQ(FirstExistPage(none), 0);

    CDidudPage page;
    page.comicTemplate.outerWidth = 18.2;
    page.comicTemplate.outerHeight = 25.7;
    page.comicTemplate.cutSize = 0.3;
    page.comicTemplate.open = true;
    NRECT cut = WebCutSize(page, 600);
    EXPECT_EQ(cut.w, static_cast<int>(Cm2Pixel(36.7, 600)));
    EXPECT_EQ(cut.h, static_cast<int>(Cm2Pixel(25.7, 600)));
    page.comicTemplate.outerWidth = 1e9;  // a template that comes from a file, unbounded
    page.comicTemplate.outerHeight = -4;
    cut = WebCutSize(page, 600);
    EXPECT_EQ(cut.w, 32760);
    EXPECT_EQ(cut.h, 1);

    // A uniform tile has no pixels of its own: the plain copy takes its value, not zero.
    CImageTile32 tiles;
    ASSERT_TRUE(tiles.Resize(200, 130));
    tiles.Fill(TBpp32{0xFFFFFFFFu});
    tiles.TileAlloc(1, 0)->Fill(TBpp32{0xFF000000u});
    CImage32 plain;
    ASSERT_TRUE(FlattenTiles(tiles, &plain));
    EXPECT_EQ(plain.PixelGet(5, 5).c, 0xFFFFFFFFu);
    EXPECT_EQ(plain.PixelGet(150, 5).c, 0xFF000000u);
    EXPECT_EQ(plain.PixelGet(5, 129).c, 0xFFFFFFFFu);
}

class ProjectExport : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        fonts.ListUpFonts(true);
        out = dir_ / "out";
        fs::create_directories(out);
        folder = utf8_to_unicode(out.string() + "/");
        context = {&align_, &system_, &fonts, false};
        // Three pages at 100 dpi; the first and the third hold a comic template (finished 22 x 31 cm, as
        // large as the canvas), the second none.
        WritePage("p1.pmp", 866, 1220, 0xFFFFFFFFu, 60, 80, 100, 1);
        WritePage("p2.pmp", 400, 300, 0xFFFFFFFFu, 60, 45, 100, 0);
        WritePage("p3.pmp", 866, 1220, 0xFFFFFFFFu, 60, 80, 100, 1);
        project.projectPath = Path("book.pmps");
        project.SetPageNum(4);
        project.pages[0].fileName = u"p1.pmp";
        project.pages[1].fileName = u"p2.pmp";
        project.pages[2].fileName = u"p3.pmp";
        for (int i = 0; i < 3; ++i) project.UpdateThumbnail(i, nullptr);
        project.nombreStyle.position = kNombreCentre;
        project.nombreStyle.size = 20;
    }
    bool Exists(const std::u16string& name) const { return fs::exists(out / unicode_to_utf8(name)); }
    // Width, height, channels and colour mode of a PSD file's header.
    struct PsdHeader {
        int width = 0, height = 0, channels = 0, mode = -1;
    };
    PsdHeader ReadPsd(const std::u16string& name) const {
        const std::string bytes = ReadText(out / unicode_to_utf8(name));
        PsdHeader h;
        if (bytes.size() < 26 || bytes.compare(0, 4, "8BPS") != 0) return h;
        const auto be = [&bytes](size_t at, int n) {
            uint32_t v = 0;
            for (int k = 0; k < n; ++k) v = (v << 8) | static_cast<unsigned char>(bytes[at + k]);
            return static_cast<int>(v);
        };
        h.channels = be(12, 2);
        h.height = be(14, 4);
        h.width = be(18, 4);
        h.mode = be(24, 2);
        return h;
    }
    CImage32 Load(const std::u16string& name) const {
        CImage32 image;
        const std::u16string path = folder + name;
        EXPECT_TRUE(LoadImageAuto(&image, path, name.substr(name.size() - 4))) << unicode_to_utf8(name);
        return image;
    }
    // The darkest grey of a block of the image.
    static int Darkest(const CImage32& image, int x0, int y0, int x1, int y1) {
        int darkest = 255;
        for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
                const uint32_t c = image.PixelGet(x, y).c;
                darkest = std::min<int>(darkest, static_cast<int>((c >> 8) & 0xFF));
            }
        }
        return darkest;
    }

    CFontList fonts;
    fs::path out;
    std::u16string folder;
    TProjectExportContext context;
    CDidudProjectView project;
};

// PSD: one file per page with a document, grey by default, of the page's size; an empty page only when
// asked; the range limits the pages; the numbers sit at the bottom centre of the finished frame.
TEST_F(ProjectExport, PsdFilesOfThePagesInTheRange) {
    TProjectPSDOptions options;
    options.from = 1;
    options.to = 4;
    EXPECT_TRUE(ExportProjectPSD(project, folder, options, context).empty());
    EXPECT_TRUE(Exists(u"0001.psd"));
    EXPECT_TRUE(Exists(u"0002.psd"));
    EXPECT_TRUE(Exists(u"0003.psd"));
    EXPECT_FALSE(Exists(u"0004.psd")) << "no document, empty pages off";
    const PsdHeader first = ReadPsd(u"0001.psd");
    EXPECT_EQ(first.width, 866);
    EXPECT_EQ(first.height, 1220);
    EXPECT_EQ(first.mode, 1) << "grey";
    EXPECT_EQ(ReadPsd(u"0002.psd").width, 400);
    EXPECT_TRUE(ExportWouldOverwrite(project, folder, true, false));
    EXPECT_FALSE(ExportWouldOverwrite(project, folder, false, true));

    fs::remove_all(out);
    fs::create_directories(out);
    options.gray = false;
    options.from = 2;
    options.to = 4;
    context.exportEmpty = true;
    EXPECT_TRUE(ExportProjectPSD(project, folder, options, context).empty());
    EXPECT_FALSE(Exists(u"0001.psd")) << "before the range";
    EXPECT_EQ(ReadPsd(u"0002.psd").mode, 3) << "colour";
    const PsdHeader blank = ReadPsd(u"0004.psd");
    EXPECT_EQ(blank.width, project.PixelWidth()) << "a blank page of the project's size";
    options.from = 3;
    options.to = 2;
    fs::remove_all(out);
    fs::create_directories(out);
    EXPECT_TRUE(ExportProjectPSD(project, folder, options, context).empty());
    EXPECT_TRUE(fs::is_empty(out)) << "an empty range writes nothing";
}

// PNG and JPEG fitted into the box, cut at the finish line, with and without the page numbers.
TEST_F(ProjectExport, WebImagesFittedCutAndNumbered) {
    TProjectWebOptions options;
    options.width = options.height = 5000;
    options.from = 1;
    options.to = 3;
    options.cut = false;
    options.nombre = true;
    EXPECT_TRUE(ExportProjectWeb(project, folder, options, context).empty());
    CImage32 page1 = Load(u"0001.png");
    ASSERT_EQ(page1.height, 5000) << "enlarged to touch the box";
    EXPECT_NEAR(page1.width, 866.0 / 1220.0 * 5000, 1.0);
    // The number: at the bottom centre of the finished frame, i.e. of this canvas.
    const int centre = page1.width / 2, bottom = page1.height;
    EXPECT_LT(Darkest(page1, centre - 200, bottom - 300, centre + 200, bottom), 100) << "the number is there";
    EXPECT_GT(Darkest(page1, 0, 0, page1.width, bottom / 2), 200) << "white paper elsewhere";
    CImage32 page2 = Load(u"0002.png");
    EXPECT_EQ(page2.width, 5000);
    EXPECT_EQ(page2.height, 3750) << "a landscape page touches the box's width";
    EXPECT_TRUE(ExportWouldOverwrite(project, folder, false, true));

    fs::remove_all(out);
    fs::create_directories(out);
    options.width = options.height = 800;
    options.jpeg = true;
    options.nombre = false;
    options.cut = true;
    EXPECT_TRUE(ExportProjectWeb(project, folder, options, context).empty());
    ASSERT_TRUE(Exists(u"0001.jpg"));
    CImage32 jpeg = Load(u"0001.jpg");
    const int cutW = static_cast<int>(Cm2Pixel(22.0, 100)), cutH = static_cast<int>(Cm2Pixel(31.0, 100));
    EXPECT_EQ(jpeg.height, 800);
    EXPECT_NEAR(jpeg.width, static_cast<double>(cutW) / cutH * 800, 1.0);
    EXPECT_GT(Darkest(jpeg, 0, 0, jpeg.width, jpeg.height), 200) << "white paper, no number, no black tiles";
    EXPECT_TRUE(ExportWouldOverwrite(project, folder, false, true)) << "a .jpg counts for the web export too";
}

// A page whose file cannot be written is named; the others are still written.
TEST_F(ProjectExport, AFailedWriteIsReportedAndTheRestWritten) {
    fs::create_directories(out / "0002.png");  // a folder where the file should go
    TProjectWebOptions options;
    options.from = 1;
    options.to = 3;
    const TExportFailures failed = ExportProjectWeb(project, folder, options, context);
    EXPECT_EQ(failed, (TExportFailures{2}));
    EXPECT_TRUE(Exists(u"0001.png"));
    EXPECT_TRUE(Exists(u"0003.png"));
    // A page whose document is gone is passed over without a failure.
    fs::remove(dir_ / "p3.pmp");
    fs::remove_all(out / "0002.png");
    fs::remove(out / "0003.png");
    EXPECT_TRUE(ExportProjectWeb(project, folder, options, context).empty());
    EXPECT_FALSE(Exists(u"0003.png"));
}

}  // namespace
}  // namespace vuvo::project_test
