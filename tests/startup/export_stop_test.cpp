// The ways the graph leaves the program by drawing it once more: printed into a PDF file, saved
// as an enhanced or a Windows metafile, copied to the clipboard. A tap of Esc or F1 or a close of
// the graph window while the drawing computes a formula that would take minutes, or a tap between
// two of its computations, stops it: nothing is written (the file a person keeps at the name
// stays byte for byte, and so does a person's file named like the program's temporaries), nothing
// of the program's is left beside it, the clipboard keeps what it held, and the user is told that
// it was stopped. Left to run, each writes its file as before. The captures (pictures in pixels,
// the printed capture modes) copy the screen and compute nothing, so nothing can stop them.
#include "core/document_tables.h"
#include "core/message_dialog.h"
#include "core/registry_settings.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "datapanel/main_console.h"
#include "dialogs/dprint_form.h"
#include "engine/compile_entry.h"
#include "engine/eval_stop.h"
#include "engine/lexer.h"
#include "engine/relation_compiler.h"
#include "links/project_hooks.h"
#include "platform/clipboard.h"
#include "platform/modal_dialogs.h"
#include "platform/printer.h"
#include "tests/startup/program_windows_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hang_guard.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <string>
#include <tuple>

namespace {

// The right side of a relation whose first row takes minutes to compute; were it drawn, it would
// be 1 however the sum ends.
const QString Slow = QStringLiteral("max(Sum(k,1,1000000000,k),1)");
// What a person keeps at the name, and a file of theirs named like a temporary of the program's.
const QByteArray Kept = "a person's own file\n";
const QString KeptTemporaryLike = QStringLiteral(".~Kept1");

enum class Stop {
    EscInAComputation,
    F1InAComputation,
    CloseInAComputation,
    EscBetweenComputations, // while a relation is scanned, between the computations of its rows
    None,
};

class ExportStop;

struct Way {
    const char* name;
    // The file it writes in dir, or empty for the clipboard.
    const char* file;
    // How what it writes begins.
    QByteArray magic;
    // What the user is told of a stop.
    const char* word;
    std::function<void(ExportStop&)> act;
    // The printer prints into a PDF file without asking, before and after.
    bool pdfPrinter = false;
};

class ExportStop : public ProgramWindows,
                   public ::testing::WithParamInterface<std::tuple<int, Stop>> {
public:
    using ProgramWindows::console;

    void SetUp() override {
        ProgramWindows::SetUp();
        ASSERT_TRUE(dir.isValid());
        hooks = ProjectHooks();
        ProjectHooks().SaveFileName = [this](QWidget*, TProjectHooks::TFileDialog& d) {
            d.filterIndex = filter;
            return dir.filePath(QString::fromLatin1(target));
        };
        PrintScale = 20;
    }
    void TearDown() override {
        SetModalRunner(nullptr);
        SetMsgBoxResponder(nullptr);
        Printer().SetPdfOutput(QString());
        ProjectHooks() = hooks;
        ForgetEvalStops();
        ProgramWindows::TearDown();
    }

    // O K in the print dialog, which prints the graph in the mode given.
    void Print(int mode) {
        PrintMode = mode;
        SetModalRunner([](QDialog& d) {
            if (auto* print = dynamic_cast<TDprint*>(&d))
                QTest::mouseClick(print->btnOK, Qt::LeftButton);
            return d.result();
        });
        console->nprint->trigger();
        SetModalRunner(nullptr);
    }
    // The picture save dialog answered with the filter given.
    void SavePicture(int filterIndex) {
        filter = filterIndex;
        console->nsaveBmp->trigger();
    }

    // The folder's files, each kept as it was or with how it begins.
    std::string Folder() const {
        QStringList files;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            QFile f(dir.filePath(name));
            const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            files << name + QStringLiteral(": ") +
                         (bytes == Kept ? QStringLiteral("kept")
                                        : QStringLiteral("begins ") +
                                              QString::fromLatin1(bytes.left(4).toHex()));
        }
        return files.join(QStringLiteral(" | ")).toStdString();
    }

    QTemporaryDir dir;
    TProjectHooks hooks;
    const char* target = "";
    int filter = 1;
};

const Way Ways[] = {
    // No printer: the page goes into the PDF file the user names, as the user did.
    {"PrintToANamedPdf", "graph.pdf", "%PDF", "印刷を中止しました",
     [](ExportStop& t) {
         Printer().SetPdfOutput(QString());
         t.Print(10);
     }},
    {"PrintInBlackAndWhiteToAPdfPrinter", "print.pdf", "%PDF", "印刷を中止しました",
     [](ExportStop& t) {
         Printer().SetPdfOutput(t.dir.filePath(QStringLiteral("print.pdf")));
         t.Print(11);
     },
     true},
    {"SaveAnEnhancedMetafile", "graph.emf", QByteArray("\x01\x00\x00\x00", 4),
     "画像の保存を中止しました", [](ExportStop& t) { t.SavePicture(5); }},
    {"SaveAWindowsMetafile", "graph.wmf", QByteArray("\xD7\xCD\xC6\x9A", 4),
     "画像の保存を中止しました", [](ExportStop& t) { t.SavePicture(6); }},
    {"CopyInColour", "", "", "コピーを中止しました",
     [](ExportStop& t) { t.console->CopyClipBoard(10); }},
    {"CopyInBlackAndWhite", "", "", "コピーを中止しました",
     [](ExportStop& t) { t.console->CopyClipBoard(11); }},
};

// A relation, which the export draws by scanning the view row by row, each row one computation.
void Relation(const QString& right) {
    TEquationFunction& E = CfnFunctions[1];
    E.visible = true;
    E.Colorno = 0x0000FF;
    std::u16string text = u"sin(x*y)=" + right.toStdU16String(), tokens;
    NormalizeFormulaText(text, tokens);
    E.equationO.TextType = QString::fromStdU16String(text);
    E.equationO.DispType = tokens;
    ASSERT_TRUE(CompileEquation(E));
}

TEST_P(ExportStop, AStoppedDrawingWritesNothingAndSaysSo) {
    const Way& way = Ways[std::get<0>(GetParam())];
    const Stop stop = std::get<1>(GetParam());
    Printer().SetPdfOutput(QString());
    if (Printer().HasDevice()) GTEST_SKIP() << "this machine has a printer";
    graph->show();
    const bool toFile = *way.file != '\0';
    target = toFile ? way.file : "unused";
    const QString file = dir.filePath(QString::fromLatin1(target));
    if (toFile) {
        for (const QString& name : {file, file + KeptTemporaryLike}) {
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(Kept) == Kept.size());
        }
    }
    const std::string before = Folder();
    SetClipboardText(QStringLiteral("kept on the clipboard"));
    const bool slow = stop != Stop::None && stop != Stop::EscBetweenComputations;
    Relation(slow ? Slow : QStringLiteral("0.3"));
    // A changed lesson: the close asks whether to end, and Cancel keeps the program.
    ProjectModified = true;
    const QString quit = QStringLiteral("このまま終了してもよろしいですか");
    QStringList told;
    SetMsgBoxResponder([&](const QString& s, TMsgDlgType, TMsgDlgButtons) {
        told << s;
        return s == quit ? mrCancel : mrOk;
    });
    bool came = false;
    bool jobWhileDrawing = false;
    {
        FakeClock clock;
        clock.AdvanceOnEachLook(10, [&](std::uint64_t) {
            if (came || stop == Stop::None) return;
            // Between computations: a look at the keys of the magnified drawing's scan.
            const bool between = stop == Stop::EscBetweenComputations;
            if (between ? eval_stop::Depth > 0 || PrintMagnification == 1 : eval_stop::Depth == 0)
                return;
            came = true;
            // A printer's job begins only once the picture is drawn whole.
            jobWhileDrawing = Printer().Printing();
            if (stop == Stop::CloseInAComputation) {
                QTimer::singleShot(0, graph, [g = graph] { g->close(); });
                return;
            }
            const Qt::Key key = stop == Stop::F1InAComputation ? Qt::Key_F1 : Qt::Key_Escape;
            for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(graph, new QKeyEvent(t, key, {}));
        });
        const HangGuard guard(std::string(way.name) + "'s drawing");
        way.act(*this);
        clock.AdvanceOnEachLook(0);
    }
    // What the work held back comes, and a close comes again: then it asks.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    SetMsgBoxResponder(nullptr);
    EXPECT_TRUE(graph->isVisible());
    if (stop == Stop::None) {
        EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
        if (toFile) {
            const std::string file(way.file);
            EXPECT_EQ(Folder(), file + ": begins " + way.magic.toHex().toStdString() + " | " +
                                    file + KeptTemporaryLike.toStdString() + ": kept");
        } else {
            EXPECT_FALSE(ClipboardData(QStringLiteral("image/emf")).isEmpty());
        }
        return;
    }
    ASSERT_TRUE(came) << "the drawing computed nothing";
    EXPECT_FALSE(jobWhileDrawing);
    // Nothing written, nothing left beside: the folder is as it was.
    EXPECT_EQ(Folder(), before);
    EXPECT_EQ(ClipboardText().toStdString(), "kept on the clipboard");
    // The word, and then the close's question.
    const QString expected = QString::fromUtf8(way.word) +
                             (stop == Stop::CloseInAComputation ? u'|' + quit : QString());
    EXPECT_EQ(told.join(u'|').toStdString(), expected.toStdString());
    // The printer is left as it was set, with no PDF named for one document.
    EXPECT_EQ(Printer().HasDevice(), way.pdfPrinter);
}

std::string WayName(const ::testing::TestParamInfo<std::tuple<int, Stop>>& info) {
    static const char* const stops[] = {"EscInAComputation", "F1InAComputation",
                                        "CloseInAComputation", "EscBetweenComputations",
                                        "NotStopped"};
    return std::string(Ways[std::get<0>(info.param)].name) + "_" +
           stops[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(, ExportStop,
                         ::testing::Combine(::testing::Range(0, int(std::size(Ways))),
                                            ::testing::Values(Stop::EscInAComputation,
                                                              Stop::F1InAComputation,
                                                              Stop::CloseInAComputation,
                                                              Stop::EscBetweenComputations,
                                                              Stop::None)),
                         WayName);

} // namespace
