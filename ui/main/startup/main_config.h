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

    // Section "MainWindow", with the shared settings' keys (read and written by CDidudSystem itself, so there
    // is one copy of their rules). Out-of-range values are bounded; folder names that are no bare file
    // name take their defaults.
    void LoadConfig(CDidudSystem* system);
    // Every key, in the file's order, changed or not; the stores are written by SaveFiles.
    void SaveConfig(CDidudSystem* system);
    void LoadConfigLabel();
    void SaveConfigLabel();

    const std::u16string& BrokenConfigName() const { return brokenConfigName_; }

    std::u16string configPath;
    CConfigFile config;
    std::u16string labelPath;
    CConfigFile label;

    // True until a stored ChildWidth is read: new document windows then compute their own placement.
    bool defaultPlacement = true;
    int ChildLeft = 0;
    int ChildTop = 0;
    int ChildWidth = 550;
    int ChildHeight = 550;
    int LastOpenIndex = 0;
    std::u16string LastOpenFile;
    std::u16string LastSaveFile;
    int LangIndex = 0;
    int JpegQuality = 80;
    int TransformFilter = 1;
    int MeshFilter = 1;
    bool ThumbSave = false;
    bool ThumbFolder = true;
    std::u16string ThumbFolderName = u"_thumb_";
    int ThumbWidth = 256;
    bool TextSave = false;
    bool AutoBackup = false;
    std::u16string AutoBackupFolderName = u"_backup_";
    bool NaviHQ = true;
    bool DisplayFullPath = false;
    bool AutoSave = true;
    bool FontCaution = true;
    std::u16string paletteNames[6];
    std::u16string layerNames[14];
    // Which tool windows the hide-and-show command takes in: TabNavi .. TabUndo.
    bool tabFlags[12] = {true, true, true, true, true, true, true, true, true, true, true, true};
    int TabletMode = 0;
    int TailMode = 0;
    bool TabletHQ = true;
    std::u16string recentFonts[10];

private:
    std::u16string brokenConfigName_;
};

// The stamped name an unreadable settings file is kept under: "config.xml" gives
// "config.xml.unreadable-20261219-083000".
std::u16string StampedName(const std::u16string& path, long long unixSeconds);

}  // namespace vuvo
