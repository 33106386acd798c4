/*
 * Moves the application options between fields in memory and two XML stores. OpenFiles comes
 * first; LoadConfig and LoadConfigLabel then copy stored values into the fields. On the way out
 * SaveConfig and SaveConfigLabel copy the fields into the stores, and only SaveFiles writes those
 * to disk. A main settings file that cannot be parsed is renamed instead of opened, and the
 * outcome of that rename decides later whether SaveFiles may write.
 */
#include "ui/main/startup/main_config.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

#include "core/files/file_name.h"
#include "core/files/file_system.h"
#include "core/text/text_encoding.h"
#include "engine/settings/system.h"
#include "fileformats/xml/xml_file.h"

namespace vuvo {
namespace {

constexpr const char* kMainConfigSection = "MainWindow";
constexpr const char* kMainConfigPaletteSection = "Palette";
// Key i, default i and paletteNames[i] belong together: the first set is stored under "__" and is
// called "--" until it is renamed.
constexpr const char* kMainConfigPaletteKeys[6] = {"__", "A", "B", "C", "D", "E"};
constexpr const char16_t* kMainConfigPaletteDefaults[6] = {u"--", u"A", u"B", u"C", u"D", u"E"};
// Entry i is the key of tabFlags[i]. Reordering this list alone would attach the stored flags to
// other windows.
constexpr const char* kMainConfigTabKeys[12] = {"TabNavi",    "TabLayer",   "TabObject",  "TabBrush",
                                      "TabBrushControl", "TabColor", "TabPalette", "TabToolbar",
                                      "TabControl", "TabAlign",   "TabProject", "TabUndo"};

// Whether an existing file holds a settings document this program can read back.
bool MainConfigReadable(const std::u16string& path) {
    if (!IsFileExists(path)) return true;  // a missing file is a fresh start
    TiXmlDocument doc;
    if (!OpenGuardedXml(path, kConfigFileMaxBytes, doc, nullptr)) return false;
    // A document that parses but has no root element counts as unreadable too.
    return doc.RootElement() != nullptr;
}

// Changes out only when the key exists and its value is a good file name, so the caller must put
// the default there first.
void MainConfigFolderName(const CConfigFile& file, const char* key, std::u16string& out) {
    std::u16string value;
    if (ConfigGetStrN(file, kMainConfigSection, key, value) && IsGoodFilename(value)) out = value;
}

}  // namespace

// The stamp is in local time and exact to the second; the folder part of the path stays, so the
// new name lies beside the old one.
std::u16string StampedName(const std::u16string& path, long long unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    localtime_r(&t, &parts);
    char stamp[64];
    // tm_year counts from 1900 and tm_mon from 0: 126 and 11 print as 202612.
    std::snprintf(stamp, sizeof stamp, ".unreadable-%04d%02d%02d-%02d%02d%02d", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return path + utf8_to_unicode(stamp);
}

// Only "config.xml" is tested before it is opened; "label.xml" goes straight to its store.
void CMainConfig::OpenFiles(const std::u16string& folder) {
    configPath = folder + u"config.xml";
    labelPath = folder + u"label.xml";
    // Cleared so that a second call does not keep the name found by the first.
    brokenConfigName_.clear();
    if (!MainConfigReadable(configPath)) {
        const std::u16string kept = StampedName(configPath, static_cast<long long>(std::time(nullptr)));
        // The new name is recorded only when the rename worked. An empty brokenConfigName_ beside
        // an unreadable file therefore tells SaveFiles that the user's file is still in its place.
        if (std::rename(unicode_to_utf8(configPath).c_str(), unicode_to_utf8(kept).c_str()) == 0) {
            brokenConfigName_ = kept;
        }
    } else {
        config.Open(configPath);
    }
    label.Open(labelPath);
}

// The file is tested again at this moment. When the refusal below applies, neither store is
// written, not even the labels.
bool CMainConfig::SaveFiles() const {
    // A settings file moved aside could not be kept: never write over it.
    if (!MainConfigReadable(configPath) && brokenConfigName_.empty()) return false;
    // Both saves run before their results are combined, so a failure of the first does not keep
    // the second from being tried.
    const bool configSaved = config.Save(configPath);
    const bool labelSaved = label.Save(labelPath);
    return configSaved && labelSaved;
}

// Most options are set to their default and then read, which relies on the getters leaving the
// field alone when the key is missing. It also means that a second load does not inherit values
// from the first. The child window's placement and the recent fonts are not reset here and keep
// what they held.
void CMainConfig::LoadConfig(CDidudSystem* system) {
    const CConfigFile& f = config;
    ConfigGetNum(f, kMainConfigSection, "ChildLeft", ChildLeft);
    ConfigGetNum(f, kMainConfigSection, "ChildTop", ChildTop);
    // The width alone decides, since SaveConfig writes all four placement values together.
    if (ConfigGetNum(f, kMainConfigSection, "ChildWidth", ChildWidth)) defaultPlacement = false;
    ConfigGetNum(f, kMainConfigSection, "ChildHeight", ChildHeight);
    // The shared settings are optional here and in SaveConfig: with a null system only this
    // class's own options are moved.
    if (system) system->LoadConfig(config);
    LastOpenIndex = 0;
    ConfigGetNum(f, kMainConfigSection, "LastOpenIndex", LastOpenIndex);
    LastOpenFile.clear();
    ConfigGetStrN(f, kMainConfigSection, "LastOpenFile", LastOpenFile);
    LastSaveFile.clear();
    ConfigGetStrN(f, kMainConfigSection, "LastSaveFile", LastSaveFile);
    LangIndex = 0;
    ConfigGetNum(f, kMainConfigSection, "LangIndex", LangIndex);
    JpegQuality = 80;
    ConfigGetNum(f, kMainConfigSection, "JpegQuality", JpegQuality);
    // A stored 0 becomes 1 and 150 becomes 100.
    JpegQuality = std::clamp(JpegQuality, 1, 100);
    TransformFilter = MeshFilter = 1;
    ConfigGetNum(f, kMainConfigSection, "TransformFilter", TransformFilter);
    ConfigGetNum(f, kMainConfigSection, "MeshFilter", MeshFilter);
    // A stored 0 is no valid choice for either filter and falls back to the default of 1.
    if (TransformFilter == 0) TransformFilter = 1;
    if (MeshFilter == 0) MeshFilter = 1;
    ThumbSave = false;
    ConfigGetBool(f, kMainConfigSection, "ThumbSave", ThumbSave);
    ThumbFolder = true;
    ConfigGetBool(f, kMainConfigSection, "ThumbFolder", ThumbFolder);
    ThumbFolderName = u"_thumb_";
    MainConfigFolderName(f, "ThumbFolderName", ThumbFolderName);
    ThumbWidth = 256;
    ConfigGetNum(f, kMainConfigSection, "ThumbWidth", ThumbWidth);
    // The same range that EnvThumbWidth applies to the text typed in the dialog, so both ways in
    // give the same limits.
    ThumbWidth = std::clamp(ThumbWidth, 1, 2048);
    TextSave = false;
    ConfigGetBool(f, kMainConfigSection, "TextSave", TextSave);
    AutoBackup = false;
    ConfigGetBool(f, kMainConfigSection, "AutoBackup", AutoBackup);
    AutoBackupFolderName = u"_backup_";
    MainConfigFolderName(f, "AutoBackupFolderName", AutoBackupFolderName);
    // Keys and default names count from 1 while the array counts from 0: layerNames[0] is read
    // from "LayerName1" and is "Undefined 1" without it.
    for (int i = 0; i < 14; ++i) {
        layerNames[i] = u"Undefined " + utf8_to_unicode(std::to_string(i + 1));
        ConfigGetStrN(f, kMainConfigSection, "LayerName" + std::to_string(i + 1), layerNames[i]);
    }
    for (int i = 0; i < 10; ++i) ConfigGetStrN(f, kMainConfigSection, "RecentFont" + std::to_string(i + 1), recentFonts[i]);
    TabletMode = 0;
    ConfigGetNum(f, kMainConfigSection, "TabletMode", TabletMode);
    // Anything below 0 becomes 0 and anything above 1 becomes 1.
    TabletMode = std::clamp(TabletMode, 0, 1);
    TailMode = 0;
    ConfigGetNum(f, kMainConfigSection, "TailMode", TailMode);
    TabletHQ = true;
    ConfigGetBool(f, kMainConfigSection, "TabletHQ", TabletHQ);
    NaviHQ = true;
    ConfigGetBool(f, kMainConfigSection, "NaviHQ", NaviHQ);
    DisplayFullPath = false;
    ConfigGetBool(f, kMainConfigSection, "DisplayFullPath", DisplayFullPath);
    AutoSave = true;
    ConfigGetBool(f, kMainConfigSection, "AutoSave", AutoSave);
    FontCaution = true;
    ConfigGetBool(f, kMainConfigSection, "FontCaution", FontCaution);
    for (int i = 0; i < 12; ++i) {
        tabFlags[i] = true;
        ConfigGetBool(f, kMainConfigSection, kMainConfigTabKeys[i], tabFlags[i]);
    }
}

// Fills the store in memory only; SaveFiles has to follow for the values to reach the disk.
void CMainConfig::SaveConfig(CDidudSystem* system) {
    CConfigFile& f = config;
    ConfigSetNum(f, kMainConfigSection, "ChildLeft", ChildLeft);
    ConfigSetNum(f, kMainConfigSection, "ChildTop", ChildTop);
    ConfigSetNum(f, kMainConfigSection, "ChildWidth", ChildWidth);
    ConfigSetNum(f, kMainConfigSection, "ChildHeight", ChildHeight);
    // The shared settings are saved in three parts, 0, 1 and 2, placed between this class's own
    // keys so that the keys are set in the file's order. Loading needs a single call, as values
    // are looked up by key.
    if (system) system->SaveConfig(f, 0);
    ConfigSetNum(f, kMainConfigSection, "LastOpenIndex", LastOpenIndex);
    ConfigSetNum(f, kMainConfigSection, "TabletMode", TabletMode);
    ConfigSetNum(f, kMainConfigSection, "TailMode", TailMode);
    ConfigSetBool(f, kMainConfigSection, "TabletHQ", TabletHQ);
    if (system) system->SaveConfig(f, 1);
    ConfigSetNum(f, kMainConfigSection, "LangIndex", LangIndex);
    ConfigSetNum(f, kMainConfigSection, "JpegQuality", JpegQuality);
    ConfigSetNum(f, kMainConfigSection, "TransformFilter", TransformFilter);
    ConfigSetNum(f, kMainConfigSection, "MeshFilter", MeshFilter);
    ConfigSetBool(f, kMainConfigSection, "ThumbSave", ThumbSave);
    ConfigSetBool(f, kMainConfigSection, "ThumbFolder", ThumbFolder);
    ConfigSetStrN(f, kMainConfigSection, "ThumbFolderName", ThumbFolderName);
    ConfigSetNum(f, kMainConfigSection, "ThumbWidth", ThumbWidth);
    ConfigSetBool(f, kMainConfigSection, "TextSave", TextSave);
    ConfigSetBool(f, kMainConfigSection, "AutoBackup", AutoBackup);
    ConfigSetStrN(f, kMainConfigSection, "AutoBackupFolderName", AutoBackupFolderName);
    ConfigSetBool(f, kMainConfigSection, "NaviHQ", NaviHQ);
    ConfigSetBool(f, kMainConfigSection, "DisplayFullPath", DisplayFullPath);
    ConfigSetBool(f, kMainConfigSection, "AutoSave", AutoSave);
    ConfigSetBool(f, kMainConfigSection, "FontCaution", FontCaution);
    if (system) system->SaveConfig(f, 2);
    ConfigSetStrN(f, kMainConfigSection, "LastOpenFile", LastOpenFile);
    ConfigSetStrN(f, kMainConfigSection, "LastSaveFile", LastSaveFile);
    for (int i = 0; i < 12; ++i) ConfigSetBool(f, kMainConfigSection, kMainConfigTabKeys[i], tabFlags[i]);
    // The numbering from 1 must match LoadConfig, or each name would come back one place off.
    for (int i = 0; i < 14; ++i) ConfigSetStrN(f, kMainConfigSection, "LayerName" + std::to_string(i + 1), layerNames[i]);
    for (int i = 0; i < 10; ++i) ConfigSetStrN(f, kMainConfigSection, "RecentFont" + std::to_string(i + 1), recentFonts[i]);
}

// Each name starts from its default, so a missing key or a fresh "label.xml" gives "--", "A" to
// "E".
void CMainConfig::LoadConfigLabel() {
    for (int i = 0; i < 6; ++i) {
        paletteNames[i] = kMainConfigPaletteDefaults[i];
        ConfigGetStrN(label, kMainConfigPaletteSection, kMainConfigPaletteKeys[i], paletteNames[i]);
    }
}

// Like SaveConfig, this changes only the store in memory.
void CMainConfig::SaveConfigLabel() {
    for (int i = 0; i < 6; ++i) ConfigSetStrN(label, kMainConfigPaletteSection, kMainConfigPaletteKeys[i], paletteNames[i]);
}

}  // namespace vuvo
