// The style of one vector object (TDidudVectorProp), the kind codes and the comic manuscript template. The
// style is a plain record copied by value: undo records and property dialogs keep copies of it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/pixel/pixel.h"

namespace vuvo {

using TVectorType = int32_t;

enum : TVectorType {
    kVectorNone = 0,
    kVectorRect = 1,
    kVectorPolygon = 2,
    kVectorEllipse = 3,
    kVectorFrame = 5,
    kVectorFrameRect = 6,
    kVectorImageObject = 11,
    kVectorText = 12,
    kVectorStroke = 20,
    kVectorLine = 21,
    kVectorComic = 30,
    kVector3D = 31,
};

// A comic manuscript page; every length in centimetres.
struct TComicTemplate {
    double innerWidth = 18.0;
    double innerHeight = 27.0;
    double outerWidth = 22.0;
    double outerHeight = 31.0;
    double cutSize = 0.3;
    bool open = false;          // a two-page spread
    double openOffset = 0.0;    // half the gap between the pages of a spread

    friend bool operator==(const TComicTemplate&, const TComicTemplate&) = default;
};

void InitComicTemplatePro(TComicTemplate* t);
void InitComicTemplateDoujin(TComicTemplate* t);

struct TDidudVectorProp {
    TVectorType type = kVectorNone;
    bool visible = true;
    std::u16string name;
    TBpp32 color = Bpp32(0xFF000000);
    uint8_t alpha = 255;
    bool aa = false;
    bool oddEven = false;
    int32_t lineWidth = 1;
    bool round = false;
    double roundRate = 1.0;
    double minWidthRate = 0.0;
    bool usePressure = true;
    int32_t dpi = 600;
    double zoomx = 1.0;
    double zoomy = 1.0;
    int32_t repeatx = 1;
    int32_t repeaty = 1;
    TComicTemplate comic;
    bool cutState = false;

    TDidudVectorProp() = default;
    void Init() { *this = TDidudVectorProp(); }

    bool TypeVertex() const { return Is(type, {2, 5, 20, 21}); }
    bool TypeRect() const { return Is(type, {1, 3, 6, 11, 12, 31}); }
    bool TypeFillRect() const { return Is(type, {1, 3, 6}); }
    bool TypePolygon() const { return Is(type, {2, 5, 21}); }
    bool TypeStroke() const { return type == kVectorStroke; }
    bool LineWidthEnabled() const { return Is(type, {5, 6, 20, 21}); }
    bool SizeEnabled() const { return Is(type, {1, 3, 6}); }
    bool Fillable() const { return Is(type, {1, 2, 3, 4, 5, 20, 21}); }
    bool Roundable() const { return Is(type, {1, 2}); }
    bool Movable() const { return type != kVectorComic; }
    bool Rotable() const { return Is(type, {2, 5, 20, 21}); }
    bool MovableVertexRect() const { return Is(type, {1, 3, 6, 31}); }

private:
    static bool Is(TVectorType t, std::initializer_list<int> codes) {
        for (int c : codes)
            if (t == c) return true;
        return false;
    }
};

// A point of a stroke object: document pixels and the pen pressure.
struct CStrokePoint {
    double x = 0.0;
    double y = 0.0;
    double p = 0.0;
    friend bool operator==(const CStrokePoint&, const CStrokePoint&) = default;
};

}  // namespace vuvo
