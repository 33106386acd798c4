// The environment settings command: asks the environment dialog with the settings of the main
// configuration, the shared application settings and the file-lock registry, and on OK takes every value
// back and refreshes the windows that show one of them. Cancel, or any other way of closing the dialog,
// changes nothing.
#pragma once

#include <optional>
#include <string>

namespace vuvo {

class CDidudSystem;
class CMainConfig;
struct TEnvRequest;
struct TEnvSettings;
class TMainForm;

// What the exchange moves besides the two settings records: the file locks' switch and user name.
struct TEnvLockSettings {
    bool enabled = false;
    std::u16string user;
};

// The thumbnail size typed into the dialog: an integer limited to 1 .. 2048; none for any other text.
std::optional<int> EnvThumbWidth(const std::u16string& text);
// The view rotation step and its list index: 45 -> 1, 30 -> 2, 15 -> 3, anything else -> 0 (90).
int EnvRotDegIndex(int degrees);
// The step an index stands for; none for no selection.
std::optional<int> EnvRotDegOfIndex(int index);

// What the dialog is asked; the lock controls are editable only without open documents.
TEnvRequest EnvRequestFor(const CMainConfig& config, const CDidudSystem& system, const TEnvLockSettings& lock,
                          bool documentsOpen);
// Takes every value of the answer back, in the order of the command.
void EnvTakeChoice(const TEnvSettings& choice, CMainConfig& config, CDidudSystem& system, TEnvLockSettings& lock);

// The command on the main window's settings.
void ActionFileEnvExecute(TMainForm& form);

}  // namespace vuvo
