// The program started on a desktop of its own (run_desktop.sh: an Xvfb screen with openbox
// managing its windows): both windows shown and framed, with helpers to wait for the window
// manager and to keep screenshots in the build folder.
#pragma once

#include "app/module_order.h"
#include "app/start_windows.h"
#include "datapanel/main_console.h"
#include "graphwindow/graph_area_form.h"
#include "links/project_hooks.h"
#include "platform/settings_store.h"
#include "tests/desktop/x_events.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::string Text(const QRect& r) {
    return QStringLiteral("%1x%2%3%4%5%6")
        .arg(r.width())
        .arg(r.height())
        .arg(r.x() < 0 ? QString() : QStringLiteral("+"))
        .arg(r.x())
        .arg(r.y() < 0 ? QString() : QStringLiteral("+"))
        .arg(r.y())
        .toStdString();
}

// Runs the event loop until the window manager, when one runs, has framed the windows and their
// frames have stayed the same for a while, at most 10 s.
inline void Settle(const std::vector<const QWidget*>& windows) {
    std::vector<QRect> last;
    int still = 0;
    QElapsedTimer clock;
    clock.start();
    const auto framed = [&windows] {
        for (const QWidget* w : windows)
            if (w->frameGeometry().size() == w->size()) return false;
        return true;
    };
    const bool managed = WindowManagerRuns();
    while (managed && !framed() && clock.elapsed() < 10000) QTest::qWait(20);
    while (still < 4 && clock.elapsed() < 10000) {
        QTest::qWait(50);
        std::vector<QRect> now;
        for (const QWidget* w : windows) now.push_back(w->frameGeometry());
        still = now == last ? still + 1 : 0;
        last = now;
    }
}

inline QString ScreenName() {
    const QSize s = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

inline void SaveScreenshot(const QString& what) {
    const QString file = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("desktop_%1_%2.png").arg(what, ScreenName()));
    QGuiApplication::primaryScreen()->grabWindow(0).save(file);
}

class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
        saved = ProjectHooks();
        Start(Arguments());
    }
    virtual QStringList Arguments() const { return {}; }
    // Starts the program's windows with `arguments` as its command line.
    void Start(const QStringList& arguments) {
        windows = StartProgram(arguments);
        graph = dynamic_cast<TGraphAreaForm*>(windows.GraphAreaForm.get());
        console = dynamic_cast<TMainConsole*>(windows.MainConsole.get());
        ASSERT_TRUE(graph && console);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));
        Settle({graph, console});
    }
    // Ends the program's windows and starts them again, as the program started anew does.
    void Restart(const QStringList& arguments) {
        windows = StartWindows{};
        InitializeModules();
        Start(arguments);
    }
    void TearDown() override {
        windows = StartWindows{};
        ProjectHooks() = saved;
        InitializeModules();
    }

    // Both windows with their frames inside the available area, side by side without overlap.
    void ExpectBothFit() const {
        const QRect work = graph->screen()->availableGeometry();
        const QRect g = graph->frameGeometry(), p = console->frameGeometry();
        EXPECT_TRUE(work.contains(g)) << "graph window " << Text(g) << " on " << Text(work);
        EXPECT_TRUE(work.contains(p)) << "data panel " << Text(p) << " on " << Text(work);
        EXPECT_FALSE(g.intersects(p)) << Text(g) << " and " << Text(p);
        EXPECT_NE(g.size(), graph->size()) << "the window manager framed no window";
    }

    struct Geometry {
        QRect graph, panel;
        QSize client;
        bool operator==(const Geometry&) const = default;
    };
    Geometry Now() const { return {graph->frameGeometry(), console->frameGeometry(), graph->size()}; }
    static std::string Describe(const Geometry& g) {
        return ::Text(g.graph) + " / " + ::Text(g.panel);
    }

    TProjectHooks saved;
    StartWindows windows;
    TGraphAreaForm* graph = nullptr;
    TMainConsole* console = nullptr;
};
