#include "app/stand_in_windows.h"

#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/dialog_services.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/undo_stores.h"
#include "graphwindow/graph_area_form.h"
#include "render/set_scales.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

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
        if (auto* form = dynamic_cast<TGraphAreaForm*>(graphWindow)) form->DataPanel.Window = this;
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

std::unique_ptr<QWidget> MakeStandInKeypad(const StartWindows&) {
    return std::make_unique<StandInKeypad>();
}

std::unique_ptr<QWidget> MakeStandInPicker(const StartWindows& created) {
    return std::make_unique<StandInPicker>(created.CalcForm.get());
}

std::unique_ptr<QWidget> MakeStandInDataPanel(const StartWindows& created) {
    return std::make_unique<StandInDataPanel>(created.GraphAreaForm.get());
}
