// Half-width katakana table, the voiced kana maps and the library's one-time set-up.
#include "textcodec/kana_maps.h"

#include <mutex>

namespace vuvo::textcodec {

const int32_t halfwidth_katakana_table[63] = {
    0x2123, 0x2156, 0x2157, 0x2122, 0x2126, 0x2572, 0x2521, 0x2523,  // 。「」、・ヲァィ
    0x2525, 0x2527, 0x2529, 0x2563, 0x2565, 0x2567, 0x2543, 0x213C,  // ゥェォャュョッー
    0x2522, 0x2524, 0x2526, 0x2528, 0x252A, 0x252B, 0x252D, 0x252F,  // アイウエオカキク
    0x2531, 0x2533, 0x2535, 0x2537, 0x2539, 0x253B, 0x253D, 0x253F,  // ケコサシスセソタ
    0x2541, 0x2544, 0x2546, 0x2548, 0x254A, 0x254B, 0x254C, 0x254D,  // チツテトナニヌネ
    0x254E, 0x254F, 0x2552, 0x2555, 0x2558, 0x255B, 0x255E, 0x255F,  // ノハヒフヘホマミ
    0x2560, 0x2561, 0x2562, 0x2564, 0x2566, 0x2568, 0x2569, 0x256A,  // ムメモヤユヨラリ
    0x256B, 0x256C, 0x256D, 0x256F, 0x2573, 0x212B, 0x212C,          // ルレロワン゛゜
};

namespace {

// ｳ to ヴ, ｶ to ガ through ﾄ to ド, ﾊ to バ through ﾎ to ボ.
constexpr uint32_t kVoiced[21][2] = {
    {0x33, 0x2574}, {0x36, 0x252C}, {0x37, 0x252E}, {0x38, 0x2530}, {0x39, 0x2532}, {0x3A, 0x2534},
    {0x3B, 0x2536}, {0x3C, 0x2538}, {0x3D, 0x253A}, {0x3E, 0x253C}, {0x3F, 0x253E}, {0x40, 0x2540},
    {0x41, 0x2542}, {0x42, 0x2545}, {0x43, 0x2547}, {0x44, 0x2549}, {0x4A, 0x2550}, {0x4B, 0x2553},
    {0x4C, 0x2556}, {0x4D, 0x2559}, {0x4E, 0x255C},
};

std::map<uint32_t, uint32_t>& VoicedMap() {
    static std::map<uint32_t, uint32_t> map;
    return map;
}
std::map<uint32_t, uint32_t>& SemiVoicedMap() {
    static std::map<uint32_t, uint32_t> map;
    return map;
}

std::once_flag g_init_once;

}  // namespace

const std::map<uint32_t, uint32_t>& voiced_mark_map() { return VoicedMap(); }
const std::map<uint32_t, uint32_t>& semi_voiced_mark_map() { return SemiVoicedMap(); }

void init_textcodec() {
    // A once-flag rather than a plain one: two threads that make the first call together must not both
    // insert into the maps.
    std::call_once(g_init_once, [] {
        for (const auto& pair : kVoiced) VoicedMap().emplace(pair[0], pair[1]);
        // ﾊ to パ through ﾎ to ポ.
        for (uint32_t i = 0; i < 5; ++i) SemiVoicedMap().emplace(74 + i, 9553 + 3 * i);
    });
}

}  // namespace vuvo::textcodec
