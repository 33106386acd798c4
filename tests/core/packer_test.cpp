/*
 * Checks packed files made of named records, a 132-byte header followed by a raw or zlib payload,
 * and the one-shot zlib calls. Records come either from the encoder, through Pack, or from Record,
 * which assembles them by hand where a test needs damage or a layout the encoder refuses. Lookup
 * then reads the bytes through two readers, one over memory and one over a file on disk, and
 * demands the same answer from both. The damage tests rest on the walk from record to record: the
 * size in one header tells where the next record starts.
 */
#include "core/files/packer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "core/files/zlib_oneshot.h"
#include "platform/random.h"
#include "temp_folder.h"

namespace vuvo {
namespace {

using Owned = std::unique_ptr<void, decltype(&std::free)>;

// Reads a little-endian number whatever the byte order of the machine: the loop starts at the
// highest byte, so 87 00 00 00 in hex gives 135.
uint32_t U32At(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

std::string Bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

// The seed fixes the bytes, so a failure repeats. Random bytes hardly compress, which makes them
// the hard case for zlib.
std::string RandomBytes(size_t n, uint32_t seed) {
    CRandom r(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(r.Next() & 0xFF);
    return s;
}

// A record assembled by hand, for layouts the writer never produces.
std::string Record(const std::string& name, uint32_t method, const std::string& payload, uint32_t rawSize) {
    // Zeroing the header also supplies the name's terminator, so name must be shorter than the
    // 64-byte field it is copied into.
    TPackerHeader h{};
    std::memcpy(h.magic, "PAC ", 4);
    h.method = method;
    h.storedSize = static_cast<uint32_t>(payload.size());
    h.recordSize = h.storedSize + kPackerHeaderSize;
    // Taken as given and not compared with the payload, so that a test can make the two disagree.
    h.rawSize = rawSize;
    std::memcpy(h.name, name.data(), name.size());
    std::string out(kPackerHeaderSize, '\0');
    WritePackerHeader(h, reinterpret_cast<uint8_t*>(out.data()));
    return out + payload;
}

// Both helpers use fixed file names, so a second Pack replaces blocks.bin and a second Lookup
// replaces lookup.bin. Keep the returned bytes, not the path, when an earlier file is still
// needed.
class PackerTest : public TempFolderTest {
protected:
    // Writes the records given by add into "blocks.bin" and returns the file's bytes.
    template <typename F>
    std::string Pack(F add) {
        CPackerEncode w;
        EXPECT_TRUE(w.Open(Wide("blocks.bin")));
        add(w);
        // The file is read back only after Save, which is what reports whether the records were
        // written.
        EXPECT_TRUE(w.Save());
        return ReadBytes("blocks.bin");
    }

    // Looks name up in memory and on disk and checks that both agree; returns the data, or nullopt.
    std::optional<std::string> Lookup(const std::string& bytes, const std::string& name, int offset = 0) {
        CPackerDecode r;
        EXPECT_TRUE(r.OpenMem(bytes.data(), static_cast<int>(bytes.size())));
        r.SetOffset(offset);
        TPackerHeader h{};
        // Starts as a non-null value so that the check after a miss proves that Get itself sets
        // the pointer to null.
        void* data = reinterpret_cast<void*>(1);
        bool found = r.Get(name, &h, &data);
        // The readers hand over blocks that the caller must release with free; the owner does so
        // on the early return as well.
        Owned mem(data, &std::free);
        if (!found) {
            EXPECT_EQ(data, nullptr) << name;
        }

        WriteBytes("lookup.bin", bytes);
        void* direct = nullptr;
        TPackerHeader hd{};
        bool foundDirect = CPackerDecode::GetDirect(Wide("lookup.bin"), offset, name, &hd, &direct);
        Owned disk(direct, &std::free);
        EXPECT_EQ(found, foundDirect) << name;
        if (!foundDirect) {
            EXPECT_EQ(direct, nullptr) << name;
        }
        if (!found || !foundDirect) return std::nullopt;
        // Compares the headers whole, so the two readers must also agree on method, sizes and the
        // bytes after the name's terminator.
        EXPECT_EQ(std::memcmp(&h, &hd, sizeof h), 0);
        std::string a = data ? Bytes(data, h.rawSize) : std::string();
        std::string b = direct ? Bytes(direct, hd.rawSize) : std::string();
        EXPECT_EQ(a, b);
        // An empty record is found but has no block. Callers must go by the returned bool, not by
        // the pointer.
        if (h.rawSize == 0) {
            EXPECT_EQ(data, nullptr);
        }
        return a;
    }
};

TEST_F(PackerTest, RawRecordByteLayout) {
    std::string file = Pack([](CPackerEncode& w) { EXPECT_TRUE(w.AddData("abc", 3, "Layer1", kPackerRaw)); });
    // 132 bytes of header and 3 of payload.
    ASSERT_EQ(file.size(), 135u);
    EXPECT_EQ(file.substr(0, 4), "PAC ");
    EXPECT_EQ(U32At(file, 4), 135u);  // recordSize
    EXPECT_EQ(U32At(file, 8), 0u);    // method
    EXPECT_EQ(U32At(file, 12), 3u);   // storedSize
    EXPECT_EQ(U32At(file, 16), 3u);   // rawSize
    // The bytes from 20 to 67 lie between the sizes and the name and are written as zeros.
    EXPECT_EQ(file.substr(20, 48), std::string(48, '\0'));
    EXPECT_EQ(file.substr(68, 64), "Layer1" + std::string(58, '\0'));
    EXPECT_EQ(file.substr(132), "abc");
}

TEST_F(PackerTest, CompressedRecordByteLayout) {
    std::string data(5000, 'x');
    std::string file = Pack([&](CPackerEncode& w) { EXPECT_TRUE(w.AddData(data.data(), 5000, "z", kPackerZlib)); });
    // The packed length is zlib's affair, so the test takes it from the header and only bounds it
    // instead of fixing a number.
    uint32_t stored = U32At(file, 12);
    ASSERT_EQ(file.size(), 132u + stored);
    EXPECT_EQ(U32At(file, 4), 132u + stored);
    EXPECT_EQ(U32At(file, 8), 1u);
    EXPECT_EQ(U32At(file, 16), 5000u);
    EXPECT_LT(stored, 100u);
    uLongf n = 5000;
    std::string out(5000, '\0');
    // Plain zlib unpacks the payload, which shows that it is an ordinary zlib stream with nothing
    // added around it.
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &n,
                         reinterpret_cast<const Bytef*>(file.data() + 132), stored), Z_OK);
    EXPECT_EQ(out, data);
}

TEST_F(PackerTest, NameLimits) {
    // The name field has 64 bytes including the terminator, so 63 characters just fit.
    std::string name63(63, 'n'), name64(64, 'n');
    std::string file = Pack([&](CPackerEncode& w) {
        EXPECT_TRUE(w.AddData("1", 1, name63, kPackerRaw));
        EXPECT_FALSE(w.AddData("2", 1, name64, kPackerRaw));
        // A zero byte inside the name would end it early on reading, and the record would answer
        // to "a".
        EXPECT_FALSE(w.AddData("3", 1, std::string("a\0b", 3), kPackerRaw));
        EXPECT_FALSE(w.AddData("4", 1, "m", 2));
    });
    EXPECT_EQ(file.size(), 133u) << "refused records write nothing";
    EXPECT_EQ(file.substr(68, 64), name63 + '\0');
    EXPECT_EQ(Lookup(file, name63), "1");
    EXPECT_EQ(Lookup(file, name64), std::nullopt);

    WriteBytes("input.bin", "data");
    std::string viaFile = Pack([&](CPackerEncode& w) {
        // The limit is one character tighter for files than for data: AddData takes this
        // 63-character name, AddFile refuses it and takes 62.
        EXPECT_FALSE(w.AddFile(Wide("input.bin"), name63, kPackerRaw));
        EXPECT_TRUE(w.AddFile(Wide("input.bin"), std::string(62, 'f'), kPackerZlib));
    });
    EXPECT_EQ(Lookup(viaFile, std::string(62, 'f')), "data");
}

TEST_F(PackerTest, EmptyBlocks) {
    std::string file = Pack([](CPackerEncode& w) {
        EXPECT_TRUE(w.AddData(nullptr, 0, "raw", kPackerRaw));
        EXPECT_TRUE(w.AddData(nullptr, 0, "zip", kPackerZlib));
    });
    EXPECT_EQ(U32At(file, 4), 132u);
    // The first record is a bare header, so the second starts at 132 and its stored size stands at
    // 132 + 12 = 144.
    EXPECT_GT(U32At(file, 132 + 12), 0u) << "an empty zlib stream still has a few bytes";
    EXPECT_EQ(U32At(file, 132 + 16), 0u);
    EXPECT_EQ(Lookup(file, "raw"), "");
    EXPECT_EQ(Lookup(file, "zip"), "");
}

TEST_F(PackerTest, RoundTripsAndNameMatching) {
    std::string noise = RandomBytes(70000, 3);
    std::string text(100000, 'a');
    for (size_t i = 0; i < text.size(); i += 7) text[i] = static_cast<char>('a' + i % 26);
    std::string file = Pack([&](CPackerEncode& w) {
        // Noise does not shrink, so the packed form can come out slightly longer than the data and
        // the encoder must have room for that.
        EXPECT_TRUE(w.AddData(noise.data(), 70000, "noise", kPackerZlib));
        EXPECT_TRUE(w.AddData(text.data(), 100000, "text", kPackerRaw));
        EXPECT_TRUE(w.AddData("first", 5, "dup", kPackerZlib));
        EXPECT_TRUE(w.AddData("second", 6, "dup", kPackerRaw));
        EXPECT_TRUE(w.AddData("lower", 5, "case", kPackerRaw));
        EXPECT_TRUE(w.AddData("upper", 5, "Case", kPackerRaw));
    });
    EXPECT_EQ(Lookup(file, "noise"), noise);
    EXPECT_EQ(Lookup(file, "text"), text);
    // Names may repeat in a file; the first record answers and the second cannot be reached by
    // name.
    EXPECT_EQ(Lookup(file, "dup"), "first");
    EXPECT_EQ(Lookup(file, "Case"), "upper");
    // The whole name must match: neither a shorter nor a longer one finds "case".
    EXPECT_EQ(Lookup(file, "cas"), std::nullopt);
    EXPECT_EQ(Lookup(file, "cases"), std::nullopt);
    EXPECT_EQ(Lookup(file, "missing"), std::nullopt);
}

TEST_F(PackerTest, OffsetSkipsWhatPrecedesTheRecords) {
    std::string records = Record("a", kPackerRaw, "xyz", 3);
    std::string file = "<xml>prefix</xml>" + records;
    // The prefix is 17 characters long, so the first header starts exactly there; one byte less
    // and the magic no longer matches.
    EXPECT_EQ(Lookup(file, "a", 17), "xyz");
    EXPECT_EQ(Lookup(file, "a"), std::nullopt) << "no PAC magic at the start";
    EXPECT_EQ(Lookup(file, "a", 16), std::nullopt);
    EXPECT_EQ(Lookup(file, "a", static_cast<int>(file.size())), std::nullopt);
    EXPECT_EQ(Lookup(file, "a", static_cast<int>(file.size()) + 5), std::nullopt);
}

// A small file may inflate to far more than the caller can hold; the budget refuses what does not fit
// before inflating it, in memory and on disk alike.
TEST_F(PackerTest, RawBudgetCapsWhatIsInflated) {
    const std::string zeros(1u << 20, '\0');
    std::string file = Pack([&](CPackerEncode& w) {
        EXPECT_TRUE(w.AddData(zeros.data(), static_cast<int>(zeros.size()), "big", kPackerZlib));
        EXPECT_TRUE(w.AddData("tiny", 4, "small", kPackerRaw));
    });
    ASSERT_LT(file.size(), 8000u) << "a million zeros pack small";

    CPackerDecode r;
    ASSERT_TRUE(r.OpenMem(file.data(), static_cast<int>(file.size())));
    // Enough for the big record once, with 6 bytes over. The small one then takes 4 of these and
    // leaves 2, so a second read of it is refused.
    r.SetRawBudget(zeros.size() + 6);
    TPackerHeader h{};
    void* data = nullptr;
    ASSERT_TRUE(r.Get("big", &h, &data));
    std::free(data);
    // A refused lookup must not be charged: the 6 bytes left here are still there for the small
    // record after the failed second read.
    EXPECT_EQ(r.RawBudgetLeft(), 6u);
    EXPECT_FALSE(r.Get("big", &h, &data)) << "the same record again passes the total";
    EXPECT_EQ(data, nullptr);
    EXPECT_TRUE(r.Get("small", &h, &data));
    std::free(data);
    EXPECT_EQ(r.RawBudgetLeft(), 2u);
    EXPECT_FALSE(r.Get("small", &h, &data));

    // The budget is passed by pointer and lowered by the raw size on success only. One byte too
    // few fails and leaves it alone, an exact fit leaves 0, and the largest number must not wrap.
    struct {
        uint64_t budget;
        bool found;
        uint64_t left;
    } direct[] = {{zeros.size() - 1, false, zeros.size() - 1},
                  {zeros.size(), true, 0},
                  {UINT64_MAX, true, UINT64_MAX - zeros.size()}};
    for (const auto& c : direct) {
        uint64_t budget = c.budget;
        void* out = nullptr;
        // Reads the blocks.bin that Pack left in the folder above.
        EXPECT_EQ(CPackerDecode::GetDirect(Wide("blocks.bin"), 0, "big", &h, &out, &budget), c.found) << c.budget;
        EXPECT_EQ(out != nullptr, c.found);
        EXPECT_EQ(budget, c.left);
        std::free(out);
    }
}

TEST_F(PackerTest, UnknownMethodIsPassedOver) {
    // Method 2 is unknown but the sizes are sound, so the walk can step over 132 + 4 = 136 bytes
    // and go on to the next record of that name.
    std::string file = Record("a", 2, "zzzz", 4) + Record("a", kPackerRaw, "good", 4);
    EXPECT_EQ(Lookup(file, "a"), "good");
}

TEST_F(PackerTest, SaveReportsFailure) {
    CPackerEncode never;
    EXPECT_FALSE(never.Save());
    CPackerEncode bad;
    EXPECT_FALSE(bad.Open(Wide("no/such/folder/x.bin")));
    // A true answer from AddData therefore does not mean that anything reached the disk; callers
    // must check Save.
    EXPECT_TRUE(bad.AddData("a", 1, "a", kPackerRaw));  // refusals only; the failed write shows in Save
    EXPECT_FALSE(bad.Save());
    if (::access("/dev/full", W_OK) == 0) {
        // /dev/full is no regular file, so it is refused at Open as well.
        CPackerEncode full;
        EXPECT_FALSE(full.Open(u"/dev/full"));
        EXPECT_FALSE(full.Save());
    }
}

TEST_F(PackerTest, AddFileNeedsAReadableFile) {
    WriteBytes("empty.bin", "");
    WriteBytes("locked.bin", "secret");
    ::chmod(Native("locked.bin").c_str(), 0);
    bool canReadLocked = ::access(Native("locked.bin").c_str(), R_OK) == 0;  // root reads anything
    // Pack also expects Save to succeed, so refused files must leave the encoder usable for the
    // records that follow.
    std::string file = Pack([&](CPackerEncode& w) {
        EXPECT_FALSE(w.AddFile(Wide("missing.bin"), "m", kPackerRaw));
        EXPECT_FALSE(w.AddFile(Wide(""), "folder", kPackerRaw));
        if (!canReadLocked) {
            EXPECT_FALSE(w.AddFile(Wide("locked.bin"), "l", kPackerRaw));
        }
        // An empty file is a valid record, unlike one that is missing or cannot be read.
        EXPECT_TRUE(w.AddFile(Wide("empty.bin"), "e", kPackerZlib));
    });
    EXPECT_EQ(Lookup(file, "e"), "");
    EXPECT_EQ(Lookup(file, "m"), std::nullopt);
    EXPECT_EQ(Lookup(file, "folder"), std::nullopt);
}

// Each damaged input must be refused without reading past the data, looping or allocating what a header
// asks for.
TEST_F(PackerTest, DamagedInputsAreRefused) {
    std::string payload = "compressible compressible compressible compressible";
    // compressBound gives the worst case for the buffer; compress then lowers n to the real
    // length, to which the string is cut.
    uLongf n = compressBound(payload.size());
    std::string zipped(n, '\0');
    compress(reinterpret_cast<Bytef*>(zipped.data()), &n, reinterpret_cast<const Bytef*>(payload.data()),
             payload.size());
    zipped.resize(n);
    const std::string good = Record("a", kPackerZlib, zipped, static_cast<uint32_t>(payload.size()));
    // The undamaged record must be readable first, or the refusals below would prove nothing.
    ASSERT_EQ(Lookup(good, "a"), payload);

    // Overwrites one little-endian header field of the good record: 4 is the record size, 12 the
    // stored size and 16 the raw size.
    auto with = [&](size_t at, uint32_t value) {
        std::string b = good;
        for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
        return b;
    };
    std::string badName = good;
    std::memset(badName.data() + 68, 'n', 64);
    std::string corrupt = good;
    corrupt[132 + 5] ^= 0x55;
    corrupt[132 + 9] ^= 0x55;
    std::string badChecksum = good;
    // A zlib stream ends with a checksum of the unpacked data, so the damage shows only once
    // everything before it has been inflated.
    badChecksum.back() ^= 1;
    std::string rawMismatch = Record("a", kPackerRaw, "abcd", 3);

    // A damaged header ends the walk; a sound header over a damaged payload fails only its own lookup.
    struct Case {
        const char* what;
        std::string bytes;
        bool endsWalk;
    } cases[] = {
        {"empty", "", false},
        {"truncated header", good.substr(0, 100), true},
        {"header without payload", good.substr(0, 132), true},
        {"payload cut short", good.substr(0, good.size() - 3), true},
        {"bad magic", "PAX " + good.substr(4), true},
        {"record size 0", with(4, 0), true},
        {"record size 131", with(4, 131), true},
        {"record size past the end", with(4, static_cast<uint32_t>(good.size() + 1)), true},
        {"record size huge", with(4, 0xFFFFFFFFu), true},
        {"stored size disagrees", with(12, static_cast<uint32_t>(zipped.size() - 1)), true},
        {"name without terminator", badName, true},
        {"corrupt zlib", corrupt, false},
        {"bad zlib checksum", badChecksum, false},
        {"raw size too large", with(16, static_cast<uint32_t>(payload.size() + 1)), false},
        {"raw size too small", with(16, static_cast<uint32_t>(payload.size() - 1)), false},
        {"raw size zero for data", with(16, 0), false},
        {"raw size of gigabytes", with(16, 0xFFFFFFF0u), false},
        {"raw record with other raw size", rawMismatch, false},
        {"empty zlib payload", Record("a", kPackerZlib, "", 0), false},
        {"junk zlib payload for empty data", Record("a", kPackerZlib, "junk", 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Lookup(c.bytes, "a"), std::nullopt);
        // The extra record tells whether the walk went on. It also changes what the damage looks
        // like: a payload cut by 3 bytes now borrows the first 3 bytes of this record, and the
        // next header is sought in its middle and fails. Likewise a record size one too large no
        // longer passes the end of the file, but still disagrees with the stored size.
        std::string then = c.bytes + Record("b", kPackerRaw, "b", 1);
        EXPECT_EQ(Lookup(then, "a"), std::nullopt);
        EXPECT_EQ(Lookup(then, "b"), c.endsWalk ? std::nullopt : std::optional<std::string>("b"));
    }
}

TEST_F(PackerTest, DamagedRecordDoesNotHideBehindALaterOne) {
    // The header is consistent, but the raw size 5 does not match the 4 stored bytes. Unlike an
    // unknown method, this ends the lookup instead of passing on to the next record.
    std::string bad = Record("a", kPackerRaw, "abcd", 5);
    EXPECT_EQ(Lookup(bad + Record("a", kPackerRaw, "good", 4), "a"), std::nullopt) << "the first record of a name wins";
}

TEST(Zlib, OneShotRoundTripAndLimits) {
    std::string data(10000, 'q');
    std::string packed(compressBound(10000), '\0');
    int stored = -1;
    ASSERT_TRUE(ZlibEncode(data.data(), 10000, packed.data(), &stored, static_cast<int>(packed.size())));
    EXPECT_GT(stored, 0);
    int tiny = -1;
    // Five bytes cannot hold the stream; the call fails and sets the length to 0, so no partial
    // result is reported.
    EXPECT_FALSE(ZlibEncode(data.data(), 10000, packed.data(), &tiny, 5));
    EXPECT_EQ(tiny, 0);

    std::string out(10000, '\0');
    int produced = -1;
    ASSERT_TRUE(ZlibDecode(packed.data(), stored, out.data(), &produced, 10000));
    EXPECT_EQ(produced, 10000);
    EXPECT_EQ(out, data);
    // One byte short of the 10000 that the stream unpacks to.
    EXPECT_FALSE(ZlibDecode(packed.data(), stored, out.data(), &produced, 9999)) << "does not fit";
    EXPECT_EQ(produced, 0);
    // The missing byte belongs to the closing checksum, so the stream counts as incomplete
    // although its data is all there.
    EXPECT_FALSE(ZlibDecode(packed.data(), stored - 1, out.data(), &produced, 10000)) << "truncated";
    EXPECT_FALSE(ZlibDecode("garbage!", 8, out.data(), &produced, 10000));
    EXPECT_FALSE(ZlibDecode(packed.data(), -1, out.data(), &produced, 10000));
}

}  // namespace
}  // namespace vuvo
