/*
 * Checks MD5 and Base64 against fixed answers, then against rules that hold for arbitrary input.
 * The MD5 tests go mostly through MD5Hash, which returns the digest as text; one uses CMD5Hash
 * directly to compare a raw state word and to reuse the object. The Base64 tests cover both
 * directions, then expect Base64Test to pass.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <regex>

#include "core/text/base64.h"
#include "core/text/md5.h"
#include "platform/random.h"

namespace vuvo {
namespace {

TEST(MD5, Rfc1321Suite) {
    struct {
        const char* text;
        const char* digest;
    } suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (auto& c : suite) EXPECT_EQ(MD5Hash(c.text), c.digest) << c.text;
}

// One 0x80 byte and an eight-byte length follow the message, so 55 bytes exactly fill a block (55
// + 1 + 8 = 64) and 56 need a second one.
TEST(MD5, BlockBoundaries) {
    // Lengths around the 56-byte padding limit and the 64-byte block.
    struct {
        size_t n;
        const char* digest;
    } cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"}, {56, "3b0c8ac703f828b04c6c197006d17218"},
        {63, "b06521f39153d618550606be297466d5"}, {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"},
    };
    for (auto& c : cases) EXPECT_EQ(MD5Hash(std::string(c.n, 'a')), c.digest) << c.n;
}

TEST(MD5, StateWordsAndShape) {
    CMD5Hash h;
    h.Set("abc", 3);
    uint32_t a, b, c, d;
    h.GetMD5Value(&a, &b, &c, &d);
    // The digest of "abc" starts 90 01 50 98; read as a little-endian word that is 0x98500190.
    EXPECT_EQ(a, 0x98500190u) << "the first digest byte is the low byte of a";
    CRandom r(5);
    for (int i = 0; i < 20; ++i) {
        std::string s(static_cast<size_t>(r.Next() % 200), '\0');
        for (char& ch : s) ch = static_cast<char>(r.Next());
        EXPECT_TRUE(std::regex_match(MD5Hash(s), std::regex("[0-9a-f]{32}")));
    }
    // The object still holds "abc" here, so this also shows that Set starts over; null with -1
    // counts as the empty message.
    EXPECT_TRUE(h.Set(nullptr, -1));
    EXPECT_EQ(h.GetMD5String(), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Base64, KnownTexts) {
    EXPECT_EQ(EncodeBase64("M", 1), "TQ==");
    EXPECT_EQ(EncodeBase64("Ma", 2), "TWE=");
    EXPECT_EQ(EncodeBase64("Man", 3), "TWFu");
    EXPECT_EQ(EncodeBase64("", 0), "");
    // These 24 bits split into 62, 63, 62, 63, the last two letters of the alphabet.
    const uint8_t all[] = {0xFB, 0xFF, 0xBF};
    EXPECT_EQ(EncodeBase64(all, 3), "+/+/");

    std::vector<uint8_t> out;
    ASSERT_TRUE(DecodeBase64("TQ==", 4, out));
    EXPECT_EQ(out, std::vector<uint8_t>{0x4D});
    out.clear();
    ASSERT_TRUE(DecodeBase64("TWE=", 4, out));
    EXPECT_EQ(out, (std::vector<uint8_t>{'M', 'a'}));
    out.clear();
    ASSERT_TRUE(DecodeBase64("TWFu", 4, out));
    EXPECT_EQ(out, (std::vector<uint8_t>{'M', 'a', 'n'}));
    out = {9};
    EXPECT_FALSE(DecodeBase64("TWF", 3, out));
    EXPECT_EQ(out, std::vector<uint8_t>{9}) << "untouched";
    out.clear();
    ASSERT_TRUE(DecodeBase64("!!!!", 4, out)) << "characters are not validated";
    // Foreign characters count as zeros, so a true result does not prove that the text was Base64.
    EXPECT_EQ(out, std::vector<uint8_t>(3, 0));
}

TEST(Base64, SelfTest) {
    EXPECT_TRUE(Base64Test(0));
    srand(11);
    EXPECT_TRUE(Base64Test(200));
}

}  // namespace
}  // namespace vuvo
