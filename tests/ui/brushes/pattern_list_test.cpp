// The brush window's pattern pane: the folders under "pattern" and their caches, the cache names, the
// thumbnails and loop pictures, the remembered selection per combo position, presses on the list, the
// caption, the view modes and the preview box.
#include <filesystem>

#include "core/files/file_system.h"
#include "fileformats/png_codec.h"
#include "tests/ui/brushes/brush_fixture.h"
#include "toolkit/combobox.h"
#include "ui/brushes/pattern_size.h"
#include "toolkit/menu.h"
#include "toolkit/paintbox.h"
#include "toolkit/panel.h"
#include "toolkit/screen.h"
#include "ui/languages/message_tables.h"

namespace vuvo::main_test {
namespace {

namespace fs = std::filesystem;

// Runs the brush window's pattern list against real files written under the test folder. Most
// tests write patterns first and then call Make, so that the window finds them while it starts.
// Later changes on disk show up only after the folder is listed again, through ListUpTexture or a
// new combo choice. The tests then read the window's own state (Textures, TextureView, the combo
// box, the scroll bar) and check the cache files beside the patterns. The tests for cache names,
// thumbnails and header sizes call their functions directly and need no window.
class PatternList : public BrushWindowTest {
protected:
    std::string Pattern(const std::string& rest = "") const { return FilePath("pattern/" + rest); }
    // Makes the parent folders too, so writing "A/p10.png" also creates the pattern folder "A". A
    // failed ASSERT_TRUE leaves only this helper; the calling test goes on.
    void WritePng(const std::string& rest, int w, int h, uint32_t argb) const {
        fs::create_directories(fs::path(Pattern(rest)).parent_path());
        CImage32 image(w, h);
        image.Fill(TBpp32{argb});
        ASSERT_TRUE(SavePng32(utf8_to_unicode(Pattern(rest)), image, nullptr));
    }
    std::vector<std::u16string> ComboItems() const {
        std::vector<std::u16string> items;
        for (int i = 0; i < brush->ComboBoxPattern->Items()->Count(); ++i) {
            items.push_back(brush->ComboBoxPattern->Items()->Strings(i));
        }
        return items;
    }
    // Keeps the order of Textures, so a position in the result is also the index for
    // SetActiveIndex.
    std::vector<std::u16string> Listed() const {
        std::vector<std::u16string> names;
        for (const CTextureInfo& t : brush->Textures) names.push_back(t.fileName);
        return names;
    }
    // ChangeMode follows SetBrushStamp so that the window picks up the stamp brush that was just
    // set on the tool.
    void ShowPatterns() {
        DidudTool().SetBrushStamp();
        brush->ChangeMode();
    }
    // Sets the index and then calls the select handler itself, so the choice takes effect within
    // this call.
    void Choose(int index) {
        brush->ComboBoxPattern->SetItemIndex(index);
        brush->ComboBoxPatternSelect();
    }
    // The middle of cell c of the normal grid (the list not scrolled).
    TPoint Cell(int c) const {
        // At least one column, as the count is a divisor below. With 3 columns, cell 4 is column 1
        // of row 1: x = 75, y = topOffset + 75.
        const int columns = std::max(1, brush->TextureView.columns);
        return {(c % columns) * 50 + 25, brush->TextureView.topOffset + (c / columns) * 50 + 25};
    }
    // Hides the fixture's Press to make a full click out of it; the qualified call is needed, or
    // this would call itself.
    void Press(TMouseButton b, TPoint at) {
        BrushWindowTest::Press(b, at);
        Release(b, at);
    }
};

TEST_F(PatternList, AFirstStartMakesTheFourDefaultFoldersWithTheirCaches) {
    Make();
    // The empty sub checks the pattern folder itself, the other two its cache folders.
    for (const char* name : {"--", "A", "B", "C"}) {
        for (const char* sub : {"", "/thumb", "/loop"}) {
            EXPECT_TRUE(fs::is_directory(Pattern(name) + sub)) << name << sub;
        }
    }
    EXPECT_EQ(ComboItems(), (std::vector<std::u16string>{u"--", u"A", u"B", u"C"}));
    EXPECT_EQ(brush->ComboBoxPattern->ItemIndex(), 0);
    EXPECT_TRUE(brush->Textures.empty());
    // With no patterns there is no selection, which is shown as -1.
    EXPECT_EQ(brush->TextureView.activeIndex, -1);
}

TEST_F(PatternList, AnExistingFolderStopsTheDefaultsAndRefusedNamesGetNoCaches) {
    fs::create_directories(Pattern("X"));
    // The folder "0" is made by hand on disk: it still appears in the combo box, but its name is
    // refused, so it gets no cache folders.
    fs::create_directories(Pattern("0"));
    Make();
    EXPECT_EQ(ComboItems(), (std::vector<std::u16string>{u"0", u"X"}));
    EXPECT_FALSE(fs::exists(Pattern("A")));
    EXPECT_TRUE(fs::is_directory(Pattern("X/thumb")) && fs::is_directory(Pattern("X/loop")));
    EXPECT_FALSE(fs::exists(Pattern("0/thumb")));
    // Only a bare name becomes a folder, and only inside "pattern".
    for (const char16_t* bad : {u"", u"0", u"..", u"../out", u"a/b", u"a\\b", u"tab\t"}) {
        brush->CreateTextureFolder(bad, true);
    }
    EXPECT_FALSE(fs::exists(FilePath("out")));
    EXPECT_FALSE(fs::exists(Pattern("a")));
    // Counts what lies directly under "pattern": only "0" and "X" may be there, so none of the bad
    // names has left a folder behind under some other spelling.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(Pattern())) ++entries;
    EXPECT_EQ(entries, 2);
}

TEST_F(PatternList, CacheNamesKeepTheExtension) {
    // The last dot becomes an underscore and ".png" is added, so a.png and a.psd in one folder get
    // separate caches. Without an extension the underscore stays: "plain" gives "plain_.png".
    const struct {
        const char16_t* file;
        const char16_t* cache;
    } cases[] = {{u"stripe.psd", u"stripe_psd.png"}, {u"Dots.JPG", u"Dots_JPG.png"}, {u"plain", u"plain_.png"},
                 {u"a.png", u"a_png.png"},           {u"a.psd", u"a_psd.png"},     {u"x.tar.bmp", u"x.tar_bmp.png"}};
    for (const auto& c : cases) EXPECT_EQ(TFormBrush::Texture2Tmp(c.file), c.cache);
}

TEST_F(PatternList, ThumbnailsFitTheBoxAndLoopsRepeat) {
    // x, y, tw and th are the area the picture covers in the 50 x 50 box. 200 x 100 shrinks to 50
    // x 25, and the free 25 rows put it at 12.5, rounded to 13. 300 x 1 would be less than a row
    // high, so it keeps one row. Small pictures are enlarged: 1 x 1 fills the box.
    const struct {
        int w, h;
        int x, y, tw, th;
    } cases[] = {{10, 10, 0, 0, 50, 50}, {200, 100, 0, 13, 50, 25}, {100, 200, 13, 0, 25, 50},
                 {1, 1, 0, 0, 50, 50},   {300, 1, 0, 25, 50, 1}};
    const std::u16string path = utf8_to_unicode(FilePath("thumb.png"));
    // Make is not called here, so the folder for the thumbnail file has to be created first.
    fs::create_directories(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
        CImage32 source(c.w, c.h);
        source.Fill(TBpp32{0xFFFF0000u});
        CImage32 thumb;
        TFormBrush::CreateThumb(&source, &thumb, path);
        ASSERT_EQ(thumb.width, 50);
        ASSERT_EQ(thumb.height, 50);
        EXPECT_NE(thumb.PixelGet(c.x, c.y).A(), 0);
        EXPECT_NE(thumb.PixelGet(c.x + c.tw - 1, c.y + c.th - 1).A(), 0);
        // Just outside the covered area the box must stay transparent; at row 0 there is nothing
        // above to look at.
        if (c.y > 0) {
            EXPECT_EQ(thumb.PixelGet(c.x, c.y - 1).A(), 0);
        }
        if (c.x > 0) {
            EXPECT_EQ(thumb.PixelGet(c.x - 1, c.y).A(), 0);
        }
        // The frame's bottom edge lies at least one row below the top one, so a one-row image gets two.
        const int below = c.y + std::max(1, c.th - 1) + 1;
        // For 200 x 100, below is 13 + 24 + 1 = 38; for 300 x 1 it is 25 + 1 + 1 = 27. A picture
        // of full height gives 50, which is outside the box.
        if (below < 50) {
            EXPECT_EQ(thumb.PixelGet(c.x, below).A(), 0);
            EXPECT_NE(thumb.PixelGet(c.x, below - 1).A(), 0);
        }
        if (c.tw > 2 && c.th > 2) {
            // Inside the frame the pattern itself, at full strength.
            EXPECT_EQ(thumb.PixelGet(c.x + c.tw / 2, c.y + c.th / 2).c, 0xFFFF0000u);
        }
        // Reads the file back, as CreateThumb must save the picture as well as return it.
        CImage32 read;
        EXPECT_TRUE(TFormBrush::OpenImage(&read, path));
        EXPECT_EQ(read.width, 50);
    }
    // One pixel of each colour makes the tiling visible: repeated without scaling, even columns
    // show the first colour and odd columns the second, up to the last column, 255.
    CImage32 checker(2, 1);
    checker.PixelSet(0, 0, TBpp32{0xFF0000FFu});
    checker.PixelSet(1, 0, TBpp32{0xFF00FF00u});
    CImage32 loop;
    TFormBrush::CreateLoop(&checker, &loop, path);
    ASSERT_EQ(loop.width, 256);
    ASSERT_EQ(loop.height, 128);
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 5}, {254, 127}, {255, 64}}) {
        EXPECT_EQ(loop.PixelGet(x, y).c, x % 2 == 0 ? 0xFF0000FFu : 0xFF00FF00u) << x << "," << y;
    }
}

TEST_F(PatternList, ListingMakesCachesOnceAndKeepsThem) {
    // The folder mixes what is listed and what is not: the extension counts in either case,
    // subfolders are not entered, and the .txt is left out. The .tga is taken by its extension
    // alone, as its content is no image.
    WritePng("--/a.png", 20, 10, 0xFFFF0000u);
    WritePng("--/b.PNG", 4, 4, 0xFF00FF00u);
    fs::create_directories(Pattern("--/sub"));
    WritePng("--/sub/deep.png", 4, 4, 0xFF00FF00u);
    {
        std::ofstream(Pattern("--/c.tga")) << "not an image";
        std::ofstream(Pattern("--/notes.txt")) << "text";
    }
    Make();
    EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"a.png", u"b.PNG", u"c.tga"}));
    EXPECT_EQ(brush->TextureView.activeIndex, 0);
    EXPECT_TRUE(fs::exists(Pattern("--/thumb/a_png.png")) && fs::exists(Pattern("--/loop/a_png.png")));
    EXPECT_TRUE(fs::exists(Pattern("--/thumb/b_PNG.png")));
    EXPECT_FALSE(fs::exists(Pattern("--/thumb/c_tga.png"))) << "a .tga is listed but never opens";
    // Refers into Textures, which a new listing may refill, so the checks after ListUpTexture
    // index the list again.
    const CTextureInfo& a = brush->Textures[0];
    EXPECT_EQ(a.path, utf8_to_unicode(Pattern("--/a.png")));
    EXPECT_EQ(a.image.width, 50);
    EXPECT_EQ(a.loop.width, 256);
    EXPECT_EQ(a.loop.PixelGet(100, 100).c, 0xFFFF0000u);
    EXPECT_EQ(a.listImage.width, 25);
    EXPECT_EQ(a.listLoop.width, 25);
    EXPECT_LT(brush->Textures[2].image.width, 50) << "the .tga keeps empty pictures";

    // A file replaced under the same name keeps its old caches until they are removed.
    WritePng("--/a.png", 20, 10, 0xFF0000FFu);
    // The file is blue now, but the loop is still read from the red cache.
    brush->ListUpTexture(0);
    EXPECT_EQ(brush->Textures[0].loop.PixelGet(100, 100).c, 0xFFFF0000u);
    // Only the loop cache is removed, so only the loop is rebuilt from the blue file; each cache
    // is checked for on its own.
    fs::remove(Pattern("--/loop/a_png.png"));
    brush->ListUpTexture(0);
    EXPECT_EQ(brush->Textures[0].loop.PixelGet(100, 100).c, 0xFF0000FFu);
    EXPECT_EQ(brush->Textures[0].image.PixelGet(25, 25).c, 0xFFFF0000u) << "the thumbnail was kept";

    // An index outside the folders changes nothing.
    brush->ListUpTexture(9);
    EXPECT_EQ(Listed().size(), 3u);
}

TEST_F(PatternList, AHugeFileIsNeverDecodedAndToldOnce) {
    SetSLocale(kLanguageEnglish);
    // The two files lie on either side of the limit: 8192 a side is accepted, 8193 is not. The
    // refused one stays in the list, but without caches.
    WritePng("--/huge.png", 8193, 1, 0xFF112233u);
    WritePng("--/edge.png", 8192, 1, 0xFF112233u);
    Make();
    EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"edge.png", u"huge.png"}));
    EXPECT_TRUE(fs::exists(Pattern("--/thumb/edge_png.png"))) << "8192 a side is still a pattern";
    EXPECT_FALSE(fs::exists(Pattern("--/thumb/huge_png.png")));
    EXPECT_FALSE(fs::exists(Pattern("--/loop/huge_png.png")));
    EXPECT_LT(brush->Textures[1].loop.width, 256);
    // Exactly one message for the two files, so edge.png raised none.
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Shown()[0].text.find(BrushStr(20)), std::u16string::npos);
    EXPECT_NE(dialogs.Shown()[0].text.find(u"huge.png"), std::u16string::npos);
    // The huge file still has no cache and is met again here, so the silence comes from
    // remembering that it was already told.
    brush->ListUpTexture(0);
    EXPECT_EQ(dialogs.Shown().size(), 1u) << "a second listing tells nothing new";
}

TEST_F(PatternList, HeaderSizesOfEachKind) {
    fs::create_directories(folder);
    // Binary mode keeps the line-end bytes in the headers as they are. The stream is a temporary
    // and closes at the end of its statement, so the file is complete before it is read.
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(FilePath(name), std::ios::binary) << bytes;
        return utf8_to_unicode(FilePath(name));
    };
    // The size as four bytes, highest first: 0x23 * 256 + 0x28 = 8960 + 40 = 9000.
    const std::string be9000{'\0', '\0', '\x23', '\x28'}, be3{'\0', '\0', '\0', '\3'};
    // The literals hold zero bytes, so each string is given its length; otherwise it would end at
    // the first zero. The JPEG literal is split before "ab" because those letters would be read as
    // more digits of the hex escape.
    const struct {
        const char* name;
        std::string bytes;
        bool ok;
        int w, h;
    } cases[] = {
        {"a.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + be9000 + be3 + std::string(5, '\0'), true, 9000, 3},
        {"a.psd", std::string("8BPS\0\1", 6) + std::string(8, '\0') + be3 + be9000 + std::string(4, '\0'), true, 9000, 3},
        {"a.bmp", std::string("BM", 2) + std::string(12, '\0') + std::string("\x28\0\0\0\x28\x23\0\0\xfd\xff\xff\xff", 12) +
                      std::string(4, '\0'), true, 9000, 3},
        {"a.jpg", std::string("\xff\xd8\xff\xe0\0\x04" "ab\xff\xc0\0\x11\x08\0\x03\x23\x28", 18), true, 9000, 3},
        {"b.jpg", std::string("\xff\xd8\xff\xe0\0\x01", 6), false, 0, 0},
        {"c.png", std::string("\x89PNG", 4), false, 0, 0},
        {"d.tga", std::string(40, '\0'), false, 0, 0},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(PatternImageSize(write(c.name, c.bytes), &w, &h), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.name;
            EXPECT_EQ(h, c.h) << c.name;
        }
    }
}

TEST_F(PatternList, EachComboPositionRemembersItsSelectionAndScroll) {
    // Numbers from 10 to 21 keep the names equally long, so sorting by name is also sorting by
    // number.
    for (int i = 0; i < 12; ++i) WritePng("A/p" + std::to_string(10 + i) + ".png", 8, 8, 0xFF102030u);
    WritePng("B/q.png", 8, 8, 0xFF102030u);
    Make();
    // A small window, so that the twelve patterns do not fit and the list can scroll.
    brush->SetBounds(brush->Left(), brush->Top(), 200, 260);
    ShowPatterns();
    Choose(0);
    ASSERT_EQ(Listed().size(), 12u);
    brush->TextureView.SetActiveIndex(7);
    ForceSetScrollBar(brush->ScrollBarY, 50);
    const int scrolled = brush->ScrollBarY->Position();
    ASSERT_GT(scrolled, 0);
    // Records selection 7 and the scroll position for combo position 0 before the switch to
    // position 1.
    brush->UpdatePatternListState();
    Choose(1);
    EXPECT_EQ(Listed(), std::vector<std::u16string>{u"q.png"});
    EXPECT_EQ(brush->TextureView.activeIndex, 0) << "a position never recorded starts at its first pattern";
    Choose(0);
    EXPECT_EQ(brush->TextureView.activeIndex, 7);
    EXPECT_EQ(brush->ScrollBarY->Position(), scrolled);
    // A recorded index beyond the present list shows no selection.
    for (int i = 5; i < 12; ++i) fs::remove(Pattern("A/p" + std::to_string(10 + i) + ".png"));
    // Going to the other folder and back lists "A" again, which is when the removed files are
    // noticed.
    Choose(1);
    Choose(0);
    EXPECT_EQ(brush->TextureView.activeIndex, -1);
    EXPECT_EQ(brush->PaintBoxPattern->Cursor(), crNo);
}

TEST_F(PatternList, PressesSelectAndTheCaptionFollowsThePointer) {
    SetSLocale(kLanguageEnglish);
    for (const char* n : {"a", "b", "c", "d"}) WritePng(std::string("--/") + n + ".png", 8, 8, 0xFF445566u);
    Make();
    ShowPatterns();
    ASSERT_EQ(brush->TextureView.activeIndex, 0);
    EXPECT_EQ(brush->PaintBoxPattern->Cursor(), crHandPoint);
    Press(mbLeft, Cell(2));
    EXPECT_EQ(brush->TextureView.activeIndex, 2);
    EXPECT_EQ(brush->PatternFolderStates[0].SelectedIndex, 2) << "a press records the position's state";
    Press(mbRight, Cell(1));
    EXPECT_EQ(brush->TextureView.activeIndex, 2) << "the right button selects nothing";
    Press(mbLeft, Cell(2));
    EXPECT_EQ(brush->TextureView.activeIndex, 2) << "a press on the selected pattern keeps it";

    // The pointer is over cell 1 while pattern 2 is selected, so the caption follows the pointer
    // and not the selection.
    driver::MouseMove(*brush, TShiftState(), Cell(1).x, Cell(1).y);
    EXPECT_EQ(brush->Caption(), u"b.png");
    brush->ViewPatternModeClick(kTextureList);
    driver::MouseMove(*brush, TShiftState(), 30, brush->TextureView.topOffset + 30);
    EXPECT_EQ(brush->Caption(), BrushStr(18)) << "the list mode shows the names itself";
}

TEST_F(PatternList, TheViewMenuChecksTheModeAndTogglesThePreview) {
    Make();
    ShowPatterns();
    const struct {
        TMenuItem* item;
        int mode;
    } cases[] = {{brush->ViewPatternListItem, 1}, {brush->ViewPatternCatalogueItem, 2}, {brush->ViewPatternNormalItem, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(c.item->Enabled());
        c.item->Click();
        EXPECT_EQ(brush->TextureView.Mode(), c.mode);
        // The check marks are read after a click on the parent item, as if the menu had been
        // opened again.
        brush->ViewPatternItem->Click();
        EXPECT_TRUE(c.item->Checked());
        for (TMenuItem* other : {brush->ViewPatternNormalItem, brush->ViewPatternListItem, brush->ViewPatternCatalogueItem}) {
            if (other != c.item) {
                EXPECT_FALSE(other->Checked());
            }
        }
    }
    EXPECT_TRUE(brush->ViewPatternPreviewItem->Checked());
    brush->ViewPatternPreviewItem->Click();
    EXPECT_FALSE(brush->PatternPreviewVisible);
    // The list starts where the panel ends, so topOffset has to change together with the panel
    // height: 24 without the preview, 90 with it.
    EXPECT_EQ(brush->PanelPattern->Height(), 24);
    EXPECT_EQ(brush->TextureView.topOffset, 24);
    brush->ViewPatternPreviewItem->Click();
    EXPECT_EQ(brush->PanelPattern->Height(), 90);
    EXPECT_EQ(brush->TextureView.topOffset, 90);
}

}  // namespace
}  // namespace vuvo::main_test
