/*
 * Checks which folder wins when the config, data and temp locations are looked up, and that a
 * nested folder tree can be created. Each test sets or clears variables through ScopedEnv, whose
 * nested lifetimes undo the changes in reverse order, so one test's environment does not leak into
 * the next. The expected paths end in a slash, which lets a name be appended directly.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>
#include <string>

namespace vuvo {
namespace {

// Sets an environment variable for one scope and puts the old value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, because changing the environment may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means the variable was unset, which differs from being set to an empty string: the
    // destructor then unsets it.
    std::optional<std::string> old_;
};

TEST(Folders, ConfigFolderLookupOrder) {
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv a("PIMOLA_CONFIG_DIR", "/tmp/cfg");
        ScopedEnv b("XDG_CONFIG_HOME", "/xdg");
        EXPECT_EQ(ConfigFolder(), "/tmp/cfg/");
    }
    ScopedEnv a("PIMOLA_CONFIG_DIR", nullptr);
    {
        ScopedEnv b("XDG_CONFIG_HOME", "/xdg/");
        EXPECT_EQ(ConfigFolder(), "/xdg/pimola++/");
    }
    {
        ScopedEnv b("XDG_CONFIG_HOME", "relative");
        EXPECT_EQ(ConfigFolder(), "/home/someone/.config/pimola++/") << "a relative XDG value is ignored";
    }
    ScopedEnv b("XDG_CONFIG_HOME", "");
    EXPECT_EQ(ConfigFolder(), "/home/someone/.config/pimola++/");
}

// The variable, else data/ beside the executable (a build tree), else ../share/pimola/ from its folder.
TEST(Folders, DataFolderLookupOrder) {
    {
        ScopedEnv d("PIMOLA_DATA_DIR", "/opt/pimola-data");
        EXPECT_EQ(DataFolder(), "/opt/pimola-data/");
    }
    ScopedEnv d("PIMOLA_DATA_DIR", "");
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
    // An existing data folder would win over the share path, so a leftover from an interrupted run
    // stops the test here.
    ASSERT_FALSE(std::filesystem::exists(exe + "data"));
    EXPECT_EQ(DataFolder(), exe + "../share/pimola/");
    // The same call must now answer differently, so DataFolder has to look at the disk again each
    // time.
    ASSERT_TRUE(std::filesystem::create_directory(exe + "data"));
    EXPECT_EQ(DataFolder(), exe + "data/");
    std::filesystem::remove(exe + "data");
}

TEST(Folders, TempFolderAndFolderTree) {
    {
        ScopedEnv t("TMPDIR", "relative");
        EXPECT_EQ(TempFolder(), "/tmp/");
    }
    // The process id keeps runs going on at the same time out of each other's tree.
    std::string base = TempFolder() + "pimola-folders-test-" + std::to_string(::getpid());
    EXPECT_TRUE(MakeFolderTree(base + "/a/b/c/"));
    EXPECT_TRUE(std::filesystem::is_directory(base + "/a/b/c"));
    EXPECT_TRUE(MakeFolderTree(base + "/a/b")) << "existing levels are fine";
    std::filesystem::remove_all(base);
    EXPECT_FALSE(MakeFolderTree(""));
}

}  // namespace
}  // namespace vuvo
