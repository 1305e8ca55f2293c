// Points and connected figures to pick and drag, over MainScale: made compiled and draggable,
// a point kept on a relation that is slow to compute, redrawn as after an edit, and the pixel of
// a world position.
#pragma once

#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/layer_images.h"
#include "core/object_lookup.h"
#include "core/point_records.h"
#include "core/template_records.h"
#include "engine/compile_entry.h"
#include "engine/lexer.h"
#include "engine/relation_compiler.h"
#include "engine/token_table.h"
#include "render/change_tracking.h"
#include "render/segment_list.h"
#include "render/set_scales.h"

#include <QPoint>
#include <QString>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

struct DragDocument {
    static void Point(int i, std::uint8_t kind, const QString& x, const QString& y,
                      const QString& r = QStringLiteral("0")) {
        TPointFunction& p = PntFunctions[i];
        p = DefaultPoint;
        p.kind = kind;
        p.visible = true;
        p.canDrag = true;
        p.candragR = kind != pkPoint;
        p.RcolorNo = 0;
        p.px.TextType = x;
        p.Py.TextType = y;
        p.Pr.TextType = r;
        SyncPointFunctionText(p, true);
        ASSERT_TRUE(CompileFormulaText(p.px, i)) << x.toStdString();
        ASSERT_TRUE(CompileFormulaText(p.Py, i)) << y.toStdString();
        ASSERT_TRUE(CompileFormulaText(p.Pr, i));
        ASSERT_TRUE(CompileFormulaText(p.pV, i));
    }
    static int Figure(std::initializer_list<int> vertices) {
        Segments.AddItem();
        const int n = Segments.lastSegmentNo();
        Tsegment& s = Segments.PItem->Data[n];
        s.SegType = stSegment;
        int k = 1;
        for (int v : vertices) s.vertex[k++] = static_cast<std::uint8_t>(v);
        s.visible = true;
        s.canDrag = true;
        s.Lwidth = 1;
        s.Lstyle = 1;
        return n;
    }
    // The point named Caption kept on the circle of radius 2 as C1, whose every evaluation runs a
    // Sum the keys can stop.
    static bool KeepOnASlowCircle(QChar Caption) {
        TEquationFunction& E = CfnFunctions[1];
        E.visible = true;
        E.Colorno = 0xFFFFFF; // not drawn: only the revision computes it
        E.LocusPointchar = Caption;
        std::u16string text = u"x^2+Sum(k,1,300,0)+y^2=4", tokens;
        NormalizeFormulaText(text, tokens);
        E.equationO.TextType = QString::fromStdU16String(text);
        E.equationO.DispType = tokens;
        return CompileEquation(E);
    }
    static void Redraw() {
        for (int i = 1; i <= MaxPoints; ++i)
            MarkNamesChanged(std::u16string(1, PointTokenCodes[i]));
        MarkAllChanged();
        MarkValuesChanged();
        SetScales(*MainScale, LImage);
    }

    static QPoint Pixel(Extended x, Extended y) {
        return QPoint(MainScale->x.WtoV(x), MainScale->y.WtoV(y));
    }
};
