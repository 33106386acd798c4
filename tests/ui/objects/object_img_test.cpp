// The image object dialog: the style read and written back, the resolution guarded against values that
// would divide the object's region by zero, the opacity label and the preview.
#include <gtest/gtest.h>

#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/testing/driver.h"
#include "toolkit/updown.h"
#include "ui/objects/dialogs/object_img_form.h"
#include "vector/object/vector_object.h"

namespace vuvo {
namespace {

TEST(ObjectImgDialog, StyleReadAndWrittenBack) {
    TFormObjectImg d(nullptr);
    CDidudVector v;
    v.prop.name = u"pic.png";
    v.prop.alpha = 200;
    v.prop.dpi = 350;
    v.prop.zoomx = 1.234;
    v.prop.zoomy = 2.0;
    v.prop.repeatx = 3;
    v.prop.repeaty = 4;
    d.GetStyle(&v);
    EXPECT_EQ(d.EditName->Text(), u"pic.png");
    EXPECT_EQ(d.ComboBoxDpi->Text(), u"350");
    EXPECT_EQ(d.UpDownZoom->Position(), 123);
    TDidudVectorProp p;
    d.SetStyle(p);
    EXPECT_EQ(p.alpha, 200);
    EXPECT_EQ(p.dpi, 350);
    EXPECT_DOUBLE_EQ(p.zoomx, 1.23);
    EXPECT_DOUBLE_EQ(p.zoomy, 1.23) << "one magnification both ways";
    EXPECT_EQ(p.repeatx, 3);
    EXPECT_EQ(p.repeaty, 4);
}

// A resolution that is not a whole number of at least 1 keeps the old one; what comes before it is
// written all the same.
TEST(ObjectImgDialog, UnusableResolutionsKeepTheOldOne) {
    TFormObjectImg d(nullptr);
    struct Case {
        const char16_t* text;
        int dpi;
    } const cases[] = {{u"300", 300}, {u"abc", 72}, {u"0", 72}, {u"-150", 72}, {u"1", 1}, {u"", 72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(unicode_to_utf8(c.text));
        d.ComboBoxDpi->SetText(c.text);
        d.UpDownZoom->SetPosition(150);
        TDidudVectorProp p;
        p.dpi = 72;
        d.SetStyle(p);
        EXPECT_EQ(p.dpi, c.dpi);
        EXPECT_DOUBLE_EQ(p.zoomx, 1.5);
    }
}

TEST(ObjectImgDialog, OpacityLabelAndPreview) {
    struct Case {
        double alpha;
        const char16_t* text;
    } const cases[] = {{254, u"99%"}, {255, u"100%"}, {0, u"0%"}, {128, u"50%"}};
    for (const Case& c : cases) EXPECT_EQ(ObjectImgPercent(c.alpha), c.text) << c.alpha;
    TFormObjectImg d(nullptr);
    d.alphaBar.SetPos(0, 254);
    d.UpdateView();
    EXPECT_EQ(d.LabelAlpha->Caption(), u"99%");
    // A 10 x 8 red picture centred in the 150 x 181 preview, with a darkened frame.
    d.picture.Resize(10, 8);
    d.picture.Fill(TBpp32{0xFFFF0000u});
    d.UpdateView();
    const CImage32& p = d.PreviewImage();
    const int x = 75 - 5, y = 90 - 4;
    EXPECT_EQ(p.PixelGet(x + 3, y + 3).c, 0xFFFF0000u) << "inside";
    EXPECT_EQ(p.PixelGet(x, y).c, 0xFF7F0000u) << "the frame's corner";
    EXPECT_EQ(p.PixelGet(x + 9, y + 7).c, 0xFF7F0000u);
    EXPECT_EQ(p.PixelGet(0, 0).c, 0xFFFFFFFFu) << "the top-left cell is white";
    EXPECT_EQ(p.PixelGet(4, 0).c, 0xFFE0E0E0u);
}

}  // namespace
}  // namespace vuvo
