// The shape property dialog: which controls each kind of object enables, the style fields it writes and
// those it leaves, the opacity label, the line width in its three units and its stepping, the rounding and
// its hold on the anti-aliasing box, and the live preview into the current object without any while the
// dialog loads.
#include <memory>

#include "tests/ui/objects/object_fixture.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/updown.h"
#include "ui/objects/dialogs/object_property_form.h"

namespace vuvo::main_test {
namespace {

std::unique_ptr<CDidudVector> Shape(TVectorType type, bool round = false, double rate = 1.0, int32_t lineWidth = 1) {
    auto v = std::make_unique<CDidudVector>();
    v->prop.type = type;
    v->prop.round = round;
    v->prop.roundRate = rate;
    v->prop.lineWidth = lineWidth;
    return v;
}

TEST(ObjectPropertyDialog, EnablingByKind) {
    struct Case {
        const char* name;
        TVectorType type;
        bool round;
        // anti-aliasing box, line width controls, rounding controls, Round ticked
        const char* expect;
    } const cases[] = {
        {"rectangle", kVectorRect, false, "0010"},
        {"rounded rectangle", kVectorRect, true, "1011"},
        {"polygon", kVectorPolygon, false, "1010"},
        {"rounded polygon", kVectorPolygon, true, "1011"},
        {"ellipse with a stray round flag", kVectorEllipse, true, "1000"},
        {"frame", kVectorFrame, false, "1100"},
        {"frame rectangle", kVectorFrameRect, false, "1100"},
        {"stroke", kVectorStroke, false, "1100"},
        {"line", kVectorLine, true, "1100"},
    };
    TFormObjectProperty d(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto v = Shape(c.type, c.round);
        d.GetStyle(v.get());
        const bool width = d.EditLineWidth->Enabled();
        EXPECT_EQ(width, d.LabelLineWidth->Enabled());
        EXPECT_EQ(width, d.ComboBoxWidth->Enabled());
        EXPECT_EQ(width, d.UpDownLineWidth->Enabled());
        const bool rounding = d.CheckBoxRound->Enabled();
        for (TControl* other : {static_cast<TControl*>(d.LabelFillRoundRate), static_cast<TControl*>(d.ComboBoxFillRound),
                                static_cast<TControl*>(d.UpDownFillRound),
                                static_cast<TControl*>(d.LabelFillRoundRatePercent)})
            EXPECT_EQ(other->Enabled(), rounding) << driver::Utf8(other->Name());
        std::string got;
        for (bool b : {d.CheckBoxAA->Enabled(), width, rounding, d.CheckBoxRound->Checked()}) got += b ? '1' : '0';
        EXPECT_EQ(got, c.expect);
    }
}

// What SetStyle writes: always opacity, anti-aliasing and colour; the line width only for kinds with one;
// the rounding only while its box is enabled.
TEST(ObjectPropertyDialog, FieldsWrittenAndLeftAlone) {
    struct Case {
        const char* name;
        TVectorType type;
        int32_t width;     // expected after SetStyle (the dialog shows 7)
        bool round;        // expected
        double rate;       // expected
    } const cases[] = {
        {"rectangle keeps its width", kVectorRect, 3, true, 0.6},
        {"frame rectangle takes the width", kVectorFrameRect, 7, false, 0.5},
        {"ellipse keeps its rounding", kVectorEllipse, 3, false, 0.5},
        {"polygon takes the rounding", kVectorPolygon, 3, true, 0.6},
        {"line takes the width but not the rounding", kVectorLine, 7, false, 0.5},
    };
    TFormObjectProperty d(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shape = Shape(c.type, false, 0.5, 7);
        CDidudVector& v = *shape;
        v.prop.name = u"kept";
        d.GetStyle(&v);
        d.alphaBar.SetPos(0, 100);
        d.CheckBoxAA->SetEnabled(true);
        d.CheckBoxAA->SetChecked(true);
        d.CheckBoxRound->SetChecked(true);
        d.UpDownFillRound->SetPosition(60);
        TDidudVectorProp p = v.prop;
        p.lineWidth = 3;
        p.name = u"other";
        d.SetStyle(p);
        EXPECT_EQ(p.alpha, 100);
        EXPECT_TRUE(p.aa);
        EXPECT_EQ(p.color.c, v.prop.color.c);
        EXPECT_EQ(p.lineWidth, c.width);
        EXPECT_EQ(p.round, c.round);
        EXPECT_DOUBLE_EQ(p.roundRate, c.rate);
        EXPECT_EQ(p.name, u"other") << "the caller writes the name";
        EXPECT_EQ(d.EditName->Text(), u"kept");
    }
}

TEST(ObjectPropertyDialog, OpacityLabelRoundsAndTheStyleCuts) {
    struct Case {
        double arrow;
        const char16_t* label;
        int alpha;
    } const cases[] = {{128, u"50%", 128}, {127.6, u"50%", 127}, {254, u"100%", 254}, {1, u"0%", 1}, {2, u"1%", 2},
                       {0, u"0%", 0}, {255, u"100%", 255}};
    TFormObjectProperty d(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        d.alphaBar.SetPos(0, c.arrow);
        d.UpdateView();
        EXPECT_EQ(d.LabelAlpha->Caption(), c.label);
        TDidudVectorProp p;
        d.SetStyle(p);
        EXPECT_EQ(p.alpha, c.alpha);
    }
}

TEST(ObjectPropertyDialog, GetStyleFillsTheControls) {
    TFormObjectProperty d(nullptr);
    const auto shape = Shape(kVectorRect, true, 0.8);
    CDidudVector& v = *shape;
    v.prop.name = u"box";
    v.prop.alpha = 51;
    v.prop.aa = true;
    v.prop.color = TBpp32{0xFF123456u};
    d.GetStyle(&v);
    EXPECT_EQ(d.EditName->Text(), u"box");
    EXPECT_EQ(d.LabelAlpha->Caption(), u"20%");
    EXPECT_TRUE(d.CheckBoxAA->Checked());
    EXPECT_EQ(d.FillColor().c, 0xFF123456u);
    EXPECT_EQ(d.PaintBox->Surface().PixelGet(10, 10).c, 0xFF123456u) << "the swatch";
    EXPECT_EQ(d.ComboBoxFillRound->Text(), u"80");
    EXPECT_EQ(d.UpDownFillRound->Position(), 80);
    // A rate that is not a whole percent is rounded half away from zero.
    const auto odd = Shape(kVectorPolygon, true, 0.125);
    d.GetStyle(odd.get());
    EXPECT_EQ(d.UpDownFillRound->Position(), 13);
}

// The dialog over a document: the live preview goes into the active layer's current object.
class ObjectPropertyTest : public ObjectWindowTest {
protected:
    void SetUp() override {
        ObjectWindowTest::SetUp();
        dialog = BindWindow(new TFormObjectProperty(Application));
    }
    void TearDown() override {
        delete dialog;
        dialog = nullptr;
        ObjectWindowTest::TearDown();
    }
    // A document (at 300 dpi) whose current object is a frame rectangle of the given line width.
    CDidudVector* FrameDocument(int32_t lineWidth) {
        TMDIChild& child = VectorDocument(1);
        CDidudVector* v = At(child, 0);
        v->SetFrameRect(10, 10, 50, 50, lineWidth);
        v->prop.lineWidth = lineWidth;
        dialog->GetStyle(v);
        return v;
    }
    TFormObjectProperty* dialog = nullptr;
};

TEST_F(ObjectPropertyTest, LineWidthStepsInPixelsOnly) {
    struct Case {
        const char* name;
        int32_t start;
        int unit;          // the unit chosen before the step
        int direction;
        const char16_t* shown;  // the edit after the step
        int32_t stored;    // the object's width after the step
    } const cases[] = {
        {"up", 5, 0, 1, u"6", 6},
        {"down", 5, 0, -1, u"4", 4},
        {"down at 1 stays 1", 1, 0, -1, u"1", 1},
        {"in cm the arrows do nothing", 5, 1, 1, nullptr, 5},
        {"in inch the arrows do nothing", 5, 2, -1, nullptr, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDidudVector* v = FrameDocument(c.start);
        if (c.unit != 0) driver::Select(*dialog->ComboBoxWidth, c.unit);
        EXPECT_EQ(dialog->UpDownLineWidth->Enabled(), c.unit == 0);
        dialog->UpDownLineWidth->SetEnabled(true);  // a click on the arrows even so
        const std::u16string before = dialog->EditLineWidth->Text();
        driver::Step(*dialog->UpDownLineWidth, c.direction);
        EXPECT_EQ(dialog->EditLineWidth->Text(), c.shown ? std::u16string(c.shown) : before);
        EXPECT_EQ(v->prop.lineWidth, c.stored);
        CloseDocumentWindows(form.get());
    }
}

TEST_F(ObjectPropertyTest, LineWidthInThreeUnits) {
    CDidudVector* v = FrameDocument(118);
    // 118 pixels at 300 dpi.
    driver::Select(*dialog->ComboBoxWidth, 1);
    EXPECT_EQ(dialog->EditLineWidth->Text(), u"1.00") << "cm";
    driver::Select(*dialog->ComboBoxWidth, 2);
    EXPECT_EQ(dialog->EditLineWidth->Text(), u"0.39") << "inch";
    // A width typed in inches is stored in pixels and previewed at once.
    dialog->EditLineWidth->SetText(u"");
    driver::TypeText(*dialog->EditLineWidth, u"1");
    EXPECT_DOUBLE_EQ(dialog->LineWidthPixels(), 300.0);
    EXPECT_EQ(v->prop.lineWidth, 300);
    // Text that is not a number keeps the stored width.
    driver::TypeText(*dialog->EditLineWidth, u"x");
    EXPECT_DOUBLE_EQ(dialog->LineWidthPixels(), 300.0);
    EXPECT_EQ(v->prop.lineWidth, 300);
    driver::Select(*dialog->ComboBoxWidth, 0);
    EXPECT_EQ(dialog->EditLineWidth->Text(), u"300");
    // The Up and Down keys in the edit do not step it: the arrows have no buddy.
    driver::PressKey(*dialog, 38);
    driver::PressKey(*dialog, 40);
    EXPECT_EQ(dialog->EditLineWidth->Text(), u"300");
    // The next object opens in pixels again.
    driver::Select(*dialog->ComboBoxWidth, 1);
    dialog->GetStyle(v);
    EXPECT_EQ(dialog->ComboBoxWidth->ItemIndex(), 0);
    EXPECT_EQ(dialog->EditLineWidth->Text(), u"300");
}

TEST_F(ObjectPropertyTest, RoundingHoldsTheAntiAliasingBox) {
    TMDIChild& child = VectorDocument(1);
    CDidudVector* v = At(child, 0);
    v->prop.roundRate = 0.8;
    dialog->GetStyle(v);
    EXPECT_FALSE(dialog->CheckBoxAA->Enabled()) << "a square rectangle";
    EXPECT_EQ(dialog->ComboBoxFillRound->Text(), u"80");
    driver::Click(*dialog->CheckBoxRound);
    EXPECT_TRUE(dialog->CheckBoxAA->Enabled());
    EXPECT_TRUE(v->prop.round) << "previewed";
    driver::Click(*dialog->CheckBoxRound);
    EXPECT_FALSE(dialog->CheckBoxAA->Enabled());
    EXPECT_FALSE(v->prop.round);
    // Choosing a ratio ticks Round with its effect.
    driver::Select(*dialog->ComboBoxFillRound, 3);
    EXPECT_TRUE(dialog->CheckBoxRound->Checked());
    EXPECT_TRUE(dialog->CheckBoxAA->Enabled());
    EXPECT_TRUE(v->prop.round);
    EXPECT_DOUBLE_EQ(v->prop.roundRate, 0.4);
    // A press on the ratio's arrows ticks it too.
    driver::Click(*dialog->CheckBoxRound);
    driver::Step(*dialog->UpDownFillRound, 1);
    EXPECT_TRUE(v->prop.round);
    EXPECT_DOUBLE_EQ(v->prop.roundRate, 0.45);
}

TEST_F(ObjectPropertyTest, LoadingAppliesNothing) {
    TMDIChild& child = VectorDocument(2);
    CDidudVector* polygon = At(child, 0);
    polygon->prop.type = kVectorPolygon;
    polygon->prop.aa = true;
    dialog->GetStyle(polygon);
    // The rounded rectangle opened next is the current object: the loading must not preview into it.
    CDidudVector* rect = At(child, 1);
    rect->prop.round = true;
    rect->prop.roundRate = 0.6;
    rect->prop.aa = false;
    rect->prop.alpha = 90;
    const TDidudVectorProp before = rect->prop;
    dialog->GetStyle(rect);
    EXPECT_EQ(rect->prop.round, before.round);
    EXPECT_DOUBLE_EQ(rect->prop.roundRate, 0.6);
    EXPECT_EQ(rect->prop.aa, false);
    EXPECT_EQ(rect->prop.alpha, 90);
    EXPECT_EQ(dialog->UpDownFillRound->Position(), 60) << "its own rate";
    EXPECT_TRUE(dialog->CheckBoxAA->Enabled()) << "rounded";
    // A drag of the opacity arrow previews on the release only.
    const int mid = dialog->PaintBoxAlpha->Width() / 2;
    driver::MouseDown(*dialog->PaintBoxAlpha, mbLeft, TShiftState(), mid, 10);
    EXPECT_EQ(rect->prop.alpha, 90);
    driver::MouseUp(*dialog->PaintBoxAlpha, mbLeft, TShiftState(), mid, 10);
    EXPECT_NEAR(rect->prop.alpha, 128, 2);
    EXPECT_EQ(polygon->prop.alpha, 255) << "only the current object";
}

// The preview is on the screen at once, as a whole redraw shows it.
TEST_F(ObjectPropertyTest, ThePreviewShowsWhatAWholeRedrawShows) {
    TMDIChild& child = VectorDocument(2);
    CDidudVector* v = At(child, 1);
    v->SetFrameRect(40, 40, 100, 80, 3);
    v->prop.color = TBpp32{0xFF2050E0u};
    child.UpdateViewDirty();
    dialog->GetStyle(v);
    const CImageViewWin32& shown = *child.View.Window();
    double cx = 0, cy = 0;
    child.View.ImageToClient(40, 80, &cx, &cy);
    const uint32_t edgeBefore = shown.PixelGet(static_cast<int>(cx), static_cast<int>(cy)).c;
    // Thicker and transparent: the old edge goes, the new one reaches further out.
    for (int i = 0; i < 6; ++i) driver::Step(*dialog->UpDownLineWidth, 1);
    driver::Drag(*dialog->PaintBoxAlpha, {dialog->PaintBoxAlpha->Width() - 1, 10}, {dialog->PaintBoxAlpha->Width() / 4, 10});
    ASSERT_EQ(v->prop.lineWidth, 9);
    CImage32 preview;
    preview.Resize(shown.width, shown.height);
    preview.Blt(0, 0, &shown);
    EXPECT_NE(preview.PixelGet(static_cast<int>(cx), static_cast<int>(cy)).c, edgeBefore) << "the edge restyled";
    child.UpdateViewDirty();
    int differing = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) differing += preview.PixelGet(x, y).c != shown.PixelGet(x, y).c ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace vuvo::main_test
