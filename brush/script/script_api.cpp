// The sixty bs_ functions. Each reads its arguments counted from the last one (missing ones read as 0),
// never raises a Lua error, and acts on the host in its closure's upvalue. Those whose work grows with
// their input (vertices, painted area) charge it to the script's budget first and do nothing once it is
// spent: the script then stops at its next instruction.
#include <lua.hpp>

#include <cmath>

#include "brush/script/script_host.h"
#include "core/pixel/pixel.h"
#include "platform/clock.h"
#include "tiles/geometry/shape.h"

namespace vuvo {

namespace {

// Gives brush scripts their query and drawing functions as Lua globals. Register walks the table
// near the end and binds its functions to one host; H fetches that host back from the closure, and
// Num and Int read the arguments. Some functions push host values back to the script, others paint
// at once through the host's Prog methods. Polygon and Bezier calls instead build up shapes that
// stay on the host between calls and can be moved, rotated and scaled there until Fill paints
// them. The host is held as a bare pointer, so it must outlive every script call made through
// these functions.
CBrushScriptHost* H(lua_State* L) { return static_cast<CBrushScriptHost*>(lua_touserdata(L, lua_upvalueindex(1))); }

// Argument i (0-based) of a function that reads n arguments.
int Index(lua_State* L, int n, int i) { return lua_gettop(L) - n + 1 + i; }
// With n = 2 and a single argument passed, argument 0 gets index 0 and reads as 0, while argument
// 1 gets index 1, the value passed. With three passed, the first is ignored. Index counts from the
// current stack top, so arguments must be read before results are pushed. A value Lua cannot
// convert to a number also reads as 0.
double Num(lua_State* L, int n, int i) {
    const int k = Index(L, n, i);
    return k >= 1 ? lua_tonumber(L, k) : 0.0;
}
// NaN fails the first comparison and comes out as 0. The range has to be settled before the cast,
// because converting a double outside the int range is undefined in C++.
int Int(lua_State* L, int n, int i) {
    const int k = Index(L, n, i);
    if (k < 1) return 0;
    const lua_Number v = lua_tonumber(L, k);
    // lua_tointeger truncates; values beyond the int range are held at its ends instead of wrapping.
    if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
    if (!(v < 2147483647.0)) return INT32_MAX;
    return static_cast<int>(v);
}

// Components are reduced to their low eight bits, not clamped: 300 becomes 44 and -1 becomes 255.
// Alpha is fixed at 255; the opacity travels separately to the Prog calls.
TBpp32 Colour(int r, int g, int b) { return MakeBpp32(255, r & 255, g & 255, b & 255); }

// Pixels painted per instruction charged.
constexpr double kPixelsPerStep = 16.0;

// The work of painting the box x, y, w, h (layer coordinates), clipped to the bound layer.
bool ChargeArea(CBrushScriptHost* host, double x, double y, double w, double h) {
    // With no layer bound the size stays 0 by 0, so the area counts as nothing and only the row
    // cost is charged.
    int lw = 0, lh = 0;
    if (const CImageTile32* l = host->Layer32()) lw = l->width, lh = l->height;
    if (const CImageTile8* l = host->Layer8()) lw = l->width, lh = l->height;
    if (const CImageTile1* l = host->Layer1()) lw = l->width, lh = l->height;
    // The negated test also catches NaN, so empty, negative and undefined sizes cost a single
    // step.
    if (!(w > 0.0 && h > 0.0)) return host->Charge(1);
    const double x0 = std::max(x, 0.0), y0 = std::max(y, 0.0);
    const double x1 = std::min(x + w, static_cast<double>(lw)), y1 = std::min(y + h, static_cast<double>(lh));
    const double area = x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0.0;
    // Outlines are walked row by row over their whole height, also where it lies off the layer.
    const double rows = std::min(h, 1e15);
    // A 100 by 40 box wholly on the layer costs 1 + 4000 / 16 + 40 / 4 = 261 steps; the same box
    // wholly off it costs 11. The caps at 1e15 keep the sum within int64_t however large the
    // script's numbers are.
    return host->Charge(1 + static_cast<int64_t>(std::min(area, 1e15) / kPixelsPerStep + rows / 4.0));
}

// The count returned is what a Lua C function must answer as its number of results, so callers can
// return this directly.
int PushNumbers(lua_State* L, std::initializer_list<double> v) {
    for (double d : v) lua_pushnumber(L, d);
    return static_cast<int>(v.size());
}

template <int I>
int Param(lua_State* L) {
    lua_pushinteger(L, H(L)->params[I]);
    return 1;
}

// Values other than 0 and 1 leave the mode as it was. A call without an argument reads as 0 and so
// selects mode 0.
int SetMode(lua_State* L) {
    const int mode = Int(L, 1, 0);
    if (mode == 0 || mode == 1) H(L)->Engine().SetBrushScriptMode(mode);
    return 0;
}
int Preview(lua_State* L) {
    lua_pushboolean(L, H(L)->preview);
    return 1;
}
int ApiLang(lua_State* L) {
    const std::string& lang = CBrushScript::GetLang();
    lua_pushstring(L, lang.empty() ? "en" : lang.c_str());
    return 1;
}
int CanvasWidth(lua_State* L) { return PushNumbers(L, {static_cast<double>(H(L)->canvasWidth)}); }
int CanvasHeight(lua_State* L) { return PushNumbers(L, {static_cast<double>(H(L)->canvasHeight)}); }
int CanvasDpi(lua_State* L) { return PushNumbers(L, {static_cast<double>(H(L)->canvasDpi)}); }
int CanvasAngle(lua_State* L) { return PushNumbers(L, {H(L)->canvasAngle}); }
int Width(lua_State* L) { return PushNumbers(L, {H(L)->width}); }
int WidthMax(lua_State* L) { return PushNumbers(L, {H(L)->widthMax}); }
int WidthMin(lua_State* L) { return PushNumbers(L, {H(L)->widthMin}); }
int Opaque(lua_State* L) { return PushNumbers(L, {H(L)->opacity}); }
int DistanceFn(lua_State* L) { return PushNumbers(L, {Distance(Num(L, 2, 0), Num(L, 2, 1))}); }
int GrandFn(lua_State* L) { return PushNumbers(L, {Grand(Num(L, 2, 0), Num(L, 2, 1))}); }
// The arguments are handed over in reverse: bs_atan(a, b) calls Atan3(b, a).
int AtanFn(lua_State* L) { return PushNumbers(L, {Atan3(Num(L, 2, 1), Num(L, 2, 0))}); }
// Turns the point about the origin by an angle in radians: (1, 0) turned by pi / 2 becomes (0, 1).
int Rotate(lua_State* L) {
    const double x = Num(L, 3, 0), y = Num(L, 3, 1), a = Num(L, 3, 2);
    return PushNumbers(L, {x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)});
}
// Only the low 32 bits of the tick are kept, so the value starts again from 0 after 4294967295.
// Scripts should use it for short differences.
int Ms(lua_State* L) {
    lua_pushinteger(L, static_cast<lua_Integer>(static_cast<uint32_t>(NTick())));
    return 1;
}
int Count(lua_State* L) {
    lua_pushinteger(L, CBrushScriptHost::StrokeCount());
    return 1;
}
int Base(lua_State* L) {
    CBrushScriptHost* h = H(L);
    // A base of -1, -1 is a marker and goes to the script unshifted, so that it can be recognised.
    // Other positions have the offset taken off: base (120, 80) with offset (100, 50) gives (20,
    // 30).
    if (h->baseX == -1.0 && h->baseY == -1.0) return PushNumbers(L, {-1.0, -1.0});
    return PushNumbers(L, {h->baseX - h->offsetX, h->baseY - h->offsetY});
}
int PushColour(lua_State* L, TBpp32 c) {
    lua_pushinteger(L, c.R());
    lua_pushinteger(L, c.G());
    lua_pushinteger(L, c.B());
    return 3;
}
int Fore(lua_State* L) { return PushColour(L, H(L)->foreColor); }
int Bg(lua_State* L) { return PushColour(L, H(L)->backColor); }
int ForeBg(lua_State* L) {
    const double t = Num(L, 1, 0);
    const double c = t * 255.0;
    // The fraction becomes a blend weight: 0.5 gives 127 and 1.0 gives 255. Beyond that range it
    // wraps, so 1.01 gives 257 and then 1. Infinite, NaN and huge values are turned to 0 before
    // the cast, which could not hold them.
    const int a = std::isfinite(c) && std::fabs(c) < 1e9 ? static_cast<int>(c) & 255 : 0;
    TBpp32 out = H(L)->backColor;
    const TBpp32 fore = H(L)->foreColor;
    PixelSet(&out, &fore, static_cast<uint8_t>(a));
    return PushColour(L, out);
}
int PixelGetFn(lua_State* L) {
    const TBpp32 c = H(L)->ProgPixelGet(Int(L, 2, 0), Int(L, 2, 1));
    lua_pushinteger(L, c.R());
    lua_pushinteger(L, c.G());
    lua_pushinteger(L, c.B());
    lua_pushinteger(L, c.A());
    return 4;
}
int PixelGetAlpha(lua_State* L) {
    lua_pushinteger(L, H(L)->ProgPixelGetAlpha(Int(L, 2, 0), Int(L, 2, 1)));
    return 1;
}
int PixelSetFn(lua_State* L) {
    H(L)->ProgPixelSet(Int(L, 6, 0), Int(L, 6, 1), Int(L, 6, 2), Int(L, 6, 3), Int(L, 6, 4), Int(L, 6, 5));
    return 0;
}
int RectFn(lua_State* L) {
    if (!ChargeArea(H(L), Int(L, 8, 0), Int(L, 8, 1), Int(L, 8, 2), Int(L, 8, 3))) return 0;
    H(L)->ProgRect(Int(L, 8, 0), Int(L, 8, 1), Int(L, 8, 2), Int(L, 8, 3), Colour(Int(L, 8, 4), Int(L, 8, 5), Int(L, 8, 6)),
                   static_cast<uint8_t>(Int(L, 8, 7) & 255));
    return 0;
}
int Ellipse(lua_State* L) {
    const double x = Num(L, 9, 0), y = Num(L, 9, 1), w = Num(L, 9, 2), h = Num(L, 9, 3), angle = Num(L, 9, 4);
    const TBpp32 c = Colour(Int(L, 9, 5), Int(L, 9, 6), Int(L, 9, 7));
    const auto a = static_cast<uint8_t>(Int(L, 9, 8) & 255);
    CBrushScriptHost* host = H(L);
    // The charge must cover the shape at any angle. A 40 by 10 ellipse, however it is turned,
    // stays inside the 40 by 40 square around its centre.
    const double reach = std::max(std::fabs(w), std::fabs(h));
    if (!ChargeArea(host, x - reach / 2.0, y - reach / 2.0, reach, reach)) return 0;
    // Equal sides up to 2000 take the circle path, where the angle makes no difference. Other
    // sizes become a polygon outline, and those that are not finite or reach 1e7 paint nothing.
    if (w == h && w <= 2000.0) {
        host->ProgCircle(x, y, w / 2.0, c, a, true, 1.0);
    } else if (std::isfinite(w) && std::isfinite(h) && std::fabs(w) < 1e7 && std::fabs(h) < 1e7) {
        CShape shape;
        shape.Ellipse(x, y, w, h, angle);
        // The number of outline points is known only once the shape is built, so it is charged
        // separately from the area.
        if (!host->Charge(static_cast<int64_t>(shape.points.size()))) return 0;
        host->ProgPolygon(shape.points, c, a);
    }
    return 0;
}
int Air(lua_State* L) {
    const double x = Num(L, 8, 0), y = Num(L, 8, 1), w = Num(L, 8, 2), hard = Num(L, 8, 3);
    // The charged box leaves one pixel around the disc: w = 20 gives a box 22 wide, starting 11
    // left of the centre.
    if (!ChargeArea(H(L), x - std::fabs(w) / 2.0 - 1.0, y - std::fabs(w) / 2.0 - 1.0, std::fabs(w) + 2.0,
                    std::fabs(w) + 2.0))
        return 0;
    H(L)->ProgCircle(x, y, w / 2.0, Colour(Int(L, 8, 4), Int(L, 8, 5), Int(L, 8, 6)),
                     static_cast<uint8_t>(Int(L, 8, 7) & 255), false, hard);
    return 0;
}
int Dir(lua_State* L) { return PushNumbers(L, {H(L)->dirX, H(L)->dirY}); }
int Normal(lua_State* L) { return PushNumbers(L, {H(L)->normalX, H(L)->normalY}); }

// Vertices beyond this many are not collected: a runaway loop cannot take all memory through the engine.
constexpr size_t kMaxVertices = 1u << 20;

int Polygon(lua_State* L) {
    auto& poly = H(L)->polygon;
    if (poly.size() < kMaxVertices) poly.push_back({Num(L, 2, 0), Num(L, 2, 1)});
    return 0;
}
// Whether the budget takes a pass over the collected vertices.
bool ChargeVertices(CBrushScriptHost* host, size_t n) { return host->Charge(1 + static_cast<int64_t>(n)); }

// When the budget refuses, the vertices stay as they are; the other polygon transforms do the
// same.
int PolygonMove(lua_State* L) {
    if (!ChargeVertices(H(L), H(L)->polygon.size())) return 0;
    const double dx = Num(L, 2, 0), dy = Num(L, 2, 1);
    for (auto& v : H(L)->polygon) {
        v.x += dx;
        v.y += dy;
    }
    return 0;
}
// Centres on the mean of the vertices, not on the middle of their box: x values 0, 1 and 8 have
// the mean 3 and become -3, -2 and 5.
int PolygonMoveCenter(lua_State* L) {
    auto& poly = H(L)->polygon;
    // The empty test guards the division by the vertex count below. The charge is doubled because
    // the vertices are walked twice, once to sum and once to shift.
    if (poly.empty() || !ChargeVertices(H(L), 2 * poly.size())) return 0;
    double sx = 0.0, sy = 0.0;
    for (const auto& v : poly) {
        sx += v.x;
        sy += v.y;
    }
    sx /= static_cast<double>(poly.size());
    sy /= static_cast<double>(poly.size());
    for (auto& v : poly) {
        v.x -= sx;
        v.y -= sy;
    }
    return 0;
}
// The turn is about the origin, so a script that wants the polygon to spin in place has to centre
// it first and move it back afterwards.
int PolygonRotate(lua_State* L) {
    if (!ChargeVertices(H(L), H(L)->polygon.size())) return 0;
    const double a = Num(L, 1, 0), c = std::cos(a), s = std::sin(a);
    for (auto& v : H(L)->polygon) {
        // Both old coordinates are saved because v.x is overwritten before v.y is worked out from
        // it.
        const double x = v.x, y = v.y;
        v.x = x * c - y * s;
        v.y = x * s + y * c;
    }
    return 0;
}
int PolygonMul(lua_State* L) {
    if (!ChargeVertices(H(L), H(L)->polygon.size())) return 0;
    const double sx = Num(L, 2, 0), sy = Num(L, 2, 1);
    for (auto& v : H(L)->polygon) {
        v.x *= sx;
        v.y *= sy;
    }
    return 0;
}
int PolygonRegion(lua_State* L) {
    // A refused charge still answers four numbers, so a script that unpacks four results does not
    // meet nil.
    if (!ChargeVertices(H(L), H(L)->polygon.size())) return PushNumbers(L, {0.0, 0.0, 0.0, 0.0});
    FRECT r;
    for (const auto& v : H(L)->polygon) r.Add(v.x, v.y);
    return PushNumbers(L, {r.x, r.y, r.w, r.h});
}
int PolygonClear(lua_State* L) {
    H(L)->polygon.clear();
    return 0;
}

// Caps the path at 65536 segments. The functions that append to it test this first and silently
// drop what would go beyond.
bool BezierFull(CBrushScriptHost* h) { return h->bezier.Count() >= (1 << 16); }

int BezierBegin(lua_State* L) {
    // Clearing first makes room, so this call needs no test for a full path.
    H(L)->bezier.Clear();
    H(L)->bezier.SetM(Num(L, 2, 0), Num(L, 2, 1));
    return 0;
}
int BezierM(lua_State* L) {
    if (!BezierFull(H(L))) H(L)->bezier.AddM(Num(L, 2, 0), Num(L, 2, 1));
    return 0;
}
int BezierC(lua_State* L) {
    if (!BezierFull(H(L)))
        H(L)->bezier.AddC(Num(L, 6, 0), Num(L, 6, 1), Num(L, 6, 2), Num(L, 6, 3), Num(L, 6, 4), Num(L, 6, 5));
    return 0;
}
int BezierV(lua_State* L) {
    if (!BezierFull(H(L))) H(L)->bezier.AddV(Num(L, 4, 0), Num(L, 4, 1), Num(L, 4, 2), Num(L, 4, 3));
    return 0;
}
int BezierY(lua_State* L) {
    if (!BezierFull(H(L))) H(L)->bezier.AddY(Num(L, 4, 0), Num(L, 4, 1), Num(L, 4, 2), Num(L, 4, 3));
    return 0;
}
int BezierL(lua_State* L) {
    if (!BezierFull(H(L))) H(L)->bezier.AddL(Num(L, 2, 0), Num(L, 2, 1));
    return 0;
}
// A segment counts as four vertices, one for each control point: 100 segments cost 401 steps.
bool ChargeSegments(CBrushScriptHost* host) { return ChargeVertices(host, 4 * static_cast<size_t>(host->bezier.Count())); }

int BezierMove(lua_State* L) {
    if (!ChargeSegments(H(L))) return 0;
    H(L)->bezier.Move(Num(L, 2, 0), Num(L, 2, 1));
    return 0;
}
int BezierMoveCenter(lua_State* L) {
    if (!ChargeSegments(H(L))) return 0;
    H(L)->bezier.MoveCenter();
    return 0;
}
int BezierRotate(lua_State* L) {
    if (!ChargeSegments(H(L))) return 0;
    H(L)->bezier.Rotate(Num(L, 1, 0));
    return 0;
}
int BezierMul(lua_State* L) {
    if (!ChargeSegments(H(L))) return 0;
    H(L)->bezier.Mul(Num(L, 2, 0), Num(L, 2, 1));
    return 0;
}
// Measures the control points, not the curve itself. A Bezier curve lies within the hull of its
// control points, so the box encloses it but may be larger: heights 0, 10, 10, 0 peak at 7.5, yet
// the box is 10 high.
int BezierRegion(lua_State* L) {
    if (!ChargeSegments(H(L))) return PushNumbers(L, {0.0, 0.0, 0.0, 0.0});
    FRECT r;
    const CBezierPath& b = H(L)->bezier;
    for (int i = 0; i < b.Count(); ++i) {
        const CBezier& x = *b.X(i);
        const CBezier& y = *b.Y(i);
        r.Add(x.p0, y.p0);
        r.Add(x.p1, y.p1);
        r.Add(x.p2, y.p2);
        r.Add(x.p3, y.p3);
    }
    return PushNumbers(L, {r.x, r.y, r.w, r.h});
}
int BezierClear(lua_State* L) {
    H(L)->bezier.Clear();
    return 0;
}
// A path whose control points lie within reach of a layer and whose outline stays a bounded number of
// points; anything else is not filled (it would cost time and memory without painting a layer).
bool BezierFillable(CBezierPath& path) {
    constexpr double kReach = 1.0e6;
    for (int i = 0; i < path.Count(); ++i) {
        const CBezier& x = *path.X(i);
        const CBezier& y = *path.Y(i);
        // The comparison is written negated so that NaN is turned away too. This runs before the
        // subdivision count is asked for, so that count is only taken on coordinates of bounded
        // size.
        for (double v : {x.p0, x.p1, x.p2, x.p3, y.p0, y.p1, y.p2, y.p3})
            if (!(std::fabs(v) <= kReach)) return false;
    }
    // The quality has to be set before SubdivNum is asked. Fill sets the same value before
    // exporting, so the outline it builds matches the one counted here.
    path.SetSubdivQuality(1);
    int64_t points = 0;
    for (int i = 0; i < path.Count(); ++i) points += path.SubdivNum(i) + 1;
    return points <= static_cast<int64_t>(kMaxVertices);
}

// Paints the polygon first and the Bezier path after it, in the same colour and opacity. A refused
// charge returns early and leaves the shapes not yet painted on the host; if only the path's area
// is refused, the polygon has already been painted and cleared.
int Fill(lua_State* L) {
    CBrushScriptHost* h = H(L);
    const TBpp32 c = Colour(Int(L, 4, 0), Int(L, 4, 1), Int(L, 4, 2));
    const auto a = static_cast<uint8_t>(Int(L, 4, 3) & 255);
    // The outline's vertices, then the area it covers.
    if (!ChargeVertices(h, h->polygon.size()) || !ChargeSegments(h)) return 0;
    FRECT box;
    for (const auto& v : h->polygon) box.Add(v.x, v.y);
    // An empty polygon is no reason to stop, since there may still be a path to fill, so its area
    // is not charged.
    if (!h->polygon.empty() && !ChargeArea(h, box.x, box.y, box.w, box.h)) return 0;
    if (!h->polygon.empty()) {
        h->ProgPolygon(h->polygon, c, a);
        h->polygon.clear();
    }
    if (h->bezier.Count() > 0 && BezierFillable(h->bezier)) {
        FRECT reach;
        for (int i = 0; i < h->bezier.Count(); ++i) {
            const CBezier& x = *h->bezier.X(i);
            const CBezier& y = *h->bezier.Y(i);
            reach.Add(x.p0, y.p0);
            reach.Add(x.p1, y.p1);
            reach.Add(x.p2, y.p2);
            reach.Add(x.p3, y.p3);
        }
        // The box of the control points encloses the curve, so the area can be charged before the
        // outline is exported.
        if (!ChargeArea(h, reach.x, reach.y, reach.w, reach.h)) return 0;
        h->bezier.SetSubdivQuality(1);
        // A path of several parts is exported as one list per part, and the lists go to the host
        // in a single call; a single part uses the plain polygon call.
        if (h->bezier.ManyParts()) {
            std::vector<CPointList> lists;
            h->bezier.ExportVertex(lists);
            h->ProgPolygons(lists, c, a);
        } else {
            CPointList list;
            h->bezier.ExportVertex(list);
            h->ProgPolygon(list, c, a);
        }
    }
    // This also runs for a path that was judged not fillable, so it is dropped here and does not
    // come back in the next fill.
    h->bezier.Clear();
    return 0;
}

struct TEntry {
    const char* name;
    lua_CFunction fn;
};

// The strings are the names scripts call, so changing one breaks the scripts that use it.
// bs_opaque and bs_opacity are two names for the same function.
const TEntry kEntries[] = {
    {"bs_param1", Param<0>},
    {"bs_param2", Param<1>},
    {"bs_param3", Param<2>},
    {"bs_param4", Param<3>},
    {"bs_param5", Param<4>},
    {"bs_param6", Param<5>},
    {"bs_param7", Param<6>},
    {"bs_param8", Param<7>},
    {"bs_param9", Param<8>},
    {"bs_param10", Param<9>},
    {"bs_setmode", SetMode},
    {"bs_preview", Preview},
    {"bs_lang", ApiLang},
    {"bs_canvas_width", CanvasWidth},
    {"bs_canvas_height", CanvasHeight},
    {"bs_canvas_dpi", CanvasDpi},
    {"bs_canvas_angle", CanvasAngle},
    {"bs_width", Width},
    {"bs_width_max", WidthMax},
    {"bs_width_min", WidthMin},
    {"bs_opaque", Opaque},
    {"bs_opacity", Opaque},
    {"bs_distance", DistanceFn},
    {"bs_grand", GrandFn},
    {"bs_atan", AtanFn},
    {"bs_rotate", Rotate},
    {"bs_ms", Ms},
    {"bs_count", Count},
    {"bs_base", Base},
    {"bs_fore", Fore},
    {"bs_bg", Bg},
    {"bs_forebg", ForeBg},
    {"bs_pixel_get", PixelGetFn},
    {"bs_pixel_get_alpha", PixelGetAlpha},
    {"bs_pixel_set", PixelSetFn},
    {"bs_rect", RectFn},
    {"bs_ellipse", Ellipse},
    {"bs_air", Air},
    {"bs_dir", Dir},
    {"bs_normal", Normal},
    {"bs_polygon", Polygon},
    {"bs_polygon_move", PolygonMove},
    {"bs_polygon_move_center", PolygonMoveCenter},
    {"bs_polygon_rotate", PolygonRotate},
    {"bs_polygon_mul", PolygonMul},
    {"bs_polygon_region", PolygonRegion},
    {"bs_polygon_clear", PolygonClear},
    {"bs_bezier_begin", BezierBegin},
    {"bs_bezier_m", BezierM},
    {"bs_bezier_c", BezierC},
    {"bs_bezier_v", BezierV},
    {"bs_bezier_y", BezierY},
    {"bs_bezier_l", BezierL},
    {"bs_bezier_move", BezierMove},
    {"bs_bezier_move_center", BezierMoveCenter},
    {"bs_bezier_rotate", BezierRotate},
    {"bs_bezier_mul", BezierMul},
    {"bs_bezier_region", BezierRegion},
    {"bs_bezier_clear", BezierClear},
    {"bs_fill", Fill},
};
// Adding or removing an entry means changing this number with it, or the build stops.
static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == 60);

}  // namespace

// lua_pushcclosure takes the host pointer off the stack as upvalue 1, where H looks for it, and
// lua_setfield takes the closure, so the stack ends each round as it began. Lua does not own a
// light userdata and will not free the host. LUA_GLOBALSINDEX ties this to the Lua 5.1 interface.
void CBrushScript::Register(lua_State* L, CBrushScriptHost* host) {
    for (const TEntry& e : kEntries) {
        lua_pushlightuserdata(L, host);
        lua_pushcclosure(L, e.fn, 1);
        lua_setfield(L, LUA_GLOBALSINDEX, e.name);
    }
}

}  // namespace vuvo
