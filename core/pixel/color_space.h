// Conversions between TBpp32 colours and hue-based colour models, and a few colour predicates.
//
// Models and their units:
//   HSV double : hue in degrees 0 <= h < 360, saturation and value 0 .. 1
//   HSV integer: hue in tenths of a degree 0 .. 3599 (3600 is taken as 0), saturation 0 .. 1000, value 0 .. 255
//   HLS double : hue in degrees, lightness and saturation 0 .. 1
//   HCL double : hue in degrees, chroma = max - min and luma 0 .. 1 (luma weights R 0.3, G 0.59, B 0.11)
//   HCL integer: hue in whole degrees 0 .. 359, chroma and luma 0 .. 255
// A colour without hue (equal red, green and blue) has the hue -1 in every model.
//
// Channels are read by byte position; alpha is never read, and a function that writes a TBpp32 writes only
// its red, green and blue bytes.
#pragma once

#include <cstdint>

#include "core/pixel/pixel.h"

namespace vuvo {

// Double HSV. RGB2HSV always answers true. HSV2RGB answers false and writes nothing for saturation 0 with
// a hue other than -1; a hue outside 0 .. 360 with saturation gives black. Bytes are truncated.
bool RGB2HSV(TBpp32 c, double* h, double* s, double* v);
bool HSV2RGB(double h, double s, double v, TBpp32* out);

// Integer HSV. Saturation 0 gives the grey of the value whatever the hue.
bool RGB2HSV_INT(TBpp32 c, int* h, int* s, int* v);
void HSV2RGB_INT(int h, int s, int v, TBpp32* out);
void HSV2RGB_INT(int h, int s, int v, int* r, int* g, int* b);

// Double HLS. RGB2HLS answers false (hue -1, saturation 0) for a grey, true otherwise. HLS2RGB answers false
// and writes nothing for saturation 0 with a hue other than -1.
bool RGB2HLS(TBpp32 c, double* h, double* l, double* s);
double HLSValue(double m1, double m2, double hue);
bool HLS2RGB(double h, double l, double s, TBpp32* out);

// HLS whose lightness is the luma; the luma also picks the saturation formula. The way back never fails:
// saturation 0 or hue -1 gives the grey of the lightness.
bool RGB2HLS_Blend(TBpp32 c, double* h, double* l, double* s);
void HLS2RGB_Blend(double h, double l, double s, int* r, int* g, int* b);

// HCL: the model of the hue, saturation, colour and luminosity blend modes. HCL2RGB keeps the requested luma
// by shifting all three channels; where that would leave 0 .. 1 the chroma is reduced instead. A hue of 360
// or more, or a negative hue other than -1, gives black.
void RGB2HCL(TBpp32 col, double* h, double* c, double* l);
void HCL2RGB(double h, double c, double l, int* r, int* g, int* b);
void RGB2HCL_INT(TBpp32 col, int* h, int* c, int* l);

inline bool IsBlack(TBpp32 c) { return (c.c & 0xFFFFFFu) == 0; }
inline bool IsWhite(TBpp32 c) { return (c.c & 0xFFFFFFu) == 0xFFFFFFu; }
// One subtraction: only 0x000000 and 0xFFFFFF land above 0xFFFFFD after subtracting 1.
inline bool IsBH(TBpp32 c) { return ((c.c - 1u) & 0xFFFFFFu) > 0xFFFFFDu; }
// True when every one of the n pixels has R = G = B (true for n <= 0).
bool IsGrayscale(const TBpp32* p, int n);

// A 32 x 32 x 32 table of three ints per cell, either RGB -> HSV (cells of red, green, blue, entries 16.16
// fixed-point hue in degrees, saturation and value) or HSV -> RGB (cells of hue, saturation, value, entries
// the red, green and blue bytes), whichever Create function filled it last. When the buffer could not be
// allocated the Create functions do nothing and the lookups answer zeros.
class CColorTransformTable {
public:
    static constexpr int kCells = 32;

    CColorTransformTable();
    ~CColorTransformTable();
    CColorTransformTable(const CColorTransformTable&) = delete;
    CColorTransformTable& operator=(const CColorTransformTable&) = delete;

    void CreateRGB2HSV();
    void CreateHSV2RGB();
    // The entry of the cell (R / 8, G / 8, B / 8).
    void RGB2HSV(const TBpp32& c, int* h, int* s, int* v) const;
    // h, s, v in 16.16 (hue in degrees); cells beyond the table (hue 360, saturation or value 1.0, negative
    // values) are clamped to its edges.
    void HSV2RGB(int h, int s, int v, TBpp32& out) const;

    const int* Data() const { return table_; }

private:
    static int Index(int i, int j, int k) { return (i * kCells * kCells + j * kCells + k) * 3; }

    int* table_ = nullptr;
};

}  // namespace vuvo
