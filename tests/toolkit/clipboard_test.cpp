// The desktop clipboard through QClipboard: the engine's images, texts and private block going out and
// coming back, what other programs see of them and hand in, and the private block read only from its own
// MIME type.
#include "toolkit/qt/qt_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/bridge/clipboard.h"
#include "core/bridge/dib.h"
#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "platform/clipboard_own.h"
#include "tiles/tile/clipboard_image.h"
#include "toolkit/install.h"

namespace vuvo {
namespace {

// Checks the clipboard from two sides: the engine's functions, which go through the installed
// QtClipboard, and Qt's own desktop clipboard, which stands for other programs. Data placed on one
// side is read on the other, or goes out and comes back whole. Placing happens inside a
// ClipboardSession, and what it placed reaches the desktop when that exchange closes, so the
// helpers end their session before a test looks.
class QtClipboardTest : public testing::Test {
protected:
    // The desktop clipboard outlives a test, so leftovers of the previous one are dropped first.
    void SetUp() override { QGuiApplication::clipboard()->clear(); }

    // Places bytes as the engine does: one exchange, emptied first.
    static bool Place(const CPackedDib& dib) {
        // Lives until the function returns, which closes the exchange and hands the bytes to the
        // desktop; callers can therefore look right after Place.
        ClipboardSession clip;
        if (!clip.IsOpen()) return false;
        clip->Empty();
        return clip->SetBytes(ClipboardFormat::Dib, dib.Data(), static_cast<size_t>(dib.Size()));
    }
    static std::vector<uint8_t> Dib() {
        std::vector<uint8_t> bytes;
        ClipboardSession clip;
        // An EXPECT, because an ASSERT cannot return from a function with a result. If the
        // exchange does not open, the empty vector makes the caller's comparison fail.
        EXPECT_TRUE(clip.IsOpen());
        if (clip.IsOpen()) clip->GetBytes(ClipboardFormat::Dib, &bytes);
        return bytes;
    }
    // What another program does when it copies something.
    static void OtherProgramCopies(QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data); }

    // Keeps QtClipboard installed for the fixture's life, so that calls such as SetClipboard and
    // CurrentClipboard use it.
    ScopedClipboard installed_{&QtClipboard()};
};

// The whole packed DIB as a vector, header, palette and row padding included, so that one
// comparison covers them all.
std::vector<uint8_t> Bytes(const CPackedDib& dib) { return {dib.Data(), dib.Data() + dib.Size()}; }

TEST_F(QtClipboardTest, DibsOfEveryDepthComeBackByteForByte) {
    // 32 bits with every kind of alpha, 8 bits with the density palette, 1 bit with the black-and-white
    // one, each 3 x 2 so that rows are padded.
    CPackedDib d32, d8, d1;
    ASSERT_TRUE(d32.Create(3, 2, 32, TDibPalette::None));
    const TBpp32 colours[6] = {{0xFF112233u}, {0x80445566u}, {0x00778899u}, {0x01AABBCCu}, {0xFE000000u}, {0u}};
    // Row y takes three colours from index 3 * y, so pixel (0, 1) is colours[3], 0x01AABBCC, as
    // checked through Qt below.
    for (int y = 0; y < 2; ++y) DibPutRow32(d32.Row(y), colours + 3 * y, 3);
    // DIB rows are rounded up to 4 bytes: three 8-bit pixels leave one byte of padding, three
    // 1-bit pixels three, and the byte comparison takes these in too.
    ASSERT_TRUE(d8.Create(3, 2, 8, TDibPalette::DensityRamp));
    const TBpp8 densities[6] = {{0}, {10}, {255}, {128}, {1}, {254}};
    for (int y = 0; y < 2; ++y) DibPutRow8(d8.Row(y), densities + 3 * y, 3);
    ASSERT_TRUE(d1.Create(3, 2, 1, TDibPalette::BlackWhite));
    const uint8_t bits[2] = {0x05, 0x02};
    for (int y = 0; y < 2; ++y) DibPutRow1(d1.Row(y), bits + y, 3);

    for (const CPackedDib* dib : {&d32, &d8, &d1}) {
        SCOPED_TRACE(dib->BitsPerPixel());
        ASSERT_TRUE(Place(*dib));
        EXPECT_TRUE(ClipboardIsImage());
        EXPECT_EQ(Dib(), Bytes(*dib));
    }

    // Other programs see the picture: the 32-bit one with its straight alpha.
    ASSERT_TRUE(Place(d32));
    // Read as straight ARGB32, since premultiplied pixels would lose the colour of (2, 0), whose
    // alpha is 0.
    const QImage seen = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(seen.size(), QSize(3, 2));
    EXPECT_EQ(seen.pixel(1, 0), 0x80445566u);
    EXPECT_EQ(seen.pixel(2, 0), 0x00778899u);
    EXPECT_EQ(seen.pixel(0, 1), 0x01AABBCCu);
}

TEST_F(QtClipboardTest, CopiesOfOursPasteExactlyAndAreOursUntilAnotherProgramCopies) {
    // A fully transparent tiled image: its alpha 0 survives, since the marker says the copy is ours.
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(4, 3));
    img.TileAlloc(0, 0)->Fill(TBpp32{0x00123456u});
    ASSERT_TRUE(SetClipboard(&img));
    EXPECT_TRUE(ClipboardIsImage());
    EXPECT_TRUE(IsLocalClippedBitmap());
    CImage32 back;
    int depth = 0;
    // Takes one output per depth, null for those not wanted, and reports in depth which kind it
    // found.
    ASSERT_TRUE(GetClipImage(&back, nullptr, nullptr, &depth));
    EXPECT_EQ(depth, 32);
    ASSERT_EQ(back.width, 4);
    EXPECT_TRUE(back.IsFlat(TBpp32{0x00123456u}));

    CImageTile8 img8;
    ASSERT_TRUE(img8.Resize(2, 2));
    img8.TileAlloc(0, 0)->PixelSet(1, 1, TBpp8{200});
    ASSERT_TRUE(SetClipboard(&img8));
    CImage8 back8;
    ASSERT_TRUE(GetClipImage(nullptr, &back8, nullptr, &depth));
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(back8.PixelGet(1, 1).c, 200);
    EXPECT_EQ(back8.PixelGet(0, 0).c, 0);

    CImageTile1 img1;
    // Nine pixels wide, so that pixel 8 falls into the second byte of a 1-bit row.
    ASSERT_TRUE(img1.Resize(9, 1));
    img1.TileAlloc(0, 0)->PixelSet(8, 0, TBpp1{1});
    ASSERT_TRUE(SetClipboard(&img1));
    CImage1 back1;
    ASSERT_TRUE(GetClipImage(nullptr, nullptr, &back1, &depth));
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(back1.PixelGet(8, 0).c, 1);
    EXPECT_EQ(back1.PixelGet(7, 0).c, 0);
    EXPECT_TRUE(IsLocalClippedBitmap());

    // The clipboard takes ownership of the object in setMimeData, so the test never deletes it.
    auto* text = new QMimeData;
    text->setText("colour");
    OtherProgramCopies(text);
    // The marker went with the content it belonged to, so the check for our own bitmap turns false
    // without any call by the engine.
    EXPECT_FALSE(IsLocalClippedBitmap());
    EXPECT_FALSE(ClipboardIsImage());
    EXPECT_TRUE(ClipboardIsText());
}

// Ownership decides whether the object window may write its cleared block without taking the clipboard.
TEST_F(QtClipboardTest, OwnedHereUntilAnotherProgramCopies) {
    TClipboardHeader header;
    header.kind = kClipKindNone;
    // The last argument asks for the clipboard to be emptied first; with false, as further down,
    // other formats stay. Both ways make this program the owner.
    ASSERT_TRUE(SetClipboardOwn(&header, nullptr, true));
    EXPECT_TRUE(CurrentClipboard().OwnedHere());
    auto* text = new QMimeData;
    text->setText("theirs");
    OtherProgramCopies(text);
    EXPECT_FALSE(CurrentClipboard().OwnedHere());
    // Reading does not take it back; placing does.
    EXPECT_FALSE(GetClipboardOwn(&header, nullptr));
    EXPECT_FALSE(CurrentClipboard().OwnedHere());
    ASSERT_TRUE(SetClipboardOwn(&header, nullptr, false));
    EXPECT_TRUE(CurrentClipboard().OwnedHere());
}

TEST_F(QtClipboardTest, OtherProgramsPicturesPasteAsStraightAlphaColours) {
    struct Case {
        const char* name;
        QImage image;
        uint32_t expected;  // pixel (0, 0) as pasted
    };
    QImage rgb(2, 1, QImage::Format_RGB32);
    rgb.fill(qRgb(10, 20, 30));
    QImage premultiplied(2, 1, QImage::Format_ARGB32_Premultiplied);
    // Traced: 50 * 255 / 128 = 99.6, rounded to 100 (0x64), and 100 * 255 / 128 = 199.2, rounded
    // to 199 (0xC7), which gives 0x8064C700.
    premultiplied.fill(qRgba(50, 100, 0, 128));  // straight (99.6, 199.2, 0) at alpha 128
    QImage clear(2, 1, QImage::Format_ARGB32);
    clear.fill(0);
    QImage palette(2, 1, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(200, 0, 0), qRgb(0, 0, 200)});
    palette.fill(0);
    const Case cases[] = {
        {"opaque", rgb, 0xFF0A141Eu},
        {"premultiplied", premultiplied, 0x8064C700u},
        {"fully transparent: alpha 0 in every pixel pastes opaque", clear, 0xFF000000u},
        {"colour palette", palette, 0xFFC80000u},
    };
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setImage(c.image);
        CImage32 img;
        CImage8 img8;
        int depth = 0;
        // Offers an 8-bit output beside the 32-bit one, so depth 32 is the choice of GetClipImage
        // even for the picture with a palette.
        ASSERT_TRUE(GetClipImage(&img, &img8, nullptr, &depth)) << c.name;
        EXPECT_EQ(depth, 32) << c.name;
        ASSERT_EQ(img.width, 2) << c.name;
        EXPECT_EQ(img.PixelGet(0, 0).c, c.expected) << c.name << ": " << std::hex << img.PixelGet(0, 0).c;
    }

    // A grey picture is a density picture, as an 8-bit bitmap of another program is.
    QImage grey(1, 1, QImage::Format_Grayscale8);
    grey.fill(qRgb(55, 55, 55));
    QGuiApplication::clipboard()->setImage(grey);
    CImage8 img8;
    int depth = 0;
    ASSERT_TRUE(GetClipImage(nullptr, &img8, nullptr, &depth));
    EXPECT_EQ(depth, 8);
    // Density runs against brightness: grey 55 becomes 255 - 55 = 200.
    EXPECT_EQ(img8.PixelGet(0, 0).c, 200);

    // A two-colour picture is a 1-bit one; index 0 is ink whatever colour the palette gives it.
    QImage mono(3, 1, QImage::Format_MonoLSB);
    // Index 0 is white here, the reverse of what ink suggests. Pixel 1 is set to index 0 and so
    // must come back as 1, its black neighbours as 0.
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.fill(1);
    mono.setPixel(1, 0, 0);
    QGuiApplication::clipboard()->setImage(mono);
    CImage1 img1;
    ASSERT_TRUE(GetClipImage(nullptr, nullptr, &img1, &depth));
    EXPECT_EQ(depth, 1);
    ASSERT_EQ(img1.width, 3);
    EXPECT_EQ(img1.PixelGet(0, 0).c, 0);
    EXPECT_EQ(img1.PixelGet(1, 0).c, 1);
    EXPECT_EQ(img1.PixelGet(2, 0).c, 0);
}

TEST_F(QtClipboardTest, PrivateBlockTravelsOnlyUnderItsOwnType) {
    TClipboardHeader header;
    header.kind = kClipKindObjectsCopied;
    // Has to match the payload's length, as the block is built from this header and the pointer.
    header.size = 3;
    const uint8_t payload[3] = {7, 8, 9};
    ASSERT_TRUE(SetClipboardOwn(&header, payload, true));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // An exact list, so a text or image format offered beside the private one would fail.
    EXPECT_EQ(data->formats(), QStringList{kPrivateClipboardMimeType});
    TClipboardHeader read;
    // Receives a buffer that the caller owns and releases with std::free.
    uint8_t* copy = nullptr;
    ASSERT_TRUE(GetClipboardOwn(&read, &copy));
    EXPECT_EQ(read.kind, kClipKindObjectsCopied);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::memcmp(copy, payload, 3), 0);
    std::free(copy);

    // The same bytes as text, or under any other type, are not our block.
    const QByteArray block = data->data(kPrivateClipboardMimeType);
    // The block was fetched before this loop because each placing replaces the object that data
    // points to. The last type has the right look with a suffix, so comparing just the beginning
    // of the type would let it through.
    for (const char* type : {"text/plain", "application/octet-stream", "application/x-pimola-private-x"}) {
        auto* other = new QMimeData;
        other->setData(type, block);
        OtherProgramCopies(other);
        EXPECT_FALSE(GetClipboardOwn(&read, nullptr)) << type;
        EXPECT_FALSE(IsLocalClippedBitmap()) << type;
    }
    // The length is given because the text holds zero bytes; without it the string would end after
    // four characters.
    ASSERT_TRUE(SetClipboard(std::string("VUVO\x00\x00\xFF\x00\x00\x00\x00\x00", 12)));
    EXPECT_FALSE(GetClipboardOwn(&read, nullptr));
    EXPECT_FALSE(IsLocalClippedBitmap());
}

TEST_F(QtClipboardTest, TextIsUtf16BothWays) {
    ASSERT_TRUE(SetClipboard(std::string("#FF8000 \xE8\x89\xB2 \xF0\x9F\x8E\xA8")));  // 色 and a non-BMP emoji
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("#FF8000 \xE8\x89\xB2 \xF0\x9F\x8E\xA8"));
    EXPECT_FALSE(ClipboardIsImage());

    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \x82 escape.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\xE3\x81\x82" "b"));
    std::u16string text;
    {
        ClipboardSession clip;
        ASSERT_TRUE(clip.IsOpen());
        EXPECT_TRUE(clip->Has(ClipboardFormat::Text));
        EXPECT_TRUE(clip->GetText(&text));
        // Text goes in through SetText; handing it over as raw bytes is refused.
        EXPECT_FALSE(clip->SetBytes(ClipboardFormat::Text, "x", 1));
    }
    EXPECT_EQ(text, u"\u3042b");
}

TEST_F(QtClipboardTest, AnExchangeSeesWhatItPlacedAndKeepsTheOtherFormats) {
    QGuiApplication::clipboard()->setText("kept");
    TClipboardHeader marker;
    marker.kind = kClipKindLocalBitmap;
    // Placed with false, so the marker joins the text already there instead of replacing it.
    ASSERT_TRUE(SetClipboardOwn(&marker, nullptr, false));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept") << "placed without emptying";
    EXPECT_TRUE(IsLocalClippedBitmap());

    ClipboardSession clip;
    // Stays open to the end of the test, so the checks below look into a running exchange.
    ASSERT_TRUE(clip.IsOpen());
    EXPECT_FALSE(QtClipboard().Open()) << "one exchange at a time";
    // Empties the exchange's own view; the desktop still holds "kept" until the exchange closes.
    clip->Empty();
    EXPECT_FALSE(clip->Has(ClipboardFormat::Text));
    EXPECT_FALSE(clip->Has(ClipboardFormat::Private));
    EXPECT_TRUE(clip->SetText(u"new"));
    EXPECT_TRUE(clip->Has(ClipboardFormat::Text));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept") << "nothing reaches the desktop before Close";
    const uint8_t junk[5] = {1, 2, 3, 4, 5};
    // Five bytes are shorter than any bitmap header, so they are refused before they can reach
    // another program.
    EXPECT_FALSE(clip->SetBytes(ClipboardFormat::Dib, junk, sizeof junk)) << "not a DIB";
}

}  // namespace
}  // namespace vuvo
