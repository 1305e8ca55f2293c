/*
 * Supplies the formula keypad as a plain dialog whose trace box and read-only result field back
 * the keypad's two entries in the shared dialog service table. The constructor points those
 * entries at its widgets. The destructor copies back the values that a default-constructed table
 * holds, so later calls do not reach the destroyed widgets.
 */
#include "app/stand_in_windows.h"

#include "core/dialog_services.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

class StandInKeypad final : public QWidget {
public:
    StandInKeypad() : Memo2(new QPlainTextEdit(this)), EditCheck(new QLineEdit(this)) {
        setWindowFlags(Qt::Dialog);
        // Trace lines are kept but not shown.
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

} // namespace

std::unique_ptr<QWidget> MakeStandInKeypad(const StartWindows&) {
    return std::make_unique<StandInKeypad>();
}
