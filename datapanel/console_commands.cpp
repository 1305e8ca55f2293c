// The data panel's File, Edit and View menus and the project buttons of its tool bar: new, open,
// open a sample, save, save as, undo and redo, the stored defaults and the file association,
// presentation mode; the first showing, and files dropped on the panel or the graph window.
#include "coords/scale.h"
#include "core/data_table.h"
#include "core/document_options.h"
#include "core/file_association.h"
#include "core/layer_images.h"
#include "core/message_dialog.h"
#include "core/project_globals.h"
#include "core/sound.h"
#include "core/start_globals.h"
#include "core/undo_stores.h"
#include "core/window_offsets.h"
#include "datapanel/main_console.h"
#include "datapanel/menu_items.h"
#include "datapanel/notes_panel.h"
#include "datapanel/param_panel.h"
#include "datapanel/presentation_mode.h"
#include "datapanel/project_lifecycle.h"
#include "datapanel/project_names.h"
#include "datapanel/replace_question.h"
#include "datapanel/version_form.h"
#include "document/after_image_file.h"
#include "document/document_history.h"
#include "document/registry_defaults.h"
#include "links/graph_window_requests.h"
#include "links/project_hooks.h"
#include "links/row_editors.h"
#include "render/after_images.h"
#include "render/font_size.h"
#include "render/view_history.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// Shared by Init1Click and ReplaceProject, and shown only when UnsavedWork() reports something to
// lose.
const QString kReplaceQuestion = QStringLiteral("今のデータを消去します");
// One filter for both the open and the save dialogs, so each dialog lists only project files.
const QString kProjectFilter = QStringLiteral("TARVIK file (*.tvk)");

// An unsaved project has an empty ProjectPath; it gives an empty folder rather than one made from
// the empty name.
QString FolderOf(const QString& path) {
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

// The sample folder sits beside the program; fileMenu1Click enables OpenSample only while this
// path is a directory.
QString SampleFolder() {
    return QDir(ProgramFolder).filePath(QStringLiteral("sample"));
}

} // namespace

// Builds the menu bar and the panel's tool buttons and wires each to its handler; the tool buttons
// call the same handlers as the matching menu items, so both routes behave alike. Undo and Redo
// start disabled until an UndoState notice arrives in TakeNotice.
void TMainConsole::BuildMenus() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    fileMenu1 = MainMenu1->addMenu(QStringLiteral("ファイル(&F)"));
    fileMenu1->setObjectName(QStringLiteral("fileMenu1"));
    Init1 = AddItem(fileMenu1, "Init1", QStringLiteral("プロジェクトの初期化"));
    OpenFile = AddItem(fileMenu1, "OpenFile", QStringLiteral("開く"), QKeySequence(Qt::CTRL | Qt::Key_O));
    OpenSample = AddItem(fileMenu1, "OpenSample", QStringLiteral("サンプルを開く"));
    NewWrite = AddItem(fileMenu1, "NewWrite", QStringLiteral("名前をつけて保存"));
    overwrite = AddItem(fileMenu1, "overwrite", QStringLiteral("上書き保存"), QKeySequence(Qt::CTRL | Qt::Key_S));
    AddExportItems();
    fileMenu1->addSeparator();
    Close1 = AddItem(fileMenu1, "Close1", QStringLiteral("閉じる"));
    // Recomputed each time the File menu opens, so the enabled and checked states follow the
    // current globals.
    connect(fileMenu1, &QMenu::aboutToShow, this, [this] { fileMenu1Click(); });
    connect(Init1, &QAction::triggered, this, [this] { Init1Click(); });
    connect(OpenFile, &QAction::triggered, this, [this] { OpenFileClick(); });
    connect(OpenSample, &QAction::triggered, this, [this] { OpenSampleClick(); });
    connect(NewWrite, &QAction::triggered, this, [this] { NewWriteClick(); });
    connect(overwrite, &QAction::triggered, this, [this] { overwriteClick(); });
    connect(Close1, &QAction::triggered, this, [this] { close(); });

    Option1 = MainMenu1->addMenu(QStringLiteral("編集(&E)"));
    Option1->setObjectName(QStringLiteral("Option1"));
    menuUndo = AddItem(Option1, "menuUndo", QStringLiteral("元に戻す"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    menuRedo = AddItem(Option1, "menuRedo", QStringLiteral("やり直し"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    nEditMemo = AddItem(Option1, "nEditMemo", QStringLiteral("ノートの編集"));
    menuoption = AddItem(Option1, "menuoption", QStringLiteral("オプション"));
    Nenv = Option1->addMenu(QStringLiteral("環境設定"));
    Nenv->setObjectName(QStringLiteral("Nenv"));
    SetInit = AddItem(Nenv, "SetInit", QStringLiteral("既定値の初期化"));
    SetDefault = AddItem(Nenv, "SetDefault", QStringLiteral("今の状態を既定値に"));
    SetAssociate = AddItem(Nenv, "SetAssociate", QStringLiteral("ファイルの関連付け"));
    nrelease = AddItem(Nenv, "nrelease", QStringLiteral("関連付けの解除"));
    nClrAimg = AddItem(Option1, "nClrAimg", QStringLiteral("残像消去"));
    InitPrm = AddItem(Option1, "InitPrm", QStringLiteral("パラメータの初期化"));
    connect(menuUndo, &QAction::triggered, this, [] { Undo(); });
    connect(menuRedo, &QAction::triggered, this, [] { Redo(); });
    connect(nEditMemo, &QAction::triggered, this, [] { RowEditors().ShowDocForm(); });
    // OpenOptionsDialog may be empty; the click checks it too, in case the item is triggered
    // through its action while the menu is not shown.
    connect(menuoption, &QAction::triggered, this, [this] {
        if (OpenOptionsDialog) OpenOptionsDialog(1);
    });
    // Hides the Options item on each opening of the Edit menu while no options dialog is set.
    connect(Option1, &QMenu::aboutToShow, this,
            [this] { menuoption->setVisible(bool(OpenOptionsDialog)); });
    connect(SetInit, &QAction::triggered, this, [] { DeleteDefaults(); });
    connect(SetDefault, &QAction::triggered, this, [] { SaveDefaults(); });
    // Registration happens only when the user confirms; Cancel leaves the file association as it
    // was.
    connect(SetAssociate, &QAction::triggered, this, [] {
        if (MsgBox(QStringLiteral("\".tvk\"ファイルをTARVIKで開くようにします"), TMsgDlgType::mtWarning,
                   mbOK | mbCancel))
            RegisterFileType();
    });
    connect(nrelease, &QAction::triggered, this, [] { UnregisterFileType(); });
    connect(nClrAimg, &QAction::triggered, this, [] { ClrAImage(*MainScale, LImage, true); });
    // A warning beep, then a confirmation; only OK resets the parameters.
    connect(InitPrm, &QAction::triggered, this, [this] {
        MessageBeep(kMsgBeepWarning);
        if (MsgBox(QStringLiteral("すべてのパラメータを初期化します"), TMsgDlgType::mtWarning,
                   mbOK | mbCancel))
            Params->paramInitPlus();
    });

    Show1 = MainMenu1->addMenu(QStringLiteral("表示(&V)"));
    Show1->setObjectName(QStringLiteral("Show1"));
    npresentation = AddItem(Show1, "npresentation", QStringLiteral("プレゼンテーションモード"));
    npresentation->setCheckable(true);
    npresentation->setChecked(PresentationMode);
    // The check mark is re-read from PresentationMode on every opening, so it matches the mode
    // however it was last set.
    connect(Show1, &QMenu::aboutToShow, this, [this] { npresentation->setChecked(PresentationMode); });
    connect(npresentation, &QAction::triggered, this, [this] {
        TogglePresentationMode(*this);
        // Sets the mark from the mode that results from the toggle, not from the state Qt toggled
        // the action to.
        npresentation->setChecked(PresentationMode);
    });

    SBInit = AddToolButton(ToolBar1, "SBInit", QStyle::SP_FileIcon, QStringLiteral("プロジェクトの初期化"));
    SBOpen = AddToolButton(ToolBar1, "SBOpen", QStyle::SP_DialogOpenButton, QStringLiteral("開く"));
    SBsave = AddToolButton(ToolBar1, "SBsave", QStyle::SP_DialogSaveButton, QStringLiteral("上書き保存"));
    sbUndo = AddToolButton(ToolBar1, "sbUndo", QStyle::SP_ArrowBack, QStringLiteral("Undo"));
    sbRedo = AddToolButton(ToolBar1, "sbRedo", QStyle::SP_ArrowForward, QStringLiteral("Redo"));
    AddExportButtons();
    connect(SBInit, &QToolButton::clicked, this, [this] { Init1Click(); });
    connect(SBOpen, &QToolButton::clicked, this, [this] { OpenFileClick(); });
    connect(SBsave, &QToolButton::clicked, this, [this] { overwriteClick(); });
    connect(sbUndo, &QToolButton::clicked, this, [] { Undo(); });
    connect(sbRedo, &QToolButton::clicked, this, [] { Redo(); });
    // Nothing to undo or redo yet at build time.
    SetHistoryEnabled(false, false);
}

// Only three kinds of notice matter here; any other is ignored. Undo is enabled while BackUpData
// holds anything, and Redo while it can move forward.
void TMainConsole::TakeNotice(const TDocumentNotice& n) {
    switch (n.change) {
    case TDocumentChange::Scripts: SetSBScript(*this); break;
    case TDocumentChange::DocumentReplaced: RefreshAllPanels(false); break;
    case TDocumentChange::UndoState:
        SetHistoryEnabled(!BackUpData.empty(), BackUpData.CanGoFward());
        break;
    default: break;
    }
}

// Keeps each menu item and its tool button in the same enabled state.
void TMainConsole::SetHistoryEnabled(bool canUndo, bool canRedo) {
    menuUndo->setEnabled(canUndo);
    sbUndo->setEnabled(canUndo);
    menuRedo->setEnabled(canRedo);
    sbRedo->setEnabled(canRedo);
}

// Asks only when there is unsaved work, and Cancel returns before anything changes. Both undo
// stores are cleared after NewProject so that no undo reaches back into the discarded project.
void TMainConsole::Init1Click() {
    if (UnsavedWork() && !MsgBox(kReplaceQuestion, TMsgDlgType::mtWarning, mbOK | mbCancel)) return;
    NewProject();
    ClearUndo();
    ClearAreaUndo();
}

// An empty result means the dialog was cancelled, and nothing changes.
void TMainConsole::OpenChosenProject(const QString& folder, const QString& file) {
    TProjectHooks::TFileDialog d;
    d.title = QStringLiteral("プロジェクトを開く");
    d.filter = kProjectFilter;
    d.folder = folder;
    d.file = file;
    const QString chosen = ProjectHooks().OpenFileName(this, d);
    if (!chosen.isEmpty()) ReplaceProject(chosen);
}

// Also used for a dropped project file, so both routes check the file first and ask about unsaved
// work second.
void TMainConsole::ReplaceProject(const QString& name) {
    // The file is read and checked first: one that is refused leaves the open project alone.
    const std::optional<TProjectFileRead> read = ProjectToOpen(name);
    if (!read) return;
    if (UnsavedWork() && !MsgBox(kReplaceQuestion, TMsgDlgType::mtWarning, mbOK | mbCancel)) return;
    // The old project is cleared only after the read succeeded and the user agreed; the data
    // already read is then opened.
    NewProject();
    OpenProjectByName(this, *read);
}

// ProjectPath is stored without its extension, so it is joined with ProjectExtension to preselect
// the current file: "C:/w/a" with ".tvk" gives "C:/w/a.tvk". With no project path, neither a
// folder nor a file is preset.
void TMainConsole::OpenFileClick() {
    OpenChosenProject(FolderOf(ProjectPath),
                      ProjectPath.isEmpty() ? QString() : ProjectPath + ProjectExtension);
}

void TMainConsole::OpenSampleClick() {
    OpenChosenProject(SampleFolder(), QString());
}

// The sample item is enabled only while the sample folder exists, and saving a wave file only
// while there is sound.
void TMainConsole::fileMenu1Click() {
    OpenSample->setEnabled(QFileInfo(SampleFolder()).isDir());
    nsavemovie->setChecked(SaveMovieOn);
    nSaveWave->setEnabled(!Sound.empty());
}

// A project that has never been named has nowhere to be overwritten, so Save acts as Save As.
void TMainConsole::overwriteClick() {
    if (ProjectPath.isEmpty())
        NewWriteClick();
    else
        SaveProject();
}

void TMainConsole::NewWriteClick() {
    TProjectHooks::TFileDialog d;
    d.title = QStringLiteral("プロジェクトの保存");
    d.filter = kProjectFilter;
    d.folder = FolderOf(ProjectPath);
    d.defaultSuffix = QStringLiteral("tvk");
    const QString chosen = ProjectHooks().SaveFileName(this, d);
    if (chosen.isEmpty()) return;
    // For example, "a.TVK" gives path "a" and extension ".TVK"; "a.txt" gives "a" and ".tvk", so
    // "a.tvk" is written; "a" stays "a" with ".tvk". Only the last suffix is taken off: "a.b.tvk"
    // gives path "a.b".
    const QFileInfo info(chosen);
    // The name without its extension; a name without one stays whole.
    const QString path = info.suffix().isEmpty()
                             ? chosen
                             : chosen.left(chosen.size() - info.suffix().size() - 1);
    // ".tvk" in the case it was typed in; any other extension gives way to ".tvk".
    const QString extension = chosen.endsWith(QLatin1String(".tvk"), Qt::CaseInsensitive)
                                  ? chosen.right(4)
                                  : QStringLiteral(".tvk");
    // The name chosen and the name actually written differ when the extension was changed, so both
    // are passed. The save stops if the user declines.
    if (!MayReplace(chosen, path + extension)) return;
    // Another project's after-images there are replaced or deleted by the save: asked about as
    // the project file was. A file of that name holding anything else is not touched.
    if (AfterImageFileKind(path, nullptr, extension) == TAfterImageFileKind::AfterImages &&
        !MayReplace(AfterImageFileName(ProjectPath, ProjectExtension),
                    AfterImageFileName(path, extension)))
        return;
    // The lesson takes the new name only once the save under it has worked: a failed one leaves
    // the name, the caption and the edit unsaved as they were, so the next save writes the
    // lesson's own file.
    const QString oldPath = ProjectPath, oldExtension = ProjectExtension, oldPicture = BGfile;
    const TProjectEncoding oldEncoding = ProjectEncoding;
    ProjectPath = path;
    ProjectExtension = extension;
    // The encoding and the background picture are restored along with the name, so that after a
    // failure every one of these globals is as it was before Save As.
    if (!SaveProject()) {
        ProjectPath = oldPath;
        ProjectExtension = oldExtension;
        ProjectEncoding = oldEncoding;
        BGfile = oldPicture;
    }
    // The caption is refreshed whether the save worked or not.
    graph_window::setcaption();
}

// Runs at the first showing: it loads the stored defaults, sizes the table, fonts and tool bar,
// and ends the splash. Both undo stores are cleared last, so none of these start-up steps can be
// undone.
void TMainConsole::DrawInitialFile() {
    LoadDefaults();
    ResizeDataTable();
    SetFontSize(*MainScale);
    LoadDefaults();
    ShowToolBar(PanelToolbarShown);
    graph_window::SetStatus();
    MainScale->Init(LImage); // the second full picture
    EndSplash();
    ClearUndo();
    ClearAreaUndo();
}

// Without a project name on the command line, the start-up state is kept.
void TMainConsole::OpenCommandLineProject() {
    const QString name = CommandLineProjectName(ProjectHooks().CommandLine);
    if (!name.isEmpty()) OpenProjectByName(this, name);
}

// Only the first dropped file is used. A project goes through ReplaceProject, with the same checks
// as Open; a picture becomes the background; any other file is refused with a message.
void TMainConsole::WMDropFiles(const QStringList& files) {
    if (files.isEmpty()) return;
    const QString& file = files.first();
    switch (DroppedFileKind(file)) {
    case TDroppedFile::Project: ReplaceProject(file); break;
    case TDroppedFile::Picture: ProjectHooks().SetBG(file); break;
    case TDroppedFile::Other:
        MsgBox(QStringLiteral("このファイルは扱えません"), TMsgDlgType::mtError, mbOK);
        break;
    }
}

// Any drag carrying URLs is accepted here; dropEvent later keeps only the local files among them.
void TMainConsole::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

// URLs that are not local files are skipped; if none remain, the drop is not accepted and nothing
// happens.
void TMainConsole::dropEvent(QDropEvent* e) {
    QStringList files;
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    if (files.isEmpty()) return;
    e->acceptProposedAction();
    WMDropFiles(files);
}
