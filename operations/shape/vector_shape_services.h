// What a shape commit asks of a new vector object: its geometry, fill style and name. The objects live
// one level up (vector/), which installs the real service; the headless one keeps the kind and colour of
// a plain object and drops the rest.
#pragma once

#include <cstdint>
#include <string>

#include "core/pixel/pixel.h"
#include "engine/services/vector_services.h"
#include "platform/service_slot.h"
#include "tiles/geometry/vector2.h"

namespace vuvo {

enum TVectorShapeType : int32_t {
    kShapeRect = 1,
    kShapePolygon = 2,
    kShapeEllipse = 3,
    kShapeFrame = 5,
    kShapeFrameRect = 6,
    kShapeLine = 21,
};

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

class VectorShapeServices {
public:
    virtual ~VectorShapeServices() = default;
    // Gives a new object its shape, style and name.
    virtual void SetShape(CVectorObject* object, const TVectorShape& shape) = 0;
};

class HeadlessVectorShapeServices : public VectorShapeServices {
public:
    void SetShape(CVectorObject* object, const TVectorShape& shape) override;
};

VectorShapeServices* InstallVectorShapeServices(VectorShapeServices* services);
VectorShapeServices& CurrentVectorShapeServices();
using VectorShapeServicesSlot = ServiceSlot<VectorShapeServices, HeadlessVectorShapeServices>;

}  // namespace vuvo
