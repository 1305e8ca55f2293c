// The titles of the project text's sections, as the writer writes them. The reader does not ask
// a section for its own title, but another section's title where a title is due shows that a
// separator and the lines before it are lost.
#pragma once

#include <QStringView>

#include <algorithm>
#include <array>

namespace SectionTitle {
inline constexpr QStringView Background = u"BGstretchOn BGfile";
inline constexpr QStringView UserFunctions = u"UserFunction";
inline constexpr QStringView ExplicitFunctions = u"y = f(x)";
inline constexpr QStringView Relations = u"0 = f(x,y)";
inline constexpr QStringView Points = u"Point";
inline constexpr QStringView Segments = u"Segments";
inline constexpr QStringView Parameters = u"paramater";
inline constexpr QStringView Options = u"KakuMode ScanWidth LogMode ThetaMode AreaMode capStyle";
inline constexpr QStringView AxisX = u"ScaleX";
inline constexpr QStringView AxisY = u"ScaleY";
inline constexpr QStringView ScaleSettings = u"ScaleS";
inline constexpr QStringView ValueWindow = u"Yvalue";
// The interval's title, inside the value window's block.
inline constexpr QStringView Interval = u"Iinterval";
inline constexpr QStringView ValueTableFunctions = u"Yvalue Function List";
inline constexpr QStringView Panels = u"Panel Position";
inline constexpr QStringView Notes = u"PetaMEMO SECTION";
inline constexpr QStringView DataTable = u"Table SECTION";
inline constexpr QStringView PlainNote = u"SimpleMemo SECTION";

inline constexpr std::array All{Background, UserFunctions, ExplicitFunctions, Relations, Points,
                                Segments, Parameters, Options, AxisX, AxisY, ScaleSettings,
                                ValueWindow, Interval, ValueTableFunctions, Panels, Notes,
                                DataTable, PlainNote};

// True when the line, without blanks around it, is one of the titles.
inline bool IsTitle(QStringView line) {
    return std::find(All.begin(), All.end(), line.trimmed()) != All.end();
}
// The same for a title other than `own`.
inline bool IsOtherTitle(QStringView line, QStringView own) {
    return line.trimmed() != own && IsTitle(line);
}
} // namespace SectionTitle
