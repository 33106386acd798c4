/*
 * Gives each core its serial at construction, copies plain properties between cores, empties the
 * stroke buffers and samples the modifier keys. The key flags are a snapshot, current only as of
 * the last UpdateKeyState call.
 */
#include "engine/document/core.h"

#include <algorithm>
#include <atomic>

#include "platform/ui_services.h"

namespace vuvo {

namespace {

constexpr uint16_t kKeyShift = 16;
constexpr uint16_t kKeyControl = 17;

uint64_t NextDocumentSerial() {
    static std::atomic<uint64_t> last{0};
    // The atomic increment gives cores constructed on different threads different numbers; the
    // first is 1.
    return ++last;
}

}  // namespace

CDidudCore::CDidudCore(CDidudAlign* a, CDidudSystem* s)
    : align(a), system(s), preview(std::make_unique<CImage32>()), previewSmall(std::make_unique<CImage32>()),
      serial_(NextDocumentSerial()) {}

CDidudCore::~CDidudCore() = default;

void CDidudCore::Copy(const CDidudCore& source) {
    if (&source == this) return;
    comicGuideVisible = source.comicGuideVisible;
    comicGuide = source.comicGuide;
    spread = source.spread;
    nuritashi = source.nuritashi;
    innerWidth = source.innerWidth;
    innerHeight = source.innerHeight;
    outerWidth = source.outerWidth;
    outerHeight = source.outerHeight;
    spineWidth = source.spineWidth;
    edited = source.edited;
    name = source.name;
    guides = source.guides;
    createTime = source.createTime;
    revision = source.revision;
    // Only the numbers change here; the tiled buffers keep their old size until the engine's
    // OnResize runs, which CopyProp calls right after this copy.
    width = source.width;
    height = source.height;
    dpi = source.dpi;
    checkerBG = source.checkerBG;
    bgColor = source.bgColor;
}

void CDidudCore::ClearBrushTmp() {
    strokeDensity1.Clear();
    strokeDensity2.Clear();
    strokeWork32.Clear();
    strokeLayer32.Clear();
    strokeLayer8.Clear();
}

void CDidudCore::UpdateKeyState() {
    UiServices& ui = CurrentUiServices();
    shiftDown = ui.IsKeyDown(kKeyShift);
    ctrlDown = ui.IsKeyDown(kKeyControl);
}

}  // namespace vuvo
