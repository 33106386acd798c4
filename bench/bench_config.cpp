// Speed of reading a settings file at the size limit: about 2 MB of distinct names, either as empty folders
// ("folders") or as keys of one folder ("keys"). Each new name is looked up among those read before, so a
// linear lookup made this quadratic (85 s and 17 s); the target is well under a second. Before timing,
// each entry checks that every name was read (a key with its value): a wrong lookup stops with an error.
#include <benchmark/benchmark.h>

#include <string>

#include "core/files/config_file.h"

namespace vuvo {
namespace {

struct Text {
    std::string bytes;
    int names = 0;
};

Text Build(bool keys) {
    Text t;
    t.bytes = keys ? "<Config><F>" : "<Config>";
    while (t.bytes.size() < kConfigFileMaxBytes - 64) {
        const std::string n = std::to_string(t.names++);
        if (keys) t.bytes.append("<k").append(n).append(" type='num' value='").append(n).append("'/>");
        else t.bytes.append("<f").append(n).append("/>");
    }
    t.bytes += keys ? "</F></Config>" : "</Config>";
    return t;
}

bool Complete(const CConfigFile& store, const Text& t, bool keys) {
    for (int i = 0; i < t.names; ++i) {
        const std::string n = std::to_string(i);
        int value = -1;
        if (keys ? !ConfigGetNum(store, "F", "k" + n, value) || value != i : !store.FolderExists("f" + n, nullptr))
            return false;
    }
    return true;
}

void BM_LoadDistinct(benchmark::State& state, bool keys) {
    const Text t = Build(keys);
    {
        CConfigFile check;
        if (!check.Load(t.bytes) || !Complete(check, t, keys)) {
            state.SkipWithError("a name was not read back with its value");
            return;
        }
    }
    for (auto _ : state) {
        CConfigFile store;
        benchmark::DoNotOptimize(store.Load(t.bytes));
    }
    state.counters["names"] = t.names;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.bytes.size()));
}

BENCHMARK_CAPTURE(BM_LoadDistinct, folders, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadDistinct, keys, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
