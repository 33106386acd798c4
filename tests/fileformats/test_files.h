// Shared by the format tests: a fresh folder per test, byte helpers for hand-made fixtures, and the
// comparison of decoded images.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"

namespace vuvo::test {

using Bytes = std::vector<uint8_t>;

class FormatTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Native(const std::string& name) const { return root_ + name; }
    std::u16string Wide(const std::string& name) const;
    void Write(const std::string& name, const Bytes& bytes) const;
    Bytes Read(const std::string& name) const;

    std::string root_;
};

// Little-endian fields appended to a byte vector.
void Put16(Bytes& b, uint32_t v);
void Put32(Bytes& b, uint32_t v);
uint32_t Get16(const Bytes& b, size_t at);
uint32_t Get32(const Bytes& b, size_t at);

// A smooth colour test picture (gradients and a soft circle), opaque.
CImage32 SmoothPicture(int w, int h);
// Peak signal-to-noise ratio over the R, G and B channels.
double Psnr(const CImage32& a, const CImage32& b);

// Runs a shell command; its exit status.
int RunCommand(const std::string& command);
// The standard output of a shell command.
std::string Capture(const std::string& command);
// Raw RGBA bytes of a file as ImageMagick reads it ("convert file rgba:-"), and its size and density as
// "identify" gives them.
Bytes MagickRgba(const std::string& path);
std::string MagickIdentify(const std::string& path, const std::string& format);

}  // namespace vuvo::test
