// A project named on the command line, opened as the program opens it at its start: its
// after-images and its background picture come with it, and saving keeps the after-image file; a
// message the open gives comes up over the program's windows and ends only with its answer.
#include "app/module_order.h"
#include "app/start_windows.h"
#include "core/document_options.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/message_form.h"
#include "core/project_globals.h"
#include "core/string_data.h"
#include "datapanel/main_console.h"
#include "datapanel/project_file.h"
#include "document/after_image_file.h"
#include "links/graph_window_query.h"
#include "render/after_image_ring.h"
#include "tests/support/hang_guard.h"
#include "tests/support/refused_lesson.h"
#include "tests/support/scripted_messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The lines of the sample parabola.
QStringList Lesson() {
    QFile sample(QCoreApplication::applicationDirPath() +
                 QStringLiteral("/sample/01_parabola.tvk"));
    if (!sample.open(QIODevice::ReadOnly)) return {};
    TProjectEncoding encoding;
    return ProjectFileLines(sample.readAll(), encoding);
}

// The sample parabola with a background picture named in it.
QStringList LessonWithBackground(const QString& picture) {
    QStringList lines = Lesson();
    const qsizetype title = lines.indexOf(QStringLiteral("BGstretchOn BGfile"));
    if (title < 0 || title + 1 >= lines.size()) return {};
    lines[title + 1] = QStringLiteral("1 ") + picture;
    return lines;
}

// The two snapshots of the point P, at x = 1.25 and x = 2.75.
constexpr Extended SnapshotX[] = {1.25L, 2.75L};

bool WriteTwoSnapshots(const QString& path) {
    Bpnt.Init();
    for (const Extended x : SnapshotX) {
        TPntValue pnt{};
        pnt[1].kind = pkPoint;
        pnt[1].PAImage = true;
        pnt[1].pxv = x;
        Bpnt.AddItem(pnt, EmptyBpntLists(), Parameters);
    }
    const bool saved = SaveAfterImages(path);
    Bpnt.Init();
    return saved;
}

// Whether the history holds both snapshots.
bool BothSnapshotsKept() {
    int found = 0;
    if (!Bpnt.Indata()) return false;
    TPntValue pnt;
    TBpntLists lists;
    TParameter prm = Parameters;
    Bpnt.SetfirstItem();
    do {
        Bpnt.readItem(pnt, lists, prm);
        for (const Extended x : SnapshotX) found += pnt[1].kind == pkPoint && pnt[1].pxv == x;
    } while (!Bpnt.EndOfData);
    return found == 2;
}

// Red pixels of the composed picture: the background shows where the graph is white.
int RedPixels() {
    const QImage& image = LImage[0].Image();
    int n = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (image.pixel(x, y) == qRgb(255, 0, 0)) ++n;
    return n;
}

TEST(CommandLineStart, ProjectComesWithItsAfterImagesAndBackground) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("lesson"));
    QImage red(60, 40, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("red.png"))));
    const QStringList lines = LessonWithBackground(QStringLiteral("red.png"));
    ASSERT_FALSE(lines.isEmpty());
    QFile project(path + QStringLiteral(".tvk"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.write(ProjectFileBytes(lines));
    project.close();

    InitializeModules();
    ASSERT_TRUE(WriteTwoSnapshots(path));

    ScriptedMessages messages;
    StartWindows windows = StartProgram({path + QStringLiteral(".tvk")});
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    EXPECT_EQ(ProjectPath, path);
    EXPECT_TRUE(BothSnapshotsKept());
    EXPECT_TRUE(BackgroundOn);
    EXPECT_EQ(BGfile, dir.filePath(QStringLiteral("red.png")));
    EXPECT_NE(GraphAreaForm().BackgroundPicture(), nullptr);
    EXPECT_GT(RedPixels(), 100);

    auto* console = dynamic_cast<TMainConsole*>(windows.MainConsole.get());
    ASSERT_NE(console, nullptr);
    console->overwriteClick();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    ASSERT_TRUE(QFile::exists(path + QStringLiteral(".tvq")));
    Bpnt.Init();
    ASSERT_TRUE(LoadAfterImages(path));
    EXPECT_TRUE(BothSnapshotsKept());
    windows = StartWindows{};
}

// A project whose background picture is missing, and one cut off in the middle: the message
// comes up with the graph window and the data panel already shown, not before them and alone.
TEST(CommandLineStart, AMessageFromTheOpenComesUpOverTheShownWindows) {
    const QStringList lesson = Lesson();
    ASSERT_FALSE(lesson.isEmpty());
    const struct {
        const char* what;
        QStringList lines;
        QString message;
    } cases[] = {
        {"background picture missing", LessonWithBackground(QStringLiteral("missing.png")),
         QStringLiteral("背景の画像がありません")},
        {"file cut off", lesson.mid(0, lesson.size() / 2),
         QStringLiteral("読み出しは完了しませんでした")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("lesson.tvk"));
        QFile project(path);
        ASSERT_TRUE(project.open(QIODevice::WriteOnly));
        project.write(ProjectFileBytes(c.lines));
        project.close();
        InitializeModules();

        struct Shown {
            QString text;
            bool graphShown, panelShown;
        };
        std::vector<Shown> shown;
        SetMsgBoxResponder([&shown](const QString& s, TMsgDlgType, TMsgDlgButtons) {
            const QWidget* graph = GraphWindowWidget();
            shown.push_back({s, graph && graph->isVisible(),
                             MainConsoleWindow && MainConsoleWindow->isVisible()});
            return mrOk;
        });
        StartWindows windows = StartProgram({path});
        SetMsgBoxResponder(nullptr);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].text.startsWith(c.message)) << shown[0].text.toStdString();
        EXPECT_TRUE(shown[0].graphShown);
        EXPECT_TRUE(shown[0].panelShown);
        windows = StartWindows{};
    }
}

// A refused lesson's message, taken away by another's doing while it waits: a quit of the
// application, which ends every event loop, a hide, a change of its flags. It stays on the screen
// until it is answered with Enter.
TEST(CommandLineStart, ARefusedLessonsMessageEndsOnlyWithItsAnswer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("swapped.tvk"));
    ASSERT_TRUE(WriteLessonWithSwappedSections(path));
    const struct {
        const char* what;
        std::function<void(QWidget&)> takeAway;
        bool quits;
    } rows[] = {
        {"the application quit", [](QWidget&) { QCoreApplication::exit(0); }, true},
        {"hidden", [](QWidget& box) { box.hide(); }, false},
        {"its flags changed",
         [](QWidget& box) { box.setWindowFlags(box.windowFlags() & ~Qt::WindowStaysOnTopHint); },
         false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        InitializeModules();
        // The message is taken away at one look and answered at a later one, once it has had
        // its own event loop again.
        bool shownAfter = false, answered = false;
        QPointer<QWidget> box;
        QElapsedTimer since;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (!since.isValid()) {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (dynamic_cast<TMsgForm*>(w) && w->isVisible()) box = w;
                if (!box) return;
                since.start();
                r.takeAway(*box);
                return;
            }
            if (since.elapsed() < 100) return;
            look.stop();
            shownAfter = box && box->isVisible() && box->windowTitle() == QStringLiteral("エラー");
            if (!box) return;
            answered = true;
            QTest::keyClick(box, Qt::Key_Return);
        });
        look.start();
        // A message left hidden waits for an answer no one can give.
        const HangGuard guard(std::string("the opening of the refused lesson, ") + r.what);
        StartWindows windows = StartProgram({path});
        if (r.quits) TakeBackEarlyQuit();
        EXPECT_TRUE(shownAfter) << "the message went";
        EXPECT_TRUE(answered) << "the opening went on before the answer";
        EXPECT_TRUE(ProjectPath.isEmpty());
        windows = StartWindows{};
    }
}

} // namespace
