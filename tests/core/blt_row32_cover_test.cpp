// 8-bit coverage and bit rows onto 32-bit rows, stretched and masked rows, and the 32-bit fills: each code
// pinned against the blending rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/blit/blt_row.h"
#include "core/image/palette.h"
#include "tests/core/blt_row_reference.h"

namespace vuvo {
namespace {

using namespace ref;

// Runs the row functions that write 32-bit rows from coverage, bits or a plain colour, and
// compares each result with a pixel worked out from the rules. DestTable supplies the starting
// pixels, and each test keeps them because the wanted value depends on what was there before the
// call. ExpectedCover and ExpectedBit hold the rules for unstretched rows; the stretched, masked
// and fill tests carry their own, since rounding and edge cases differ between these functions.
// The arithmetic shared by them comes from the ref helpers.
std::string Hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08X", v);
    return b;
}

// 64 destination pixels: eight colours at eight alphas.
std::vector<uint32_t> DestTable() {
    const uint32_t colours[] = {0x000000, 0xFFFFFF, 0x808080, 0x7F7F7F, 0xFF8000, 0x12C4F0, 0x01FE80, 0x3C5A96};
    const int alphas[] = {0, 1, 64, 127, 128, 200, 254, 255};
    std::vector<uint32_t> t;
    // Alpha runs fastest, so entry 8 * i + k is colour i at alpha k: entry 13 is white at alpha
    // 200.
    for (uint32_t c : colours)
        for (int a : alphas) t.push_back(WithAlpha(c, a));
    return t;
}

// The rules branch on opacity 255, so 254 checks that the general path is taken right next to that
// special case.
const int kOpacities[] = {0, 1, 128, 254, 255};
// The record colours: transparent black (read as opaque black from 8-bit rows), opaque, partial, and a
// transparent colour that is not 0.
const uint32_t kColours[] = {0x00000000, 0xFFFF8000, 0x8012C4F0, 0x00FFFFFF};

std::vector<int> AllCodes() {
    std::vector<int> codes;
    // Codes that match no rule are included on purpose: the expected functions return the
    // destination for them, which pins that they write nothing.
    for (int code = 0; code < kBltTypeCount; ++code) codes.push_back(code);
    codes.insert(codes.end(), {-1, 54});
    return codes;
}

// ---- 8-bit coverage -----------------------------------------------------------------------------------

uint32_t ExpectedCover(int code, int o, uint32_t colour, const CPalette* pal, int v, uint32_t d) {
    // Only the exact value 0 is replaced. 0x00FFFFFF keeps its alpha of 0, so cA is 255 for the
    // first and 0 for the second.
    const uint32_t c = colour == 0 ? 0xFF000000u : colour;
    const int dA = Alpha(d), cA = Alpha(c);
    // Coverage and opacity are joined in two ways that round differently, and each rule needs its
    // own: w through D, u by a shift. Adding 1 to the opacity makes u equal v exactly at opacity
    // 255; with v = 128 and o = 128, u = 129 * 128 >> 8 = 64.
    const int w = o == 255 ? v : D(v * o);
    const int u = ((o + 1) * v) >> 8;
    // The coverage becomes the alpha and the alpha of the record colour is dropped: 0x8012C4F0 at
    // v = 128, o = 128 gives 0x4012C4F0.
    auto ontoTransparent = [&] { return WithAlpha(c, o < 255 ? u : v); };
    // When no alpha is left the whole pixel becomes 0, colour included. This holds even for e = 0
    // on a pixel that was already transparent, so 0x00FFFFFF turns into 0. Bit rows differ: they
    // keep the colour.
    auto erase = [&](int e) {
        const int a = dA - e;
        return e == 255 || a <= 0 ? 0u : WithAlpha(d, a);
    };
    switch (code) {
        // Here the coverage byte is an index into the palette, so v = 0 is not skipped as it is in
        // most other codes.
        case 33: return pal == nullptr ? d : Set(d, pal->colors[v].c, o);
        case 6:
            if (v == 0) return d;
            // At full weight the colour is taken whole but the destination alpha stays; the alpha
            // of the record colour is not used.
            return w == 255 ? WithAlpha(c, dA) : Set(d, c, w);
        case 11: {
            if (v == 0) return d;
            // The opacity enters twice, once in g and once in k, and each division truncates, so
            // the order of operations matters. With o = 255, v = 128, cc = 0 and dc = 100: g =
            // 129, k = 255, 255 * 129 / 256 = 128, 128 * 55 / 255 = 27, giving 127. At v = 255 the
            // same channel becomes 155, the full inverse.
            const int g = o * v / 255 + 1;
            return PerChannel(d, c, dA, [&](int cc, int dc) {
                const int k = (255 - cc) * o / 255;
                return v == 255 && o == 255 ? dc + k * (255 - 2 * dc) / 255 : dc + k * g / 256 * (255 - 2 * dc) / 255;
            });
        }
        case 37:
            if (v == 0) return d;
            // The transparent case comes before the opaque shortcut and the blends, so a colour
            // with alpha 0 still lands with alpha u.
            if (dA == 0) return ontoTransparent();
            if (cA == 255 && o == 255 && v == 255) return c;
            // The weight is in 256ths, so u = 255 does not quite reach the colour: dc = 0 and cc =
            // 255 give 255 * 255 >> 8 = 254. Only the shortcut above gives the exact colour.
            if (dA == 255) return PerChannel(d, c, dA, [u](int cc, int dc) { return (dc * (256 - u) + cc * u) >> 8; });
            return NormalDA(d, c, u);
        case 42:
            if (v == 0) return d;
            return dA == 0 ? ontoTransparent() : InverseDA(d, c, u);
        // Works on the uncovered part: full coverage leaves the pixel alone. 65025 is 255 * 255,
        // full opacity at zero coverage, where the colour is written with its own alpha. With v =
        // 128 and o = 128 the weight is 128 * 127 / 255 = 63.
        case 25: {
            if (v == 255) return d;
            const int wt = o * (255 - v);
            return wt == 65025 ? c : Set(d, c, wt / 255);
        }
        case 29: return v == 0 ? d : erase(w);
        // The counterpart of code 29: it erases by the complement of the coverage, so v = 0 at
        // full opacity clears the pixel to 0.
        case 30: {
            if (v == 255) return d;
            int e = 255 - v;
            if (o < 255) e = D(o * e);
            return erase(e);
        }
        case 31: {
            if (v == 0) return d;
            // t is at most 127, so b - t stays at 1 or more and b + t at 254 or less. No channel
            // can borrow from or carry into its neighbour in out. The alpha byte is moved like the
            // others.
            const int t = D(D(v * o) * 127);
            uint32_t out = 0;
            for (int k = 0; k < 4; ++k) {
                const int b = Ch(d, k);
                out |= static_cast<uint32_t>(b >= 128 ? b - t : b + t) << (8 * k);
            }
            return out;
        }
        default: break;
    }
    // Plain modes take the weight w, DA modes take u. Swapping them would change the rounding.
    if (IsPlainModeCode(code)) return v == 0 ? d : Plain(PlainModeOf(code), d, c, w);
    if (IsDAModeCode(code)) {
        if (v == 0) return d;
        return dA == 0 ? ontoTransparent() : ModeDA(DAModeOf(code), d, c, u);
    }
    return d;
}

TEST(BltRow32Cover, EveryCodeMatchesTheRules) {
    const std::vector<uint32_t> dests = DestTable();
    const int coverages[] = {0, 1, 2, 127, 128, 129, 254, 255};
    CPalette palette;
    // Entry i has alpha i and blue i, while red and green are i with bits flipped, so a mixed-up
    // channel or index shows: entry 0x10 is 0x10B04A10.
    for (int i = 0; i < 256; ++i) palette.AddForce(TBpp32{static_cast<uint32_t>(i * 0x01010101u) ^ 0x00A05A00u});
    std::vector<TBpp8> src;
    std::vector<uint32_t> before;
    for (int v : coverages)
        for (uint32_t d : dests) {
            src.push_back(TBpp8{static_cast<uint8_t>(v)});
            before.push_back(d);
        }
    // Eight coverages times 64 destination pixels make a row of 512, with equal coverage in runs
    // of 64.
    const int n = static_cast<int>(src.size());
    for (int code : AllCodes())
        for (int o : kOpacities)
            for (uint32_t colour : kColours)
                for (const CPalette* pal :
                     {static_cast<const CPalette*>(nullptr), static_cast<const CPalette*>(&palette)}) {
                    // Only the palette code reads the palette, so the other codes would just
                    // repeat the same run.
                    if (pal != nullptr && code != kBltPalette) continue;
                    CBltInfo<TBpp32> info;
                    info.operation = code;
                    info.opacity = static_cast<uint8_t>(o);
                    info.color.c = colour;
                    info.palette = pal;
                    // The source starts at pixel 0 and the destination at pixel 1, so the two runs
                    // are offset from each other and results are read at i + 1.
                    std::vector<TBpp32> dst(n + 1);
                    for (int i = 0; i < n; ++i) dst[i + 1].c = before[i];
                    Blt(&info, src.data(), 0, dst.data(), 1, n);
                    // Reports at most three pixels per record, so one broken code does not bury
                    // the others in output.
                    int failures = 0;
                    for (int i = 0; i < n && failures < 3; ++i) {
                        const uint32_t want = ExpectedCover(code, o, colour, pal, src[i].c, before[i]);
                        if (dst[i + 1].c != want) {
                            ++failures;
                            ADD_FAILURE() << "code " << code << " opacity " << o << " colour " << Hex(colour) << " v "
                                          << int(src[i].c) << " dst " << Hex(before[i]) << ": got " << Hex(dst[i + 1].c)
                                          << ", want " << Hex(want);
                        }
                    }
                }
}

// ---- Bit rows -----------------------------------------------------------------------------------------

uint32_t ExpectedBit(int code, int o, uint32_t c, bool set, uint32_t d) {
    const int dA = Alpha(d), cA = Alpha(c);
    // The weight combines the opacity with the alpha of the record colour, in 256ths. At o = 255
    // it equals cA, so 0x8012C4F0 mixes in half: blue 240 onto 0 gives 240 * 128 >> 8 = 120.
    const int f = ((o + 1) * cA) >> 8;
    auto shiftMix = [&](int alpha) {
        return PerChannel(d, c, alpha, [f](int cc, int dc) { return (dc * (256 - f) + cc * f) >> 8; });
    };
    // Keeps the colour even when the alpha falls to 0, unlike the erase of the coverage rows.
    auto lower = [&] { return WithAlpha(d, o == 255 ? 0 : std::max(0, dA - o)); };
    // Codes 0 and 30 act on clear bits, so they must be handled before the early return for a
    // clear bit. Code 0 writes opaque black or white and ignores colour and opacity.
    if (code == 0) return set ? 0xFF000000u : 0xFFFFFFFFu;
    if (code == 30) return set ? d : lower();
    if (!set) return d;
    switch (code) {
        case 2: return 0xFF000000u;
        // All four bytes are inverted, alpha included, so opaque black becomes 0x00FFFFFF at full
        // opacity.
        case 3: return o == 255 ? ~d : Set(d, ~d, o);
        case 6:
            // A transparent destination is skipped here, while code 6 from 8-bit coverage writes
            // to it.
            if (dA == 0) return d;
            return cA == 255 && o == 255 ? WithAlpha(c, dA) : shiftMix(dA);
        case 11:
            return PerChannel(d, c, dA,
                              [o](int cc, int dc) { return dc + (255 - 2 * dc) * (o * (255 - cc) / 255) / 255; });
        case 37:
            // At full opacity the colour lands with its own alpha, even 0. Below that the alpha is
            // f: 0x8012C4F0 at o = 128 gives 129 * 128 >> 8 = 64, so 0x4012C4F0.
            if (dA == 0) return o == 255 ? c : WithAlpha(c, f);
            if (cA == 255 && o == 255) return c;
            if (dA == 255) return shiftMix(255);
            return NormalDA(d, c, o);
        case 42: return InverseDA(d, c, o);
        case 29: return lower();
        default: break;
    }
    if (IsPlainModeCode(code)) return Plain(PlainModeOf(code), d, c, o);
    // These four codes must be tested before the general DA branch: on a transparent destination
    // they write the colour with the opacity as its alpha, while the other DA codes go through
    // ModeDA even there.
    if (code >= 50 && code <= 53) return dA != 0 ? ModeDA(DAModeOf(code), d, c, o) : WithAlpha(c, o);
    if (IsDAModeCode(code)) return ModeDA(DAModeOf(code), d, c, o);
    return d;
}

TEST(BltRow32Cover, BitRowsMatchTheRules) {
    const std::vector<uint32_t> dests = DestTable();
    const int n = 4 * static_cast<int>(dests.size());
    const int kBit = 5;
    // Every destination pixel under a set and a clear bit (pixels i and i + 128); bits 64 .. 127 of the run
    // are all clear, so whole zero bytes are passed over; the last quarter is random.
    std::vector<uint8_t> bits((kBit + n + 7) / 8 + 1, 0);
    std::vector<uint32_t> before(n);
    std::vector<bool> set(n);
    uint32_t seed = 12345;
    for (int i = 0; i < n; ++i) {
        before[i] = dests[i % dests.size()];
        seed = seed * 1103515245u + 12345u;
        if (i < 64)
            set[i] = i & 1;
        else if (i < 128)
            set[i] = false;
        else if (i < 192)
            set[i] = !(i & 1);
        else
            set[i] = (seed >> 16) & 1;
        // The run starts at bit 5, so run bits 64 to 127 fill buffer bits 69 to 132 and leave
        // bytes 9 to 15 wholly zero.
        if (set[i]) bits[(kBit + i) >> 3] |= static_cast<uint8_t>(1u << ((kBit + i) & 7));
    }
    for (int code : AllCodes())
        for (int o : kOpacities)
            for (uint32_t colour : kColours) {
                CBltInfo<TBpp32> info;
                info.operation = code;
                info.opacity = static_cast<uint8_t>(o);
                info.color.c = colour;
                std::vector<TBpp32> dst(n);
                for (int i = 0; i < n; ++i) dst[i].c = before[i];
                Blt(&info, reinterpret_cast<const TBpp1*>(bits.data()), kBit, dst.data(), 0, n);
                int failures = 0;
                for (int i = 0; i < n && failures < 3; ++i) {
                    // The colour is passed as it stands: with bit rows a record colour of 0 is not
                    // turned into opaque black.
                    const uint32_t want = ExpectedBit(code, o, colour, set[i], before[i]);
                    if (dst[i].c != want) {
                        ++failures;
                        ADD_FAILURE() << "code " << code << " opacity " << o << " colour " << Hex(colour) << " bit "
                                      << set[i] << " dst " << Hex(before[i]) << ": got " << Hex(dst[i].c) << ", want "
                                      << Hex(want);
                    }
                }
            }
}

// ---- Stretched rows -----------------------------------------------------------------------------------

int SourceIndex(int pos, int step, int i) {
    // Positions are 16.16 fixed point, and the product is formed in 64 bits so that it cannot
    // overflow an int. The last walk starts at 236608 with step 45000, so its first pixels take
    // source pixels 3, 4, 4 and 5.
    return static_cast<int>((static_cast<int64_t>(pos) + int64_t{i} * step) >> 16);
}

TEST(BltRow32Cover, StretchedRowsPickTheirSourcePixels) {
    const std::vector<uint32_t> table = DestTable();
    const int kCount = 40;
    std::vector<TBpp32> src32(table.size());
    std::vector<TBpp8> src8(table.size());
    std::vector<uint8_t> bits(table.size() / 8);
    for (size_t i = 0; i < table.size(); ++i) {
        // 37 is odd and so shares no factor with 64: each table entry appears once, but in
        // scrambled order, so picking a neighbouring source pixel shows up.
        src32[i].c = table[(i * 37) % table.size()];
        // The multiples of 53 give 1 at i = 29 and never reach 255 in this range, so that one is
        // replaced to bring in full coverage.
        src8[i].c = static_cast<uint8_t>(i * 53 % 256 == 1 ? 255 : i * 53 % 256);
        if ((i * 7) % 3 == 0) bits[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
    }
    struct Walk {
        int pos, step;
    };
    // Identity, every source pixel twice, and a fractional start with a fractional step.
    const Walk walks[] = {{0, 65536}, {0, 32768}, {3 * 65536 + 40000, 45000}};
    // Code 8 has no rule below, so the stretched functions must leave the row alone for each of
    // the three source types.
    for (const Walk& w : walks)
        for (int code : {0, 6, 37, 8})
            for (int o : {100, 255}) {
                CBltInfo<TBpp32> info;
                info.operation = code;
                info.opacity = static_cast<uint8_t>(o);
                info.color.c = 0xC0305090;
                // One extra pixel at each end guards the run, which starts at pixel 1. The three
                // rows start out equal, so one saved copy serves for all of them.
                std::vector<TBpp32> d32(kCount + 2), d8(kCount + 2), d1(kCount + 2);
                for (int i = 0; i < kCount + 2; ++i) d32[i].c = d8[i].c = d1[i].c = table[(i * 11) % table.size()];
                const std::vector<TBpp32> before = d32;
                BltStr(&info, src32.data(), d32.data(), 1, kCount, w.pos, 64, w.step);
                BltStr(&info, src8.data(), d8.data(), 1, kCount, w.pos, 64, w.step);
                BltStr(&info, reinterpret_cast<const TBpp1*>(bits.data()), d1.data(), 1, kCount, w.pos, 64, w.step);
                const uint32_t c = info.color.c;
                for (int i = 0; i < kCount; ++i) {
                    const int j = SourceIndex(w.pos, w.step, i);
                    const uint32_t d = before[i + 1].c, s = src32[j].c;
                    const int v = src8[j].c, sA = Alpha(s), dA = Alpha(d);
                    const bool set = (bits[j >> 3] >> (j & 7)) & 1;
                    uint32_t want32 = d, want8 = d, want1 = d;
                    if (code == 0) {
                        want32 = s;
                        // Copying coverage stores it as the alpha of the record colour: v = 128
                        // gives 0x80305090.
                        want8 = WithAlpha(c, v);
                        want1 = set ? 0xFF000000u : 0xFFFFFFFFu;
                    } else if (code == 6) {
                        if (sA != 0) want32 = Set(d, s, o);
                        // At full weight the stretched row takes the colour with its own alpha,
                        // whereas the unstretched row keeps the destination alpha.
                        if (v != 0) want8 = D(v * o) == 255 ? c : Set(d, c, D(v * o));
                        if (set) want1 = Set(d, c, o);
                    } else if (code == 37) {
                        // A transparent destination is tested first: at opacity 100 a source alpha
                        // of 200 becomes 101 * 200 >> 8 = 78. Only then does an opaque source at
                        // full opacity replace the pixel.
                        if (sA != 0) {
                            if (dA == 0)
                                want32 = o == 255 ? s : WithAlpha(s, ((o + 1) * sA) >> 8);
                            else if (sA == 255 && o == 255)
                                want32 = s;
                            else
                                want32 = dA == 255 ? Set(d, s, o) : NormalDA(d, s, o);
                        }
                        // Coverage and bit sources go straight to NormalDA here, without the
                        // special cases of the unstretched rows.
                        if (v != 0) want8 = NormalDA(d, c, D(v * o));
                        if (set) want1 = NormalDA(d, c, o);
                    }
                    SCOPED_TRACE("code " + std::to_string(code) + " opacity " + std::to_string(o) + " step " +
                                 std::to_string(w.step) + " pixel " + std::to_string(i));
                    EXPECT_EQ(d32[i + 1].c, want32);
                    EXPECT_EQ(d8[i + 1].c, want8);
                    EXPECT_EQ(d1[i + 1].c, want1);
                }
                EXPECT_EQ(d32[0].c, before[0].c);
                EXPECT_EQ(d32[kCount + 1].c, before[kCount + 1].c);
            }
    // Step 32768 from 0: destination pixels 2k and 2k + 1 both show source pixel k.
    CBltInfo<TBpp32> copy;
    TBpp32 out[6] = {};
    BltStr(&copy, src32.data(), out, 0, 6, 0, 3, 32768);
    // A record left at its defaults copies pixels whole, so plain equality is enough.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], src32[i / 2]);
}

// ---- Masked coverage ----------------------------------------------------------------------------------

TEST(BltRow32Cover, MaskedCoverageMatchesTheRules) {
    const std::vector<uint32_t> dests = DestTable();
    const int levels[] = {0, 1, 128, 254, 255};
    std::vector<TBpp8> src, mask;
    std::vector<uint32_t> before;
    for (int v : levels)
        for (int m : levels)
            for (uint32_t d : dests) {
                src.push_back(TBpp8{static_cast<uint8_t>(v)});
                mask.push_back(TBpp8{static_cast<uint8_t>(m)});
                before.push_back(d);
            }
    // Five coverages, five mask levels and 64 destination pixels give 1600 pixels, one for each
    // combination.
    const int n = static_cast<int>(src.size());
    // Codes 0 and 23 have no rule below: a masked row must ignore them, even the code that copies
    // elsewhere.
    for (int code : {6, 37, 29, 0, 23})
        for (int o : kOpacities)
            for (uint32_t c : {0xFFFF8000u, 0x8012C4F0u, 0x00000000u}) {
                CBltInfo<TBpp32> info;
                info.operation = code;
                info.opacity = static_cast<uint8_t>(o);
                info.color.c = c;
                std::vector<TBpp32> dst(n);
                for (int i = 0; i < n; ++i) dst[i].c = before[i];
                BltMask(&info, src.data(), 0, dst.data(), 0, n, mask.data());
                for (int i = 0; i < n; ++i) {
                    const int v = src[i].c, m = mask[i].c;
                    const uint32_t d = before[i];
                    const int dA = Alpha(d), cA = Alpha(c);
                    uint32_t want = d;
                    if (v != 0 && m != 0) {
                        // Opacity is applied first and the mask second, each with a truncating
                        // division: v = 254, o = 128 gives 127, and mask 128 then gives 128 * 127
                        // / 255 = 63. A factor of 255 is skipped.
                        int g = o == 255 ? v : v * o / 255;
                        if (m < 255) g = m * g / 255;
                        if (code == 6) {
                            // The alpha of the colour scales the weight only below full weight. At
                            // g = 255 the colour is taken whole, so a record colour of 0 turns the
                            // pixel black there but changes nothing at lower weights.
                            const int h = g * cA / 255;
                            want = g == 255 ? WithAlpha(c, dA) : PerChannel(d, c, dA, [h](int cc, int dc) {
                                return (cc * h + dc * (255 - h)) / 255;
                            });
                        } else if (code == 37) {
                            if (cA == 255 && g == 255)
                                want = c;
                            else if (dA == 0)
                                want = g == 255 ? c : WithAlpha(c, g * cA / 255);
                            else
                                want = dA == 255 ? Set(d, c, g) : NormalDA(d, c, g);
                        } else if (code == 29) {
                            want = WithAlpha(d, std::max(0, dA - g));
                        }
                    }
                    ASSERT_EQ(dst[i].c, want) << "code " << code << " opacity " << o << " colour " << Hex(c) << " v "
                                              << v << " mask " << m << " dst " << Hex(d);
                }
            }
}

// ---- Fills --------------------------------------------------------------------------------------------

TEST(BltRow32Cover, FillMatchesTheRules) {
    const std::vector<uint32_t> dests = DestTable();
    const int n = static_cast<int>(dests.size());
    // Ops 3 and -1 have no rule, so the row must stay unchanged.
    for (int op : {0, 1, 2, 3, -1})
        for (int o : kOpacities)
            for (uint32_t c : {0xFFFF8000u, 0x8012C4F0u, 0x00000000u, 0xFF000000u}) {
                CFillInfo<TBpp32> info;
                info.operation = op;
                info.opacity = static_cast<uint8_t>(o);
                info.color.c = c;
                std::vector<TBpp32> row(n + 2);
                for (int i = 0; i < n; ++i) row[i + 1].c = dests[i];
                Fill(&info, row.data(), 1, n);
                for (int i = 0; i < n; ++i) {
                    const uint32_t d = dests[i];
                    const int dA = Alpha(d), cA = Alpha(c);
                    uint32_t want = d;
                    // A plain fill ignores the opacity and writes the alpha of the colour too.
                    if (op == 0) want = c;
                    if (op == 1) want = Set(d, c, o);
                    if (op == 2) {
                        // The opaque case goes first because it replaces the pixel whatever its
                        // alpha. On a transparent pixel below full opacity the alpha is scaled:
                        // 0x8012C4F0 at 128 gives 128 * 128 / 255 = 64.
                        if (cA == 255 && o == 255)
                            want = c;
                        else if (dA == 255)
                            want = Set(d, c, o);
                        else if (dA != 0)
                            want = NormalDA(d, c, o);
                        else
                            want = o == 255 ? c : WithAlpha(c, cA * o / 255);
                    }
                    ASSERT_EQ(row[i + 1].c, want)
                        << "op " << op << " opacity " << o << " colour " << Hex(c) << " dst " << Hex(d);
                }
                EXPECT_EQ(row[0].c, 0u);
                EXPECT_EQ(row[n + 1].c, 0u);
            }
}

// The destination after FillAA of colour c at weight w onto pixel d.
uint32_t AAPixel(uint32_t d, uint32_t c, int w, bool single) {
    // A span that starts and ends in the same pixel goes through NormalDA even on an opaque pixel;
    // longer spans use Set there. The two may round differently, so the flag belongs to the
    // expectation.
    return single || Alpha(d) != 255 ? NormalDA(d, c, w) : Set(d, c, w);
}

TEST(BltRow32Cover, FillAASpanEnds) {
    const uint32_t c = 0xFF204080;
    // Opaque, partly transparent and fully transparent pixels are mixed, so span ends and middles
    // meet both blending paths.
    const uint32_t base[8] = {0xFFFFFFFF, 0x80FFFFFF, 0xFF000000, 0x00000000,
                              0xFF808080, 0x40102030, 0xFFFFFFFF, 0xFF123456};
    struct Case {
        double x1, x2;
        int o;
        std::vector<int> weights;  // per pixel; -1 untouched
        // Describes the span before it is cut to the row: -0.5 .. 0.5 touches only pixel 0 of the
        // row but still counts as a longer span.
        bool single;
    };
    // A left end is weighted in 256ths and a right end slightly lower: half a pixel counts 128 on
    // the left and 127 on the right. For 3.25 .. 5.5 at opacity 200, pixel 3 gets 192 * 200 / 255
    // = 150, pixel 4 the full 200, and pixel 5 gets 200 * 127 / 255 = 99.
    const Case cases[] = {
        {3.25, 3.25, 255, {-1, -1, -1, 0, -1, -1, -1, -1}, true},  // zero length: weight 0
        {3.25, 5.5, 200, {-1, -1, -1, 192 * 200 / 255, 200, 200 * 127 / 255, -1, -1}, false},
        {5.5, 3.25, 200, {-1, -1, -1, 192 * 200 / 255, 200, 200 * 127 / 255, -1, -1}, false},  // ends swapped
        {2.25, 2.75, 255, {-1, -1, 127, -1, -1, -1, -1, -1}, true},                            // inside one pixel
        {6.5, 20.0, 255, {-1, -1, -1, -1, -1, -1, 128, 255}, false},  // past the end: cut there
        {-3.0, 1.5, 255, {255, 127, -1, -1, -1, -1, -1, -1}, false},  // before the start: cut there
        {-0.5, 0.5, 255, {127, -1, -1, -1, -1, -1, -1, -1}, false},   // fractional start left of 0
        {7.5, 1e300, 255, {-1, -1, -1, -1, -1, -1, -1, 128}, false},
        {-5.0, -0.1, 255, {-1, -1, -1, -1, -1, -1, -1, -1}, false},  // wholly left
        {8.0, 9.0, 255, {-1, -1, -1, -1, -1, -1, -1, -1}, false},    // wholly right
    };
    for (const Case& k : cases) {
        CFillInfo<TBpp32> info;
        info.opacity = static_cast<uint8_t>(k.o);
        info.color.c = c;
        TBpp32 row[8];
        for (int i = 0; i < 8; ++i) row[i].c = base[i];
        FillAA(&info, row, 8, k.x1, k.x2);
        for (int i = 0; i < 8; ++i) {
            // Weight 0 is not the same as untouched: the zero-length span still passes through the
            // blend, and only -1 expects the starting pixel directly.
            const uint32_t want = k.weights[i] < 0 ? base[i] : AAPixel(base[i], c, k.weights[i], k.single);
            EXPECT_EQ(row[i].c, want) << k.x1 << " .. " << k.x2 << " pixel " << i;
        }
    }
    CFillInfo<TBpp32> info;
    TBpp32 row[4] = {};
    // Every ordered comparison with NaN is false, so a range check written as a comparison may let
    // it through; the row must still stay at 0.
    FillAA(&info, row, 4, std::nan(""), 2.0);
    FillAA(&info, row, 0, 0.0, 2.0);
    for (const TBpp32& p : row) EXPECT_EQ(p.c, 0u);
}

}  // namespace
}  // namespace vuvo
