// Arbitrary bytes as a packed native document: the full reader, the thumbnail reader and the summary
// reader; bytes of the form "<description>#BLOCKS#<block file>" also as a description and block file pair,
// which carry no checksums, so the description's checks are reached directly. None may crash, hang or allocate without bound; a document the reader accepts has a sound layer
// stack, and an import that is refused leaves the target document exactly as it was.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "fileformats/pmp/pmp_document.h"
#include "fuzz/fuzz_input_file.h"
#include "platform/text_fixed_backend.h"
#include "vector/service/vector_object_services.h"

using namespace vuvo;

namespace {

struct Env {
    Env() : services(&TheVectorObjectServices()), installed(&backend) {}
    ScopedVectorServices services;
    FixedTextBackend backend;
    ScopedTextBackend installed;
    CDidudAlign align;
    CDidudSystem system;
};

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Env env;
    const std::u16string path = FuzzInputFile(data, size);

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const size_t split = bytes.find("#BLOCKS#"); split != std::string_view::npos) {
        const std::u16string pmi = FuzzScratchFile(bytes.substr(0, split), ".pmi");
        const std::string_view blocks = bytes.substr(split + 8);
        const std::u16string bin = FuzzScratchFile(blocks, ".pmibin");
        CDidudEngine pair(&env.align, &env.system);
        CPMIOpenInfo info;
        if (OpenPMIProject(&pair, pmi, bin, 0, static_cast<int64_t>(blocks.size()), nullptr, &info, nullptr))
            Check(pair.layers.count >= 1 && pair.CheckLayerStack(false));
        else
            Check(info.status != kPmpOk && !info.message.empty());
        return 0;
    }

    CDidudEngine doc(&env.align, &env.system);
    CPMIOpenInfo info;
    if (OpenPMPProject(&doc, path, nullptr, &info, nullptr)) {
        Check(info.status == kPmpOk && doc.layers.count >= 1);
        Check(doc.CheckLayerStack(false));
    } else {
        Check(info.status != kPmpOk && !info.message.empty());
    }

    // Import into a one-layer document: all or nothing.
    CDidudEngine target(&env.align, &env.system);
    target.Initialize(32, 32, kLayer8);
    CPMIOpenInfo import;
    import.importLayers = true;
    if (OpenPMPProject(&target, path, nullptr, &import, nullptr)) {
        Check(target.layers.count > 1 && target.CheckLayerStack(false));
    } else {
        Check(target.layers.count == 1 && target.width == 32);
    }

    CImage32 thumb;
    int w = -1, h = -1;
    if (OpenPMPThumb(&thumb, path, &w, &h)) Check(w >= 1 && h >= 1 && thumb.width >= 1 && thumb.width <= 1024);
    else Check(w == -1 && h == -1);

    CPMIDocumentInfo summary;
    if (OpenPMPDocumentInfo(path, &summary)) Check(summary.width >= 1 && summary.height >= 1 && summary.layerCount >= 0);
    return 0;
}
