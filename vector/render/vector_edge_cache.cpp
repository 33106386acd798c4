// Turning an object's geometry into outline polygons in the target's pixel space.
#include <algorithm>
#include <cmath>

#include "engine/services/vector_services.h"
#include "tiles/geometry/bezier_brush.h"
#include "tiles/geometry/shape.h"
#include "vector/object/vector_object.h"

namespace vuvo {

// collectOutline and the moves keep their defaults, so the offset alone places the object: with
// offset 30 and scale 0.5, x 100 lands at 80.
CRenderVectorInfo RenderInfoFrom(const TVectorRenderRequest& request) {
    CRenderVectorInfo info;
    info.originX = request.offsetX;
    info.originY = request.offsetY;
    info.scaleX = request.scaleX;
    info.scaleY = request.scaleY;
    info.aaMode = request.aa;
    info.forOutput = request.output;
    info.skipText = request.skipText;
    info.selectedVertex = request.highlight;
    return info;
}

namespace {

CPointList ToTarget(const CPointList& points, const CRenderVectorInfo* info) {
    CPointList out;
    out.reserve(points.size());
    for (const auto& p : points) out.emplace_back(info->ToX(p.x), info->ToY(p.y));
    return out;
}

}  // namespace

// Writes only to target, not to the object, so callers with separate caches can run side by side.
// Kinds with one polygon fill edge, panel frames fill contours, and images, text, comics and 3D
// scenes leave both empty. An empty edge still returns true; false comes only from the stroke test
// below.
bool CDidudVector::UpdateEdgeCache(CDidudVectorCache& target, int width, int height,
                                   const CRenderVectorInfo* info) const {
    target.edge.clear();
    target.contours.clear();
    if (info->collectOutline) target.outline.clear();
    const int t = prop.type;
    // Lists over the bound reach a renderer only through a stored document; they are not traced.
    const bool traceable = PointCountAllowed(static_cast<int64_t>(vertices.size())) &&
                           PointCountAllowed(static_cast<int64_t>(strokePoints.size()));

    // Rotated strokes wholly above or below the target are dropped before any tracing. Width 10 at
    // scale 2 gives r 10, so a lowest point at -11 reaches only -1 and the stroke is skipped.
    if (t == kVectorStroke && rot != 0.0 && !strokePoints.empty()) {
        const double r = prop.lineWidth * info->scaleX * 0.5;
        double lo = info->ToY(strokePoints[0].y), hi = lo;
        for (const auto& p : strokePoints) {
            lo = std::min(lo, info->ToY(p.y));
            hi = std::max(hi, info->ToY(p.y));
        }
        if (hi + r < 0.0 || lo - r > height) return false;
    }

    if (traceable) switch (t) {
        case kVectorRect:
        case kVectorEllipse: {
            // CShape takes a centre, not a corner. rect.x 10 and w 20 at scale 2 from origin 0
            // give w 40 and cx 20 + 20 = 40.
            const double w = rect.w * info->scaleX, h = rect.h * info->scaleY;
            const double cx = info->ToX(rect.x) + w / 2, cy = info->ToY(rect.y) + h / 2;
            CShape shape;
            if (t == kVectorEllipse) shape.Ellipse(cx, cy, w, h, rot);
            else if (prop.round) shape.RoundRect(cx, cy, w, h, rot, prop.roundRate);
            else shape.Rect(cx, cy, w, h, rot);
            target.edge = std::move(shape.points);
            break;
        }
        case kVectorFrameRect: {
            const CPointList corners{{info->ToX(rect.x), info->ToY(rect.y)},
                                     {info->ToX(rect.x + rect.w), info->ToY(rect.y)},
                                     {info->ToX(rect.x + rect.w), info->ToY(rect.y + rect.h)},
                                     {info->ToX(rect.x), info->ToY(rect.y + rect.h)}};
            CShape2 frame;
            // The line never gets thinner than one target pixel: width 2 at scale 0.25 would be
            // 0.5 and is raised to 1.
            frame.Frame(corners, std::max(prop.lineWidth * info->scaleX, 1.0), true);
            target.contours = std::move(frame.lists);
            break;
        }
        case kVectorPolygon: {
            CPointList points = ToTarget(vertices, info);
            // Rounding needs at least three points; with fewer, edge stays empty. Unrounded points
            // pass through as they are, whatever their number.
            if (prop.round) {
                if (points.size() >= 3) {
                    CBezierPath path;
                    path.CreateShape(points, prop.roundRate);
                    path.ExportVertex(target.edge);
                }
            } else {
                target.edge = std::move(points);
            }
            break;
        }
        case kVectorLine: {
            CShape shape;
            // Unlike the frames, a line has no one-pixel minimum here: width 2 at scale 0.25 is
            // passed on as 0.5.
            shape.NLine(ToTarget(vertices, info), info->scaleX * prop.lineWidth);
            target.edge = std::move(shape.points);
            break;
        }
        case kVectorFrame: {
            CShape2 frame;
            frame.Frame(ToTarget(vertices, info), std::max(info->scaleX * prop.lineWidth, 1.0), true);
            target.contours = std::move(frame.lists);
            break;
        }
        case kVectorStroke: {
            const double r = prop.lineWidth * info->scaleX * 0.5;
            CPointList points;
            std::vector<double> pressures;
            points.reserve(strokePoints.size());
            pressures.reserve(strokePoints.size());
            for (const auto& p : strokePoints) {
                points.emplace_back(info->ToX(p.x), info->ToY(p.y));
                pressures.push_back(p.p);
            }
            const NRECT view(0, 0, width, height);
            NRECT bounds;
            // TruncClamp keeps far-off coordinates from overflowing an int. The bounds then grow
            // by one pixel for the fraction dropped and by r for the brush.
            for (const auto& p : points) bounds.Add(TruncClamp(p.x), TruncClamp(p.y));
            bounds.Extend(1, 1);
            bounds.Extend(TruncClamp(r), TruncClamp(r));
            NRECT inside;
            inside.GetAnd(&bounds, &view);
            // A stroke outside the view, or of fewer than two points, gets no edge. The break
            // leaves the switch, not the method, so the outline below is still collected.
            if (inside.IsNull() || inside.w <= 0 || inside.h <= 0 || points.size() < 2) break;
            CBezierBrush path;
            path.SetViewRect(&view);
            std::vector<bool> marks;
            path.CreateStroke2(points, 1.0, marks);
            const size_t n = points.size();
            for (size_t i = 0; i < n; ++i) {
                double p = prop.usePressure ? pressures[i] : 1.0;
                pressures[i] = std::clamp(p, 0.0, 1.0);
            }
            // An isolated sharp corner pinches the stroke to its thinnest.
            for (size_t i = 1; i + 1 < n && i < marks.size(); ++i)
                if (marks[i] && !marks[i - 1] && i + 1 < marks.size() && !marks[i + 1]) pressures[i] = 0.0;
            // Pressures match points by index. Corner flags 0, 1, 0 zero the middle pressure, even
            // with pen pressure off, while 0, 1, 1, 0 leave both corners alone.
            path.ExportBrushPressure(target.edge, r, prop.minWidthRate, pressures);
            break;
        }
        default: break;
    }

    // The outline stays in document pixels: the move is added, but no scale or origin. Repeating
    // the first point closes it, so a rectangle gives nine points and a four-cornered polygon
    // five; lines and strokes stay open.
    if (info->collectOutline) {
        const CVector2<double> move(info->moveX, info->moveY);
        if (t == 1 || t == 3 || t == 6 || t == 11 || t == 12 || t == 31) {
            for (int i = 0; i < 8; ++i) target.outline.push_back(RectVertex(i) + move);
            target.outline.push_back(RectVertex(0) + move);
        } else if (t == kVectorPolygon || t == kVectorFrame) {
            for (const auto& p : vertices) target.outline.push_back(p + move);
            if (!vertices.empty()) target.outline.push_back(vertices[0] + move);
        } else if (t == kVectorLine) {
            for (const auto& p : vertices) target.outline.push_back(p + move);
        } else if (t == kVectorStroke) {
            for (const auto& p : strokePoints) target.outline.emplace_back(p.x + move.x, p.y + move.y);
        }
    }
    return true;
}

}  // namespace vuvo
