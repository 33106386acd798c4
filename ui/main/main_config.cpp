/*
 * Carries the program's settings between two XML files and the members of CMainConfig. OpenFiles
 * has to come first; LoadConfig and LoadConfigLabel then copy from the opened documents into the
 * members. SaveConfig and SaveConfigLabel copy the members back into the documents in memory, and
 * SaveFiles writes those to disk, so it must come last. A settings file that cannot be read is
 * renamed, and whether that worked decides if SaveFiles may write later.
 */
#include "ui/main/main_config.h"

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

constexpr const char* kMainSection = "MainWindow";
constexpr const char* kPaletteSection = "Palette";
// Keys and default names share an index. They differ in the first entry, stored under "__" but
// named "--".
constexpr const char* kPaletteKeys[6] = {"__", "A", "B", "C", "D", "E"};
constexpr const char16_t* kPaletteDefaults[6] = {u"--", u"A", u"B", u"C", u"D", u"E"};
// The position here is the index into tabFlags for both loading and saving, so a reordering would
// give the stored flags to other tabs.
constexpr const char* kTabKeys[12] = {"TabNavi",    "TabLayer",   "TabObject",  "TabBrush",
                                      "TabBrushControl", "TabColor", "TabPalette", "TabToolbar",
                                      "TabControl", "TabAlign",   "TabProject", "TabUndo"};

// Whether an existing file holds a settings document this program can read back.
bool MainConfigReadable(const std::u16string& path) {
    if (!IsFileExists(path)) return true;  // a missing file is a fresh start
    TiXmlDocument doc;
    if (!OpenGuardedXml(path, kConfigFileMaxBytes, doc, nullptr)) return false;
    // A file that opens but has no root element counts as unreadable too.
    return doc.RootElement() != nullptr;
}

void ReadFolderName(const CConfigFile& file, const char* key, std::u16string& out) {
    std::u16string value;
    // The name later becomes part of a path, so one that is no good file name is dropped and out
    // keeps the default its caller put there.
    if (ConfigGetStrN(file, kMainSection, key, value) && IsGoodFilename(value)) out = value;
}

}  // namespace

// Appends the local time to the full name, so "config.xml" becomes "config.xml.unreadable-"
// followed by day and time, and stays in the same folder.
std::u16string StampedName(const std::u16string& path, long long unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    localtime_r(&t, &parts);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, ".unreadable-%04d%02d%02d-%02d%02d%02d", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return path + utf8_to_unicode(stamp);
}

void CMainConfig::OpenFiles(const std::u16string& folder) {
    configPath = folder + u"config.xml";
    labelPath = folder + u"label.xml";
    // Clears the result of an earlier opening, since SaveFiles takes a non-empty name as proof
    // that the old file was kept.
    brokenConfigName_.clear();
    if (!MainConfigReadable(configPath)) {
        const std::u16string kept = StampedName(configPath, static_cast<long long>(std::time(nullptr)));
        // Renaming keeps the user's damaged file and frees its name for a new one. If it fails,
        // brokenConfigName_ stays empty and SaveFiles refuses to write. Either way config is not
        // opened from the damaged file.
        if (std::rename(unicode_to_utf8(configPath).c_str(), unicode_to_utf8(kept).c_str()) == 0) {
            brokenConfigName_ = kept;
        }
    } else {
        config.Open(configPath);
    }
    label.Open(labelPath);
}

bool CMainConfig::SaveFiles() const {
    // A settings file moved aside could not be kept: never write over it.
    if (!MainConfigReadable(configPath) && brokenConfigName_.empty()) return false;
    // Both saves run before their results are joined; a failed settings file does not keep the
    // labels from being written.
    const bool configSaved = config.Save(configPath);
    const bool labelSaved = label.Save(labelPath);
    return configSaved && labelSaved;
}

// Most members get their default just before the read, so a missing key leaves that default and a
// second load does not keep old values. The window placement and the recent fonts have no default
// here and rely on what the members already hold.
void CMainConfig::LoadConfig(CDidudSystem* system) {
    const CConfigFile& f = config;
    ConfigGetNum(f, kMainSection, "ChildLeft", ChildLeft);
    ConfigGetNum(f, kMainSection, "ChildTop", ChildTop);
    // A stored width is the sign that a placement was saved before; without it defaultPlacement is
    // left as it was.
    if (ConfigGetNum(f, kMainSection, "ChildWidth", ChildWidth)) defaultPlacement = false;
    ConfigGetNum(f, kMainSection, "ChildHeight", ChildHeight);
    if (system) system->LoadConfig(config);
    LastOpenIndex = 0;
    ConfigGetNum(f, kMainSection, "LastOpenIndex", LastOpenIndex);
    LastOpenFile.clear();
    ConfigGetStrN(f, kMainSection, "LastOpenFile", LastOpenFile);
    LastSaveFile.clear();
    ConfigGetStrN(f, kMainSection, "LastSaveFile", LastSaveFile);
    LangIndex = 0;
    ConfigGetNum(f, kMainSection, "LangIndex", LangIndex);
    JpegQuality = 80;
    ConfigGetNum(f, kMainSection, "JpegQuality", JpegQuality);
    TransformFilter = MeshFilter = 1;
    ConfigGetNum(f, kMainSection, "TransformFilter", TransformFilter);
    ConfigGetNum(f, kMainSection, "MeshFilter", MeshFilter);
    // A stored 0 is replaced by 1, the same value a missing key gives.
    if (TransformFilter == 0) TransformFilter = 1;
    if (MeshFilter == 0) MeshFilter = 1;
    ThumbSave = false;
    ConfigGetBool(f, kMainSection, "ThumbSave", ThumbSave);
    ThumbFolder = true;
    ConfigGetBool(f, kMainSection, "ThumbFolder", ThumbFolder);
    ThumbFolderName = u"_thumb_";
    ReadFolderName(f, "ThumbFolderName", ThumbFolderName);
    ThumbWidth = 256;
    ConfigGetNum(f, kMainSection, "ThumbWidth", ThumbWidth);
    // Bounds a hand-edited value: 0 becomes 1 and 5000 becomes 2048.
    ThumbWidth = std::clamp(ThumbWidth, 1, 2048);
    TextSave = false;
    ConfigGetBool(f, kMainSection, "TextSave", TextSave);
    AutoBackup = false;
    ConfigGetBool(f, kMainSection, "AutoBackup", AutoBackup);
    AutoBackupFolderName = u"_backup_";
    ReadFolderName(f, "AutoBackupFolderName", AutoBackupFolderName);
    for (int i = 0; i < 14; ++i) {
        // Keys and default names count from 1 while the array counts from 0: layerNames[0] is read
        // from "LayerName1" and defaults to "Undefined 1".
        layerNames[i] = u"Undefined " + utf8_to_unicode(std::to_string(i + 1));
        ConfigGetStrN(f, kMainSection, "LayerName" + std::to_string(i + 1), layerNames[i]);
    }
    for (int i = 0; i < 10; ++i) ConfigGetStrN(f, kMainSection, "RecentFont" + std::to_string(i + 1), recentFonts[i]);
    TabletMode = 0;
    ConfigGetNum(f, kMainSection, "TabletMode", TabletMode);
    TabletMode = std::clamp(TabletMode, 0, 1);
    TailMode = 0;
    ConfigGetNum(f, kMainSection, "TailMode", TailMode);
    TabletHQ = true;
    ConfigGetBool(f, kMainSection, "TabletHQ", TabletHQ);
    NaviHQ = true;
    ConfigGetBool(f, kMainSection, "NaviHQ", NaviHQ);
    DisplayFullPath = false;
    ConfigGetBool(f, kMainSection, "DisplayFullPath", DisplayFullPath);
    AutoSave = true;
    ConfigGetBool(f, kMainSection, "AutoSave", AutoSave);
    FontCaution = true;
    ConfigGetBool(f, kMainSection, "FontCaution", FontCaution);
    for (int i = 0; i < 12; ++i) {
        tabFlags[i] = true;
        ConfigGetBool(f, kMainSection, kTabKeys[i], tabFlags[i]);
    }
}

// Changes only the document in memory. Values go in as they stand, because the limits are applied
// in LoadConfig. A new setting needs the same key in both methods, or a change made while running
// is lost at the next start.
void CMainConfig::SaveConfig(CDidudSystem* system) {
    CConfigFile& f = config;
    ConfigSetNum(f, kMainSection, "ChildLeft", ChildLeft);
    ConfigSetNum(f, kMainSection, "ChildTop", ChildTop);
    ConfigSetNum(f, kMainSection, "ChildWidth", ChildWidth);
    ConfigSetNum(f, kMainSection, "ChildHeight", ChildHeight);
    // The system's own settings are stored in three calls, numbered 0 to 2, between the keys of
    // this class, though a single call loads them.
    if (system) system->SaveConfig(f, 0);
    ConfigSetNum(f, kMainSection, "LastOpenIndex", LastOpenIndex);
    ConfigSetNum(f, kMainSection, "TabletMode", TabletMode);
    ConfigSetNum(f, kMainSection, "TailMode", TailMode);
    ConfigSetBool(f, kMainSection, "TabletHQ", TabletHQ);
    if (system) system->SaveConfig(f, 1);
    ConfigSetNum(f, kMainSection, "LangIndex", LangIndex);
    ConfigSetNum(f, kMainSection, "JpegQuality", JpegQuality);
    ConfigSetNum(f, kMainSection, "TransformFilter", TransformFilter);
    ConfigSetNum(f, kMainSection, "MeshFilter", MeshFilter);
    ConfigSetBool(f, kMainSection, "ThumbSave", ThumbSave);
    ConfigSetBool(f, kMainSection, "ThumbFolder", ThumbFolder);
    ConfigSetStrN(f, kMainSection, "ThumbFolderName", ThumbFolderName);
    ConfigSetNum(f, kMainSection, "ThumbWidth", ThumbWidth);
    ConfigSetBool(f, kMainSection, "TextSave", TextSave);
    ConfigSetBool(f, kMainSection, "AutoBackup", AutoBackup);
    ConfigSetStrN(f, kMainSection, "AutoBackupFolderName", AutoBackupFolderName);
    ConfigSetBool(f, kMainSection, "NaviHQ", NaviHQ);
    ConfigSetBool(f, kMainSection, "DisplayFullPath", DisplayFullPath);
    ConfigSetBool(f, kMainSection, "AutoSave", AutoSave);
    ConfigSetBool(f, kMainSection, "FontCaution", FontCaution);
    if (system) system->SaveConfig(f, 2);
    ConfigSetStrN(f, kMainSection, "LastOpenFile", LastOpenFile);
    ConfigSetStrN(f, kMainSection, "LastSaveFile", LastSaveFile);
    for (int i = 0; i < 12; ++i) ConfigSetBool(f, kMainSection, kTabKeys[i], tabFlags[i]);
    for (int i = 0; i < 14; ++i) ConfigSetStrN(f, kMainSection, "LayerName" + std::to_string(i + 1), layerNames[i]);
    for (int i = 0; i < 10; ++i) ConfigSetStrN(f, kMainSection, "RecentFont" + std::to_string(i + 1), recentFonts[i]);
}

void CMainConfig::LoadConfigLabel() {
    for (int i = 0; i < 6; ++i) {
        // The default goes in first, so a label file without this key still gives the palette a
        // name.
        paletteNames[i] = kPaletteDefaults[i];
        ConfigGetStrN(label, kPaletteSection, kPaletteKeys[i], paletteNames[i]);
    }
}

// Updates only the label document; SaveFiles has to follow for the names to reach label.xml.
void CMainConfig::SaveConfigLabel() {
    for (int i = 0; i < 6; ++i) ConfigSetStrN(label, kPaletteSection, kPaletteKeys[i], paletteNames[i]);
}

}  // namespace vuvo
