#include "project_document.h"

#include "core/data_table.h"
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/project_globals.h"
#include "core/segment_records.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "datapanel/panel_state.h"

#include <QStringList>

namespace {

ScaleT& TestScale() {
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
    a.VHigh = pixels;
    a.Low = low;
    a.High = high;
}

template <int Rows> void ShowAllRows(TRowListState<Rows>& rows) {
    rows.order.fill(0);
    rows.DataVisible.fill(true);
}

TTarvikfunction Formula(const QString& text) {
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
    ProjectPath.clear();
    MaxAimgN0 = 100;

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

void FillRichDocument() {
    BGfile = QStringLiteral("/home/teacher/pictures/grid paper.png");
    BGStretch = true;
    BGMode = 2;

    UserFunctions[1] = Formula(QStringLiteral("x^2+a"));
    UserFunctions[3] = Formula(QStringLiteral("sin(x)·cos(y)"));
    PanelState.UserRows.order[1] = 1;
    PanelState.UserRows.order[3] = 2;

    YfxFunctions[2].equation = Formula(QStringLiteral("f(x)+1.5"));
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
    p.Caption = QStringLiteral("  Hello, world. 1,5");
    p.PColorNo = 0x0000FF;
    p.LabelPos = 5;
    p.EquationDimension = 2;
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
    seg.vertex[3] = OriginPoint;
    SegmentItems.Data[1] = seg;
    Tsegment axis = seg;
    axis.SegType = 1;
    axis.Caption.clear();
    axis.vertex.fill(0);
    axis.vertex[1] = 1;
    axis.vertex[2] = XAxisVertex;
    SegmentItems.Data[2] = axis;
    SegmentItems.lastno = 2;

    Parameters[1].value = 2.5L;
    Parameters[2].value = -0.000125L;
    Parameters[2].Delta = 0.001L;
    Parameters[2].Dsum = false;
    Parameters[5].Defmode = true;
    Parameters[5].Defprm = Formula(QStringLiteral("a*2"));
    PanelState.ParamRows.order[1] = 1;
    PanelState.ParamRows.order[2] = 2;
    PanelState.ParamRows.order[5] = 3;
    PanelState.ParamRows.DataVisible[7] = false;
    RepeatInterval = 120;

    KakuMode = 2;
    ScanWidth = 2;
    ThetaMode = 2;
    ComplexMode = true;
    AimgOfPaint = true;
    MarkSize = 48;
    DrawMode = 2;
    SegmentShowSync = true;
    AfterImageColorNo = 5;
    CanAImg = false;
    MaxAimgN0 = 500;
    circleMode = 2;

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
    MeshColorNo = 0x404040;

    YvalueFunction = Formula(QStringLiteral("f(2)"));
    Iinterval.Sfunc = Formula(QStringLiteral("-Pi"));
    Iinterval.Efunc = Formula(QStringLiteral("Pi/2"));
    Iinterval.SliceNo = 40;
    Iinterval.DFuncno = 3;
    Iinterval.SFuncno = 2;
    Iinterval.AreaQ = true;
    YvalueFunctions[4] = Formula(QStringLiteral("y2"));

    PanelState.SpanelTop[2] = 700;
    PanelState.SpanelVisible[6] = false;

    StickerStyle = 2;
    StickerColor = 0x0000FF;
    StickerBGColorNo = 1;
    StickerSize = 14;
    MemoLines = QStringList{QStringLiteral("  indented note, 2.5"), QStringLiteral("----------"),
                            QStringLiteral("#sub demo"), QStringLiteral("\ttabbed\tline"),
                            QString()};
    PanelState.StickerLeft[1] = 40;
    PanelState.StickerTop[1] = 60;
    PanelState.StickerDocked[2] = true;

    RowNo = 30;
    ColumnNo = 4;
    ResizeDataTable();
    SetCell(1, 1, Number(1.5L), QString());
    SetCell(1, 3, EmptyValue(1), QStringLiteral("Hello, world"));
    SetCell(17, 4, Number(-2), QString());
    TableFunction = Formula(QStringLiteral("x*2"));
    ColumnWidth[2] = 90;

    SimpleMemoLines = QStringList{QStringLiteral("Plain note: 1,5 and 2.5"), QString(),
                                  QStringLiteral("   end")};
}
