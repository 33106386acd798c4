/*
 * Runs print jobs through one QPrinter that is made on first use and shared by the getters, the
 * setters and the print dialog. The target is either a named printer or a PDF file, and the
 * printer's output format tells which. BeginDoc opens a painter on the printer, Draw and NewPage
 * work only while it is open, and EndDoc or Abort closes it. The setters for printer, output file,
 * resolution, page and copies do nothing during a job, since printing_ guards them.
 */
#include "toolkit/qt/qt_printer.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinterInfo>

#include <algorithm>

#include "toolkit/control.h"
#include "toolkit/qt/control_impl.h"

namespace vuvo {

PrinterImpl::PrinterImpl() : printer(QPrinter::HighResolution) {
    // The job's origin is the printable corner, as on a Windows printer.
    printer.setFullPage(false);
}

std::vector<UnicodeString> TPrinter::Printers() const {
    std::vector<UnicodeString> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(FromQString(name));
    return names;
}

// Gives -1 for PDF output, and also when the current printer's name is no longer in the list,
// because indexOf then finds nothing.
int TPrinter::PrinterIndex() const {
    const QPrinter& p = Impl().printer;
    if (p.outputFormat() == QPrinter::PdfFormat) return -1;
    const QStringList names = QPrinterInfo::availablePrinterNames();
    return static_cast<int>(names.indexOf(p.printerName()));
}

void TPrinter::SetPrinterIndex(int index) {
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (index < 0 || index >= names.size() || printing_) return;
    QPrinter& p = Impl().printer;
    // The file name is cleared first, because Qt prints to a file as long as one is set.
    p.setOutputFileName(QString());
    p.setOutputFormat(QPrinter::NativeFormat);
    p.setPrinterName(names[index]);
}

UnicodeString TPrinter::PrinterName() const {
    const QPrinter& p = Impl().printer;
    return FromQString(p.outputFormat() == QPrinter::PdfFormat ? p.outputFileName() : p.printerName());
}

void TPrinter::SetOutputFileName(const UnicodeString& path) {
    if (printing_) return;
    QPrinter& p = Impl().printer;
    // An empty path means back to paper: the default printer is taken if the system has one.
    if (path.empty()) {
        p.setOutputFileName(QString());
        const QPrinterInfo fallback = QPrinterInfo::defaultPrinter();
        if (!fallback.isNull()) {
            p.setOutputFormat(QPrinter::NativeFormat);
            p.setPrinterName(fallback.printerName());
        }
        return;
    }
    // The format is set explicitly, since Qt derives PDF by itself only from a name that ends in
    // .pdf.
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(ToQString(path));
}

UnicodeString TPrinter::OutputFileName() const { return FromQString(Impl().printer.outputFileName()); }

void TPrinter::SetResolution(int dpi) {
    if (dpi > 0 && !printing_) Impl().printer.setResolution(dpi);
}

void TPrinter::SetPage(double widthMm, double heightMm, double marginXMm, double marginYMm) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (printing_ || !(widthMm > 0) || !(heightMm > 0)) return;
    QPrinter& p = Impl().printer;
    // ExactMatch keeps Qt from snapping to a standard size that is merely close. A wide page is
    // expressed by its width and height, as the orientation stays Portrait.
    const QPageSize size(QSizeF(widthMm, heightMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    // Each margin stops at half the page: 150 mm asked on a 210 mm wide page becomes 105 mm, so
    // opposite margins can meet but not cross.
    const double mx = std::clamp(marginXMm, 0.0, widthMm / 2), my = std::clamp(marginYMm, 0.0, heightMm / 2);
    p.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(mx, my, mx, my), QPageLayout::Millimeter));
}

bool TPrinter::Ready() const {
    const QPrinter& p = Impl().printer;
    if (p.outputFormat() == QPrinter::PdfFormat) return !p.outputFileName().isEmpty();
    return !p.printerName().isEmpty() && p.isValid();
}

// The page size is the full sheet in device pixels, and the offset is where the printable area
// starts on it. At 600 dpi a 5 mm left margin gives an offsetX of about 118 (5 / 25.4 * 600).
TPrinterCaps TPrinter::Caps() const {
    const QPrinter& p = Impl().printer;
    TPrinterCaps caps;
    const int dpi = p.resolution();
    caps.dpiX = caps.dpiY = dpi;
    const QPageLayout layout = p.pageLayout();
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    caps.pageWidth = full.width();
    caps.pageHeight = full.height();
    caps.offsetX = paint.left();
    caps.offsetY = paint.top();
    return caps;
}

int TPrinter::Copies() const { return Impl().printer.copyCount(); }

void TPrinter::SetNumCopies(int copies) {
    if (!printing_) Impl().printer.setCopyCount(std::max(1, copies));
}

void TPrinter::SetTitle(const UnicodeString& title) { Impl().printer.setDocName(ToQString(title)); }

// printing_ is set only once the painter has begun. Draw, EndDoc and Abort test that flag alone
// and then use the painter without a null check, so a failed begin must leave it false.
bool TPrinter::BeginDoc() {
    if (printing_ || !Ready()) return false;
    PrinterImpl& impl = Impl();
    impl.painter = std::make_unique<QPainter>();
    if (!impl.painter->begin(&impl.printer)) {
        impl.painter.reset();
        return false;
    }
    printing_ = true;
    aborted_ = false;
    return true;
}

void TPrinter::EndDoc() {
    if (!printing_) return;
    PrinterImpl& impl = Impl();
    impl.painter->end();
    impl.painter.reset();
    printing_ = false;
}

bool TPrinter::NewPage() {
    if (!printing_) return false;
    return Impl().printer.newPage();
}

void TPrinter::Abort() {
    if (!printing_) return;
    PrinterImpl& impl = Impl();
    const bool pdf = impl.printer.outputFormat() == QPrinter::PdfFormat;
    impl.printer.abort();
    // The painter closes before the file is removed, because the PDF engine holds the file and
    // finishes writing it on closing.
    impl.painter->end();
    impl.painter.reset();
    // The PDF engine cannot drop a job: the half-written file goes instead.
    if (pdf) QFile::remove(impl.printer.outputFileName());
    printing_ = false;
    aborted_ = true;
}

void TPrinter::Draw(int x, int y, const CImage32& image) {
    if (!printing_ || image.width <= 0 || image.height <= 0) return;
    // The QImage borrows the caller's pixels without copying them. Rows are taken as packed at
    // width * 4 bytes, and RGB32 makes Qt ignore the alpha byte.
    const QImage wrap(reinterpret_cast<const uchar*>(image.PixelAddressNC(0, 0)), image.width, image.height,
                      static_cast<qsizetype>(image.width) * 4, QImage::Format_RGB32);
    Impl().painter->drawImage(QPoint(x, y), wrap);
}

PrinterImpl& TPrinter::Impl() const {
    if (!impl_) impl_ = std::make_unique<PrinterImpl>();
    return *impl_;
}

bool QtPrintDialogServiceImpl::RunPrintDialog(TPrinter& printer, TComponent* owner) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || printer.Printing()) return false;
    QWidget* parent = nullptr;
    // An owner that is null or no TControl leaves parent null, and the active window takes its
    // place.
    if (auto* control = dynamic_cast<TControl*>(owner)) parent = WidgetOf(*control);
    parent = parent ? parent->window() : QApplication::activeWindow();
    // The dialog edits the very QPrinter the jobs use, so an accepted choice needs no copying
    // back.
    QPrintDialog dialog(&printer.Impl().printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace vuvo
