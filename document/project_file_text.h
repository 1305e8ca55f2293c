// A project file's bytes and its lines of text: the encodings it may be in, its version tag.
#pragma once

#include "core/project_globals.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Every project file's first line begins with this.
extern const QString ProjectTagPrefix;
// The versions whose layout the reader knows.
extern const QString OldestProjectTag;
extern const QString NewestProjectTag;
// Enough bytes for the tag line in either encoding; nothing beyond them is read before the tag
// is accepted.
constexpr qsizetype TagProbeBytes = 256;

// The lines as file bytes: UTF-16 little-endian after a byte order mark, CR LF after every line.
QByteArray ProjectFileBytes(const QStringList& lines);

// UTF-16 when the first bytes read that way begin with the tag prefix, else code page 932.
TProjectEncoding ProjectFileEncoding(const QByteArray& bytes);
// The bytes as text in the encoding; a cut-off last byte of UTF-16 is dropped.
QString DecodeProjectBytes(const QByteArray& bytes, TProjectEncoding encoding);
// The first line of a decoded text, without its line end.
QString FirstLine(const QString& head);
// The text's lines, without their line ends (LF or CR LF).
QStringList SplitLines(const QString& text);

// The file's lines: UTF-16 LE (with or without a byte order mark) when its first line begins
// with "Tarvik/win" that way, otherwise code page 932. Encoding receives which one.
QStringList ProjectFileLines(const QByteArray& bytes, TProjectEncoding& Encoding);
