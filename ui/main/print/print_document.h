// Printing one document as one job: at the document's physical size, placed by the print geometry
// (print_geometry.h). At device scale on both axes the canvas goes out in bands of 128 rows; otherwise the
// flattened canvas is scaled into strips of the printable width and 256 rows. Bands and strips that are
// entirely white are not sent. Transparent areas print white; the paper colour is not printed.
//
// Each band or strip sent is reported to the progress window as a running count; cancelling there drops
// the job.
#pragma once

#include "core/dialog/print_layout.h"

namespace vuvo {

class CDidudEngine;
class TPrinter;

inline constexpr int kPrintBandHeight = 128;
inline constexpr int kPrintStripHeight = 256;
// The kind of progress report that carries a running count (in step) without a total.
inline constexpr int kPrintProgressCount = 2;

struct TPrintReport {
    bool started = false;
    bool cancelled = false;
    bool deviceScale = false;
    int sent = 0;     // bands or strips drawn on the printer
    int skipped = 0;  // all-white ones left out
};

// True when the job ran to its end. False when it could not start, when the geometry cannot print (a
// resolution or size that is not positive) or when it was cancelled (the job is dropped then).
bool PrintDocument_Print(TPrinter* printer, CDidudEngine* engine, const CPrintOutInfo& info, int position,
                         TPrintReport* report = nullptr);

// One sheet of a job the caller began (BeginDoc) and ends: the document drawn as PrintDocument_Print draws
// it. False when the geometry cannot print or the user cancelled (the caller drops the job then: report
// says which).
bool PrintDocument_PrintPage(TPrinter* printer, CDidudEngine* engine, const CPrintOutInfo& info, int position,
                             TPrintReport* report);

}  // namespace vuvo
