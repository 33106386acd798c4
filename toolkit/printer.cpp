#include "toolkit/printer.h"

#include "toolkit/qt/qt_printer.h"

namespace vuvo {

namespace {

TPrinter* gPrinterInstalled = nullptr;

class PrinterNoDialog : public PrintDialogService {
public:
    bool RunPrintDialog(TPrinter&, TComponent*) override { return false; }
};

PrintDialogService* gPrinterDialogService = nullptr;

}  // namespace

TPrinter::TPrinter() = default;

TPrinter::~TPrinter() {
    // A fake standing in for the printer owns no painter of ours.
    if (printing_ && impl_ && impl_->painter) TPrinter::Abort();
}

TPrinter* Printer() {
    if (gPrinterInstalled) return gPrinterInstalled;
    // Made on first use and kept for the run, so a choice made in the settings dialog stays.
    static TPrinter* own = new TPrinter;
    return own;
}

TPrinter* SetPrinter(TPrinter* printer) {
    TPrinter* previous = gPrinterInstalled;
    gPrinterInstalled = printer;
    return previous;
}

PrintDialogService* InstallPrintDialogService(PrintDialogService* service) {
    PrintDialogService* previous = gPrinterDialogService;
    gPrinterDialogService = service;
    return previous;
}

PrintDialogService& CurrentPrintDialogService() {
    static PrinterNoDialog none;
    return gPrinterDialogService ? *gPrinterDialogService : none;
}

TPrintDialog::TPrintDialog(TComponent* owner) : TComponent(owner) {}

bool TPrintDialog::Execute() { return CurrentPrintDialogService().RunPrintDialog(*Printer(), Owner()); }

}  // namespace vuvo
