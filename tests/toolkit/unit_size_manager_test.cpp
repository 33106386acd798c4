// Size fields with units, driven through real edits and combo boxes.
#include "toolkit/unit_size_manager.h"

#include <gtest/gtest.h>

#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"

namespace vuvo {
namespace {

// Checks that a width and a height are held in pixels, fractions included, while the edits show
// them in the unit picked in the combo boxes. The unit numbers are the item indexes: 0 pixel, 1
// cm, 2 inch, 3 percent. A test changes a control and then calls the matching handler by hand, or
// sets a size directly, and compares the edit's text with the stored pixels. Percent is relative
// to a base kept separately for width and height, and the resolution is passed with most calls.
class UnitFields : public testing::Test {
protected:
    void SetUp() override {
        for (TComboBox* box : {widthUnit_, heightUnit_}) {
            box->SetStyle(csDropDownList);
            for (const char16_t* unit : {u"pixel", u"cm", u"inch", u"%"}) box->Items()->Add(unit);
            // Starts on inch so that the switch to pixel made by Init can be seen.
            box->SetItemIndex(2);
        }
        sizes_.Init(width_, widthUnit_, height_, heightUnit_);
    }

    // What the user does: pick a unit in the width's combo box.
    void PickWidthUnit(int unit) {
        widthUnit_->SetItemIndex(unit);
        sizes_.OnSelectUnitX(350);
    }
    void TypeWidth(const char16_t* text) {
        // The text is set first because the key-up handler takes the new size from the edit.
        width_->SetText(text);
        sizes_.OnWidthKeyUp(350);
    }

    // Declared first because the controls below are constructed with its address; sizes_ comes
    // last and so is destroyed before the form.
    TForm form_{nullptr};
    TEdit* width_ = new TEdit(&form_);
    TEdit* height_ = new TEdit(&form_);
    TComboBox* widthUnit_ = new TComboBox(&form_);
    TComboBox* heightUnit_ = new TComboBox(&form_);
    CUnitSizeManager sizes_;
};

TEST_F(UnitFields, InitShowsPixelsAndASizeSetsTheBase) {
    EXPECT_EQ(widthUnit_->ItemIndex(), 0);
    EXPECT_EQ(heightUnit_->ItemIndex(), 0);
    // 512 is the base before any size has been set.
    EXPECT_EQ(sizes_.BaseWidth(), 512.0);
    sizes_.SetX(0, 1024, 350);
    EXPECT_EQ(width_->Text(), u"1024");
    EXPECT_EQ(sizes_.PixelWidth(), 1024.0);
    EXPECT_EQ(sizes_.BaseWidth(), 1024.0);
}

TEST_F(UnitFields, PickingUnitsRewritesTheEdit) {
    sizes_.SetX(0, 1024, 350);
    PickWidthUnit(1);
    // 1024 pixels at 350 dpi are 1024 / 350 * 2.54 = 7.431 cm, shown with two decimals; in inches
    // 1024 / 350 = 2.926 gives 2.93.
    EXPECT_EQ(width_->Text(), u"7.43");
    PickWidthUnit(2);
    EXPECT_EQ(width_->Text(), u"2.93");
    PickWidthUnit(3);
    EXPECT_EQ(width_->Text(), u"100");
    EXPECT_EQ(sizes_.UnitX(), 3);
    // Picking the unit already shown does nothing.
    width_->SetText(u"typed");
    PickWidthUnit(3);
    EXPECT_EQ(width_->Text(), u"typed");
    EXPECT_EQ(sizes_.PixelWidth(), 1024.0);
}

TEST_F(UnitFields, TypedCentimetresKeepTheirFractionUntilShownAsPixels) {
    sizes_.SetX(0, 1024, 350);
    PickWidthUnit(1);
    TypeWidth(u"10");
    // 10 cm are 10 / 2.54 * 350 = 1377.95 pixels, and the fraction is kept in the stored size.
    EXPECT_NEAR(sizes_.PixelWidth(), 1377.9527559, 1e-6);
    PickWidthUnit(0);
    EXPECT_EQ(width_->Text(), u"1377") << "a change of unit truncates";
    sizes_.SetDpi(350);
    EXPECT_EQ(width_->Text(), u"1378") << "showing a size rounds";
    // The text is refused as a whole; its leading 12 is not taken as a size.
    TypeWidth(u"12abc");
    EXPECT_NEAR(sizes_.PixelWidth(), 1377.9527559, 1e-6) << "not a number: nothing changes";
}

TEST_F(UnitFields, UpdateDpiKeepsPhysicalSizes) {
    // The width is 10 cm and the height 300 pixels, both at 350 dpi.
    sizes_.Set(1, 0, 10, 300, 350);
    EXPECT_EQ(width_->Text(), u"10");
    EXPECT_EQ(height_->Text(), u"300");
    // Doubling the resolution doubles the pixels of the width given in cm, while a height given in
    // pixels stays at 300.
    sizes_.UpdateDpi(700);
    EXPECT_NEAR(sizes_.PixelWidth(), 2755.9055118, 1e-6);
    EXPECT_EQ(width_->Text(), u"10");
    EXPECT_EQ(sizes_.PixelHeight(), 300.0);
    EXPECT_EQ(height_->Text(), u"300");
    height_->SetText(u"");
    // The empty height stops the width as well, which would otherwise become 10 / 2.54 * 100 =
    // 393.7 pixels.
    sizes_.UpdateDpi(100);
    EXPECT_NEAR(sizes_.PixelWidth(), 2755.9055118, 1e-6) << "an edit without a number stops it";
    EXPECT_EQ(height_->Text(), u"");
}

TEST_F(UnitFields, PercentIsTakenAgainstThePreviousBase) {
    sizes_.SetX(0, 1000, 350);
    // 50 percent of the old base 1000 is 500 pixels. That becomes the new base, so the edit then
    // reads 100.
    sizes_.SetX(3, 50, 350);
    EXPECT_EQ(sizes_.PixelWidth(), 500.0);
    EXPECT_EQ(sizes_.BaseWidth(), 500.0);
    EXPECT_EQ(width_->Text(), u"100");
    // Pixels set later keep the base.
    sizes_.SetX(250.0, 350);
    EXPECT_EQ(width_->Text(), u"50");
    // The last argument picks the base: true takes the width's 500, so 1000 pixels are 200
    // percent; false takes the height's untouched 512, so 10 percent are 51.2.
    EXPECT_EQ(sizes_.SizeStr(1000, 350, 3, true), u"200");
    EXPECT_DOUBLE_EQ(sizes_.PixelSize(10, 350, 3, false), 51.2) << "the height's own base";
}

TEST_F(UnitFields, SetUnitShowsTruncatedPixels) {
    sizes_.SetX(0, 99.7, 350);
    EXPECT_EQ(width_->Text(), u"100");
    sizes_.SetUnitX(1, 350);
    EXPECT_EQ(widthUnit_->ItemIndex(), 1);
    sizes_.SetUnitX(0, 350);
    // The stored 99.7 is rounded when a size is set but cut off when the unit changes, hence 100
    // before and 99 now.
    EXPECT_EQ(width_->Text(), u"99");
}

TEST(UnitFieldsWithoutControls, SizesWithoutAComboBoxAreLeftAlone) {
    TForm form(nullptr);
    auto* width = new TEdit(&form);
    CUnitSizeManager sizes;
    sizes.Init(width, nullptr, nullptr, nullptr);
    // Without a combo box there is no unit to set, so both the text and the default of 512 pixels
    // stay.
    sizes.SetX(0, 300, 72);
    EXPECT_EQ(width->Text(), u"");
    EXPECT_EQ(sizes.PixelWidth(), 512.0);
    sizes.SetY(0, 300, 72);
    sizes.OnSelectUnitY(72);
    sizes.OnHeightKeyUp(72);
    sizes.UpdateDpi(72);
    // The overload that takes plain pixels needs no combo box and does write the edit.
    sizes.SetX(640.0, 72);
    EXPECT_EQ(width->Text(), u"640");
}

}  // namespace
}  // namespace vuvo
