// Text in the Japanese Windows code page 932 (Shift-JIS), through the C library's iconv.
#pragma once

#include <QByteArray>
#include <QStringView>
#include <vector>

// The text in code page 932, one or two bytes a character; a character the code page lacks
// becomes '?'. byteCounts, when given, receives the number of bytes written for each UTF-16
// unit (0 for the second unit of a surrogate pair), so that per-character data can follow the
// bytes.
QByteArray EncodeShiftJis(QStringView text, std::vector<int>* byteCounts = nullptr);
