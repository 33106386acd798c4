// Arbitrary bytes as a comic project (".pmps"): reading never crashes, hangs or allocates without bound; a
// refused file changes nothing; what was read is within the limits (page count, sizes, resolution, the
// nombre style), names no file outside the project folder, and writes and reads back to the same pages.
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/files/file_name.h"
#include "fuzz/fuzz_input_file.h"
#include "ui/projects/project_view.h"
#include "vector/text/text_balloon_data.h"

using namespace vuvo;

namespace {

void ProjectFuzzCheck(bool ok) {
    if (!ok) __builtin_trap();
}

// The page count is compared first because the loop indexes both page lists with the count of a.
// currentPage, projectPath, nombreStyle.size and the source thumbnails take no part, so a
// difference there does not fail the round trip.
bool SamePages(const CDidudProjectView& a, const CDidudProjectView& b) {
    if (a.PageNum() != b.PageNum()) return false;
    for (int i = 0; i < a.PageNum(); ++i) {
        const CDidudPage& p = a.pages[static_cast<size_t>(i)];
        const CDidudPage& q = b.pages[static_cast<size_t>(i)];
        if (p.fileName != q.fileName || p.spread != q.spread || p.nombrePos != q.nombrePos ||
            p.nombreAdjustX != q.nombreAdjustX || p.nombreAdjustY != q.nombreAdjustY ||
            p.nombreDisabled != q.nombreDisabled)
            return false;
    }
    return a.pageBegin == b.pageBegin && a.pageDir == b.pageDir && a.nombre == b.nombre && a.unitX == b.unitX &&
           a.unitY == b.unitY && a.dpi == b.dpi && a.type == b.type &&
           a.nombreStyle.position == b.nombreStyle.position && a.nombreStyle.adjustX == b.nombreStyle.adjustX &&
           a.nombreStyle.adjustY == b.nombreStyle.adjustY && a.nombreStyle.edgeWidth == b.nombreStyle.edgeWidth &&
           a.nombreStyle.edgeEnabled == b.nombreStyle.edgeEnabled;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string path = FuzzScratchFile(std::string_view(reinterpret_cast<const char*>(data), size), ".pmps");
    CDidudProjectView project;
    // Two pages, one known file name and a known path give the refusal branch something to
    // compare. With a blank project, a read that cleared the pages before failing could go
    // unnoticed.
    project.SetPageNum(2);
    project.pages[1].fileName = u"kept.pmp";
    project.projectPath = u"/nowhere/kept.pmps";
    bool changed = false;
    if (!project.Open(path, &changed)) {
        // A refusal must also leave changed at false and give a reason in LastError.
        ProjectFuzzCheck(!changed && !project.LastError().empty() && project.PageNum() == 2 &&
                         project.pages[1].fileName == u"kept.pmp" && project.projectPath == u"/nowhere/kept.pmps");
        return 0;
    }
    ProjectFuzzCheck(project.PageNum() <= kProjectMaxPages);
    ProjectFuzzCheck(project.dpi >= 1 && project.dpi <= kProjectMaxDpi);
    ProjectFuzzCheck(project.PixelWidth() >= 1 && project.PixelWidth() <= kProjectMaxPixelSide);
    ProjectFuzzCheck(project.PixelHeight() >= 1 && project.PixelHeight() <= kProjectMaxPixelSide);
    ProjectFuzzCheck(project.nombreStyle.size >= 0.0 && project.nombreStyle.size <= kProjectMaxNombreSize);
    ProjectFuzzCheck(project.nombreStyle.edgeWidth >= 0 && project.nombreStyle.edgeWidth <= kTextMaxEdge);
    // An accepted read starts at the first page, or at -1 when the project counts as closed.
    ProjectFuzzCheck(project.currentPage == (project.IsClosed() ? -1 : 0));
    for (const CDidudPage& page : project.pages) {
        // A page for which Exists is false may carry a name that IsGoodFilename would reject.
        ProjectFuzzCheck(!page.Exists() || IsGoodFilename(page.fileName));
        ProjectFuzzCheck(page.sourceThumb.width <= kProjectMaxSourceThumb && page.sourceThumb.height <= kProjectMaxSourceThumb);
    }
    // Every page draws its thumbnail and label without trouble.
    CImage32 thumb;
    // The cap of 64 bounds the drawing work for a project with many pages. The results are
    // dropped, since only the calls themselves are under test.
    for (int i = 0; i < project.PageNum() && i < 64; ++i) {
        project.GetPageThumb(i, &thumb);
        (void)project.Side(i);
        (void)project.LayerPos(i);
        (void)project.NeighborIndex(i);
    }
    // This comes before the save, so the comparison below uses the pages as this call leaves them.
    project.UpdateSpreadPage();

    // The longer suffix keeps the output apart from the input: process 123 reads
    // pimola-fuzz-123.pmps and saves to pimola-fuzz-123.out.pmps. Going through FuzzScratchFile
    // also registers the name for removal at exit.
    project.projectPath = FuzzScratchFile({}, ".out.pmps");
    ProjectFuzzCheck(project.Save());
    CDidudProjectView back;
    ProjectFuzzCheck(back.Open(project.projectPath, &changed));
    ProjectFuzzCheck(SamePages(project, back));
    return 0;
}
