// Numbers in files under a locale whose decimal point is a comma, as the Qt application sets the C
// library's locale from the user's: what is written must still be "173.237" and read back.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "core/files/config_file.h"
#include "core/text/string_helpers.h"
#include "temp_folder.h"

namespace vuvo {
namespace {

std::string Key(size_t i) { return std::string("R").append(std::to_string(i)); }

// Asks the C library for the locale in force, since a name that setlocale accepts need not have a
// comma.
bool CommaIsTheDecimalPoint() { return std::strcmp(std::localeconv()->decimal_point, ",") == 0; }

class LocaleNumbersTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // A failed assertion here keeps the test body from running, but TearDown still runs and
        // puts the locale back.
        ASSERT_TRUE(UseCommaLocale()) << "no comma-decimal locale: the test builds de_DE.UTF-8 with localedef, "
                                         "which needs the Debian package locales (scripts/install-deps)";
        // Proves that plain printf output is affected; otherwise the tests could pass without the
        // locale having any influence.
        char printed[32];
        std::snprintf(printed, sizeof printed, "%g", 0.5);
        ASSERT_STREQ(printed, "0,5") << "the C library does not write with the locale's comma";
    }
    void TearDown() override {
        // The locale belongs to the whole process, so tests run later in it would inherit the
        // comma.
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
        TempFolderTest::TearDown();
    }

    // An installed comma locale, or de_DE compiled into the test folder (no root needed).
    bool UseCommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (std::setlocale(LC_ALL, name) && CommaIsTheDecimalPoint()) return true;
        const std::string folder = root_ + "locales";
        std::filesystem::create_directory(folder);
        const std::string command = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
        [[maybe_unused]] int status = std::system(command.c_str());  // warnings give a non-zero status
        ::setenv("LOCPATH", folder.c_str(), 1);
        // The locale's folder name under LOCPATH must match the name asked for here. This call,
        // not the exit status of localedef, decides whether the build worked.
        return std::setlocale(LC_ALL, "de_DE.UTF-8") && CommaIsTheDecimalPoint();
    }
};

TEST_F(LocaleNumbersTest, TextFormsKeepThePoint) {
    EXPECT_EQ(DoubleToString(173.237), "173.237");
    EXPECT_EQ(DoubleToString(1234567.0), "1.23457e+06");
    EXPECT_EQ(DoubleToString(-0.5, 3), "-0.5");
    // 2.125 is exact in binary and so a true tie between 2.12 and 2.13; it goes to the even digit.
    EXPECT_EQ(DoubleToString(2.125, 2), "2.12");
    // Seventeen significant digits are enough to restore any double exactly, which is why 0.1
    // shows its rounding error here.
    EXPECT_EQ(DoubleToStringN(0.1), u"0.10000000000000001");
    EXPECT_EQ(DoubleToStringN(1.5, 2), u"1.5");
    EXPECT_EQ(IntToString(-1234567), "-1234567") << "no digit grouping";
    EXPECT_EQ(NumToHexStr(0xAB, 4), "00AB");
}

TEST_F(LocaleNumbersTest, SettingsRoundTrip) {
    // Reals are stored with six significant digits, so 1234567 is written as 1.23457e+06 and comes
    // back as 1234570.
    struct {
        double value;
        double back;  // six significant digits
    } reals[] = {{173.237, 173.237}, {0.5, 0.5}, {-2.5e-3, -0.0025}, {1234567.0, 1234570.0}, {1.0 / 3, 0.333333}};
    CConfigFile store;
    for (size_t i = 0; i < std::size(reals); ++i) ConfigSetReal(store, "F", Key(i), reals[i].value);
    ConfigSetNum(store, "F", "N", -1234567);
    // Looks at the text itself, because a writer and a reader that both used commas would still
    // agree with each other.
    EXPECT_NE(store.Print().find("value=\"173.237\""), std::string::npos);
    const std::u16string path = Wide("config/config.xml");
    ASSERT_TRUE(store.Save(path));

    CConfigFile back;
    EXPECT_TRUE(back.Open(path)) << "every value parses";
    for (size_t i = 0; i < std::size(reals); ++i) {
        double d = 0;
        EXPECT_TRUE(ConfigGetReal(back, "F", Key(i), d)) << i;
        // Exact comparison is right here: the short decimal text and the literal in the table
        // parse to the same double.
        EXPECT_EQ(d, reals[i].back) << i;
    }
    int n = 0;
    EXPECT_TRUE(ConfigGetNum(back, "F", "N", n));
    EXPECT_EQ(n, -1234567);
    // The loaded store prints the same text, so opening and saving again loses no further digits.
    EXPECT_EQ(back.Print(), store.Print());
}

}  // namespace
}  // namespace vuvo
