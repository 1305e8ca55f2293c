// The point dialog over the store fixture's document: the picker exists, the keypad, the graph
// mode and the markup menu are fakes, and the store routine is the real one behind a counter
// (or a recording fake where a test says so). Pictures go beside the test program.
#pragma once

#include "core/document_options.h"
#include "core/palette.h"
#include "core/value_modes.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/point_dialog.h"
#include "dialogs/point_dialog_services.h"
#include "dialogs/set_color_form.h"
#include "document/row_order.h"
#include "document/store_routines.h"
#include "store_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class PointDialogFixture : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        SetStandardPalette();
        picker = std::make_unique<TFmSetColor>();
        savedVectorOn = VectorOn;
        savedStyle = DefaultFigureStyle;
        VectorOn = true;
        ComplexMode = false;
        PointDialogServices& calls = PointDialogCalls();
        calls.GraphMode = [this] { return mode; };
        calls.SetMode = [this](TGraphMode m) {
            mode = m;
            modes.push_back(m);
        };
        calls.ForgetMarker = [] {};
        calls.SetPntData = [this](int n, TPointFunction rec) {
            stores.push_back(n);
            SetPntData(n, std::move(rec));
        };
        calls.SetFunction = [this](const QString&, int, const QFont&, TTarvikfunction& F, QLabel*,
                                   int identity, TColor, int) {
            if (keypad) keypad(F, identity);
        };
    }

    void TearDown() override {
        // Dialogs closed during the test wait for a deferred delete that no event loop runs.
        std::vector<QPointer<QWidget>> dialogs;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TPntProperty*>(w)) dialogs.emplace_back(w);
        for (const QPointer<QWidget>& w : dialogs) delete w.data();
        PntProperty = nullptr;
        picker.reset();
        ResetPointDialogCalls();
        VectorOn = savedVectorOn;
        DefaultFigureStyle = savedStyle;
        ComplexMode = false;
        StoreFixture::TearDown();
    }

    static TPntProperty* Dialog() { return OpenPointDialog(); }

    // The keypad typing Text into the formula it was opened on, compiled as it compiles.
    void Type(const char* Text) {
        keypad = [Text](TTarvikfunction& F, int identity) {
            F.TextType = QString::fromUtf8(Text);
            CompileFormulaText(F, identity);
        };
    }

    static void SavePicture(QWidget& w, const QString& name) {
        w.adjustSize();
        const QImage picture = w.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(QDir(QCoreApplication::applicationDirPath()).filePath(name)));
    }

    // Every field of a slot as text, so that two slots compare whole.
    static QString Dump(const TPointFunction& p) {
        QStringList out;
        auto f = [&](const TTarvikfunction& t) {
            out << t.TextType << QString::fromStdU16String(t.DispType)
                << QString::fromStdU16String(t.ExecType) << QString::number(t.Lastconst)
                << QString::number(t.visible);
            for (int i = -1; i <= t.Lastconst; ++i)
                out << t.ConstList[i] << QString::number(double(t.constvalueList[i].value));
        };
        out << QString::number(p.kind) << QString::number(p.EquationDimension);
        f(p.pV);
        f(p.px);
        f(p.Py);
        f(p.Pr);
        f(p.prmLowStr);
        f(p.PrmHighStr);
        for (long v : {long(p.PColorNo), long(p.RcolorNo), long(p.DcolorNo), long(p.PtnNo),
                       long(p.FigType), long(p.PAImage), long(p.RAImage), long(p.PWidth),
                       long(p.Lwidth), long(p.RWidth), long(p.canDrag), long(p.candragR),
                       long(p.PStyle), long(p.Lstyle), long(p.bdrStyle), long(p.visible),
                       long(p.LabelPos), long(p.prmsync), long(p.LabelAimage)})
            out << QString::number(v);
        out << p.Caption << QString(p.prmChar) << QString::number(double(p.prmD));
        return out.join(u'|');
    }

    std::unique_ptr<TFmSetColor> picker;
    TGraphMode mode = TGraphMode::Normal;
    std::vector<TGraphMode> modes;
    std::vector<int> stores;
    std::function<void(TTarvikfunction&, int)> keypad;
    bool savedVectorOn = false;
    TFigureStyle savedStyle;
};
