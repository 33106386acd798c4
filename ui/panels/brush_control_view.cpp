/*
 * Draws the brush panel and turns mouse input into brush settings: a preview disc, three bars for
 * size, minimum width and opacity, and one row per brush option. Initialize must run first, as it
 * supplies the icons and the control through which the current brush is found. A press starts a
 * drag and then passes through OnMouseMove, which writes the values; UpdateView only reads them.
 * Drawing and hit testing share the same option rectangles and the same usable test, so change
 * them together.
 */
#include "ui/panels/brush_control_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/pixel/ui_colors.h"
#include "engine/brush_info/brush_info.h"
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "tiles/disc/circle_fill_plain.h"
#include "ui/panels/panel_draw.h"
#include "ui/panels/panel_text.h"

namespace vuvo {

namespace {

// Positions in icons, filled in by Initialize.
enum TBrushIcon : int { kIconSize = 0, kIconMinWidth = 1, kIconOpacity = 2, kIconUnticked = 3, kIconTicked = 4 };

constexpr int kOptionLeft = 83;
constexpr int kOptionTop = 65;
constexpr int kOptionPitch = 16;

// Row 2, for example, starts at 65 + 16 * 2 = 97.
int OptionTop(int i) { return kOptionTop + kOptionPitch * i; }

// The types whose option labels the program defines (a script's labels are its own).
bool BrushLabelsKnown(TBrushType type) {
    switch (type) {
        case btWC: case btEdge: case btBlur: case btPattern: case btBitmap: case btScatter: case btScatterWC:
        case btBitmapWC:
            return true;
        default:
            return false;
    }
}

std::u16string OptionLabel(const CBrushInfo& brush, int i) {
    const std::u16string& label = brush.prop.name[i];
    const int language = SLocale();
    // Language 0 shows the label as stored, and so does a type outside the known list.
    if (language == 0 || !BrushLabelsKnown(brush.type)) return label;
    return TranslateBrushPropLabel(label, static_cast<TEngineLanguage>(language));
}

void BrushPreviewDisc(CImage32* image, double r, TBpp32 colour, unsigned char a) {
    // The centre is (32, 32) and the farthest corner about 45 pixels away, so a radius above 64
    // covers the whole preview and a plain fill gives the same picture without drawing a huge
    // circle.
    if (r > 64) {
        image->Fill(colour, a);
        return;
    }
    CCircleInfo<TBpp32> disc;
    disc.color = colour;
    disc.opacity = a;
    FillCircleAA(image, 32, 32, r, &disc);
}

}  // namespace

CDidudBrushControlView::CDidudBrushControlView() = default;
CDidudBrushControlView::~CDidudBrushControlView() = default;

// Null before Initialize has supplied a control, or when there is no current brush, so callers
// must check.
CBrushInfo* CDidudBrushControlView::Brush() const { return control != nullptr ? control->stroke.Info() : nullptr; }

int CDidudBrushControlView::OptionCount(const CBrushInfo* brush) {
    // The count may come from a script, so it is held to the size of the property arrays before
    // anyone indexes them.
    return brush == nullptr ? 0 : std::clamp(brush->prop.count, 0, CBrushProperty::kMax);
}

bool CDidudBrushControlView::OptionUsable(const CBrushInfo* brush, int i) {
    if (i < 0 || i >= OptionCount(brush)) return false;
    const int link = brush->prop.link[i];
    // -1 means that no other option governs this one. Otherwise it is usable only while the option
    // at link has the value 1.
    if (link == -1) return true;
    // A governing index outside the block (a damaged script) counts as a box that is off.
    return link >= 0 && link < CBrushProperty::kMax && brush->prop.value[link] == 1;
}

int CDidudBrushControlView::OptionType(const CBrushInfo* brush, int i) {
    const int lo = brush->prop.min[i];
    const int hi = brush->prop.max[i];
    if (lo == 0 && hi == 1) return kOptionCheck;
    // The difference is taken in 64 bits because limits far apart would overflow an int. A range
    // of 0 to 10 gives cells, 0 to 11 a bar.
    return int64_t{hi} - lo <= 10 ? kOptionCells : kOptionBar;
}

NRECT CDidudBrushControlView::OptionTrackRect(int i) { return NRECT(kOptionLeft, OptionTop(i), 100, 14); }

// Without the icon the rectangle has zero width and height.
NRECT CDidudBrushControlView::OptionCheckRect(int i) const {
    const CImageViewWin32* box = icons[kIconUnticked];
    return NRECT(kOptionLeft, OptionTop(i), box ? box->width : 0, box ? box->height : 0);
}

void CDidudBrushControlView::Initialize(CImageViewWin32* sizeIcon, CImageViewWin32* minWidthIcon,
                                        CImageViewWin32* opacityIcon, CImageViewWin32* unticked,
                                        CImageViewWin32* ticked, CDidudControl* settings) {
    icons[kIconSize] = sizeIcon;
    icons[kIconMinWidth] = minWidthIcon;
    icons[kIconOpacity] = opacityIcon;
    icons[kIconUnticked] = unticked;
    icons[kIconTicked] = ticked;
    control = settings;
    const CBrushInfo* brush = Brush();
    sizeBar.InitPos(83, 4, 120, 15);
    sizeBar.ClearPosValue();
    // The scale is uneven to give small sizes more room: the first half of the track covers 0 to
    // 100, the second half 100 to 2000. The old points are cleared first so that a second
    // Initialize does not add to them.
    for (auto [pos, value] : {std::pair{0.0, 0.0}, {0.5, 25.0}, {0.75, 50.0}, {1.0, 100.0}, {1.5, 500.0}, {2.0, 2000.0}})
        sizeBar.AddPosValue(pos, value);
    if (brush) sizeBar.SetValue(brush->size);
    minWidthBar.InitPos(83, 24, 120, 15);
    minWidthBar.InitRange(0, 1, 1);
    minWidthBar.AddPos(brush ? brush->minR : 0.0);
    opacityBar.InitPos(83, 44, 120, 15);
    opacityBar.InitRange(0, 1, 1);
    opacityBar.AddPos(brush ? brush->alpha : 1.0);
}

void CDidudBrushControlView::DrawPreview(const CBrushInfo& brush, double zoom) {
    // size is a diameter, so 40 at zoom 0.5 gives radius 10. minR is a fraction of it: 0.25 draws
    // the inner disc at 2.5.
    const double r = zoom * brush.size * 0.5;
    const auto a = static_cast<unsigned char>(std::clamp(std::trunc(brush.alpha * 255.0), 0.0, 255.0));
    BrushPreviewDisc(&preview, r, TBpp32{0xFF808080u}, a);
    BrushPreviewDisc(&preview, r * brush.minR, TBpp32{0xFF000000u}, a);
    if (brush.size != brush.storedSize) PanelText(&preview, u"*", 3, 2, 12, TBpp32{0xFF404040u});
}

void CDidudBrushControlView::DrawOption(const CBrushInfo& brush, int i) {
    const int y0 = OptionTop(i);
    const bool usable = OptionUsable(&brush, i);
    CImage32 label(80, 14);
    label.Fill(TBpp32{0xFFF0F0F0u});
    PanelText(&label, OptionLabel(brush, i), 3, 1, 12, usable ? TBpp32{0xFF000000u} : TBpp32{0xFFB0B0B0u});
    view.Blt(1, y0, &label);
    // An unusable option shows only its greyed label, which matches OnMouseDown ignoring clicks on
    // it.
    if (!usable) return;
    const CBrushProperty& p = brush.prop;
    const int kind = OptionType(&brush, i);
    if (kind == kOptionCheck) {
        const CImageViewWin32* box = icons[p.value[i] == 1 ? kIconTicked : kIconUnticked];
        if (box) view.Blt(kOptionLeft, y0, box);
        return;
    }
    if (kind == kOptionCells) {
        // There is one cell per step above the minimum. A range of 1 to 5 with value 3 draws 4
        // cells and lights 2, and the minimum lights none.
        const int n = p.max[i] - p.min[i];
        const int64_t v = int64_t{p.value[i]} - p.min[i];
        const TBpp32 on = PanelGradColour(128);
        for (int j = 0; j < n; ++j) view.Fill(kOptionLeft + 10 * j, y0, 8, 13, j < v ? on : TBpp32{0xFFFFFFFFu});
    } else {
        view.Fill(kOptionLeft, y0, 100, 14, TBpp32{0xFFFFFFFFu});
        // Columns past the view cannot show; a huge value from a script must not make a huge loop.
        const int value = p.value[i];
        const int last = std::min(value, view.width);
        for (int c = 0; c <= last; ++c) {
            // The column at the value itself gets the highlight. Column 100 reaches 255, and the
            // remainder keeps later columns in range: 103 gives 262, which wraps to 6.
            const TBpp32 colour = c == value ? UIColorHighlight3() : PanelGradColour((c * 255 / 100) % 256);
            for (int row = 0; row < 14; ++row) view.PixelSet(kOptionLeft + c, y0 + row, colour);
        }
        PanelFrame(&view, 82, y0 - 1, 183, y0 + 14, TBpp32{0xFF606060u}, 255);
    }
    // The offset changes only the number shown, not the stored value: 3 with offset 1 reads 4. The
    // sum is 64-bit so that large script values cannot overflow it.
    const std::string digits = std::to_string(int64_t{p.value[i]} + p.offset[i]);
    PanelText(&view, std::u16string(digits.begin(), digits.end()), 187, y0 + 2, 12, TBpp32{0xFFFFFFFFu});
}

void CDidudBrushControlView::UpdateView(HWND window, double zoom) {
    view.Fill(TBpp32{0xFF808080u});
    preview.Fill(TBpp32{0xFFFFFFFFu});
    const CBrushInfo* brush = Brush();
    if (brush) DrawPreview(*brush, zoom);
    PanelFrame(&preview, 0, 0, 63, 63, TBpp32{0xFF000000u}, 128);
    if (mouseX >= 0 && mouseX <= 63 && mouseY <= 63) {
        PanelFrame(&preview, 0, 0, 63, 63, TBpp32{0xFFFF0000u}, 96);
        PanelFrame(&preview, 1, 1, 62, 62, TBpp32{0xFFFF0000u}, 96);
    }
    view.Blt(0, 0, &preview);
    const int iconY[3] = {4, 24, 44};
    for (int k = 0; k < 3; ++k)
        if (icons[k]) view.Blt(66, iconY[k], icons[k]);
    sizeBar.Blt(&view);
    minWidthBar.Blt(&view);
    opacityBar.Blt(&view);
    // OptionCount answers 0 for a null brush, so the loop body never dereferences one.
    for (int i = 0; i < OptionCount(brush); ++i) DrawOption(*brush, i);
    view.Display(window, 0, 0);
}

void CDidudBrushControlView::OnMouseDown(int x, int y, int button) {
    pressed = true;
    // The bars take the press first, because their dragging flags decide below which brush value
    // is written.
    sizeBar.OnMouseDown(x, y);
    minWidthBar.OnMouseDown(x, y);
    opacityBar.OnMouseDown(x, y);
    CBrushInfo* brush = Brush();
    if (brush) {
        // Unclamped here; the move handled below clamps it.
        if (sizeBar.dragging) brush->size = sizeBar.GetValue();
        if (minWidthBar.dragging) brush->minR = minWidthBar.Pos(0);
        if (opacityBar.dragging) brush->alpha = opacityBar.Pos(0);
        for (int i = 0; i < OptionCount(brush); ++i) {
            if (!OptionUsable(brush, i)) continue;
            if (OptionType(brush, i) == kOptionCheck) {
                // A check box flips here, on the press alone; any value other than 0 becomes 0.
                if (OptionCheckRect(i).Inside(x, y)) brush->prop.value[i] = brush->prop.value[i] != 0 ? 0 : 1;
            } else if (OptionTrackRect(i).Inside(x, y)) {
                // The row is remembered, so the drag goes on when the pointer leaves its track.
                // The value is set by the OnMouseMove call at the end, which makes a plain click
                // work too.
                optionIndex = i;
                optionDragging = true;
            }
        }
    }
    OnMouseMove(x, y, button);
}

void CDidudBrushControlView::OnMouseMove(int x, int y, int) {
    sizeBar.OnMouseMove(x, y);
    minWidthBar.OnMouseMove(x, y);
    opacityBar.OnMouseMove(x, y);
    mouseX = x;
    mouseY = y;
    CBrushInfo* brush = Brush();
    if (!brush) return;
    if (sizeBar.dragging) brush->SetR(sizeBar.GetValue());
    if (minWidthBar.dragging) brush->minR = minWidthBar.Pos(0);
    if (opacityBar.dragging) brush->alpha = opacityBar.Pos(0);
    if (optionDragging && optionIndex >= 0 && optionIndex < OptionCount(brush)) {
        const int i = optionIndex;
        const int kind = OptionType(brush, i);
        // A cell is 10 pixels wide, so x = 108 with a minimum of 1 gives 1 + 2.5, cut to 3. A bar
        // takes the pixel distance itself: x = 133 stores 50.
        if (kind == kOptionCells)
            brush->prop.value[i] = static_cast<int32_t>(std::trunc(brush->prop.min[i] + (x - kOptionLeft) / 10.0));
        else if (kind == kOptionBar)
            brush->prop.value[i] = x - kOptionLeft;
    }
    // The drag above stores raw values, which fall below zero left of a bar's track, so ForceValue
    // has to come after it.
    brush->prop.ForceValue();
}

// optionIndex keeps its old value; clearing optionDragging is what stops later moves from changing
// that option.
void CDidudBrushControlView::OnMouseUp(int x, int y, int) {
    sizeBar.OnMouseUp(x, y);
    minWidthBar.OnMouseUp(x, y);
    opacityBar.OnMouseUp(x, y);
    pressed = false;
    optionDragging = false;
}

}  // namespace vuvo
