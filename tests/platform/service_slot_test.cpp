// The slot every replaceable service is installed in, and the folder picker, which takes a service or a
// plain function.
#include "platform/service_slot.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/folder_picker.h"
#include "platform/text_backend.h"

namespace vuvo {
namespace {

// Voice and Echo are unrelated interfaces, so each gives ServiceSlot its own instantiation. Their
// defaults answer 0 and -1 and the installed voices positive numbers, so a result tells which
// object replied.
struct Voice {
    virtual ~Voice() = default;
    virtual int Say() = 0;
};
struct QuietVoice : Voice {
    int Say() override { return 0; }
};
struct FixedVoice : Voice {
    explicit FixedVoice(int v) : value(v) {}
    int Say() override { return value; }
    int value;
};
struct Echo {
    virtual ~Echo() = default;
    virtual int Say() = 0;
};
struct SilentEcho : Echo {
    int Say() override { return -1; }
};

using VoiceSlot = ServiceSlot<Voice, QuietVoice>;
using EchoSlot = ServiceSlot<Echo, SilentEcho>;

TEST(ServiceSlot, InstallAnswersThePreviousAndNullBringsTheDefaultBack) {
    // The default's address is kept so that the last check can prove the same object comes back,
    // not just one that also says 0.
    Voice* headless = &VoiceSlot::Get();
    EXPECT_EQ(headless->Say(), 0);
    EXPECT_EQ(&VoiceSlot::Get(), headless) << "one default for the whole program";
    FixedVoice a(1), b(2);
    EXPECT_EQ(VoiceSlot::Install(&a), nullptr) << "null stands for the headless default";
    EXPECT_EQ(VoiceSlot::Get().Say(), 1);
    EXPECT_EQ(EchoSlot::Get().Say(), -1) << "another service's slot is untouched";
    EXPECT_EQ(VoiceSlot::Install(&b), &a);
    // Besides checking the return value, this takes the local b out of the slot before it is
    // destroyed.
    EXPECT_EQ(VoiceSlot::Install(nullptr), &b);
    EXPECT_EQ(&VoiceSlot::Get(), headless);
}

TEST(ServiceSlot, ScopedInstallersNestAndPutThePreviousBack) {
    FixedVoice installed(7), outer(1), inner(2);
    // Something other than the default is installed first, so a scope that merely reset the slot
    // to null would fail the check after the blocks.
    VoiceSlot::Install(&installed);
    {
        VoiceSlot::Scoped a(&outer);
        EXPECT_EQ(VoiceSlot::Get().Say(), 1);
        {
            VoiceSlot::Scoped b(&inner);
            EXPECT_EQ(VoiceSlot::Get().Say(), 2);
        }
        EXPECT_EQ(VoiceSlot::Get().Say(), 1);
        {
            // A scoped null hides the outer voice behind the default instead of leaving the outer
            // one in place.
            VoiceSlot::Scoped headless(nullptr);
            EXPECT_EQ(VoiceSlot::Get().Say(), 0);
        }
    }
    EXPECT_EQ(&VoiceSlot::Get(), &installed);
    // The slot outlives this test but the installed voice does not, so it must be emptied here.
    VoiceSlot::Install(nullptr);
}

// A slot whose default is the system's own service: the text drawn while nothing is installed goes through
// the one FreeType back end whose cache SystemTextBackend clears.
TEST(ServiceSlot, TheTextDefaultIsTheSystemBackend) {
    EXPECT_EQ(&CurrentTextBackend(), &SystemTextBackend());
}

struct FixedPicker : FolderPickerService {
    std::string Pick(void*, const std::string&) override { return "/scripted"; }
};

TEST(FolderPicker, FunctionsAndServicesShareOneSlot) {
    // An empty string is how a cancelled pick is reported; this holds only while no earlier test
    // has left a picker installed.
    EXPECT_EQ(PickFolder(nullptr, "where?"), "") << "headless: cancelled";
    std::string prompt;
    // The lambda captures prompt by reference, so it has to be removed before prompt goes out of
    // scope, which the null call at the end does.
    SetFolderPicker([&](void*, const std::string& p) {
        prompt = p;
        return std::string("/from/function");
    });
    EXPECT_EQ(PickFolder(nullptr, "where?"), "/from/function");
    EXPECT_EQ(prompt, "where?");
    {
        FixedPicker picker;
        // The picker is declared before the scope, so the slot is restored while the picker still
        // exists.
        FolderPickerSlot::Scoped scope(&picker);
        EXPECT_EQ(PickFolder(nullptr, "x"), "/scripted");
    }
    // The scoped service only covered the function: leaving the scope brings the function back,
    // not the headless default.
    EXPECT_EQ(PickFolder(nullptr, "x"), "/from/function");
    SetFolderPicker(nullptr);
    EXPECT_EQ(PickFolder(nullptr, "x"), "");
}

}  // namespace
}  // namespace vuvo
