/*
 * Wraps one QPrinter and a QPainter that exists only while a document is open, so Printing() is
 * just whether the painter is present. A PDF document is drawn into a TFileReplacement temporary.
 * EndDoc commits it over the named file through ReplaceFile, while AbandonDoc and a failed begin
 * drop it. EndDocument is the shared tail of these paths: it sets the output name back to the
 * named PDF and, after PrintOnceToPdf, returns output to the system printer. Calls go BeginDoc,
 * then NewPage and DrawBitmap, then EndDoc or AbandonDoc.
 */
#include "platform/printer.h"

#include "platform/bitmap.h"
#include "platform/file_replace.h"

#include <QFile>

TPrinter& Printer() {
    static TPrinter printer;
    return printer;
}

TPrinter::TPrinter() = default;

TPrinter::~TPrinter() {
    AbandonDoc();
}

void TPrinter::SetPdfOutput(const QString& path) {
    // An empty path selects the native format and clears the file name; HasDevice then looks at
    // the printer name instead.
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
    // A second BeginDoc while a document is open changes nothing and reports success.
    if (painter) return true;
    errorText.clear();
    printer.setDocName(Title);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        pdfFile = printer.outputFileName();
        pdfDraft = std::make_unique<TFileReplacement>(pdfFile);
        // The empty write tests the draft before anything is drawn. On failure the draft is
        // dropped and any one-time PDF setting is undone.
        if (!pdfDraft->Write(QByteArray())) {
            errorText = pdfDraft->ErrorText();
            EndDocument();
            return false;
        }
        // QPrinter now writes into the temporary; EndDocument sets the output name back to
        // pdfFile.
        printer.setOutputFileName(pdfDraft->Temporary());
    }
    painter = std::make_unique<QPainter>();
    // A painter that cannot begin is dropped along with the draft, so Printing() stays false.
    if (!painter->begin(&printer)) {
        painter.reset();
        EndDocument();
        return false;
    }
    // Graphs are line art: no lossy compression of the picture.
    painter->setRenderHint(QPainter::LosslessImageRendering);
    return true;
}

void TPrinter::NewPage() {
    if (painter) printer.newPage();
}

bool TPrinter::EndDoc() {
    if (!painter) return true;
    // The draft is committed only when the painter ended cleanly. Either way, EndDocument then
    // drops the temporary and restores the settings.
    const bool ended = painter->end();
    painter.reset();
    const bool written = ended && (!pdfDraft || CommitPdf());
    EndDocument();
    return written;
}

void TPrinter::AbandonDoc() {
    if (painter) {
        // Aborting before end makes the engine discard the job instead of finishing it.
        printer.abort();
        painter->end();
        painter.reset();
    }
    EndDocument();
}

// The whole document, written into the temporary, replaces the file at the name as a save does.
bool TPrinter::CommitPdf() {
    // Reads the whole temporary into memory and passes the bytes to ReplaceFile, which is given
    // errorText for its reason.
    QFile drafted(pdfDraft->Temporary());
    if (!drafted.open(QIODevice::ReadOnly)) {
        errorText = drafted.errorString();
        return false;
    }
    return ReplaceFile(pdfFile, drafted.readAll(), &errorText);
}

// The temporary goes, the PDF keeps its name, and a PDF named for one document is forgotten.
void TPrinter::EndDocument() {
    pdfDraft.reset();
    // Skipped when no PDF was begun, so a system printer's settings are left alone.
    if (!pdfFile.isEmpty()) printer.setOutputFileName(pdfFile);
    pdfFile.clear();
    if (!pdfForOneDocument) return;
    pdfForOneDocument = false;
    SetPdfOutput(QString());
}

void TPrinter::DrawBitmap(const TRect& dest, const TBitmap& bitmap) {
    if (!painter || bitmap.Empty() || dest.IsEmpty()) return;
    painter->drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), bitmap.Image());
}
