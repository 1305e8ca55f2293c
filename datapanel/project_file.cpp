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
#include "document/area_fit.h"
#include "document/document_history.h"
#include "document/panel_state.h"
#include "document/project_file_text.h"
#include "document/project_reader.h"
#include "document/project_writer.h"
#include "document/refused_formulas.h"
#include "links/graph_window_query.h"
#include "render/draw_cancel.h"
#include "render/propagation.h"
#include "script/sticker_host.h"
#include "script/sticker_places.h"

#include "platform/file_replace.h"
#include "platform/input_state.h"
#include "platform/regular_file.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Far above a full data table; a larger file is not a project.
constexpr qint64 Megabyte = 1024 * 1024;
constexpr qint64 MaxProjectFileBytes = 64 * Megabyte;
// A file named like a lesson's in-place copy that is too large to be a lesson is never read.
static_assert(MaxInPlaceCopyTextBytes == MaxProjectFileBytes);

// The window frame the last screen fit counted; -1 before a project was opened.
int FittedFrameHeight = -1;

// A sticker's place scaled with the graph. A place the file gave far outside any screen may
// scale beyond the int range: it stops at the range's end, and the sticker is pulled back into
// the drawing area when drawn, as any sticker outside it is.
int ScaledPlace(int place, Extended factor) {
    const Extended v = Round(place * factor);
    if (std::isnan(v)) return place;
    return int(std::clamp<Extended>(v, std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max()));
}

// The graph size for the screen, counting both windows, and the pair centred on it.
TAreaFit FitGraphToScreen(bool reportOutOfRange) {
    ScaleT& s = *MainScale;
    TMainConsole* console = MainConsoleWindow;
    const QWidget* graph = GraphWindowWidget();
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
    if (console) console->PlaceOpenedWindows(PanelState.WindowsPlace);
    for (int i = 1; i <= Stickers; ++i) {
        // A docked sticker's place is in the data panel, which keeps its size.
        if (PanelState.StickerDocked[i]) continue;
        PanelState.StickerLeft[i] = ScaledPlace(PanelState.StickerLeft[i], fit.FactorX);
        PanelState.StickerTop[i] = ScaledPlace(PanelState.StickerTop[i], fit.FactorY);
    }
    TakeStoredStickerPlaces(StickerHost().Images);
    return fit;
}

} // namespace

QByteArray ProjectTextBytes() {
    if (MainConsoleWindow) PanelState.WindowsPlace = MainConsoleWindow->WindowsPlaceNow();
    ProjectEncoding = TProjectEncoding::Utf16;
    BuildProjectText(ProjectText);
    ProjectText.changeperiodfrom();
    return ProjectFileBytes(ProjectText);
}

bool SaveProjectText(QString* ErrorText) {
    return ReplaceFile(ProjectPath + ProjectExtension, ProjectTextBytes(), ErrorText);
}

TProjectFileRead ReadProjectFile(const QString& fileName, const QString& copy) {
    TProjectFileRead read;
    read.file = fileName;
    // The file whose bytes are read; each refusal names it.
    const QString source = copy.isEmpty() ? fileName : copy;
    // Each refusal names the file on its own line, after what was refused and before the cause.
    const auto refuse = [&read, &source](const QString& why, const QString& cause = {},
                                         TMsgDlgType type = TMsgDlgType::mtWarning) {
        read.refusal = why + u'\n' + source + (cause.isEmpty() ? QString() : u'\n' + cause);
        read.refusalType = type;
        return read;
    };
    const QString notAProject = QStringLiteral("プロジェクトファイルではありません");
    const auto unread = [&](const QString& cause) {
        return refuse(QStringLiteral("読み出しは完了しませんでした"), cause, TMsgDlgType::mtError);
    };
    QFile opened;
    QBuffer copied;
    QIODevice* in = &opened;
    if (copy.isEmpty()) {
        QString cause;
        switch (OpenRegularFile(fileName, opened, &cause)) {
        case TFileOpening::Opened: break;
        case TFileOpening::Missing:
            read.refusal = QStringLiteral("ファイルがありません") + fileName;
            read.refusalType = TMsgDlgType::mtError;
            return read;
        case TFileOpening::NotRegular: return refuse(notAProject, cause);
        case TFileOpening::Failed: return unread(cause);
        }
    } else {
        std::optional<QByteArray> text = InPlaceCopyTextAt(fileName, copy);
        if (!text) return unread({});
        copied.setData(*text);
        copied.open(QIODevice::ReadOnly);
        in = &copied;
        read.takenCopy = copy;
    }
    // The tag is judged from the first bytes alone, so that a file of another kind is refused
    // without being read.
    const QByteArray head = in->read(TagProbeBytes);
    const TProjectEncoding encoding = ProjectFileEncoding(head);
    const QString tag = FirstLine(DecodeProjectBytes(head, encoding));
    if (!tag.startsWith(ProjectTagPrefix)) return refuse(notAProject);
    if (tag > NewestProjectTag || tag < OldestProjectTag)
        return refuse(QStringLiteral("対応できないバージョンです"), tag.trimmed());
    if (in->size() > MaxProjectFileBytes)
        return refuse(QStringLiteral("プロジェクトファイルが大きすぎます（%1 MB、%2 MB まで）")
                          .arg(MegabytesText(in->size()))
                          .arg(MaxProjectFileBytes / Megabyte));
    const QByteArray bytes = head + in->readAll();
    if (opened.error() != QFileDevice::NoError) return unread(opened.errorString());
    read.lines = SplitLines(DecodeProjectBytes(bytes, encoding));
    read.encoding = encoding;
    return read;
}

bool LoadProjectText(const TProjectFileRead& read, const std::function<void()>& ShowDocument) {
    const auto report = [&ShowDocument](const QString& message, TMsgDlgType type) {
        if (ShowDocument) ShowDocument();
        MsgBox(message, type, mbOK);
        return false;
    };
    if (!read.refusal.isEmpty()) return report(read.refusal, read.refusalType);
    ProjectText.Clear();
    ProjectText.append(read.lines);
    ProjectEncoding = read.encoding;
    ClearUndo();
    ClearPropagationMemo();
    // A file whose second line holds "3,14" was written in its locale without normalising.
    const bool normalised = read.lines.size() < 2 || !read.lines[1].contains(u',');
    QString why;
    const bool complete = ParseProjectText(
        ProjectText, normalised ? TProjectTextForm::File : TProjectTextForm::Locale, &why);
    FitGraphToScreen(true);
    // The file whose text was read: the in-place copy taken in place of the lesson.
    const QString source = read.takenCopy.isEmpty() ? read.file : read.takenCopy;
    return complete ||
           report(QStringLiteral("読み出しは完了しませんでした\n") + source + u'\n' + why,
                  TMsgDlgType::mtError);
}

bool LoadProjectText(const std::function<void()>& ShowDocument) {
    return LoadProjectText(ReadProjectFile(ProjectPath + ProjectExtension), ShowDocument);
}

void ReportFormulasPastLimits(const QString& file) {
    QStringList refused = FormulasPastLimits();
    if (refused.isEmpty()) return;
    // A lesson made of hostile formulas is named by its first few.
    constexpr qsizetype Named = 10;
    if (refused.size() > Named)
        refused = refused.first(Named) << QStringLiteral("ほか %1 個").arg(refused.size() - Named);
    MsgBox(QStringLiteral("制限を超える式があります。式は書かれたまま残り、保存されます\n") + file +
               u'\n' + refused.join(u'\n'),
           TMsgDlgType::mtWarning, mbOK);
}

void ForgetScreenFit() {
    FittedFrameHeight = -1;
}

bool RefitToWindowFrame() {
    if (FittedFrameHeight < 0) return false;
    if (GraphAreaForm().NonClientHeight() == FittedFrameHeight) return true;
    // A stop that cut the last picture short, the opening's that this fits to the framed
    // window, stops this drawing too.
    const bool openingStopped = PictureCutShort();
    const TAreaFit fit = FitGraphToScreen(false);
    if (fit.FactorX == 1 && fit.FactorY == 1) return true;
    ScaleT& s = *MainScale;
    const AbortKeyWatch refit;
    if (openingStopped) StopWatchedWorkThen([] {});
    s.SetArea(LImage, s.x.Low, s.y.Low, s.x.High, s.y.High, true, false);
    return true;
}
