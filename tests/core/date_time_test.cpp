/*
 * Checks the text made from dates and clock times, given either as plain numbers or as a Unix time
 * shown in the process's local zone. The zone lives in the TZ environment variable, which the
 * whole process shares, so the fixture saves it before a test body, lets the body switch it and
 * restores it afterwards. Tests on the current time can match only the shape of the result.
 */
#include "core/text/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>

namespace vuvo {
namespace {

// Runs the test body in the given time zone and puts the old one back.
class ZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) old_ = tz;
    }
    void TearDown() override {
        if (old_) ::setenv("TZ", old_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    static void Zone(const char* tz) {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    // Empty means TZ was not set at all, which TearDown restores with unsetenv; that is a
    // different state from TZ set to an empty string.
    std::optional<std::string> old_;
};

// Zero padding stops at four digits, so 7 at width 6 gives 0007, and a number longer than the
// width is not cut.
TEST(DateTime, FigureString) {
    struct {
        int value, width;
        const char* text;
    } cases[] = {{7, 2, "07"}, {7, 4, "0007"}, {123, 2, "123"}, {7, 6, "0007"}, {0, 1, "0"},
                 {-5, 2, "0-5"}, {12, 4, "0012"}, {12345, 4, "12345"}, {99, 3, "099"}};
    for (auto& c : cases) EXPECT_EQ(FigureString(c.value, c.width), c.text) << c.value << " " << c.width;
}

TEST(DateTime, FromNumbers) {
    EXPECT_EQ(DayString(2024, 3, 5), "20240305");
    EXPECT_EQ(DayStringSep(2024, 3, 5, "/"), "2024/03/05");
    EXPECT_EQ(DayStringSep(2024, 3, 5, ""), DayString(2024, 3, 5));
    EXPECT_EQ(DayString(12, 1, 1), "00120101");
    EXPECT_EQ(ClockStringSep(9, 5, 0, ":"), "09:05:00");
    EXPECT_EQ(ClockStringSep(9, 5), "09:05");
    EXPECT_EQ(ClockString(9, 5, 0), "090500");
    EXPECT_EQ(ClockString(23, 59), "2359");
}

TEST_F(ZoneTest, TimeValuesAndOffsets) {
    const int64_t t = 1709629500;  // 2024-03-05 09:05:00 UTC
    Zone("UTC0");
    EXPECT_EQ(DayClockString(t), "2024-03-05T09:05:00");
    EXPECT_EQ(ISO8601(t), "2024-03-05T09:05:00+00:00");
    // POSIX TZ strings count hours west of UTC, so JST-9 is nine hours ahead and 09:05 becomes
    // 18:05.
    Zone("JST-9");
    EXPECT_EQ(DayClockString(t), "2024-03-05T18:05:00");
    EXPECT_EQ(ISO8601(t), "2024-03-05T18:05:00+09:00");
    Zone("XST+5:30");
    EXPECT_EQ(ISO8601(t), "2024-03-05T03:35:00-05:30");
    EXPECT_TRUE(std::regex_match(ISO8601(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d-05:30)")));
}

TEST(DateTime, LocalNowHasTheFixedShape) {
    EXPECT_TRUE(std::regex_match(LocalDayString(), std::regex(R"(\d{8})")));
    EXPECT_TRUE(std::regex_match(LocalDayStringSep("."), std::regex(R"(\d{4}\.\d\d\.\d\d)")));
    EXPECT_TRUE(std::regex_match(LocalClockString2(), std::regex(R"(\d{4})")));
    EXPECT_TRUE(std::regex_match(LocalClockString2Sep(), std::regex(R"(\d\d:\d\d)")));
    EXPECT_TRUE(std::regex_match(LocalClockString3(), std::regex(R"(\d{6})")));
    EXPECT_TRUE(std::regex_match(LocalClockString3Sep("-"), std::regex(R"(\d\d-\d\d-\d\d)")));
}

}  // namespace
}  // namespace vuvo
