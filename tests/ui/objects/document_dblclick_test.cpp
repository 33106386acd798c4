// The document window's double click with the text tool: on a text object the object window opens its
// properties, on a text layer the layer window opens the layer's, elsewhere neither.
#include "engine/tool/didud_tool.h"
#include "tests/ui/main/actions_fixture.h"
#include "ui/main/child_form.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"

namespace vuvo::main_test {
namespace {

// Drives a document window's double click through its mouse handlers and reads from the fixture's
// log which property dialog was asked for. Each case sets the shared tool, builds a document with
// either a text layer or two vector objects, empties the log, clicks, and closes the document
// before the next case. The tool is global state, so SetUp keeps a copy and TearDown writes it
// back.
class DocumentDblClick : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        kept = DidudTool();
        AddAllWindows();
        OpenFrame().Show();
    }
    void TearDown() override {
        DidudTool() = kept;
        ActionsTest::TearDown();
    }
    // FormDblClick carries no position, so the mouse move before it tells the window where the
    // pointer is. The place is given in image pixels and turned into client pixels first.
    void DblClickAt(TMDIChild& child, double ix, double iy) {
        double cx = 0, cy = 0;
        child.View.ImageToClient(ix, iy, &cx, &cy);
        child.FormMouseMove({}, static_cast<int>(cx), static_cast<int>(cy));
        child.FormDblClick();
    }
    // Joins only the PopupProp entries, each ended by a semicolon, so an empty string means no
    // dialog and a second dialog would show as a second entry.
    std::string Popups() const {
        std::string s;
        for (const std::string& e : log)
            if (e.find(".PopupProp") != std::string::npos) s += e + ";";
        return s;
    }
    CDidudTool kept;
    // As a member it is built before SetUp runs and destroyed after TearDown, so it covers the
    // whole test.
    ScopedVectorServices services{&TheVectorObjectServices()};
};

TEST_F(DocumentDblClick, TextObjectsAndTextLayersOpenTheirDialogs) {
    struct Case {
        const char* name;
        TToolKind tool;
        bool textLayer;   // else a vector layer with a rectangle (index 0) and a text object (index 1)
        double x, y;
        const char* popups;
    } const cases[] = {
        {"on the text object", tkText, false, 70, 70, "FormObject.PopupProp 1;"},
        {"on the rectangle", tkText, false, 15, 15, ""},
        {"on empty canvas", tkText, false, 150, 150, ""},
        {"on the text object with the brush", tkBrush, false, 70, 70, ""},
        {"on a text layer", tkText, true, 20, 20, "FormLayer.PopupProp 1;"},
        {"on a text layer with the brush", tkBrush, true, 20, 20, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DidudTool() = CDidudTool{};
        DidudTool().kind = c.tool;
        TMDIChild& child = NewDocument(200, 200, c.textLayer ? kLayer32 : kLayerVector);
        CDidudEngine& doc = *child.Engine();
        if (c.textLayer) {
            int index = 0;
            CDidudLayer* text = doc.AddLayerText(&index, false);
            ASSERT_NE(text, nullptr);
            doc.SetActive(index);
        } else {
            CDidudLayer* layer = doc.ActiveLayer();
            auto* rect = dynamic_cast<CDidudVector*>(doc.AddVector(layer, 0));
            rect->SetRect(10, 10, 20, 20);
            auto* text = dynamic_cast<CDidudVector*>(doc.AddVector(layer, 1));
            rect->SetParent(&doc);
            text->SetParent(&doc);
            // The text spans 50 to 90 and the rectangle 10 to 30 both ways, so (70, 70) and (15,
            // 15) hit one each and (150, 150) hits neither.
            text->SetRect(50, 50, 40, 40);
            text->prop.type = kVectorText;
        }
        log.clear();
        DblClickAt(child, c.x, c.y);
        EXPECT_EQ(Popups(), c.popups);
        CloseDocumentWindows(form.get());
    }
}

}  // namespace
}  // namespace vuvo::main_test
