// The check the brush list reader runs on each script brush: the script's own declarations give the
// parameters' labels and limits, and the values read are held inside them.
#pragma once

#include "fileformats/xml/brush_file.h"

namespace vuvo {

class CScriptBrushParams final : public BrushScriptParams {
public:
    void Check(CBrushInfo* brush, bool reset) override;
};

// Installs the check for the rest of the run; start-up calls it before the brush list is read.
void InstallBrushScriptCheck();

}  // namespace vuvo
