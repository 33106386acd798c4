// TFormDevBench: the developers' bench window. Each button clears the memo and runs one group of
// bench_groups.h on the UI thread, one memo line per result; the stroke group's lines are painted as they
// come. Built hidden at start-up with its system summary in the memo, shown modally from Help > Developer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/form.h"
#include "ui/devtools/bench_groups.h"

namespace vuvo {

class DevHeap;
class TButton;
class TMemo;

class TFormDevBench : public TForm {
public:
    explicit TFormDevBench(TComponent* owner);
    ~TFormDevBench() override;

    void ButtonFillTest1Click();
    void ButtonFillTest8Click();
    void ButtonMipmapClick();
    void ButtonLineClick();
    void ButtonCircleClick();
    void ButtonRotClick();
    void ButtonAllocClick();
    void ButtonStrokeClick();
    void ButtonMemoryClick();
    void ButtonUVClick();
    void ButtonUV2Click();

    // The last line the window added.
    const std::string& ResultLine() const { return resultLine_; }

    TMemo* Memo = nullptr;
    TButton* ButtonFillTest1 = nullptr;
    TButton* ButtonFillTest8 = nullptr;
    TButton* ButtonMipmap = nullptr;
    TButton* ButtonLine = nullptr;
    TButton* ButtonCircle = nullptr;
    TButton* ButtonRot = nullptr;
    TButton* ButtonAlloc = nullptr;
    TButton* ButtonStroke = nullptr;
    TButton* ButtonMemory = nullptr;
    TButton* ButtonUV = nullptr;
    TButton* ButtonUV2 = nullptr;

    // The groups' sizes: the window's constants; tests run them small.
    TDevBenchSize size;
    // Where the memory group takes its blocks, and how much it may take in all (0: what the system reports
    // available, less the margin, read at each click).
    DevHeap* heap = nullptr;
    uint64_t memoryCap = 0;
    // What each timed step drew, as a digest (untimed), for the benchmark's checks; null: not computed.
    std::function<void(const std::string& label, uint64_t digest)> drawn;

private:
    void FormCreate();
    // The memo cleared, then the group's lines into it.
    template <class Group>
    void RunGroup(Group group);
    void AddLine(const std::string& line);
    TDevBenchDocument ActiveDocumentStack() const;

    std::string resultLine_;
    bool running_ = false;
};

extern TFormDevBench* FormDevBench;

}  // namespace vuvo
