// What a native save leaves beside its document: backup copies (named by the stamp, byte copies of the old
// file, never deleted), thumbnails and the text file; the dialog's preselection and the names and bytes
// they are built from; and the serial export's numbered frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/file_name.h"
#include "engine/composite/animation.h"
#include "engine/layer/layer.h"
#include "fileformats/png_codec.h"
#include "platform/folder_picker.h"
#include "toolkit/action.h"
#include "toolkit/menu.h"
#include "tests/ui/main/save_road_fixture.h"
#include "toolkit/button.h"
#include "toolkit/testing/driver.h"
#include "ui/languages/message_tables.h"
#include "ui/main/files/backup_files.h"
#include "ui/main/files/save_rules.h"
#include "ui/main/files/serial_export.h"
#include "vector/object/vector_object.h"
#include "vector/object/vector_prop.h"
#include "vector/service/vector_object_services.h"

namespace vuvo::main_test {
namespace {

// Checks the pure name builders with literal paths, with no window and no disk. In the dialog
// table the extension is matched without regard to case (.PMI gives 2, .JPG gives 6), and an
// unlisted or missing extension falls back to entry 1, the same as .pmp.
TEST(SaveNames, DialogEntryStampAndFileNames) {
    const std::pair<const char16_t*, int> entries[] = {
        {u"Untitled", 1},        {u"/a/b.pmp", 1},  {u"/a/b.PMI", 2}, {u"/a/b.psd", 3}, {u"/a/b.png", 4},
        {u"/a/b.bmp", 5},        {u"/a/b.JPG", 6},  {u"/a/b.jpeg", 6}, {u"/a/b.tif", 7}, {u"/a/b.tiff", 7},
        {u"/a/b.gif", 1},        {u"/a/noext", 1},
    };
    for (auto [path, index] : entries) EXPECT_EQ(SaveDialogFilterIndex(path), index) << Utf8Of(path);

    // std::tm counts years from 1900 and months from 0, so tm_mon 2 is March and prints as 03. The
    // single-digit values show that each field is padded to two digits.
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 3;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    EXPECT_EQ(DayTimeStamp(t), u"20260303-0905-07");
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 58;
    EXPECT_EQ(DayTimeStamp(t), u"20261231-2359-58");

    // The stamp goes in as plain text, and the extension passed in replaces the document's own,
    // which lets one .pmi path name both halves of a pair.
    EXPECT_EQ(BackupFileName(u"/art/page.pmp", u"_backup_", u"S", u".pmp"), u"/art/_backup_/page_S.pmp");
    EXPECT_EQ(BackupFileName(u"/art/page.pmi", u"_backup_", u"S", u".pmibin"), u"/art/_backup_/page_S.pmibin");
    // With true the thumbnail goes into the folder under the document's plain name. With false it
    // sits beside the document and needs the _t suffix.
    EXPECT_EQ(ThumbFileName(u"/art/page.pmp", true, u"_thumb_"), u"/art/_thumb_/page.png");
    EXPECT_EQ(ThumbFileName(u"/art/page.pmp", false, u"_thumb_"), u"/art/page_t.png");
    EXPECT_EQ(TextFileName(u"/art/page.pmi"), u"/art/page_t.txt");

    // Numbers are padded to three digits but not cut to three: 7 gives 007 and 1000 gives 1000.
    const std::pair<int, const char16_t*> frames[] = {{0, u"/f/000.png"},   {7, u"/f/007.png"},
                                                      {99, u"/f/099.png"},  {100, u"/f/100.png"},
                                                      {999, u"/f/999.png"}, {1000, u"/f/1000.png"}};
    for (auto [n, name] : frames) EXPECT_EQ(SerialFileName(u"/f/", n), name);
}

// The text is UTF-16 with the low byte first, behind the mark FF FE. Empty strings inside an
// object are skipped, so an empty line in the output can only mean the end of an object.
TEST(SaveNames, TextFileHoldsNonEmptyLinesAndAnEmptyLineAfterEachObject) {
    const std::vector<uint8_t> bytes = TextFileBytes({{u"A", u"", u"B"}, {u"C"}});
    // Traced: the mark, A and a newline, nothing for the empty string, B and a newline, one more
    // newline to close the first object, then C with its newline and the closing one.
    const std::vector<uint8_t> expected = {0xFF, 0xFE, 'A', 0, '\n', 0, 'B', 0, '\n', 0, '\n', 0, 'C', 0, '\n', 0, '\n', 0};
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(TextFileBytes({{u""}, {}}).empty()) << "no non-empty line, no file";
    // U+3042 comes out as 42 30, which shows the byte order that the plain letters above show only
    // through their zero bytes.
    EXPECT_EQ(TextFileBytes({{u"\u3042"}}), (std::vector<uint8_t>{0xFF, 0xFE, 0x42, 0x30, '\n', 0, '\n', 0}));
}

// The moment the backup stamps read; the test moves it on.
std::time_t gSaveSideNow = 1772528707;
// Reads the global on each call, so a test moves time by changing gSaveSideNow without installing
// the clock again. The starting value is 2026-03-03 09:05:07 UTC.
std::time_t SaveSideClock() { return gSaveSideNow; }

// Saves go through the real save code, and the helpers then look at what is on disk below docs.
// Names passed to the helpers are relative to that folder.
class SaveSideFiles : public SaveRoadTest {
protected:
    // The clock is taken out here and not at the end of a test body, so it also goes when an
    // ASSERT leaves the test early.
    void TearDown() override {
        SetBackupClockForTesting(nullptr);
        SaveRoadTest::TearDown();
    }
    // Each call uses a fresh TChildSave. The cancelled flag is dropped, so callers see just the
    // result.
    bool Save(TMDIChild& child, const std::string& name) {
        bool cancelled = false;
        return TChildSave(child).SaveProject(Doc(name), false, &cancelled);
    }
    std::vector<std::string> Listing(const std::string& folder) const {
        std::vector<std::string> names;
        // directory_iterator throws on a missing folder, so that case returns an empty list. An
        // expectation of an empty listing therefore holds whether or not the folder was created.
        if (!std::filesystem::exists(docs + folder)) return names;
        for (const auto& e : std::filesystem::directory_iterator(docs + folder)) names.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting lets callers compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Width and height from a PNG's header.
    std::pair<int, int> PngSize(const std::string& name) const {
        const std::vector<uint8_t> b = SaveTestBytes(docs + name);
        // A PNG has 8 signature bytes, then the length and type of its header chunk, 4 bytes each.
        // Width therefore starts at byte 16 and height at 20, and 24 bytes are needed to read
        // both. A shorter or missing header gives 0 x 0, which fails the size checks.
        if (b.size() < 24) return {0, 0};
        // PNG integers have the high byte first: 00 00 01 00 is 1 << 8, that is 256.
        auto be = [&](size_t i) { return (b[i] << 24) | (b[i + 1] << 16) | (b[i + 2] << 8) | b[i + 3]; };
        return {be(16), be(20)};
    }
};

TEST_F(SaveSideFiles, BackupsCopyTheOldFileBeforeEachSaveAndAreNeverDeleted) {
    TMDIChild& child = Document(300, 200, kLayer32, true, 2);
    form->mainConfig.AutoBackup = true;
    ASSERT_TRUE(Save(child, "page.pmp"));
    EXPECT_TRUE(Listing("_backup_").empty()) << "the first save has nothing to copy";
    // Read before the next save replaces the file, because the backup is compared with these old
    // bytes.
    const std::vector<uint8_t> first = SaveTestBytes(docs + "page.pmp");
    // A reference, so that adding to now moves the clock the backup code reads.
    std::time_t& now = gSaveSideNow;
    SetBackupClockForTesting(&SaveSideClock);
    // Changes the picture between the saves. Without this, a copy taken after the save could pass
    // for a copy of the old file.
    child.Engine()->LayerAt(0)->image32.Fill(Bpp32(0xFF00FF00u));
    ASSERT_TRUE(Save(child, "page.pmp"));
    std::tm local{};
    // The stamp is in local time, so the expected name is worked out in the machine's own zone and
    // not written as a constant.
    localtime_r(&now, &local);
    const std::string stamp = Utf8Of(DayTimeStamp(local));
    ASSERT_EQ(Listing("_backup_"), std::vector<std::string>{"page_" + stamp + ".pmp"});
    EXPECT_EQ(SaveTestBytes(docs + "_backup_/page_" + stamp + ".pmp"), first);
    // Stamps go down to seconds, so moving the clock gives each backup its own name. With the two
    // saves below there are three copies from four saves.
    now += 61;
    ASSERT_TRUE(Save(child, "page.pmp"));
    now += 61;
    ASSERT_TRUE(Save(child, "page.pmp"));
    EXPECT_EQ(Listing("_backup_").size(), 3u) << "every save over the file adds one, none goes";

    // A pair: both files under one stamp; a missing companion says so and the save still happens.
    ASSERT_TRUE(Save(child, "two.pmi"));
    // The first save of the pair had nothing to copy; this second one must copy both files under a
    // single stamp.
    now += 61;
    ASSERT_TRUE(Save(child, "two.pmi"));
    localtime_r(&now, &local);
    const std::string pairStamp = Utf8Of(DayTimeStamp(local));
    EXPECT_TRUE(Exists("_backup_/two_" + pairStamp + ".pmi"));
    EXPECT_TRUE(Exists("_backup_/two_" + pairStamp + ".pmibin"));
    // With the companion gone, the next backup can copy just the .pmi half.
    std::filesystem::remove(docs + "two.pmibin");
    now += 61;
    // The answer is queued first because the message comes up inside Save.
    dialogs.ScriptAnswer(MessageResult::Ok);
    EXPECT_TRUE(Save(child, "two.pmi"));
    ASSERT_FALSE(dialogs.Shown().empty());
    EXPECT_EQ(dialogs.Shown().back().text, ChildStr(3));
    localtime_r(&now, &local);
    EXPECT_TRUE(Exists("_backup_/two_" + Utf8Of(DayTimeStamp(local)) + ".pmi"));
    EXPECT_TRUE(Exists("two.pmibin")) << "the document was saved after the message";

    // Exports make no side files.
    form->mainConfig.ThumbSave = true;
    form->mainConfig.TextSave = true;
    // AutoBackup is still on, so an unchanged count shows that the file type decides, not the
    // setting.
    const size_t backups = Listing("_backup_").size();
    driver::Session session;
    // Each PSD save opens its option dialog, so one handler is queued for each of the two saves
    // below.
    for (int i = 0; i < 2; ++i) {
        driver::ExpectModal(u"FormPSDOption", [](TForm& d) { driver::Click(*static_cast<TFormPSDOption&>(d).BitBtnOk); });
    }
    ASSERT_TRUE(Save(child, "page.psd"));
    // The second save finds an existing page.psd, which is the situation where a native save would
    // make a backup.
    ASSERT_TRUE(Save(child, "page.psd"));
    EXPECT_EQ(Listing("_backup_").size(), backups) << "a PSD over a PSD keeps no copy";
    // Both possible places are checked, so the result does not depend on the ThumbFolder setting.
    EXPECT_FALSE(Exists("_thumb_/page.png"));
    EXPECT_FALSE(Exists("page_t.png"));
}

TEST_F(SaveSideFiles, ThumbnailsFitTheirBoxInTheirFolderOrBesideTheDocument) {
    OpenFrame().mainConfig.ThumbSave = true;
    struct Case {
        int w, h;
        bool ownFolder;
        const char* document;
        const char* file;
        int tw, th;
    };
    // The box is 256 x 256, the shape is kept and small pages are not enlarged. 4000 x 3000 is
    // scaled by 256/4000 to 256 x 192, 300 x 600 by 256/600 to 128 x 256, and 100 x 50 stays as it
    // is.
    const Case cases[] = {{4000, 3000, true, "big.pmp", "_thumb_/big.png", 256, 192},
                          {100, 50, true, "small.pmi", "_thumb_/small.png", 100, 50},
                          {300, 600, false, "tall.pmp", "tall_t.png", 128, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TMDIChild& child = Document(c.w, c.h, kLayer8, true, 2);
        form->mainConfig.ThumbFolder = c.ownFolder;
        ASSERT_TRUE(Save(child, c.document));
        EXPECT_EQ(Kind(c.file), "png:rgb");
        const auto [w, h] = PngSize(c.file);
        // One pixel of tolerance leaves room for rounding when the page is scaled.
        EXPECT_NEAR(w, c.tw, 1);
        EXPECT_NEAR(h, c.th, 1);
        delete &child;
    }
}

TEST_F(SaveSideFiles, TheTextFileHoldsTheTextObjectsFromTheBottomLayerUp) {
    InstallVectorObjectServices();
    TMDIChild& child = Document(200, 200, kLayer32, true);
    CDidudEngine& doc = *child.Engine();
    // One vector layer with one text object is made for each entry, in this order, and the file
    // must list them in the same order.
    const std::vector<std::vector<std::u16string>> objects = {{u"A", u"B"}, {u"C"}};
    for (const auto& lines : objects) {
        int index = 0;
        CDidudLayer* layer = doc.AddLayerVector(&index, false);
        ASSERT_NE(layer, nullptr);
        auto* text = dynamic_cast<CDidudVector*>(doc.AddVector(layer, 0));
        ASSERT_NE(text, nullptr);
        text->prop.type = kVectorText;
        for (const auto& line : lines) text->balloon.AddLine(line);
    }
    form->mainConfig.TextSave = true;
    ASSERT_TRUE(Save(child, "words.pmp"));
    const std::vector<uint8_t> expected = {0xFF, 0xFE, 'A', 0, '\n', 0, 'B', 0, '\n', 0, '\n', 0, 'C', 0, '\n', 0, '\n', 0};
    EXPECT_EQ(SaveTestBytes(docs + "words_t.txt"), expected);
    // Without any line the old text file stays as it was.
    for (int i = 0; i < doc.layers.count; ++i) {
        CDidudLayer* layer = doc.LayerAt(i);
        // The document also has the layer it was created with, which is not a vector layer and is
        // passed over.
        if (layer->type != kLayerVector) continue;
        for (int k = 0; k < layer->vectors.count; ++k) {
            // Only the lines go; the text objects stay. The save thus still meets two text objects
            // but has nothing to write for them.
            if (auto* v = dynamic_cast<CDidudVector*>(layer->vectors.get(k)->object.get())) v->balloon.lines.clear();
        }
    }
    ASSERT_TRUE(Save(child, "words.pmp"));
    EXPECT_EQ(SaveTestBytes(docs + "words_t.txt"), expected);
}

TEST_F(SaveSideFiles, SerialExportNumbersTheFramesAndNeverMixesSeries) {
    TMDIChild& child = Document(256, 128, kLayer8, false, 3);
    CDidudEngine& doc = *child.Engine();
    // Ink goes into the first tile of layer 0 alone. Pixel (10, 10) is therefore black in frame
    // 000 and empty in the frames of the other two layers.
    doc.LayerAt(0)->image8.TileAlloc(0, 0)->Fill(TBpp8{255});
    // The path ends in a slash because frame names are appended to it directly.
    const std::u16string folder = Doc("frames/");
    std::filesystem::create_directories(docs + "frames");
    std::u16string existing;
    ASSERT_TRUE(SerialExport(doc, folder, &existing));
    EXPECT_EQ(Listing("frames"), (std::vector<std::string>{"000.png", "001.png", "002.png"}));
    CPngDecoder png;
    CImage32 first;
    ASSERT_TRUE(png.OpenFile(folder + u"000.png"));
    ASSERT_TRUE(DecodePng32(png, first, nullptr));
    EXPECT_EQ(first.PixelGet(10, 10).c, 0xFF000000u) << "ink in black";
    CImage32 second;
    ASSERT_TRUE(png.OpenFile(folder + u"001.png"));
    ASSERT_TRUE(DecodePng32(png, second, nullptr));
    EXPECT_EQ(second.PixelGet(10, 10).c, 0xFFFFFFFFu) << "empty areas take the white paper";

    // The time is taken just before the refused run. That run stops at 000.png, and the unchanged
    // time of 001.png shows that it did not go on to the later frames.
    const auto before = std::filesystem::last_write_time(docs + "frames/001.png");
    EXPECT_FALSE(SerialExport(doc, folder, &existing));
    EXPECT_EQ(existing, folder + u"000.png");
    EXPECT_EQ(std::filesystem::last_write_time(docs + "frames/001.png"), before);

    // Transparent paper keeps its transparency; the command's warning names the file.
    doc.checkerBG = true;
    // A new folder is needed, since the export refuses one that already holds its first frame.
    const std::u16string clear = Doc("clear/");
    std::filesystem::create_directories(docs + "clear");
    ASSERT_TRUE(SerialExport(doc, clear, &existing));
    ASSERT_TRUE(png.OpenFile(clear + u"002.png"));
    CImage32 third;
    ASSERT_TRUE(DecodePng32(png, third, nullptr));
    // Layer 2 is empty here just as layer 1 was above, but now the pixel has alpha 0 instead of
    // white.
    EXPECT_EQ(third.PixelGet(10, 10).A(), 0);
}

// The command: offered only in onion-skin mode; the folder picker's choice gets the frames, and a second run
// into it names the first file in the way and writes nothing.
TEST_F(SaveSideFiles, SerialCommandAsksForAFolderAndWarnsAboutAFileInTheWay) {
    TMDIChild& child = Document(128, 128, kLayer32, true, 2);
    form->FileItemClick();
    EXPECT_FALSE(form->MenuItem(u"FileSerialItem")->Enabled()) << "without onion skin";
    child.Engine()->Animation()->enabled = true;
    // The enabled state is worked out when the File menu is opened, so the click is repeated after
    // the mode changes.
    form->FileItemClick();
    EXPECT_TRUE(form->MenuItem(u"FileSerialItem")->Enabled());
    std::filesystem::create_directories(docs + "series");
    int asked = 0;
    // The picker returns the folder without a closing slash; the command adds it, as the path in
    // the warning below shows.
    SetFolderPicker([&](void*, const std::string&) {
        ++asked;
        return docs + "series";
    });
    form->Action(u"ActionFileSerial")->Execute();
    EXPECT_EQ(Listing("series"), (std::vector<std::string>{"000.png", "001.png"}));
    EXPECT_TRUE(dialogs.Shown().empty());
    form->Action(u"ActionFileSerial")->Execute();
    // The picker holds a reference to the local variable asked, so it must be removed before the
    // test returns.
    SetFolderPicker({});
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text, form->Str(45) + u"\n\n" + Doc("series/000.png"));
    form->Action(u"ActionFileSerial")->Execute();  // the headless picker cancels: nothing happens
    EXPECT_EQ(dialogs.Shown().size(), 1u);
}

}  // namespace
}  // namespace vuvo::main_test
