/*
 * Checks that a document reaches vector objects and the keyboard through replaceable services. A
 * scope object installs a fake for as long as it lives, the document is driven through its
 * ordinary methods, and the fake's counters or key states show what was asked of it. Each fake is
 * declared before its scope and the document, so it outlives both.
 */
#include <gtest/gtest.h>

#include "engine/document/engine.h"
#include "engine/services/vector_services.h"
#include "engine/settings/system.h"
#include "platform/scripted_ui_services.h"

namespace vuvo {
namespace {

// Objects that remember which document they belong to and how often they were copied.
class FakeObject : public CPlainVectorObject {
public:
    void Copy(const CVectorObject& source, CDidudCore* engine) override {
        CPlainVectorObject::Copy(source, engine);
        // The cast is unchecked, so the source must be a FakeObject too; that holds while both
        // objects come from FakeVectorServices.
        copies = static_cast<const FakeObject&>(source).copies + 1;
    }
    int copies = 0;
};

class FakeVectorServices : public VectorServices {
public:
    std::unique_ptr<CVectorObject> NewObject() override {
        ++made;
        return std::make_unique<FakeObject>();
    }
    std::unique_ptr<CTextContent> NewText() override { return std::make_unique<CPlainTextContent>(); }
    int made = 0;
};

TEST(ServicesTest, LayersMakeTheirObjectsThroughTheInstalledServices) {
    FakeVectorServices fake;
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc(&align, &system);
    {
        ScopedVectorServices scope(&fake);
        doc.Initialize(32, 32, kLayerVector);
        CVectorObject* object = doc.AddVector(doc.LayerAt(0), 0);
        ASSERT_NE(dynamic_cast<FakeObject*>(object), nullptr);
        EXPECT_EQ(static_cast<FakeObject*>(object)->parent, &doc);
        int index = 0;
        CDidudLayer* copy = doc.AddLayerCopy(&index);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(static_cast<FakeObject*>(copy->Vector(0))->copies, 1);
        // One object was made by AddVector and one for the copied layer, whose Copy then raised
        // the count from 0 to 1.
        EXPECT_EQ(fake.made, 2);
    }
    // With the scope closed, new objects no longer come from the fake, though the document keeps
    // those it already owns.
    EXPECT_EQ(dynamic_cast<FakeObject*>(doc.AddVector(doc.LayerAt(0), 0)), nullptr);
}

TEST(ServicesTest, KeyStateIsSampledThroughThePlatform) {
    ScriptedUiServices keys;
    ScopedUiServices scope(&keys);
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc(&align, &system);
    keys.SetKeyDown(16, true);
    doc.UpdateKeyState();
    EXPECT_TRUE(doc.IsShiftKeyDown());
    EXPECT_FALSE(doc.IsCtrlKeyDown());
    keys.SetKeyDown(16, false);
    keys.SetKeyDown(17, true);
    EXPECT_TRUE(doc.IsShiftKeyDown());  // sampled, not live
    doc.UpdateKeyState();
    EXPECT_FALSE(doc.IsShiftKeyDown());
    EXPECT_TRUE(doc.IsCtrlKeyDown());
}

}  // namespace
}  // namespace vuvo
