// The version windows: the picture, the version text and no address; the added button opens the credits,
// which name every library the program links with its licence.
#include "ui/main/about_box.h"

#include <gtest/gtest.h>

#include "tests/ui/main/main_window_fixture.h"
#include "toolkit/action.h"
#include "toolkit/button.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "toolkit/testing/driver.h"
#include "ui/main/window_table.h"

namespace vuvo::main_test {
namespace {

// Checks the two version windows as built, then runs the help command and reads the credits text
// out of the memo. Two instances are created in SetUp for the static checks, while the command's
// own windows are reached through handlers for AboutBox and AboutBox2. The credits lines are
// copied to a local list, so they can be compared with the library table once both windows have
// closed.
class AboutWindows : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Open();
        about.reset(BindWindow(new TAboutBox(nullptr)));
        credits.reset(BindWindow(new TAboutBox2(nullptr)));
    }
    // The windows are released here and not left to the members' destructors, which would run
    // after the base fixture has been taken down.
    void TearDown() override {
        credits.reset();
        about.reset();
        MainWindowTest::TearDown();
    }
    std::unique_ptr<TAboutBox> about;
    std::unique_ptr<TAboutBox2> credits;
};

TEST_F(AboutWindows, HelpVersionOpensTheCreditsThroughTheAddedButton) {
    EXPECT_TRUE(about->Image1->HasPicture());
    EXPECT_TRUE(credits->Image->HasPicture());
    EXPECT_EQ(about->StatusBar->SimpleText(), u"ver. 1.5.8");
    EXPECT_EQ(credits->StatusBar->SimpleText(), u"ver. 1.5.8");
    EXPECT_TRUE(about->LabelURL->Caption().empty());
    EXPECT_FALSE(about->LabelURL->Visible());
    EXPECT_EQ(credits->ClientWidth(), 320);
    TAction* version = form->Action(u"ActionHelpVersion");
    ASSERT_TRUE(version->Enabled());
    std::vector<UnicodeString> lines;
    {
        // Both handlers are registered before Execute, because the credits open from inside the
        // first handler: the click on ButtonCredits shows them, and BitBtn1 closes the version
        // window afterwards.
        driver::Session session;
        session.ExpectModal(u"AboutBox", [](TForm& f) {
            driver::Click(*static_cast<TAboutBox&>(f).ButtonCredits);
            driver::Click(*static_cast<TAboutBox&>(f).BitBtn1);
        });
        session.ExpectModal(u"AboutBox2", [&lines](TForm& f) {
            TStrings* memo = static_cast<TAboutBox2&>(f).Memo->Lines();
            for (int i = 0; i < memo->Count(); ++i) lines.push_back(memo->Strings(i));
            driver::Click(*static_cast<TAboutBox2&>(f).BitBtn);
        });
        version->Execute();
    }
    // Guards the indexing below: a heading, a blank line and at least one library.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], u"以下のライブラリを使用させて頂いています");
    EXPECT_EQ(lines[1], u"");
    // Every library the build links, with its licence named.
    const struct {
        const char16_t* name;
        const char16_t* licence;
    } linked[] = {{u"Qt 6", u"LGPL"},          {u"zlib", u"zlib"},        {u"libpng", u"PNG"},
                  {u"libjpeg-turbo", u"BSD"},  {u"libtiff", u"libtiff"},  {u"Lua 5.1", u"MIT"},
                  {u"snappy", u"BSD"},         {u"TinyXML", u"zlib"},     {u"Boost", u"Boost Software License"},
                  {u"FreeType", u"FreeType"},  {u"fontconfig", u"MIT"},   {u"HarfBuzz", u"MIT"}};
    for (const auto& library : linked) {
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const UnicodeString& line) {
            return line.starts_with(library.name);
        });
        ASSERT_NE(it, lines.end()) << Utf8Of(library.name);
        EXPECT_NE(it->find(u" - http"), UnicodeString::npos) << Utf8Of(*it);
        // The licence is searched for from the last opening bracket on. For zlib and FreeType the
        // library and licence names are equal, so a search of the whole line would match the name
        // and prove nothing.
        const size_t open = it->rfind(u'(');
        ASSERT_NE(open, UnicodeString::npos) << Utf8Of(*it);
        EXPECT_NE(it->find(library.licence, open), UnicodeString::npos) << Utf8Of(*it);
    }
    // One line per library after the two heading lines, so an extra or split entry fails.
    EXPECT_EQ(lines.size(), 2 + AboutLibraries().size());
}

}  // namespace
}  // namespace vuvo::main_test
