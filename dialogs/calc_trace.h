// The keypad's pass log: the compiler appends one line per traced pass for the whole run (each
// drag step, script loop and options OK), so only the most recent lines are kept. They are
// kept as text and written into the memo only while it is shown.
#pragma once

#include <QStringList>

class QPlainTextEdit;

inline constexpr int CalcTraceLines = 2000;

// Routes the compiler's trace into the ring (and the memo while it is visible);
// DisconnectCalcTrace routes it nowhere again.
void ConnectCalcTrace(QPlainTextEdit& Memo);
void DisconnectCalcTrace();
// The memo shows the kept lines.
void FillCalcTraceMemo(QPlainTextEdit& Memo);
// The kept lines, oldest first.
QStringList CalcTraceText();
