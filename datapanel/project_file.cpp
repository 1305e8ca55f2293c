#include "datapanel/project_file.h"

#include "coords/scale.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/message_dialog.h"
#include "core/registry_settings.h"
#include "core/start_globals.h"
#include "core/text_utils.h"
#include "datapanel/main_console.h"
#include "datapanel/monitor_area.h"
#include "datapanel/project_reader.h"
#include "datapanel/project_writer.h"
#include "document/area_fit.h"
#include "document/panel_state.h"
#include "graphwindow/graph_area_form.h"
#include "notes/sticker_host.h"
#include "notes/sticker_places.h"
#include "platform/shift_jis.h"
#include "render/document_history.h"
#include "render/propagation.h"

#include <QByteArrayView>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

const QString TagPrefix = QStringLiteral("Tarvik/win");
// The versions whose layout this reader knows.
const QString OldestTag = QStringLiteral("Tarvik/win 1.6");
const QString NewestTag = QStringLiteral("Tarvik/win 2.9");
// Far above a full data table; a larger file is not a project.
constexpr qint64 Megabyte = 1024 * 1024;
constexpr qint64 MaxProjectFileBytes = 64 * Megabyte;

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

// The window frame the last screen fit counted; -1 before a project was opened.
int FittedFrameHeight = -1;

// The graph size for the screen, counting both windows, and the pair centred on it.
TAreaFit FitGraphToScreen(bool reportOutOfRange) {
    ScaleT& s = *MainScale;
    TMainConsole* console = MainConsoleWindow;
    const QWidget* graph = GraphAreaWindow;
    const std::optional<TMonitorArea> monitor = graph ? MonitorAreaOf(*graph) : std::nullopt;
    const QRect work = monitor ? monitor->workArea : QRect(0, 0, 1280, 800);
    // Everything of the graph window that is not drawing area: the frame, the palette, the
    // status bar and the border around the drawing area; beside it the data panel.
    const GraphWindowServices& g = GraphAreaForm();
    FittedFrameHeight = std::max(g.NonClientHeight(), 0);
    const int frameHeight = FittedFrameHeight + g.PaletteHeight() + g.StatusBarHeight() + 8;
    const int frameWidth = console && graph ? console->GraphOuterWidth() - graph->width() + 8 : 8;
    const int panelWidth = console ? console->PanelOuterWidth() : 0;
    const TAreaFit fit =
        FitAreaSize(s.x.VHigh, s.y.VHigh, AreaSizeByFile, work.width() - panelWidth - 10 - frameWidth,
                    work.height() - frameHeight, GraphHeight);
    if (reportOutOfRange && AreaSizeByFile && fit.OutOfRange)
        MsgBox(QStringLiteral("画面サイズは %1×%2 から %3×%4 までです")
                   .arg(MinAreaSize)
                   .arg(MinAreaSize)
                   .arg(MaxAreaWidth)
                   .arg(MaxAreaHeight),
               TMsgDlgType::mtError, mbOK);
    s.x.VHigh = fit.Width;
    s.y.VHigh = fit.Height;
    GraphAreaForm().GResize();
    if (console) console->CentreWindows();
    for (int i = 1; i <= Stickers; ++i) {
        PanelState.StickerLeft[i] = int(Round(PanelState.StickerLeft[i] * fit.FactorX));
        PanelState.StickerTop[i] = int(Round(PanelState.StickerTop[i] * fit.FactorY));
    }
    TakeStoredStickerPlaces(StickerHost().Images);
    return fit;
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

QString DecodeUtf16(QByteArrayView bytes) {
    // The decoder skips a byte order mark; a cut-off last byte is dropped.
    QStringDecoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::Default);
    return utf16.decode(bytes.first(bytes.size() & ~qsizetype(1)));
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
    const QByteArrayView head = QByteArrayView(bytes).first(std::min(bytes.size(), TagProbeBytes));
    return DecodeUtf16(head).startsWith(TagPrefix) ? TProjectEncoding::Utf16
                                                   : TProjectEncoding::Ansi;
}

} // namespace

QStringList ProjectFileLines(const QByteArray& bytes, TProjectEncoding& Encoding) {
    Encoding = ProjectFileEncoding(bytes);
    return SplitLines(Decode(bytes, Encoding));
}

bool LoadProjectText(const std::function<void()>& ShowDocument) {
    const auto report = [&ShowDocument](const QString& message, TMsgDlgType type) {
        if (ShowDocument) ShowDocument();
        MsgBox(message, type, mbOK);
        return false;
    };
    const auto incomplete = [&report] {
        return report(QStringLiteral("読み出しは完了しませんでした"), TMsgDlgType::mtError);
    };
    QFile file(ProjectPath + QStringLiteral(".tvk"));
    if (!file.open(QIODevice::ReadOnly)) return incomplete();
    // The tag is judged from the first bytes alone, so that a file of another kind is refused
    // without being read.
    const QByteArray head = file.read(TagProbeBytes);
    const TProjectEncoding encoding = ProjectFileEncoding(head);
    const QString tag = FirstLine(Decode(head, encoding));
    const auto refuse = [&report](const QString& why) {
        return report(why, TMsgDlgType::mtWarning);
    };
    if (!tag.startsWith(TagPrefix)) return refuse(QStringLiteral("プロジェクトファイルではありません"));
    if (tag > NewestTag || tag < OldestTag) return refuse(QStringLiteral("対応できないバージョンです"));
    if (file.size() > MaxProjectFileBytes)
        return refuse(QStringLiteral("プロジェクトファイルが大きすぎます（%1 MB、%2 MB まで）")
                          .arg(MegabytesText(file.size()))
                          .arg(MaxProjectFileBytes / Megabyte));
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
    FitGraphToScreen(true);
    return complete || incomplete();
}

bool RefitToWindowFrame() {
    if (FittedFrameHeight < 0) return false;
    if (GraphAreaForm().NonClientHeight() == FittedFrameHeight) return true;
    const TAreaFit fit = FitGraphToScreen(false);
    if (fit.FactorX == 1 && fit.FactorY == 1) return true;
    ScaleT& s = *MainScale;
    s.SetArea(LImage, s.x.Low, s.y.Low, s.x.High, s.y.High, true, false);
    return true;
}
