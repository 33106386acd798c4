// Bitmap brushes: header sizes and the tip limit, a native document's layers as tips (order, empty
// layers, the 32-tip cap), imported names, refused and cancelled imports, and a shared file on delete.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_types.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "fileformats/bmp_codec.h"
#include "fileformats/jpeg_codec.h"
#include "fileformats/pmp/pmp_document.h"
#include "fileformats/png_codec.h"
#include "tests/ui/brushes/brush_fixture.h"
#include "toolkit/menu.h"
#include "toolkit/testing/driver.h"
#include "ui/brushes/brush_bitmap.h"
#include "ui/brushes/brush_design_form.h"
#include "ui/languages/message_tables.h"

namespace vuvo::main_test {
namespace {

namespace fs = std::filesystem;

// Runs the brush window's bitmap brushes on real files. Png and Native write source pictures into
// an images folder apart from the brush folder, so the copies an import makes can be counted on
// their own. LoadBitmapBrush is used where only the tips matter; DropBitmapBrush goes through the
// whole import, which needs MakeDesign first and, for a picture it accepts, an Answer queued
// beforehand for the modal design form. Deleting a brush likewise needs its message box answer
// scripted before the call.
class BrushBitmap : public BrushWindowTest {
protected:
    void SetUp() override {
        BrushWindowTest::SetUp();
        outside = fs::path(root) / "images";
        fs::create_directories(outside);
    }
    void MakeDesign() {
        MakeAll();
        // Made only after MakeAll has set up the rest. Tests that never import skip it, and design
        // stays null.
        design = BindWindow(new TFormBrushDesign(Application));
    }
    void TearDown() override {
        // Goes before the base class takes down what MakeAll built; deleting null is harmless in
        // tests without a design form.
        delete design;
        BrushWindowTest::TearDown();
    }
    std::u16string In(const std::string& name) const { return utf8_to_unicode((outside / name).string()); }
    std::u16string Png(const std::string& name, int w, int h) {
        CImage32 image(w, h);
        image.Fill(Bpp32(0xFF000000u));
        // EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns one.
        EXPECT_TRUE(SavePng32(In(name), image, nullptr));
        return In(name);
    }
    // A native document whose layer i holds a bar i + 1 pixels wide; layers in empty stay blank.
    std::u16string Native(const std::string& name, int w, int h, int layers, std::vector<int> empty = {}) {
        // The document is given pointers to both of these, so they are declared first and
        // destroyed after it.
        CDidudAlign align;
        CDidudSystem system;
        CDidudEngine doc(&align, &system);
        doc.Initialize(w, h, kLayer32);
        // Initialize already gives the first layer, so the loop starts at 1 and adds layers - 1
        // more.
        for (int i = 1; i < layers; ++i) {
            int index = 0;
            doc.AddLayer32(&index, false);
        }
        for (int i = 0; i < layers; ++i) {
            if (std::find(empty.begin(), empty.end(), i) != empty.end()) continue;
            CImage32* tile = doc.LayerAt(i)->image32.TileAlloc(0, 0);
            // The bar's width identifies the layer: layer 0 gets one pixel and layer 2 gets three,
            // so a list of tip widths shows which layers came through and in what order.
            for (int x = 0; x <= i; ++x) tile->PixelSetNC(x, 0, Bpp32(0xFF000000u));
        }
        CPMISaveInfo info;
        EXPECT_TRUE(SavePMPProject(&doc, In(name), info));
        return In(name);
    }
    std::vector<int> TipWidths() const {
        std::vector<int> widths;
        // Unused slots are null and are skipped, so the result holds only real tips, in slot
        // order.
        for (const auto& tip : brush->BrushMaterial.tips) {
            if (tip) widths.push_back(tip->image.width);
        }
        return widths;
    }
    size_t BitmapFiles() const {
        const fs::path folder = unicode_to_utf8(brush->BitmapBrushFolder());
        // The folder may not exist before the first import, and directory_iterator throws on a
        // missing one.
        if (!fs::exists(folder)) return 0;
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    // Answers one opening of the design form, so a test queues one for each import that gets that
    // far.
    static void Answer(TModalResult result) {
        driver::ExpectModal(u"FormBrushDesign", [result](TForm& f) { f.SetModalResult(result); });
    }
    fs::path outside;
    TFormBrushDesign* design = nullptr;
};

TEST_F(BrushBitmap, HeadersGiveTheSizeBeforeDecoding) {
    MakeAll();
    CImage32 image(33, 7);
    image.Fill(Bpp32(0xFF808080u));
    ASSERT_TRUE(SaveJpeg(image, In("a.jpg"), 90));
    Png("a.png", 21, 5);
    struct Case {
        std::u16string path;
        bool ok;
        int w, h;
    };
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is read.
    std::ofstream(outside / "noise.png") << "not a picture at all, nothing like one";
    const Case cases[] = {{In("a.png"), true, 21, 5}, {In("a.jpg"), true, 33, 7}, {In("noise.png"), false, 0, 0},
                          {In("missing.png"), false, 0, 0}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(BrushTipSizeFromHeader(c.path, &w, &h), c.ok) << unicode_to_utf8(c.path);
        // The size is compared only on success; what a failed call leaves in w and h is not
        // checked.
        if (c.ok) {
            EXPECT_EQ(std::pair(w, h), std::pair(c.w, c.h)) << unicode_to_utf8(c.path);
        }
    }
}

TEST_F(BrushBitmap, NativeDocumentsGiveOneTipPerLayerBottomUp) {
    MakeAll();
    struct Case {
        const char* what;
        int layers;
        std::vector<int> empty;
        std::vector<int> widths;
    };
    std::vector<int> first32;
    for (int i = 0; i < 32; ++i) first32.push_back(i + 1);
    // Layer 2 of the first document is blank, so width 3 is absent from 1, 2, 4. The second has
    // forty layers, of which the lowest 32 stay, with widths 1 to 32.
    const Case cases[] = {
        {"three and an empty one", 4, {2}, {1, 2, 4}},
        {"forty", 40, {}, first32},
    };
    for (const Case& c : cases) {
        // The file is rewritten and loaded into the same brush each time, so the second case also
        // shows that new tips replace the old ones.
        ASSERT_TRUE(brush->LoadBitmapBrush(Native("doc.pmp", 64, 64, c.layers, c.empty))) << c.what;
        EXPECT_EQ(TipWidths(), c.widths) << c.what;
    }
    // A plain image replaces them with one tip; one that fails leaves slot 0 as it was.
    ASSERT_TRUE(brush->LoadBitmapBrush(Png("tip.png", 9, 4)));
    EXPECT_EQ(TipWidths(), std::vector<int>{9});
    std::ofstream(outside / "noise.png") << "noise";
    EXPECT_FALSE(brush->LoadBitmapBrush(In("noise.png")));
    // Still the width of the last good image, so the failed load did not clear the tip.
    EXPECT_EQ(TipWidths(), std::vector<int>{9});
}

TEST_F(BrushBitmap, ImportsAreRefusedWhenTooLargeOrTipless) {
    MakeDesign();
    struct Case {
        const char* what;
        std::u16string path;
        std::u16string message;
    };
    std::ofstream(outside / "fake.pmp") << "no summary here";
    std::ofstream(outside / "noise.png") << "noise";
    // The files are written while this table is initialised, before the first import. Width and
    // height are each tried at 2049, one past the limit; the blank document is within the limit
    // but has no layer that could give a tip.
    const Case cases[] = {
        {"document too wide", Native("wide.pmp", 2049, 10, 1), BrushStr(24)},
        {"image too tall", Png("tall.png", 4, 2049), BrushStr(24)},
        {"unreadable summary", In("fake.pmp"), BrushStr(20)},
        {"no picture", In("noise.png"), BrushStr(20)},
        {"empty document", Native("blank.pmp", 30, 30, 2, {0, 1}), BrushStr(20)},
    };
    const size_t before = brush->Brushes.size();
    for (const Case& c : cases) {
        const size_t from = dialogs.Shown().size();
        EXPECT_FALSE(brush->DropBitmapBrush(c.path)) << c.what;
        // Asserted before the new entry is read, since indexing at from needs exactly that entry
        // to exist.
        ASSERT_EQ(dialogs.Shown().size(), from + 1) << c.what;
        // rfind from position 0 tests the beginning only, so the box may add further text after
        // the message.
        EXPECT_EQ(dialogs.Shown()[from].text.rfind(c.message, 0), 0u) << c.what;
        EXPECT_EQ(brush->Brushes.size(), before) << c.what;
        EXPECT_EQ(BitmapFiles(), 0u) << c.what << ": no copy stays";
    }
    // The largest size is taken.
    driver::Session session;
    Answer(mrOk);
    // 2048 on both sides is still accepted, so the limit itself is inclusive.
    EXPECT_TRUE(brush->DropBitmapBrush(Native("big.pmp", 2048, 2048, 1)));
}

TEST_F(BrushBitmap, ImportedNamesNeverCollideAndACancelLeavesNoFile) {
    MakeDesign();
    const std::u16string tip = Png("tip.png", 12, 12);
    const size_t before = brush->Brushes.size();
    driver::Session session;
    Answer(mrOk);
    Answer(mrOk);
    // The same source is dropped twice in quick succession, the case in which two copies could end
    // up with one name.
    driver::DropFiles(*brush, {tip}, 40, 100);
    driver::DropFiles(*brush, {tip}, 40, 100);
    ASSERT_EQ(brush->Brushes.size(), before + 2);
    // These refer into Brushes, so they are read before the next import, which could move its
    // elements.
    const CBrushInfo& a = brush->Brushes[before];
    const CBrushInfo& b = brush->Brushes[before + 1];
    EXPECT_EQ(a.name, u"tip");
    EXPECT_EQ(a.type, btBitmap);
    // Only the two ends of the copy's name are fixed, the source's name with an underscore and the
    // extension; the part between is what keeps two copies apart.
    EXPECT_EQ(a.bitmapFile.rfind(u"tip_", 0), 0u);
    EXPECT_EQ(a.bitmapFile.substr(a.bitmapFile.size() - 4), u".png");
    EXPECT_NE(a.bitmapFile, b.bitmapFile) << "two imports within a second keep two files";
    EXPECT_EQ(BitmapFiles(), 2u);
    Answer(mrCancel);
    EXPECT_FALSE(brush->DropBitmapBrush(tip));
    // The two earlier copies must also survive, so the cancelled import removes its own file and
    // no other.
    EXPECT_EQ(BitmapFiles(), 2u) << "the cancelled copy is gone";
    // The menu item opens the image filter.
    brush->BrushItemClick();
    EXPECT_TRUE(brush->BrushAddBtiampItem->Enabled());
    driver::FileDialogs files;
    files.Expect([&](const TFileDialogRequest& r) {
        EXPECT_EQ(r.filters, ParseFileFilter(BrushStr(16)));
        return TFileDialogAnswer{};
    });
    brush->BrushAddBtiampItem->Click();
}

TEST_F(BrushBitmap, ASharedFileGoesWithTheLastBrush) {
    MakeDesign();
    driver::Session session;
    Answer(mrOk);
    ASSERT_TRUE(brush->DropBitmapBrush(Png("tip.png", 8, 8)));
    // The folder's path ends with a separator, so the bare file name can simply be appended.
    const std::u16string file = brush->BitmapBrushFolder() + brush->Brushes.back().bitmapFile;
    brush->BrushCopyItemClick();
    // The copied brush names the same file and makes no second one, which is what the two
    // deletions below depend on.
    ASSERT_EQ(brush->Brushes[brush->Brushes.size() - 2].bitmapFile, brush->Brushes.back().bitmapFile);
    dialogs.ScriptAnswer(MessageResult::Ok);
    brush->BrushDeleteItemClick();
    EXPECT_TRUE(fs::exists(unicode_to_utf8(file))) << "the other brush still uses it";
    // Whichever of the pair went first, the one left is now last in the list, so it is selected
    // explicitly.
    brush->BrushView.SetActiveIndex(static_cast<int>(brush->Brushes.size()) - 1);
    dialogs.ScriptAnswer(MessageResult::Ok);
    brush->BrushDeleteItemClick();
    EXPECT_FALSE(fs::exists(unicode_to_utf8(file)));
}

TEST_F(BrushBitmap, DeletingABrushRemovesOnlyBareNamesInsideItsFolders) {
    MakeAll();
    // Files a brush may name that are not the brush folders' own: a script chosen by its full path, and
    // names that climb out of a folder.
    const fs::path mine = outside / "mine.bs";
    std::ofstream(mine) << "function main(x, y, p) end";
    fs::create_directories(unicode_to_utf8(brush->BitmapBrushFolder()));
    // The trailing separator takes the first parent_path, and the second goes up one level, so the
    // file lies next to the bitmap folder, where ../beside.png leads.
    const fs::path beside = fs::path(unicode_to_utf8(brush->BitmapBrushFolder())).parent_path().parent_path() / "beside.png";
    std::ofstream(beside) << "not a tip of ours";
    struct Case {
        const char* what;
        TBrushType type;
        std::u16string script, bitmap;
        fs::path kept;
    };
    const Case cases[] = {
        {"a script by its full path", btProgram, utf8_to_unicode(mine.string()), u"", mine},
        {"a script name that climbs out", btProgram, u"../../images/mine.bs", u"", mine},
        {"a tip name that climbs out", btBitmap, u"", u"../beside.png", beside},
    };
    for (const Case& c : cases) {
        CBrushInfo b;
        b.SetType(c.type);
        b.name = u"odd";
        b.scriptFile = c.script;
        b.bitmapFile = c.bitmap;
        // Added straight to the list, so the odd names reach the deletion as they stand, without
        // an import that would choose its own.
        brush->Brushes.push_back(b);
        brush->BrushView.SetActiveIndex(static_cast<int>(brush->Brushes.size()) - 1);
        const size_t count = brush->Brushes.size();
        dialogs.ScriptAnswer(MessageResult::Ok);
        brush->BrushDeleteItemClick();
        // The brush itself must still go; only the file it names is left alone.
        ASSERT_EQ(brush->Brushes.size(), count - 1) << c.what;
        EXPECT_TRUE(fs::exists(c.kept)) << c.what;
    }
}

}  // namespace
}  // namespace vuvo::main_test
