// The environment settings command: copies the settings of the main configuration, the shared
// application settings and the file-lock registry into the environment dialog, shows it, and on OK
// copies every control back and refreshes the windows that show one of them. Cancel, or any other way of
// closing the dialog, changes nothing.
#pragma once

#include <optional>
#include <string>

namespace vuvo {

class CDidudSystem;
class CMainConfig;
class TFormEnv;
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

// Fills every control; the lock controls are enabled only without open documents.
void EnvFillDialog(TFormEnv& dialog, const CMainConfig& config, const CDidudSystem& system,
                   const TEnvLockSettings& lock, bool documentsOpen);
// Takes every control back, in the order of the command.
void EnvTakeDialog(const TFormEnv& dialog, CMainConfig& config, CDidudSystem& system, TEnvLockSettings& lock);

// The command on the main window's settings.
void ActionFileEnvExecute(TMainForm& form);

}  // namespace vuvo
