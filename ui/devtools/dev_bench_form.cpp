/*
 * Wires a dialog of one memo and eleven buttons to the benchmark groups. The constructor lays out
 * the controls, binds each button to its click method and then writes the start-up summary. A
 * click method wraps its group in a lambda and passes it to RunGroup, which refuses nested runs,
 * clears the memo and gives the group a sink whose callbacks lead back to AddLine and the message
 * loop. Everything runs on the calling thread, so running_ is a plain flag. The public settings
 * such as size, heap and drawn are read at each click and may change between runs.
 */
#include "ui/devtools/dev_bench_form.h"

#include "core/text/text_encoding.h"
#include "platform/memory_status.h"
#include "platform/threads.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/control_rows.h"
#include "toolkit/memo.h"
#include "toolkit/screen.h"
#include "toolkit/string_list.h"
#include "ui/devtools/dev_memory.h"
#include "ui/main/child_form.h"
#include "ui/main/windows.h"

namespace vuvo {

TFormDevBench* FormDevBench = nullptr;

TFormDevBench::TFormDevBench(TComponent* owner) : TForm(owner) {
    using K = TControlKind;
    // The button rows start at 237, 268 and 299, 31 apart, and the last one ends at 324. A fourth
    // row at 330 would end at 355, beyond the height of 331 given here.
    DesignForm(*this, {u"FormDevBench", u"Dev Bench", 428, 331, bsDialog, poScreenCenter});
    BuildControls(*this, {
        {K::Memo, u"Memo", {}, {0, 0, 425, 232}, {}, Into(Memo), {.style = ssVertical}},
        {K::Button, u"ButtonFillTest1", {}, {8, 237, 97, 25}, u"Fill 1", Into(ButtonFillTest1)},
        {K::Button, u"ButtonFillTest8", {}, {111, 237, 90, 25}, u"Fill 8", Into(ButtonFillTest8)},
        {K::Button, u"ButtonMipmap", {}, {207, 237, 97, 25}, u"Mipmap", Into(ButtonMipmap)},
        {K::Button, u"ButtonLine", {}, {310, 237, 91, 25}, u"Line", Into(ButtonLine)},
        {K::Button, u"ButtonCircle", {}, {8, 268, 97, 25}, u"Circle", Into(ButtonCircle)},
        {K::Button, u"ButtonRot", {}, {111, 268, 90, 25}, u"Rot", Into(ButtonRot)},
        {K::Button, u"ButtonAlloc", {}, {207, 268, 97, 25}, u"Alloc", Into(ButtonAlloc)},
        {K::Button, u"ButtonStroke", {}, {310, 268, 91, 25}, u"Stroke", Into(ButtonStroke)},
        {K::Button, u"ButtonMemory", {}, {8, 299, 97, 25}, u"Memory", Into(ButtonMemory)},
        {K::Button, u"ButtonUV", {}, {111, 299, 90, 25}, u"UpdateView M", Into(ButtonUV)},
        {K::Button, u"ButtonUV2", {}, {207, 299, 97, 25}, u"UpdateView SC", Into(ButtonUV2)},
    });
    // The table copies the button pointers, so it has to come after BuildControls has filled them
    // through Into; built earlier it would hold nulls.
    const struct {
        TButton* button;
        void (TFormDevBench::*click)();
    } clicks[] = {
        {ButtonFillTest1, &TFormDevBench::ButtonFillTest1Click}, {ButtonFillTest8, &TFormDevBench::ButtonFillTest8Click},
        {ButtonMipmap, &TFormDevBench::ButtonMipmapClick},       {ButtonLine, &TFormDevBench::ButtonLineClick},
        {ButtonCircle, &TFormDevBench::ButtonCircleClick},       {ButtonRot, &TFormDevBench::ButtonRotClick},
        {ButtonAlloc, &TFormDevBench::ButtonAllocClick},         {ButtonStroke, &TFormDevBench::ButtonStrokeClick},
        {ButtonMemory, &TFormDevBench::ButtonMemoryClick},       {ButtonUV, &TFormDevBench::ButtonUVClick},
        {ButtonUV2, &TFormDevBench::ButtonUV2Click},
    };
    // The method pointer is copied into the lambda because the table is local to the constructor,
    // while the handlers run long after it has returned.
    for (const auto& c : clicks) c.button->OnClick = [this, click = c.click](TObject*) { (this->*click)(); };
    // Must stay last: AddLine writes through Memo, which is null until BuildControls has run.
    FormCreate();
}

TFormDevBench::~TFormDevBench() = default;

void TFormDevBench::FormCreate() {
    // The window is hidden while start-up builds it: nothing would be painted, so no messages are run.
    TMemoryStatus memory;
    // When the read fails, the summary gets a null pointer instead of a status whose contents
    // cannot be relied on.
    const bool read = ReadMemoryStatus(&memory);
    for (const std::string& line : DevBenchStartLines(NProcessorNum(), Screen->PixelsPerInch(), read ? &memory : nullptr))
        AddLine(line);
}

void TFormDevBench::AddLine(const std::string& line) {
    // The UTF-8 text is kept for ResultLine, while the memo takes the converted form. When a group
    // reports several lines, the last one remains.
    resultLine_ = line;
    Memo->Lines()->Add(utf8_to_unicode(line));
}

template <class Group>
void TFormDevBench::RunGroup(Group group) {
    // The stroke group lets messages run after each line: a click then must not start a second group
    // inside the first (clearing its memo, building a second facade beside the first).
    if (running_) return;
    running_ = true;
    // The flag is cleared on every way out, an exception included; otherwise all later clicks
    // would be ignored. The guard is created after the early return, so a refused nested click
    // cannot clear the flag of the run still in progress.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running_};
    Memo->Lines()->Clear();
    // The sink lives on this stack frame and its line callback captures the form, so a group has
    // to be done with it when it returns.
    TDevBenchSink sink;
    sink.line = [this](const std::string& line) { AddLine(line); };
    sink.pump = [] { Application->ProcessMessages(); };
    sink.drawn = drawn;
    group(sink);
}

// The pointers are borrowed from the active child window and hold only while it lives, so they are
// fetched anew for each run and not stored in the form. With no active child all members are
// empty.
TDevBenchDocument TFormDevBench::ActiveDocumentStack() const {
    TMDIChild* child = ActiveDocument();
    if (child == nullptr) return {};
    return {child->Engine(), &child->View, child->Handle()};
}

void TFormDevBench::ButtonFillTest1Click() {
    RunGroup([this](TDevBenchSink& sink) { DevBenchFill1(sink, size); });
}
void TFormDevBench::ButtonFillTest8Click() {
    RunGroup([this](TDevBenchSink& sink) { DevBenchFill8(sink, size); });
}
void TFormDevBench::ButtonMipmapClick() {
    RunGroup([this](TDevBenchSink& sink) { DevBenchMipmap(sink, size); });
}
void TFormDevBench::ButtonLineClick() {
    RunGroup([this](TDevBenchSink& sink) { DevBenchLine(sink, size); });
}
void TFormDevBench::ButtonCircleClick() {
    RunGroup([this](TDevBenchSink& sink) { DevBenchCircle(sink, size); });
}
void TFormDevBench::ButtonRotClick() {
    RunGroup([this](TDevBenchSink& sink) { DevBenchRot(sink, size); });
}
void TFormDevBench::ButtonAllocClick() {
    RunGroup([this](TDevBenchSink& sink) { DevBenchAlloc(sink, size); });
}
void TFormDevBench::ButtonStrokeClick() {
    RunGroup([this](TDevBenchSink& sink) { DevBenchStroke(sink, Handle(), size); });
}
void TFormDevBench::ButtonMemoryClick() {
    RunGroup([this](TDevBenchSink& sink) {
        // Both defaults are resolved inside the lambda, when the run begins, so a cap of 0 follows
        // the memory available at that moment.
        DevBenchMemory(sink, memoryCap != 0 ? memoryCap : AllocationCap(), heap ? *heap : DevHeap::System());
    });
}
void TFormDevBench::ButtonUVClick() {
    RunGroup([this](TDevBenchSink& sink) { DevBenchUpdateViewM(sink, ActiveDocumentStack()); });
}
void TFormDevBench::ButtonUV2Click() {
    RunGroup([this](TDevBenchSink& sink) { DevBenchUpdateViewSC(sink, ActiveDocumentStack()); });
}

}  // namespace vuvo
