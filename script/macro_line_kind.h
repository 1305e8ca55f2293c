// The kinds of script lines and the classifier that finds a line's kind from its first word.
#pragma once

#include <QString>

// Line kind codes, stored in Tlineset::Stype.
namespace mk {
inline constexpr int Nothing = 0;
inline constexpr int Assign = 1;
inline constexpr int WaitFor = 2; // Wait(ms)
inline constexpr int ClrAImgAll = 3;
inline constexpr int ClrAImg = 4;
inline constexpr int ClrAImgDataAll = 5;
inline constexpr int ClrAImgData = 6;
inline constexpr int Inc = 10;
inline constexpr int Dec = 11;
inline constexpr int OnChange = 12;
inline constexpr int For = 13;
inline constexpr int Next = 14;
inline constexpr int While = 15;
inline constexpr int Wend = 16;
inline constexpr int Draw = 21;
inline constexpr int SetAImg = 22;
inline constexpr int Calc = 23;
inline constexpr int If = 24;
inline constexpr int Endif = 25;
inline constexpr int Else = 26;
inline constexpr int Refresh = 27;
inline constexpr int RefreshSticker = 28;
inline constexpr int SetArea = 30;
inline constexpr int SetAreaSize = 31;
inline constexpr int AimgOn = 32;
inline constexpr int AimgOff = 33;
inline constexpr int ShowObj = 34;
inline constexpr int HideObj = 35;
inline constexpr int InvShowObj = 36;
inline constexpr int OverDraw = 37;
inline constexpr int ShowToggleObj = 38;
inline constexpr int Play = 40;
inline constexpr int PlaySync = 41;
inline constexpr int PlayRepeat = 42;
inline constexpr int PlayAfter = 43;
inline constexpr int PlayLast = 44; // "Play" without an argument list
inline constexpr int StopWave = 45;
inline constexpr int SetSampleRate = 46;
inline constexpr int Wait = 48; // Wait without an argument: until the SetTime deadline
inline constexpr int SetTime = 49;
inline constexpr int SetColor = 50;
inline constexpr int SetLineColor = 51;
inline constexpr int SetInsideColor = 52;
inline constexpr int ClrAllCells = 53;
inline constexpr int SetStepSize = 54;
inline constexpr int ShowAxes = 55;
inline constexpr int HideAxes = 56;
inline constexpr int ShowToggleAxes = 57;
inline constexpr int ShowMesh = 58;
inline constexpr int HideMesh = 59;
inline constexpr int ShowToggleMesh = 60;
inline constexpr int ClrColumn = 61;
inline constexpr int TrimColumn = 62;
inline constexpr int TrimColumns = 63;
inline constexpr int SortColumn = 64;
inline constexpr int SortDesColumn = 65;
inline constexpr int OnMouseup = 66;
inline constexpr int SetCenterPos = 67;
inline constexpr int Zoom = 68;
inline constexpr int Call = 90;
inline constexpr int Sub = 91;
inline constexpr int HideScript = 95;
inline constexpr int Pause = 96;
inline constexpr int Dashes = 98; // the "---" line between subs
inline constexpr int End = 99;
inline constexpr int Comment = 100;
inline constexpr int SyntaxError = 101;
} // namespace mk

// The kind of one line. A line beginning with "#" is a script line and is a syntax error when
// it matches no keyword and holds no ":="; any other line is kind 0 unless a keyword matches.
// Keywords are compared ignoring case, in a fixed order.
int MacroLineKind(const QString& line);
