// The point dialog's domain group: the parameter's bounds with their value menus, the step with
// its spin buttons over the step table and the gesture on them, and the synchronisation box.
#include "core/document_notice.h"
#include "core/float_text.h"
#include "core/letter_tables.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "dialogs/point_dialog.h"
#include "dialogs/point_dialog_services.h"
#include "engine/compile_entry.h"
#include "engine/number_text.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QTouchEvent>

namespace {

// A bound's context menu: each item sets the bound's text.
void BoundMenu(TFormulaImage* Image, const QStringList& Values, std::function<void(QString)> Set) {
    // A right click on the bound's image emits customContextMenuRequested instead of a default
    // menu, and the lambda below answers it.
    Image->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(Image, &QWidget::customContextMenuRequested, Image,
                     [Image, Values, Set](QPoint at) {
                         // The menu is rebuilt on each request and lives on the stack; exec blocks
                         // until an item is chosen or the menu is dismissed, so Set runs before
                         // the lambda returns.
                         QMenu menu(Image);
                         for (const QString& v : Values)
                             menu.addAction(v, Image, [Set, v] { Set(v); });
                         menu.exec(Image->mapToGlobal(at));
                     });
}

} // namespace

void TPntProperty::BuildDomainGroup() {
    GboxP = new QGroupBox(this);
    GboxP->setObjectName(QStringLiteral("GboxP"));
    GboxP->setAutoFillBackground(true);
    ImgLow = new TFormulaImage(GboxP);
    ImgHigh = new TFormulaImage(GboxP);
    for (TFormulaImage* img : {ImgLow, ImgHigh}) img->setFixedSize(Scaled(70), Scaled(24));
    auto* le1 = new QLabel(QStringLiteral("≤"), GboxP);
    auto* le2 = new QLabel(QStringLiteral("≤"), GboxP);
    le1->setObjectName(QStringLiteral("LabelLgE1"));
    le2->setObjectName(QStringLiteral("LabelLgE2"));
    stPrmchar = new QLabel(QStringLiteral("t"), GboxP);
    stPrmchar->setObjectName(QStringLiteral("stPrmchar"));
    stPrmchar->setAlignment(Qt::AlignCenter);
    stPrmchar->setMinimumWidth(Scaled(16));
    // A left click opens the formula editor for that bound; the context menus below offer preset
    // texts instead.
    ImgLow->OnClick = [this] { EditBound(SPnt.prmLowStr, QStringLiteral("Low")); };
    ImgHigh->OnClick = [this] { EditBound(SPnt.PrmHighStr, QStringLiteral("High")); };
    BoundMenu(ImgHigh,
              {QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("Pi"), QStringLiteral("2Pi"),
               QStringLiteral("180"), QStringLiteral("360")},
              [this](const QString& v) {
                  // Only the text is set here; ShowDomain compiles it and redraws the image.
                  SPnt.PrmHighStr.TextType = v;
                  ShowDomain();
              });
    BoundMenu(ImgLow,
              {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("-5"),
               QStringLiteral("-Pi"), QStringLiteral("-180")},
              [this](const QString& v) {
                  SPnt.prmLowStr.TextType = v;
                  ShowDomain();
              });

    edPrmD = new QLineEdit(GboxP);
    edPrmD->setObjectName(QStringLiteral("edPrmD"));
    edPrmD->setFixedWidth(Scaled(60));
    // The filter turns a double click into the value editor and keeps Enter in this box from
    // confirming the dialog.
    edPrmD->installEventFilter(this);
    connect(edPrmD, &QLineEdit::editingFinished, this,
            [this] { EvaluateEditText(*edPrmD, SPnt.prmD, true); });
    panelprmD = new QFrame(GboxP);
    panelprmD->setObjectName(QStringLiteral("panelprmD"));
    // Without this attribute the panel would get no TouchBegin or TouchEnd, and the swipe gesture
    // in eventFilter would never fire.
    panelprmD->setAttribute(Qt::WA_AcceptTouchEvents);
    panelprmD->installEventFilter(this);
    sbprmdup = new QToolButton(panelprmD);
    sbprmddwn = new QToolButton(panelprmD);
    sbprmdup->setArrowType(Qt::UpArrow);
    sbprmddwn->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {sbprmdup, sbprmddwn}) {
        b->setAutoRaise(true);
        b->setFixedSize(Scaled(16), Scaled(11));
    }
    connect(sbprmdup, &QToolButton::clicked, this, [this] { StepPrmD(true); });
    connect(sbprmddwn, &QToolButton::clicked, this, [this] { StepPrmD(false); });
    auto* spin = new QVBoxLayout(panelprmD);
    spin->setContentsMargins(0, 0, 0, 0);
    spin->setSpacing(0);
    spin->addWidget(sbprmdup);
    spin->addWidget(sbprmddwn);
    cbSync = new QCheckBox(QStringLiteral("ﾊﾟﾗﾒｰﾀの同期"), GboxP);
    cbSync->setObjectName(QStringLiteral("cbSync"));
    cbSync->setToolTip(QStringLiteral("グローバルパラメータと同期する"));

    // Two rows: the bounds around the parameter letter (low ≤ t ≤ high), then the step with its
    // spin buttons and the sync box.
    auto* v = new QVBoxLayout(GboxP);
    v->setContentsMargins(Scaled(4), Scaled(2), Scaled(4), Scaled(2));
    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(QStringLiteral("変域"), GboxP));
    for (QWidget* w : std::initializer_list<QWidget*>{ImgLow, le1, stPrmchar, le2, ImgHigh})
        row1->addWidget(w);
    row1->addStretch(1);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(new QLabel(QStringLiteral("増減幅"), GboxP));
    row2->addWidget(edPrmD);
    row2->addWidget(panelprmD);
    row2->addWidget(cbSync);
    row2->addStretch(1);
    v->addLayout(row1);
    v->addLayout(row2);
}

void TPntProperty::ShowDomain() {
    // Bounds are drawn at nine tenths of the base formula size, rounded and at least 1; a base of
    // 15 gives 13.5 + 0.5, so 14.
    const int size = std::max(1, static_cast<int>(0.9 * FormulaSizeBase + 0.5));
    for (TTarvikfunction* f : {&SPnt.prmLowStr, &SPnt.PrmHighStr})
        if (!f->TextType.isEmpty()) CompileFormulaText(*f, -2);
    ImgLow->Show(SPnt.prmLowStr, size);
    ImgHigh->Show(SPnt.PrmHighStr, size);
    NotifyObjects(TRowKind::Param);
}

void TPntProperty::EditBound(TTarvikfunction& F, const QString& Caption) {
    QFont f = font();
    f.setBold(true);
    // The image to refresh is chosen by comparing F's address with the low bound's, so F must be
    // one of SPnt's two bound fields.
    PointDialogCalls().SetFunction(Caption, Scaled(FormulaSizeBase), f, F,
                                   &F == &SPnt.prmLowStr ? ImgLow : ImgHigh, -2,
                                   FromQColor(GboxP->palette().color(QPalette::Window)), 0);
    // The dialog may have closed during the edit; done() clears the open-dialog pointer, so the
    // redraw only happens while this is still the open point dialog.
    if (OpenPointDialog() == this) ShowDomain();
}

void TPntProperty::StepPrmD(bool up) {
    // The typed text is taken first, so stepping starts from what the box shows.
    EvaluateEditText(*edPrmD, SPnt.prmD, false);
    const Extended d = SPnt.prmD;
    if (up) {
        // The smallest step above d (the table runs from 1000 down to 0.0001).
        for (int i = StepValues.High(); i >= StepValues.Low(); --i)
            if (StepValues[i] > d) {
                SPnt.prmD = StepValues[i];
                break;
            }
    } else {
        // Scanning from the large end, the first value below d is the next smaller step. At 0.0001
        // or less nothing matches and the step is unchanged.
        for (int i = StepValues.Low(); i <= StepValues.High(); ++i)
            if (StepValues[i] < d) {
                SPnt.prmD = StepValues[i];
                break;
            }
    }
    edPrmD->setText(FormatGeneral(SPnt.prmD, 15, DecimalSep));
}

void TPntProperty::PrmDGesture(bool begin, QPoint pos) {
    if (begin) {
        Dstartpos = pos;
        return;
    }
    // Screen y grows downward, so a swipe that ends higher than it began steps up. A tap without
    // movement also steps up; one that ends lower steps down.
    StepPrmD(pos.y() <= Dstartpos.y());
}

bool TPntProperty::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type t = e->type();
    if (watched == edPrmD && t == QEvent::MouseButtonDblClick) {
        EvaluateEditText(*edPrmD, SPnt.prmD, false);
        PointDialogCalls().SetValuePlus(QStringLiteral("増減幅"), edPrmD->font(), SPnt.prmD,
                                        *edPrmD,
                                        FromQColor(GboxP->palette().color(QPalette::Window)));
        // The double click is consumed so the line edit does not also select a word.
        return true;
    }
    if (watched == panelprmD && (t == QEvent::TouchBegin || t == QEvent::TouchEnd)) {
        const auto* touch = static_cast<QTouchEvent*>(e);
        // Only the first touch point counts; a begin stores it and an end compares against it.
        if (!touch->points().isEmpty())
            PrmDGesture(t == QEvent::TouchBegin, touch->points().first().position().toPoint());
        // Touch events on the panel are always consumed, even with no points, so the spin buttons
        // get no duplicate handling.
        return true;
    }
    if (t == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter in the step box takes its value; elsewhere it confirms, Esc closes.
        if (watched == edPrmD && enter) {
            EvaluateEditText(*edPrmD, SPnt.prmD, true);
            return true;
        }
        if (enter) {
            // Enter reaching any other watched object confirms through the full OK checks.
            BtnOkClick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Esc goes through reject and so through done(), which restores the slot when nothing
            // was confirmed.
            reject();
            return true;
        }
    }
    // All other events keep their normal handling.
    return TDialogBase::eventFilter(watched, e);
}
