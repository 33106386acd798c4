// A fresh folder per test, removed afterwards, with PIMOLA_CONFIG_DIR pointing into it so that nothing a
// test does can touch the user's real settings.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/native_path.h"
#include "core/text/text_encoding.h"

namespace vuvo {

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pimola-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern + "/";
        std::filesystem::create_directory(root_ + "config");
        ::setenv("PIMOLA_CONFIG_DIR", (root_ + "config").c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        ::unsetenv("PIMOLA_CONFIG_DIR");
    }

    // The native and the wide path of name inside the folder.
    std::string Native(const std::string& name) const { return root_ + name; }
    std::u16string Wide(const std::string& name) const { return WidePath(root_ + name); }

    void WriteBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(Native(name), std::ios::binary) << bytes;
    }
    std::string ReadBytes(const std::string& name) const {
        std::ifstream in(Native(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root_;
};

}  // namespace vuvo
