// A document for the store routine tests: the engine's tables, an empty document over a view of
// 800 x 600 pixels showing -5..5 by -4..4, the real undo store over the project text, an empty
// after-image history, and the store routines' redraw replaced by a counter. The origin point
// holds the first place of the point rows, as in every loaded project.
#pragma once

#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/letter_tables.h"
#include "core/template_records.h"
#include "core/undo_stores.h"
#include "document/document_history.h"
#include "document/document_redraw.h"
#include "document/panel_state.h"
#include "document/project_reader.h"
#include "document/project_writer.h"
#include "engine/compile_entry.h"
#include "engine/lexer.h"
#include "engine/relation_compiler.h"
#include "render/after_image_ring.h"
#include "render/change_tracking.h"
#include "render/segment_list.h"
#include "tests/engine/compile_support.h"
#include "tests/engine/engine_setup.h"
#include "tests/ui/project_document.h"

#include <gtest/gtest.h>

#include <initializer_list>

class StoreFixture : public ::testing::Test {
protected:
    static constexpr std::int32_t None = 0xFFFFFF;
    static constexpr std::int32_t Green = 0x00FF00;

    void SetUp() override {
        StartEvaluationTest();
        ResetProjectDocument();
        FillTemplateRecords();
        // Once through the project text, so that the document holds what a loaded one holds
        // (the origin point among others) and an undo gives back exactly the same.
        TstringData text;
        BuildProjectText(text);
        ParseProjectText(text);
        for (ScaleSubT* a : {&MainScale->x, &MainScale->y}) a->SetRatio();
        MainScale->SetXvalue();
        MainScale->Pntvalue = TPntValue{};
        Bpnt.Init();
        ClearUndo();
        ProjectModified = false;
        DocumentRedraw() = [this] { ++redraws; };
        ClearChangeFlags();
    }

    void TearDown() override {
        GraphAreaForm().NowMouseDown = false;
        GraphAreaForm().DragFirst = false;
        ResetDocumentRedraw();
        ClearUndo();
        ResetProjectDocument();
        MainScale->Pntvalue = TPntValue{};
        Bpnt.Init();
        ClearChangeFlags();
        ProjectModified = false;
    }

    // An explicit function compiled from its text.
    static TEquationFunction Yfx(const char* text, std::int32_t colour = 0) {
        TEquationFunction E = DefaultEquation;
        E.equation = Compiled(QString::fromUtf8(text), -1);
        E.visible = true;
        E.Colorno = colour;
        return E;
    }

    // A relation compiled from its text, bound to the point of slot `bound` (0: none).
    static TEquationFunction Cfn(const char* text, int bound = 0) {
        TEquationFunction E = DefaultEquation;
        E.visible = true;
        E.LocusPointchar = bound == 0 ? QChar('X') : PointLetters[bound];
        std::u16string t = QString::fromUtf8(text).toStdU16String(), tokens;
        NormalizeFormulaText(t, tokens);
        E.equationO.TextType = QString::fromStdU16String(t);
        E.equationO.DispType = tokens;
        CompileEquation(E);
        return E;
    }

    // A point-like figure of slot i with the given texts, compiled.
    static TPointFunction Pnt(int i, std::uint8_t kind, const char* px, const char* py,
                              const char* pr = "0", bool canDrag = false) {
        TPointFunction p = DefaultPoint;
        p.kind = kind;
        p.visible = true;
        p.canDrag = canDrag;
        p.Caption = QString(PointLetters[i]);
        p.px = Compiled(QString::fromUtf8(px), i);
        p.Py = Compiled(QString::fromUtf8(py), i);
        p.Pr = Compiled(QString::fromUtf8(pr), i);
        SyncPointFunctionText(p, true);
        return p;
    }

    // Puts the objects straight into the tables, as a loaded project holds them.
    static void PutYfx(int n, const char* text) {
        YfxFunctions[n] = Yfx(text);
        PanelState.YfxRows.order[n] = NextOrder(PanelState.YfxRows);
    }
    static void PutCfn(int n, const char* text, int bound = 0) {
        CfnFunctions[n] = Cfn(text, bound);
        PanelState.CfnRows.order[n] = NextOrder(PanelState.CfnRows);
    }
    static void PutPnt(int n, const TPointFunction& p) {
        PntFunctions[n] = p;
        PanelState.PointRows.order[n] = NextOrder(PanelState.PointRows);
    }
    template <int Rows> static int NextOrder(const TRowListState<Rows>& rows) {
        int k = 0;
        for (int i = 1; i <= Rows; ++i) k += rows.order[i] != 0;
        return k + 1;
    }

    // One after-image snapshot in which every function, relation and point slot shows.
    static void RecordEverything() {
        TBpntLists lists = EmptyBpntLists();
        lists.ylist.fill(Green);
        lists.Clist.fill(Green);
        lists.Plist.fill(Green);
        lists.PDlist.fill(Green);
        TPntValue pnt{};
        for (int i = 1; i <= MaxPoints; ++i) {
            pnt[i].kind = pkPoint;
            pnt[i].PAImage = true;
        }
        Bpnt.AddItem(pnt, lists, Parameters);
    }

    // The colour lists of the newest snapshot.
    static TBpntLists Newest() {
        TPntValue pnt;
        TBpntLists lists;
        TParameter prm = Parameters;
        Bpnt.ReadLastItem(pnt, lists, prm);
        return lists;
    }

    // The fields that differ, readably.
    static void ExpectSameFields(const QStringList& now, const QStringList& before,
                                 const char* what = "") {
        for (const QString& f : now)
            EXPECT_TRUE(before.contains(f)) << what << ": gained " << f.toStdString();
        for (const QString& f : before)
            EXPECT_TRUE(now.contains(f)) << what << ": lost " << f.toStdString();
    }

    int redraws = 0;
};
