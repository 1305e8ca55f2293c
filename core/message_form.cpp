#include "core/message_form.h"

#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "platform/fonts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kDesignWidth = 275;
constexpr int kDesignHeight = 103;

QFont PixelFont(const QString& family, int pixels) {
    QFont font(SubstituteFace(family));
    font.setPixelSize(pixels);
    return font;
}

void SetPicture(QLabel* image, QStyle::StandardPixmap kind) {
    image->setPixmap(image->style()->standardIcon(kind).pixmap(32, 32));
}

QLabel* Picture(QWidget* parent, QStyle::StandardPixmap kind) {
    auto* image = new QLabel(parent);
    image->setGeometry(8, 16, 32, 32);
    SetPicture(image, kind);
    return image;
}

} // namespace

TMsgForm::TMsgForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    resize(kDesignWidth, kDesignHeight);

    Label1 = new QLabel(this);
    Label1->move(56, 16);
    Button1 = new QPushButton(this);
    Button1->setGeometry(32, 64, 97, 25);
    Button1->setDefault(true);
    Button2 = new QPushButton(this);
    Button2->setGeometry(144, 64, 97, 25);
    Image1 = Picture(this, QStyle::SP_MessageBoxWarning);
    Image2 = Picture(this, QStyle::SP_MessageBoxCritical);
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(mrCancel); });

    // FormCreate: the fonts and captions, then the scaling for the monitor.
    const QString gothic = QStringLiteral("ＭＳ Ｐゴシック");
    setFont(PixelFont(gothic, 15));
    Label1->setFont(PixelFont(gothic, 15));
    Button1->setFont(PixelFont(QStringLiteral("Tahoma"), 12));
    Button2->setFont(PixelFont(QStringLiteral("Tahoma"), 12));
    Button1->setText(QStringLiteral("O K"));
    Button2->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    ScaleFormControls(this);
}

void TMsgForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    KeepOnScreen(); // the window frame is known only now
    Button1->setFocus();
}

void TMsgForm::reject() {
    // Esc and closing the window answer as the cancel button does.
    done(mrCancel);
}

void TMsgForm::LayoutMessage(const QString& str, TMsgDlgType MsgType, TMsgDlgButtons Mb) {
    Label1->setText(str);
    Label1->adjustSize();

    const bool two = (Mb & (mbCancel | mbNo)) != 0;
    const int minimum = two ? 2 * Button1->width() + 50 : Button1->width() + 40;
    const int width = std::max(Label1->x() + Label1->width() + 20, minimum);
    const int half = width / 2;

    switch (MsgType) {
    case TMsgDlgType::mtWarning:
        setWindowTitle(QStringLiteral("警告"));
        SetPicture(Image1, QStyle::SP_MessageBoxWarning);
        Image1->show();
        Image2->hide();
        break;
    case TMsgDlgType::mtError:
        setWindowTitle(QStringLiteral("エラー"));
        Image2->show();
        Image1->hide();
        break;
    case TMsgDlgType::mtInformation:
        setWindowTitle(QStringLiteral("お知らせ"));
        // A notice is no warning: it shows the information picture.
        SetPicture(Image1, QStyle::SP_MessageBoxInformation);
        Image1->show();
        Image2->hide();
        break;
    case TMsgDlgType::mtConfirmation:
        // A question: nothing has failed.
        SetPicture(Image1, QStyle::SP_MessageBoxQuestion);
        Image1->show();
        Image2->hide();
        break;
    default: break;
    }

    // A message of several lines pushes the buttons down instead of hiding behind them.
    const int buttonTop = std::max(Scaled(64), Label1->y() + Label1->height() + Scaled(16));
    if (two) {
        Button1->move(half - Button1->width() - 8, buttonTop);
        Button2->move(half + 8, buttonTop);
        Button2->show();
    } else {
        Button2->hide();
        Button1->move((width - Button1->width()) / 2, buttonTop);
    }
    const int height = Scaled(kDesignHeight) + (buttonTop - Scaled(64));
    setFixedSize(width, height);

    move(MsgFormLeft, MsgFormTop);
    KeepOnScreen();
}

void TMsgForm::KeepOnScreen() {
    // The remembered place may lie off-screen after the screen layout changed.
    const QPoint wanted = pos();
    const QScreen* screen = QGuiApplication::screenAt(wanted);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QPoint place = ClampIntoArea(wanted, frameGeometry().size(), screen->availableGeometry());
    if (place != wanted) move(place);
}

void TMsgForm::done(int r) {
    answer = r;
    QDialog::done(r);
}

int TMsgForm::DispMessage(const QString& str, TMsgDlgType MsgType, TMsgDlgButtons Mb) {
    LayoutMessage(str, MsgType, Mb);
    // Only the answer ends the wait. A modal loop would end with any quit of the application,
    // and one asked for before the main loop runs ends every loop started until then at once;
    // a hide or a change of flags of another's doing shows the message again.
    answer.reset();
    while (!answer) {
        if (!isVisible()) show();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    MsgFormLeft = x();
    MsgFormTop = y();
    return *answer;
}

int ShowMsgForm(const QString& S, TMsgDlgType MsgType, TMsgDlgButtons Buttons) {
    // No window owns the message: the one that was active may close for good while it is up
    // (the splash does when the message takes its focus) and would take the message with it.
    TMsgForm form;
    return form.DispMessage(S, MsgType, Buttons);
}

QPoint ClampIntoArea(QPoint wanted, QSize size, const QRect& available) {
    const int right = available.x() + available.width() - size.width();
    const int bottom = available.y() + available.height() - size.height();
    return {std::max(std::min(wanted.x(), right), available.x()),
            std::max(std::min(wanted.y(), bottom), available.y())};
}
