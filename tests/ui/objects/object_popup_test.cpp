// The object window's property command: the dialog per kind of object from a double click on its row or
// Object > Property, the panel dialogs per bitmap layer kind and height, locked layers, indices that name
// no object, the view scrolled to an object out of sight, and what OK records and Cancel puts back.
#include "engine/settings/system.h"
#include "engine/text/engine_strings.h"
#include "engine/undo/undo_step.h"
#include "tests/ui/objects/object_fixture.h"
#include "tiles/screen/dither.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/paintbox.h"
#include "toolkit/statusbar.h"
#include "toolkit/updown.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/objects/dialogs/object_comic_form.h"
#include "ui/objects/dialogs/object_img_form.h"
#include "ui/objects/dialogs/object_property_form.h"

namespace vuvo::main_test {
namespace {

// The number of the message that S() looks up; the warning for a locked layer is compared with its
// text.
constexpr TDidudString kLockedText = 59;

// Every field the dialogs may touch, for "exactly as before".
std::string Style(const CDidudVector& v) {
    // All the fields go into one string, so a single comparison covers them and a failure prints
    // both sides in full. Floating-point values are written with six decimals, so smaller
    // differences do not show. Vertices, pixels and thumbnails are left out and need checks of
    // their own, as does any field a dialog later starts to change, unless it is added here.
    const TDidudVectorProp& p = v.prop;
    return unicode_to_utf8(p.name) + " t" + std::to_string(p.type) + " c" + std::to_string(p.color.c) + " a" +
           std::to_string(p.alpha) + " aa" + std::to_string(p.aa) + " w" + std::to_string(p.lineWidth) + " r" +
           std::to_string(p.round) + ":" + std::to_string(p.roundRate) + " dpi" + std::to_string(p.dpi) + " z" +
           std::to_string(p.zoomx) + "/" + std::to_string(p.zoomy) + " rep" + std::to_string(p.repeatx) + "x" +
           std::to_string(p.repeaty) + " comic" + std::to_string(p.comic.innerWidth) + " at" +
           std::to_string(v.rect.x) + "," + std::to_string(v.rect.y) + "," + std::to_string(v.rect.w) + "," +
           std::to_string(v.rect.h) + " bpp" + std::to_string(v.bpp);
}

// Opens the property command as a user would, by double clicks on rows and panels, or directly
// through PopupProp, and judges the outcome by the object's style and the undo list.
class ObjectPopup : public ObjectWindowTest {
protected:
    void SetUp() override {
        ObjectWindowTest::SetUp();
        win->Show();
    }
    // The row of object k among n, topmost first, right of the visibility column.
    void DblClickRow(int k, int n) {
        // The list shows the topmost object first, so object k of n stands in row n - 1 - k, and
        // half a row more hits its middle. For k = 1 of 3 that is row 1, at one and a half row
        // heights. The sum holds only while the list is not scrolled.
        const int y = (n - 1 - k) * kObjectRowH + kObjectRowH / 2;
        driver::MouseMove(*win, TShiftState(), 100, y);
        driver::DblClick(*win, 100, y);
        // Lets anything the double click has posted run before the caller looks at the result.
        driver::ProcessMessages();
    }
    void DblClickPanel(int y) {
        // Callers change the active layer or its lock directly on the document, so the window is
        // brought up to date before y is measured against its panels.
        win->FormResize();
        driver::MouseMove(*win, TShiftState(), 100, y);
        driver::DblClick(*win, 100, y);
        driver::ProcessMessages();
    }
    // An image object of a w x h red picture at (5, 6).
    CDidudVector* AddPicture(TMDIChild& child, int w, int h) {
        // Entered as a one-pixel rectangle first, since AddRect is what puts the object into the
        // layer and gives it its parent; the picture then changes the kind, and the offset sets
        // the place.
        CDidudVector* v = AddRect(child, u"pic", 0, 0, 1, 1);
        CImage32 picture(w, h);
        picture.Fill(TBpp32{0xFFFF0000u});
        v->SetImg32(&picture, kVectorImageObject);
        v->SetOffset(5, 6);
        return v;
    }
    // The newest undo step, or null when there is none. Callers assert a count of 1 before they
    // read through the pointer.
    const TUndoData* Record(TMDIChild& child) { return child.Undo.NextUndo(); }
};

// The object under test is the middle one of three, so a row counted from the wrong end or off by
// one would open a dialog with another name in it. Kind and name are written directly; the
// rectangle's geometry stays, as just the choice of dialog and the effect of Cancel matter.
TEST_F(ObjectPopup, EachKindOpensItsDialog) {
    struct Case {
        const char* name;
        TVectorType type;
        const char16_t* dialog;  // null: none opens
    } const cases[] = {
        {"rectangle", kVectorRect, u"FormObjectProperty"},
        {"ellipse", kVectorEllipse, u"FormObjectProperty"},
        {"polygon", kVectorPolygon, u"FormObjectProperty"},
        {"frame", kVectorFrame, u"FormObjectProperty"},
        {"frame rectangle", kVectorFrameRect, u"FormObjectProperty"},
        {"stroke", kVectorStroke, u"FormObjectProperty"},
        {"line", kVectorLine, u"FormObjectProperty"},
        {"image", kVectorImageObject, u"FormObjectImg"},
        {"comic guide", kVectorComic, u"FormObjectComic"},
        {"3D scene without its editor", kVector3D, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMDIChild& child = VectorDocument(3);
        At(child, 1)->prop.type = c.type;
        At(child, 1)->prop.name = u"middle";
        Select(child, "010");
        const std::string before = Style(*At(child, 1));
        bool shown = false;
        {
            driver::Session session;
            if (c.dialog) {
                // The function runs while the dialog is open, inside the double click, so it has
                // to be queued before that click.
                driver::ExpectModal(c.dialog, [&](TForm& f) {
                    shown = true;
                    EXPECT_EQ(driver::Utf8(dynamic_cast<TEdit*>(f.FindComponent(u"EditName"))->Text()), "middle");
                    driver::Click(f.FindComponent(u"BitBtnCancel"));
                });
            }
            DblClickRow(1, 3);
        }
        // The flag is needed because a cancelled dialog and one that never opened leave the same
        // style and the same empty undo list.
        EXPECT_EQ(shown, c.dialog != nullptr);
        EXPECT_EQ(Style(*At(child, 1)), before);
        EXPECT_EQ(child.Undo.Count(), 0) << "Cancel records nothing";
        CloseDocumentWindows(form.get());
    }
}

// Three objects make 0 to 2 the valid indices, so 3 is the first one past the end. The last row
// fixes the order of the checks: with index -1 even a locked layer gives no warning, so an index
// that names no object is dropped before the lock is reported.
TEST_F(ObjectPopup, NothingOrAWarningWithoutAnObjectToEdit) {
    struct Case {
        const char* name;
        bool locked;
        int index;
        bool warned;
    } const cases[] = {
        {"index -1", false, -1, false},
        {"past the last object", false, 3, false},
        {"far out", false, 100000, false},
        {"below -1", false, -2, false},
        {"locked layer", true, 1, true},
        {"locked layer, index -1", true, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMDIChild& child = VectorDocument(3);
        Layer(child).locked = c.locked;
        // The list of shown messages grows over all the cases, so each case compares with the
        // length it started from.
        const size_t warnings = dialogs.Shown().size();
        driver::Session session;  // a dialog would fail the case
        win->PopupProp(c.index);
        // An assertion that stops the test, because the line reading the last message needs one to
        // be there.
        ASSERT_EQ(dialogs.Shown().size(), warnings + (c.warned ? 1 : 0));
        if (c.warned) {
            EXPECT_EQ(dialogs.Shown().back().text, S(kLockedText));
        }
        EXPECT_EQ(child.Undo.Count(), 0);
        CloseDocumentWindows(form.get());
    }
    // Without a document nothing at all.
    win->PopupProp(0);
}

TEST_F(ObjectPopup, ShapeOkRecordsTheStyleFromBeforeThePreview) {
    TMDIChild& child = VectorDocument(2);
    CDidudVector* v = At(child, 1);
    v->prop.color = TBpp32{0xFF0000FFu};
    v->UpdateThumb();
    // Taken before the dialog opens. The preview writes into this same object, so a step recorded
    // from its state at OK would already hold the halved opacity, and undo could not bring this
    // string back.
    const std::string before = Style(*v);
    const uint32_t thumbBefore = v->thumb.PixelGet(v->thumb.width / 2, v->thumb.height / 2).c;
    {
        driver::Session session;
        driver::ExpectModal(u"FormObjectProperty", [&](TForm& f) {
            auto& d = dynamic_cast<TFormObjectProperty&>(f);
            // Half way along the opacity slider, previewed into the object on the release.
            driver::Drag(*d.PaintBoxAlpha, {d.PaintBoxAlpha->Width() - 1, 10}, {d.PaintBoxAlpha->Width() / 2, 10});
            EXPECT_NEAR(v->prop.alpha, 128, 2) << "the live preview";
            d.EditName->SetText(u"renamed");
            driver::Click(*d.BitBtnOk);
        });
        // Applies the menu rules, so that the Enabled check on the next line sees the state for
        // the selected object.
        win->ObjectItemClick();
        ASSERT_TRUE(win->ObjectPropertyItem->Enabled());
        ASSERT_TRUE(driver::ChooseMenu(*win->ObjectPropertyItem));
        driver::ProcessMessages();
    }
    ASSERT_EQ(child.Undo.Count(), 1);
    // Shapes record a step of the property kind; the image and comic guide tests below expect
    // kUndoVector instead. Opacity and name together still make one step.
    EXPECT_EQ(Record(child)->type, kUndoVectorProp);
    EXPECT_EQ(LastLabel(child), "Vector Property");
    EXPECT_EQ(v->prop.name, u"renamed");
    EXPECT_NEAR(v->prop.alpha, 128, 2);
    EXPECT_NE(v->thumb.PixelGet(v->thumb.width / 2, v->thumb.height / 2).c, thumbBefore) << "thumbnail redrawn";
    EXPECT_TRUE(child.Engine()->edited);
    UndoIn(child);
    // Looked up again instead of going through v, since after an undo the layer's list need not
    // hold the same object any more.
    EXPECT_EQ(Style(*At(child, 1)), before) << "undo brings back the style, the name and the opacity";
}

// Two previews of different origin, a step of the line width from 4 to 5 and the opacity dragged
// to 0, are both live in the object when Cancel comes. Both have to be taken back, with no undo
// step and without the document being left marked as edited.
TEST_F(ObjectPopup, ShapeCancelPutsThePreviewBack) {
    TMDIChild& child = VectorDocument(1);
    CDidudVector* v = At(child, 0);
    v->SetFrameRect(10, 10, 40, 40, 4);
    v->prop.lineWidth = 4;
    const std::string before = Style(*v);
    driver::Session session;
    driver::ExpectModal(u"FormObjectProperty", [&](TForm& f) {
        auto& d = dynamic_cast<TFormObjectProperty&>(f);
        driver::Step(*d.UpDownLineWidth, 1);
        driver::Drag(*d.PaintBoxAlpha, {d.PaintBoxAlpha->Width() - 1, 10}, {0, 10});
        EXPECT_EQ(v->prop.lineWidth, 5);
        EXPECT_EQ(v->prop.alpha, 0);
        driver::Click(*d.BitBtnCancel);
    });
    win->PopupProp(0);
    EXPECT_EQ(Style(*v), before);
    EXPECT_EQ(child.Undo.Count(), 0);
    EXPECT_FALSE(child.Engine()->edited);
}

TEST_F(ObjectPopup, ImageDialogPreviewsAndOkIsOneUndoStep) {
    TMDIChild& child = VectorDocument(0);
    CDidudVector* v = AddPicture(child, 40, 30);
    // The list was laid out while the layer was still empty; this makes room for the picture's row
    // before it is clicked.
    win->FormResize();
    const std::string before = Style(*v);
    struct Case {
        const char* name;
        bool ok;
    } const cases[] = {{"cancel", false}, {"ok", true}};
    // Both cases use the same object, and the order matters: the OK case expects its undo to lead
    // back to the style from before the loop, which holds only if Cancel has restored everything
    // first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver::Session session;
        driver::ExpectModal(u"FormObjectImg", [&](TForm& f) {
            auto& d = dynamic_cast<TFormObjectImg&>(f);
            EXPECT_EQ(driver::Utf8(d.StatusBar->SimpleText()), "40 * 30 (32bpp)");
            EXPECT_EQ(d.picture.width, kObjectImgPreviewWidth);
            // The preview fills the full width and keeps the proportions: for 40 by 30 the height
            // is three quarters of the width.
            EXPECT_EQ(d.picture.height, kObjectImgPreviewWidth * 30 / 40);
            EXPECT_EQ(d.picture.PixelGet(5, 5).c, 0xFFFF0000u);
            d.UpDownZoom->SetPosition(200);
            driver::Drag(*d.PaintBoxAlpha, {d.PaintBoxAlpha->Width() - 1, 10}, {0, 10});
            EXPECT_EQ(v->prop.alpha, 0) << "the live preview";
            driver::Click(c.ok ? *d.BitBtnOk : *d.BitBtnCancel);
        });
        DblClickRow(0, 1);
        if (!c.ok) {
            EXPECT_EQ(Style(*v), before);
            // The style string does not cover pixels, so the picture itself is checked for a trace
            // of the preview at opacity 0.
            EXPECT_EQ(v->img32.PixelGet(3, 3).c, 0xFFFF0000u);
            EXPECT_EQ(child.Undo.Count(), 0);
            continue;
        }
        ASSERT_EQ(child.Undo.Count(), 1);
        EXPECT_EQ(Record(child)->type, kUndoVector);
        EXPECT_EQ(LastLabel(child), "Vector Property");
        // The zoom box counts in percent, so position 200 becomes a factor of 2.
        EXPECT_DOUBLE_EQ(v->prop.zoomx, 2.0);
        EXPECT_EQ(v->prop.alpha, 0);
        UndoIn(child);
        EXPECT_EQ(Style(*At(child, 0)), before);
    }
}

// Inner width and name are changed together and must come back with a single undo. The style
// string holds both, so one comparison is enough. The step has a label of its own, "Comic
// Template", where the shape and image dialogs use "Vector Property".
TEST_F(ObjectPopup, ComicGuideOkRecordsTheGuide) {
    TMDIChild& child = VectorDocument(1);
    CDidudVector* v = At(child, 0);
    v->SetComic(u"guide");
    v->prop.name = u"guide";
    const std::string before = Style(*v);
    driver::Session session;
    driver::ExpectModal(u"FormObjectComic", [&](TForm& f) {
        auto& d = dynamic_cast<TFormObjectComic&>(f);
        d.EditInnerWidth->SetText(u"16");
        d.EditName->SetText(u"mine");
        driver::Click(*d.BitBtnOk);
    });
    win->PopupProp(0);
    ASSERT_EQ(child.Undo.Count(), 1);
    EXPECT_EQ(Record(child)->type, kUndoVector);
    EXPECT_EQ(LastLabel(child), "Comic Template");
    EXPECT_EQ(v->prop.name, u"mine");
    EXPECT_DOUBLE_EQ(v->prop.comic.innerWidth, 16.0);
    UndoIn(child);
    EXPECT_EQ(Style(*At(child, 0)), before);
}

// A stand-in for the 3D scene editor, registered under its name.
class Fake3DEditor : public TForm, public IObject3DEditor {
public:
    // The name given here is what lets the property command find this form. The log is not owned
    // and has to outlive the editor, so the test declares it first.
    explicit Fake3DEditor(std::string* log) : TForm(Application), log_(log) { SetName(u"FormObject3D"); }
    // Changes the object before returning, as a live preview does, so that the caller has
    // something to apply or to take back. The three methods set three different opacities, 7, 9
    // and 255, which tells which of them ran last.
    bool Edit(CDidudVector& o) override {
        *log_ += "edit;";
        o.prop.alpha = 7;  // its preview
        return ok;
    }
    void Apply(CDidudVector& o) override {
        *log_ += "apply;";
        o.prop.alpha = 9;
    }
    void Restore(CDidudVector& o) override {
        *log_ += "restore;";
        o.prop.alpha = 255;
    }
    // What Edit returns: true stands for OK and leads to Apply, false for Cancel and leads to
    // Restore.
    bool ok = true;

private:
    std::string* log_;
};

// With a form of that name present, the same kind of object that opened nothing in the table above
// now goes through Edit, followed by exactly one of Restore or Apply. The log proves the order,
// and just the accepted pass leaves an undo step.
TEST_F(ObjectPopup, SceneGoesThroughItsEditorOnceBuilt) {
    std::string log;
    Fake3DEditor editor(&log);
    driver::Session session;  // no other dialog may open
    TMDIChild& child = VectorDocument(1);
    At(child, 0)->prop.type = kVector3D;
    editor.ok = false;
    win->PopupProp(0);
    EXPECT_EQ(log, "edit;restore;");
    EXPECT_EQ(child.Undo.Count(), 0);
    log.clear();
    editor.ok = true;
    win->PopupProp(0);
    EXPECT_EQ(log, "edit;apply;");
    EXPECT_EQ(LastLabel(child), "Vector(3D)");
    EXPECT_EQ(At(child, 0)->prop.alpha, 9);
}

TEST_F(ObjectPopup, AnObjectOutOfSightIsScrolledIntoTheMiddle) {
    struct Case {
        const char* name;
        const char* selected;
        bool moves;
    } const cases[] = {{"one selected", "01", true}, {"two selected", "11", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMDIChild& child = NewDocument(400, 400, kLayerVector);
        AddRect(child, u"a", 10, 10, 20, 20);
        // Its middle is at 360 + 10 = 370 and 350 + 15 = 365, the point used for the visibility
        // check and expected as the new centre of the view.
        AddRect(child, u"b", 360, 350, 20, 30);
        Select(child, c.selected);
        child.Zoom(8.0);
        child.View.SetViewCenter(100, 100);
        child.FormResize();
        double x = 0, y = 0;
        child.View.ImageToClient(370, 365, &x, &y);
        // Guards the setup: if the object were already in view, the command would have no reason
        // to scroll and the case would prove nothing.
        ASSERT_TRUE(x >= child.View.ClientWidth() || y >= child.View.ClientHeight()) << "out of sight";
        double before = 0, beforeY = 0;
        child.View.GetViewCenter(&before, &beforeY);
        driver::Session session;
        driver::ExpectModal(u"FormObjectProperty", [](TForm& f) { driver::Click(f.FindComponent(u"BitBtnCancel")); });
        win->PopupProp(1);
        double cx = 0, cy = 0;
        child.View.GetViewCenter(&cx, &cy);
        // Only a single selected object is brought to the middle. With two selected the dialog
        // still opens, but the centre has to stay where it was, so the tolerance there covers no
        // more than rounding.
        if (c.moves) {
            EXPECT_NEAR(cx, 370, 1);
            EXPECT_NEAR(cy, 365, 1);
        } else {
            EXPECT_NEAR(cx, before, 1e-9);
            EXPECT_NEAR(cy, beforeY, 1e-9);
        }
        CloseDocumentWindows(form.get());
    }
}

// The information panels of bitmap layers: the dialog under the pointer's height.
TEST_F(ObjectPopup, PanelsOpenTheirDialogsByLayerKindAndHeight) {
    // The level dialog and the layer window are fakes that write their calls to the log; the
    // dither dialog is the real one, so it is answered as a modal dialog and noted in a flag
    // instead.
    Add<FakeFilterDialog>(u"FormFilterLevel");
    Add<FakeLayerWindow>(u"FormLayer");
    TFormDither* dither = BindWindow(new TFormDither(Application));
    struct Case {
        const char* name;
        int32_t type;
        bool locked;
        int y;
        const char* logged;  // "" none
        bool ditherShown;
        bool warned;
    } const cases[] = {
        {"1-bit, first panel", kLayer1, false, 10, "", true, false},
        {"1-bit, second panel", kLayer1, false, 80, "", false, false},
        {"8-bit, first panel", kLayer8, false, 69, "FormFilterLevel.Execute 0", false, false},
        {"8-bit, second panel", kLayer8, false, 70, "FormLayer.PopupHalftone 0", false, false},
        {"32-bit, first panel", kLayer32, false, 0, "FormFilterLevel.Execute 0", false, false},
        {"32-bit, second panel", kLayer32, false, 139, "FormFilterLevel.Execute 1", false, false},
        {"32-bit, below the panels", kLayer32, false, 140, "", false, false},
        {"locked 32-bit", kLayer32, true, 10, "", false, true},
        {"locked 1-bit", kLayer1, true, 10, "", false, true},
        {"folder", kLayerFolder, false, 10, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // A folder cannot be the document's starting layer here, so that case begins as 32-bit,
        // adds the folder and makes it active through the index it gets back.
        TMDIChild& child = NewDocument(100, 100, c.type == kLayerFolder ? kLayer32 : c.type);
        if (c.type == kLayerFolder) {
            int index = 0;
            child.Engine()->AddLayerFolder(&index, false);
            child.Engine()->SetActive(index);
        }
        Layer(child).locked = c.locked;
        const size_t warnings = dialogs.Shown().size();
        bool shown = false;
        {
            driver::Session session;
            if (c.ditherShown)
                driver::ExpectModal(u"FormDither", [&](TForm&) {
                    shown = true;
                    driver::Click(*dither->BitBtnCancel);
                });
            DblClickPanel(c.y);
        }
        EXPECT_EQ(shown, c.ditherShown);
        std::string got;
        // Keeps just the entries that start with one of the two prefixes, as other calls may be
        // logged too. They are joined without a separator, so a dialog opened twice would not
        // match the expected text.
        for (const std::string& e : log)
            if (e.rfind("FormFilterLevel.", 0) == 0 || e.rfind("FormLayer.Popup", 0) == 0) got += e;
        EXPECT_EQ(got, c.logged);
        EXPECT_EQ(dialogs.Shown().size(), warnings + (c.warned ? 1 : 0));
        CloseDocumentWindows(form.get());
    }
    delete dither;
}

// The ruling and the style are stored independently. "45" is taken over, while "4.5", "x" and "0"
// leave the 60 lines set beforehand; the "4.5" row also picks style 1, and the kind still changes
// to threshold although its ruling is refused.
TEST_F(ObjectPopup, DitherRulingStoredOnlyWhenWhole) {
    TFormDither* dither = BindWindow(new TFormDither(Application));
    struct Case {
        const char16_t* typed;
        int style;
        int lines;  // expected
        int type;   // expected dither kind
    } const cases[] = {{u"45", 0, 45, kDitherHalftone}, {u"4.5", 1, 60, kDitherThreshold}, {u"x", 0, 60, kDitherHalftone},
                       {u"0", 0, 60, kDitherHalftone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(driver::Utf8(c.typed));
        NewDocument(100, 100, kLayer1);
        CDither& screen = form->system.dither;
        // Set anew for each case, because the settings belong to the main form and the 45 stored
        // by the first case would otherwise carry over.
        screen.SetHalftoneInfo(60, 300);
        screen.SetType(kDitherHalftone);
        driver::Session session;
        driver::ExpectModal(u"FormDither", [&](TForm&) {
            // The dialog has to open with the stored values, 60 lines and the halftone style at
            // index 0, before the case types its own.
            EXPECT_EQ(dither->ComboBoxHalftoneLine->Text(), u"60");
            EXPECT_EQ(dither->ComboBoxStyle->ItemIndex(), 0);
            driver::Select(*dither->ComboBoxStyle, c.style);
            dither->ComboBoxHalftoneLine->SetText(c.typed);
            driver::Click(*dither->BitBtnOk);
        });
        DblClickPanel(10);
        EXPECT_EQ(screen.Lines(), c.lines);
        EXPECT_EQ(screen.Type(), c.type);
        CloseDocumentWindows(form.get());
    }
    delete dither;
}

}  // namespace
}  // namespace vuvo::main_test
