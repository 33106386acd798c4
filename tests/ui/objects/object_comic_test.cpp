// The comic guide dialog: its templates, the frames, bleed and spread read from and written to a style,
// lengths that are not usable stopping the write; and the guide added from the object window.
#include "tests/ui/objects/object_fixture.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/updown.h"
#include "ui/languages/message_tables.h"
#include "ui/objects/dialogs/object_comic_form.h"

namespace vuvo::main_test {
namespace {

// Templates 2 and 3 have the same lengths as 0 and 1 and differ by being a spread, which also
// switches the offset field and its label on.
TEST(ObjectComicDialog, TemplatesFillTheControlsAndEditsClearTheChoice) {
    TFormObjectComic d(nullptr);
    struct Case {
        int index;
        const char16_t* innerW;
        const char16_t* outerH;
        bool open;
    } const cases[] = {{0, u"18.0", u"31.0", false}, {1, u"15.0", u"25.7", false}, {2, u"18.0", u"31.0", true},
                       {3, u"15.0", u"25.7", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        driver::Select(*d.ComboBoxTemplate, c.index);
        EXPECT_EQ(d.EditName->Text(), ObjectComicStr(c.index));
        EXPECT_EQ(d.EditInnerWidth->Text(), c.innerW);
        EXPECT_EQ(d.EditOuterHeight->Text(), c.outerH);
        EXPECT_EQ(d.UpDownCut->Position(), 3);
        EXPECT_EQ(d.CheckBoxOpen->Checked(), c.open);
        EXPECT_EQ(d.EditOpen->Enabled(), c.open);
        EXPECT_EQ(d.LabelOpenOffset->Enabled(), c.open);
    }
    // A spread unticked after template 3: the offset is disabled but still written.
    d.UpDownOpen->SetPosition(-12);
    // Template 3 left the box ticked, so this click unticks it.
    driver::Click(*d.CheckBoxOpen);
    EXPECT_FALSE(d.EditOpen->Enabled());
    TDidudVectorProp prop;
    d.SetStyle(prop);
    EXPECT_FALSE(prop.comic.open);
    // The up-down counts in tenths of the style's unit, so position -12 is written as -1.2. The
    // offset is kept although open is false.
    EXPECT_NEAR(prop.comic.openOffset, -1.2, 1e-9);
    EXPECT_DOUBLE_EQ(prop.comic.outerHeight, 25.7);
    // Editing one frame length takes the template choice away and keeps the rest.
    d.EditInnerWidth->SetText(u"");
    // The field was emptied first so that 16 is not joined to the 15.0 the template left. The
    // digits are typed as a user would, and that edit drops the template choice.
    driver::TypeText(*d.EditInnerWidth, u"16");
    EXPECT_EQ(d.ComboBoxTemplate->ItemIndex(), -1);
    EXPECT_EQ(d.EditOuterHeight->Text(), u"25.7");
}

// What is written back is what the dialog shows, so a round trip can change a style. An inner
// width of 18.125 is shown as 18.13 and returns as 18.13; a cut of 0.25 is 2.5 tenths, shown as 3,
// and returns as 0.3.
TEST(ObjectComicDialog, StylesReadAndWrittenBack) {
    TFormObjectComic d(nullptr);
    struct Case {
        const char* what;
        double inner;
        double cut;
        const char16_t* shown;
        int cutMm;
        double innerBack;
        double cutBack;
    } const cases[] = {
        {"whole centimetres", 18.0, 0.3, u"18.00", 3, 18.0, 0.3},
        {"two decimals, halves away from zero", 18.125, 0.25, u"18.13", 3, 18.13, 0.3},
        {"a small bleed", 5.5, 0.1, u"5.50", 1, 5.5, 0.1},
    };
    // One dialog serves all cases, so GetStyle has to replace everything the case before it left
    // in the controls.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDidudVector v;
        v.SetComic(u"g");
        v.prop.comic.innerWidth = c.inner;
        v.prop.comic.cutSize = c.cut;
        v.prop.comic.open = true;
        v.prop.comic.openOffset = 0.45;
        d.GetStyle(&v);
        EXPECT_EQ(d.EditInnerWidth->Text(), c.shown);
        EXPECT_EQ(d.UpDownCut->Position(), c.cutMm);
        // An offset of 0.45 is 4.5 tenths; the half goes up to 5, which is why 0.5 is expected
        // back below.
        EXPECT_EQ(d.UpDownOpen->Position(), 5);
        EXPECT_TRUE(d.EditOpen->Enabled());
        TDidudVectorProp back;
        d.SetStyle(back);
        EXPECT_NEAR(back.comic.innerWidth, c.innerBack, 1e-9);
        EXPECT_NEAR(back.comic.cutSize, c.cutBack, 1e-9);
        EXPECT_NEAR(back.comic.openOffset, 0.5, 1e-9);
        EXPECT_TRUE(back.comic.open);
    }
}

// A frame length that is not a finite length above 0 stops the write there: the fields before it are
// written, it and those after keep their values.
TEST(ObjectComicDialog, UnusableLengthsStopTheWrite) {
    TFormObjectComic d(nullptr);
    // Besides plain nonsense the list has texts that a number parser may accept: inf and nan are
    // not finite, and 1e999 is too large for a double.
    for (const char16_t* bad : {u"abc", u"0", u"-3", u"inf", u"nan", u"1e999", u""}) {
        SCOPED_TRACE(unicode_to_utf8(bad));
        // The inner width before the bad height is usable and has to arrive. The outer width of 20
        // is usable too, but comes after it and must not.
        d.EditInnerWidth->SetText(u"16");
        d.EditInnerHeight->SetText(bad);
        d.EditOuterWidth->SetText(u"20");
        d.CheckBoxOpen->SetChecked(true);
        TDidudVectorProp prop;
        // Copied before the write, so the fields after the stop are compared with what the style
        // really held and not with assumed defaults.
        const TComicTemplate before = prop.comic;
        d.SetStyle(prop);
        EXPECT_DOUBLE_EQ(prop.comic.innerWidth, 16.0);
        EXPECT_DOUBLE_EQ(prop.comic.innerHeight, before.innerHeight);
        EXPECT_DOUBLE_EQ(prop.comic.outerWidth, before.outerWidth);
        EXPECT_EQ(prop.comic.open, before.open);
        EXPECT_DOUBLE_EQ(prop.comic.cutSize, before.cutSize);
    }
}

// Adds nothing to the window fixture; it only gives these tests a suite name of their own.
class ObjectAddComic : public ObjectWindowTest {};

TEST_F(ObjectAddComic, TheGuideIsAddedOnceAsOneStep) {
    TMDIChild& child = VectorDocument(2);
    {
        // The block ends this session and its expected dialog before the cancelled run below sets
        // up another.
        driver::Session session;
        driver::ExpectModal(u"FormObjectComic", [](TForm& f) {
            auto& d = dynamic_cast<TFormObjectComic&>(f);
            // Before a template is chosen the dialog proposes the name Custom; choosing template 1
            // replaces it, as the added object's name shows.
            EXPECT_EQ(d.EditName->Text(), u"Custom");
            driver::Select(*d.ComboBoxTemplate, 1);
            driver::Click(*d.BitBtnOk);
        });
        win->ObjectItemClick();
        ASSERT_TRUE(win->ObjectAddComicItem->Enabled());
        ASSERT_TRUE(driver::ChooseMenu(*win->ObjectAddComicItem));
        driver::ProcessMessages();
    }
    ASSERT_EQ(Layer(child).vectors.count, 3);
    // The guide goes on top of the two existing objects, at index 2.
    const CDidudVector* g = At(child, 2);
    EXPECT_EQ(g->prop.type, kVectorComic);
    EXPECT_EQ(g->prop.name, ObjectComicStr(1));
    EXPECT_DOUBLE_EQ(g->prop.comic.outerWidth, 18.2);
    // The new object has to be tied to the engine of the document it was added to.
    EXPECT_EQ(g->core, child.Engine());
    EXPECT_EQ(LastLabel(child), "Vector (Add Template)");
    EXPECT_EQ(child.Undo.Count(), 1);
    // The menu state is refreshed again, since only then does the item show that the document now
    // has its guide.
    win->ObjectItemClick();
    EXPECT_FALSE(win->ObjectAddComicItem->Enabled()) << "one guide a document";
    // Cancelled: nothing.
    TMDIChild& other = VectorDocument(0);
    driver::Session session;
    driver::ExpectModal(u"FormObjectComic", [](TForm& f) { driver::Click(*dynamic_cast<TFormObjectComic&>(f).BitBtnCancel); });
    // The handler is called directly so that its answer can be checked. The new document has no
    // guide yet, so the dialog does open and it is Cancel that leaves it unchanged.
    EXPECT_FALSE(win->ObjectAddComicItemClick());
    EXPECT_EQ(Layer(other).vectors.count, 0);
    EXPECT_EQ(other.Undo.Count(), 0);
}

}  // namespace
}  // namespace vuvo::main_test
