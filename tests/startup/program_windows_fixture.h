// The program's four windows as the start-up creates them, over an empty settings store, with
// the points A (1, 1) and B (3, 2) defined; dialogs a test opened are deleted with it.
#pragma once

#include "app/module_order.h"
#include "app/start_windows.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/template_records.h"
#include "datapanel/main_console.h"
#include "document/store_routines.h"
#include "engine/compile_entry.h"
#include "graphwindow/graph_area_form.h"
#include "platform/settings_store.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ProgramWindows : public ::testing::Test {
protected:
    static constexpr int A = 8, B = 9;

    void SetUp() override {
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
        windows = CreateStartWindows();
        graph = dynamic_cast<TGraphAreaForm*>(windows.GraphAreaForm.get());
        console = dynamic_cast<TMainConsole*>(windows.MainConsole.get());
        ASSERT_TRUE(graph && console);
        for (const auto& [n, text] : {std::pair{A, "(1,1)"}, std::pair{B, "(3,2)"}}) {
            TPointFunction p = DefaultPoint;
            p.kind = pkPoint;
            p.EquationDimension = 2;
            p.Caption = QString(n == A ? QChar('A') : QChar('B'));
            p.pV.TextType = QString::fromLatin1(text);
            ASSERT_TRUE(CompileFormulaText(p.pV, n));
            SyncPointFunctionText(p, false);
            CompileFormulaText(p.px, n);
            CompileFormulaText(p.Py, n);
            SetPntData(n, p);
        }
        ProjectModified = false;
    }
    void TearDown() override {
        // Closed dialogs wait for a deferred delete that no event loop runs.
        std::vector<QPointer<QWidget>> dialogs;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<QDialog*>(w) && w != windows.CalcForm.get()) dialogs.emplace_back(w);
        for (const QPointer<QWidget>& w : dialogs) delete w.data();
        windows = StartWindows{};
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
    }

    StartWindows windows;
    TGraphAreaForm* graph = nullptr;
    TMainConsole* console = nullptr;
};

// Runs the message loop with the action; false when it did not end within 5 s.
inline bool LoopEndsAfter(const std::function<void()>& action) {
    // Both timers go with this call: a later test's event loop must not run them.
    QObject scope;
    QTimer::singleShot(0, &scope, action);
    bool timedOut = false;
    QTimer::singleShot(5000, &scope, [&] {
        timedOut = true;
        QApplication::exit(1);
    });
    const int rc = QApplication::exec();
    return !timedOut && rc == 0;
}
