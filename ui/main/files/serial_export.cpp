/*
 * Exports animation frames as numbered PNG files. ActionFileSerialExecute gets the folder and
 * shows the outcome, while SerialExport first checks the whole list of names and then renders and
 * writes in a second pass over the same list.
 */
#include "ui/main/files/serial_export.h"

#include <vector>

#include "core/dialog/dialog.h"
#include "core/dialog/folder_dialog.h"
#include "core/files/file_system.h"
#include "engine/composite/animation.h"
#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "fileformats/png_codec.h"
#include "platform/ui_services.h"
#include "ui/main/child_form.h"
#include "ui/main/files/save_rules.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

bool SerialExport(CDidudEngine& engine, const std::u16string& folder, std::u16string* existing) {
    // A document without an animation object gives an empty list, so the export succeeds without
    // writing anything.
    const std::vector<int> frames = engine.Animation() ? engine.Animation()->GetExportLayerIndex() : std::vector<int>();
    std::vector<std::u16string> names;
    for (size_t n = 0; n < frames.size(); ++n) {
        // names[n] and frames[n] share an index; the second loop relies on this to put each layer
        // under its number.
        names.push_back(SerialFileName(folder, static_cast<int>(n)));
        if (IsFileExists(names.back())) {
            if (existing) *existing = names.back();
            return false;
        }
    }
    for (size_t n = 0; n < frames.size(); ++n) {
        CImageTile32 image;
        // A frame whose image cannot be sized is skipped but keeps its number, so the later files
        // are not renumbered.
        if (!image.Resize(engine.width, engine.height)) continue;
        if (const CDidudLayer* layer = engine.LayerAt(frames[n])) engine.Raster()->RasterizeFolder(&image, layer);
        // With checkerBG set the fill is left out and the frame keeps its transparency.
        if (!engine.checkerBG) {
            // Opaque paper: every pixel over the paper colour, empty areas included.
            for (int r = 0; r < image.TilesY(); ++r) {
                for (int c = 0; c < image.TilesX(); ++c) {
                    if (CImage32* tile = image.TileAlloc(c, r)) tile->Filter(kFilterOver, engine.bgColor);
                }
            }
        }
        SavePng32(names[n], image, nullptr);
    }
    return true;
}

void ActionFileSerialExecute(TMainForm& form) {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    CFolderDialog picker;
    const std::u16string folder = picker.GetPath(&form);
    if (folder.empty()) return;
    std::u16string existing;
    const HCURSOR cursor = CurrentUiServices().ShowWaitCursor();
    // The delimiter is needed because SerialFileName appends the number directly to the folder.
    const bool done = SerialExport(*child->Engine(), AddFolderDelimiter(folder), &existing);
    CurrentUiServices().RestoreCursor(cursor);
    if (!done) ShowDialog(form.Handle(), form.Str(45) + u"\n\n" + existing, kDialogWarning, kDialogOk);
}

}  // namespace vuvo
