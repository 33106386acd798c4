/*
 * Loads the material icons into hidden image controls and hands out pixel copies of pictures by
 * name. MaterialIcon and Icon do not use those controls: they read the picture again under the
 * "FormResource." prefix and copy the part that fits.
 */
#include "ui/main/form_resource.h"

#include "toolkit/image.h"

namespace vuvo {

TFormResource* FormResource = nullptr;

namespace {

constexpr int kMaterialIconSide = 30;
// The order is shared with the images array in the constructor and with MaterialIcon's index;
// changing it in one place would show the wrong icon.
constexpr const char16_t* kMaterialIconNames[5] = {u"ImageMaterialRot", u"ImageMaterialUp", u"ImageMaterialDown",
                                                   u"ImageMaterialDelete", u"ImageMaterialProp"};

}  // namespace

TFormResource::TFormResource(TComponent* owner) : TForm(owner) {
    SetName(u"FormResource");
    TImage** images[5] = {&ImageMaterialRot, &ImageMaterialUp, &ImageMaterialDown, &ImageMaterialDelete,
                         &ImageMaterialProp};
    for (int i = 0; i < 5; ++i) {
        auto* image = new TImage(this);
        image->SetName(kMaterialIconNames[i]);
        image->SetParent(this);
        // The icons lie side by side, at x = 0, 30, 60, 90 and 120.
        image->SetBounds(i * kMaterialIconSide, 0, kMaterialIconSide, kMaterialIconSide);
        image->LoadPicture();
        *images[i] = image;
    }
}

TFormResource::~TFormResource() = default;

CImage32 TFormResource::MaterialIcon(int index) const {
    CImage32 icon(kMaterialIconSide, kMaterialIconSide);
    if (index < 0 || index > 4) return icon;
    // The pictures are read back from where they were loaded, as the view copies them.
    CImage32 picture;
    if (!ReadPicture(UnicodeString(u"FormResource.") + kMaterialIconNames[index], &picture)) return icon;
    // The copy stops at the smaller of icon and picture, so neither is addressed outside its size.
    for (int y = 0; y < kMaterialIconSide && y < picture.height; ++y) {
        for (int x = 0; x < kMaterialIconSide && x < picture.width; ++x) icon.PixelSetNC(x, y, picture.PixelGetNC(x, y));
    }
    return icon;
}

CImage32 TFormResource::Icon(std::u16string_view name, int w, int h) {
    CImage32 icon(w, h);
    // The fill covers whatever the picture does not reach, and is the whole result when reading
    // fails.
    icon.Fill(TBpp32{0});
    CImage32 picture;
    if (!ReadPicture(UnicodeString(u"FormResource.") + UnicodeString(name), &picture)) return icon;
    for (int y = 0; y < h && y < picture.height; ++y) {
        // Forces the top byte, the alpha, to 255: 0x00123456 becomes 0xFF123456.
        for (int x = 0; x < w && x < picture.width; ++x) icon.PixelSetNC(x, y, TBpp32{picture.PixelGetNC(x, y).c | 0xFF000000u});
    }
    return icon;
}

}  // namespace vuvo
