// TFormDevTest: the developers' test window. Three buttons draw fixed patterns (spans, two overlapping
// anti-aliased discs, very short lines) into the window's own image and show it; "Stroke" times one large
// brush stroke through a reduced engine facade of its own, painted into this window; the two "Leak"
// buttons take memory for good, capped at what the system reports available. Results are the picture and
// the caption ("<n> ms", "<n> MB").
#pragma once

#include <cstdint>
#include <vector>

#include "core/image/image_view.h"
#include "toolkit/form.h"

namespace vuvo {

class DevHeap;
class TButton;

class TFormDevTest : public TForm {
public:
    explicit TFormDevTest(TComponent* owner);
    // Gives back what the leak tests took: the program is ending, and a leak checker would flag it.
    ~TFormDevTest() override;

    void FormResize();
    void ButtonLineClick();
    void ButtonCircleClick();
    void ButtonLine2Click();
    void Stroke();
    void Leak(bool possible);

    // What the patterns drew last (the window shows it).
    const CImageViewWin32& Picture() const { return image_; }
    // The blocks the leak tests hold.
    size_t LeakedBlocks() const { return leaked_.size(); }

    TButton* ButtonLine = nullptr;
    TButton* ButtonCircle = nullptr;
    TButton* ButtonStroke = nullptr;
    TButton* ButtonLine2 = nullptr;
    TButton* ButtonLeakPossible = nullptr;
    TButton* ButtonLeakRough = nullptr;

    // Where the leak tests take their blocks (set before the first leak: every block goes back to the heap
    // of the first) and how much one click may take (0: what the system reports available, less the
    // margin, read at each click).
    DevHeap* heap = nullptr;
    uint64_t leakCap = 0;

private:
    CImageViewWin32 image_{8, 8};
    std::vector<void*> leaked_;
    DevHeap* leakHeap_ = nullptr;
};

extern TFormDevTest* FormDevTest;

}  // namespace vuvo
