// Arbitrary bytes as a vector layer: the ".rvl" file form, and the element form with a block container
// (the bytes after the first "#BLOCKS#" are the container). Reading never crashes, hangs or allocates
// without bound; a refused read leaves the layer as it was; what was read writes and reads back to as many
// objects.
#include <tinyxml.h>

#include <cstdlib>
#include <string_view>

#include "core/files/packer.h"
#include "core/files/xml_helpers.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "fuzz/fuzz_input_file.h"
#include "platform/text_fixed_backend.h"
#include "vector/serialize/vector_layer_io.h"
#include "vector/service/vector_object_services.h"

using namespace vuvo;

namespace {

struct Doc {
    Doc() : services(&TheVectorObjectServices()), installed(&backend), doc(&align, &system) {
        if (!doc.Initialize(64, 64, kLayerVector)) std::abort();
    }
    ScopedVectorServices services;
    FixedTextBackend backend;
    ScopedTextBackend installed;
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc;
};

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Doc d;
    CDidudLayer* layer = d.doc.LayerAt(0);
    layer->vectors.clear();
    layer->vectors.add();  // one object that a refused read must leave alone

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t split = bytes.find("#BLOCKS#");
    bool ok = false;
    if (split == std::string_view::npos) {
        ok = OpenVectorLayer(layer, FuzzInputFile(data, size), nullptr, nullptr);
    } else {
        TiXmlDocument doc;
        TiLimits limits;
        limits.maxDepth = 64;
        if (!TiParseDocument(doc, bytes.substr(0, split), limits) || doc.RootElement() == nullptr) return 0;
        CPackerDecode blocks;
        const std::string_view tail = bytes.substr(split + 8);
        if (!blocks.OpenMem(tail.data(), static_cast<int>(tail.size()))) return 0;
        ok = OpenVectorLayer(layer, doc.RootElement(), &blocks, "b", nullptr, nullptr);
    }
    if (!ok) {
        Check(layer->VectorNum() == 1 && layer->vectors.flags.count == 1);
        return 0;
    }
    TiXmlElement written("L");
    SaveVectorLayer(layer, &written, false, nullptr, "");
    const int count = layer->VectorNum();
    layer->vectors.clear();
    Check(OpenVectorLayer(layer, &written, nullptr, "", nullptr, nullptr));
    Check(layer->VectorNum() == count);
    return 0;
}
