#include "platform/held_window_requests.h"

#include "platform/input_state.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Runs Work as a handler that the event loop called, as the program's handlers run.
void RunAsAHandler(const std::function<void()>& Work) {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        Work();
        loop.quit();
    });
    loop.exec();
}

// The window manager's close of a window, as its close box sends it: it comes in through a pump.
void AskToClose(QWidget& w) {
    QMetaObject::invokeMethod(
        w.windowHandle(), [h = w.windowHandle()] { h->close(); }, Qt::QueuedConnection);
}

// What the event loop does once round, deferred deletions included.
void EventLoopOnce() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Whether what the last close of a ClosingWindow started (a redraw) was stopped.
bool closeWorkStopped = false;

class ClosingWindow : public QWidget {
protected:
    void closeEvent(QCloseEvent* e) override {
        const AbortKeyWatch redraw;
        closeWorkStopped = WatchedWorkStopped();
        QWidget::closeEvent(e);
    }
};

class HeldWindowRequests : public ::testing::Test {
protected:
    void SetUp() override {
        InstallInputStateFilter();
        EventLoopOnce();
        ShowWindow();
    }
    void ShowWindow() {
        window = new ClosingWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    }
    void TearDown() override {
        delete window.data();
        EventLoopOnce();
    }
    // Asks the window to close and `deleted` to be deleted later, then pumps twice: Qt delivers a
    // deletion posted during a pump at the next one.
    void AskToCloseAndDeleteThenPump(const QPointer<QWidget>& deleted) {
        AskToClose(*window);
        QMetaObject::invokeMethod(
            deleted, [deleted] { deleted->deleteLater(); }, Qt::QueuedConnection);
        PumpInputStateNow();
        PumpInputStateNow();
    }
    QPointer<ClosingWindow> window;
};

// A window closed while work pumps events stays, and the work is told to stop; the close is
// carried out, and the window deleted on close, only once the handler that ran the work has
// returned, though that handler runs events of its own afterwards (a message it shows).
TEST_F(HeldWindowRequests, ACloseDuringWorkWaitsForTheHandlerThatRanIt) {
    // A hidden window closed by a handler the pump runs is deleted on close all the same; one a
    // handler the pump runs deletes waits as well.
    QPointer<QWidget> hidden = new QWidget;
    hidden->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> deleted = new QWidget;
    bool stopped = false, shownAfterTheWork = false, aliveAfterItsOwnEvents = false;
    bool deletedAfterThePumps = true;
    RunAsAHandler([&] {
        {
            const AbortKeyWatch work;
            AskToClose(*window);
            QMetaObject::invokeMethod(
                hidden, [&hidden] { hidden->close(); }, Qt::QueuedConnection);
            QMetaObject::invokeMethod(
                deleted, [&deleted] { deleted->deleteLater(); }, Qt::QueuedConnection);
            PumpInputStateNow();
            PumpInputStateNow();
            stopped = WatchedWorkStopped();
            deletedAfterThePumps = deleted.isNull();
        }
        shownAfterTheWork = window && window->isVisible();
        // As the program's message waits for its answer.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        aliveAfterItsOwnEvents = window && window->isVisible() && hidden;
    });
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(shownAfterTheWork);
    EXPECT_TRUE(aliveAfterItsOwnEvents);
    closeWorkStopped = false;
    EventLoopOnce();
    EXPECT_TRUE(window.isNull()) << "closed and deleted once the handler returned";
    EXPECT_TRUE(closeWorkStopped) << "what the close starts is part of the stopped action";
    EXPECT_TRUE(hidden.isNull()) << "deleted once the handler returned";
    EXPECT_FALSE(deletedAfterThePumps);
    EXPECT_TRUE(deleted.isNull());
}

// A handler that asks for a key's state pumps with no watch open, once or more: a close box
// clicked and a deferred deletion meanwhile wait until that handler has returned, as it goes on in
// its window.
TEST_F(HeldWindowRequests, ACloseAndADeletionDuringAPumpOutsideAnyWorkWaitForTheHandler) {
    QPointer<QWidget> deleted = new QWidget;
    deleted->show();
    bool shownAfterThePumps = false, deletedAfterThePumps = true;
    RunAsAHandler([&] {
        AskToCloseAndDeleteThenPump(deleted);
        shownAfterThePumps = window && window->isVisible();
        deletedAfterThePumps = deleted.isNull();
    });
    EXPECT_TRUE(shownAfterThePumps) << "the window should stay while its handler runs";
    EXPECT_FALSE(deletedAfterThePumps) << "the deletion should wait for the handler";
    EventLoopOnce();
    EXPECT_TRUE(window.isNull()) << "closed and deleted once the handler returned";
    EXPECT_TRUE(deleted.isNull()) << "deleted once the handler returned";
}

// Work that the handler of a stopped action starts afterwards may run an event loop of its own (a
// message it shows, a script's wait). The notice that ends the stop, delivered there, ends nothing:
// the stop still outlasts that work, and what a close and a deletion held before any event loop
// ran (the start-up's) wait for is not carried out inside it, only once the work is over.
TEST_F(HeldWindowRequests, AnEventLoopInsideWorkEndsNoStopAndCarriesOutNoHeldClose) {
    for (const bool inALoop : {true, false}) {
        SCOPED_TRACE(inALoop ? "in a handler run by an event loop" : "before any event loop runs");
        if (!window) ShowWindow();
        QPointer<QWidget> deleted = new QWidget;
        deleted->show();
        bool outlastsAfterTheLoop = false, shownAfterTheLoop = false, aliveAfterTheLoop = false;
        const auto action = [&] {
            {
                const AbortKeyWatch work;
                AskToCloseAndDeleteThenPump(deleted);
            }
            const AbortKeyWatch more;
            QEventLoop message;
            QMetaObject::invokeMethod(&message, &QEventLoop::quit, Qt::QueuedConnection);
            message.exec();
            outlastsAfterTheLoop = StopOutlastsWork();
            shownAfterTheLoop = window && window->isVisible();
            aliveAfterTheLoop = deleted && deleted->isVisible();
        };
        if (inALoop)
            RunAsAHandler(action);
        else
            action();
        EXPECT_EQ(outlastsAfterTheLoop, inALoop)
            << "a stop should outlast the work's own loop, in a handler an event loop ran";
        EXPECT_TRUE(shownAfterTheLoop) << "the held close should wait for the work's end";
        EXPECT_TRUE(aliveAfterTheLoop) << "the held deletion should wait for the work's end";
        EventLoopOnce();
        EXPECT_TRUE(window.isNull()) << "closed and deleted once the work is over";
        EXPECT_TRUE(deleted.isNull()) << "deleted once the work is over";
    }
}

// The message the work shows takes its close box as its answer: its close is no stop.
TEST_F(HeldWindowRequests, TheWorksOwnMessageClosesAtOnce) {
    QDialog message;
    bool messageClosed = false, stopped = true;
    RunAsAHandler([&] {
        const AbortKeyWatch work;
        message.setWindowModality(Qt::ApplicationModal);
        message.show();
        AskToClose(message);
        PumpInputStateNow();
        messageClosed = !message.isVisible();
        stopped = WatchedWorkStopped();
    });
    EXPECT_TRUE(messageClosed);
    EXPECT_FALSE(stopped);
    EXPECT_TRUE(window && window->isVisible());
}

// A dialog that was up before its work began (the keypad's send) holds its close like any other
// window: the close stops the work, and the dialog closes once the handler that started that work
// has returned, not at the end of an inner part of it. When that work runs inside other work (a
// keypad opened in a script's wait), the dialog closes while the outer work waits for it.
TEST_F(HeldWindowRequests, ADialogUpBeforeItsWorkClosesOnceThatWorksHandlerHasReturned) {
    for (const bool insideOtherWork : {false, true}) {
        SCOPED_TRACE(insideOtherWork ? "inside other work" : "alone");
        std::optional<AbortKeyWatch> outer;
        if (insideOtherWork) outer.emplace();
        QDialog keypad;
        keypad.setWindowModality(Qt::ApplicationModal);
        keypad.show();
        bool stopped = false, upAfterAnInnerPart = false;
        RunAsAHandler([&] {
            const AbortKeyWatch send;
            {
                const AbortKeyWatch evaluation;
                AskToClose(keypad);
                PumpInputStateNow();
                stopped = WatchedWorkStopped();
            }
            EventLoopOnce();
            upAfterAnInnerPart = keypad.isVisible();
        });
        EventLoopOnce();
        EXPECT_TRUE(stopped);
        EXPECT_TRUE(upAfterAnInnerPart);
        EXPECT_FALSE(keypad.isVisible()) << "closed once the send's handler returned";
        EXPECT_EQ(AbortKeyWatched(), insideOtherWork);
        outer.reset();
        EventLoopOnce();
        EXPECT_TRUE(window && window->isVisible());
    }
}

} // namespace
