/*
 * A modal dialog that turns two grid columns and a row range into a point-sequence record in a
 * free point slot. The constructor only builds widgets; FormShow must run before the dialog is
 * shown, to list the free slots' letters and take default rows and columns from the owner grid's
 * selection. BtnOKClick reads the row texts and builds a record from DefaultPoint whose x and y
 * formulas read Cells(k, column). It stores the record with SetPntData and reports the slot
 * through owner.DrawPointsNO before accepting. Cancelling, leaving both boxes unchecked, or an
 * out-of-range slot rejects and leaves DrawPointsNO untouched.
 */
#include "notes/gwizard.h"

#include "core/data_table.h"
#include "core/document_tables.h"
#include "core/float_text.h"
#include "core/object_lookup.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "core/ui_scale.h"
#include "dialogs/dialog_base.h"
#include "document/store_routines.h"
#include "engine/compile_entry.h"
#include "engine/number_text.h"
#include "notes/doc_form.h"
#include "notes/table_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// White stands for no colour: an unchecked points or line box gets it in BtnOKClick.
constexpr TColor White = 0xFFFFFF;
constexpr TColor Blue = 0xFF0000;

QLabel* NewLabel(const char* Text, const char* Name, QWidget* Parent) {
    auto* l = new QLabel(QString::fromUtf8(Text), Parent);
    l->setObjectName(QString::fromLatin1(Name));
    return l;
}

// Variable names are shown in italic serif, 18 pixels before scaling.
QLabel* VariableLabel(const char* Text, const char* Name, QWidget* Parent) {
    QLabel* l = NewLabel(Text, Name, Parent);
    QFont f(QStringLiteral("Times New Roman"));
    f.setItalic(true);
    f.setPixelSize(Scaled(18));
    l->setFont(f);
    return l;
}

// Items run 0 to ColumnNo, so an item's index equals its column number; FormShow relies on this
// when it selects a column by index.
QComboBox* ColumnBox(const char* Name, QWidget* Parent) {
    auto* b = new QComboBox(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    for (int c = 0; c <= ColumnNo; ++c) b->addItem(QString::number(c));
    return b;
}

// A default colour of a new figure; white (no colour) would draw nothing, so it becomes blue.
std::int32_t ShownColour(std::int32_t Colour) {
    return Colour == static_cast<std::int32_t>(White) ? static_cast<std::int32_t>(Blue) : Colour;
}

// Clamps rather than wraps: 300 becomes 255 and -1 becomes 0.
std::uint8_t Byte(std::int32_t V) {
    return static_cast<std::uint8_t>(std::clamp(V, 0, 255));
}

} // namespace

TGwizard1::TGwizard1(TdocForm& Owner) : QDialog(&Owner), owner(Owner) {
    setObjectName(QStringLiteral("Gwizard1"));
    setWindowTitle(QStringLiteral("散布図作成"));
    QPalette p = palette();
    // The dialog's background takes the grid's fixed-cell colour, while the button panel below
    // takes the dialog base colour.
    p.setColor(QPalette::Window, ToQColor(TStringGrid::FixedColor));
    setPalette(p);
    setAutoFillBackground(true);

    Label1 = VariableLabel(" x ", "Label1", this);
    Label2 = NewLabel("列", "Label2", this);
    ComboBox1 = ColumnBox("ComboBox1", this);
    Label3 = VariableLabel(" y ", "Label3", this);
    Label7 = NewLabel("列", "Label7", this);
    ComboBox2 = ColumnBox("ComboBox2", this);
    Label5 = NewLabel("開始行", "Label5", this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label6 = NewLabel("終了行", "Label6", this);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    cbPOints = new QCheckBox(QStringLiteral("点列"), this);
    cbPOints->setObjectName(QStringLiteral("cbPOints"));
    cbPOints->setChecked(true);
    cbline = new QCheckBox(QStringLiteral("折れ線"), this);
    cbline->setObjectName(QStringLiteral("cbline"));
    cbline->setChecked(true);
    Label4 = NewLabel("図形名", "Label4", this);
    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));

    PanelOk = new QWidget(this);
    PanelOk->setObjectName(QStringLiteral("PanelOk"));
    PanelOk->setAutoFillBackground(true);
    QPalette panel = PanelOk->palette();
    panel.setColor(QPalette::Window, ToQColor(TDialogBase::BackgroundColor));
    PanelOk->setPalette(panel);
    BtnOK = new QPushButton(QStringLiteral("O K"), PanelOk);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    btncancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), PanelOk);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    auto* buttons = new QHBoxLayout(PanelOk);
    buttons->addStretch(1);
    for (QPushButton* b : {BtnOK, btncancel}) {
        b->setFlat(true);
        // With autoDefault off and no default button, pressing Enter in a row edit presses neither
        // OK nor cancel.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(Label2, 0, 2);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(ComboBox2, 1, 1);
    grid->addWidget(Label7, 1, 2);
    grid->addWidget(Label5, 2, 0);
    grid->addWidget(Edit1, 2, 1);
    grid->addWidget(Label6, 3, 0);
    grid->addWidget(Edit2, 3, 1);
    grid->addWidget(cbPOints, 4, 0, 1, 2);
    grid->addWidget(cbline, 5, 0, 1, 2);
    grid->addWidget(Label4, 6, 0);
    grid->addWidget(ComboBox3, 6, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addWidget(PanelOk);
    // The dialog's size is fixed to what the layout needs; the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(btncancel, &QPushButton::clicked, this, [this] { btncancelClick(); });
    for (QComboBox* b : {ComboBox1, ComboBox2})
        connect(b, &QComboBox::currentIndexChanged, this, [this] { EnableOk(); });
    ScaleFormControls(this);
}

void TGwizard1::EnableOk() {
    // An index of -1 means the box has no choice.
    BtnOK->setEnabled(ComboBox1->currentIndex() >= 0 && ComboBox2->currentIndex() >= 0);
}

void TGwizard1::FormShow() {
    ComboBox3->clear();
    // Only empty slots 1 to MaxPoints-1 are offered, by letter; the first is preselected, or none
    // if every slot is taken.
    for (int i = 1; i < MaxPoints; ++i)
        if (PntFunctions[i].kind == pkEmpty) ComboBox3->addItem(QString(PointLetter(i)));
    ComboBox3->setCurrentIndex(ComboBox3->count() > 0 ? 0 : -1);

    const TGridRect s = owner.StringGrid1->Selection();
    Edit1->setText(QString::number(s.Top));
    // A one-row selection runs to the grid's last row, RowNo. Example: only row 3 selected gives
    // rows 3 to RowNo; otherwise the selection's bottom row ends the range.
    Edit2->setText(QString::number(s.Top == s.Bottom ? RowNo : s.Bottom));
    // A column outside the offered ones leaves its box without a choice.
    const auto choose = [](QComboBox* Box, int Column) {
        Box->setCurrentIndex(Column >= 0 && Column < Box->count() ? Column : -1);
    };
    choose(ComboBox1, s.Left);
    // With one column selected, y takes the next column, capped at ColumnNo. Example: column 2
    // gives x = 2 and y = 3, while column ColumnNo gives both ColumnNo. A wider selection uses its
    // left and right edges.
    choose(ComboBox2, s.Left == s.Right ? std::min<int>(s.Left + 1, ColumnNo) : s.Right);
    EnableOk();
}

void TGwizard1::BtnOKClick() {
    // Does nothing unless both columns are chosen.
    if (!BtnOK->isEnabled()) return;
    QString startText = Edit1->text(), endText = Edit2->text();
    Extended start = 0, end = 0;
    if (!EvaluateNumberText(startText, start, true)) return;
    if (!EvaluateNumberText(endText, end, true)) return;
    // With neither points nor line checked there is nothing to draw, so the dialog is rejected and
    // no slot is filled.
    if (!cbPOints->isChecked() && !cbline->isChecked()) {
        reject();
        return;
    }
    // The chosen letter is turned back into a slot number, and any number outside 1 to MaxPoints-1
    // rejects the dialog.
    const int n = PointIndexOfLetter(ComboBox3->currentText());
    if (n < 1 || n >= MaxPoints) {
        reject();
        return;
    }
    const QString X = ComboBox1->currentText(), Y = ComboBox2->currentText();

    TPointFunction rec = DefaultPoint;
    rec.kind = pkPointSequence;
    // The new sequence is labelled with its letter, never with the template's placeholder.
    rec.Caption = QString(PointLetter(n));
    // With a list separator of ',' and columns 2 and 5, these become "Cells(k,2)" and
    // "Cells(k,5)"; each text is compiled for slot n once it is set.
    rec.px.TextType = QStringLiteral("Cells(k") + ListSep + X + u')';
    rec.Py.TextType = QStringLiteral("Cells(k") + ListSep + Y + u')';
    CompileFormulaText(rec.px, n);
    CompileFormulaText(rec.Py, n);
    rec.EquationDimension = Byte(DefaultFigureStyle.Dimension);
    SyncPointFunctionText(rec, true);
    // pV is compiled only after SyncPointFunctionText has run on the record.
    CompileFormulaText(rec.pV, n);
    rec.prmChar = u'k';
    // The parameter k runs from the start row to the end row in steps of 1 (prmD). Both bounds are
    // written with 15 digits and the decimal separator, then compiled.
    rec.PrmHighStr.TextType = FormatGeneral(end, 15, DecimalSep);
    rec.prmLowStr.TextType = FormatGeneral(start, 15, DecimalSep);
    CompileFormulaText(rec.PrmHighStr, n);
    CompileFormulaText(rec.prmLowStr, n);
    rec.prmD = 1;
    const TFigureStyle& style = DefaultFigureStyle;
    // A checked part gets the default style's colour, with white swapped for blue; an unchecked
    // part gets White and so is not drawn.
    rec.PColorNo = cbPOints->isChecked() ? ShownColour(style.ColorNo1) : static_cast<std::int32_t>(White);
    rec.RcolorNo = cbline->isChecked() ? ShownColour(style.RColorNo1) : static_cast<std::int32_t>(White);
    rec.PWidth = Byte(style.Width);
    rec.RWidth = Byte(style.RWidth);
    rec.Lstyle = Byte(style.LineStyle);
    // The record is stored first; only then is the slot reported to the owner and the dialog
    // accepted.
    SetPntData(n, rec);
    owner.DrawPointsNO = n;
    accept();
}

void TGwizard1::btncancelClick() {
    reject();
}
