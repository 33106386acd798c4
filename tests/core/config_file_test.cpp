/*
 * Exercises the settings store: folders of named, typed values kept in order, printed as XML,
 * saved to disk and merged back in. The tests fix the exact printed text, then what survives a
 * trip through a file, how repeated and removed names behave, and how bad input is met. Damaged
 * values are dropped one by one while the rest is kept, whereas oversized or too deeply nested
 * input is refused whole. Most tests need no disk and use Load and Print directly; those that save
 * work in a temporary configuration folder.
 */
#include "core/files/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "core/files/file_system.h"
#include "platform/scripted_ui_services.h"
#include "temp_folder.h"

namespace vuvo {
namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

class ConfigFileTest : public TempFolderTest {
protected:
    std::u16string ConfigPath() const { return ConfigFolderPath() + u"config.xml"; }

    // Saves store and reads it into a fresh one.
    CConfigFile RoundTrip(const CConfigFile& store) {
        // EXPECT rather than ASSERT, because this function returns a value and a fatal assertion
        // needs a void one.
        EXPECT_TRUE(store.Save(ConfigPath()));
        CConfigFile back;
        EXPECT_TRUE(back.Open(ConfigPath()));
        return back;
    }
};

TEST_F(ConfigFileTest, PrintedForm) {
    CConfigFile store;
    EXPECT_EQ(store.Print(), kDeclaration + "<Config />\n");

    ConfigSetNum(store, "AlignWindow", "Left", 12);
    ConfigSetNum(store, "AlignWindow", "Top", -3);
    ConfigSetBool(store, "AlignWindow", "Visible", true);
    // AlignWindow took index 0, so the new folder reports 1. 99 shows that the index is really
    // written.
    uint64_t index = 99;
    store.SetFolder("Empty", &index);
    EXPECT_EQ(index, 1u);
    ConfigSetStr(store, "Misc", "Name", "a<&b \xC3\xA9");
    ConfigSetReal(store, "Misc", "Scale", 0.5);
    // Reals are printed with six significant digits, so 1234567 loses its last one.
    ConfigSetReal(store, "Misc", "Big", 1234567.0);
    ConfigSetBool(store, "Misc", "Off", false);
    // A binary value is printed as a bare element without type or contents, so it does not survive
    // a save.
    CConfigValue bin;
    bin.SetBin("Blob", {1, 2, 3});
    store.SetValue("Misc", bin);
    EXPECT_EQ(store.Print(), kDeclaration +
                                 "<Config>\n"
                                 "    <AlignWindow>\n"
                                 "        <Left type=\"num\" value=\"12\" />\n"
                                 "        <Top type=\"num\" value=\"-3\" />\n"
                                 "        <Visible type=\"bool\" value=\"true\" />\n"
                                 "    </AlignWindow>\n"
                                 "    <Empty />\n"
                                 "    <Misc>\n"
                                 "        <Name type=\"str\" value=\"a&lt;&amp;b \xC3\xA9\" />\n"
                                 "        <Scale type=\"real\" value=\"0.5\" />\n"
                                 "        <Big type=\"real\" value=\"1.23457e+06\" />\n"
                                 "        <Off type=\"bool\" value=\"false\" />\n"
                                 "        <Blob />\n"
                                 "    </Misc>\n"
                                 "</Config>\n");

    ASSERT_TRUE(store.Save(ConfigPath()));
    EXPECT_EQ(ReadBytes("config/config.xml"), store.Print());

    CConfigFile labels;
    labels.SetRootStr("Label");
    EXPECT_EQ(labels.Print(), kDeclaration + "<Label />\n");
}

TEST_F(ConfigFileTest, TypedRoundTrip) {
    CConfigFile store;
    ConfigSetNum(store, "MainWindow", "Left", 42);
    // Written as a subtraction because 2147483648 does not fit an int, and negating it would not
    // give an int constant.
    ConfigSetNum(store, "MainWindow", "Min", -2147483647 - 1);
    // Comes back as 0.333333, cut to six digits by the printing. Printing that again gives the
    // same text, which is why the two prints at the end can be equal.
    ConfigSetReal(store, "MainWindow", "Third", 1.0 / 3);
    ConfigSetReal(store, "MainWindow", "Tenth", 0.1);
    ConfigSetBool(store, "MainWindow", "Max", true);
    std::u16string wide = u"ページ \U0001F600 \"quoted\" <tag> & tab\t";
    // A low surrogate with no high one before it is not valid UTF-16, so a strict conversion to
    // UTF-8 would lose or replace it.
    wide.push_back(char16_t(0xDC00));  // a lone surrogate in the middle survives too
    wide += u"end";
    ConfigSetStrW(store, "Recent", "File0", wide);
    ConfigSetStrN(store, "Recent", "File1", u"/home/user/a.pmp");
    ConfigSetStr(store, "Recent", "Raw", "bytes");

    CConfigFile back = RoundTrip(store);
    int n = 0;
    EXPECT_TRUE(ConfigGetNum(back, "MainWindow", "Left", n));
    EXPECT_EQ(n, 42);
    EXPECT_TRUE(ConfigGetNum(back, "MainWindow", "Min", n));
    EXPECT_EQ(n, -2147483647 - 1);
    double d = -1;
    EXPECT_FALSE(ConfigGetReal(back, "MainWindow", "Left", d));
    EXPECT_EQ(d, -1) << "another kind leaves the caller's default";
    EXPECT_TRUE(ConfigGetReal(back, "MainWindow", "Third", d));
    EXPECT_EQ(d, 0.333333);
    EXPECT_TRUE(ConfigGetReal(back, "MainWindow", "Tenth", d));
    EXPECT_EQ(d, 0.1);
    bool b = false;
    EXPECT_TRUE(ConfigGetBool(back, "MainWindow", "Max", b));
    EXPECT_TRUE(b);
    std::u16string w;
    EXPECT_TRUE(ConfigGetStrW(back, "Recent", "File0", w));
    EXPECT_EQ(w, wide);
    EXPECT_TRUE(ConfigGetStrN(back, "Recent", "File1", w));
    EXPECT_EQ(w, u"/home/user/a.pmp");
    std::string s;
    EXPECT_TRUE(ConfigGetStr(back, "Recent", "Raw", s));
    EXPECT_EQ(s, "bytes");
    // The same stored string is also reachable through the SJIS getter; the plain ASCII bytes need
    // no conversion.
    EXPECT_TRUE(ConfigGetStrSJIS(back, "Recent", "Raw", s));
    EXPECT_FALSE(ConfigGetStr(back, "Recent", "Missing", s));
    EXPECT_FALSE(ConfigGetStr(back, "Nowhere", "Raw", s));
    EXPECT_FALSE(back.FolderExists("Nowhere", nullptr)) << "a get creates nothing";
    EXPECT_EQ(back.Print(), store.Print());
}

TEST_F(ConfigFileTest, SettingReplacesInPlace) {
    CConfigFile store;
    CConfigValue v;
    v.SetNum("A", 1);
    // True means the key was new; the same call with a known key answers false further down,
    // though it stores the value.
    EXPECT_TRUE(store.SetValue("F", v));
    v.SetNum("B", 2);
    EXPECT_TRUE(store.SetValue("F", v));
    v.SetNum("A", 3);
    EXPECT_FALSE(store.SetValue("F", v)) << "replacing answers false";
    // Changes the kind as well as the value. The old number must be gone, so ConfigGetNum fails
    // below and leaves n at 7.
    ConfigSetBool(store, "F", "A", true);
    ASSERT_EQ(store.FolderValues()[0].size(), 2u);
    EXPECT_EQ(store.FolderValues()[0][0].name, "A") << "the key keeps its place";
    int n = 7;
    EXPECT_FALSE(ConfigGetNum(store, "F", "A", n));
    EXPECT_EQ(n, 7);
    bool b = false;
    EXPECT_TRUE(ConfigGetBool(store, "F", "A", b));

    CConfigValue* stored = nullptr;
    EXPECT_TRUE(store.GetValue("F", "B", &stored));
    EXPECT_EQ(stored->numValue, 2);
    EXPECT_FALSE(store.GetValue("F", "C", &stored));
    EXPECT_TRUE(ConfigRemoveValue(store, "F", "A"));
    EXPECT_FALSE(ConfigRemoveValue(store, "F", "A"));
    EXPECT_FALSE(ConfigRemoveValue(store, "G", "A"));
    EXPECT_TRUE(ConfigRemoveFolder(store, "F"));
    EXPECT_FALSE(ConfigRemoveFolder(store, "F"));
    EXPECT_TRUE(store.FolderNames().empty());
}

TEST_F(ConfigFileTest, OpenMergesIntoTheStore) {
    CConfigFile store;
    ConfigSetNum(store, "Kept", "X", 1);
    ConfigSetNum(store, "W", "A", 100);
    // W occurs twice and already exists in the store. A goes from 100 to 1 to 3 at index 0, B and
    // C are appended after it, and V comes after W because W was there first. Kept is not
    // mentioned in the text and stays.
    EXPECT_TRUE(store.Load("<Config><W><A type='num' value='1'/><B type='num' value='2'/></W>"
                           "<V/><W><A type='num' value='3'/><C type='bool' value='TRUE'/></W></Config>"));
    EXPECT_EQ(store.FolderNames(), (std::vector<std::string>{"Kept", "W", "V"}));
    ASSERT_EQ(store.FolderValues()[1].size(), 3u);
    EXPECT_EQ(store.FolderValues()[1][0].numValue, 3) << "a key met again keeps the later value at its first place";
    EXPECT_EQ(store.FolderValues()[1][1].name, "B");
    bool c = true;
    // The value 'TRUE' is accepted as a bool, so the getter succeeds; it just does not equal
    // "true" and reads as false.
    EXPECT_TRUE(ConfigGetBool(store, "W", "C", c));
    EXPECT_FALSE(c) << "only \"true\" is true";
    int x = 0;
    EXPECT_TRUE(ConfigGetNum(store, "Kept", "X", x));
}

TEST_F(ConfigFileTest, DamagedFilesKeepDefaults) {
    // Each of these values drops its own key and makes Load answer false, while the keys before
    // and after it are still read.
    struct Case {
        const char* what;
        const char* value;
        const char* type;
    } skipped[] = {
        {"letters", "abc", "num"},          {"a real as a num", "1.5", "num"}, {"past 32 bits", "2147483648", "num"},
        {"leading space", " 5", "num"},     {"trailing space", "5 ", "num"},   {"hex", "0x10", "num"},
        {"not a number", "x", "real"},      {"nan", "nan", "real"},            {"infinity", "inf", "real"},
        {"overflow", "1e999", "real"},      {"no type", "1", nullptr},         {"unknown type", "1", "int"},
    };
    for (const Case& c : skipped) {
        SCOPED_TRACE(c.what);
        // A null type leaves the attribute out altogether, which is a different case from an
        // unknown type.
        std::string type = c.type ? std::string(" type='") + c.type + "'" : "";
        CConfigFile store;
        EXPECT_FALSE(store.Load("<Config><F><Before type='num' value='1'/><K" + type + " value='" + c.value +
                                "'/><After type='num' value='2'/></F></Config>"));
        EXPECT_EQ(store.FindValue("F", "K"), nullptr);
        int n = 0;
        EXPECT_TRUE(ConfigGetNum(store, "F", "After", n)) << "reading goes on after a bad value";
        EXPECT_EQ(n, 2);
    }

    CConfigFile accepted;
    // An empty or missing value counts as zero and is no error, unlike the unreadable texts above.
    // A leading plus sign and an exponent are accepted.
    EXPECT_TRUE(accepted.Load("<Config><F><E type='num' value=''/><M type='num'/><P type='num' value='+7'/>"
                              "<R type='real' value=''/><S type='real' value='-2.5e-3'/></F></Config>"));
    int n = -1;
    EXPECT_TRUE(ConfigGetNum(accepted, "F", "E", n));
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(ConfigGetNum(accepted, "F", "M", n));
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(ConfigGetNum(accepted, "F", "P", n));
    EXPECT_EQ(n, 7);
    double d = -1;
    EXPECT_TRUE(ConfigGetReal(accepted, "F", "R", d));
    EXPECT_EQ(d, 0.0);
    EXPECT_TRUE(ConfigGetReal(accepted, "F", "S", d));
    EXPECT_EQ(d, -2.5e-3);

    std::string full = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Config>\n    <A>\n"
                       "        <X type=\"num\" value=\"1\" />\n        <Y type=\"num\" value=\"2\" />\n    </A>\n"
                       "    <B>\n        <Z type=\"num\" value=\"3\" />\n    </B>\n</Config>\n";
    CConfigFile cut;
    // The text stops in the middle of folder A, with no closing tags. That is not treated as
    // damage: Load answers true, and X is kept.
    EXPECT_TRUE(cut.Load(full.substr(0, full.find("<Y"))));
    EXPECT_NE(cut.FindValue("A", "X"), nullptr) << "what precedes the cut is kept";
    EXPECT_EQ(cut.FindValue("A", "Y"), nullptr);

    CConfigFile other;
    // A foreign root, empty text, bytes that are no XML and a missing file all answer true and add
    // nothing, so a first start without a settings file is no error.
    EXPECT_TRUE(other.Load("<Other><A><X type='num' value='1'/></A></Other>"));
    EXPECT_TRUE(other.FolderNames().empty());
    EXPECT_TRUE(other.Load(""));
    EXPECT_TRUE(other.Load("\x89PNG garbage"));
    EXPECT_TRUE(other.Open(Wide("missing.xml")));
    EXPECT_TRUE(other.Open(Wide("")));
    EXPECT_TRUE(other.FolderNames().empty());
}

TEST_F(ConfigFileTest, HostileFilesAreRefused) {
    std::string deep = "<Config>";
    // 50000 elements, each inside the last: a reader that calls itself for each level could run
    // out of stack.
    for (int i = 0; i < 50000; ++i) deep += "<a>";
    CConfigFile store;
    EXPECT_FALSE(store.Load(deep));
    // One element with 20000 attributes. The valid key K beside them must not get in either, as
    // the empty store at the end shows.
    std::string wide = "<Config><F><K type='num' value='1'";
    for (int i = 0; i < 20000; ++i) wide += " a" + std::to_string(i) + "='1'";
    EXPECT_FALSE(store.Load(wide + "/></F></Config>"));
    // Well-formed and without any content; its three mebibytes alone are the reason for refusal.
    EXPECT_FALSE(store.Load("<Config>" + std::string(3u << 20, ' ') + "</Config>"));
    EXPECT_TRUE(store.FolderNames().empty());
}

TEST_F(ConfigFileTest, SaveNeverLeavesAHalfWrittenFile) {
    CConfigFile store;
    ConfigSetNum(store, "F", "K", 1);
    ASSERT_TRUE(store.Save(ConfigPath()));
    const std::string before = ReadBytes("config/config.xml");

    // Changes only the store; the file keeps 1 until a save succeeds.
    ConfigSetNum(store, "F", "K", 2);
    EXPECT_FALSE(store.Save(Wide("missing/config.xml")));
    EXPECT_FALSE(store.Save(ConfigFolderPath())) << "a folder is not replaced";
    ::chmod(Native("config").c_str(), 0555);
    // The folder is locked, not the file. Overwriting the file in place would still work, so the
    // expected failure shows that Save needs to write to the folder itself. The check is skipped
    // where the permission bits have no effect.
    bool locked = ::access(Native("config").c_str(), W_OK) != 0;  // root writes anyway
    if (locked) {
        EXPECT_FALSE(store.Save(ConfigPath()));
        EXPECT_EQ(ReadBytes("config/config.xml"), before);
    }
    ::chmod(Native("config").c_str(), 0755);
    EXPECT_TRUE(store.Save(ConfigPath()));
    EXPECT_NE(ReadBytes("config/config.xml"), before);
}

TEST_F(ConfigFileTest, NamesThatCannotBeReadBackAreNotWritten) {
    CConfigFile store;
    // The store takes these names; they are left out when it is written, because they could not be
    // parsed as element names. One bad folder name drops its keys too, even a good one such as K.
    ConfigSetNum(store, "F", "bad name", 1);
    ConfigSetNum(store, "F", "", 2);
    ConfigSetNum(store, "F", "1st", 3);
    ConfigSetNum(store, "F", "Good_1.x-y", 4);
    ConfigSetNum(store, "bad<folder", "K", 5);
    // A value that was never set has neither name nor kind and is left out of the file likewise.
    CConfigValue none;
    store.SetValue("F", none);
    CConfigFile back = RoundTrip(store);
    EXPECT_EQ(back.FolderNames(), std::vector<std::string>{"F"});
    ASSERT_EQ(back.FolderValues()[0].size(), 1u);
    EXPECT_EQ(back.FolderValues()[0][0].name, "Good_1.x-y");
}

TEST_F(ConfigFileTest, LookupsStayRightAfterRemovals) {
    CConfigFile store;
    for (const char* folder : {"A", "B", "C", "D"})
        for (int k = 0; k < 4; ++k)
            ConfigSetNum(store, folder, std::string("K").append(std::to_string(k)), folder[0] * 10 + k);
    // C and D move from indexes 2 and 3 to 1 and 2, so any index remembered by name has to follow
    // them.
    EXPECT_TRUE(ConfigRemoveFolder(store, "B"));
    EXPECT_TRUE(ConfigRemoveValue(store, "C", "K1"));
    EXPECT_TRUE(ConfigRemoveValue(store, "C", "K0"));
    // B returns as a new folder at the end and must not bring back its old keys; the missing K1 is
    // checked below.
    ConfigSetNum(store, "B", "K0", 1);
    // C now holds K2, K3 and K1 in that order, so K1 is at index 2. Values elsewhere are the
    // folder letter times 10 plus the key number: A/K3 is 653.
    ConfigSetNum(store, "C", "K1", 2);
    EXPECT_EQ(store.FolderNames(), (std::vector<std::string>{"A", "C", "D", "B"}));
    struct {
        const char* folder;
        const char* key;
        int value;
    } expected[] = {{"A", "K3", 'A' * 10 + 3}, {"C", "K2", 'C' * 10 + 2}, {"C", "K3", 'C' * 10 + 3},
                    {"C", "K1", 2},            {"D", "K0", 'D' * 10},    {"B", "K0", 1}};
    for (const auto& e : expected) {
        int n = 0;
        EXPECT_TRUE(ConfigGetNum(store, e.folder, e.key, n)) << e.folder << "/" << e.key;
        EXPECT_EQ(n, e.value) << e.folder << "/" << e.key;
    }
    EXPECT_FALSE(store.FindValue("C", "K0"));
    EXPECT_FALSE(store.FindValue("B", "K1"));
    uint64_t index = 0;
    EXPECT_TRUE(store.FolderExists("D", &index));
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(store.FolderValues()[1][2].name, "K1") << "a key set again after removal goes to the end";
}

TEST_F(ConfigFileTest, WhatSaveWritesOpenReads) {
    ScriptedUiServices ui;
    // Messages shown from here on are collected in ui, which is declared first so that it outlives
    // the scope.
    ScopedUiServices scope(&ui);
    CConfigFile probe;
    ConfigSetStr(probe, "F", "Long", "");
    // The size of the file around an empty string. Each added letter needs no escaping and costs
    // one byte, so the tests below can hit the limit exactly.
    const size_t frame = probe.Print().size();

    // The largest store Save writes is read back whole; one byte more is refused and reported, and the
    // file already there stays as it was.
    CConfigFile fits;
    ConfigSetStr(fits, "F", "Long", std::string(kConfigFileMaxBytes - frame, 'x'));
    ASSERT_EQ(fits.Print().size(), kConfigFileMaxBytes);
    ASSERT_TRUE(fits.Save(ConfigPath()));
    CConfigFile back;
    EXPECT_TRUE(back.Open(ConfigPath()));
    std::string text;
    EXPECT_TRUE(ConfigGetStr(back, "F", "Long", text));
    EXPECT_EQ(text.size(), kConfigFileMaxBytes - frame);
    EXPECT_TRUE(ui.Shown().empty());

    CConfigFile over;
    ConfigSetStr(over, "F", "Long", std::string(kConfigFileMaxBytes - frame + 1, 'y'));
    EXPECT_FALSE(over.Save(ConfigPath()));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_NE(ui.Shown()[0].text.find(ConfigPath()), std::u16string::npos);
    EXPECT_NE(ui.Shown()[0].text.find(u"not saved"), std::u16string::npos);
    // The refused store has the same key filled with y, so even a partial write would show.
    EXPECT_EQ(ReadBytes("config/config.xml"), fits.Print());

    // A larger file from elsewhere is refused with a message before it is read.
    WriteBytes("config/config.xml", fits.Print() + std::string(100, ' '));
    // The file is the accepted one plus 100 trailing spaces, harmless as XML, so only its size can
    // cause the refusal.
    CConfigFile refused;
    EXPECT_FALSE(refused.Open(ConfigPath()));
    EXPECT_TRUE(refused.FolderNames().empty());
    // The messages add up over the test: the first came from the failed save, this is the second,
    // and the nested file brings the third.
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_NE(ui.Shown()[1].text.find(u"not read"), std::u16string::npos);
    EXPECT_EQ(ui.Shown()[1].icon, MessageIcon::Warning);

    std::string deep = "<Config>";
    for (int i = 0; i < 100; ++i) deep += "<a>";
    WriteBytes("config/config.xml", deep);
    EXPECT_FALSE(refused.Open(ConfigPath()));
    EXPECT_EQ(ui.Shown().size(), 3u) << "too deep is reported too";
}

#if defined(__SANITIZE_ADDRESS__)
// Two ways to detect the address sanitizer: a macro, or __has_feature. The latter is nested in its
// own #if because a preprocessor that lacks it could not parse the call on a shared line.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Reading a file of many distinct names once took minutes: every new folder or key was compared with all
// the names before it.
TEST_F(ConfigFileTest, ManyDistinctNamesLoadQuickly) {
    // Folders and keys are looked up separately, so each kind gets its own run.
    for (bool oneFolder : {false, true}) {
        SCOPED_TRACE(oneFolder ? "keys in one folder" : "folders");
        std::string text = "<Config>";
        if (oneFolder) text += "<F>";
        // Stops 100 bytes before the limit, which leaves room for the last element and the closing
        // tags; otherwise Load would refuse the text for its size.
        for (int i = 0; text.size() < kConfigFileMaxBytes - 100; ++i) {
            text.append(oneFolder ? "<k" : "<f").append(std::to_string(i));
            text.append(oneFolder ? " type='num' value='1'/>" : "/>");
        }
        text += oneFolder ? "</F></Config>" : "</Config>";
        CConfigFile store;
        // Taken after the text is built, so only Load is timed, on a clock that changes to the
        // system time do not disturb.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(store.Load(text));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Makes sure the timing means something: comparing 50000 names with all earlier ones takes
        // about 1.25 billion comparisons.
        EXPECT_GT(oneFolder ? store.FolderValues()[0].size() : store.FolderNames().size(), 50000u);
        // Linear reading takes under a second (a few under the sanitizers on a busy machine); the old scan
        // took over 15 and grows with the square of the names, so minutes under the sanitizers.
        EXPECT_LT(seconds, kSanitized ? 60.0 : 8.0);
    }
}

}  // namespace
}  // namespace vuvo
