// The new-document dialog's settings between runs: units, size, resolution, layer kind, paper mode and
// colour in section "NewWindow" of the main settings store, and the canvas presets in "style.xml" of the
// configuration folder (a folder path ending with '/').
#pragma once

#include <string>

namespace vuvo {

class CConfigFile;
class TFormNew;

// Missing keys, and values no control of the dialog can show (a unit, layer or paper index out of range, a
// resolution of 0 or less), leave the dialog's own; colour components are held to 0 .. 255. A missing or
// unreadable "style.xml" leaves the presets as they were.
void NewFormLoadConfig(TFormNew& form, const CConfigFile& config, const std::u16string& folder);
// What the dialog shows, whether it was last closed with OK or Cancel; a resolution that is no number is
// not written. An empty folder writes no presets.
void NewFormSaveConfig(const TFormNew& form, CConfigFile& config, const std::u16string& folder);

}  // namespace vuvo
