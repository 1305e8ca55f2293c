// The whole new text of a file written in place, kept beside it until the write in place is on
// the disk. The copy ends in a mark: a tag, the text's length and its SHA-256, so that the program
// knows its own copy by its content on any file system, and a person's file named like one is
// never offered or removed.
#pragma once

#include <QByteArray>

#include <optional>

// The mark that follows `text` in its copy.
QByteArray InPlaceCopyMark(const QByteArray& text);
// Bytes of a mark.
qsizetype InPlaceCopyMarkSize();
// The text of a copy `bytes` whose mark matches it; none for anything else.
std::optional<QByteArray> InPlaceCopyText(const QByteArray& bytes);
