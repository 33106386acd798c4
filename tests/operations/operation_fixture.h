// A small document with its history and a context that reaches both, for the operation tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "engine/undo/undo.h"
#include "engine/working/edit_lock.h"
#include "operations/frame/operation_context.h"

namespace vuvo {

class OperationTest : public ::testing::Test {
public:
    // Can be called several times in one test, giving each case a new document and an empty
    // history. A failed ASSERT here returns from Start only; the calling test goes on.
    void Start(int w, int h, int32_t type = kLayer32) {
        ASSERT_TRUE(doc.Initialize(w, h, type));
        context.engine = &doc;
        context.undo = &undo;
        undo.Clear();
    }
    // The edit lock lives outside the fixture, so a test that sets it must not leave it on for the
    // next.
    void TearDown() override { SetEventLocked(false); }

    CImageTile8& Mask() { return doc.ActiveSelect()->mask; }
    int MaskAt(int x, int y) { return Mask().PixelGet(x, y).c; }
    // Adds to the mask instead of replacing it, so several calls build up a shape. It also sets
    // the type to a free shape, so a test that wants a rectangle sets selectType afterwards.
    void SelectBox(int x, int y, int w, int h, uint8_t v = 255) {
        CFillInfo<TBpp8> info;
        info.color = TBpp8{v};
        Mask().Fill(&info, x, y, w, h);
        doc.ActiveSelect()->selectType = kSelectShape;
    }
    std::string LastLabel() const { return undo.NextUndo() != nullptr ? undo.NextUndo()->label : std::string(); }

    CDidudAlign align;
    CDidudSystem system;
    // Takes the addresses of align and system, so both are declared before it and outlive it.
    CDidudEngine doc{&align, &system};
    CDidudUndo undo;
    COperationContext context;
};

}  // namespace vuvo
