// The 3D editor's panels: each kind loads into its sheet, edits go into the object as they are typed, and
// what the fields refuse or limit.
#include <cmath>
#include <numbers>

#include "core/text/string_helpers.h"
#include "tests/ui/objects/scene3d/object_3d_fixture.h"
#include "toolkit/string_list.h"
#include "toolkit/keys.h"

namespace vuvo::main_test {
namespace {

// Each test starts with the editor shown. Objects come from the menu commands through AddKind, or
// straight into the list through AddModel, and TypeInto then edits them the way a user would, so
// the change handlers run after each key.
class Object3DPanels : public Object3DTest {
protected:
    void SetUp() override {
        // The base class has to be set up first: ShowEditor belongs to it and relies on what it
        // prepares.
        Object3DTest::SetUp();
        ShowEditor();
    }
    // The check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    // If the command is refused the test goes on with whatever object was active before.
    CObject3D* AddKind(TMenuItem* item) {
        EXPECT_TRUE(Choose(item));
        return Active();
    }
    // A model of the given bounding box, active.
    CObject3D* AddModel(double w, double h, double d) {
        int index = 0;
        CObject3D* o = ed->Objects.Add(&index);
        o->kind = kPrimitiveObj;
        // With the lower corner at 0 the upper corner equals the width, height and depth. A zero
        // in one of them makes a flat model.
        o->objMinX = o->objMinY = o->objMinZ = 0;
        o->objMaxX = w;
        o->objMaxY = h;
        o->objMaxZ = d;
        // The starting size is 10 x 30 x 10 for every model, whatever its bounding box. Tests that
        // change one side expect the untouched ones to keep these numbers.
        o->SetObj(10, 30, 10);
        ed->Objects.SelectOnly(index);
        // The object was put into the list behind the editor's back, so the panel has to be loaded
        // by hand before its fields can be read or typed into.
        ed->UpdateControl();
        return o;
    }
    // The user typing the whole text into the edit, key by key, after emptying it.
    void TypeInto(TEdit* edit, const std::u16string& text) {
        edit->SetText(u"");
        for (char16_t c : text) {
            if (c == u'.') {
                // A point is sent as a key press and not as text, because the editor treats that
                // key specially. PressKey goes to the form, so the edit must have the focus first.
                edit->SetFocus();
                driver::PressKey(*ed, vk::OemPeriod);
            } else {
                driver::TypeText(*edit, std::u16string(1, c));
            }
        }
        // Lets work that was posted during the typing finish before the caller looks at the
        // object.
        driver::ProcessMessages();
    }
};

// The texts are the default sizes of each kind, which shows that the sheet was loaded from the
// object and not merely brought to the front.
TEST_F(Object3DPanels, EachKindShowsItsOwnSheetWithItsValues) {
    struct Case {
        const char* what;
        TMenuItem* TFormObject3D::*item;
        TTabSheet* TFormObject3D::*sheet;
        TEdit* TFormObject3D::*edit;
        const char16_t* text;
    } const cases[] = {
        {"box", &TFormObject3D::ObjectAddBoxItem, &TFormObject3D::TabSheetBox, &TFormObject3D::EditBoxX, u"100"},
        {"plane", &TFormObject3D::ObjectAddPlaneItem, &TFormObject3D::TabSheetPlane, &TFormObject3D::EditPlaneZ, u"200"},
        {"roof", &TFormObject3D::ObjectAddRoofItem, &TFormObject3D::TabSheetRoof, &TFormObject3D::EditRoofZ, u"30"},
        {"stairway", &TFormObject3D::ObjectAddStairwayItem, &TFormObject3D::TabSheetStairway,
         &TFormObject3D::EditStairwayStep, u"5"},
        {"camera", &TFormObject3D::CameraAddItem, &TFormObject3D::TabSheetCamera, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddKind(ed->*c.item);
        EXPECT_EQ(ShownSheet(), ed->*c.sheet);
        EXPECT_EQ(ed->PageControl->ActivePage(), ed->*c.sheet);
        // The camera row names no edit; applying a null member pointer to ed would be undefined
        // behaviour.
        if (c.edit) {
            EXPECT_EQ((ed->*c.edit)->Text(), c.text);
        }
    }
    AddModel(2, 4, 1);
    EXPECT_EQ(ShownSheet(), ed->TabSheetObj);
    // The 30 comes from the size AddModel sets, not from the bounding box, whose height is 4 here.
    EXPECT_EQ(ed->EditObjY->Text(), u"30");
}

// A new box is 100 by 100, so it has no longer side to divide. Typing 150 makes the sides differ
// and enables the field, and going back to 100 must also put the stored 3 back to 1, or the box
// would keep divisions that nobody can edit.
TEST_F(Object3DPanels, EqualSidesHaveNoLongDivisions) {
    CObject3D* box = AddKind(ed->ObjectAddBoxItem);
    EXPECT_FALSE(ed->EditBoxDivLong->Enabled());
    EXPECT_FALSE(ed->LabelBoxLong->Enabled());
    EXPECT_FALSE(ed->UpDownBoxDivLong->Enabled());
    TypeInto(ed->EditBoxX, u"150");
    EXPECT_EQ(box->boxX, 150);
    EXPECT_TRUE(ed->EditBoxDivLong->Enabled()) << "enabled as soon as the sides differ";
    TypeInto(ed->EditBoxDivLong, u"3");
    EXPECT_EQ(box->divlong, 3);
    TypeInto(ed->EditBoxX, u"100");
    EXPECT_FALSE(ed->EditBoxDivLong->Enabled());
    EXPECT_EQ(box->divlong, 1);
    EXPECT_EQ(ed->EditBoxDivLong->Text(), u"1");
}

TEST_F(Object3DPanels, ADecimalPointWaitsForTheNextKey) {
    CObject3D* box = AddKind(ed->ObjectAddBoxItem);
    // Rewriting the text from the value 12 would remove the point, and the following 5 would then
    // make 125. So the text must stay "12." until another key arrives.
    TypeInto(ed->EditBoxY, u"12.");
    EXPECT_EQ(ed->EditBoxY->Text(), u"12.");
    EXPECT_EQ(box->boxY, 12);
    driver::TypeText(*ed->EditBoxY, u"5");
    EXPECT_EQ(box->boxY, 12.5);
    EXPECT_EQ(ed->EditBoxY->Text(), u"12.5");
    // On the numeric pad too.
    ed->EditBoxY->SetText(u"7");
    ed->EditBoxY->SetFocus();
    driver::PressKey(*ed, 110);
    EXPECT_EQ(box->boxY, 12.5) << "the pad's point applies nothing";
}

// An apply stops at the first field that is not a finite number: what came before is kept, nothing after.
TEST_F(Object3DPanels, AppliesStopAtTextThatIsNotAFiniteNumber) {
    struct Case {
        const char* what;
        // The last three are texts a number parser may well accept or overflow on: 1e999 is far
        // above the largest double, about 1.8e308.
        const char16_t* y;
    } const cases[] = {{"letters", u"abc"}, {"empty", u""}, {"infinite", u"inf"}, {"not a number", u"nan"},
                       {"out of range", u"1e999"}};
    CObject3D* box = AddKind(ed->ObjectAddBoxItem);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ed->InitScene();
        // The pointer is taken anew in each round, because InitScene starts the scene over and the
        // box of the round before is no longer in it.
        box = AddKind(ed->ObjectAddBoxItem);
        ed->EditBoxX->SetText(u"40");
        ed->EditBoxY->SetText(c.y);
        ed->EditBoxZ->SetText(u"60");
        // Setting the texts applied nothing, so this one call goes through x, y and z in that
        // order. It stores 40, stops at y, and never reaches the valid 60, so z stays at its
        // default of 100.
        ed->EffectBox();
        EXPECT_EQ(box->boxX, 40) << "the field before is stored";
        EXPECT_EQ(box->boxY, 100);
        EXPECT_EQ(box->boxZ, 100) << "nothing after it";
        EXPECT_EQ(ed->EditBoxY->Text(), c.y) << "no refresh rewrites the text";
        EXPECT_TRUE(std::isfinite(box->boxY));
    }
}

// Counts stay in the up-downs' range whether stepped or typed.
TEST_F(Object3DPanels, CountsStayBetweenOneAnd1024) {
    struct Case {
        const char* what;
        const char16_t* typed;
        int step;  // 0: typed only
        int expected;
    } const cases[] = {
        {"up at the top", u"1024", +1, 1024}, {"down at the bottom", u"1", -1, 1},
        {"up", u"7", +1, 8}, {"typed too many", u"5000", 0, 1024},
        {"typed zero", u"0", 0, 1}, {"typed negative", u"-3", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ed->InitScene();
        CObject3D* stairway = AddKind(ed->ObjectAddStairwayItem);
        // Typing runs the change handler after each key, so 5000 passes through 5, 50 and 500
        // before it is limited to 1024. The other branch puts the text in whole and lets the
        // up-down step from it: 7 becomes 8, and 1024 stays.
        if (c.step == 0) {
            TypeInto(ed->EditStairwayStep, c.typed);
        } else {
            ed->EditStairwayStep->SetText(c.typed);
            driver::Step(*ed->UpDownStairwayStep, c.step);
            driver::ProcessMessages();
        }
        EXPECT_EQ(stairway->stairwayN, c.expected);
        // The field must show the limited value too, or text and object would disagree after a
        // typed 5000.
        EXPECT_EQ(ed->EditStairwayStep->Text(), IntToStringN(c.expected));
    }
    // A step on text that is not a count changes the text not, and the apply stops there.
    CObject3D* box = AddKind(ed->ObjectAddBoxItem);
    ed->EditBoxDivShort->SetText(u"x");
    driver::Step(*ed->UpDownBoxDivShort, +1);
    EXPECT_EQ(ed->EditBoxDivShort->Text(), u"x");
    EXPECT_EQ(box->divshort, 1);
}

// Each label is a side divided by its count: 364 / 4 and 273 / 3 both give 91 cm, and 1600 / 16
// gives 100 cm. A square room has no long side, so its long count is 1 and the long label stays
// empty.
TEST_F(Object3DPanels, PlaneTemplatesGiveTheirRooms) {
    struct Case {
        int item;
        double x, z;
        int divlong, divshort;
        const char16_t* longLabel;
        const char16_t* shortLabel;
    } const cases[] = {
        {0, 273, 273, 1, 3, u"", u"91 cm"},       {1, 364, 273, 4, 3, u"91 cm", u"91 cm"},
        {2, 364, 364, 1, 4, u"", u"91 cm"},       {3, 400, 400, 1, 4, u"", u"100 cm"},
        {4, 1600, 1600, 1, 16, u"", u"100 cm"},
    };
    CObject3D* plane = AddKind(ed->ObjectAddPlaneItem);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        driver::Select(*ed->ComboBoxPlaneTemplate, c.item);
        driver::ProcessMessages();
        EXPECT_EQ(plane->planeX, c.x);
        EXPECT_EQ(plane->planeZ, c.z);
        EXPECT_EQ(plane->divlong, c.divlong);
        EXPECT_EQ(plane->divshort, c.divshort);
        EXPECT_EQ(ed->LabelPlaneLongValue->Caption(), c.longLabel);
        EXPECT_EQ(ed->LabelPlaneShortValue->Caption(), c.shortLabel);
        // The list works like a command: the room is applied and the selection cleared, so it does
        // not go on naming a template after the sizes are edited.
        EXPECT_EQ(ed->ComboBoxPlaneTemplate->ItemIndex(), -1);
    }
    EXPECT_EQ(ed->ComboBoxPlaneTemplate->Items()->Strings(1), u"六畳") << "the templates keep their names";
}

TEST_F(Object3DPanels, TheRidgeFollowsItsTrackBar) {
    CObject3D* roof = AddKind(ed->ObjectAddRoofItem);
    // The bar counts in hundredths of the roof's width, so 25 is a ridge at 0.25 and the middle is
    // 50.
    ed->TrackBarRoofCenter->SetPosition(25);
    EXPECT_EQ(roof->roofM, 0.25);
    EXPECT_EQ(ed->LabelRoofCenterValue->Caption(), u"0.25");
    // Loading another roof moves the bar without writing into the roof loaded before.
    CObject3D* other = AddKind(ed->ObjectAddRoofItem);
    EXPECT_EQ(ed->TrackBarRoofCenter->Position(), 50);
    EXPECT_EQ(other->roofM, 0.5);
    // Loading the second roof moves the bar from 25 to 50. A change handler that still wrote to
    // the first roof would turn this into 0.5.
    EXPECT_EQ(roof->roofM, 0.25);
}

// The proportions come from the bounding box, not from the current size. For a 2 x 3 x 1 model, x
// = 50 is a factor of 25 and gives 50, 75 and 25; scaling the starting 10 x 30 x 10 would have
// given a y of 150.
TEST_F(Object3DPanels, ModelSizesKeepTheirProportionsWhenAsked) {
    struct Case {
        const char* what;
        bool aspect;
        double w, h, d;
        TEdit* TFormObject3D::*edit;
        const char16_t* typed;
        double x, y, z;
    } const cases[] = {
        {"x with proportions", true, 2, 3, 1, &TFormObject3D::EditObjX, u"50", 50, 75, 25},
        {"z with proportions", true, 2, 3, 1, &TFormObject3D::EditObjZ, u"4", 8, 12, 4},
        {"x alone", false, 2, 3, 1, &TFormObject3D::EditObjX, u"50", 50, 30, 10},
        // A flat model keeps its size along the flat axis, and nothing is divided by it.
        {"flat model", true, 2, 0, 1, &TFormObject3D::EditObjX, u"50", 50, 30, 25},
        {"typed along the flat axis", true, 2, 0, 1, &TFormObject3D::EditObjY, u"7", 10, 7, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ed->InitScene();
        CObject3D* model = AddModel(c.w, c.h, c.d);
        ed->CheckBoxObjAspect->SetChecked(c.aspect);
        // Typing 50 applies 5 first, which makes 5, 7.5 and 2.5. As the next key computes from the
        // box again, that step leaves no trace in the result.
        TypeInto(ed->*c.edit, c.typed);
        EXPECT_EQ(model->objX, c.x);
        EXPECT_EQ(model->objY, c.y);
        EXPECT_EQ(model->objZ, c.z);
        // A zero extent would give an infinite or undefined factor if it were used as a divisor,
        // so the scales are checked as well as the sizes.
        EXPECT_TRUE(std::isfinite(model->objScaleX) && std::isfinite(model->objScaleY) &&
                    std::isfinite(model->objScaleZ));
    }
}

TEST_F(Object3DPanels, TheCameraPanelShowsTheStoredCameraInWholeDegrees) {
    CObject3D* camera = AddKind(ed->CameraAddItem);
    camera->camera.angle = 45.7;
    camera->camera.rz = 10.4 * std::numbers::pi / 180.0;
    ed->UpdateControl();
    EXPECT_EQ(ed->TrackBarCameraAngle->Position(), 45);
    EXPECT_EQ(ed->TrackBarCameraRot->Position(), 10);
    EXPECT_EQ(ed->Scene.angle, 45) << "the bars' change handlers run";
    EXPECT_NEAR(ed->Scene.rz, 10 * std::numbers::pi / 180.0, 1e-12);
    EXPECT_EQ(ed->LabelCameraAngleValue->Caption(), u"45 deg");
    // The view differs from the stored camera now: Update stores it and is done.
    EXPECT_TRUE(ed->ButtonCameraUpdate->Enabled());
    // The stored 45.7 and the view's 45 differ, which is what enables the button. Storing the view
    // makes them equal and disables it until a bar moves again.
    driver::Click(*ed->ButtonCameraUpdate);
    EXPECT_EQ(camera->camera.angle, 45);
    EXPECT_FALSE(ed->ButtonCameraUpdate->Enabled());
    ed->TrackBarCameraAngle->SetPosition(60);
    EXPECT_EQ(ed->Scene.angle, 60);
    EXPECT_TRUE(ed->ButtonCameraUpdate->Enabled());
    EXPECT_EQ(camera->camera.angle, 45) << "the bars change the view only";
}

// The box is disabled while the shown camera has the mark, since unticking it would leave no
// default. The mark moves only by ticking it on another camera. The pointer to the first camera is
// used after the second is added, so objects must keep their address.
TEST_F(Object3DPanels, TheDefaultCameraMarkMovesButIsNeverRemoved) {
    CObject3D* first = AddKind(ed->CameraAddItem);
    EXPECT_TRUE(ed->CheckBoxDefaultCamera->Checked());
    EXPECT_FALSE(ed->CheckBoxDefaultCamera->Enabled()) << "the only camera";
    CObject3D* second = AddKind(ed->CameraAddItem);
    EXPECT_FALSE(ed->CheckBoxDefaultCamera->Checked());
    EXPECT_TRUE(ed->CheckBoxDefaultCamera->Enabled());
    driver::Click(*ed->CheckBoxDefaultCamera);
    EXPECT_TRUE(second->camera.defaultCamera);
    EXPECT_FALSE(first->camera.defaultCamera);
    EXPECT_FALSE(ed->CheckBoxDefaultCamera->Enabled());
}

TEST_F(Object3DPanels, PropertiesTakeNameAndPositionOnOkAndPutBackOnCancel) {
    CObject3D* box = AddKind(ed->ObjectAddBoxItem);
    box->color = TBpp32{0xFF112233u};
    box->px = 5;
    {
        driver::Session session;
        // The handler has to be registered before the command runs, because the dialog is modal:
        // it acts while Choose is still waiting for the dialog to close.
        driver::ExpectModal(u"FormObject3DProperty", [&](TForm& f) {
            auto& d = dynamic_cast<TFormObject3DProperty&>(f);
            box->color = TBpp32{0xFF00FF00u};  // as a pick in the dialog writes it
            // The object is changed directly while the dialog is open. Cancel must put back what
            // was there at opening, 5 and the first colour, and not just ignore the fields.
            box->px = 99;
            d.EditBoxX->SetText(u"12");
            driver::Click(*d.BitBtnCancel);
        });
        ASSERT_TRUE(Choose(ed->ObjectPropItem));
    }
    EXPECT_EQ(box->color.c, 0xFF112233u);
    EXPECT_EQ(box->px, 5);
    {
        driver::Session session;
        driver::ExpectModal(u"FormObject3DProperty", [&](TForm& f) {
            auto& d = dynamic_cast<TFormObject3DProperty&>(f);
            d.EditName->SetText(u"Desk");
            d.EditBoxX->SetText(u"12");
            // Zero and negative numbers are taken as they are, because these fields hold a
            // position here and not a size.
            d.EditBoxY->SetText(u"0");
            d.EditBoxZ->SetText(u"-3.5");
            driver::Click(*d.BitBtnOk);
        });
        ASSERT_TRUE(Choose(ed->ObjectPropItem));
    }
    EXPECT_EQ(box->name, u"Desk");
    EXPECT_EQ(box->px, 12);
    EXPECT_EQ(box->pz, -3.5);
    // The colour was not touched in the second dialog, so OK passes on the colour the box already
    // had.
    EXPECT_EQ(ed->NewObjectColor.c, 0xFF112233u) << "later objects take the dialog's colour";
}

}  // namespace
}  // namespace vuvo::main_test
