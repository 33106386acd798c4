/*
 * Tries a brush script from outside the program and, if it passes, offers it as a new brush. The
 * file dialog and a dropped file both lead to AddScriptFrom, which has TryBrushScript run the
 * script and fill a record from it, then hands that record to NewBrushDialog. A script that fails
 * is reported through ShowErrorBS and goes no further.
 */
#include "ui/brushes/brush_script_add.h"

#include <algorithm>

#include "brush/didud_brush.h"
#include "brush/script/script_host.h"
#include "core/files/file_read.h"
#include "core/files/file_system.h"
#include "core/text/text_encoding.h"
#include "engine/stroke/brush_stroke.h"
#include "core/dialog/dialog.h"
#include "core/files/file_name.h"
#include "toolkit/dialogs.h"
#include "ui/brushes/brush_form.h"
#include "ui/languages/message_tables.h"

namespace vuvo {

bool TryBrushScript(const std::u16string& path, CBrushInfo* brush, std::string* error) {
    std::string text;
    // The size is checked before the file is opened, so an oversized script is never read into
    // memory.
    if (GetFileSize(path) > CBrushScriptHost::DefaultLimits().fileBytes) {
        *error = "The brush script file is too large.";
        return false;
    }
    CFileRead file;
    if (file.Open(path)) text.assign(reinterpret_cast<const char*>(file.Data()), file.Size());
    // The script runs from the text read here: an outside file never passes the script folder's name check,
    // and it is copied there only when the brush is confirmed.
    CDidudBrush engine;
    CBrushScriptHost& host = engine.ScriptHost();
    host.SetSourceText(text);
    CBrushStroke stroke;
    stroke.SetInfo(brush);
    if (!host.CheckProgram(&stroke)) {
        *error = host.Error();
        return false;
    }
    brush->prop.count = 0;
    for (int i = 0; i < CBrushProperty::kMax; ++i) {
        std::u16string label;
        int lo = 0, hi = 0, def = 0;
        // Each parameter keeps the script's own index: a slot the host reports nothing for is
        // skipped, and later ones don't move down.
        if (!host.GetProgramParam(&stroke, i, label, &lo, &hi, &def)) continue;
        brush->prop.name[i] = label;
        brush->prop.min[i] = lo;
        brush->prop.max[i] = hi;
        // std::clamp needs the lower bound first, but a script may give its limits in either
        // order: limits 10 and 0 with a default of 15 store 10.
        brush->prop.value[i] = std::clamp(def, std::min(lo, hi), std::max(lo, hi));
        ++brush->prop.count;
    }
    bool mark = false;
    brush->useBase = host.GetProgramMark(&stroke, &mark) && mark;
    double size = 10.0, ratio = 0.0;
    host.GetProgramDefault(&stroke, &size, &ratio);
    brush->size = size;
    brush->storedSize = size;
    brush->minR = ratio;
    brush->ForceRanges();
    return true;
}

std::u16string BrushScriptErrorText(const std::u16string& name, const std::string& error) {
    return BrushStr(12) + u"\n\n" + name + u"\n\n" + utf8_to_unicode(error);
}

bool IsBrushScriptName(const std::u16string& path) {
    if (path.size() < 3) return false;
    std::u16string ext = path.substr(path.size() - 3);
    // Folding A to Z alone is enough for this ending: "Ink.BS" yields ".bs" and passes.
    for (char16_t& c : ext) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return ext == u".bs";
}

void TFormBrush::ShowErrorBS(const std::u16string& name, const std::string& error) {
    ShowDialog(Handle(), BrushScriptErrorText(name, error), kDialogWarning, kDialogOk);
}

bool TFormBrush::AddScriptFrom(const std::u16string& path, bool dropped) {
    CBrushInfo record;
    record.SetProgram();
    record.scriptFile = path;
    if (dropped) {
        record.minR = 0.5;
        record.size = 15;
    }
    std::string error;
    if (!TryBrushScript(path, &record, &error)) {
        // A dropped file is named without its folder, a file picked in the dialog by its full
        // path.
        ShowErrorBS(dropped ? GetFileName(path) : path, error);
        return false;
    }
    // The brush takes the file's bare name, so "ink.bs" is offered as "ink".
    record.name = ChangeFileExt(GetFileName(path), u"");
    return NewBrushDialog(record);
}

bool TFormBrush::AddBrushScript() {
    TOpenDialog dialog(this);
    dialog.SetFilter(BrushStr(15));
    if (!dialog.Execute()) return false;
    return AddScriptFrom(dialog.FileName(), false);
}

bool TFormBrush::DropBrushScript(const std::u16string& path) { return AddScriptFrom(path, true); }

}  // namespace vuvo
