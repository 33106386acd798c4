// Reduced levels of an object's image, the 40-pixel thumbnails of the object list, and the rebuilding of a
// text object's image from its balloon.
#include <algorithm>

#include "engine/document/core.h"
#include "tiles/draw/line_draw.h"
#include "tiles/transform/stretch.h"
#include "vector/object/vector_object.h"

namespace vuvo {

namespace {

constexpr int kThumbBox = 40;
constexpr TBpp32 kSketch = Bpp32(0xFF000000);

// Fits the longer side to 40 and keeps the proportions: 100 x 200 gives 20 x 40. Sizes below 1 are
// raised first so that nothing divides by zero, and a very flat 1000 x 10 still gets a height of 1
// instead of 0.
void FitBox(int w, int h, int* outW, int* outH) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (h > w) {
        *outW = std::max(static_cast<int>(static_cast<double>(kThumbBox) * w / h), 1);
        *outH = kThumbBox;
    } else {
        *outW = kThumbBox;
        *outH = std::max(static_cast<int>(static_cast<double>(kThumbBox) * h / w), 1);
    }
}

// Four 1-pixel lines: top and bottom over the full width, the sides between them.
void SketchRect(CImage32* image, int x0, int y0, int x1, int y1) {
    DrawLine(image, x0, y0, x1, y0, kSketch, 64);
    DrawLine(image, x0, y1, x1, y1, kSketch, 64);
    DrawLine(image, x0, y0 + 1, x0, y1 - 1, kSketch, 64);
    DrawLine(image, x1, y0 + 1, x1, y1 - 1, kSketch, 64);
}

// Draws two nested frames for a page. At 28 x 40 they run from (4, 4) to (23, 35) and from (8, 8)
// to (19, 31). The fallbacks 5 and 9 keep the right and bottom edges beyond the left and top ones
// in a tiny image.
void SketchComic(CImage32* image, bool spread) {
    const int W = image->width, H = image->height, half = W / 2;
    image->Fill(Bpp32(0xFFFFFFFF));
    if (!spread) {
        SketchRect(image, 4, 4, W > 9 ? W - 5 : 5, H > 9 ? H - 5 : 5);
        SketchRect(image, 8, 8, W > 17 ? W - 9 : 9, H > 17 ? H - 9 : 9);
        return;
    }
    // For a spread 40 x 28, half is 20, a is 13 and c is 7: the left page has frames over x = 3 to
    // 16 and 6 to 13, and the right page repeats them 20 pixels further on, with the spine drawn
    // at x = 20.
    const int a = std::max(half - 7, 1), c = std::max(half - 13, 1);
    const int B1 = H > 7 ? H - 4 : 4, B2 = H > 13 ? H - 7 : 7;
    for (int shift : {0, half}) {
        SketchRect(image, 3 + shift, 3, a + 3 + shift, B1);
        SketchRect(image, 6 + shift, 6, c + 6 + shift, B2);
    }
    DrawLine(image, half, 0, half, H, kSketch, 64);
}

}  // namespace

// To be called after the object's pixels change. It rebuilds the reduced levels of the image that
// bpp selects, then the thumbnails. ResizeThumb has to come before UpdateThumb because it wipes
// both pictures.
void CDidudVector::OnImageUpdate() {
    switch (bpp) {
        case 32:
            mip32.base = &img32;
            mip32.Resize();
            mip32.Update(0, 0, img32.width, img32.height, CMipmapTile32::kLevelCount);
            break;
        case 8:
            mip8.base = &img8;
            mip8.Resize();
            mip8.Update(0, 0, img8.width, img8.height, CMipmapTile8::kLevelCount);
            break;
        case 1:
            mip1.base = &img1;
            mip1.Resize();
            mip1.Update();
            break;
        default: break;
    }
    ResizeThumb();
    UpdateThumb();
}

// Tells which thumbnail UpdateThumb fills: 8 means thumb8, 32 means thumb. The two methods must
// agree on this choice.
int CDidudVector::ThumbBpp() const {
    const bool image = prop.type == kVectorImageObject || prop.type == kVectorText;
    return image && (bpp == 8 || bpp == 1) ? 8 : 32;
}

// Both thumbnails get the same size and are blanked, so the old picture is lost until UpdateThumb
// draws again.
void CDidudVector::ResizeThumb() {
    int w = kThumbBox, h = kThumbBox;
    if (prop.type == kVectorComic) {
        w = prop.comic.open ? 40 : 28;
        h = prop.comic.open ? 28 : 40;
    } else if (prop.type == kVectorImageObject || prop.type == kVectorText) {
        const int iw = bpp == 32 ? img32.width : bpp == 8 ? img8.width : img1.width;
        const int ih = bpp == 32 ? img32.height : bpp == 8 ? img8.height : img1.height;
        FitBox(iw, ih, &w, &h);
    } else {
        const NRECT r = RegionRect();
        FitBox(r.w, r.h, &w, &h);
    }
    thumb.Resize(w, h);
    thumb8.Resize(w, h);
    thumb.Fill(Bpp32(0xFFFFFFFF));
    thumb8.Fill(Bpp8(0));
}

void CDidudVector::UpdateThumb() { UpdateThumb(&thumb, &thumb8); }

// Both early branches return before any object is rendered. The size check looks at image alone,
// so it must be a valid picture even when the result goes into image8; with a null image8, 8 and 1
// bit images draw nothing.
void CDidudVector::UpdateThumb(CImage32* image, CImage8* image8) {
    if (image == nullptr || image->width <= 0 || image->height <= 0) return;
    if (prop.type == kVectorComic) {
        SketchComic(image, prop.comic.open);
        return;
    }
    if (prop.type == kVectorImageObject || prop.type == kVectorText) {
        if (bpp == 32) Stretch32(image, &img32, 0, 0, image->width, image->height, kStretchAverage, nullptr);
        else if (bpp == 8 && image8 != nullptr)
            Stretch8(image8, &img8, 0, 0, image8->width, image8->height, kStretchAverage, nullptr);
        else if (bpp == 1 && image8 != nullptr)
            Stretch1to8(image8, &img1, 0, 0, image8->width, image8->height, kStretchAverage, nullptr);
        return;
    }
    NRECT r = RegionRect();
    if (prop.type != kVector3D) r.Extend(r.w / 8, r.h / 8);
    image->Fill(Bpp32(0));
    CRenderVectorInfo info;
    // Maps the region onto the whole thumbnail. With a width of 40, r.x = 100 and r.w = 200, the
    // scale is 0.2 and the origin -20, so x = 100 lands on 0 and x = 300 on 40.
    info.scaleX = static_cast<double>(image->width) / r.w;
    info.scaleY = static_cast<double>(image->height) / r.h;
    info.originX = -r.x * info.scaleX;
    info.originY = -r.y * info.scaleY;
    info.aaMode = 1;
    info.selectedVertex = -1;
    RenderObject(image, &info);
}

void UpdateText(CDidudVector* object, CTextBalloon& balloon) {
    if (object == nullptr) return;
    const int dpi = object->core != nullptr ? object->core->Dpi() : 600;
    const int x = object->rect.x, y = object->rect.y;
    // A 1 bit image suffices for text without smoothing, edge or rotation. Otherwise a 32 bit one
    // is drawn, and the object's colour and smoothing are first written into the caller's balloon,
    // where they remain.
    if (!object->prop.aa && balloon.edgePixel == 0 && balloon.rotRad == 0.0) {
        CImage1 bits;
        balloon.UpdateImage(&bits, dpi);
        object->SetImg1(&bits, kVectorText);
    } else {
        balloon.textColor = object->prop.color;
        balloon.aa = object->prop.aa;
        CImage32 colour;
        balloon.UpdateImage(&colour, dpi);
        object->SetImg32(&colour, kVectorText);
    }
    // The position saved above is put back, so the text keeps its place whatever setting the new
    // image did to the rect.
    object->rect.x = x;
    object->rect.y = y;
    object->ResizeThumb();
    object->UpdateThumb();
}

}  // namespace vuvo
