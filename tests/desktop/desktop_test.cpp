// The program as `cmake --install` lays it into a prefix (made by the desktop_install test before these run,
// its MIME database built there): exactly the expected files, a desktop entry that starts the installed
// binary with one file, MIME types that the desktop's database (read through Qt, as file managers do)
// gives to our files and to nothing else, the icon, and a start from the entry's Exec line that hands its
// file to a running instance unchanged.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>
#include <QMimeDatabase>
#include <QString>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "fileformats/pmp/pmp_document.h"
#include "tests/support/source_dir.h"
#include "ui/main/files/file_types.h"
#include "ui/main/startup/single_instance.h"
#include "ui/main/startup/startup.h"

extern char** environ;

namespace vuvo {
namespace {

namespace fs = std::filesystem;

// The build tree's tests/desktop/ folder, where this binary lives.
fs::path DesktopBinaryFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Where desktop_install laid the program, and the build tree it came from.
fs::path DesktopPrefix() { return DesktopBinaryFolder() / "prefix"; }
fs::path DesktopBuildTree() { return DesktopBinaryFolder().parent_path().parent_path(); }

fs::path DesktopRepoRoot() { return fs::path(test_support::TestSourceDir()).parent_path(); }

std::string DesktopReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void DesktopWriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The keys of the entry's [Desktop Entry] group.
std::map<std::string, std::string> DesktopEntryKeys() {
    std::map<std::string, std::string> keys;
    std::istringstream in(DesktopReadFile(DesktopPrefix() / "share/applications/pimola.desktop"));
    std::string line;
    bool group = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            group = line == "[Desktop Entry]";
        } else if (group && line.find('=') != std::string::npos) {
            keys[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        }
    }
    return keys;
}

std::set<std::string> DesktopSplitList(const std::string& list) {
    std::set<std::string> items;
    std::istringstream in(list);
    std::string item;
    while (std::getline(in, item, ';')) {
        if (!item.empty()) items.insert(item);
    }
    return items;
}

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The desktop's lookup sees the prefix and the system, not this user's own types; English texts.
        setenv("XDG_DATA_DIRS", (DesktopPrefix().string() + "/share:/usr/share").c_str(), 1);
        setenv("XDG_DATA_HOME", (DesktopBinaryFolder() / "no-data-home").c_str(), 1);
        setenv("LANG", "C", 1);
        unsetenv("LANGUAGE");
        unsetenv("LC_ALL");
        ASSERT_TRUE(fs::is_regular_file(DesktopPrefix() / "bin/pimola")) << "nothing installed: run desktop_install";
        std::string pattern = (fs::temp_directory_path() / "pimola-desktop-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

// Every file the prefix holds, relative to it.
std::set<std::string> DesktopInstalledFiles(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
    }
    return files;
}

TEST_F(DesktopTest, InstallLaysExactlyTheProgramItsDataAndTheDesktopFiles) {
    std::set<std::string> expected = {"bin/pimola", "share/applications/pimola.desktop",
                                      "share/mime/packages/pimola.xml",
                                      "share/icons/hicolor/scalable/apps/pimola.svg"};
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string n = std::to_string(size);
        expected.insert("share/icons/hicolor/" + n + "x" + n + "/apps/pimola.png");
    }
    // The data folder is the repository's data/ without its notes and drawing scripts.
    const fs::path data = DesktopRepoRoot() / "data";
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        const fs::path name = entry.path().filename();
        if (entry.is_directory() || name == "README.md" || name.extension() == ".py") continue;
        expected.insert("share/pimola/" + fs::relative(entry.path(), data).string());
    }
    // The example document the build writes.
    expected.insert("share/pimola/examples/comic-page.pmp");
    EXPECT_TRUE(expected.count("share/pimola/icons/pimola-256.png"));
    EXPECT_TRUE(expected.count("share/pimola/brush_script/marker.bs"));

    // The MIME database that desktop_install built beside the package is not part of the install.
    std::set<std::string> installed;
    for (const std::string& file : DesktopInstalledFiles(DesktopPrefix())) {
        if (file.rfind("share/mime/", 0) != 0 || file == "share/mime/packages/pimola.xml") installed.insert(file);
    }
    EXPECT_EQ(installed, expected);

    // Nothing went outside the prefix, and no install step runs a program.
    const fs::path build = DesktopBuildTree();
    std::istringstream manifest(DesktopReadFile(build / "install_manifest.txt"));
    std::string line;
    int lines = 0;
    while (std::getline(manifest, line)) {
        ++lines;
        EXPECT_EQ(line.rfind(DesktopPrefix().string() + "/", 0), 0u) << line;
    }
    EXPECT_EQ(static_cast<size_t>(lines), expected.size());
    for (const auto& entry : fs::recursive_directory_iterator(build)) {
        if (entry.path().filename() != "cmake_install.cmake") continue;
        const std::string script = DesktopReadFile(entry.path());
        // CMake's own strip step, asked for with --strip, is the one program an install may run.
        for (size_t at = script.find("execute_process"); at != std::string::npos;
             at = script.find("execute_process", at + 1)) {
            const size_t guard = script.rfind("if(", at);
            EXPECT_EQ(script.compare(guard, 27, "if(CMAKE_INSTALL_DO_STRIP)\n"), 0) << entry.path() << " at " << at;
        }
        // Only the subfolders' own install scripts are included: no install(SCRIPT).
        for (size_t at = script.find("include("); at != std::string::npos; at = script.find("include(", at + 1)) {
            const std::string call = script.substr(at, script.find(')', at) - at);
            EXPECT_NE(call.find("cmake_install.cmake"), std::string::npos) << entry.path() << ": " << call;
        }
    }
}

TEST_F(DesktopTest, EntryStartsTheProgramWithOneFileInThreeLanguages) {
    const auto keys = DesktopEntryKeys();
    const std::map<std::string, std::string> exact = {
        {"Type", "Application"}, {"Name", "pimola+"}, {"Exec", "pimola %f"},
        {"Icon", "pimola"},      {"Terminal", "false"}, {"StartupWMClass", "pimola"},
    };
    for (const auto& [key, value] : exact) {
        ASSERT_TRUE(keys.count(key)) << key;
        EXPECT_EQ(keys.at(key), value) << key;
    }
    const std::set<std::string> categories = DesktopSplitList(keys.at("Categories"));
    for (const char* category : {"Graphics", "2DGraphics", "RasterGraphics"}) {
        EXPECT_TRUE(categories.count(category)) << category;
    }
    for (const char* key : {"GenericName", "Comment"}) {
        ASSERT_TRUE(keys.count(key)) << key;
        for (const char* lang : {"ja", "zh_CN"}) {
            const std::string localised = std::string(key) + "[" + lang + "]";
            ASSERT_TRUE(keys.count(localised)) << localised;
            EXPECT_NE(keys.at(localised), keys.at(key)) << localised << " is the English text";
        }
    }
    // The icon the entry names is installed under that name.
    EXPECT_TRUE(fs::exists(DesktopPrefix() / "share/icons/hicolor/scalable/apps" / (keys.at("Icon") + ".svg")));
}

// Every extension of the program's list: the entry offers exactly the types of the loadable ones.
TEST_F(DesktopTest, EntryOffersTheTypesOfTheLoadableExtensions) {
    QMimeDatabase db;
    const std::set<std::string> offered = DesktopSplitList(DesktopEntryKeys().at("MimeType"));
    std::set<std::string> loadable;
    for (const char16_t* ext : {u".jpg", u".jpeg", u".png", u".tif", u".tiff", u".bmp", u".rvl", u".pmp", u".pmi",
                                u".pmibin", u".pmps", u".psd"}) {
        const QString file = "f" + QString::fromStdU16String(ext);
        const std::string type = db.mimeTypeForFile(file, QMimeDatabase::MatchExtension).name().toStdString();
        ASSERT_NE(type, "application/octet-stream") << file.toStdString() << " has no type";
        if (IsLoadableExt(ext)) loadable.insert(type);
        EXPECT_EQ(offered.count(type) == 1, IsLoadableExt(ext)) << file.toStdString() << " " << type;
    }
    EXPECT_EQ(offered, loadable);
}

std::string DesktopPngBytes() {
    static const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4,
        0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
        0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
        0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(png), sizeof png);
}

TEST_F(DesktopTest, DatabaseGivesOurTypesToOurFilesByContentAndName) {
    InstallProgramServices();
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc(&align, &system);
    ASSERT_TRUE(doc.Initialize(64, 48, kLayer32));
    CPMISaveInfo options;
    ASSERT_TRUE(SavePMPProject(&doc, utf8_to_unicode((dir_ / "made.pmp").string()), options));
    ASSERT_TRUE(SavePMIProject(&doc, utf8_to_unicode((dir_ / "made").string()), options));
    const std::string pmp = DesktopReadFile(dir_ / "made.pmp");
    const std::string pmi = DesktopReadFile(dir_ / "made.pmi");
    ASSERT_GT(pmp.size(), 64u);
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

    struct Case {
        const char* name;
        std::string bytes;
        const char* type;  // null: a type that is not ours
    };
    const Case cases[] = {
        {"made.pmp", pmp, "application/x-pimola-document"},
        {"MADE.PMP", pmp, "application/x-pimola-document"},
        {"made-without-extension", pmp, "application/x-pimola-document"},
        {"made.pmi", pmi, "application/x-pimola-document-xml"},
        {"made.pmibin", DesktopReadFile(dir_ / "made.pmibin"), "application/x-pimola-document-binary"},
        {"book.pmps", xml + "<Project/>\n", "application/x-pimola-project"},
        {"layer.rvl", xml + "<VL/>\n", "application/x-pimola-vector-layer"},
        {"picture.png", DesktopPngBytes(), "image/png"},
        {"picture-without-extension", DesktopPngBytes(), "image/png"},
        // Other programs' files: the roots of a project and a vector layer, a damaged header.
        {"project-without-extension", xml + "<Project/>\n", nullptr},
        {"layer-without-extension", xml + "<VL/>\n", nullptr},
        {"seven-magic-bytes", pmp.substr(0, 7) + std::string(64, 'x'), nullptr},
    };
    QMimeDatabase db;
    for (const Case& c : cases) {
        const fs::path path = dir_ / "typed" / c.name;
        fs::create_directories(path.parent_path());
        DesktopWriteFile(path, c.bytes);
        const std::string type = db.mimeTypeForFile(QString::fromStdString(path.string())).name().toStdString();
        if (c.type) {
            EXPECT_EQ(type, c.type) << c.name << ": " << c.bytes.substr(0, 120);
        } else {
            EXPECT_EQ(type.find("pimola"), std::string::npos) << c.name << " took " << type;
        }
    }
    // Each of our types says what it is in the three languages.
    for (const char* name : {"application/x-pimola-document", "application/x-pimola-document-xml",
                             "application/x-pimola-document-binary", "application/x-pimola-project",
                             "application/x-pimola-vector-layer"}) {
        const QMimeType type = db.mimeTypeForName(name);
        ASSERT_TRUE(type.isValid()) << name;
        QLocale::setDefault(QLocale(QLocale::English));
        const std::string english = type.comment().toStdString();
        EXPECT_EQ(english.rfind("pimola+ ", 0), 0u) << name;
        for (const QLocale::Language language : {QLocale::Japanese, QLocale::Chinese}) {
            QLocale::setDefault(QLocale(language, language == QLocale::Chinese ? QLocale::China : QLocale::Japan));
            const std::string text = type.comment().toStdString();
            EXPECT_NE(text, english) << name << " in " << QLocale::languageToString(language).toStdString();
            EXPECT_EQ(text.rfind("pimola+ ", 0), 0u) << name;
        }
    }
    QLocale::setDefault(QLocale(QLocale::English));
}

// Installed beside the system's types in one tree (an install into /usr): a description without its
// extension is known by its root. Qt 6.4 lets a later tree's weaker match (application/xml) win over a
// stronger one in an earlier tree, so the prefix beside /usr/share cannot show it.
TEST_F(DesktopTest, DatabaseInTheSystemTreeKnowsADescriptionByItsRoot) {
    const fs::path mime = dir_ / "share/mime";
    fs::create_directories(mime / "packages");
    fs::copy_file("/usr/share/mime/packages/freedesktop.org.xml", mime / "packages/freedesktop.org.xml");
    fs::copy_file(DesktopPrefix() / "share/mime/packages/pimola.xml", mime / "packages/pimola.xml");
    ASSERT_EQ(std::system(("update-mime-database '" + mime.string() + "'").c_str()), 0);
    setenv("XDG_DATA_DIRS", (dir_ / "share").c_str(), 1);

    InstallProgramServices();
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc(&align, &system);
    ASSERT_TRUE(doc.Initialize(8, 8, kLayer32));
    CPMISaveInfo options;
    ASSERT_TRUE(SavePMIProject(&doc, utf8_to_unicode((dir_ / "made").string()), options));
    ASSERT_TRUE(SavePMPProject(&doc, utf8_to_unicode((dir_ / "made.pmp").string()), options));
    fs::rename(dir_ / "made.pmi", dir_ / "description");
    fs::rename(dir_ / "made.pmp", dir_ / "packed");
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
    DesktopWriteFile(dir_ / "other", xml + "<Other><PimolaDocumentation/></Other>\n");
    QMimeDatabase db;
    EXPECT_EQ(db.mimeTypeForFile(QString::fromStdString((dir_ / "description").string())).name(),
              "application/x-pimola-document-xml");
    // The packed file holds a description too: its header decides.
    EXPECT_EQ(db.mimeTypeForFile(QString::fromStdString((dir_ / "packed").string())).name(),
              "application/x-pimola-document");
    EXPECT_EQ(db.mimeTypeForFile(QString::fromStdString((dir_ / "other").string())).name(), "application/xml");
}

TEST_F(DesktopTest, IconIsDrawnAtEverySizeByItsScript) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string n = std::to_string(size);
        const QImage icon(QString::fromStdString(
            (DesktopPrefix() / ("share/icons/hicolor/" + n + "x" + n + "/apps/pimola.png")).string()));
        ASSERT_FALSE(icon.isNull()) << size;
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel()) << size;
        // Transparent outside the rounded tile, opaque at its middle.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << size;
    }
    const std::string svg = DesktopReadFile(DesktopPrefix() / "share/icons/hicolor/scalable/apps/pimola.svg");
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);

    // The pictures are what the script draws now: none was edited on its own.
    if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3 to rerun the script";
    fs::create_directories(dir_ / "desktop");
    fs::create_directories(dir_ / "data/icons");
    const std::string run = "cd '" + dir_.string() + "' && python3 '" +
                            (DesktopRepoRoot() / "desktop/make-icon.py").string() + "'";
    ASSERT_EQ(std::system(run.c_str()), 0);
    EXPECT_EQ(DesktopReadFile(dir_ / "desktop/pimola.svg"), DesktopReadFile(DesktopRepoRoot() / "desktop/pimola.svg"));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string name = "data/icons/pimola-" + std::to_string(size) + ".png";
        EXPECT_EQ(DesktopReadFile(dir_ / name), DesktopReadFile(DesktopRepoRoot() / name)) << name;
    }
}

// The entry's Exec line as the desktop runs it: split at blanks, %f replaced by the file as one argument,
// the program found in the prefix; no shell. Returns the exit status, or -1 when it did not end in five
// minutes (a loaded machine may take long to start a program; a hand-over that hangs never ends).
int DesktopRunExecLine(const std::string& file) {
    std::vector<std::string> args;
    std::istringstream in(DesktopEntryKeys().at("Exec"));
    std::string word;
    while (in >> word) args.push_back(word == "%f" ? file : word);
    if (args.empty()) return -1;
    args[0] = (DesktopPrefix() / "bin" / args[0]).string();
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// The test holds the instance lock, as a running program does, and takes what a start from the entry sends.
TEST_F(DesktopTest, StartFromTheEntryHandsItsFileToTheRunningInstanceUnchanged) {
    const fs::path runtime = dir_ / "run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("PIMOLA_CONFIG_DIR", (dir_ / "config/").c_str(), 1);
    CSingleInstance running(InstanceFolder());
    ASSERT_TRUE(running.Acquire());

    struct Case {
        std::string name;
        bool whole;  // false: too long for the hand-over, so the running instance only comes to the front
    };
    const Case cases[] = {
        {"two words.pmp", true},
        {"日本語 ü.png", true},
        {"line\nbreak.pmi", true},
        {"'quoted' $HOME ;.pmp", true},
        {std::string(150, 'a') + "/" + std::string(150, 'b') + ".pmp", false},
    };
    for (const Case& c : cases) {
        const fs::path file = dir_ / c.name;
        fs::create_directories(file.parent_path());
        DesktopWriteFile(file, "x");
        ASSERT_TRUE(fs::exists(file)) << c.name;
        EXPECT_EQ(DesktopRunExecLine(file.string()), 0) << c.name;
        const std::vector<HandOver> got = running.Poll();
        ASSERT_EQ(got.size(), 1u) << c.name;
        EXPECT_EQ(got[0].path, c.whole ? utf8_to_unicode(file.string()) : std::u16string()) << c.name;
    }
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("PIMOLA_CONFIG_DIR");
}

}  // namespace
}  // namespace vuvo
