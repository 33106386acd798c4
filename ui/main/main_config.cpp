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
constexpr const char* kPaletteKeys[6] = {"__", "A", "B", "C", "D", "E"};
constexpr const char16_t* kPaletteDefaults[6] = {u"--", u"A", u"B", u"C", u"D", u"E"};

// Whether an existing file holds a settings document this program can read back.
bool MainConfigReadable(const std::u16string& path) {
    if (!IsFileExists(path)) return true;  // a missing file is a fresh start
    TiXmlDocument doc;
    if (!OpenGuardedXml(path, kConfigFileMaxBytes, doc, nullptr)) return false;
    return doc.RootElement() != nullptr;
}

void ReadFolderName(const CConfigFile& file, const char* key, std::u16string& out) {
    std::u16string value;
    if (ConfigGetStrN(file, kMainSection, key, value) && IsGoodFilename(value)) out = value;
}

}  // namespace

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
    brokenConfigName_.clear();
    if (!MainConfigReadable(configPath)) {
        const std::u16string kept = StampedName(configPath, static_cast<long long>(std::time(nullptr)));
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
    const bool configSaved = config.Save(configPath);
    const bool labelSaved = label.Save(labelPath);
    return configSaved && labelSaved;
}

void CMainConfig::LoadConfig(CDidudSystem* system) {
    const CConfigFile& f = config;
    ConfigGetNum(f, kMainSection, "LastOpenIndex", LastOpenIndex);
    ConfigGetStrN(f, kMainSection, "LastOpenFile", LastOpenFile);
    ConfigGetStrN(f, kMainSection, "LastSaveFile", LastSaveFile);
    ConfigGetNum(f, kMainSection, "LangIndex", LangIndex);
    ConfigGetNum(f, kMainSection, "JpegQuality", JpegQuality);
    ConfigGetBool(f, kMainSection, "ThumbSave", ThumbSave);
    ConfigGetBool(f, kMainSection, "ThumbFolder", ThumbFolder);
    ReadFolderName(f, "ThumbFolderName", ThumbFolderName);
    ConfigGetNum(f, kMainSection, "ThumbWidth", ThumbWidth);
    ThumbWidth = std::clamp(ThumbWidth, 1, 2048);
    ConfigGetBool(f, kMainSection, "AutoBackup", AutoBackup);
    ReadFolderName(f, "AutoBackupFolderName", AutoBackupFolderName);
    ConfigGetBool(f, kMainSection, "AutoSave", AutoSave);
    ConfigGetBool(f, kMainSection, "FontCaution", FontCaution);
    ConfigGetNum(f, kMainSection, "TabletMode", TabletMode);
    ConfigGetBool(f, kMainSection, "TabletHQ", TabletHQ);
    if (system) system->LoadConfig(config);
}

void CMainConfig::SaveConfig(CDidudSystem* system) {
    CConfigFile& f = config;
    ConfigSetNum(f, kMainSection, "LastOpenIndex", LastOpenIndex);
    ConfigSetStrN(f, kMainSection, "LastOpenFile", LastOpenFile);
    ConfigSetStrN(f, kMainSection, "LastSaveFile", LastSaveFile);
    ConfigSetNum(f, kMainSection, "LangIndex", LangIndex);
    ConfigSetNum(f, kMainSection, "JpegQuality", JpegQuality);
    ConfigSetBool(f, kMainSection, "ThumbSave", ThumbSave);
    ConfigSetBool(f, kMainSection, "ThumbFolder", ThumbFolder);
    ConfigSetStrN(f, kMainSection, "ThumbFolderName", ThumbFolderName);
    ConfigSetNum(f, kMainSection, "ThumbWidth", ThumbWidth);
    ConfigSetBool(f, kMainSection, "AutoBackup", AutoBackup);
    ConfigSetStrN(f, kMainSection, "AutoBackupFolderName", AutoBackupFolderName);
    ConfigSetBool(f, kMainSection, "AutoSave", AutoSave);
    ConfigSetBool(f, kMainSection, "FontCaution", FontCaution);
    ConfigSetNum(f, kMainSection, "TabletMode", TabletMode);
    ConfigSetBool(f, kMainSection, "TabletHQ", TabletHQ);
    if (system) system->SaveConfig(config);
}

void CMainConfig::LoadConfigLabel() {
    for (int i = 0; i < 6; ++i) {
        paletteNames[i] = kPaletteDefaults[i];
        ConfigGetStrN(label, kPaletteSection, kPaletteKeys[i], paletteNames[i]);
    }
}

void CMainConfig::SaveConfigLabel() {
    for (int i = 0; i < 6; ++i) ConfigSetStrN(label, kPaletteSection, kPaletteKeys[i], paletteNames[i]);
}

}  // namespace vuvo
