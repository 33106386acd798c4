// The frame-division items of the document window's pop-ups: enabled by the frame under the click, the row
// and column cuts, and the division dialog asked through its row with the gaps it answers held to 0-100.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/tool/didud_tool.h"
#include "engine/undo/undo.h"
#include "tests/ui/dialogs/retype.h"
#include "tests/ui/main/document_fixture.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/menu.h"
#include "toolkit/testing/driver.h"
#include "toolkit/updown.h"
#include "ui/dialogs/koma_div_form.h"
#include "ui/main/window_table.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"

namespace vuvo::main_test {
namespace {

using dialogs_test::Retype;

// Drives the division items of the pop-up on a vector document with mouse events and item clicks,
// then reads the frame rectangles left on the active layer. FrameDocument makes the page and its
// frame, ClickAt does the right click, Item finds the menu item and Frames copies the result. The
// click has to come before the item is read or clicked, because the frame under it decides what
// the items do. The tool is shared by the whole process, so SetUp saves and resets it and TearDown
// puts it back.
class ChildDivide : public DocumentCommandTest {
protected:
    void SetUp() override {
        DocumentCommandTest::SetUp();
        kept = DidudTool();
        DidudTool() = CDidudTool{};
        DidudTool().kind = tkText;  // its click opens the division pop-up
        // The dialog is built from its row in the window table, and the fixture holds it so that
        // TearDown can delete it after the base teardown has run.
        for (const WindowRow& row : kWindowRows) {
            if (row.formName == u"FormKomaDiv") dialog.reset(MakeWindow(row, Application));
        }
        ASSERT_NE(dialog, nullptr) << "the division dialog is built from its row";
    }
    void TearDown() override {
        DidudTool() = kept;
        DocumentCommandTest::TearDown();
        dialog.reset();
    }
    // A vector document of 400 x 300 with one frame rectangle over (x, y, w, h).
    TMDIChild& FrameDocument(int x, int y, int w, int h) {
        TMDIChild& child = NewDocument(400, 300, kLayerVector);
        // The menu is not shown: its name goes into opened. The list is not emptied here, so a
        // test that counts entries clears it first.
        child.popups.ShowPopup = [this](TPopupMenu* menu, int, int) { opened.push_back(menu->Name()); };
        if (w > 0) {
            CDidudLayer* layer = Doc().ActiveLayer();
            // The current count is the place passed for the new object, one past the last.
            auto* frame = dynamic_cast<CDidudVector*>(Doc().AddVector(layer, layer->vectors.count));
            frame->SetFrameRect(x, y, w, h, 1);
        }
        return child;
    }
    // A right click without a drag at the image point.
    void ClickAt(TMDIChild& child, double ix, double iy) {
        double cx = 0, cy = 0;
        child.View.ImageToClient(ix, iy, &cx, &cy);
        // Press and release get the same whole client point, since a right release even one pixel
        // away opens no pop-up.
        child.FormMouseDown(mbRight, {}, static_cast<int>(cx), static_cast<int>(cy));
        child.FormMouseUp(mbRight, {}, static_cast<int>(cx), static_cast<int>(cy));
    }
    TMenuItem& Item(TMDIChild& child, const char16_t* name) {
        auto* item = dynamic_cast<TMenuItem*>(child.FindComponent(name));
        EXPECT_NE(item, nullptr);
        return *item;
    }
    std::vector<NRECT> Frames() {
        // The rectangles are copies in list order, which need not be left to right. Objects of
        // another class are skipped.
        std::vector<NRECT> out;
        CDidudLayer* layer = Doc().ActiveLayer();
        for (int i = 0; i < layer->vectors.count; ++i) {
            if (auto* v = dynamic_cast<CDidudVector*>(layer->vectors.items[i]->object.get())) out.push_back(v->rect);
        }
        return out;
    }

    CDidudTool kept;
    std::unique_ptr<TForm> dialog;
    std::vector<UnicodeString> opened;
    // As a member it is in place before SetUp runs and goes only after TearDown.
    ScopedVectorServices vectors{&TheVectorObjectServices()};
};

TEST_F(ChildDivide, ItemsFollowTheFrameUnderTheClick) {
    struct Case {
        const char* name;
        int frameW;      // 0: no frame
        double ix, iy;   // the click, in image pixels
        bool enabled;
    };
    // The frame covers x 0 to 200 of a 400 wide page, so a click at x 300 is on the page but 100
    // pixels beside the frame.
    const Case cases[] = {
        {"inside the frame", 200, 100, 100, true},
        {"beside the frame", 200, 300, 100, false},
        {"a vector layer without frames", 0, 100, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMDIChild& child = FrameDocument(0, 0, c.frameW, 300);
        opened.clear();
        ClickAt(child, c.ix, c.iy);
        // An assertion, since the next line reads the first entry.
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], UnicodeString(u"PopupMenuDiv"));
        for (const char16_t* name : {u"RowDivItem", u"ColumnDivItem2", u"KomaDivItem3"}) {
            EXPECT_EQ(Item(child, name).Enabled(), c.enabled) << driver::Utf8(name);
        }
        CloseDocumentWindows(form.get());
    }
}

TEST_F(ChildDivide, RowAndColumnItemsCutTheFrameUnderTheClick) {
    struct Case {
        const char16_t* item;
        bool row;
    };
    for (const Case& c : {Case{u"RowDivItem3", true}, Case{u"ColumnDivItem", false}, Case{u"RowDivItem2", true}}) {
        SCOPED_TRACE(driver::Utf8(c.item));
        TMDIChild& child = FrameDocument(0, 0, 400, 300);
        ClickAt(child, 200, 150);
        Item(child, c.item).Click();
        const std::vector<NRECT> frames = Frames();
        ASSERT_EQ(frames.size(), 2u);
        for (const NRECT& r : frames) {
            // A row cut must keep the full width of 400, a column cut the full height of 300. For
            // the other direction the value is compared with itself, and the next check covers it.
            EXPECT_EQ(r.w, c.row ? 400 : r.w);
            EXPECT_EQ(r.h, c.row ? r.h : 300);
            // Two halves of 300 would be 150 high; strictly less shows that a gap was left between
            // them.
            EXPECT_LT(c.row ? r.h : r.w, c.row ? 150 : 200);
        }
        EXPECT_EQ(LastLabel(), "Div Frame");
        CloseDocumentWindows(form.get());
    }
}

// The dialog's answer reaches the division: rows and columns, the unit, and gaps held to the up-downs'
// 0-100 (a typed 5000 pixels used to reach the division as it stood).
TEST_F(ChildDivide, DivideItemAsksTheDialogAndHoldsTheGaps) {
    TMDIChild& child = FrameDocument(0, 0, 400, 300);
    ClickAt(child, 200, 150);
    driver::Session session;
    // The answer is registered before the item is clicked, because the click runs the modal dialog
    // to its end. With one row there is no vertical gap, so the unreadable Y value leaves the
    // height at 300.
    driver::ExpectModal(u"FormKomaDiv", [](TForm& shown) {
        auto& f = static_cast<TFormKomaDiv&>(shown);
        Retype(*f.EditRow, u"1");
        Retype(*f.EditColumn, u"2");
        driver::Select(*f.ComboBoxFrameMarginUnit, 1);
        Retype(*f.EditFrameMarginX, u"5000");
        Retype(*f.EditFrameMarginY, u"abc");
        driver::Click(*f.BitBtnOk);
    });
    Item(child, u"KomaDivItem3").Click();
    std::vector<NRECT> frames = Frames();
    ASSERT_EQ(frames.size(), 2u);
    const NRECT& left = frames[0].x < frames[1].x ? frames[0] : frames[1];
    const NRECT& right = frames[0].x < frames[1].x ? frames[1] : frames[0];
    EXPECT_EQ(right.x - (left.x + left.w), 100) << "the gap between the columns, held to 100 pixels";
    EXPECT_EQ(left.h, 300);
    EXPECT_EQ(LastLabel(), "Div Frame (Vector)");
    // Cancel divides nothing.
    const int steps = History().Count();
    // Two equal columns with a gap of 100 leave x 200 in the gap, so this click goes to x 50,
    // inside the left column.
    ClickAt(child, 50, 150);
    driver::ExpectModal(u"FormKomaDiv", [](TForm& shown) { driver::Click(*static_cast<TFormKomaDiv&>(shown).BitBtnCancel); });
    Item(child, u"KomaDivItem").Click();
    EXPECT_EQ(Frames().size(), 2u);
    EXPECT_EQ(History().Count(), steps);
}

}  // namespace
}  // namespace vuvo::main_test
