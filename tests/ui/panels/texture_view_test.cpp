// The pattern list under a 30-pixel pattern panel. Pattern i has a 50 x 50 thumbnail and a 256 x 128 loop
// picture in the colour 0xFF0000ii, and the file name "p<i>.png".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/panels/panel_host.h"
#include "ui/panels/texture_view.h"

namespace vuvo::panel_test {
namespace {

constexpr int kTextureTestTop = 30;

CTextureInfo TexturePattern(int i) {
    CTextureInfo t;
    t.fileName = u"p" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u".png";
    t.image.Resize(50, 50);
    t.image.Fill(Bpp32(0xFF000000u | static_cast<uint32_t>(i)));
    t.loop.Resize(256, 128);
    t.loop.Fill(Bpp32(0xFF000000u | static_cast<uint32_t>(i)));
    UpdateTextureListImage(&t);
    return t;
}

class TextureWorld {
public:
    TextureWorld(int count, int mode, int width, int height = 100) {
        for (int i = 0; i < count; ++i) patterns.push_back(TexturePattern(i));
        list.Initialize(host.bar, kTextureTestTop, &patterns);
        list.SetMode(mode);
        list.OnResize(width, height, 60, 40);
        list.UpdateView(host.Window());
        list.UpdateScrollbar();
    }
    PanelHost host;
    std::vector<CTextureInfo> patterns;
    CDidudTextureView list;
};

TEST(TextureViewTest, ModesAndLayout) {
    struct Case {
        int mode, count, width, columns, rows, barMax;
    } const cases[] = {
        {kTextureNormal, 5, 120, 2, 3, 150},  {kTextureNormal, 5, 150, 2, 3, 150},
        {kTextureNormal, 5, 151, 3, 2, 100},  {kTextureNormal, 0, 151, 0, 1, 50},
        {kTextureCatalogue, 5, 60, 2, 3, 75}, {kTextureCatalogue, 5, 50, 1, 5, 125},
        {kTextureList, 5, 50, 0, 1, 125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 1000 + c.width);
        TextureWorld w(c.count, c.mode, c.width, 40);
        EXPECT_EQ(w.list.Mode(), c.mode);
        EXPECT_EQ(w.list.columns, c.columns);
        EXPECT_EQ(w.list.rows, c.rows);
        EXPECT_EQ(w.host.bar->Max(), c.barMax);
        EXPECT_EQ(w.host.recorder.lastY, kTextureTestTop);
    }
    TextureWorld w(2, kTextureList, 100);
    for (int bad : {3, -1}) {
        w.list.SetMode(bad);
        EXPECT_EQ(w.list.Mode(), kTextureList);
    }
}

// Points left of or above the list hit nothing; truncating division used to put them in column or row 0.
TEST(TextureViewTest, HitTests) {
    struct Case {
        int mode, x, y, index;
    } const cases[] = {
        {kTextureNormal, 10, kTextureTestTop + 10, 0},
        {kTextureNormal, 60, kTextureTestTop + 60, 3},
        {kTextureNormal, -1, kTextureTestTop + 60, -1},
        {kTextureNormal, -49, kTextureTestTop + 60, -1},
        {kTextureNormal, 10, kTextureTestTop - 1, -1},
        {kTextureNormal, 110, kTextureTestTop + 10, -1},
        {kTextureNormal, 60, kTextureTestTop + 110, -1},  // past the last pattern of the last row
        {kTextureCatalogue, 30, kTextureTestTop + 5, 1},
        {kTextureCatalogue, 30, kTextureTestTop + 30, -1},
        {kTextureCatalogue, -3, kTextureTestTop + 30, -1},
        // List mode: the whole width of a row, right of the name too; x is not looked at.
        {kTextureList, 115, kTextureTestTop + 60, 2},
        {kTextureList, -5, kTextureTestTop + 60, 2},
        {kTextureList, 10, kTextureTestTop - 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 100000 + c.x * 1000 + c.y);
        TextureWorld w(5, c.mode, 120);
        EXPECT_EQ(w.list.OnIndex(c.x, c.y), c.index);
    }
}

TEST(TextureViewTest, PressesAndMarks) {
    TextureWorld w(5, kTextureNormal, 120);
    w.list.SetActiveIndex(0);
    w.list.OnMouseMove(60, kTextureTestTop + 10, 0);
    EXPECT_EQ(w.list.onIndex, 1);
    struct Step {
        int x, y, button, kind, index, active;
    } const steps[] = {
        {60, kTextureTestTop + 10, 2, 0, 0, 0},  // a right press never selects
        {60, kTextureTestTop + 10, 1, 1, 1, 1},  // another pattern: selected
        {60, kTextureTestTop + 10, 1, 2, 0, 1},  // the selected one: the paste dialog
        {-5, kTextureTestTop + 10, 1, 0, 0, 1},
    };
    for (const Step& s : steps) {
        const auto r = w.list.OnMouseDown(s.x, s.y, s.button);
        EXPECT_EQ(r.first, s.kind);
        EXPECT_EQ(r.second, s.index);
        EXPECT_EQ(w.list.activeIndex, s.active);
    }
    // A selecting press cleared the hover until the next move.
    EXPECT_EQ(w.list.onIndex, -1);
    EXPECT_EQ(w.list.OnMouseUp(60, 40, 1), std::make_pair(0, 0));
    w.list.UpdateView(w.host.Window());
    EXPECT_EQ(w.list.view.PixelGet(51, 1).R(), 0xC4 * 0xFF / 0xFF);  // the inner red frame over the thumbnail
    w.list.SetActiveIndex(7);
    EXPECT_EQ(w.list.activeIndex, -1);
    w.list.SetOnIndex(7);
    EXPECT_EQ(w.list.onIndex, -1);
}

TEST(TextureViewTest, LoopPictures) {
    CImage32 src32(3, 2);
    src32.Fill(Bpp32(0x80FF0000u));
    src32.PixelSet(1, 1, Bpp32(0xFF00FF00u));
    CImage8 src8;
    src8.Resize(4, 4);
    src8.Fill(TBpp8{0});
    *src8.PixelAddress(2, 1) = TBpp8{100};
    CImage1 src1(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src1.PixelSet(x, y, TBpp1{x == 1 && y == 2 ? uint8_t{1} : uint8_t{0}});
    struct Case {
        int kind;
        int x, y;
        uint32_t pixel;
    } const cases[] = {
        {32, 1, 1, 0xFF00FF00u},    {32, 4, 3, 0xFF00FF00u}, {32, 255, 127, 0x80FF0000u}, {8, 2, 1, 0x64000000u},
        {8, 6, 5, 0x64000000u},     {8, 3, 1, 0x00000000u},  {1, 1, 2, 0xFF000000u},      {1, 5, 6, 0xFF000000u},
        {1, 253, 126, 0xFF000000u}, {1, 2, 2, 0x00000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 100000 + c.x * 1000 + c.y);
        CImage32 loop(256, 128);
        loop.Fill(TBpp32{0});
        if (c.kind == 32) CDidudTextureView::GetLoopImg(&loop, &src32);
        if (c.kind == 8) CDidudTextureView::GetLoopImg(&loop, &src8);
        if (c.kind == 1) CDidudTextureView::GetLoopImg(&loop, &src1);
        EXPECT_EQ(loop.PixelGet(c.x, c.y).c, c.pixel);
    }
}

// Whether the preview shows the grey squares of its checkerboard inside its frame.
bool TextureChecker(const CImage32& image) {
    bool grey = false, white = false;
    for (int y = 1; y < 12; ++y)
        for (int x = 1; x < 12; ++x) {
            grey = grey || image.PixelGet(x, y).c == 0xFFE8E8E8u;
            white = white || image.PixelGet(x, y).c == 0xFFFFFFFFu;
        }
    return grey && white;
}

TEST(TextureViewTest, PreviewAndListPictures) {
    TextureWorld w(2, kTextureList, 200);
    // The list pictures are the thumbnail and the loop's corner, scaled down.
    EXPECT_EQ(w.patterns[1].listImage.width, 25);
    EXPECT_EQ(w.patterns[1].listLoop.PixelGet(12, 12).c, 0xFF000001u);
    // No selection: the checkerboard and the frame only.
    w.list.UpdateTexturePreview();
    EXPECT_TRUE(TextureChecker(w.list.preview));
    // A translucent loop shows the checkerboard through it; an opaque one replaces it.
    w.patterns[1].loop.Fill(Bpp32(0x00000000u));
    w.patterns[1].loop.PixelSet(0, 0, Bpp32(0xFF00FF00u));
    w.list.SetActiveIndex(1);
    w.list.UpdateTexturePreview();
    EXPECT_TRUE(TextureChecker(w.list.preview));
    EXPECT_EQ(w.list.preview.PixelGet(0 + 256, 0 + 128).c, 0u);  // outside the 60 x 40 preview
    w.patterns[1].loop.Resize(4, 4);
    w.patterns[1].loop.Fill(Bpp32(0xFF0000FFu));
    w.list.UpdateTexturePreview();
    EXPECT_EQ(w.list.preview.PixelGet(30, 20).c, 0xFF0000FFu);
    EXPECT_FALSE(TextureChecker(w.list.preview));
    // A selection beyond the list's end is dropped.
    w.patterns.pop_back();
    w.list.UpdateTexturePreview();
    EXPECT_EQ(w.list.activeIndex, -1);
    // List rows: the selected row's band and bold name, the other row plain.
    w.list.SetActiveIndex(0);
    w.list.UpdateView(w.host.Window());
    EXPECT_NE(w.list.view.PixelGet(150, 12).c, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace vuvo::panel_test
