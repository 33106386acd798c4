// The in-process clipboard, the installation of a clipboard, and the private block: round trips, the
// checks that keep malformed blocks out, and the object selection record.
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/clipboard_own.h"

namespace vuvo {
namespace {

// Installs an in-process clipboard for each test, so the free functions under test and the helpers
// here work on the same data.
class ClipboardOwnTest : public ::testing::Test {
protected:
    // Writes the bytes straight to the private format, past SetClipboardOwn, so that a test can
    // plant blocks which that function would not produce.
    void PlacePrivate(const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(clipboard_.Open());
        ASSERT_TRUE(clipboard_.SetBytes(ClipboardFormat::Private, bytes.data(), bytes.size()));
        clipboard_.Close();
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The result is
    // empty when there is no private data.
    std::vector<uint8_t> PrivateBytes() {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(clipboard_.Open());
        clipboard_.GetBytes(ClipboardFormat::Private, &bytes);
        clipboard_.Close();
        return bytes;
    }

    // Declared before scope_, which keeps its address: members are destroyed in reverse order, so
    // the clipboard is uninstalled before it goes away.
    InProcessClipboard clipboard_;
    ScopedClipboard scope_{&clipboard_};
};

TEST(Clipboard, InProcessClipboardKeepsFormatsApart) {
    InProcessClipboard clip;
    EXPECT_FALSE(clip.IsOpen());
    ASSERT_TRUE(clip.Open());
    EXPECT_FALSE(clip.Open()) << "one exchange at a time";
    const uint8_t dib[3] = {1, 2, 3};
    EXPECT_TRUE(clip.SetBytes(ClipboardFormat::Dib, dib, 3));
    EXPECT_TRUE(clip.SetText(u"abc"));
    // The refusal leaves the text set above in place, as the Has check below shows.
    EXPECT_FALSE(clip.SetBytes(ClipboardFormat::Text, dib, 3)) << "text goes through SetText";
    EXPECT_TRUE(clip.Has(ClipboardFormat::Dib));
    EXPECT_TRUE(clip.Has(ClipboardFormat::Text));
    EXPECT_FALSE(clip.Has(ClipboardFormat::Private));
    // Starts with content, so the empty result proves that a failed read clears the vector.
    std::vector<uint8_t> out = {9};
    EXPECT_FALSE(clip.GetBytes(ClipboardFormat::Private, &out));
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(clip.GetBytes(ClipboardFormat::Dib, &out));
    EXPECT_EQ(out, std::vector<uint8_t>({1, 2, 3}));
    clip.Empty();
    EXPECT_FALSE(clip.Has(ClipboardFormat::Dib));
    EXPECT_FALSE(clip.Has(ClipboardFormat::Text));
    clip.Close();

    // The clipboard was closed just before, so the failing Open can come from nothing but the
    // other holder.
    clip.SetHeldElsewhere(true);
    EXPECT_FALSE(clip.Open());
}

TEST(Clipboard, InstallAndRestore) {
    ClipboardService& headless = CurrentClipboard();
    InProcessClipboard mine;
    {
        ScopedClipboard scope(&mine);
        EXPECT_EQ(&CurrentClipboard(), &mine);
        // Declared after the scope and so destroyed first: the session closes the clipboard while
        // it is still the installed one.
        ClipboardSession session;
        EXPECT_TRUE(session.IsOpen());
        EXPECT_TRUE(mine.IsOpen());
    }
    EXPECT_FALSE(mine.IsOpen()) << "the session closed it";
    EXPECT_EQ(&CurrentClipboard(), &headless);
    EXPECT_EQ(InstallClipboard(nullptr), nullptr);
}

TEST_F(ClipboardOwnTest, BlockRoundTripWithPayload) {
    TClipboardHeader header;
    header.kind = kClipKindObjectsCopied;
    header.size = 5;
    const uint8_t payload[5] = {10, 20, 30, 40, 50};
    ASSERT_TRUE(SetClipboardOwn(&header, payload, true));

    const std::vector<uint8_t> bytes = PrivateBytes();
    // Four bytes of magic, the kind (100) and the payload size (5) as 32-bit numbers with the low
    // byte first, then the payload: 12 + 5 = 17 bytes.
    const std::vector<uint8_t> expected = {'V', 'U', 'V', 'O', 100, 0, 0, 0, 5, 0, 0, 0, 10, 20, 30, 40, 50};
    EXPECT_EQ(bytes, expected) << "12 + size bytes, little-endian";

    TClipboardHeader read;
    // A value that differs from the expected kind, so the check shows that the header was really
    // filled.
    read.kind = -1;
    uint8_t* out = nullptr;
    ASSERT_TRUE(GetClipboardOwn(&read, &out));
    EXPECT_EQ(read.kind, 100);
    EXPECT_EQ(read.size, 5);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::memcmp(out, payload, 5), 0);
    // The payload is a separate buffer that passes to the caller, who must release it with free.
    std::free(out);
    EXPECT_FALSE(IsLocalClippedBitmap()) << "kind 100 is not an image marker";
}

// A null payload with a size of 8 still reserves the space: 12 + 8 = 20 bytes, the last eight
// zero.
TEST_F(ClipboardOwnTest, BlockWithoutPayloadCarriesZeros) {
    TClipboardHeader header;
    header.kind = kClipKindLocalBitmap;
    header.size = 8;
    ASSERT_TRUE(SetClipboardOwn(&header, nullptr, true));
    const std::vector<uint8_t> bytes = PrivateBytes();
    ASSERT_EQ(bytes.size(), 20u);
    for (size_t i = 12; i < 20; ++i) EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_TRUE(IsLocalClippedBitmap());

    // The earlier block survives although the call asks for the clipboard to be emptied, so the
    // size has to be checked before anything is cleared.
    header.size = -1;
    EXPECT_FALSE(SetClipboardOwn(&header, nullptr, true)) << "a negative size is refused";
    EXPECT_EQ(PrivateBytes().size(), 20u) << "and places nothing";
}

TEST_F(ClipboardOwnTest, JoinsOrEmptiesWhatIsThere) {
    ASSERT_TRUE(clipboard_.Open());
    ASSERT_TRUE(clipboard_.SetText(u"kept"));
    clipboard_.Close();
    TClipboardHeader header;
    header.kind = kClipKindNone;
    // The last argument chooses between adding the block to what is there (false) and emptying the
    // clipboard first (true).
    ASSERT_TRUE(SetClipboardOwn(&header, nullptr, false));
    ASSERT_TRUE(clipboard_.Open());
    EXPECT_TRUE(clipboard_.Has(ClipboardFormat::Text));
    clipboard_.Close();

    ASSERT_TRUE(SetClipboardOwn(&header, nullptr, true));
    ASSERT_TRUE(clipboard_.Open());
    EXPECT_FALSE(clipboard_.Has(ClipboardFormat::Text));
    clipboard_.Close();

    SetClipboardEmpty();
    // A null payload pointer is accepted by a caller that wants just the header.
    EXPECT_FALSE(GetClipboardOwn(&header, nullptr));
}

TEST_F(ClipboardOwnTest, MalformedBlocksAreRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // Tells whether the header is copied out before the refusal. This happens for the wrong
        // magic alone, where the length and size are in order; the kind bytes 0, 0, 0xFF, 0 then
        // read as 0xFF0000. After a failure the header must therefore not be relied on.
        bool headerFilled;
    } cases[] = {
        {"empty", {}, false},
        {"eleven bytes", {'V', 'U', 'V', 'O', 0, 0, 0xFF, 0, 0, 0, 0}, false},
        {"negative size", {'V', 'U', 'V', 'O', 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0xFF}, false},
        {"size past the end", {'V', 'U', 'V', 'O', 0, 0, 0xFF, 0, 4, 0, 0, 0, 1, 2, 3}, false},
        {"huge size", {'V', 'U', 'V', 'O', 100, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1}, false},
        {"other magic", {'V', 'U', 'V', 'X', 0, 0, 0xFF, 0, 0, 0, 0, 0}, true},
    };
    // The cases with a bad size fail in different ways: eleven bytes cannot hold a header, a size
    // of 4 is followed by just three bytes, and 0x7FFFFFFF would overflow a signed 32-bit sum with
    // the 12 header bytes.
    for (const Case& c : cases) {
        PlacePrivate(c.bytes);
        TClipboardHeader header;
        header.kind = 123;
        // Any non-null address will do here; the null found afterwards proves that the function
        // resets the pointer even when it refuses the block.
        uint8_t* payload = reinterpret_cast<uint8_t*>(&header);
        EXPECT_FALSE(GetClipboardOwn(&header, &payload)) << c.name;
        EXPECT_EQ(payload, nullptr) << c.name;
        EXPECT_EQ(header.kind, c.headerFilled ? 0xFF0000 : 123) << c.name;
        EXPECT_FALSE(IsLocalClippedBitmap()) << c.name;
    }
    EXPECT_EQ(std::memcmp(TClipboardHeader().magic, "VUVO", 4), 0);
}

TEST_F(ClipboardOwnTest, OnlyThePrivateFormatCarriesABlock) {
    // Another program copies text that happens to look like our block: it is not one.
    ASSERT_TRUE(clipboard_.Open());
    clipboard_.Empty();
    ASSERT_TRUE(clipboard_.SetText(u"VUVO\0\0\xFF\0\0\0\0\0"));
    const uint8_t block[12] = {'V', 'U', 'V', 'O', 0, 0, 0xFF, 0, 0, 0, 0, 0};
    // These twelve bytes have the right length, magic and size, so it is the format they are
    // stored under that keeps them from being taken as a block.
    ASSERT_TRUE(clipboard_.SetBytes(ClipboardFormat::Dib, block, 12));
    clipboard_.Close();
    EXPECT_FALSE(IsLocalClippedBitmap());

    // Our marker is gone once another program places anything.
    TClipboardHeader header;
    header.kind = kClipKindLocalBitmap;
    // Joins the text and bitmap already there, and the marker is still found among them.
    ASSERT_TRUE(SetClipboardOwn(&header, nullptr, false));
    EXPECT_TRUE(IsLocalClippedBitmap());
    ASSERT_TRUE(clipboard_.Open());
    clipboard_.Empty();
    ASSERT_TRUE(clipboard_.SetText(u"elsewhere"));
    clipboard_.Close();
    EXPECT_FALSE(IsLocalClippedBitmap());
}

TEST_F(ClipboardOwnTest, BusyOrRefusingClipboard) {
    TClipboardHeader header;
    header.kind = kClipKindLocalBitmap;
    ASSERT_TRUE(SetClipboardOwn(&header, nullptr, true));
    // While the clipboard cannot be opened, writing fails and the marker question is answered with
    // false, even though the marker is still stored.
    clipboard_.SetHeldElsewhere(true);
    EXPECT_FALSE(SetClipboardOwn(&header, nullptr, true));
    EXPECT_FALSE(IsLocalClippedBitmap());
    SetClipboardEmpty();  // does nothing
    clipboard_.SetHeldElsewhere(false);
    // The marker placed at the start is back in sight, so neither the failed write nor the attempt
    // to empty changed the contents.
    EXPECT_TRUE(IsLocalClippedBitmap());
    // Now the clipboard opens but takes no data, and that failure has to reach the caller too.
    clipboard_.SetRefuseData(true);
    EXPECT_FALSE(SetClipboardOwn(&header, nullptr, false));
}

TEST(ClipObjectSelection, RoundTrip) {
    TClipObjectSelection sel;
    sel.window = 0xDEADBEEF;
    sel.layer = 2;
    sel.objectCount = 9;
    sel.indices = {0, 4, 8};
    const std::vector<uint8_t> bytes = WriteClipObjectSelection(sel);
    // A head of four 32-bit numbers (window, layer, object count, number of indices) and then four
    // bytes per index: 16 + 3 * 4 = 28.
    ASSERT_EQ(bytes.size(), 16u + 12u);
    // Low byte first, so 0xDEADBEEF begins with 0xEF. The third index, 8, starts at 16 + 2 * 4 =
    // 24.
    EXPECT_EQ(bytes[0], 0xEF);
    EXPECT_EQ(bytes[12], 3) << "n";
    EXPECT_EQ(bytes[24], 8);
    TClipObjectSelection read;
    ASSERT_TRUE(ReadClipObjectSelection(bytes.data(), bytes.size(), &read));
    EXPECT_EQ(read.window, 0xDEADBEEFu);
    EXPECT_EQ(read.layer, 2);
    EXPECT_EQ(read.objectCount, 9);
    EXPECT_EQ(read.indices, sel.indices);
    // The highest index is 8, so the layer needs at least nine objects.
    EXPECT_TRUE(read.IndicesFit(9));
    EXPECT_FALSE(read.IndicesFit(8)) << "the layer lost objects since the copy";

    // A layer of -1 with no objects is a valid record made of the head alone. The indices left in
    // read from the first round must be replaced.
    sel.layer = -1;
    sel.objectCount = 0;
    sel.indices.clear();
    const std::vector<uint8_t> none = WriteClipObjectSelection(sel);
    ASSERT_TRUE(ReadClipObjectSelection(none.data(), none.size(), &read));
    EXPECT_TRUE(read.indices.empty());
}

// Gives 0 to n - 1, strictly rising and without repeats, so a long list can fail on its length and
// not on its order.
std::vector<int32_t> Ascending(int n) {
    std::vector<int32_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
    return v;
}

TEST(ClipObjectSelection, RefusesRecordsThatDoNotHoldTogether) {
    // Takes n apart from the list, so a record can claim more indices than it carries.
    auto record = [](int32_t layer, int32_t count, int32_t n, std::vector<int32_t> indices) {
        std::vector<uint8_t> out(16 + 4 * indices.size());
        const int32_t head[4] = {1, layer, count, n};
        // The numbers are shifted as unsigned values, so -1 is written as four 0xFF bytes.
        for (int i = 0; i < 4; ++i)
            for (int b = 0; b < 4; ++b) out[4 * i + b] = static_cast<uint8_t>(static_cast<uint32_t>(head[i]) >> (8 * b));
        for (size_t k = 0; k < indices.size(); ++k)
            for (int b = 0; b < 4; ++b)
                out[16 + 4 * k + b] = static_cast<uint8_t>(static_cast<uint32_t>(indices[k]) >> (8 * b));
        return out;
    };
    // The indices must rise strictly, which rules out repeats as well, and stay below the object
    // count: with 3 objects, index 3 is already too high. The last case is in order and below its
    // count of 2000, so its 1025 entries are refused for their number alone.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"too short", std::vector<uint8_t>(15, 0)},
        {"n past the end", record(0, 5, 3, {0, 1})},
        {"huge n", record(0, 0x7FFFFFFF, 0x7FFFFFFF, {0})},
        {"negative n", record(0, 5, -1, {})},
        {"negative count", record(0, -5, 0, {})},
        {"layer below -1", record(-2, 5, 1, {0})},
        {"more selected than objects", record(0, 1, 2, {0, 1})},
        {"index past the count", record(0, 3, 1, {3})},
        {"negative index", record(0, 3, 1, {-1})},
        {"not ascending", record(0, 5, 2, {3, 1})},
        {"repeated", record(0, 5, 2, {2, 2})},
        {"more than a layer holds", record(0, 2000, 1025, Ascending(1025))},
    };
    for (const Case& c : cases) {
        TClipObjectSelection read;
        // A marker value: a refused record must leave the caller's selection as it was.
        read.layer = 77;
        EXPECT_FALSE(ReadClipObjectSelection(c.bytes.data(), c.bytes.size(), &read)) << c.name;
        EXPECT_EQ(read.layer, 77) << c.name << ": nothing changed";
    }
    EXPECT_FALSE(ReadClipObjectSelection(nullptr, 0, nullptr));
    // The largest record a full layer gives is read.
    TClipObjectSelection full;
    // One entry fewer than the refused list above, which fixes the limit at exactly 1024.
    const std::vector<uint8_t> most = record(0, 1024, 1024, Ascending(1024));
    EXPECT_TRUE(ReadClipObjectSelection(most.data(), most.size(), &full));
    EXPECT_EQ(full.indices.size(), 1024u);
}

TEST(InProcessClipboardOwner, AnotherProgramsCopyUntilThisProcessPlacesData) {
    InProcessClipboard clip;
    EXPECT_TRUE(clip.OwnedHere());
    clip.SetOwnedElsewhere(true);
    EXPECT_FALSE(clip.OwnedHere());
    ASSERT_TRUE(clip.Open());
    std::vector<uint8_t> bytes;
    // The clipboard is open and has been read at this point, and it still counts as the other
    // program's.
    clip.GetBytes(ClipboardFormat::Private, &bytes);
    EXPECT_FALSE(clip.OwnedHere()) << "reading does not take it";
    // A single byte is enough: placing data makes this process the owner, and closing afterwards
    // does not change that.
    ASSERT_TRUE(clip.SetBytes(ClipboardFormat::Private, "x", 1));
    clip.Close();
    EXPECT_TRUE(clip.OwnedHere());
}

}  // namespace
}  // namespace vuvo
