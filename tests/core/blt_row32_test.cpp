// 32-bit rows onto 32-bit rows: every operation code pinned against the blending rules on a table of pixel
// pairs, and the edge cases the compositor relies on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/blit/blt_row.h"
#include "tests/core/blt_row_reference.h"

namespace vuvo {
namespace {

using namespace ref;

// Pins Blt between 32-bit rows to the blending rules, one pixel at a time. A Request carries the
// opacity, key and colour that go into the record, and Expected gives the wanted pixel from the
// code, the request, and the source and destination pixels. The main test crosses the 64 pixels of
// PixelTable with themselves, giving 4096 pairs in one row for each code and request. Two smaller
// tests fix literal results for a few edge cases and check that null rows and empty runs write
// nothing.
struct Request {
    int o;
    uint32_t key;
    uint32_t color;
};

// The destination after one pixel of Blt with a 32-bit source, per code.
uint32_t Expected(int code, const Request& q, uint32_t s, uint32_t d) {
    const int o = q.o, sA = Alpha(s), dA = Alpha(d);
    // At full opacity the source goes over whole. Below that only its alpha is scaled, so opacity
    // 100 on alpha 200 gives 78.
    auto ontoTransparent = [&] { return o < 255 ? WithAlpha(s, D(o * sA)) : s; };
    // Lowers the alpha without going below 0 and leaves the colour bytes as they are, even when
    // the alpha reaches 0.
    auto lowerAlpha = [&](int e) { return WithAlpha(d, e == 255 ? 0 : std::max(0, dA - e)); };
    switch (code) {
        case 0: return s;
        case 1: return d & s;
        case 2: return d | s;
        case 6: return sA == 0 ? d : Set(d, s, o);
        // Skips only a source that is 0 in all four bytes, not any transparent one: 0x00FFFFFF is
        // still added.
        case 7: return s == 0 ? d : Plain(Mode::kAdd, d, s, o);
        case 11:
            if (sA == 0) return d;
            if (sA == 255 && o == 255)
                return PerChannel(d, s, dA, [](int sc, int dc) { return dc + (255 - sc) * (255 - 2 * dc) / 255; });
            // The weight is in 256ths with 1 added: sA = 255 and o = 128 give 129, so black onto a
            // channel of 0 yields 255 * 129 / 256 = 128. At o = 0 the weight of 1 truncates to
            // nothing and the pixel stays.
            return PerChannel(d, s, dA, [v = (sA + 1) * o / 256 + 1](int sc, int dc) {
                return dc + (255 - sc) * v / 256 * (255 - 2 * dc) / 255;
            });
        case 29:
            if (sA == 0) return d;
            return lowerAlpha(o == 255 ? sA : D(o * sA));
        case 30: {
            if (sA == 255) return d;
            // Erases by the transparency of the source, so a transparent source at full opacity
            // clears the alpha and an opaque one does nothing.
            int e = 255 - sA;
            if (o < 255) e = D(o * e);
            return lowerAlpha(e);
        }
        // The key is compared with all 32 bits, alpha included. A transparent source that misses
        // the key is not skipped.
        case 32: return s == q.key ? d : Set(d, s, o);
        // The source serves only as coverage: its alpha is the weight for the record colour, and
        // the opacity is not used.
        case 36: return sA == 0 ? d : NormalDA(d, q.color, sA);
        case 37:
            if (sA == 0) return d;
            // This must come before the blends below, which are meant for a destination that has
            // some alpha.
            if (dA == 0) return ontoTransparent();
            if (sA == 255 && o == 255) return s;
            if (dA == 255) {
                const int t = D(o * sA);
                return PerChannel(d, s, 255, [t](int sc, int dc) { return D(t * sc + (255 - t) * dc); });
            }
            return NormalDA(d, s, o);
        case 42: return sA == 0 ? d : InverseDA(d, s, o);
        default: break;
    }
    if (IsPlainModeCode(code)) return sA == 0 ? d : Plain(PlainModeOf(code), d, s, o);
    if (IsDAModeCode(code)) {
        if (sA == 0) return d;
        return dA == 0 ? ontoTransparent() : ModeDA(DAModeOf(code), d, s, o);
    }
    return d;
}

// 64 pixels: eight colours (black, white, the greys either side of the middle, saturated and mixed ones) at
// eight alphas (none, full and the rounding edges).
std::vector<uint32_t> PixelTable() {
    const uint32_t colours[] = {0x000000, 0xFFFFFF, 0x808080, 0x7F7F7F, 0xFF8000, 0x12C4F0, 0x01FE80, 0x3C5A96};
    const int alphas[] = {0, 1, 64, 127, 128, 200, 254, 255};
    std::vector<uint32_t> t;
    // Alpha runs fastest, so entry 8 * i + k is colour i at alpha k.
    for (uint32_t c : colours)
        for (int a : alphas) t.push_back(WithAlpha(c, a));
    return t;
}

std::string Hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08X", v);
    return b;
}

TEST(BltRow32, EveryCodeMatchesTheRulesOnAllPixelPairs) {
    const std::vector<uint32_t> table = PixelTable();
    const int n = static_cast<int>(table.size());
    // Every source pixel against every destination pixel in one row; the runs start at odd offsets.
    const int kSrcX = 3, kDstX = 5;
    std::vector<TBpp32> src(kSrcX + n * n), before(kDstX + n * n + 2);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Run pixel i * n + j pairs source i with destination j, so pixel 130 pairs entry 2
            // with entry 2.
            src[kSrcX + i * n + j].c = table[i];
            before[kDstX + i * n + j].c = table[j];
        }
    // These guards stand five pixels before the run and two past its last pixel.
    before.front().c = 0x11223344;
    before.back().c = 0x55667788;
    // The keys 0xFF808080 and 0xC812C4F0 are pixels of the table, so the colour key code meets
    // both matching and other sources.
    const Request requests[] = {
        {0, 0, 0}, {1, 0, 0}, {128, 0xFF808080, 0x80FF8000}, {254, 0, 0xFF12C4F0}, {255, 0xC812C4F0, 0xC812C4F0}};
    std::vector<int> codes;
    for (int code = 0; code < kBltTypeCount; ++code) codes.push_back(code);
    // Codes that match no rule must leave the row unchanged.
    codes.insert(codes.end(), {-1, 54, 1000});
    for (int code : codes) {
        for (const Request& q : requests) {
            CBltInfo<TBpp32> info;
            info.operation = code;
            info.opacity = static_cast<uint8_t>(q.o);
            info.colorKey.c = q.key;
            info.color.c = q.color;
            std::vector<TBpp32> dst = before;
            Blt(&info, src.data(), kSrcX, dst.data(), kDstX, n * n);
            int failures = 0;
            for (int i = 0; i < n && failures < 3; ++i)
                for (int j = 0; j < n && failures < 3; ++j) {
                    const uint32_t want = Expected(code, q, table[i], table[j]);
                    const uint32_t got = dst[kDstX + i * n + j].c;
                    if (got != want) {
                        ++failures;
                        ADD_FAILURE() << "code " << code << " opacity " << q.o << " src " << Hex(table[i]) << " dst "
                                      << Hex(table[j]) << ": got " << Hex(got) << ", want " << Hex(want);
                    }
                }
            EXPECT_EQ(dst.front().c, before.front().c) << "code " << code << " wrote before the run";
            EXPECT_EQ(dst.back().c, before.back().c) << "code " << code << " wrote past the run";
        }
    }
}

TEST(BltRow32, CompositorEdgeCases) {
    CBltInfo<TBpp32> info;
    TBpp32 s{0x80112233}, d{0x40AABBCC};
    Blt(&info, &s, 0, &d, 0, 1);
    EXPECT_EQ(d.c, 0x80112233u) << "copy takes the alpha too";

    info.operation = kBltNormal;
    s.c = 0xFF112233;
    d.c = 0x00AABBCC;
    Blt(&info, &s, 0, &d, 0, 1);
    EXPECT_EQ(d.c, 0x00112233u) << "normal keeps even a transparent destination alpha";

    info.operation = kBltNormalDA;
    info.opacity = 100;
    s.c = 0xC8112233;
    d.c = 0x00AABBCC;
    Blt(&info, &s, 0, &d, 0, 1);
    EXPECT_EQ(d.c, 0x4E112233u) << "DA onto transparent: the source with alpha D(100 * 200) = 78";

    info.operation = kBltErase;
    // The record is reused, so the opacity of 100 from the step before must be reset. With it,
    // erase would take off only 100 and leave alpha 155.
    info.opacity = 255;
    s.c = 0xFF000000;
    d.c = 0xFF123456;
    Blt(&info, &s, 0, &d, 0, 1);
    EXPECT_EQ(d.c, 0x00123456u) << "erase clears only the alpha";
}

TEST(BltRow32, NullRowsAndEmptyRunsDoNothing) {
    CBltInfo<TBpp32> info;
    TBpp32 s{0xFF112233}, d{0x01020304};
    Blt(&info, &s, 0, &d, 0, 0);
    // A negative count must be treated like 0. Had even one pixel been copied by these calls, d
    // would hold the source value.
    Blt(&info, &s, 0, &d, 0, -5);
    Blt(&info, static_cast<const TBpp32*>(nullptr), 0, &d, 0, 1);
    Blt(static_cast<const CBltInfo<TBpp32>*>(nullptr), &s, 0, &d, 0, 1);
    EXPECT_EQ(d.c, 0x01020304u);
    Blt(&info, &s, 0, static_cast<TBpp32*>(nullptr), 0, 1);  // must not crash
}

}  // namespace
}  // namespace vuvo
