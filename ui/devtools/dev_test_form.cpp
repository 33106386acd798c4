#include "ui/devtools/dev_test_form.h"

#include <memory>
#include <string>

#include "core/blit/blt_info.h"
#include "core/image/image8.h"
#include "core/text/text_encoding.h"
#include "engine/brush_info/brush_info.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/tool/didud_control.h"
#include "platform/clock.h"
#include "platform/memory_status.h"
#include "platform/wait_cursor.h"
#include "tiles/disc/circle_fill.h"
#include "tiles/draw/line_draw.h"
#include "tiles/tile/image_tile.h"
#include "tiles/tile/tile_blit.h"
#include "toolkit/button.h"
#include "toolkit/control_rows.h"
#include "ui/devtools/bench_groups.h"
#include "ui/devtools/dev_memory.h"
#include "ui/devtools/mobile.h"
#include "view/commands/view_event.h"
#include "view/view.h"

namespace vuvo {

TFormDevTest* FormDevTest = nullptr;

namespace {

// The light grey checkerboard under the 8-bit patterns.
void DevTestChecker(CImage32& image) { image.FillChecker(TBpp32{0xFFF8F8F8u}, TBpp32{0xFFF0F0F0u}, 16); }

// Each 8-bit value as the coverage of black ink over the picture.
template <class Image8>
void DevTestShow8(CImage32& picture, Image8& source) {
    CBltInfo<TBpp32> info;
    info.operation = kBltNormalDA;
    info.opacity = 255;
    info.cacheIndex = -1;
    BltAnyway(&info, &picture, 0, 0, &source, 0, 0, source.width, source.height);
}

}  // namespace

TFormDevTest::TFormDevTest(TComponent* owner) : TForm(owner) {
    using K = TControlKind;
    DesignForm(*this, {u"FormDevTest", u"Dev Test", 500, 393, bsSizeable, poScreenCenter});
    // Built in the tab order: Line, Circle, Stroke, the two leaks, Line 2.
    BuildControls(*this, {
        {K::Button, u"ButtonLine", {}, {8, 8, 49, 25}, u"Line", Into(ButtonLine)},
        {K::Button, u"ButtonCircle", {}, {63, 8, 50, 25}, u"Circle", Into(ButtonCircle)},
        {K::Button, u"ButtonStroke", {}, {119, 8, 74, 25}, u"Stroke", Into(ButtonStroke)},
        {K::Button, u"ButtonLeakPossible", {}, {8, 39, 89, 25}, u"Leak (Possible)", Into(ButtonLeakPossible)},
        {K::Button, u"ButtonLeakRough", {}, {103, 39, 90, 25}, u"Leak (Rough)", Into(ButtonLeakRough)},
        {K::Button, u"ButtonLine2", {}, {199, 8, 58, 25}, u"Line 2", Into(ButtonLine2)},
    });
    ButtonLine->OnClick = [this](TObject*) { ButtonLineClick(); };
    ButtonCircle->OnClick = [this](TObject*) { ButtonCircleClick(); };
    ButtonStroke->OnClick = [this](TObject*) { Stroke(); };
    ButtonLine2->OnClick = [this](TObject*) { ButtonLine2Click(); };
    ButtonLeakPossible->OnClick = [this](TObject*) { Leak(true); };
    ButtonLeakRough->OnClick = [this](TObject*) { Leak(false); };
    // The picture reaches the window only when a pattern ends; a repaint shows what the surface holds.
    OnResize = [this](TObject*) { FormResize(); };
    FormResize();
}

TFormDevTest::~TFormDevTest() {
    for (void* block : leaked_) leakHeap_->Free(block);
}

void TFormDevTest::FormResize() { image_.Resize(ClientWidth(), ClientHeight()); }

void TFormDevTest::ButtonLineClick() {
    CImage8 spans(ClientWidth(), ClientHeight());
    spans.Fill(0, 0, spans.width, spans.height, TBpp8{0});
    DevTestChecker(image_);
    const TBpp8 ink{255};
    // Full-strength spans; in a window of the default size the second lies below the image and the third
    // runs past its right edge.
    spans.DrawXLine(100, 200, 100, ink, 255);
    spans.DrawXLine(100, 200, 1100, ink, 255);
    spans.DrawXLine(200, 1200, 300, ink, 255);
    // Three blocks mixed over each other, the last one taking ink away.
    for (int y = 0; y < 200; ++y) spans.DrawXLine(50, 250, y, ink, 128);
    for (int y = 50; y < 250; ++y) spans.DrawXLine(100, 300, y, ink, 32);
    for (int y = 100; y < 150; ++y) spans.DrawXLine(150, 200, y, TBpp8{0}, 200);
    DevTestShow8(image_, spans);
    image_.Display(Handle());
}

void TFormDevTest::ButtonCircleClick() {
    CImageTile8 discs;
    discs.Resize(ClientWidth(), ClientHeight());
    DevTestChecker(image_);
    CCircleInfo<TBpp8> info;
    info.color = TBpp8{128};
    FillCircleAA8(&discs, nullptr, 0, 0, 100.0, 100.0, 50.0, &info);
    // Where the second disc overlaps the first, each pixel keeps the larger value: 128 inside the first.
    info.color = TBpp8{64};
    info.maximum = true;
    FillCircleAA8(&discs, nullptr, 0, 0, 130.0, 130.0, 50.0, &info);
    DevTestShow8(image_, discs);
    image_.Display(Handle());
    discs.Free();
}

void TFormDevTest::ButtonLine2Click() {
    image_.Fill(0, 0, image_.width, image_.height, TBpp32{0xFFFFFFFFu});
    static constexpr struct {
        double x1, y1, x2, y2;
        unsigned char opacity;
    } kDevTestLines[] = {
        {10.8, 101.0, 11.2, 101.1, 255},
        {10.8, 151.0, 12.2, 151.1, 255},
        {10.2, 201.0, 10.6, 201.1, 255},
        // Twice on purpose: each pixel is composed two times at half strength.
        {10.8, 251.0, 12.2, 251.1, 128},
        {10.8, 251.0, 12.2, 251.1, 128},
    };
    for (const auto& line : kDevTestLines)
        DrawLine(&image_, line.x1, line.y1, line.x2, line.y2, TBpp32{0xFF000000u}, line.opacity);
    image_.Display(Handle());
}

void TFormDevTest::Stroke() {
    auto facade = std::make_unique<CDidudMobile>();
    CDidudMobile& m = *facade;
    m.System()->multiThread = true;
    // The paper is composited under the layers.
    m.Engine()->checkerBG = false;
    m.CanvasNew(3000, 3000, 600);
    m.OnResize(750, 750);
    // At a quarter of full size the whole canvas fills the view.
    m.View()->event->OnZoom(Handle(), 0.25);
    m.View()->SetViewCenter(1500.0, 1500.0);
    m.View()->UpdateView(Handle());
    m.Control()->BrushNormal()->size = 500.0;
    CPointList points;
    DevBenchSetStroke(&points, 200);
    const uint64_t start = NTick();
    {
        const CWaitCursor wait;
        DevBenchDrawStroke(Handle(), m, points);
    }
    const auto ms = static_cast<int32_t>(static_cast<uint32_t>(NTick() - start));
    SetCaption(utf8_to_unicode(std::to_string(ms) + " ms"));
}

void TFormDevTest::Leak(bool possible) {
    const CWaitCursor wait;
    DevHeap& from = heap ? *heap : DevHeap::System();
    if (leakHeap_ == nullptr) leakHeap_ = &from;
    // Blocks already held are counted by the system as taken, so the cap is read afresh.
    const int count = LeakTest(possible, leakCap != 0 ? leakCap : AllocationCap(), &leaked_, from);
    SetCaption(utf8_to_unicode(std::to_string(count) + " MB"));
}

}  // namespace vuvo
