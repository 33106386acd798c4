// The voiced kana maps and the one-time set-up.
#include "textcodec/kana_maps.h"

#include <gtest/gtest.h>

namespace vuvo::textcodec {
namespace {

TEST(KanaMaps, InitFillsTheMapsOnceAndALaterCallAddsNothing) {
    init_textcodec();
    init_textcodec();
    ASSERT_EQ(voiced_mark_map().size(), 21u);
    ASSERT_EQ(semi_voiced_mark_map().size(), 5u);
    EXPECT_EQ(voiced_mark_map().at(0x33), 0x2574u);  // ｳ -> ヴ
    EXPECT_EQ(voiced_mark_map().at(0x36), 0x252Cu);  // ｶ -> ガ
    EXPECT_EQ(voiced_mark_map().at(0x4E), 0x255Cu);  // ﾎ -> ボ
    EXPECT_EQ(semi_voiced_mark_map().at(0x4A), 0x2551u);  // ﾊ -> パ
    EXPECT_EQ(semi_voiced_mark_map().at(0x4E), 0x255Du);  // ﾎ -> ポ
    // Every voiced kana follows its plain form by one cell, except ｳ -> ヴ.
    for (const auto& [kana, voiced] : voiced_mark_map()) {
        if (kana != 0x33) {
            EXPECT_EQ(voiced, static_cast<uint32_t>(halfwidth_katakana_table[kana - 0x21] + 1));
        }
    }
    for (const auto& [kana, semi] : semi_voiced_mark_map())
        EXPECT_EQ(semi, static_cast<uint32_t>(halfwidth_katakana_table[kana - 0x21] + 2));
}

}  // namespace
}  // namespace vuvo::textcodec
