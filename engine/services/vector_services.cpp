#include "engine/services/vector_services.h"

#include <new>

namespace vuvo {

namespace {

struct CPlainVectorProp : CVectorProp {
    int32_t kind = 0;
    bool visible = true;
    TBpp32 color = Bpp32(0);
    std::u16string fontName;
    bool cut = false;
    bool movable = true;

    std::unique_ptr<CVectorProp> Clone() const override {
        // A failed allocation of the record gives null instead of throwing.
        return std::unique_ptr<CVectorProp>(new (std::nothrow) CPlainVectorProp(*this));
    }
};

}  // namespace

std::unique_ptr<CVectorProp> CPlainVectorObject::CopyProp() const {
    std::unique_ptr<CPlainVectorProp> p(new (std::nothrow) CPlainVectorProp());
    if (!p) return nullptr;
    p->kind = kind;
    p->visible = visible;
    p->color = color;
    p->fontName = fontName;
    p->cut = cut;
    p->movable = movable;
    return p;
}

bool CPlainVectorObject::SetProp(const CVectorProp& prop) {
    // The cast is tested before any field is written, so a foreign record leaves the object
    // unchanged.
    const auto* p = dynamic_cast<const CPlainVectorProp*>(&prop);
    if (p == nullptr) return false;
    kind = p->kind;
    visible = p->visible;
    color = p->color;
    fontName = p->fontName;
    cut = p->cut;
    movable = p->movable;
    return true;
}

void CPlainVectorObject::Copy(const CVectorObject& source, CDidudCore* engine) {
    // The source is read through its virtual getters, so it need not be a plain object; the
    // document comes from engine, not from source.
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
    // Falls back to a plain object, so a constructed entry starts with one.
    if (!object) object = std::make_unique<CPlainVectorObject>();
}

}  // namespace vuvo
