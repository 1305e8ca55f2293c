// File dialog filters as the program writes them, "description|patterns|..." pairs, turned
// into the form Qt's file dialogs take.
#pragma once

#include <QString>

// Each description (without patterns of its own in parentheses) followed by its patterns in
// parentheses, separated by ";;".
QString FileDialogFilter(const QString& pairs);
