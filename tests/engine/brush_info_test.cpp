/*
 * Checks the brush record, its parameter table and the helpers around them. A setter such as
 * SetBitmap stores the type and installs that type's parameters in prop, whose parallel arrays are
 * read by index, with count telling how many slots are in use. Values from a file then go through
 * a converter, if they are in the older order, and through ForceRanges, so both are tested against
 * a table that a setter has installed first. The rest covers pressure and colour formulas, the
 * stored type words, the watercolour mix and the stroke that points at a record.
 */
#include "engine/brush_info/brush_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/stroke/brush_stroke.h"

namespace vuvo {
namespace {

// One expected parameter. The offset is added to the value for display; link is the index of
// another parameter in the same table, or -1 for none.
struct Row {
    const char16_t* label;
    int lo, hi, def, offset, link;
};

// Compares by position, because stored values are matched to parameters by index alone. It also
// expects each value to equal its default, so it suits a table that has just been installed. The
// count is asserted first, so a table of the wrong length ends the helper before a row is
// compared.
void ExpectLayout(const CBrushInfo& b, std::initializer_list<Row> rows) {
    ASSERT_EQ(b.prop.count, static_cast<int>(rows.size()));
    int i = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.prop.name[i], r.label);
        EXPECT_EQ(b.prop.min[i], r.lo);
        EXPECT_EQ(b.prop.max[i], r.hi);
        EXPECT_EQ(b.prop.def[i], r.def);
        EXPECT_EQ(b.prop.value[i], r.def);
        EXPECT_EQ(b.prop.offset[i], r.offset);
        EXPECT_EQ(b.prop.link[i], r.link);
        ++i;
    }
}

TEST(BrushInfo, DefaultRecord) {
    CBrushInfo b;
    EXPECT_EQ(b.type, btPen);
    EXPECT_EQ(b.name, u"NONAME");
    EXPECT_EQ(b.group, -1);
    EXPECT_EQ(b.size, 10.0);
    EXPECT_EQ(b.storedSize, 10.0);
    EXPECT_TRUE(b.pressWidth);
    EXPECT_FALSE(b.pressTrans);
    EXPECT_EQ(b.correction, -1);
    EXPECT_EQ(b.prop.count, 0);
    // Slots beyond count still carry a filler label and value, so count decides what exists, not
    // the content of a slot.
    EXPECT_EQ(b.prop.name[9], u"name");
    EXPECT_EQ(b.prop.value[9], 50);
}

TEST(BrushInfo, ParameterLayoutsPerType) {
    CBrushInfo wc;
    wc.SetWC();
    ExpectLayout(wc, {{u"混ざりやすさ", 0, 100, 70, 0, -1}, {u"色補充", 0, 100, 30, 0, -1}});
    CBrushInfo edge;
    edge.SetEdge();
    ExpectLayout(edge, {{u"ふち幅", 5, 80, 25, 0, -1}});
    CBrushInfo bitmap;
    bitmap.SetBitmap();
    // Both jitter rows link to index 4, the check box for applying the foreground colour. In the
    // scatter layout the same check box sits at index 6, and the links follow it.
    ExpectLayout(bitmap, {{u"描画間隔", 5, 100, 50, 0, -1},
                          {u"沿って回転", 0, 1, 1, 0, -1},
                          {u"回転角", 0, 100, 50, -50, -1},
                          {u"ランダム回転", 0, 100, 0, 0, -1},
                          {u"前景色の適用", 0, 1, 1, 0, -1},
                          {u"色ジッター", 0, 100, 0, 0, 4},
                          {u"色相ジッター", 0, 100, 0, 0, 4}});
    CBrushInfo scatter;
    scatter.SetScatter();
    // SetScatter changes more than the table: pressTrans is false in a default record.
    EXPECT_TRUE(scatter.pressTrans);
    ExpectLayout(scatter, {{u"散布強さ", 1, 100, 20, 0, -1},
                           {u"粒子サイズ", 5, 100, 30, 0, -1},
                           {u"粒子ランダム", 0, 100, 20, 0, -1},
                           {u"沿って回転", 0, 1, 1, 0, -1},
                           {u"回転角", 0, 100, 50, -50, -1},
                           {u"ランダム回転", 0, 100, 100, 0, -1},
                           {u"前景色の適用", 0, 1, 1, 0, -1},
                           {u"色ジッター", 0, 100, 40, 0, 6},
                           {u"色相ジッター", 0, 100, 0, 0, 6}});
    CBrushInfo swc;
    swc.SetScatterWC();
    // The watercolour variants end with the mix and refill pair in place of the colour check box
    // and its two jitters: 9 - 3 + 2 = 8 here, and 7 - 3 + 2 = 6 for the bitmap kind.
    EXPECT_EQ(swc.prop.count, 8);
    EXPECT_EQ(swc.prop.def[0], 80);
    EXPECT_EQ(swc.prop.def[1], 50);
    EXPECT_EQ(swc.prop.name[6], u"混ざりやすさ");
    CBrushInfo bwc;
    bwc.SetBitmapWC();
    EXPECT_EQ(bwc.prop.count, 6);
    EXPECT_EQ(bwc.prop.def[0], 25);
    EXPECT_EQ(bwc.prop.name[5], u"色補充");
    // The rotation angle of 50 is shown as 0.
    EXPECT_EQ(bitmap.prop.value[2] + bitmap.prop.offset[2], 0);
}

TEST(BrushInfo, SameTypeKeepsValuesAnotherTypeInstallsItsDefaults) {
    CBrushInfo b;
    b.SetScatter();
    b.prop.value[0] = 77;
    // The type is already set, so the table is not installed again and the edited 77 survives.
    b.SetScatter();
    EXPECT_EQ(b.prop.value[0], 77);
    b.SetBitmap();
    EXPECT_EQ(b.prop.count, 7);
    // 50 is the bitmap kind's own default; the 77 set for scatter in the same slot does not carry
    // over.
    EXPECT_EQ(b.prop.value[0], 50);
    b.SetPen();
    EXPECT_EQ(b.prop.count, 0);
    b.SetType(btDot);  // engine-only kinds are not stored
    EXPECT_EQ(b.type, btPen);
    b.SetType(static_cast<TBrushType>(99));
    EXPECT_EQ(b.type, btPen);
    b.SetType(btBlur);
    EXPECT_EQ(b.prop.def[0], 40);
}

TEST(BrushInfo, GroupSettersSkipIndexesOutsideTheBlock) {
    CBrushInfo b;
    // The block has ten slots, 0 to 9. Index 10 is skipped while 8 and 9 are still written, and
    // count stays 0 because the group setters leave it alone.
    b.SetDefaultPropRot(8, 9, 10, true);
    EXPECT_EQ(b.prop.name[8], u"沿って回転");
    EXPECT_EQ(b.prop.offset[9], -50);
    EXPECT_EQ(b.prop.count, 0);
    b.SetDefaultPropJitter(2, 3, true);
    EXPECT_EQ(b.prop.def[2], 40);
    // Both jitters link to the slot just before the first one, 2 - 1 = 1, which is where the
    // layouts above keep the check box.
    EXPECT_EQ(b.prop.link[2], 1);
    EXPECT_EQ(b.prop.link[3], 1);
}

TEST(BrushInfo, PressureFormulas) {
    CBrushInfo b;
    b.SetStatus(20, true, false, 0.25);
    // Pressure scales the part above the minimum share: 0.25 + 0.75 * 0.5 = 0.625, and 0.625 * 20
    // = 12.5.
    EXPECT_DOUBLE_EQ(b.Width(0.5), 12.5);
    b.pressWidth = false;
    EXPECT_DOUBLE_EQ(b.Width(0.5), 20);
    b.control = 2.0;
    // Negative pressure has to be cut to 0 before the power is taken, since squaring -0.1 would
    // give 0.01.
    EXPECT_EQ(b.Control(-0.1), 0.0);
    EXPECT_DOUBLE_EQ(b.Control(0.25), 0.0625);
    // Sizes are held between 1 and 2000, and the minimum share set below is capped at 1.
    b.SetR(0.5);
    EXPECT_EQ(b.size, 1.0);
    b.SetR(5000);
    EXPECT_EQ(b.size, 2000.0);
    b.SetRMin(1.5);
    EXPECT_EQ(b.minR, 1.0);
}

TEST(BrushInfo, DrawingColoursOfLowDepthLayersUseThePlainMean) {
    EXPECT_EQ(CBrushInfo::Color1(MakeBpp32(255, 128, 128, 128)).c, 0);
    // The mean is 383 / 3 = 127.67, just under the threshold of 128, so the bit is set; a mean of
    // exactly 128 leaves it clear.
    EXPECT_EQ(CBrushInfo::Color1(MakeBpp32(255, 127, 128, 128)).c, 1);
    EXPECT_EQ(CBrushInfo::Color8(MakeBpp32(255, 0, 0, 0)).c, 255);
    // (30 + 60 + 90) / 3 = 60, and 255 - 60 = 195. A weighted luminance would not give 60 for
    // these channels.
    EXPECT_EQ(CBrushInfo::Color8(MakeBpp32(255, 30, 60, 90)).c, 195);
}

TEST(BrushInfo, TypePredicates) {
    struct Case {
        TBrushType type;
        // The last two columns are ExtendType with the softEdge flag off and on. In each row
        // extendSoft is true exactly when softEdge or extendPlain is, so the flag has no effect on
        // a type that does not support a soft edge.
        bool softEdge, redraw, dither, bitmapFile, wc, extendPlain, extendSoft;
    };
    const Case cases[] = {
        {btPen, false, true, true, false, false, false, false},
        {btErase, true, false, true, false, false, false, true},
        {btWC, true, false, true, false, true, false, true},
        {btAir, false, false, true, false, false, true, true},
        {btEdge, false, true, true, false, false, false, false},
        {btBlur, false, false, false, false, false, true, true},
        {btPattern, true, false, false, true, false, false, true},
        {btProgram, false, false, false, false, false, false, false},
        {btBitmap, false, false, false, true, false, false, false},
        {btScatterWC, false, false, false, true, true, false, false},
        {btFinger, false, false, false, false, false, true, true},
        {btBitmapWC, false, false, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CBrushInfo b;
        // Written directly instead of through SetType, so no parameter table is installed; the
        // predicates have to work from the type.
        b.type = c.type;
        EXPECT_EQ(b.SoftEdgeEnabled(), c.softEdge);
        EXPECT_EQ(b.RedrawEnabled(), c.redraw);
        EXPECT_EQ(b.DitherEnabled(), c.dither);
        EXPECT_EQ(b.UseBitmapFile(), c.bitmapFile);
        EXPECT_EQ(b.UseWC(), c.wc);
        EXPECT_EQ(b.ExtendType(), c.extendPlain);
        b.softEdge = true;
        EXPECT_EQ(b.ExtendType(), c.extendSoft);
    }
    CBrushInfo b;
    EXPECT_TRUE(b.UseMouseEvent() == false);
    EXPECT_TRUE(b.CanKeepEdge());
    // Slightly less than full opacity is already enough to rule out keeping the edge.
    b.alpha = 0.99;
    EXPECT_FALSE(b.CanKeepEdge());
}

TEST(BrushInfo, CopyLeavesTheWatercolourMixAlone) {
    CBrushInfo a;
    a.SetScatter();
    a.name = u"spray";
    a.prop.value[1] = 9;
    a.wc.red = 100;
    CBrushInfo b = a;
    EXPECT_EQ(b.name, u"spray");
    EXPECT_EQ(b.prop, a.prop);
    // The mix of a is 100, but the copy starts at 0: colour picked up by one record does not
    // travel with its settings.
    EXPECT_EQ(b.wc.red, 0.0);
}

TEST(BrushPropUpgrade, UnversionedValuesMoveIntoTheCurrentOrder) {
    struct Case {
        void (*setType)(CBrushInfo&);
        void (*convert)(CBrushProperty*);
        std::vector<int> stored, want;
    };
    // The older order has no rotation angle and keeps random rotation as a 0 or 1 flag. Conversion
    // inserts the neutral angle 50 and turns the flag into 0 or 100, so bitmap {30, 1, 1, 1, 20,
    // 10} becomes {30, 1, 50, 100, 1, 20, 10}. The scatter kinds also lacked the switch for
    // rotating along the stroke and get 0 for it.
    const Case cases[] = {
        {[](CBrushInfo& b) { b.SetBitmap(); }, ConvertBrushPropBitmap, {30, 1, 1, 1, 20, 10},
         {30, 1, 50, 100, 1, 20, 10}},
        {[](CBrushInfo& b) { b.SetScatter(); }, ConvertBrushPropScatter, {20, 30, 20, 0, 1, 40, 0},
         {20, 30, 20, 0, 50, 0, 1, 40, 0}},
        {[](CBrushInfo& b) { b.SetScatterWC(); }, ConvertBrushPropScatterWc, {80, 50, 20, 1, 70, 30},
         {80, 50, 20, 0, 50, 100, 70, 30}},
        {[](CBrushInfo& b) { b.SetBitmapWC(); }, ConvertBrushPropBitmapWc, {25, 0, 1, 70, 30},
         {25, 0, 50, 100, 70, 30}},
    };
    for (const Case& c : cases) {
        CBrushInfo b;
        c.setType(b);
        // The older list is shorter than the table, so the last slots still hold defaults until
        // the converter shifts the stored values over them.
        for (size_t i = 0; i < c.stored.size(); ++i) b.prop.value[i] = c.stored[i];
        c.convert(&b.prop);
        for (size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(b.prop.value[i], c.want[i]) << b.type << " " << i;
    }
}

TEST(BrushPropUpgrade, ConvertedValuesAreForcedIntoRange) {
    CBrushInfo b;
    b.SetBitmap();
    // Stored slots 3 to 5 move to 4 to 6, so -3 ends as 0 in slot 4 and 2000000000 as 100 in slot
    // 6.
    const int stored[] = {1000, 5, 7, -3, 2, 2000000000};
    for (int i = 0; i < 6; ++i) b.prop.value[i] = stored[i];
    ConvertBrushPropBitmap(&b.prop);
    EXPECT_EQ(b.prop.value[0], 100);
    EXPECT_EQ(b.prop.value[1], 1);
    EXPECT_EQ(b.prop.value[3], 100);  // 7 * 100 clamped
    EXPECT_EQ(b.prop.value[4], 0);
    EXPECT_EQ(b.prop.value[6], 100);
}

TEST(BrushInfo, ValuesFromAFileAreBroughtIntoRange) {
    CBrushInfo b;
    b.SetWC();
    b.size = std::numeric_limits<double>::quiet_NaN();
    b.storedSize = 1e9;
    b.alpha = -2;
    b.minR = std::numeric_limits<double>::infinity();
    b.control = std::numeric_limits<double>::quiet_NaN();
    b.correction = 5000;
    b.dotSize = -4;
    b.prop.count = 77;
    b.prop.value[0] = -5;
    // Finite values are cut to the nearest bound, such as 1e9 to 2000. NaN and infinity have no
    // useful nearest bound and are replaced by a fixed value instead: infinity in minR gives 0,
    // not the upper limit 1.
    b.ForceRanges();
    EXPECT_EQ(b.size, 10.0);
    EXPECT_EQ(b.storedSize, 2000.0);
    EXPECT_EQ(b.alpha, 0.0);
    EXPECT_EQ(b.minR, 0.0);
    EXPECT_EQ(b.control, 1.0);
    EXPECT_EQ(b.correction, 40);
    EXPECT_EQ(b.dotSize, 1);
    // Cut to the number of slots, so that loops running up to count stay inside the arrays.
    EXPECT_EQ(b.prop.count, 10);
    EXPECT_EQ(b.prop.value[0], 0);
}

TEST(BrushProperty, CheckBoxesAndLabels) {
    CBrushProperty p;
    // A range of 0 to 1 is what makes a slot a check box, and the starting value 1 ticks it. The
    // untouched slot 1 and the index 10 past the block both answer false.
    p.Init(0, 0, 1, 1);
    EXPECT_TRUE(p.TypeCheck(0));
    EXPECT_TRUE(p.IsChecked(0));
    p.value[0] = 0;
    EXPECT_FALSE(p.IsChecked(0));
    EXPECT_FALSE(p.TypeCheck(1));
    EXPECT_FALSE(p.TypeCheck(10));
    p.Clear(12);  // ignored
    EXPECT_EQ(TranslateBrushPropLabel(u"回転角", kLanguageEnglish), u"Rotate Angle");
    EXPECT_EQ(TranslateBrushPropLabel(u"回転角", kLanguageChinese), u"旋转角度");
    // The Japanese label is the lookup key; a label without a translation comes back unchanged.
    EXPECT_EQ(TranslateBrushPropLabel(u"my own", kLanguageEnglish), u"my own");
}

TEST(BrushType, StoredWordsRoundTrip) {
    for (TBrushType t : {btPen, btErase, btWC, btAir, btEdge, btBlur, btPattern, btProgram, btBitmap, btScatter,
                         btScatterWC, btFinger, btBitmapWC}) {
        const auto key = BrushTypeKey(t);
        ASSERT_FALSE(key.empty());
        // Getting the same type back for each word also proves that no two of these types share
        // one.
        EXPECT_EQ(BrushTypeFromKey(key), t);
    }
    EXPECT_TRUE(BrushTypeKey(btStamp).empty());
    // An unknown word gives no value rather than some default type, so the caller can tell the
    // difference.
    EXPECT_FALSE(BrushTypeFromKey("Pen").has_value());
    EXPECT_EQ(BrushTypeKey(btWC), "wc");
}

TEST(WaterColor, InitialisesMixesAndRefills) {
    CWaterColor w;
    // The start is an even blend of both colours: red (200 + 0) / 2 = 100, blue (0 + 100) / 2 =
    // 50. The second colour is the one that later refills the mix.
    w.Initialize32(MakeBpp32(255, 200, 100, 0), MakeBpp32(255, 0, 0, 100), 0.5);
    EXPECT_DOUBLE_EQ(w.red, 100);
    EXPECT_DOUBLE_EQ(w.green, 50);
    EXPECT_DOUBLE_EQ(w.blue, 50);
    // Four transparent samples: nothing picked up; only the refill moves the mix.
    const TBpp32 clear{0};
    w.Mix32(clear, clear, clear, clear, 1.0, 0.0);
    EXPECT_DOUBLE_EQ(w.red, 100);
    // A refill of 0.5 goes halfway to the brush colour: red 100 to 0 gives 50, blue 50 to 100
    // gives 75.
    w.Mix32(clear, clear, clear, clear, 1.0, 0.5);
    EXPECT_DOUBLE_EQ(w.red, 50);
    EXPECT_DOUBLE_EQ(w.blue, 75);
    // Opaque white everywhere with full pickup takes white.
    const TBpp32 white = MakeBpp32(255, 255, 255, 255);
    w.Mix32(white, white, white, white, 1.0, 0.0);
    EXPECT_DOUBLE_EQ(w.red, 255);
    EXPECT_EQ(w.Color32().c, 0xFFFFFFFFu);
    CWaterColor g;
    g.Initialize8(MakeBpp32(0, 100, 0, 0), MakeBpp32(255, 0, 0, 0), 0.5);  // brush density 255
    EXPECT_DOUBLE_EQ(g.red, 177.5);
    // Density 0 is a real sample here, unlike the transparent ones above. Full pickup takes the
    // mix to 0 first, then the refill brings it halfway to 255, which is 127.5. In the opposite
    // order the pickup would leave 0.
    g.Mix8(MakeBpp32(0, 0, 0, 0), MakeBpp32(0, 0, 0, 0), MakeBpp32(0, 0, 0, 0), MakeBpp32(0, 0, 0, 0), 1.0, 0.5);
    EXPECT_DOUBLE_EQ(g.red, 127.5);
    // The fraction is cut off, not rounded: 127.5 becomes 127.
    EXPECT_EQ(g.Color8().c, 127);
}

TEST(BrushStroke, PointsAtItsRecord) {
    CBrushStroke s;
    EXPECT_EQ(s.Info(), nullptr);
    CBrushInfo b;
    s.SetInfo(&b);
    // The stroke keeps the address, not a copy, so the record has to stay alive for as long as the
    // stroke uses it.
    EXPECT_EQ(s.Info(), &b);
    EXPECT_EQ(s.timeLimit, 50);
}

}  // namespace
}  // namespace vuvo
