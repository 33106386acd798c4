// The save road through a document window: each kind of document and extension reaches its writer, its
// dialogs or its message; the bookkeeping after a save and after a failure; the question before a save
// over a file changed elsewhere; the save dialog; the File menu's commands and the close question.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "core/files/file_name.h"
#include "engine/undo/undo.h"
#include "fileformats/pmp/pmp_document.h"
#include "tests/ui/main/save_road_fixture.h"
#include "tiles/tile/image_tile.h"
#include "toolkit/action.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/groupbox.h"
#include "toolkit/menu.h"
#include "toolkit/testing/driver.h"
#include "toolkit/trackbar.h"
#include "ui/languages/message_tables.h"
#include "ui/languages/own_texts.h"
#include "ui/main/files/auto_save.h"
#include "ui/main/files/export_render.h"
#include "ui/main/files/file_locks.h"
#include "vector/service/vector_object_services.h"

namespace vuvo::main_test {
namespace {

// Decides whether a 32-bit layer has transparency for the PNG route to find. Empty leaves the
// layer as it was created, and OneClear is an opaque fill with a single transparent pixel. For an
// 8-bit layer OneClear paints the same as Opaque.
enum class SaveRoadPixels { Empty, Opaque, OneClear };

// Paints the bottom layer and no other, so layers stacked on it stay as they were created. Layers
// that are neither 32-bit nor 8-bit are left alone whatever is asked.
void SaveRoadPaint(CDidudEngine& engine, SaveRoadPixels pixels) {
    CDidudLayer* layer = engine.LayerAt(0);
    if (pixels == SaveRoadPixels::Empty) return;
    if (layer->type == kLayer32) {
        layer->image32.Fill(Bpp32(0xFF336699u));
        // Tiles are 128 pixels wide, so pixel (5, 5) of tile (1, 1) is canvas pixel (133, 133).
        // The canvas must reach that far for the clear pixel to count.
        if (pixels == SaveRoadPixels::OneClear) layer->image32.TileAlloc(1, 1)->PixelSet(5, 5, Bpp32(0));
    } else if (layer->type == kLayer8) {
        layer->image8.Fill(TBpp8{200});
    }
}

// What a dialog script saw and did.
struct SaveRoadExportSeen {
    bool shown = false;
    // Read as the dialog opens, before the script changes a control, so these hold what the save
    // road offered and not what the script chose.
    bool alphaChecked = false, alphaEnabled = false, qualityEnabled = false;
    int quality = 0;
};

// Each row makes its own document, scripts the answers it expects to need, saves once, and then
// compares the result flags, the messages shown and the kind of file found on disk.
TEST_F(SaveRoadTest, EachDocumentAndExtensionReachesItsWriterDialogOrMessage) {
    struct Case {
        const char* what;
        int layers;
        int32_t type;
        bool transparentPaper;
        SaveRoadPixels pixels;
        const char* ext;
        bool confirm;             // the flattening question is asked (and answered OK)
        int exportDialog;         // 0 not shown, 1 shown and OK, 2 shown with the alpha box cleared, 3 cancelled
        // Two separate outcomes. Both are false when the format has no writer, as in the .gif row;
        // cancelled is true when the user backs out of the export dialog.
        bool saved, cancelled;
        // Taken from the bytes of the file and not from its extension; "none" also stands for a
        // file that was never written.
        const char* kind;
    };
    // Neighbouring rows differ in one or two conditions so that a failure points at its cause. A
    // single 32-bit layer saved as PNG, for instance, gets the dialog with one clear pixel on
    // transparent paper, but is written at once as plain RGB when it is fully opaque or on white
    // paper.
    const Case cases[] = {
        {"8-bit on transparent paper, png", 1, kLayer8, true, SaveRoadPixels::Opaque, ".png", false, 0, true, false, "png:gray8"},
        {"8-bit on white paper, png", 1, kLayer8, false, SaveRoadPixels::Opaque, ".png", false, 0, true, false, "png:rgb"},
        {"1-bit, png", 1, kLayer1, true, SaveRoadPixels::Empty, ".png", false, 0, true, false, "png:gray1"},
        {"1-bit, bmp", 1, kLayer1, true, SaveRoadPixels::Empty, ".bmp", false, 0, true, false, "bmp:1"},
        {"1-bit, tif", 1, kLayer1, true, SaveRoadPixels::Empty, ".tif", false, 0, true, false, "tiff:1"},
        {"8-bit, tiff", 1, kLayer8, true, SaveRoadPixels::Opaque, ".tiff", false, 0, true, false, "tiff:8"},
        {"8-bit, bmp", 1, kLayer8, true, SaveRoadPixels::Opaque, ".bmp", false, 0, true, false, "bmp:8"},
        {"32-bit single layer, bmp", 1, kLayer32, true, SaveRoadPixels::OneClear, ".bmp", false, 0, true, false, "bmp:24"},
        {"32-bit single layer, tif", 1, kLayer32, true, SaveRoadPixels::OneClear, ".tif", false, 0, true, false, "tiff:24"},
        {"32-bit every pixel opaque, png", 1, kLayer32, true, SaveRoadPixels::Opaque, ".png", false, 0, true, false, "png:rgb"},
        {"32-bit one clear pixel, png", 1, kLayer32, true, SaveRoadPixels::OneClear, ".png", false, 1, true, false, "png:rgba"},
        {"32-bit one clear pixel, alpha cleared", 1, kLayer32, true, SaveRoadPixels::OneClear, ".png", false, 2, true, false, "png:rgb"},
        {"32-bit export cancelled", 1, kLayer32, true, SaveRoadPixels::OneClear, ".png", false, 3, false, true, "none"},
        {"32-bit on white paper, png", 1, kLayer32, false, SaveRoadPixels::OneClear, ".png", false, 0, true, false, "png:rgb"},
        {"three layers, bmp", 3, kLayer32, true, SaveRoadPixels::Opaque, ".bmp", true, 0, true, false, "bmp:24"},
        {"three layers, tiff", 3, kLayer8, false, SaveRoadPixels::Opaque, ".tiff", true, 0, true, false, "tiff:24"},
        {"three layers, png keeps transparency", 3, kLayer32, true, SaveRoadPixels::OneClear, ".png", true, 1, true, false, "png:rgba"},
        {"8-bit, jpg", 1, kLayer8, true, SaveRoadPixels::Opaque, ".jpg", false, 1, true, false, "jpeg"},
        {"three layers, jpeg", 3, kLayer32, true, SaveRoadPixels::Opaque, ".jpeg", true, 1, true, false, "jpeg"},
        {"jpeg dialog cancelled", 1, kLayer32, true, SaveRoadPixels::Opaque, ".jpg", false, 3, false, true, "none"},
        {"vector layer, png", 1, kLayerVector, true, SaveRoadPixels::Empty, ".png", false, 1, true, false, "png:rgb"},
        {"no writer for gif", 1, kLayer32, true, SaveRoadPixels::Opaque, ".gif", false, 0, false, false, "none"},
    };
    // One row has a vector layer, so the vector services are put in place before the first
    // document is made.
    InstallVectorObjectServices();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMDIChild& child = Document(300, 260, c.type, c.transparentPaper, c.layers);
        SaveRoadPaint(*child.Engine(), c.pixels);
        // The counter keeps names apart (route0.png, route1.png), so a row that should write
        // nothing cannot find the file of an earlier row.
        const std::string name = "route" + std::to_string(n++) + c.ext;
        // The record of shown messages grows over the whole test, so each row compares the growth
        // and not the total.
        const size_t shownBefore = dialogs.Shown().size();
        // The question opens inside the save call, so its answer has to be waiting beforehand. The
        // same goes for the export dialog script below.
        if (c.confirm) dialogs.ScriptAnswer(MessageResult::Ok);
        SaveRoadExportSeen seen;
        driver::Session session;
        if (c.exportDialog != 0) {
            // The captured references stay valid because the dialog runs within SaveProjectExt,
            // while both the row and its record are still in scope.
            driver::ExpectModal(u"FormExport", [&seen, &c](TForm& dialog) {
                auto& f = static_cast<TFormExport&>(dialog);
                seen.shown = true;
                seen.alphaChecked = f.CheckBoxAlpha->Checked();
                seen.alphaEnabled = f.CheckBoxAlpha->Enabled();
                seen.qualityEnabled = f.TrackBarJpeg->Enabled();
                seen.quality = f.TrackBarJpeg->Position();
                // Clearing the box must turn the same pixels from png:rgba into png:rgb, which the
                // kind check further down confirms.
                if (c.exportDialog == 2) f.CheckBoxAlpha->SetChecked(false);
                driver::Click(*(c.exportDialog == 3 ? f.BitBtnCancel : f.BitBtnOk));
            });
        }
        bool cancelled = false;
        const std::u16string ext = utf8_to_unicode(c.ext);
        const bool saved = TChildSave(child).SaveProjectExt(Doc(name), ext, &cancelled, false);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(cancelled, c.cancelled);
        EXPECT_EQ(Kind(name), c.kind);
        EXPECT_EQ(dialogs.Shown().size() - shownBefore, c.confirm ? 1u : 0u);
        if (c.confirm) {
            EXPECT_EQ(dialogs.Shown().back().text, ChildStr(2));
        }
        if (c.exportDialog != 0 && std::string(c.ext) == ".png") {
            // The box starts checked just for a 32-bit layer type on transparent paper. The vector
            // row is on transparent paper too, yet it starts unchecked and ends as png:rgb.
            EXPECT_TRUE(seen.alphaChecked == (c.transparentPaper && c.type == kLayer32)) << "the alpha box starts as offered";
            EXPECT_FALSE(seen.qualityEnabled);
        }
        // JPEG has no transparency, so the alpha box is disabled and the quality slider takes its
        // place, starting at 80 here.
        if (c.exportDialog != 0 && std::string(c.ext) != ".png") {
            EXPECT_TRUE(seen.qualityEnabled);
            EXPECT_FALSE(seen.alphaEnabled);
            EXPECT_EQ(seen.quality, 80);
        }
        // The document takes the new path after a successful save. A refused or cancelled save
        // must leave it untitled, or a later Save would aim at a file that does not exist.
        EXPECT_EQ(child.Engine()->name, saved ? Doc(name) : std::u16string(u"Untitled"));
        // Each row closes its own window, so the next one starts without the documents before it.
        delete &child;
    }
}

// Saves one document in both native forms, then reads each back into a fresh engine and compares
// the layer count and two pixels.
TEST_F(SaveRoadTest, NativeFormatsWriteTheirFilesAndOpenBack) {
    InstallVectorObjectServices();
    TMDIChild& child = Document(400, 300, kLayer32, true, 2);
    SaveRoadPaint(*child.Engine(), SaveRoadPixels::OneClear);
    for (const char* name : {"doc.pmp", "doc.pmi"}) {
        SCOPED_TRACE(name);
        // Starts as true so that the check below proves the save itself resets the flag.
        bool cancelled = true;
        const std::u16string path = Doc(name);
        ASSERT_TRUE(TChildSave(child).SaveProjectExt(path, GetFileExt(path), &cancelled, false));
        EXPECT_FALSE(cancelled);
        CDidudEngine back(child.Engine()->align, child.Engine()->system);
        CPMIOpenInfo info;
        // A .pmp is a single file, while a .pmi describes a project whose data lies in the .pmibin
        // beside it, so that opener also needs the second path, a start offset and a length.
        const bool opened = std::string(name) == "doc.pmp"
                                ? OpenPMPProject(&back, path, nullptr, &info, nullptr)
                                : OpenPMIProject(&back, path, Doc("doc.pmibin"), 0,
                                                 static_cast<int64_t>(std::filesystem::file_size(docs + "doc.pmibin")),
                                                 nullptr, &info, nullptr);
        ASSERT_TRUE(opened) << info.message;
        EXPECT_EQ(back.layers.count, 2);
        // The clear pixel of the painted layer, 128 + 5 in both directions; the next check takes a
        // pixel of the plain fill.
        EXPECT_EQ(back.LayerAt(0)->image32.PixelGet(133, 133).c, 0u);
        EXPECT_EQ(back.LayerAt(0)->image32.PixelGet(10, 10).c, 0xFF336699u);
    }
    EXPECT_TRUE(dialogs.Shown().empty()) << "a native save asks nothing";
}

// A one-layer save from an aligned layer writes straight from the layer's own tiles: with every new tiled
// image refused, it still succeeds, while a layer off the canvas needs its canvas copy.
TEST_F(SaveRoadTest, AnAlignedOneLayerSaveCopiesNoCanvas) {
    // 640 x 384 is exactly 5 x 3 tiles of 128, and the layer sits at the canvas origin, so its
    // tiles can be used as they are.
    TMDIChild& child = Document(640, 384, kLayer8, true);
    SaveRoadPaint(*child.Engine(), SaveRoadPixels::Opaque);
    bool cancelled = false;
    // Zero lets no further tiled image be allocated, so a hidden canvas copy would make the save
    // fail.
    FailImageTileAllocationForTesting(0);
    const bool aligned = TChildSave(child).SaveProjectExt(Doc("a.tif"), u".tif", &cancelled, false);
    // Switched off again before the checks, because Kind reads the TIFF back into images of its
    // own.
    FailImageTileAllocationForTesting(-1);
    EXPECT_TRUE(aligned);
    EXPECT_EQ(Kind("a.tif"), "tiff:8");
}

// A layer at (-128, 256) on a 1000 x 800 canvas lands a tile left and two down; the rest of the canvas is
// the default fill.
TEST_F(SaveRoadTest, AnOffsetLayerIsPlacedTileByTile) {
    // Neither side is a multiple of 128, so the canvas ends inside its last column and row of
    // tiles.
    TMDIChild& child = Document(1000, 800, kLayer8, true);
    CDidudLayer* layer = child.Engine()->LayerAt(0);
    // Four by four tiles. With the offsets below, the layer covers canvas x from -128 to 383 and y
    // from 256 to 767.
    layer->image8.Resize(512, 512);
    layer->ofsx = -128;
    layer->ofsy = 256;
    // Gives the tile a fill value and no pixel storage, so placing tiles has to carry fill values
    // over as well as allocated tiles.
    layer->image8.SetFillValue(1, 0, TBpp8{90});
    // Tile (0, 0) lands one column left of the canvas, so this pixel falls at (-125, 259) and must
    // be dropped, not wrapped round or written out of bounds.
    layer->image8.TileAlloc(0, 0)->PixelSet(3, 3, TBpp8{255});
    CImageTile8 out;
    TrimLayer8(*child.Engine(), &out);
    EXPECT_EQ(out.width, 1000);
    EXPECT_EQ(out.height, 800);
    EXPECT_EQ(out.PixelGet(10, 300).c, 90) << "tile (1, 0) of the layer is tile (0, 2) of the canvas";
    // Above the layer, which begins at y 256. The next point, x 400, is right of the layer's last
    // column at 383. Both therefore show the default fill.
    EXPECT_EQ(out.PixelGet(10, 10).c, 0);
    EXPECT_EQ(out.PixelGet(400, 300).c, 0);
    bool cancelled = false;
    // The written file must have the size of the canvas, 1000 x 800, and not the 512 x 512 of the
    // layer it came from.
    ASSERT_TRUE(TChildSave(child).SaveProjectExt(Doc("offset.tif"), u".tif", &cancelled, false));
    CImage32 i32;
    CImage8 i8;
    CImage1 i1;
    int dpi = 0, depth = 0;
    ASSERT_TRUE(OpenTiff(&i32, &i8, &i1, &dpi, &depth, Doc("offset.tif"), nullptr));
    EXPECT_EQ(i8.width, 1000);
    EXPECT_EQ(i8.height, 800);
}

// An image that cannot be had ends the export with the memory message (in 64-bit megabytes) and no second
// message: the save counts as cancelled.
TEST_F(SaveRoadTest, AnExportWithoutMemoryForItsImageSaysSoOnce) {
    // At four bytes a pixel this is 4292870400 bytes, more than a signed 32-bit integer holds;
    // divided by 1048576 it gives 4094.
    EXPECT_EQ(RenderMegabytes(32760, 32760), 4094);
    EXPECT_EQ(RenderMegabytes(1024, 1024), 4);
    TMDIChild& child = Document(300, 200, kLayer32, false, 2);
    // Answers are used in the order they are scripted, and the merge question comes before the
    // image is asked for.
    dialogs.ScriptAnswer(MessageResult::Ok);  // merge the layers
    dialogs.ScriptAnswer(MessageResult::Ok);  // the memory message
    bool cancelled = false;
    FailImageTileAllocationForTesting(0);
    const bool saved = TChildSave(child).SaveProjectExt(Doc("big.png"), u".png", &cancelled, false);
    // Allocation is restored before the first check so that nothing after the save runs under the
    // refusal.
    FailImageTileAllocationForTesting(-1);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(cancelled);
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    // 300 x 200 pixels at four bytes are 240000 bytes, less than one megabyte, so whole megabytes
    // give 0.
    EXPECT_EQ(dialogs.Shown()[1].text, ChildStr(0) + u"\n\n0 MB");
    EXPECT_FALSE(Exists("big.png"));
}

TEST_F(SaveRoadTest, JpegQualityComesFromTheSettingAndGoesBackOnlyAfterAWrite) {
    TMDIChild& child = Document(200, 200, kLayer32, false);
    // Differs from the 80 seen elsewhere, so the slider's position shows that the setting was
    // read.
    form->mainConfig.JpegQuality = 70;
    int offered = 0;
    driver::Session session;
    // Notes the offered quality before moving the slider. The 60 chosen here should reach the
    // setting once the file is written, and so be the offer in the next dialog.
    driver::ExpectModal(u"FormExport", [&offered](TForm& dialog) {
        auto& f = static_cast<TFormExport&>(dialog);
        offered = f.TrackBarJpeg->Position();
        f.TrackBarJpeg->SetPosition(60);
        driver::Click(*f.BitBtnOk);
    });
    bool cancelled = false;
    ASSERT_TRUE(TChildSave(child).SaveProjectExt(Doc("q.jpg"), u".jpg", &cancelled, false));
    EXPECT_EQ(offered, 70);
    EXPECT_EQ(form->mainConfig.JpegQuality, 60);
    driver::ExpectModal(u"FormExport", [&offered](TForm& dialog) {
        auto& f = static_cast<TFormExport&>(dialog);
        offered = f.TrackBarJpeg->Position();
        // A value that must not survive: the dialog is accepted, but the write that follows fails.
        f.TrackBarJpeg->SetPosition(30);
        driver::Click(*f.BitBtnOk);
    });
    // The folder "missing" does not exist, so the writer cannot create the file. The user did not
    // back out, so this is a failure and not a cancel.
    EXPECT_FALSE(TChildSave(child).SaveProjectExt(Doc("missing/q.jpg"), u".jpg", &cancelled, false));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(offered, 60);
    EXPECT_EQ(form->mainConfig.JpegQuality, 60) << "a failed write keeps the old quality";
}

// Reads the enabled state of the PSD options for three kinds of document, then checks that
// cancelling the dialog writes nothing.
TEST_F(SaveRoadTest, PsdDialogOffersCombineAndColourOnlyWhereTheyMeanSomething) {
    struct Case {
        int layers;
        bool colouredInk;
        bool combineEnabled, colourEnabled;
    };
    // Combining needs more than one layer, and colour needs a layer with coloured ink. The three
    // rows are one plain layer, three plain layers, and two layers of which the lower is red.
    const Case cases[] = {{1, false, false, false}, {3, false, true, false}, {2, true, true, true}};
    int n = 0;
    for (const Case& c : cases) {
        TMDIChild& child = Document(200, 150, kLayer8, true, c.layers);
        if (c.colouredInk) child.Engine()->LayerAt(0)->color = Bpp32(0xFFFF0000u);
        bool combineEnabled = false, colourEnabled = false;
        driver::Session session;
        // The states are copied out while the dialog is open, because its controls can be
        // inspected only inside this script; the comparison follows the save.
        driver::ExpectModal(u"FormPSDOption", [&](TForm& dialog) {
            auto& f = static_cast<TFormPSDOption&>(dialog);
            combineEnabled = f.CheckBoxCombine->Enabled();
            colourEnabled = f.CheckBoxColor->Enabled();
            EXPECT_FALSE(f.GroupBoxRange->Enabled()) << "the page range serves the project export only";
            driver::Click(*f.BitBtnOk);
        });
        bool cancelled = false;
        const std::string name = "p" + std::to_string(n++) + ".psd";
        EXPECT_TRUE(TChildSave(child).SaveProjectExt(Doc(name), u".psd", &cancelled, false));
        EXPECT_EQ(Kind(name), "psd");
        EXPECT_EQ(combineEnabled, c.combineEnabled) << c.layers;
        EXPECT_EQ(colourEnabled, c.colourEnabled) << c.layers;
        delete &child;
    }
    TMDIChild& child = Document(100, 100, kLayer32, true);
    driver::Session session;
    driver::ExpectModal(u"FormPSDOption", [](TForm& dialog) { driver::Click(*static_cast<TFormPSDOption&>(dialog).BitBtnCancel); });
    bool cancelled = false;
    // A cancelled PSD dialog reports the same way as a cancelled export dialog: not saved,
    // cancelled set, and no file left behind.
    EXPECT_FALSE(TChildSave(child).SaveProjectExt(Doc("c.psd"), u".psd", &cancelled, false));
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(Exists("c.psd"));
}

// ---- Bookkeeping --------------------------------------------------------------------------------------------

struct SaveRoadCalls {
    // One list for the three services, because the order between releasing, taking and cleaning is
    // part of what is checked.
    std::vector<std::string> calls;
    // Replaces the three services with recorders, so no lock is really taken and no auto-save copy
    // removed while they are in place. They hold a pointer to this object, which must therefore
    // outlive the saves; the fixture's TearDown puts the defaults back.
    void Install() {
        SaveRoadServices().lockRelease = [this](const std::u16string& p) { calls.push_back("release " + Short(p)); };
        SaveRoadServices().lockTake = [this](const std::u16string& p) { calls.push_back("take " + Short(p)); };
        SaveRoadServices().autoSaveClean = [this](TMDIChild&) { calls.push_back("autosave clean"); };
    }
    // Keeps the file name alone, so the expected lists do not depend on the test's folder.
    static std::string Short(const std::u16string& p) { return unicode_to_utf8(GetFileName(p)); }
};

// Runs a chain of saves on one window, in which each step starts from the path and lock the step
// before it left.
TEST_F(SaveRoadTest, ASaveRecordsItsPathAndAFailureRecordsNothingButKeepsTheOldLock) {
    TMDIChild& child = Document(200, 200, kLayer32, true, 2);
    form->files->FileLock = true;
    SaveRoadCalls recorder;
    recorder.Install();
    struct Step {
        const char* name;
        bool addRecent;
        bool saved;
        std::vector<std::string> calls;
        const char* pathAfter;
    };
    // The old lock is let go before the write. The first step has no old path and so no release.
    // The third fails in a folder that does not exist: it releases b.pmi, takes it again, and
    // skips the auto-save clean-up because the changes are still unsaved.
    const Step steps[] = {
        {"a.pmp", true, true, {"take a.pmp", "autosave clean"}, "a.pmp"},
        {"b.pmi", true, true, {"release a.pmp", "take b.pmi", "autosave clean"}, "b.pmi"},
        {"gone/c.pmp", true, false, {"release b.pmi", "take b.pmi"}, "b.pmi"},
        {"d.png", false, true, {"release b.pmi", "take d.png", "autosave clean"}, "d.png"},
    };
    int recent = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Every step begins with unsaved work: the edited flag, one undo entry and the recovered
        // mark. Without this, the state cleared by an earlier save would pass for the work of the
        // current one.
        child.Engine()->edited = true;
        child.Undo.BeforePushed(kUndoLayer, "Brush");
        child.Undo.AfterPushed();
        child.fileState.Recovered = true;
        recorder.calls.clear();
        bool cancelled = false;
        const std::u16string path = Doc(s.name);
        // The two layers bring up the flattening question, and their transparency brings up the
        // export dialog, so this step needs both answers.
        if (std::string(s.name) == "d.png") dialogs.ScriptAnswer(MessageResult::Ok);
        driver::Session session;
        if (std::string(s.name) == "d.png") {
            driver::ExpectModal(u"FormExport", [](TForm& dialog) { driver::Click(*static_cast<TFormExport&>(dialog).BitBtnOk); });
        }
        EXPECT_EQ(TChildSave(child).SaveProject(path, s.addRecent, &cancelled), s.saved);
        EXPECT_FALSE(cancelled);
        EXPECT_EQ(recorder.calls, s.calls);
        EXPECT_EQ(child.Engine()->name, Doc(s.pathAfter));
        // A successful save clears the edited flag, the modified count and the recovered mark
        // together; a failed one leaves all three, so the user is still warned of unsaved work.
        EXPECT_EQ(child.Engine()->edited, !s.saved);
        EXPECT_EQ(child.Undo.ModifiedCount() == 0, s.saved);
        EXPECT_EQ(child.fileState.Recovered, !s.saved);
        // The expected count goes 1, 2, 2, 2: the third step fails and the fourth asks not to be
        // listed.
        if (s.saved && s.addRecent) ++recent;
        EXPECT_EQ(form->recentFiles.Count(), recent);
        if (s.saved && s.addRecent) {
            EXPECT_EQ(form->recentFiles.Entry(0), path);
            // The folder is recorded without its closing slash, unlike the fixture's docs path.
            EXPECT_EQ(form->recentFolders.Entry(0), utf8_to_unicode(root + "/docs"));
        }
    }
    // With locking off the old lock is still let go (the registry holds it) and no new one is taken.
    form->files->FileLock = false;
    recorder.calls.clear();
    bool cancelled = false;
    ASSERT_TRUE(TChildSave(child).SaveProject(Doc("e.pmp"), false, &cancelled));
    // The same save with locking on would add "take e.pmp" between these two calls.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"release d.png", "autosave clean"}));
}

// With the main window's registry: the lock files follow the saves, and a failed save keeps the old one.
TEST_F(SaveRoadTest, LockFilesFollowTheSavesAndAFailureKeepsTheOldOne) {
    // No recorder is installed here, so the fixture's default services work on real lock files.
    TMDIChild& child = Document(100, 100, kLayer32, true, 2);
    form->files->FileLock = true;
    form->files->FileLockUser = u"painter";
    bool cancelled = false;
    ASSERT_TRUE(TChildSave(child).SaveProject(Doc("a.pmp"), false, &cancelled));
    std::u16string holder;
    // The lock lies beside the document under its full name plus .lock, and the holder read back
    // from it is the user name set above.
    EXPECT_TRUE(CLockInfo::ReadLockHolder(Doc("a.pmp.lock"), &holder));
    EXPECT_EQ(holder, u"painter");
    ASSERT_TRUE(TChildSave(child).SaveProject(Doc("b.pmi"), false, &cancelled));
    EXPECT_FALSE(Exists("a.pmp.lock"));
    EXPECT_TRUE(Exists("b.pmi.lock")) << "the pair is locked by its description";
    EXPECT_FALSE(Exists("b.pmibin.lock"));
    // The lock of b.pmi is released before this write is tried, so finding its file afterwards
    // shows that the failure path took it again.
    EXPECT_FALSE(TChildSave(child).SaveProject(Doc("gone/c.pmp"), false, &cancelled));
    EXPECT_TRUE(Exists("b.pmi.lock")) << "the document still belongs to b.pmi";
    EXPECT_FALSE(Exists("gone/c.pmp.lock"));
}

TEST_F(SaveRoadTest, AnExtensionThatCannotBeWrittenIsRefusedWithItsMessage) {
    TMDIChild& child = Document(100, 100, kLayer32, true);
    // The .pmps and .rvl kinds can be opened but not written, so being loadable is not enough to
    // pass; a name without any extension is refused in the same way.
    for (const char* name : {"x.gif", "x.pmps", "x.rvl", "noext"}) {
        const size_t before = dialogs.Shown().size();
        // Set to true so that the refusal has to clear it: an unknown extension is a failure, not
        // the user's choice.
        bool cancelled = true;
        EXPECT_FALSE(TChildSave(child).SaveProject(Doc(name), true, &cancelled)) << name;
        EXPECT_FALSE(cancelled);
        ASSERT_EQ(dialogs.Shown().size(), before + 1);
        EXPECT_EQ(dialogs.Shown().back().text, ChildStr(1));
        EXPECT_FALSE(Exists(name));
    }
}

// A file written elsewhere since this window read or wrote it is not overwritten unasked; the window's own
// saves and a file deleted since ask nothing.
TEST_F(SaveRoadTest, ASaveOverAFileChangedElsewhereAsksFirst) {
    TMDIChild& child = Document(200, 200, kLayer32, true, 2);
    bool cancelled = false;
    const std::u16string path = Doc("shared.pmp");
    ASSERT_TRUE(TChildSave(child).SaveProject(path, false, &cancelled));
    // The first save changed the file on disk. The window must have noted that new state, or this
    // second save would ask about its own work.
    ASSERT_TRUE(TChildSave(child).SaveProject(path, false, &cancelled));
    EXPECT_TRUE(dialogs.Shown().empty()) << "the window's own save is no change elsewhere";

    // Appending changes the file behind the window's back, which stands for another program
    // writing to it.
    std::ofstream(docs + "shared.pmp", std::ios::binary | std::ios::app) << "someone else's bytes";
    const std::vector<uint8_t> theirs = SaveTestBytes(docs + "shared.pmp");
    dialogs.ScriptAnswer(MessageResult::No);
    EXPECT_FALSE(TChildSave(child).SaveProject(path, false, &cancelled));
    // Declining counts as a cancel, so the caller does not report a failure on top of the
    // question.
    EXPECT_TRUE(cancelled);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text, OwnStr(kOwnSaveChangedOnDisk) + u"\n\n" + path);
    EXPECT_EQ(SaveTestBytes(docs + "shared.pmp"), theirs) << "No leaves their file";

    dialogs.ScriptAnswer(MessageResult::Yes);
    EXPECT_TRUE(TChildSave(child).SaveProject(path, false, &cancelled));
    // After Yes the file is written anew, and the appended bytes are gone with it.
    EXPECT_NE(SaveTestBytes(docs + "shared.pmp"), theirs);

    // A second window that read the file before this save is asked too (named after its read, as the
    // openers of pictures do, it notes the file when its caption shows the name).
    TMDIChild& other = Document(50, 50, kLayer8, true);
    // The order matters: the name is set first, because the caption update notes the state of the
    // file that the name points to.
    other.Engine()->name = path;
    other.UpdateCaption();
    // The first window saves after the second took its note, which makes that note out of date.
    // The first window is not asked, since the last write was its own.
    ASSERT_TRUE(TChildSave(child).SaveProject(path, false, &cancelled));
    dialogs.ScriptAnswer(MessageResult::No);
    EXPECT_FALSE(TChildSave(other).SaveProject(path, false, &cancelled));
    EXPECT_TRUE(cancelled);

    // With the file gone there is nothing to overwrite, so even the window with the outdated note
    // saves without a question.
    std::filesystem::remove(docs + "shared.pmp");
    const size_t shown = dialogs.Shown().size();
    EXPECT_TRUE(TChildSave(other).SaveProject(path, false, &cancelled));
    EXPECT_EQ(dialogs.Shown().size(), shown) << "a file deleted since is no question";
}

// ---- The dialog, the menu and the close question ---------------------------------------------------------------

TEST_F(SaveRoadTest, TheSaveDialogStartsWhereTheDocumentLives) {
    driver::FileDialogs files;
    TMDIChild& child = Document(100, 100, kLayer32, true);
    // An untitled document has no folder of its own, so the dialog should open in the folder of
    // the last saved file.
    form->mainConfig.LastSaveFile = Doc("last/old.pmp");
    std::filesystem::create_directories(docs + "last");
    // The script picks a new name in that folder; the request itself is kept in Requests and
    // checked afterwards.
    files.Expect([&](const TFileDialogRequest&) { return driver::Chosen({Doc("last/new.pmp")}); });
    TChildSave(child).SaveProject();
    ASSERT_EQ(files.Requests().size(), 1u);
    const TFileDialogRequest& untitled = files.Requests()[0];
    EXPECT_EQ(untitled.kind, TFileDialogRequest::Save);
    EXPECT_EQ(untitled.fileName, u"Untitled");
    EXPECT_EQ(untitled.filterIndex, 1);
    EXPECT_EQ(untitled.filters.size(), 7u);
    EXPECT_TRUE(untitled.overwritePrompt);
    EXPECT_EQ(untitled.initialDir, Doc("last/"));
    // A successful save through the dialog updates both the document's path and the remembered
    // last file.
    EXPECT_EQ(child.Engine()->name, Doc("last/new.pmp"));
    EXPECT_EQ(form->mainConfig.LastSaveFile, Doc("last/new.pmp"));

    // Now the document has its own folder, which must win over the remembered one. The capital
    // extension still finds the PNG filter, and the suggested name loses it: "pic".
    child.Engine()->name = Doc("pic.PNG");
    files.Expect([&](const TFileDialogRequest&) { return driver::Chosen({Doc("typed.gif")}); });
    TChildSave(child).SaveProject();
    ASSERT_EQ(files.Requests().size(), 2u);
    EXPECT_EQ(files.Requests()[1].filterIndex, 4);
    EXPECT_EQ(files.Requests()[1].fileName, u"pic");
    EXPECT_EQ(files.Requests()[1].initialDir, utf8_to_unicode(docs));
    ASSERT_FALSE(dialogs.Shown().empty());
    EXPECT_EQ(dialogs.Shown().back().text, ChildStr(4)) << "a name no writer takes fails with the dialog's message";
    // The failed save must not move the remembered file to typed.gif.
    EXPECT_EQ(form->mainConfig.LastSaveFile, Doc("last/new.pmp"));

    // Cancelling an export dialog on the way shows no failure.
    files.Expect([&](const TFileDialogRequest&) { return driver::Chosen({Doc("n.jpg")}); });
    // Counted beforehand because the message for typed.gif is already on record; the cancelled
    // export must add nothing to it.
    const size_t shown = dialogs.Shown().size();
    driver::Session session;
    driver::ExpectModal(u"FormExport", [](TForm& dialog) { driver::Click(*static_cast<TFormExport&>(dialog).BitBtnCancel); });
    TChildSave(child).SaveProject();
    EXPECT_EQ(dialogs.Shown().size(), shown);
}

// Goes through the menu actions rather than calling the save directly: first without a path, then
// with a path that cannot be written, then through a recent-folder item.
TEST_F(SaveRoadTest, FileMenuSavesAndSaysWhenASaveUnderTheOwnPathFails) {
    driver::FileDialogs files;
    TMDIChild& child = Document(100, 100, kLayer32, true, 2);
    form->FileItemClick();
    EXPECT_TRUE(form->MenuItem(u"FileSaveItem")->Enabled());
    EXPECT_TRUE(form->MenuItem(u"FileSaveAsItem")->Enabled());
    files.Expect([&](const TFileDialogRequest&) { return driver::Chosen({Doc("menu.pmp")}); });
    form->Action(u"ActionFileSave")->Execute();
    EXPECT_EQ(files.Requests().size(), 1u) << "Save on an untitled document is Save As";
    EXPECT_TRUE(Exists("menu.pmp"));
    // The document now has a path, so Save writes straight to it without a dialog. The folder does
    // not exist, so the write fails and the window's own message appears.
    child.Engine()->name = Doc("gone/menu.pmp");
    dialogs.ScriptAnswer(MessageResult::Ok);
    form->Action(u"ActionFileSave")->Execute();
    ASSERT_FALSE(dialogs.Shown().empty());
    EXPECT_EQ(dialogs.Shown().back().text, form->Str(46));
    // Still one request: the failed save did not fall back to asking for another name.
    EXPECT_EQ(files.Requests().size(), 1u);

    // The save-into-folder items open the dialog in their folder.
    form->recentFolders.Add(utf8_to_unicode(root));
    // An empty answer leaves the dialog without a chosen file, which is enough because only the
    // folder it opened in is checked.
    files.Expect([&](const TFileDialogRequest&) { return TFileDialogAnswer{}; });
    // Item 0 is the front of the recent folders, where the Add above has just put the root folder.
    form->MenuItem(u"ReSaveFolder0")->OnClick(nullptr);
    ASSERT_EQ(files.Requests().size(), 2u);
    EXPECT_EQ(files.Requests()[1].initialDir, utf8_to_unicode(root));
    EXPECT_FALSE(SaveMRUFolder(*form, 5)) << "past the list";
}

// After a save the window's auto-save copy is gone and closing asks nothing; a failed save keeps it.
TEST_F(SaveRoadTest, ASaveTakesTheAutoSaveCopyAway) {
    TMDIChild& child = Document(120, 120, kLayer32, true, 2);
    std::u16string pmi, pmibin, xml, pmp;
    // The auto-save id of the window decides the paths; this test uses the .pmi path alone.
    form->autoSave->AutoSavePath(child.fileState.AutoSaveId, pmi, pmibin, xml, pmp);
    // The content does not matter, since the test looks only at whether the file is still there.
    std::ofstream(unicode_to_utf8(pmi)) << "copy";
    child.Engine()->edited = true;
    child.Undo.BeforePushed(kUndoLayer, "Brush");
    child.Undo.AfterPushed();
    bool cancelled = false;
    // The folder "gone" does not exist. The auto-save copy may be the last trace of the work, so
    // it has to survive this failure.
    EXPECT_FALSE(TChildSave(child).SaveProject(Doc("gone/x.pmp"), false, &cancelled));
    EXPECT_TRUE(std::filesystem::exists(unicode_to_utf8(pmi))) << "a failed save keeps the copy";
    ASSERT_TRUE(TChildSave(child).SaveProject(Doc("x.pmp"), false, &cancelled));
    // The folder that held the copy goes with it, not just the one file.
    EXPECT_FALSE(std::filesystem::exists(unicode_to_utf8(GetFileFolder(pmi))));
    // The save cleared the edited state set above, so closing goes through with no scripted
    // answer.
    EXPECT_TRUE(child.CloseQuery());
    EXPECT_TRUE(dialogs.Shown().empty()) << "nothing left to ask about";
}

TEST_F(SaveRoadTest, YesAtCloseSavesThroughTheRoad) {
    TMDIChild& child = Document(120, 120, kLayer32, true, 2);
    // The name is set by hand and no such file exists yet. Having a path lets Yes save at once,
    // without the save dialog.
    child.Engine()->name = Doc("close.pmp");
    child.Engine()->edited = true;
    child.Undo.BeforePushed(kUndoLayer, "Brush");
    child.Undo.AfterPushed();
    dialogs.ScriptAnswer(MessageResult::Yes);
    EXPECT_TRUE(child.CloseQuery());
    // Reading the file into a fresh engine shows that CloseQuery wrote a whole project before it
    // allowed the close.
    CDidudEngine back(child.Engine()->align, child.Engine()->system);
    CPMIOpenInfo info;
    EXPECT_TRUE(OpenPMPProject(&back, Doc("close.pmp"), nullptr, &info, nullptr)) << info.message;
}

}  // namespace
}  // namespace vuvo::main_test
