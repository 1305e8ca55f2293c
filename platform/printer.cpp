#include "platform/printer.h"

#include "platform/bitmap.h"

TPrinter& Printer() {
    static TPrinter printer;
    return printer;
}

TPrinter::TPrinter() = default;

TPrinter::~TPrinter() {
    EndDoc();
}

void TPrinter::SetPdfOutput(const QString& path) {
    printer.setOutputFormat(path.isEmpty() ? QPrinter::NativeFormat : QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

bool TPrinter::HasDevice() const {
    if (printer.outputFormat() == QPrinter::PdfFormat) return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty();
}

void TPrinter::PrintOnceToPdf(const QString& path) {
    SetPdfOutput(path);
    pdfForOneDocument = true;
}

void TPrinter::EndOneDocumentPdf() {
    if (!pdfForOneDocument) return;
    pdfForOneDocument = false;
    SetPdfOutput(QString());
}

int TPrinter::PageWidth() const {
    return printer.width();
}
int TPrinter::PageHeight() const {
    return printer.height();
}
int TPrinter::Resolution() const {
    return printer.resolution();
}

bool TPrinter::BeginDoc() {
    if (painter) return true;
    printer.setDocName(Title);
    painter = std::make_unique<QPainter>();
    if (!painter->begin(&printer)) {
        painter.reset();
        EndOneDocumentPdf();
        return false;
    }
    // Graphs are line art: no lossy compression of the picture.
    painter->setRenderHint(QPainter::LosslessImageRendering);
    return true;
}

void TPrinter::NewPage() {
    if (painter) printer.newPage();
}

void TPrinter::EndDoc() {
    if (!painter) return;
    painter->end();
    painter.reset();
    EndOneDocumentPdf();
}

void TPrinter::DrawBitmap(const TRect& dest, const TBitmap& bitmap) {
    if (!painter || bitmap.Empty() || dest.IsEmpty()) return;
    painter->drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), bitmap.Image());
}
