// Reading back what a test printed to PDF: pdftoppm (poppler-utils) renders the first page at a given
// resolution, and the page's dark pixels are found. Tests skip when pdftoppm is missing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace vuvo::pdf_readback {

struct TPdfPage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    int Grey(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return (rgb[i] + rgb[i + 1] + rgb[i + 2]) / 3;
    }
};

// The box of the pixels darker than a threshold, inclusive; left > right when there are none.
struct TDarkBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool Empty() const { return right < left; }
};

inline bool PdftoppmAvailable() { return std::system("command -v pdftoppm > /dev/null 2>&1") == 0; }

// Renders page 1 of pdf at dpi into page; false (with the reason) when the file cannot be rendered.
inline bool ReadPdfPage(const std::string& pdf, int dpi, TPdfPage* page, std::string* error) {
    const std::string stem = pdf + ".readback";
    const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -aa no -aaVector no -singlefile '" + pdf +
                                "' '" + stem + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        *error = "pdftoppm failed on " + pdf;
        return false;
    }
    std::ifstream in(stem + ".ppm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> page->width >> page->height >> maxValue;
    in.get();
    if (magic != "P6" || page->width <= 0 || page->height <= 0 || maxValue != 255 || page->width > 20000 ||
        page->height > 20000) {
        *error = "not a PPM page: " + stem + ".ppm";
        return false;
    }
    page->rgb.resize(static_cast<size_t>(page->width) * page->height * 3);
    in.read(reinterpret_cast<char*>(page->rgb.data()), static_cast<std::streamsize>(page->rgb.size()));
    std::remove((stem + ".ppm").c_str());
    if (!in) {
        *error = "short PPM page";
        return false;
    }
    return true;
}

inline TDarkBox DarkBoxOf(const TPdfPage& page, int x0, int y0, int x1, int y1, int threshold = 128) {
    TDarkBox box{x1, y1, x0 - 1, y0 - 1};
    bool any = false;
    for (int y = std::max(0, y0); y < std::min(page.height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(page.width, x1); ++x) {
            if (page.Grey(x, y) >= threshold) continue;
            any = true;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    if (!any) return TDarkBox{};
    return box;
}

inline TDarkBox DarkBoxOf(const TPdfPage& page, int threshold = 128) {
    return DarkBoxOf(page, 0, 0, page.width, page.height, threshold);
}

}  // namespace vuvo::pdf_readback
