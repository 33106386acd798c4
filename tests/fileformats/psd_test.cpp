// PSD: PackBits, the bytes the writer puts down, round trips through our reader, hostile files, the
// thumbnail, the header questions and the merged image.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "engine/composite/raster.h"
#include "engine/material/material.h"
#include "fileformats/image_auto.h"
#include "fileformats/jpeg_codec.h"
#include "fileformats/psd/packbits.h"
#include "fileformats/psd/psd_parse.h"
#include "fileformats/psd/psd_reader.h"
#include "fileformats/psd/psd_writer.h"
#include "platform/threads.h"
#include "tests/fileformats/test_files.h"
#include "tests/support/b4_page.h"
#include "tests/support/small_doc.h"

namespace vuvo::test {
namespace {

using fixture::CSmallDoc;

// Reads go through at(), so an offset past the end throws and fails the test instead of reading
// stray memory.
uint32_t Be16(const Bytes& b, size_t at) { return (uint32_t{b.at(at)} << 8) | b.at(at + 1); }
uint32_t Be32(const Bytes& b, size_t at) { return (Be16(b, at) << 16) | Be16(b, at + 2); }
// Patches in place, so the file keeps its length and offsets taken from the undamaged file stay
// valid. Bits above the low 16 are dropped.
void SetBe16(Bytes& b, size_t at, uint32_t v) {
    b.at(at) = static_cast<uint8_t>(v >> 8);
    b.at(at + 1) = static_cast<uint8_t>(v);
}
void SetBe32(Bytes& b, size_t at, uint32_t v) {
    SetBe16(b, at, v >> 16);
    SetBe16(b, at + 2, v & 0xFFFF);
}
// Matches at any byte position, not at block starts, and gives the first hit from `from` on, or
// npos. `from` must not lie past the end of the buffer.
size_t Find(const Bytes& b, const std::string& text, size_t from = 0) {
    const Bytes s(text.begin(), text.end());
    auto it = std::search(b.begin() + static_cast<std::ptrdiff_t>(from), b.end(), s.begin(), s.end());
    return it == b.end() ? std::string::npos : static_cast<size_t>(it - b.begin());
}

// Fixes the 90 argument so that the signature fits the function pointer SavePSD takes for its
// thumbnail encoder.
bool EncodeJpeg(const CImage32& image, unsigned char** data, int* length) {
    return SaveJpegStream(image, 90, data, length);
}
bool DecodeJpeg(CImage32* image, const unsigned char* data, int size) { return LoadJpegStream(image, data, size); }

// ---- PackBits ---------------------------------------------------------------------------------------------

Bytes Pack(const Bytes& row) {
    // The buffer starts at the worst-case size because the packed length is known only after
    // encoding; it is then cut to what the encoder returned.
    Bytes out(PackBitsBound(row.size()));
    out.resize(PackBitsEncode(row.data(), row.size(), out.data()));
    return out;
}

TEST(PackBits, KnownPacketsAndRoundTrips) {
    // Runs of 3, 4 and 10 equal bytes separated by literals of 3 and 4. A repeat's header is 257
    // minus its count (3 gives 0xFE, 4 gives 0xFD, 10 gives 0xF7) and a literal's is its count
    // minus 1 (3 gives 0x02, 4 gives 0x03).
    const Bytes example = {0xAA, 0xAA, 0xAA, 0x80, 0x00, 0x2A, 0xAA, 0xAA, 0xAA, 0xAA, 0x80, 0x00,
                           0x2A, 0x22, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    const Bytes packed = {0xFE, 0xAA, 0x02, 0x80, 0x00, 0x2A, 0xFD, 0xAA, 0x03, 0x80, 0x00, 0x2A, 0x22, 0xF7, 0xAA};
    EXPECT_EQ(Pack(example), packed);
    Bytes back(example.size());
    EXPECT_TRUE(PackBitsDecode(packed.data(), packed.size(), back.data(), back.size()));
    EXPECT_EQ(back, example);
    // 128 is the longest repeat one packet holds: 257 - 128 = 0x81. With 129 equal bytes the last
    // one is left over and goes out as a literal of one byte, header 0x00.
    EXPECT_EQ(Pack(Bytes(128, 7)), (Bytes{0x81, 7}));
    EXPECT_EQ(Pack(Bytes(129, 7)), (Bytes{0x81, 7, 0x00, 7}));

    // A -128 header is skipped; a short row is zero-filled and reported.
    const Bytes noop = {0x80, 0x01, 5, 6};
    // Prefilled with 9 so that the two zeros expected at the end can come only from the decoder.
    // The input yields 5 and 6 and then runs out with two of four bytes missing, hence the false.
    Bytes out(4, 9);
    EXPECT_FALSE(PackBitsDecode(noop.data(), noop.size(), out.data(), out.size()));
    EXPECT_EQ(out, (Bytes{5, 6, 0, 0}));

    // The fixed seed gives the same rows on each run. Widths 127, 128 and 129 sit on either side
    // of the packet limit.
    std::mt19937 rng(33);
    for (int w : {1, 2, 3, 127, 128, 129, 300, 1000, 30000}) {
        Bytes row(static_cast<size_t>(w));
        // About three quarters of the bytes are zero, which mixes runs with short literals in one
        // row.
        for (auto& v : row) v = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : 0);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1)
                for (auto& v : row) v = static_cast<uint8_t>(rng());  // incompressible: the worst case
            const Bytes p = Pack(row);
            // Packing may add at most one header per started 128 bytes: a row of 129 may grow to
            // 129 + 256 / 128 = 131 bytes.
            EXPECT_LE(p.size(), static_cast<size_t>(w + (w + 127) / 128)) << w;
            Bytes r(row.size());
            EXPECT_TRUE(PackBitsDecode(p.data(), p.size(), r.data(), r.size()));
            EXPECT_EQ(r, row) << w;
        }
    }
}

// ---- Documents --------------------------------------------------------------------------------------------

class PsdTest : public FormatTest {
protected:
    // The encoder is passed only together with a thumbnail; without one both are null and the file
    // gets no thumbnail resource, which ThumbnailHeaderAndMergedImage relies on.
    bool Save(CDidudEngine& doc, const std::string& name, bool compress = true, const CImage32* thumb = nullptr) {
        CSavePSDInfo info;
        info.compress = compress;
        return SavePSD(Wide(name), &doc, info, thumb, thumb ? &EncodeJpeg : nullptr, nullptr);
    }
    bool Open(CDidudEngine& doc, const std::string& name, bool reduce = false, bool white = false) {
        return OpenPSD(Wide(name), &doc, reduce, white, nullptr);
    }
    // A failed parse is recorded by EXPECT but the test carries on with whatever f holds, so check
    // the layer count before indexing into it. ASSERT cannot be used here, as it needs a function
    // returning void.
    psd::TPsdFile Parse(const std::string& name) {
        psd::TPsdFile f;
        std::u16string error;
        EXPECT_TRUE(psd::LoadPsd(Wide(name), f, true, &error));
        return f;
    }
};

// Two layers with a pattern, so rectangles, channels and the merged image all matter.
void TwoLayers(CSmallDoc& s) {
    // The order of the calls sets the stack: the red-brown rectangle is layer 0 and the ink is
    // layer 1, which the tests below index directly.
    s.ColourRect(MakeBpp32(255, 200, 30, 10), 5, 6, 40, 20);
    CDidudLayer* top = s.InkRect(180, MakeBpp32(255, 0, 0, 255), 30, 10, 50, 30);
    top->name = u"ink";
}

TEST_F(PsdTest, WriterBytes) {
    CSmallDoc s(100, 50);
    s.doc.SetDpi(350);
    TwoLayers(s);
    // Written uncompressed so that the channel length checked at the end follows from the canvas
    // size alone.
    ASSERT_TRUE(Save(s.doc, "a.psd", false));
    const Bytes b = Read("a.psd");
    // Signature, version 1, six reserved zeros, 3 channels, height 50 (0x32) before width 100
    // (0x64), 8 bits per channel and colour mode 3.
    const Bytes header = {0x38, 0x42, 0x50, 0x53, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0x03, 0x00, 0x00, 0x00, 0x32, 0x00, 0x00, 0x00, 0x64, 0x00, 0x08, 0x00, 0x03};
    ASSERT_GE(b.size(), 26u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 26), header);
    // The resource is found by signature and id 0x03ED. An empty two-byte name follows, so its
    // length field is at +8 and its data at +12.
    const size_t res = Find(b, std::string("8BIM\x03\xED", 6));
    ASSERT_NE(res, std::string::npos);
    EXPECT_EQ(Be32(b, res + 8), 16u);
    // 350 dpi as 16.16 fixed point is 0x015E0000, followed by two unit fields of 1; the same eight
    // bytes are given for each direction.
    EXPECT_EQ(Bytes(b.begin() + static_cast<std::ptrdiff_t>(res + 12), b.begin() + static_cast<std::ptrdiff_t>(res + 28)),
              (Bytes{0x01, 0x5E, 0, 0, 0, 1, 0, 1, 0x01, 0x5E, 0, 0, 0, 1, 0, 1}));
    const psd::TPsdFile f = Parse("a.psd");
    ASSERT_EQ(f.layers.size(), 2u);
    // Rectangles are the allocated tiles' (one here), cut at the layer's edge.
    EXPECT_EQ(f.layers[0].left, 0);
    EXPECT_EQ(f.layers[0].top, 0);
    EXPECT_EQ(f.layers[0].right, 100);
    EXPECT_EQ(f.layers[0].bottom, 50);
    EXPECT_EQ(f.layers[1].name, u"ink");
    ASSERT_EQ(f.layers[1].channels.size(), 4u);
    // The transparency channel, id -1, comes after the three colour channels.
    EXPECT_EQ(f.layers[1].channels[3].id, -1);
    // Raw channels: the compression field and the rows.
    EXPECT_EQ(f.layers[1].channels[0].length, 2u + 100 * 50);
}

TEST_F(PsdTest, ModeKeysFlagsAndFolderRecords) {
    CSmallDoc s(20, 20);
    // Stack bottom to top: child, inner child, inner folder (open), outer folder (closed).
    s.Colour(Bpp32(0xFF112233), 4)->name = u"child";
    // The last argument is the parent's id, and ids are slot + 1, so 3 and 4 name folders that are
    // added further down. Inserting another layer before them would shift these numbers.
    s.Colour(Bpp32(0xFF445566), 3)->name = u"inner child";
    CDidudLayer* inner = s.Folder(4);
    inner->folderOpen = true;
    CDidudLayer* outer = s.Folder(-1, kModeMultiply);
    outer->folderOpen = false;
    ASSERT_TRUE(Save(s.doc, "f.psd"));
    const psd::TPsdFile f = Parse("f.psd");
    ASSERT_EQ(f.layers.size(), 6u);
    // Four layers become six records because each folder also gets a divider (3) below its
    // contents. Bottom to top: outer's divider, child, inner's divider, inner child, the inner
    // folder open (1), the outer one closed (2).
    const uint32_t sections[] = {3, 0, 3, 0, 1, 2};
    // A record without a section block counts as 0 here, the same as one whose section type is 0.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(f.layers[i].hasSection ? f.layers[i].section : 0u, sections[i]) << i;
    EXPECT_EQ(f.layers[1].name, u"child");
    EXPECT_EQ(f.layers[3].name, u"inner child");
    EXPECT_EQ(f.layers[0].name, u"</Layer group>");
    EXPECT_EQ(std::string(f.layers[4].sectionKey, 4), "pass");
    EXPECT_EQ(std::string(f.layers[5].sectionKey, 4), "mul ");

    // Every mode's key, and the flag bits of hidden, clipped and protected layers.
    const char* keys[] = {"norm", "norm", "mul ", "lddg", "smud", "over", "scrn", "lite", "dark",
                          "diff", "div ", "idiv", "sLit", "hLit", "hue ", "sat ", "colr", "lum "};
    CSmallDoc m(8, 8);
    // One layer per mode, added in order, so a layer's index is its mode and can be used to index
    // keys.
    for (int mode = 0; mode < kLayerModeCount; ++mode) m.Colour(Bpp32(0xFF808080), -1, mode);
    // Each property is set on a different layer, so a flag bit that turns up on the wrong record
    // can be traced to its property. Layer 1 is left as it was, to show the hidden bit stays clear
    // on a visible layer.
    m.doc.LayerAt(2)->visible = false;
    m.doc.LayerAt(3)->clipping = true;
    m.doc.LayerAt(4)->protectAlpha = true;
    ASSERT_TRUE(Save(m.doc, "m.psd"));
    const psd::TPsdFile g = Parse("m.psd");
    ASSERT_EQ(g.layers.size(), static_cast<size_t>(kLayerModeCount));
    for (int mode = 0; mode < kLayerModeCount; ++mode)
        EXPECT_EQ(std::string(g.layers[static_cast<size_t>(mode)].key, 4), keys[mode]) << mode;
    EXPECT_EQ(g.layers[2].flags & 2, 2);
    EXPECT_EQ(g.layers[1].flags & 2, 0);
    EXPECT_EQ(g.layers[3].clipping, 1);
    EXPECT_EQ(g.layers[4].flags & 1, 1);
}

TEST_F(PsdTest, JapaneseNameAsShiftJisAndUnicode) {
    CSmallDoc s(10, 10);
    s.Colour(Bpp32(0xFF000000))->name = u"レイヤー1";
    ASSERT_TRUE(Save(s.doc, "j.psd"));
    const Bytes b = Read("j.psd");
    // The length byte counts bytes, not characters: four two-byte characters and the digit make 9.
    // With the length byte that is 10, padded with two zeros to a multiple of 4.
    const Bytes pascal = {0x09, 0x83, 0x8C, 0x83, 0x43, 0x83, 0x84, 0x81, 0x5B, 0x31, 0, 0};
    EXPECT_NE(std::search(b.begin(), b.end(), pascal.begin(), pascal.end()), b.end());
    const size_t luni = Find(b, "8BIMluni");
    ASSERT_NE(luni, std::string::npos);
    // After the eight bytes of signature and key come the block's length, then the number of
    // UTF-16 units at +12 and the first unit at +16, here 0x30EC for the first character.
    EXPECT_EQ(Be32(b, luni + 12), 5u);
    EXPECT_EQ(Be16(b, luni + 16), 0x30ECu);
}

// Property-by-property and composite comparison of a document and what came back.
void ExpectSameStack(CSmallDoc& a, CDidudEngine& b) {
    // An ASSERT in a helper leaves only the helper; the calling test goes on after it.
    ASSERT_EQ(a.doc.layers.count, b.layers.count);
    for (int i = 0; i < b.layers.count; ++i) {
        const CDidudLayer* x = a.doc.LayerAt(i);
        const CDidudLayer* y = b.LayerAt(i);
        SCOPED_TRACE(i);
        // Only folder or not is compared, not the exact type: without reduceLayerKinds a 1- or
        // 8-bit layer comes back as a 32-bit one and would differ here though its pixels agree.
        EXPECT_EQ(x->TypeFolder(), y->TypeFolder());
        EXPECT_EQ(x->mode, y->mode);
        EXPECT_EQ(x->alpha, y->alpha);
        EXPECT_EQ(x->visible, y->visible);
        EXPECT_EQ(x->clipping, y->clipping);
        EXPECT_EQ(x->locked, y->locked);
        EXPECT_EQ(x->protectAlpha, y->protectAlpha);
        EXPECT_EQ(x->name, y->name);
        if (x->TypeFolder()) {
            EXPECT_EQ(x->folderOpen, y->folderOpen);
        }
        EXPECT_EQ(a.doc.FolderIndex(i), b.FolderIndex(i));
    }
    CImage32 ca = a.Compose();
    CImage32 cb(b.width, b.height);
    CRasterizeOption opt;
    b.raster->Rasterize(&cb, &opt, nullptr);
    // The largest difference in any channel, alpha included, is gathered over the whole canvas, so
    // a broken file gives one failure and not one per pixel.
    int worst = 0;
    for (int y = 0; y < ca.height; ++y)
        for (int x = 0; x < ca.width; ++x) {
            const TBpp32 p = ca.PixelGet(x, y), q = cb.PixelGet(x, y);
            worst = std::max({worst, std::abs(p.A() - q.A()), std::abs(p.R() - q.R()), std::abs(p.G() - q.G()),
                              std::abs(p.B() - q.B())});
        }
    EXPECT_EQ(worst, 0);
}

TEST_F(PsdTest, RoundTripKeepsStackAndPixels) {
    CSmallDoc s(300, 140);
    std::u16string longName;
    // 300 characters are more than a one-byte length can count, so the full name can come back
    // only through the Unicode block.
    for (int i = 0; i < 300; ++i) longName += static_cast<char16_t>(u'あ' + i % 80);
    s.ColourRect(MakeBpp32(255, 250, 240, 200), 0, 0, 300, 140)->name = longName;
    // Ids are slot + 1: the open pass-through folder is id 4, the closed one id 7.
    CDidudLayer* a = s.ColourRect(MakeBpp32(200, 10, 120, 250), 10, 10, 150, 60, 4);
    a->mode = kModeScreen;
    // Overlaps the layer below it in x 100 to 159 and y 40 to 69 and reaches beyond it, so losing
    // the clipping flag would show in the composite as well as in the property check.
    CDidudLayer* b = s.ColourRect(MakeBpp32(255, 250, 10, 10), 100, 40, 150, 60, 4);
    b->clipping = true;
    b->mode = kModeInverse;
    b->alpha = 150;
    CDidudLayer* folder = s.Folder(-1, kModeThrough);
    folder->name = u"フォルダ";
    CDidudLayer* c = s.ColourRect(MakeBpp32(255, 30, 200, 30), 200, 0, 100, 140, 7);
    c->mode = kModeOverlay;
    c->locked = true;
    c->protectAlpha = true;
    CDidudLayer* hidden = s.ColourRect(MakeBpp32(255, 0, 0, 0), 0, 0, 20, 20, 7);
    hidden->visible = false;
    CDidudLayer* closed = s.Folder(-1, kModeDifference);
    closed->folderOpen = false;
    closed->alpha = 128;
    // Checks the hand-built parents and ids before saving, so that a later mismatch points at the
    // file code and not at the setup.
    ASSERT_TRUE(s.doc.CheckLayerStack(false));
    for (bool compress : {true, false}) {
        ASSERT_TRUE(Save(s.doc, "r.psd", compress));
        CSmallDoc back(1, 1);
        ASSERT_TRUE(Open(back.doc, "r.psd")) << std::string(PsdLastError().begin(), PsdLastError().end());
        ExpectSameStack(s, back.doc);
    }
}

TEST_F(PsdTest, EveryModeRoundTrips) {
    CSmallDoc s(64, 32);
    s.ColourRect(MakeBpp32(255, 90, 160, 220), 0, 0, 64, 32);
    // Starts at 1 because modes 0 and 1 are both written with the key "norm", which cannot tell
    // them apart on reading.
    for (int mode = 1; mode < kLayerModeCount; ++mode) {
        // Strips 4 pixels wide at steps of 3, so neighbouring modes share a column and blend with
        // each other as well as with the base. Colour and alpha change with the mode and stay
        // within a byte: mode 17 gives red 210, green 47 and alpha 236.
        CDidudLayer* l = s.ColourRect(MakeBpp32(255, 40 + mode * 10, 200 - mode * 9, 120), (mode * 3) % 60, 0, 4, 32);
        l->mode = mode;
        l->alpha = static_cast<uint8_t>(100 + mode * 8);
    }
    ASSERT_TRUE(Save(s.doc, "modes.psd"));
    CSmallDoc back(1, 1);
    ASSERT_TRUE(Open(back.doc, "modes.psd"));
    ExpectSameStack(s, back.doc);
}

TEST_F(PsdTest, LayerKindsColoursAndGreyscale) {
    struct Case {
        int32_t type;
        TBpp32 colour;
    };
    // 1- and 8-bit layers in black and red come back as such with reduceLayerKinds.
    for (const Case& k : {Case{kLayer1, Bpp32(0xFF000000)}, Case{kLayer8, Bpp32(0xFF000000)},
                          Case{kLayer1, Bpp32(0xFFFF0000)}, Case{kLayer8, Bpp32(0xFFFF0000)}}) {
        CSmallDoc s(40, 30);
        CDidudLayer* l = s.Add(k.type);
        l->color = k.colour;
        if (k.type == kLayer1) {
            CFillInfo<TBpp1> fill;
            fill.color = Bpp1(1);
            l->image1.Fill(&fill, 3, 4, 20, 10);
        } else {
            CFillInfo<TBpp8> fill;
            fill.color = Bpp8(140);
            l->image8.Fill(&fill, 3, 4, 20, 10);
            l->image8.Fill(&fill, 25, 4, 5, 10);
        }
        ASSERT_TRUE(Save(s.doc, "k.psd"));
        // The layer's colour decides: black ink gives a greyscale file, red ink a colour one,
        // whichever of the two layer kinds holds it.
        EXPECT_EQ(CPSDUtil::CheckPSDGray(Wide("k.psd")), k.colour.c == 0xFF000000u);
        CSmallDoc back(1, 1);
        ASSERT_TRUE(Open(back.doc, "k.psd", true));
        ASSERT_EQ(back.doc.layers.count, 1);
        EXPECT_EQ(back.doc.LayerAt(0)->type, k.type);
        // The top byte is masked out, so only red, green and blue have to survive.
        EXPECT_EQ(back.doc.LayerAt(0)->color.c & 0xFFFFFFu, k.colour.c & 0xFFFFFFu);
        ExpectSameStack(s, back.doc);
    }
    // A greyscale file opened with whiteToTransparent: 8-bit density layers.
    CSmallDoc g(40, 30);
    g.InkRect(200, Bpp32(0xFF000000), 2, 2, 30, 20);
    ASSERT_TRUE(Save(g.doc, "g.psd"));
    EXPECT_TRUE(CPSDUtil::CheckPSDGray(Wide("g.psd")));
    CSmallDoc back(1, 1);
    // Opened with reduceLayerKinds off, so the 8-bit type expected below comes from
    // whiteToTransparent alone. Density 200 has to return as 200 inside the rectangle and as 0
    // outside it.
    ASSERT_TRUE(Open(back.doc, "g.psd", false, true));
    ASSERT_EQ(back.doc.layers.count, 1);
    EXPECT_EQ(back.doc.LayerAt(0)->type, kLayer8);
    EXPECT_EQ(back.doc.LayerAt(0)->image8.PixelGet(5, 5).c, 200);
    EXPECT_EQ(back.doc.LayerAt(0)->image8.PixelGet(35, 25).c, 0);
}

// Materials have no place of their own in a PSD: they travel in their layer's pixels, composited over them
// as the canvas shows them, also on a layer that holds nothing else.
TEST_F(PsdTest, MaterialsAreInTheirLayersPixels) {
    CSmallDoc s(300, 160);
    s.ColourRect(MakeBpp32(255, 250, 240, 230), 0, 0, 300, 160);
    CDidudLayer* ink = s.InkRect(200, MakeBpp32(255, 200, 0, 0), 10, 10, 60, 40);
    CDidudLayer* empty = s.Add(kLayer32);
    CImage32 pic(24, 16);
    // The left twelve columns are partly transparent (160) and the rest opaque, so both blending
    // and covering are exercised. Green climbs by 8 per row from 40 to 160, which makes a vertical
    // shift or flip visible.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) pic.PixelSetNC(x, y, MakeBpp32(x < 12 ? 160 : 255, 20, 40 + 8 * y, 230));
    for (CDidudLayer* l : {ink, empty}) {
        l->materials = std::make_unique<CDidudLayerOverlay>();
        l->materials->Resize(s.doc.width, s.doc.height);
        CDidudLayerOverlayProp prop;
        // The picture on the ink layer sits at the lower right corner of the ink rectangle, which
        // ends at (70, 50), so part of it lies over ink and part over nothing. The one on the
        // empty layer is rotated as well.
        prop.x = l == ink ? 66 : 230;
        prop.y = l == ink ? 48 : 140;
        prop.rot = l == ink ? 0.0 : 0.4;
        ASSERT_TRUE(l->materials->AddImg(pic, prop, true));
    }
    // The reference is composed from the live document with its materials, before the first save.
    const CImage32 canvas = s.Compose();
    for (bool compress : {true, false}) {
        ASSERT_TRUE(Save(s.doc, "m.psd", compress));
        const psd::TPsdFile f = Parse("m.psd");
        EXPECT_EQ(f.mode, 3);
        CSmallDoc back(1, 1);
        ASSERT_TRUE(Open(back.doc, "m.psd")) << std::string(PsdLastError().begin(), PsdLastError().end());
        ASSERT_EQ(back.doc.layers.count, 3);
        const CDidudLayer& inkBack = *back.doc.LayerAt(1);
        const CDidudLayer& emptyBack = *back.doc.LayerAt(2);
        ASSERT_EQ(inkBack.type, kLayer32);
        ASSERT_EQ(emptyBack.type, kLayer32);
        EXPECT_EQ(inkBack.materials, nullptr);
        // Takes canvas coordinates and subtracts the layer's offset, because a layer that was read
        // need not start at the canvas origin.
        auto at = [](const CDidudLayer& l, int x, int y) { return l.image32.PixelGet(x - l.ofsx, y - l.ofsy); };
        // The ink alone, the materials over transparent pixels, and nothing beside them.
        EXPECT_EQ(at(inkBack, 15, 15), MakeBpp32(200, 200, 0, 0));
        // Counts the pixels that show something. Without it the loop would also pass if the
        // material had never been drawn and both sides were empty; the picture has 24 x 16 = 384
        // pixels, and more than 300 must be visible.
        int covered = 0;
        for (int y = 0; y < s.doc.height; ++y)
            for (int x = 150; x < s.doc.width; ++x) {
                const TBpp32 m = empty->materials->image.PixelGet(x, y);
                ASSERT_EQ(at(emptyBack, x, y), m) << x << " " << y;
                covered += m.A() != 0;
            }
        EXPECT_GT(covered, 300);
        // The layers without their materials compose to the canvas with them.
        const CImage32 again = back.Compose();
        int worst = 0;
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x) {
                const TBpp32 a = canvas.PixelGetNC(x, y), b = again.PixelGetNC(x, y);
                for (int k = 0; k < 4; ++k)
                    worst = std::max(worst, std::abs(static_cast<int>((a.c >> (8 * k)) & 255) -
                                                     static_cast<int>((b.c >> (8 * k)) & 255)));
            }
        // A flattened layer holds pixels already rounded to whole bytes, so composing them again
        // may move a channel by a unit or two.
        EXPECT_LE(worst, 2);
    }
}

TEST_F(PsdTest, OpaquePaperGivesBottomLayerAndLeavesDocument) {
    CSmallDoc s(30, 20);
    TwoLayers(s);
    // With the checkerboard off the canvas has an opaque paper colour, which the writer stores as
    // an extra bottom layer named "BG".
    s.doc.checkerBG = false;
    s.doc.bgColor = Bpp32(0xFFFFF0C0);
    ASSERT_TRUE(Save(s.doc, "bg.psd"));
    // The paper layer exists in the file only: the saved document still has its two layers, while
    // the reopened one has three.
    EXPECT_EQ(s.doc.layers.count, 2);
    CSmallDoc back(1, 1);
    ASSERT_TRUE(Open(back.doc, "bg.psd"));
    ASSERT_EQ(back.doc.layers.count, 3);
    EXPECT_EQ(back.doc.LayerAt(0)->name, u"BG");
    EXPECT_EQ(back.doc.LayerAt(0)->image32.PixelGet(29, 19).c, 0xFFFFF0C0u);
    // The merged image is the composite over the paper.
    CImage32 merged;
    int dpi = 0, bits = 0;
    InstallPsdMergedImageLoader();  // another test puts its own loader in the seam
    ASSERT_TRUE(LoadImageAuto(&merged, Wide("bg.psd"), u".psd", &dpi, &bits));
    EXPECT_EQ(bits, 24);
    CRasterizeOption opt;
    // The reference gets the same paper colour through the option, since the merged image has the
    // paper already blended in and no transparency left.
    opt.bgColor = Bpp32(0xFFFFF0C0);
    const CImage32 expect = s.Compose(opt);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(merged.PixelGet(x, y).c, expect.PixelGet(x, y).c) << x << "," << y;
}

TEST_F(PsdTest, BytesDoNotDependOnWorkers) {
    // Large enough to spread over many tiles, so that the work can really be divided.
    CSmallDoc s(700, 500);
    TwoLayers(s);
    s.ColourRect(MakeBpp32(120, 1, 2, 3), 0, 100, 700, 380);
    // 1 forces a single worker and 0 lifts the limit. The writer is compared by its bytes, the
    // reader by opening the same file both ways.
    SetWorkerLimit(1);
    ASSERT_TRUE(Save(s.doc, "one.psd"));
    SetWorkerLimit(0);
    ASSERT_TRUE(Save(s.doc, "all.psd"));
    EXPECT_EQ(Read("one.psd"), Read("all.psd"));
    SetWorkerLimit(1);
    CSmallDoc a(1, 1), b(1, 1);
    ASSERT_TRUE(Open(a.doc, "all.psd"));
    SetWorkerLimit(0);
    ASSERT_TRUE(Open(b.doc, "all.psd"));
    // A sample of every 7th row and 3rd column of the half-transparent top layer, the one whose
    // rectangle spans the full width.
    for (int y = 0; y < 500; y += 7)
        for (int x = 0; x < 700; x += 3)
            ASSERT_EQ(a.doc.LayerAt(2)->image32.PixelGet(x, y), b.doc.LayerAt(2)->image32.PixelGet(x, y));
}

TEST_F(PsdTest, FailedSaveKeepsThePreviousFile) {
    Write("keep.psd", Bytes{1, 2, 3});
    // A directory now holds the name of the temporary file the save writes first, so the save must
    // fail before the target is replaced.
    std::filesystem::create_directory(Native("keep.psd.~tmp"));
    CSmallDoc s(10, 10);
    TwoLayers(s);
    EXPECT_FALSE(Save(s.doc, "keep.psd"));
    EXPECT_EQ(Read("keep.psd"), (Bytes{1, 2, 3}));
}

// The reference page, shrunk: its 50 layers, folders, modes, clipping and halftone come back so that the
// page composes to the same pixels (with reduceLayerKinds, as the program opens files). Without it the
// 1- and 8-bit layers come back as 32-bit ones, whose blending rounds differently by a unit or two.
TEST_F(PsdTest, ReferencePageComposesTheSame) {
    fixture::TB4PageOptions options;
    options.scale = 0.1;
    fixture::CB4Page page(options);
    ASSERT_TRUE(Save(page.Doc(), "b4.psd"));
    CRasterizeOption opt;
    opt.bgColor = Bpp32(0xFFFFFFFFu);
    CImage32 expect(page.Doc().width, page.Doc().height);
    page.Doc().raster->Rasterize(&expect, &opt, nullptr);
    for (bool reduce : {true, false}) {
        CSmallDoc back(1, 1);
        ASSERT_TRUE(Open(back.doc, "b4.psd", reduce));
        ASSERT_EQ(back.doc.layers.count, page.Doc().layers.count);
        const CImage32 got = back.Compose(opt);
        int worst = 0;
        for (int y = 0; y < got.height; ++y)
            for (int x = 0; x < got.width; ++x) {
                const TBpp32 p = expect.PixelGet(x, y), q = got.PixelGet(x, y);
                // Alpha is left out of the comparison; both sides are composed over the same
                // opaque white.
                worst = std::max({worst, std::abs(p.R() - q.R()), std::abs(p.G() - q.G()), std::abs(p.B() - q.B())});
            }
        EXPECT_LE(worst, reduce ? 0 : 2) << reduce;
    }
}

// A vector object that draws one box: enough to show that vector layers reach the file rasterised.
class CBoxObject : public CPlainVectorObject {
public:
    // Maps each target pixel back to canvas coordinates through the request's offset and scale,
    // then tests the box there, so the drawing does not depend on which part of the canvas is
    // asked for. The bounds are half-open: x 29 is painted and x 30 is not, which the test below
    // checks.
    void Render(CImage32* target, const TVectorRenderRequest& r) const override {
        for (int y = 0; y < target->height; ++y)
            for (int x = 0; x < target->width; ++x) {
                const double cx = (x - r.offsetX) / r.scaleX, cy = (y - r.offsetY) / r.scaleY;
                if (cx >= 10 && cx < 30 && cy >= 5 && cy < 25) target->PixelSetNC(x, y, Bpp32(0xFF2040E0));
            }
    }
};

TEST_F(PsdTest, VectorAndTextLayersAreRasterised) {
    CSmallDoc s(300, 40);
    CDidudLayer* v = s.Add(kLayerVector);
    v->vectors.add()->object = std::make_unique<CBoxObject>();
    CDidudLayer* t = s.Add(kLayerText);
    t->text = std::make_unique<CPlainTextContent>();
    // The text's pixels are kept in their own coordinates, so the 10 x 10 fill at (0, 0) has to
    // land at (200, 3) to (209, 12) in the file. The check at (5, 5) catches a writer that ignores
    // the offset.
    t->tofsx = 200;
    t->tofsy = 3;
    CFillInfo<TBpp32> fill;
    fill.color = Bpp32(0xFF00FF00);
    t->image32.Fill(&fill, 0, 0, 10, 10);
    ASSERT_TRUE(Save(s.doc, "v.psd"));
    CSmallDoc back(1, 1);
    ASSERT_TRUE(Open(back.doc, "v.psd"));
    ASSERT_EQ(back.doc.layers.count, 2);
    const CImageTile32& box = back.doc.LayerAt(0)->image32;
    EXPECT_EQ(box.PixelGet(10, 5).c, 0xFF2040E0u);
    EXPECT_EQ(box.PixelGet(29, 24).c, 0xFF2040E0u);
    EXPECT_EQ(box.PixelGet(30, 24).c, 0u);
    const CImageTile32& text = back.doc.LayerAt(1)->image32;
    EXPECT_EQ(text.PixelGet(200, 3).c, 0xFF00FF00u);
    EXPECT_EQ(text.PixelGet(209, 12).c, 0xFF00FF00u);
    EXPECT_EQ(text.PixelGet(5, 5).c, 0u);
}

// ---- Hostile files ------------------------------------------------------------------------------------------

TEST_F(PsdTest, HostileFilesAreRefused) {
    CSmallDoc s(100, 50);
    TwoLayers(s);
    ASSERT_TRUE(Save(s.doc, "base.psd"));
    const Bytes base = Read("base.psd");
    const psd::TPsdFile f = Parse("base.psd");
    // Positions are added up from the file's layout: a 26-byte header and the 4-byte length of the
    // empty colour data put the resource length at 30.
    const size_t resLength = 26 + 4;
    const size_t layerSection = resLength + 4 + Be32(base, resLength);
    // Skips the section length, the layer info length and the two-byte layer count to reach the
    // first layer record.
    const size_t record = layerSection + 8 + 2;
    const size_t channelData = static_cast<size_t>(f.layers[0].channels[0].offset);
    struct Case {
        const char* what;
        // A plain function pointer, which takes only lambdas without captures, so every position
        // is passed in and a case leaves the ones it does not use unnamed.
        void (*mutate)(Bytes&, size_t record, size_t resources, size_t channel, size_t section);
    };
    // Within a record the rectangle takes 16 bytes with its right edge at +12, the channel count
    // is at +16, the first channel's id at +18 and its length at +20. In the channel data the
    // first row's packed size follows the two-byte compression field.
    const Case cases[] = {
        {"channel length beyond the section", [](Bytes& b, size_t r, size_t, size_t, size_t) { SetBe32(b, r + 20, 0x7FFFFFFF); }},
        {"RLE counts that do not sum", [](Bytes& b, size_t, size_t, size_t c, size_t) { SetBe16(b, c + 2, Be16(b, c + 2) + 1); }},
        {"layer count 30000", [](Bytes& b, size_t r, size_t, size_t, size_t) { SetBe16(b, r - 2, 30000); }},
        {"rectangle of 2^31", [](Bytes& b, size_t r, size_t, size_t, size_t) { SetBe32(b, r + 12, 0x7FFFFFFF); }},
        {"0 channels", [](Bytes& b, size_t r, size_t, size_t, size_t) { SetBe16(b, r + 16, 0); }},
        {"resource length past the section", [](Bytes& b, size_t, size_t res, size_t, size_t) { SetBe32(b, res + 4 + 8, 0xFFFF); }},
        {"PSB u64 lengths past the file",
         [](Bytes& b, size_t, size_t, size_t, size_t s) {
             // Version 2 makes the layer section's length eight bytes wide, so both halves are
             // filled with ones.
             SetBe16(b, 4, 2);
             SetBe32(b, s, 0xFFFFFFFF);
             SetBe32(b, s + 4, 0xFFFFFFFF);
         }},
        {"truncated file", [](Bytes& b, size_t, size_t, size_t c, size_t) { b.resize(c + 5); }},
        {"bad signature", [](Bytes& b, size_t, size_t, size_t, size_t) { b[0] = 'X'; }},
        {"side of 40000", [](Bytes& b, size_t, size_t, size_t, size_t) { SetBe32(b, 18, 40000); }},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so failures do not add up.
        Bytes b = base;
        c.mutate(b, record, resLength, channelData, layerSection);
        Write("bad.psd", b);
        CSmallDoc doc(1, 1);
        EXPECT_FALSE(Open(doc.doc, "bad.psd")) << c.what;
        EXPECT_FALSE(PsdLastError().empty()) << c.what;
        CImage32 merged;
        // The result is left unchecked, because damage to a layer record can leave the merged
        // image readable. The call only has to return.
        LoadImageAuto(&merged, Wide("bad.psd"), u".psd");
    }

    // A zip channel inflating past width x height, written over a raw channel in place.
    ASSERT_TRUE(Save(s.doc, "raw.psd", false));
    Bytes raw = Read("raw.psd");
    const psd::TPsdFile r = Parse("raw.psd");
    const psd::TChannelRef ch = r.layers[0].channels[0];
    // One byte more than the 100 x 50 the channel should hold, the smallest excess that must be
    // refused.
    Bytes big(static_cast<size_t>(100 * 50 + 1), 0);
    uLongf n = compressBound(static_cast<uLong>(big.size()));
    Bytes z(n);
    ASSERT_EQ(compress(z.data(), &n, big.data(), static_cast<uLong>(big.size())), Z_OK);
    // Zeros compress far below the 5002 bytes of the raw channel, so the stream and its two-byte
    // field fit in the old place and no length in the file has to change. Old bytes remain behind
    // the stream.
    ASSERT_LT(n + 2, ch.length);
    SetBe16(raw, static_cast<size_t>(ch.offset), 2);
    std::copy(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(n), raw.begin() + static_cast<std::ptrdiff_t>(ch.offset + 2));
    Write("zip.psd", raw);
    CSmallDoc doc(1, 1);
    EXPECT_FALSE(Open(doc.doc, "zip.psd"));
}

TEST_F(PsdTest, UnmatchedDividersAreRepaired) {
    CSmallDoc s(20, 20);
    s.Colour(Bpp32(0xFF102030), 2)->name = u"inside";
    s.Folder()->name = u"folder";
    ASSERT_TRUE(Save(s.doc, "d.psd"));
    const Bytes base = Read("d.psd");
    // Records run from bottom to top, so the first section block belongs to the folder's divider
    // and the second to the folder itself. The section type is at +12, after signature, key and
    // length.
    const size_t divider = Find(base, "8BIMlsct");
    const size_t folder = Find(base, "8BIMlsct", divider + 1);
    ASSERT_NE(folder, std::string::npos);
    {  // The end of a folder without its start: an empty folder above the layers.
        Bytes b = base;
        // Type 0 turns the divider into an ordinary layer, which is why three come back: the
        // former divider, "inside" at root, and the folder with nothing in it.
        SetBe32(b, divider + 12, 0);
        Write("end.psd", b);
        CSmallDoc doc(1, 1);
        ASSERT_TRUE(Open(doc.doc, "end.psd"));
        ASSERT_EQ(doc.doc.layers.count, 3);
        EXPECT_TRUE(doc.doc.LayerAt(2)->TypeFolder());
        EXPECT_EQ(doc.doc.LayerAt(1)->name, u"inside");
        EXPECT_EQ(doc.doc.LayerAt(1)->parentId, -1);
    }
    {  // A start without an end is dropped; its contents stay at root.
        Bytes b = base;
        // Here the folder's own record becomes an ordinary layer, leaving a divider without a
        // folder. Two layers remain, neither of them a folder.
        SetBe32(b, folder + 12, 0);
        Write("start.psd", b);
        CSmallDoc doc(1, 1);
        ASSERT_TRUE(Open(doc.doc, "start.psd"));
        ASSERT_EQ(doc.doc.layers.count, 2);
        EXPECT_EQ(doc.doc.LayerAt(0)->parentId, -1);
        EXPECT_FALSE(doc.doc.LayerAt(1)->TypeFolder());
        EXPECT_TRUE(doc.doc.CheckLayerStack(false));
    }
}

// ---- Thumbnail, header questions, merged image --------------------------------------------------------------

// A file of the merged image alone, its planes coded as given: raw, or one zlib stream of every plane
// (compression 2), or of every plane's rows as differences (3). Samples: v(channel, x, y).
Bytes PsdTestMergedFile(int w, int h, int depth, int compression, uint8_t (*v)(int, int, int), const Bytes* stream = nullptr) {
    Bytes b = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3};
    // Height is written before width, each with its high byte first.
    for (uint32_t x : {static_cast<uint32_t>(h), static_cast<uint32_t>(w)}) {
        b.push_back(static_cast<uint8_t>(x >> 24)), b.push_back(static_cast<uint8_t>(x >> 16));
        b.push_back(static_cast<uint8_t>(x >> 8)), b.push_back(static_cast<uint8_t>(x));
    }
    b.insert(b.end(), {0, static_cast<uint8_t>(depth), 0, 3});
    for (int k = 0; k < 3; ++k) b.insert(b.end(), {0, 0, 0, 0});  // colour, resources, layers
    b.insert(b.end(), {0, static_cast<uint8_t>(compression)});
    const int bps = depth / 8;
    Bytes planes;
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < h; ++y) {
            Bytes row;
            // The first byte of a sample is its value; at 16 bits a second, varying byte follows
            // that the 8-bit result must ignore. Swapping the two would show at once.
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < bps; ++k) row.push_back(k == 0 ? v(c, x, y) : static_cast<uint8_t>(x * 31 + y));
            if (compression == 3) {
                if (bps == 2) {
                    // Runs from right to left so that the left neighbour still holds its original
                    // value; the other way round would take differences of differences. The first
                    // sample stays as it is. Differences wrap at 16 bits: 0x0100 after 0x01FF
                    // gives 0xFF01. Rows must not be empty, or size() - 2 would wrap.
                    for (size_t x = row.size() - 2; x >= 2; x -= 2) {
                        const uint32_t d = ((uint32_t{row[x]} << 8 | row[x + 1]) - (uint32_t{row[x - 2]} << 8 | row[x - 1])) & 0xFFFF;
                        row[x] = static_cast<uint8_t>(d >> 8), row[x + 1] = static_cast<uint8_t>(d);
                    }
                } else {
                    // The same from right to left on single bytes, wrapping at 256: 5 after 250 is
                    // stored as 11.
                    for (size_t x = row.size() - 1; x >= 1; --x) row[x] = static_cast<uint8_t>(row[x] - row[x - 1]);
                }
            }
            planes.insert(planes.end(), row.begin(), row.end());
        }
    // A given stream replaces the coded planes as it is, while the header still states the size
    // and compression asked for. This is how the damaged files are made.
    if (stream) {
        b.insert(b.end(), stream->begin(), stream->end());
    } else if (compression == 0) {
        b.insert(b.end(), planes.begin(), planes.end());
    } else {
        // n goes in as the buffer's capacity and comes back as the stream's length, so only the
        // first n bytes of z belong in the file.
        uLongf n = compressBound(static_cast<uLong>(planes.size()));
        Bytes z(n);
        EXPECT_EQ(compress(z.data(), &n, planes.data(), static_cast<uLong>(planes.size())), Z_OK);
        b.insert(b.end(), z.begin(), z.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return b;
}

// Adding 70 per channel makes swapped planes visible, and the product term keeps rows from being
// plain shifts of each other. Sums wrap at 256: channel 2 at (36, 22) gives 359, stored as 103.
uint8_t PsdTestMergedSample(int c, int x, int y) { return static_cast<uint8_t>(c * 70 + x * 3 + y * 5 + (x * y) % 7); }

Bytes PsdTestZlib(const Bytes& data) {
    uLongf n = compressBound(static_cast<uLong>(data.size()));
    Bytes z(n);
    compress(z.data(), &n, data.data(), static_cast<uLong>(data.size()));
    z.resize(n);
    return z;
}

// Zip-coded merged images read like raw ones: as the picture of LoadImageAuto and as the layer of a file
// without layer records (read into its tiles as a layer record would be); a stream that ends early, runs past the planes or is damaged refuses the file.
TEST_F(PsdTest, ZipMergedImages) {
    const int w = 37, h = 23;
    struct Case {
        int depth, compression;
    };
    for (const Case c : {Case{8, 0}, Case{16, 0}, Case{8, 2}, Case{8, 3}, Case{16, 2}, Case{16, 3}}) {
        Write("z.psd", PsdTestMergedFile(w, h, c.depth, c.compression, &PsdTestMergedSample));
        CImage32 picture;
        int dpi = 0, bits = 0;
        ASSERT_TRUE(LoadPsdMergedImage(&picture, Wide("z.psd"), &dpi, &bits)) << c.depth << " " << c.compression;
        CSmallDoc doc(1, 1);
        ASSERT_TRUE(Open(doc.doc, "z.psd")) << std::string(PsdLastError().begin(), PsdLastError().end());
        ASSERT_EQ(doc.doc.layers.count, 1);
        const CDidudLayer& l = *doc.doc.LayerAt(0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const TBpp32 want = MakeBpp32(255, PsdTestMergedSample(0, x, y), PsdTestMergedSample(1, x, y),
                                              PsdTestMergedSample(2, x, y));
                ASSERT_EQ(picture.PixelGet(x, y), want) << x << "," << y;
                // The layer read from the merged image may start away from the canvas origin, so
                // its offset is subtracted; the picture above is indexed directly.
                ASSERT_EQ(l.image32.PixelGet(x - l.ofsx, y - l.ofsy), want) << x << "," << y;
            }
    }
    // The planes' bytes, then streams of too little, too much and damaged data.
    Bytes planes;
    // Plane after plane, each row by row without differences, which is the layout for compression
    // 2 at 8 bits.
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) planes.push_back(PsdTestMergedSample(k, x, y));
    Bytes shortPlanes(planes.begin(), planes.end() - 5), longPlanes = planes;
    longPlanes.push_back(1);
    Bytes damaged = PsdTestZlib(planes);
    // Flips bits in the middle of a complete stream; the error shows either while inflating or in
    // the checksum at its end.
    damaged[damaged.size() / 2] ^= 0x5A;
    Bytes cut = PsdTestZlib(planes);
    // A zlib stream ends in a four-byte checksum, so cutting six bytes also takes the last two of
    // the compressed data.
    cut.resize(cut.size() - 6);
    // The empty entry makes a file that ends right after the compression field.
    for (const Bytes& bad : {PsdTestZlib(shortPlanes), PsdTestZlib(longPlanes), damaged, cut, Bytes{}}) {
        Write("bad.psd", PsdTestMergedFile(w, h, 8, 2, &PsdTestMergedSample, &bad));
        CImage32 picture;
        EXPECT_FALSE(LoadPsdMergedImage(&picture, Wide("bad.psd"), nullptr, nullptr));
        CSmallDoc doc(1, 1);
        EXPECT_FALSE(Open(doc.doc, "bad.psd"));
        EXPECT_FALSE(PsdLastError().empty());
    }
}

TEST_F(PsdTest, ThumbnailHeaderAndMergedImage) {
    CSmallDoc s(100, 50);
    TwoLayers(s);
    // Deliberately not the document's size, so the 112 x 56 of the picture cannot be confused with
    // the 100 x 50 returned through w and h.
    CImage32 thumb(112, 56);
    thumb.Fill(MakeBpp32(255, 250, 0, 0));
    ASSERT_TRUE(Save(s.doc, "t.psd", true, &thumb));
    CImage32 image;
    int w = 0, h = 0;
    ASSERT_TRUE(OpenPSDThumb(Wide("t.psd"), &image, &w, &h, &DecodeJpeg));
    EXPECT_EQ(image.width, 112);
    EXPECT_EQ(image.height, 56);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
    // Limits instead of exact values, because JPEG does not keep colours exactly.
    EXPECT_GT(image.PixelGet(50, 20).R(), 230);
    EXPECT_LT(image.PixelGet(50, 20).B(), 25);

    // The older resource holds blue, green, red: red comes back from a stored blue.
    Bytes b = Read("t.psd");
    const size_t at = Find(b, std::string("8BIM\x04\x0C", 6));
    ASSERT_NE(at, std::string::npos);
    // Only the resource id behind the signature changes, from 1036 to 1033. The JPEG data stay the
    // same, so the red picture must now come out blue.
    SetBe16(b, at + 4, 1033);
    Write("t33.psd", b);
    ASSERT_TRUE(OpenPSDThumb(Wide("t33.psd"), &image, &w, &h, &DecodeJpeg));
    EXPECT_GT(image.PixelGet(50, 20).B(), 230);
    EXPECT_LT(image.PixelGet(50, 20).R(), 25);

    // Without a thumbnail: false and the image untouched.
    ASSERT_TRUE(Save(s.doc, "n.psd"));
    CImage32 untouched(3, 3);
    // A recognisable size and colour, to prove that a failed read leaves the caller's image alone.
    untouched.Fill(Bpp32(0x12345678));
    EXPECT_FALSE(OpenPSDThumb(Wide("n.psd"), &untouched, &w, &h, &DecodeJpeg));
    EXPECT_EQ(untouched.width, 3);
    EXPECT_EQ(untouched.PixelGet(1, 1).c, 0x12345678u);

    // Header depth: RGB 32, grey 8, bitmap 1 (a hand-made bitmap file).
    int depth = 0;
    EXPECT_TRUE(CPSDUtil::CheckPSDHeader(Wide("n.psd"), &depth));
    EXPECT_EQ(depth, 32);
    CSmallDoc g(16, 8);
    CDidudLayer* ink = g.InkRect(255, Bpp32(0xFF000000), 0, 0, 8, 8);
    CFillInfo<TBpp8> fill;
    fill.color = Bpp8(100);
    // The right half gets density 100 beside the full 255 of the left, so an inverted or clipped
    // reading shows in one of the two checks below.
    ink->image8.Fill(&fill, 8, 0, 8, 8);
    ASSERT_TRUE(Save(g.doc, "grey.psd"));
    EXPECT_TRUE(CPSDUtil::CheckPSDHeader(Wide("grey.psd"), &depth));
    EXPECT_EQ(depth, 8);
    CImage8 density;
    ASSERT_TRUE(OpenPSD(Wide("grey.psd"), &density, nullptr));
    EXPECT_EQ(density.PixelGet(2, 2).c, 255);
    EXPECT_EQ(density.PixelGet(12, 2).c, 100);
    // The 8-bit reader refuses a colour file instead of converting it.
    EXPECT_FALSE(OpenPSD(Wide("n.psd"), &density, nullptr));

    Bytes bitmap = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 10, 0, 1, 0, 0};
    for (int k = 0; k < 3; ++k) bitmap.insert(bitmap.end(), {0, 0, 0, 0});  // colour, resources, layers
    // Two bytes of compression field, then two bytes for each row of 10 pixels, highest bit first.
    // 0xF0 0x00 blackens pixels 0 to 3 of the first row, and 0x0F 0xC0 pixels 4 to 9 of the
    // second.
    bitmap.insert(bitmap.end(), {0, 0, 0xF0, 0x00, 0x0F, 0xC0});          // raw rows, 1 = black
    Write("bits.psd", bitmap);
    EXPECT_TRUE(CPSDUtil::CheckPSDHeader(Wide("bits.psd"), &depth));
    EXPECT_EQ(depth, 1);
    CImage1 bits;
    ASSERT_TRUE(OpenPSD(Wide("bits.psd"), nullptr, &bits));
    EXPECT_EQ(bits.PixelGet(0, 0).c, 1);
    EXPECT_EQ(bits.PixelGet(4, 0).c, 0);
    EXPECT_EQ(bits.PixelGet(9, 1).c, 1);
    EXPECT_EQ(bits.PixelGet(0, 1).c, 0);
    CSmallDoc one(1, 1);
    // reduceLayerKinds is off here, yet the layer is a 1-bit one: the kind comes from the bitmap
    // file itself.
    ASSERT_TRUE(Open(one.doc, "bits.psd"));
    EXPECT_EQ(one.doc.LayerAt(0)->type, kLayer1);
    EXPECT_EQ(one.doc.LayerAt(0)->image1.PixelGet(9, 1).c, 1);
}

}  // namespace
}  // namespace vuvo::test
