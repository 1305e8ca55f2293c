/*
 * Checks what happens at startup: the order in which the modules initialise, read through a hook
 * that records each one's name, and that closing the main window ends the message loop with code
 * 0. A timer ends a loop that never quits with code 1, so that case fails the test instead of
 * hanging it. The last two tests run the initialisation again. They check that it sets the
 * document module's fixed defaults, and that it returns document state that was changed beforehand
 * to those defaults.
 */
#include "app/module_order.h"
#include "app/start_windows.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "platform/module_trace.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Startup, ModulesInitialiseInTheirFixedOrder) {
    std::vector<std::string> order;
    // The hook captures the local vector by reference, so it is cleared right after the call; a
    // later InitializeModules would otherwise write into a vector that no longer exists.
    SetModuleInitHook([&](const char* m) { order.emplace_back(m); });
    InitializeModules();
    SetModuleInitHook(nullptr);
    const std::vector<std::string> expected = {"MsgFrm",  "BaseUnit",       "DprintF",  "Pntprop",
                                               "SegProp", "Macro",          "document", "Scale",
                                               "Calc",    "PictureFormats", "Unit1"};
    EXPECT_EQ(order, expected);
}

TEST(Startup, ClosingTheMainWindowEndsTheMessageLoop) {
    auto mainWindow = CreateStartWindows();
    mainWindow->show();
    // A zero-delay timer fires only once exec has started the loop, so the close happens inside
    // the running loop.
    QTimer::singleShot(0, mainWindow.get(), [&] { mainWindow->close(); });
    // A second timer fails the test instead of hanging when the close does not quit.
    bool timedOut = false;
    QTimer::singleShot(5000, [&] {
        timedOut = true;
        QApplication::exit(1);
    });
    // Exec returns 0 when the close quits the loop; the timeout path exits with 1 and also sets
    // the flag.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
}

TEST(Startup, DocumentModuleFixesSeparatorsAndDefaults) {
    InitializeModules();
    EXPECT_EQ(GraphWidth, 600);
    EXPECT_EQ(GraphHeight, 600);
    EXPECT_EQ(AspectFactor, 1.0L);
    EXPECT_EQ(PrintMagnification, 1);
    // The list separator must differ from the decimal separator: a '.' decimal gives ',', any
    // other gives ';'.
    EXPECT_EQ(ListSep, DecimalSep == QChar('.') ? QChar(',') : QChar(';'));
    EXPECT_EQ(SctickerLargeFont, QStringLiteral("ＭＳ Ｐゴシック"));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The message form is centred, e.g. an 800 x 800 screen gives a left of (800 - 150) / 2 = 325
    // and a top of (800 - 300) / 2 = 250.
    EXPECT_EQ(MsgFormLeft, (screen.width() - 150) / 2);
    EXPECT_EQ(MsgFormTop, (screen.height() - 300) / 2);
}

TEST(Startup, DocumentModuleResetsTheDocument) {
    // Values that differ from the defaults are set first, so the checks show a reset and not
    // merely untouched state.
    VectorOn = true;
    BGMode = 3;
    MarkerColorNo = 5;
    Parameters[1].value = 9;
    InitializeModules();
    EXPECT_FALSE(VectorOn);
    EXPECT_EQ(BGMode, 1);
    EXPECT_EQ(MarkerColorNo, 0);
    EXPECT_EQ(MarkerSize, 3);
    EXPECT_EQ(Parameters[1].value, 1);
    EXPECT_EQ(MacroCommands.count(), 0);
    EXPECT_EQ(DefaultPoint.Caption, "LabelLetter");
    EXPECT_EQ(DefaultFigureStyle.RWidth, 3);
}

} // namespace
