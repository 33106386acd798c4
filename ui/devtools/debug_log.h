// TFormDebugLog: the developers' log window. Writers time a step with BeginProc and EndProc, or push a
// line; while the window is hidden every write is dropped at once (no clock read, no text built), so the
// calls cost nothing in ordinary use. One start tick serves the whole program: timings do not nest.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/form.h"

namespace vuvo {

class TButton;
class TLabel;
class TMemo;

class TFormDebugLog : public TForm {
public:
    explicit TFormDebugLog(TComponent* owner);
    ~TFormDebugLog() override;

    void BeginProc();
    // Appends the text, the milliseconds since the last BeginProc and " [ms]".
    void EndProc(const std::string& text = std::string());
    void PushString(const std::string& text);
    void UpdateLabel(const std::string& text);
    void Button1Click();

    TLabel* Label1 = nullptr;
    TMemo* Memo = nullptr;
    TButton* Button1 = nullptr;

private:
    uint64_t start_ = 0;
};

extern TFormDebugLog* FormDebugLog;

}  // namespace vuvo
