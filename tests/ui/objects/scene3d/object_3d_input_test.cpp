// The 3D editor's mouse and keys: presses by region, the tool strip and the keys 1 to 3, the wheel (also
// over the panels' fields), double clicks, and the status line, caption and cursor that follow.
#include <QWidget>

#include "platform/scripted_ui_services.h"
#include "platform/surface_presenter.h"
#include "toolkit/install.h"
#include "tests/ui/objects/scene3d/object_3d_fixture.h"
#include "toolkit/keys.h"
#include "ui/languages/message_tables.h"

namespace vuvo::main_test {
namespace {

class Object3DInput : public Object3DTest {
protected:
    void SetUp() override {
        Object3DTest::SetUp();
        ShowEditor();
        v = ed->RightColumn();
        listTop = kObject3DToolStripHeight + ed->PageControl->Height();
    }
    void Click(int x, int y, TMouseButton button = mbLeft) {
        driver::MouseMove(*ed, TShiftState(), x, y);
        driver::MouseDown(*ed, button, TShiftState(), x, y);
        driver::MouseUp(*ed, button, TShiftState(), x, y);
        driver::ProcessMessages();
    }
    // A form point over the control.
    TPoint Over(TControl& control) {
        const QPoint p = driver::WidgetFor(control)->mapTo(driver::WidgetFor(*ed), QPoint(4, 4));
        return {p.x(), p.y()};
    }
    int v = 0;
    int listTop = 0;
};

TEST_F(Object3DInput, TheToolStripChoosesTheToolWithItsStatusAndCaption) {
    struct Case {
        const char* what;
        int stripX;  // x - V
        int tool;
    } const cases[] = {
        {"move icon", 30, 1}, {"rotate icon", 50, 2}, {"select icon", 2, 0}, {"last pixel of the icons", 71, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(v + c.stripX, 5);
        EXPECT_EQ(ed->SceneView->mode, c.tool);
        EXPECT_EQ(ed->StatusBar->SimpleText(), Object3DStr(c.tool));
        EXPECT_EQ(ed->Caption(), Object3DStr(c.tool == 1 ? 21 : 20));
    }
    // Past the icons the strip changes no tool.
    Click(v + 72, 5);
    EXPECT_EQ(ed->SceneView->mode, 2);
}

// The strip: a checkerboard of white and light grey in 4-pixel squares, the three icons, and the two tools
// that are not current darkened.
TEST_F(Object3DInput, TheToolStripShowsTheCurrentToolLight) {
    ScopedSurfacePresenter presenter{&QtSurfacePresenter()};
    const auto corner = [&](int tool) { return driver::SurfacePixel(*ed, v + tool * 24 + 1, 1); };
    for (const int tool : {0, 1, 2}) {
        SCOPED_TRACE(tool);
        Click(v + tool * 24 + 12, 10);
        for (const int other : {0, 1, 2}) {
            if (other == tool) continue;
            EXPECT_LT(corner(other) & 0xFFu, corner(tool) & 0xFFu) << "tool " << other << " is darkened";
        }
    }
    EXPECT_EQ(driver::SurfacePixel(*ed, v + 80, 0), 0xFFFFFFFFu);
    EXPECT_EQ(driver::SurfacePixel(*ed, v + 84, 0), 0xFFE8E8E8u);
    EXPECT_EQ(driver::SurfacePixel(*ed, v + 84, 4), 0xFFFFFFFFu);
}

// Inside its modal loop the window's keys are its own: the digits choose the tool, also through the OK
// button that has the focus.
TEST_F(Object3DInput, TheKeysOneToThreeChooseTheToolInTheModalLoop) {
    struct Case {
        const char* what;
        uint16_t key;
        int tool;
    } const cases[] = {
        {"key 2", '2', 1}, {"key 3", '3', 2}, {"key 1", '1', 0}, {"numeric pad 3", vk::Numpad0 + 3, 2},
        {"numeric pad 2", vk::Numpad0 + 2, 1},
    };
    ed->Hide();
    driver::Session session;
    driver::ExpectModal(u"FormObject3D", [&](TForm&) {
        ed->BitBtnOk->SetFocus();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            driver::PressKey(*ed, c.key);
            driver::ProcessMessages();
            EXPECT_EQ(ed->SceneView->mode, c.tool);
            EXPECT_EQ(ed->StatusBar->SimpleText(), Object3DStr(c.tool));
        }
        ed->Close();
    });
    EXPECT_EQ(ed->ShowModal(), mrCancel);
}

TEST_F(Object3DInput, PressesGoToTheViewOrTheListByRegion) {
    ASSERT_TRUE(Choose(ed->ObjectAddBoxItem));
    ASSERT_EQ(ed->Objects.current, 1);
    ASSERT_EQ(ShownSheet(), ed->TabSheetBox);
    // The top row of the list is the last object, the second row the stage.
    Click(v + 60, listTop + 40 + 10);
    EXPECT_EQ(ed->Objects.current, 0);
    EXPECT_EQ(ShownSheet(), ed->TabSheetPlane);
    Click(v + 60, listTop + 10);
    EXPECT_EQ(ed->Objects.current, 1);
    EXPECT_EQ(ShownSheet(), ed->TabSheetBox);
    // In the 3D area a press on nothing makes the stage active.
    Click(3, ed->ClientHeight() - ed->StatusBar->Height() - 3);
    EXPECT_EQ(ed->Objects.current, 0);
    EXPECT_EQ(ShownSheet(), ed->TabSheetPlane);
}

TEST_F(Object3DInput, TheStatusLineFollowsTheViewsAnswer) {
    driver::MouseMove(*ed, TShiftState(), 100, 100);
    driver::MouseMove(*ed, TShiftState(), 101, 100);
    EXPECT_EQ(ed->StatusBar->SimpleText(), Object3DStr(10) + u"600 cm / " + Object3DStr(11) + u"0 deg ");
    // A drag of the stage in the move tool is refused.
    ed->SceneView->mode = 1;
    driver::MouseDown(*ed, mbLeft, TShiftState(), 100, 100);
    driver::MouseMove(*ed, TShiftState() << ssLeft, 120, 110);
    driver::MouseMove(*ed, TShiftState() << ssLeft, 140, 120);
    EXPECT_EQ(ed->StatusKind, 2);
    EXPECT_EQ(ed->StatusBar->SimpleText(), Object3DStr(9));
    driver::MouseUp(*ed, mbLeft, TShiftState(), 140, 120);
    // Releasing in the rotate tool shows the active object's turns.
    ASSERT_TRUE(Choose(ed->ObjectAddBoxItem));
    ed->SceneView->mode = 2;
    Click(150, 150);
    EXPECT_EQ(ed->StatusKind, 1);
    EXPECT_EQ(ed->StatusBar->SimpleText(), Object3DStr(4) + u"0 deg / " + Object3DStr(5) + u"0 deg / " +
                                              Object3DStr(6) + u"0 deg " + Object3DStr(7));
    // Over the right column the line stays as it was (the first move there still counts from the 3D area).
    ed->SceneView->mode = 0;
    driver::MouseMove(*ed, TShiftState(), v + 40, listTop + 100);
    const std::u16string before = ed->StatusBar->SimpleText();
    EXPECT_EQ(before, Object3DStr(10) + u"600 cm / " + Object3DStr(11) + u"0 deg ");
    ed->Scene.distance = 700;
    driver::MouseMove(*ed, TShiftState(), v + 41, listTop + 100);
    EXPECT_EQ(ed->StatusBar->SimpleText(), before);
}

TEST_F(Object3DInput, TheCursorByRegionKeysToolAndObject) {
    struct Case {
        const char* what;
        bool right;  // over the right column
        bool space, ctrl;
        int tool;
        bool stage;
        TCursor expected;
    } const cases[] = {
        {"right column with the zoom keys", true, true, true, 0, false, crDefault},
        {"zoom keys", false, true, true, 1, false, 15},
        {"camera key", false, true, false, 1, false, crHandPoint},
        {"select tool", false, false, false, 0, true, crDefault},
        {"move tool, a box", false, false, false, 1, false, crSizeAll},
        {"move tool, the stage", false, false, false, 1, true, crNo},
        {"rotate tool, a box", false, false, false, 2, false, crDefault},
        {"rotate tool, the stage", false, false, false, 2, true, crNo},
    };
    ASSERT_TRUE(Choose(ed->ObjectAddBoxItem));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ed->Objects.SelectOnly(c.stage ? 0 : 1);
        ed->SceneView->mode = c.tool;
        dialogs.SetKeyDown(vk::Space, c.space);
        dialogs.SetKeyDown(vk::Control, c.ctrl);
        // The cursor follows the pointer's last place, so the pointer moves twice.
        for (int step = 0; step < 2; ++step)
            driver::MouseMove(*ed, TShiftState(), (c.right ? v + 30 : 200) + step, c.right ? listTop + 100 : 200);
        EXPECT_EQ(ed->Cursor(), c.expected);
        dialogs.SetKeyDown(vk::Space, false);
        dialogs.SetKeyDown(vk::Control, false);
    }
}

TEST_F(Object3DInput, TheWheelZoomsAlsoOverThePanelsFields) {
    const double start = ed->Scene.distance;
    driver::Wheel(*ed, -1, TShiftState(), 200, 200);
    const double out = ed->Scene.distance;
    EXPECT_LT(out, start) << "a notch toward the user comes closer";
    EXPECT_TRUE(ed->SceneView->modified);
    const TPoint field = Over(*ed->EditPlaneX);
    driver::Wheel(*ed, 1, TShiftState(), field.x, field.y);
    EXPECT_GT(ed->Scene.distance, out) << "the field passes the wheel to the window";
    EXPECT_EQ(ed->EditPlaneX->Text(), u"364");
}

TEST_F(Object3DInput, ADoubleClickOnARowOpensItsPropertiesAndNowhereElse) {
    ASSERT_TRUE(Choose(ed->ObjectAddBoxItem));
    {
        driver::Session session;
        driver::DblClick(*ed, 200, 200);  // the 3D area: nothing opens
        driver::ProcessMessages();
    }
    std::u16string shownName;
    {
        driver::Session session;
        driver::ExpectModal(u"FormObject3DProperty", [&](TForm& f) {
            shownName = dynamic_cast<TFormObject3DProperty&>(f).EditName->Text();
            driver::Click(*dynamic_cast<TFormObject3DProperty&>(f).BitBtnCancel);
        });
        driver::MouseMove(*ed, TShiftState(), v + 60, listTop + 10);
        driver::DblClick(*ed, v + 60, listTop + 10);
        driver::ProcessMessages();
    }
    EXPECT_EQ(shownName, u"Box1");
    EXPECT_EQ(ed->Objects.current, 1);
}

}  // namespace
}  // namespace vuvo::main_test
