// What the document needs of the vector objects and texts that live one level above it. A vector layer
// owns its objects and a text layer its laid-out text, but the classes themselves belong to the vector
// level, which installs a VectorServices that makes them. Without it (headless, or a build without that
// level) plain records stand in: they keep the properties the engine reads and draw nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/pixel/pixel.h"
#include "platform/service_slot.h"
#include "tiles/geometry/vector2.h"

namespace vuvo {

class CDidudCore;
class CImage32;

// What the document asks when an object draws itself into an image: canvas positions are scaled by
// scale, then moved by offset (the vector level turns this into its own render record).
struct TVectorRenderRequest {
    double offsetX = 0.0;
    double offsetY = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    int32_t aa = 0;          // the layer's anti-aliasing mode
    bool output = true;      // drawing for output, not for editing
    int32_t highlight = -1;  // no highlighted handle
    bool skipText = false;   // image-with-text objects are left out
};

// Object kinds the engine looks at.
enum TVectorKind : int32_t {
    kVectorImage = 11,
    kVectorImageText = 12,
    kVectorComicTemplate = 30,
};

// Shape kinds a shape fill gives a new object (the object kind codes of the vector level).
enum TVectorShapeType : int32_t {
    kShapeRect = 1,
    kShapePolygon = 2,
    kShapeEllipse = 3,
    kShapeFrame = 5,
    kShapeFrameRect = 6,
    kShapeLine = 21,
};

// What a shape fill asks of a new vector object: its geometry, fill style and name.
struct TVectorShape {
    int32_t type = kShapeRect;
    double x = 0.0, y = 0.0, w = 0.0, h = 0.0;  // rectangle, ellipse and frame rectangle
    CPointList points;                          // polygon, line and frame
    double width = 0.0;                         // line and frame width
    bool rounded = false;
    double curvature = 1.0;
    bool oddEven = false;
    TBpp32 colour = Bpp32(0);
    uint8_t opacity = 255;
    bool antiAliased = true;
    std::u16string name;
};

// A value copy of one object's style and identity record (kind, name, colour, line settings ...), opaque to
// the document: only an object of the services that made it reads it back.
class CVectorProp {
public:
    virtual ~CVectorProp() = default;
    virtual std::unique_ptr<CVectorProp> Clone() const = 0;
};

// One object of a vector layer, as the engine sees it.
class CVectorObject {
public:
    virtual ~CVectorObject() = default;
    virtual int32_t Kind() const = 0;
    virtual bool Visible() const = 0;
    virtual TBpp32 Color() const = 0;
    // The font of an image-with-text object's text; empty for other kinds.
    virtual std::u16string FontName() const = 0;
    // Set by the object window for objects cut to the clipboard.
    virtual bool CutMark() const = 0;
    virtual void SetCutMark(bool cut) = 0;
    // Whether the object's kind can be dragged and rotated.
    virtual bool Movable() const = 0;
    virtual bool Rotable() const = 0;
    // Gives the object its document, whose resolution it uses.
    virtual void SetParent(CDidudCore* engine) = 0;
    // Deep copy of every property and content of source, which was made by the same services; engine
    // becomes the copy's document.
    virtual void Copy(const CVectorObject& source, CDidudCore* engine) = 0;
    // Bytes of the object's own tiled images and their mipmap levels.
    virtual int64_t Size() const = 0;
    // Re-renders an image-with-text object's text at the document resolution.
    virtual void UpdateText() = 0;
    // Draws the object into target; objects without a drawing of their own draw nothing.
    virtual void Render(CImage32* /*target*/, const TVectorRenderRequest& /*request*/) const {}
    // Geometry, for the layer and canvas moves, scalings and turns. Objects without geometry of their own
    // ignore them (the defaults); the centre of such an object is the origin.
    virtual void MoveOffset(int /*dx*/, int /*dy*/) {}
    // Turns the object's points by angle (radians) about (cx, cy).
    virtual void AddRoting(double /*angle*/, double /*cx*/, double /*cy*/) {}
    // The angle the layer's rotate step has applied since the rotate operation last committed.
    virtual double RotationSum() const { return 0.0; }
    virtual void SetRotationSum(double /*angle*/) {}
    void AddAngle(double angle) { SetRotationSum(RotationSum() + angle); }
    virtual void RegionCenter(double* x, double* y) const { *x = *y = 0.0; }
    // inPlace false: positions scale about the canvas origin; true: the object keeps its top-left corner.
    virtual void Resample(double /*sx*/, double /*sy*/, bool /*inPlace*/) {}
    // Turns and flips within the canvas of w x h pixels (the size before the turn: the document changes its
    // own size first).
    virtual void RotRight(int /*w*/, int /*h*/) {}
    virtual void RotLeft(int /*w*/, int /*h*/) {}
    virtual void Mirror(int /*w*/, int /*h*/) {}
    virtual void UpsideDown(int /*w*/, int /*h*/) {}
    virtual void Rot180(int /*w*/, int /*h*/) {}
    // Refits and redraws the object's thumbnail.
    virtual void ResizeThumb() {}
    virtual void UpdateThumb() {}
    // Render from the scratch state of thread slot `thread` (-1 the calling thread, 0..11 a compositor
    // worker): objects drawn on different slots may draw at the same time; a worker never draws a 3D scene.
    virtual void RenderSlot(CImage32* target, const TVectorRenderRequest& request, int thread) const {
        if (thread < 0) Render(target, request);
    }
    // Gives a new object the shape, style and name of a shape fill; objects that cannot hold one ignore it.
    virtual void SetShape(const TVectorShape& /*shape*/) {}
    // A copy of the object's properties record; null when out of memory.
    virtual std::unique_ptr<CVectorProp> CopyProp() const = 0;
    // Takes every field of prop; false (nothing changed) when prop was not made by an object of this kind
    // of services.
    virtual bool SetProp(const CVectorProp& prop) = 0;
};

// The laid-out text of a text layer.
class CTextContent {
public:
    virtual ~CTextContent() = default;
    virtual void Copy(const CTextContent& source) = 0;
};

class VectorServices {
public:
    virtual ~VectorServices() = default;
    // Never null: a service that cannot make an object answers a plain one (MakePlainVectorObject).
    virtual std::unique_ptr<CVectorObject> NewObject() = 0;
    virtual std::unique_ptr<CTextContent> NewText() = 0;
};

// The headless stand-in: properties only.
class CPlainVectorObject : public CVectorObject {
public:
    int32_t kind = 0;
    bool visible = true;
    TBpp32 color = Bpp32(0xFF000000);
    std::u16string fontName;
    bool cut = false;
    bool movable = true;
    CDidudCore* parent = nullptr;

    int32_t Kind() const override { return kind; }
    bool Visible() const override { return visible; }
    TBpp32 Color() const override { return color; }
    std::u16string FontName() const override { return fontName; }
    bool CutMark() const override { return cut; }
    void SetCutMark(bool c) override { cut = c; }
    bool Movable() const override { return movable; }
    // Polygons, frames, strokes and lines.
    bool Rotable() const override { return kind == 2 || kind == 5 || kind == 20 || kind == 21; }
    void SetParent(CDidudCore* engine) override { parent = engine; }
    void Copy(const CVectorObject& source, CDidudCore* engine) override;
    int64_t Size() const override { return 0; }
    void UpdateText() override {}
    // A plain object keeps the kind and colour of a shape, the properties the engine reads.
    void SetShape(const TVectorShape& shape) override {
        kind = shape.type;
        color = shape.colour;
    }
    // Everything but the document is the plain object's properties.
    std::unique_ptr<CVectorProp> CopyProp() const override;
    bool SetProp(const CVectorProp& prop) override;
};

class CPlainTextContent : public CTextContent {
public:
    void Copy(const CTextContent&) override {}
};

class HeadlessVectorServices : public VectorServices {
public:
    std::unique_ptr<CVectorObject> NewObject() override { return std::make_unique<CPlainVectorObject>(); }
    std::unique_ptr<CTextContent> NewText() override { return std::make_unique<CPlainTextContent>(); }
};

VectorServices* InstallVectorServices(VectorServices* services);
VectorServices& CurrentVectorServices();
using VectorServicesSlot = ServiceSlot<VectorServices, HeadlessVectorServices>;
using ScopedVectorServices = VectorServicesSlot::Scoped;

// One slot of a vector layer's object list: the list makes its entries with new and no arguments, so the
// entry asks the installed services for its object.
struct CVectorEntry {
    CVectorEntry();
    std::unique_ptr<CVectorObject> object;
};

}  // namespace vuvo
