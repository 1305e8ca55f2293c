/*
 * Builds the options dialog's tabbed pages and its OK and Cancel buttons, fills every control from
 * the option globals, and handles the clicks that change other controls. OpenOptionsDialog creates
 * the form, records it in DetailForm, selects a page, calls FormShow and runs the form modally
 * before deleting it. FormShow copies the globals into the controls and into working fields such
 * as kmode, Aino or sliceno; the click handlers update those fields and the apply steps read them
 * back. Double-clicks on the tick-step combos and the view bounds open the keypad.
 */
#include "dialogs/options_dialog.h"

#include "coords/scale.h"
#include "core/data_table.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/float_text.h"
#include "core/message_dialog.h"
#include "core/registry_settings.h"
#include "core/start_globals.h"
#include "core/window_offsets.h"
#include "dialogs/calc_form.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/options_services.h"
#include "dialogs/panels_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr TColor kOptionsColor = 0xDFDFDF;

QWidget* NewPage(QTabWidget* Tabs, const char* Name, const QString& Caption) {
    auto* page = new QWidget(Tabs);
    page->setObjectName(QString::fromLatin1(Name));
    Tabs->addTab(page, Caption);
    return page;
}

QString NumberText(Extended V, int Digits) {
    return FormatGeneral(V, Digits, DecimalSep);
}

// Shows a number in an editable combo, whether or not it is one of its items.
void ShowComboNumber(QComboBox* C, Extended V, int Digits) {
    // Index -1 drops any selected item, so the combo shows only the formatted number, even when no
    // item matches it.
    C->setCurrentIndex(-1);
    C->setEditText(NumberText(V, Digits));
}

void Press(QToolButton* B) {
    if (B) B->setChecked(true);
}

} // namespace

// Pages are built in tab order. The panels page is built by TPanelsPage and captioned through the
// options services. The scale page starts as current until SelectPage picks the page to show.
TDetailForm::TDetailForm(QWidget* Parent)
    : TDialogBase(DetailFormOffset, TDialogAnchor::GraphWindow, Parent) {
    setObjectName(QStringLiteral("DetailForm"));
    setWindowTitle(QStringLiteral("オプション"));
    setModal(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(kOptionsColor));
    setPalette(p);

    pagecontrol1 = new QTabWidget(this);
    pagecontrol1->setObjectName(QStringLiteral("pagecontrol1"));
    pagecontrol1->setUsesScrollButtons(false);
    RegularSheet = NewPage(pagecontrol1, "RegularSheet", QStringLiteral("標準設定"));
    AreaSheet = NewPage(pagecontrol1, "AreaSheet", QStringLiteral("領域"));
    ScaleSheet = NewPage(pagecontrol1, "ScaleSheet", QStringLiteral("目盛"));
    graphsheet = NewPage(pagecontrol1, "graphsheet", QStringLiteral("グラフ"));
    FuncSheet = NewPage(pagecontrol1, "FuncSheet", QStringLiteral("関数"));
    FontSheet = NewPage(pagecontrol1, "FontSheet", QStringLiteral("フォント"));
    datapanel = new TPanelsPage(pagecontrol1);
    pagecontrol1->addTab(datapanel, OptionsDialogCalls().PanelWindowCaption());
    pagecontrol1->setTabToolTip(pagecontrol1->indexOf(datapanel),
                                QStringLiteral("ドラッグでパネルの移動可"));
    BuildRegularSheet();
    BuildAreaSheet();
    BuildScaleSheet();
    BuildGraphSheet();
    BuildFuncSheet();
    BuildFontSheet();
    pagecontrol1->setCurrentWidget(ScaleSheet);

    BtnOk = new QPushButton(QStringLiteral("O K"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    btnCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // With auto-default off, Enter in an edit does not press OK or Cancel.
    BtnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOk);
    buttons->addWidget(btnCancel);
    auto* v = new QVBoxLayout(this);
    v->addWidget(pagecontrol1);
    v->addLayout(buttons);

    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(pagecontrol1, &QTabWidget::currentChanged, this, [this] { pagecontrol1Change(); });
}

TDetailForm::~TDetailForm() = default;

// Page 1..6 maps to pages[Page - 1]: opScale (3) gives ScaleSheet and opDataPanel (6) the panels
// page. The font page has no number, and 0 or 7 fall back to the scale page.
void TDetailForm::SelectPage(int Page) {
    QWidget* const pages[] = {RegularSheet, AreaSheet, ScaleSheet, graphsheet, FuncSheet, datapanel};
    QWidget* page = Page >= opRegular && Page <= opDataPanel ? pages[Page - 1] : nullptr;
    pagecontrol1->setCurrentWidget(page ? page : ScaleSheet);
}

void TDetailForm::FormShow() {
    const ScaleT& S = *MainScale;

    // Area.
    Edit3->setText(QString::number(S.x.VHigh));
    Edit4->setText(QString::number(S.y.VHigh));
    const Extended bounds[] = {S.x.Low, S.x.High, S.y.Low, S.y.High};
    for (std::size_t i = 0; i < 4; ++i) {
        // boundShown remembers these 6-digit texts. A bound with more digits shows rounded, and
        // only an edit still holding its shown text stands for the exact value.
        boundShown[i] = NumberText(bounds[i], 6);
        BoundEdits[i]->setText(boundShown[i]);
    }
    cbArea->setChecked(AreaFixed);
    cbRectOn->setChecked(AreaRectify);
    cbScreensize->setChecked(AreaSizeByFile);

    // Scale.
    CheckXAxes->setChecked(S.x.AxesVisible);
    CheckYAxes->setChecked(S.y.AxesVisible);
    cbXscale->setChecked(S.x.ScaleGuideVisible);
    cbYScale->setChecked(S.y.ScaleGuideVisible);
    CheckXScale->setChecked(S.x.ScaleVisible);
    CheckYScale->setChecked(S.y.ScaleVisible);
    CheckXValue->setChecked(S.x.SvalueVisible);
    CheckYValue->setChecked(S.y.SvalueVisible);
    ShowComboNumber(EditX, S.x.Base, 11);
    ShowComboNumber(Edity, S.y.Base, 11);
    EditLx->setText(S.x.Letter);
    EditLy->setText(S.y.Letter);
    Press(S.x.variableLetter == u'x' ? sbVLX : sbVLT);
    cbDegree->setChecked(AddDegreeLetter[0]);
    cbAddi->setChecked(AddDegreeLetter[1]);
    // The width, clamped to 1..3, selects sbL 1..3 for style 0 and sbL 4..6 otherwise: style 1
    // with width 2 presses sbL[5].
    const int width = std::clamp<int>(S.FAxisWidth, 1, 3);
    Press(sbL[(S.AxisStyle == 0 ? 0 : 3) + width]);
    for (int k = 1; k <= 4; ++k) RBmesh[k]->setChecked(RBmesh[k]->group()->id(RBmesh[k]) == S.psmesh);
    sbLP0->setChecked(S.Letterposition == 2);
    sbLP1->setChecked(S.Letterposition == 1);
    Press(AxisType == 1 ? sbAtPolor : sbAtRect);
    // SfSize is seeded here because ApplyScaleOptions keeps it when the size combo holds no
    // number.
    SfSize = LabelFontSize;
    cbTextSize->setCurrentIndex(-1);
    cbTextSize->setEditText(QString::number(SfSize));
    Press(S.LetterFrac ? sbfrc : sbdec);
    Press(MeshColorNo == 1 ? sbAxesColor1 : sbAxesColor0);

    // Graph.
    cbShowSync->setChecked(SegmentShowSync);
    cbShowProperty->setChecked(ShowProperty);
    cbAimgOfPaint->setChecked(AimgOfPaint);
    cbAImgMouseup->setChecked(AimgOnMouseup);
    // Clamped to the indices of sbAimg (0..4); Dmode is likewise clamped to 1..3 to index sbDrawF
    // through Dmode - 1.
    Aino = std::clamp<int>(AfterImageColorNo, 0, 4);
    Press(sbAimg[Aino]);
    Swidth = AllowedScanWidth(ScanWidth);
    // Key i stands for a width of 1 << i, so a scan width of 4 checks sbSwidth[2] only.
    for (int i = 0; i <= 3; ++i) sbSwidth[i]->setChecked((1 << i) == Swidth);
    Dmode = std::clamp<int>(DrawMode, 1, 3);
    Press(sbDrawF[Dmode - 1]);
    Press(capStyle ? sbEs1 : sbEs0);
    CbArcSize->setCurrentIndex(-1);
    CbArcSize->setEditText(QString::number(MarkSize));
    Press(InvertDisplay ? sbreverse : sbnormal);

    // Function.
    kmode = KakuMode == 2 ? 2 : 1;
    Amode = AreaMode == 2 ? 2 : 1;
    Lmode = LogMode == 1 ? 1 : 2;
    Cmode = circleMode;
    Tmode = ThetaMode;
    ShowAngleKeys();
    cbNRadius->setChecked(circleMode == 1);
    cbComplex->setChecked(ComplexMode);
    cbTheta->setChecked(ThetaMode == 1);
    sliceno = Iinterval.SliceNo;
    edSliceno->setText(QString::number(sliceno));
    EditLine->setText(QString::number(RowNo));
    EditColumn->setText(QString::number(ColumnNo));

    // Fonts.
    cbFontStickerEdit->setCurrentText(SctickerEditFont);
    cbFontScriptEdit->setCurrentText(ScriptEditFont);
    cbFontStickerSmall->setCurrentText(SctickerSmallFont);
    cbFontStickerLarge->setCurrentText(SctickerLargeFont);

    datapanel->FormShow();
    // With Pressed false only the y-axis enabling is set; the x label is left as loaded.
    sbAtPolorClick(false);
    ResetPresetButtons();
    // Run once here so the enabling matches the page that was selected before showing.
    pagecontrol1Change();
    adjustSize();
}

void TDetailForm::ShowAngleKeys() {
    Press(kmode == 2 ? SBDeg : SBRad);
    Press(Amode == 2 ? SBAmPi : SBAmZero);
    Press(Lmode == 1 ? SBLmDecimal : SBLmNature);
}

// A failed check returns with the dialog still open and no option written. The apply order matters
// because ApplyAreaOptions redraws from the flags that the earlier steps marked.
void TDetailForm::BtnOkClick() {
    if (!ValidateOptions()) return;
    hide();
    OptionsDialogCalls().PushUndo();
    ApplyGraphOptions();
    ApplyScaleOptions();
    ApplyAreaOptions();
    ApplyFontOptions();
    ApplyDataPanels();
    // Most options travel in the project file.
    ProjectModified = true;
    done(mrOk);
}

void TDetailForm::btnCancelClick() {
    done(mrCancel);
}

void TDetailForm::pagecontrol1Change() {
    // cbAddi is enabled only in complex mode. The degree sign and the angle keys are refreshed
    // from the working fields when their page comes up.
    cbAddi->setEnabled(cbComplex->isChecked());
    QWidget* page = pagecontrol1->currentWidget();
    if (page == ScaleSheet) EnableDegreeSign();
    if (page == FuncSheet) ShowAngleKeys();
}

void TDetailForm::SBRadClick() {
    kmode = 1;
}

void TDetailForm::SBDegClick() {
    // Degrees and complex numbers exclude each other. Choosing degrees warns and unchecks complex,
    // and cbComplexClick warns and falls back to radians.
    kmode = 2;
    if (cbComplex->isChecked()) {
        MsgBox(QStringLiteral("度数法で複素数は扱えません"), TMsgDlgType::mtWarning, mbOK);
        cbComplex->setChecked(false);
    }
}

void TDetailForm::cbComplexClick() {
    if (cbComplex->isChecked() && SBDeg->isChecked()) {
        MsgBox(QStringLiteral("度数法で複素数は扱えません"), TMsgDlgType::mtWarning, mbOK);
        SBRad->setChecked(true);
        kmode = 1;
    }
    cbAddi->setEnabled(cbComplex->isChecked());
}

void TDetailForm::sbVLXClick() {
    EditLx->setText(QStringLiteral("x"));
}

void TDetailForm::sbVLTClick() {
    // Matches the '@' variable that ApplyScaleOptions sets when sbVLX is not pressed.
    EditLx->setText(QStringLiteral("{@}"));
}

void TDetailForm::cbXscaleClick() {
    // Turning a guide off also turns off that axis's grid and values. Only the x side re-evaluates
    // the degree sign, which depends on the x values.
    if (cbXscale->isChecked()) return;
    CheckXScale->setChecked(false);
    CheckXValue->setChecked(false);
    EnableDegreeSign();
}

void TDetailForm::cbYScaleClick() {
    if (cbYScale->isChecked()) return;
    CheckYScale->setChecked(false);
    CheckYValue->setChecked(false);
}

void TDetailForm::EnableDegreeSign() {
    // Reads kmode, so it follows the angle key pressed in this dialog rather than the option
    // already applied.
    cbDegree->setEnabled(kmode == 2 && CheckXValue->isChecked() && CheckXValue->isEnabled());
}

void TDetailForm::sbAtPolorClick(bool Pressed) {
    const bool rect = sbAtRect->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{CheckYAxes, CheckYValue, Edity, EditLy,
                                                      LabelStepY, LabelLetterY})
        w->setEnabled(rect);
    if (Pressed) EditLx->setText(rect ? QStringLiteral("x") : QStringLiteral("X"));
}

// Opens the keypad on the combo with a caption and a bold italic serif font; when there is no
// keypad, nothing happens.
void TDetailForm::EditXDblClick(QComboBox* Combo) {
    TCalcForm* keypad = Keypad();
    if (!keypad) return;
    QFont f(QStringLiteral("Times New Roman"));
    f.setBold(true);
    f.setItalic(true);
    Extended v = 0;
    keypad->SetValuePlusC(QStringLiteral("幅基準値"), f, v, Combo, kOptionsColor);
}

void TDetailForm::xEdit1DblClick(QLineEdit* Edit) {
    TCalcForm* keypad = Keypad();
    if (!keypad) return;
    // BoundEdits 0 and 1 are the x bounds and 2 and 3 the y bounds, which decides the caption.
    const bool isX = Edit == BoundEdits[0] || Edit == BoundEdits[1];
    Extended v = 0;
    keypad->SetValuePlus(isX ? QStringLiteral("x") : QStringLiteral("y"), Edit->font(), v, Edit,
                         kOptionsColor);
}

bool TDetailForm::eventFilter(QObject* watched, QEvent* e) {
    // Double-clicks on an editable combo land on its line edit, so that is what is compared;
    // returning true consumes the event.
    if (e->type() == QEvent::MouseButtonDblClick) {
        for (QComboBox* c : {EditX, Edity})
            if (watched == c->lineEdit()) {
                EditXDblClick(c);
                return true;
            }
        for (QLineEdit* b : BoundEdits)
            if (watched == b) {
                xEdit1DblClick(b);
                return true;
            }
    }
    return TDialogBase::eventFilter(watched, e);
}

void TDetailForm::reject() {
    btnCancelClick();
}

// The form has no parent and is deleted right after the modal run; the result is read before the
// deletion.
int OpenOptionsDialog(int Page) {
    auto* form = new TDetailForm;
    DetailForm = form;
    form->SelectPage(Page);
    form->FormShow();
    const int result = RunModal(*form);
    delete form;
    return result;
}
