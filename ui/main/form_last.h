// TFormLast: the invisible window created after every other one; its creation finishes start-up.
#pragma once

#include "toolkit/form.h"

namespace vuvo {

class TFormLast : public TForm {
public:
    explicit TFormLast(TComponent* owner);

private:
    void FormCreate();
};

extern TFormLast* FormLast;

// The window table's factory for it.
TForm* MakeFormLast(TComponent* owner);

}  // namespace vuvo
