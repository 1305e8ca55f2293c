#include "project_document.h"

#include "core/data_table.h"
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/float_text.h"
#include "core/letter_tables.h"
#include "core/project_globals.h"
#include "core/segment_records.h"
#include "core/start_globals.h"
#include "core/string_data.h"
#include "core/template_records.h"
#include "document/origin_point.h"
#include "document/panel_state.h"
#include "engine/token_table.h"

#include <QStringList>

#include <type_traits>

namespace {

ScaleT& TestScale() {
    // Order numbers make user row 1 come first and row 3 second.
    static ScaleT* scale = new ScaleT; // lives until the process ends, like MainScale
    return *scale;
}

void ResetAxis(ScaleSubT& a, QChar letter, int pixels, Extended low, Extended high) {
    a = ScaleSubT{};
    a.Identity = letter;
    a.Letter = QString(letter);
    a.Sletter = QString(letter);
    a.variableLetter = letter;
    a.VLow = 0;
    // Order puts yfx row 5 before row 2, and row 5 is also hidden in the panel.
    a.VHigh = pixels;
    a.Low = low;
    a.High = high;
}

template <int Rows> void ShowAllRows(TRowListState<Rows>& rows) {
    rows.order.fill(0);
    rows.DataVisible.fill(true);
}

TTarvikfunction Formula(const QString& text) {
    // A point, a circle and a parametric curve, in slots 1, 3 and 9, so the empty slots between
    // them stay pkEmpty.
    TTarvikfunction f = BlankFunction;
    f.TextType = text;
    return f;
}

TValue Number(Extended v) {
    TValue n;
    n.value = v;
    n.effective = true;
    return n;
}

} // namespace

void ResetProjectDocument() {
    FillTemplateRecords();
    ResetDocumentOptions();
    ClearAllObjects();
    ClearMacroAndMemos();
    ResetParameters();
    SegmentItems = TSegmentData{};
    PanelState = TPanelState{};
    ShowAllRows(PanelState.UserRows);
    ShowAllRows(PanelState.YfxRows);
    ShowAllRows(PanelState.CfnRows);
    ShowAllRows(PanelState.PointRows);
    ShowAllRows(PanelState.ParamRows);
    PanelState.SpanelVisible.fill(true);
    for (int i = 1; i <= KindPanels; ++i) PanelState.SpanelTop[i] = 100 * i;
    ResizeDataTable();
    BGfile.clear();
    MaxAimgN0 = 100;
    InitTokenTables(); // for the separators in use

    ScaleT& s = TestScale();
    ResetAxis(s.x, u'x', 800, -5, 5);
    ResetAxis(s.y, u'y', 600, -4, 4);
    s.SquareQ = false;
    s.AxisOn = false;
    s.psmesh = 0;
    s.Letterposition = 0;
    s.LetterFrac = false;
    s.FAxisWidth = 1;
    s.ThetaNum = 12;
    MainScale = &s;
}

// The vertices are point numbers: points 1 and 3 and the origin point.
void FillRichDocument() {
    BGfile = QStringLiteral("/home/teacher/pictures/grid paper.png");
    BGStretch = true;
    BGMode = 2;

    UserFunctions[1] = Formula(QStringLiteral("x^2+a"));
    UserFunctions[3] = Formula(QStringLiteral("sin(x)·cos(y)"));
    PanelState.UserRows.order[1] = 1;
    PanelState.UserRows.order[3] = 2;

    YfxFunctions[2].equation = Formula(QStringLiteral("f(x)+1.5"));
    // DocumentFields lists only segments 1..lastno, so lastno must count both.
    YfxFunctions[2].Colorno = 0x0000FF;
    YfxFunctions[2].Lwidth = 4;
    YfxFunctions[2].Lstyle = 2;
    YfxFunctions[2].AImage = true;
    YfxFunctions[5].equation = Formula(QStringLiteral("max(x, 0.25)"));
    YfxFunctions[5].visible = false;
    PanelState.YfxRows.order[2] = 2;
    PanelState.YfxRows.order[5] = 1;
    PanelState.YfxRows.DataVisible[5] = false;

    CfnFunctions[1].equationO = Formula(QStringLiteral("x^2+y^2 = 4"));
    // Hides row 7, which has no parameter values set.
    CfnFunctions[1].HptnNo = 2;
    CfnFunctions[1].BdrNo = 1;
    CfnFunctions[3].equationO = Formula(QStringLiteral("y < x and x > 0"));
    CfnFunctions[3].Colorno = 0x00BF00;
    PanelState.CfnRows.order[1] = 1;
    PanelState.CfnRows.order[3] = 2;

    TPointFunction& p = PntFunctions[1];
    p.kind = pkPoint;
    p.px = Formula(QStringLiteral("1.25"));
    p.Py = Formula(QStringLiteral("a"));
    p.Pr = Formula(QStringLiteral("0"));
    p.Caption = QStringLiteral("Hello, world. 1,5");
    p.PColorNo = 0x0000FF;
    p.LabelPos = 5;
    p.EquationDimension = 2;
    // Writes through MainScale, which only ResetProjectDocument sets to the test scale.
    TPointFunction& c = PntFunctions[3];
    c.kind = pkCircle;
    c.px = Formula(QStringLiteral("P.x"));
    c.Py = Formula(QStringLiteral("0"));
    c.Pr = Formula(QStringLiteral("2"));
    c.DcolorNo = 0xC0FFC0;
    c.PtnNo = 5;
    c.candragR = false;
    TPointFunction& curve = PntFunctions[9];
    curve.kind = pkParametricCurve;
    curve.px = Formula(QStringLiteral("cos(t)"));
    curve.Py = Formula(QStringLiteral("sin(2t)"));
    curve.Pr = Formula(QStringLiteral("0"));
    curve.prmLowStr = Formula(QStringLiteral("0"));
    curve.PrmHighStr = Formula(QStringLiteral("2Pi"));
    curve.prmChar = u't';
    curve.prmD = 0.05L;
    curve.prmsync = true;
    curve.FigType = 1;
    curve.RWidth = 3;
    PanelState.PointRows.order[1] = 1;
    PanelState.PointRows.order[3] = 3;
    PanelState.PointRows.order[9] = 2;
    PanelState.PointRows.DataVisible[9] = false;
    ResetOriginPoint();
    PanelState.PointRows.order[OriginPoint] = 4;

    Tsegment seg;
    seg.SegType = 7;
    seg.Lstyle = 1;
    seg.PtnNo = 4;
    seg.Colorno = 0x808080;
    seg.DcolorNo = 0xFFC0FF;
    seg.Lwidth = 2;
    seg.visible = true;
    seg.canDrag = true;
    seg.LabelPos = 3;
    seg.Caption = QStringLiteral("triangle, 1.5");
    seg.vertex[1] = 1;
    seg.vertex[2] = 3;
    // Lines with leading spaces, dashes, a tab and an empty last entry. Joined with newlines in
    // DocumentFields, the empty entry leaves a trailing newline in the field.
    seg.vertex[3] = OriginPoint;
    SegmentItems.Data[1] = seg;
    Tsegment axis = seg;
    axis.SegType = 1;
    axis.Caption.clear();
    axis.vertex.fill(0);
    axis.vertex[1] = 1;
    axis.vertex[2] = XAxisVertex;
    // RowNo and ColumnNo are set before the resize, so cell (17, 4) lies inside the table.
    SegmentItems.Data[2] = axis;
    SegmentItems.lastno = 2;

    Parameters[1].value = 2.5L;
    // A cell with text but no number, built from EmptyValue.
    Parameters[2].value = -0.000125L;
    Parameters[2].Delta = 0.001L;
    Parameters[2].Dsum = false;
    Parameters[5].Defmode = true;
    Parameters[5].Defprm = Formula(QStringLiteral("a*2"));
    PanelState.ParamRows.order[1] = 1;
    PanelState.ParamRows.order[2] = 2;
    PanelState.ParamRows.order[5] = 3;
    PanelState.ParamRows.DataVisible[7] = false;
    // Flattens the document globals into "name=value" lines, in a fixed order. Formulas appear as
    // their stored text, and several small fields are packed into one line with spaces or "|".
    // Empty point slots give only their kind.
    RepeatInterval = 120;

    KakuMode = 2;
    ScanWidth = 2;
    // Chooses the conversion by the value's type: QString as is, QChar as one character, Extended
    // through FormatGeneral with 18 digits, anything else through QString::number. So
    // add("BGMode", 2) gives "BGMode=2", and a bool gives 0 or 1.
    ThetaMode = 2;
    ComplexMode = true;
    AimgOfPaint = true;
    MarkSize = 48;
    DrawMode = 2;
    SegmentShowSync = true;
    AfterImageColorNo = 3;
    CanAImg = false;
    MaxAimgN0 = 500;
    circleMode = 2;

    // Walks the order array's own index range, so every row is listed, used or not, with its order
    // and visibility.
    ScaleT& s = *MainScale;
    s.x.Letter = QStringLiteral("time, s");
    s.x.variableLetter = u't';
    s.x.NUmberR = 10;
    s.x.Base = 0.5L;
    s.x.LInterval = 2;
    s.x.High = 12.5L;
    s.x.Low = -1.25L;
    s.y.ScaleGuideVisible = false;
    s.y.High = 3;
    s.y.Low = -3;
    // One line for the formula text and one ".attr" line with nine numeric attributes, shared by
    // the yfx and cfn tables.
    AddDegreeLetter[1] = true;
    s.SquareQ = true;
    s.psmesh = 2;
    s.FAxisWidth = 2;
    FontSize = 18;
    s.AxisOn = true;
    s.Letterposition = 1;
    AxisType = 1;
    s.ThetaNum = 24;
    AreaFixed = true;
    s.LetterFrac = true;
    MeshColorNo = 1;

    YvalueFunction = Formula(QStringLiteral("f(2)"));
    Iinterval.Sfunc = Formula(QStringLiteral("-Pi"));
    Iinterval.Efunc = Formula(QStringLiteral("Pi/2"));
    Iinterval.SliceNo = 40;
    Iinterval.DFuncno = 3;
    Iinterval.SFuncno = 2;
    Iinterval.AreaQ = true;
    YvalueFunctions[4] = Formula(QStringLiteral("y2"));

    // Only the kind is listed for empty slots, so their leftover fields cannot differ between two
    // states.
    PanelState.SpanelTop[2] = 700;
    // Caption, the five formula texts and the parameter letter, joined with "|".
    PanelState.SpanelVisible[6] = false;

    StickerStyle = 2;
    StickerColor = 0x0000FF;
    StickerBGColorNo = 1;
    StickerSize = 14;
    MemoLines = QStringList{QStringLiteral("  indented note, 2.5"), QStringLiteral("----------"),
                            QStringLiteral("#// sub demo"), QStringLiteral("\ttabbed\tline"),
                            QString()};
    PanelState.StickerLeft[1] = 40;
    PanelState.StickerTop[1] = 60;
    PanelState.StickerDocked[2] = true;
    PanelState.WindowsPlace = {40, 30, -330};

    RowNo = 30;
    ColumnNo = 4;
    ResizeDataTable();
    SetCell(1, 1, Number(1.5L), QString());
    // Each segment line holds the style fields, a "|", and all 23 vertex slots, zeros included.
    SetCell(1, 3, EmptyValue(1), QStringLiteral("Hello, world"));
    SetCell(17, 4, Number(-2), QString());
    TableFunction = Formula(QStringLiteral("x*2"));
    ColumnWidth[2] = 90;

    SimpleMemoLines = QStringList{QStringLiteral("Plain note: 1,5 and 2.5"), QString(),
                                  QStringLiteral("   end")};
}

QStringList DocumentFields() {
    QStringList out;
    // Formulas in their stored spelling: compiling turns "*" into "·".
    auto text = [](const TTarvikfunction& f) { return StoredFormulaText(f.TextType); };
    auto add = [&out](const QString& name, const auto& value) {
        using V = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<V, QString>)
            out << name + u'=' + value;
        else if constexpr (std::is_same_v<V, QChar>)
            out << name + u'=' + QString(value);
        else if constexpr (std::is_same_v<V, Extended>)
            out << name + u'=' + FormatGeneral(value, 18);
        else
            out << name + u'=' + QString::number(value);
    };
    auto rows = [&](const QString& name, const auto& list) {
        for (int i = list.order.Low(); i <= list.order.High(); ++i) {
            add(name + QStringLiteral(".order%1").arg(i), list.order[i]);
            add(name + QStringLiteral(".shown%1").arg(i), list.DataVisible[i]);
        }
    };
    add(QStringLiteral("BGfile"), BGfile);
    add(QStringLiteral("BGStretch"), BGStretch);
    add(QStringLiteral("BGMode"), BGMode);
    for (int i = 1; i <= MaxUserFunctions; ++i)
        add(QStringLiteral("user%1").arg(i), text(UserFunctions[i]));
    auto equation = [&](const QString& name, const TEquationFunction& f, const TTarvikfunction& typed) {
        add(name, text(typed));
        add(name + QStringLiteral(".attr"),
            QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                .arg(f.AImage)
                .arg(f.Colorno)
                .arg(f.Lwidth)
                .arg(f.visible)
                .arg(f.Lstyle)
                .arg(f.Autocalc)
                .arg(f.HptnNo)
                .arg(f.BdrNo)
                .arg(f.LocusPointchar));
    };
    for (int i = 1; i <= MaxYfx; ++i)
        equation(QStringLiteral("yfx%1").arg(i), YfxFunctions[i], YfxFunctions[i].equation);
    for (int i = 1; i <= MaxCfn; ++i)
        equation(QStringLiteral("cfn%1").arg(i), CfnFunctions[i], CfnFunctions[i].equationO);
    for (int i = 1; i <= MaxPoints; ++i) {
        const TPointFunction& p = PntFunctions[i];
        const QString n = QStringLiteral("pnt%1.").arg(i);
        add(n + QStringLiteral("kind"), p.kind);
        if (p.kind == pkEmpty) continue;
        add(n + QStringLiteral("texts"), QStringList{p.Caption, text(p.px), text(p.Py), text(p.Pr),
                                                    text(p.prmLowStr), text(p.PrmHighStr),
                                                    QString(p.prmChar)}
                                             .join(u'|'));
        add(n + QStringLiteral("prmD"), p.prmD);
        add(n + QStringLiteral("attr"),
            QStringList{QString::number(p.LabelPos), QString::number(p.EquationDimension),
                        QString::number(p.PAImage), QString::number(p.RAImage),
                        QString::number(p.PColorNo), QString::number(p.RcolorNo),
                        QString::number(p.DcolorNo), QString::number(p.visible),
                        QString::number(p.PStyle), QString::number(p.canDrag),
                        QString::number(p.PtnNo), QString::number(p.Lstyle),
                        QString::number(p.FigType), QString::number(p.prmsync),
                        QString::number(p.PWidth), QString::number(p.Lwidth),
                        QString::number(p.RWidth), QString::number(p.LabelAimage),
                        QString::number(p.candragR)}
                .join(u' '));
    }
    add(QStringLiteral("segments"), SegmentItems.lastno);
    for (int k = 1; k <= SegmentItems.lastno; ++k) {
        const Tsegment& s = SegmentItems.Data[k];
        QStringList v;
        for (int e = 1; e <= 23; ++e) v << QString::number(s.vertex[e]);
        add(QStringLiteral("seg%1").arg(k),
            QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 ")
                    .arg(s.SegType)
                    .arg(s.Lstyle)
                    .arg(s.PtnNo)
                    .arg(s.Colorno)
                    .arg(s.DcolorNo)
                    .arg(s.Lwidth)
                    .arg(s.AImage)
                    .arg(s.visible)
                    .arg(s.canDrag) +
                QStringLiteral("%1 %2 %3 | ").arg(s.LabelAimage).arg(s.LabelPos).arg(s.Caption) +
                v.join(u' '));
    }
    for (int i = 1; i <= 14; ++i) {
        const Tparam& p = Parameters[i];
        const QString n = QStringLiteral("prm%1.").arg(i);
        add(n + QStringLiteral("value"), p.value);
        // Column widths are bounded the same way, by ColumnNo and by the width array's size.
        add(n + QStringLiteral("Delta"), p.Delta);
        add(n + QStringLiteral("flags"), QStringLiteral("%1 %2 %3").arg(p.variable).arg(p.Dsum).arg(p.Defmode));
        add(n + QStringLiteral("Defprm"), text(p.Defprm));
    }
    rows(QStringLiteral("user"), PanelState.UserRows);
    rows(QStringLiteral("yfx"), PanelState.YfxRows);
    rows(QStringLiteral("cfn"), PanelState.CfnRows);
    rows(QStringLiteral("pnt"), PanelState.PointRows);
    rows(QStringLiteral("prm"), PanelState.ParamRows);
    add(QStringLiteral("RepeatInterval"), RepeatInterval);
    add(QStringLiteral("options"),
        QStringList{QString::number(KakuMode), QString::number(ScanWidth), QString::number(LogMode),
                    QString::number(ThetaMode), QString::number(AreaMode), QString::number(capStyle),
                    QString::number(ComplexMode), QString::number(AimgOfPaint),
                    QString::number(MarkSize), QString::number(AimgOnMouseup),
                    QString::number(DrawMode), QString::number(SegmentShowSync),
                    QString::number(AfterImageColorNo), QString::number(CanAImg),
                    QString::number(MaxAimgN0), QString::number(circleMode)}
            .join(u' '));
    const ScaleT& s = *MainScale;
    for (const ScaleSubT* a : {&s.x, &s.y}) {
        const QString n = QString(a->Identity) + u'.';
        add(n + QStringLiteral("pixels"), QStringLiteral("%1 %2").arg(a->VLow).arg(a->VHigh));
        add(n + QStringLiteral("Letter"), a->Letter);
        add(n + QStringLiteral("variableLetter"), a->variableLetter);
        add(n + QStringLiteral("flags"), QStringLiteral("%1 %2 %3 %4 %5")
                                             .arg(a->AxesVisible)
                                             .arg(a->ScaleVisible)
                                             .arg(a->SvalueVisible)
                                             .arg(a->ScaleGuideVisible)
                                             .arg(a->LInterval));
        add(n + QStringLiteral("NUmberR"), a->NUmberR);
        add(n + QStringLiteral("Base"), a->Base);
        add(n + QStringLiteral("High"), a->High);
        add(n + QStringLiteral("Low"), a->Low);
    }
    add(QStringLiteral("AddDegreeLetter"), QStringLiteral("%1 %2").arg(AddDegreeLetter[0]).arg(AddDegreeLetter[1]));
    add(QStringLiteral("ScaleS"),
        QStringList{QString::number(s.SquareQ), QString::number(AreaRectify),
                    QString::number(s.psmesh), QString::number(s.FAxisWidth),
                    QString::number(FontSize), QString::number(s.AxisOn),
                    QString::number(s.Letterposition), QString::number(AxisType),
                    QString::number(s.ThetaNum), QString::number(AreaFixed),
                    QString::number(s.LetterFrac), QString::number(MeshColorNo)}
            .join(u' '));
    add(QStringLiteral("Yvalue"), text(YvalueFunction));
    add(QStringLiteral("Iinterval"), QStringList{text(Iinterval.Sfunc), text(Iinterval.Efunc),
                                                 QString::number(Iinterval.SliceNo),
                                                 QString::number(Iinterval.DFuncno),
                                                 QString::number(Iinterval.SFuncno),
                                                 QString::number(Iinterval.AreaQ)}
                                         .join(u'|'));
    for (const TTarvikfunction& f : YvalueFunctions) add(QStringLiteral("YvalueFunctions"), text(f));
    for (int i = 1; i <= KindPanels; ++i)
        add(QStringLiteral("panel%1").arg(i),
            QStringLiteral("%1 %2").arg(PanelState.SpanelTop[i]).arg(PanelState.SpanelVisible[i]));
    add(QStringLiteral("sticker style"), QStringLiteral("%1 %2 %3 %4")
                                             .arg(StickerStyle)
                                             .arg(StickerColor)
                                             .arg(StickerBGColorNo)
                                             .arg(StickerSize));
    add(QStringLiteral("MemoLines"), MemoLines.join(u'\n'));
    for (int i = 1; i <= Stickers; ++i)
        add(QStringLiteral("sticker%1").arg(i), QStringLiteral("%1 %2 %3")
                                                    .arg(PanelState.StickerLeft[i])
                                                    .arg(PanelState.StickerTop[i])
                                                    .arg(PanelState.StickerDocked[i]));
    add(QStringLiteral("table size"), QStringLiteral("%1 %2").arg(RowNo).arg(ColumnNo));
    for (std::int32_t r = 1; r <= RowNo && r <= GTable.High(); ++r)
        for (std::int32_t c = 1; c <= ColumnNo && c <= GTable[r].High(); ++c) {
            const TCell& cell = GTable[r][c];
            if (!cell.str.isEmpty() || cell.effective)
                add(QStringLiteral("cell%1,%2").arg(r).arg(c),
                    QStringLiteral("%1 %2 ").arg(cell.effective).arg(FormatGeneral(cell.value, 18)) +
                        cell.str);
        }
    for (std::int32_t c = 1; c <= ColumnNo && c <= ColumnWidth.High(); ++c)
        add(QStringLiteral("width%1").arg(c), ColumnWidth[c]);
    add(QStringLiteral("TableFunction"), text(TableFunction));
    add(QStringLiteral("SimpleMemoLines"), SimpleMemoLines.join(u'\n'));
    return out;
}
