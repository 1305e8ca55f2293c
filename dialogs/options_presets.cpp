// The options dialog's preset page and the reset keys of the other pages. Both only fill
// controls; OK applies what they filled.
#include "coords/scale.h"
#include "core/float_text.h"
#include "core/registry_settings.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "dialogs/options_dialog.h"
#include "render/font_size.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>


namespace {

// Table size used when the registry holds no row or column count.
constexpr int kDefaultRows = 200;
constexpr int kDefaultColumns = 10;

// The view bounds are shown with six digits.
QString Bound(Extended V) {
    // Passes the global DecimalSep to FormatGeneral along with the six-digit count.
    return FormatGeneral(V, 6, DecimalSep);
}

// "-5 ≤ x ≤ 5"
QString RangeText(Extended Low, Extended High, const char* Axis) {
    return Bound(Low) + QStringLiteral(" ≤ ") + QLatin1String(Axis) + QStringLiteral(" ≤ ") +
           Bound(High);
}

// Replaces "Pi" only for the caption, so "Pi/2" shows as "π/2". FillPreset writes the raw step
// text into the combos.
QString StepText(const char16_t* Step) {
    return QString::fromUtf16(Step).replace(QStringLiteral("Pi"), QStringLiteral("π"));
}

// The caption has four lines: the label, the x range, the y range and the step values. The y step
// is appended only when present and different from the x step, so SB2 shows "π/2, 1" and SB1 shows
// only "1".
QString PresetCaption(const TOptionPreset& P) {
    QString steps = QStringLiteral("目盛幅基準値 ") + StepText(P.xStep);
    if (P.yStep && QStringView(P.yStep) != QStringView(P.xStep))
        steps += QStringLiteral(", ") + StepText(P.yStep);
    return QString::fromUtf16(P.label) + u'\n' + RangeText(P.xLow, P.xHigh, "x") + u'\n' +
           RangeText(P.yLow, P.yHigh, "y") + u'\n' + steps;
}

} // namespace

// A null y step, as in SBPolor, leaves Edity's text as it was. The kmode value of 1 or 2 selects
// SBRad or SBDeg in FillPreset.
const std::array<TOptionPreset, 6> OptionPresets{{
    {"SB1", u"弧度法", 1, false, -5, 5, -5, 5, u"1", u"1", false, false},
    {"SB2", u"弧度法", 1, false, -4, 4, -4, 4, u"Pi/2", u"1", false, false},
    {"SB3", u"度数法", 2, false, -100, 380, -4, 4, u"90", u"1", false, true},
    {"sb4", u"度数法", 2, false, -5, 5, -5, 5, u"1", u"1", false, false},
    {"SBPolor", u"極座標目盛", 1, false, -5, 5, -5, 5, u"1", nullptr, true, false},
    {"sbcomp", u"複素数平面", 1, true, -5, 5, -5, 5, u"1", u"1", false, false},
}};

// Six presets fill a 3x2 grid at row i/2, column i%2, so i = 4 goes to row 2, column 0. The keys
// are checkable but share no group; PresetClick keeps only one down.
void TDetailForm::BuildRegularSheet() {
    auto* grid = new QGridLayout(RegularSheet);
    for (std::size_t i = 0; i < OptionPresets.size(); ++i) {
        const TOptionPreset& P = OptionPresets[i];
        auto* frame = new QFrame(RegularSheet);
        frame->setObjectName(QLatin1String(P.name) + QStringLiteral("Frame"));
        frame->setLineWidth(2);
        auto* key = new QToolButton(frame);
        key->setObjectName(QLatin1String(P.name));
        key->setCheckable(true);
        key->setText(PresetCaption(P));
        key->setMinimumSize(Scaled(150), Scaled(80));
        auto* v = new QVBoxLayout(frame);
        v->setContentsMargins(3, 3, 3, 3);
        v->addWidget(key);
        grid->addWidget(frame, int(i / 2), int(i % 2));
        PresetKeys[i] = key;
        PresetFrames[i] = frame;
        connect(key, &QToolButton::clicked, this, [this, i] { PresetClick(int(i)); });
    }
    grid->setRowStretch(3, 1);
}

// Clearing every key comes before marking the chosen one; in the other order the chosen key would
// be lifted again. at() rejects an index outside the six presets.
void TDetailForm::PresetClick(int i) {
    const auto at = std::size_t(i);
    FillPreset(OptionPresets.at(at));
    ResetPresetButtons();
    PresetFrames[at]->setFrameShape(QFrame::NoFrame);
    PresetKeys[at]->setChecked(true);
}

// Only fills controls. A complex preset forces radians (kmode 1) whatever its own kmode.
// sbAtPolorClick runs after the polar or rectangular key is set, so it sees the new choice.
void TDetailForm::FillPreset(const TOptionPreset& P) {
    const Extended bounds[] = {P.xLow, P.xHigh, P.yLow, P.yHigh};
    for (std::size_t i = 0; i < 4; ++i) BoundEdits[i]->setText(Bound(bounds[i]));
    if (P.xStep) EditX->setEditText(QString::fromUtf16(P.xStep));
    if (P.yStep) Edity->setEditText(QString::fromUtf16(P.yStep));
    cbDegree->setChecked(P.degreeSign);
    kmode = P.kmode;
    for (QCheckBox* c : {CheckXAxes, CheckYAxes, CheckXScale, CheckYScale}) c->setChecked(true);
    (P.polar ? sbAtPolor : sbAtRect)->setChecked(true);
    sbAtPolorClick(true);
    cbComplex->setChecked(P.complex);
    if (P.complex) kmode = 1;
    SBRad->setChecked(kmode == 1);
    SBDeg->setChecked(kmode == 2);
    cbAddi->setEnabled(P.complex);
    EnableDegreeSign();
}

void TDetailForm::ResetPresetButtons() {
    for (std::size_t i = 0; i < PresetKeys.size(); ++i) {
        PresetFrames[i]->setFrameShape(QFrame::Box);
        PresetKeys[i]->setChecked(false);
    }
}

// Takes the bounds and widths from MainScale's initial values and records in AreaInitialized that
// the page was reset.
void TDetailForm::AreaInit() {
    const ScaleT& S = *MainScale;
    const Extended bounds[] = {S.x.InitLow, S.x.InitHigh, S.y.InitLow, S.y.InitHigh};
    for (std::size_t i = 0; i < 4; ++i) BoundEdits[i]->setText(Bound(bounds[i]));
    Edit3->setText(QString::number(S.x.Initwidth));
    Edit4->setText(QString::number(S.y.Initwidth));
    cbRectOn->setChecked(true);
    cbArea->setChecked(false);
    cbScreensize->setChecked(false);
    AreaInitialized = true;
}

// Checking the first key of each exclusive group unchecks the rest. Clearing the text size index
// first leaves no list item selected under the edit text.
void TDetailForm::ScaleInit() {
    for (QCheckBox* c : {CheckXAxes, CheckYAxes, cbXscale, cbYScale, CheckXScale, CheckYScale,
                         CheckXValue, CheckYValue})
        c->setChecked(true);
    EditX->setEditText(QStringLiteral("1"));
    Edity->setEditText(QStringLiteral("1"));
    EditLx->setText(QStringLiteral("x"));
    EditLy->setText(QStringLiteral("y"));
    for (QToolButton* b : {sbVLX, sbL[1], RBmesh[1], sbdec, sbAxesColor0}) b->setChecked(true);
    cbTextSize->setCurrentIndex(-1);
    cbTextSize->setEditText(QString::number(OptionSampleTextSize));
    cbDegree->setChecked(false);
    cbAddi->setChecked(false);
    sbLP0->setChecked(false);
    sbLP1->setChecked(false);
    EnableDegreeSign();
}

// setChecked does not emit idClicked, so the variables are set by hand to match the keys: Dmode 1
// is automatic, Swidth 4 is sbSwidth[2] ("1/4"), and Aino 2 is sbAimg[2] ("50%").
void TDetailForm::btnInit3Click() {
    Dmode = 1;
    Swidth = 4;
    Aino = 2;
    sbDrawF[0]->setChecked(true);
    sbSwidth[2]->setChecked(true);
    sbAimg[2]->setChecked(true);
    sbEs0->setChecked(true);
    cbShowProperty->setChecked(false);
    cbAimgOfPaint->setChecked(false);
    CbArcSize->setCurrentIndex(-1);
    CbArcSize->setEditText(QStringLiteral("32"));
    sbnormal->setChecked(true);
    cbAImgMouseup->setChecked(true);
}

// As on the graph page, the mode variables are set alongside the keys. The table size is read from
// Option\Function, falling back to 200 rows and 10 columns.
void TDetailForm::btnInit4Click() {
    Lmode = 2;
    kmode = 1;
    Amode = 1;
    SBLmNature->setChecked(true);
    SBRad->setChecked(true);
    SBAmZero->setChecked(true);
    cbTheta->setChecked(true);
    cbNRadius->setChecked(true);
    cbComplex->setChecked(false);
    cbAddi->setEnabled(false);
    const TRegKey fn = OpenRegKey(QStringLiteral("Option\\Function"), false);
    EditLine->setText(QString::number(ReadRegInteger(fn, QStringLiteral("Table_LineNo"), kDefaultRows)));
    EditColumn->setText(
        QString::number(ReadRegInteger(fn, QStringLiteral("Table_ColumnNo"), kDefaultColumns)));
}

// Both editing fonts reset to the UI font; the sticker fonts reset to fixed family names.
void TDetailForm::btninit5Click() {
    cbFontStickerEdit->setCurrentText(UIFontName);
    cbFontScriptEdit->setCurrentText(UIFontName);
    cbFontStickerLarge->setCurrentText(QStringLiteral("ＭＳ Ｐゴシック"));
    cbFontStickerSmall->setCurrentText(QStringLiteral("Times New Roman"));
}
