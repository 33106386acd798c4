/*
 * Supplies the engine with vector objects and text contents through one shared services object,
 * which is handed over by the install call.
 */
#include "vector/service/vector_object_services.h"

#include "vector/object/vector_object.h"

namespace vuvo {

// Content of another type is ignored and leaves this one unchanged.
void CTextLayerContent::Copy(const CTextContent& source) {
    if (const auto* s = dynamic_cast<const CTextLayerContent*>(&source)) {
        text.balloon.Copy(s->text.balloon);
        text.image.Copy(s->text.image);
    }
}

std::unique_ptr<CVectorObject> VectorObjectServices::NewObject() { return std::make_unique<CDidudVector>(); }

std::unique_ptr<CTextContent> VectorObjectServices::NewText() { return std::make_unique<CTextLayerContent>(); }

VectorObjectServices& TheVectorObjectServices() {
    // Held by pointer so that it stays usable while other static objects are destroyed.
    static VectorObjectServices* const instance = new VectorObjectServices;
    return *instance;
}

VectorServices* InstallVectorObjectServices() { return InstallVectorServices(&TheVectorObjectServices()); }

}  // namespace vuvo
