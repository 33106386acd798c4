/*
 * Gives a format test its own folder under the system's temporary directory, along with byte,
 * picture and shell helpers. File names are appended to root_, so the path and file methods are
 * meaningful only between SetUp and TearDown. The ImageMagick helpers go through Capture, where a
 * failed command shows up as missing output, not as an error.
 */
#include "tests/fileformats/test_files.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/files/native_path.h"

namespace vuvo::test {

void FormatTest::SetUp() {
    // mkdtemp overwrites the six X in place, hence the writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "pimola-formats-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern + "/";
}

void FormatTest::TearDown() {
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::u16string FormatTest::Wide(const std::string& name) const { return WidePath(root_ + name); }

void FormatTest::Write(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(Native(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector.
Bytes FormatTest::Read(const std::string& name) const {
    std::ifstream in(Native(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Put16 keeps only the low 16 bits, so 0x11223344 is stored as 44 33 22 11.
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v);
    Put16(b, v >> 16);
}
// at() throws when a field runs past the end of the bytes.
uint32_t Get16(const Bytes& b, size_t at) { return b.at(at) | (b.at(at + 1) << 8); }
uint32_t Get32(const Bytes& b, size_t at) { return Get16(b, at) | (Get16(b, at + 2) << 16); }

// Both sides must be at least 2, since the gradients divide by w - 1 and h - 1.
CImage32 SmoothPicture(int w, int h) {
    CImage32 image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x - w / 2.0, dy = y - h / 2.0;
            // At 64x64 the divisor is 512, so 16 pixels from the centre blue is 255 * exp(-0.5),
            // cut to 154.
            const double glow = std::exp(-(dx * dx + dy * dy) / (w * h / 8.0));
            image.PixelSetNC(x, y,
                             MakeBpp32(255, x * 255 / (w - 1), y * 255 / (h - 1),
                                       static_cast<int>(255 * glow)));
        }
    return image;
}

// Different sizes give 0, which fails a minimum check; equal pictures give 99 in place of
// infinity. A mean squared error of 1 gives about 48.1 dB.
double Psnr(const CImage32& a, const CImage32& b) {
    if (a.width != b.width || a.height != b.height) return 0;
    double sum = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const TBpp32 p = a.PixelGetNC(x, y), q = b.PixelGetNC(x, y);
            const double dr = p.R() - q.R(), dg = p.G() - q.G(), db = p.B() - q.B();
            sum += dr * dr + dg * dg + db * db;
        }
    const double mse = sum / (3.0 * a.width * a.height);
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

int RunCommand(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    // A command ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Capture(const std::string& command) {
    std::string out;
    // pclose runs on every return, and its status is dropped.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return out;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
    return out;
}

// Four bytes a pixel without a header. The path is single-quoted for the shell, so it may hold
// spaces but no single quote.
Bytes MagickRgba(const std::string& path) {
    const std::string out = Capture("convert '" + path + "' -depth 8 rgba:- 2>/dev/null");
    return Bytes(out.begin(), out.end());
}

std::string MagickIdentify(const std::string& path, const std::string& format) {
    return Capture("identify -format '" + format + "' '" + path + "' 2>/dev/null");
}

}  // namespace vuvo::test
