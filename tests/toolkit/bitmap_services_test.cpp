// The toolkit's bitmap services: bitmap resources from the data folder, and the pixels of a control's
// canvas (GetDCImage) from a presented surface or from what the control draws.
#include "toolkit/qt/qt_bitmap_services.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include "core/bridge/dib_resource.h"
#include "core/image/image32.h"
#include "core/image/image_view.h"
#include "toolkit/form.h"
#include "toolkit/install.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/qt/control_impl.h"

namespace vuvo {
namespace {

class BitmapServicesTest : public testing::Test {
protected:
    ScopedBitmapServices services_{&QtBitmapServices()};
    ScopedSurfacePresenter presenter_{&QtSurfacePresenter()};
};

TEST_F(BitmapServicesTest, ResourcesComeFromTheDataFolderScaledAndOpaque) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(QDir(data.path()).mkdir("bitmaps"));
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(10, 20, 30, 40));
    picture.setPixel(1, 0, qRgba(200, 150, 100, 255));
    ASSERT_TRUE(picture.save(data.path() + "/bitmaps/4711.png"));
    const QByteArray previous = qgetenv("PIMOLA_DATA_DIR");
    qputenv("PIMOLA_DATA_DIR", data.path().toUtf8());

    CImage32 img(4, 2);
    img.Fill(TBpp32{0x12345678u});
    EXPECT_FALSE(LoadResource(&img, nullptr, 4712)) << "no such picture";
    EXPECT_TRUE(img.IsFlat(TBpp32{0x12345678u}));
    ASSERT_TRUE(LoadResource(&img, nullptr, 4711));
    // 2 x 1 stretched to 4 x 2, nearest pixel; every pixel made opaque.
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(img.PixelGet(0, y).c, 0xFF0A141Eu) << y;
        EXPECT_EQ(img.PixelGet(1, y).c, 0xFF0A141Eu) << y;
        EXPECT_EQ(img.PixelGet(3, y).c, 0xFFC89664u) << y;
    }

    if (previous.isNull())
        qunsetenv("PIMOLA_DATA_DIR");
    else
        qputenv("PIMOLA_DATA_DIR", previous);
}

TEST_F(BitmapServicesTest, CanvasCapture) {
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 50, 40);
    auto* box = new TPaintBox(&form);
    box->SetParent(&form);
    box->SetBounds(2, 3, 8, 6);
    CImageViewWin32 view(8, 6);
    view.Fill(TBpp32{0x00336699u});
    view.DisplayDC(box->CanvasHandle(), 0, 0);

    // A paint box gives what was presented on it, made opaque; past its edge, black.
    CImage32 img;
    EXPECT_TRUE(GetDCImage(&img, box->CanvasHandle(), 10, 6));
    ASSERT_EQ(img.width, 10);
    EXPECT_EQ(img.PixelGet(7, 5).c, 0xFF336699u);
    EXPECT_EQ(img.PixelGet(8, 0).c, 0xFF000000u);

    // Another control gives what it draws.
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetCaption(u"Ink");
    const QImage shot = WidgetOf(*label)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(GetDCImage(&img, label->CanvasHandle(), shot.width(), shot.height()));
    ASSERT_EQ(img.width, shot.width());
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            ASSERT_EQ(img.PixelGet(x, y).c, shot.pixel(x, y)) << x << "," << y;
    }

    // A canvas that is gone gives nothing: false, an opaque black image.
    HDC stale = label->CanvasHandle();
    delete label;
    EXPECT_FALSE(GetDCImage(&img, stale, 3, 3));
    EXPECT_TRUE(img.IsFlat(TBpp32{0xFF000000u}));
}

}  // namespace
}  // namespace vuvo
