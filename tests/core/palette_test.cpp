// CPalette: adding with and without the duplicate test, the 256-colour limit and lookups.
#include "core/image/palette.h"

#include <gtest/gtest.h>

namespace vuvo {
namespace {

// Index searches from the front, so a colour stored twice answers with its lower position.
TEST(Palette, AddKeepsColoursDistinct) {
    CPalette p;
    EXPECT_EQ(p.count, 0u);
    EXPECT_TRUE(p.Add(TBpp32{0xFF112233}));
    EXPECT_TRUE(p.Add(TBpp32{0x00112233}));  // differs in alpha only: another colour
    EXPECT_FALSE(p.Add(TBpp32{0xFF112233}));
    EXPECT_EQ(p.count, 2u);
    EXPECT_EQ(p.Index(TBpp32{0x00112233}), 1);
    EXPECT_EQ(p.Index(TBpp32{0xFF000000}), -1);

    p.AddForce(TBpp32{0xFF112233});
    EXPECT_EQ(p.count, 3u);
    EXPECT_EQ(p.Index(TBpp32{0xFF112233}), 0) << "the first index holding the colour";

    p.Clear();
    EXPECT_EQ(p.count, 0u);
    EXPECT_EQ(p.Index(TBpp32{0xFF112233}), -1) << "cleared entries are not found";
    EXPECT_TRUE(p.Add(TBpp32{0xFF112233}));
}

TEST(Palette, FullPaletteAnswersTrueButAddsNothing) {
    CPalette p;
    for (uint32_t i = 0; i < 256; ++i) ASSERT_TRUE(p.Add(TBpp32{0xFF000000u | i}));
    EXPECT_EQ(p.count, 256u);
    // True here means "not a duplicate", not "stored": the count stays at 256 and Index cannot
    // find the colour.
    EXPECT_TRUE(p.Add(TBpp32{0xFF123456}));
    EXPECT_EQ(p.count, 256u);
    EXPECT_EQ(p.Index(TBpp32{0xFF123456}), -1);
    // This colour is entry 128. It still answers false, so a duplicate is reported even when the
    // palette has no room.
    EXPECT_FALSE(p.Add(TBpp32{0xFF000080}));
    // Skipping the duplicate test does not lift the limit, and entry 255 must survive the attempt.
    p.AddForce(TBpp32{0xFF123456});
    EXPECT_EQ(p.count, 256u);
    EXPECT_EQ(p.Index(TBpp32{0xFF0000FF}), 255);
}

}  // namespace
}  // namespace vuvo
