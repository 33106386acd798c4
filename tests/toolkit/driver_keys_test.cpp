// The form driver's keys: the two decimal points reach a focused edit as their own key codes and type
// their character.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/keys.h"
#include "toolkit/testing/driver.h"

namespace vuvo {
namespace {

TEST(DriverKeys, BothDecimalPointsTypeAPointWithTheirOwnKeyCodes) {
    struct Case {
        const char* what;
        uint16_t key;
    } const cases[] = {{"main keyboard", vk::OemPeriod}, {"numeric pad", 0x6E}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm form(nullptr);
        auto* edit = new TEdit(&form);
        edit->SetParent(&form);
        std::vector<uint16_t> ups;
        edit->OnKeyUp = [&](TObject*, uint16_t& key, TShiftState) { ups.push_back(key); };
        form.Show();
        edit->SetText(u"12");
        edit->SetFocus();
        driver::PressKey(form, c.key);
        EXPECT_EQ(edit->Text(), u"12.");
        EXPECT_EQ(ups, std::vector<uint16_t>{c.key});
    }
}

}  // namespace
}  // namespace vuvo
