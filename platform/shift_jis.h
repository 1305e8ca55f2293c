// Text in the Japanese Windows code page 932 (Shift-JIS), through the C library's iconv.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

// The text in code page 932, one or two bytes a character; a character the code page lacks
// becomes '?'. byteCounts, when given, receives the number of bytes written for each UTF-16
// unit (0 for the second unit of a surrogate pair), so that per-character data can follow the
// bytes.
QByteArray EncodeShiftJis(QStringView text, std::vector<int>* byteCounts = nullptr);

// Text read from code page 932; a byte sequence the code page does not define becomes '?'.
QString DecodeShiftJis(const QByteArray& bytes);
