// The Qt side of TPrinter (toolkit/printer.h): one QPrinter at high resolution, its painter while a job
// runs, and the print dialog service over QPrintDialog.
#pragma once

#include <QPainter>
#include <QPrinter>

#include <memory>

#include "toolkit/printer.h"

namespace vuvo {

struct PrinterImpl {
    PrinterImpl();
    QPrinter printer;
    std::unique_ptr<QPainter> painter;
};

class QtPrintDialogServiceImpl : public PrintDialogService {
public:
    bool RunPrintDialog(TPrinter& printer, TComponent* owner) override;
};

}  // namespace vuvo
