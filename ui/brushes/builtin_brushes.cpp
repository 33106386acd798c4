/*
 * Builds the starting brush list from two constant tables. InitBrush first turns the rows of
 * engine brushes into list entries, then passes each script row to AddBs, which makes sure the
 * script file is on disk before it sets up a brush that refers to it. Names are looked up through
 * BrushStr while the list is built, so the brushes keep that text as their own name.
 */
#include "ui/brushes/builtin_brushes.h"

#include <cstring>

#include "brush/script/script_host.h"
#include "core/files/file_system.h"
#include "core/text/text_encoding.h"
#include "ui/languages/message_tables.h"

namespace vuvo {

namespace {

struct TBuiltinRow {
    int name;  // BrushStr index
    void (CBrushInfo::*set)();
    double size;
    bool pressWidth;
    bool pressTrans;
    double minR;
    int extra;  // 0 none, 1 taper on, 2 soft edge on, 3 soft edge off
};

constexpr TBuiltinRow kBuiltinRows[] = {
    {0, &CBrushInfo::SetPen, 15, true, false, 0.0, 0},  {1, &CBrushInfo::SetPen, 15, true, false, 0.0, 1},
    {2, &CBrushInfo::SetPen, 10, true, true, 0.3, 0},   {3, &CBrushInfo::SetAir, 50, true, true, 0.8, 0},
    {4, &CBrushInfo::SetWC, 40, true, true, 0.7, 2},    {5, &CBrushInfo::SetEdge, 20, true, false, 0.2, 0},
    {6, &CBrushInfo::SetBlur, 40, true, true, 0.7, 0},  {7, &CBrushInfo::SetFinger, 50, true, true, 0.0, 0},
    {8, &CBrushInfo::SetErase, 8.5, true, true, 0.6, 3},
};

struct TScriptRow {
    const char* file;
    int name;
};

// The file name must equal a carried script's name exactly, or AddBs appends nothing. The name
// indices skip 36, so they cannot be worked out from a row's position.
constexpr TScriptRow kScriptRows[] = {
    {"bichu.bs", 30},     {"fluffy.bs", 31},   {"kakeami.bs", 32}, {"marker.bs", 33}, {"osage.bs", 34},
    {"polka-dot.bs", 35}, {"symm_rot.bs", 37}, {"symm_rot2.bs", 38}, {"symm_x.bs", 39}, {"thorn.bs", 40},
};

}  // namespace

bool AddBs(std::vector<CBrushInfo>& list, const std::u16string& scriptFolder, const char* fileName,
           const std::u16string& name) {
    const TBuiltinScript* script = nullptr;
    for (const TBuiltinScript& s : BuiltinBrushScripts()) {
        if (std::strcmp(s.file, fileName) == 0) script = &s;
    }
    if (!script) return false;
    const std::u16string path = scriptFolder + utf8_to_unicode(fileName);
    // The script is written only when no file has that name; the content of an existing one is not
    // compared. Both failure returns come before the list is touched.
    if (!IsFileExists(path) && !SaveFileAtomic(path, script->text, std::strlen(script->text))) return false;
    CBrushInfo b;
    b.SetStatus(15, true, false, 0);
    b.SetProgram();
    b.alpha = 1.0;
    b.name = name;
    b.scriptFile = utf8_to_unicode(fileName);
    // SetParam is handed just the brush, so scriptFile has to be set by now to tell it which
    // script to read. The general values are set earlier so that what the script declares can
    // replace them.
    CBrushScript::SetParam(&b, true);
    b.ForceR();
    b.SetRMin(b.minR);
    list.push_back(b);
    return true;
}

void InitBrush(std::vector<CBrushInfo>& list, const std::u16string& scriptFolder) {
    for (const TBuiltinRow& row : kBuiltinRows) {
        CBrushInfo b;
        b.SetStatus(row.size, row.pressWidth, row.pressTrans, row.minR);
        (b.*row.set)();
        b.name = BrushStr(row.name);
        b.alpha = 1.0;
        // Applied after the kind's setter so that it cannot undo them; 0 keeps whatever the setter
        // chose.
        if (row.extra == 1) b.iriNuki = true;
        if (row.extra == 2) b.softEdge = true;
        if (row.extra == 3) b.softEdge = false;
        list.push_back(b);
    }
    // The result is not looked at: a script that cannot be written costs its own brush and the
    // rest are still added.
    for (const TScriptRow& row : kScriptRows) AddBs(list, scriptFolder, row.file, BrushStr(row.name));
}

}  // namespace vuvo
