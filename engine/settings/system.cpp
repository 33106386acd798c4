/*
 * Maps the application settings to and from one section of a configuration file and builds the
 * zoom tables. Loading hands the grid spacings to the setters, which clamp them, and bounds or
 * masks several other numbers itself; saving writes the fields as they stand. LoadConfig reads
 * UIMag, so the magnification has to be set before it. The copy position getters answer from the
 * fields describing the last copy and fall back to the origin for another document.
 */
#include "engine/settings/system.h"

#include <algorithm>
#include <array>

#include "core/files/config_file.h"
#include "engine/settings/ui_helpers.h"

namespace vuvo {

namespace {

// Below 1 the steps alternate between a power of two and 1.33 times it; from 1 up, 1.5 times it.
constexpr std::array<double, kZoomSteps> kZoomTable = {
    0.015625, 0.02078125, 0.03125, 0.0415625, 0.0625, 0.083125, 0.125, 0.16625, 0.25,
    0.3325,   0.5,        0.665,   1.0,       1.5,    2.0,      3.0,   4.0,     6.0,
    8.0,      12.0,       16.0,    24.0,      32.0,   48.0,     64.0,
};

const std::string kFolder = kSystemConfigFolder;

}  // namespace

CDidudSystem::CDidudSystem() { SetZoomConstant(); }

void CDidudSystem::SetZoomConstant() { zoomTable.assign(kZoomTable.begin(), kZoomTable.end()); }

// Starts again from the standard table, so a second call does not subdivide the fine one. The 24
// gaps give three entries each and the last step one more, 73 in all. The gap from 1.0 to 1.5, for
// example, yields 1.0, 1.1 and 1.25.
void CDidudSystem::SetZoomConstant2() {
    SetZoomConstant();
    std::vector<double> fine;
    fine.reserve(kZoomStepsFine);
    for (size_t i = 0; i + 1 < zoomTable.size(); ++i) {
        const double a = zoomTable[i], b = zoomTable[i + 1];
        fine.push_back(a);
        fine.push_back(a + 0.2 * (b - a));
        fine.push_back(a + 0.5 * (b - a));
    }
    // The last step has no next one to head toward, so the loop stops short of it and it is added
    // alone.
    fine.push_back(zoomTable.back());
    zoomTable = std::move(fine);
}

void CDidudSystem::GetCopyPos(int* x, int* y, const void* document) const {
    const bool same = document == copySource;
    *x = same ? copyX : 0;
    *y = same ? copyY : 0;
}

// Serial 0 stands for no copy, so a document serial of 0 must not match a copySerial that is still
// 0.
void CDidudSystem::GetCopyPosBySerial(int* x, int* y, uint64_t documentSerial) const {
    const bool same = documentSerial != 0 && documentSerial == copySerial;
    *x = same ? copyX : 0;
    *y = same ? copyY : 0;
}

TBpp32 CDidudSystem::BGColor() const { return Bpp32(0xFFF0F0F0); }

// The keys are read in the settings' own order, each rule on its key (a value of another kind counts as
// missing).
void CDidudSystem::LoadConfig(const CConfigFile& file) {
    ConfigGetBool(file, kFolder, "RulerShow", rulerShow);
    ConfigGetBool(file, kFolder, "BrushsizeShow", brushSizeShow);
    ConfigGetBool(file, kFolder, "SkipGrid", skipGrid);
    ConfigGetBool(file, kFolder, "LayerPreview", layerPreview);
    // Scales the current side and drops the fraction: at a magnification of 1.5 the default 36
    // becomes 54. The result replaces the side, so loading again into the same object scales 54 to
    // 81.
    SetLayerThumb(static_cast<int32_t>(LayerThumb() * UIMag()));
    fitZoom = true;
    ConfigGetBool(file, kFolder, "FitZoom", fitZoom);
    // multiThread keeps what the program set from the processor count until the key says otherwise.
    ConfigGetBool(file, kFolder, "MultiThread", multiThread);
    ConfigGetNum(file, kFolder, "GridZoom", gridZoom);
    ConfigGetBool(file, kFolder, "GridZoomEnabled", gridZoomEnabled);
    grid.shown = false;
    ConfigGetBool(file, kFolder, "GridShow", grid.shown);
    int n = 0;
    double r = 0.0;
    // Each setter takes both axes, so the one not being read is passed its current value. The
    // setters also switch the unit, to pixels here and to centimetres below, which is why GridUnit
    // has to be read after all four spacings; without that key the last spacing found decides the
    // unit.
    if (ConfigGetNum(file, kFolder, "GridPixelX", n)) SetGridPixels(n, grid.spacingY);
    if (ConfigGetNum(file, kFolder, "GridPixelY", n)) SetGridPixels(grid.spacingX, n);
    if (ConfigGetReal(file, kFolder, "GridCmX", r)) SetGridCm(r, grid.spacingCmY);
    if (ConfigGetReal(file, kFolder, "GridCmY", r)) SetGridCm(grid.spacingCmX, r);
    // Only the two units exist; another number would index past them.
    if (ConfigGetNum(file, kFolder, "GridUnit", n)) grid.unit = std::clamp(n, 0, 1);
    // Both start as true, so a missing key counts as that view being on; with neither key in the
    // file selectView becomes 3.
    bool ants = true, colour = true;
    ConfigGetBool(file, kFolder, "SelectAnts", ants);
    ConfigGetBool(file, kFolder, "SelectColor", colour);
    // Neither way of showing the selection would hide it altogether: keep what was set then.
    if (ants || colour) selectView = (ants ? 1 : 0) | (colour ? 2 : 0);
    // Masked rather than clamped: 256 becomes 0, not 255.
    if (ConfigGetNum(file, kFolder, "SelectColorAlpha", n)) selectColorAlpha = static_cast<uint8_t>(n & 0xFF);
    // The top byte is forced to opaque whatever the file holds, so 0x000000FF is stored as
    // 0xFF0000FF.
    if (ConfigGetNum(file, kFolder, "SelectColorValue", n)) selectColor = Bpp32(static_cast<uint32_t>(n) | 0xFF000000u);
    if (ConfigGetNum(file, kFolder, "QuickMaskAlpha", n)) quickMaskAlpha = static_cast<uint8_t>(n & 0xFF);
    if (ConfigGetNum(file, kFolder, "QuickMaskColor", n)) quickMaskColor = Bpp32(static_cast<uint32_t>(n) | 0xFF000000u);
    ConfigGetNum(file, kFolder, "FrameMarginX", frameMarginX);
    ConfigGetNum(file, kFolder, "FrameMarginY", frameMarginY);
    ConfigGetNum(file, kFolder, "FrameMarginUnit", frameMarginUnit);
    // One step of the rotate-view commands: a whole turn or nothing is no step.
    if (ConfigGetNum(file, kFolder, "ViewRotDeg", n)) viewRotDeg = std::clamp(n, 1, 90);
    ConfigGetBool(file, kFolder, "ZoomCenter", zoomCenter);
    dragZoomType = 1;
    // A number other than 0 or 1 is dropped, which leaves the 1 set just above.
    if (ConfigGetNum(file, kFolder, "DragZoomType", n) && (n == 0 || n == 1)) dragZoomType = n;
    if (ConfigGetNum(file, kFolder, "DragZoomDir", n) && n == 1) dragZoomSense = 1;
    rightSpoit = false;
    ConfigGetBool(file, kFolder, "RightSpoit", rightSpoit);
}

// Choosing pixel spacings also makes pixels the unit in use, while the centimetre spacings stay
// stored for a later switch. Zero and negative input become 5, so the grid step is never zero.
void CDidudSystem::SetGridPixels(int x, int y) {
    grid.spacingX = std::clamp(x, 5, 1000);
    grid.spacingY = std::clamp(y, 5, 1000);
    grid.unit = 0;
}

void CDidudSystem::SetGridCm(double x, double y) {
    // A value that is no number clamps to the small end rather than passing through.
    grid.spacingCmX = x >= 0.1 ? std::min(x, 100.0) : 0.1;
    grid.spacingCmY = y >= 0.1 ? std::min(y, 100.0) : 0.1;
    grid.unit = 1;
}

void CDidudSystem::SaveConfig(CConfigFile& file) const {
    for (int group = 0; group < kSystemConfigGroups; ++group) SaveConfig(file, group);
}

// A group number without a case writes nothing. A new key belongs in one of these groups and in
// LoadConfig, or it will not survive a restart.
void CDidudSystem::SaveConfig(CConfigFile& file, int group) const {
    switch (group) {
    case 0:
        ConfigSetBool(file, kFolder, "GridShow", grid.shown);
        ConfigSetNum(file, kFolder, "GridZoom", gridZoom);
        ConfigSetBool(file, kFolder, "GridZoomEnabled", gridZoomEnabled);
        ConfigSetNum(file, kFolder, "GridUnit", grid.unit);
        ConfigSetNum(file, kFolder, "GridPixelX", grid.spacingX);
        ConfigSetNum(file, kFolder, "GridPixelY", grid.spacingY);
        ConfigSetReal(file, kFolder, "GridCmX", grid.spacingCmX);
        ConfigSetReal(file, kFolder, "GridCmY", grid.spacingCmY);
        ConfigSetBool(file, kFolder, "RulerShow", rulerShow);
        ConfigSetBool(file, kFolder, "BrushsizeShow", brushSizeShow);
        ConfigSetBool(file, kFolder, "SkipGrid", skipGrid);
        ConfigSetBool(file, kFolder, "FitZoom", fitZoom);
        ConfigSetBool(file, kFolder, "LayerPreview", layerPreview);
        ConfigSetBool(file, kFolder, "MultiThread", multiThread);
        // The two bits of selectView become two keys, which LoadConfig joins again: a value of 2
        // writes false here and true for the colour.
        ConfigSetBool(file, kFolder, "SelectAnts", (selectView & 1) != 0);
        ConfigSetBool(file, kFolder, "SelectColor", (selectView & 2) != 0);
        ConfigSetNum(file, kFolder, "SelectColorAlpha", selectColorAlpha);
        // Written as a signed number, so an opaque colour comes out negative: 0xFF0000FF is stored
        // as -16776961. The cast back to unsigned in LoadConfig restores the same bits.
        ConfigSetNum(file, kFolder, "SelectColorValue", static_cast<int32_t>(selectColor.c));
        ConfigSetNum(file, kFolder, "QuickMaskAlpha", quickMaskAlpha);
        ConfigSetNum(file, kFolder, "QuickMaskColor", static_cast<int32_t>(quickMaskColor.c));
        break;
    case 1:
        ConfigSetNum(file, kFolder, "FrameMarginX", frameMarginX);
        ConfigSetNum(file, kFolder, "FrameMarginY", frameMarginY);
        ConfigSetNum(file, kFolder, "FrameMarginUnit", frameMarginUnit);
        break;
    case 2:
        ConfigSetNum(file, kFolder, "ViewRotDeg", viewRotDeg);
        ConfigSetBool(file, kFolder, "ZoomCenter", zoomCenter);
        ConfigSetNum(file, kFolder, "DragZoomType", dragZoomType);
        ConfigSetNum(file, kFolder, "DragZoomDir", dragZoomSense);
        ConfigSetBool(file, kFolder, "RightSpoit", rightSpoit);
        break;
    default:
        break;
    }
}

}  // namespace vuvo
