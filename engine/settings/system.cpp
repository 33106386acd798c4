#include "engine/settings/system.h"

#include <algorithm>
#include <array>

#include "core/files/config_file.h"

namespace vuvo {

namespace {

// Below 1 the steps alternate between a power of two and 1.33 times it; from 1 up, 1.5 times it.
constexpr std::array<double, kZoomSteps> kZoomTable = {
    0.015625, 0.02078125, 0.03125, 0.0415625, 0.0625, 0.083125, 0.125, 0.16625, 0.25,
    0.3325,   0.5,        0.665,   1.0,       1.5,    2.0,      3.0,   4.0,     6.0,
    8.0,      12.0,       16.0,    24.0,      32.0,   48.0,     64.0,
};

const std::string kFolder = kSystemConfigFolder;

void GetColor(const CConfigFile& file, const char* key, TBpp32& out) {
    int v = 0;
    if (ConfigGetNum(file, kFolder, key, v)) out = Bpp32(static_cast<uint32_t>(v) | 0xFF000000u);
}

void GetByte(const CConfigFile& file, const char* key, uint8_t& out) {
    int v = 0;
    if (ConfigGetNum(file, kFolder, key, v)) out = static_cast<uint8_t>(std::clamp(v, 0, 255));
}

void GetNum(const CConfigFile& file, const char* key, int32_t& out, int low, int high) {
    int v = 0;
    if (ConfigGetNum(file, kFolder, key, v)) out = std::clamp(v, low, high);
}

}  // namespace

CDidudSystem::CDidudSystem() { SetZoomConstant(); }

void CDidudSystem::SetZoomConstant() { zoomTable.assign(kZoomTable.begin(), kZoomTable.end()); }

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
    fine.push_back(zoomTable.back());
    zoomTable = std::move(fine);
}

void CDidudSystem::GetCopyPos(int* x, int* y, const void* document) const {
    const bool same = document == copySource;
    *x = same ? copyX : 0;
    *y = same ? copyY : 0;
}

void CDidudSystem::GetCopyPosBySerial(int* x, int* y, uint64_t documentSerial) const {
    const bool same = documentSerial != 0 && documentSerial == copySerial;
    *x = same ? copyX : 0;
    *y = same ? copyY : 0;
}

TBpp32 CDidudSystem::BGColor() const { return Bpp32(0xFFF0F0F0); }

void CDidudSystem::LoadConfig(const CConfigFile& file) {
    ConfigGetBool(file, kFolder, "MultiThread", multiThread);
    ConfigGetBool(file, kFolder, "FitZoom", fitZoom);
    ConfigGetBool(file, kFolder, "LayerPreview", layerPreview);
    GetColor(file, "QuickMaskColor", quickMaskColor);
    GetByte(file, "QuickMaskAlpha", quickMaskAlpha);
    bool ants = (selectView & 1) != 0, colour = (selectView & 2) != 0;
    const bool hasAnts = ConfigGetBool(file, kFolder, "SelectAnts", ants);
    const bool hasColour = ConfigGetBool(file, kFolder, "SelectColor", colour);
    // Neither way of showing the selection would hide it altogether: keep what was set then.
    if ((hasAnts || hasColour) && (ants || colour)) selectView = (ants ? 1 : 0) | (colour ? 2 : 0);
    GetColor(file, "SelectColorValue", selectColor);
    GetByte(file, "SelectColorAlpha", selectColorAlpha);
    ConfigGetBool(file, kFolder, "RulerShow", rulerShow);
    GetNum(file, "GridUnit", grid.unit, 0, 1);
    ConfigGetBool(file, kFolder, "GridShow", grid.shown);
    GetNum(file, "GridPixelX", grid.spacingX, 1, 32760);
    GetNum(file, "GridPixelY", grid.spacingY, 1, 32760);
    double cm = 0.0;
    if (ConfigGetReal(file, kFolder, "GridCmX", cm) && cm > 0.0 && cm <= 1000.0) grid.spacingCmX = cm;
    if (ConfigGetReal(file, kFolder, "GridCmY", cm) && cm > 0.0 && cm <= 1000.0) grid.spacingCmY = cm;
    GetNum(file, "GridZoom", gridZoom, 1, 64);
    ConfigGetBool(file, kFolder, "GridZoomEnabled", gridZoomEnabled);
    ConfigGetBool(file, kFolder, "BrushsizeShow", brushSizeShow);
    ConfigGetBool(file, kFolder, "SkipGrid", skipGrid);
    GetNum(file, "ViewRotDeg", viewRotDeg, 1, 180);
    GetNum(file, "FrameMarginX", frameMarginX, 0, 32760);
    GetNum(file, "FrameMarginY", frameMarginY, 0, 32760);
    GetNum(file, "FrameMarginUnit", frameMarginUnit, 0, 1);
    ConfigGetBool(file, kFolder, "ZoomCenter", zoomCenter);
    GetNum(file, "DragZoomType", dragZoomType, 0, 1);
    ConfigGetBool(file, kFolder, "RightSpoit", rightSpoit);
}

void CDidudSystem::SaveConfig(CConfigFile& file) const {
    ConfigSetBool(file, kFolder, "MultiThread", multiThread);
    ConfigSetBool(file, kFolder, "FitZoom", fitZoom);
    ConfigSetBool(file, kFolder, "LayerPreview", layerPreview);
    ConfigSetNum(file, kFolder, "QuickMaskColor", static_cast<int>(quickMaskColor.c & 0x00FFFFFFu));
    ConfigSetNum(file, kFolder, "QuickMaskAlpha", quickMaskAlpha);
    ConfigSetBool(file, kFolder, "SelectAnts", (selectView & 1) != 0);
    ConfigSetBool(file, kFolder, "SelectColor", (selectView & 2) != 0);
    ConfigSetNum(file, kFolder, "SelectColorValue", static_cast<int>(selectColor.c & 0x00FFFFFFu));
    ConfigSetNum(file, kFolder, "SelectColorAlpha", selectColorAlpha);
    ConfigSetBool(file, kFolder, "RulerShow", rulerShow);
    ConfigSetNum(file, kFolder, "GridUnit", grid.unit);
    ConfigSetBool(file, kFolder, "GridShow", grid.shown);
    ConfigSetNum(file, kFolder, "GridPixelX", grid.spacingX);
    ConfigSetNum(file, kFolder, "GridPixelY", grid.spacingY);
    ConfigSetReal(file, kFolder, "GridCmX", grid.spacingCmX);
    ConfigSetReal(file, kFolder, "GridCmY", grid.spacingCmY);
    ConfigSetNum(file, kFolder, "GridZoom", gridZoom);
    ConfigSetBool(file, kFolder, "GridZoomEnabled", gridZoomEnabled);
    ConfigSetBool(file, kFolder, "BrushsizeShow", brushSizeShow);
    ConfigSetBool(file, kFolder, "SkipGrid", skipGrid);
    ConfigSetNum(file, kFolder, "ViewRotDeg", viewRotDeg);
    ConfigSetNum(file, kFolder, "FrameMarginX", frameMarginX);
    ConfigSetNum(file, kFolder, "FrameMarginY", frameMarginY);
    ConfigSetNum(file, kFolder, "FrameMarginUnit", frameMarginUnit);
    ConfigSetBool(file, kFolder, "ZoomCenter", zoomCenter);
    ConfigSetNum(file, kFolder, "DragZoomType", dragZoomType);
    ConfigSetBool(file, kFolder, "RightSpoit", rightSpoit);
}

}  // namespace vuvo
