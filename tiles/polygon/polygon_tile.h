// Polygon fills into tiled images (32-bit layers, 8-bit density layers and masks, 1-bit layers): how shapes,
// selections, effect lines and script polygons are rasterised into layers.
//
// They share the edge list, the crossing rule, the span rounding and the winding rule with the fills into
// plain images (tiles/polygon.h) but differ from them on purpose:
//  - one sample per row is taken at the row's top edge (y + nudge), not at its centre;
//  - a sampled line crossed 256 times stops the whole fill with false (rows above keep their pixels);
//  - in the four-sub-row mode a sub-row with an odd crossing count still fills its complete pairs;
//  - one sample per row draws every span straight into the image at the opacity, both rules;
//  - the list form skips polygons with fewer than 3 points instead of refusing the call.
// The four-sub-row path composites pixel by pixel and creates tiles as it goes, except where an absent
// tile's fill value already equals the colour.
//
// T is CImageTile32, CImageTile8 or CImageTile1 (tiles/image_tile.h); the colour is T::PixelType.
// Instantiated for those three kinds.
#pragma once

#include <vector>

#include "tiles/polygon/polygon_info.h"
#include "tiles/polygon/polygon_sides.h"
#include "tiles/geometry/vector2.h"

namespace vuvo {

// Even-odd, one closed polygon. False, drawing nothing, for fewer than 3 points or when no row of the
// polygon lies in the image; else the driver's answer.
template <class T>
bool FillPolygon_(T* img, std::vector<CVector2<double>>& pts, typename T::PixelType colour, unsigned char opacity,
                  CPolygonInfo* info);

// Even-odd, several closed polygons as one shape; polygons with fewer than 3 points are left out.
template <class T>
bool FillPolygon_(T* img, std::vector<std::vector<CVector2<double>>>& polys, typename T::PixelType colour,
                  unsigned char opacity, CPolygonInfo* info);

// Non-zero winding, one closed polygon.
template <class T>
bool FillPolygonNZ_(T* img, std::vector<CVector2<double>>& pts, typename T::PixelType colour,
                    unsigned char opacity, CPolygonInfo* info);

// The banded drivers over rows y0 .. y1 inclusive. False when the work image cannot be allocated, or at once
// when a sampled line is crossed 256 times.
template <class T>
bool FillPolygon_(T* img, CPolySides& sides, typename T::PixelType colour, unsigned char opacity,
                  CPolygonInfo* info, int y0, int y1);
template <class T>
bool FillPolygonNZ_(T* img, CPolySides& sides, typename T::PixelType colour, unsigned char opacity,
                    CPolygonInfo* info, int y0, int y1);

}  // namespace vuvo
