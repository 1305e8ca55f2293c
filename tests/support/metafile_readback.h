// EMF and WMF files read back record by record with libuemf, following the object table as a
// player does: which objects each drawing record draws with, and every misuse of the table.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ReadObject {
    enum Kind { Pen, Brush, Font } kind = Pen;
    uint32_t stock = 0; // a stock object's number (with the stock bit); 0 when made in the file
    uint32_t color = 0; // pens and brushes, as 0x00BBGGRR
    uint32_t style = 0; // brushes
    int penWidth = 0;
    int fontHeight = 0;
    int fontWeight = 0;
    bool italic = false;
    uint8_t charset = 0;
    QByteArray face; // WMF: the stored bytes; EMF: UTF-8
};

struct ReadDrawing {
    uint32_t type = 0; // the record type
    // Indexes into ReadBack::objects of the selected objects; -1 for the context's defaults.
    int pen = -1, brush = -1, font = -1;
    std::vector<std::pair<int, int>> points; // polylines; WMF text: its reference point
    QByteArray text; // WMF: the stored bytes; EMF: UTF-8
    std::vector<int> dx;
    uint32_t rop = 0; // blits
    QImage picture;   // blits
};

struct ReadBack {
    bool read = false;
    std::vector<ReadObject> objects; // in the order they were made or, for stock ones, selected
    std::vector<ReadDrawing> drawings;
    // Objects made and not selected by the very next record, selects or deletes of empty
    // slots, deletes of selected objects, objects left at the end.
    std::vector<std::string> faults;
    unsigned tableSize = 0; // the object table size the header asks for
    int maxLive = 0;        // the most objects alive at once
};

ReadBack ReadEmfFile(const QString& path);
ReadBack ReadWmfFile(const QString& path);
