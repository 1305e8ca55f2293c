#include "dialogs/calc_trace.h"

#include "core/dialog_services.h"

#include <QPlainTextEdit>

void ConnectCalcTrace(QPlainTextEdit& Memo) {
    Memo.setMaximumBlockCount(CalcTraceLines);
    Dialogs().AppendCalcTrace = [memo = &Memo](const QString& Line) {
        memo->appendPlainText(Line);
    };
}

void DisconnectCalcTrace() {
    Dialogs().AppendCalcTrace = [](const QString&) {};
}
