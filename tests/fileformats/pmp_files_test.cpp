// The packed layout, save stamps, failed saves, import, thumbnails and the quick document summary.
#include "fileformats/pmp/pmp_header.h"
#include "pmp_fixture.h"

namespace vuvo::pmptest {
namespace {

using Bytes = std::vector<uint8_t>;

// Folds from the highest byte down, so the lowest address ends up in the lowest bits: 40 00 00 00
// at offset 8 gives 0, 0, 0, then 0x40 = 64. There is no range check, so the caller must first
// assert that b holds at + n bytes; n may be at most 8.
uint64_t LE(const Bytes& b, size_t at, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

// The time ScriptedNow reports. The clock hook takes a plain function pointer, which can't carry
// state, so a test sets this variable before each save it wants stamped.
int64_t gNow = 0;
int64_t ScriptedNow() { return gNow; }

// Paints each pixel with its own coordinates, x in the second-lowest byte and y in the lowest, so
// a shifted, swapped or rescaled thumbnail reads back as a different colour. x and y must stay
// below 256 to keep the two bytes apart.
struct StubThumbnail final : ThumbnailRenderer {
    // Fills dst at whatever size it arrives with and ignores the document, so the size that a test
    // reads back was chosen by the caller and not by this stub.
    bool Render(CDidudEngine*, CImage32* dst) override {
        for (int y = 0; y < dst->height; ++y)
            for (int x = 0; x < dst->width; ++x)
                dst->PixelSet(x, y, Bpp32(0xFF000000u | static_cast<uint32_t>(x * 256 + y)));
        return true;
    }
};

// Adds to the base fixture a small document of known pixels and the removal of the two global
// hooks, clock and thumbnail renderer, that tests here install.
class PmpFilesTest : public PmpTest {
protected:
    // Runs even when an ASSERT ended the test early. The installed stub is a local of the test
    // body and is gone by now, so a pointer left in the slot would dangle into the next test.
    void TearDown() override {
        SetPmpClockForTesting(nullptr);
        ThumbnailRendererSlot::Install(nullptr);
        PmpTest::TearDown();
    }
    // Layer i is filled with colour 0xFF000000 + i in a 50 x 50 square starting at (i, i), so
    // layers that trade places or pixels no longer compare equal. Their ids are 10, 11 and so on,
    // as Add assigns them.
    std::unique_ptr<CDidudEngine> SmallDocument(int layers = 2) {
        auto doc = NewDoc();
        // Must come before Add, which takes the layer's size from the document. The 4:1 canvas is
        // also what the thumbnail test's 256 x 64 is derived from.
        doc->Initialize(400, 100);
        for (int i = 0; i < layers; ++i) {
            CDidudLayer* l = Add(*doc, kLayer32);
            FillRect(l->image32, Bpp32(0xFF000000u + static_cast<uint32_t>(i)), i, i, 50, 50);
        }
        return doc;
    }
};

// Saves the unpacked pair, merges it, then checks the packed file byte by byte against both inputs
// and each header field against a value computed here.
TEST_F(PmpFilesTest, PackedFileIsHeaderThenBothFiles) {
    auto doc = SmallDocument();
    CPMISaveInfo options;
    ASSERT_TRUE(SavePMIProject(doc.get(), Path("d"), options));
    // Both inputs are read before the merge, so that the end of the test can tell whether merging
    // altered them.
    const Bytes pmi = ReadBytes(dir_ / "d.pmi"), bin = ReadBytes(dir_ / "d.pmibin");
    ASSERT_TRUE(MergePMP(Path("d.pmi"), Path("d.pmibin"), Path("d.pmp")));
    const Bytes pmp = ReadBytes(dir_ / "d.pmp");
    // The mark holds a CR LF pair and a lone LF, so a transfer that converts line ends changes it.
    const Bytes magic = {0x89, 0x50, 0x4D, 0x50, 0x0D, 0x0A, 0x1A, 0x0A};
    // An ASSERT, because the comparisons and LE below index into pmp without checking its length.
    ASSERT_EQ(pmp.size(), 64 + pmi.size() + bin.size());
    EXPECT_TRUE(std::equal(magic.begin(), magic.end(), pmp.begin()));
    EXPECT_TRUE(std::equal(pmi.begin(), pmi.end(), pmp.begin() + 64));
    EXPECT_TRUE(std::equal(bin.begin(), bin.end(), pmp.begin() + 64 + static_cast<std::ptrdiff_t>(pmi.size())));
    EXPECT_EQ(LE(pmp, 8, 4), 64u);
    EXPECT_EQ(LE(pmp, 12, 2), 1u);
    EXPECT_EQ(LE(pmp, 14, 2), 0u);
    // Two offset and length pairs follow: the description at 64 for pmi.size() bytes, then the
    // blocks right behind it at 64 + pmi.size(), with no padding between them.
    EXPECT_EQ(LE(pmp, 16, 8), 64u);
    EXPECT_EQ(LE(pmp, 24, 8), pmi.size());
    EXPECT_EQ(LE(pmp, 32, 8), 64 + pmi.size());
    EXPECT_EQ(LE(pmp, 40, 8), bin.size());
    // Covers the description only; damage to the blocks has to be found by other checks.
    EXPECT_EQ(LE(pmp, 48, 4), PmpCrc32(0, pmi.data(), pmi.size()));
    EXPECT_EQ(LE(pmp, 52, 8), 0u) << "flags and reserved";
    // The header's checksum sits in its last four bytes and covers the 60 before it, so it has to
    // be computed after every other field is set.
    EXPECT_EQ(LE(pmp, 60, 4), PmpCrc32(0, pmp.data(), 60));
    EXPECT_TRUE(ReadBytes(dir_ / "d.pmi") == pmi && ReadBytes(dir_ / "d.pmibin") == bin) << "inputs changed";
    // And the merged file opens as the document.
    auto back = NewDoc();
    CPMIOpenInfo info;
    ASSERT_TRUE(OpenPMPProject(back.get(), Path("d.pmp"), nullptr, &info, nullptr)) << info.message;
    ExpectSameDocument(*doc, *back);
}

// The creation time is set by a save that finds it at 0 and is kept from then on, while the
// revision rises by one with each successful save. Both travel through the file into the reopened
// document and the open info.
TEST_F(PmpFilesTest, SavesStampCreationOnceAndCountEverySave) {
    SetPmpClockForTesting(&ScriptedNow);
    auto doc = SmallDocument();
    gNow = 1700000000;
    CPMISaveInfo options;
    ASSERT_TRUE(SavePMPProject(doc.get(), Path("s.pmp"), options));
    EXPECT_EQ(doc->createTime, 1700000000);
    EXPECT_EQ(doc->revision, 1);
    // An hour later: a save that stamped the creation time again would now give 1700003600.
    gNow = 1700003600;
    ASSERT_TRUE(SavePMPProject(doc.get(), Path("s.pmp"), options));
    EXPECT_EQ(doc->createTime, 1700000000);
    EXPECT_EQ(doc->revision, 2);
    auto back = NewDoc();
    CPMIOpenInfo info;
    ASSERT_TRUE(OpenPMPProject(back.get(), Path("s.pmp"), nullptr, &info, nullptr));
    EXPECT_EQ(info.createTime, 1700000000);
    EXPECT_EQ(info.revision, 2);
    EXPECT_EQ(back->createTime, 1700000000);
    EXPECT_EQ(back->revision, 2);
    // The description starts at byte 64, behind the header. The temporary from ReadBytes lives
    // until the end of this declaration, long enough for the string to copy its 2000 characters,
    // and the file must hold at least 64 + 2000 bytes.
    const std::string xml(reinterpret_cast<const char*>(ReadBytes(dir_ / "s.pmp").data()) + 64, 2000);
    EXPECT_NE(xml.find("rev=\"2\""), std::string::npos);

    // A template is reset to 0 when opened: its first save stamps anew.
    back->createTime = 0;
    // Only the creation time starts over; the revision goes on from the 2 read from the file to 3.
    gNow = 1800000000;
    ASSERT_TRUE(SavePMPProject(back.get(), Path("t.pmp"), options));
    EXPECT_EQ(back->createTime, 1800000000);
    EXPECT_EQ(back->revision, 3);
}

// A save that fails at any of the three scratch files must leave the old file's bytes, the
// creation time and the revision as the last good save left them.
TEST_F(PmpFilesTest, FailedSaveKeepsThePreviousFileAndTheStamps) {
    auto doc = SmallDocument();
    CPMISaveInfo options;
    ASSERT_TRUE(SavePMPProject(doc.get(), Path("f.pmp"), options));
    const Bytes before = ReadBytes(dir_ / "f.pmp");
    const int64_t created = doc->createTime, revision = doc->revision;
    // Changes the pixels after the reference bytes were taken, so a save that got through by
    // mistake could not produce the same file again.
    FillRect(doc->LayerAt(0)->image32, Bpp32(0xFFFFFFFF), 0, 0, 400, 100);
    // Each scratch name taken by a folder makes one step of the save fail.
    for (const char* scratch : {"f.pmp.~pmi", "f.pmp.~pmibin", "f.pmp.~tmp"}) {
        SCOPED_TRACE(scratch);
        // A file can't be opened for writing where a folder stands, whatever the user's rights, so
        // this fails for root too.
        std::filesystem::create_directory(dir_ / scratch);
        EXPECT_FALSE(SavePMPProject(doc.get(), Path("f.pmp"), options));
        // Removed before the next round, so that each round is blocked at its own scratch name
        // alone.
        std::filesystem::remove(dir_ / scratch);
        EXPECT_TRUE(ReadBytes(dir_ / "f.pmp") == before);
        EXPECT_EQ(doc->createTime, created);
        EXPECT_EQ(doc->revision, revision);
    }
    // A never-saved document keeps its zero creation time.
    auto fresh = SmallDocument();
    // This folder stays to the end of the test and is one of the three entries counted there.
    std::filesystem::create_directory(dir_ / "g.pmp.~tmp");
    EXPECT_FALSE(SavePMPProject(fresh.get(), Path("g.pmp"), options));
    EXPECT_EQ(fresh->createTime, 0);
    EXPECT_EQ(fresh->revision, 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "g.pmp"));
    // A folder in place of the description leaves nothing of the pair save behind.
    std::filesystem::create_directory(dir_ / "p.pmi");
    EXPECT_FALSE(SavePMIProject(doc.get(), Path("p"), options));
    // The empty braces are the end iterator, so the distance is the number of entries. Scratch
    // files left by any of the failed saves above would raise it past 3.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 3) << "f.pmp, the folder g.pmp.~tmp and p.pmi only";
}

// The file and the target are set up to clash: both use ids from 10 upward and both use link group
// 3, so layers that are merely appended would give duplicate ids and a joined group.
TEST_F(PmpFilesTest, ImportAddsRenumberedLayersOnTop) {
    // The file: a folder holding one layer, and a layer above it, on a canvas of another size.
    auto source = NewDoc();
    source->Initialize(200, 150);
    source->SetDpi(300);
    // Layers are stored from the bottom up and a folder lies above its contents, so the child is
    // added first and gets its parent once the folder has an id.
    CDidudLayer* child = Add(*source, kLayer8);
    CDidudLayer* folder = Add(*source, kLayerFolder);
    child->parentId = folder->id;
    FillRect(child->image8, Bpp8(50), 0, 0, 10, 10);
    Add(*source, kLayer32)->group = 3;
    CPMISaveInfo options;
    ASSERT_TRUE(SavePMPProject(source.get(), Path("i.pmp"), options));

    auto target = SmallDocument(2);
    target->guides = {{1, 40.5}};
    target->LayerAt(0)->group = 3;
    target->LayerAt(1)->group = 3;
    // The reference copy is taken before the import, to show afterwards that resolution and guides
    // did not come from the file.
    auto before = NewDoc();
    before->Copy(*target);
    CPMIOpenInfo info;
    info.importLayers = true;
    ASSERT_TRUE(OpenPMPProject(target.get(), Path("i.pmp"), nullptr, &info, nullptr)) << info.message;
    // Two layers of its own plus three from the file: slot 2 is the child, slot 3 its folder, slot
    // 4 the linked layer on top.
    ASSERT_EQ(target->layers.count, 5);
    std::set<int> ids;
    for (int i = 0; i < 5; ++i) ids.insert(target->LayerAt(i)->id);
    EXPECT_EQ(ids.size(), 5u) << "ids are unique";
    // In the file the child's parent is id 11, which in the target belongs to the layer in slot 1.
    // The parent link therefore has to be renumbered together with the folder's id.
    EXPECT_EQ(target->LayerAt(2)->parentId, target->LayerAt(3)->id);
    EXPECT_EQ(target->LayerAt(3)->type, kLayerFolder);
    EXPECT_EQ(target->LayerAt(2)->image8.PixelGet(5, 5), Bpp8(50));
    EXPECT_NE(target->LayerAt(4)->group, 3) << "an imported link group does not join the document's";
    EXPECT_EQ(target->ActiveIndex(), 4);
    EXPECT_EQ(target->width, 400);
    EXPECT_EQ(target->height, 100);
    EXPECT_EQ(target->dpi, before->dpi);
    EXPECT_EQ(target->guides, before->guides);
    EXPECT_TRUE(target->CheckLayerStack(false));

    // A document with no room for the file's layers is left exactly as it was.
    auto full = NewDoc();
    full->Initialize(50, 50);
    // 1023 + 3 would make 1026 layers. The refusal must come before any layer is added, since the
    // document is compared with its copy afterwards.
    for (int i = 0; i < 1023; ++i) Add(*full, kLayer1);
    auto fullBefore = NewDoc();
    fullBefore->Copy(*full);
    CPMIOpenInfo fullInfo;
    fullInfo.importLayers = true;
    EXPECT_FALSE(OpenPMPProject(full.get(), Path("i.pmp"), nullptr, &fullInfo, nullptr));
    EXPECT_EQ(fullInfo.status, kPmpTooManyLayers);
    ExpectSameDocument(*fullBefore, *full);
}

// The thumbnail and the canvas size must be readable from a file whose layer pixels are damaged,
// which shows that reading them does not depend on decoding the layers.
TEST_F(PmpFilesTest, ThumbnailIsReadWithoutTheLayers) {
    auto doc = SmallDocument();
    StubThumbnail stub;
    ThumbnailRendererSlot::Install(&stub);
    CPMISaveInfo options;
    ASSERT_TRUE(SavePMPProject(doc.get(), Path("t.pmp"), options));
    // Taken out before anything is read, so the pixels checked below can only come from the file,
    // and the second save below has no renderer.
    ThumbnailRendererSlot::Install(nullptr);
    // Damage the last bytes, the pixels of the top layer: the document no longer opens, its thumbnail does.
    Bytes bytes = ReadBytes(dir_ / "t.pmp");
    // XOR with a nonzero value changes each of the 40 bytes, while the file's length and header
    // stay valid.
    for (size_t i = bytes.size() - 40; i < bytes.size(); ++i) bytes[i] ^= 0x5A;
    WriteBytes(dir_ / "t.pmp", bytes);
    auto back = NewDoc();
    CPMIOpenInfo info;
    EXPECT_FALSE(OpenPMPProject(back.get(), Path("t.pmp"), nullptr, &info, nullptr));
    CImage32 thumb;
    int w = 0, h = 0;
    ASSERT_TRUE(OpenPMPThumb(&thumb, Path("t.pmp"), &w, &h));
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 100);
    // The factor is 256 / 400 = 0.64, so 400 x 100 becomes 256 x 64.
    EXPECT_EQ(thumb.width, 256) << "the canvas's aspect fitted into 256 x 256";
    EXPECT_EQ(thumb.height, 64);
    EXPECT_EQ(thumb.PixelGet(10, 3), Bpp32(0xFF000000u | (10 * 256 + 3)));

    // Saved without a renderer: no thumbnail, and the image and sizes stay as they were.
    ASSERT_TRUE(SavePMPProject(doc.get(), Path("n.pmp"), options));
    // Two different start values, so that a write to either output shows, even one that swaps
    // them.
    int w2 = -1, h2 = -2;
    EXPECT_FALSE(OpenPMPThumb(&thumb, Path("n.pmp"), &w2, &h2));
    EXPECT_EQ(w2, -1);
    EXPECT_EQ(h2, -2);
    EXPECT_EQ(thumb.width, 256);
}

// The summary counts the comic objects inside vector layers apart from the layers: two layers, two
// templates.
TEST_F(PmpFilesTest, DocumentInfoCountsComicTemplates) {
    auto doc = SmallDocument(1);
    doc->SetDpi(350);
    CDidudLayer* vec = Add(*doc, kLayerVector);
    // Gives the two templates different widths and flags: 18.0 is closed and 21.5, added last, is
    // open. The summary is expected to describe the second.
    for (double inner : {18.0, 21.5}) {
        auto* v = dynamic_cast<CDidudVector*>(vec->vectors.add()->object.get());
        v->SetComic(u"page");
        v->prop.comic.innerWidth = inner;
        v->prop.comic.open = inner > 20;
    }
    CPMISaveInfo options;
    ASSERT_TRUE(SavePMPProject(doc.get(), Path("c.pmp"), options));
    CPMIDocumentInfo info;
    ASSERT_TRUE(OpenPMPDocumentInfo(Path("c.pmp"), &info));
    EXPECT_EQ(info.width, 400);
    EXPECT_EQ(info.height, 100);
    EXPECT_EQ(info.dpi, 350);
    EXPECT_EQ(info.layerCount, 2);
    EXPECT_EQ(info.comicTemplateCount, 2);
    EXPECT_EQ(info.comic.innerWidth, 21.5);
    EXPECT_TRUE(info.comic.open);
    // A failed read must not touch the caller's struct; the 7 is there to be found again.
    CPMIDocumentInfo untouched;
    untouched.width = 7;
    EXPECT_FALSE(OpenPMPDocumentInfo(Path("missing.pmp"), &untouched));
    EXPECT_EQ(untouched.width, 7);
}

}  // namespace
}  // namespace vuvo::pmptest

namespace vuvo::pmptest {
namespace {

// The memory needed is judged against a budget set by the test, with one case a tile short and one
// that fits exactly.
TEST_F(PmpFilesTest, TilesBeyondTheMemoryBudgetAreRefusedBeforeDecoding) {
    auto doc = NewDoc();
    doc->Initialize(512, 128);
    CDidudLayer* l = Add(*doc, kLayer32);
    // x runs through 0, 128, 256 and 384, so each 3 x 3 square falls into a tile of its own. A
    // square smaller than its tile leaves two colours in it, so the tile can't be stored as one
    // fill value.
    for (int x = 0; x < 512; x += 128) FillRect(l->image32, Bpp32(0xFF0000FF), x + 1, 1, 3, 3);  // 4 tiles
    CPMISaveInfo options;
    ASSERT_TRUE(SavePMPProject(doc.get(), Path("b.pmp"), options));
    // The budget in tiles, and whether the document must open under it.
    struct TCase {
        uint64_t tiles;
        bool opens;
    };
    for (TCase c : {TCase{3, false}, TCase{4, true}}) {
        // A 32-bit tile takes 128 * 128 * 4 = 65536 bytes. The document needs 4 * 65536 = 262144,
        // so 3 tiles (196608) are too few and exactly 4 are enough: the limit itself is allowed.
        SetPmpMemoryBudgetForTesting(c.tiles * 65536);
        auto back = NewDoc();
        CPMIOpenInfo info;
        EXPECT_EQ(OpenPMPProject(back.get(), Path("b.pmp"), nullptr, &info, nullptr), c.opens) << c.tiles;
        EXPECT_EQ(info.status, c.opens ? kPmpOk : kPmpNoMemory);
    }
    // TearDown does not reset the budget, so the test has to. The loop uses EXPECT and no ASSERT,
    // so a mismatch can't skip this line.
    SetPmpMemoryBudgetForTesting(0);
}

}  // namespace
}  // namespace vuvo::pmptest
