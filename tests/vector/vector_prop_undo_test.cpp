// The property step of the undo history on real vector objects: undo brings every field of the style back
// as the document file stores it, redo re-applies the change, and a record the object cannot read is
// refused without touching anything.
#include <tinyxml.h>

#include <gtest/gtest.h>

#include "engine/services/vector_services.h"
#include "engine/undo/undo_apply.h"
#include "vector_io_fixture.h"

namespace vuvo {
namespace {

class VectorPropUndoTest : public VectorIoTest {
protected:
    // The layer's objects as the document file writes them.
    std::string Stored() {
        TiXmlElement element("L");
        SaveVectorLayer(Layer(), &element, false, nullptr, "");
        TiXmlPrinter printer;
        element.Accept(&printer);
        return printer.CStr();
    }
};

TEST_F(VectorPropUndoTest, UndoRestoresEveryStoredFieldAndRedoReappliesTheChange) {
    Add()->SetRect(5, 6, 40, 30);
    CDidudVector* line = Add();
    ASSERT_TRUE(line->SetLine({{1, 2}, {30, 40}, {50, 10}}, true, 0.5, 3));
    line->prop.name = u"Ink line";
    CDidudUndo undo;
    undo.Bind(&doc_);

    const std::string before = Stored();
    undo.PushUndoVectorProp(*line->CopyProp(), 0, 1, "Object (Property)");
    TDidudVectorProp& p = line->prop;
    p.name = u"Renamed";
    p.color = Bpp32(0xFF102030);
    p.alpha = 17;
    p.aa = !p.aa;
    p.oddEven = !p.oddEven;
    p.lineWidth = 9;
    p.round = false;
    p.roundRate = 0.125;
    p.visible = false;
    p.dpi = 350;
    const std::string after = Stored();
    ASSERT_NE(before, after);

    const TUndoApplied u = UndoRedoApply(kUndoModeUndo, doc_, undo);
    ASSERT_TRUE(u.applied);
    EXPECT_EQ(u.kind, kUndoVectorProp);
    EXPECT_EQ(u.mask, 0x80A1);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(undo.ModifiedCount(), 0);

    const TUndoApplied r = UndoRedoApply(kUndoModeRedo, doc_, undo);
    ASSERT_TRUE(r.applied);
    EXPECT_EQ(r.mask, 0x80A1);
    EXPECT_EQ(Stored(), after);
    EXPECT_EQ(At(1)->vertices.size(), 3u) << "the geometry is not part of the step";
}

TEST_F(VectorPropUndoTest, ARecordTheObjectCannotReadIsRefused) {
    Add()->SetRect(5, 6, 40, 30);
    CDidudUndo undo;
    undo.Bind(&doc_);
    // Properties of a plain stand-in object, as a history made before the vector level was installed holds.
    const CPlainVectorObject stranger;
    undo.PushUndoVectorProp(*stranger.CopyProp(), 0, 0, "Object (Property)");
    At(0)->prop.color = Bpp32(0xFF445566);
    const std::string edited = Stored();

    const TUndoApplied u = UndoRedoApply(kUndoModeUndo, doc_, undo);
    EXPECT_FALSE(u.applied);
    EXPECT_EQ(u.kind, kUndoVectorProp);
    EXPECT_EQ(Stored(), edited);
    EXPECT_EQ(undo.ModifiedCount(), 1) << "a refused step is not counted";
    EXPECT_TRUE(undo.CanUndo());
}

}  // namespace
}  // namespace vuvo
