// The table grid's clipboard text: one line per row, fields separated by TAB.
#pragma once

#include <QString>
#include <QStringList>

class TTableModel;
struct TGridRect;

// Longest field taken from a line that has no TAB left.
inline constexpr int MaxUntabbedField = 999;

// Takes the next field off S: up to the next TAB (which is removed too), or, when S holds no
// TAB, at most MaxUntabbedField characters, and S becomes empty.
QString TakeTabField(QString& S);
// The texts of the cells in R without leading blanks, TAB between fields and CR LF after
// every line.
QString SelectedCellsText(const TTableModel& Grid, const TGridRect& R);
// The lines of a clipboard text (CR LF, CR or LF); a line end at the end starts no line.
QStringList ClipboardLines(const QString& Text);
