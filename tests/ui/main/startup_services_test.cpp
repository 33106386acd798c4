// What start-up installs for the lower levels: with it, vector layers hold drawable objects, LoadImageAuto
// reads a PSD file's merged image, and a saved native document carries a thumbnail of its canvas.
#include "ui/main/startup/startup.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/image/image32.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/services/vector_services.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "fileformats/image_auto.h"
#include "fileformats/pmp/pmp_document.h"
#include "fileformats/psd/psd_writer.h"
#include "vector/object/vector_object.h"

namespace vuvo {
namespace {

// Surrounds each test with an install of the program's services and their removal, since those
// services sit in slots that outlast a test. SetUp notes the vector services in place and then
// installs the program's own; TearDown puts the noted ones back and empties the thumbnail slot.
// The tests go through the ordinary document, image and file calls and look at pixels, so a
// service that is installed but draws nothing fails as well.
class StartupServicesTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pimola-startup-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        // Has to be read before the install below, or TearDown would leave the program's services
        // in place for later tests.
        before = CurrentVectorServicesPointer();
        InstallProgramServices();
    }
    void TearDown() override {
        InstallVectorServices(before);
        ThumbnailRendererSlot::Install(nullptr);
        std::filesystem::remove_all(root);
    }
    // The slot is read by swapping: the install call hands back what it replaces, so null goes in
    // for a moment and the old pointer returns at once.
    static VectorServices* CurrentVectorServicesPointer() {
        VectorServices* current = InstallVectorServices(nullptr);
        InstallVectorServices(current);
        return current;
    }
    std::u16string Path(const char* name) const { return utf8_to_unicode(root + "/" + name); }

    std::string root;
    VectorServices* before = nullptr;
    CDidudAlign align;
    CDidudSystem system;
};

TEST_F(StartupServicesTest, VectorObjectsRender) {
    CDidudEngine doc(&align, &system);
    ASSERT_TRUE(doc.Initialize(64, 64, kLayerVector));
    CDidudLayer* layer = doc.LayerAt(0);
    auto* v = dynamic_cast<CDidudVector*>(doc.AddVector(layer, 0));
    ASSERT_NE(v, nullptr) << "the vector objects' services are installed";
    v->SetRect(8, 8, 16, 16);
    v->prop.color = Bpp32(0xFF00FF00);
    CImage32 target;
    ASSERT_TRUE(target.Resize(64, 64));
    target.Fill(Bpp32(0));
    layer->RenderObjects(&target);
    // The rectangle covers 8 to 24 both ways, so (16, 16) is its middle and (2, 2) keeps the empty
    // fill.
    EXPECT_EQ(target.PixelGet(16, 16), Bpp32(0xFF00FF00));
    EXPECT_EQ(target.PixelGet(2, 2).A(), 0);
}

TEST_F(StartupServicesTest, PsdAndThumbnail) {
    CDidudEngine doc(&align, &system);
    ASSERT_TRUE(doc.Initialize(40, 20, kLayer32));
    CDidudLayer* layer = doc.LayerAt(0);
    CImage32* tile = layer->image32.TileAlloc(0, 0);
    ASSERT_NE(tile, nullptr);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) tile->PixelSet(x, y, x < 20 ? Bpp32(0xFFFF0000) : Bpp32(0xFF0000FF));

    ASSERT_TRUE(SavePSD(Path("a.psd"), &doc, CSavePSDInfo{}, nullptr, nullptr, nullptr));
    CImage32 merged;
    ASSERT_TRUE(LoadImageAuto(&merged, Path("a.psd"), u".psd"));
    ASSERT_EQ(merged.width, 40);
    EXPECT_EQ(merged.PixelGet(5, 5), Bpp32(0xFFFF0000));
    EXPECT_EQ(merged.PixelGet(35, 5), Bpp32(0xFF0000FF));

    CPMISaveInfo options;
    ASSERT_TRUE(SavePMPProject(&doc, Path("a.pmp"), options));
    CImage32 thumb;
    int w = 0, h = 0;
    ASSERT_TRUE(OpenPMPThumb(&thumb, Path("a.pmp"), &w, &h));
    // The 2:1 canvas of 40 x 20 comes out at 256 x 128, a scale of 6.4, so the colour edge moves
    // from x = 20 to 128 and the probes at 10 and 250 stay well clear of it.
    EXPECT_EQ(thumb.width, 256);
    EXPECT_EQ(thumb.height, 128);
    EXPECT_EQ(thumb.PixelGet(10, 60), Bpp32(0xFFFF0000));
    EXPECT_EQ(thumb.PixelGet(250, 60), Bpp32(0xFF0000FF));
}

}  // namespace
}  // namespace vuvo
