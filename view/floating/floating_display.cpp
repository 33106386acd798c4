/*
 * Turns the transform of the floating selection into a list of textured cells and paints those
 * cells band by band. PrepareFloatingDraw maps the mesh vertices or the four corners to display
 * pixels, pairs them with source positions at the chosen mipmap level and cuts the shape into
 * cells. DrawFloatingBand then picks the floating image of the recorded kind and level and draws
 * the same cells, shifted by the band's top row. Preparation has to finish first, because the
 * bands take kind, level and cells from its record.
 */
#include "view/floating/floating_display.h"

#include <algorithm>

#include "engine/layer/layer_types.h"
#include "view/floating/floating.h"

namespace vuvo {

namespace {

// The warps the display uses: 10 x 10 bilinear cells, 8 x 8 perspective cells, 8 x 8 cells a mesh cell.
constexpr int kDisplayDivisions = 10;
constexpr int kDisplayDepth = 3;
constexpr int kDisplayMeshDivisions = 8;

template <class TTile, class TChain>
const TTile* LevelImage(const TTile& base, const TChain& chain, int level) {
    return level == 0 ? &base : chain.Level(level);
}

}  // namespace

TFloatingDrawState PrepareFloatingDraw(CDidudViewFloating& floating, double scale, double originX, double originY,
                                       int level) {
    TFloatingDrawState state;
    // The default state is inactive, so every band returns at once when no transform is running.
    if (!floating.TransformMode()) return state;
    state.sourceKind = floating.LiftedType() == kLayerFolder ? kLayer32 : floating.LiftedType();
    state.level = std::clamp(level, 0, 7);
    // A rotate/zoom transform is held as parameters; without this call FreeV would still give the
    // corners of an earlier setting.
    if (floating.TypeRotZoom()) floating.StoreTransformV();
    const NRECT& r = floating.LiftedRect();
    // Source positions are in pixels of the reduced level: at level 2, k is 0.25 and a lifted
    // width of 400 becomes w = 100.
    const double k = 1.0 / (1 << state.level);
    const double w = r.w * k, h = r.h * k;
    auto display = [&](const CVector2<double>& p) {
        return CVector2<double>{(p.x - originX) * scale, (p.y - originY) * scale};
    };
    if (floating.TypeMesh()) {
        const int cols = floating.MeshWidth(), rows = floating.MeshHeight();
        TTexMesh mesh(static_cast<size_t>(rows), std::vector<TTexMapVertex>(static_cast<size_t>(cols)));
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) {
                const CVector2<double> p = display(floating.Mesh(i, j));
                // Vertices spread evenly over the source: with 4 columns and w = 90 they sit at 0,
                // 30, 60 and 90. The divisions need at least two columns and rows, which
                // MeshResize keeps.
                mesh[j][i] = {p.x, p.y, i * w / (cols - 1), j * h / (rows - 1)};
            }
        MeshCells(mesh, kDisplayMeshDivisions, &state.cells);
    } else {
        CTexMapVertex quad;
        const double uv[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        for (int i = 0; i < 4; ++i) {
            const CVector2<double> p = display(floating.FreeV(i));
            quad.Add(p.x, p.y, uv[i][0], uv[i][1]);
        }
        if (floating.TypeRotZoom()) {
            // Rotating and scaling a rectangle gives a parallelogram, which maps linearly, so one
            // undivided cell is exact.
            state.cells.push_back(TTexCell{quad.vertex[0], quad.vertex[1], quad.vertex[2], quad.vertex[3]});
        } else if (!floating.Perspective() || !PerspectiveCells(&quad, kDisplayDepth, &state.cells)) {
            // Also the fallback when perspective is on but PerspectiveCells returns false for
            // these corners.
            BilinearCells(&quad, kDisplayDivisions, &state.cells);
        }
    }
    state.active = !state.cells.empty();
    return state;
}

void DrawFloatingBand(CImage32* band, int top, const TFloatingDrawState& state, const CDidudViewFloating& floating,
                      const CTexmapInfo& info) {
    if (!state.active || band == nullptr) return;
    switch (state.sourceKind) {
        case kLayer8:
            // A null level image skips the drawing.
            if (const CImageTile8* src = LevelImage(floating.floating8, floating.mip8, state.level))
                DrawCells(band, src, state.cells, &info, top);
            break;
        case kLayer1:
            // The reduced levels of a 1-bit image are 8-bit.
            if (state.level == 0)
                DrawCells(band, &floating.floating1, state.cells, &info, top);
            else if (const CImageTile8* src = floating.mip1.Level(state.level))
                DrawCells(band, src, state.cells, &info, top);
            break;
        default:
            if (const CImageTile32* src = LevelImage(floating.floating32, floating.mip32, state.level))
                DrawCells(band, src, state.cells, &info, top);
            break;
    }
}

}  // namespace vuvo
