// Arbitrary bytes as an MQO model: the reader must refuse what does not hold together and never name a
// vertex that does not exist; an accepted model must import and draw.
#include <cstddef>
#include <cstdint>

#include "fuzz/model_fuzz_check.h"
#include "threed/model/model_file.h"

using namespace vuvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CVertices3D v;
    CMesh3D m;
    const bool ok = ReadMqo(reinterpret_cast<const char*>(data), size, &v, &m);
    CheckImportedModel(ok, v, m);
    return 0;
}
