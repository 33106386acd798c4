// Work done for one open document marks only the view of that document: the view services its window
// gave it, never those of another open document nor the process-wide ones.
#include <gtest/gtest.h>

#include "engine/services/vector_services.h"
#include "engine/services/view_services.h"
#include "engine/tool/didud_control.h"
#include "engine/undo/undo_apply.h"
#include "operations/move/layer_move.h"
#include "operations/selection/shape_select.h"
#include "operations/shape/shape_fill.h"
#include "operations/stack/layer_stack_ops.h"
#include "tests/operations/operation_fixture.h"
#include "vector/service/vector_object_services.h"

namespace vuvo {
namespace {

// Counts every request it is given.
class OwnViewsRecorder : public ViewServices {
public:
    void AddDirty() override { ++marks; }
    void AddDirty(int, int, int, int) override { ++marks; }
    void UpdateCanvas(int) override { ++marks; }
    int marks = 0;
};

class OwnViewsTest : public OperationTest {
public:
    // The second document has its own recorder from the start and is never worked on, so a mark on
    // otherViews can only be a stray one.
    void SetUp() override {
        context.control = &control;
        ASSERT_TRUE(other.Initialize(64, 48, kLayer32));
        other.SetViews(&otherViews);
    }
    void TearDown() override {
        // The recorders belong to this derived class and are destroyed before doc, which is a
        // member of the base. Detaching here keeps doc from holding a pointer to a recorder that
        // is gone.
        doc.SetViews(nullptr);
        OperationTest::TearDown();
    }

    CDidudControl control;
    CDidudEngine other{&align, &system};
    OwnViewsRecorder mine, otherViews, installed;
};

TEST_F(OwnViewsTest, WorkOnOneDocumentMarksOnlyItsOwnView) {
    // The vector cases create frame objects, which come from these services, so they must be in
    // place before a case runs.
    ScopedVectorServices shapes(&TheVectorObjectServices());
    // Puts a recorder in the place of the process-wide views until the test ends.
    ScopedViewServices scope(&installed);
    struct Case {
        const char* name;
        int32_t kind;  // the document's one layer
        // A plain function pointer, so the lambdas capture nothing and get the fixture as an
        // argument.
        void (*run)(OwnViewsTest&);
    };
    const Case cases[] = {
        {"merge down", kLayer32,
         [](OwnViewsTest& t) {
             // A document starts with one layer, which has nothing beneath it to merge into, so a
             // second one is added first.
             EventLayerAdd(t.context, kAdd32);
             EventLayerMergeDown(t.context);
         }},
        {"layer remove", kLayer32,
         [](OwnViewsTest& t) {
             // The added layer ensures that one is left after the removal.
             EventLayerAdd(t.context, kAdd32);
             EventLayerRemove(t.context);
         }},
        {"rectangle selection", kLayer32,
         [](OwnViewsTest& t) { EventSelectRect(t.context, 4, 4, 20, 10, 20, 10, 0); }},
        {"selection by colour", kLayer32, [](OwnViewsTest& t) { EventSelectForeColor(t.context); }},
        {"frame object", kLayerVector,
         [](OwnViewsTest& t) { EventFillFrameRect(t.context, 10, 10, 20, 20, 20, 20, Bpp32(0xFF000000), 255); }},
        {"object to the centre", kLayerVector,
         [](OwnViewsTest& t) {
             // Centring needs an object to act on, so the frame is made first.
             EventFillFrameRect(t.context, 2, 2, 10, 10, 10, 10, Bpp32(0xFF000000), 255);
             EventLayerCenter(t.context);
         }},
        {"undo", kLayer32,
         [](OwnViewsTest& t) {
             // The added layer gives the undo something to take back. The ASSERT below returns
             // from the lambda only, not from the test.
             EventLayerAdd(t.context, kAdd32);
             ASSERT_TRUE(UndoRedoApply(kUndoModeUndo, t.doc, t.undo).applied);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(64, 48, c.kind);
        // Without a view of its own the document marks the process-wide one.
        doc.SetViews(nullptr);
        installed.marks = 0;
        c.run(*this);
        // Proves that the process-wide recorder does catch this case, so the 0 expected from it in
        // the second run means something.
        EXPECT_GT(installed.marks, 0);

        // The case starts over on a fresh document, so both runs do the same work and differ only
        // in the views.
        Start(64, 48, c.kind);
        doc.SetViews(&mine);
        // Zeroed after Start and SetViews, so that only marks made by the case itself are counted.
        mine.marks = installed.marks = otherViews.marks = 0;
        c.run(*this);
        EXPECT_GT(mine.marks, 0);
        EXPECT_EQ(otherViews.marks, 0) << "another document's view";
        EXPECT_EQ(installed.marks, 0) << "the process-wide view";
    }
}

}  // namespace
}  // namespace vuvo
