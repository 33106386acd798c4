#include "ui/main/form_resource.h"

#include <QImage>

#include "toolkit/image.h"

// The compiled-in icons' resource, outside any namespace as Qt's macro wants.
static void InitUiMaterialIcons() { Q_INIT_RESOURCE(ui_material_icons); }

namespace vuvo {

TFormResource* FormResource = nullptr;

namespace {

constexpr int kMaterialIconSide = 30;
constexpr const char16_t* kMaterialIconNames[5] = {u"ImageMaterialRot", u"ImageMaterialUp", u"ImageMaterialDown",
                                                   u"ImageMaterialDelete", u"ImageMaterialProp"};

}  // namespace

TFormResource::TFormResource(TComponent* owner) : TForm(owner) {
    static const bool initialised = (InitUiMaterialIcons(), true);
    (void)initialised;
    SetName(u"FormResource");
    TImage** images[5] = {&ImageMaterialRot, &ImageMaterialUp, &ImageMaterialDown, &ImageMaterialDelete,
                         &ImageMaterialProp};
    for (int i = 0; i < 5; ++i) {
        auto* image = new TImage(this);
        image->SetName(kMaterialIconNames[i]);
        image->SetParent(this);
        image->SetBounds(i * kMaterialIconSide, 0, kMaterialIconSide, kMaterialIconSide);
        image->LoadPicture();
        *images[i] = image;
    }
    if (!FormResource) FormResource = this;
}

TFormResource::~TFormResource() {
    if (FormResource == this) FormResource = nullptr;
}

CImage32 TFormResource::MaterialIcon(int index) const {
    CImage32 icon(kMaterialIconSide, kMaterialIconSide);
    if (index < 0 || index > 4) return icon;
    // The pictures are read back from where they were loaded, as the view copies them.
    const QImage image(QString(":/pictures/FormResource.") + QString::fromStdU16String(kMaterialIconNames[index]) + ".png");
    if (image.isNull()) return icon;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < kMaterialIconSide && y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(argb.constScanLine(y));
        for (int x = 0; x < kMaterialIconSide && x < argb.width(); ++x) icon.PixelSetNC(x, y, TBpp32{row[x]});
    }
    return icon;
}

}  // namespace vuvo
