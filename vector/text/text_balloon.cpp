#include "vector/text/text_balloon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/image/image8.h"
#include "core/geometry/rect.h"
#include "tiles/transform/rot_blit.h"
#include "tiles/transform/rotate.h"
#include "vector/text/coverage_paint.h"
#include "vector/text/mask_grow.h"
#include "vector/text/text_render.h"

namespace vuvo {
namespace {

// Where the lines go in a block; positions before any outline margin.
struct BlockLayout {
    std::vector<int> widths;  // w_i
    std::vector<int> tops;    // S_i
    int width = 0;            // W
    int height = 0;           // Hb
};

BlockLayout Measure(CTextRender* r, const std::vector<std::u16string>& lines, const TextBalloonPixels& px,
                    bool italic) {
    BlockLayout b;
    long long s = 0;
    long long bottom = 0;
    int lineMargin = px.lineMargin;
    for (const std::u16string& line : lines) {
        NRECT rect;
        r->DrawString(nullptr, line, 0, 0, &rect, false);
        // A line margin below minus the cell height would stack lines upwards out of the block.
        lineMargin = std::max(px.lineMargin, -rect.h);
        b.widths.push_back(rect.w);
        b.tops.push_back(static_cast<int>(std::min<long long>(s, kTextMaxSurfaceSide)));
        b.width = std::max(b.width, rect.w);
        bottom = s + rect.h + lineMargin;
        s = bottom;
    }
    if (italic) b.width += std::abs(px.charHeight) / 2;
    if (lineMargin < 0) bottom += static_cast<long long>(lines.size()) * -lineMargin;
    b.height = static_cast<int>(std::clamp<long long>(bottom, 0, kTextMaxSurfaceSide));
    b.width = std::clamp(b.width, 0, kTextMaxSurfaceSide);
    return b;
}

int LineOffset(int32_t align, int blockWidth, int lineWidth) {
    switch (align) {
        case kTextAlignCenter:
            return blockWidth / 2 - lineWidth / 2;
        case kTextAlignEnd:
            return blockWidth - lineWidth;
        default:
            return 0;
    }
}

// The surface side lengths, limited per side and in area (rows beyond the area limit are dropped).
void SurfaceSize(long long w, long long h, int* outW, int* outH) {
    w = std::clamp<long long>(w, 1, kTextMaxSurfaceSide);
    h = std::clamp<long long>(h, 1, kTextMaxSurfaceSide);
    h = std::max<long long>(1, std::min(h, kTextMaxSurfacePixels / w));
    *outW = static_cast<int>(w);
    *outH = static_cast<int>(h);
}

}  // namespace

void CTextBalloon::SetUpRenderer(CTextRender* r, const TextBalloonPixels& px, bool aaGlyphs) const {
    r->SetFont(kTextRenderFontCreated);
    r->SetFont(font, static_cast<int32_t>(charset));
    r->SetBold(bold);
    r->SetItalic(italic);
    r->SetStrikeOut(strike);
    r->SetUnderline(under);
    r->SetCharSize(px.charHeight);
    r->SetCharMargin(px.charMargin);
    r->SetAA(aaGlyphs);
    r->SetVertical(column);
}

void CTextBalloon::UpdateImage(CImage32* target, int dpi) const {
    const TextBalloonPixels px = Pixels(dpi);
    CTextRender r;
    SetUpRenderer(&r, px, aa);
    const BlockLayout b = Measure(&r, lines, px, italic);
    const int t = px.edge;
    int sw = 0;
    int sh = 0;
    SurfaceSize(static_cast<long long>(b.width) + 2 * t, static_cast<long long>(b.height) + 2 * t, &sw, &sh);

    // Glyph coverage, 0 .. 255 (all or nothing without anti-aliasing). A vertical block is drawn straight
    // into its turned place: the same pixels as turning the finished block, and the round outline grown
    // afterwards looks the same turned.
    CImage8 mask(column ? sh : sw, column ? sw : sh);
    mask.Fill(Bpp8(0));
    CTextDC dc(&mask, column);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (b.tops[i] + t >= sh) break;
        NRECT drawn;
        r.DrawString(&dc, lines[i], t + LineOffset(align, b.width, b.widths[i]), t + b.tops[i], &drawn, true);
    }

    target->Resize(mask.width, mask.height);
    if (aa && t == 0) {
        const uint32_t rgb = textColor.c & 0x00FFFFFFu;
        for (int y = 0; y < mask.height; ++y) {
            const TBpp8* src = mask.PixelAddressNC(0, y);
            TBpp32* dst = target->PixelAddressNC(0, y);
            for (int x = 0; x < mask.width; ++x) dst[x].c = rgb | (static_cast<uint32_t>(src[x].c) << 24);
        }
    } else {
        CImage8 grown(mask);
        GrowMaskRound(&grown, t);
        PaintCoverageOntoClear(target, grown, edgeColor);
        PaintCoverageOver(target, mask, textColor);
    }

    if (px.rotation != 0.0) {
        const CImage32 copy(*target);
        const NRECT whole(0, 0, copy.width, copy.height);
        double rw = 0.0;
        double rh = 0.0;
        MinRotRect(&whole, px.rotation, &rw, &rh);
        int tw = 0;
        int th = 0;
        SurfaceSize(static_cast<long long>(std::ceil(rw)), static_cast<long long>(std::ceil(rh)), &tw, &th);
        target->Resize(tw, th);
        target->Fill(Bpp32(0));
        // BltRot finds each target pixel's source by turning its offset by the angle it is given; the block
        // turns the other way (clockwise on screen for a positive angle).
        BltRot(target, &copy, -px.rotation, 1.0, aa, nullptr, 0, 0, tw, th, copy.width / 2, copy.height / 2);
    }
}

void CTextBalloon::UpdateImage(CImage1* target, int dpi) const {
    const TextBalloonPixels px = Pixels(dpi);
    CTextRender r;
    SetUpRenderer(&r, px, false);
    const BlockLayout b = Measure(&r, lines, px, italic);
    int sw = 0;
    int sh = 0;
    SurfaceSize(b.width, b.height, &sw, &sh);
    CImage1 bits(sw, sh);
    bits.Fill(false);
    CTextDC dc(&bits);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (b.tops[i] >= sh) break;
        NRECT drawn;
        r.DrawString(&dc, lines[i], LineOffset(align, b.width, b.widths[i]), b.tops[i], &drawn, true);
    }
    if (column) {
        CImage1 work;
        RotRight(&bits, &work, nullptr);
    }
    target->Copy(bits);
}

}  // namespace vuvo
