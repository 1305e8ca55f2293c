#include "app/stand_in_windows.h"

#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/dialog_services.h"
#include "core/document_options.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/message_dialog.h"
#include "core/registry_settings.h"
#include "core/ui_scale.h"
#include "core/undo_stores.h"
#include "render/set_scales.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>

namespace {

// Copies layer 0 to the screen, inverted on the inverted display.
class GraphPaintBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (!InvertDisplay) {
            p.drawImage(0, 0, LImage[0].Image());
            return;
        }
        QImage inverted = LImage[0].Image().copy();
        inverted.invertPixels();
        p.drawImage(0, 0, inverted);
    }
};

class StandInGraphWindow final : public QWidget {
public:
    StandInGraphWindow() {
        setWindowTitle(QStringLiteral("TARVIK"));
        // Fixes the UI factor before any other window scales itself.
        InitDisplayScale(this);
        ResetTextSizes();
        GPaint = new GraphPaintBox(this);
        GraphWindowServices& g = GraphAreaForm();
        g.GResize = [this] { GResize(); };
        g.Repaint = [this] { GPaint->update(); };
        g.GetCaption = [this] { return windowTitle(); };
        g.SetCaption = [this](const QString& s) { setWindowTitle(s); };
        g.MonitorWorkAreaHeight = [this] {
            const QScreen* s = screen();
            return s ? s->availableGeometry().height() : -1;
        };
        g.NonClientHeight = [this] { return frameGeometry().height() - height(); };
    }
    ~StandInGraphWindow() override {
        const GraphWindowServices none;
        GraphWindowServices& g = GraphAreaForm();
        g.GResize = none.GResize;
        g.Repaint = none.Repaint;
        g.GetCaption = none.GetCaption;
        g.SetCaption = none.SetCaption;
        g.MonitorWorkAreaHeight = none.MonitorWorkAreaHeight;
        g.NonClientHeight = none.NonClientHeight;
    }
    StandInGraphWindow(const StandInGraphWindow&) = delete;
    StandInGraphWindow& operator=(const StandInGraphWindow&) = delete;

protected:
    void closeEvent(QCloseEvent* e) override {
        const bool canClose =
            NothingToUndo() || MsgBox(QStringLiteral("このまま終了してもよろしいですか"),
                                      TMsgDlgType::mtWarning, mbOK | mbCancel);
        SaveSettings(); // whatever the answer
        if (canClose)
            e->accept();
        else
            e->ignore();
    }

private:
    // The drawing area and the layer bitmaps take the size of the view; a bitmap is made anew
    // only when its size changes.
    void GResize() {
        const int w = MainScale->x.VHigh + 1;
        const int h = MainScale->y.VHigh + 1;
        for (int i = 0; i <= LastLayer; ++i)
            if (LImage[i].Width() != w || LImage[i].Height() != h) LImage[i].SetSize(w, h);
        GPaint->setFixedSize(w, h);
        resize(w, h);
    }

    GraphPaintBox* GPaint = nullptr;
};

class StandInKeypad final : public QWidget {
public:
    StandInKeypad() : Memo2(new QPlainTextEdit(this)), EditCheck(new QLineEdit(this)) {
        setWindowFlags(Qt::Dialog);
        Memo2->hide();
        EditCheck->setReadOnly(true);
        DialogServices& d = Dialogs();
        d.AppendCalcTrace = [this](const QString& s) { Memo2->appendPlainText(s); };
        d.SetCalcResultText = [this](const QString& s) { EditCheck->setText(s); };
        // Created visible but fully transparent; the attribute picker hides it.
        setWindowOpacity(0);
        show();
    }
    ~StandInKeypad() override {
        const DialogServices none;
        Dialogs().AppendCalcTrace = none.AppendCalcTrace;
        Dialogs().SetCalcResultText = none.SetCalcResultText;
    }
    StandInKeypad(const StandInKeypad&) = delete;
    StandInKeypad& operator=(const StandInKeypad&) = delete;

private:
    QPlainTextEdit* Memo2;
    QLineEdit* EditCheck;
};

class StandInPicker final : public QWidget {
public:
    explicit StandInPicker(QWidget* keypad) {
        setWindowFlags(Qt::Tool);
        if (keypad) keypad->hide();
    }
};

class StandInDataPanel final : public QWidget {
public:
    explicit StandInDataPanel(QWidget* graphWindow) : graph(graphWindow) {
        DataPanelServices& p = MainConsole();
        p.Repaint = [this] { update(); };
        p.DocReloading = false;
        GraphAreaForm().GResize();
        MainScale->Init(LImage); // the view, and with it the first picture
        show();
    }
    ~StandInDataPanel() override { MainConsole().Repaint = DataPanelServices{}.Repaint; }
    StandInDataPanel(const StandInDataPanel&) = delete;
    StandInDataPanel& operator=(const StandInDataPanel&) = delete;

protected:
    void showEvent(QShowEvent*) override {
        if (shownOnce) return;
        shownOnce = true;
        SetScales(*MainScale, LImage);
        BackUpData.Clear();
        BackUpAreaData.Clear();
    }
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (graph) graph->close();
    }

private:
    QWidget* graph;
    bool shownOnce = false;
};

} // namespace

std::unique_ptr<QWidget> MakeStandInGraphWindow(const StartWindows&) {
    return std::make_unique<StandInGraphWindow>();
}

std::unique_ptr<QWidget> MakeStandInKeypad(const StartWindows&) {
    return std::make_unique<StandInKeypad>();
}

std::unique_ptr<QWidget> MakeStandInPicker(const StartWindows& created) {
    return std::make_unique<StandInPicker>(created.CalcForm.get());
}

std::unique_ptr<QWidget> MakeStandInDataPanel(const StartWindows& created) {
    return std::make_unique<StandInDataPanel>(created.GraphAreaForm.get());
}
