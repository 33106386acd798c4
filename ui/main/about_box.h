// The version windows of the Help menu: TAboutBox with the program's picture and version, and TAboutBox2,
// the credits, which lists every library the program links with its licence. A button of the first
// opens the second.
#pragma once

#include <string>
#include <vector>

#include "toolkit/form.h"

namespace vuvo {

class TBitBtn;
class TButton;
class TImage;
class TLabel;
class TMemo;
class TStatusBar;

inline constexpr const char16_t* kAboutVersionText = u"ver. 1.5.8";

// One line of the credits per library: name, address and licence.
struct TAboutLibrary {
    const char16_t* name;
    const char16_t* address;
    const char16_t* licence;
};
const std::vector<TAboutLibrary>& AboutLibraries();

class TAboutBox : public TForm {
public:
    explicit TAboutBox(TComponent* owner);
    ~TAboutBox() override;

    // The window asks nothing: it shows until closed, the credits on request. True after OK.
    bool Ask();

    TImage* Image1 = nullptr;
    TLabel* LabelURL = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TButton* ButtonCredits = nullptr;
    TStatusBar* StatusBar = nullptr;

private:
    // Opens the address of LabelURL; the label stays empty and hidden, so nothing calls it.
    void LabelURLClick();
    void ButtonCreditsClick();
};

class TAboutBox2 : public TForm {
public:
    explicit TAboutBox2(TComponent* owner);
    ~TAboutBox2() override;

    bool Ask();

    TImage* Image = nullptr;
    TMemo* Memo = nullptr;
    TBitBtn* BitBtn = nullptr;
    TStatusBar* StatusBar = nullptr;

private:
    void FormCreate();
};

extern TAboutBox* AboutBox;
extern TAboutBox2* AboutBox2;

}  // namespace vuvo
