/*
 * Builds the frameless splash and about window and tracks it through the global `version` pointer.
 * ShowSplash and ShowAboutBox dismiss any earlier window before they create theirs. EndSplash
 * keeps a splash up for at least SplashMinimumMs from ShowSplash. Every such window dismisses
 * itself when deactivated. A press anywhere drags it, because the panel passes mouse events
 * through to the window.
 */
#include "datapanel/version_form.h"

#include "core/ui_scale.h"
#include "platform/clock.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

// A QPointer reads null once the window is deleted, which lets each dismiss path test it.
QPointer<Tversion> version;

namespace {

// Least time in milliseconds a splash stays up, counted from ShowSplash.
constexpr std::uint64_t SplashMinimumMs = 500;
std::uint64_t splashShownAt = 0; // TickCount64 when the splash was shown

} // namespace

namespace {

QLabel* MakeLabel(QWidget* parent, const QString& text, int pixelSize) {
    auto* l = new QLabel(text, parent);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(pixelSize);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    l->setAlignment(Qt::AlignCenter);
    // Sizes the label to its text, so the layout can stack labels by their heights.
    l->adjustSize();
    return l;
}

// Axes with a parabola and a sine wave in the given colours: the program's emblem.
QPixmap Emblem(QColor curve1, QColor curve2) {
    QPixmap pm(96, 96);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(8, 60, 88, 60);
    p.drawLine(48, 8, 48, 88);
    QPainterPath parabola, wave;
    for (int i = 0; i <= 40; ++i) {
        // x runs from -1 to 1 in steps of 0.05, which maps to pixels 12 to 84 across. The parabola
        // rises from the axes' crossing (48, 60) to y = 16 at both ends, and the wave makes two
        // full periods of height 14.
        const double x = -1 + i / 20.0;
        const QPointF a(48 + 36 * x, 60 - 44 * x * x);
        const QPointF b(48 + 36 * x, 60 - 14 * std::sin(3.14159265 * x * 2));
        if (i == 0) {
            parabola.moveTo(a);
            wave.moveTo(b);
        } else {
            parabola.lineTo(a);
            wave.lineTo(b);
        }
    }
    p.setPen(QPen(curve1, 3));
    p.drawPath(parabola);
    p.setPen(QPen(curve2, 3));
    p.drawPath(wave);
    return pm;
}

void SetPanelColour(QFrame* panel, QColor c) {
    // The #Panel1 selector keeps the background off the labels, which are QFrames too.
    panel->setStyleSheet(QStringLiteral("QFrame#Panel1 { background: %1; }").arg(c.name()));
}

} // namespace

Tversion::Tversion() {
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setStyleSheet(QStringLiteral("Tversion { background: purple; }"));
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(12);
    setFont(f);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(3);
    Panel1->setCursor(Qt::PointingHandCursor);
    Panel1->setAttribute(Qt::WA_TransparentForMouseEvents); // clicks reach the window
    SetPanelColour(Panel1, QColor(0x6F, 0x6F, 0x7F));

    Label4 = MakeLabel(Panel1, QStringLiteral("TARVIK  Version 1.0"), 28);
    Label5 = MakeLabel(Panel1, QStringLiteral("関数・図形・パラメータで学ぶ数学"), 15);
    Label2 = MakeLabel(Panel1, QStringLiteral("2026年12月"), 19);
    Label3 = MakeLabel(Panel1, QStringLiteral("Tarvik developers"), 17);
    Image1 = new QLabel(Panel1);
    Image1->setPixmap(Emblem(QColor(255, 220, 120), QColor(140, 220, 255)));
    Image1->setAttribute(Qt::WA_TranslucentBackground);
    Image2 = new QLabel(Panel1);
    Image2->setPixmap(Emblem(QColor(255, 160, 200), QColor(160, 255, 160)));
    Image2->hide();

    // Top to bottom: emblem, name, subtitle, date, credit; the window wraps the widest line.
    const int imageTop = 16;
    Image1->setGeometry(20, imageTop, 96, 96);
    Image2->setGeometry(20, imageTop, 96, 96);
    Label4->move(10, imageTop + 100);
    Label5->move(20, Label4->y() + Label4->height() + 8);
    Label2->move(20, Label5->y() + Label5->height() + 12);
    Label3->move(20, Label2->y() + Label2->height() + 8);
    // The window is 40 pixels wider than the rightmost label edge and 20 taller than the last
    // label's bottom; the panel sits 2 pixels inside it.
    const int right = std::max({Label3->x() + Label3->width(), Label5->x() + Label5->width(),
                                Label4->x() + Label4->width(), Label2->x() + Label2->width()});
    const int width = right + 40;
    const int height = Label3->y() + Label3->height() + 20;
    resize(width, height);
    Panel1->setGeometry(2, 2, width - 4, height - 4);
    // With the panel width known, the title and the two middle lines stretch across it so their
    // centred text sits in the middle, and the credit ends 30 pixels short of the panel's right
    // edge.
    Label4->setGeometry(10, Label4->y(), Panel1->width() - 10 - 20, Label4->height());
    for (QLabel* l : {Label5, Label2}) l->setGeometry(10, l->y(), Panel1->width() - 30, l->height());
    Label3->move(Panel1->width() - Label3->width() - 30, Label3->y());
    Image1->move((Panel1->width() - Image1->width()) / 2, imageTop);
    Image2->move(Image1->pos());
    ScaleFormControls(this);
    // Centred on the primary screen after scaling; with no primary screen it keeps Qt's position.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void Tversion::showEvent(QShowEvent* e) {
    Label4->setGeometry(10, Label4->y(), Panel1->width() - 10 - 20, Label4->height());
    QWidget::showEvent(e);
}

bool Tversion::event(QEvent* e) {
    // Losing activation, e.g. through a click on another window, dismisses it, and the event still
    // goes on to QWidget.
    if (e->type() == QEvent::WindowDeactivate) Dismiss();
    return QWidget::event(e);
}

void Tversion::Dismiss() {
    // It goes by itself, also while work runs: no close the user asked for, which would stop the
    // work.
    hide();
    // deleteLater rather than delete, since Dismiss runs from this window's own event handler.
    deleteLater();
}

void Tversion::mousePressEvent(QMouseEvent* e) {
    nowdown = true;
    // Each move shifts the window by how far the cursor moved from this press point, so the
    // grabbed spot stays under the cursor.
    downPos = e->position().toPoint();
}

void Tversion::mouseMoveEvent(QMouseEvent* e) {
    if (nowdown) move(pos() + e->position().toPoint() - downPos);
}

void Tversion::mouseReleaseEvent(QMouseEvent*) { nowdown = false; }

void ShowSplash() {
    // A window still up is dismissed first, so `version` then names only the new one.
    ReleaseSplash();
    version = new Tversion;
    version->setAttribute(Qt::WA_DeleteOnClose);
    version->show();
    // Start of the least showing time that EndSplash checks.
    splashShownAt = TickCount64();
    Delay(0); // painted before the windows are built behind it
}

void EndSplash() {
    if (!version) return;
    const std::uint64_t shown = TickCount64() - splashShownAt;
    // E.g. at 200 ms after ShowSplash the timer fires 300 ms later; at 500 ms or more the splash
    // goes at once.
    if (shown >= SplashMinimumMs) {
        version->Dismiss();
        return;
    }
    // The message loop closes it when its time is up; a splash closed before then takes the
    // timer with it.
    const QPointer<Tversion> splash = version;
    QTimer::singleShot(std::chrono::milliseconds(SplashMinimumMs - shown), splash.data(),
                       [splash] {
                           if (splash) splash->Dismiss();
                       });
}

void ReleaseSplash() {
    if (version) version->Dismiss();
}

void ShowAboutBox() {
    ReleaseSplash();
    version = new Tversion;
    version->setAttribute(Qt::WA_DeleteOnClose);
    // The about box shows the second emblem on a different panel colour instead of the splash's
    // first emblem.
    version->Image1->hide();
    SetPanelColour(version->Panel1, QColor(0x7D, 0x1C, 0xBF));
    version->Image2->show();
    version->show();
    // It closes when it loses the focus, so it must have it: a window manager does not give the
    // focus to a new tool window by itself.
    version->raise();
    version->activateWindow();
}
