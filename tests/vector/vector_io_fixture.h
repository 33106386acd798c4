// A document with one vector layer for the serialisation tests, and block containers in a temporary folder.
#pragma once

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/files/packer.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "fixed_backend_fixture.h"
#include "vector/object/vector_object.h"
#include "vector/serialize/vector_layer_io.h"
#include "vector/service/vector_object_services.h"

namespace vuvo {

class VectorIoTest : public FixedTextTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc_.Initialize(200, 100, kLayerVector));
        // Tests hold this pointer for the whole run; the layer itself belongs to doc_.
        layer_ = doc_.LayerAt(0);
        std::string pattern = (std::filesystem::temp_directory_path() / "pimola-vecio-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, which is why the pattern
        // is a modifiable string and dir_ is set after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    CDidudLayer* Layer() { return layer_; }
    CDidudLayer* NewLayer() {
        int index = 0;
        return doc_.AddLayerVector(&index, false);
    }
    // Returns null when the list gives out no further entry, so a test that fills the list must
    // check the result.
    CDidudVector* Add(CDidudLayer* layer = nullptr) {
        CVectorEntry* e = (layer ? layer : Layer())->vectors.add();
        return e ? dynamic_cast<CDidudVector*>(e->object.get()) : nullptr;
    }
    CDidudVector* At(int i, CDidudLayer* layer = nullptr) {
        return dynamic_cast<CDidudVector*>((layer ? layer : Layer())->Vector(i));
    }
    std::u16string Path(const std::string& name) const { return ToUnicodeString((dir_ / name).string()); }

    // Reads the "S" children of the root of xml into the layer, without blocks.
    bool ReadXml(const std::string& xml, CDidudLayer* layer = nullptr) {
        // Malformed XML and a document without a root are reported as false before the layer is
        // touched. The null decoder means that image objects find no pixels.
        TiXmlDocument d;
        d.Parse(xml.c_str());
        if (d.Error() || d.RootElement() == nullptr) return false;
        return OpenVectorLayer(layer ? layer : Layer(), d.RootElement(), nullptr, "", nullptr, nullptr);
    }

    // The order of these members matters: doc_ is given the addresses of align_ and system_, so
    // both are built before it and destroyed after it, and the services outlast all three.
    ScopedVectorServices services_{&TheVectorObjectServices()};
    CDidudAlign align_;
    CDidudSystem system_;
    CDidudEngine doc_{&align_, &system_};
    CDidudLayer* layer_ = nullptr;
    std::filesystem::path dir_;
};

}  // namespace vuvo
