// Damaged and hostile native documents: each is refused with its status, without a crash.
#include <cstring>
#include <functional>
#include <regex>

#include "core/files/packer.h"
#include "fileformats/pmp/pmp_header.h"
#include "pmp_fixture.h"

namespace vuvo::pmptest {
namespace {

using Bytes = std::vector<uint8_t>;

// Overwrites n bytes in place, lowest first: the value 2 with n = 2 becomes 02 00. The buffer must
// already reach at + n.
void PutLE(Bytes& b, size_t at, uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
// Grows the buffer by four bytes, lowest first: 300 becomes 2C 01 00 00.
void Append32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One "PAC " record, any field as given.
Bytes Record(const std::string& name, const Bytes& payload, uint32_t method = 0, int64_t rawSize = -1) {
    // Zeroing the whole header also leaves the name field filled with zeros, which the copy of the
    // name below relies on for its terminator.
    TPackerHeader h{};
    std::memcpy(h.magic, "PAC ", 4);
    // The record size counts header and payload together, while the stored size below counts the
    // payload alone.
    h.recordSize = static_cast<uint32_t>(kPackerHeaderSize + payload.size());
    h.method = method;
    h.storedSize = static_cast<uint32_t>(payload.size());
    // A negative rawSize means the same as stored; any other value is written as given, so that a
    // case can claim a size its payload does not have. The parameter is 64 bits wide to keep -1
    // apart from every 32-bit size.
    h.rawSize = rawSize >= 0 ? static_cast<uint32_t>(rawSize) : h.storedSize;
    // Copies at most one byte less than the field holds, so a name that is too long is cut and
    // still ends in zero.
    std::strncpy(h.name, name.c_str(), sizeof h.name - 1);
    Bytes out(kPackerHeaderSize);
    WritePackerHeader(h, out.data());
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// A tile stream of a 32-bit w x h image with one uniform cell at (column, row).
Bytes UniformStream(int w, int h, uint32_t column, uint32_t row) {
    // Cells are 128 pixels wide, so 300 x 200 has 3 columns and 2 rows: (2, 1) is the last cell
    // inside the grid and column 3 the first outside.
    Bytes b = {'P', 'T', 'S', '1'};
    Append32(b, 32);
    Append32(b, static_cast<uint32_t>(w));
    Append32(b, static_cast<uint32_t>(h));
    Append32(b, 1);
    Append32(b, column);
    Append32(b, row);
    Append32(b, 255);
    Append32(b, 0xFF123456);
    return b;
}

// A tile stream of a 32-bit w x h image naming `count` zlib tiles of one byte each (none inflates).
Bytes ClaimedTilesStream(int w, int h, uint32_t count) {
    Bytes b = {'P', 'T', 'S', '1'};
    Append32(b, 32);
    Append32(b, static_cast<uint32_t>(w));
    Append32(b, static_cast<uint32_t>(h));
    Append32(b, count);
    // Rounds up, so that a partly covered last column counts: (32760 + 127) / 128 = 256.
    const uint32_t across = static_cast<uint32_t>((w + 127) / 128);
    // Fills the grid row by row without repeating a cell: with 256 columns, tile 39999 lands in
    // column 63 of row 156. The positions are thus valid, and only the claimed amount is at fault.
    // Each entry takes five 32-bit words, so 40 000 of them make 800 000 bytes.
    for (uint32_t i = 0; i < count; ++i) {
        Append32(b, i % across);
        Append32(b, i / across);
        Append32(b, 1);
        Append32(b, 1);
        Append32(b, 0x78);
    }
    return b;
}

// The bytes 1 to 16 of PairRecord in hex. The two must agree, or every crafted file would be
// refused as a mismatched pair before its own fault was reached.
const char kPairHex[] = "0102030405060708090a0b0c0d0e0f10";
Bytes PairRecord() {
    Bytes id;
    for (uint8_t i = 1; i <= 16; ++i) id.push_back(i);
    return Record("pair", id);
}

// A parent of -1 puts the layer at the top level. The opening tag is written exactly as
// OpenCrafted searches for it when it counts the layers.
std::string Folder(int id, int parent = -1) {
    return "<Layer type=\"folder\" id=\"" + std::to_string(id) + "\" parentId=\"" + std::to_string(parent) + "\"/>";
}
std::string Colour(int id, int parent = -1) {
    return "<Layer type=\"32bpp\" id=\"" + std::to_string(id) + "\" parentId=\"" + std::to_string(parent) + "\"/>";
}

// Builds a description and block file that are sound except for what the case changes, so that the
// status can be traced to that one fault.
class PmpHostileTest : public PmpTest {
protected:
    // Writes a block file of the pair record and the given records, and a description of the root
    // attributes and body (binLength and pairId filled in unless attributes name them), then opens them.
    bool OpenCrafted(const std::string& attributes, const std::string& body, const std::vector<Bytes>& records,
                     CPMIOpenInfo* info) {
        Bytes bin = PairRecord();
        for (const Bytes& r : records) bin.insert(bin.end(), r.begin(), r.end());
        WriteBytes(dir_ / "c.pmibin", bin);
        size_t layers = 0;
        // Counts opening layer tags only; a closing tag does not contain the searched text. The
        // result is the default layerCount, which a case overrides by naming the attribute itself.
        for (size_t at = body.find("<Layer "); at != std::string::npos; at = body.find("<Layer ", at + 1)) ++layers;
        std::string root = "<PimolaDocument " + attributes;
        if (attributes.find("version") == std::string::npos) root += " version=\"1.0\"";
        if (attributes.find("layerCount") == std::string::npos) root += " layerCount=\"" + std::to_string(layers) + "\"";
        // The length covers the whole block file, including the pair record at its start.
        if (attributes.find("binLength") == std::string::npos) root += " binLength=\"" + std::to_string(bin.size()) + "\"";
        root += std::string(" pairId=\"") + kPairHex + "\">";
        const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n" + root + body + "</PimolaDocument>\n";
        WriteBytes(dir_ / "c.pmi", Bytes(xml.begin(), xml.end()));
        auto doc = NewDoc();
        // Offset 0 and the full size: here the blocks are a file of their own and not a section of
        // a packed one.
        return OpenPMIProject(doc.get(), Path("c.pmi"), Path("c.pmibin"), 0, static_cast<int64_t>(bin.size()), nullptr,
                              info, nullptr);
    }
};

// Each row pairs one fault with the status it must give. The sound rows matter too: they show that
// the builders produce files which open, so a refusal elsewhere comes from the row's fault.
TEST_F(PmpHostileTest, CraftedDescriptionsAndBlocks) {
    const std::string size = "width=\"300\" height=\"200\"";
    std::string many;
    // The ids 0 to 1024 are all different, so only the number of layers can be the reason for
    // refusal.
    for (int i = 0; i < 1025; ++i) many += Folder(i);
    // Refused while the description is read, not after all of it was parsed.
    std::string lots;
    for (int i = 0; i < 100000; ++i) lots += Folder(i);
    Bytes kilobyte(1024, 0x5A);
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "<a>";
    for (int i = 0; i < 100; ++i) deep += "</a>";
    // Ten layers of one colour, read side by side on the workers; `bad` names a cell outside the grid.
    std::string ten;
    for (int i = 1; i <= 10; ++i) ten += Colour(i);
    // Records are named after the layer's slot, counted from 0, and not after its id: the layer
    // with id 1 owns layer0img. Passing -1 matches no index and leaves all ten sound; 6 moves the
    // cell of layer6img to column 3, outside the grid.
    auto tenRecords = [](int bad) {
        std::vector<Bytes> records;
        for (int i = 0; i < 10; ++i)
            records.push_back(Record("layer" + std::to_string(i) + "img", UniformStream(300, 200, i == bad ? 3 : 2, 1)));
        return records;
    };
    struct TCase {
        const char* what;
        std::string attributes;
        std::string body;
        std::vector<Bytes> records;
        int status;
    };
    // Bodies list layers from the bottom up, so a sound folder comes after its children. An empty
    // record list still leaves the pair record in the block file.
    const TCase cases[] = {
        {"sound: a folder holding a layer of one colour", size, Colour(2, 1) + Folder(1),
         {Record("layer0img", UniformStream(300, 200, 2, 1))}, kPmpOk},
        {"sound: ten layers of one colour", size, ten, tenRecords(-1), kPmpOk},
        {"one of ten layers names a cell outside the grid", size, ten, tenRecords(6), kPmpBadBlocks},
        {"1025 layers", size, many, {}, kPmpBadContent},
        {"100 000 layers", size, lots, {}, kPmpBadContent},
        {"100 000 layers, layerCount 1", size + " layerCount=\"1\"", lots, {}, kPmpBadContent},
        // The count is refused before the description is parsed: the damage after the layers is never seen.
        {"100 000 layers, then damaged markup", size, lots + "<unclosed attr=", {}, kPmpBadContent},
        {"width 0", "width=\"0\" height=\"200\"", Folder(1), {}, kPmpBadContent},
        {"width 40000", "width=\"40000\" height=\"200\"", Folder(1), {}, kPmpBadContent},
        {"width not a number", "width=\"30x\" height=\"200\"", Folder(1), {}, kPmpBadContent},
        {"layer count disagrees", size + " layerCount=\"2\"", Folder(1), {}, kPmpBadContent},
        {"duplicate ids", size, Folder(1) + Folder(1), {}, kPmpBadContent},
        {"parent is a 32-bit layer", size, Folder(2, 1) + Colour(1), {}, kPmpBadContent},
        {"parent cycle", size, Folder(1, 2) + Folder(2, 1), {}, kPmpBadContent},
        {"folder split by a foreign layer", size, Folder(2, 1) + Folder(3) + Folder(4, 1) + Folder(1), {},
         kPmpBadContent},
        {"parent below its child", size, Folder(1) + Folder(2, 1), {}, kPmpBadContent},
        {"parent names no layer", size, Folder(1, 77), {}, kPmpBadContent},
        {"unknown layer type", size, "<Layer type=\"hologram\" id=\"1\"/>", {}, kPmpBadContent},
        {"offset not a multiple of 128", size, "<Layer type=\"folder\" id=\"1\" ofsx=\"5\"/>", {}, kPmpBadContent},
        {"vector image 40000 wide", size,
         "<Layer type=\"vector\" id=\"1\"><S type=\"img\" x=\"0\" y=\"0\" width=\"40000\" height=\"1\" bpp=\"32\"/></Layer>",
         {}, kPmpBadContent},
        {"binLength differs", size + " binLength=\"5\"", Folder(1), {}, kPmpBadBlocks},
        {"tile cell outside the grid", size, Colour(1), {Record("layer0img", UniformStream(300, 200, 3, 0))},
         kPmpBadBlocks},
        {"tile stream of another size", size, Colour(1), {Record("layer0img", UniformStream(301, 200, 0, 0))},
         kPmpBadContent},
        {"pixel block missing", size, Colour(1), {}, kPmpBadBlocks},
        // 40 000 tiles of 64 KiB (2.6 GB) from 800 KB of blocks: more than zlib could inflate them to, so
        // refused before any is read, whatever memory the machine has.
        {"tiles past what the blocks can inflate to", "width=\"32760\" height=\"32760\"", Colour(1),
         {Record("layer0img", ClaimedTilesStream(32760, 32760, 40000))}, kPmpNoMemory},
        {"zlib record claiming 1 GiB from 1 KiB", size, Colour(1),
         {Record("layer0img", kilobyte, kPackerZlib, int64_t{1} << 30)}, kPmpBadBlocks},
        {"record of an unknown method", size, Colour(1), {Record("layer0img", kilobyte, 7)}, kPmpBadBlocks},
        {"newer major version", size + " version=\"2.0\"", Folder(1), {}, kPmpNewerVersion},
        {"nested 100 deep", size, deep + Folder(1), {}, kPmpBadXml},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        CPMIOpenInfo info;
        const bool ok = OpenCrafted(c.attributes, c.body, c.records, &info);
        // Success is expected only where the row's status is kPmpOk, so the same two checks serve
        // sound and damaged rows.
        EXPECT_EQ(ok, c.status == kPmpOk) << info.message;
        EXPECT_EQ(info.status, c.status) << info.message;
        if (!ok) {
            // A refusal must also carry a text for the user, not just a status.
            EXPECT_FALSE(info.message.empty());
        }
    }
}

// Saves one good packed file per test and lets each case damage a copy of it, so that the faults
// sit in a file the real save code wrote.
class PmpDamageTest : public PmpTest {
protected:
    void SetUp() override {
        PmpTest::SetUp();
        auto doc = NewDoc();
        doc->Initialize(64, 48);
        CDidudLayer* l = Add(*doc, kLayer32);
        FillRect(l->image32, Bpp32(0xFF00FF00), 1, 1, 40, 20);
        Add(*doc, kLayer8);
        CPMISaveInfo options;
        ASSERT_TRUE(SavePMPProject(doc.get(), Path("good.pmp"), options));
        good_ = ReadBytes(dir_ / "good.pmp");
        // One case changes the byte 200 from the end, which needs a file at least this long.
        ASSERT_GE(good_.size(), 200u);
        xmlLength_ = 0;
        // Reads the description's length from header bytes 24 to 31, highest byte first, to find
        // where the blocks begin.
        for (int i = 7; i >= 0; --i) xmlLength_ = (xmlLength_ << 8) | good_[24 + static_cast<size_t>(i)];
    }
    // Rewrites the header's CRC after a field was changed.
    static void Reseal(Bytes& b) { PutLE(b, 60, PmpCrc32(0, b.data(), 60), 4); }
    // Expects the open to fail with a message and returns only the status, so it can't be used for
    // a file that should open.
    int Open(const Bytes& bytes) {
        WriteBytes(dir_ / "bad.pmp", bytes);
        auto doc = NewDoc();
        CPMIOpenInfo info;
        EXPECT_FALSE(OpenPMPProject(doc.get(), Path("bad.pmp"), nullptr, &info, nullptr));
        EXPECT_FALSE(info.message.empty());
        return info.status;
    }
    Bytes good_;
    uint64_t xmlLength_ = 0;
};

TEST_F(PmpDamageTest, DamagedPackedFilesAreRefused) {
    // The first block record follows the 64-byte header and the description directly.
    const size_t blocks = 64 + xmlLength_;
    struct TCase {
        const char* what;
        // Some of the damage functions capture the start of the blocks, so a plain function
        // pointer would not hold them.
        std::function<void(Bytes&)> damage;
        int status;
    };
    // Only changes within the first 60 bytes need Reseal, since the header checksum covers nothing
    // beyond them. A record's name field runs from 68 to 68 + 64 = 132, so a record size of 131 is
    // too small even for its own header, and 64 letters fill the name without leaving a
    // terminator.
    const TCase cases[] = {
        {"truncated by one byte", [](Bytes& b) { b.pop_back(); }, kPmpNotNative},
        {"one byte appended", [](Bytes& b) { b.push_back(0); }, kPmpNotNative},
        {"header checksum flipped", [](Bytes& b) { b[60] ^= 1; }, kPmpNotNative},
        {"magic damaged in transfer", [](Bytes& b) { b[4] = 0x0A; }, kPmpNotNative},
        {"format major 2", [](Bytes& b) { PutLE(b, 12, 2, 2), Reseal(b); }, kPmpNewerVersion},
        {"xmlLength past the end", [](Bytes& b) { PutLE(b, 24, b.size(), 8), Reseal(b); }, kPmpNotNative},
        {"description byte changed", [](Bytes& b) { b[70] ^= 0x20; }, kPmpBadXml},
        {"record size 131", [&](Bytes& b) { PutLE(b, blocks + 4, 131, 4); }, kPmpBadBlocks},
        {"record name unterminated", [&](Bytes& b) { std::memset(b.data() + blocks + 68, 'a', 64); }, kPmpBadBlocks},
        {"record mark damaged", [&](Bytes& b) { b[blocks] = 'X'; }, kPmpBadBlocks},
        {"pixel payload damaged", [&](Bytes& b) { b[b.size() - 200] ^= 0xFF; }, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that damage does not add up.
        Bytes b = good_;
        c.damage(b);
        const int status = Open(b);
        // A status of -1 marks damage that may be noticed either by the block reader or by the
        // pixel decoder, so both refusals are accepted.
        if (c.status >= 0) EXPECT_EQ(status, c.status);
        else EXPECT_TRUE(status == kPmpBadBlocks || status == kPmpBadContent) << status;
    }
}

// The same document saved twice gives two files that look alike, yet the description of one save
// must not open with the blocks of the other.
TEST_F(PmpDamageTest, BlockFileOfAnotherSaveIsRefused) {
    auto doc = NewDoc();
    doc->Initialize(64, 48);
    Add(*doc, kLayer32);
    CPMISaveInfo options;
    ASSERT_TRUE(SavePMIProject(doc.get(), Path("a"), options));
    const Bytes firstDescription = ReadBytes(dir_ / "a.pmi");
    ASSERT_TRUE(SavePMIProject(doc.get(), Path("a"), options));
    // A crash between the renames would leave the old description beside the new blocks.
    WriteBytes(dir_ / "a.pmi", firstDescription);
    CPMIOpenInfo info;
    auto back = NewDoc();
    // The block file's real size is passed, so the refusal does not come from a wrong length given
    // by the caller.
    EXPECT_FALSE(OpenPMIProject(back.get(), Path("a.pmi"), Path("a.pmibin"), 0,
                                static_cast<int64_t>(std::filesystem::file_size(dir_ / "a.pmibin")), nullptr, &info,
                                nullptr));
    EXPECT_EQ(info.status, kPmpBadBlocks);
}

TEST_F(PmpDamageTest, MissingFileAndForeignFileAreRefused) {
    auto doc = NewDoc();
    CPMIOpenInfo info;
    EXPECT_FALSE(OpenPMPProject(doc.get(), Path("none.pmp"), nullptr, &info, nullptr));
    EXPECT_EQ(info.status, kPmpUnreadable);
    // 100 bytes are more than the 64 of a header, so the file is refused for what it contains and
    // not for being too short.
    WriteBytes(dir_ / "text.pmp", Bytes(100, 'x'));
    EXPECT_FALSE(OpenPMPProject(doc.get(), Path("text.pmp"), nullptr, &info, nullptr));
    EXPECT_EQ(info.status, kPmpNotNative);
}

}  // namespace
}  // namespace vuvo::pmptest
