// The keypad's pass log: the compiler appends one line per traced pass for the whole run, so
// the memo keeps only the most recent lines.
#pragma once

class QPlainTextEdit;

inline constexpr int CalcTraceLines = 2000;

// Caps the memo at CalcTraceLines lines (the oldest go first) and routes the compiler's trace
// into it; DisconnectCalcTrace routes it nowhere again.
void ConnectCalcTrace(QPlainTextEdit& Memo);
void DisconnectCalcTrace();
