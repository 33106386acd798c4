// Speed of text balloons: 200 Japanese characters (10 lines of 20, kana, kanji and punctuation) at 12 pt
// and 600 dpi (a 100-pixel character), laid out and rendered with an outline of 3 pixels, horizontal and
// vertical, on the FreeType back end with IPA P Gothic.
//
// Cold: the back end's caches are dropped before every render, so each one opens the face and draws every
// glyph from its outline. Warm: the same balloon again with faces and glyphs cached. The warm render must be
// at least 3 times faster than the cold one. Every entry first renders once cold and once warm and checks
// that both give the same image with the recorded FNV-1a checksum, so a cache that changed the output or a
// fast wrong path stops with an error instead of reporting a time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "bench/bench_checksum.h"
#include "core/image/image32.h"
#include "platform/text_backend.h"
#include "vector/text/text_balloon.h"

namespace vuvo {
namespace {

// The pixels and the size, so that a balloon of another size cannot pass by its bytes alone.
uint64_t SizedChecksum(const CImage32& img) {
    return Checksum(img) ^ (static_cast<uint64_t>(img.width) << 32 | static_cast<uint32_t>(img.height));
}

CTextBalloon Balloon(bool vertical) {
    static const char16_t* const kLines[] = {
        u"「ちょっと待って！」彼女は大きな声で叫ん", u"だ。電車のドアが閉まる直前だった。もう間",
        u"に合わない――そう思った瞬間、誰かが手を", u"伸ばしてドアを押さえてくれた。「ありがと",
        u"うございます！」息を切らしながら頭を下げ", u"ると、その人は小さく笑った。「いいえ、気",
        u"をつけてね」と言って、次の駅で降りていっ", u"た。ラーメン屋の角を曲がると、いつもの公",
        u"園が見えてきた。ベンチに座って、ゆっくり", u"と空を見上げる。白い雲が流れていく。今日",
    };
    CTextBalloon b;
    b.SetFont(u"MS UI Gothic", 128);
    b.charSize = 12.0;
    b.edgePixel = 3;
    b.column = vertical;
    b.align = kTextAlignCenter;
    for (const char16_t* line : kLines) b.AddLine(line);
    return b;
}

// Recorded with IPA P Gothic 003.03 on FreeType 2.12.1 and HarfBuzz 6.0.0.
constexpr uint64_t kExpected[2] = {0x074835fe4d8bd53full, 0xdabe28f9f1f56e38ull};

bool Verify(benchmark::State& state, bool vertical) {
    const CTextBalloon b = Balloon(vertical);
    CImage32 cold;
    CImage32 warm;
    SystemTextBackend().ClearCache();
    b.UpdateImage(&cold, 600);
    b.UpdateImage(&warm, 600);
    const uint64_t a = SizedChecksum(cold);
    const uint64_t w = SizedChecksum(warm);
    char msg[128];
    if (a != w) {
        std::snprintf(msg, sizeof msg, "cached render differs: 0x%016llx, first 0x%016llx",
                      static_cast<unsigned long long>(w), static_cast<unsigned long long>(a));
        state.SkipWithError(msg);
        return false;
    }
    if (!VerifyChecksum(state, a, kExpected[vertical])) return false;
    state.counters["width"] = cold.width;
    state.counters["height"] = cold.height;
    return true;
}

void BM_BalloonCold(benchmark::State& state) {
    const bool vertical = state.range(0) != 0;
    if (!Verify(state, vertical)) return;
    const CTextBalloon b = Balloon(vertical);
    CImage32 img;
    for (auto _ : state) {
        state.PauseTiming();
        SystemTextBackend().ClearCache();
        state.ResumeTiming();
        b.UpdateImage(&img, 600);
        benchmark::DoNotOptimize(img.PixelAddressNC(0, 0));
    }
}

void BM_BalloonWarm(benchmark::State& state) {
    const bool vertical = state.range(0) != 0;
    if (!Verify(state, vertical)) return;
    const CTextBalloon b = Balloon(vertical);
    CImage32 img;
    b.UpdateImage(&img, 600);
    for (auto _ : state) {
        b.UpdateImage(&img, 600);
        benchmark::DoNotOptimize(img.PixelAddressNC(0, 0));
    }
}

BENCHMARK(BM_BalloonCold)->ArgName("vertical")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalloonWarm)->ArgName("vertical")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
