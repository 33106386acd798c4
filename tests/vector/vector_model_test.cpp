/*
 * Checks the vector object's state without going through its render calls: defaults, kind
 * predicates, the setters that turn one object into another kind, deep copying, and the bounds on
 * values taken from documents. One CDidudVector can change kind repeatedly, and its setters write
 * into shared members such as prop, rect, the vertex list and the 3D list. The expectations
 * therefore cover what a call must leave alone as well as what it sets. Numeric input is truncated
 * and clamped, and a refused setter returns false without changing the kind.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "vector/object/vector_limits.h"
#include "vector_fixture.h"

namespace vuvo {
namespace {

TEST(VectorModel, NewObjectHasTheDefaultStyleAndIsOnlyMovable) {
    CDidudVector v;
    EXPECT_EQ(v.prop.type, kVectorNone);
    EXPECT_EQ(v.prop.color, Bpp32(0xFF000000));
    EXPECT_EQ(v.prop.alpha, 255);
    EXPECT_EQ(v.prop.lineWidth, 1);
    EXPECT_EQ(v.prop.dpi, 600);
    EXPECT_EQ(v.prop.zoomx, 1.0);
    EXPECT_EQ(v.prop.repeaty, 1);
    TComicTemplate pro;
    InitComicTemplatePro(&pro);
    EXPECT_EQ(v.prop.comic, pro);
    EXPECT_TRUE(v.rect.IsNull());
    // A bpp of 0 means no image is held; a refused image setter must leave it there too.
    EXPECT_EQ(v.bpp, 0);
    const TDidudVectorProp& p = v.prop;
    EXPECT_TRUE(p.Movable());
    EXPECT_FALSE(p.TypeVertex() || p.TypeRect() || p.TypeFillRect() || p.TypePolygon() || p.TypeStroke() ||
                 p.LineWidthEnabled() || p.SizeEnabled() || p.Fillable() || p.Roundable() || p.Rotable() ||
                 p.MovableVertexRect());
}

TEST(VectorModel, PredicatesByKind) {
    // Columns: vertex, rect, fillRect, polygon, stroke, lineWidth, size, fillable, roundable, movable,
    // rotable, movableVertexRect.
    struct Row {
        int type;
        // One character per column in the order above, '1' for true. Type 20, "100011010110", is
        // therefore vertex, stroke, line width, fillable, movable and rotable, and nothing else.
        const char* expected;
    };
    const Row rows[] = {
        {1, "011000111101"}, {2, "100100011110"}, {3, "011000110101"}, {4, "000000010100"},
        {5, "100101010110"}, {6, "011001100101"}, {11, "010000000100"}, {12, "010000000100"},
        {20, "100011010110"}, {21, "100101010110"}, {30, "000000000000"}, {31, "010000000101"},
    };
    for (const Row& r : rows) {
        TDidudVectorProp p;
        p.type = r.type;
        // The order here must match the columns of the expected strings, because the two are
        // compared by index alone.
        const bool got[12] = {p.TypeVertex(), p.TypeRect(),    p.TypeFillRect(), p.TypePolygon(),
                              p.TypeStroke(), p.LineWidthEnabled(), p.SizeEnabled(), p.Fillable(),
                              p.Roundable(),  p.Movable(),     p.Rotable(),      p.MovableVertexRect()};
        for (int i = 0; i < 12; ++i) EXPECT_EQ(got[i], r.expected[i] == '1') << "type " << r.type << " column " << i;
    }
}

TEST(VectorModel, SettersTruncateAndNormaliseRectangles) {
    CDidudVector v;
    // Truncation is towards zero, not downwards: 10.9 becomes 10 here, and -1.5 in the ellipse
    // below becomes -1 rather than -2.
    v.SetRect(10.9, 20.9, 5.9, 6.9);
    EXPECT_EQ(v.rect, NRECT(10, 20, 5, 6));
    EXPECT_EQ(v.prop.type, kVectorRect);
    // A negative extent moves the origin and turns positive: 100 - 50 gives x 50 with width 50,
    // and 10 - 20 gives y -10 with height 20. The line width 3.7 is cut to 3.
    v.SetFrameRect(100, 10, -50, -20, 3.7);
    EXPECT_EQ(v.rect, NRECT(50, -10, 50, 20));
    EXPECT_EQ(v.prop.lineWidth, 3);
    EXPECT_EQ(v.prop.type, kVectorFrameRect);
    v.SetEllipse(-1.5, 2.5, 3.5, 4.5);
    EXPECT_EQ(v.rect, NRECT(-1, 2, 3, 4));
}

TEST(VectorModel, ConvertingKeepsTheFieldsOfTheFormerKind) {
    CDidudVector v;
    v.SetRect(1, 2, 3, 4);
    // SetPolygon writes only what a polygon uses, so the rectangle set before it survives the
    // change of kind.
    ASSERT_TRUE(v.SetPolygon({{0, 0}, {5, 0}, {5, 5}}, true, 0.5));
    EXPECT_EQ(v.prop.type, kVectorPolygon);
    EXPECT_EQ(v.rect, NRECT(1, 2, 3, 4));
    EXPECT_TRUE(v.prop.round);
    EXPECT_EQ(v.prop.roundRate, 0.5);
}

TEST(VectorModel, Set3DDiscardsTheFormerScene) {
    CDidudVector v;
    v.Set3D(u"scene");
    ASSERT_NE(v.objects3d, nullptr);
    int index = 0;
    ASSERT_NE(v.objects3d->add(&index), nullptr);
    // Moved off the default so that the last check proves the second Set3D resets the rectangle.
    v.rect = NRECT(5, 5, 10, 10);
    v.Set3D(u"again");
    EXPECT_EQ(v.objects3d->count, 0);
    // scene.objects is a plain pointer to the list held by objects3d, so both must refer to the
    // same list after every replacement.
    EXPECT_EQ(v.scene.objects, v.objects3d.get());
    EXPECT_EQ(v.rect, NRECT(0, 0, 640, 480));
}

TEST(VectorModel, CopyIsDeepByKind) {
    VectorDoc doc;
    auto stroke = doc.Make();
    ASSERT_TRUE(stroke->SetStroke({{1, 2, 0.5}, {3, 4, 0.25}, {5, 6, 1.0}}, 4.0, 0.2, false));
    stroke->prop.cutState = true;
    auto copy = doc.Make();
    copy->Copy(stroke.get(), &doc.core);
    EXPECT_EQ(copy->strokePoints, stroke->strokePoints);
    EXPECT_TRUE(copy->prop.cutState);
    EXPECT_FALSE(copy->prop.usePressure);

    // An image copy without source data keeps the target's own.
    CImage32 pixels = Blank(20, 10, Bpp32(0xFF112233));
    auto image = doc.Make();
    ASSERT_TRUE(image->SetImg32(&pixels, kVectorImageObject));
    auto target = doc.Make();
    const unsigned char bytes[] = {1, 2, 3};
    target->SetImg32Data(bytes, 3, u"kept");
    // The source has pixels but no source bytes. Pixels, rectangle and reduced levels are taken
    // over, while the three bytes and their name stay with the target.
    target->Copy(image.get(), &doc.core);
    EXPECT_EQ(target->srcData.size(), 3u);
    EXPECT_EQ(target->srcName, u"kept");
    EXPECT_EQ(target->img32.PixelGet(19, 9), Bpp32(0xFF112233));
    EXPECT_EQ(target->rect, NRECT(0, 0, 20, 10));
    ASSERT_NE(target->mip32.Level(1), nullptr);
    // Level 1 is half the width of the image: 20 becomes 10.
    EXPECT_EQ(target->mip32.Level(1)->width, 10);

    // A 3D copy owns a list of its own.
    auto scene = doc.Make();
    scene->Set3D(u"s");
    int index = 0;
    scene->objects3d->add(&index);
    auto scene2 = doc.Make();
    scene2->Copy(scene.get(), &doc.core);
    ASSERT_NE(scene2->objects3d, nullptr);
    EXPECT_NE(scene2->objects3d.get(), scene->objects3d.get());
    EXPECT_EQ(scene2->objects3d->count, 1);
    // The copied scene must point at the copy's own list; a plain member copy would leave it
    // pointing at the source's.
    EXPECT_EQ(scene2->scene.objects, scene2->objects3d.get());
}

TEST(VectorModel, Presets) {
    TComicTemplate t;
    InitComicTemplateDoujin(&t);
    EXPECT_EQ(t, (TComicTemplate{15.0, 22.0, 18.2, 25.7, 0.3, false, 0.0}));
    // The same variable is filled again, so a page size this preset failed to write would still
    // show the previous one's number.
    InitComicTemplatePro(&t);
    EXPECT_EQ(t, (TComicTemplate{18.0, 27.0, 22.0, 31.0, 0.3, false, 0.0}));
}

TEST(VectorLimits, OutsideCountsAndSizesAreBoundedBeforeUse) {
    CDidudVector v;
    v.SetRect(1, 2, 3, 4);
    // One point over the limit, the smallest list that must be refused.
    CPointList huge(static_cast<size_t>(kVectorMaxPoints) + 1);
    EXPECT_FALSE(v.SetPolygon(huge, false, 1.0));
    EXPECT_FALSE(v.SetFrame(huge, 2.0));
    EXPECT_FALSE(v.SetLine(huge, false, 1.0, 2.0));
    EXPECT_FALSE(v.SetStroke(std::vector<CStrokePoint>(huge.size()), 2.0, 0.0, true));
    EXPECT_EQ(v.prop.type, kVectorRect) << "a refused list leaves the object as it was";
    EXPECT_TRUE(v.vertices.empty());

    // Width and height are each exceeded by one, in separate images, so that neither check can
    // stand in for the other.
    CImageTile32 wide;
    wide.Resize(kVectorMaxImageSide + 1, 4);
    EXPECT_FALSE(v.SetImg32(&wide, kVectorImageObject));
    CImage8 tall;
    ASSERT_TRUE(tall.Resize(1, kVectorMaxImageSide + 1));
    EXPECT_FALSE(v.SetImg8(&tall, kVectorImageObject));
    EXPECT_EQ(v.bpp, 0);

    const struct {
        int64_t claimed;
        int held;
        int expected;
    } counts[] = {{-5, 0, 0}, {10, 0, 10}, {5000, 0, 1024}, {100, 1000, 24}, {int64_t(1) << 40, 1024, 0}};
    for (const auto& c : counts) EXPECT_EQ(BoundedObjectCount(c.claimed, c.held), c.expected) << c.claimed;
}

}  // namespace
}  // namespace vuvo

namespace vuvo {
namespace {

TEST(VectorLimits, CoordinatesFromDocumentsAreHeldInRange) {
    CDidudVector v;
    // Converting a double that does not fit an int is undefined in C++, so values are limited to
    // plus or minus 1000000000 first and NaN becomes 0.
    v.SetRect(1e30, -1e30, std::nan(""), 5.9);
    EXPECT_EQ(v.rect, NRECT(1000000000, -1000000000, 0, 5));
    VectorDoc doc;
    auto p = doc.Make();
    // Polygon points stay doubles, so the limit has to apply when the bounding rectangle is
    // derived: the smallest y, -1e300, comes out as -1000000000.
    ASSERT_TRUE(p->SetPolygon({{1e300, 0}, {0, -1e300}}, false, 1));
    const NRECT r = p->RegionRect();
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, -1000000000);
}

}  // namespace
}  // namespace vuvo
