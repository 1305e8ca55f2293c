// The graph leaving the program from the data panel: copied to the clipboard, saved as a picture
// file, saved as a numbered picture after every redraw while recording, printed, and the last
// sound saved as a WAV file.
#include "coords/scale.h"
#include "core/dialog_services.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/message_dialog.h"
#include "core/notes_services.h"
#include "core/project_globals.h"
#include "core/registry_settings.h"
#include "core/sound.h"
#include "core/start_globals.h"
#include "datapanel/main_console.h"
#include "datapanel/menu_items.h"
#include "datapanel/print_job.h"
#include "datapanel/replace_question.h"
#include "dialogs/dprint_form.h"
#include "links/graph_window_requests.h"
#include "links/project_hooks.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/file_dialog_filter.h"
#include "platform/input_state.h"
#include "platform/modal_dialogs.h"
#include "platform/picture_file.h"
#include "platform/printer.h"
#include "render/graph_print.h"
#include "render/metafile_export.h"
#include "render/output_palette.h"

#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QToolButton>

#include <array>
#include <cmath>
#include <exception>

namespace {

// Used as the caption of the picture menu item and as the title of both the single-save and the
// continuous-save dialogs.
const QString kPictureTitle = QStringLiteral("画像の保存");
// Description and pattern pairs separated by '|', turned into a dialog filter by FileDialogFilter;
// their order, 1 to 6, matches kPictureExtensions, so a dialog's filter index picks the extension.
const QString kPictureFilter = QStringLiteral(
    "Bitmap (*.bmp)|*.bmp|Gif(*.gif)|*.gif|Jpeg(*.jpg)|*.jpg|PNG(*.png)|*.png|"
    "EnhancedMetafile (*.emf)|*.emf|WindowsMetafile (*.wmf)|*.wmf");
// The extension of each filter of the picture save dialog, 1..6.
constexpr std::array<const char*, 6> kPictureExtensions{".bmp", ".gif", ".jpg",
                                                        ".png", ".emf", ".wmf"};
// The clipboard type of an enhanced metafile.
const QString kEmfMime = QStringLiteral("image/emf");
// Width of the bitmap copied instead of the metafile while the right button is held.
constexpr int kWideCopyWidth = 4000;

// Any index outside 1..6 falls back to the first filter: FilterExtension(4) gives ".png", and
// FilterExtension(0) or FilterExtension(7) gives ".bmp".
QString FilterExtension(int index) {
    return QString::fromLatin1(kPictureExtensions[std::size_t(index >= 1 && index <= 6 ? index : 1) - 1]);
}

// The name without the extension of its file part ("a/b.c" -> "a/b").
QString WithoutExtension(const QString& name) {
    // QFileInfo takes the suffix after the last dot of the file name only, so "pic.v2.png" becomes
    // "pic.v2"; the extra character removed is the dot itself.
    const QString suffix = QFileInfo(name).suffix();
    return suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
}

// The message has three lines: what failed, the path, then the writer's reason, which may be
// empty.
void ReportUnsaved(const QString& what, const QString& path, const QString& reason) {
    MsgBox(what + QStringLiteral("\n") + path + QStringLiteral("\n") + reason,
           TMsgDlgType::mtError, mbOK);
}

// The picture of the metafile at its own size, on white.
QImage Replayed(const TMetafile& picture) {
    TBitmap pixels(picture.Width, picture.Height);
    // An empty bitmap gives a null image, and nothing is replayed.
    if (pixels.Empty()) return {};
    // The fill comes first, so areas the metafile leaves undrawn stay white.
    pixels.Fill(clWhite);
    picture.Replay(pixels.Canvas());
    return pixels.Image();
}

// Windows side by side from the left, top-aligned, on white.
QImage SideBySide(const QImage& left, const QImage& right) {
    // The canvas is as wide as both images together and as tall as the taller one: 800x600 beside
    // 300x700 gives 1100x700, with white below the shorter image.
    QImage both(left.width() + right.width(), std::max(left.height(), right.height()),
                QImage::Format_RGB32);
    // A null canvas, as with two null inputs, is returned without painting.
    if (both.isNull()) return both;
    both.fill(Qt::white);
    QPainter p(&both);
    p.drawImage(0, 0, left);
    p.drawImage(left.width(), 0, right);
    return both;
}

} // namespace

// Adds the picture, continuous-save and sound items, then printer setup and print on Ctrl+P, to
// fileMenu1, each wired to its handler; it must run before AddExportButtons, which uses nsavemovie
// and nprint.
void TMainConsole::AddExportItems() {
    nsaveBmp = AddItem(fileMenu1, "nsaveBmp", kPictureTitle);
    nsavemovie = AddItem(fileMenu1, "nsavemovie", QStringLiteral("画像の連続保存"));
    // Qt flips the tick on every trigger, but each path of nsavemovieClick ends in
    // SetMovieRecording, which sets the tick from SaveMovieOn.
    nsavemovie->setCheckable(true);
    nSaveWave = AddItem(fileMenu1, "nSaveWave", QStringLiteral("音の保存"));
    nSaveWave->setToolTip(QStringLiteral("最後にPlayしたwaveデータの保存"));
    connect(nsaveBmp, &QAction::triggered, this, [this] { nsaveBmpClick(); });
    connect(nsavemovie, &QAction::triggered, this, [this] { nsavemovieClick(); });
    connect(nSaveWave, &QAction::triggered, this, [this] { nSaveWaveClick(); });
    nprintoption = AddItem(fileMenu1, "nprintoption", QStringLiteral("プリンタ設定"));
    nprint = AddItem(fileMenu1, "nprint", QStringLiteral("印刷"), QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(nprintoption, &QAction::triggered, this, [this] { nprintoptionClick(); });
    connect(nprint, &QAction::triggered, this, [this] { nprintClick(); });
}

void TMainConsole::AddExportButtons() {
    tbprint = AddToolButton(ToolBar1, "tbprint",
                            QIcon::fromTheme(QStringLiteral("document-print"),
                                             style()->standardIcon(QStyle::SP_FileIcon)),
                            QStringLiteral("印刷"));
    // The print button triggers the menu action, so both end in nprintClick.
    connect(tbprint, &QToolButton::clicked, nprint, &QAction::trigger);
    tbSaveBMP = AddToolButton(ToolBar1, "tbSaveBMP",
                              QIcon::fromTheme(QStringLiteral("edit-copy"),
                                               style()->standardIcon(QStyle::SP_FileLinkIcon)),
                              QStringLiteral("画面コピー"));
    // Each tag below is the copy mode CopyClipBoard takes: 10 and 11 build a metafile, while 0 and
    // 3 go through CaptureToBitmap as the layer image and the side-by-side capture.
    pmCopy = new QMenu(this);
    pmCopy->setObjectName(QStringLiteral("pmCopy"));
    // The group makes the four modes exclusive.
    auto* group = new QActionGroup(pmCopy);
    const struct {
        const char* name;
        const char* caption;
        int tag;
    } items[] = {{"Ncolor", "グラフ（高品位）", 10},
                 {"NBW", "グラフ（B/W）", 11},
                 {"NGraph", "グラフ", 0},
                 {"NWhole", "TARVIK全体", 3}};
    for (const auto& item : items) {
        QAction* a = AddItem(pmCopy, item.name, QString::fromUtf8(item.caption));
        a->setCheckable(true);
        a->setData(item.tag);
        group->addAction(a);
        // Choosing a mode stores it for later clicks of the button and also copies at once, with
        // the button flashed.
        connect(a, &QAction::triggered, this, [this, tag = item.tag] {
            CopyMode = tag;
            CopyFlash(CopyMode);
        });
    }
    // Each time the menu opens, ticks are set from CopyMode; a CopyMode that matches no tag leaves
    // every item unticked.
    connect(pmCopy, &QMenu::aboutToShow, this, [this] {
        for (QAction* a : pmCopy->actions()) a->setChecked(a->data().toInt() == CopyMode);
    });
    tbSaveBMP->setMenu(pmCopy);
    // The main part of the button copies in the stored mode, and its arrow opens the mode menu.
    tbSaveBMP->setPopupMode(QToolButton::MenuButtonPopup);
    connect(tbSaveBMP, &QToolButton::clicked, this, [this] { tbSaveBMPClick(); });

    // Shown only while recording; clicking it reaches nsavemovieClick, which ends recording
    // because SaveMovieOn is set.
    tbSaveMovie = AddToolButton(ToolBar1, "tbSaveMovie", QStyle::SP_MediaStop,
                                QStringLiteral("保存の停止"));
    tbSaveMovie->setCheckable(true);
    connect(tbSaveMovie, &QToolButton::clicked, this, [this] { nsavemovieClick(); });
    // Recording starts off, which also hides the stop button.
    SetMovieRecording(false);
}

QImage TMainConsole::CaptureToBitmap(int mode) {
    // A palette that hides itself is not part of the picture.
    if (ControlPalette) graph_window::HidePalette();
    // Mode 1 grabs the graph widget, 2 the console, 3 both side by side; every other mode,
    // including 0, 10 and 11, takes the first layer image with stickers drawn over it.
    switch (mode) {
    case 1: return graph ? graph->grab().toImage() : QImage();
    case 2: return grab().toImage();
    case 3: return SideBySide(graph ? graph->grab().toImage() : QImage(), grab().toImage());
    default: {
        TBitmap picture(LImage[0].Image());
        Notes().DrawStickersTo(picture.Canvas());
        return picture.Image();
    }
    }
}

// Gives the size CaptureToBitmap(mode) would produce without grabbing anything; mode 3 follows
// SideBySide, so a 640x480 graph beside a 300x700 console gives 940x700.
QSize TMainConsole::PrintSize(int mode) const {
    const QSize graphSize = graph ? graph->size() : QSize();
    switch (mode) {
    case 1: return graphSize;
    case 2: return size();
    case 3: return QSize(graphSize.width() + width(), std::max(graphSize.height(), height()));
    default: return LImage[0].Image().size();
    }
}

void TMainConsole::CopyClipBoard(int copymode) {
    // Every mode except 10 and 11 puts a pixel capture on the clipboard.
    if (copymode != 10 && copymode != 11) {
        SetClipboardImage(CaptureToBitmap(copymode));
        return;
    }
    TExportMetafile metafile;
    TExportOutcome made = TExportOutcome::Failed;
    try {
        // The palette chosen by the copy mode lives only while the metafile is built.
        const OutputPaletteScope palette(copymode);
        made = GetMetaData(*MainScale, metafile, false);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("コピーできませんでした\n") + QString::fromUtf8(e.what()),
               TMsgDlgType::mtError, mbOK);
        return;
    }
    // A stopped export is reported as information, and nothing is copied.
    if (made == TExportOutcome::Stopped) {
        MsgBox(QStringLiteral("コピーを中止しました"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    const TMetafile& picture = metafile.Picture;
    // The right-button test comes before the failure test.
    if (IsKeyDown(vk::RButton)) {
        // A large bitmap for programs that take no metafile, its height by the aspect ratio.
        const int height =
            picture.Width > 0 ? int(std::lround(double(picture.Height) / picture.Width * kWideCopyWidth))
                              : 0;
        // A 800x600 metafile is replayed at 800x600 and scaled to 4000x3000; ignoring the aspect
        // ratio changes nothing, since the height already keeps it.
        const QImage wide = Replayed(picture).scaled(kWideCopyWidth, height, Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation);
        SetClipboardImage(wide);
        return;
    }
    if (made == TExportOutcome::Failed) {
        MsgBox(QStringLiteral("コピーできませんでした"), TMsgDlgType::mtError, mbOK);
        return;
    }
    // The EMF data goes out under kEmfMime along with a replayed image of the same picture.
    SetClipboardMime(kEmfMime, metafile.Emf, Replayed(picture));
}

void TMainConsole::CopyFlash(int copymode) {
    // The button is held down across a Delay(100) and the copy, so a mode picked from the menu
    // shows as a press.
    tbSaveBMP->setDown(true);
    Delay(100);
    CopyClipBoard(copymode);
    tbSaveBMP->setDown(false);
}

void TMainConsole::tbSaveBMPClick() {
    CopyClipBoard(CopyMode);
}

bool TMainConsole::SaveBmp(const QString& Filename) {
    // The name's own extension decides the kind, lower-cased; a name without one takes the current
    // filter's, so "shot" with filter 4 becomes "shot.png" and "Shot.JPG" becomes "Shot.jpg".
    const QString suffix = QFileInfo(Filename).suffix();
    const QString ext =
        suffix.isEmpty() ? FilterExtension(pictureFilter) : QStringLiteral(".") + suffix.toLower();
    const QString path = WithoutExtension(Filename) + ext;
    const TPictureKind kind = PictureKindOf(ext);
    const QString failed = QStringLiteral("画像を保存できませんでした");
    // An extension with no known kind is refused before anything is captured.
    if (kind == TPictureKind::None) {
        MsgBox(QStringLiteral("この形式の画像は保存できません\n") + Filename, TMsgDlgType::mtError,
               mbOK);
        return false;
    }
    // EMF and WMF are rebuilt as metafiles from the main scale, while the other kinds write the
    // mode 0 capture.
    if (kind == TPictureKind::Emf || kind == TPictureKind::Wmf) {
        TExportMetafile metafile;
        TExportOutcome made = TExportOutcome::Failed;
        try {
            made = GetMetaData(*MainScale, metafile, true);
        } catch (const std::exception& e) {
            ReportUnsaved(failed, path, QString::fromUtf8(e.what()));
            return false;
        }
        if (made == TExportOutcome::Stopped) {
            MsgBox(QStringLiteral("画像の保存を中止しました"), TMsgDlgType::mtInformation, mbOK);
            return false;
        }
        QString reason;
        const bool saved = kind == TPictureKind::Emf ? metafile.SaveEmf(path, &reason)
                                                     : metafile.SaveWmf(path, &reason);
        if (!saved) ReportUnsaved(failed, path, reason);
        return saved;
    }
    QString reason;
    if (WritePictureFile(CaptureToBitmap(0), path, kind, &reason)) return true;
    ReportUnsaved(failed, path, reason);
    return false;
}

void TMainConsole::nsaveBmpClick() {
    TProjectHooks::TFileDialog d;
    d.title = kPictureTitle;
    d.filter = FileDialogFilter(kPictureFilter);
    // The dialog proposes the last picture name, or "image" before any save.
    d.file = pictureName.isEmpty() ? QStringLiteral("image") : pictureName;
    d.filterIndex = pictureFilter;
    const QString chosen = ProjectHooks().SaveFileName(this, d);
    if (!chosen.isEmpty()) {
        // The chosen filter decides the kind, whatever extension was typed.
        pictureFilter = d.filterIndex >= 1 && d.filterIndex <= 6 ? d.filterIndex : 1;
        pictureName = WithoutExtension(chosen) + FilterExtension(pictureFilter);
        // MayReplace gets both the typed name and the final one, which can differ: typing "a.png"
        // with the Bitmap filter saves "a.bmp".
        if (MayReplace(chosen, pictureName)) SaveBmp(pictureName);
    }
    // A single save ends continuous saving, whatever the dialog's outcome.
    SetMovieRecording(false);
}

// Keeps SaveMovieOn, the menu tick, and the stop button's visibility and tick in agreement.
void TMainConsole::SetMovieRecording(bool on) {
    SaveMovieOn = on;
    nsavemovie->setChecked(on);
    SetToolButtonVisible(ToolBar1, tbSaveMovie, on);
    tbSaveMovie->setChecked(on);
}

void TMainConsole::nsavemovieClick() {
    // A second click, from the menu or the stop button, only ends recording.
    if (SaveMovieOn) {
        SetMovieRecording(false);
        return;
    }
    TProjectHooks::TFileDialog d;
    d.title = kPictureTitle;
    d.filter = FileDialogFilter(kPictureFilter);
    d.file = pictureName.isEmpty() ? QStringLiteral("image") : pictureName;
    d.filterIndex = pictureFilter;
    // There is no overwrite prompt, since the chosen name only serves as the base for numbered
    // files.
    d.overwritePrompt = false;
    const QString chosen = ProjectHooks().SaveFileName(this, d);
    if (chosen.isEmpty()) {
        SetMovieRecording(false);
        return;
    }
    pictureFilter = d.filterIndex >= 1 && d.filterIndex <= 6 ? d.filterIndex : 1;
    // The typed name is kept with its own extension; SavebmpMovie strips it and appends the
    // filter's.
    pictureName = chosen;
    // Numbering restarts at 000 for each new recording.
    movieCount = 0;
    SetMovieRecording(true);
    // With "run.png" and filter 4, the message shows "runxxx.png", where xxx stands for the
    // counter.
    const QString shown = QFileInfo(WithoutExtension(chosen)).fileName() + QStringLiteral("xxx") +
                          FilterExtension(pictureFilter);
    MsgBox(QStringLiteral("以後アクションごとに，\"%1\"のファイル名で記録されます").arg(shown),
           TMsgDlgType::mtInformation, mbOK);
}

void TMainConsole::SavebmpMovie() {
    // A redraw while a picture is written saves nothing more.
    if (!SaveMovieOn || savingMovie) return;
    // The flag is reset on every return path.
    const QScopedValueRollback<bool> busy(savingMovie, true);
    // "%.3d" pads to three digits, so "run.png" with filter 4 and movieCount 7 gives "run007.png";
    // past 999 the number grows to four digits.
    const QString name = WithoutExtension(pictureName) +
                         QString::asprintf("%.3d", movieCount) + FilterExtension(pictureFilter);
    if (!SaveBmp(name)) {
        // One message for the first picture that fails, not one per redraw.
        SetMovieRecording(false);
        return;
    }
    // The counter advances only after a save that succeeded.
    ++movieCount;
}

void TMainConsole::nSaveWaveClick() {
    TProjectHooks::TFileDialog d;
    d.title = QStringLiteral("音の保存");
    d.filter = FileDialogFilter(QStringLiteral("Wave files(*.wav)|*.wav"));
    d.file = QStringLiteral("Sound");
    const QString chosen = ProjectHooks().SaveFileName(this, d);
    if (chosen.isEmpty()) return;
    // Any typed extension is replaced by ".wav".
    const QString path = WithoutExtension(chosen) + QStringLiteral(".wav");
    if (!MayReplace(chosen, path)) return;
    QString reason;
    if (!Sound.SaveWave(path, &reason))
        ReportUnsaved(QStringLiteral("音を保存できませんでした"), path, reason);
}

bool ChoosePrintDevice() {
    TPrinter& printer = Printer();
    // Without a printer device, the job goes to a PDF file the user picks, proposed in the
    // project's folder; cancelling returns false.
    if (printer.HasDevice()) return true;
    TProjectHooks::TFileDialog d;
    d.title = QStringLiteral("PDFファイルに印刷");
    d.filter = QStringLiteral("PDF (*.pdf)");
    d.folder = ProjectPath.isEmpty() ? QString() : QFileInfo(ProjectPath).absolutePath();
    d.defaultSuffix = QStringLiteral("pdf");
    const QString file = ProjectHooks().SaveFileName(MainConsoleWindow, d);
    if (file.isEmpty()) return false;
    printer.PrintOnceToPdf(file);
    return true;
}

bool BeginPrintJob() {
    // The device is chosen before the document is titled from the graph area caption and begun; a
    // cancelled PDF dialog returns silently, and only a failed begin is reported.
    if (!ChoosePrintDevice()) return false;
    TPrinter& printer = Printer();
    printer.Title = GraphAreaForm().GetCaption();
    if (printer.BeginDoc()) return true;
    ReportPrint(TPrintOutcome::NotBegun);
    return false;
}

void ReportPrint(TPrintOutcome outcome) {
    switch (outcome) {
    // Printed shows nothing; Failed adds the printer's error text on a second line only when there
    // is one.
    case TPrintOutcome::Printed: return;
    case TPrintOutcome::NotBegun:
        MsgBox(QStringLiteral("印刷を開始できませんでした"), TMsgDlgType::mtError, mbOK);
        return;
    case TPrintOutcome::Failed: {
        const QString reason = Printer().ErrorText();
        MsgBox(QStringLiteral("印刷できませんでした") +
                   (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason),
               TMsgDlgType::mtError, mbOK);
        return;
    }
    case TPrintOutcome::Stopped:
        MsgBox(QStringLiteral("印刷を中止しました"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
}

void TMainConsole::nprintClick() {
    // The print item and button only run the print dialog modally.
    TDprint dialog(this);
    RunModal(dialog);
}

void TMainConsole::nprintoptionClick() {
    ProjectHooks().PrinterSetup(this);
}

void TMainConsole::printout(int PrintMOde) {
    // Only the picture goes to the printer; the clipboard keeps what the user put there.
    const TBitmap picture(CaptureToBitmap(PrintMOde));
    int w = 0, h = 0;
    Dialogs().ComputePrintSize(w, h);
    if (!BeginPrintJob()) return;
    TPrinter& printer = Printer();
    printer.DrawBitmap(PrintPlacement(printer.PageWidth(), printer.PageHeight(), w, h), picture);
    // A document that cannot be finished is reported with the printer's error text.
    if (!printer.EndDoc()) ReportPrint(TPrintOutcome::Failed);
}
