#include "datapanel/project_file.h"

#include "coords/scale.h"
#include "core/graph_window_services.h"
#include "core/message_dialog.h"
#include "core/registry_settings.h"
#include "core/start_globals.h"
#include "datapanel/area_fit.h"
#include "datapanel/panel_state.h"
#include "datapanel/project_reader.h"
#include "datapanel/project_writer.h"
#include "notes/sticker_host.h"
#include "notes/sticker_places.h"
#include "platform/shift_jis.h"
#include "render/document_history.h"
#include "render/propagation.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <QStringDecoder>
#include <QStringEncoder>

int DataPanelWidth = 0;

namespace {

const QString TagPrefix = QStringLiteral("Tarvik/win");
// The versions whose layout this reader knows.
const QString OldestTag = QStringLiteral("Tarvik/win 2.8");
const QString NewestTag = QStringLiteral("Tarvik/win 2.9");
// Far above a full data table; a larger file is not a project.
constexpr qint64 MaxProjectFileBytes = 64 * 1024 * 1024;

QStringList SplitLines(const QString& text) {
    QStringList lines = text.split(u'\n');
    // The line end after the last line leaves no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    return lines;
}

void ApplyAreaFit() {
    ScaleT& s = *MainScale;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    // Everything of the graph window's height that is not drawing area: the frame, the palette,
    // the status bar and the border around the drawing area.
    const GraphWindowServices& g = GraphAreaForm();
    const int frame = std::max(g.NonClientHeight(), 0) + g.PaletteHeight() + g.StatusBarHeight() + 8;
    const TAreaFit fit = FitAreaSize(s.x.VHigh, s.y.VHigh, AreaSizeByFile,
                                     work.width() - DataPanelWidth - 10, work.height() - frame,
                                     GraphHeight);
    if (AreaSizeByFile && fit.OutOfRange)
        MsgBox(QStringLiteral("画面サイズは %1×%2 から %3×%4 までです")
                   .arg(MinAreaSize)
                   .arg(MinAreaSize)
                   .arg(MaxAreaWidth)
                   .arg(MaxAreaHeight),
               TMsgDlgType::mtError, mbOK);
    s.x.VHigh = fit.Width;
    s.y.VHigh = fit.Height;
    GraphAreaForm().GResize();
    for (int i = 1; i <= Stickers; ++i) {
        PanelState.StickerLeft[i] = int(Round(PanelState.StickerLeft[i] * fit.FactorX));
        PanelState.StickerTop[i] = int(Round(PanelState.StickerTop[i] * fit.FactorY));
    }
    TakeStoredStickerPlaces(StickerHost().Images);
}

} // namespace

QByteArray ProjectFileBytes(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

bool SaveProjectText(QString* ErrorText) {
    ProjectEncoding = TProjectEncoding::Utf16;
    BuildProjectText(ProjectText);
    ProjectText.changeperiodfrom();
    QSaveFile file(ProjectPath + QStringLiteral(".tvk"));
    const QByteArray bytes = ProjectFileBytes(ProjectText);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                         file.commit();
    if (!written && ErrorText) *ErrorText = file.errorString();
    return written;
}

namespace {

// Enough bytes for the tag line in either encoding; nothing beyond them is read before the tag
// is accepted.
constexpr qsizetype TagProbeBytes = 256;

QString DecodeUtf16(const QByteArray& bytes) {
    // The decoder skips a byte order mark; a cut-off last byte is dropped.
    QStringDecoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::Default);
    return utf16.decode(bytes.left(bytes.size() & ~qsizetype(1)));
}

QString Decode(const QByteArray& bytes, TProjectEncoding encoding) {
    return encoding == TProjectEncoding::Utf16 ? DecodeUtf16(bytes) : DecodeShiftJis(bytes);
}

// The first line of the decoded start of a file, without its line end.
QString FirstLine(const QString& head) {
    QString line = head.left(head.indexOf(u'\n'));
    if (line.endsWith(u'\r')) line.chop(1);
    return line;
}

// UTF-16 when the first bytes read that way begin with the tag prefix, else code page 932.
TProjectEncoding ProjectFileEncoding(const QByteArray& bytes) {
    return DecodeUtf16(bytes.left(TagProbeBytes)).startsWith(TagPrefix) ? TProjectEncoding::Utf16
                                                                        : TProjectEncoding::Ansi;
}

} // namespace

QStringList ProjectFileLines(const QByteArray& bytes, TProjectEncoding& Encoding) {
    Encoding = ProjectFileEncoding(bytes);
    return SplitLines(Decode(bytes, Encoding));
}

bool LoadProjectText() {
    const auto incomplete = [] {
        MsgBox(QStringLiteral("読み出しは完了しませんでした"), TMsgDlgType::mtError, mbOK);
        return false;
    };
    QFile file(ProjectPath + QStringLiteral(".tvk"));
    if (!file.open(QIODevice::ReadOnly)) return incomplete();
    // The tag is judged from the first bytes alone, so that a file of another kind is refused
    // without being read.
    const QByteArray head = file.read(TagProbeBytes);
    const TProjectEncoding encoding = ProjectFileEncoding(head);
    const QString tag = FirstLine(Decode(head, encoding));
    if (tag > NewestTag || tag < OldestTag) {
        MsgBox(QStringLiteral("対応できないバージョンです"), TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    if (file.size() > MaxProjectFileBytes) return incomplete();
    const QByteArray bytes = head + file.readAll();
    if (file.error() != QFileDevice::NoError) return incomplete();
    const QStringList lines = SplitLines(Decode(bytes, encoding));
    ProjectText.Clear();
    ProjectText.append(lines);
    ProjectEncoding = encoding;
    ClearUndo();
    ClearPropagationMemo();
    // A file whose second line holds "3,14" was written in its locale without normalising.
    const bool normalised = lines.size() < 2 || !lines[1].contains(u',');
    const bool complete = ParseProjectText(
        ProjectText, normalised ? TProjectTextForm::File : TProjectTextForm::Locale);
    ApplyAreaFit();
    return complete || incomplete();
}
