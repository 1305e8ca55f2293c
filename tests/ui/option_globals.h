// Every global the options dialog may write, as "name=value" lines, so that a test can compare
// two snapshots and see which one changed.
#pragma once

#include "coords/scale.h"
#include "core/data_table.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/float_text.h"
#include "core/registry_settings.h"
#include "core/start_globals.h"

#include <QStringList>

// Builds one "name=value" string per setting in a fixed order, so two lists taken before and after
// a dialog change compare entry by entry.
inline QStringList OptionGlobals() {
    QStringList s;
    const auto put = [&s](const char* name, const QString& v) {
        s << QLatin1String(name) + u'=' + v;
    };
    // Every numeric, flag or mode value goes through here, widened to long double and written by
    // FormatGeneral with 18 digits, so integers and reals share one text form.
    const auto num = [&put](const char* name, long double v) { put(name, FormatGeneral(v, 18)); };
    // Both axes are written with the same keys; the prefix is picked by comparing the address with
    // the x axis.
    for (const ScaleSubT* a : {&MainScale->x, &MainScale->y}) {
        const QString k = a == &MainScale->x ? QStringLiteral("x.") : QStringLiteral("y.");
        // The four visibility flags are joined into a single flags entry, so a change to any one
        // of them changes that entry.
        s << k + QStringLiteral("VHigh=") + QString::number(a->VHigh)
          << k + QStringLiteral("Low=") + FormatGeneral(a->Low, 18)
          << k + QStringLiteral("High=") + FormatGeneral(a->High, 18)
          << k + QStringLiteral("Base=") + FormatGeneral(a->Base, 18)
          << k + QStringLiteral("flags=") + QString::number(a->AxesVisible) +
                 QString::number(a->ScaleVisible) + QString::number(a->SvalueVisible) +
                 QString::number(a->ScaleGuideVisible)
          << k + QStringLiteral("Letter=") + a->Letter
          << k + QStringLiteral("variableLetter=") + QString(a->variableLetter);
    }
    const ScaleT& S = *MainScale;
    num("psmesh", S.psmesh);
    num("Letterposition", S.Letterposition);
    num("LetterFrac", S.LetterFrac);
    num("FAxisWidth", S.FAxisWidth);
    num("AxisStyle", S.AxisStyle);
    num("AxisType", AxisType);
    num("FontSize", FontSize);
    num("LabelFontSize", LabelFontSize);
    num("MarkSize", MarkSize);
    // Both entries are packed into one number: with entries of 1 and 0 it is 1 * 2 + 0 = 2.
    num("AddDegreeLetter", AddDegreeLetter[0] * 2 + AddDegreeLetter[1]);
    num("ShowProperty", ShowProperty);
    num("AimgOfPaint", AimgOfPaint);
    num("AimgOnMouseup", AimgOnMouseup);
    num("SegmentShowSync", SegmentShowSync);
    num("DrawMode", DrawMode);
    num("ScanWidth", ScanWidth);
    num("AfterImageColorNo", AfterImageColorNo);
    num("capStyle", capStyle);
    num("circleMode", circleMode);
    num("ThetaMode", ThetaMode);
    num("KakuMode", KakuMode);
    num("AreaMode", AreaMode);
    num("LogMode", LogMode);
    num("ComplexMode", ComplexMode);
    num("InvertDisplay", InvertDisplay);
    num("MeshColorNo", MeshColorNo);
    num("AreaFixed", AreaFixed);
    num("AreaRectify", AreaRectify);
    num("AreaSizeByFile", AreaSizeByFile);
    num("ControlPalette", ControlPalette);
    num("RowNo", RowNo);
    num("ColumnNo", ColumnNo);
    // SliceNo is read from Iinterval and not from a global of its own.
    num("SliceNo", Iinterval.SliceNo);
    num("ProjectModified", ProjectModified);
    // The four font names are joined with '|' into a single entry.
    put("fonts", SctickerEditFont + u'|' + ScriptEditFont + u'|' + SctickerSmallFont + u'|' +
                     SctickerLargeFont);
    return s;
}
