#include "core/files/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/file_system.h"
#include "temp_folder.h"

namespace vuvo {
namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

class ConfigFileTest : public TempFolderTest {
protected:
    std::u16string ConfigPath() const { return ConfigFolderPath() + u"config.xml"; }

    // Saves store and reads it into a fresh one.
    CConfigFile RoundTrip(const CConfigFile& store) {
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
    uint64_t index = 99;
    store.SetFolder("Empty", &index);
    EXPECT_EQ(index, 1u);
    ConfigSetStr(store, "Misc", "Name", "a<&b \xC3\xA9");
    ConfigSetReal(store, "Misc", "Scale", 0.5);
    ConfigSetReal(store, "Misc", "Big", 1234567.0);
    ConfigSetBool(store, "Misc", "Off", false);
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
    ConfigSetNum(store, "MainWindow", "Min", -2147483647 - 1);
    ConfigSetReal(store, "MainWindow", "Third", 1.0 / 3);
    ConfigSetReal(store, "MainWindow", "Tenth", 0.1);
    ConfigSetBool(store, "MainWindow", "Max", true);
    std::u16string wide = u"ページ \U0001F600 \"quoted\" <tag> & tab\t";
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
    EXPECT_TRUE(store.SetValue("F", v));
    v.SetNum("B", 2);
    EXPECT_TRUE(store.SetValue("F", v));
    v.SetNum("A", 3);
    EXPECT_FALSE(store.SetValue("F", v)) << "replacing answers false";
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
    EXPECT_TRUE(store.Load("<Config><W><A type='num' value='1'/><B type='num' value='2'/></W>"
                           "<V/><W><A type='num' value='3'/><C type='bool' value='TRUE'/></W></Config>"));
    EXPECT_EQ(store.FolderNames(), (std::vector<std::string>{"Kept", "W", "V"}));
    ASSERT_EQ(store.FolderValues()[1].size(), 3u);
    EXPECT_EQ(store.FolderValues()[1][0].numValue, 3) << "a key met again keeps the later value at its first place";
    EXPECT_EQ(store.FolderValues()[1][1].name, "B");
    bool c = true;
    EXPECT_TRUE(ConfigGetBool(store, "W", "C", c));
    EXPECT_FALSE(c) << "only \"true\" is true";
    int x = 0;
    EXPECT_TRUE(ConfigGetNum(store, "Kept", "X", x));
}

TEST_F(ConfigFileTest, DamagedFilesKeepDefaults) {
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
    EXPECT_TRUE(cut.Load(full.substr(0, full.find("<Y"))));
    EXPECT_NE(cut.FindValue("A", "X"), nullptr) << "what precedes the cut is kept";
    EXPECT_EQ(cut.FindValue("A", "Y"), nullptr);

    CConfigFile other;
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
    for (int i = 0; i < 50000; ++i) deep += "<a>";
    CConfigFile store;
    EXPECT_FALSE(store.Load(deep));
    std::string wide = "<Config><F><K type='num' value='1'";
    for (int i = 0; i < 20000; ++i) wide += " a" + std::to_string(i) + "='1'";
    EXPECT_FALSE(store.Load(wide + "/></F></Config>"));
    EXPECT_FALSE(store.Load("<Config>" + std::string(3u << 20, ' ') + "</Config>"));
    EXPECT_TRUE(store.FolderNames().empty());
}

TEST_F(ConfigFileTest, SaveNeverLeavesAHalfWrittenFile) {
    CConfigFile store;
    ConfigSetNum(store, "F", "K", 1);
    ASSERT_TRUE(store.Save(ConfigPath()));
    const std::string before = ReadBytes("config/config.xml");

    ConfigSetNum(store, "F", "K", 2);
    EXPECT_FALSE(store.Save(Wide("missing/config.xml")));
    EXPECT_FALSE(store.Save(ConfigFolderPath())) << "a folder is not replaced";
    ::chmod(Native("config").c_str(), 0555);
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
    ConfigSetNum(store, "F", "bad name", 1);
    ConfigSetNum(store, "F", "", 2);
    ConfigSetNum(store, "F", "1st", 3);
    ConfigSetNum(store, "F", "Good_1.x-y", 4);
    ConfigSetNum(store, "bad<folder", "K", 5);
    CConfigValue none;
    store.SetValue("F", none);
    CConfigFile back = RoundTrip(store);
    EXPECT_EQ(back.FolderNames(), std::vector<std::string>{"F"});
    ASSERT_EQ(back.FolderValues()[0].size(), 1u);
    EXPECT_EQ(back.FolderValues()[0][0].name, "Good_1.x-y");
}

}  // namespace
}  // namespace vuvo
