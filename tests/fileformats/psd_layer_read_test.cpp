// PSD layer pixels from hand-made files: where the rectangle lands in the layer's tiles, the colour modes
// and depths, single-colour layers read into their reduced kind, and the packed-row walk that finds the
// cells worth a tile.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/convert/type_optimize.h"
#include "engine/document/engine.h"
#include "fileformats/psd/packbits.h"
#include "fileformats/psd/psd_reader.h"
#include "tests/fileformats/test_files.h"
#include "tests/support/small_doc.h"

namespace vuvo::test {
namespace {

using fixture::CSmallDoc;

void PutBe16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
void PutBe32(Bytes& b, uint32_t v) {
    PutBe16(b, v >> 16);
    PutBe16(b, v & 0xFFFF);
}
void AppendBytes(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// A channel's samples, one per pixel of the record, as a function of the record's column and row.
using Sample = std::function<uint8_t(int x, int y)>;

struct TChannelSpec {
    int16_t id;
    Sample value;
    int compression = 1;  // 0 raw, 1 PackBits
};

// A user mask: its rectangle (its channel, id -2, is sampled over it), the value outside it, its flags.
struct TMaskSpec {
    int top = 0, left = 0, bottom = 0, right = 0;
    uint8_t defaultColour = 0, flags = 0;
};

struct TRecordSpec {
    int top, left, bottom, right;
    std::vector<TChannelSpec> channels;
    const char* key = "norm";
    std::optional<TMaskSpec> mask = std::nullopt;
};

// A channel's data: its compression field, then rows of `depth` bits per sample (16-bit samples repeat
// the byte, so the high byte is the value).
Bytes ChannelData(const TRecordSpec& r, const TChannelSpec& c, int depth) {
    const bool mask = c.id == -2 && r.mask;
    const int w = mask ? r.mask->right - r.mask->left : r.right - r.left;
    const int h = mask ? r.mask->bottom - r.mask->top : r.bottom - r.top, bps = depth / 8;
    Bytes out;
    PutBe16(out, static_cast<uint32_t>(c.compression));
    std::vector<Bytes> rows;
    for (int y = 0; y < h; ++y) {
        Bytes row;
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < bps; ++k) row.push_back(c.value(x, y));
        rows.push_back(row);
    }
    if (c.compression == 0) {
        for (const Bytes& row : rows) AppendBytes(out, row);
        return out;
    }
    Bytes packed;
    for (const Bytes& row : rows) {
        Bytes p(PackBitsBound(row.size()));
        p.resize(PackBitsEncode(row.data(), row.size(), p.data()));
        PutBe16(out, static_cast<uint32_t>(p.size()));
        AppendBytes(packed, p);
    }
    AppendBytes(out, packed);
    return out;
}

Bytes BuildPsd(int width, int height, int depth, int mode, int channels, const Bytes& colourData,
               const std::vector<TRecordSpec>& records) {
    Bytes b = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0};
    PutBe16(b, static_cast<uint32_t>(channels));
    PutBe32(b, static_cast<uint32_t>(height));
    PutBe32(b, static_cast<uint32_t>(width));
    PutBe16(b, static_cast<uint32_t>(depth));
    PutBe16(b, static_cast<uint32_t>(mode));
    PutBe32(b, static_cast<uint32_t>(colourData.size()));
    AppendBytes(b, colourData);
    PutBe32(b, 0);  // no resources
    Bytes info;
    PutBe16(info, static_cast<uint32_t>(records.size()));
    Bytes data;
    for (const TRecordSpec& r : records) {
        PutBe32(info, static_cast<uint32_t>(r.top));
        PutBe32(info, static_cast<uint32_t>(r.left));
        PutBe32(info, static_cast<uint32_t>(r.bottom));
        PutBe32(info, static_cast<uint32_t>(r.right));
        PutBe16(info, static_cast<uint32_t>(r.channels.size()));
        for (const TChannelSpec& c : r.channels) {
            const Bytes d = ChannelData(r, c, depth);
            PutBe16(info, static_cast<uint16_t>(c.id));
            PutBe32(info, static_cast<uint32_t>(d.size()));
            AppendBytes(data, d);
        }
        AppendBytes(info, {'8', 'B', 'I', 'M'});
        info.insert(info.end(), r.key, r.key + 4);
        AppendBytes(info, {255, 0, 0, 0});
        if (r.mask) {
            PutBe32(info, 32);
            PutBe32(info, 20);
            for (int v : {r.mask->top, r.mask->left, r.mask->bottom, r.mask->right}) PutBe32(info, static_cast<uint32_t>(v));
            AppendBytes(info, {r.mask->defaultColour, r.mask->flags, 0, 0});
            AppendBytes(info, Bytes(8, 0));  // no blending ranges, an empty name
        } else {
            PutBe32(info, 12);
            AppendBytes(info, Bytes(12, 0));  // no mask, no blending ranges, an empty name
        }
    }
    AppendBytes(info, data);
    if (info.size() % 2) info.push_back(0);
    Bytes section;
    PutBe32(section, static_cast<uint32_t>(info.size()));
    AppendBytes(section, info);
    PutBe32(section, 0);  // no global mask
    PutBe32(b, static_cast<uint32_t>(section.size()));
    AppendBytes(b, section);
    PutBe16(b, 0);  // raw merged image
    AppendBytes(b, Bytes(static_cast<size_t>(width) * height * channels * (depth / 8), 0));
    return b;
}

// Both the pixels and the tiles: the same cells hold tiles, the same fill values elsewhere.
template <class TImage>
void ExpectSameTiles(const TImage& a, const TImage& b, const char* what) {
    ASSERT_EQ(a.width, b.width) << what;
    ASSERT_EQ(a.height, b.height) << what;
    ASSERT_EQ(a.TilesX(), b.TilesX()) << what;
    for (int r = 0; r < a.TilesY(); ++r)
        for (int c = 0; c < a.TilesX(); ++c) {
            EXPECT_EQ(a.Tile(c, r) == nullptr, b.Tile(c, r) == nullptr) << what << " cell " << c << "," << r;
            EXPECT_EQ(a.FillValue(c, r).c, b.FillValue(c, r).c) << what << " cell " << c << "," << r;
        }
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.PixelGet(x, y).c != b.PixelGet(x, y).c) {
                ADD_FAILURE() << what << " differs at " << x << "," << y;
                return;
            }
}

template <class TImage>
bool SamePlain(const TImage& a, const TImage& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.PixelGetNC(x, y).c != b.PixelGetNC(x, y).c) return false;
    return true;
}

class PsdLayerReadTest : public FormatTest {
protected:
    bool Open(CDidudEngine& doc, const Bytes& file, bool reduce = false, bool white = false) {
        Write("l.psd", file);
        return OpenPSD(Wide("l.psd"), &doc, reduce, white, nullptr);
    }
};

// The partial readers of a packed row agree with the whole decoder, for well-formed rows and for the
// damaged ones it still reads (cut-short literals, a repeat without its byte, -128): every non-zero byte
// lies in a span of the walk, and a range decodes to the same bytes without touching the rest.
TEST(PackBitsPartial, AgreesWithTheDecoder) {
    std::vector<Bytes> inputs = {
        {0x02, 1, 0, 2},                // a literal
        {0xFD, 0, 0xFD, 7},             // a repeat of 0, a repeat of 7
        {0x80, 0x01, 0, 9},             // -128 skipped
        {0x05, 3, 4},                   // literal cut short by the input
        {0x7F, 1, 2, 3},                // literal longer than the row
        {0x81, 5},                      // repeat longer than the row
        {0xFE},                         // repeat without its byte
        {0x00, 0, 0xFF, 0, 0x00, 6},    // zeros inside a literal, then a 1-byte literal
    };
    std::mt19937 rng(7);
    for (int i = 0; i < 300; ++i) {
        Bytes in(rng() % 40);
        for (auto& v : in) v = static_cast<uint8_t>(rng() % 3 == 0 ? rng() : (rng() % 2 ? 0 : 0xFD));
        inputs.push_back(in);
    }
    for (const Bytes& in : inputs)
        for (size_t w : {1, 3, 9, 30}) {
            Bytes out(w, 0xEE);
            PackBitsDecode(in.data(), in.size(), out.data(), w);
            std::vector<bool> covered(w, false);
            PackBitsNonZero(in.data(), in.size(), w, [&](size_t b, size_t e) {
                ASSERT_LT(b, e);
                ASSERT_LE(e, w);
                for (size_t k = b; k < e; ++k) covered[k] = true;
            });
            for (size_t k = 0; k < w; ++k)
                EXPECT_TRUE(out[k] == 0 || covered[k]) << "byte " << k << " of width " << w;
            for (size_t from = 0; from <= w; from += 2)
                for (size_t to : {from, from + 1, w / 2, w}) {
                    Bytes part(w, 0xEE);
                    PackBitsDecodeRange(in.data(), in.size(), part.data(), w, from, to);
                    for (size_t k = 0; k < w; ++k)
                        ASSERT_EQ(part[k], k >= from && k < to ? out[k] : 0xEE) << "byte " << k << " of " << from << ".." << to;
                }
        }
}

// Records off the canvas's top-left, crossing tile edges, raw and packed, 8 and 16 bits: each pixel where
// it belongs, cells of one colour as fill values, empty cells without tiles.
TEST_F(PsdLayerReadTest, RectanglesLandInTheRightCells) {
    // Opaque red square exactly on cell (1, 1) of the layer; a gradient stripe across cells; transparency
    // with holes. Record (-30, -150) .. (290, 330): the layer is offset by (-256, -128).
    const int top = -30, left = -150;
    auto inSquare = [&](int x, int y) { return x + left + 256 >= 128 && x + left + 256 < 256 && y + top + 128 >= 128 && y + top + 128 < 256; };
    // Nothing at all over cell (3, 2).
    auto inHole = [&](int x, int y) { return (x + left + 256) / 128 == 3 && (y + top + 128) / 128 == 2; };
    auto red = [&](int x, int y) -> uint8_t {
        return inSquare(x, y) ? 255 : inHole(x, y) ? 0 : static_cast<uint8_t>((x * 7) & 0xF0);
    };
    auto green = [&](int x, int y) -> uint8_t { return inSquare(x, y) || inHole(x, y) ? 0 : static_cast<uint8_t>(y > 250 ? x : 0); };
    auto blue = [](int, int) -> uint8_t { return 0; };
    auto alpha = [&](int x, int y) -> uint8_t {
        if (inSquare(x, y)) return 255;
        if (inHole(x, y)) return 0;
        return (x / 40 + y / 40) % 3 == 0 ? 0 : static_cast<uint8_t>(100 + (x + y) % 100);
    };
    for (int depth : {8, 16})
        for (int compression : {0, 1}) {
            TRecordSpec r{top, left, 290, 330, {}};
            r.channels = {{-1, alpha, compression}, {0, red, compression}, {1, green, 1}, {2, blue, compression}};
            CSmallDoc doc(1, 1);
            ASSERT_TRUE(Open(doc.doc, BuildPsd(300, 260, depth, 3, 3, {}, {r})));
            ASSERT_EQ(doc.doc.layers.count, 1);
            const CDidudLayer* l = doc.doc.LayerAt(0);
            ASSERT_EQ(l->type, kLayer32);
            EXPECT_EQ(l->ofsx, -256);
            EXPECT_EQ(l->ofsy, -128);
            const CImageTile32& image = l->image32;
            EXPECT_EQ(image.width, 330 + 256);
            EXPECT_EQ(image.height, 290 + 128);
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) {
                    const int rx = x - 256 - left, ry = y - 128 - top;
                    const bool inside = rx >= 0 && rx < 330 - left && ry >= 0 && ry < 290 - top;
                    const TBpp32 want = inside ? MakeBpp32(alpha(rx, ry), red(rx, ry), green(rx, ry), blue(rx, ry)) : Bpp32(0);
                    if (image.PixelGet(x, y).c != want.c) {
                        ADD_FAILURE() << "depth " << depth << " compression " << compression << " at " << x << "," << y;
                        x = image.width, y = image.height;
                    }
                }
            // The red square is one cell of one colour; the hole and the cells right of the record hold
            // nothing.
            EXPECT_EQ(image.Tile(1, 1), nullptr);
            EXPECT_EQ(image.FillValue(1, 1).c, 0xFFFF0000u);
            EXPECT_EQ(image.Tile(3, 2), nullptr);
            EXPECT_EQ(image.FillValue(3, 2).c, 0u);
            EXPECT_NE(image.Tile(2, 2), nullptr);
        }
}

// A user mask in use scales the transparency inside its rectangle and gives its default value outside;
// disabled it changes nothing, inverted it scales by 255 - m. Read into every kind, also when the record
// has no transparency of its own.
TEST_F(PsdLayerReadTest, UserMasksScaleTheTransparency) {
    // Record (10, 5) .. (150, 140) on a 200 x 160 canvas; mask (40, 20) .. (190, 100) in canvas pixels.
    const int top = 5, left = 10, bottom = 140, right = 150;
    auto alpha = [](int x, int y) -> uint8_t { return static_cast<uint8_t>(x + y < 30 ? 0 : 150 + (x * 3 + y) % 100); };
    auto maskValue = [](int x, int y) -> uint8_t { return static_cast<uint8_t>((x * 5 + y * 2) & 0xFF); };
    auto colour = [](int x, int) -> uint8_t { return static_cast<uint8_t>(x * 2); };
    auto zero = [](int, int) -> uint8_t { return 0; };
    struct Case {
        const char* what;
        bool ownAlpha;
        uint8_t defaultColour, flags;
        int depth;
        bool single;  // one colour (red), opened reducing kinds: an 8-bit layer
    };
    const Case cases[] = {
        {"mask, default 0", true, 0, 0, 8, false},
        {"mask, default 255, no transparency", false, 255, 0, 8, false},
        {"disabled", true, 0, 2, 8, false},
        {"inverted", true, 255, 4, 8, false},
        {"16-bit", true, 0, 0, 16, false},
        {"single colour reduced", true, 0, 0, 8, true},
    };
    for (const Case& c : cases) {
        TRecordSpec r{top, left, bottom, right, {}};
        if (c.ownAlpha) r.channels.push_back({-1, alpha});
        r.channels.push_back({0, c.single ? Sample([](int, int) -> uint8_t { return 255; }) : Sample(colour)});
        r.channels.push_back({1, zero});
        r.channels.push_back({2, zero, 0});
        r.channels.push_back({-2, maskValue});
        r.mask = TMaskSpec{20, 40, 100, 190, c.defaultColour, c.flags};
        CSmallDoc doc(1, 1);
        ASSERT_TRUE(Open(doc.doc, BuildPsd(200, 160, c.depth, 3, 3, {}, {r}), c.single))
            << c.what << ": " << std::string(PsdLastError().begin(), PsdLastError().end());
        ASSERT_EQ(doc.doc.layers.count, 1);
        const CDidudLayer* l = doc.doc.LayerAt(0);
        ASSERT_EQ(l->type, c.single ? kLayer8 : kLayer32) << c.what;
        int wrong = 0;
        for (int y = 0; y < 160 && wrong < 3; ++y)
            for (int x = 0; x < 200 && wrong < 3; ++x) {
                const bool inRecord = x >= left && x < right && y >= top && y < bottom;
                const int rx = x - left, ry = y - top;
                uint32_t a = inRecord ? (c.ownAlpha ? alpha(rx, ry) : 255u) : 0u;
                if ((c.flags & 2) == 0 && inRecord) {
                    const bool inMask = x >= 40 && x < 190 && y >= 20 && y < 100;
                    uint32_t m = inMask ? maskValue(x - 40, y - 20) : c.defaultColour;
                    if (c.flags & 4) m = 255 - m;
                    a = (a * m + 127) / 255;
                }
                const uint32_t got = c.single ? l->image8.PixelGet(x, y).c : l->image32.PixelGet(x, y).c >> 24;
                if (got != a) {
                    ADD_FAILURE() << c.what << " at " << x << "," << y << ": " << got << " for " << a;
                    ++wrong;
                }
                if (!c.single && a > 0 && (l->image32.PixelGet(x, y).c & 0xFFFFFFu) != (uint32_t{colour(rx, ry)} << 16)) {
                    ADD_FAILURE() << c.what << " colour at " << x << "," << y;
                    ++wrong;
                }
            }
    }
    // A mask rectangle that is inverted or too large refuses the file.
    for (const TMaskSpec& bad : {TMaskSpec{50, 40, 20, 190}, TMaskSpec{0, 0, 70000, 10}}) {
        TRecordSpec r{top, left, bottom, right, {{0, colour}, {1, zero}, {2, zero}}};
        r.mask = bad;
        CSmallDoc doc(1, 1);
        EXPECT_FALSE(Open(doc.doc, BuildPsd(200, 160, 8, 3, 3, {}, {r})));
        EXPECT_FALSE(PsdLastError().empty());
    }
    // A mask channel whose rows do not cover the mask's rectangle.
    TRecordSpec r{top, left, bottom, right, {{0, colour}, {1, zero}, {2, zero}, {-2, maskValue}}};
    r.mask = TMaskSpec{20, 40, 100, 190, 0, 0};
    Bytes file = BuildPsd(200, 160, 8, 3, 3, {}, {r});
    r.mask = TMaskSpec{20, 40, 400, 190, 0, 0};
    const Bytes longer = BuildPsd(200, 160, 8, 3, 3, {}, {r});
    // The record of the taller mask with the channel data of the shorter one: its counts run short.
    Bytes mixed = file;
    const size_t at = 26 + 4 + 4 + 4 + 4 + 2 + 16 + 2 + 4 * 6 + 12 + 4 + 4;
    std::copy(longer.begin() + static_cast<std::ptrdiff_t>(at), longer.begin() + static_cast<std::ptrdiff_t>(at + 16),
              mixed.begin() + static_cast<std::ptrdiff_t>(at));
    CSmallDoc doc(1, 1);
    EXPECT_TRUE(Open(doc.doc, file));
    EXPECT_FALSE(Open(doc.doc, mixed));
}

// The colour modes, the inverse blend key and greyscale as density: one pixel each.
TEST_F(PsdLayerReadTest, ColourModesGiveTheirPixels) {
    Bytes palette(768);
    for (int i = 0; i < 256; ++i) {
        palette[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        palette[256 + static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
        palette[512 + static_cast<size_t>(i)] = 77;
    }
    auto v = [](uint8_t value) { return Sample([value](int, int) { return value; }); };
    struct Case {
        const char* what;
        int mode, channels;
        Bytes colourData;
        std::vector<TChannelSpec> planes;
        const char* key;
        bool white;
        uint32_t want;  // 32-bit pixel, or the density of an 8-bit layer
    };
    const Case cases[] = {
        {"rgb", 3, 3, {}, {{-1, v(200)}, {0, v(10)}, {1, v(20)}, {2, v(30)}}, "norm", false, 0xC80A141Eu},
        {"rgb inverse", 3, 3, {}, {{-1, v(200)}, {0, v(10)}, {1, v(20)}, {2, v(30)}}, "smud", false, 0xC8F5EBE1u},
        {"rgb without transparency", 3, 3, {}, {{0, v(1)}, {1, v(2)}, {2, v(3)}}, "norm", false, 0xFF010203u},
        {"cmyk", 4, 4, {}, {{-1, v(255)}, {0, v(200)}, {1, v(100)}, {2, v(50)}, {3, v(128)}}, "norm", false, 0xFF643219u},
        {"palette", 2, 1, palette, {{-1, v(90)}, {0, v(40)}}, "norm", false, 0x5A28D74Du},
        {"grey", 1, 1, {}, {{-1, v(255)}, {0, v(60)}}, "norm", false, 0xFF3C3C3Cu},
        {"grey as density", 1, 1, {}, {{-1, v(128)}, {0, v(60)}}, "norm", true, (255 - 60) * 128 / 255},
    };
    for (const Case& c : cases) {
        TRecordSpec r{1, 1, 3, 4, c.planes, c.key};
        CSmallDoc doc(1, 1);
        ASSERT_TRUE(Open(doc.doc, BuildPsd(5, 4, 8, c.mode, c.channels, c.colourData, {r}), false, c.white)) << c.what;
        const CDidudLayer* l = doc.doc.LayerAt(0);
        if (c.white) {
            ASSERT_EQ(l->type, kLayer8) << c.what;
            EXPECT_EQ(l->image8.PixelGet(2, 2).c, c.want) << c.what;
            EXPECT_EQ(l->image8.PixelGet(0, 0).c, 0u) << c.what;
        } else {
            ASSERT_EQ(l->type, kLayer32) << c.what;
            EXPECT_EQ(l->image32.PixelGet(2, 2).c, c.want) << c.what;
            EXPECT_EQ(l->image32.PixelGet(0, 0).c, 0u) << c.what;
        }
    }
}

// Opening with reduceLayerKinds gives what opening without it and then LayerTypeOptimize give: the kind,
// the colour, tiles and pixels, the thumbnail and the histogram.
TEST_F(PsdLayerReadTest, ReducedKindsMatchTypeOptimize) {
    auto disc = [](int x, int y) { return (x - 90) * (x - 90) + (y - 70) * (y - 70) < 60 * 60; };
    auto v = [](uint8_t value) { return Sample([value](int, int) { return value; }); };
    const Sample solid = [&](int x, int y) -> uint8_t { return disc(x, y) ? 255 : 0; };
    const Sample soft = [&](int x, int y) -> uint8_t { return disc(x, y) ? static_cast<uint8_t>(60 + x % 150) : 0; };
    // Colour that differs only where nothing shows.
    const Sample hiddenRed = [&](int x, int y) -> uint8_t { return disc(x, y) ? 40 : static_cast<uint8_t>(x); };
    const Sample twoReds = [](int x, int) -> uint8_t { return x < 100 ? 40 : 41; };
    struct Case {
        const char* what;
        std::vector<TChannelSpec> planes;
        int32_t kind;
    };
    const Case cases[] = {
        {"opaque disc", {{-1, solid}, {0, v(40)}, {1, v(50)}, {2, v(60)}}, kLayer1},
        {"soft disc", {{-1, soft}, {0, v(40)}, {1, v(50)}, {2, v(60)}}, kLayer8},
        {"colour under transparency", {{-1, soft}, {0, hiddenRed}, {1, v(50)}, {2, v(60)}}, kLayer8},
        {"two colours", {{-1, soft}, {0, twoReds}, {1, v(50)}, {2, v(60)}}, kLayer32},
        {"nothing visible", {{-1, v(0)}, {0, hiddenRed}, {1, v(9)}, {2, v(9)}}, kLayer1},
        {"no transparency channel", {{0, v(40)}, {1, v(50)}, {2, v(60)}}, kLayer1},
    };
    for (const Case& c : cases) {
        TRecordSpec r{-20, 10, 280, 300, c.planes};
        const Bytes file = BuildPsd(300, 270, 8, 3, 3, {}, {r});
        CSmallDoc reduced(1, 1), plain(1, 1);
        ASSERT_TRUE(Open(reduced.doc, file, true)) << c.what;
        ASSERT_TRUE(Open(plain.doc, file, false)) << c.what;
        CDidudLayer* a = reduced.doc.LayerAt(0);
        CDidudLayer* b = plain.doc.LayerAt(0);
        if (LayerTypeOptimize(b)) {
            b->OnUpdate();
            b->UpdateThumb();
        }
        EXPECT_EQ(a->type, c.kind) << c.what;
        ASSERT_EQ(a->type, b->type) << c.what;
        EXPECT_EQ(a->color.c, b->color.c) << c.what;
        EXPECT_EQ(a->edited, b->edited) << c.what;
        EXPECT_EQ(a->histAll, b->histAll) << c.what;
        // (The colour thumbnail of a reduced layer is left as it was: b's holds its colour days.)
        EXPECT_TRUE(a->type != kLayer32 || SamePlain(a->thumb32, b->thumb32)) << c.what;
        EXPECT_TRUE(SamePlain(a->thumb8, b->thumb8)) << c.what;
        switch (a->type) {
            case kLayer1: ExpectSameTiles(a->image1, b->image1, c.what); break;
            case kLayer8: ExpectSameTiles(a->image8, b->image8, c.what); break;
            default: ExpectSameTiles(a->image32, b->image32, c.what); break;
        }
    }
}

// Layer channels in a bitmap-mode file are bits, which no layer is read from: refused, not misread.
TEST_F(PsdLayerReadTest, BitmapModeLayersAreRefused) {
    TRecordSpec r{0, 0, 4, 8, {{0, [](int, int) -> uint8_t { return 0x55; }, 0}}};
    Bytes file = BuildPsd(8, 4, 8, 0, 1, {}, {r});
    file[23] = 1;  // depth 1: one byte per row of 8 pixels in the merged image, the layer data unchanged
    CSmallDoc doc(1, 1);
    EXPECT_FALSE(Open(doc.doc, file));
    EXPECT_FALSE(PsdLastError().empty());
}

}  // namespace
}  // namespace vuvo::test
