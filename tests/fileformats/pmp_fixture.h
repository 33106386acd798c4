// Shared pieces of the native document tests: a temporary folder, a document holding every kind of layer
// and property the format stores, and a field-by-field comparison of two documents (pixels included).
#pragma once

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/blit/blt_info.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/material/material.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "fileformats/pmp/pmp_document.h"
#include "platform/text_fixed_backend.h"
#include "vector/object/vector_object.h"
#include "vector/serialize/vector_layer_io.h"
#include "vector/service/vector_object_services.h"

namespace vuvo::pmptest {

// Binary mode keeps line-end bytes as they are. A file that can't be opened gives an empty vector
// and no error, so check the size before indexing into the result.
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
// Replaces whatever the file held. The stream is closed on return, so the bytes are on hand for a
// reader opened right after; a failed write is not reported.
inline void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Compares by content and not by storage: a cell held as a tile in one image and as a fill value
// in the other passes if its pixels agree. An ASSERT here ends only this function, and the calling
// comparison goes on.
template <class TTiled>
void ExpectSamePixels(const TTiled& a, const TTiled& b, const std::string& what) {
    ASSERT_EQ(a.width, b.width) << what;
    ASSERT_EQ(a.height, b.height) << what;
    constexpr int T = TTiled::kTileSize;
    for (int r = 0; r < a.TilesY(); ++r)
        for (int c = 0; c < a.TilesX(); ++c) {
            // With no tile on either side the cell is one colour, so a single comparison stands
            // for all its pixels.
            if (!a.Tile(c, r) && !b.Tile(c, r)) {
                ASSERT_EQ(a.FillValue(c, r), b.FillValue(c, r)) << what << " cell " << c << "," << r;
                continue;
            }
            // Cells at the right and bottom edge are cut to the image: at width 300 and tile size
            // 128 the third cell covers 256 to 299, not up to 383.
            for (int y = r * T; y < std::min(a.height, (r + 1) * T); ++y)
                for (int x = c * T; x < std::min(a.width, (c + 1) * T); ++x)
                    ASSERT_TRUE(a.PixelGet(x, y) == b.PixelGet(x, y)) << what << " pixel " << x << "," << y;
        }
}

// The "S" elements a vector layer writes: every stored property of every object.
inline std::string VectorXml(CDidudLayer* layer) {
    // Turning the objects into text lets one string comparison cover all their stored properties.
    // The pixels of image objects are compared separately in ExpectSameLayer.
    TiXmlElement e("Layer");
    SaveVectorLayer(layer, &e, false, nullptr, "v");
    TiXmlPrinter printer;
    e.Accept(&printer);
    return printer.CStr();
}

// Plain fields use EXPECT, so that one run lists every difference. ASSERT guards only what later
// lines rely on, such as equal counts before indexing or a cast that must not be null. The slot
// number appears in most messages to tell the layers apart.
inline void ExpectSameLayer(CDidudLayer* a, CDidudLayer* b, int slot) {
    const std::string at = "layer " + std::to_string(slot);
    EXPECT_EQ(a->type, b->type) << at;
    EXPECT_EQ(a->name, b->name) << at;
    EXPECT_EQ(a->id, b->id) << at;
    EXPECT_EQ(a->parentId, b->parentId) << at;
    EXPECT_EQ(a->group, b->group) << at;
    EXPECT_EQ(a->mode, b->mode) << at;
    EXPECT_EQ(a->visible, b->visible) << at;
    EXPECT_EQ(a->draft, b->draft) << at;
    EXPECT_EQ(a->locked, b->locked) << at;
    EXPECT_EQ(a->clipping, b->clipping) << at;
    EXPECT_EQ(a->protectAlpha, b->protectAlpha) << at;
    EXPECT_EQ(a->masking, b->masking) << at;
    EXPECT_EQ(a->maskingType, b->maskingType) << at;
    EXPECT_EQ(a->alpha, b->alpha) << at;
    EXPECT_EQ(a->color, b->color) << at;
    EXPECT_EQ(a->ofsx, b->ofsx) << at;
    EXPECT_EQ(a->ofsy, b->ofsy) << at;
    EXPECT_EQ(a->effect, b->effect) << at;
    EXPECT_EQ(a->wcEdgePx, b->wcEdgePx) << at;
    EXPECT_EQ(a->wcEdgeAlpha, b->wcEdgeAlpha) << at;
    EXPECT_EQ(a->halftoneType, b->halftoneType) << at;
    EXPECT_EQ(a->halftoneLine, b->halftoneLine) << at;
    EXPECT_EQ(a->halftoneDensityType, b->halftoneDensityType) << at;
    EXPECT_EQ(a->halftoneDensityValue, b->halftoneDensityValue) << at;
    EXPECT_EQ(a->aa, b->aa) << at;
    EXPECT_EQ(a->folderOpen, b->folderOpen) << at;
    EXPECT_EQ(a->tofsx, b->tofsx) << at;
    EXPECT_EQ(a->tofsy, b->tofsy) << at;
    EXPECT_EQ(a->vectorCount, b->vectorCount) << at;
    EXPECT_EQ(a->Width(), b->Width()) << at;
    EXPECT_EQ(a->Height(), b->Height()) << at;
    // Only the image that belongs to the layer's type is compared. Types not listed, such as
    // folders, have no pixels to check here.
    switch (a->type) {
        case kLayer1: ExpectSamePixels(a->image1, b->image1, at); break;
        case kLayer8: ExpectSamePixels(a->image8, b->image8, at); break;
        case kLayer32: ExpectSamePixels(a->image32, b->image32, at); break;
        case kLayerText: {
            ExpectSamePixels(a->image32, b->image32, at);
            // The layer holds its text through a base pointer, and the cast gives null for empty
            // or other content, which the ASSERT below stops before it is used.
            auto* ta = dynamic_cast<CTextLayerContent*>(a->text.get());
            auto* tb = dynamic_cast<CTextLayerContent*>(b->text.get());
            ASSERT_TRUE(ta && tb) << at;
            // The casts select the comparison of the base type, so anything the balloon's own type
            // adds to it is not compared.
            EXPECT_TRUE(static_cast<const CTextBalloonData&>(ta->text.balloon) ==
                        static_cast<const CTextBalloonData&>(tb->text.balloon))
                << at;
            break;
        }
        case kLayerVector: {
            EXPECT_EQ(VectorXml(a), VectorXml(b)) << at;
            ASSERT_EQ(a->VectorNum(), b->VectorNum()) << at;
            for (int k = 0; k < a->VectorNum(); ++k) {
                auto* va = dynamic_cast<CDidudVector*>(a->Vector(k));
                auto* vb = dynamic_cast<CDidudVector*>(b->Vector(k));
                ASSERT_TRUE(va && vb);
                // The depth of the first object selects which image is compared on both sides; an
                // object with a depth other than 32, 8 or 1 has no image compared.
                EXPECT_EQ(va->bpp, vb->bpp) << at << " object " << k;
                if (va->bpp == 32) ExpectSamePixels(va->img32, vb->img32, at + " object image");
                if (va->bpp == 8) ExpectSamePixels(va->img8, vb->img8, at + " object image");
                if (va->bpp == 1) ExpectSamePixels(va->img1, vb->img1, at + " object image");
            }
            break;
        }
        default: break;
    }
    // A layer without a material list counts as one with an empty list, so the two compare as
    // equal.
    const int ma = a->materials ? a->materials->materials.count : 0;
    const int mb = b->materials ? b->materials->materials.count : 0;
    ASSERT_EQ(ma, mb) << at;
    for (int k = 0; k < ma; ++k) {
        const CDidudLayerOverlayData& x = *a->materials->materials.items[k];
        const CDidudLayerOverlayData& y = *b->materials->materials.items[k];
        // Must hold before going on, since the kind of x decides which fields are read from both.
        ASSERT_EQ(x.kind, y.kind);
        // Each kind stores only the fields it uses.
        if (x.kind == kMaterialImage) {
            EXPECT_EQ(x.x, y.x);
            EXPECT_EQ(x.y, y.y);
            EXPECT_EQ(x.mulx, y.mulx);
            EXPECT_EQ(x.muly, y.muly);
            EXPECT_EQ(x.rot, y.rot);
        } else if (x.kind == kMaterialFrameRect) {
            EXPECT_EQ(x.x0, y.x0);
            EXPECT_EQ(x.y0, y.y0);
            EXPECT_EQ(x.x1, y.x1);
            EXPECT_EQ(x.y1, y.y1);
        } else {
            // Reached by every kind other than image and frame rectangle: these are described by
            // their points.
            EXPECT_EQ(x.points, y.points);
        }
        EXPECT_EQ(x.fw, y.fw);
        EXPECT_EQ(x.color, y.color);
        if (x.kind == kMaterialImage) ExpectSamePixels(x.image, y.image, at + " material");
    }
}

// Compares layers slot by slot, so their order and ids count as well. The creation time and
// revision are not compared, which lets a document match its reopened or copied self whatever its
// save stamps are.
inline void ExpectSameDocument(CDidudEngine& a, CDidudEngine& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.dpi, b.dpi);
    EXPECT_EQ(a.checkerBG, b.checkerBG);
    EXPECT_EQ(a.bgColor, b.bgColor);
    EXPECT_EQ(a.comicGuide, b.comicGuide);
    EXPECT_EQ(a.comicGuideVisible, b.comicGuideVisible);
    EXPECT_EQ(a.spread, b.spread);
    EXPECT_EQ(a.nuritashi, b.nuritashi);
    EXPECT_EQ(a.innerWidth, b.innerWidth);
    EXPECT_EQ(a.innerHeight, b.innerHeight);
    EXPECT_EQ(a.outerWidth, b.outerWidth);
    EXPECT_EQ(a.outerHeight, b.outerHeight);
    EXPECT_EQ(a.spineWidth, b.spineWidth);
    EXPECT_EQ(a.guides, b.guides);
    // The loop below indexes both lists by the size of the first, so unequal sizes must stop here.
    ASSERT_EQ(a.snaps.size(), b.snaps.size());
    for (size_t i = 0; i < a.snaps.size(); ++i) {
        EXPECT_EQ(a.snaps[i].name, b.snaps[i].name);
        EXPECT_EQ(a.snaps[i].kind, b.snaps[i].kind);
        EXPECT_EQ(a.snaps[i].angle, b.snaps[i].angle);
        EXPECT_EQ(a.snaps[i].points, b.snaps[i].points);
        EXPECT_EQ(a.snaps[i].ellipse, b.snaps[i].ellipse);
        EXPECT_EQ(a.snaps[i].centerX, b.snaps[i].centerX);
        EXPECT_EQ(a.snaps[i].centerY, b.snaps[i].centerY);
        EXPECT_EQ(a.snaps[i].vanishPoints, b.snaps[i].vanishPoints);
        EXPECT_EQ(a.snaps[i].vanishState, b.snaps[i].vanishState);
    }
    EXPECT_EQ(a.ActiveIndex(), b.ActiveIndex());
    ASSERT_EQ(a.layers.count, b.layers.count);
    for (int i = 0; i < a.layers.count; ++i) ExpectSameLayer(a.LayerAt(i), b.LayerAt(i), i);
}

// P is deduced from the colour, so pass the pixel type of the image itself: Bpp32 for image32,
// Bpp8 for image8.
template <class P, class TTiled>
void FillRect(TTiled& image, P colour, int x, int y, int w, int h) {
    CFillInfo<P> fill;
    fill.color = colour;
    image.Fill(&fill, x, y, w, h);
}

// Gives each test a folder of its own and the services that documents need. A document keeps
// pointers to align_ and system_, so it must be destroyed before the fixture; documents local to a
// test body are.
class PmpTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pimola-pmp-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, which is why it gets the string's
        // own buffer. If it fails, the ASSERT in SetUp keeps the test body from running.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // Restores the owner's rights first, since a folder without write permission could not be
        // emptied. The error code variants keep a failed cleanup from throwing out of the
        // teardown.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    std::u16string Path(const std::string& name) const { return ToUnicodeString((dir_ / name).string()); }
    std::unique_ptr<CDidudEngine> NewDoc() { return std::make_unique<CDidudEngine>(&align_, &system_); }

    // Appends a layer on top (id = slot + 10).
    CDidudLayer* Add(CDidudEngine& doc, int32_t type, int parentId = -1, int w = -1, int h = -1) {
        CDidudLayer* layer = doc.layers.add();
        layer->engine = &doc;
        layer->type = type;
        // Sizes of 0 or less fall back to the document's, so the document must be initialized
        // before layers are added without a size.
        layer->Initialize(w > 0 ? w : doc.width, h > 0 ? h : doc.height);
        // The count already includes the new layer: the first has count 1 and gets id 10 in slot
        // 0. Ids stay unique only while no layer is removed.
        layer->id = doc.layers.count + 9;
        layer->parentId = parentId;
        // The name holds a character outside ASCII, so each saved and reopened document also tests
        // the text encoding.
        layer->name = u"layer \u3042 " + ToUnicodeString(std::to_string(doc.layers.count));
        if (type == kLayerFolder) layer->mode = kModeThrough;
        return layer;
    }

    // A document holding every layer kind and every property the format stores.
    std::unique_ptr<CDidudEngine> RichDocument();

    FixedTextBackend backend_;
    // Declared after backend_ and so destroyed before it, while the backend it points to still
    // exists. Keep this order.
    ScopedTextBackend scopedText_{&backend_};
    ScopedVectorServices services_{&TheVectorObjectServices()};
    CDidudAlign align_;
    CDidudSystem system_;
    std::filesystem::path dir_;
};

}  // namespace vuvo::pmptest
