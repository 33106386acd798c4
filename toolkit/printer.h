// TPrinter: the application's printer, and TPrintDialog, the system's printer settings dialog, over Qt
// PrintSupport. A job's coordinates are device pixels with their origin at the printable corner of the
// page (the paper's corner lies at minus the unprintable margin), as on a Windows printer's device
// context; Caps() tells the page, the margin and the resolution in the same pixels.
//
// Without a printer of the system the printer writes PDF files: SetOutputFileName chooses the file, and
// SetResolution and SetPage the resolution and the paper of that output (tests print so). Every method
// is virtual, so that a test or a benchmark can stand in a recording printer (SetPrinter).
// User-interface thread only.
#pragma once

#include <memory>
#include <vector>

#include "core/dialog/print_layout.h"
#include "core/image/image32.h"
#include "toolkit/component.h"

namespace vuvo {

struct PrinterImpl;

class TPrinter {
public:
    TPrinter();
    virtual ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // The system's printers by name; empty when it has none.
    virtual std::vector<UnicodeString> Printers() const;
    // The current entry of Printers(); -1 while the output goes to a PDF file.
    virtual int PrinterIndex() const;
    // Chooses a printer of the list (an index outside it does nothing) and leaves PDF output.
    virtual void SetPrinterIndex(int index);
    // The current printer's name, or the PDF file's path.
    virtual UnicodeString PrinterName() const;

    // A path sends the following jobs to that PDF file; an empty one goes back to the system's printer.
    virtual void SetOutputFileName(const UnicodeString& path);
    virtual UnicodeString OutputFileName() const;
    // PDF output: one resolution for both axes (a system printer keeps its own).
    virtual void SetResolution(int dpi);
    // PDF output: the paper in millimetres and the unprintable margin, the same on the left and right
    // and on the top and bottom.
    virtual void SetPage(double widthMm, double heightMm, double marginXMm, double marginYMm);

    // Whether a job can start: a system printer is chosen, or a PDF file is named.
    virtual bool Ready() const;
    virtual TPrinterCaps Caps() const;
    virtual int Copies() const;
    // At least 1.
    virtual void SetNumCopies(int copies);
    virtual void SetTitle(const UnicodeString& title);

    // Starts a job; false when none can start.
    virtual bool BeginDoc();
    // Ends the job: the pages go to the printer or the file.
    virtual void EndDoc();
    // Within a job: what follows is drawn on a new sheet. False outside a job or when the printer refuses.
    virtual bool NewPage();
    // Drops the job: nothing more is drawn, the printer discards what it has, a PDF file is not written
    // (a file of that name from before is removed).
    virtual void Abort();
    bool Printing() const { return printing_; }
    bool Aborted() const { return aborted_; }
    // Draws the image's pixels one to one, as opaque colours, with its top-left corner at (x, y) of the
    // job's coordinates; nothing outside a job.
    virtual void Draw(int x, int y, const CImage32& image);

    PrinterImpl& Impl() const;

protected:
    bool printing_ = false;
    bool aborted_ = false;

private:
    mutable std::unique_ptr<PrinterImpl> impl_;
};

// The application's printer, made on first use; the one SetPrinter installed while there is one.
TPrinter* Printer();
// Installs printer (not owned; it must outlive its installation) and answers the one before (null for
// the application's own); null puts the application's own back.
TPrinter* SetPrinter(TPrinter* printer);

// What shows the printer settings dialog: Qt's print dialog in the program (toolkit/install.h), a script in
// tests, and "cancelled" when nothing is installed.
class PrintDialogService {
public:
    virtual ~PrintDialogService() = default;
    // True when the user confirmed; the printer keeps the choice either way the dialog leaves it.
    virtual bool RunPrintDialog(TPrinter& printer, TComponent* owner) = 0;
};

PrintDialogService* InstallPrintDialogService(PrintDialogService* service);
PrintDialogService& CurrentPrintDialogService();

class TPrintDialog : public TComponent {
public:
    explicit TPrintDialog(TComponent* owner);
    uint32_t Options() const { return options_; }
    void SetOptions(uint32_t options) { options_ = options; }
    // Shows the dialog for Printer().
    bool Execute();

private:
    uint32_t options_ = 0;
};

}  // namespace vuvo
