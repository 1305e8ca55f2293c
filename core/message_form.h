// The program's own modal message dialog behind MsgBox.
#pragma once

#include "core/message_dialog.h"

#include <QDialog>
#include <QRect>

#include <optional>

class QLabel;
class QPushButton;

class TMsgForm : public QDialog {
public:
    explicit TMsgForm(QWidget* parent = nullptr);

    // Lays the dialog out for the message and shows it modally at the remembered place until it
    // is answered; afterwards remembers where the user left it. Returns the modal result.
    int DispMessage(const QString& str, TMsgDlgType MsgType, TMsgDlgButtons Mb);
    // The layout part of DispMessage: caption, pictures, buttons, width and place.
    void LayoutMessage(const QString& str, TMsgDlgType MsgType, TMsgDlgButtons Mb);

    QLabel* Label1;
    QPushButton* Button1;
    QPushButton* Button2;
    QLabel* Image1;
    QLabel* Image2;

    // Every answer: a button, Enter, Esc and the close box.
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void KeepOnScreen();

    std::optional<int> answer;
};

// Creates a dialog, shows the message and returns the modal result.
int ShowMsgForm(const QString& S, TMsgDlgType MsgType, TMsgDlgButtons Buttons);

// The top-left corner at which a dialog of `size` lies wholly inside `available`
// (as near to `wanted` as it can; the top-left stays visible when it is larger).
QPoint ClampIntoArea(QPoint wanted, QSize size, const QRect& available);
