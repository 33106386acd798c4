/*
 * Holds one vector object's model: setters give it a kind with matching geometry or pixels,
 * copying duplicates it onto another document core, and a style record can be taken out and put
 * back. Which fields count depends on prop.type, and for images bpp tells which pixel store is in
 * use. An image setter takes the pixels, resets rect to the image's size at the origin and then
 * calls OnImageUpdate. Text objects get their kind first and their pixels later, from UpdateText.
 */
#include "vector/object/vector_object.h"

#include <algorithm>
#include <new>

#include "core/blit/blt_info.h"
#include "engine/document/core.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

// The braces fill TComicTemplate by position, so swapping its double fields would change the page
// without an error. In centimetres: inner frame 18 x 27, outer 22 x 31, cut 0.3, a single page.
void InitComicTemplatePro(TComicTemplate* t) { *t = TComicTemplate{18.0, 27.0, 22.0, 31.0, 0.3, false, 0.0}; }

void InitComicTemplateDoujin(TComicTemplate* t) { *t = TComicTemplate{15.0, 22.0, 18.2, 25.7, 0.3, false, 0.0}; }

// With 1000 objects held, a claim of 2000 yields 24. A held count over the capacity gives room 0,
// since std::clamp must not get an upper bound below its lower one.
int BoundedObjectCount(int64_t claimed, int held) {
    const int64_t room = std::max<int64_t>(0, kVectorMaxObjects - std::max(held, 0));
    return static_cast<int>(std::clamp<int64_t>(claimed, 0, room));
}

CDidudVector::CDidudVector() {
    scene.Initialize(nullptr);
}

// Members go in reverse order of declaration, so the scene is destroyed while the object list it
// was given still exists.
CDidudVector::~CDidudVector() = default;

namespace {

int TruncObject(double v) { return TruncClamp(v); }


template <class TTile>
int64_t TileBytes(const TTile& image, int64_t perTile) {
    return image.AllocatedTileCount() * perTile;
}

template <class TChain>
int64_t LevelBytes(const TChain& chain, int64_t perTile) {
    int64_t n = 0;
    for (int k = 1; k <= TChain::kLevelCount; ++k)
        if (const auto* level = chain.Level(k)) n += TileBytes(*level, perTile);
    return n;
}

// Resize comes first because the blit needs a destination of the source's size; when it fails,
// nothing has been copied and the calling setter has not yet changed kind, depth or rect.
template <class TPlain, class TTile, class P>
bool PlainInto(TTile* dst, const TPlain* source) {
    if (!dst->Resize(source->width, source->height)) return false;
    CBltInfo<P> info;
    info.operation = kBltCopy;
    info.opacity = 255;
    BltT(&info, dst, 0, 0, source, 0, 0, source->width, source->height);
    return true;
}

}  // namespace

// Duplicates the pixel store that bpp selects, then rebuilds its reduced levels. base must point
// at this object's own image before Resize and Update run. Another depth, such as the 0 of an
// object without an image, returns early.
void CDidudVector::CopyImageFrom(const CDidudVector& source) {
    bpp = source.bpp;
    auto& s = const_cast<CDidudVector&>(source);
    switch (bpp) {
        case 32: img32.Copy(s.img32); break;
        case 8: img8.Copy(s.img8); break;
        case 1: img1.Copy(s.img1); break;
        default: return;
    }
    // The levels only, as OnImageUpdate builds them; the thumbnails come with the copy below.
    if (bpp == 32) {
        mip32.base = &img32;
        mip32.Resize();
        mip32.Update(0, 0, img32.width, img32.height, CMipmapTile32::kLevelCount);
    } else if (bpp == 8) {
        mip8.base = &img8;
        mip8.Resize();
        mip8.Update(0, 0, img8.width, img8.height, CMipmapTile8::kLevelCount);
    } else {
        mip1.base = &img1;
        mip1.Resize();
        mip1.Update();
    }
}

// Pixels, balloon, 3D objects and stroke points are copied only for the kinds that use them. prop
// is assigned before those tests because they read the new type. A null source, or the object
// itself, changes the parent alone.
void CDidudVector::Copy(const CDidudVector* source, CDidudCore* parent) {
    if (source == nullptr || source == this) {
        core = parent;
        return;
    }
    core = parent;
    prop = source->prop;
    rot = source->rot;
    rotAccum = source->rotAccum;
    rect = source->rect;
    if (prop.type == kVectorText) {
        balloon.Copy(source->balloon);
        CopyImageFrom(*source);
    }
    if (prop.type == kVector3D) {
        objects3d = std::make_unique<CObjects3DList>();
        if (source->objects3d) objects3d->Copy(source->objects3d.get());
        scene.Copy(&source->scene);
        // Initialize follows scene.Copy so that the scene ends up with this object's own list, not
        // one owned by the source, which may be destroyed earlier.
        scene.Initialize(objects3d.get());
    }
    if (prop.type == kVectorImageObject) {
        CopyImageFrom(*source);
        if (!source->srcData.empty()) {
            srcData = source->srcData;
            srcName = source->srcName;
        }
    }
    vertices = source->vertices;
    if (prop.type == kVectorStroke) strokePoints = source->strokePoints;
    thumb.Copy(source->thumb);
    thumb8.Copy(source->thumb8);
}

void CDidudVector::Copy(const CVectorObject& source, CDidudCore* parent) {
    if (const auto* v = dynamic_cast<const CDidudVector*>(&source)) {
        Copy(v, parent);
        return;
    }
    // A stand-in made before the services were installed: only what it knows.
    core = parent;
    prop.type = source.Kind();
    prop.visible = source.Visible();
    prop.color = source.Color();
    prop.cutState = source.CutMark();
}

namespace {

struct CDidudVectorPropCopy : CVectorProp {
    TDidudVectorProp prop;
    std::unique_ptr<CVectorProp> Clone() const override {
        return std::unique_ptr<CVectorProp>(new (std::nothrow) CDidudVectorPropCopy(*this));
    }
};

}  // namespace

std::unique_ptr<CVectorProp> CDidudVector::CopyProp() const {
    std::unique_ptr<CDidudVectorPropCopy> p(new (std::nothrow) CDidudVectorPropCopy());
    if (p) p->prop = prop;
    return p;
}

// Accepts only records made by CopyProp; another CVectorProp type returns false with nothing
// changed. The kind is part of the record but geometry is not, so apply it to the object it came
// from.
bool CDidudVector::SetProp(const CVectorProp& source) {
    const auto* p = dynamic_cast<const CDidudVectorPropCopy*>(&source);
    if (p == nullptr) return false;
    prop = p->prop;
    return true;
}

void CDidudVector::SetRect(double x, double y, double w, double h) {
    prop.type = kVectorRect;
    rect.Set(TruncObject(x), TruncObject(y), TruncObject(w), TruncObject(h));
}

void CDidudVector::SetEllipse(double x, double y, double w, double h) {
    prop.type = kVectorEllipse;
    rect.Set(TruncObject(x), TruncObject(y), TruncObject(w), TruncObject(h));
}

void CDidudVector::SetFrameRect(double x, double y, double w, double h, double width) {
    prop.type = kVectorFrameRect;
    // A negative size is flipped to cover the same area: x 10, w -4 becomes x 6, w 4. This
    // precedes truncation, so the corner comes from the exact values.
    if (w < 0.0) {
        x += w;
        w = -w;
    }
    if (h < 0.0) {
        y += h;
        h = -h;
    }
    rect.Set(TruncObject(x), TruncObject(y), TruncObject(w), TruncObject(h));
    prop.lineWidth = TruncObject(width);
}

// The count is checked before a field is written, so a refused call has no side effects; SetLine,
// SetFrame and SetStroke keep the same order. An empty list passes.
bool CDidudVector::SetPolygon(const CPointList& points, bool round, double roundRate) {
    if (!PointCountAllowed(static_cast<int64_t>(points.size()))) return false;
    prop.type = kVectorPolygon;
    prop.round = round;
    prop.roundRate = roundRate;
    vertices = points;
    return true;
}

bool CDidudVector::SetLine(const CPointList& points, bool round, double roundRate, double width) {
    if (!PointCountAllowed(static_cast<int64_t>(points.size()))) return false;
    prop.type = kVectorLine;
    prop.lineWidth = TruncObject(width);
    prop.round = round;
    prop.roundRate = roundRate;
    vertices = points;
    return true;
}

bool CDidudVector::SetFrame(const CPointList& points, double width) {
    if (!PointCountAllowed(static_cast<int64_t>(points.size()))) return false;
    prop.type = kVectorFrame;
    prop.lineWidth = TruncObject(width);
    vertices = points;
    return true;
}

bool CDidudVector::SetStroke(const std::vector<CStrokePoint>& points, double width, double minWidthRate,
                             bool usePressure) {
    if (!PointCountAllowed(static_cast<int64_t>(points.size()))) return false;
    prop.type = kVectorStroke;
    prop.lineWidth = TruncObject(width);
    prop.minWidthRate = minWidthRate;
    prop.usePressure = usePressure;
    strokePoints = points;
    return true;
}

// rect goes back to the origin, so a caller that wants the image elsewhere moves it afterwards.
// OnImageUpdate runs last, when kind, depth, pixels and rect agree.
bool CDidudVector::SetImg32(CImageTile32* source, TVectorType kind) {
    if (source == nullptr || !ImageSizeAllowed(source->width, source->height)) return false;
    prop.type = kind;
    bpp = 32;
    img32.Copy(*source);
    rect.Set(0, 0, source->width, source->height);
    OnImageUpdate();
    return true;
}

bool CDidudVector::SetImg8(CImageTile8* source, TVectorType kind) {
    if (source == nullptr || !ImageSizeAllowed(source->width, source->height)) return false;
    prop.type = kind;
    bpp = 8;
    img8.Copy(*source);
    rect.Set(0, 0, source->width, source->height);
    OnImageUpdate();
    return true;
}

bool CDidudVector::SetImg1(CImageTile1* source, TVectorType kind) {
    if (source == nullptr || !ImageSizeAllowed(source->width, source->height)) return false;
    prop.type = kind;
    bpp = 1;
    img1.Copy(*source);
    rect.Set(0, 0, source->width, source->height);
    OnImageUpdate();
    return true;
}

bool CDidudVector::SetImg32(const CImage32* source, TVectorType kind) {
    if (source == nullptr || !ImageSizeAllowed(source->width, source->height)) return false;
    if (!PlainInto<CImage32, CImageTile32, TBpp32>(&img32, source)) return false;
    prop.type = kind;
    bpp = 32;
    rect.Set(0, 0, source->width, source->height);
    OnImageUpdate();
    return true;
}

bool CDidudVector::SetImg8(const CImage8* source, TVectorType kind) {
    if (source == nullptr || !ImageSizeAllowed(source->width, source->height)) return false;
    if (!PlainInto<CImage8, CImageTile8, TBpp8>(&img8, source)) return false;
    prop.type = kind;
    bpp = 8;
    rect.Set(0, 0, source->width, source->height);
    OnImageUpdate();
    return true;
}

bool CDidudVector::SetImg1(const CImage1* source, TVectorType kind) {
    if (source == nullptr || !ImageSizeAllowed(source->width, source->height)) return false;
    if (!PlainInto<CImage1, CImageTile1, TBpp1>(&img1, source)) return false;
    prop.type = kind;
    bpp = 1;
    rect.Set(0, 0, source->width, source->height);
    OnImageUpdate();
    return true;
}

void CDidudVector::SetShape(const TVectorShape& shape) {
    bool set = true;
    switch (shape.type) {
        case kShapeRect: SetRect(shape.x, shape.y, shape.w, shape.h); break;
        case kShapeEllipse: SetEllipse(shape.x, shape.y, shape.w, shape.h); break;
        case kShapeFrameRect: SetFrameRect(shape.x, shape.y, shape.w, shape.h, shape.width); break;
        case kShapePolygon: set = SetPolygon(shape.points, shape.rounded, shape.curvature); break;
        case kShapeLine: set = SetLine(shape.points, shape.rounded, shape.curvature, shape.width); break;
        case kShapeFrame: set = SetFrame(shape.points, shape.width); break;
        default: set = false; break;
    }
    // A refused shape (unknown kind, too many points) leaves the object as it was.
    if (!set) return;
    // SetRect takes no rounding arguments, so a rectangle gets its rounding here; polygons and
    // lines received theirs through their setters.
    if (shape.type == kShapeRect) {
        prop.round = shape.rounded;
        prop.roundRate = shape.curvature;
    }
    prop.oddEven = shape.oddEven;
    prop.color = shape.colour;
    prop.alpha = shape.opacity;
    prop.aa = shape.antiAliased;
    prop.name = shape.name;
}

// A null pointer counts as length 0 and clears the stored bytes. They are kept as they come: img32
// and the kind do not change here.
void CDidudVector::SetImg32Data(const unsigned char* bytes, size_t length, const std::u16string& name) {
    srcData.assign(bytes, bytes + (bytes != nullptr ? length : 0));
    srcName = name;
}

void CDidudVector::SetText(const std::u16string& text) {
    prop.type = kVectorText;
    prop.name = text;
    bpp = 32;
}

void CDidudVector::SetComic(const std::u16string& name) {
    prop.type = kVectorComic;
    prop.name = name;
    OnImageUpdate();
}

void CDidudVector::Set3D(const std::u16string& name) {
    prop.type = kVector3D;
    prop.name = name;
    rect.Set(0, 0, 640, 480);
    // Replacing the pointer destroys the previous list, so Initialize must follow for the scene to
    // work on the new one.
    objects3d = std::make_unique<CObjects3DList>();
    scene.Initialize(objects3d.get());
}

std::u16string CDidudVector::FontName() const { return prop.type == kVectorText ? balloon.font : std::u16string(); }

// Sums the allocated 128 x 128 tiles: 65536 bytes each at 32 bits, 16384 at 8 and 2048 at 1.
// Levels of the 1-bit image count a full byte per pixel. Thumbnails, source bytes and point lists
// are left out.
int64_t CDidudVector::Size() const {
    constexpr int64_t kTile = 128 * 128;
    return TileBytes(img32, kTile * 4) + TileBytes(img8, kTile) + TileBytes(img1, kTile / 8) +
           LevelBytes(mip32, kTile * 4) + LevelBytes(mip8, kTile) + LevelBytes(mip1, kTile);
}

void CDidudVector::UpdateText() {
    // The vuvo:: is needed: inside the class the plain name finds this member, not the free
    // function.
    if (prop.type == kVectorText) vuvo::UpdateText(this, balloon);
}

}  // namespace vuvo
