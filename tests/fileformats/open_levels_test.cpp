// Opened documents (".pmp" and PSD) hold no mipmap levels until something reads them; the first read
// builds the levels a whole refresh of the layer builds.
#include "fileformats/psd/psd_reader.h"
#include "fileformats/psd/psd_writer.h"
#include "pmp_fixture.h"

namespace vuvo::pmptest {
namespace {

class OpenLevelsTest : public PmpTest {};

template <class Chain>
std::vector<uint64_t> OpenLevelsDigest(const Chain& chain) {
    // Reading goes through Level(k), which is what makes a deferred chain build itself, so calling
    // this changes the state of the chain.
    std::vector<uint64_t> out;
    for (int k = 1; k <= Chain::kLevelCount; ++k) {
        const auto* level = chain.Level(k);
        // Width and height share one entry, width in the upper 32 bits, so levels with equal
        // pixels but different shapes still give different digests.
        out.push_back(static_cast<uint64_t>(level->width) << 32 | static_cast<uint32_t>(level->height));
        for (int y = 0; y < level->height; ++y)
            for (int x = 0; x < level->width; ++x) out.push_back(level->PixelGet(x, y).c);
    }
    return out;
}

template <class Chain>
int OpenLevelsStoredTiles(const Chain& chain) {
    // Walks chain.levels directly and not through Level(k), because the count has to be taken
    // without setting off the build.
    int n = 0;
    for (const auto* level : chain.levels)
        for (int r = 0; r < level->TilesY(); ++r)
            for (int c = 0; c < level->TilesX(); ++c) n += level->Tile(c, r) != nullptr;
    return n;
}

// Checks the layer's own chain: deferred and empty, then built on reading as OnUpdate builds it.
template <class Chain>
void OpenLevelsCheck(CDidudLayer* layer, Chain& chain, const std::string& what) {
    // The order matters: both checks on the unbuilt state must come before the first digest, which
    // ends that state for good.
    EXPECT_TRUE(chain.Deferred()) << what;
    EXPECT_EQ(OpenLevelsStoredTiles(chain), 0) << what;
    const std::vector<uint64_t> first = OpenLevelsDigest(chain);
    EXPECT_FALSE(chain.Deferred()) << what;
    layer->OnUpdate();
    // Compared inside EXPECT_TRUE so that a mismatch prints the layer's name and not two vectors
    // with an entry for each pixel.
    EXPECT_TRUE(first == OpenLevelsDigest(chain)) << what;
}

TEST_F(OpenLevelsTest, OpenedLayersBuildTheirLevelsOnTheFirstRead) {
    auto doc = RichDocument();
    ASSERT_TRUE(doc);
    CPMISaveInfo options;
    ASSERT_TRUE(SavePMPProject(doc.get(), Path("levels.pmp"), options));
    CSavePSDInfo psd;
    psd.compress = true;
    ASSERT_TRUE(SavePSD(Path("levels.psd"), doc.get(), psd, nullptr, nullptr, nullptr));
    for (const char* name : {"levels.pmp", "levels.psd"}) {
        auto back = NewDoc();
        CPMIOpenInfo info;
        const bool psdFile = std::string(name).ends_with(".psd");
        ASSERT_TRUE(psdFile ? OpenPSD(Path(name), back.get(), true, false, nullptr)
                            : OpenPMPProject(back.get(), Path(name), nullptr, &info, nullptr))
            << name << " " << info.message;
        int checked = 0;
        for (int i = 0; i < back->layers.count; ++i) {
            CDidudLayer* layer = back->LayerAt(i);
            const std::string what = std::string(name) + ", layer " + std::to_string(i);
            switch (layer->type) {
                case kLayer32:
                case kLayerText: OpenLevelsCheck(layer, layer->mipmap32, what); break;
                case kLayer8: OpenLevelsCheck(layer, layer->mipmap8, what); break;
                case kLayer1: OpenLevelsCheck(layer, layer->mipmap1, what); break;
                // Layers without one of these chains, such as folders, skip the counter below,
                // because continue acts on the loop and not on the switch.
                default: continue;
            }
            ++checked;
        }
        // Keeps the test from passing when a file opens with hardly any layers to check.
        EXPECT_GE(checked, 3) << name;
    }
}

}  // namespace
}  // namespace vuvo::pmptest
