#include "engine/services/vector_services.h"

namespace vuvo {

void CPlainVectorObject::Copy(const CVectorObject& source, CDidudCore* engine) {
    kind = source.Kind();
    visible = source.Visible();
    color = source.Color();
    fontName = source.FontName();
    cut = source.CutMark();
    movable = source.Movable();
    parent = engine;
}

VectorServices* InstallVectorServices(VectorServices* services) { return VectorServicesSlot::Install(services); }
VectorServices& CurrentVectorServices() { return VectorServicesSlot::Get(); }

CVectorEntry::CVectorEntry() : object(CurrentVectorServices().NewObject()) {
    if (!object) object = std::make_unique<CPlainVectorObject>();
}

}  // namespace vuvo
