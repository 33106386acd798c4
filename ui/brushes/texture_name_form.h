// TFormTextureName: the new name of a pattern file, without its extension, which stays. OK is offered
// only for a name that can be a file name and names no file of the pattern's folder yet; the status bar
// says why it is not.
#pragma once

#include <string>

#include "toolkit/form.h"

namespace vuvo {

class TBitBtn;
class TEdit;
class TLabel;
class TStatusBar;

struct TTextureNameRequest {
    std::u16string folder;  // the pattern's folder, with its separator; empty: no pattern, OK stays off
    std::u16string name;    // the file name without its extension
    std::u16string ext;     // the extension with its dot, or empty
};

class TFormTextureName : public TForm {
public:
    explicit TFormTextureName(TComponent* owner);
    ~TFormTextureName() override;

    // The name typed (without the extension) on OK.
    bool Ask(const TTextureNameRequest& request, std::u16string* name);
    void UpdateControl();

    TEdit* EditName = nullptr;
    TLabel* LabelExt = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
    TStatusBar* StatusBar = nullptr;

private:
    TTextureNameRequest request_;
};

extern TFormTextureName* FormTextureName;

}  // namespace vuvo
