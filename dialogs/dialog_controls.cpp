/*
 * Builds the small widgets the property dialogs share: named tool buttons and check boxes, a
 * widget's window colour, and the nine label position buttons. The label buttons are not in a
 * button group; one lambda per button releases the other eight by hand and reports the result to a
 * caller's callback.
 */
#include "dialogs/dialog_controls.h"

#include "core/ui_scale.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QToolButton>

QToolButton* AttributeButton(QWidget* Parent, const char* Name, const QString& Hint) {
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setToolTip(Hint);
    b->setAutoRaise(true);
    return b;
}

QCheckBox* NamedCheck(QWidget* Parent, const char* Name, const QString& Text) {
    auto* c = new QCheckBox(Text, Parent);
    c->setObjectName(QString::fromLatin1(Name));
    return c;
}

void SetPanelColor(QWidget* W, TColor C) {
    QPalette p = W->palette();
    p.setColor(QPalette::Window, ToQColor(C));
    W->setPalette(p);
}

std::array<QToolButton*, 10> LabelPositionButtons(QFrame* Grid,
                                                  std::function<void(int Position)> Chosen) {
    // Entry 0 stays null so that a position 1..9 indexes its own button directly.
    std::array<QToolButton*, 10> buttons{};
    auto* grid = new QGridLayout(Grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (int i = 1; i <= 9; ++i) {
        auto* b = new QToolButton(Grid);
        b->setObjectName(QStringLiteral("SBLB%1").arg(i));
        b->setCheckable(true);
        b->setToolTip(QStringLiteral("ラベル位置"));
        // The centre button is 12 scaled pixels square, the other eight 9.
        b->setFixedSize(i == 5 ? QSize(Scaled(12), Scaled(12)) : QSize(Scaled(9), Scaled(9)));
        // Row and column come from the position: 1 goes to (0, 0), 5 to (1, 1), 9 to (2, 2).
        grid->addWidget(b, (i - 1) / 3, (i - 1) % 3, Qt::AlignCenter);
        buttons[static_cast<std::size_t>(i)] = b;
    }
    // Connected in a second loop because each lambda copies the array by value and must see all
    // nine buttons already filled in.
    for (int i = 1; i <= 9; ++i)
        QObject::connect(buttons[static_cast<std::size_t>(i)], &QToolButton::clicked, Grid,
                         [buttons, i, Chosen](bool down) {
                             for (int j = 1; j <= 9; ++j)
                                 if (j != i) buttons[static_cast<std::size_t>(j)]->setChecked(false);
                             // A clicked button that ended up checked reports its own position;
                             // one that was unchecked reports 0.
                             Chosen(down ? i : 0);
                         });
    return buttons;
}
