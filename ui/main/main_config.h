// CMainConfig: the main configuration. It owns the two settings stores of the configuration folder,
// "config.xml" (every window's section and the recent lists) and "label.xml" (the palette set names), and
// the application options of section "MainWindow", which it moves between the store and memory together
// with the shared CDidudSystem's keys (read and written by CDidudSystem itself, so there is one copy).
#pragma once

#include <string>

#include "core/files/config_file.h"

namespace vuvo {

class CDidudSystem;

class CMainConfig {
public:
    // Opens both stores from folder (ending with '/'). A "config.xml" that exists but cannot be read is
    // moved aside under a stamped name (kept in BrokenConfigName) before the empty store replaces it at
    // shut-down.
    void OpenFiles(const std::u16string& folder);
    // Writes both stores; false when either could not be written.
    bool SaveFiles() const;

    void LoadConfig(CDidudSystem* system);
    void SaveConfig(CDidudSystem* system);
    void LoadConfigLabel();
    void SaveConfigLabel();

    const std::u16string& BrokenConfigName() const { return brokenConfigName_; }

    std::u16string configPath;
    CConfigFile config;
    std::u16string labelPath;
    CConfigFile label;

    int LastOpenIndex = 0;
    std::u16string LastOpenFile;
    std::u16string LastSaveFile;
    int LangIndex = 0;
    int JpegQuality = 80;
    bool ThumbSave = false;
    bool ThumbFolder = true;
    std::u16string ThumbFolderName = u"_thumb_";
    int ThumbWidth = 256;
    bool AutoBackup = false;
    std::u16string AutoBackupFolderName = u"_backup_";
    bool AutoSave = true;
    bool FontCaution = true;
    int TabletMode = 0;
    bool TabletHQ = true;
    std::u16string paletteNames[6];

private:
    std::u16string brokenConfigName_;
};

// The stamped name an unreadable settings file is kept under: "config.xml" gives
// "config.xml.unreadable-20261219-083000".
std::u16string StampedName(const std::u16string& path, long long unixSeconds);

}  // namespace vuvo
