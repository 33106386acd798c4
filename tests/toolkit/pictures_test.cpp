// Pictures on forms: a TImage's compiled-in picture read back through its canvas, and the paint box's
// place holding, cursor and mouse.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <string>
#include <vector>

#include "core/bridge/dib_resource.h"
#include "core/image/image32.h"
#include "tests/support/source_dir.h"
#include "toolkit/form.h"
#include "toolkit/image.h"
#include "toolkit/install.h"
#include "toolkit/paintbox.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/testing/driver.h"

namespace vuvo {
namespace {

// The artwork as the repository holds it, decoded on its own.
QImage PictureFile(const char* name) {
    const QString path = QString(test_support::TestSourceDir()) + "/../toolkit/pictures/" + name + ".png";
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

class Pictures : public testing::Test {
protected:
    void SetUp() override {
        form_.SetName(u"FormLayer");
        form_.SetBounds(0, 0, 200, 150);
    }

    ScopedBitmapServices services_{&QtBitmapServices()};
    TForm form_{nullptr};
};

TEST_F(Pictures, AHiddenImageGivesItsPictureThroughItsCanvasPixelForPixel) {
    struct Row {
        const char* form;
        const char* image;
        int w, h;
    };
    const Row rows[] = {
        {"FormLayer", "ImageLayerColor", 11, 11},  {"FormLayer", "ImageLayerGray", 11, 11},
        {"FormLayer", "ImageLayerMono", 11, 11},   {"FormLayer", "ImageLayerVector", 11, 11},
        {"FormLayer", "ImageLayerMask", 11, 11},   {"FormLayer", "ImageLayerMaskInv", 11, 11},
        {"FormLayer", "ImageLayerText", 11, 11},   {"FormLayer", "ImagePin", 16, 40},
        {"FormLayer", "ImagePin2", 16, 40},        {"FormLayer", "ImageDraft", 12, 12},
        {"FormLayer", "ImageLock", 9, 14},         {"FormLayer", "ImageClip", 9, 10},
        {"FormLayer", "ImageFolderOpen", 41, 41},  {"FormLayer", "ImageFolderClose", 41, 41},
        {"FormResource", "ImageGear18", 18, 18},
    };
    for (const Row& row : rows) {
        const std::string full = std::string(row.form) + "." + row.image;
        SCOPED_TRACE(full);
        const QImage file = PictureFile(full.c_str());
        ASSERT_EQ(file.size(), QSize(row.w, row.h));
        auto* image = new TImage(&form_);
        image->SetName(QString(row.image).toStdU16String());
        image->SetParent(&form_);
        image->SetVisible(false);
        image->SetBounds(4, 4, row.w, row.h);
        // The layer window's own pictures by the image's name; the shared one by its full name.
        ASSERT_TRUE(form_.Name() == QString(row.form).toStdU16String()
                        ? image->LoadPicture()
                        : image->LoadPicture(QString::fromStdString(full).toStdU16String()));
        EXPECT_EQ(image->PictureWidth(), row.w);
        EXPECT_EQ(image->PictureHeight(), row.h);
        CImage32 copy;
        ASSERT_TRUE(GetDCImage(&copy, image->CanvasHandle(), row.w, row.h));
        for (int y = 0; y < row.h; ++y) {
            for (int x = 0; x < row.w; ++x) ASSERT_EQ(copy.PixelGet(x, y).c, file.pixel(x, y)) << x << "," << y;
        }
    }
    // What the drawing says, against a decoder that swaps channels the same way both times.
    auto* color = static_cast<TImage*>(form_.FindComponent(u"ImageLayerColor"));
    CImage32 copy;
    ASSERT_TRUE(GetDCImage(&copy, color->CanvasHandle(), 11, 11));
    EXPECT_EQ(copy.PixelGet(2, 2).c, 0xFFDC2828u) << "red bar";
    EXPECT_EQ(copy.PixelGet(5, 5).c, 0xFF28AA3Cu) << "green bar";
    EXPECT_EQ(copy.PixelGet(0, 0).c, 0xFF303030u) << "frame";
    EXPECT_EQ(copy.PixelGet(1, 1).c, 0xFFFFFFFFu) << "paper";
}

TEST_F(Pictures, StretchedNamedAndMissingPictures) {
    auto* image = new TImage(&form_);
    image->SetParent(&form_);
    image->SetBounds(0, 0, 22, 33);
    ASSERT_TRUE(image->LoadPicture(u"FormLayer.ImageLayerText"));
    const QImage file = PictureFile("FormLayer.ImageLayerText");
    CImage32 copy;
    // At its size from the corner; the rest of the control is empty.
    ASSERT_TRUE(GetDCImage(&copy, image->CanvasHandle(), 22, 33));
    EXPECT_EQ(copy.PixelGet(5, 5).c, file.pixel(5, 5));
    EXPECT_EQ(copy.PixelGet(15, 20).c, 0xFF000000u);
    image->SetStretch(true);
    ASSERT_TRUE(GetDCImage(&copy, image->CanvasHandle(), 22, 33));
    for (int y = 0; y < 33; ++y) {
        for (int x = 0; x < 22; ++x) ASSERT_EQ(copy.PixelGet(x, y).c, file.pixel(x / 2, y / 3)) << x << "," << y;
    }
    // A name that is no compiled-in picture, or reaches outside them, leaves the image empty.
    for (const char16_t* name : {u"FormLayer.ImageNone", u"../pictures/FormLayer.ImageLayerText", u""}) {
        EXPECT_FALSE(image->LoadPicture(name)) << driver::Utf8(name);
        EXPECT_FALSE(image->HasPicture());
        ASSERT_TRUE(GetDCImage(&copy, image->CanvasHandle(), 22, 33));
        EXPECT_TRUE(copy.IsFlat(TBpp32{0xFF000000u}));
    }
    // Its own name without an owner's is no picture either.
    TImage loose(nullptr);
    loose.SetName(u"ImageLayerText");
    EXPECT_FALSE(loose.LoadPicture());
}

// Sends a press and release where the pointer would find them: the widget under the point, which passes
// them on to its parent when it does not take them.
void ClickAt(TForm& form, int x, int y) {
    QWidget* target = driver::WidgetAt(form, x, y);
    const QPoint local = target->mapFrom(WidgetOf(form), QPoint(x, y));
    driver::SendMouse(target, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, local.x(),
                      local.y());
    driver::SendMouse(target, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, local.x(),
                      local.y());
}

TEST_F(Pictures, PaintBoxesHoldPlacesTakeTheMouseAndShowTheirCursor) {
    driver::EventLog log;
    auto* box = new TPaintBox(&form_);
    box->SetParent(&form_);
    box->SetBounds(20, 30, 40, 25);
    box->OnPaint = log.Notify("box paint");
    box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        log.Add("box down " + std::to_string(x) + "," + std::to_string(y));
    };
    box->OnMouseMove = [&](TObject*, TShiftState s, int x, int y) {
        log.Add(std::string("box move ") + (s.Contains(ssLeft) ? "held " : "") + std::to_string(x) + "," +
                std::to_string(y));
    };
    box->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { log.Add("box up"); };
    box->OnClick = log.Notify("box click");
    form_.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        log.Add("form down " + std::to_string(x) + "," + std::to_string(y));
    };
    form_.Show();
    driver::ProcessMessages();
    log.Clear();

    struct Row {
        const char* state;
        std::function<void()> prepare;
        std::vector<std::string> fired;
    };
    const Row rows[] = {
        {"shown", [] {}, {"box down 5,6", "box click", "box up"}},
        {"disabled", [&] { box->SetEnabled(false); }, {"form down 25,36"}},
        {"hidden: a placeholder the form draws in", [&] { box->SetEnabled(true); box->Hide(); }, {"form down 25,36"}},
    };
    for (const Row& row : rows) {
        row.prepare();
        log.Clear();
        ClickAt(form_, 25, 36);
        EXPECT_EQ(log.Take(), row.fired) << row.state;
    }
    // The hidden box keeps its place and its own flags; it is never painted.
    EXPECT_EQ(box->Left(), 20);
    EXPECT_EQ(box->Width(), 40);
    EXPECT_FALSE(box->Visible());
    EXPECT_TRUE(box->Enabled());
    box->Invalidate();
    driver::ProcessMessages();
    EXPECT_TRUE(log.Entries().empty());

    // A drag keeps its moves on the box, also outside it.
    box->Show();
    driver::ProcessMessages();
    log.Clear();
    driver::MouseDown(*box, mbLeft, TShiftState(), 1, 1);
    driver::MouseMove(*box, TShiftState() << ssLeft, -7, 40);
    driver::MouseUp(*box, mbLeft, TShiftState(), -7, 40);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"box down 1,1", "box move held -7,40", "box up"}))
        << "released outside: no click";

    for (TCursor cursor : {crHandPoint, crCross, crArrow}) {
        box->SetCursor(cursor);
        EXPECT_EQ(box->Cursor(), cursor);
    }
    EXPECT_EQ(WidgetOf(*box)->cursor().shape(), Qt::ArrowCursor);
    box->SetCursor(crCross);
    EXPECT_EQ(WidgetOf(*box)->cursor().shape(), Qt::CrossCursor);
    box->SetCursor(crHandPoint);
    EXPECT_EQ(WidgetOf(*box)->cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
}  // namespace vuvo
