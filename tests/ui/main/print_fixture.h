// The print tests' stand-ins: printer capabilities, a printer that records what a job draws (with any
// capabilities, both resolutions included), a progress window that cancels at a chosen report, and small
// documents with marks.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/dialog/print_layout.h"
#include "core/image/image32.h"
#include "engine/services/window_services.h"
#include "tests/support/small_doc.h"
#include "toolkit/printer.h"
#include "ui/main/print/print_document.h"

namespace vuvo::print_test {

// A printer's capabilities: its resolutions, the paper and the printable corner's offset in device pixels.
inline TPrinterCaps PrinterCapsOf(int dpiX, int dpiY, int pageW, int pageH, int offX, int offY) {
    TPrinterCaps caps;
    caps.dpiX = dpiX;
    caps.dpiY = dpiY;
    caps.pageWidth = pageW;
    caps.pageHeight = pageH;
    caps.offsetX = offX;
    caps.offsetY = offY;
    return caps;
}

inline CPrintOutInfo PrintInfoOf(const TPrinterCaps& caps) {
    CPrintOutInfo info;
    info.SetCaps(caps);
    return info;
}

inline CPrintOutInfo PrintInfoOf(int dpiX, int dpiY, int pageW, int pageH, int offX, int offY) {
    return PrintInfoOf(PrinterCapsOf(dpiX, dpiY, pageW, pageH, offX, offY));
}

struct TRecordedDraw {
    int x = 0;
    int y = 0;
    CImage32 image;
};

class RecordingPrinter : public TPrinter {
public:
    explicit RecordingPrinter(const TPrinterCaps& caps) : caps_(caps) {}
    std::vector<UnicodeString> Printers() const override { return {u"Recorder"}; }
    int PrinterIndex() const override { return 0; }
    UnicodeString PrinterName() const override { return u"Recorder"; }
    bool Ready() const override { return ready; }
    TPrinterCaps Caps() const override { return caps_; }
    int Copies() const override { return copies; }
    void SetNumCopies(int n) override { copies = n; }
    bool BeginDoc() override {
        if (printing_ || !ready) return false;
        printing_ = true;
        aborted_ = false;
        ++begun;
        return true;
    }
    void EndDoc() override {
        if (!printing_) return;
        printing_ = false;
        ++ended;
    }
    void Abort() override {
        printing_ = false;
        aborted_ = true;
        ++abortedJobs;
    }
    void Draw(int x, int y, const CImage32& image) override {
        TRecordedDraw d;
        d.x = x;
        d.y = y;
        d.image.Copy(image);
        draws.push_back(std::move(d));
    }

    // The colour the recorded draws leave at job pixel (x, y); white where none reaches.
    uint32_t JobPixel(int x, int y) const {
        uint32_t c = 0xFFFFFFFFu;
        for (const TRecordedDraw& d : draws) {
            if (x >= d.x && y >= d.y && x < d.x + d.image.width && y < d.y + d.image.height) {
                c = d.image.PixelGetNC(x - d.x, y - d.y).c;
            }
        }
        return c;
    }

    bool ready = true;
    int copies = 1;
    int begun = 0;
    int ended = 0;
    int abortedJobs = 0;
    std::vector<TRecordedDraw> draws;

private:
    TPrinterCaps caps_;
};

// Answers false from the running count numbered cancelAt (1-based) on (0: never); other reports, such as
// the flattening's, go on.
class CancellingProgress : public WindowServices {
public:
    explicit CancellingProgress(int cancelAt) : cancelAt_(cancelAt) {}
    void BeginProgress() override {}
    bool ReportProgress(const CProgressCallbackInfo& info) override {
        if (info.kind != kPrintProgressCount) return true;
        counts.push_back(info);
        return cancelAt_ == 0 || static_cast<int>(counts.size()) < cancelAt_;
    }
    void EndProgress() override {}
    std::vector<CProgressCallbackInfo> counts;

private:
    int cancelAt_;
};

// A transparent document of w x h pixels at dpi with opaque black squares of side mark at its four corners.
inline std::unique_ptr<fixture::CSmallDoc> CornerMarkedDoc(int w, int h, int dpi, int mark) {
    auto doc = std::make_unique<fixture::CSmallDoc>(w, h);
    doc->doc.SetDpi(dpi);
    const TBpp32 black = Bpp32(0xFF000000u);
    doc->ColourRect(black, 0, 0, mark, mark);
    doc->ColourRect(black, w - mark, 0, mark, mark);
    doc->ColourRect(black, 0, h - mark, mark, mark);
    doc->ColourRect(black, w - mark, h - mark, mark, mark);
    return doc;
}

}  // namespace vuvo::print_test
