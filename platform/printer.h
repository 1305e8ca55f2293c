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

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    // Prints into a PDF file instead of the system's printer (tests, export); an empty path
    // goes back to the system's printer.
    void SetPdfOutput(const QString& path);
    // True when pages have somewhere to go: a PDF file or one of the system's printers.
    bool HasDevice() const;
    // The next document goes into this PDF file; once it ends (or cannot begin) the printer goes
    // back to the system's printer.
    void PrintOnceToPdf(const QString& path);
    QString Title;
    int PageWidth() const;
    int PageHeight() const;
    int Resolution() const; // device pixels per inch
    bool Printing() const { return painter != nullptr; }
    // False when the device cannot be opened.
    bool BeginDoc();
    void NewPage();
    void EndDoc();
    void DrawBitmap(const TRect& dest, const TBitmap& bitmap);
    QPrinter& Device() { return printer; }

private:
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<QPainter> painter;
    bool pdfForOneDocument = false;
    void EndOneDocumentPdf();
};

// The program's printer, made at its first use; its page setup is kept for the run.
TPrinter& Printer();
