// Every replacement of the document (open, new, undo, redo) starts from the state a fresh start
// reaches: after each step of a sequence of opens, edits, drags, undos, redos and new projects,
// the graph's picture is, pixel for pixel, the picture that a new process of the program draws
// when it opens the same project text with the same after-images. Some sequences are written
// out (each a lesson in which a picture was lost); the others are drawn from seeded random
// numbers.
#include "app/module_order.h"
#include "app/start_windows.h"
#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/layer_images.h"
#include "core/letter_tables.h"
#include "core/project_globals.h"
#include "core/string_data.h"
#include "core/template_records.h"
#include "datapanel/main_console.h"
#include "datapanel/object_rows.h"
#include "datapanel/row_image.h"
#include "datapanel/row_lists.h"
#include "datapanel/project_lifecycle.h"
#include "dialogs/point_dialog.h"
#include "document/after_image_file.h"
#include "document/document_history.h"
#include "document/project_file_text.h"
#include "document/project_writer.h"
#include "document/store_routines.h"
#include "engine/compile_entry.h"
#include "engine/lexer.h"
#include "engine/relation_compiler.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/paint_box.h"
#include "links/project_hooks.h"
#include "platform/settings_store.h"
#include "render/after_image_ring.h"
#include "render/segment_list.h"
#include "tests/engine/compile_support.h"
#include "tests/support/scripted_messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr int A = 8, B = 9, C = 10, D = 11, P = 1;

// Keeps the program active, as on a desktop where the window manager hands the focus from a
// closed dialog straight to another of the program's windows.
class StayActive final : public QObject {
public:
    StayActive() { QCoreApplication::instance()->installEventFilter(this); }
    ~StayActive() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        return e->type() == QEvent::ApplicationDeactivate;
    }
};

TEquationFunction Explicit(const char* text) {
    TEquationFunction E = DefaultEquation;
    E.equation = Compiled(QString::fromUtf8(text), -1);
    E.visible = true;
    E.Colorno = 0xC00000;
    E.Lwidth = 2;
    return E;
}

// A relation, hatched, kept in the tables as its row holds it; `bound` is the letter of the
// point kept on it ('X': none).
TEquationFunction Relation(const char* text, bool visible, QChar bound = QChar('X')) {
    TEquationFunction E = DefaultEquation;
    E.visible = visible;
    E.Colorno = 0x0000C0;
    E.HptnNo = 3;
    E.LocusPointchar = bound;
    std::u16string t = QString::fromUtf8(text).toStdU16String(), tokens;
    NormalizeFormulaText(t, tokens);
    E.equationO.TextType = QString::fromStdU16String(t);
    E.equationO.DispType = tokens;
    CompileEquation(E);
    return E;
}

// A point at (x, y) written as typed; after-images traced when `traced`.
TPointFunction Point(int n, const QString& x, const QString& y, bool traced = false) {
    TPointFunction p = DefaultPoint;
    p.kind = pkPoint;
    p.visible = true;
    p.canDrag = true;
    p.EquationDimension = 2;
    p.PAImage = traced;
    p.Caption = QString(PointLetters[n]);
    p.px = Compiled(x, n);
    p.Py = Compiled(y, n);
    p.Pr = Compiled(QStringLiteral("0"), n);
    SyncPointFunctionText(p, true);
    CompileFormulaText(p.pV, n);
    return p;
}

void Triangle(int a, int b, int c) {
    Segments.AddItem();
    Tsegment s = Segments.SItem(SegmentItems.lastno);
    s.SegType = 7;
    s.DcolorNo = 0xC0FFC0;
    s.vertex[1] = std::uint8_t(a);
    s.vertex[2] = std::uint8_t(b);
    s.vertex[3] = std::uint8_t(c);
    PushUndo();
    Segments.SetItem(SegmentItems.lastno, s);
}

// A picture of stripes in four colours, so that any part of it that goes missing shows;
// `across` turns them.
bool WriteBackdrop(const QString& file, bool across = false) {
    QImage picture(300, 200, QImage::Format_RGB32);
    QPainter painter(&picture);
    const QColor colours[] = {QColor(255, 200, 200), QColor(200, 255, 200), QColor(200, 200, 255),
                              QColor(255, 255, 160)};
    for (int i = 0; i < 4; ++i)
        painter.fillRect(across ? QRect(0, i * 50, 300, 50) : QRect(i * 75, 0, 75, 200), colours[i]);
    painter.end();
    return picture.save(file);
}

// Pixels that differ between two pictures; -1 when their sizes differ.
int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) n += (p[col] & 0xFFFFFF) != (q[col] & 0xFFFFFF);
    }
    return n;
}

class ReplacedDocumentPictures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
        saved = ProjectHooks();
        ProjectHooks().OpenFileName = [this](QWidget*, const TProjectHooks::TFileDialog&) {
            return openAnswer;
        };
        ProjectHooks().SaveFileName = [this](QWidget*, TProjectHooks::TFileDialog&) {
            return saveAnswer;
        };
        windows = StartProgram({});
        graph = dynamic_cast<TGraphAreaForm*>(windows.GraphAreaForm.get());
        console = dynamic_cast<TMainConsole*>(windows.MainConsole.get());
        ASSERT_TRUE(graph && console);
        // The lessons and their picture in one folder, another picture elsewhere; the files of
        // each step beside copies of both, where a fresh start finds them.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("elsewhere")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("steps")));
        for (const char* folder : {"", "steps/"})
            ASSERT_TRUE(WriteBackdrop(dir.filePath(QString::fromLatin1(folder) + QStringLiteral("stripes.png"))));
        for (const char* folder : {"elsewhere/", "steps/"})
            ASSERT_TRUE(WriteBackdrop(dir.filePath(QString::fromLatin1(folder) + QStringLiteral("bands.png")), true));
        WriteLessons();
        stayActive.emplace();
    }
    void TearDown() override {
        stayActive.reset();
        windows = StartWindows{};
        ProjectHooks() = saved;
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
    }

    QString Project(const QString& name) const {
        return dir.filePath(name + QStringLiteral(".tvk"));
    }

    void SaveAs(const QString& name) {
        saveAnswer = Project(name);
        console->NewWriteClick();
        NewProject();
        ClearUndo();
    }

    // The lessons in which pictures were lost: a parabola with parameters over a hatched disc
    // (two more relations hidden), four points and a triangle; a triangle over a background
    // picture; and a disc, a background and a traced point with its after-images.
    void WriteLessons() {
        SetYfxData(1, Explicit("a x^2+b x+c"));
        SetCfnData(1, Relation("x^2+y^2<4", true));
        SetCfnData(2, Relation("y>x", false));
        SetCfnData(3, Relation("x<-1", false));
        SetPntData(A, Point(A, "-2", "-1"));
        SetPntData(B, Point(B, "2", "-1"));
        SetPntData(C, Point(C, "0", "2"));
        SetPntData(D, Point(D, "1", "1"));
        Triangle(A, B, C);
        SaveAs(QStringLiteral("lesson"));

        ProjectHooks().SetBG(dir.filePath(QStringLiteral("stripes.png")));
        SetPntData(A, Point(A, "-3", "-2"));
        SetPntData(B, Point(B, "3", "-1"));
        SetPntData(C, Point(C, "1", "3"));
        Triangle(A, B, C);
        SaveAs(QStringLiteral("backdrop"));

        ProjectHooks().SetBG(dir.filePath(QStringLiteral("stripes.png")));
        SetYfxData(1, Explicit("sin x"));
        SetCfnData(1, Relation("x^2+y^2<4", true, PointLetters[P]));
        SetPntData(A, Point(A, "-3", "1"));
        for (const char* x : {"-2", "-1", "0", "1"}) SetPntData(P, Point(P, x, "3", true));
        SaveAs(QStringLiteral("traces"));
    }

    // One step of a sequence, then the document as the files that the fresh start opens, and
    // the picture to compare with its picture.
    void Step(const QString& what, const std::function<void()>& act) {
        act();
        const QString path = dir.filePath(QStringLiteral("steps/step%1").arg(steps.size()));
        TstringData text;
        BuildProjectText(text);
        text.changeperiodfrom();
        QFile file(path + QStringLiteral(".tvk"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ProjectFileBytes(text));
        file.close();
        if (!Bpnt.empty()) {
            ASSERT_TRUE(SaveAfterImages(path));
        }
        steps.push_back({what, path, LImage[0].Image().copy()});
    }

    // The steps.
    void Open(const QString& name) {
        Step(QStringLiteral("open ") + name, [this, name] {
            openAnswer = Project(name);
            console->OpenFileClick();
        });
    }
    void Undo() {
        Step(QStringLiteral("undo"), [this] { console->sbUndo->click(); });
    }
    void Redo() {
        Step(QStringLiteral("redo"), [this] { console->sbRedo->click(); });
    }
    void New() {
        Step(QStringLiteral("new"), [this] { console->Init1Click(); });
    }
    void Store(const QString& what, const std::function<void()>& store) {
        Step(what, store);
    }
    void SelfReference() {
        // D's y taken from y1 at D's own x: D cannot be drawn.
        Step(QStringLiteral("D.y := y1(D.x)"), [] {
            if (PntFunctions[D].kind != pkEmpty)
                SetPntData(D, Point(D, PntFunctions[D].px.TextType, QStringLiteral("y1(D.x)")));
        });
    }
    // A picture from another folder dropped on the data panel becomes the background.
    void DropBackground() {
        Step(QStringLiteral("background from another folder"), [this] {
            console->WMDropFiles({dir.filePath(QStringLiteral("elsewhere/bands.png"))});
        });
    }
    // Point n's dialog opened from its row and closed with Esc. The dialog closes on the press,
    // so the release goes to no window of the program, as under a window manager.
    void EscDialog(int n) {
        Step(QStringLiteral("%1's dialog closed with Esc").arg(PointLetters[n]), [this, n] {
            if (PntFunctions[n].kind == pkEmpty) return;
            QTest::mouseClick(console->Rows->PntLIst[n].YImage, Qt::LeftButton);
            TPntProperty* d = OpenPointDialog();
            if (!d) return;
            // A window manager gives the focus straight to another window of the program, so
            // the program is never deactivated on the way, as it is on a screen without one.
            QWidget* focus = d->focusWidget();
            QTest::keyPress(focus ? focus : d, Qt::Key_Escape);
            console->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(console, 2000));
        });
    }
    // Point n dragged by the mouse by (dx, dy) pixels, in three moves.
    void Drag(int n, QPoint by) {
        Step(QStringLiteral("drag %1 by %2,%3").arg(PointLetters[n]).arg(by.x()).arg(by.y()),
             [this, n, by] {
                 const TPointValue& v = MainScale->Pntvalue[n];
                 if (v.kind != pkPoint) return;
                 QWidget* area = graph->Area().GPaint;
                 const QPoint from(MainScale->x.WtoV(v.pxv), MainScale->y.WtoV(v.Pyv));
                 const auto move = [area](QPoint at, Qt::MouseButtons held) {
                     QMouseEvent e(QEvent::MouseMove, at, area->mapToGlobal(at), Qt::NoButton,
                                   held, {});
                     QApplication::sendEvent(area, &e);
                 };
                 // The pointer comes over the point first, which picks it.
                 move(from, Qt::NoButton);
                 QTest::mousePress(area, Qt::LeftButton, {}, from);
                 for (int k = 1; k <= 3; ++k) move(from + by * k / 3, Qt::LeftButton);
                 QTest::mouseRelease(area, Qt::LeftButton, {}, from + by);
             });
    }

    // Each step's picture against a fresh start's, four processes at a time.
    void ExpectFreshStartPictures() {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/fresh_picture");
        std::vector<std::unique_ptr<QProcess>> running(steps.size());
        const auto start = [&](std::size_t i) {
            running[i] = std::make_unique<QProcess>();
            running[i]->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            running[i]->start(program, {steps[i].path + QStringLiteral(".tvk"),
                                        steps[i].path + QStringLiteral("_fresh.png")});
        };
        constexpr std::size_t Parallel = 4;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            start(i);
            if (i >= Parallel - 1) running[i - (Parallel - 1)]->waitForFinished(120000);
        }
        QString history;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            running[i]->waitForFinished(120000);
            history += QStringLiteral("%1: %2\n").arg(i).arg(steps[i].what);
            ASSERT_EQ(running[i]->exitCode(), 0) << "fresh start failed at step " << i;
            const QImage fresh(steps[i].path + QStringLiteral("_fresh.png"));
            const int differing = DifferingPixels(steps[i].picture, fresh);
            if (differing == 0) continue;
            const QString kept = QCoreApplication::applicationDirPath() +
                                 QStringLiteral("/replaced_%1_step%2")
                                     .arg(QString::fromLatin1(::testing::UnitTest::GetInstance()
                                                                  ->current_test_info()
                                                                  ->name()))
                                     .arg(i);
            steps[i].picture.save(kept + QStringLiteral("_live.png"));
            fresh.save(kept + QStringLiteral("_fresh.png"));
            ADD_FAILURE() << "step " << i << " (" << steps[i].what.toStdString() << "): "
                          << (differing < 0 ? QStringLiteral("sizes differ")
                                            : QStringLiteral("%1 pixels differ").arg(differing))
                                 .toStdString()
                          << " from a fresh start's picture; pictures in " << kept.toStdString()
                          << "_*.png\nsteps:\n"
                          << history.toStdString();
        }
    }

    // A sequence of `count` steps drawn from the seed.
    void RandomSteps(unsigned seed, int count) {
        std::mt19937 random(seed);
        const auto pick = [&random](int n) {
            return int(std::uniform_int_distribution<int>(0, n - 1)(random));
        };
        const QString lessons[] = {QStringLiteral("lesson"), QStringLiteral("backdrop"),
                                   QStringLiteral("traces")};
        Open(lessons[pick(3)]);
        for (int i = 1; i < count; ++i) {
            switch (pick(10)) {
            case 0: Open(lessons[pick(3)]); break;
            case 1:
                if (ProjectPath.isEmpty()) Open(lessons[pick(3)]);
                else Open(QFileInfo(ProjectPath).fileName());
                break;
            case 2: New(); break;
            case 3:
            case 4: Undo(); break;
            case 5: Redo(); break;
            case 6: SelfReference(); break;
            case 8: EscDialog(pick(2) ? A : P); break;
            case 7: {
                const int n = pick(2) ? A : P;
                Drag(n, QPoint(pick(61) - 30, pick(61) - 30));
                break;
            }
            default: {
                const int n = pick(2) ? A : B;
                const QString x = QString::number(pick(7) - 3), y = QString::number(pick(5) - 2);
                Store(QStringLiteral("%1 := (%2, %3)").arg(PointLetters[n]).arg(x, y),
                      [n, x, y] { SetPntData(n, Point(n, x, y)); });
                break;
            }
            }
        }
    }

    struct TStep {
        QString what;
        QString path;
        QImage picture;
    };
    QTemporaryDir dir;
    TProjectHooks saved;
    StartWindows windows;
    TGraphAreaForm* graph = nullptr;
    TMainConsole* console = nullptr;
    QString openAnswer, saveAnswer;
    ScriptedMessages answers{mrOk};
    std::optional<StayActive> stayActive;
    std::vector<TStep> steps;
};

// After dialogs closed with Esc, D's y set to y1 at D's own x, then undone: the hatched disc is
// drawn again.
TEST_F(ReplacedDocumentPictures, SelfReferenceUndone) {
    Open(QStringLiteral("lesson"));
    EscDialog(A);
    EscDialog(D);
    SelfReference();
    Undo();
    Redo();
    Undo();
    ExpectFreshStartPictures();
}

// A vertex dragged over a background picture and the drag undone and redone: the picture stays,
// also one from another folder than the project's.
TEST_F(ReplacedDocumentPictures, DragUndoneOverABackground) {
    Open(QStringLiteral("backdrop"));
    Drag(A, QPoint(40, -25));
    Undo();
    Redo();
    DropBackground();
    Drag(B, QPoint(-30, 20));
    Undo();
    Redo();
    ExpectFreshStartPictures();
}

// The same lesson opened again and again after dialogs closed with Esc: the disc and the
// after-images are drawn each time.
TEST_F(ReplacedDocumentPictures, SameLessonOpenedAgain) {
    Open(QStringLiteral("traces"));
    Drag(P, QPoint(20, 10));
    EscDialog(P);
    EscDialog(A);
    Open(QStringLiteral("traces"));
    Open(QStringLiteral("traces"));
    Open(QStringLiteral("traces"));
    ExpectFreshStartPictures();
}

TEST_F(ReplacedDocumentPictures, RandomSequence1) {
    RandomSteps(1, 9);
    ExpectFreshStartPictures();
}

TEST_F(ReplacedDocumentPictures, RandomSequence2) {
    RandomSteps(2, 9);
    ExpectFreshStartPictures();
}

TEST_F(ReplacedDocumentPictures, RandomSequence3) {
    RandomSteps(3, 9);
    ExpectFreshStartPictures();
}

TEST_F(ReplacedDocumentPictures, RandomSequence4) {
    RandomSteps(4, 9);
    ExpectFreshStartPictures();
}

} // namespace
