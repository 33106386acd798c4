/*
 * Saves documents, opens them again and compares the result with the one still in memory, both as
 * a single packed file and as a pair of a project file and a block file. RichDocument builds the
 * sample that the round-trip, compression, worker and progress tests share, while the chunk and
 * huge-canvas tests build their own. ExpectSameDocument compares what was stored, and
 * ExpectSameDerived compares the images, thumbnails and histograms that opening computes. Worker
 * limit, chunk limit and tick source are settings outside the document, so a test that changes one
 * puts it back by passing 0 or nullptr.
 */
#include <algorithm>
#include <atomic>
#include <thread>

#include "core/files/packer.h"
#include "engine/geometry/layer_geometry.h"
#include "platform/clock.h"
#include "platform/threads.h"
#include "pmp_fixture.h"

namespace vuvo::pmptest {

// Builds thirteen layers, in slots 0 to 12. Slot numbers matter, because later lines reach layers
// through LayerAt and through indices into the layer list, so a layer inserted in the middle
// shifts what those lines touch. Returns null when the picture cannot be added to the materials,
// which is why callers check the result.
std::unique_ptr<CDidudEngine> PmpTest::RichDocument() {
    auto doc = NewDoc();
    CDidudEngine& d = *doc;
    d.Initialize(300, 200);
    d.SetDpi(350);
    d.checkerBG = false;
    d.bgColor = Bpp32(0xFFF0E0D0);
    d.comicGuide = true;
    d.comicGuideVisible = true;
    d.spread = true;
    d.nuritashi = 0.25;
    d.innerWidth = 18.2;
    d.innerHeight = 25.7;
    d.outerWidth = 22.0;
    d.outerHeight = 31.0;
    d.spineWidth = 1.5;
    // 12345.678 and 0.1 have no exact binary form, so they come back equal only if they are stored
    // with full precision; -3.25 is exact.
    d.guides = {{0, 12345.678}, {1, -3.25}, {0, 0.1}};
    const int kinds[] = {kSnapParallel, kSnapRadial, kSnapCircle, kSnapCurve, kSnapVanish};
    for (int k = 0; k < 5; ++k) {
        CSnapData s;
        s.name = u"ruler " + ToUnicodeString(std::to_string(k));
        s.kind = kinds[k];
        // The third makes the angle a fraction that does not end, for instance 1/3 for k = 0 and
        // 0.4333... for k = 1.
        s.angle = 0.1 * k + 1.0 / 3;
        s.ellipse = k == 2;
        s.centerX = 10 * k;
        s.centerY = -7;
        // 1e-9 would turn into zero if points were written with a fixed six decimals.
        s.points = {{1.5, 2.25}, {3.0 / 7, 1e-9}};
        s.vanishPoints = {TAlignPoint{1, 2}, TAlignPoint{3, 4}, TAlignPoint{-5, 6.5}, TAlignPoint{7, 8}};
        // Takes the values 0 to 4, one per ruler, whatever the ruler's kind.
        s.vanishState = k;
        d.snaps.push_back(s);
    }

    // 0: a 32-bit layer larger than the canvas, reaching past it to the top-left, with materials.
    CDidudLayer* big = Add(d, kLayer32, -1, 640, 512);
    // With this offset the 300 x 200 canvas covers layer pixels 256..555 by 128..327, so the block
    // filled at 384, 384 starts at canvas row 256, below the canvas. Pixels out there have to
    // survive a save too.
    big->ofsx = -256;
    big->ofsy = -128;
    FillRect(big->image32, Bpp32(0x80102030), 5, 7, 300, 9);
    FillRect(big->image32, Bpp32(0xFFFFFFFF), 384, 384, 128, 128);  // a flat tile
    // 37 and 600 share no factor, so the 500 dots all have different x and none overwrites
    // another. The largest colour term, 499 * 7919 = 0x3C4BDD, stays below the alpha byte, which
    // therefore remains FF.
    for (int i = 0; i < 500; ++i)
        FillRect(big->image32, Bpp32(0xFF000000u | static_cast<uint32_t>(i * 7919)), (i * 37) % 600, (i * 53) % 500, 1, 1);
    big->materials.reset(new CDidudLayerOverlay());
    big->materials->Resize(300, 200);
    CImage32 picture;
    picture.Resize(20, 10);
    picture.Fill(Bpp32(0xFF336699));
    CDidudLayerOverlayProp prop;
    prop.x = 10.5;
    prop.y = 20.25;
    prop.mulx = 1.5;
    prop.muly = 0.75;
    prop.rot = 0.3;
    prop.color = Bpp32(0xFF010203);
    prop.fw = 2;
    // The same prop is passed to the calls that follow, so the frames inherit the position, scale,
    // rotation and colour set for the picture unless a line in between changes them.
    if (!big->materials->AddImg(picture, prop, false)) return nullptr;
    prop.x0 = 1;
    prop.y0 = 2;
    prop.x1 = 40.5;
    prop.y1 = 50;
    prop.fw = 3;
    big->materials->AddFrame(prop, true, false);
    // The second frame adds three points but still carries x0 to y1 and the fw of 3 from the
    // first.
    prop.points = {{0, 0}, {30, 0}, {15, 20.5}};
    big->materials->AddFrame(prop, false, false);
    big->materials->Update();

    // 1..3: 8-bit layers with each screen, one of fixed density, clipping and both masking kinds.
    const int screens[] = {kHalftoneCircle, kHalftoneXLine, kHalftoneYLine};
    // Line count, pixel value and left edge all depend on k, so no two of these layers are alike:
    // 40, 100 and 0 for the first, 42, 102 and 20 for the last.
    for (int k = 0; k < 3; ++k) {
        CDidudLayer* l = Add(d, kLayer8);
        l->halftoneType = screens[k];
        l->halftoneLine = 40 + k;
        l->color = Bpp32(0xFF00FF00);
        FillRect(l->image8, Bpp8(static_cast<uint8_t>(100 + k)), 10 * k, 20, 130, 50);
    }
    d.LayerAt(1)->halftoneDensityType = 1;
    d.LayerAt(1)->halftoneDensityValue = 77;
    d.LayerAt(1)->clipping = true;
    d.LayerAt(2)->masking = true;
    d.LayerAt(2)->maskingType = 0;
    d.LayerAt(3)->masking = true;
    d.LayerAt(3)->maskingType = 1;
    // 4: 1-bit, draft and locked, linked with 5.
    CDidudLayer* bits = Add(d, kLayer1);
    bits->draft = true;
    bits->locked = true;
    bits->group = 4;
    FillRect(bits->image1, Bpp1(1), 3, 3, 200, 3);
    // 5, 6: watercolour edges.
    CDidudLayer* wc = Add(d, kLayer32);
    wc->effect = 1;
    wc->wcEdgePx = 7;
    wc->wcEdgeAlpha = 100;
    wc->group = 4;
    wc->protectAlpha = true;
    wc->alpha = 128;
    wc->mode = kModeMultiply;
    FillRect(wc->image32, Bpp32(0xFF884422), 0, 0, 300, 200);
    CDidudLayer* wc2 = Add(d, kLayer32);
    // This layer has an effect but no pixels and is hidden, so the edge is also derived for an
    // empty image.
    wc2->effect = 2;
    wc2->visible = false;

    // 7..: folders three deep: outer (through, open) > middle (normal, closed) > inner (normal) > layer.
    CDidudLayer* outer = Add(d, kLayerFolder);
    CDidudLayer* middle = Add(d, kLayerFolder);
    CDidudLayer* inner = Add(d, kLayerFolder);
    CDidudLayer* deep = Add(d, kLayer32);
    // Contents lie below their folder: reorder as deep, inner, middle, outer from slot 7 up.
    std::swap(d.layers.items[7], d.layers.items[10]);
    // Add leaves outer, middle, inner, deep in slots 7 to 10; exchanging the end pair and then the
    // middle pair reverses them.
    std::swap(d.layers.items[8], d.layers.items[9]);
    // Parents are named by id and not by slot, so the links hold after the reordering above.
    deep->parentId = inner->id;
    inner->parentId = middle->id;
    middle->parentId = outer->id;
    middle->mode = kModeNormal;
    middle->folderOpen = false;
    inner->mode = kModeNormal;
    FillRect(deep->image32, Bpp32(0x40FF0000), 100, 100, 20, 20);

    // 11: a vector layer with an object of every kind.
    CDidudLayer* vec = Add(d, kLayerVector);
    vec->aa = 2;
    // Differs from the eleven objects added below, so a count taken from the list would not give
    // this value.
    vec->vectorCount = 42;
    // Every call appends a new object. An object that needs more than one setter must therefore be
    // kept in a variable, as image, text and scene are; a second obj() call would configure a
    // different one.
    auto obj = [&]() { return dynamic_cast<CDidudVector*>(vec->vectors.add()->object.get()); };
    obj()->SetRect(-5, 6, 70, 40);
    obj()->SetEllipse(1, 2, 3, 4);
    obj()->SetFrameRect(3, 4, 50, 60, 4);
    obj()->SetPolygon({{0, 0}, {10.5, 0}, {5, 7.25}}, true, 0.75);
    obj()->SetFrame({{0, 0}, {20, 0}, {20, 20}}, 2);
    obj()->SetLine({{1, 1}, {9, 9}}, true, 0.9, 5);
    obj()->SetStroke({{1, 2, 0.5}, {3.125, 4, 1}}, 7, 0.25, true);
    CImage32 colour;
    colour.Resize(130, 3);
    colour.Fill(Bpp32(0));
    // Only the very last pixel of the 130 x 3 picture has colour, so a wrong row length or a
    // dropped last row would lose it.
    colour.PixelSet(129, 2, Bpp32(0x80102030));
    CDidudVector* image = obj();
    image->SetImg32(&colour, kVectorImageObject);
    image->SetOffset(3, -4);
    CDidudVector* text = obj();
    text->SetText(u"");
    text->balloon.AddLine(u"Hi");
    text->prop.name = u"Hi";  // a text object is named after its first line when read
    obj()->SetComic(u"page");
    CDidudVector* scene = obj();
    scene->Set3D(u"scene");
    scene->rect.Set(5, 6, 320, 240);
    scene->objects3d->Add(nullptr)->SetBox(10, 20, 30);
    // Runs after the last obj() call, since an object added later would be left without its
    // parent.
    for (int k = 0; k < vec->vectors.count; ++k) vec->vectors.items[k]->object->SetParent(&d);

    // 12: a text layer.
    CDidudLayer* tl = Add(d, kLayerText);
    tl->tofsx = 12;
    tl->tofsy = -3;
    auto* content = dynamic_cast<CTextLayerContent*>(tl->text.get());
    content->text.balloon.AddLine(u"Hello");
    content->text.balloon.AddLine(u"\u4e16\u754c");
    content->text.balloon.charSize = 24;
    content->text.balloon.textColor = Bpp32(0xFF112233);
    content->text.balloon.aa = false;
    // The pixels are painted directly rather than drawn from the two lines of text, so text and
    // image are separate content to keep.
    FillRect(tl->image32, Bpp32(0xFF112233), 10, 10, 30, 12);

    // Slot 5 is the first watercolour layer, neither the first nor the last slot, so an active
    // layer that falls back to either end is noticed.
    d.SetActive(5);
    return doc;
}

namespace {

// One way of saving: the name labels failures, and packed selects the single file over the pair.
struct TWay {
    const char* name;
    bool packed;
};

TEST_F(PmpTest, EveryKindOfContentRoundTrips) {
    auto doc = RichDocument();
    ASSERT_TRUE(doc);
    for (TWay way : {TWay{"packed", true}, TWay{"pair", false}}) {
        SCOPED_TRACE(way.name);
        CPMISaveInfo options;
        auto back = NewDoc();
        CPMIOpenInfo info;
        if (way.packed) {
            ASSERT_TRUE(SavePMPProject(doc.get(), Path("rich.pmp"), options));
            ASSERT_TRUE(OpenPMPProject(back.get(), Path("rich.pmp"), nullptr, &info, nullptr)) << info.message;
        } else {
            // The extension given is replaced: this call writes rich.pmi and rich.pmibin.
            ASSERT_TRUE(SavePMIProject(doc.get(), Path("rich.pmp"), options));
            const int64_t binSize = static_cast<int64_t>(std::filesystem::file_size(dir_ / "rich.pmibin"));
            // The range from 0 to binSize spans the whole block file.
            ASSERT_TRUE(OpenPMIProject(back.get(), Path("rich.pmi"), Path("rich.pmibin"), 0, binSize, nullptr, &info,
                                       nullptr))
                << info.message;
        }
        EXPECT_EQ(info.status, kPmpOk);
        ExpectSameDocument(*doc, *back);
        // Filling a document from a file must not count as editing it.
        EXPECT_FALSE(back->edited);
        EXPECT_EQ(back->guides[0].pos, 12345.678);
        // Nothing but the result is left in the folder.
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            // All three names are allowed in both passes, because rich.pmp from the packed pass is
            // still there when the pair is checked. A temporary file left behind by saving fails
            // here.
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "rich.pmp" || name == "rich.pmi" || name == "rich.pmibin") << name;
        }
    }
}

TEST_F(PmpTest, SnappyAndRawTilesReadBackTheSame) {
    auto doc = RichDocument();
    // Both passes save to c.pmp, so the second also replaces an existing file.
    for (TTileCompression c : {TTileCompression::Raw, TTileCompression::Snappy}) {
        CPMISaveInfo options;
        options.tileCompression = c;
        ASSERT_TRUE(SavePMPProject(doc.get(), Path("c.pmp"), options));
        auto back = NewDoc();
        CPMIOpenInfo info;
        ASSERT_TRUE(OpenPMPProject(back.get(), Path("c.pmp"), nullptr, &info, nullptr)) << info.message;
        ExpectSameDocument(*doc, *back);
    }
}

TEST_F(PmpTest, FileIsTheSameWhateverTheWorkerCount) {
    auto doc = RichDocument();
    std::vector<uint8_t> files[2];
    int k = 0;
    // 1 allows a single worker and 0 lifts the limit, so the two files come from serial and from
    // unrestricted work.
    for (int workers : {1, 0}) {
        SetWorkerLimit(workers);
        CPMISaveInfo options;
        // The pair identifier and the stamps differ between saves; compare the layer blocks only.
        CPackerEncode packer;
        ASSERT_TRUE(packer.Open(Path("w.bin")));
        for (int i = 0; i < doc->layers.count; ++i)
            ASSERT_TRUE(WriteLayerBlocks(doc.get(), i, &packer, TTileCompression::Zlib));
        ASSERT_TRUE(packer.Save());
        files[k++] = ReadBytes(dir_ / "w.bin");
    }
    SetWorkerLimit(0);
    // Keeps the comparison below from passing on two empty or nearly empty files.
    EXPECT_GT(files[0].size(), 1000u);
    EXPECT_TRUE(files[0] == files[1]);
}

TEST_F(PmpTest, LargeLayerStreamsSplitIntoChunksAndReadBack) {
    auto doc = NewDoc();
    doc->Initialize(1000, 600);
    CDidudLayer* l = Add(*doc, kLayer32);
    // The product wraps as unsigned arithmetic, which gives scattered colours that are the same on
    // every run.
    for (int i = 0; i < 4000; ++i)
        FillRect(l->image32, Bpp32(0xFF000000u | static_cast<uint32_t>(i * 2654435761u)), (i * 131) % 1000,
                 (i * 71) % 600, 2, 1);
    // The layer has 1000 * 600 * 4 = 2.4 million bytes of pixels, stored raw, so a limit of 100000
    // forces many chunks.
    SetPmpChunkLimitForTesting(100000);
    CPMISaveInfo options;
    options.tileCompression = TTileCompression::Raw;
    const bool saved = SavePMIProject(doc.get(), Path("chunks"), options);
    // Reset before the assertion on the next line, because a failing ASSERT leaves the test at
    // once and the small limit would stay for later tests. The open below also runs without it, so
    // the reader cannot depend on the writer's limit.
    SetPmpChunkLimitForTesting(0);
    ASSERT_TRUE(saved);
    CPackerDecode blocks;
    ASSERT_TRUE(blocks.Open(Path("chunks.pmibin")));
    void* data = nullptr;
    ASSERT_TRUE(blocks.Get("layer0img.3", nullptr, &data)) << "the stream was not split";
    // Get hands over a buffer that the caller releases with free.
    std::free(data);
    auto back = NewDoc();
    CPMIOpenInfo info;
    ASSERT_TRUE(OpenPMIProject(back.get(), Path("chunks.pmi"), Path("chunks.pmibin"), 0,
                               static_cast<int64_t>(std::filesystem::file_size(dir_ / "chunks.pmibin")), nullptr, &info,
                               nullptr))
        << info.message;
    ExpectSameDocument(*doc, *back);
}

TEST_F(PmpTest, HugeSparseCanvasSavesSmallAndOpens) {
    auto doc = NewDoc();
    // At one byte per pixel this canvas would take 900 million bytes, so the test depends on
    // untouched areas costing next to nothing.
    doc->Initialize(30000, 30000);
    CDidudLayer* l = Add(*doc, kLayer8);
    FillRect(l->image8, Bpp8(9), 0, 0, 5, 5);
    FillRect(l->image8, Bpp8(200), 15000, 15000, 3, 100);
    // Ends exactly at pixel 29999, in the partial cells at the right and bottom edges, as 30000 is
    // not a multiple of 128.
    FillRect(l->image8, Bpp8(1), 29990, 29990, 10, 10);
    CPMISaveInfo options;
    ASSERT_TRUE(SavePMPProject(doc.get(), Path("huge.pmp"), options));
    EXPECT_LT(std::filesystem::file_size(dir_ / "huge.pmp"), 64u * 1024);
    auto back = NewDoc();
    CPMIOpenInfo info;
    ASSERT_TRUE(OpenPMPProject(back.get(), Path("huge.pmp"), nullptr, &info, nullptr)) << info.message;
    EXPECT_EQ(back->LayerAt(0)->image8.PixelGet(15001, 15050), Bpp8(200));
    EXPECT_EQ(back->LayerAt(0)->image8.PixelGet(29999, 29999), Bpp8(1));
    // Lies in the same 128-pixel cell as the first patch but outside it, so it reads zero from a
    // cell that has content.
    EXPECT_EQ(back->LayerAt(0)->image8.PixelGet(100, 100), Bpp8(0));
}

// ---- What an open builds beside the stored pixels ----------------------------------------------------------

template <class TChain>
void ExpectSameLevels(const TChain& a, const TChain& b, const std::string& what) {
    // Levels are numbered from 1, so the last one is kLevelCount itself.
    for (int k = 1; k <= TChain::kLevelCount; ++k)
        ExpectSamePixels(*a.Level(k), *b.Level(k), what + " level " + std::to_string(k));
}

template <class TPlain>
void ExpectSamePlain(const TPlain& a, const TPlain& b, const std::string& what) {
    // Sizes come first, since the loops read b at positions taken from a. A failing ASSERT only
    // leaves this helper, and it stops at the first differing pixel instead of reporting each one.
    ASSERT_EQ(a.width, b.width) << what;
    ASSERT_EQ(a.height, b.height) << what;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) ASSERT_TRUE(a.PixelGet(x, y) == b.PixelGet(x, y)) << what << " " << x << "," << y;
}

// Levels, screen dots, watercolour edge, thumbnail and histograms of one layer.
void ExpectSameDerived(CDidudLayer* a, CDidudLayer* b, const std::string& what) {
    // The type decides which images exist to compare. An 8-bit layer derives its 1-bit screen dots
    // from the density, whereas in a 1-bit layer image1 is the stored picture, so only its levels
    // are compared here. Other types go straight to the effect and the histograms.
    switch (a->type) {
        case kLayer32:
        case kLayerText:
            ExpectSameLevels(a->mipmap32, b->mipmap32, what);
            ExpectSamePlain(a->thumb32, b->thumb32, what + " thumbnail");
            break;
        case kLayer8:
            ExpectSameLevels(a->mipmap8, b->mipmap8, what);
            ExpectSamePixels(a->image1, b->image1, what + " screen dots");
            ExpectSameLevels(a->mipmap1, b->mipmap1, what + " screen dots");
            ExpectSamePlain(a->thumb8, b->thumb8, what + " thumbnail");
            break;
        case kLayer1:
            ExpectSameLevels(a->mipmap1, b->mipmap1, what);
            ExpectSamePlain(a->thumb8, b->thumb8, what + " thumbnail");
            break;
        default: break;
    }
    if (a->effect != 0) {
        ExpectSamePixels(a->wcImage, b->wcImage, what + " watercolour");
        ExpectSameLevels(a->wcMipmap, b->wcMipmap, what + " watercolour");
    }
    EXPECT_TRUE(a->histAll == b->histAll && a->histR == b->histR && a->histG == b->histG && a->histB == b->histB) << what;
}

TEST_F(PmpTest, OpenBuildsTheDerivedImagesOfTheDocumentWhateverTheWorkerCount) {
    auto doc = RichDocument();
    ASSERT_TRUE(doc);
    CPMISaveInfo options;
    ASSERT_TRUE(SavePMPProject(doc.get(), Path("derived.pmp"), options));
    // What the document in memory derives from its own pixels, held as the file holds them: uniform tiles
    // as fill values (the watercolour edge tells the two apart along the image's border).
    for (int i = 0; i < doc->layers.count; ++i) {
        CDidudLayer* layer = doc->LayerAt(i);
        // Vector layers need no preparation here but still pass through the comparison below,
        // where their type has no image case.
        if (layer->type == kLayerVector) continue;
        const NRECT all(0, 0, layer->image32.width, layer->image32.height);
        layer->image32.Optimize(&all);
        // Bitmap and text layers are rebuilt at their own size, such as 640 x 512 for layer 0, the
        // others at the document's 300 x 200.
        const bool own = layer->TypeBitmap() || layer->type == kLayerText;
        // Has to follow Optimize, because the derived edge depends on which tiles are held as fill
        // values.
        LayerAfterResize(layer, own ? layer->Width() : doc->width, own ? layer->Height() : doc->height);
        layer->UpdateHistogram();
    }
    for (int workers : {1, 0}) {
        SetWorkerLimit(workers);
        auto back = NewDoc();
        CPMIOpenInfo info;
        const bool opened = OpenPMPProject(back.get(), Path("derived.pmp"), nullptr, &info, nullptr);
        // Lifted before the assertion, so that a failed open cannot leave the limit of one worker
        // behind.
        SetWorkerLimit(0);
        ASSERT_TRUE(opened) << info.message;
        // A mismatch stops here, before the loop asks back for layers it may not have.
        ASSERT_EQ(back->layers.count, doc->layers.count);
        for (int i = 0; i < doc->layers.count; ++i)
            ExpectSameDerived(doc->LayerAt(i), back->LayerAt(i), std::to_string(workers) + " workers, layer " + std::to_string(i));
    }
}

// The callback is a plain function that receives only the report, so what it records has to live
// in globals.
std::thread::id gProgressThread;
int gProgressCalls = 0, gProgressOtherThread = 0, gProgressLast = -1, gProgressTotal = -1;

bool CountingProgress(CProgressCallbackInfo report) {
    ++gProgressCalls;
    if (std::this_thread::get_id() != gProgressThread) ++gProgressOtherThread;
    gProgressLast = report.step;
    gProgressTotal = report.total;
    return true;
}

// A clock a second further on at every reading, so that no report is held back by the reports' spacing.
std::atomic<uint64_t> gProgressClock{0};
// fetch_add returns the value before the addition, so the first reading is 1000 and the next 2000.
// The counter is atomic, so readings from several threads still all differ.
uint64_t PmpProgressTick() { return gProgressClock.fetch_add(1000) + 1000; }

TEST_F(PmpTest, OpenReportsProgressOnTheCallingThreadUpToTheLastLayer) {
    auto doc = RichDocument();
    ASSERT_TRUE(doc);
    CPMISaveInfo options;
    ASSERT_TRUE(SavePMPProject(doc.get(), Path("progress.pmp"), options));
    // Must be set before the open; otherwise every report would count as coming from another
    // thread.
    gProgressThread = std::this_thread::get_id();
    SetTickSourceForTesting(&PmpProgressTick);
    auto back = NewDoc();
    CPMIOpenInfo info;
    const bool opened = OpenPMPProject(back.get(), Path("progress.pmp"), nullptr, &info, &CountingProgress);
    SetTickSourceForTesting(nullptr);
    ASSERT_TRUE(opened) << info.message;
    EXPECT_GE(gProgressCalls, 1);
    EXPECT_EQ(gProgressOtherThread, 0) << "reports reach the interface from the thread that opens";
    // The last report has to be the complete one, 13 of 13 for this document, so a progress bar
    // ends full.
    EXPECT_EQ(gProgressLast, doc->layers.count);
    EXPECT_EQ(gProgressTotal, doc->layers.count);
}

}  // namespace
}  // namespace vuvo::pmptest
