/*
 * Passes the brush list reader's parameter check on to the script engine, through one static
 * object that outlives every read.
 */
#include "ui/brushes/brush_script_check.h"

#include "brush/script/script_host.h"

namespace vuvo {

void CScriptBrushParams::Check(CBrushInfo* brush, bool reset) { CBrushScript::SetParam(brush, reset); }

void InstallBrushScriptCheck() {
    static CScriptBrushParams check;
    BrushScriptParamsSlot::Install(&check);
}

}  // namespace vuvo
