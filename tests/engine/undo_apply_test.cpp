/*
 * Applies recorded undo steps to a live document and checks that its content, its derived images,
 * the step counters and the redraw and progress services come out right. A test usually pushes a
 * step, makes the edit, then undoes and redoes it and compares TState snapshots taken along the
 * way. Allocation failures are injected through process-wide switches, which the fixture resets
 * around each test. The last part runs random edit histories from a seed and keeps a digest per
 * step, so that long runs stay affordable.
 */
#include "engine/undo/undo_apply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/image/image_alloc.h"
#include "engine/geometry/layer_geometry.h"
#include "engine/material/material.h"
#include "engine/settings/system.h"
#include "stack_builder.h"
#include "tiles/mipmap/mipmap_reduce.h"

namespace vuvo {
namespace {

constexpr TBpp32 kRed = Bpp32(0xFFFF0000);
constexpr TBpp32 kBlue = Bpp32(0xFF0000FF);

// Changes the pixels only. Nothing derived from them is refreshed, so thumbnails and smaller
// levels are stale until the owner's OnUpdate runs; PaintLayer and Select below do both.
template <class TTiles, class P>
void Paint(TTiles& img, const NRECT& r, P c) {
    CFillInfo<P> info;
    info.color = c;
    img.Fill(&info, r.x, r.y, r.w, r.h);
}

// Turns the seed into a value of the layer's own depth, so one call works on any kind. A 32-bit
// layer gets an opaque colour, an 8-bit one seed * 37 + 1 cut to a byte (seed 7 gives 260, stored
// as 4), and a 1-bit one the lowest bit of the seed, so an even seed clears its pixels. Folders
// and object layers get no pixels but are still told of an update.
void PaintLayer(CDidudLayer* l, const NRECT& r, uint32_t seed) {
    switch (l->type) {
        case kLayer32: Paint(l->image32, r, Bpp32(0xFF000000u | (seed * 2654435761u >> 8))); break;
        case kLayer8: Paint(l->image8, r, TBpp8{static_cast<uint8_t>(seed * 37 + 1)}); break;
        case kLayer1: Paint(l->image1, r, TBpp1{static_cast<uint8_t>(seed & 1)}); break;
        default: break;
    }
    l->OnUpdate();
}

// Adds the rectangle to whatever the mask already holds; nothing is cleared first. The kind has to
// be set by hand, because painting the mask does not touch it.
void Select(CDidudSelect* sel, const NRECT& r) {
    Paint(sel->mask, r, TBpp8{255});
    sel->selectType = kSelectShape;
    sel->OnUpdate();
}

// Row y of a tiled image as PixelGet reads it, into row[0 .. w - 1] (w at most the image's width), a cell's
// share at a time (an absent cell is its fill value). A state is taken several times a step, and a lookup
// per pixel made the long histories spend most of their time here.
template <class Tiled>
void ReadRow(const Tiled& image, int y, int w, uint32_t* row) {
    constexpr int kSide = Tiled::kTileSize;
    // A row 300 wide, with cells of 128, is read in runs of 128, 128 and 44. Each run lies in one
    // cell, so the tile is looked up once per run.
    for (int x0 = 0; x0 < w; x0 += kSide) {
        const int n = std::min(kSide, w - x0);
        const auto* tile = image.Tile(x0 / kSide, y / kSide);
        if (tile == nullptr) {
            // Without a tile the whole run has one value, so a single PixelGet at its start is
            // enough.
            std::fill_n(row + x0, n, static_cast<uint32_t>(image.PixelGet(x0, y).c));
        } else if constexpr (std::is_same_v<decltype(tile), const CImage1*>) {
            // One-bit pixels have no address of their own, so they are read one by one through the
            // accessor.
            for (int i = 0; i < n; ++i) row[x0 + i] = tile->PixelGet(i, y % kSide).c;
        } else {
            const auto* pixels = tile->PixelAddressNC(0, y % kSide);
            for (int i = 0; i < n; ++i) row[x0 + i] = pixels[i].c;
        }
    }
}

// The start of each hash in a state. A hash that nothing was added to still equals this value:
// that of a layer without a non-zero pixel, and the mask's when there is no selection.
constexpr uint64_t kHashSeed = 1469598103934665603u;

// FNV-1a over 32-bit values, continuing from h, in four interleaved chains folded at the end: a digest
// reads every pixel of several states a step, and one chain of multiplies was most of its time.
uint64_t HashOn(uint64_t h, const uint32_t* values, size_t n) {
    // An empty run leaves the hash as it is. Rows without content then add nothing, and an image
    // that was re-fitted with more empty rows around the same pixels hashes alike.
    if (n == 0) return h;
    constexpr uint64_t kPrime = 1099511628211u;
    uint64_t a = h, b = h ^ 1, c = h ^ 2, d = h ^ 3;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        a = (a ^ values[i]) * kPrime;
        b = (b ^ values[i + 1]) * kPrime;
        c = (c ^ values[i + 2]) * kPrime;
        d = (d ^ values[i + 3]) * kPrime;
    }
    // Values left over after the groups of four go on the first chain: of six values, the last
    // two. The count n is mixed in by the fold below, so runs of different length are told apart.
    for (; i < n; ++i) a = (a ^ values[i]) * kPrime;
    return ((((((a ^ n) * kPrime) ^ b) * kPrime ^ c) * kPrime) ^ d) * kPrime;
}

// The non-zero pixels of a tiled image inside w x h as (x + dx, y + dy, value) triples, in row order: hashed
// on *hash, and appended to *out unless it is null.
template <class Tiled>
void NonZeroPixels(const Tiled& image, int w, int h, int dx, int dy, uint64_t* hash, std::vector<uint32_t>* out) {
    // The caller gives the layer's size, which may exceed that of the image; reading past the
    // image's width would break what ReadRow asks for.
    w = std::min(w, image.width);
    h = std::min(h, image.height);
    if (w <= 0) return;
    std::vector<uint32_t> row(static_cast<size_t>(w));
    std::vector<uint32_t> triples(3 * static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        ReadRow(image, y, w, row.data());
        uint32_t* p = triples.data();
        // Moves the coordinates by the layer's offset before hashing. A pixel at (5, 0) in an
        // image at offset 10 and one at (15, 0) in an image at offset 0 give the same triple. A
        // negative sum wraps when cast, but in the same way each time.
        for (int x = 0; x < w; ++x) {
            if (row[static_cast<size_t>(x)] == 0) continue;
            *p++ = static_cast<uint32_t>(x + dx);
            *p++ = static_cast<uint32_t>(y + dy);
            *p++ = row[static_cast<size_t>(x)];
        }
        const size_t n = static_cast<size_t>(p - triples.data());
        *hash = HashOn(*hash, triples.data(), n);
        if (out) out->insert(out->end(), triples.data(), p);
    }
}

// What undo must bring back: every layer's record and pixels, the active selection and the canvas.
struct TState {
    std::string canvas;
    std::vector<std::string> layers;
    std::vector<std::vector<uint32_t>> pixels;  // empty in a digest's state
    int selectType = 0;
    std::vector<uint8_t> mask;                  // empty in a digest's state
    std::vector<uint64_t> pixelHashes;
    uint64_t maskHash = kHashSeed;

    // The whole state, or (withPixels false) its records and hashes only, which is all a digest reads.
    static TState Of(const CDidudEngine& doc, bool withPixels = true) {
        // Layer materials are not part of the record, and of an object only its kind, visibility,
        // colour and font are. A step that changes something else on an object layer passes a
        // comparison of states unnoticed, which is why the object and material test below builds
        // its own strings.
        TState s;
        s.canvas = std::to_string(doc.width) + "x" + std::to_string(doc.height) + " dpi " + std::to_string(doc.dpi) +
                   " bg " + std::to_string(doc.checkerBG) + "/" + std::to_string(doc.bgColor.c);
        for (int i = 0; i < doc.layers.count; ++i) {
            const CDidudLayer* l = doc.LayerAt(i);
            const TDidudLayerProp p = TDidudLayerProp::Of(*l);
            std::string rec = "type " + std::to_string(l->type) + " id " + std::to_string(l->id) + " parent " +
                              std::to_string(l->parentId) + " group " + std::to_string(l->group) + " mode " +
                              std::to_string(p.mode) + " vis " + std::to_string(p.visible) + " alpha " +
                              std::to_string(p.alpha) + " ht " + std::to_string(p.halftoneType) + " name " +
                              std::string(p.name.begin(), p.name.end());
            for (int k = 0; k < l->VectorNum(); ++k) {
                const CVectorObject* o = l->Vector(k);
                const std::u16string font = o->FontName();
                rec += " obj " + std::to_string(o->Kind()) + "/" + std::to_string(o->Visible()) + "/" +
                       std::to_string(o->Color().c) + "/" + std::string(font.begin(), font.end());
            }
            s.layers.push_back(rec);
            // The pixels as they lie on the canvas: a layer moved away and back may keep a larger image
            // (moving re-fits it), which holds the same pixels.
            std::vector<uint32_t> px;
            std::vector<uint32_t>* out = withPixels ? &px : nullptr;
            uint64_t hash = kHashSeed;
            const int w = l->Width(), h = l->Height();
            // At most one of these three lines runs for a layer. A kind that matches none of them,
            // such as a folder, keeps an empty pixel list and the start value as its hash, but
            // both are pushed all the same, so that index i stays layer i in each list.
            if (l->Type32()) NonZeroPixels(l->image32, w, h, l->ofsx, l->ofsy, &hash, out);
            if (l->type == kLayer8) NonZeroPixels(l->image8, w, h, l->ofsx, l->ofsy, &hash, out);
            if (l->type == kLayer1) NonZeroPixels(l->image1, w, h, l->ofsx, l->ofsy, &hash, out);
            s.pixels.push_back(std::move(px));
            s.pixelHashes.push_back(hash);
        }
        if (const CDidudSelect* sel = doc.ActiveSelect()) {
            s.selectType = sel->selectType;
            const int w = sel->mask.width, h = sel->mask.height;
            if (w > 0 && h > 0) {
                std::vector<uint32_t> row(static_cast<size_t>(w));
                // The row's bytes four to a word for the hash, the last word padded with zeros.
                std::vector<uint8_t> bytes(static_cast<size_t>(w + 3) / 4 * 4);
                // A mask 90 wide takes (90 + 3) / 4 = 23 words, that is 92 bytes. Only the first
                // 90 are written per row, so the two at the end stay zero and cannot make equal
                // masks hash differently.
                std::vector<uint32_t> words(bytes.size() / 4);
                if (withPixels) s.mask.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
                for (int y = 0; y < h; ++y) {
                    ReadRow(sel->mask, y, w, row.data());
                    std::copy(row.begin(), row.end(), bytes.begin());
                    std::memcpy(words.data(), bytes.data(), bytes.size());
                    s.maskHash = HashOn(s.maskHash, words.data(), words.size());
                    // Stores the w real bytes without the padding.
                    if (withPixels) s.mask.insert(s.mask.end(), bytes.begin(), bytes.begin() + w);
                }
            }
        }
        return s;
    }
    // Compares all members, pixel lists included, so both sides must have been taken with the same
    // withPixels. A records-only state differs from a full one as soon as a layer holds a non-zero
    // pixel.
    bool operator==(const TState&) const = default;
    // GoogleTest calls this when a comparison fails. It prints hashes in place of pixels, as a
    // full list would bury the record that differs.
    friend void PrintTo(const TState& s, std::ostream* os) {
        *os << s.canvas << ", selection " << s.selectType << " hash " << s.maskHash;
        for (size_t i = 0; i < s.layers.size(); ++i) *os << "\n  [" << s.layers[i] << "] pixels " << s.pixelHashes[i];
    }
    // A redone selection step comes back as a shape (or none), whatever kind it was made as: the kinds
    // with content read alike.
    TState AsRedone() const {
        TState s = *this;
        s.selectType = RedoneSelectType();
        return s;
    }
    // An empty selection stays empty, and any other kind reads as a shape, so states before and
    // after a redo can be compared without regard to how the selection was made.
    int RedoneSelectType() const { return selectType != kSelectNone ? kSelectShape : selectType; }
    // The same compressed to a line per layer, for keeping one per step; RedoneDigest is AsRedone().Digest()
    // without the copy.
    std::string Digest() const { return DigestAs(selectType); }
    std::string RedoneDigest() const { return DigestAs(RedoneSelectType()); }
    std::string DigestAs(int type) const {
        std::string d = canvas + " sel " + std::to_string(type) + " " + std::to_string(maskHash);
        for (size_t i = 0; i < layers.size(); ++i) d += "\n  [" + layers[i] + "] " + std::to_string(pixelHashes[i]);
        return d;
    }
};

class UndoApplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetImageMallocForTesting();
        ASSERT_TRUE(doc.Initialize(300, 200, kLayer32));
        undo.Bind(&doc);
        undo.cutSize = int64_t{1} << 40;
    }
    // The failure switches are process-wide. A fatal assertion can leave a test while one is still
    // armed, and without this the next test's allocations would fail.
    void TearDown() override {
        FailImageTileAllocationForTesting(-1);
        ResetImageMallocForTesting();
    }
    // A type other than the three named ones gives a 32-bit layer. The new layer's index is
    // dropped, so callers that need it look it up by id or call the document themselves.
    CDidudLayer* Add(int32_t type) {
        int index = 0;
        CDidudLayer* l = type == kLayer8   ? doc.AddLayer8(&index, false)
                         : type == kLayer1 ? doc.AddLayer1(&index, false)
                         : type == kLayerFolder ? doc.AddLayerFolder(&index, false)
                                                : doc.AddLayer32(&index, false);
        return l;
    }
    TUndoApplied Undo() { return UndoRedoApply(kUndoModeUndo, doc, undo); }
    TUndoApplied Redo() { return UndoRedoApply(kUndoModeRedo, doc, undo); }

    // The order of these members matters. The document is given the addresses of the two objects
    // above it, and the history is bound to the document, so each is made after what it refers to
    // and destroyed before it.
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    test::ScopedLanguage english{kLanguageEnglish};
    CDidudUndo undo;
};

TEST(UndoApplyTables, EveryKindAnswersItsUpdateFlagsAndRotationsTranslate) {
    const struct {
        TUndoType kind;
        int mask;
    } masks[] = {{kUndoRect32, 0x11},         {kUndoRect8, 0x11},        {kUndoRect1, 0x11},
                 {kUndoSelectRect, 0x100},    {kUndoLayer, 0x8A0},       {kUndoLayerAdd, 0x8A0},
                 {kUndoLayerDelete, 0x8A0},   {kUndoLayerInsert, 0x820}, {kUndoLayerInserts, 0x820},
                 {kUndoLayerSelect, 0x8A0},   {kUndoLayerProp, 0x8A0},   {kUndoLayerMerge, 0x820},
                 {kUndoLayerMove, 0x11},      {kUndoLayerMovePart, 0x11}, {kUndoLayerMovePartCopy, 0x11},
                 {kUndoLayerMoveMany, 0x91},  {kUndoLayer2, 0x8A0},      {kUndoGroup, 0x800},
                 {kUndoVector, 0x80A1},       {kUndoVectorAdd, 0x8081},  {kUndoVectorDelete, 0x8081},
                 {kUndoVectorProp, 0x80A1},   {kUndoVectorInsert, 0x80A1}, {kUndoVectorMoves, 0x80A1},
                 {kUndoVectorRotates, 0x80A1}, {kUndoRotate, 0xA1},      {kUndoCore, 0xAA0},
                 {kUndoRange, 0xA20},         {kUndoDpi, 0x200},         {kUndoBG, 0x220},
                 {kUndoMatAdd, 0x21},         {kUndoMatDelete, 0x21},    {kUndoMatMove, 0x20},
                 {kUndoMatInsert, 0x21},      {4, 0},                    {99, 0}};
    for (const auto& m : masks) EXPECT_EQ(UndoKindMask(m.kind), m.mask) << "kind " << m.kind;

    const struct {
        TUndoRotType rot;
        int undo, redo;
    } rots[] = {{kUndoRotRight, 1, 0}, {kUndoRotLeft, 0, 1}, {kUndo180, 4, 4}, {kUndoMirror, 2, 2},
                {kUndoUpsideDown, 3, 3}, {5, -1, -1}};
    // Quarter turns are undone by the opposite quarter turn, so their two codes swap. A half turn
    // and the two mirrorings undo themselves and keep one code both ways. An unknown rotation
    // gives -1.
    for (const auto& r : rots) {
        EXPECT_EQ(UndoRotateCode(r.rot, false), r.undo) << "rotation " << r.rot;
        EXPECT_EQ(UndoRotateCode(r.rot, true), r.redo) << "rotation " << r.rot;
    }
}

TEST_F(UndoApplyTest, AppliedStepsAnswerTheirKindsFlagsAndNothingLeftAnswersZero) {
    EXPECT_EQ(UndoRedoAct(kUndoModeUndo, nullptr, &doc, nullptr, &undo, nullptr), 0) << "empty history";

    const NRECT r(10, 10, 40, 40);
    // A step of this kind is pushed before the edit, because it saves the pixels as they are at
    // that moment. Pushed afterwards, it would restore the painted state.
    undo.PushUndoRect(doc.ActiveLayer()->image32, &r, 0, "Brush");
    Paint(doc.ActiveLayer()->image32, r, kRed);
    undo.PushUndoDpi(doc.dpi, 300, "dpi");
    doc.SetDpi(300);

    int kind = 0;
    EXPECT_EQ(UndoRedoAct(kUndoModeRedo, nullptr, &doc, nullptr, &undo, &kind), 0) << "nothing undone";
    // When there is nothing to apply, the kind is set to -1, so a caller cannot take the value of
    // an earlier step for this one's.
    EXPECT_EQ(kind, -1);
    // Steps come back last first: the resolution, then the brush, and forward again in the order
    // in which they were made.
    EXPECT_EQ(UndoRedoAct(kUndoModeUndo, nullptr, &doc, nullptr, &undo, &kind), 0x200);
    EXPECT_EQ(kind, kUndoDpi);
    EXPECT_EQ(doc.Dpi(), kDefaultDpi);
    EXPECT_EQ(UndoRedoAct(kUndoModeUndo, nullptr, &doc, nullptr, &undo, &kind), 0x11);
    EXPECT_EQ(kind, kUndoRect32);
    EXPECT_EQ(doc.ActiveLayer()->image32.PixelGet(20, 20), Bpp32(0));
    EXPECT_EQ(UndoRedoAct(kUndoModeUndo, nullptr, &doc, nullptr, &undo, &kind), 0) << "everything undone";
    EXPECT_EQ(UndoRedoAct(kUndoModeRedo, nullptr, &doc, nullptr, &undo, &kind), 0x11);
    EXPECT_EQ(doc.ActiveLayer()->image32.PixelGet(20, 20), kRed);
    EXPECT_EQ(UndoRedoAct(kUndoModeRedo, nullptr, &doc, nullptr, &undo, &kind), 0x200);
    EXPECT_EQ(doc.Dpi(), 300);
}

TEST_F(UndoApplyTest, ARectangleStepTouchesOnlyItsWholeCells) {
    CImageTile32& px = doc.ActiveLayer()->image32;
    const NRECT r(10, 10, 40, 40);  // cell (0, 0)
    undo.PushUndoRect(px, &r, 0, "Brush");
    Paint(px, NRECT(0, 0, 300, 200), kRed);  // the stroke spilled over, as a later unrecorded change would
    ASSERT_TRUE(Undo().applied);
    // The recorded rectangle ends at 49, yet pixel 127 is restored too, since the step holds whole
    // cells of 128.
    EXPECT_EQ(px.PixelGet(127, 127), Bpp32(0)) << "the whole cell comes back";
    EXPECT_EQ(px.PixelGet(128, 0), kRed) << "the next cell keeps what it has";
    EXPECT_EQ(px.PixelGet(0, 128), kRed);
    EXPECT_EQ(px.Tile(0, 0), nullptr) << "a uniform cell is no tile";
}

TEST_F(UndoApplyTest, SelectAllOnAnEmptySelectionUndoesToNoneAndRedoesToTheWholeCanvasAsAShape) {
    CDidudSelect* sel = doc.ActiveSelect();
    const NRECT all(0, 0, sel->mask.width, sel->mask.height);
    // The rectangle spans the whole mask, as each of its cells is about to change; a cell outside
    // the recorded rectangle would not be restored.
    undo.PushUndoSelectRect(sel->mask, &all, 0, sel->selectType, "Select (All)");
    for (int r = 0; r < sel->mask.TilesY(); ++r)
        for (int c = 0; c < sel->mask.TilesX(); ++c) sel->mask.SetFillValue(c, r, TBpp8{255});
    sel->selectType = kSelectAll;

    const TUndoApplied u = Undo();
    ASSERT_TRUE(u.applied);
    EXPECT_EQ(u.mask, 0x100);
    EXPECT_EQ(sel->selectType, kSelectNone);
    EXPECT_FALSE(sel->mask.HasContent());

    ASSERT_TRUE(Redo().applied);
    EXPECT_EQ(sel->selectType, kSelectShape) << "the redo's record is judged by the mask, not by the kind it had";
    // After the redo the position stands just past the step, so the step's own record is one below
    // it.
    EXPECT_EQ(undo.RedoRecord(undo.Position() - 1).selectType, kSelectShape);
    EXPECT_EQ(sel->mask.PixelGet(299, 199).c, 255);
    EXPECT_EQ(sel->mask.PixelGet(0, 0).c, 255);
    EXPECT_EQ(sel->mask.Tile(0, 0), nullptr) << "uniform cells come back uniform";
}

TEST_F(UndoApplyTest, CanvasRotationsUndoTheOppositeWayAndRedoTheSameWay) {
    // The painted corner makes the picture lopsided, so that each of the five turns gives a
    // different result and a wrong code cannot pass.
    Paint(doc.ActiveLayer()->image32, NRECT(0, 0, 10, 10), kRed);  // top-left corner
    const TState start = TState::Of(doc);
    const struct {
        TUndoRotType rot;
        int code;
    } cases[] = {{kUndoRotRight, 0}, {kUndoRotLeft, 1}, {kUndo180, 4}, {kUndoMirror, 2}, {kUndoUpsideDown, 3}};
    for (const auto& c : cases) {
        undo.PushUndoRotate(kUndoRotate, c.rot, "Rotate");
        // The code comes from the table above rather than from UndoRotateCode, so that the step is
        // checked against a value it did not supply itself.
        ASSERT_TRUE(doc.Rotate(c.code, nullptr));
        const TState turned = TState::Of(doc);
        const TUndoApplied u = Undo();
        ASSERT_TRUE(u.applied);
        EXPECT_EQ(u.mask, 0xA1);
        EXPECT_TRUE(TState::Of(doc) == start) << "undo of rotation " << c.rot;
        ASSERT_TRUE(Redo().applied);
        EXPECT_TRUE(TState::Of(doc) == turned) << "redo of rotation " << c.rot;
        // Ends each case undone: the next one then starts from the same picture, and the modified
        // count is back at zero after the loop.
        ASSERT_TRUE(Undo().applied);
    }
    EXPECT_EQ(doc.width, 300);
    EXPECT_EQ(undo.ModifiedCount(), 0);
}

// Restoring a whole document re-centres the view only when the canvas comes back at another size.
TEST_F(UndoApplyTest, DocumentStepsCentreTheViewWhenTheCanvasSizeChanges) {
    struct CentringView : HeadlessViewServices {
        void SetViewCenter() override { ++centred; }
        int centred = 0;
    } view;
    const struct {
        const char* what;
        std::function<void()> edit;
        int centred;  // per undo and per redo
    } cases[] = {
        {"canvas size", [&] { ASSERT_TRUE(doc.Resize(120, 90, 0, nullptr)); }, 1},
        {"resolution only", [&] { doc.SetDpi(300); }, 0},
    };
    for (const auto& c : cases) {
        view.centred = 0;
        // Both cases record the same kind of step, so the flags are equal as well. Only the canvas
        // size differs, which leaves it as the one thing that can decide about the centring.
        undo.PushUndoCore(doc, "Canvas");
        c.edit();
        const TUndoApplied u = UndoRedoApply(kUndoModeUndo, doc, undo, &view);
        ASSERT_TRUE(u.applied) << c.what;
        EXPECT_EQ(u.mask, 0xAA0);
        EXPECT_EQ(doc.width, 300);
        EXPECT_EQ(view.centred, c.centred) << c.what;
        ASSERT_TRUE(UndoRedoApply(kUndoModeRedo, doc, undo, &view).applied) << c.what;
        EXPECT_EQ(view.centred, 2 * c.centred) << c.what;
        // Takes the edit back, so that the next case starts at 300 by 200 again. The counter is
        // reset at the top of the loop, so this undo does not count.
        ASSERT_TRUE(UndoRedoApply(kUndoModeUndo, doc, undo, &view).applied) << c.what;
    }
}

TEST_F(UndoApplyTest, LayerMovesBetweenFoldersComeBackWithTheirParents) {
    CDidudLayer* folder = Add(kLayerFolder);
    Add(kLayer8);
    const int folderIndex = doc.FindIndexByID(folder->id);
    const int moved = doc.FindIndexByID(doc.LayerAt(0)->id);
    const TState start = TState::Of(doc);

    undo.PushUndoLayerInserts(doc, "Layer (Move)");
    // The move changes both the layer's place in the stack and its parent. The step is given only
    // the document, so it has to bring back both for the whole stack.
    ASSERT_TRUE(doc.MoveLayer(moved, folderIndex, folder->id));
    const TState inside = TState::Of(doc);
    ASSERT_NE(inside, start);

    const TUndoApplied u = Undo();
    ASSERT_TRUE(u.applied);
    EXPECT_EQ(u.mask, 0x820);
    EXPECT_EQ(TState::Of(doc), start);
    EXPECT_TRUE(doc.CheckLayerStack(false));
    ASSERT_TRUE(Redo().applied);
    EXPECT_EQ(TState::Of(doc), inside);
}

// Counts the redraw marks it is given.
class CountingViews : public ViewServices {
public:
    void AddDirty() override { ++marks; }
    void AddDirty(int, int, int, int) override { ++marks; }
    void UpdateCanvas(int) override {}
    int marks = 0;
};

// A step marks the view of its own document: the one its window set, else the process-wide one; a view
// named by the caller wins.
TEST_F(UndoApplyTest, StepsMarkTheViewOfTheirOwnDocument) {
    // Four counters for the four candidates: the process-wide view, this document's own, another
    // document's, and one passed with the call. Each undo or redo below may raise just the one
    // that has priority at that point.
    CountingViews installed, mine, other, named;
    ScopedViewServices scope(&installed);
    CDidudEngine second{&align, &system};
    ASSERT_TRUE(second.Initialize(100, 80, kLayer32));
    second.SetViews(&other);
    CDidudLayer* l = doc.LayerAt(0);
    auto step = [&] {
        const NRECT r(10, 10, 40, 40);
        undo.PushUndoRect(l->image32, &r, 0, "Brush");
        PaintLayer(l, r, 3);
    };

    step();
    ASSERT_TRUE(Undo().applied);
    EXPECT_GT(installed.marks, 0) << "no view of its own yet";
    doc.SetViews(&mine);
    // Cleared because the first undo marked this view; from here on it must stay at zero.
    installed.marks = 0;
    ASSERT_TRUE(Redo().applied);
    EXPECT_GT(mine.marks, 0);
    ASSERT_TRUE(UndoRedoApply(kUndoModeUndo, doc, undo, &named).applied);
    EXPECT_GT(named.marks, 0);
    EXPECT_EQ(installed.marks, 0);
    EXPECT_EQ(other.marks, 0) << "another document's view is never marked";
    // The fixture's document outlives the local view, so the pointer has to be taken back before
    // the test ends. The second document needs no such line: it is declared after its view and
    // goes first.
    doc.SetViews(nullptr);
}

// Counts the progress brackets it is asked to show.
class CountingProgressWindow : public WindowServices {
public:
    void BeginProgress() override { ++begins; }
    bool ReportProgress(const CProgressCallbackInfo&) override { return true; }
    void EndProgress() override { ++ends; }
    int begins = 0, ends = 0;
};

// Undoing a turn of the whole document shows its progress in the window of that document, not in the
// process-wide one; a document without a window uses the process-wide one.
TEST_F(UndoApplyTest, ATurnShowsItsProgressInItsOwnDocumentsWindow) {
    CountingProgressWindow installed, mine;
    ScopedWindowServices scope(&installed);
    doc.SetWindows(&mine);
    undo.PushUndoRotate(kUndoRotate, kUndoRotRight, "Rotate");
    // The turn itself is given no progress callback, so the one begin and end counted below come
    // from the undo.
    ASSERT_TRUE(doc.Rotate(UndoRotateCode(kUndoRotRight, true), nullptr));
    ASSERT_TRUE(Undo().applied);
    EXPECT_EQ(mine.begins, 1);
    EXPECT_EQ(mine.ends, 1);
    EXPECT_EQ(installed.begins, 0);
    // Taking the window away sends the next progress to the process-wide one, and also keeps the
    // fixture's document from holding a pointer to a local.
    doc.SetWindows(nullptr);
    ASSERT_TRUE(Redo().applied);
    EXPECT_EQ(installed.begins, 1);
    EXPECT_EQ(installed.ends, 1);
    EXPECT_EQ(mine.begins, 1);
}

// Everything a layer derives from its pixels and properties: thumbnails, levels, watercolour image, dots.
std::vector<uint32_t> DerivedImages(const CDidudLayer& l) {
    std::vector<uint32_t> v;
    for (int y = 0; y < l.thumb32.height; ++y)
        for (int x = 0; x < l.thumb32.width; ++x) v.push_back(l.thumb32.PixelGet(x, y).c);
    for (int y = 0; y < l.thumb8.height; ++y)
        for (int x = 0; x < l.thumb8.width; ++x) v.push_back(l.thumb8.PixelGet(x, y).c);
    // Thumbnails are listed in full, but of the larger images only each third pixel in both
    // directions. That is enough to see a rebuild, and both lists in a comparison sample the same
    // places.
    auto tiles = [&v](const auto& img) {
        for (int y = 0; y < img.height; y += 3)
            for (int x = 0; x < img.width; x += 3) v.push_back(static_cast<uint32_t>(img.PixelGet(x, y).c));
    };
    tiles(l.wcImage);
    // Only an 8-bit layer derives its one-bit image, the dots of its screen. In a 1-bit layer the
    // same member holds the layer's own pixels, so it is left out there.
    if (l.type == kLayer8) tiles(l.image1);
    if (l.type == kLayer32) tiles(*l.mipmap32.Level(1));
    if (l.type == kLayer8) tiles(*l.mipmap8.Level(1));
    if (l.type == kLayer1) tiles(*l.mipmap1.Level(1));
    return v;
}

// A property step rebuilds the derived images only when the change needs them (watercolour edge, screen,
// offset of a screened layer), and then exactly as a whole refresh does; a rename, an opacity or a
// visibility leaves them untouched.
TEST_F(UndoApplyTest, PropertyUndoRebuildsOnlyWhatTheChangeNeeds) {
    struct TCase {
        const char* what;
        int32_t type;
        bool screened;
        void (*change)(CDidudLayer*);
        bool rebuilds;
    };
    const TCase cases[] = {
        {"name", kLayer32, false, [](CDidudLayer* l) { l->name += u"2"; }, false},
        {"opacity", kLayer32, false, [](CDidudLayer* l) { l->alpha = 40; }, false},
        {"visibility and mode", kLayer8, true, [](CDidudLayer* l) { l->visible = false; l->mode = kModeNormal + 1; }, false},
        {"lock, draft and clipping", kLayer1, false,
         [](CDidudLayer* l) { l->locked = l->draft = l->clipping = true; }, false},
        {"offset of a plain layer", kLayer8, false, [](CDidudLayer* l) { l->ofsx = -128; }, false},
        {"watercolour edge", kLayer32, false, [](CDidudLayer* l) { l->effect = 1; l->wcEdgePx = 6; }, true},
        {"screen", kLayer8, false, [](CDidudLayer* l) { l->halftoneType = kHalftoneCircle; l->halftoneLine = 40; }, true},
        {"offset of a screened layer", kLayer8, true, [](CDidudLayer* l) { l->ofsx = -37; }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        undo.Clear();
        ASSERT_TRUE(doc.Initialize(300, 200, c.type));
        CDidudLayer* l = doc.LayerAt(0);
        PaintLayer(l, NRECT(20, 30, 180, 120), 9);
        // The screen is set before the step is pushed, so that it belongs to the recorded state
        // and the case changes only what it names.
        if (c.screened) l->SetHalftone(kHalftoneCircle, 50, true);
        l->OnUpdate();
        undo.PushUndoLayerProp(0, TDidudLayerProp::Of(*l), "Layer (Property)");
        c.change(l);
        // Brings the derived images up to date with the change first. Otherwise a missing rebuild
        // during the undo could not be told from images that were stale before it.
        if (c.type == kLayer8) l->SetHalftone();
        l->OnUpdate();
        // Marks that a rebuild overwrites.
        l->thumb32.Fill(Bpp32(0xFF123456));
        l->thumb8.Fill(TBpp8{77});
        // Taken after the marks are painted: a list equal to this one after the undo means that
        // nothing was rebuilt, since a rebuild would have replaced the marks.
        const std::vector<uint32_t> marked = DerivedImages(*l);

        ASSERT_TRUE(Undo().applied);
        const std::vector<uint32_t> undone = DerivedImages(*l);
        if (c.rebuilds) {
            // Runs a whole refresh on the undone layer and compares. If the step rebuilt all it
            // should, the refresh changes nothing.
            if (c.type == kLayer8) l->SetHalftone();
            l->OnUpdate();
            EXPECT_EQ(undone, DerivedImages(*l)) << "rebuilt as a whole refresh rebuilds";
            EXPECT_NE(undone, marked);
        } else {
            EXPECT_EQ(undone, marked) << "nothing derived was rebuilt";
        }
    }
}

// A move re-fits the layer's image around its content. Undone and redone, it must give the layer back the
// image it had, or an older rectangle record (image coordinates) lands off its place: a layer off the
// 128 grid (a half turn of a canvas with a layer reaching past its edge) shows it.
TEST_F(UndoApplyTest, UndoneMovesGiveBackTheImageOlderRectanglesWereRecordedIn) {
    struct TCase {
        const char* what;
        bool many;
        int dx, dy;
    };
    const TCase cases[] = {{"one layer", false, 23, -17}, {"a linked group", true, -41, 9}, {"by nothing", false, 0, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        undo.Clear();
        ASSERT_TRUE(doc.Initialize(300, 200, kLayer32));
        Add(kLayer8);
        CDidudLayer* l = doc.LayerAt(0);
        PaintLayer(l, NRECT(180, 40, 120, 90), 3);
        PaintLayer(doc.LayerAt(1), NRECT(20, 30, 60, 50), 4);
        // The content spans x from 180 to 299 and now runs from 230 to 349 on a canvas 300 wide.
        // The half turn below then leaves the layer off the grid of cells, which the assertion
        // after it makes sure of.
        ASSERT_TRUE(LayerMove(l, 50, 0));  // the content now reaches past the right edge
        ASSERT_TRUE(LayerMove(doc.LayerAt(1), 0, 70));
        ASSERT_TRUE(doc.Rotate(4, nullptr));
        ASSERT_FALSE(LayerIsOffsetAligned(*doc.LayerAt(0)));
        const TState start = TState::Of(doc);

        // The rectangle is in the coordinates of the layer's image, not of the canvas, so its
        // record is only right as long as the image has the same origin when it is undone.
        const NRECT r(100, 20, 90, 60);
        undo.PushUndoRect(l->image32, &r, 0, "Brush");
        PaintLayer(l, r, 5);
        const TState painted = TState::Of(doc);
        if (c.many) {
            undo.PushUndoLayerMoveMany({0, 1}, c.dx, c.dy, "Move Layers");
            ASSERT_TRUE(LayerMove(doc.LayerAt(0), c.dx, c.dy));
            ASSERT_TRUE(LayerMove(doc.LayerAt(1), c.dx, c.dy));
        } else {
            undo.PushUndoLayerMove(l, 0, c.dx, c.dy, "Move Layer");
            ASSERT_TRUE(LayerMove(l, c.dx, c.dy));
        }
        const TState moved = TState::Of(doc);

        ASSERT_TRUE(Undo().applied);
        EXPECT_EQ(TState::Of(doc), painted);
        // This is the undo that depends on the one before it. If the undone move had left the
        // image fitted in another way, the rectangle would be written to the wrong cells.
        ASSERT_TRUE(Undo().applied);
        EXPECT_EQ(TState::Of(doc), start) << "the rectangle went back where it was painted";
        ASSERT_TRUE(Redo().applied);
        EXPECT_EQ(TState::Of(doc), painted);
        ASSERT_TRUE(Redo().applied);
        EXPECT_EQ(TState::Of(doc), moved);
        // Undone again after the redo, the later-made image is put back too.
        ASSERT_TRUE(Undo().applied);
        ASSERT_TRUE(Undo().applied);
        EXPECT_EQ(TState::Of(doc), start);
    }
}

// Layer moves, canvas turns and the redo of a merge run the engine's own operations: made to fail at one
// allocation after another, each attempt must leave the document and the counters as they were.
TEST_F(UndoApplyTest, FailedMovesTurnsAndMergesChangeNothingAndAreNotCounted) {
    enum TStep { kMove, kTurn, kMerge };
    struct TCase {
        const char* name;
        TStep step;
        int mode;
    };
    const TCase cases[] = {{"undo of a layer move", kMove, kUndoModeUndo},
                           {"undo of a canvas turn", kTurn, kUndoModeUndo},
                           {"redo of a merge", kMerge, kUndoModeRedo}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        undo.Clear();
        ASSERT_TRUE(doc.Initialize(300, 200, kLayer32));
        Add(kLayer32);
        PaintLayer(doc.LayerAt(0), NRECT(10, 20, 150, 90), 3);
        PaintLayer(doc.LayerAt(1), NRECT(90, 60, 160, 120), 5);
        if (c.step == kMove) {
            undo.PushUndoLayerMove(1, 70, -45, "Move");
            ASSERT_TRUE(LayerMove(doc.LayerAt(1), 70, -45));
        } else if (c.step == kTurn) {
            undo.PushUndoRotate(kUndoRotate, kUndoRotRight, "Rotate");
            ASSERT_TRUE(doc.Rotate(UndoRotateCode(kUndoRotRight, true), nullptr));
        } else {
            undo.PushUndoLayerMerge(doc.LayerAt(1), 1, doc.LayerAt(0), 0, false, "Merge Down");
            ASSERT_TRUE(doc.CombineLower(1));
            // For a merge the step under test is the redo, which runs the merge itself again, so
            // the document is put into the undone state first.
            ASSERT_TRUE(Undo().applied);
        }
        const int back = c.mode == kUndoModeUndo ? kUndoModeRedo : kUndoModeUndo;
        const TState before = TState::Of(doc);
        const int modified = undo.ModifiedCount();
        // A clean run there and back gives the two states that each later attempt is measured
        // against: unchanged after a failure, or exactly the result of the step.
        ASSERT_TRUE(UndoRedoApply(c.mode, doc, undo).applied);
        const TState after = TState::Of(doc);
        ASSERT_NE(after, before);
        ASSERT_TRUE(UndoRedoApply(back, doc, undo).applied);
        ASSERT_EQ(TState::Of(doc), before);

        // Memory gone altogether, then one table allocation after another (every one at first, sparser
        // later) until none is left to fail. A failure the step can do without may let it through, but then
        // with the right result.
        ResetImageMallocForTesting();
        // Far more failures than one step has allocations, so none of them succeeds.
        FailNextImageAllocationsForTesting(100000);
        EXPECT_FALSE(UndoRedoApply(c.mode, doc, undo).applied);
        ResetImageMallocForTesting();
        ASSERT_EQ(TState::Of(doc), before);
        ASSERT_EQ(undo.ModifiedCount(), modified);
        int failures = 0;
        // Tries points 0 to 32 one by one, then in steps of 2 from 32, of 3 from about 64 and so
        // on, which keeps the number of full undo runs low for steps that allocate a lot.
        for (int point = 0;; point += 1 + point / 32) {
            FailImageTileAllocationForTesting(point);
            const TUndoApplied u = UndoRedoApply(c.mode, doc, undo);
            FailImageTileAllocationForTesting(-1);
            // Read before the switches are reset, so that it tells whether this attempt ran into
            // the injected failure.
            const bool hit = NImageMallocFailed();
            ResetImageMallocForTesting();
            if (!u.applied) {
                ++failures;
                ASSERT_EQ(TState::Of(doc), before) << "failure at " << point << " changed the document";
                ASSERT_EQ(undo.ModifiedCount(), modified);
                continue;
            }
            ASSERT_EQ(TState::Of(doc), after) << "failure at " << point << " went through with a wrong result";
            // The step went through without meeting the failure, so the point lies past its last
            // allocation and the search is over. The step stays applied, which the count after the
            // loop expects.
            if (!hit) break;
            // The step succeeded in spite of a failure, so it is taken back to give the next point
            // the same start.
            ASSERT_TRUE(UndoRedoApply(back, doc, undo).applied);
            ASSERT_LT(point, 5000);
        }
        EXPECT_GT(failures, 0);
        // The undos lower the modified count by one and the redo of the merge raises it by one;
        // the failed attempts in between must not show.
        EXPECT_EQ(undo.ModifiedCount(), modified + (c.mode == kUndoModeUndo ? -1 : 1));
    }
}

TEST_F(UndoApplyTest, AFailedRestoreLeavesTheLayerWholeAndIsNotCounted) {
    CDidudLayer* layer = doc.ActiveLayer();
    Paint(layer->image32, NRECT(0, 0, 300, 200), kBlue);
    // The record then holds plain fill values, while the squares painted next turn some cells into
    // tiles. The undo has to change cells from one form to the other.
    layer->image32.Optimize(nullptr);  // uniform cells, no tiles
    const NRECT r(0, 0, 300, 200);
    undo.PushUndoRect(layer->image32, &r, 0, "Brush");
    // The six squares run from (5, 3) to (255, 153) and touch cells in both rows, so a failure can
    // strike when part of the restore is already prepared.
    for (int i = 0; i < 6; ++i) Paint(layer->image32, NRECT(i * 50 + 5, i * 30 + 3, 20, 20), kRed);
    const TState edited = TState::Of(doc);
    const int modified = undo.ModifiedCount();

    // Make the step's allocations fail at one point after another (the first image allocation, then the
    // one after each table allocation in turn) until the step goes through.
    int failures = 0;
    for (int point = -1;; ++point) {
        if (point < 0)
            FailNextImageAllocationsForTesting(1);
        else
            FailImageTileAllocationForTesting(point);
        const TUndoApplied u = Undo();
        FailImageTileAllocationForTesting(-1);
        ResetImageMallocForTesting();
        if (u.applied) break;
        ++failures;
        EXPECT_EQ(TState::Of(doc), edited) << "failure at " << point << " left the layer half restored";
        // A failed undo leaves the history where it was: the step can still be undone and has not
        // moved to the redo side.
        EXPECT_EQ(undo.ModifiedCount(), modified);
        EXPECT_TRUE(undo.CanUndo());
        EXPECT_FALSE(undo.CanRedo());
        ASSERT_LT(point, 200);
    }
    EXPECT_GT(failures, 0);
    // (60, 40) lies inside the second square, which covers x 55 to 74 and y 33 to 52, so blue here
    // means that its red is gone.
    EXPECT_EQ(layer->image32.PixelGet(60, 40), kBlue);
    EXPECT_EQ(undo.ModifiedCount(), modified - 1);

    // A redo that needs tiles it cannot get leaves the layer as undone.
    const TState undone = TState::Of(doc);
    FailNextImageAllocationsForTesting(1000);
    EXPECT_FALSE(Redo().applied);
    ResetImageMallocForTesting();
    EXPECT_EQ(TState::Of(doc), undone);
    EXPECT_EQ(undo.ModifiedCount(), modified - 1);
    ASSERT_TRUE(Redo().applied);
    EXPECT_EQ(TState::Of(doc), edited);
}

TEST_F(UndoApplyTest, AStepWhoseLayerIsGoneIsRefused) {
    Add(kLayer32);
    Add(kLayer32);
    ASSERT_EQ(doc.layers.count, 3);
    const NRECT r(0, 0, 50, 50);
    undo.PushUndoRect(doc.LayerAt(1)->image32, &r, 1, "Brush");
    Paint(doc.LayerAt(1)->image32, r, kRed);
    undo.PushUndoLayer(doc.LayerAt(2), 2, "Fill");
    Paint(doc.LayerAt(2)->image32, r, kBlue);
    // A damaged history: layer 1 goes without a step, so index 1 and 2 now name other layers.
    doc.RemoveLayer(1);
    Paint(doc.LayerAt(1)->image32, NRECT(100, 100, 10, 10), kBlue);
    const TState before = TState::Of(doc);
    const int modified = undo.ModifiedCount();

    const TUndoApplied u = Undo();
    EXPECT_FALSE(u.applied) << "the whole-layer step names slot 2, now past the stack";
    // A refused step still reports its kind, so a caller can say which step failed.
    EXPECT_EQ(u.kind, kUndoLayer);
    EXPECT_EQ(TState::Of(doc), before);
    EXPECT_EQ(undo.ModifiedCount(), modified);
    EXPECT_FALSE(undo.CanRedo());

    // The rectangle step alone: the layer now at slot 1 is another layer with another id.
    CDidudUndo fresh;
    fresh.Bind(&doc);
    const int id = doc.LayerAt(1)->id;
    fresh.PushUndoRect(doc.LayerAt(1)->image32, &r, 1, "Brush");
    doc.LayerAt(1)->id = id + 100;  // as if another layer took the slot
    EXPECT_FALSE(UndoRedoApply(kUndoModeUndo, doc, fresh).applied);
    // With the id back the same step applies, which shows that the id alone had stopped it and
    // that the refusal did not use the step up.
    doc.LayerAt(1)->id = id;
    EXPECT_TRUE(UndoRedoApply(kUndoModeUndo, doc, fresh).applied);
}

// The objects in order (which are selected afterwards is the step's own choice, not restored).
std::string Objects(const CDidudLayer* l) {
    // Writes the lowest byte of each colour, with an h after a hidden object. Three fresh objects
    // read as 1 2 3, and with the second one hidden as 1 2h 3.
    std::string out;
    for (int i = 0; i < l->vectors.count; ++i)
        out += std::to_string(l->Vector(i)->Color().c & 0xFF) + (l->Vector(i)->Visible() ? " " : "h ");
    return out;
}

std::string Materials(const CDidudLayer* l) {
    std::string out;
    // A layer without a material list counts as having none. Each entry shows its kind, its left
    // edge cut to a whole number and the lowest byte of its colour, which is enough to see adding,
    // deleting, moving and reordering.
    const int n = l->materials ? l->materials->materials.count : 0;
    for (int i = 0; i < n; ++i) {
        const CDidudLayerOverlayData* m = l->materials->materials.get(i);
        out += std::to_string(m->kind) + "@" + std::to_string(static_cast<int>(m->x0)) + "/" +
               std::to_string(m->color.c & 0xFF) + " ";
    }
    return out;
}

TEST_F(UndoApplyTest, ObjectAndMaterialStepsGoBackAndForth) {
    int index = 0;
    CDidudLayer* vec = doc.AddLayerVector(&index, false);
    ASSERT_NE(vec, nullptr);
    const int vi = index;
    for (int c = 1; c <= 3; ++c)
        static_cast<CPlainVectorObject*>(doc.AddVector(vec, vec->VectorNum()))->color = Bpp32(0xFF000000u | c);
    vec->materials.reset(new CDidudLayerOverlay());
    // This reference and the layer pointer are used through all the cases, so each undo and redo
    // has to work on these very objects and not replace them.
    CDidudLayerOverlay& mats = *vec->materials;
    for (int k = 0; k < 3; ++k) {
        CDidudLayerOverlayProp p;
        p.x0 = 10.0 * k;
        p.color = Bpp32(0xFF000000u | static_cast<uint32_t>(k));
        ASSERT_TRUE(mats.AddFrame(p, true, true));
    }

    struct Case {
        const char* what;
        int mask;
        std::function<void()> edit;  // pushes its step, then edits
    };
    // The cases run in order on one layer and each ends redone, so a case starts from the result
    // of the one before; the indexes used are right only in this order. Most push before they
    // edit, but a new material is pushed after it was added, since the step is given no
    // description of it.
    const Case cases[] = {
        {"object changed", 0x80A1,
         [&] {
             undo.PushUndoVector(vec->Vector(1), vi, 1, "Object");
             static_cast<CPlainVectorObject*>(vec->Vector(1))->color = Bpp32(0xFF000009);
         }},
        {"object properties", 0x80A1,
         [&] {
             undo.PushUndoVectorProp(*vec->Vector(2)->CopyProp(), vi, 2, "Object (Property)");
             auto* o = static_cast<CPlainVectorObject*>(vec->Vector(2));
             o->color = Bpp32(0xFF000005);
             o->visible = false;
         }},
        {"object added", 0x8081,
         [&] {
             undo.PushUndoVectorAdd(vi, 1, "Object (New)");
             static_cast<CPlainVectorObject*>(doc.AddVector(vec, 1))->color = Bpp32(0xFF000007);
         }},
        {"object deleted", 0x8081,
         [&] {
             undo.PushUndoVectorDelete(vec->Vector(0), vi, 0, "Object (Delete)");
             vec->VectorDelete({vec->Vector(0)});
         }},
        {"object reordered", 0x80A1,
         [&] {
             undo.PushUndoVectorInsert(vi, 2, 0, "Object (Order)");
             // The first argument is the new place and the second the old one: object 0 goes to
             // slot 2. The list of flags has to take the same move, or the flags would end up with
             // other objects.
             vec->vectors.insert(2, 0);
             vec->vectors.flags.insert(2, 0);
         }},
        {"material added", 0x21,
         [&] {
             CDidudLayerOverlayProp p;
             p.x0 = 70.0;
             ASSERT_TRUE(mats.AddFrame(p, true, true));
             undo.PushUndoMatAdd(vec, vi, nullptr, "Material (New)");
         }},
        {"material deleted", 0x21,
         [&] {
             // The step is given no index; it takes the current material, so the current one has
             // to be set first.
             mats.materials.current = 1;
             undo.PushUndoMatDelete(vec, vi, "Material (Delete)");
             mats.materials.erase(1);
             mats.materials.flags.erase(1);
         }},
        {"material moved", 0x20,
         [&] {
             mats.materials.current = 0;
             undo.PushUndoMatMove(vec, vi, "Material (Move)");
             mats.materials.get(0)->SetFrameRectPos(55, 0, 99, 99, 2);
         }},
        {"material reordered", 0x21,
         [&] {
             // This push names the old place first and the new one second, the reverse of insert
             // below and of the step for objects above.
             undo.PushUndoMatInsert(vi, 0, 2, "Material (Order)");
             mats.materials.insert(2, 0);
             mats.materials.flags.insert(2, 0);
         }},
    };
    for (const Case& c : cases) {
        const std::string before = Objects(vec) + "| " + Materials(vec);
        c.edit();
        const std::string after = Objects(vec) + "| " + Materials(vec);
        // Makes sure that the edit can be seen in these strings; otherwise an undo that did
        // nothing would pass as well.
        ASSERT_NE(before, after) << c.what;
        const TUndoApplied u = Undo();
        ASSERT_TRUE(u.applied) << c.what;
        EXPECT_EQ(u.mask, c.mask) << c.what;
        EXPECT_EQ(Objects(vec) + "| " + Materials(vec), before) << c.what;
        ASSERT_TRUE(Redo().applied) << c.what;
        EXPECT_EQ(Objects(vec) + "| " + Materials(vec), after) << c.what;
    }
}

// ---- Identity across undo ---------------------------------------------------------------------------------

// Touches every allocated tile of a tiled image, so that a freed one is read (ASan reports it).
template <class TTiles>
uint64_t ReadTiles(const TTiles& img) {
    // Reads just the first pixel of each tile, which is enough to touch its memory. The added 1
    // makes a tile count even when that pixel is zero.
    uint64_t sum = static_cast<uint64_t>(img.width) * 31 + static_cast<uint64_t>(img.height);
    for (int r = 0; r < img.TilesY(); ++r)
        for (int c = 0; c < img.TilesX(); ++c)
            if (img.Tile(c, r) != nullptr) sum += img.PixelGet(c * 128, r * 128).c + 1;
    return sum;
}

template <class TChain>
uint64_t ReadLevels(const TChain& chain) {
    uint64_t sum = 0;
    for (int k = 1; k <= TChain::kLevelCount; ++k)
        if (const auto* level = chain.Level(k)) sum += ReadTiles(*level);
    return sum;
}

// What a window may hold across a step: each layer (with its id) and each selection by address.
struct THeld {
    std::vector<std::pair<int32_t, CDidudLayer*>> layers;
    std::vector<CDidudSelect*> selects;

    static THeld Of(const CDidudEngine& doc) {
        THeld h;
        for (int i = 0; i < doc.layers.count; ++i) h.layers.emplace_back(doc.LayerAt(i)->id, doc.LayerAt(i));
        for (int i = 0; i < doc.selects.count; ++i) h.selects.push_back(doc.SelectAt(i));
        return h;
    }
};

// After a step every held layer whose id is still in the document is the same object and every held
// selection is still its slot's; all of them are read through the held pointers, images, levels, objects
// and materials included, and their chains still reduce their own images.
void ExpectHeldIntact(const CDidudEngine& doc, const THeld& held, const std::string& what) {
    // The sum gives the reads a use, so that they are really carried out, and it is checked at the
    // end. Its exact value means nothing.
    uint64_t sum = 0;
    for (const auto& [id, l] : held.layers) {
        const int at = doc.FindIndexByID(id);
        if (at < 0) continue;  // the step removed it; a window learns that by the id
        if (doc.LayerAt(at) != l) {
            // The held pointer may point to a destroyed layer here, so the mismatch is reported
            // and the layer is skipped without being read.
            ADD_FAILURE() << what << ": layer " << id << " is another object";
            continue;
        }
        sum += static_cast<uint64_t>(l->id) + l->name.size() + ReadTiles(l->image32) + ReadTiles(l->image8) +
               ReadTiles(l->image1) + ReadLevels(l->mipmap32) + ReadLevels(l->mipmap8) + ReadLevels(l->mipmap1) +
               ReadTiles(l->wcImage) + ReadLevels(l->wcMipmap) + l->thumb32.PixelGet(0, 0).c +
               l->thumb8.PixelGet(0, 0).c;
        for (int k = 0; k < l->VectorNum(); ++k) sum += static_cast<uint64_t>(l->Vector(k)->Kind());
        if (l->materials) sum += static_cast<uint64_t>(l->materials->materials.count);
        EXPECT_EQ(l->engine, &doc) << what;
        // A chain keeps the address of the image it reduces. Content moved into a layer together
        // with its chain would leave that address pointing at the object it came from, and the
        // levels would then be built from the wrong image.
        EXPECT_EQ(l->mipmap32.base, &l->image32) << what;
        EXPECT_EQ(l->mipmap8.base, &l->image8) << what;
        EXPECT_EQ(l->mipmap1.base, &l->image1) << what;
        EXPECT_EQ(l->wcMipmap.base, &l->wcImage) << what;
        if (l->TypeBitmap() || l->type == kLayerText) {
            // The levels were sized from the layer's own image.
            const int side = l->Type32() ? l->image32.width : l->type == kLayer8 ? l->image8.width : l->image1.width;
            const int level = l->Type32() ? l->mipmap32.Level(1)->width
                              : l->type == kLayer8 ? l->mipmap8.Level(1)->width
                                                   : l->mipmap1.Level(1)->width;
            EXPECT_EQ(level, MipmapLevelSize(side, 1, true)) << what << " layer " << id;
        }
    }
    for (size_t i = 0; i < held.selects.size(); ++i) {
        CDidudSelect* s = held.selects[i];
        if (doc.SelectAt(static_cast<int>(i)) != s) {
            ADD_FAILURE() << what << ": selection " << i << " is another object";
            continue;
        }
        sum += ReadTiles(s->mask) + ReadLevels(s->mipmap) + s->thumb.PixelGet(0, 0).c + s->ants.segments.size();
        EXPECT_EQ(s->owner, &doc) << what;
        EXPECT_EQ(s->mipmap.base, &s->mask) << what;
    }
    EXPECT_NE(sum, 0u) << what;
}

// Each kind of step is undone and redone while every layer and selection is held: whole-layer restores,
// merges, moves, turns and whole-document steps put their content into the objects the document had.
TEST_F(UndoApplyTest, EveryKindOfStepKeepsTheLayersAndSelectionsWindowsHold) {
    PaintLayer(doc.LayerAt(0), NRECT(0, 0, 200, 150), 3);
    CDidudLayer* l8 = Add(kLayer8);
    CDidudLayer* l1 = Add(kLayer1);
    PaintLayer(l8, NRECT(20, 10, 150, 90), 4);
    PaintLayer(l1, NRECT(40, 30, 120, 100), 5);
    CDidudLayer* top = Add(kLayer32);
    PaintLayer(top, NRECT(100, 50, 150, 120), 6);
    int vi = 0;
    CDidudLayer* vec = doc.AddLayerVector(&vi, false);
    ASSERT_NE(vec, nullptr);
    for (uint32_t c = 1; c <= 3; ++c)
        static_cast<CPlainVectorObject*>(doc.AddVector(vec, vec->VectorNum()))->color = Bpp32(0xFF000000u | c);
    vec->materials.reset(new CDidudLayerOverlay());
    for (int k = 0; k < 3; ++k) {
        CDidudLayerOverlayProp p;
        p.x0 = 10.0 * k;
        ASSERT_TRUE(vec->materials->AddFrame(p, true, true));
    }
    CDidudLayer* folder = Add(kLayerFolder);
    Select(doc.ActiveSelect(), NRECT(30, 30, 140, 100));
    // Cases add, remove and reorder layers, so an index kept from here would soon name another
    // layer. The cases look the index up by id each time, except where they use the held folder
    // and object layer pointers, which this test requires to stay good.
    const int32_t id32 = doc.LayerAt(0)->id, id8 = l8->id, id1 = l1->id, idTop = top->id, idVec = vec->id;
    auto at = [&](int32_t id) { return doc.FindIndexByID(id); };
    auto vecAt = [&] { return at(idVec); };
    const NRECT r(16, 12, 90, 70);

    struct TCase {
        const char* what;
        TUndoType kind;
        std::function<void()> edit;  // pushes its step, then edits
    };
    // The cases share one document and each ends redone, so the order matters: the deleted layer,
    // for one, is the layer added just before. A new kind of step needs a case here, or the check
    // after the loop fails.
    const TCase cases[] = {
        {"pixels 32", kUndoRect32,
         [&] {
             undo.PushUndoRect(doc.LayerAt(at(id32))->image32, &r, at(id32), "Brush");
             PaintLayer(doc.LayerAt(at(id32)), r, 11);
         }},
        {"pixels 8", kUndoRect8,
         [&] {
             undo.PushUndoRect(doc.LayerAt(at(id8))->image8, &r, at(id8), "Brush");
             PaintLayer(doc.LayerAt(at(id8)), r, 12);
         }},
        {"pixels 1", kUndoRect1,
         [&] {
             undo.PushUndoRect(doc.LayerAt(at(id1))->image1, &r, at(id1), "Brush");
             PaintLayer(doc.LayerAt(at(id1)), r, 13);
         }},
        {"selection", kUndoSelectRect,
         [&] {
             CDidudSelect* sel = doc.ActiveSelect();
             undo.PushUndoSelectRect(sel->mask, &r, 0, sel->selectType, "Select");
             Select(sel, r);
         }},
        {"whole layer", kUndoLayer,
         [&] {
             undo.PushUndoLayer(doc.LayerAt(at(id8)), at(id8), "Fill");
             PaintLayer(doc.LayerAt(at(id8)), NRECT(0, 0, 300, 200), 14);
         }},
        {"kind conversion", kUndoLayer,
         [&] {
             // The whole layer is recorded, because the conversion changes its kind and moves its
             // pixels into another image member.
             undo.PushUndoLayer(doc.LayerAt(at(id1)), at(id1), "Convert");
             doc.ConvertLayerTo32bpp(doc.LayerAt(at(id1)), nullptr);
         }},
        {"layer added", kUndoLayerAdd,
         [&] {
             int index = 0;
             doc.SetActive(at(id32));
             ASSERT_NE(doc.AddLayer32(&index, false), nullptr);
             // Pushed after the edit, unlike most: the index is known only once the layer has been
             // added.
             undo.PushUndoLayerAdd(index, "Layer (New)");
         }},
        {"layer deleted", kUndoLayerDelete,
         [&] {
             const int i = at(id32) + 1;  // the layer added above
             undo.PushUndoLayerDelete(doc.LayerAt(i), i, "Layer (Delete)");
             doc.RemoveLayer(i);
         }},
        {"layer up", kUndoLayerInsert,
         [&] {
             const int i = at(id8), to = i + 1;
             undo.PushUndoLayerInsert(doc, to, i, "Layer (Up)");
             doc.layers.insert(to, i);
         }},
        {"layer into a folder", kUndoLayerInserts,
         [&] {
             undo.PushUndoLayerInserts(doc, "Layer (Move)");
             ASSERT_TRUE(doc.MoveLayer(at(id32), at(folder->id), folder->id));
         }},
        {"layer with selection", kUndoLayerSelect,
         [&] {
             undo.PushUndoLayerSelect(doc.LayerAt(at(idTop)), at(idTop), doc.ActiveSelect(), "Layer to Selection");
             PaintLayer(doc.LayerAt(at(idTop)), NRECT(0, 0, 60, 60), 15);
             Select(doc.ActiveSelect(), NRECT(5, 5, 50, 50));
         }},
        {"properties", kUndoLayerProp,
         [&] {
             CDidudLayer* l = doc.LayerAt(at(idTop));
             undo.PushUndoLayerProp(at(idTop), TDidudLayerProp::Of(*l), "Layer (Property)");
             l->alpha = 77;
             l->name += u"*";
         }},
        {"move", kUndoLayerMove,
         [&] {
             undo.PushUndoLayerMove(at(idTop), 17, -9, "Move");
             LayerMove(doc.LayerAt(at(idTop)), 17, -9);
         }},
        {"move of a part", kUndoLayerMovePart,
         [&] {
             // The step covers two things at once, a rectangle of the layer and the selection that
             // moves with it, so both are changed after the push.
             undo.PushUndoLayerMovePart(doc.LayerAt(at(idTop)), at(idTop), doc.SelectAt(0), &r, "Move (Part)");
             PaintLayer(doc.LayerAt(at(idTop)), r, 16);
             Select(doc.SelectAt(0), NRECT(60, 40, 30, 30));
         }},
        {"copy of a part", kUndoLayerMovePartCopy,
         [&] {
             undo.PushUndoLayerMovePartCopy(doc.LayerAt(at(id8)), at(id8), &r, "Move (Copy)");
             PaintLayer(doc.LayerAt(at(id8)), r, 17);
         }},
        {"many moved", kUndoLayerMoveMany,
         [&] {
             undo.PushUndoLayerMoveMany({at(id8), at(idTop), vecAt()}, 5, 7, "Move");
             LayerMove(doc.LayerAt(at(id8)), 5, 7);
             LayerMove(doc.LayerAt(at(idTop)), 5, 7);
         }},
        {"two layers", kUndoLayer2,
         [&] {
             undo.PushUndoLayer2(doc.LayerAt(at(id8)), doc.LayerAt(at(idTop)), at(id8), at(idTop), "Two");
             PaintLayer(doc.LayerAt(at(id8)), r, 18);
             PaintLayer(doc.LayerAt(at(idTop)), r, 19);
         }},
        {"range", kUndoRange,
         [&] {
             const int last = at(idTop), first = last - 1;
             undo.PushUndoRange(doc, first, last, "Range");
             for (int i = first; i <= last; ++i) PaintLayer(doc.LayerAt(i), r, 20 + static_cast<uint32_t>(i));
         }},
        {"link groups", kUndoGroup,
         [&] {
             undo.PushUndoGroup(doc, "Link");
             doc.LayerAt(at(id8))->group = 2;
         }},
        {"object", kUndoVector,
         [&] {
             undo.PushUndoVector(vec->Vector(1), vecAt(), 1, "Object");
             static_cast<CPlainVectorObject*>(vec->Vector(1))->color = Bpp32(0xFF000009);
         }},
        {"object properties", kUndoVectorProp,
         [&] {
             undo.PushUndoVectorProp(*vec->Vector(2)->CopyProp(), vecAt(), 2, "Object (Property)");
             static_cast<CPlainVectorObject*>(vec->Vector(2))->visible = false;
         }},
        {"object added", kUndoVectorAdd,
         [&] {
             undo.PushUndoVectorAdd(vecAt(), 1, "Object (New)");
             ASSERT_NE(doc.AddVector(vec, 1), nullptr);
         }},
        {"object deleted", kUndoVectorDelete,
         [&] {
             undo.PushUndoVectorDelete(vec->Vector(0), vecAt(), 0, "Object (Delete)");
             vec->VectorDelete({vec->Vector(0)});
         }},
        {"object order", kUndoVectorInsert,
         [&] {
             undo.PushUndoVectorInsert(vecAt(), 2, 0, "Object (Order)");
             vec->vectors.insert(2, 0);
             vec->vectors.flags.insert(2, 0);
         }},
        {"objects moved", kUndoVectorMoves,
         [&] {
             // The step takes no object indexes, so the selection made here tells it which objects
             // are meant. A state records no positions, so this case and the next check that the
             // objects survive, not where they end up.
             vec->VectorSelect({0, 1});
             undo.PushUndoVectorMoves(vec, vecAt(), 4, 3, "Object (Move)");
         }},
        {"objects turned", kUndoVectorRotates,
         [&] {
             vec->VectorSelect({1});
             undo.PushUndoVectorRotates(vec, vecAt(), 0.5, 10, 10, "Object (Rotate)");
         }},
        {"material added", kUndoMatAdd,
         [&] {
             CDidudLayerOverlayProp p;
             p.x0 = 70.0;
             ASSERT_TRUE(vec->materials->AddFrame(p, true, true));
             undo.PushUndoMatAdd(vec, vecAt(), nullptr, "Material (New)");
         }},
        {"material deleted", kUndoMatDelete,
         [&] {
             vec->materials->materials.current = 1;
             undo.PushUndoMatDelete(vec, vecAt(), "Material (Delete)");
             vec->materials->materials.erase(1);
             vec->materials->materials.flags.erase(1);
         }},
        {"material moved", kUndoMatMove,
         [&] {
             vec->materials->materials.current = 0;
             undo.PushUndoMatMove(vec, vecAt(), "Material (Move)");
             vec->materials->materials.get(0)->SetFrameRectPos(55, 0, 99, 99, 2);
         }},
        {"material order", kUndoMatInsert,
         [&] {
             undo.PushUndoMatInsert(vecAt(), 0, 2, "Material (Order)");
             vec->materials->materials.insert(2, 0);
             vec->materials->materials.flags.insert(2, 0);
         }},
        {"merge down", kUndoLayerMerge,
         [&] {
             int index = 0;
             // With the top bitmap layer active, the new layer is put right above it, so index - 1
             // is the layer to merge into.
             doc.SetActive(at(idTop));
             CDidudLayer* upper = doc.AddLayer32(&index, false);
             ASSERT_NE(upper, nullptr);
             PaintLayer(upper, r, 21);
             undo.PushUndoLayerMerge(upper, index, doc.LayerAt(index - 1), index - 1, false, "Merge Down");
             ASSERT_TRUE(doc.CombineLower(index));
         }},
        {"canvas turned", kUndoRotate,
         [&] {
             undo.PushUndoRotate(kUndoRotate, kUndoRotRight, "Rotate");
             ASSERT_TRUE(doc.Rotate(0, nullptr));
         }},
        {"canvas size", kUndoCore,
         [&] {
             undo.PushUndoCore(doc, "Canvas Size");
             doc.Resize(doc.width + 40, doc.height - 30, 4, nullptr);
         }},
        {"document with a layer more", kUndoCore,
         [&] {
             undo.PushUndoCore(doc, "Import");
             int index = 0;
             ASSERT_NE(doc.AddLayer8(&index, false), nullptr);
             PaintLayer(doc.LayerAt(index), r, 22);
         }},
        {"resolution", kUndoDpi,
         [&] {
             undo.PushUndoDpi(doc.dpi, 300, "dpi");
             doc.SetDpi(300);
         }},
        {"paper", kUndoBG,
         [&] {
             undo.PushUndoBG(doc, "Paper");
             doc.checkerBG = !doc.checkerBG;
         }},
    };
    std::vector<TUndoType> seen;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit();
        // A fatal assertion inside the lambda leaves only the lambda. Without this check the loop
        // would go on with a step that may never have been pushed.
        if (HasFatalFailure()) return;
        ASSERT_EQ(undo.NextUndo()->type, c.kind);
        const TState edited = TState::Of(doc);
        // Taken after the edit and again after the undo, since either may have added or removed
        // layers. A layer that the step itself removes is passed over by its id.
        THeld held = THeld::Of(doc);
        const TUndoApplied u = Undo();
        ASSERT_TRUE(u.applied);
        ExpectHeldIntact(doc, held, std::string(c.what) + " undone");
        held = THeld::Of(doc);
        ASSERT_TRUE(Redo().applied);
        ExpectHeldIntact(doc, held, std::string(c.what) + " redone");
        // Plain equality will do here, because the selections in these cases are shapes already
        // and a redo does not change their kind.
        EXPECT_EQ(TState::Of(doc), edited);
        seen.push_back(c.kind);
    }
    // Every kind a command records is among the cases.
    for (TUndoType kind = 0; kind < 100; ++kind)
        if (UndoKindMask(kind) != 0) {
            EXPECT_NE(std::find(seen.begin(), seen.end(), kind), seen.end()) << kind;
        }
}

// ---- Random histories ---------------------------------------------------------------------------------------

class RandomHistory {
public:
    // All choices come from this one generator, so a seed replays the same history. The test draws
    // its failure points from it too, so a further draw anywhere changes all that follows for that
    // seed.
    RandomHistory(CDidudEngine& d, CDidudUndo& u, uint32_t seed) : doc(d), undo(u), rng(seed) {}

    // Gives 0 to n - 1. For n of 0 or less it gives 0 and draws nothing.
    int Pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<uint32_t>(n)); }
    // The rectangle is never empty and stays inside a w by h area of at least one pixel: with w =
    // 260 and x = 250, the width is 1 to 10.
    NRECT Rect(int w, int h) {
        const int x = Pick(w), y = Pick(h);
        return NRECT(x, y, 1 + Pick(w - x), 1 + Pick(h - y));
    }
    // Gives the stack index of a random layer that passes the test, or -1 if none does. The index
    // is good only until the stack changes.
    int PickLayer(bool (*ok)(const CDidudLayer*)) {
        std::vector<int> c;
        for (int i = 0; i < doc.layers.count; ++i)
            if (ok(doc.LayerAt(i))) c.push_back(i);
        return c.empty() ? -1 : c[static_cast<size_t>(Pick(static_cast<int>(c.size())))];
    }
    static bool Bitmap(const CDidudLayer* l) { return l->TypeBitmap(); }
    // A parent of -1 means that the layer lies in no folder.
    static bool Root32(const CDidudLayer* l) { return l->type == kLayer32 && l->parentId == -1; }
    static bool Plain(const CDidudLayer* l) { return !l->TypeFolder(); }
    static bool WithObjects(const CDidudLayer* l) { return l->TypeVector() && l->VectorNum() > 0; }

    // One edit with its step; false when the edit did not fit the document (nothing pushed).
    bool Edit(int what) {
        // The number comes from the caller's Pick(16), so a new case is not reached until that
        // limit is raised. Each case returns false before it pushes anything, because the caller
        // counts one step for each true.
        switch (what) {
            case 0: {  // drawing
                const int i = PickLayer(Bitmap);
                if (i < 0) return false;
                CDidudLayer* l = doc.LayerAt(i);
                // Sized by the layer, whose image can differ from the canvas after moves, and not
                // by the document.
                const NRECT r = Rect(l->Width(), l->Height());
                if (l->type == kLayer32) undo.PushUndoRect(l->image32, &r, i, "Brush");
                if (l->type == kLayer8) undo.PushUndoRect(l->image8, &r, i, "Brush");
                if (l->type == kLayer1) undo.PushUndoRect(l->image1, &r, i, "Brush");
                PaintLayer(l, r, rng());
                return true;
            }
            case 1: {  // fill of a whole layer
                const int i = PickLayer(Bitmap);
                if (i < 0) return false;
                undo.PushUndoLayer(doc.LayerAt(i), i, "Fill (Bucket)");
                PaintLayer(doc.LayerAt(i), NRECT(0, 0, doc.width, doc.height), rng());
                return true;
            }
            case 2: {  // a new layer or folder
                // Stops adding at 11 layers, which bounds the cost of the state taken after each
                // edit. The random active layer below spreads the new ones over the stack.
                if (!doc.CanAddLayer() || doc.layers.count > 10) return false;
                int index = 0;
                const int kind = Pick(4);
                doc.SetActive(Pick(doc.layers.count));
                CDidudLayer* l = kind == 0   ? doc.AddLayer8(&index, false)
                                 : kind == 1 ? doc.AddLayer1(&index, false)
                                 : kind == 2 ? doc.AddLayerFolder(&index, false)
                                             : doc.AddLayer32(&index, false);
                if (!l) return false;
                undo.PushUndoLayerAdd(index, "Layer (New)");
                return true;
            }
            case 3: {  // delete a layer
                const int i = PickLayer(Plain);
                // The last layer is never deleted, and folders are not picked at all.
                if (i < 0 || doc.layers.count < 2) return false;
                undo.PushUndoLayerDelete(doc.LayerAt(i), i, "Layer (Delete)");
                doc.RemoveLayer(i);
                return true;
            }
            case 4: {  // move a layer, maybe into a folder
                const int i = PickLayer(Plain);
                if (i < 0) return false;
                const int target = Pick(doc.layers.count + 1);
                // The target may be one past the top layer, where there is no layer, so the
                // pointer is tested before use.
                const CDidudLayer* t = doc.LayerAt(target);
                const int parent = t && t->TypeFolder() && Pick(2) ? t->id : -1;
                undo.PushUndoLayerInserts(doc, "Layer (Move)");
                // The result is not checked. A move that the document refuses still leaves its
                // step in the history, which must then undo and redo to the same stack.
                doc.MoveLayer(i, target, parent);
                return true;
            }
            case 5: {  // one root layer up or down
                const int i = PickLayer(Root32);
                if (i < 0 || doc.layers.count < 2) return false;
                // The lowest layer goes up and any other goes down one place. The neighbour must
                // be a root layer and no folder, or the bare swap would break the nesting, as it
                // adjusts no parents.
                const int to = i == 0 ? 1 : i - 1;
                if (doc.LayerAt(to)->parentId != -1 || doc.LayerAt(to)->TypeFolder()) return false;
                undo.PushUndoLayerInsert(doc, to, i, "Layer (Up)");
                doc.layers.insert(to, i);
                return true;
            }
            case 6: {  // merge down
                const int i = PickLayer(Root32);
                // Merging needs a 32-bit root layer directly below, so the lowest layer of the
                // stack is ruled out.
                if (i < 1 || !Root32(doc.LayerAt(i - 1))) return false;
                undo.PushUndoLayerMerge(doc.LayerAt(i), i, doc.LayerAt(i - 1), i - 1, false, "Merge Down");
                EXPECT_TRUE(doc.CombineLower(i));
                return true;
            }
            case 7: {  // properties, folders included
                const int i = Pick(doc.layers.count);
                CDidudLayer* l = doc.LayerAt(i);
                undo.PushUndoLayerProp(i, TDidudLayerProp::Of(*l), "Layer (Property)");
                l->alpha = static_cast<uint8_t>(rng());
                l->visible = !l->visible;
                l->name += u"*";
                return true;
            }
            case 8: {  // selections: a rectangle, all, none
                CDidudSelect* sel = doc.ActiveSelect();
                const int kind = Pick(3);
                // Selecting all or nothing changes the whole mask, so the whole mask is recorded;
                // a drawn rectangle records only its own cells.
                const NRECT r =
                    kind == 0 ? Rect(doc.width, doc.height) : NRECT(0, 0, sel->mask.width, sel->mask.height);
                undo.PushUndoSelectRect(sel->mask, &r, doc.selects.current, sel->selectType, "Select");
                if (kind == 0) Select(sel, r);
                if (kind == 1) {
                    for (int y = 0; y < sel->mask.TilesY(); ++y)
                        for (int x = 0; x < sel->mask.TilesX(); ++x) {
                            // The tile goes first, because a cell's fill value is what it reads as
                            // only while it has no tile.
                            sel->mask.TileFree(x, y);
                            sel->mask.SetFillValue(x, y, TBpp8{255});
                        }
                    sel->selectType = kSelectAll;
                }
                if (kind == 2) sel->Clear();
                return true;
            }
            case 9: {  // transforms: move, rotate, move a part
                const int i = PickLayer(Bitmap);
                if (i < 0) return false;
                CDidudLayer* l = doc.LayerAt(i);
                const int kind = Pick(3);
                if (kind == 0) {
                    // Moves by -30 to 29 pixels each way. The step stores just the distance, so
                    // its undo runs the move backwards instead of putting saved pixels back.
                    const int dx = Pick(60) - 30, dy = Pick(60) - 30;
                    undo.PushUndoLayerMove(i, dx, dy, "Move");
                    LayerMove(l, dx, dy);
                } else if (kind == 1) {
                    // A turn by a free angle resamples the pixels and cannot be run backwards, so
                    // the whole layer is saved.
                    undo.PushUndoLayer(l, i, "Rotate Layer");
                    LayerRotate(l, Pick(360) * 1.0, false, nullptr);
                } else {
                    const NRECT r = Rect(l->Width(), l->Height());
                    undo.PushUndoLayerMovePart(l, i, doc.SelectAt(0), &r, "Move (Part)");
                    PaintLayer(l, r, rng());
                    Select(doc.SelectAt(0), Rect(doc.width, doc.height));
                }
                return true;
            }
            case 10: {  // kind conversion
                const int i = PickLayer(Bitmap);
                if (i < 0) return false;
                CDidudLayer* l = doc.LayerAt(i);
                undo.PushUndoLayer(l, i, "Convert");
                // The chosen kind may be the one that the layer already has; the step is then
                // recorded all the same.
                const int to = Pick(3);
                if (to == 0) doc.ConvertLayerTo1bpp(l, nullptr);
                if (to == 1) doc.ConvertLayerTo8bpp(l, false, nullptr);
                if (to == 2) doc.ConvertLayerTo32bpp(l, nullptr);
                return true;
            }
            case 11: {  // canvas size
                undo.PushUndoCore(doc, "Canvas Size");
                doc.Resize(100 + Pick(250), 80 + Pick(200), Pick(9), nullptr);
                return true;
            }
            case 12: {  // canvas rotation
                const TUndoRotType rot = Pick(5);
                // Translates the recorded rotation to the code that Rotate takes. It relies on the
                // rotation constants being 0 to 4 in the order right, left, half turn, mirror,
                // upside down.
                static constexpr int kCode[] = {0, 1, 4, 2, 3};
                undo.PushUndoRotate(kUndoRotate, rot, "Rotate");
                doc.Rotate(kCode[rot], nullptr);
                return true;
            }
            case 13: {  // document properties and link groups
                const int kind = Pick(3);
                if (kind == 0) {
                    const int dpi = 72 + Pick(600);
                    undo.PushUndoDpi(doc.dpi, dpi, "dpi");
                    doc.SetDpi(dpi);
                    doc.AfterDpiChanged();
                } else if (kind == 1) {
                    undo.PushUndoBG(doc, "Paper");
                    doc.checkerBG = !doc.checkerBG;
                    doc.bgColor = Bpp32(0xFF000000u | (rng() & 0xFFFFFF));
                } else {
                    undo.PushUndoGroup(doc, "Link");
                    // Gives a group from -1 to 2, so that some layers share a group by chance.
                    doc.LayerAt(Pick(doc.layers.count))->group = Pick(4) - 1;
                }
                return true;
            }
            case 14: {  // two layers, a range, a layer with the selection
                const int kind = Pick(3);
                const int a = PickLayer(Bitmap);
                if (a < 0) return false;
                if (kind == 0) {
                    // The second layer may be of any kind, a folder or an object layer included;
                    // painting it then leaves its pixels as they are, but the step must still
                    // restore it.
                    const int b = Pick(doc.layers.count);
                    if (b == a) return false;
                    undo.PushUndoLayer2(doc.LayerAt(a), doc.LayerAt(b), a, b, "Two");
                    PaintLayer(doc.LayerAt(a), Rect(doc.width, doc.height), rng());
                    PaintLayer(doc.LayerAt(b), Rect(doc.width, doc.height), rng());
                } else if (kind == 1) {
                    // The range runs from a random layer at or below a up to a itself, both ends
                    // included.
                    const int first = Pick(a + 1);
                    undo.PushUndoRange(doc, first, a, "Range");
                    for (int i = first; i <= a; ++i) PaintLayer(doc.LayerAt(i), Rect(doc.width, doc.height), rng());
                } else {
                    undo.PushUndoLayerSelect(doc.LayerAt(a), a, doc.ActiveSelect(), "Layer to Selection");
                    PaintLayer(doc.LayerAt(a), Rect(doc.width, doc.height), rng());
                    Select(doc.ActiveSelect(), Rect(doc.width, doc.height));
                }
                return true;
            }
            case 15: {  // object properties
                const int i = PickLayer(WithObjects);
                if (i < 0) return false;
                CDidudLayer* l = doc.LayerAt(i);
                const int k = Pick(l->VectorNum());
                auto* o = static_cast<CPlainVectorObject*>(l->Vector(k));
                // The copy of the properties is taken before the changes below, so it holds the
                // old ones.
                undo.PushUndoVectorProp(*o->CopyProp(), i, k, "Object (Property)");
                o->color = Bpp32(0xFF000000u | (rng() & 0xFFFFFF));
                o->visible = !o->visible;
                o->fontName += u"b";
                return true;
            }
            default: return false;
        }
    }

    CDidudEngine& doc;
    CDidudUndo& undo;
    std::mt19937 rng;
};

// Smaller under the sanitizers, which run the same history many times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
constexpr int kRandomSteps = kSanitized ? 20 : 60;
constexpr uint32_t kSeeds = kSanitized ? 2 : 6;

// Longer runs come from the environment: PIMOLA_HISTORY_SEEDS=first:count (or just count, from seed 1)
// and PIMOLA_HISTORY_STEPS=n. Anything unreadable keeps the default.
struct THistoryRun {
    uint32_t first = 1;
    uint32_t count = kSeeds;
    int steps = kRandomSteps;
};

THistoryRun HistoryRunFromEnvironment() {
    THistoryRun run;
    // Gives 0 for anything that is no number from 1 to 1000000000, and leaves end behind the
    // digits so that the caller can check what follows. The limit keeps first and count, and their
    // sum too, within 32 bits.
    auto number = [](const char* text, char** end) {
        errno = 0;
        const long long n = std::strtoll(text, end, 10);
        return errno == 0 && *end != text && n > 0 && n <= 1000000000 ? n : 0;
    };
    if (const char* seeds = std::getenv("PIMOLA_HISTORY_SEEDS")) {
        char* end = nullptr;
        const long long a = number(seeds, &end);
        // 20 runs seeds 1 to 20 and 5:20 runs seeds 5 to 24. With 5: alone the second number is
        // missing, so both defaults stay.
        if (a > 0 && *end == '\0') {
            run.count = static_cast<uint32_t>(a);
        } else if (a > 0 && *end == ':') {
            const char* rest = end + 1;
            const long long b = number(rest, &end);
            if (b > 0 && *end == '\0') {
                run.first = static_cast<uint32_t>(a);
                run.count = static_cast<uint32_t>(b);
            }
        }
    }
    if (const char* steps = std::getenv("PIMOLA_HISTORY_STEPS")) {
        char* end = nullptr;
        const long long n = number(steps, &end);
        // The limit of 100000 also keeps the steps * 20 tries in the history test within an int.
        if (n > 0 && n <= 100000 && *end == '\0') run.steps = static_cast<int>(n);
    }
    return run;
}

// One undo or redo, first with allocations failing at a random point: a failed attempt must leave the
// document and the counters as they were; the step then goes through.
void StepWithFailures(CDidudEngine& doc, CDidudUndo& undo, int mode, std::mt19937& rng, int* failed) {
    const THeld held = THeld::Of(doc);
    const int modified = undo.ModifiedCount();
    // Half of the steps run without an injected failure, so a history covers plain steps as well
    // as retried ones.
    if (rng() % 2 == 0) {
        const TState before = TState::Of(doc);
        // Either the next one to three image allocations fail, or a single table allocation among
        // the first 24. With a late point the step may never meet the failure.
        if (rng() % 2 == 0)
            FailNextImageAllocationsForTesting(1 + static_cast<int>(rng() % 3));
        else
            FailImageTileAllocationForTesting(static_cast<int>(rng() % 24));
        const TUndoApplied tried = UndoRedoApply(mode, doc, undo);
        FailImageTileAllocationForTesting(-1);
        ResetImageMallocForTesting();
        // The attempt got through, so the step is done. Applying again here would take the next
        // step of the history and shift all later comparisons by one.
        if (tried.applied) return;
        ++*failed;
        ASSERT_EQ(TState::Of(doc), before) << "a failed step of kind " << tried.kind << " changed the document";
        // A failed attempt must leave the count alone as well, or the document would seem changed
        // or saved when it is not.
        ASSERT_EQ(undo.ModifiedCount(), modified);
    }
    const TUndoApplied done = UndoRedoApply(mode, doc, undo);
    ASSERT_TRUE(done.applied) << "kind " << done.kind;
    ASSERT_EQ(done.mask, UndoKindMask(done.kind));
    ExpectHeldIntact(doc, held, "kind " + std::to_string(done.kind));
}

TEST_F(UndoApplyTest, RandomHistoriesUndoToTheStartAndRedoToTheEndByteForByte) {
    int failed = 0;
    const THistoryRun run = HistoryRunFromEnvironment();
    for (uint32_t seed = run.first; seed - run.first < run.count; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        undo.Clear();
        ASSERT_TRUE(doc.Initialize(260, 180, kLayer32));
        Add(kLayer8);
        Add(kLayer1);
        CDidudLayer* folder = Add(kLayerFolder);
        for (int i = 0; i < doc.layers.count; ++i) PaintLayer(doc.LayerAt(i), NRECT(i * 30, i * 20, 90, 70), 7 + i);
        int vectorIndex = 0;
        CDidudLayer* objects = doc.AddLayerVector(&vectorIndex, false);
        ASSERT_NE(objects, nullptr);
        for (uint32_t k = 1; k <= 3; ++k)
            static_cast<CPlainVectorObject*>(doc.AddVector(objects, objects->VectorNum()))->color = Bpp32(0xFF000000u | k);
        // Puts the lowest layer into the folder, so that each history begins with a nested stack
        // and the steps have parents to restore.
        ASSERT_TRUE(doc.MoveLayer(0, doc.FindIndexByID(folder->id), folder->id));

        RandomHistory history(doc, undo, seed);
        const TState start = TState::Of(doc);
        std::vector<std::string> digests{start.Digest()};  // digests[k]: before step k (after step k - 1)
        // Kept next to the exact digests, because an undo brings back the kind of selection that
        // was there, while a redo gives a shape whatever it was.
        std::vector<std::string> redone{start.RedoneDigest()};
        std::vector<std::string> labels;
        // An edit that does not fit the document pushes nothing and is tried again with another
        // number. The guard ends the loop after 20 tries per wanted step, so a history may be
        // shorter than asked for.
        for (int guard = 0; static_cast<int>(labels.size()) < run.steps && guard < run.steps * 20; ++guard) {
            const int what = history.Pick(16);
            if (!history.Edit(what)) continue;
            labels.push_back(undo.NextUndo()->label + " (" + std::to_string(what) + ")");
            const TState now = TState::Of(doc, false);
            digests.push_back(now.Digest());
            redone.push_back(now.RedoneDigest());
        }
        const int steps = static_cast<int>(labels.size());
        // Each edit that returned true must have pushed exactly one step, or the indexes into the
        // digests below would not match the history.
        ASSERT_EQ(undo.Count(), steps);
        const TState end = TState::Of(doc);

        for (int k = steps - 1; k >= 0; --k) {
            StepWithFailures(doc, undo, kUndoModeUndo, history.rng, &failed);
            // A fatal assertion in the helper returns only from the helper, so the test has to
            // stop itself here; going on would report the same fault at each later step.
            if (HasFatalFailure()) return;
            ASSERT_EQ(TState::Of(doc, false).Digest(), digests[static_cast<size_t>(k)])
                << "undo of step " << k << " " << labels[static_cast<size_t>(k)];
        }
        EXPECT_FALSE(undo.CanUndo());
        // Compares the full pixels once more, since the digests compared on the way hold only
        // hashes.
        EXPECT_EQ(TState::Of(doc), start);
        EXPECT_EQ(undo.ModifiedCount(), 0);
        for (int k = 0; k < steps; ++k) {
            StepWithFailures(doc, undo, kUndoModeRedo, history.rng, &failed);
            if (HasFatalFailure()) return;
            // The redo of step k leads to the state before step k + 1, hence the index one higher
            // than for the undo.
            ASSERT_EQ(TState::Of(doc, false).RedoneDigest(), redone[static_cast<size_t>(k) + 1])
                << "redo of step " << k << " " << labels[static_cast<size_t>(k)];
        }
        EXPECT_FALSE(undo.CanRedo());
        EXPECT_EQ(TState::Of(doc).AsRedone(), end.AsRedone());
        EXPECT_EQ(undo.ModifiedCount(), steps);
    }
    EXPECT_GT(failed, 0) << "no injected failure hit a step";
}

}  // namespace
}  // namespace vuvo
