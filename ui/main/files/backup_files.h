// The files a native save adds around its writer, each switched by the main configuration: a time-stamped
// byte copy of the file about to be overwritten in a backup folder beside it (never deleted or counted:
// every save over an existing file adds one), a 24-bit PNG thumbnail, and the lines of the document's text
// objects as UTF-16 text. None of them can fail a save: the backup reports its own failure, the others
// are silent.
#pragma once

#include <ctime>
#include <string>

namespace vuvo {

class CDidudEngine;
class CMainConfig;

// The copy of the file at path (".pmp", or ".pmi" with its ".pmibin"); false when switched off, when there
// is nothing to copy, or when a copy failed (then ChildStr 3 was shown).
bool BackupAuto(const CMainConfig& config, const std::u16string& path, const std::u16string& ext);
// The local time as "YYYYMMDD-hhmm-ss".
std::u16string DayTimeFilename();
// True when switched on, whether or not the file could be written.
bool SaveThumbAuto(const CMainConfig& config, CDidudEngine& engine, const std::u16string& path);
// True when a text file was written.
bool SaveTextAuto(const CMainConfig& config, const CDidudEngine& engine, const std::u16string& path);

// A byte copy that replaces target only once the whole copy is on disk; false, target untouched, otherwise.
bool CopyFileWhole(const std::u16string& source, const std::u16string& target);

// Tests only: the clock the stamp reads (null: the system's).
void SetBackupClockForTesting(std::time_t (*clock)());

}  // namespace vuvo
