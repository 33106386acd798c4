/*
 * Edits tone curves with the mouse and turns each into a 256-entry lookup table. A curve has three
 * forms that must agree: the points the user drags, the path stroked through them and the table
 * read from that path. UpdateCurve rebuilds the last two, so it has to follow every change of the
 * points; OnLine tests the path and OnVertex the points. Draw plots the tables and marks the
 * points of the active channel.
 */
#include "ui/panels/tone_curve.h"

#include <algorithm>

#include "tiles/draw/line_draw.h"
#include "tiles/geometry/line_geometry.h"

namespace vuvo {
namespace {

bool ToneCurveIsDefault(const CPointList& p) {
    return p.size() == 2 && p[0].x == 0.0 && p[0].y == 0.0 && p[1].x == 255.0 && p[1].y == 255.0;
}

double ToneClamp(double v) { return std::clamp(v, 0.0, 255.0); }

}  // namespace

void CToneCurveData::Init() {
    points = {{0.0, 0.0}, {255.0, 255.0}};
    for (int i = 0; i < 256; ++i) table[i] = i;
    path.Clear();
    path.CreateStroke(points, 1.0);
}

void CToneCurveData::Copy(const CToneCurveData* src) {
    if (src == this) return;
    points = src->points;
    table = src->table;
    path.Copy(src->path);
}

void CToneCurveData::UpdateCurve() {
    // The straight diagonal is written as exact whole numbers rather than searched for on the
    // path.
    if (ToneCurveIsDefault(points)) {
        for (int i = 0; i < 256; ++i) table[i] = i;
        path.Clear();
        path.CreateStroke(points, 1.0);
        return;
    }
    const CVector2<double> P = points.front(), Q = points.back();
    // Outside the end points the table is flat: with ends at x 50 and 200, entries 0 to 49 take
    // the first point's y and 200 to 255 the last one's.
    for (int j = 0; j < std::min(static_cast<int>(P.x), 256); ++j) table[j] = P.y;
    const int e = static_cast<int>(Q.x);
    for (int j = std::max(e, 0); j <= 255; ++j) table[j] = Q.y;
    path.Clear();
    path.CreateStroke(points, 1.0);
    for (int x = static_cast<int>(P.x); x < Q.x && x <= 255; ++x) {
        int segment = 0;
        double t = 0.0, px = 0.0, py = 0.0;
        NearestPosX(&path, x, 0.0, &segment, &t);
        // The path's height at x becomes the entry, clamped in case the curve swings beyond 0 to
        // 255 between points. If GetPos fails, the entry keeps its earlier value.
        if (path.GetPos(segment, t, &px, &py) && x >= 0) table[x] = ToneClamp(py);
    }
}

bool CToneCurveData::OnVertex(int x, int y, int* index) const {
    return NearestVertex(points, x, y, index) < kToneCurveReach;
}

bool CToneCurveData::OnLine(int x, int y, int* segment, double* t) const {
    return NearestPos(&path, x, y, segment, t) < kToneCurveReach;
}

void CToneCurve::Init() {
    dragging = false;
    channel = 0;
    for (CToneCurveData& c : curves) c.Init();
}

void CToneCurve::OnMouseDown(int x, int y, int button) {
    CToneCurveData& c = Active();
    int segment = 0;
    double t = 0.0;
    if (!c.OnLine(x, y, &segment, &t)) return;
    int vertex = 0;
    // Tested before inserting, so a press near an existing point grabs it instead of adding a
    // second one beside it.
    if (c.OnVertex(x, y, &vertex)) {
        if (button == 1) {
            dragging = true;
            dragIndex = vertex;
            // The ends can't be removed, here or by dragging, so UpdateCurve always finds a first
            // and a last point.
            OnMouseMove(x, y, button);
        } else if (vertex != 0 && vertex != static_cast<int>(c.points.size()) - 1) {
            c.points.erase(c.points.begin() + vertex);
        }
    } else if (button == 1) {
        // A press on segment k lies between points k and k + 1, so the new point goes in at k + 1.
        // The OnMouseMove call then applies the usual limits to it.
        c.points.insert(c.points.begin() + segment + 1, CVector2<double>(x, y));
        dragging = true;
        dragIndex = segment + 1;
        OnMouseMove(x, y, button);
    }
    c.UpdateCurve();
}

void CToneCurve::OnMouseMove(int x, int y, int) {
    if (!dragging) return;
    CToneCurveData& c = Active();
    const int n = static_cast<int>(c.points.size());
    if (dragIndex < 0 || dragIndex >= n) {
        dragging = false;
        return;
    }
    const bool end = dragIndex == 0 || dragIndex == n - 1;
    // Dragging an inner point out of the square deletes it and ends the drag; an end point is
    // clamped to the border instead.
    if ((x < 0 || x > 255 || y < 0 || y > 255) && !end) {
        c.points.erase(c.points.begin() + dragIndex);
        c.UpdateCurve();
        dragging = false;
        return;
    }
    double px = std::clamp(x, 0, 255), py = std::clamp(y, 0, 255);
    // Keeps the point from passing its neighbours: between points at 100 and 120, an x of 95
    // becomes 100 and one of 130 becomes 119.
    if (dragIndex > 0 && c.points[dragIndex - 1].x >= px) px = static_cast<int>(c.points[dragIndex - 1].x + 0.1);
    if (dragIndex < n - 1 && px >= c.points[dragIndex + 1].x) px = static_cast<int>(c.points[dragIndex + 1].x - 0.1);
    c.points[dragIndex] = CVector2<double>(px, py);
    c.UpdateCurve();
}

void CToneCurve::Draw(CImage32* image) const {
    image->Fill(Bpp32(0xFFFFFFFFu));
    DrawLine(image, 128, 0, 128, 256, Bpp32(0xFF000000u), 32);
    DrawLine(image, 0, 128, 256, 128, Bpp32(0xFF000000u), 32);
    constexpr uint32_t kColours[4] = {0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    const int active = ActiveChannel();
    for (int k = 0; k < 4; ++k) {
        const unsigned char o = k == active ? 255 : 32;
        for (int x = 0; x < 256; ++x) {
            // Image rows run downward, so values are flipped: a table entry of 64 lands on row
            // 191.
            const int r = std::clamp(static_cast<int>(255 - curves[k].table[x]), 0, 255);
            image->PixelSet(x, r, Bpp32(kColours[k]), o);
        }
    }
    const CPointList& pts = curves[active].points;
    for (size_t i = 0; i < pts.size(); ++i) {
        const int X = static_cast<int>(pts[i].x), Y = static_cast<int>(255 - pts[i].y);
        image->Fill(X - 3, Y - 3, 6, 6, Bpp32(0xFF000000u));
        // A white centre sets the two end points apart from the inner ones.
        if (i == 0 || i + 1 == pts.size()) image->Fill(X - 1, Y - 1, 2, 2, Bpp32(0xFFFFFFFFu));
    }
}

}  // namespace vuvo
