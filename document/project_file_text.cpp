#include "document/project_file_text.h"

#include "platform/shift_jis.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

const QString ProjectTagPrefix = QStringLiteral("Tarvik/win");
const QString OldestProjectTag = QStringLiteral("Tarvik/win 1.6");
const QString NewestProjectTag = QStringLiteral("Tarvik/win 2.9");

namespace {

QString DecodeUtf16(QByteArrayView bytes) {
    // The decoder skips a byte order mark; a cut-off last byte is dropped.
    QStringDecoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::Default);
    return utf16.decode(bytes.first(bytes.size() & ~qsizetype(1)));
}

} // namespace

QByteArray ProjectFileBytes(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

TProjectEncoding ProjectFileEncoding(const QByteArray& bytes) {
    const QByteArrayView head = QByteArrayView(bytes).first(std::min(bytes.size(), TagProbeBytes));
    return DecodeUtf16(head).startsWith(ProjectTagPrefix) ? TProjectEncoding::Utf16
                                                          : TProjectEncoding::Ansi;
}

QString DecodeProjectBytes(const QByteArray& bytes, TProjectEncoding encoding) {
    return encoding == TProjectEncoding::Utf16 ? DecodeUtf16(bytes) : DecodeShiftJis(bytes);
}

QString FirstLine(const QString& head) {
    QString line = head.left(head.indexOf(u'\n'));
    if (line.endsWith(u'\r')) line.chop(1);
    return line;
}

QStringList SplitLines(const QString& text) {
    // The list sized once for all lines: a file of many lines is not copied as it grows.
    QStringList lines;
    lines.reserve(text.count(u'\n') + 1);
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        // The line end after the last line leaves no line of its own.
        if (end < 0) end = text.size();
        const qsizetype next = end + 1;
        if (end > start && text[end - 1] == u'\r') --end;
        lines.append(text.sliced(start, end - start));
        start = next;
    }
    return lines;
}

QStringList ProjectFileLines(const QByteArray& bytes, TProjectEncoding& Encoding) {
    Encoding = ProjectFileEncoding(bytes);
    return SplitLines(DecodeProjectBytes(bytes, Encoding));
}
