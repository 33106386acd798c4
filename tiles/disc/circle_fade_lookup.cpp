// The fade lookup of the disc rasteriser, kept per thread for the next disc with the same inputs.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "tiles/disc/circle_raster.h"

namespace vuvo {

namespace {

struct TFadeLookupCache {
    std::vector<int> table;  // entries 0 .. scale of the fade table the lookup was made from
    int64_t scale = -1, divisor = -1, first = -1;
    std::shared_ptr<const TFadeLookup> lookup;
};

}  // namespace

std::shared_ptr<const TFadeLookup> FadeLookupFor(const int* table, int64_t scale, int64_t divisor, int64_t first) {
    if (table == nullptr || scale < 0 || divisor <= 0 || first < 0 || first > divisor) return nullptr;
    thread_local TFadeLookupCache cache;
    const size_t used = static_cast<size_t>(scale) + 1;
    if (cache.lookup && cache.scale == scale && cache.divisor == divisor && cache.first == first &&
        cache.table.size() == used && std::equal(table, table + used, cache.table.begin()))
        return cache.lookup;
    auto made = std::make_shared<TFadeLookup>();
    made->first = first;
    made->values.reset(new (std::nothrow) uint8_t[static_cast<size_t>(divisor - first + 1) + 3]());
    if (!made->values) return nullptr;
    // The index steps up by whole quotients, with no division.
    int64_t q = first * scale / divisor, rest = first * scale - q * divisor;
    for (int64_t a = first; a <= divisor; ++a) {
        made->values[static_cast<size_t>(a - first)] = static_cast<uint8_t>(table[q]);
        rest += scale;
        while (rest >= divisor) {
            rest -= divisor;
            ++q;
        }
    }
    cache.table.assign(table, table + used);
    cache.scale = scale;
    cache.divisor = divisor;
    cache.first = first;
    cache.lookup = made;
    return made;
}

}  // namespace vuvo
