/*
 * Copies a shape's kind and colour to a plain vector object, and passes installation and lookup of
 * the service to one shared slot.
 */
#include "operations/shape/vector_shape_services.h"

namespace vuvo {

void HeadlessVectorShapeServices::SetShape(CVectorObject* object, const TVectorShape& shape) {
    // Objects of another class are left unchanged.
    if (auto* plain = dynamic_cast<CPlainVectorObject*>(object)) {
        plain->kind = shape.type;
        plain->color = shape.colour;
    }
}

VectorShapeServices* InstallVectorShapeServices(VectorShapeServices* services) {
    return VectorShapeServicesSlot::Install(services);
}
VectorShapeServices& CurrentVectorShapeServices() { return VectorShapeServicesSlot::Get(); }

}  // namespace vuvo
