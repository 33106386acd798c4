// A document whose layers left their levels for the first showing (as an opened one does) draws at a
// level in bands exactly as with the levels built, and the drawing builds them.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/threads.h"
#include "tests/support/b4_page.h"
#include "tiles/mipmap/mipmap_fast.h"
#include "view/draw/view_draw.h"
#include "view/view.h"

namespace vuvo {
namespace {

// Compares row by row and just the visible width, so bytes beyond the end of a row cannot affect
// the result. Images of different size count as unequal before any memory is read.
bool DeferredViewSameBytes(const CImage32& a, const CImage32& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        if (std::memcmp(a.PixelAddressNC(0, y), b.PixelAddressNC(0, y), sizeof(TBpp32) * a.width) != 0) return false;
    return true;
}

TEST(ViewDeferredLevelsTest, BandedDrawAtALevelBuildsDeferredChainsFirst) {
    fixture::TB4PageOptions options;
    options.scale = 0.1;
    options.derived = true;
    fixture::CB4Page page(options);
    CDidudEngine& doc = page.Doc();
    CDidudView view;
    view.Initialize(&doc);
    view.ResizeView(64, 64);
    const int w = doc.width / 4, h = doc.height / 4;
    CImage32 built(w, h);
    // The reference is drawn before anything is deferred, from the levels the page came with.
    // Level 2 goes with scale 0.25 and a quarter of the document's size.
    view.draw->DrawCanvasMT(&built, NRECT(0, 0, 0, 0), 2, 0.25, false);
    // Each pass has to defer the levels anew, because the drawing in the pass before has built
    // them.
    for (int workers : {1, 0}) {
        SetWorkerLimit(workers);
        int deferred = 0;
        for (int i = 0; i < doc.layers.count; ++i) {
            CDidudLayer* l = doc.LayerAt(i);
            if (l->type == kLayer32) DeferMipmapBuild(&l->mipmap32);
            if (l->type == kLayer8) DeferMipmapBuild(&l->mipmap8);
            if (l->type == kLayer1) DeferMipmapBuild(&l->mipmap1);
            deferred += l->mipmap32.Deferred() || l->mipmap8.Deferred() || l->mipmap1.Deferred();
        }
        // Guards against an empty test: with few or no deferred layers the comparison below would
        // prove little.
        ASSERT_GT(deferred, 10);
        CImage32 drawn(w, h);
        view.draw->DrawCanvasMT(&drawn, NRECT(0, 0, 0, 0), 2, 0.25, false);
        EXPECT_TRUE(DeferredViewSameBytes(built, drawn)) << workers << " workers";
        for (int i = 0; i < doc.layers.count; ++i) {
            const CDidudLayer* l = doc.LayerAt(i);
            EXPECT_FALSE(l->mipmap32.Deferred() || l->mipmap8.Deferred() || l->mipmap1.Deferred()) << "layer " << i;
        }
    }
    // The limit belongs to neither the page nor the view, so it is put back for tests that run
    // later.
    SetWorkerLimit(0);
}

}  // namespace
}  // namespace vuvo
