// Translation of one script sub from its source lines into program lines.
#pragma once

class TMacroCommandsub;

// The most program lines a sub may have and the deepest nesting of For loops.
inline constexpr int MacroMaxLines = 401;
inline constexpr int MacroMaxForDepth = 10;

// Rewrites the sub's one-line Ifs, For loops and "_name" calls into plain lines, compiles each
// into a program line and sets `compiled`; a HideScript, On ... Change or OnMouseup line at the
// head of the sub sets `visible`, `onparamtable` or `OnmouseupExec`. The first wrong line is
// reported with its source line and ends the translation.
void MacroTranslate(TMacroCommandsub& sub);
