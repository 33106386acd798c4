// Colour-model conversions. Byte results of the double models are truncated, never rounded; the HCL
// conversions are exact enough that the blend modes built on them give repeatable bytes.
#include "core/pixel/color_space.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vuvo {

namespace {

// The weights sum to 1, so a grey's luma is its own level. RGB2HCL and HCL2RGB must share them, or
// a colour would come back with another brightness.
constexpr double kLumaR = 0.3;
constexpr double kLumaG = 0.59;
constexpr double kLumaB = 0.11;

// Truncates a 0 .. 1 channel to a byte. Values outside 0 .. 1 (only from out-of-range arguments) are held to
// 0 .. 255 so that they cannot spill into the alpha byte.
int ChannelByte(double v) {
    // The cast truncates: 0.5 gives 127, and only a full 1.0 reaches 255.
    int b = static_cast<int>(v * 255.0);
    return std::clamp(b, 0, 255);
}

void StoreRGB(TBpp32* out, int r, int g, int b) {
    // The alpha byte already in out survives, so the caller must have initialised the pixel.
    out->c = (out->c & 0xFF000000u) | (static_cast<uint32_t>(r & 0xFF) << 16) |
             (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(b & 0xFF);
}

// Hue in sixths of the circle (0 .. 6, possibly negative before wrapping) from the first channel equal to the
// maximum, in the order red, green, blue; d = max - min > 0.
double HueSixths(double r, double g, double b, double mx, double d) {
    // Exact comparison works because mx is a copy of one of the three channels. Magenta (1, 0, 1)
    // matches red first and gives -1, which the callers turn into -60 and then 300 degrees.
    if (r == mx) return (g - b) / d;
    if (g == mx) return 2.0 + (b - r) / d;
    return 4.0 + (r - g) / d;
}

// One turn is enough, since HueSixths never goes below -1, that is -60 degrees.
double WrapDegrees(double h) { return h < 0.0 ? h + 360.0 : h; }

}  // namespace

// Hue is in degrees, saturation and value in 0 .. 1. A hue of -1 marks a colour without one; the
// answer is true even then, unlike RGB2HLS.
bool RGB2HSV(TBpp32 c, double* h, double* s, double* v) {
    double r = c.R() / 255.0, g = c.G() / 255.0, b = c.B() / 255.0;
    double mx = std::max({r, g, b});
    double mn = std::min({r, g, b});
    *v = mx;
    // Black is answered before the division by mx.
    if (mx == 0.0) {
        *s = 0.0;
        *h = -1.0;
        return true;
    }
    double d = mx - mn;
    *s = d / mx;
    // Saturation is 0 only when all channels are equal, so this also keeps d = 0 out of HueSixths.
    if (*s == 0.0) {
        *h = -1.0;
        return true;
    }
    *h = WrapDegrees(HueSixths(r, g, b, mx, d) * 60.0);
    return true;
}

// Inverse of RGB2HSV. Saturation 0 is accepted only with the hue marker -1; with another hue the
// answer is false and out is untouched. A coloured request with a hue outside 0 .. 360 stores
// black and answers true.
bool HSV2RGB(double h, double s, double v, TBpp32* out) {
    double r, g, b;
    if (s == 0.0) {
        if (h != -1.0) return false;
        r = g = b = v;
    } else {
        // 360 is the same hue as 0 but would fall into a seventh sector and come out black.
        if (h == 360.0) h = 0.0;
        double x = h / 60.0;
        double fi = std::floor(x);
        // Written as a negation so that a NaN hue, which fails every comparison, lands here too
        // and never reaches the cast.
        if (!(fi >= 0.0 && fi <= 5.0)) {
            r = g = b = 0.0;
        } else {
            int i = static_cast<int>(fi);
            double f = x - fi;
            // p is the smallest channel, q falls and t rises across the sector. For h = 90, s = v
            // = 1: sector 1, f = 0.5, q = 0.5, giving (127, 255, 0).
            double p = (1.0 - s) * v;
            double q = (1.0 - s * f) * v;
            double t = (1.0 - s * (1.0 - f)) * v;
            switch (i) {
                case 0: r = v, g = t, b = p; break;
                case 1: r = q, g = v, b = p; break;
                case 2: r = p, g = v, b = t; break;
                case 3: r = p, g = q, b = v; break;
                case 4: r = t, g = p, b = v; break;
                default: r = v, g = p, b = q; break;
            }
        }
    }
    StoreRGB(out, ChannelByte(r), ChannelByte(g), ChannelByte(b));
    return true;
}

// Integer form: hue in tenths of a degree, saturation in thousandths, value 0 .. 255. (200, 100,
// 50) gives s = 150 * 1000 / 200 = 750 and hue 50 * 100 / 150 = 33, times 6 = 198.
bool RGB2HSV_INT(TBpp32 c, int* h, int* s, int* v) {
    int r = c.R(), g = c.G(), b = c.B();
    int mx = std::max({r, g, b});
    int mn = std::min({r, g, b});
    *v = mx;
    if (mx == 0) {
        *s = 0;
        *h = -1;
        return true;
    }
    int d = mx - mn;
    *s = d * 1000 / mx;
    if (*s == 0) {
        *h = -1;
        return true;
    }
    int hue;
    if (r == mx) {
        hue = (g - b) * 100 / d;
    } else if (g == mx) {
        hue = (b - r) * 100 / d + 200;
    } else {
        hue = (r - g) * 100 / d + 400;
    }
    // The hue so far is in hundredths of a sector; times 6 makes tenths of a degree, so results
    // are multiples of 6.
    hue *= 6;
    if (hue < 0) hue += 3600;
    *h = hue;
    return true;
}

// Saturation 0 gives grey whatever the hue. Every step truncates, so a round trip may lose a
// level: (198, 750, 200) has f = 330, p = 50 and t = 498 * 200 / 1000 = 99, giving (200, 99, 50)
// for an original green of 100.
void HSV2RGB_INT(int h, int s, int v, int* r, int* g, int* b) {
    if (s == 0) {
        *r = *g = *b = v;
        return;
    }
    if (h == 3600) h = 0;
    int sector = h / 600;
    if (sector < 0 || sector > 5) {
        *r = *g = *b = 0;
        return;
    }
    // Position inside the sector in thousandths, in steps of 10.
    int f = 10 * (h / 6) - 1000 * (h / 600);
    int p = (1000 - s) * v / 1000;
    int q = (1000 - f * s / 1000) * v / 1000;
    int t = (1000 - (1000 - f) * s / 1000) * v / 1000;
    switch (sector) {
        case 0: *r = v, *g = t, *b = p; break;
        case 1: *r = q, *g = v, *b = p; break;
        case 2: *r = p, *g = v, *b = t; break;
        case 3: *r = p, *g = q, *b = v; break;
        case 4: *r = t, *g = p, *b = v; break;
        default: *r = v, *g = p, *b = q; break;
    }
}

void HSV2RGB_INT(int h, int s, int v, TBpp32* out) {
    int r, g, b;
    HSV2RGB_INT(h, s, v, &r, &g, &b);
    StoreRGB(out, r, g, b);
}

// False means a grey; the outputs are still written, with saturation 0 and hue -1.
bool RGB2HLS(TBpp32 c, double* h, double* l, double* s) {
    double r = c.R() / 255.0, g = c.G() / 255.0, b = c.B() / 255.0;
    double mx = std::max({r, g, b});
    double mn = std::min({r, g, b});
    *l = 0.5 * (mx + mn);
    if (mx == mn) {
        *s = 0.0;
        *h = -1.0;
        return false;
    }
    // With unequal channels mx + mn lies strictly between 0 and 2, so neither divisor below can be
    // 0.
    double d = mx - mn;
    *s = *l <= 0.5 ? d / (mx + mn) : d / (2.0 - mx - mn);
    *h = WrapDegrees(HueSixths(r, g, b, mx, d) * 60.0);
    return true;
}

// One channel as a function of hue: it climbs from m1 to m2 over 0 .. 60, stays there to 180,
// falls back by 240 and rests at m1. The single wrap covers callers that shift a hue in 0 .. 360
// by 120 either way.
double HLSValue(double m1, double m2, double hue) {
    if (hue > 360.0) {
        hue -= 360.0;
    } else if (hue < 0.0) {
        hue += 360.0;
    }
    if (hue < 60.0) return m1 + (m2 - m1) * hue / 60.0;
    if (hue < 180.0) return m2;
    if (hue < 240.0) return m1 + (m2 - m1) * (240.0 - hue) / 60.0;
    return m1;
}

bool HLS2RGB(double h, double l, double s, TBpp32* out) {
    // m1 and m2 are the smallest and largest channel, with l midway. Pure red (h = 0, l = 0.5, s =
    // 1) gives m2 = 1 and m1 = 0.
    double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
    double m1 = 2.0 * l - m2;
    double r, g, b;
    if (s == 0.0) {
        if (h != -1.0) return false;
        r = g = b = l;
    } else {
        r = HLSValue(m1, m2, h + 120.0);
        g = HLSValue(m1, m2, h);
        b = HLSValue(m1, m2, h - 120.0);
    }
    StoreRGB(out, ChannelByte(r), ChannelByte(g), ChannelByte(b));
    return true;
}

// As RGB2HLS, but l is the weighted luma, not the midpoint of the extremes.
bool RGB2HLS_Blend(TBpp32 c, double* h, double* l, double* s) {
    double r = c.R() / 255.0, g = c.G() / 255.0, b = c.B() / 255.0;
    double mx = std::max({r, g, b});
    double mn = std::min({r, g, b});
    *l = kLumaR * r + kLumaG * g + kLumaB * b;
    if (mx == mn) {
        *s = 0.0;
        *h = -1.0;
        return false;
    }
    double d = mx - mn;
    *s = *l <= 0.5 ? d / (mx + mn) : d / (2.0 - mx - mn);
    *h = WrapDegrees(HueSixths(r, g, b, mx, d) * 60.0);
    return true;
}

void HLS2RGB_Blend(double h, double l, double s, int* r, int* g, int* b) {
    if (s == 0.0 || h == -1.0) {
        *r = *g = *b = static_cast<int>(l * 255.0);
        return;
    }
    // For l and s in 0 .. 1, m1 = l * (1 - s) and m2 both stay in 0 .. 1, so the bytes need no
    // clamp.
    double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
    double m1 = 2.0 * l - m2;
    *r = static_cast<int>(HLSValue(m1, m2, h + 120.0) * 255.0);
    *g = static_cast<int>(HLSValue(m1, m2, h) * 255.0);
    *b = static_cast<int>(HLSValue(m1, m2, h - 120.0) * 255.0);
}

void RGB2HCL(TBpp32 col, double* h, double* c, double* l) {
    // The ends get exact lumas that do not depend on how the weighted sum rounds: HCL2RGB
    // truncates, so a luma just under 1 would return as 254.
    if (IsWhite(col) || IsBlack(col)) {
        *l = IsWhite(col) ? 1.0 : 0.0;
        *c = 0.0;
        *h = -1.0;
        return;
    }
    double r = col.R() / 255.0, g = col.G() / 255.0, b = col.B() / 255.0;
    *l = kLumaR * r + kLumaG * g + kLumaB * b;
    double mx = std::max({r, g, b});
    double mn = std::min({r, g, b});
    if (mx == mn) {
        *c = 0.0;
        *h = -1.0;
        return;
    }
    double chroma = mx - mn;
    *c = chroma;
    double hue;
    if (r == mx) {
        hue = (g - b) * 60.0 / chroma;
    } else if (g == mx) {
        hue = (b - r) * 60.0 / chroma + 120.0;
    } else {
        hue = (r - g) * 60.0 / chroma + 240.0;
    }
    *h = WrapDegrees(hue);
}

// Builds a colour of the given hue and luma. When the chroma does not fit at that luma, the chroma
// gives way and the other two are kept.
void HCL2RGB(double h, double c, double l, int* r, int* g, int* b) {
    if (c == 0.0 || h == -1.0) {
        *r = *g = *b = static_cast<int>(l * 255.0);
        return;
    }
    // Also keeps k within the six rows of kRoles. Unlike in HSV2RGB, 360 itself is refused.
    if (!(h >= 0.0 && h < 360.0)) {
        *r = *g = *b = 0;
        return;
    }
    // Channel roles per sector of 60 degrees: the largest, the second and the smallest channel
    // (0 red, 1 green, 2 blue).
    static constexpr int kRoles[6][3] = {{0, 1, 2}, {1, 0, 2}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1}, {0, 2, 1}};
    static constexpr double kWeight[3] = {kLumaR, kLumaG, kLumaB};
    int k = static_cast<int>(h / 60.0);
    // Subtracting 2 * (k / 2) folds each pair of sectors onto 0 .. 2, so x rises through even
    // sectors and falls through odd ones; 30 and 90 degrees both give 0.5.
    double x = 1.0 - std::abs((h / 60.0 - 2 * (k / 2)) - 1.0);  // share of the second channel
    double wMax = kWeight[kRoles[k][0]];
    double wSec = kWeight[kRoles[k][1]];

    double m = l - (wMax * c + wSec * x * c);  // lifts every channel so that the luma becomes l
    double ch[3];
    if (m < 0.0) {
        // Even the darkest colour of this hue and chroma is too bright: reduce the chroma until m is 0.
        double c2 = c + m / (wMax + wSec * x);
        // For red with c = 1 and l = 0.15, m is -0.15 and c2 = 1 - 0.15 / 0.3 = 0.5, whose luma is
        // 0.15 again.
        ch[kRoles[k][0]] = c2;
        ch[kRoles[k][1]] = x * c2;
        ch[kRoles[k][2]] = 0.0;
    } else if (c + m > 1.0) {
        // The largest channel would pass 1: reduce the chroma so that it is exactly 1.
        double c2 = (1.0 - l) / (1.0 - wMax - wSec * x);
        // The lift must be recomputed for the smaller chroma. Red with c = 1, l = 0.5 starts at m
        // = 0.2; c2 = 0.5 / 0.7 = 0.714 then gives m = 0.286, and c2 + m is 1.
        m = l - (wMax * c2 + wSec * x * c2);
        ch[kRoles[k][0]] = c2 + m;
        ch[kRoles[k][1]] = x * c2 + m;
        ch[kRoles[k][2]] = m;
    } else {
        ch[kRoles[k][0]] = c + m;
        ch[kRoles[k][1]] = x * c + m;
        ch[kRoles[k][2]] = m;
    }
    *r = static_cast<int>(ch[0] * 255.0);
    *g = static_cast<int>(ch[1] * 255.0);
    *b = static_cast<int>(ch[2] * 255.0);
}

// Hue in whole degrees, chroma and luma in 0 .. 255. Chroma 0 and hue -1 are set first, so the
// early returns need only the luma. Other greys lose one level to the weights: 128 gives 127.
void RGB2HCL_INT(TBpp32 col, int* h, int* c, int* l) {
    int r = col.R(), g = col.G(), b = col.B();
    *c = 0;
    *h = -1;
    if (IsWhite(col)) {
        // The integer weights sum to 254, so white is answered apart.
        *l = 255;
        return;
    }
    if (IsBlack(col)) {
        *l = 0;
        return;
    }
    *l = (76 * r + 150 * g + 28 * b) / 255;
    int mx = std::max({r, g, b});
    int mn = std::min({r, g, b});
    if (mx == mn) return;
    int chroma = mx - mn;
    *c = chroma;
    int hue;
    if (r == mx) {
        hue = (g - b) * 60 / chroma;
    } else if (g == mx) {
        hue = (b - r) * 60 / chroma + 120;
    } else {
        hue = (r - g) * 60 / chroma + 240;
    }
    *h = hue < 0 ? hue + 360 : hue;
}

// Alpha is ignored, and an empty run counts as grey.
bool IsGrayscale(const TBpp32* p, int n) {
    for (int i = 0; i < n; ++i) {
        if (p[i].R() != p[i].G() || p[i].G() != p[i].B()) return false;
    }
    return true;
}

// The allocation may fail; the methods then test for null. The cells hold nothing usable until one
// of the Create methods has run, and both fill the same block, so a table serves one direction at
// a time.
CColorTransformTable::CColorTransformTable()
    : table_(static_cast<int*>(std::malloc(sizeof(int) * 3 * kCells * kCells * kCells))) {}

CColorTransformTable::~CColorTransformTable() { std::free(table_); }

void CColorTransformTable::CreateRGB2HSV() {
    if (table_ == nullptr) return;
    constexpr double kCellToByte = 8.225806451612904;  // 255 / 31
    for (int i = 0; i < kCells; ++i) {
        for (int j = 0; j < kCells; ++j) {
            for (int k = 0; k < kCells; ++k) {
                TBpp32 c = MakeBpp32(255, static_cast<int>(i * kCellToByte), static_cast<int>(j * kCellToByte),
                                     static_cast<int>(k * kCellToByte));
                double h, s, v;
                // The qualifier is needed: the member of the same name hides the free function
                // here.
                vuvo::RGB2HSV(c, &h, &s, &v);
                int* e = table_ + Index(i, j, k);
                // Entries are 16.16 fixed point; a grey's hue is stored as -65536.
                e[0] = static_cast<int>(h * 65536.0);
                e[1] = static_cast<int>(s * 65536.0);
                e[2] = static_cast<int>(v * 65536.0);
            }
        }
    }
}

void CColorTransformTable::CreateHSV2RGB() {
    if (table_ == nullptr) return;
    for (int i = 0; i < kCells; ++i) {
        for (int j = 0; j < kCells; ++j) {
            for (int k = 0; k < kCells; ++k) {
                // Each cell holds the colour at its lower edge, so the last one stays below full
                // hue, saturation and value.
                double h = i * 360.0 / kCells;
                double s = static_cast<double>(j) / kCells;
                double v = static_cast<double>(k) / kCells;
                TBpp32 c{0};
                // Saturation 0 has no hue: such cells hold the grey of their value.
                vuvo::HSV2RGB(j == 0 ? -1.0 : h, s, v, &c);
                int* e = table_ + Index(i, j, k);
                e[0] = c.R();
                e[1] = c.G();
                e[2] = c.B();
            }
        }
    }
}

void CColorTransformTable::RGB2HSV(const TBpp32& c, int* h, int* s, int* v) const {
    if (table_ == nullptr) {
        *h = *s = *v = 0;
        return;
    }
    // Dropping three bits makes 8 neighbouring levels share a cell: 200 to 207 all read index 25.
    const int* e = table_ + Index(c.R() >> 3, c.G() >> 3, c.B() >> 3);
    *h = e[0];
    *s = e[1];
    *v = e[2];
}

void CColorTransformTable::HSV2RGB(int h, int s, int v, TBpp32& out) const {
    if (table_ == nullptr) {
        StoreRGB(&out, 0, 0, 0);
        return;
    }
    auto cell = [](int64_t value, int64_t full) {
        // The clamp puts a full-scale value into the last cell and the hue marker -65536 into the
        // first, where saturation 0 finds the same grey as under any hue.
        return static_cast<int>(std::clamp<int64_t>(value * kCells / full, 0, kCells - 1));
    };
    const int* e = table_ + Index(cell(h, 360LL * 65536), cell(s, 65536), cell(v, 65536));
    StoreRGB(&out, e[0], e[1], e[2]);
}

}  // namespace vuvo
