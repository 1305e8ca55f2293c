// The project's life through the data panel's commands, offscreen, with the file dialogs and the
// messages scripted: save as, new, open, undo and redo, save and reopen; names from the command
// line, dropped files, failed loads and saves, and the refresh after a load or an undo.
#include "app/module_order.h"
#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/letter_tables.h"
#include "core/project_globals.h"
#include "core/template_records.h"
#include "core/ui_scale.h"
#include "core/undo_stores.h"
#include "core/window_offsets.h"
#include "datapanel/main_console.h"
#include "datapanel/monitor_area.h"
#include "datapanel/project_file.h"
#include "datapanel/project_lifecycle.h"
#include "datapanel/project_names.h"
#include "datapanel/version_form.h"
#include "dialogs/calc_form.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/options_dialog.h"
#include "document/after_image_file.h"
#include "document/document_history.h"
#include "document/document_redraw.h"
#include "document/panel_state.h"
#include "document/project_writer.h"
#include "document/registry_defaults.h"
#include "document/store_routines.h"
#include "engine/compile_entry.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/sticker_images.h"
#include "links/project_hooks.h"
#include "platform/file_replace.h"
#include "platform/input_state.h"
#include "platform/regular_file.h"
#include "platform/settings_store.h"
#include "render/after_image_ring.h"
#include "render/change_tracking.h"
#include "render/draw_cancel.h"
#include "render/function_hit.h"
#include "render/set_scales.h"
#include "tests/engine/compile_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hang_guard.h"
#include "tests/support/limited_room.h"
#include "tests/support/picture_forms.h"
#include "tests/support/scripted_messages.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

QStringList ProjectTextNow() {
    TstringData t;
    BuildProjectText(t);
    return t;
}

// The first line where two project texts differ, for a readable failure; empty when equal.
std::string FirstDifference(const QStringList& a, const QStringList& b) {
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? a[i] : QStringLiteral("<end>");
        const QString y = i < b.size() ? b[i] : QStringLiteral("<end>");
        if (x != y) return QStringLiteral("line %1: \"%2\" / \"%3\"").arg(i).arg(x, y).toStdString();
    }
    return {};
}

// The lines of a file that holds no windows' place as saving writes them: with the place the
// windows stand in. A file with a place keeps its own, unless the panel would stand over the
// graph window of `graphWidth` there, or the panel of `panelWidth` under it: then the pair was
// centred, and saving writes where.
QStringList WithWindowsPlace(QStringList lines, const TWindowsPlace& place, int graphWidth,
                             int panelWidth) {
    const qsizetype label =
        lines.indexOf(QStringLiteral("Style, Color, BGcolor , Size, PositionX, positionY"));
    if (label < 0 || label + 1 >= lines.size()) return lines;
    QStringList values = lines[label + 1].split(u' ');
    if (values.size() != 7) return lines;
    const int panelFromGraph = values[6].toInt();
    const bool overlapping = panelFromGraph > 1 - panelWidth && panelFromGraph < graphWidth - 1;
    if (values.mid(4) != QStringList{"0", "0", "0"} && !overlapping) return lines;
    values[4] = QString::number(place.GraphLeft);
    values[5] = QString::number(place.GraphTop);
    values[6] = QString::number(place.PanelFromGraph);
    lines[label + 1] = values.join(u' ');
    return lines;
}

class ProjectLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
        saved = ProjectHooks();
        ProjectHooks().OpenFileName = [this](QWidget*, const TProjectHooks::TFileDialog& d) {
            openDialogs.push_back(d);
            return openAnswer;
        };
        ProjectHooks().SaveFileName = [this](QWidget*, const TProjectHooks::TFileDialog& d) {
            saveDialogs.push_back(d);
            return saveAnswer;
        };
        ProjectHooks().SetBG = [this](const QString& file) { backgrounds << file; };
        ProjectHooks().LoadAfterImages = [this](const QString& path, const QString&) {
            afterImageLoads << path;
        };
        graph = std::make_unique<TGraphAreaForm>();
        console = std::make_unique<TMainConsole>(graph.get());
        ASSERT_TRUE(dir.isValid());
        backgrounds.clear();
    }
    void TearDown() override {
        MonitorAreaOverride() = nullptr;
        console.reset();
        graph.reset();
        if (version) delete version.data();
        ProjectHooks() = saved;
        ResetDocumentRedraw();
        ProjectPath.clear();
        ProjectExtension = QStringLiteral(".tvk");
        BGfile.clear();
        BackgroundOn = false;
        ClearUndo();
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
        ProjectModified = false;
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // y1 = x^2 and the point P(1, 2), stored as an editor stores them.
    static void StoreLesson() {
        TEquationFunction y = DefaultEquation;
        y.equation = Compiled(QStringLiteral("x^2"), -1);
        y.visible = true;
        SetYfxData(1, y);
        TPointFunction p = DefaultPoint;
        p.kind = pkPoint;
        p.visible = true;
        p.Caption = QStringLiteral("P");
        p.px = Compiled(QStringLiteral("1"), 1);
        p.Py = Compiled(QStringLiteral("2"), 1);
        p.Pr = Compiled(QStringLiteral("0"), 1);
        SyncPointFunctionText(p, true);
        SetPntData(1, p);
    }

    // A saved project at `file` holding the lesson; the document is new again afterwards.
    void SaveLessonAs(const QString& file) {
        StoreLesson();
        saveAnswer = file;
        console->NewWriteClick();
        NewProject();
        ClearUndo();
    }

    TProjectHooks saved;
    std::unique_ptr<TGraphAreaForm> graph;
    std::unique_ptr<TMainConsole> console;
    QTemporaryDir dir;
    QString openAnswer, saveAnswer;
    std::vector<TProjectHooks::TFileDialog> openDialogs, saveDialogs;
    QStringList backgrounds, afterImageLoads;
};

// Save as writes the project under ".tvk" whatever extension was typed: another project of
// that name, which the save dialog did not ask about, is replaced only when the user agrees.
TEST_F(ProjectLifecycle, SaveAsAsksBeforeReplacingTheProjectItWrites) {
    {
        ScriptedMessages answers(mrOk);
        SaveLessonAs(Path(QStringLiteral("lesson.tvk")));
    }
    QFile file(Path(QStringLiteral("lesson.tvk")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray lesson = file.readAll();
    file.close();
    ProjectPath = Path(QStringLiteral("other"));
    saveAnswer = Path(QStringLiteral("lesson.txt"));
    {
        ScriptedMessages no(mrNo);
        console->NewWriteClick();
        ASSERT_EQ(no.shown.size(), 1);
        EXPECT_EQ(no.shown[0], QStringLiteral("同じ名前のファイルがあります。置き換えますか\n") +
                                   Path(QStringLiteral("lesson.tvk")));
        EXPECT_EQ(ProjectPath, Path(QStringLiteral("other")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), lesson);
        file.close();
    }
    {
        ScriptedMessages yes(mrYes);
        console->NewWriteClick();
        EXPECT_EQ(yes.shown.size(), 1);
        EXPECT_EQ(ProjectPath, Path(QStringLiteral("lesson")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_NE(file.readAll(), lesson);
    }
}

// Save as, New, Open: the same project text; an edit undone and redone, saved and reopened.
// The lesson starts from a loaded empty project: loading gives the origin point its place among
// the point rows, which a new document leaves open.
TEST_F(ProjectLifecycle, SavedProjectComesBackWholeThroughUndoRedoAndSave) {
    ScriptedMessages answers(mrOk);
    saveAnswer = Path(QStringLiteral("empty.tvk"));
    console->NewWriteClick();
    ASSERT_TRUE(OpenProjectByName(console.get(), Path(QStringLiteral("empty.tvk"))));
    StoreLesson();
    EXPECT_TRUE(ProjectModified);
    const QStringList stored = ProjectTextNow();

    saveAnswer = Path(QStringLiteral("lesson.tvk"));
    console->NewWriteClick();
    ASSERT_EQ(saveDialogs.size(), 2u);
    EXPECT_EQ(saveDialogs[1].title, QStringLiteral("プロジェクトの保存"));
    EXPECT_EQ(saveDialogs[1].folder, dir.path());
    EXPECT_EQ(saveDialogs[1].defaultSuffix, QStringLiteral("tvk"));
    EXPECT_EQ(ProjectPath, Path(QStringLiteral("lesson")));
    EXPECT_FALSE(ProjectModified);
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("lesson.tvk"))));
    EXPECT_TRUE(graph->windowTitle().contains(QStringLiteral("lesson")));

    console->Init1Click(); // unmodified: no question
    EXPECT_TRUE(answers.shown.isEmpty());
    EXPECT_TRUE(ProjectPath.isEmpty());
    EXPECT_TRUE(YfxFunctions[1].equation.TextType.isEmpty());

    openAnswer = Path(QStringLiteral("lesson.tvk"));
    console->OpenFileClick();
    ASSERT_EQ(openDialogs.size(), 1u);
    EXPECT_EQ(openDialogs[0].title, QStringLiteral("プロジェクトを開く"));
    EXPECT_EQ(FirstDifference(ProjectTextNow(), stored), "");
    EXPECT_EQ(ProjectPath, Path(QStringLiteral("lesson")));
    EXPECT_FALSE(ProjectModified);
    // After a load nothing can be undone until the next edit.
    EXPECT_FALSE(console->menuUndo->isEnabled());
    EXPECT_FALSE(console->sbUndo->isEnabled());

    TEquationFunction cubic = YfxFunctions[1];
    cubic.equation = Compiled(QStringLiteral("x^3"), -1);
    SetYfxData(1, cubic);
    const QStringList edited = ProjectTextNow();
    EXPECT_TRUE(console->menuUndo->isEnabled());
    Undo();
    EXPECT_EQ(FirstDifference(ProjectTextNow(), stored), "");
    EXPECT_TRUE(ProjectModified); // an undone edit is still unsaved
    EXPECT_TRUE(console->menuRedo->isEnabled());
    Redo();
    EXPECT_EQ(FirstDifference(ProjectTextNow(), edited), "");
    EXPECT_TRUE(ProjectModified);
    EXPECT_FALSE(MainConsole().DocReloading);

    console->overwriteClick();
    EXPECT_FALSE(ProjectModified);
    EXPECT_EQ(saveDialogs.size(), 2u); // a named project saves without asking
    openAnswer.clear();
    console->OpenFileClick(); // cancelled
    ASSERT_EQ(openDialogs.size(), 2u);
    EXPECT_EQ(openDialogs[1].file, Path(QStringLiteral("lesson.tvk"))); // preselected
    EXPECT_EQ(openDialogs[1].folder, dir.path());
    console->Init1Click();
    openAnswer = Path(QStringLiteral("lesson.tvk"));
    console->OpenFileClick();
    EXPECT_EQ(FirstDifference(ProjectTextNow(), edited), "");
    EXPECT_TRUE(answers.shown.isEmpty());
}

// An undone edit counts as unsaved: closing asks.
TEST_F(ProjectLifecycle, UndoThenCloseAsks) {
    SaveLessonAs(Path(QStringLiteral("close.tvk")));
    ASSERT_TRUE(OpenProjectByName(console.get(), Path(QStringLiteral("close"))));
    TEquationFunction sine = YfxFunctions[1];
    sine.equation = Compiled(QStringLiteral("sin(x)"), -1);
    SetYfxData(1, sine);
    console->overwriteClick();
    ASSERT_FALSE(ProjectModified);
    Undo();
    ScriptedMessages refuse(mrCancel);
    EXPECT_FALSE(graph->FormCloseQuery());
    EXPECT_EQ(refuse.shown, QStringList{QStringLiteral("このまま終了してもよろしいですか")});
}

TEST(ProjectNames, ProjectFileForAName) {
    const std::pair<const char*, const char*> cases[] = {
        {"x.tvq", "x.tvk"},
        {"x.tvk", "x.tvk"},
        {"X.TVK", "X.TVK"}, // as named, when no file of another case is there
        {"x.Tvq", "x.tvk"},
        {"x", "x.tvk"},
        {"a.tvk.d/p.tvk", "a.tvk.d/p.tvk"}, // only a trailing one goes
        {"a.tvq.d/p", "a.tvq.d/p.tvk"},
        {"my file.tvk", "my file.tvk"},
        {"x.tvk.tvk", "x.tvk.tvk"},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(ProjectFileName(QString::fromUtf8(name)), QString::fromUtf8(file)) << name;

    EXPECT_EQ(CommandLineProjectName({QStringLiteral("my"), QStringLiteral("file.tvk")}),
              QStringLiteral("my file.tvk"));
    EXPECT_EQ(CommandLineProjectName({QStringLiteral("two  blanks.tvk")}),
              QStringLiteral("two  blanks.tvk"));
    EXPECT_TRUE(CommandLineProjectName({}).isEmpty());

    const std::pair<const char*, TDroppedFile> drops[] = {
        {"a.tvk", TDroppedFile::Project},   {"A.TVK", TDroppedFile::Project},
        {"a.jpg", TDroppedFile::Picture},   {"a.JPG", TDroppedFile::Picture},
        {"a.png", TDroppedFile::Picture},   {"a.bmp", TDroppedFile::Picture},
        {"a.gif", TDroppedFile::Picture},   {"a.emf", TDroppedFile::Picture},
        {"a.wmf", TDroppedFile::Picture},   {"a.jpeg", TDroppedFile::Other},
        {"a.tvq", TDroppedFile::Other},     {"a.txt", TDroppedFile::Other},
        {"tvk", TDroppedFile::Other},       {"d.tvk/a", TDroppedFile::Other},
    };
    for (const auto& [name, kind] : drops)
        EXPECT_EQ(DroppedFileKind(QString::fromUtf8(name)), kind) << name;
}

// "x.tvq" opens x.tvk with its after-images; a folder whose name holds ".tvk" keeps it.
TEST_F(ProjectLifecycle, OpeningByNameFindsTheProjectFile) {
    SaveLessonAs(Path(QStringLiteral("x.tvk")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a.tvk.d")));
    SaveLessonAs(Path(QStringLiteral("a.tvk.d/p.tvk")));
    afterImageLoads.clear();

    struct Case {
        const char* name;
        const char* project;
    };
    for (const Case& c : {Case{"x.tvq", "x"}, Case{"X.TVQ", "X"}, Case{"a.tvk.d/p.tvk", "a.tvk.d/p"}}) {
        SCOPED_TRACE(c.name);
        // A case-insensitive name only exists where the file system ignores case.
        if (!QFile::exists(Path(QString::fromUtf8(c.project) + QStringLiteral(".tvk")))) continue;
        NewProject();
        ASSERT_TRUE(OpenProjectByName(console.get(), Path(QString::fromUtf8(c.name))));
        EXPECT_EQ(ProjectPath, Path(QString::fromUtf8(c.project)));
        EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("x^2"));
        EXPECT_EQ(afterImageLoads.last(), ProjectPath);
    }

    ScriptedMessages answers(mrOk);
    NewProject();
    EXPECT_FALSE(OpenProjectByName(console.get(), Path(QStringLiteral("missing"))));
    EXPECT_EQ(answers.shown,
              QStringList{QStringLiteral("ファイルがありません") + Path(QStringLiteral("missing.tvk"))});
    EXPECT_TRUE(ProjectPath.isEmpty());
}

// Two arguments name "my file.tvk"; the command line never asks.
TEST_F(ProjectLifecycle, CommandLineArgumentsAreJoinedByABlank) {
    SaveLessonAs(Path(QStringLiteral("my file.tvk")));
    ProjectModified = true;
    ScriptedMessages answers(mrCancel);
    ProjectHooks().CommandLine = {Path(QStringLiteral("my")), QStringLiteral("file.tvk")};
    console->OpenCommandLineProject();
    EXPECT_EQ(ProjectPath, Path(QStringLiteral("my file")));
    EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("x^2"));
    EXPECT_TRUE(answers.shown.isEmpty());
}

// Of three dropped files the first counts, with its whole name however long; a dropped
// project replaces an edited one only after the question.
TEST_F(ProjectLifecycle, DroppedProjectsOpenTheFirstWholeName) {
    QString folder = dir.path();
    while (folder.size() < 300) {
        folder += QStringLiteral("/") + QString(60, QChar('d'));
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    const QString first = folder + QStringLiteral("/first.tvk");
    SaveLessonAs(first);
    SaveLessonAs(Path(QStringLiteral("second.tvk")));

    StoreLesson(); // an edited project
    {
        ScriptedMessages refuse(mrCancel);
        console->WMDropFiles({first, Path(QStringLiteral("second.tvk")), Path(QStringLiteral("c.tvk"))});
        EXPECT_EQ(refuse.shown, QStringList{QStringLiteral("今のデータを消去します")});
        EXPECT_TRUE(ProjectPath.isEmpty());
    }
    ScriptedMessages agree(mrOk);
    console->WMDropFiles({first, Path(QStringLiteral("second.tvk")), Path(QStringLiteral("c.tvk"))});
    EXPECT_EQ(ProjectPath, first.chopped(4));
    EXPECT_FALSE(ProjectModified);

    // The graph window hands its drops over.
    graph->Links().DataPanel.DropFiles({Path(QStringLiteral("second.tvk"))});
    EXPECT_EQ(ProjectPath, Path(QStringLiteral("second")));
}

// ".jpg" becomes the background with the project kept; ".jpeg" and others are refused.
TEST_F(ProjectLifecycle, DroppedPicturesBecomeTheBackground) {
    SaveLessonAs(Path(QStringLiteral("bg.tvk")));
    ASSERT_TRUE(OpenProjectByName(console.get(), Path(QStringLiteral("bg.tvk"))));
    backgrounds.clear();
    ScriptedMessages answers(mrOk);
    console->WMDropFiles({Path(QStringLiteral("photo.jpg")), Path(QStringLiteral("x.tvk"))});
    EXPECT_EQ(backgrounds, QStringList{Path(QStringLiteral("photo.jpg"))});
    EXPECT_EQ(ProjectPath, Path(QStringLiteral("bg")));
    EXPECT_TRUE(answers.shown.isEmpty());
    for (const char* name : {"photo.jpeg", "notes.txt"}) {
        console->WMDropFiles({Path(QString::fromUtf8(name))});
        EXPECT_EQ(answers.shown.last(), QStringLiteral("このファイルは扱えません")) << name;
    }
    EXPECT_EQ(backgrounds.size(), 1);
    EXPECT_EQ(ProjectPath, Path(QStringLiteral("bg")));
}

// Save on an unnamed project asks for a name; cancelling writes nothing and keeps the edit.
TEST_F(ProjectLifecycle, CancelledSaveAsWritesNothing) {
    StoreLesson();
    saveAnswer.clear();
    console->overwriteClick();
    EXPECT_EQ(saveDialogs.size(), 1u);
    EXPECT_TRUE(ProjectPath.isEmpty());
    EXPECT_TRUE(ProjectModified);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// A save that fails is reported, keeps the edit unsaved and leaves the after-image file; a stale
// after-image file goes only once the project file is written.
TEST_F(ProjectLifecycle, FailedSaveReportsAndKeepsTheAfterImages) {
    StoreLesson();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("p.tvk"))); // not writable as a file
    QFile stale(Path(QStringLiteral("p.tvq")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray("\x0ETarvik/tvq 3.0", 15) + QByteArray(6, '\0'));
    stale.close();
    ProjectPath = Path(QStringLiteral("p"));
    {
        ScriptedMessages answers(mrOk);
        EXPECT_FALSE(SaveProject());
        ASSERT_EQ(answers.shown.size(), 1);
        EXPECT_TRUE(answers.shown[0].startsWith(QStringLiteral("保存できませんでした")));
        EXPECT_EQ(answers.types[0], TMsgDlgType::mtError);
    }
    EXPECT_TRUE(ProjectModified);
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("p.tvq"))));

    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("p.tvk")));
    EXPECT_TRUE(SaveProject()); // no after-images: the stale file goes
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("p.tvq"))));
    EXPECT_FALSE(ProjectModified);

    // A file of that name that is no after-image file is the teacher's own and stays.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("my notes");
    stale.close();
    EXPECT_TRUE(SaveProject());
    ASSERT_TRUE(stale.open(QIODevice::ReadOnly));
    EXPECT_EQ(stale.readAll(), QByteArray("my notes"));
}

// The bytes of a file; empty when it cannot be read.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// An after-image file of no snapshot, as an earlier save left it; the teacher's own text.
const QByteArray OldAfterImages = QByteArray("\x0ETarvik/tvq 3.0", 15) + QByteArray(6, '\0');
const QByteArray TeachersText = "teacher own notes";

// A Save As that fails (a folder taken away, a name the folder refuses) leaves the lesson its
// own name, caption and unsaved edit: the next Ctrl+S writes the lesson's own file.
TEST_F(ProjectLifecycle, AFailedSaveAsLeavesTheLessonItsName) {
    ScriptedMessages answers(mrOk);
    StoreLesson();
    saveAnswer = Path(QStringLiteral("lesson.tvk"));
    console->NewWriteClick();
    ASSERT_TRUE(answers.shown.isEmpty());
    const QByteArray saved = FileBytes(Path(QStringLiteral("lesson.tvk")));
    ASSERT_FALSE(saved.isEmpty());
    const QString caption = graph->windowTitle();
    ASSERT_TRUE(caption.contains(QStringLiteral("lesson")));
    TEquationFunction y = YfxFunctions[1];
    y.equation = Compiled(QStringLiteral("x^3"), -1);
    SetYfxData(1, y);
    ASSERT_TRUE(ProjectModified);

    const QString refused = Path(QStringLiteral("stick/授業:1.tvk"));
    saveAnswer = refused;
    console->NewWriteClick();
    EXPECT_EQ(answers.shown, QStringList{QStringLiteral("保存できませんでした\n") + refused +
                                         QStringLiteral("\n保存先のフォルダがありません")});
    EXPECT_EQ(ProjectPath, Path(QStringLiteral("lesson")));
    EXPECT_EQ(graph->windowTitle(), caption);
    EXPECT_TRUE(ProjectModified);

    answers.shown.clear();
    console->show();
    console->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(console.get()));
    QTest::keyClick(console.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(answers.shown.isEmpty());
    EXPECT_FALSE(ProjectModified);
    const QByteArray resaved = FileBytes(Path(QStringLiteral("lesson.tvk")));
    EXPECT_NE(resaved, saved);
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t*>(resaved.constData() + 2),
                                   (resaved.size() - 2) / 2)
                    .contains(QStringLiteral("x^3")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"lesson.tvk"});
}

// A history of `n` snapshots of point P.
void RecordAfterImages(int n) {
    TPntValue pnt{};
    pnt[1].kind = pkPoint;
    pnt[1].PAImage = true;
    for (int i = 0; i < n; ++i) {
        pnt[1].pxv = i;
        Bpnt.AddItem(pnt, EmptyBpntLists(), Parameters);
    }
}

// A disk that fills up while either file of the pair is written leaves the old project and its
// old after-images as they were, with no temporary file beside them, says that the disk is full
// and keeps the edit unsaved. The next save writes the new pair.
TEST_F(ProjectLifecycle, AFullDiskLeavesTheOldPair) {
    StoreLesson();
    RecordAfterImages(3);
    ProjectPath = Path(QStringLiteral("p"));
    const QString project = Path(QStringLiteral("p.tvk")), images = Path(QStringLiteral("p.tvq"));
    const qint64 projectSize = ProjectTextBytes().size();
    const struct {
        const char* what;
        qint64 room; // bytes written before the disk is full
        QString full;
    } cases[] = {
        {"full at once", 0, project},
        {"full inside the project file", projectSize / 2, project},
        {"full right after the project file", projectSize, images},
        {"full inside the after-image file", projectSize + 100, images},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(project, "old project");
        WriteBytes(images, OldAfterImages);
        ProjectModified = true;
        ScriptedMessages answers(mrOk);
        {
            const LimitedRoom full(TLimit::FullDisk, c.room);
            EXPECT_FALSE(SaveProject());
        }
        EXPECT_EQ(answers.shown, QStringList{QStringLiteral("保存できませんでした\n") + c.full +
                                             QStringLiteral("\nディスクの空き容量が足りません")});
        EXPECT_EQ(FileBytes(project), "old project");
        EXPECT_EQ(FileBytes(images), OldAfterImages);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"p.tvk", "p.tvq"}));
        EXPECT_TRUE(ProjectModified);
    }
    ScriptedMessages answers(mrOk);
    EXPECT_TRUE(SaveProject());
    EXPECT_TRUE(answers.shown.isEmpty());
    EXPECT_TRUE(FileBytes(project).startsWith("\xFF\xFE"));
    EXPECT_TRUE(FileBytes(images).startsWith("\x0ETarvik/tvq 3.0"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"p.tvk", "p.tvq"}));
    EXPECT_FALSE(ProjectModified);
}

// The system refuses the after-images past a file size limit, after the project file fitted:
// the old pair stays, and the message gives the system's reason.
TEST_F(ProjectLifecycle, AWriteRefusedInTheAfterImagesLeavesTheOldPair) {
    StoreLesson();
    RecordAfterImages(60);
    ProjectPath = Path(QStringLiteral("scratch"));
    ASSERT_TRUE(SaveProjectText());
    ASSERT_TRUE(SaveAfterImages(ProjectPath));
    const qint64 limit = QFileInfo(ProjectPath + QStringLiteral(".tvk")).size() + 4096;
    ASSERT_GT(QFileInfo(ProjectPath + QStringLiteral(".tvq")).size(), limit + 4096);
    QFile::remove(ProjectPath + QStringLiteral(".tvk"));
    QFile::remove(ProjectPath + QStringLiteral(".tvq"));

    ProjectPath = Path(QStringLiteral("p"));
    const QString project = Path(QStringLiteral("p.tvk")), images = Path(QStringLiteral("p.tvq"));
    WriteBytes(project, "old project");
    WriteBytes(images, OldAfterImages);
    ScriptedMessages answers(mrOk);
    {
        const LimitedRoom small(TLimit::FileSize, limit);
        EXPECT_FALSE(SaveProject());
    }
    ASSERT_EQ(answers.shown.size(), 1);
    const QString heading = QStringLiteral("保存できませんでした\n") + images + u'\n';
    EXPECT_TRUE(answers.shown[0].startsWith(heading)) << answers.shown[0].toStdString();
    EXPECT_GT(answers.shown[0].size(), heading.size()); // a reason follows
    EXPECT_EQ(FileBytes(project), "old project");
    EXPECT_EQ(FileBytes(images), OldAfterImages);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"p.tvk", "p.tvq"}));
}

// Gives the file the attribute the program's temporaries carry, as a crash leaves them.
void MarkAsTemporary(const QString& path) {
    ASSERT_EQ(::setxattr(QFile::encodeName(path).constData(), TemporaryAttribute, "", 0, 0), 0);
}

// A save removes only what saves of the same project broken off by a crash left beside it: files
// of the program's own mark, left long enough that no other running copy can be writing them.
// The teacher's own files beside the project stay, whatever their names. So also beside the
// after-images' name when the save has none and deletes the after-image file an earlier one wrote.
TEST_F(ProjectLifecycle, ASaveRemovesOnlyItsOwnOldLeftovers) {
    StoreLesson();
    // The mark, and the longer one of earlier saves.
    const QStringList left{"p.tvk.~AbCdE", "p.tvq.~x1Y2z", "p.tvk.~tarvik-AbCdEf",
                           "p.tvq.~tarvik-x1Y2z3"};
    const QStringList another{"p.tvq.~q9W8e", "p.tvk.~tarvik-q9W8e7", "p.tvq.~tarvik-r5T4y3"};
    const QStringList teachers{"p.tvk.backup", "p.tvk.before", "p.tvq.orig01", "p.tvk.AbCdEf",
                               "p.tvk.~tarvik-bak", "q.tvk.~tarvik-AbCdEf", "p.tvq.~AbCd",
                               "p.tvq.~AbCdEf", "p.tvk.~notes", "p.tvq.~draft"};
    ProjectPath = Path(QStringLiteral("p"));
    // The first save leaves an after-image file, which the second deletes.
    for (const bool withImages : {true, false}) {
        SCOPED_TRACE(withImages ? "with after-images" : "without after-images");
        Bpnt.Init();
        if (withImages) RecordAfterImages(1);
        const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
        for (const QString& name : left + another + teachers) {
            QFile f(Path(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("kept?");
            f.flush();
            if (!another.contains(name)) {
                ASSERT_TRUE(f.setFileTime(hourAgo, QFileDevice::FileModificationTime));
            }
            // The teacher's files named like temporaries carry no attribute of the program's.
            if (!teachers.contains(name)) MarkAsTemporary(Path(name));
        }
        ASSERT_TRUE(SaveProject());
        for (const QString& name : left)
            EXPECT_FALSE(QFileInfo::exists(Path(name))) << name.toStdString();
        for (const QString& name : another + teachers)
            EXPECT_EQ(FileBytes(Path(name)), "kept?") << name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("p.tvk"))));
        EXPECT_EQ(QFileInfo::exists(Path(QStringLiteral("p.tvq"))), withImages);
    }
}

// A save into a folder that is gone (a memory stick taken out) names the cause in the program's
// words and keeps the edit unsaved.
TEST_F(ProjectLifecycle, ASaveIntoAFolderThatIsGoneSaysSo) {
    StoreLesson();
    ProjectModified = true;
    ProjectPath = Path(QStringLiteral("stick/p"));
    ScriptedMessages answers(mrOk);
    EXPECT_FALSE(SaveProject());
    EXPECT_EQ(answers.shown, QStringList{QStringLiteral("保存できませんでした\n") +
                                         Path(QStringLiteral("stick/p.tvk")) +
                                         QStringLiteral("\n保存先のフォルダがありません")});
    EXPECT_TRUE(ProjectModified);
}

// What stands at a name the save may write: the teacher's text, a link to it, an after-image file,
// a FIFO, a folder, a link or a chain of two into a folder that is not there, a link to a file
// that is not there in a folder that is, or nothing.
enum class TStanding {
    OwnText,
    LinkToOwnText,
    AfterImages,
    Fifo,
    Folder,
    LinkIntoNowhere,
    ChainIntoNowhere,
    DanglingLink,
    Nothing
};

// Makes `standing` at `path`; a link points into the folder "store" beside it.
void MakeStanding(TStanding standing, const QString& path) {
    const QDir folder = QFileInfo(path).dir();
    switch (standing) {
    case TStanding::OwnText: WriteBytes(path, TeachersText); break;
    case TStanding::LinkToOwnText:
        ASSERT_TRUE(folder.mkdir(QStringLiteral("store")));
        WriteBytes(folder.filePath(QStringLiteral("store/teacher.txt")), TeachersText);
        ASSERT_TRUE(QFile::link(QStringLiteral("store/teacher.txt"), path));
        break;
    case TStanding::AfterImages: WriteBytes(path, OldAfterImages); break;
    case TStanding::Fifo: ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); break;
    case TStanding::Folder: ASSERT_TRUE(QDir().mkdir(path)); break;
    case TStanding::LinkIntoNowhere:
        ASSERT_TRUE(QFile::link(QStringLiteral("gone/lesson.tvq"), path));
        break;
    case TStanding::ChainIntoNowhere:
        ASSERT_TRUE(folder.mkdir(QStringLiteral("store")));
        ASSERT_TRUE(QFile::link(QStringLiteral("../gone/lesson.tvq"),
                                folder.filePath(QStringLiteral("store/mid.tvq"))));
        ASSERT_TRUE(QFile::link(QStringLiteral("store/mid.tvq"), path));
        break;
    case TStanding::DanglingLink:
        ASSERT_TRUE(folder.mkdir(QStringLiteral("store")));
        ASSERT_TRUE(QFile::link(QStringLiteral("store/made.tvq"), path));
        break;
    case TStanding::Nothing: break;
    }
}

// Whether `standing` is still at `path` as MakeStanding made it.
bool StillStanding(TStanding standing, const QString& path) {
    const QFileInfo info(path);
    struct stat st {};
    switch (standing) {
    case TStanding::OwnText: return !info.isSymLink() && FileBytes(path) == TeachersText;
    case TStanding::LinkToOwnText:
        return info.isSymLink() &&
               info.symLinkTarget() == info.dir().filePath("store/teacher.txt") &&
               FileBytes(info.symLinkTarget()) == TeachersText;
    case TStanding::AfterImages: return FileBytes(path) == OldAfterImages;
    case TStanding::Fifo:
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    case TStanding::Folder: return info.isDir() && !info.isSymLink();
    case TStanding::LinkIntoNowhere:
        return info.isSymLink() && info.symLinkTarget() == info.dir().filePath("gone/lesson.tvq") &&
               !info.dir().exists(QStringLiteral("gone"));
    case TStanding::ChainIntoNowhere:
        return info.isSymLink() && info.symLinkTarget() == info.dir().filePath("store/mid.tvq") &&
               QFileInfo(info.dir().filePath("store/mid.tvq")).isSymLink() &&
               !info.dir().exists(QStringLiteral("gone"));
    case TStanding::DanglingLink:
        return info.isSymLink() && info.symLinkTarget() == info.dir().filePath("store/made.tvq") &&
               QDir(info.dir().filePath("store")).isEmpty();
    case TStanding::Nothing: return !info.exists() && !info.isSymLink();
    }
    return false;
}

// The project's ".tvq" is written, replaced or deleted only when there is none or it is an
// after-image file, a link judged by what it names; otherwise the project is saved without its
// after-images, at once (a FIFO is never waited on), and a message names the file when there
// were after-images to save. The file stays as it was. A link that leads into a folder that is
// not there cannot take the after-images either, nor one to a file that is not there in a folder
// that is, which the save would make wherever it points: the project is saved without them.
TEST_F(ProjectLifecycle, TheAfterImagesReplaceOrDeleteOnlyAnAfterImageFile) {
    const QString kept = QStringLiteral("残像は保存しませんでした。同じ名前のファイルがあります\n");
    const QString notAfterImages = QStringLiteral("残像データのファイルではありません");
    const QString notRegular = QStringLiteral("通常のファイルではありません");
    const QString noFolder = QStringLiteral("リンク先のフォルダがありません");
    const QString noFile = QStringLiteral("リンク先のファイルがありません");
    const struct {
        const char* what;
        TStanding standing;
        QString why; // empty: the after-images are written or the file deleted
    } cases[] = {
        {"the teacher's text", TStanding::OwnText, notAfterImages},
        {"a link to the teacher's text", TStanding::LinkToOwnText, notAfterImages},
        {"an after-image file", TStanding::AfterImages, {}},
        {"a FIFO", TStanding::Fifo, notRegular},
        {"a folder", TStanding::Folder, notRegular},
        {"a link into a folder that is gone", TStanding::LinkIntoNowhere, noFolder},
        {"a chain of links into a folder that is gone", TStanding::ChainIntoNowhere, noFolder},
        {"a link to a file that is not there", TStanding::DanglingLink, noFile},
        {"nothing", TStanding::Nothing, {}},
    };
    StoreLesson();
    int folder = 0;
    for (const auto& c : cases) {
        for (const bool withImages : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (withImages ? ", with" : ", without") +
                         " after-images");
            const QString here = Path(QString::number(++folder));
            ASSERT_TRUE(QDir().mkdir(here));
            ProjectPath = here + QStringLiteral("/lesson");
            const QString project = ProjectPath + QStringLiteral(".tvk"),
                          images = ProjectPath + QStringLiteral(".tvq");
            MakeStanding(c.standing, images);
            Bpnt.Init();
            if (withImages) RecordAfterImages(3);
            ProjectModified = true;
            ScriptedMessages answers(mrOk);
            {
                const HangGuard guard("a save beside " + std::string(c.what));
                EXPECT_TRUE(SaveProject());
            }
            EXPECT_TRUE(FileBytes(project).startsWith("\xFF\xFE"));
            EXPECT_FALSE(ProjectModified);
            if (c.why.isEmpty()) {
                EXPECT_TRUE(answers.shown.isEmpty());
                EXPECT_EQ(FileBytes(images).startsWith("\x0ETarvik/tvq 3.0"), withImages);
                EXPECT_EQ(FileBytes(images).size() > OldAfterImages.size(), withImages);
                EXPECT_EQ(QFileInfo::exists(images), withImages);
            } else {
                EXPECT_EQ(answers.shown,
                          withImages ? QStringList{kept + images + u'\n' + c.why} : QStringList());
                EXPECT_TRUE(StillStanding(c.standing, images));
            }
        }
    }
}

// Save as asks before it replaces or deletes another project's after-image file at the chosen
// name, as it asks for the project file: No writes nothing. The teacher's file of that name is
// not asked about and stays; the project's own after-images are not asked about.
TEST_F(ProjectLifecycle, SaveAsAsksBeforeReplacingAnotherProjectsAfterImages) {
    const QString question = QStringLiteral("同じ名前のファイルがあります。置き換えますか\n");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("other")));
    const QString images = Path(QStringLiteral("other/lesson.tvq"));
    WriteBytes(images, OldAfterImages);
    StoreLesson();
    RecordAfterImages(3);
    ProjectPath = Path(QStringLiteral("mine"));
    saveAnswer = Path(QStringLiteral("other/lesson.tvk"));
    {
        ScriptedMessages no(mrNo);
        console->NewWriteClick();
        EXPECT_EQ(no.shown, QStringList{question + images});
        EXPECT_EQ(ProjectPath, Path(QStringLiteral("mine")));
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("other/lesson.tvk"))));
        EXPECT_EQ(FileBytes(images), OldAfterImages);
    }
    {
        ScriptedMessages yes(mrYes);
        console->NewWriteClick();
        EXPECT_EQ(yes.shown, QStringList{question + images});
        EXPECT_EQ(ProjectPath, Path(QStringLiteral("other/lesson")));
        EXPECT_TRUE(FileBytes(images).size() > OldAfterImages.size());
    }
    {
        ScriptedMessages none(mrNo);
        console->NewWriteClick(); // the project's own name again
        EXPECT_TRUE(none.shown.isEmpty());
    }
    const QString teachers = Path(QStringLiteral("other/notes.tvq"));
    WriteBytes(teachers, TeachersText);
    saveAnswer = Path(QStringLiteral("other/notes.tvk"));
    ScriptedMessages answers(mrNo);
    console->NewWriteClick();
    EXPECT_EQ(
        answers.shown,
        QStringList{QStringLiteral("残像は保存しませんでした。同じ名前のファイルがあります\n") +
                    teachers + QStringLiteral("\n残像データのファイルではありません")});
    EXPECT_EQ(ProjectPath, Path(QStringLiteral("other/notes")));
    EXPECT_TRUE(FileBytes(Path(QStringLiteral("other/notes.tvk"))).startsWith("\xFF\xFE"));
    EXPECT_EQ(FileBytes(teachers), TeachersText);
}

// A project reached through a chain of links is saved into the file at the chain's end, with
// its after-images through their own chain: every link stays, and the leftovers of a crash are
// looked for where the temporaries are made, beside that file.
TEST_F(ProjectLifecycle, ASaveFollowsTheWholeChainOfLinks) {
    QDir root(dir.path());
    for (const char* folder : {"work", "mid", "store"}) ASSERT_TRUE(root.mkdir(folder));
    for (const char* ext : {".tvk", ".tvq"}) {
        const QString e = QString::fromLatin1(ext);
        WriteBytes(Path("store/real2" + e),
                   e == ".tvk" ? QByteArray("old project") : OldAfterImages);
        ASSERT_TRUE(QFile::link("../store/real2" + e, Path("mid/mid" + e)));
        ASSERT_TRUE(QFile::link("../mid/mid" + e, Path("work/chain" + e)));
    }
    const QStringList leftovers{"store/real2.tvk.~AbCdE", "store/real2.tvq.~tarvik-x1Y2z3"};
    for (const QString& name : leftovers) {
        WriteBytes(Path(name), "left by a crash");
        MarkAsTemporary(Path(name));
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                  QFileDevice::FileModificationTime));
    }
    StoreLesson();
    RecordAfterImages(3);
    ProjectPath = Path(QStringLiteral("work/chain"));
    ScriptedMessages answers(mrOk);
    ASSERT_TRUE(SaveProject());
    EXPECT_TRUE(answers.shown.isEmpty());
    EXPECT_TRUE(FileBytes(Path("store/real2.tvk")).startsWith("\xFF\xFE"));
    EXPECT_TRUE(FileBytes(Path("store/real2.tvq")).size() > OldAfterImages.size());
    for (const char* ext : {".tvk", ".tvq"}) {
        EXPECT_EQ(QFileInfo(Path(QStringLiteral("mid/mid") + ext)).symLinkTarget(),
                  Path(QStringLiteral("store/real2") + ext));
        EXPECT_EQ(QFileInfo(Path(QStringLiteral("work/chain") + ext)).symLinkTarget(),
                  Path(QStringLiteral("mid/mid") + ext));
    }
    EXPECT_EQ(QDir(Path("store")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"real2.tvk", "real2.tvq"}));
}

// A chain of 40 links to the project opens and saves; one of 41, which the system does not
// follow to its end, is named as such with the file, on a line of its own, by the open and by
// the save, and nothing is written.
TEST_F(ProjectLifecycle, AChainOfLinksTooLongIsNamedWithItsFile) {
    ScriptedMessages answers(mrOk);
    StoreLesson();
    ProjectPath = Path(QStringLiteral("lesson"));
    ASSERT_TRUE(SaveProject());
    const QByteArray lesson = FileBytes(Path(QStringLiteral("lesson.tvk")));
    for (const int links : {40, 41}) {
        SCOPED_TRACE(links);
        const QString chain = Path(QStringLiteral("chain%1").arg(links));
        ASSERT_TRUE(QDir().mkdir(chain));
        for (int i = 0; i < links; ++i) {
            const QString next = i + 1 < links ? QStringLiteral("%1.tvk").arg(i + 1)
                                               : QStringLiteral("../lesson.tvk");
            ASSERT_TRUE(QFile::link(next, QStringLiteral("%1/%2.tvk").arg(chain).arg(i)));
        }
        const QString first = chain + QStringLiteral("/0.tvk");
        const QString tooLong = QStringLiteral("リンクの連なりが長すぎます");
        answers.shown.clear();
        NewProject();
        EXPECT_EQ(OpenProjectByName(console.get(), first), links <= 40);
        EXPECT_EQ(answers.shown,
                  links <= 40 ? QStringList{}
                              : QStringList{QStringLiteral("読み出しは完了しませんでした\n") +
                                            first + u'\n' + tooLong});
        StoreLesson();
        ProjectPath = chain + QStringLiteral("/0");
        answers.shown.clear();
        EXPECT_EQ(SaveProject(), links <= 40);
        EXPECT_EQ(answers.shown, links <= 40
                                     ? QStringList{}
                                     : QStringList{QStringLiteral("保存できませんでした\n") +
                                                   first + u'\n' + tooLong});
        EXPECT_EQ(QDir(chain).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), links);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"lesson.tvk"});
}

// A project name up to 248 bytes (with ".tvk") saves with its after-images, as it did before the
// temporaries were marked; one byte more cannot make its temporary, which is said in Japanese.
TEST_F(ProjectLifecycle, ANameOf248BytesSaves) {
    StoreLesson();
    RecordAfterImages(3);
    const QString japanese(81, QChar(0x3042)); // 243 bytes in UTF-8
    const struct {
        QString stem;
        bool saves;
    } cases[] = {{QStringLiteral("a") + japanese, true}, {QStringLiteral("ab") + japanese, false}};
    for (const auto& c : cases) {
        const QString project = Path(c.stem + QStringLiteral(".tvk"));
        SCOPED_TRACE(QFile::encodeName(QFileInfo(project).fileName()).size());
        ProjectPath = Path(c.stem);
        ScriptedMessages answers(mrOk);
        EXPECT_EQ(SaveProject(), c.saves);
        EXPECT_EQ(answers.shown,
                  c.saves ? QStringList()
                          : QStringList{QStringLiteral("保存できませんでした\n") + project +
                                        QStringLiteral("\nファイルの名前が長すぎます")});
        EXPECT_EQ(QFileInfo::exists(project), c.saves);
        EXPECT_EQ(QFileInfo::exists(ProjectPath + QStringLiteral(".tvq")), c.saves);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A file cut short keeps what was read, shown in the rows, the project unnamed; a version that
// is not read changes nothing but the name.
TEST_F(ProjectLifecycle, FailedLoadKeepsWhatWasReadUnnamed) {
    SaveLessonAs(Path(QStringLiteral("whole.tvk")));
    QFile whole(Path(QStringLiteral("whole.tvk")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    whole.close();
    // Cut after the explicit functions: y1 is read, the point is not.
    QStringList lines = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                           (bytes.size() - 2) / 2)
                            .split(QStringLiteral("\r\n"));
    int cut = int(lines.indexOf(QStringLiteral("x^2")));
    ASSERT_GT(cut, 0);
    lines = lines.mid(0, cut + 2);
    QFile part(Path(QStringLiteral("part.tvk")));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write(QByteArray("\xFF\xFE", 2));
    const QString text = lines.join(QStringLiteral("\r\n"));
    part.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    part.close();

    int rowRefreshes = 0;
    bool reloadingSeen = false;
    const TDocumentObserver yfxRows([&](const TDocumentNotice& n) {
        if (n.change != TDocumentChange::Objects || n.kind != TRowKind::Yfx) return;
        ++rowRefreshes;
        reloadingSeen = MainConsole().DocReloading;
    });
    NewProject();
    rowRefreshes = 0;
    // While the message is up, the rows and the graph already show what was read.
    QStringList shown;
    int refreshesBehindMessage = -1;
    QImage graphBehindMessage;
    SetMsgBoxResponder([&](const QString& text, TMsgDlgType, TMsgDlgButtons) {
        shown << text;
        refreshesBehindMessage = rowRefreshes;
        graphBehindMessage = LImage[0].Image().copy();
        return int(mrOk);
    });
    EXPECT_FALSE(OpenProjectByName(console.get(), Path(QStringLiteral("part"))));
    SetMsgBoxResponder(nullptr);
    EXPECT_EQ(shown,
              QStringList{QStringLiteral("読み出しは完了しませんでした\n") +
                          Path(QStringLiteral("part.tvk")) +
                          QStringLiteral("\nファイルが「0 = f(x,y)」の途中で終わっています")});
    EXPECT_EQ(refreshesBehindMessage, 1);
    EXPECT_EQ(graphBehindMessage, LImage[0].Image());
    EXPECT_TRUE(ProjectPath.isEmpty());
    EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("x^2"));
    EXPECT_FALSE(YfxFunctions[1].equation.ExecType.empty()); // compiled
    EXPECT_EQ(rowRefreshes, 1);
    EXPECT_TRUE(reloadingSeen);
    EXPECT_FALSE(MainConsole().DocReloading);

    QFile future(Path(QStringLiteral("future.tvk")));
    ASSERT_TRUE(future.open(QIODevice::WriteOnly));
    future.write("Tarvik/win 9.9\r\n");
    future.close();
    ScriptedMessages answers(mrOk);
    NewProject();
    EXPECT_FALSE(OpenProjectByName(console.get(), Path(QStringLiteral("future.tvk"))));
    EXPECT_EQ(answers.shown.last(), QStringLiteral("対応できないバージョンです\n") +
                                        Path(QStringLiteral("future.tvk")) +
                                        QStringLiteral("\nTarvik/win 9.9"));
    EXPECT_TRUE(ProjectPath.isEmpty());
}

// A background that throws neither stops the refresh nor leaves the reload flag set.
TEST_F(ProjectLifecycle, RefreshSurvivesABackgroundThatThrows) {
    BGfile = Path(QStringLiteral("broken.png"));
    ProjectHooks().SetBG = [](const QString&) { throw std::runtime_error("no picture"); };
    MainScale->x.SetArea(-2, 2);
    ScriptedMessages messages;
    RefreshAllPanels(true);
    // The picture is not there, which the user is told.
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_FALSE(MainConsole().DocReloading);
    EXPECT_NEAR(double(MainScale->x.Low), -2, 0.05); // the range read is drawn
    EXPECT_FALSE(ProjectModified);
    NotifyDocument(TDocumentChange::DocumentReplaced); // as an undo sends it
    EXPECT_TRUE(ProjectModified);
    EXPECT_FALSE(MainConsole().DocReloading);
}

// New and Open ask before an edited project is dropped; Cancel keeps it.
TEST_F(ProjectLifecycle, ReplacingAnEditedProjectAsksFirst) {
    SaveLessonAs(Path(QStringLiteral("keep.tvk")));
    TEquationFunction e = DefaultEquation;
    e.equation = Compiled(QStringLiteral("x+1"), -1);
    e.visible = true;
    SetYfxData(2, e);
    ScriptedMessages refuse(mrCancel);
    console->Init1Click();
    openAnswer = Path(QStringLiteral("keep.tvk"));
    console->OpenFileClick();
    EXPECT_EQ(refuse.shown, (QStringList{QStringLiteral("今のデータを消去します"),
                                         QStringLiteral("今のデータを消去します")}));
    EXPECT_EQ(YfxFunctions[2].equation.TextType, QStringLiteral("x+1"));
    EXPECT_TRUE(ProjectPath.isEmpty());
    // A cancelled dialog asks nothing.
    openAnswer.clear();
    console->OpenFileClick();
    EXPECT_EQ(refuse.shown.size(), 2);
}

// A file that will be refused is refused with its message before the question is asked and
// before anything is cleared, chosen in the open dialog or dropped (a FIFO or a folder at once):
// the edited lesson, its after-images, its background and its undo history stay exactly as they
// were.
TEST_F(ProjectLifecycle, ARefusedFileLeavesTheEditedLessonAsItWas) {
    SaveLessonAs(Path(QStringLiteral("lesson.tvk")));
    ASSERT_TRUE(OpenProjectByName(console.get(), Path(QStringLiteral("lesson"))));
    BGfile = Path(QStringLiteral("photo.png"));
    BackgroundOn = true;
    const QStringList opened = ProjectTextNow();
    TEquationFunction line = DefaultEquation;
    line.equation = Compiled(QStringLiteral("x+1"), -1);
    line.visible = true;
    SetYfxData(2, line);
    TPntValue traced{};
    traced[1].kind = pkPoint;
    traced[1].PAImage = true;
    for (const Extended x : {1.0L, 2.0L}) {
        traced[1].pxv = x;
        Bpnt.AddItem(traced, EmptyBpntLists(), Parameters);
    }
    const QStringList edited = ProjectTextNow();
    const auto afterImages = [] {
        int n = 0;
        for (int i = Bpnt.FirstPoint; i != Bpnt.LastPoint; Bpnt.Incpt(i)) ++n;
        return n;
    };
    const int records = afterImages();
    ASSERT_EQ(records, 2);

    const QString file = Path(QStringLiteral("refused.tvk"));
    const QString notAProject = QStringLiteral("プロジェクトファイルではありません\n");
    enum class Made { File, Fifo, Folder };
    const struct {
        const char* name;
        QByteArray bytes; // no file when null
        qint64 size;      // grown to this size when not 0
        QString shown;
        Made made = Made::File;
    } cases[] = {
        {"a text file", "Dear parents,\r\nthe lesson on Monday\r\n", 0, notAProject + file},
        {"an empty file", QByteArray(""), 0, notAProject + file},
        {"version 3.0", ProjectFileBytes({QStringLiteral("Tarvik/win 3.0"), QStringLiteral("x")}),
         0,
         QStringLiteral("対応できないバージョンです\n") + file +
             QStringLiteral("\nTarvik/win 3.0")},
        {"64 MB and a byte", ProjectFileBytes(opened), 64 * 1024 * 1024 + 1,
         QStringLiteral("プロジェクトファイルが大きすぎます（64.1 MB、64 MB まで）\n") + file},
        {"no such file", QByteArray(), 0, QStringLiteral("ファイルがありません") + file},
        {"a FIFO", QByteArray(""), 0, notAProject + file + u'\n' + NotRegularFileText(),
         Made::Fifo},
        {"a folder", QByteArray(""), 0, notAProject + file + u'\n' + NotRegularFileText(),
         Made::Folder},
    };
    for (const auto& c : cases) {
        QFile::remove(file);
        QDir().rmdir(file);
        if (c.made == Made::Fifo) {
            ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (c.made == Made::Folder) {
            ASSERT_TRUE(QDir().mkdir(file));
        } else if (!c.bytes.isNull()) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
            if (c.size) {
                ASSERT_TRUE(f.resize(c.size));
            }
        }
        for (const bool dropped : {false, true}) {
            if (dropped && c.bytes.isNull()) continue; // only a file can be dropped
            SCOPED_TRACE(std::string(c.name) + (dropped ? ", dropped" : ", opened"));
            ScriptedMessages answers(mrOk);
            const HangGuard guard(std::string("opening ") + c.name);
            if (dropped) {
                console->WMDropFiles({file});
            } else {
                openAnswer = file;
                console->OpenFileClick();
            }
            EXPECT_EQ(answers.shown, QStringList{c.shown});
            EXPECT_EQ(FirstDifference(ProjectTextNow(), edited), "");
            EXPECT_EQ(ProjectPath, Path(QStringLiteral("lesson")));
            EXPECT_TRUE(ProjectModified);
            EXPECT_EQ(BGfile, Path(QStringLiteral("photo.png")));
            EXPECT_TRUE(BackgroundOn);
            EXPECT_EQ(afterImages(), records);
            EXPECT_TRUE(console->sbUndo->isEnabled());
        }
    }
    // The history still leads back to the lesson as it was opened.
    Undo();
    EXPECT_EQ(FirstDifference(ProjectTextNow(), opened), "");
}

// The sample item is enabled only when the program's sample folder exists; the dialog starts
// there with no name.
TEST_F(ProjectLifecycle, SampleFolderEnablesItsItem) {
    const QString programFolder = ProgramFolder;
    ProgramFolder = dir.path();
    console->fileMenu1Click();
    EXPECT_FALSE(console->OpenSample->isEnabled());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sample")));
    console->fileMenu1Click();
    EXPECT_TRUE(console->OpenSample->isEnabled());
    console->OpenSampleClick();
    ASSERT_EQ(openDialogs.size(), 1u);
    EXPECT_EQ(openDialogs[0].folder, Path(QStringLiteral("sample")));
    EXPECT_TRUE(openDialogs[0].file.isEmpty());
    ProgramFolder = programFolder;
}

// A project saved on a larger screen opens with the whole graph window, palette and status bar
// included, inside the work area.
TEST_F(ProjectLifecycle, OpenedProjectFitsTheWholeWindowOnTheScreen) {
    MainScale->x.VHigh = 600; // tall: the height decides
    MainScale->y.VHigh = 1500;
    ProjectPath = Path(QStringLiteral("large"));
    ASSERT_TRUE(SaveProject());
    NewProject();
    ASSERT_TRUE(OpenProjectByName(console.get(), Path(QStringLiteral("large"))));
    const QRect work = graph->screen()->availableGeometry();
    EXPECT_LE(graph->frameGeometry().height(), work.height());
    EXPECT_LT(MainScale->y.VHigh, 1500);
}

// Opening a sample project, opening it again, and saving and reopening it leave both windows
// where and as large as they were; on a 1366 x 768 screen the fit keeps both of them on it.
TEST_F(ProjectLifecycle, ReopeningKeepsBothWindowsInPlace) {
    const QRect work(0, 0, 1366, 728);
    MonitorAreaOverride() = [work] { return TMonitorArea{QRect(0, 0, 1366, 768), work, 40}; };
    graph->show();
    ScriptedMessages answers(mrOk);
    const QDir samples(QCoreApplication::applicationDirPath() + QStringLiteral("/sample"));
    const QStringList names = samples.entryList({QStringLiteral("*.tvk")}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    const int panelWidth = console->width(); // as created
    const auto windows = [this] {
        return std::pair{QRect(graph->frameGeometry().topLeft(),
                               QSize(console->GraphOuterWidth(), graph->frameGeometry().height())),
                         QRect(console->frameGeometry().topLeft(),
                               QSize(console->PanelOuterWidth(), console->frameGeometry().height()))};
    };
    const auto open = [this](QString file) {
        NewProject();
        return OpenProjectByName(console.get(), file);
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(open(samples.filePath(name)));
        const auto first = windows();
        EXPECT_TRUE(work.contains(first.first)) << first.first.x() << "," << first.first.y() << " "
                                                << first.first.width() << "x" << first.first.height();
        EXPECT_TRUE(work.contains(first.second)) << first.second.x() << "," << first.second.y()
                                                 << " " << first.second.width() << "x"
                                                 << first.second.height();
        EXPECT_EQ(first.second.left(), first.first.right() + 1); // side by side
        EXPECT_EQ(console->width(), panelWidth);
        ASSERT_TRUE(open(samples.filePath(name)));
        EXPECT_EQ(windows(), first);
        ProjectPath = Path(QFileInfo(name).completeBaseName());
        ASSERT_TRUE(SaveProject());
        ASSERT_TRUE(open(ProjectPath));
        EXPECT_EQ(windows(), first);
    }
    EXPECT_TRUE(answers.shown.isEmpty());
}

// A project named on the command line opens before the window manager frames the graph window;
// once the frame is known the fit is made again, as opening the project then would make it.
TEST_F(ProjectLifecycle, TheFrameKnownLaterRefitsAsAReopenWould) {
    const QRect work(0, 0, 1366, 728);
    MonitorAreaOverride() = [work] { return TMonitorArea{QRect(0, 0, 1366, 768), work, 40}; };
    const QString sample =
        QCoreApplication::applicationDirPath() + QStringLiteral("/sample/01_parabola.tvk");
    NewProject();
    ASSERT_TRUE(OpenProjectByName(console.get(), sample));
    const QSize unframed = graph->size();
    constexpr int Caption = 30;
    GraphAreaForm().NonClientHeight = [] { return Caption; };
    RefitToWindowFrame();
    const QSize refitted = graph->size();
    EXPECT_LE(refitted.height() + Caption, work.height());
    EXPECT_LT(refitted.height(), unframed.height());
    EXPECT_EQ(console->frameGeometry().height(), graph->frameGeometry().height());
    NewProject();
    ASSERT_TRUE(OpenProjectByName(console.get(), sample));
    EXPECT_EQ(graph->size(), refitted);
    // The same frame again changes nothing.
    RefitToWindowFrame();
    EXPECT_EQ(graph->size(), refitted);
}

// A sticker docked in the data panel keeps its place there when a project too large for the
// screen is fitted to it, at the opening and again once the window manager's frame is known:
// only the stickers over the graph follow the graph's new size.
TEST_F(ProjectLifecycle, FittingTheGraphLeavesDockedStickersInPlace) {
    ScriptedMessages answers(mrOk);
    const QRect work(0, 0, 1366, 728);
    MonitorAreaOverride() = [work] { return TMonitorArea{QRect(0, 0, 1366, 768), work, 40}; };
    MainScale->x.VHigh = 600;
    MainScale->y.VHigh = 1500;
    MemoLines = QStringList{QStringLiteral("over the graph"), QString(), QString(),
                            QStringLiteral("docked note")};
    PanelState.StickerDocked[1] = false;
    PanelState.StickerLeft[1] = 100;
    PanelState.StickerTop[1] = 1000;
    PanelState.StickerDocked[2] = true;
    PanelState.StickerLeft[2] = 4;
    PanelState.StickerTop[2] = Scaled(27);
    ProjectPath = Path(QStringLiteral("stickers"));
    ASSERT_TRUE(SaveProject());
    NewProject();
    ASSERT_TRUE(OpenProjectByName(console.get(), Path(QStringLiteral("stickers"))));
    ASSERT_LT(MainScale->y.VHigh, 1500);
    const TStickerImage* over = graph->Stickers().Control(1);
    const TStickerImage* docked = graph->Stickers().Control(2);
    ASSERT_EQ(docked->parentWidget(), console->Spanel[7]);
    EXPECT_EQ(docked->geometry().topLeft(), QPoint(4, Scaled(27)));
    EXPECT_LT(over->geometry().top(), 1000);

    GraphAreaForm().NonClientHeight = [] { return 30; };
    RefitToWindowFrame();
    EXPECT_EQ(docked->geometry().topLeft(), QPoint(4, Scaled(27)));
}

// The stored defaults decide whether a new project shows the data panel's tool bar; without it
// the row list starts right below the menu.
TEST_F(ProjectLifecycle, NewProjectShowsTheToolBarAsTheDefaultsSay) {
    Settings().WriteBool(QStringLiteral("State\\Datapanel"), QStringLiteral("Toolbar"), false);
    NewProject();
    EXPECT_TRUE(console->ToolBar1->isHidden());
    EXPECT_EQ(console->ScrollBox1->y(), console->MainMenu1->height());
    DeleteDefaults();
    NewProject();
    EXPECT_FALSE(console->ToolBar1->isHidden());
    EXPECT_EQ(console->ScrollBox1->y(), console->ToolBar1->geometry().bottom() + 1);
}

// A new project puts the graph window's snapping buttons up and its frame-drag button as the
// options say; a load shows the axis button as the project's axis setting.
TEST_F(ProjectLifecycle, GraphWindowButtonsFollowTheDocument) {
    MainScale->curveon = true;
    graph->Palette().tbCurveon->setChecked(true);
    NewProject();
    EXPECT_FALSE(MainScale->curveon);
    EXPECT_FALSE(graph->Palette().tbCurveon->isChecked());
    EXPECT_FALSE(graph->Palette().tbscaleon->isChecked());
    EXPECT_EQ(graph->Palette().tbdraggableview->isChecked(), DraggableView);
    for (bool on : {true, false}) {
        MainScale->AxisOn = on;
        RefreshAllPanels(true);
        EXPECT_EQ(graph->Palette().tbAxisOn->isChecked(), on);
    }
}

// A new project closes the formula keypad.
TEST_F(ProjectLifecycle, NewProjectClosesTheKeypad) {
    TCalcForm keypad;
    CalcForm = &keypad;
    keypad.show();
    NewProject();
    EXPECT_FALSE(keypad.isVisible());
    CalcForm = nullptr;
}

// "パラメータの初期化" starts every parameter again only after the question.
TEST_F(ProjectLifecycle, ParameterResetAsksFirst) {
    Parameters[1].value = 5;
    {
        ScriptedMessages refuse(mrCancel);
        console->InitPrm->trigger();
        EXPECT_EQ(refuse.shown, QStringList{QStringLiteral("すべてのパラメータを初期化します")});
    }
    EXPECT_EQ(Parameters[1].value, 5);
    ScriptedMessages agree(mrOk);
    console->InitPrm->trigger();
    EXPECT_EQ(Parameters[1].value, 1);
}

// Every sample project that comes with the program opens completely.
TEST_F(ProjectLifecycle, SampleProjectsOpen) {
    const QDir samples(QDir(ProgramFolder).filePath(QStringLiteral("sample")));
    const QStringList files = samples.entryList({QStringLiteral("*.tvk")}, QDir::Files);
    ASSERT_GE(files.size(), 3) << samples.path().toStdString();
    ScriptedMessages answers(mrOk);
    for (const QString& file : files) {
        NewProject();
        EXPECT_TRUE(OpenProjectByName(console.get(), samples.filePath(file))) << file.toStdString();
    }
    EXPECT_TRUE(answers.shown.isEmpty());
}

// Every sample project and project fixture, and new projects, opened and saved twice: the two
// saves are equal, and the first equals the file itself, which the program wrote (view, panels
// and stickers included), where a file that held no windows' place, or one where the panel
// would overlap the graph window, gains the place the windows stand in. A new project's default
// graph may be larger than the screen fit allows, so only its second save is compared; one sized
// to 640 x 480 comes back as it was.
TEST_F(ProjectLifecycle, OpeningAndSavingAgainChangesNothing) {
    // A screen that holds the stored graphs beside the data panel.
    MonitorAreaOverride() = [] {
        return TMonitorArea{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), 40};
    };
    QStringList files, fitted;
    for (const int width : {0, 640}) {
        NewProject();
        if (width) {
            MainScale->x.VHigh = width;
            MainScale->y.VHigh = width * 3 / 4;
            RefreshAllPanels(true);
        }
        ProjectPath = Path(QStringLiteral("new%1").arg(width));
        ASSERT_TRUE(SaveProject());
        (width ? fitted : files) << ProjectPath + QStringLiteral(".tvk");
    }
    for (const char* folder : {"sample", "fixtures/projects"}) {
        const QDir d(QDir(ProgramFolder).filePath(QString::fromUtf8(folder)));
        for (const QString& name : d.entryList({QStringLiteral("*.tvk")}, QDir::Files))
            fitted << d.filePath(name);
    }
    ASSERT_GE(fitted.size(), 5);
    files << fitted;
    ScriptedMessages answers(mrOk);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString copy = Path(QFileInfo(file).fileName());
        if (copy != file) {
            QFile::remove(copy);
            ASSERT_TRUE(QFile::copy(file, copy));
        }
        const QByteArray original = FileBytes(copy);
        QByteArray saves[2];
        for (QByteArray& saved : saves) {
            NewProject();
            ASSERT_TRUE(OpenProjectByName(console.get(), copy));
            ASSERT_TRUE(SaveProject());
            saved = FileBytes(copy);
        }
        TProjectEncoding encoding;
        if (fitted.contains(file)) {
            const QStringList expected = WithWindowsPlace(
                ProjectFileLines(original, encoding), console->WindowsPlaceNow(),
                console->GraphOuterWidth(), console->PanelOuterWidth());
            EXPECT_EQ(FirstDifference(ProjectFileLines(saves[0], encoding), expected), "");
            EXPECT_TRUE(saves[0] == ProjectFileBytes(expected));
        }
        EXPECT_EQ(FirstDifference(ProjectFileLines(saves[1], encoding),
                                  ProjectFileLines(saves[0], encoding)),
                  "");
        EXPECT_TRUE(saves[1] == saves[0]);
    }
    EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
}

// Whether an after-image in the trail holds point 1 at x.
bool TracedAt(Extended x) {
    if (!Bpnt.Indata()) return false;
    bool found = false;
    TPntValue pnt;
    TBpntLists lists;
    TParameter prm = Parameters;
    Bpnt.SetfirstItem();
    do {
        Bpnt.readItem(pnt, lists, prm);
        found = found || (pnt[1].kind == pkPoint && pnt[1].pxv == x);
    } while (!Bpnt.EndOfData);
    return found;
}

// The after-images saved beside the project, the state on the screen the newest of them, come
// back when it is reopened; an after-image file cut short is reported once, keeps the snapshots
// before the cut, and the project opens whole.
TEST_F(ProjectLifecycle, AfterImagesComeBackAndADamagedFileLosesNothing) {
    ProjectHooks().LoadAfterImages = [](const QString& path, const QString& extension) {
        LoadAfterImages(path, extension);
    };
    StoreLesson();
    TPntValue pnt{};
    pnt[1].kind = pkPoint;
    pnt[1].pxv = 3.5L;
    pnt[1].PAImage = true;
    Bpnt.AddItem(pnt, EmptyBpntLists(), Parameters);
    // The state on the screen is saved as the newest snapshot.
    MainScale->Pntvalue[1] = pnt[1];
    MainScale->Pntvalue[1].pxv = 4.5L;
    ScriptedMessages answers(mrOk);
    saveAnswer = Path(QStringLiteral("lesson.tvk"));
    console->NewWriteClick();
    ASSERT_TRUE(QFile::exists(Path(QStringLiteral("lesson.tvq"))));

    NewProject();
    ASSERT_FALSE(TracedAt(3.5L));
    ASSERT_TRUE(OpenProjectByName(console.get(), Path(QStringLiteral("lesson.tvk"))));
    EXPECT_TRUE(TracedAt(3.5L));
    EXPECT_TRUE(TracedAt(4.5L));
    EXPECT_TRUE(answers.shown.isEmpty());
    const QStringList loaded = ProjectTextNow();

    QFile images(Path(QStringLiteral("lesson.tvq")));
    ASSERT_TRUE(images.resize(images.size() - 1));
    NewProject();
    EXPECT_TRUE(OpenProjectByName(console.get(), Path(QStringLiteral("lesson.tvk"))));
    EXPECT_EQ(answers.shown, QStringList{QStringLiteral("残像データが壊れています")});
    EXPECT_EQ(FirstDifference(ProjectTextNow(), loaded), "");
    EXPECT_EQ(ProjectPath, Path(QStringLiteral("lesson")));
}

// A save records the picture on the screen as the newest after-image, as the next redraw would,
// unless that picture was cut short by a stop. A stop outside a redraw, in a hit test, cuts no
// picture short: the save after it records the picture drawn whole.
TEST_F(ProjectLifecycle, ASaveRecordsTheNewestAfterImageUnlessThePictureWasCutShort) {
    StoreLesson();
    // P leaves a trace; y1 follows it and takes long enough that a stop cuts its drawing short.
    TEquationFunction y = YfxFunctions[1];
    y.equation = Compiled(QStringLiteral("P.x+Sum(k,1,300,0)"), -1);
    SetYfxData(1, y);
    PntFunctions[1].PAImage = true;
    CanAImg = true;
    ProjectPath = Path(QStringLiteral("traced"));
    const auto withEscHeld = [](const std::function<void()>& work) {
        SetKeyDown(vk::Escape, true);
        work();
        ClearInputState();
    };
    const auto draw = [] { SetScales(*MainScale, LImage); };
    const auto hitTest = [] {
        Extended rx = 0, ry = 0;
        OnYfxNo(*MainScale, 10, 10, rx, ry, 0);
    };
    const struct {
        const char* name;
        bool drawingStopped, hitTestStopped;
        int recorded;
    } cases[] = {
        {"a whole drawing", false, false, 1},
        {"a drawing with Esc held", true, false, 0},
        {"a whole drawing, then a hit test with Esc held", false, true, 1},
        {"a drawing and a hit test with Esc held", true, true, 0},
    };
    int step = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The step: P moves.
        TTarvikfunction& px = PntFunctions[1].px;
        px.TextType = QString::number(++step);
        ASSERT_TRUE(CompileFormulaText(px, 1));
        SyncPointFunctionText(PntFunctions[1], true);
        ASSERT_TRUE(CompileFormulaText(PntFunctions[1].pV, 1));
        MarkNamesChanged(std::u16string(1, PointTokenCodes[1]));
        MarkValuesChanged();
        if (c.drawingStopped)
            withEscHeld(draw);
        else
            draw();
        ASSERT_EQ(IsDrawCancelled(false), c.drawingStopped);
        if (c.hitTestStopped) {
            withEscHeld(hitTest);
            ASSERT_TRUE(IsDrawCancelled(false));
        }
        const int before = Bpnt.Count();
        ASSERT_TRUE(SaveProject());
        EXPECT_EQ(Bpnt.Count() - before, c.recorded);
    }
    // The stop seen would cut the next test's drawing short.
    ClearDrawCancel();
}

// A solid picture file.
bool WritePicture(const QString& file, QRgb colour) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(file);
}

QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A project that arrived named in upper or mixed case opens by the name it has, from the dialog,
// a drop and the command line, with its after-images beside it in either case; a save writes
// the same two files. Only the extension's case is free: a name in another case is missing.
TEST_F(ProjectLifecycle, AProjectOpensByTheNameItHas) {
    ProjectHooks().LoadAfterImages = [](const QString& path, const QString& extension) {
        LoadAfterImages(path, extension);
    };
    StoreLesson();
    TPntValue pnt{};
    pnt[1].kind = pkPoint;
    pnt[1].pxv = 3.5L;
    pnt[1].PAImage = true;
    Bpnt.AddItem(pnt, EmptyBpntLists(), Parameters);
    ScriptedMessages answers(mrOk);
    saveAnswer = Path(QStringLiteral("lesson.tvk"));
    console->NewWriteClick();
    const QByteArray project = Bytes(Path(QStringLiteral("lesson.tvk")));
    const QByteArray images = Bytes(Path(QStringLiteral("lesson.tvq")));
    ASSERT_FALSE(images.isEmpty());

    struct Case {
        const char* projectFile;
        const char* imageFile;
        const char* way;
        const char* given;
        const char* opened; // empty: missing
    };
    const Case cases[] = {
        {"CIRCLE.TVK", "CIRCLE.TVQ", "dialog", "CIRCLE.TVK", "CIRCLE"},
        {"CIRCLE.TVK", "CIRCLE.TVQ", "drop", "CIRCLE.TVK", "CIRCLE"},
        {"CIRCLE.TVK", "CIRCLE.TVQ", "command line", "CIRCLE.TVK", "CIRCLE"},
        {"CIRCLE.TVK", "CIRCLE.TVQ", "command line", "CIRCLE", "CIRCLE"},
        {"CIRCLE.TVK", "CIRCLE.TVQ", "command line", "CIRCLE.tvq", "CIRCLE"},
        {"Circle.Tvk", "Circle.tvq", "dialog", "Circle.Tvk", "Circle"},
        {"Circle.tvk", "Circle.TVQ", "drop", "Circle.tvk", "Circle"},
        {"CIRCLE.TVK", "CIRCLE.TVQ", "command line", "circle.TVK", ""},
        {"CIRCLE.TVK", "CIRCLE.TVQ", "command line", "Circle", ""},
        {"CIRCLE2.TVK", "CIRCLE2.TVQ", "command line", "CIRCLE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.way) + " " + c.given);
        QDir folder(dir.path());
        ASSERT_TRUE(folder.removeRecursively() && QDir().mkpath(dir.path()));
        for (const auto& [name, bytes] :
             {std::pair{c.projectFile, project}, {c.imageFile, images}}) {
            QFile f(Path(QString::fromUtf8(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        NewProject();
        ClearUndo();
        Bpnt.Init();
        answers.shown.clear();
        const QString given = Path(QString::fromUtf8(c.given));
        if (std::string(c.way) == "dialog") {
            openAnswer = given;
            console->OpenFileClick();
        } else if (std::string(c.way) == "drop") {
            console->WMDropFiles({given});
        } else {
            ProjectHooks().CommandLine = {given};
            console->OpenCommandLineProject();
        }
        if (*c.opened == 0) {
            EXPECT_EQ(answers.shown.size(), 1);
            EXPECT_TRUE(answers.shown.value(0).startsWith(QStringLiteral("ファイルがありません")));
            EXPECT_TRUE(ProjectPath.isEmpty());
            continue;
        }
        EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
        EXPECT_EQ(ProjectPath, Path(QString::fromUtf8(c.opened)));
        EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("x^2"));
        EXPECT_TRUE(TracedAt(3.5L));

        // Saved again: the same two files, none beside them.
        {
            QFile f(Path(QString::fromUtf8(c.projectFile)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("stale") == 5);
        }
        console->overwriteClick();
        EXPECT_TRUE(answers.shown.isEmpty());
        QStringList files = QDir(dir.path()).entryList(QDir::Files);
        files.sort();
        QStringList expected{QString::fromUtf8(c.projectFile), QString::fromUtf8(c.imageFile)};
        expected.sort();
        EXPECT_EQ(files, expected);
        EXPECT_EQ(Bytes(Path(QString::fromUtf8(c.projectFile))).left(4), project.left(4));
    }
}

// The after-image file of one snapshot holding point P at x, as a save writes it.
QByteArray AfterImagesAt(Extended x) {
    Bpnt.Init();
    TPntValue pnt{};
    pnt[1].kind = pkPoint;
    pnt[1].pxv = x;
    pnt[1].PAImage = true;
    Bpnt.AddItem(pnt, EmptyBpntLists(), Parameters);
    const QByteArray bytes = AfterImageFileBytes();
    Bpnt.Init();
    return bytes;
}

// The files of a folder, sorted.
QStringList FilesIn(const QString& folder) {
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    return files;
}

// Two different lessons whose names differ only in the case of the extension, CIRCLE.tvk and
// CIRCLE.TVK, each with its after-images: each opens by its exact name, with its own
// after-images.
TEST_F(ProjectLifecycle, TwoLessonsNamedInTwoCasesOpenEachByItsName) {
    ProjectHooks().LoadAfterImages = [](const QString& path, const QString& extension) {
        LoadAfterImages(path, extension);
    };
    const struct {
        const char* project;
        const char* images;
        const char* formula;
        Extended trace;
    } lessons[] = {{"CIRCLE.tvk", "CIRCLE.tvq", "x^2", 1}, {"CIRCLE.TVK", "CIRCLE.TVQ", "x^3", 2}};
    for (const auto& l : lessons) {
        TEquationFunction y = DefaultEquation;
        y.equation = Compiled(QString::fromUtf8(l.formula), -1);
        y.visible = true;
        SetYfxData(1, y);
        WriteBytes(Path(QString::fromUtf8(l.project)), ProjectTextBytes());
        WriteBytes(Path(QString::fromUtf8(l.images)), AfterImagesAt(l.trace));
    }
    for (const auto& l : lessons) {
        SCOPED_TRACE(l.project);
        NewProject();
        ScriptedMessages answers(mrOk);
        ASSERT_TRUE(OpenProjectByName(console.get(), Path(QString::fromUtf8(l.project))));
        EXPECT_EQ(ProjectPath + ProjectExtension, Path(QString::fromUtf8(l.project)));
        EXPECT_EQ(YfxFunctions[1].equation.TextType, QString::fromUtf8(l.formula));
        EXPECT_TRUE(TracedAt(l.trace));
        EXPECT_FALSE(TracedAt(3 - l.trace));
        EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
    }
}

// A project takes the after-image file in its own case (CIRCLE.TVQ for CIRCLE.TVK); one in another
// case only where none in its case is there and no other project of its name in another case
// could claim it, and never another name that merely begins with CIRCLE. A save writes or deletes
// only the file it read; the first after-image file it makes is named in the project's case.
TEST_F(ProjectLifecycle, AProjectTakesOnlyItsOwnAfterImages) {
    ProjectHooks().LoadAfterImages = [](const QString& path, const QString& extension) {
        LoadAfterImages(path, extension);
    };
    StoreLesson();
    const QByteArray project = ProjectTextBytes();
    const QByteArray ownImages = AfterImagesAt(1), othersImages = AfterImagesAt(2);
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, QByteArray>> files; // beside CIRCLE.TVK
        bool ownLoaded;                                        // the trace at 1 comes back
        const char* written; // the after-image file a save with after-images writes
        const char* opened = "CIRCLE.TVK";
    };
    const Case cases[] = {
        {"both projects with their after-images",
         {{"CIRCLE.TVQ", ownImages}, {"CIRCLE.tvk", project}, {"CIRCLE.tvq", othersImages}},
         true,
         "CIRCLE.TVQ"},
        {"the other project's after-images only",
         {{"CIRCLE.tvk", project}, {"CIRCLE.tvq", othersImages}},
         false,
         "CIRCLE.TVQ"},
        {"another project's CIRCLE2.TVQ", {{"CIRCLE2.TVQ", othersImages}}, false, "CIRCLE.TVQ"},
        {"another project's CIRCLE-old.tvq",
         {{"CIRCLE-old.tvq", othersImages}},
         false,
         "CIRCLE.TVQ"},
        {"no after-image file", {}, false, "CIRCLE.TVQ"},
        {"its own in lower case", {{"CIRCLE.tvq", ownImages}}, true, "CIRCLE.tvq"},
        // Either project could claim CIRCLE.TVQ: neither takes it.
        {"CIRCLE.tvk beside CIRCLE.Tvk and CIRCLE.TVQ",
         {{"CIRCLE.Tvk", project}, {"CIRCLE.TVQ", ownImages}},
         false,
         "CIRCLE.tvq",
         "CIRCLE.tvk"},
        {"CIRCLE.Tvk beside CIRCLE.tvk and CIRCLE.TVQ",
         {{"CIRCLE.tvk", project}, {"CIRCLE.TVQ", ownImages}},
         false,
         "CIRCLE.Tvq",
         "CIRCLE.Tvk"},
        {"its own beside a stray one that sorts first",
         {{"CIRCLE.tvq", ownImages}, {"CIRCLE.TVQ", othersImages}},
         true,
         "CIRCLE.tvq",
         "CIRCLE.tvk"},
    };
    for (const Case& c : cases) {
        for (const bool withImages : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (withImages ? ", saved with" : ", saved without") +
                         " after-images");
            ASSERT_TRUE(QDir(dir.path()).removeRecursively() && QDir().mkpath(dir.path()));
            const QString opened = QString::fromUtf8(c.opened);
            WriteBytes(Path(opened), project);
            for (const auto& [name, bytes] : c.files)
                WriteBytes(Path(QString::fromUtf8(name)), bytes);
            NewProject();
            ScriptedMessages answers(mrOk);
            ASSERT_TRUE(OpenProjectByName(console.get(), Path(opened)));
            EXPECT_EQ(TracedAt(1), c.ownLoaded);
            EXPECT_FALSE(TracedAt(2));

            Bpnt.Init();
            if (withImages) RecordAfterImages(3);
            ASSERT_TRUE(SaveProject());
            EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
            QStringList expected{opened};
            for (const auto& [name, bytes] : c.files) {
                const QString file = QString::fromUtf8(name);
                if (file == QLatin1String(c.written)) continue;
                expected << file;
                EXPECT_EQ(FileBytes(Path(file)), bytes) << name;
            }
            if (withImages) {
                expected << QString::fromUtf8(c.written);
                EXPECT_TRUE(FileBytes(Path(QString::fromUtf8(c.written))).size() >
                            ownImages.size());
            }
            expected.sort();
            EXPECT_EQ(FilesIn(dir.path()), expected);
        }
    }
}

// 名前をつけて保存 writes the name and the extension as they were chosen, whatever the case of
// the project opened before; the after-images follow the chosen extension's case, and another
// project's pair in another case stays as it was.
TEST_F(ProjectLifecycle, SaveAsWritesTheNameAsChosen) {
    ProjectHooks().LoadAfterImages = [](const QString& path, const QString& extension) {
        LoadAfterImages(path, extension);
    };
    StoreLesson();
    const QByteArray project = ProjectTextBytes();
    const QByteArray othersImages = AfterImagesAt(2);
    const struct {
        const char* opened;
        const char* chosen;
        QStringList before; // the other files in the folder, of another project
        QStringList written;
    } cases[] = {
        {"CIRCLE.TVK", "lesson2.tvk", {}, {"lesson2.tvk", "lesson2.tvq"}},
        {"lesson.tvk", "CIRCLE.TVK", {"CIRCLE.tvk", "CIRCLE.tvq"}, {"CIRCLE.TVK", "CIRCLE.TVQ"}},
        {"lesson.tvk", "Circle.Tvk", {}, {"Circle.Tvk", "Circle.Tvq"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.opened) + " saved as " + c.chosen);
        ASSERT_TRUE(QDir(dir.path()).removeRecursively() && QDir().mkpath(dir.path()));
        const QString opened = Path(QString::fromUtf8(c.opened));
        WriteBytes(opened, project);
        for (const QString& name : c.before)
            WriteBytes(Path(name), name.endsWith(u'k') ? project : othersImages);
        NewProject();
        ScriptedMessages answers(mrNo);
        ASSERT_TRUE(OpenProjectByName(console.get(), opened));
        RecordAfterImages(3);
        saveAnswer = Path(QString::fromUtf8(c.chosen));
        console->NewWriteClick();
        EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
        EXPECT_EQ(ProjectPath + ProjectExtension, saveAnswer);
        for (const QString& name : c.written)
            EXPECT_TRUE(FileBytes(Path(name)).size() > othersImages.size()) << name.toStdString();
        for (const QString& name : c.before)
            EXPECT_EQ(FileBytes(Path(name)), name.endsWith(u'k') ? project : othersImages)
                << name.toStdString();
        QStringList expected = c.before + c.written + QStringList{QString::fromUtf8(c.opened)};
        expected.sort();
        EXPECT_EQ(FilesIn(dir.path()), expected);
    }
}

// A background picture from another folder is copied beside the project on saving, so the
// project opens with it from wherever its folder goes, without a word. An edit undone and redone
// before the save leaves the picture named with its folder.
TEST_F(ProjectLifecycle, BackgroundPictureTravelsWithTheProject) {
    ProjectHooks().SetBG = [this](const QString& file) { graph->Background().SetBGReported(file); };
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("pictures")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("lesson")));
    const QString picture = Path(QStringLiteral("pictures/red.png"));
    ASSERT_TRUE(WritePicture(picture, qRgb(255, 0, 0)));
    ScriptedMessages messages;
    graph->Background().SetBG(picture);
    StoreLesson();
    Undo();
    Redo();
    EXPECT_EQ(BGfile, picture);
    ProjectPath = Path(QStringLiteral("lesson/lesson"));
    ASSERT_TRUE(SaveProject());
    EXPECT_EQ(Bytes(Path(QStringLiteral("lesson/red.png"))), Bytes(picture));
    EXPECT_EQ(BGfile, Path(QStringLiteral("lesson/red.png")));
    // The picture's old folder goes; the project's folder moves.
    ASSERT_TRUE(QDir(Path(QStringLiteral("pictures"))).removeRecursively());
    ASSERT_TRUE(QDir(dir.path()).rename(QStringLiteral("lesson"), QStringLiteral("moved")));
    NewProject();
    EXPECT_FALSE(BackgroundOn);
    ASSERT_TRUE(OpenProjectByName(console.get(), Path(QStringLiteral("moved/lesson.tvk"))));
    EXPECT_TRUE(BackgroundOn);
    EXPECT_EQ(BGfile, Path(QStringLiteral("moved/red.png")));
    EXPECT_NE(GraphAreaForm().BackgroundPicture(), nullptr);
    EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("x^2"));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

// The colour of the background picture shown, at its middle; 0 when none is held.
QRgb ShownPictureColour() {
    const TShownPicture* shown = GraphAreaForm().BackgroundPicture();
    if (!shown) return 0;
    const QImage& image = shown->whole.Image();
    return image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF;
}

// A project reached through a link, or a chain of them, keeps what belongs to it beside the file
// at the chain's end: the picture's copy and the after-images go there, so the project opens with
// them directly as well as through the link, and not with another picture or other after-images
// of those names beside the link. A picture already in that folder, set through a link of another
// name, is stored by the name it has there. A picture and after-images that an earlier save put
// beside the link are still found through it, and a save moves the after-images to the chain's
// end: the old file never comes back in their place.
TEST_F(ProjectLifecycle, ABackgroundGoesBesideTheFileTheLinkNames) {
    ProjectHooks().SetBG = [this](const QString& file) { graph->Background().SetBGReported(file); };
    ProjectHooks().LoadAfterImages = [](const QString& path, const QString& extension) {
        LoadAfterImages(path, extension);
    };
    const struct {
        const char* what;
        std::vector<std::pair<const char*, const char*>> links; // link, what it names
        const char* picture;                                    // set as the background
        const char* stored;                                     // the name stored
        QStringList real;                                       // the files in real/ then
    } cases[] = {
        {"one link",
         {{"work/lesson.tvk", "../real/final.tvk"}},
         "pictures/red.png",
         "red.png",
         {"final.tvk", "final.tvq", "photo.png", "red.png"}},
        {"a chain",
         {{"mid/step.tvk", "../real/final.tvk"}, {"work/lesson.tvk", "../mid/step.tvk"}},
         "pictures/red.png",
         "red.png",
         {"final.tvk", "final.tvq", "photo.png", "red.png"}},
        {"a picture in the end's folder through a link",
         {{"work/lesson.tvk", "../real/final.tvk"}, {"work/pic.png", "../real/photo.png"}},
         "work/pic.png",
         "photo.png",
         {"final.tvk", "final.tvq", "photo.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(dir.path()).removeRecursively());
        for (const char* folder : {"work", "mid", "real", "pictures"})
            ASSERT_TRUE(QDir().mkpath(Path(QString::fromUtf8(folder))));
        ASSERT_TRUE(WritePicture(Path(QStringLiteral("pictures/red.png")), qRgb(255, 0, 0)));
        ASSERT_TRUE(WritePicture(Path(QStringLiteral("real/photo.png")), qRgb(0, 0, 255)));
        WriteBytes(Path(QStringLiteral("real/final.tvk")), "old project");
        for (const auto& [link, target] : c.links)
            ASSERT_TRUE(QFile::link(QString::fromUtf8(target), Path(QString::fromUtf8(link))));
        NewProject();
        ScriptedMessages messages(mrOk);
        graph->Background().SetBG(Path(QString::fromUtf8(c.picture)));
        StoreLesson();
        RecordAfterImages(3);
        ProjectPath = Path(QStringLiteral("work/lesson"));
        ASSERT_TRUE(SaveProject());
        const QString stored = Path(QStringLiteral("real/") + QString::fromUtf8(c.stored));
        EXPECT_EQ(BGfile, stored);
        const QStringList text = ProjectTextNow();
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [&c](const QString& line) {
            return line.endsWith(u' ' + QString::fromUtf8(c.stored));
        }));
        EXPECT_EQ(FilesIn(Path(QStringLiteral("real"))), c.real);
        EXPECT_TRUE(QDir(Path(QStringLiteral("work")))
                        .entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)
                        .isEmpty());
        for (const auto& [link, target] : c.links)
            EXPECT_TRUE(QFileInfo(Path(QString::fromUtf8(link))).isSymLink()) << link;

        ASSERT_TRUE(QDir(Path(QStringLiteral("pictures"))).removeRecursively());
        // Another picture of the stored name, and other after-images, beside the link.
        ASSERT_TRUE(WritePicture(Path(QStringLiteral("work/") + QString::fromUtf8(c.stored)),
                                 qRgb(0, 255, 0)));
        WriteBytes(Path(QStringLiteral("work/lesson.tvq")), AfterImagesAt(7));
        const QRgb colour = QString::fromUtf8(c.stored) == QLatin1String("red.png")
                                ? qRgb(255, 0, 0)
                                : qRgb(0, 0, 255);
        for (const QString& opened :
             {Path(QStringLiteral("real/final.tvk")), Path(QStringLiteral("work/lesson.tvk"))}) {
            SCOPED_TRACE(opened.toStdString());
            NewProject();
            ASSERT_TRUE(OpenProjectByName(console.get(), opened));
            EXPECT_TRUE(BackgroundOn);
            EXPECT_EQ(BGfile, stored);
            EXPECT_EQ(ShownPictureColour(), colour & 0xFFFFFF);
            EXPECT_TRUE(TracedAt(2));
            EXPECT_FALSE(TracedAt(7));
        }
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    }

    // Saved by an earlier version: the picture and the after-images beside the link only. A save
    // with after-images writes them at the chain's end, one without deletes them; either takes the
    // old file away, and the lesson opens with what was saved.
    for (const bool withImages : {true, false}) {
        SCOPED_TRACE(withImages ? "saved with after-images" : "saved without after-images");
        ASSERT_TRUE(WritePicture(Path(QStringLiteral("work/photo.png")), qRgb(0, 0, 255)));
        ASSERT_TRUE(QFile::remove(Path(QStringLiteral("real/photo.png"))));
        ASSERT_TRUE(QFile::remove(Path(QStringLiteral("real/final.tvq"))));
        WriteBytes(Path(QStringLiteral("work/lesson.tvq")), AfterImagesAt(7));
        NewProject();
        ScriptedMessages messages(mrOk);
        const QString link = Path(QStringLiteral("work/lesson.tvk"));
        ASSERT_TRUE(OpenProjectByName(console.get(), link));
        EXPECT_TRUE(BackgroundOn);
        EXPECT_EQ(BGfile, Path(QStringLiteral("work/photo.png")));
        EXPECT_EQ(ShownPictureColour(), qRgb(0, 0, 255) & 0xFFFFFF);
        EXPECT_TRUE(TracedAt(7));

        Bpnt.Init();
        if (withImages) RecordAfterImages(3);
        ASSERT_TRUE(SaveProject());
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("work/lesson.tvq"))));
        EXPECT_EQ(QFileInfo::exists(Path(QStringLiteral("real/final.tvq"))), withImages);
        NewProject();
        ASSERT_TRUE(OpenProjectByName(console.get(), link));
        EXPECT_EQ(TracedAt(2), withImages);
        EXPECT_FALSE(TracedAt(7));
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    }

    // The teacher's own file of that name beside the link, or a link someone put there, is
    // neither read nor taken away by a save.
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("store"))));
    WriteBytes(Path(QStringLiteral("store/notes.tvq")), AfterImagesAt(7));
    const QString beside = Path(QStringLiteral("work/lesson.tvq"));
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link beside the link" : "the teacher's text beside the link");
        QFile::remove(Path(QStringLiteral("real/final.tvq")));
        QFile::remove(beside);
        if (link)
            ASSERT_TRUE(QFile::link(QStringLiteral("../store/notes.tvq"), beside));
        else
            WriteBytes(beside, TeachersText);
        NewProject();
        ScriptedMessages messages(mrOk);
        ASSERT_TRUE(OpenProjectByName(console.get(), Path(QStringLiteral("work/lesson.tvk"))));
        EXPECT_EQ(TracedAt(7), link);
        Bpnt.Init();
        RecordAfterImages(3);
        ASSERT_TRUE(SaveProject());
        EXPECT_EQ(QFileInfo(beside).isSymLink(), link);
        EXPECT_EQ(FileBytes(beside), link ? AfterImagesAt(7) : TeachersText);
        EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("real/final.tvq"))));
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    }
}

// Another picture of the same name already in the project's folder is replaced only on Yes; on
// No the picture stays where it is and the user is told. The same picture there is just taken.
TEST_F(ProjectLifecycle, APictureOfTheSameNameIsReplacedOnlyOnYes) {
    const QString picture = Path(QStringLiteral("pictures/bg.png"));
    const QString there = Path(QStringLiteral("lesson/bg.png"));
    const struct {
        const char* name;
        QRgb thereColour;
        int answer;
        QRgb after;       // the colour of the picture in the project's folder afterwards
        bool taken;       // BGfile names the picture in the project's folder
        int messages;
    } cases[] = {
        {"different, Yes", qRgb(0, 0, 255), mrYes, qRgb(255, 0, 0), true, 1},
        {"different, No", qRgb(0, 0, 255), mrNo, qRgb(0, 0, 255), false, 2},
        {"the same picture", qRgb(255, 0, 0), mrNo, qRgb(255, 0, 0), true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("pictures")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("lesson")));
        ASSERT_TRUE(WritePicture(picture, qRgb(255, 0, 0)));
        ASSERT_TRUE(WritePicture(there, c.thereColour));
        graph->Background().SetBG(picture);
        ProjectPath = Path(QStringLiteral("lesson/lesson"));
        ScriptedMessages messages(c.answer);
        ASSERT_TRUE(SaveProject());
        ASSERT_EQ(messages.shown.size(), c.messages) << messages.shown.join(u'|').toStdString();
        if (c.messages > 0) {
            EXPECT_TRUE(messages.shown[0].contains(there));
            EXPECT_EQ(messages.buttons[0], mbYes | mbNo);
        }
        EXPECT_EQ(QImage(there).pixel(0, 0), c.after);
        EXPECT_EQ(BGfile, c.taken ? there : picture);
        EXPECT_TRUE(QFile::exists(ProjectPath + QStringLiteral(".tvk")));
        ASSERT_TRUE(QDir(Path(QStringLiteral("pictures"))).removeRecursively());
        ASSERT_TRUE(QDir(Path(QStringLiteral("lesson"))).removeRecursively());
    }
}

// A project whose picture is missing opens with a message naming the picture; the rest of the
// project is there, and saving it again still names the picture.
TEST_F(ProjectLifecycle, AMissingBackgroundIsReportedAndTheRestOpens) {
    ProjectHooks().SetBG = [this](const QString& file) { graph->Background().SetBGReported(file); };
    const QString picture = Path(QStringLiteral("gone.png"));
    ASSERT_TRUE(WritePicture(picture, qRgb(255, 0, 0)));
    graph->Background().SetBG(picture);
    SaveLessonAs(Path(QStringLiteral("lesson.tvk")));
    ASSERT_TRUE(QFile::remove(picture));
    ScriptedMessages messages;
    ASSERT_TRUE(OpenProjectByName(console.get(), Path(QStringLiteral("lesson"))));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].contains(picture)) << messages.shown[0].toStdString();
    EXPECT_FALSE(BackgroundOn);
    EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("x^2"));
    EXPECT_EQ(ProjectPath, Path(QStringLiteral("lesson")));
    ASSERT_TRUE(SaveProject());
    EXPECT_TRUE(ProjectTextNow().contains(QStringLiteral("1 gone.png")));
}

// Esc while the picture of the lesson being opened is read stops the reading: the lesson opens
// without a background, its picture still named (a save keeps it, as a missing one's), and never
// with the picture of the lesson open before, in the graph or in what is copied or printed of it.
TEST_F(ProjectLifecycle, AStoppedPictureReadingAtAnOpeningShowsNoBackground) {
    bool reading = false;
    ProjectHooks().SetBG = [this, &reading](const QString& file) {
        reading = true;
        graph->Background().SetBGReported(file);
        reading = false;
    };
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("a"))) &&
                QDir().mkpath(Path(QStringLiteral("b"))));
    const QString green = Path(QStringLiteral("a/green.png"));
    const QRgb colour = qRgb(0x12, 0xC4, 0x56);
    ASSERT_TRUE(WritePicture(green, colour));
    const QString slow = Path(QStringLiteral("b/slow.jpg"));
    ASSERT_TRUE(WritePicture(slow, qRgb(0, 0, 255)));
    ScriptedMessages messages(mrOk);
    graph->Background().SetBG(slow);
    SaveLessonAs(Path(QStringLiteral("b/b.tvk")));
    // A picture that takes long to read, in the place of the one saved.
    WriteBytes(slow, picture_forms::WithEmptyScans(
                         picture_forms::SweepJpeg(3000, 2000, {.progressive = true}), 400));
    graph->Background().SetBG(green);
    SaveLessonAs(Path(QStringLiteral("a/a.tvk")));
    ASSERT_TRUE(OpenProjectByName(console.get(), Path(QStringLiteral("a/a.tvk"))));
    ASSERT_TRUE(BackgroundOn);
    ASSERT_EQ(ShownPictureColour(), colour & 0xFFFFFF);

    FakeClock clock;
    bool sent = false;
    clock.AdvanceOnEachLook(1, [&](std::uint64_t) {
        if (sent || !reading) return;
        sent = true;
        QCoreApplication::postEvent(graph.get(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
        QCoreApplication::postEvent(graph.get(),
                                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, {}));
    });
    NewProject();
    {
        const HangGuard guard("the opening");
        ASSERT_TRUE(OpenProjectByName(console.get(), Path(QStringLiteral("b/b.tvk"))));
    }
    clock.AdvanceOnEachLook(0);
    ClearInputState();
    EXPECT_TRUE(sent);
    EXPECT_EQ(ProjectPath, Path(QStringLiteral("b/b")));
    EXPECT_EQ(BGfile, slow);
    EXPECT_FALSE(BackgroundOn);
    SetScales(*MainScale, LImage);
    const QImage& shown = LImage[0].Image();
    int greenPixels = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) greenPixels += shown.pixel(x, y) == colour;
    EXPECT_EQ(greenPixels, 0);
    ASSERT_TRUE(SaveProject());
    EXPECT_TRUE(ProjectTextNow().contains(QStringLiteral("1 slow.jpg")));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

// The stretch button shows the stretch mode of the project opened, not the one a new project
// set; an undo and a redo keep the stretching of the picture shown, as they keep the picture.
TEST_F(ProjectLifecycle, TheStretchModeComesWithTheProjectAndStaysThroughAnUndo) {
    ProjectHooks().SetBG = [this](const QString& file) { graph->Background().SetBGReported(file); };
    const TBackgroundTools& tools = graph->Background().Tools();
    QToolButton& button = *graph->Palette().sbStretch;
    const auto shows = [&button](const QAction* item) {
        return button.icon().pixmap(24).toImage() == item->icon().pixmap(24).toImage();
    };
    const QString picture = Path(QStringLiteral("paper.png"));
    ASSERT_TRUE(WritePicture(picture, qRgb(255, 0, 0)));
    graph->Background().SetBG(picture);
    tools.NHeight->trigger();
    SaveLessonAs(Path(QStringLiteral("lesson.tvk")));
    EXPECT_TRUE(shows(tools.Nwidth));

    ASSERT_TRUE(OpenProjectByName(console.get(), Path(QStringLiteral("lesson"))));
    EXPECT_EQ(BGMode, 2);
    EXPECT_TRUE(BGStretch);
    EXPECT_TRUE(shows(tools.NHeight));

    StoreLesson(); // an edit: the snapshot holds the height fitted
    tools.NAll->trigger();
    button.click(); // stretching off
    for (void (*step)() : {Undo, Redo}) {
        step();
        EXPECT_TRUE(BackgroundOn);
        EXPECT_EQ(BGMode, 3);
        EXPECT_FALSE(BGStretch);
        EXPECT_TRUE(shows(tools.NAll));
    }
}

// A range typed in the options dialog with the ticks aligned to the pixels comes back from a save
// and a reopen as it was shown, and stays through a second round.
TEST_F(ProjectLifecycle, TypedViewRangeSurvivesSaveAndReopen) {
    ScriptedMessages messages;
    TDetailForm form;
    form.FormShow();
    form.cbRectOn->setChecked(true);
    for (int i = 0; i < 4; ++i) {
        form.BoundEdits[i]->selectAll();
        QTest::keyClicks(form.BoundEdits[i], i % 2 == 0 ? QStringLiteral("-6") : QStringLiteral("6"));
    }
    form.BtnOkClick();
    ASSERT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    const ScaleT& s = *MainScale;
    const std::array<Extended, 4> typed{s.x.Low, s.x.High, s.y.Low, s.y.High};
    EXPECT_NEAR(double(typed[1]), 6, 0.1);
    ProjectPath = Path(QStringLiteral("range"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(SaveProject());
        NewProject();
        ASSERT_TRUE(OpenProjectByName(console.get(), Path(QStringLiteral("range"))));
        const std::array<Extended, 4> opened{s.x.Low, s.x.High, s.y.Low, s.y.High};
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(double(opened[i]), double(typed[i]), 1e-12) << i;
    }
}

} // namespace
