#include "engine/services/vector_services.h"

namespace vuvo {

namespace {

// Never destroyed, so that a layer freed during the program's exit still finds it.
CServiceSlot<VectorServices>& Slot() {
    static auto* slot = new CServiceSlot<VectorServices>(new HeadlessVectorServices);
    return *slot;
}

}  // namespace

void CPlainVectorObject::Copy(const CVectorObject& source, CDidudCore* engine) {
    kind = source.Kind();
    visible = source.Visible();
    color = source.Color();
    fontName = source.FontName();
    cut = source.CutMark();
    movable = source.Movable();
    parent = engine;
}

VectorServices* InstallVectorServices(VectorServices* services) { return Slot().Install(services); }
VectorServices& CurrentVectorServices() { return Slot().Current(); }

CVectorEntry::CVectorEntry() : object(CurrentVectorServices().NewObject()) {
    if (!object) object = std::make_unique<CPlainVectorObject>();
}

}  // namespace vuvo
