#include "datapanel/project_lifecycle.h"

#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/data_table.h"
#include "core/document_notice.h"
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/letter_tables.h"
#include "core/message_dialog.h"
#include "core/palette.h"
#include "core/project_globals.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "core/undo_stores.h"
#include "datapanel/background_copy.h"
#include "datapanel/main_console.h"
#include "datapanel/monitor_area.h"
#include "datapanel/param_strip.h"
#include "datapanel/project_file.h"
#include "datapanel/project_names.h"
#include "datapanel/replace_question.h"
#include "dialogs/calc_form.h"
#include "dialogs/dialog_globals.h"
#include "document/after_image_file.h"
#include "document/document_history.h"
#include "document/origin_point.h"
#include "document/registry_defaults.h"
#include "document/row_order.h"
#include "engine/dependency_queries.h"
#include "engine/token_set.h"
#include "links/graph_window_query.h"
#include "links/graph_window_requests.h"
#include "links/project_hooks.h"
#include "platform/file_replace.h"
#include "render/after_image_ring.h"
#include "render/after_images.h"
#include "render/change_tracking.h"
#include "render/draw_cancel.h"
#include "render/font_size.h"
#include "render/segment_list.h"
#include "render/view_history.h"

#include <QFileInfo>
#include <QToolButton>
#include <QWidget>

namespace {

void UpdateCaption() {
    graph_window::setcaption();
}

// The graph window a third of the free height down its monitor.
void PlaceGraphVertically(QWidget& g) {
    const std::optional<TMonitorArea> m = MonitorAreaOf(g);
    if (!m) return;
    const int free = m->monitor.height() - m->taskbarHeight - g.frameGeometry().height();
    g.move(g.x(), m->monitor.top() + std::max(0, free / 3));
}

// Clears DocReloading however the refresh ends.
struct ReloadingFlag {
    ReloadingFlag() { MainConsole().DocReloading = true; }
    ~ReloadingFlag() { MainConsole().DocReloading = false; }
    ReloadingFlag(const ReloadingFlag&) = delete;
    ReloadingFlag& operator=(const ReloadingFlag&) = delete;
};

// The background named by the project. Whatever the picture holds, the refresh goes on.
void TakeBackground() {
    try {
        ProjectHooks().SetBG(BGfile);
    } catch (const std::exception&) {
        // A picture that cannot be read leaves the graph without a background.
    }
}

// The in-place copies beside the open lesson and its after-images that the user was told of, at
// its opening or by a save of it that broke off: the next finished save removes them. Any other
// copy may hold the only whole text of a save no one has been told of, and stays.
QList<TInPlaceCopyFile> ToldCopies;

// Who made the copy and when, for the user.
QString MadeBy(const TInPlaceCopyFile& copy) {
    return QStringLiteral("（%1 が %2 に保存しようとした内容です）")
        .arg(copy.ownerName, copy.changed.toString(QStringLiteral("yyyy/MM/dd HH:mm")));
}

// What the opening of a lesson told the user of writes into it that did not finish.
struct TOpeningTold {
    // The in-place copy the user chose to open in the lesson's place; empty for the lesson itself.
    QString copy;
    QList<TInPlaceCopyFile> told;
};

// Tells the user of a write into `file` that did not finish: offers the copy that holds its whole
// text, or names the one this user may not read, or says that the text may be mixed.
TOpeningTold TellUnfinishedWrites(const QString& file) {
    const TInPlaceReport report = InPlaceReportOf(file);
    if (!report.offered.isEmpty()) {
        const TInPlaceCopyFile& newest = report.offered.front();
        const QString question =
            QStringLiteral("このファイルへの保存は途中で終わっています\n") + file +
            QStringLiteral("\n保存する内容は次のファイルに残っています\n") + newest.path + u'\n' +
            MadeBy(newest) +
            QStringLiteral(
                "\nそちらを開きますか（ｷｬﾝｾﾙ: このファイルをそのまま開きます。"
                "このファイルは変わりません。次に保存すると、残っているファイルは削除されます）");
        const bool taken = MsgBox(question, TMsgDlgType::mtConfirmation, mbYes | mbNo);
        return {.copy = taken ? newest.path : QString(), .told = report.offered};
    }
    if (!report.unfinished) return {};
    const QString opened = QStringLiteral("\nこのファイルをそのまま開きます");
    if (report.unreadable.isEmpty()) {
        MsgBox(QStringLiteral("このファイルへの最後の保存は途中で終わっています。"
                              "内容が混ざっているかもしれません\n") +
                   file + opened,
               TMsgDlgType::mtWarning, mbOK);
        return {};
    }
    const TInPlaceCopyFile& newest = report.unreadable.front();
    MsgBox(QStringLiteral("このファイルへの保存は途中で終わっています。"
                          "内容が混ざっているかもしれません\n") +
               file +
               QStringLiteral("\n保存する内容は次のファイルに残っていますが、"
                              "このユーザーには読めません\n") +
               newest.path + u'\n' + MadeBy(newest) + opened,
           TMsgDlgType::mtWarning, mbOK);
    return {.told = report.unreadable};
}

} // namespace

void NewProject() {
    TProjectHooks& hooks = ProjectHooks();
    if (auto* keypad = dynamic_cast<TCalcForm*>(CalcForm.data())) keypad->Init();
    hooks.CloseNoteWindow();
    hooks.HideStickers();

    ProjectPath.clear();
    ProjectExtension = QStringLiteral(".tvk");
    ProjectEncoding = TProjectEncoding::Utf16;
    BGfile.clear();
    ToldCopies.clear();

    ResetDocumentOptions();
    ResetPointDependencyCache();

    TMainConsole* console = MainConsoleWindow;
    SaveMovieOn = false;
    if (console) {
        console->SetMovieRecording(false);
        console->formInit();
        console->init();
    }
    if (CalcForm) CalcForm->hide();

    Bpnt.Init();
    ClearBpntvalue(*MainScale);
    Segments.Init();
    MarkAllChanged();
    MarkValuesChanged();
    MarkScaleChanged();

    ResetOriginPoint();
    // The origin holds its place among the point rows from the start, as a loaded project's
    // does, so that a new project saved and opened again is written the same.
    AppendToOrder(PanelState.PointRows, OriginPoint);

    QWidget* graph = GraphWindowWidget();
    LoadDefaults();
    graph_window::SetStatus();
    MainScale->SetInit(GraphAreaForm().PaletteHeight(), true);
    LoadDefaults();
    GraphAreaForm().GResize();
    MainScale->Init(LImage);
    ResizeDataTable();

    if (graph) {
        PlaceGraphVertically(*graph);
        // Snapping onto curves and grid off; the frame drag as the options say.
        MainScale->curveon = false;
        MainScale->ScaleOn = false;
        graph_window::ResetForNewProject();
    }
    NotifyObjects(TRowKind::Yfx);
    NotifyObjects(TRowKind::Cfn);
    NotifyObjects(TRowKind::Usr);
    NotifyObjects(TRowKind::Point);

    if (console) {
        if (graph) {
            const QRect frame = GraphWindowFrame();
            const int ownFrame = console->frameGeometry().height() - console->height();
            console->move(console->x(), frame.top());
            console->resize(console->width(), frame.height() - ownFrame);
        }
        console->ShowToolBar(PanelToolbarShown);
        console->SBAimg->setChecked(false);
        console->panel5b2->hide();
    }
}

std::optional<TProjectFileRead> ProjectToOpen(const QString& name) {
    const QString file = ProjectFileName(name);
    const TOpeningTold told = TellUnfinishedWrites(file);
    TProjectFileRead read = ReadProjectFile(file, told.copy);
    read.toldCopies = told.told;
    if (read.refusal.isEmpty()) return read;
    MsgBox(read.refusal, read.refusalType, mbOK);
    return std::nullopt;
}

bool OpenProjectByName(QWidget* sender, const QString& name) {
    const std::optional<TProjectFileRead> read = ProjectToOpen(name);
    return read && OpenProjectByName(sender, *read);
}

bool OpenProjectByName(QWidget* sender, const TProjectFileRead& read) {
    ProjectPath = read.file.chopped(4);
    ProjectExtension = read.file.right(4);
    UpdateCaption();
    // What was read stays and is shown, also behind the message that the text was damaged.
    const bool complete = LoadProjectText(read, [] { RefreshAllPanels(true); });
    ToldCopies = read.toldCopies;
    if (complete) {
        UpdateCaption();
        ClearUndo();
        ClearAreaUndo();
        ProjectHooks().LoadAfterImages(ProjectPath, ProjectExtension);
        RefreshAllPanels(true);
        // The copy's text is not yet the lesson's: a save puts it there, and the copy goes.
        if (!read.takenCopy.isEmpty()) ProjectModified = true;
        ReportFormulasPastLimits(read.file);
    } else {
        // A later save asks for a name.
        ProjectPath.clear();
        ProjectExtension = QStringLiteral(".tvk");
        ProjectEncoding = TProjectEncoding::Utf16;
        UpdateCaption();
    }
    if (complete && sender) {
        sender->raise();
        sender->activateWindow();
    }
    return complete;
}

bool SaveProject() {
    const QString project = ProjectPath + ProjectExtension;
    const QString images = AfterImageFileName(ProjectPath, ProjectExtension);
    const auto failed = [](const QString& name, const QString& reason) {
        MsgBox(QStringLiteral("保存できませんでした\n") + name +
                   (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason),
               TMsgDlgType::mtError, mbOK);
        return false;
    };
    CopyBackgroundBesideProject(project);
    // The state on the screen goes into the file as its newest after-image, as the next redraw
    // would record it; a picture cut short by a stop is none.
    if (CanAImg && !PictureCutShort()) SetBpntValue(*MainScale);
    const bool withImages = !Bpnt.empty();
    // A file of the after-images' name that is not an after-image file is someone's own: the
    // project is saved without its after-images, and the file stays. A link there is replaced or
    // deleted itself, never what it names, and only once the user agrees.
    QString notOwn;
    const TAfterImageFileKind kind = AfterImageFileKind(ProjectPath, &notOwn, ProjectExtension);
    const bool imagesKept = withImages && kind == TAfterImageFileKind::Other;
    const QString linkQuestion =
        withImages ? QStringLiteral("残像データのファイルの名前にリンクがあります。"
                                    "リンク先には書き込まず、リンクを残像データで置き換えますか")
                   : QStringLiteral("残像データのファイルの名前にリンクがあります。"
                                    "リンク先は消さず、リンクを削除しますか");
    const bool linkReplaced =
        kind == TAfterImageFileKind::Link && MayReplaceLink(linkQuestion, images);
    const bool declined = kind == TAfterImageFileKind::Link && !linkReplaced;
    const bool writeImages =
        withImages && (kind == TAfterImageFileKind::None ||
                       kind == TAfterImageFileKind::AfterImages || linkReplaced);
    const bool removeImages =
        !withImages && (kind == TAfterImageFileKind::AfterImages || linkReplaced);
    // The project and its after-images are both written whole before either takes its name, so
    // that a failure leaves the old pair and a success the new one.
    TFileReplacement projectFile(project, {.told = ToldCopies});
    if (!projectFile.Write(ProjectTextBytes())) return failed(project, projectFile.ErrorText());
    TReplacementRules imageRules = AfterImageFileRules(projectFile.Access());
    imageRules.told = ToldCopies;
    TFileReplacement imageFile(images, imageRules);
    if (writeImages && !imageFile.Write(AfterImageFileBytes()))
        return failed(images, imageFile.ErrorText());
    // The copy a write broken off inside the file left is named by the failure's message.
    const auto failedKeeping = [&failed](const QString& name, const TFileReplacement& file) {
        if (file.KeptCopy()) ToldCopies << *file.KeptCopy();
        return failed(name, file.ErrorText());
    };
    if (!projectFile.Commit()) return failedKeeping(project, projectFile);
    if (writeImages && !imageFile.Commit()) return failedKeeping(images, imageFile);
    ToldCopies.clear();
    if (QString reason; removeImages && !RemoveFile(images, &reason))
        return failed(images, reason);
    // The after-images an earlier version kept beside the link are now at the chain's end,
    // unless the user kept a link there.
    if (QString reason; !imagesKept && !declined &&
                        !RemoveAfterImagesBesideLink(ProjectPath, &reason, ProjectExtension))
        return failed(AfterImageFileBesideLink(ProjectPath, ProjectExtension), reason);
    // What saves of this project broken off by a crash left beside it.
    RemoveLeftoverTemporaries(project, project);
    RemoveLeftoverTemporaries(images, project, TLinkAtName::Replace);
    ProjectModified = false;
    // Copies of broken-off saves that this save could not remove (a folder with the sticky bit,
    // a copy of another user): never offered again, and named once.
    if (const QStringList left = projectFile.LeftCopies() + imageFile.LeftCopies(); !left.isEmpty())
        MsgBox(
            QStringLiteral(
                "保存しました。途中で終わった保存が残した次のファイルは削除できませんでした\n") +
                left.join(u'\n') +
                QStringLiteral("\n古い内容です。開くときにこのファイルを示すことはもうありません"),
            TMsgDlgType::mtWarning, mbOK);
    // A link the user kept stands where the after-images go: they were not saved either.
    if (imagesKept || (withImages && declined))
        MsgBox(QStringLiteral("残像は保存しませんでした。同じ名前のファイルがあります\n") + images +
                   QStringLiteral("\n") +
                   (imagesKept ? notOwn : QStringLiteral("→ ") + LinkEnd(images)),
               TMsgDlgType::mtWarning, mbOK);
    return true;
}

void RefreshAllPanels(bool loadedFromFile) {
    {
        const ReloadingFlag reloading;
        NotifyObjects(TRowKind::Usr);
        NotifyObjects(TRowKind::Yfx);
        NotifyObjects(TRowKind::Cfn);
        NotifyObjects(TRowKind::Point);
        NotifyObjects(TRowKind::Seg);
        NotifyObjects(TRowKind::Param);
        if (MainConsoleWindow) {
            MainConsoleWindow->ArrangePanels();
            SyncSpeedBar(*MainConsoleWindow);
        }

        SetStandardPalette();
        SelectColorScheme(MeshColorNo);
        MarkAllChanged();
        MarkValuesChanged();
        MarkScaleChanged();
        MarkNameRangeChanged(0, TTokenSet::MaxCode);
        GraphAreaForm().GResize();
        ClearBpntvalue(*MainScale);
        graph_window::SetToolDown(TGraphToolButton::tbAxisOn, MainScale->AxisOn);
        // The stretch mode is the file's, or after an undo or a redo the one shown before.
        graph_window::SetBGStretChMode();
        // After an undo or a redo the picture shown stays (see AfterUndoRedo).
        if (loadedFromFile) {
            TakeBackground();
            ReportMissingBackground();
        }
        SetFontSize(*MainScale);
        ScaleT& s = *MainScale;
        s.SetArea(LImage, s.x.Low, s.y.Low, s.x.High, s.y.High, true, false);
    }
    // An undo or a redo leaves edits that were never saved.
    ProjectModified = !loadedFromFile;
}
