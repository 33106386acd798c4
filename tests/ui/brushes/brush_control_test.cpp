// The brush control window beside the brush window: the brush bound per tool, the height rule, the status
// texts, the size box's reset and hover texts on a scripted clock, the picker's place and hover, and the
// size a pick gives per tool.
#include <functional>

#include "platform/clock.h"
#include "tests/ui/brushes/brush_fixture.h"
#include "toolkit/statusbar.h"

namespace vuvo::main_test {
namespace {

uint64_t gNow = 0;
uint64_t ScriptedNow() { return gNow; }

class BrushControl : public BrushWindowTest {
protected:
    void SetUp() override {
        BrushWindowTest::SetUp();
        SetSLocale(kLanguageEnglish);
        gNow = 100000;
        SetTickSourceForTesting(&ScriptedNow);
    }
    void TearDown() override {
        SetTickSourceForTesting(nullptr);
        BrushWindowTest::TearDown();
    }
    std::u16string Status() const { return brushControl->StatusBar->SimpleText(); }
    void Down(int x, int y) { driver::MouseDown(*brushControl, mbLeft, TShiftState() << ssLeft, x, y); }
    void Move(int x, int y) { driver::MouseMove(*brushControl, TShiftState() << ssLeft, x, y); }
    void Up(int x, int y) { driver::MouseUp(*brushControl, mbLeft, TShiftState(), x, y); }
};

TEST_F(BrushControl, TheToolBindsItsBrushAndTheHeightFollowsItsParameters) {
    MakeAll();
    struct Case {
        const char* tool;
        std::function<void()> choose;
        std::function<CBrushInfo*()> expected;
    };
    const Case cases[] = {
        {"normal", [] { DidudTool().SetBrushNormal(); }, [this] { return brush->CurrentBrush(); }},
        {"eraser", [] { DidudTool().SetBrushEraser(); }, [this] { return &control->eraserBrush; }},
        {"stamp", [] { DidudTool().SetBrushStamp(); }, [this] { return &control->patternBrush; }},
    };
    for (const Case& c : cases) {
        c.choose();
        // What the tool window asks of it on a change of tool.
        brushControl->ChangeMode();
        EXPECT_EQ(brushControl->Brush(), c.expected()) << c.tool;
        EXPECT_EQ(control->stroke.Info(), c.expected()) << c.tool;
    }
    DidudTool().SetBrushNormal();
    const int bar = brushControl->StatusBar->Height();
    brush->BrushView.SetActiveIndex(0);  // the pen: no parameters
    brush->SetCurrentBrush();
    EXPECT_EQ(brushControl->ClientHeight(), 64 + bar);
    brush->BrushView.SetActiveIndex(18);  // the thorn script: three
    brush->SetCurrentBrush();
    ASSERT_EQ(brush->CurrentBrush()->prop.count, 3);
    EXPECT_EQ(brushControl->ClientHeight(), 65 + 48 + bar);
    EXPECT_EQ(Status().substr(0, 10), u"Diameter: ") << "a new brush shows its diameter";
}

TEST_F(BrushControl, SizeBoxResetsAndItsHoverTextWaitsHalfASecond) {
    MakeAll();
    CBrushInfo& pen = *brush->CurrentBrush();
    pen.size = 33;
    brushControl->InitBrush();
    Down(10, 10);
    EXPECT_EQ(pen.size, pen.storedSize) << "reset to the stored size";
    EXPECT_EQ(brushControl->ControlView.sizeBar.GetValue(), pen.storedSize);
    EXPECT_EQ(Status(), u"Size has been reset");
    EXPECT_TRUE(picker->Visible()) << "the picker opens from the box";
    gNow += 500;
    Move(12, 12);
    EXPECT_EQ(Status(), u"Size has been reset") << "within half a second the message stays";
    gNow += 1;
    Move(12, 13);
    EXPECT_EQ(Status(), u"Click to show size list");
    Up(12, 13);
    EXPECT_FALSE(picker->Visible());
    pen.size = 40;
    Move(14, 14);
    EXPECT_EQ(Status(), u"Click to reset size");
    Move(150, 90);
    EXPECT_EQ(Status(), u"Diameter: 40.0 [px]") << "outside the box: the slider's text";
    // Equal sizes: no reset message, the picker still opens.
    pen.size = pen.storedSize;
    Down(10, 10);
    EXPECT_NE(Status(), u"Size has been reset");
    EXPECT_TRUE(picker->Visible());
    Up(10, 10);
}

TEST_F(BrushControl, PickerPlaceHoverAndThePickedSizePerTool) {
    MakeAll();
    // The pointer is scripted: the picker's own timer would read the real one.
    picker->Timer->SetEnabled(false);
    brush->SizeList = {3, 6, 9, 12, 15, 18, 21};
    struct Case {
        const char* tool;
        std::function<void()> choose;
        std::function<CBrushInfo*()> target;
    };
    const Case cases[] = {
        {"normal", [] { DidudTool().SetBrushNormal(); }, [this] { return brush->CurrentBrush(); }},
        {"eraser", [] { DidudTool().SetBrushEraser(); }, [this] { return &control->eraserBrush; }},
        {"stamp", [] { DidudTool().SetBrushStamp(); }, [this] { return &control->patternBrush; }},
    };
    for (const Case& c : cases) {
        c.choose();
        brushControl->InitBrush();
        CBrushInfo* target = c.target();
        target->size = target->storedSize;
        const double listBrush = brush->CurrentBrush()->size;
        brushControl->SetBounds(400, 300, brushControl->Width(), brushControl->Height());
        Down(10, 10);
        ASSERT_TRUE(picker->Visible());
        EXPECT_EQ(picker->ClientWidth(), 200);
        EXPECT_EQ(picker->ClientHeight(), 100) << "seven candidates: two rows";
        EXPECT_EQ(picker->Left(), 400 - picker->Width() - 10);
        EXPECT_EQ(picker->Top(), 300);
        picker->TimerTimer(TPoint{45, 60});  // column 1, row 1: candidate 6
        EXPECT_EQ(picker->HoverIndex, 6);
        Up(-30, 20);
        EXPECT_EQ(target->size, 21) << c.tool << ": the shown brush takes the pick";
        if (target != brush->CurrentBrush()) {
            EXPECT_EQ(brush->CurrentBrush()->size, listBrush) << c.tool << ": the list's brush stays";
        }
        EXPECT_EQ(picker->HoverIndex, -1) << "hidden: no hover";
    }
    // Beyond the candidates, or off the columns: no pick.
    DidudTool().SetBrushNormal();
    brushControl->InitBrush();
    CBrushInfo& pen = *brush->CurrentBrush();
    pen.size = pen.storedSize;  // the press in the box resets nothing
    const double before = pen.size;
    for (TPoint at : {TPoint{85, 60}, TPoint{210, 10}, TPoint{-5, 10}}) {
        Down(10, 10);
        picker->TimerTimer(at);
        Up(0, 0);
        EXPECT_EQ(brush->CurrentBrush()->size, before) << at.x << "," << at.y;
    }
    // No room on the left: below the window.
    brushControl->SetBounds(150, 300, brushControl->Width(), brushControl->Height());
    Down(10, 10);
    EXPECT_EQ(picker->Left(), 150);
    EXPECT_EQ(picker->Top(), 300 + brushControl->Height() + 10);
    Up(10, 10);
}

TEST_F(BrushControl, SliderDragWritesTheBoundBrushAndItsText) {
    MakeAll();
    DidudTool().SetBrushEraser();
    brushControl->InitBrush();
    const double before = control->eraserBrush.alpha;
    // The opacity slider's row: a press at its left end and a drag to the right.
    Down(84, 51);
    Move(140, 51);
    Up(140, 51);
    EXPECT_NE(control->eraserBrush.alpha, before);
    EXPECT_EQ(brushControl->CaptionIndex, 2);
    EXPECT_EQ(Status().substr(0, 9), u"Opacity: ");
}

TEST_F(BrushControl, TheMainWindowsSizeBitBringsTheSliderToTheBrush) {
    MakeAll();
    brush->CurrentBrush()->size = 77;
    form->FormUpdate(RefreshBrushSize);
    EXPECT_EQ(brushControl->ControlView.sizeBar.GetValue(), 77);
    EXPECT_EQ(Status(), u"Diameter: 77.0 [px]");
}

}  // namespace
}  // namespace vuvo::main_test
