// A tap of a key whose press and release come in together once a formula is being evaluated:
// the clock moves a step at each look, and the first look inside an evaluation posts the tap.
#pragma once

#include "engine/eval_stop.h"
#include "tests/support/fake_clock.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <cstdint>
#include <functional>

// Runs Work with the tap of Key posted to Target; whether the tap came. Whatever the work held
// back is delivered afterwards.
inline bool TapDuringEvaluation(QObject* Target, Qt::Key Key, std::uint64_t Step,
                                const std::function<void()>& Work) {
    bool tapped = false;
    {
        FakeClock clock;
        clock.AdvanceOnEachLook(Step, [&](std::uint64_t) {
            if (tapped || eval_stop::Depth == 0) return;
            tapped = true;
            for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(Target, new QKeyEvent(t, Key, {}));
        });
        Work();
        clock.AdvanceOnEachLook(0);
    }
    QCoreApplication::processEvents();
    return tapped;
}
