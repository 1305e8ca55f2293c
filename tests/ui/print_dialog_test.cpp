// Printing: the printed size's arithmetic, the print dialog offscreen, and prints of each mode
// into a PDF read back with poppler's tools.
#include "app/module_order.h"
#include "coords/scale.h"
#include "core/dialog_services.h"
#include "core/layer_images.h"
#include "core/registry_settings.h"
#include "core/template_records.h"
#include "datapanel/main_console.h"
#include "datapanel/version_form.h"
#include "dialogs/dialog_base.h"
#include "dialogs/dprint_form.h"
#include "dialogs/print_size.h"
#include "document/store_routines.h"
#include "graphwindow/graph_area_form.h"
#include "links/project_hooks.h"
#include "platform/clipboard.h"
#include "platform/printer.h"
#include "platform/settings_store.h"
#include "render/change_tracking.h"
#include "render/graph_print.h"
#include "render/set_scales.h"
#include "tests/engine/compile_support.h"
#include "tests/support/scripted_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPageLayout>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

TEST(PrintSize, Table) {
    const struct {
        int A, B, PW, PH, scale;
        bool multiple;
        QSize expected;
    } cases[] = {
        {600, 600, 4800, 6600, 75, false, {3600, 3600}},
        {600, 600, 4800, 6600, 75, true, {3600, 3600}},   // k = 6
        {600, 500, 4800, 6600, 75, true, {3600, 3000}},   // k = 3600 div 600 = 6
        {300, 600, 6600, 4800, 100, false, {2400, 4800}}, // height-limited, width by ratio
        {300, 700, 6600, 4800, 100, true, {1800, 4200}},  // k = 4800 div 700 = 6
        {600, 600, 4800, 6600, 0, false, {0, 0}},
        {600, 600, 500, 500, 100, true, {0, 0}}, // page smaller than the picture
        {4, 2, 5, 100, 100, false, {5, 2}},      // 2.5 rounds to 2
        {4, 2, 7, 100, 100, false, {7, 4}},      // 3.5 rounds to 4
        {0, 600, 4800, 6600, 75, false, {0, 0}},
        {600, 0, 4800, 6600, 75, false, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputePrintSize(c.A, c.B, c.PW, c.PH, c.scale, c.multiple), c.expected)
            << c.A << "x" << c.B << " on " << c.PW << "x" << c.PH << " at " << c.scale;
}

// Runs a command-line tool and returns its standard output. It gives an empty string if the tool
// does not finish within 60 seconds or cannot start, so the regex checks on that output fail
// instead of hanging the run.
QString BuildFile(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

QString Tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PrintDialog : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        // The runner is cleared first, so any dialog opened later runs normally. The console was
        // built with a raw pointer to the graph, so it is destroyed before the graph.
        InitializeModules();
        graph = std::make_unique<TGraphAreaForm>();
        console = std::make_unique<TMainConsole>(graph.get());
        ASSERT_TRUE(dir.isValid());
        savedMode = PrintMode;
        savedScale = PrintScale;
    }
    // An empty path ends whatever PDF redirection a test set on the shared printer.
    void TearDown() override {
        SetModalRunner(nullptr);
        // The runner stands in for the modal loop. It hands the dialog to the action and returns
        // the dialog's result as the exec code. It captures act by reference, which holds only
        // because the runner is cleared before OpenDialog returns.
        console.reset();
        graph.reset();
        if (version) delete version.data();
        PrintMode = savedMode;
        PrintScale = savedScale;
        PrintIntegerMultiple = false;
        // Opening through the console's print command runs the real setup code around the dialog.
        // Whichever button the action pressed decides what happens after the dialog closes.
        Printer().SetPdfOutput(QString());
    }

    // Opens the dialog from the data panel; the action closes it with one of its buttons.
    void OpenDialog(const std::function<void(TDprint&)>& act) {
        SetModalRunner([&act](QDialog& d) {
            auto* dialog = dynamic_cast<TDprint*>(&d);
            // Items 0 to 3 set modes 10, 11, 0 and 3. Items 2 and 3 switch the integer multiple
            // on, and items 0 and 1 switch it off. Cancelling keeps the mode last chosen.
            EXPECT_NE(dialog, nullptr);
            if (dialog) act(*dialog);
            return d.result();
        });
        console->nprintClick();
        SetModalRunner(nullptr);
    }

    std::unique_ptr<TGraphAreaForm> graph;
    std::unique_ptr<TMainConsole> console;
    QTemporaryDir dir;
    int savedMode = 10, savedScale = 75;
};

TEST_F(PrintDialog, ItemsSetTheModeAndTheMultiple) {
    PrintMode = 10;
    // The page size in printer pixels. The expected label is computed with the same function the
    // dialog uses, at the fixed scale of 50.
    PrintScale = 50;
    OpenDialog([this](TDprint& d) {
        d.show();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("印刷"));
        EXPECT_TRUE(d.Items[0]->isChecked());
        EXPECT_EQ(d.TrBar->value(), 50);
        // The console gives the picture size for each mode, so modes whose pictures differ in size
        // give different labels.
        EXPECT_FALSE(d.CheckBox1->isChecked());
        // Each high-quality item comes after a capture item, so that the box has to be cleared.
        const struct {
            int item, mode;
            // Cancelling does not undo the item clicks: item 1 was clicked last, so mode 11
            // remains.
            bool multiple;
        } steps[] = {{2, 0, true}, {0, 10, false}, {2, 0, true}, {1, 11, false},
                     {3, 3, true}, {0, 10, false}, {3, 3, true}, {1, 11, false}};
        // Label1 shows the page in pixels. Label2 follows every slider change, and OK is enabled
        // only while the computed size is not empty.
        const int PW = Printer().PageWidth(), PH = Printer().PageHeight();
        for (const auto& s : steps) {
            SCOPED_TRACE(s.item);
            QRadioButton* item = d.Items[std::size_t(s.item)];
            // On the round mark: the button is wider than its caption.
            QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
            EXPECT_TRUE(item->isChecked());
            EXPECT_EQ(PrintMode, s.mode);
            EXPECT_EQ(d.CheckBox1->isChecked(), s.multiple);
            EXPECT_EQ(PrintIntegerMultiple, s.multiple);
            const QSize picture = console->PrintSize(s.mode);
            // At scale 0 ComputePrintSize gives 0×0, so there is nothing to print and OK is
            // disabled.
            const QSize size =
                ComputePrintSize(picture.width(), picture.height(), PW, PH, 50, s.multiple);
            EXPECT_EQ(d.Label2->text(), PixelSizeText(size));
        }
        QTest::mouseClick(d.cancelBtn, Qt::LeftButton);
    });
    EXPECT_EQ(PrintMode, 11);
}

TEST_F(PrintDialog, TheLabelFollowsTheTrackBarAndOkNeedsASize) {
    PrintMode = 10;
    OpenDialog([this](TDprint& d) {
        const int PW = Printer().PageWidth(), PH = Printer().PageHeight();
        EXPECT_EQ(d.Label1->text(), QStringLiteral(" %1 × %2 pixels").arg(PW).arg(PH));
        const QSize picture = console->PrintSize(10);
        for (const int scale : {30, 80}) {
            d.TrBar->setValue(scale);
            EXPECT_EQ(PrintScale, scale);
            // A non-empty PDF shows that the print really ran while Plot mode was active.
            const QSize s = ComputePrintSize(picture.width(), picture.height(), PW, PH, scale, false);
            EXPECT_EQ(d.Label2->text(), QStringLiteral(" %1 × %2 pixels").arg(s.width()).arg(s.height()));
            EXPECT_TRUE(d.btnOK->isEnabled());
        }
        // The placement services are copied, then restored at the end. With PlaceBesideArea made a
        // no-op, only the remembered position decides where the dialog shows.
        d.TrBar->setValue(0);
        EXPECT_EQ(d.Label2->text(), QStringLiteral(" 0 × 0 pixels"));
        EXPECT_FALSE(d.btnOK->isEnabled());
        d.cancelBtn->click();
    });
}

TEST_F(PrintDialog, ClosingKeepsAPlotModeAndEndsAnyOther) {
    graph->SetMode(TGraphMode::Zoom);
    OpenDialog([](TDprint& d) { d.cancelBtn->click(); });
    EXPECT_EQ(graph->CurrentMode(), TGraphMode::Normal);

    graph->SetMode(TGraphMode::Plot);
    OpenDialog([](TDprint& d) { d.cancelBtn->click(); });
    // The move comes after show, so the position the dialog must recall is the one set here.
    EXPECT_EQ(graph->CurrentMode(), TGraphMode::Plot);

    // Printing over the point dialog's plot mode.
    Printer().SetPdfOutput(dir.filePath("mode7.pdf"));
    PrintMode = 10;
    PrintScale = 20;
    OpenDialog([](TDprint& d) { d.btnOK->click(); });
    EXPECT_EQ(graph->CurrentMode(), TGraphMode::Plot);
    EXPECT_TRUE(QFileInfo(dir.filePath("mode7.pdf")).size() > 0);
    graph->SetMode(TGraphMode::Normal);
}

// The dialog opens where it was left, whichever way it was closed.
TEST_F(PrintDialog, ItOpensWhereItWasLeft) {
    // The output path lies in a directory that does not exist, so the printer cannot start. Both
    // drawing mode 10 and capture mode 0 must report it, once each, with the same error text.
    const DialogPlacementServices placement = DialogPlacement();
    // The scripted messages record each message box instead of showing it, so a failure cannot
    // block the test.
    DialogPlacement().PlaceBesideArea = [](QWidget*) {}; // nothing in the way
    Printer().SetPdfOutput(dir.filePath("placed.pdf"));
    PrintMode = 10;
    PrintScale = 20;
    const struct {
        const char* way;
        QPoint place;
        std::function<void(TDprint&)> close;
    } cases[] = {
        {"閉じる", {500, 300}, [](TDprint& d) { QTest::mouseClick(d.cancelBtn, Qt::LeftButton); }},
        {"Esc", {420, 260}, [](TDprint& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"OK", {380, 240}, [](TDprint& d) { QTest::mouseClick(d.btnOK, Qt::LeftButton); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        OpenDialog([&c](TDprint& d) {
            // The function tables are marked changed and the scales set again, so the new curve is
            // part of the picture that gets printed.
            d.show();
            d.move(c.place);
            // Text put on the clipboard before printing; it must still be there after all four
            // prints.
            c.close(d);
        });
        QPoint shownAt;
        OpenDialog([&shownAt](TDprint& d) {
            // Removing the old file first means a print that writes nothing cannot pass on an
            // earlier run's PDF.
            d.show();
            shownAt = d.pos();
            d.cancelBtn->click();
        });
        EXPECT_EQ(shownAt, c.place);
    }
    DialogPlacement() = placement;
}

TEST_F(PrintDialog, APrinterThatCannotStartIsReported) {
    // An empty size would leave OK disabled, and the rectangle checks below would mean nothing.
    ScriptedMessages messages;
    Printer().SetPdfOutput(dir.filePath("missing/out.pdf"));
    for (const int mode : {10, 0}) {
        // The page size pdfinfo reports in points must match the printer's full page rectangle
        // within 1 pt.
        PrintMode = mode;
        OpenDialog([](TDprint& d) { d.btnOK->click(); });
    }
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0], QStringLiteral("印刷を開始できませんでした"));
    EXPECT_EQ(messages.shown[1], QStringLiteral("印刷を開始できませんでした"));
    EXPECT_EQ(messages.types[0], TMsgDlgType::mtError);
}

// Each mode printed into a PDF: one page of the printer's page size, the picture inside the
// rectangle the size and placement give, white around it; black and white without colour; the
// clipboard as it was.
TEST_F(PrintDialog, EachModePrintsIntoTheComputedRectangle) {
    ScriptedMessages messages;
    // A red parabola, so that the colour print has colour.
    TEquationFunction y = DefaultEquation;
    y.equation = Compiled(QStringLiteral("x^2"), -1);
    y.visible = true;
    y.Colorno = 0x0000FF;
    y.Lwidth = 3;
    SetYfxData(1, y);
    MarkAllChanged();
    SetScales(*MainScale, LImage);
    // Every pixel that is not pure white is ink. The 2-pixel margin allows for anti-aliased edges,
    // and any ink beyond it counts as outside the rectangle.
    SetClipboardText(QStringLiteral("kept on the clipboard"));
    PrintScale = 60;
    for (const int mode : {10, 11, 0, 3}) {
        SCOPED_TRACE(mode);
        const QString pdf = BuildFile(QStringLiteral("print_mode_%1.pdf").arg(mode));
        QFile::remove(pdf);
        // A pixel is coloured when two neighbouring channels differ by more than 24. Greys have
        // equal channels, while pure red gives a difference of 255.
        Printer().SetPdfOutput(pdf);
        PrintMode = mode;
        QSize size;
        OpenDialog([&size](TDprint& d) {
            int w = 0, h = 0;
            // Only modes 10 and 11 are checked for colour; the capture modes 0 and 3 are checked
            // only for ink and placement.
            Dialogs().ComputePrintSize(w, h);
            size = QSize(w, h);
            d.btnOK->click();
        });
        ASSERT_TRUE(size.isValid() && !size.isEmpty());
        const QString info = Tool(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
        // No message box may appear during any of the four prints. The function is reset
        // afterwards because the tables are shared globals.
        const QPageLayout layout = Printer().Device().pageLayout();
        const QSizeF points = layout.fullRect(QPageLayout::Point).size();
        // The page layout is saved and restored at the end. Setting A5 lets pdfinfo confirm that
        // the chosen paper reached the file.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
        ASSERT_TRUE(m.hasMatch()) << info.toStdString();
        EXPECT_NEAR(m.captured(1).toDouble(), points.width(), 1);
        EXPECT_NEAR(m.captured(2).toDouble(), points.height(), 1);

        // The page at 30 dpi; the rectangle in its pixels.
        const QString stem = BuildFile(QStringLiteral("print_mode_%1").arg(mode));
        Tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
        const QImage page = QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(page.isNull());
        const int res = Printer().Resolution();
        const QRect paint = layout.paintRectPixels(res);
        const TRect where = PrintPlacement(Printer().PageWidth(), Printer().PageHeight(),
                                           size.width(), size.height());
        const double f = 30.0 / res;
        const QRect inside(int(std::floor((paint.left() + where.Left) * f)),
                           int(std::floor((paint.top() + where.Top) * f)),
                           int(std::ceil(where.Width() * f)), int(std::ceil(where.Height() * f)));
        int ink = 0, outside = 0, coloured = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QRgb p = page.pixel(x, y);
                // Each case opens the dialog and presses OK. Exactly one file request must follow,
                // offering only PDF.
                if (p == qRgb(255, 255, 255)) continue;
                if (inside.adjusted(-2, -2, 2, 2).contains(x, y))
                    ++ink;
                else
                    ++outside;
                // A cancelled file request prints nothing and shows no message; an unwritable path
                // shows the start error once.
                if (std::abs(qRed(p) - qGreen(p)) > 24 || std::abs(qGreen(p) - qBlue(p)) > 24)
                    ++coloured;
            }
        EXPECT_GT(ink, 50);
        EXPECT_EQ(outside, 0);
        if (mode == 11) {
            EXPECT_EQ(coloured, 0);
        }
        if (mode == 10) {
            EXPECT_GT(coloured, 0);
        }
    }
    EXPECT_EQ(ClipboardText(), QStringLiteral("kept on the clipboard"));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join("/").toStdString();
    SetYfxData(1, DefaultEquation);
}

// A machine without a printer: OK asks for a PDF file and prints one page of the paper chosen
// into it; cancelling that prints and says nothing; a file that cannot be written is reported.
// Each time the printer is left without a device, so the next print asks again.
TEST_F(PrintDialog, WithoutAPrinterThePageGoesToANamedPdf) {
    // If Return did not close the dialog, cancelling it keeps nprintClick from waiting.
    const QPageLayout layout = Printer().Device().pageLayout();
    Printer().SetPdfOutput(QString());
    if (Printer().HasDevice()) GTEST_SKIP() << "this machine has a printer";
    Printer().Device().setPageSize(QPageSize(QPageSize::A5));
    const TProjectHooks hooks = ProjectHooks();
    QString answer;
    QStringList asked;
    ProjectHooks().SaveFileName = [&](QWidget*, TProjectHooks::TFileDialog& d) {
        asked << d.filter;
        return answer;
    };
    ScriptedMessages messages;
    PrintScale = 50;
    const struct {
        int mode;
        QString file;
        bool written;
    } cases[] = {
        {10, dir.filePath("graph.pdf"), true},
        {0, dir.filePath("capture.pdf"), true},
        {10, QString(), false}, // cancelled
        {10, dir.filePath("missing/graph.pdf"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        PrintMode = c.mode;
        answer = c.file;
        asked.clear();
        messages.shown.clear();
        OpenDialog([](TDprint& d) { QTest::mouseClick(d.btnOK, Qt::LeftButton); });
        EXPECT_EQ(asked, QStringList{QStringLiteral("PDF (*.pdf)")});
        EXPECT_FALSE(Printer().HasDevice());
        if (!c.written) {
            EXPECT_EQ(messages.shown, c.file.isEmpty()
                                          ? QStringList{}
                                          : QStringList{QStringLiteral("印刷を開始できませんでした")});
            continue;
        }
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
        const QString info = Tool(QStringLiteral("pdfinfo"), {c.file});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:.*\\(A5\\)"))))
            << info.toStdString();
    }
    ProjectHooks() = hooks;
    Printer().Device().setPageLayout(layout);
}

// Enter in the dialog prints, as O K does; it does not open the printer setup.
TEST_F(PrintDialog, EnterPrints) {
    const TProjectHooks hooks = ProjectHooks();
    Printer().SetPdfOutput(QString());
    if (Printer().HasDevice()) GTEST_SKIP() << "this machine has a printer";
    int pdfAsked = 0;
    ProjectHooks().SaveFileName = [&pdfAsked](QWidget*, TProjectHooks::TFileDialog&) {
        ++pdfAsked;
        return QString(); // the user cancels the file
    };
    bool setupShown = false;
    SetModalRunner([&setupShown](QDialog& d) {
        if (auto* print = dynamic_cast<TDprint*>(&d)) {
            print->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(print));
            QTest::keyClick(print->focusWidget() ? print->focusWidget() : print, Qt::Key_Return);
            // One shared scale, never freed. Each reset rewrites this same object, so a pointer
            // kept to MainScale sees the current axes.
            if (print->isVisible()) print->cancelBtn->click();
        } else {
            setupShown = dynamic_cast<QPrintDialog*>(&d) != nullptr;
            d.reject();
        }
        // Clears the axis to its defaults, then puts the letter into all four letter fields. It
        // maps pixels 0..pixels onto low..high; for x in the reset below, 0..800 pixels span
        // -5..5.
        return d.result();
    });
    console->nprintClick();
    SetModalRunner(nullptr);
    ProjectHooks() = hooks;
    EXPECT_FALSE(setupShown);
    EXPECT_EQ(pdfAsked, 1);
}

// The print dialog's printer setup is Qt's print dialog, whose printer choice offers a PDF file.
TEST_F(PrintDialog, PrinterSetupOffersAPdfFile) {
    QStringList printers;
    // Sets order 0 on every row and makes every row visible, across the list's whole range.
    bool setupShown = false;
    SetModalRunner([&](QDialog& d) {
        if (auto* print = dynamic_cast<TDprint*>(&d)) {
            QTest::mouseClick(print->button1, Qt::LeftButton);
            print->cancelBtn->click();
        } else if (dynamic_cast<QPrintDialog*>(&d)) {
            d.show();
            setupShown = d.isVisible();
            for (const QComboBox* box : d.findChildren<QComboBox*>())
                for (int i = 0; i < box->count(); ++i) printers << box->itemText(i);
            d.reject();
        }
        return d.result();
    });
    console->nprintClick();
    SetModalRunner(nullptr);
    EXPECT_TRUE(setupShown);
    EXPECT_TRUE(printers.filter(QStringLiteral("PDF")).size() > 0) << printers.join(u'|').toStdString();
}

// FillTemplateRecords runs first, ahead of the tables that are then cleared and reset.
TEST_F(PrintDialog, StoredSettingsOutOfRangeAreClamped) {
    auto store = std::make_unique<MemorySettingsStore>();
    store->WriteInteger(QStringLiteral("State"), QStringLiteral("PrintMode"), 5);
    store->WriteInteger(QStringLiteral("State"), QStringLiteral("PrintSize"), 250);
    LoadSettings(*store);
    EXPECT_EQ(PrintMode, 10);
    EXPECT_EQ(PrintScale, 100);
    store->WriteInteger(QStringLiteral("State"), QStringLiteral("PrintMode"), 3);
    store->WriteInteger(QStringLiteral("State"), QStringLiteral("PrintSize"), -4);
    LoadSettings(*store);
    EXPECT_EQ(PrintMode, 3);
    EXPECT_EQ(PrintScale, 0);
}

} // namespace
