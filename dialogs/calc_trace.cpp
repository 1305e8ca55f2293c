/*
 * Keeps the compiler's trace lines in a function-local deque for the whole run, capped at
 * CalcTraceLines, and while connected also appends each new line to the memo whenever the memo is
 * visible.
 */
#include "dialogs/calc_trace.h"

#include "core/dialog_services.h"

#include <QPlainTextEdit>

#include <deque>

namespace {

std::deque<QString>& Ring() {
    static std::deque<QString> ring;
    return ring;
}

} // namespace

void ConnectCalcTrace(QPlainTextEdit& Memo) {
    Memo.setMaximumBlockCount(CalcTraceLines);
    Dialogs().AppendCalcTrace = [memo = &Memo](const QString& Line) {
        std::deque<QString>& ring = Ring();
        ring.push_back(Line);
        // One line is dropped per push once the cap is passed, so the ring never holds more than
        // CalcTraceLines lines and the oldest goes first.
        if (ring.size() > static_cast<std::size_t>(CalcTraceLines)) ring.pop_front();
        if (memo->isVisible()) memo->appendPlainText(Line);
    };
}

void DisconnectCalcTrace() {
    Dialogs().AppendCalcTrace = [](const QString&) {};
}

void FillCalcTraceMemo(QPlainTextEdit& Memo) {
    Memo.setPlainText(CalcTraceText().join(u'\n'));
}

QStringList CalcTraceText() {
    return QStringList(Ring().begin(), Ring().end());
}
