/*
 * Builds a stay-on-top tool window with a label, a read-only memo and a clear button, and lets
 * callers write text and timings into it. BeginProc stores a start tick and EndProc appends the
 * time since then; as the tick is shared, a second BeginProc restarts the measurement. Text is
 * taken as UTF-8 and converted for the controls.
 */
#include "ui/devtools/debug_log.h"

#include "core/text/text_encoding.h"
#include "platform/clock.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"

namespace vuvo {

// Null until code elsewhere assigns it; the constructor does not.
TFormDebugLog* FormDebugLog = nullptr;

TFormDebugLog::TFormDebugLog(TComponent* owner) : TForm(owner) {
    SetName(u"FormDebugLog");
    SetCaption(u"Debug Log");
    SetBorderStyle(bsSizeToolWin);
    SetFormStyle(fsStayOnTop);
    SetPosition(poMainFormCenter);
    SetClientWidth(402);
    SetClientHeight(318);
    Label1 = new TLabel(this);
    Label1->SetName(u"Label1");
    Label1->SetParent(this);
    Label1->SetBounds(8, 8, 380, 16);
    Label1->SetCaption(u"--------");
    Memo = new TMemo(this);
    Memo->SetName(u"Memo");
    Memo->SetParent(this);
    Memo->SetBounds(8, 32, 386, 246);
    Memo->SetReadOnly(true);
    Button1 = new TButton(this);
    Button1->SetName(u"Button1");
    Button1->SetParent(this);
    Button1->SetBounds(319, 286, 75, 25);
    Button1->SetCaption(u"Clear");
    Button1->OnClick = [this](TObject*) { Button1Click(); };
    OnCreate = [this](TObject*) { start_ = NTick(); };
    start_ = NTick();
}

TFormDebugLog::~TFormDebugLog() = default;

// Stores the tick even while the window is hidden, so a window shown before EndProc still gets the
// full time.
void TFormDebugLog::BeginProc() { start_ = NTick(); }

void TFormDebugLog::EndProc(const std::string& text) {
    if (!Visible()) return;
    // The low 32 bits, signed: a measurement across the counter's wrap still comes out right.
    const auto elapsed = static_cast<int32_t>(static_cast<uint32_t>(NTick() - start_));
    // A start at 1000 and an end at 1250 with the text "Fill: " add "Fill: 250 [ms]".
    Memo->Lines()->Add(utf8_to_unicode(text + std::to_string(elapsed) + " [ms]"));
}

void TFormDebugLog::PushString(const std::string& text) {
    if (!Visible()) return;
    Memo->Lines()->Add(utf8_to_unicode(text));
}

void TFormDebugLog::UpdateLabel(const std::string& text) {
    if (!Visible()) return;
    Label1->SetCaption(utf8_to_unicode(text));
}

void TFormDebugLog::Button1Click() { Memo->Lines()->Clear(); }

}  // namespace vuvo
