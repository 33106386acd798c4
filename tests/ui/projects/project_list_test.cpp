// The project's page list: spreads for both parities of the first number and both binding sides, the list
// operations and where they leave the current page, page sizes, and the thumbnails the page view shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/projects/project_fixture.h"

namespace vuvo::project_test {
namespace {

// Checks the page list behind the project window without opening any window: how pages pair into
// rows, how inserting and removing move the current page, and how sizes and thumbnails come out.
// Most cases are rows of a table run through a new CDidudProjectView, so no state passes from one
// row to the next. The list is filled first with SetPageNum, then the first number, the binding
// side or file names are set, and the results are read back. The last tests write real page
// documents into a temporary folder and let UpdateThumbnail load them through projectPath and the
// page's fileName.
TEST(ProjectSpreadTest, RowsNeighboursAndSides) {
    struct Case {
        int begin, dir, count;
        std::vector<int> rows, neighbours, sides;
        int layerNum;
    } const cases[] = {
        // Numbers 1 | 2 3 | 4 5: the first page stands alone.
        {1, 0, 5, {0, 1, 1, 2, 2}, {-1, 2, 1, 4, 3}, {1, 0, 1, 0, 1}, 3},
        // Numbers 2 3 | 4 5 | 6.
        {2, 0, 5, {0, 0, 1, 1, 2}, {1, 0, 3, 2, -1}, {0, 1, 0, 1, 0}, 3},
        {1, 1, 5, {0, 1, 1, 2, 2}, {-1, 2, 1, 4, 3}, {0, 1, 0, 1, 0}, 3},
        {2, 1, 4, {0, 0, 1, 1}, {1, 0, 3, 2}, {1, 0, 1, 0}, 2},
        // Odd first numbers other than 1, and negative ones, pair the same way.
        {3, 0, 4, {0, 1, 1, 2}, {-1, 2, 1, -1}, {1, 0, 1, 0}, 3},
        {-2, 0, 3, {0, 0, 1}, {1, 0, -1}, {0, 1, 0}, 2},
        {1, 0, 0, {}, {}, {}, 1},
    };
    // The rule behind the table: an even page number opens a row and the odd number after it joins
    // it. With begin 2 and 5 pages the numbers are 2 to 6, so the rows are 0 0 1 1 2 and page 6
    // has no neighbour (-1). With dir 0 an even number is on side 0 and an odd one on side 1; dir
    // 1 swaps them.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "begin " << c.begin << " dir " << c.dir << " count " << c.count);
        CDidudProjectView p;
        p.SetPageNum(c.count);
        p.SetPageBegin(c.begin);
        p.SetPageDir(c.dir);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(p.LayerPos(i), c.rows[i]) << i;
            EXPECT_EQ(p.NeighborIndex(i), c.neighbours[i]) << i;
            EXPECT_EQ(p.Side(i), c.sides[i]) << i;
        }
        // An empty project still reports one row, as the last case expects, although no index has
        // a position in it.
        EXPECT_EQ(p.LayerNum(), c.layerNum);
        // Both ends just outside the list give -1 and not a clamped row; with a count of 0 that
        // includes index 0.
        EXPECT_EQ(p.LayerPos(-1), -1);
        EXPECT_EQ(p.LayerPos(c.count), -1);
    }
}

// A first number near the int limit comes from the file unbounded: numbering and sides stay defined.
TEST(ProjectSpreadTest, HugeFirstNumber) {
    CDidudProjectView p;
    p.SetPageNum(3);
    p.SetPageBegin(2147483647);
    // The number is begin + index, here 2147483647 + 2, which no longer fits an int, so it has to
    // be computed and returned in a wider type.
    EXPECT_EQ(p.PageNumber(2), 2147483649LL);
    // 2147483647 is odd, so the first page stands alone on side 1. The next number, 2147483648, is
    // even and opens row 1, which index 2 then shares.
    EXPECT_EQ(p.Side(0), 1);
    EXPECT_EQ(p.Side(1), 0);
    EXPECT_EQ(p.LayerPos(2), 1);
}

// A spread flag belongs to a row of two pages. If both pages carry it the first one keeps it, and
// a page without a neighbour loses it. With begin 2 the rows are (0,1), (2,3) and (4): flags on 0,
// 1, 2 and 4 come down to 0 and 2.
TEST(ProjectSpreadTest, NormalisationKeepsOneFlagPerRow) {
    struct Case {
        int begin;
        std::vector<bool> before, after;
    } const cases[] = {
        {1, {false, true, true, false, false}, {false, true, false, false, false}},
        {1, {true, false, true, true, false}, {false, false, true, true, false}},  // page 0 stands alone
        {1, {false, false, true, false, true}, {false, false, true, false, true}},  // the second keeps its own
        {2, {true, true, true, false, true}, {true, false, true, false, false}},    // the last stands alone
    };
    for (const Case& c : cases) {
        CDidudProjectView p;
        p.SetPageNum(static_cast<int>(c.before.size()));
        p.SetPageBegin(c.begin);
        // The flags are written straight into the pages, so the list may hold combinations that
        // break the rule until UpdateSpreadPage runs.
        for (size_t i = 0; i < c.before.size(); ++i) p.pages[i].spread = c.before[i];
        p.UpdateSpreadPage();
        for (size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(p.pages[i].spread, c.after[i]) << c.begin << " " << i;
    }
}

std::vector<std::u16string> ProjectNames(const CDidudProjectView& p) {
    std::vector<std::u16string> out;
    for (const CDidudPage& page : p.pages) out.push_back(page.fileName);
    return out;
}

// Names the pages a, b, c and so on, so that a list can be compared by its names after an
// operation. It returns the same view, which lets a caller set currentPage in one statement.
CDidudProjectView& ProjectNamed(CDidudProjectView& p, int n) {
    p.SetPageNum(n);
    for (int i = 0; i < n; ++i) p.pages[static_cast<size_t>(i)].fileName = std::u16string(1, static_cast<char16_t>(u'a' + i));
    return p;
}

// Insert puts blank pages in front of the current one and leaves the index alone, so the first new
// page becomes current. Remove starts at the current page and is limited twice: by the end of the
// list and by the rule that one page must remain. Three pages, current 0, asked for 5: two go and
// c stays. Five pages, current 4, asked for 2: only e goes and the current index steps back to 3.
TEST(ProjectListTest, InsertAndRemoveAtTheCurrentPage) {
    struct Case {
        const char* what;
        int count, current;
        bool insert;
        int n;
        std::vector<std::u16string> names;
        int currentAfter;
    } const cases[] = {
        {"two before the first", 3, 0, true, 2, {u"", u"", u"a", u"b", u"c"}, 0},
        {"one before the last", 3, 2, true, 1, {u"a", u"b", u"", u"c"}, 2},
        {"none", 3, 1, true, 0, {u"a", u"b", u"c"}, 1},
        {"without a current page", 3, -1, true, 2, {u"a", u"b", u"c"}, -1},
        {"remove the middle", 4, 1, false, 1, {u"a", u"c", u"d"}, 1},
        {"remove two from the middle", 4, 1, false, 2, {u"a", u"d"}, 1},
        {"one page stays", 2, 1, false, 3, {u"a"}, 0},
        {"at least one page stays", 3, 0, false, 5, {u"c"}, 0},
        {"the last page, past the end", 5, 4, false, 2, {u"a", u"b", u"c", u"d"}, 3},
        {"remove without a current page", 3, -1, false, 1, {u"a", u"b", u"c"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDidudProjectView p;
        ProjectNamed(p, c.count).currentPage = c.current;
        if (c.insert)
            p.Insert(c.n);
        else
            p.Remove(c.n);
        EXPECT_EQ(ProjectNames(p), c.names);
        EXPECT_EQ(p.currentPage, c.currentAfter);
    }
    CDidudProjectView p;
    ProjectNamed(p, 2);
    // This form takes the position first and the number of pages second, and does not depend on
    // currentPage, which nothing here sets. The position may equal the page count, which appends.
    p.Insert(2, 1);
    EXPECT_EQ(ProjectNames(p), (std::vector<std::u16string>{u"a", u"b", u""})) << "the page count appends";
    p.Insert(4, 1);
    p.Insert(-1, 1);
    EXPECT_EQ(p.PageNum(), 3) << "outside 0 .. count nothing is inserted";
}

TEST(ProjectListTest, PageCountIsLimited) {
    CDidudProjectView p;
    // Requests are clamped rather than refused: a negative count gives an empty list and 20000
    // gives the maximum.
    for (const auto& [asked, got] : std::vector<std::pair<int, int>>{{8, 8}, {0, 0}, {-3, 0}, {20000, kProjectMaxPages}}) {
        p.SetPageNum(asked);
        EXPECT_EQ(p.PageNum(), got) << asked;
    }
    p.SetPageNum(kProjectMaxPages - 1);
    p.currentPage = 0;
    // One place is left and five pages are asked for, so the insertion is cut to what fits. The
    // next call finds the list full and adds nothing.
    p.Insert(5);
    EXPECT_EQ(p.PageNum(), kProjectMaxPages);
    p.Insert(1);
    EXPECT_EQ(p.PageNum(), kProjectMaxPages);
}

// SetPageNum, Close and InitProject used to keep an index past the new list.
TEST(ProjectListTest, CurrentPageStaysInTheList) {
    // The three operations that shorten the list take turns on the same starting state. The
    // indices 7, 9 and 8 are valid among 10 pages but lie past the end of the 4 pages that are
    // left, or of a closed project.
    for (int op = 0; op < 3; ++op) {
        CDidudProjectView p;
        p.SetPageNum(10);
        p.currentPage = 7;
        p.hover = 9;
        p.dragSource = 8;
        p.dragging = true;
        if (op == 0) p.SetPageNum(4);
        if (op == 1) p.Close();
        if (op == 2) p.InitProject();
        SCOPED_TRACE(op);
        // An index that fell out of the list becomes -1, no page, and is not moved to the last
        // remaining one. A drag whose source page is gone ends as well.
        EXPECT_EQ(p.currentPage, -1);
        EXPECT_EQ(p.Page(), nullptr);
        EXPECT_EQ(p.hover, -1);
        EXPECT_EQ(p.dragSource, -1);
        EXPECT_FALSE(p.dragging);
    }
    CDidudProjectView p;
    p.SetPageNum(10);
    p.currentPage = 3;
    p.SetPageNum(5);
    EXPECT_EQ(p.currentPage, 3) << "an index still in the list stays";
}

TEST(ProjectListTest, PathsAndLookups) {
    CDidudProjectView p;
    p.projectPath = u"/work/comic/book.pmps";
    ProjectNamed(p, 3);
    p.pages[2].fileName = u"b";  // two pages of one name: the first wins
    // PagePath joins the folder part of projectPath with the page's fileName. No file has to exist
    // for this or for the lookups below.
    EXPECT_EQ(p.PagePath(1), u"/work/comic/b");
    int index = -1;
    EXPECT_EQ(p.Page(u"/work/comic/b", &index), &p.pages[1]);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(p.Page(u"/work/comic/B", &index), nullptr) << "exact compare";
    EXPECT_TRUE(p.PageIncluded(u"/work/comic/a"));
    // The third page was renamed to b above, so no page is called c any more.
    EXPECT_FALSE(p.PageIncluded(u"/work/comic/c"));
    EXPECT_EQ(p.Page(3), nullptr);
    EXPECT_EQ(p.Page(-1), nullptr);
    // The folder is taken from the current projectPath, so changing that one field moves the pages
    // while their file names stay as they are.
    p.projectPath = u"book.pmps";
    EXPECT_EQ(p.PagePath(0), u"a") << "no folder";
    p.projectPath = u"C:\\comic\\book.pmps";
    EXPECT_EQ(p.PagePath(0), u"C:\\comic\\a") << "a path written on Windows";
}

// Lengths turn into pixels through the resolution and lose their fraction: 25.8 cm / 2.54 * 600 is
// 6094.49, which gives 6094. The result is held between 1 and kProjectMaxPixelSide. The limit has
// to be applied before the conversion to int, since a value like 1e300 does not fit one.
TEST(ProjectListTest, PixelSizes) {
    struct Case {
        double value;
        int unit, dpi, pixels;
    } const cases[] = {
        {1024.0, kProjectUnitPixel, 600, 1024}, {2480.9, kProjectUnitPixel, 600, 2480},
        {25.8, kProjectUnitCm, 600, 6094},
        {2.0, kProjectUnitInch, 350, 700},      {100.0, 7, 600, 100},  // an unknown unit counts as pixels
        {0.2, kProjectUnitPixel, 600, 1},       {-5.0, kProjectUnitCm, 600, 1},
        {1e300, kProjectUnitPixel, 600, kProjectMaxPixelSide}, {200.0, kProjectUnitCm, 600, kProjectMaxPixelSide},
    };
    for (const Case& c : cases) {
        CDidudProjectView p;
        // Width and height have their own units, so both sides get the same input and must give
        // the same number.
        p.pageWidth = c.value;
        p.unitX = c.unit;
        p.pageHeight = c.value;
        p.unitY = c.unit;
        p.dpi = c.dpi;
        EXPECT_EQ(p.PixelWidth(), c.pixels) << c.value << " unit " << c.unit;
        EXPECT_EQ(p.PixelHeight(), c.pixels) << c.value << " unit " << c.unit;
    }
}

TEST(ProjectListTest, InitProjectKeepsPathAndThumbnailSize) {
    CDidudProjectView p;
    p.projectPath = u"/a/b.pmps";
    // Each value set from here on differs from the default, so a field that InitProject forgot
    // would show up below.
    p.SetH(150);
    p.SetPageNum(3);
    p.SetPageBegin(4);
    p.SetPageDir(1);
    p.SetNombre(false);
    p.pageWidth = 25.8;
    p.unitX = p.unitY = kProjectUnitCm;
    p.dpi = 350;
    p.type = 1;
    p.layerType = 2;
    p.nombreStyle.size = 22;
    p.InitProject();
    // A project counts as closed although its path is still set, so a path alone does not tell
    // that one is open.
    EXPECT_TRUE(p.IsClosed());
    EXPECT_EQ(p.projectPath, u"/a/b.pmps");
    EXPECT_EQ(p.thumbSize, 150);
    EXPECT_EQ(p.pageBegin, 1);
    EXPECT_EQ(p.pageDir, 0);
    EXPECT_TRUE(p.nombre);
    EXPECT_EQ(p.pageWidth, 1024.0);
    EXPECT_EQ(p.unitX, kProjectUnitPixel);
    EXPECT_EQ(p.dpi, 600);
    EXPECT_EQ(p.type, -1);
    EXPECT_EQ(p.layerType, 0);
    EXPECT_EQ(p.nombreStyle.size, 14.0);
}

TEST(ProjectListTest, PageClearKeepsSourceThumbnailAndTemplate) {
    CDidudPage page;
    page.fileName = u"0001.pmp";
    page.thumb.Resize(10, 10);
    page.sourceThumb.Resize(20, 30);
    page.spread = page.nombreDisabled = page.hasComicTemplate = true;
    page.docWidth = page.docHeight = 50;
    page.docDpi = 350;
    page.nombrePos = 2;
    page.nombreAdjustX = page.nombreAdjustY = 4;
    page.comicTemplate.innerWidth = 3;
    page.viewRect.Set(1, 2, 3, 4);
    page.Clear();
    EXPECT_FALSE(page.Exists());
    // A cleared image is 1 x 1 rather than empty, and the document size also falls back to 1.
    EXPECT_EQ(page.thumb.width, 1);
    EXPECT_FALSE(page.spread || page.nombreDisabled || page.hasComicTemplate);
    EXPECT_EQ(page.docWidth, 1);
    EXPECT_EQ(page.docDpi, 600);
    EXPECT_EQ(page.nombrePos, -1);
    EXPECT_EQ(page.nombreAdjustX, 0);
    // The source thumbnail, the template values and the view rectangle outlive Clear. Code that
    // reads them has to ask Exists() or hasComicTemplate first, or it may use what the former page
    // left behind.
    EXPECT_EQ(page.sourceThumb.width, 20);
    EXPECT_EQ(page.comicTemplate.innerWidth, 3);
    EXPECT_EQ(page.viewRect, NRECT(1, 2, 3, 4));
}

// The frame: every outermost pixel black, the inside untouched.
void ProjectExpectFramed(const CImage32& img, TBpp32 inside) {
    for (int x = 0; x < img.width; ++x) {
        EXPECT_EQ(img.PixelGet(x, 0).c, 0xFF000000u) << x;
        EXPECT_EQ(img.PixelGet(x, img.height - 1).c, 0xFF000000u) << x;
    }
    for (int y = 0; y < img.height; ++y) {
        EXPECT_EQ(img.PixelGet(0, y).c, 0xFF000000u) << y;
        EXPECT_EQ(img.PixelGet(img.width - 1, y).c, 0xFF000000u) << y;
    }
    // A colour of 0 skips the middle, for pictures that have no single colour inside.
    if (inside.c != 0) {
        EXPECT_EQ(img.PixelGet(img.width / 2, img.height / 2).c, inside.c);
    }
}

// The view size sets the longer side of the sheet: 70 gives 64, 110 gives 101 and 256 gives 235.
// The shorter side follows from the paper in pixels with its fraction dropped: 36.4 x 25.8 cm is
// 8598 x 6094 px, and 235 * 6094 / 8598 = 166.6 gives 166.
TEST(ProjectThumbTest, BlankSheetHasThePapersAspect) {
    struct Case {
        double w, h;
        int unit, thumbSize, outW, outH;
    } const cases[] = {
        {1024, 1024, kProjectUnitPixel, 70, 64, 64},
        {25.8, 36.4, kProjectUnitCm, 70, 45, 64},   // 6094 x 8598 px
        {36.4, 25.8, kProjectUnitCm, 256, 235, 166},
        {2000, 1000, kProjectUnitPixel, 110, 101, 50},
    };
    for (const Case& c : cases) {
        CDidudProjectView p;
        p.SetH(c.thumbSize);
        p.pageWidth = c.w;
        p.pageHeight = c.h;
        p.unitX = p.unitY = c.unit;
        p.SetPageNum(1);
        CImage32 out;
        p.GetPageThumb(0, &out);
        EXPECT_EQ(out.width, c.outW) << c.w;
        EXPECT_EQ(out.height, c.outH) << c.w;
        // The middle may fall on either colour of the checker, so just the frame is compared here.
        ProjectExpectFramed(out, TBpp32{0});
        // The checker: squares of 4, white at the top left.
        EXPECT_EQ(out.PixelGet(1, 1).c, 0xFFFFFFFFu);
        EXPECT_EQ(out.PixelGet(3, 2).c, 0xFFFFFFFFu);
        // One square to the right of the white corner the colour changes; one right and one down,
        // at (5, 5), it is white again.
        EXPECT_EQ(out.PixelGet(5, 1).c, 0xFFE8E8E8u);
        EXPECT_EQ(out.PixelGet(5, 5).c, 0xFFFFFFFFu);
    }
    CDidudProjectView p;
    CImage32 untouched(3, 3);
    // This view has no pages, so index 0 is already outside the list and the caller's image must
    // keep its size.
    p.GetPageThumb(0, &untouched);
    EXPECT_EQ(untouched.width, 3) << "no page: nothing";
}

// A page holds two pictures: sourceThumb as it was given, and thumb fitted to the view. With the
// default view 200 x 100 becomes 64 x 32, while the source stays whole for later size changes.
TEST(ProjectThumbTest, ThumbnailsFitTheViewAndFollowItsSize) {
    CDidudProjectView p;
    p.SetPageNum(2);
    p.pages[0].fileName = u"x.pmp";
    CImage32 wide(200, 100);
    wide.Fill(TBpp32{0xFF2040FFu});
    p.SetThumbnail(&p.pages[0], &wide);
    EXPECT_EQ(p.pages[0].sourceThumb.width, 200);
    EXPECT_EQ(p.pages[0].thumb.width, 64);
    EXPECT_EQ(p.pages[0].thumb.height, 32);
    CImage32 shown;
    p.GetPageThumb(0, &shown);
    ASSERT_EQ(shown.width, 64);
    ProjectExpectFramed(shown, TBpp32{0xFF2040FFu});
    EXPECT_EQ(p.pages[0].thumb.PixelGet(0, 0).c, 0xFF2040FFu) << "the page's own thumbnail stays unframed";

    p.SetH(256);
    // UpdateThumb fits the pictures again after the view size changed. The test writes no x.pmp,
    // so the larger one has to come from sourceThumb, enlarged from 200 to 235 wide; 235 / 2 gives
    // the height 117.
    p.UpdateThumb();
    ASSERT_NE(p.DisplayThumb(0), nullptr);
    EXPECT_EQ(p.DisplayThumb(0)->width, 235);
    EXPECT_EQ(p.DisplayThumb(0)->height, 117);
    EXPECT_EQ(p.DisplayThumb(0)->PixelGet(100, 50).c, 0xFF2040FFu);
    p.GetPageThumb(0, &shown);
    EXPECT_EQ(shown.width, 235);
    EXPECT_EQ(p.DisplayThumb(2), nullptr);
}

// Thumbnail tests that need page documents on disk; the temporary folder and WritePage come from
// the base fixture.
class ProjectThumbFileTest : public ProjectTest {};

TEST_F(ProjectThumbFileTest, UpdateThumbnailReadsThePageDocument) {
    WritePage("one.pmp", 400, 800, 0xFF00AA00u, 128, 256, 350, 1);
    WritePage("two.pmp", 300, 300, 0xFF0000AAu, 64, 64, 600, 2);
    CDidudProjectView p;
    p.projectPath = Path("book.pmps");
    ProjectNamed(p, 4);
    p.pages[0].fileName = u"one.pmp";
    p.pages[1].fileName = u"two.pmp";
    p.pages[2].fileName = u"gone.pmp";
    p.pages[3].fileName = u"";
    bool changed = false;
    // The four pages cover a document with one template, one with two, a name without a file and
    // an empty name. They share one flag, so true says that something changed but not which page.
    for (int i = 0; i < 4; ++i) p.UpdateThumbnail(i, &changed);
    EXPECT_TRUE(changed);
    const CDidudPage& one = p.pages[0];
    EXPECT_EQ(one.docWidth, 400);
    EXPECT_EQ(one.docHeight, 800);
    EXPECT_EQ(one.docDpi, 350);
    EXPECT_TRUE(one.hasComicTemplate);
    // WritePage gives its first template a width of 17, so this value must have come out of the
    // document.
    EXPECT_EQ(one.comicTemplate.innerWidth, 17.0);
    EXPECT_EQ(one.sourceThumb.width, 128);
    // 128 x 256 fitted to a longest side of 64 gives 32 x 64.
    EXPECT_EQ(p.DisplayThumb(0)->width, 32);
    EXPECT_EQ(p.DisplayThumb(0)->height, 64);
    EXPECT_EQ(p.DisplayThumb(0)->PixelGet(10, 10).c, 0xFF00AA00u);
    EXPECT_FALSE(p.pages[1].hasComicTemplate) << "two templates are not one";
    EXPECT_EQ(p.pages[2].fileName, u"") << "a missing document: the page is not created";
    EXPECT_EQ(p.pages[3].fileName, u"");

    // A document that cannot be read keeps what the page had.
    WriteText(dir_ / "two.pmp", "not a document");
    changed = false;
    p.UpdateThumbnail(1, &changed);
    EXPECT_FALSE(changed);
    // An unreadable document keeps its link, size and picture, unlike the missing one above, whose
    // name is dropped.
    EXPECT_EQ(p.pages[1].fileName, u"two.pmp");
    EXPECT_EQ(p.pages[1].docWidth, 300);
    EXPECT_EQ(p.DisplayThumb(1)->PixelGet(5, 5).c, 0xFF0000AAu);
    // An index outside the list is ignored on both ends and leaves the flag alone.
    p.UpdateThumbnail(9, &changed);
    p.UpdateThumbnail(-1, nullptr);
    EXPECT_FALSE(changed);
}

// The format allows thumbnails of 1024 x 1024; a page keeps at most what the largest view shows, so that a
// project naming one such document thousands of times cannot take gigabytes.
TEST_F(ProjectThumbFileTest, LargeThumbnailsAreKeptSmall) {
    WritePage("big.pmp", 2000, 1000, 0xFF8040C0u, 1024, 512);
    CDidudProjectView p;
    p.projectPath = Path("book.pmps");
    p.SetPageNum(2);
    p.pages[0].fileName = p.pages[1].fileName = u"big.pmp";
    bool changed = false;
    p.UpdateThumbnail(0, &changed);
    // 1024 x 512 is reduced to a longest side of 256 with the aspect kept, while docWidth still
    // reports the document's real 2000.
    EXPECT_EQ(p.pages[0].sourceThumb.width, 256);
    EXPECT_EQ(p.pages[0].sourceThumb.height, 128);
    EXPECT_EQ(p.pages[0].sourceThumb.PixelGet(200, 100).c, 0xFF8040C0u);
    EXPECT_EQ(p.pages[0].docWidth, 2000);
    EXPECT_EQ(p.DisplayThumb(0)->width, 64);
    EXPECT_EQ(p.DisplayThumb(0)->height, 32);
    p.SetH(256);
    p.UpdateThumb();
    // The largest view shows 235 pixels, so the 256 that were kept are enough and the picture is
    // not enlarged.
    EXPECT_EQ(p.DisplayThumb(0)->width, 235);
    EXPECT_EQ(p.DisplayThumb(0)->PixelGet(100, 50).c, 0xFF8040C0u);
}

// A name that is not bare never reaches the file system, even when such a file exists.
TEST_F(ProjectThumbFileTest, UnsafeNamesAreDropped) {
    std::filesystem::create_directory(dir_ / "sub");
    WritePage("sub/p.pmp", 100, 100, 0xFF123456u, 16, 16);
    WritePage("outside.pmp", 100, 100, 0xFF123456u, 16, 16);
    CDidudProjectView p;
    p.projectPath = Path("sub/book.pmps");
    p.SetPageNum(3);
    // From the project's folder sub this name leads to a document that does exist. If it were
    // followed, docWidth would become 100 instead of staying 1.
    p.pages[0].fileName = u"../outside.pmp";
    p.pages[1].fileName = u"..";
    p.pages[2].fileName = u"p.pmp";
    bool changed = false;
    for (int i = 0; i < 3; ++i) p.UpdateThumbnail(i, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(p.pages[0].fileName, u"");
    EXPECT_EQ(p.pages[0].docWidth, 1);
    EXPECT_EQ(p.pages[1].fileName, u"");
    // The bare name beside the project file is still read, so the two others were dropped for
    // their form and not because loading failed.
    EXPECT_EQ(p.pages[2].docWidth, 100);
}

}  // namespace
}  // namespace vuvo::project_test
