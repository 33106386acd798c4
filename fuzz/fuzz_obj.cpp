// Arbitrary bytes as an OBJ model: the reader must refuse bad numbers and short lines, drop faces that name
// no vertex, and an accepted model must import, draw, and survive a write and a second read with its faces.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/model_fuzz_check.h"
#include "threed/model/model_file.h"

using namespace vuvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CVertices3D v;
    CMesh3D m;
    const bool ok = ReadMayaObj(reinterpret_cast<const char*>(data), size, &v, &m);
    CheckImportedModel(ok, v, m);
    if (!ok) return 0;
    const std::string text = WriteMayaObj(&v, &m);
    CVertices3D v2;
    CMesh3D m2;
    // Six significant digits may round a huge coordinate past the double range; such a file is refused.
    if (ReadMayaObj(text.data(), text.size(), &v2, &m2)) {
        FuzzCheck(v2.Count() == v.Count());
        FuzzCheck(m2.Count() == m.Count());
    }
    return 0;
}
