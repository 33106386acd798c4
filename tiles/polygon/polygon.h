// Polygon fills into a plain 32-bit image, with the even-odd or the non-zero winding rule, hard or
// anti-aliased span ends, and optionally four sub-rows per pixel row.
//
// The colour has straight alpha; the opacity (0 .. 255) scales the coverage of every pixel. A fill scans the
// rows of the polygon one by one: each row is sampled at its centre (or on four sub-rows), the crossings of
// that line with the edges are sorted and paired into spans. A row whose sampled line is crossed 256 times
// or an odd number of times is left unfilled; the rest of the polygon is still drawn. Only the edges of the
// current 16-row band are tested.
//
// Rows drawn at an opacity below 255 by the non-zero rule, and every row of the four-sub-row forms, collect
// coverage in a 4-row 8-bit work image first and composite each pixel once, so overlapping spans do not
// blend twice. The columns a row composited are cleared again, so the work image is all 0 between rows.
#pragma once

#include <vector>

#include "core/pixel/pixel.h"
#include "tiles/polygon/polygon_info.h"
#include "tiles/polygon/polygon_sides.h"
#include "tiles/geometry/vector2.h"

namespace vuvo {

class CImage32;
class CImage8;

class CPolygonMisc {
public:
    // One pixel row y; each answers false when the row was given up (crossing limit, odd count).
    // Even-odd, one sample at the row's centre.
    static bool Fill(CImage32* img, int y, TBpp32 colour, unsigned char opacity, CPolygonInfo* info,
                     CPolySides& band);
    // Non-zero, one sample; work is the 4-row work image, all zero on entry and on return.
    static bool FillNZ(CImage32* img, CImage8& work, int y, TBpp32 colour, unsigned char opacity,
                       CPolygonInfo* info, CPolySides& band);
    // Four sub-rows, even-odd and non-zero.
    static bool FillOS(CImage32* img, CImage8& work, int y, TBpp32 colour, unsigned char opacity,
                       CPolygonInfo* info, CPolySides& band);
    static bool FillNZOS(CImage32* img, CImage8& work, int y, TBpp32 colour, unsigned char opacity,
                         CPolygonInfo* info, CPolySides& band);

    // Point tests on the line y + nudge (no half-pixel offset); span ends count as inside.
    static bool InsidePolygon(std::vector<CVector2<double>>& pts, int x, int y);
    static bool InsidePolygonNZ(std::vector<CVector2<double>>& pts, int x, int y);
    // True when x lies strictly between the x values, or y strictly between the y values, of some pair of
    // consecutive points (the closing pair is not tested).
    static bool RangePolygon(std::vector<CVector2<double>>& pts, int x, int y);
    // The band test of the edge list on the rows [y, y + h].
    static bool InEdge(CVector2<double>* p0, CVector2<double>* p1, int y, int h);
    // Spans composited pixel by pixel onto possibly transparent pixels (PixelSetDA). false when y is outside
    // or the span misses the row.
    static bool DrawXLine(CImage32* img, int x0, int x1, int y, TBpp32 colour, unsigned char opacity);
    static bool DrawXLineAA(CImage32* img, double x0, double x1, int y, TBpp32 colour, unsigned char opacity);
};

// Banded drivers over the rows y0 .. y1 inclusive; false only when the work image cannot be allocated.
bool FillPolygon(CImage32* img, CPolySides& sides, TBpp32 colour, unsigned char opacity, CPolygonInfo* info,
                 int y0, int y1);
bool FillPolygonNZ(CImage32* img, CPolySides& sides, TBpp32 colour, unsigned char opacity, CPolygonInfo* info,
                   int y0, int y1);

// One closed polygon. False, drawing nothing, for fewer than 3 points or when no row of it (widened by one
// row either side) lies in the image.
bool FillPolygon(CImage32* img, std::vector<CVector2<double>>& pts, TBpp32 colour, unsigned char opacity,
                 CPolygonInfo* info);
bool FillPolygonNZ(CImage32* img, std::vector<CVector2<double>>& pts, TBpp32 colour, unsigned char opacity,
                   CPolygonInfo* info);

// Several closed polygons filled as one shape: with the even-odd rule, areas covered an even number of times
// are holes. False, drawing nothing, when any polygon has fewer than 3 points.
bool FillPolygon(CImage32* img, std::vector<std::vector<CVector2<double>>>& polys, TBpp32 colour,
                 unsigned char opacity, CPolygonInfo* info);
bool FillPolygonNZ(CImage32* img, std::vector<std::vector<CVector2<double>>>& polys, TBpp32 colour,
                   unsigned char opacity, CPolygonInfo* info);

}  // namespace vuvo
