// The printer: page size and resolution in device pixels, the document's title, and pictures
// drawn into rectangles of the page. Printer and PDF engines know no raster operations, so the
// graph reaches the page as a bitmap drawn by the same drawers as the screen.
#pragma once

#include "platform/canvas_types.h"

#include <QPainter>
#include <QPrinter>
#include <QString>
#include <memory>

class TBitmap;
class TFileReplacement;

class TPrinter {
public:
    TPrinter();
    // A document not ended is abandoned.
    ~TPrinter();
    // Prints into a PDF file instead of the system's printer (tests, export); an empty path
    // goes back to the system's printer.
    void SetPdfOutput(const QString& path);
    // True when pages have somewhere to go: a PDF file or one of the system's printers.
    bool HasDevice() const;
    // The next document goes into this PDF file; once it ends, is abandoned or cannot begin, the
    // printer goes back to the system's printer.
    void PrintOnceToPdf(const QString& path);
    QString Title;
    int PageWidth() const;
    int PageHeight() const;
    int Resolution() const; // device pixels per inch
    bool Printing() const { return painter != nullptr; }
    // False when the device cannot be opened, with the cause in ErrorText. A PDF is written into
    // the program's own marked temporary beside the file named, which takes the name only when
    // the document ends: until then the file at that name stays as it was.
    bool BeginDoc();
    void NewPage();
    // The pages go to the printer, or the PDF takes its name. False when it could not be
    // written, with the cause in ErrorText.
    [[nodiscard]] bool EndDoc();
    // Nothing of the document goes out: a PDF begun is removed and the file at its name stays as
    // it was; a printer's job is taken back as far as the system can.
    void AbandonDoc();
    const QString& ErrorText() const { return errorText; }
    void DrawBitmap(const TRect& dest, const TBitmap& bitmap);
    QPrinter& Device() { return printer; }

private:
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<QPainter> painter;
    // The PDF named, and the temporary the document is written into.
    QString pdfFile;
    std::unique_ptr<TFileReplacement> pdfDraft;
    QString errorText;
    bool pdfForOneDocument = false;
    bool CommitPdf();
    void EndDocument();
};

// The program's printer, made at its first use; its page setup is kept for the run.
TPrinter& Printer();
