/*
 * Builds the controls of one parameter row as children of the panel and places them left to right.
 * PrmRowMetrics measures the sizes that all rows share from the current text size; the panel
 * passes that result to each row's Layout, which sets fonts and geometry and ends with SetTop.
 * Show and disabled switch between step controls and definition image by
 * Parameters[index].Defmode. The same pair passes the value edit's double-click back and forth
 * through keptDblClick.
 */
#include "datapanel/prm_list.h"

#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/numeric.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

constexpr QRgb kStepColour = qRgb(0xFF, 0xE0, 0xE0); // $E0E0FF

QFont SizedFont(const QString& family, int pixelSize, bool italic, bool bold) {
    QFont f(family);
    // Scaling can give zero or less, which setPixelSize does not take, so the size is kept at 1 or
    // more.
    f.setPixelSize(std::max(pixelSize, 1));
    f.setItalic(italic);
    f.setBold(bold);
    return f;
}

QFont LetterFont(int size) { return SizedFont(QStringLiteral("Times New Roman"), size, true, true); }

QToolButton* StepButton(QWidget* parent, Qt::ArrowType arrow, const char* hint) {
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setToolTip(QString::fromUtf8(hint));
    // The step buttons take no keyboard focus, so clicking one leaves focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Where a row starts and the space between its controls.
int RowLeft() {
    return Scaled(4);
}
int RowGap() {
    return Scaled(2);
}

QString LetterCaption(int index) {
    // θ is stored as '@' in the letter table.
    const QChar letter = index == ParamTheta ? QChar(0x03B8) : ParamLetters[index];
    return QStringLiteral(" ") + letter + QStringLiteral(" =");
}

} // namespace

TPrmRowMetrics PrmRowMetrics(const QFont& Font, int RowWidth) {
    TPrmRowMetrics m;
    // Pixel sizes grow with the window sizes, as the other rows' text does.
    m.letterFontSize = Scaled(FormulaTextSize() * 1.2L);
    m.valueFontSize = Scaled(FormulaTextSize() * 1.1L);
    m.stepFontSize = Scaled(FormulaTextSize());
    // A throwaway line edit in the value font gives the height a value edit wants; every control
    // of the row takes that height.
    QLineEdit probe;
    QFont valueFont = Font;
    valueFont.setPixelSize(m.valueFontSize);
    probe.setFont(valueFont);
    m.height = probe.sizeHint().height();
    // Each of the five row buttons is 1.4 times wider in presentation mode.
    m.buttonWidth = RoundChecked(Scaled(25) * (PresentationMode ? 1.4L : 1.0L));
    const int margin = Scaled(10);
    // Each width is the sample text's advance plus the same scaled margin.
    m.letterWidth = QFontMetrics(LetterFont(m.letterFontSize)).horizontalAdvance(QStringLiteral(" m =")) + margin;
    m.valueWidth = QFontMetrics(valueFont).horizontalAdvance(QStringLiteral("1.23456789")) + margin;
    QFont stepFont = Font;
    stepFont.setPixelSize(m.stepFontSize);
    m.stepWidth = QFontMetrics(stepFont).horizontalAdvance(QStringLiteral("0.00001")) + margin;
    // Larger text (presentation mode) grows the edits faster than the panel: they give up width
    // so that the step buttons stay on the panel.
    const int fixed = RowLeft() + 5 * RowGap() + 5 * m.buttonWidth + m.letterWidth;
    const int edits = m.valueWidth + m.stepWidth;
    const int room = RowWidth - fixed;
    // With RowWidth 500, fixed 300 and edits 150 and 100, room is 200, so the value edit gets
    // 150·200/250 = 120 and the step edit 80, ending exactly at RowWidth; the edits are only ever
    // narrowed.
    if (RowWidth > 0 && room > 0 && edits > room) {
        m.valueWidth = m.valueWidth * room / edits;
        m.stepWidth = room - m.valueWidth;
    }
    return m;
}

TPrmList::TPrmList(QWidget* panel, int index) : index(index) {
    ImgDef = new QLabel(panel);
    ImgDef->setObjectName(QStringLiteral("ImgDef%1").arg(index));
    // Without an auto-filled background the label would not paint its palette colour.
    ImgDef->setAutoFillBackground(true);
    QPalette ip = ImgDef->palette();
    ip.setColor(QPalette::Window, QColor(kStepColour));
    ImgDef->setPalette(ip);

    Letter = new QToolButton(panel);
    Letter->setObjectName(QStringLiteral("sbletter%1").arg(index));
    Letter->setCheckable(true);
    Letter->setAutoRaise(true);
    Letter->setFocusPolicy(Qt::NoFocus);
    Letter->setText(LetterCaption(index));
    Letter->setProperty("Tag", index);

    Ebox = new QLineEdit(panel);
    Ebox->setObjectName(QStringLiteral("EditPrm%1").arg(index));
    Ebox->setToolTip(QStringLiteral("パラメータ値"));
    Ebox->setProperty("Tag", index);

    // The step buttons are children of prmpanel, so their geometry in Layout is relative to it.
    prmpanel = new QWidget(panel);
    prmpanel->setObjectName(QStringLiteral("prmpanel%1").arg(index));
    BtnDwn = StepButton(prmpanel, Qt::LeftArrow, "パラメータの減少");
    BtnUp = StepButton(prmpanel, Qt::RightArrow, "パラメータの増加");

    btndelta = new QToolButton(panel);
    btndelta->setObjectName(QStringLiteral("sbdelta%1").arg(index));
    btndelta->setToolTip(QStringLiteral("パラメータの増減方法"));
    btndelta->setFocusPolicy(Qt::NoFocus);

    Cbdelta = new QLineEdit(panel);
    Cbdelta->setObjectName(QStringLiteral("editDelta%1").arg(index));
    Cbdelta->setToolTip(QStringLiteral("増減幅"));
    QPalette sp = Cbdelta->palette();
    sp.setColor(QPalette::Base, QColor(kStepColour));
    Cbdelta->setPalette(sp);

    prmpanelD = new QWidget(panel);
    prmpanelD->setObjectName(QStringLiteral("panelprmD%1").arg(index));
    BtnDDwn = StepButton(prmpanelD, Qt::DownArrow, "増減幅の減少");
    btnDup = StepButton(prmpanelD, Qt::UpArrow, "増減幅の増加");

    // Laid out by its panel, which measures the row once for all fourteen.
    Hide();
}

// The step is read from the global Parameters table each time, not kept in the row.
Extended TPrmList::dp() const { return Parameters[index].Delta; }

void TPrmList::Layout(const TPrmRowMetrics& m) {
    const int gap = RowGap();
    Letter->setFont(LetterFont(m.letterFontSize));
    QFont vf = Ebox->font();
    vf.setPixelSize(std::max(m.valueFontSize, 1));
    Ebox->setFont(vf);
    QFont sf = Cbdelta->font();
    sf.setPixelSize(std::max(m.stepFontSize, 1));
    Cbdelta->setFont(sf);
    btndelta->setFont(sf);

    int x = RowLeft();
    Letter->setGeometry(x, Btop, m.letterWidth, m.height);
    x += m.letterWidth + gap;
    Ebox->setGeometry(x, Btop, m.valueWidth, m.height);
    x += m.valueWidth + gap;
    // The definition image spans from the step buttons to the end of the step-size buttons, the
    // area whose controls Show hides for a defined parameter.
    const int imageLeft = x;
    prmpanel->setGeometry(x, Btop, 2 * m.buttonWidth, m.height);
    BtnDwn->setGeometry(0, 0, m.buttonWidth, m.height);
    BtnUp->setGeometry(m.buttonWidth, 0, m.buttonWidth, m.height);
    x += 2 * m.buttonWidth + gap;
    // The mode button sits 2 pixels lower and 4 shorter, kept at least 1 high; SetTop keeps the
    // same 2-pixel drop.
    btndelta->setGeometry(x, Btop + 2, m.buttonWidth, std::max(m.height - 4, 1));
    x += m.buttonWidth + gap;
    Cbdelta->setGeometry(x, Btop, m.stepWidth, m.height);
    x += m.stepWidth + gap;
    prmpanelD->setGeometry(x, Btop, 2 * m.buttonWidth, m.height);
    BtnDDwn->setGeometry(0, 0, m.buttonWidth, m.height);
    btnDup->setGeometry(m.buttonWidth, 0, m.buttonWidth, m.height);
    x += 2 * m.buttonWidth;
    ImgDef->setGeometry(imageLeft, Btop, x - imageLeft, m.height);
    // SetTop centres the edits on the step panel's height; with the equal heights set here the
    // offset is 0.
    SetTop(Btop);
}

void TPrmList::Show() {
    Letter->show();
    Ebox->show();
    // Only a double-click that disabled() took is given back, so repeated disabled() calls before
    // Show do not lose it.
    if (keptDblClick) {
        dblClickOn = true;
        keptDblClick = false;
    }
    // The name button shows pressed while the row is disabled and released when shown.
    Letter->setChecked(false);
    const bool defined = Parameters[index].Defmode;
    Ebox->setEnabled(true);
    Ebox->setReadOnly(defined);
    for (QWidget* w : {static_cast<QWidget*>(Cbdelta), static_cast<QWidget*>(btndelta), prmpanel, prmpanelD})
        w->setVisible(!defined);
    ImgDef->setVisible(defined);
    ImgDef->setEnabled(true);
    // Lowering puts the image beneath the row's sibling controls that share its area.
    if (defined) ImgDef->lower();
}

// The definition image stays visible and is only disabled.
void TPrmList::disabled() {
    for (QWidget* w : {static_cast<QWidget*>(Cbdelta), static_cast<QWidget*>(btndelta), prmpanel, prmpanelD})
        w->hide();
    Letter->setChecked(true);
    Ebox->setReadOnly(true);
    if (dblClickOn) {
        dblClickOn = false;
        keptDblClick = true;
    }
    ImgDef->setEnabled(false);
}

void TPrmList::Hide() {
    for (QWidget* w : {static_cast<QWidget*>(ImgDef), static_cast<QWidget*>(Letter), static_cast<QWidget*>(Ebox),
                       prmpanel, static_cast<QWidget*>(btndelta), static_cast<QWidget*>(Cbdelta), prmpanelD})
        w->hide();
}

void TPrmList::SetTop(int top) {
    Btop = top;
    Letter->move(Letter->x(), top);
    prmpanel->move(prmpanel->x(), top);
    prmpanelD->move(prmpanelD->x(), top);
    ImgDef->move(ImgDef->x(), top);
    btndelta->move(btndelta->x(), top + 2);
    // For an edit 20 high on a 24-high panel, the edit sits 2 pixels below the top.
    Ebox->move(Ebox->x(), top + (prmpanel->height() - Ebox->height()) / 2);
    Cbdelta->move(Cbdelta->x(), top + (prmpanel->height() - Cbdelta->height()) / 2);
}
