// The value and integral windows over a fresh document, the real keypad with a scripted modal
// runner, and the store routines' redraw replaced by what the renderer does for these windows:
// it evaluates the x and the limits from their formulas and, while the tool buttons are down,
// refreshes the windows. Each redraw is counted, with the integral window's Recalc at the time.
#pragma once

#include "core/dialog_services.h"
#include "core/document_notice.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/template_records.h"
#include "core/window_offsets.h"
#include "dialogs/calc_form.h"
#include "dialogs/dialog_base.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/integral_window.h"
#include "dialogs/value_window.h"
#include "document/document_redraw.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "platform/input_state.h"
#include "render/change_tracking.h"
#include "tests/engine/engine_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <tuple>

class ValueWindows : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        ResetDocumentOptions();
        // No key an earlier test left down reads as Esc held over the computations.
        ClearInputState();
        keypad = std::make_unique<TCalcForm>();
        placement = DialogPlacement();
        DialogPlacement().AnchorWindow = [this](TDialogAnchor A) -> QWidget* {
            return A == TDialogAnchor::GraphWindow ? &graph : nullptr;
        };
        DialogPlacement().PlaceBesideArea = [](QWidget*) {};
        graph.move(100, 50);
        DocumentRedraw() = [this] { Redraw(); };
        YvalueFormOffset = QPoint(340, 60);
        IvalueFormOffset = QPoint(340, 60);
    }
    void TearDown() override {
        for (QPointer<QWidget>* w : {&FormYValue, &FormIvalue})
            if (*w) delete w->data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetModalRunner(nullptr);
        ResetDocumentRedraw();
        DialogPlacement() = placement;
        GraphAreaForm().sbYvalueDown = false;
        GraphAreaForm().sbIvalueDown = false;
        keypad.reset();
        ClearAllObjects();
        ResetDocumentOptions();
        ClearChangeFlags();
    }

    void Redraw() {
        std::ignore = EvaluateAtX(YvalueFunction, RealValue(0), false, 0, YvalueValue);
        std::ignore = EvaluateAtX(Iinterval.Sfunc, RealValue(0), false, 0, Iinterval.Svalue);
        std::ignore = EvaluateAtX(Iinterval.Efunc, RealValue(0), false, 0, Iinterval.Evalue);
        const auto* integral = static_cast<TFormIvalue*>(FormIvalue.data());
        recalcAtRedraw.push_back(integral ? integral->Recalc : true);
        if (GraphAreaForm().sbYvalueDown && Dialogs().ValueWindowExists()) Dialogs().showYvalue();
        if (GraphAreaForm().sbIvalueDown && Dialogs().IntegralWindowExists()) Dialogs().showIvalue();
    }

    // Explicit function n from its text; visible.
    static void Yfx(int n, const char* text) {
        TEquationFunction& E = YfxFunctions[n];
        E = DefaultEquation;
        E.equation.TextType = QString::fromUtf8(text);
        CompileFormulaText(E.equation, KindExplicit);
        E.visible = true;
    }

    // The next keypad show types Text and sends it.
    void KeypadTypes(const char* Text) {
        SetModalRunner([this, Text](QDialog&) {
            keypad->Editcalc->setText(QString::fromUtf8(Text));
            keypad->BtnSendToClick();
            return 0;
        });
    }

    static void SavePicture(QWidget& W, const char* Name) {
        const QString path =
            QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(Name));
        EXPECT_TRUE(W.grab().save(path)) << path.toStdString();
    }

    std::unique_ptr<TCalcForm> keypad;
    DialogPlacementServices placement;
    QWidget graph;
    std::vector<bool> recalcAtRedraw;
    int paramRows = 0;
    // Notices that the parameters in use may have changed.
    const TDocumentObserver paramRowNotices{[this](const TDocumentNotice& n) {
        if (n.change == TDocumentChange::Objects && n.kind == TRowKind::Param) ++paramRows;
    }};
};
