/*
 * Writes the whole document as project text into a TstringData. The text is a version tag line, a
 * fixed second line, then each section as a separator line, its title and its values, in the order
 * the reader follows. BuildProjectText clears the buffer and calls the section writers in that
 * order. Each writer reads the global tables, the options and PanelState, and leaves them
 * unchanged. The row tables of functions, relations and points go through WriteTableHead, so a
 * table is written only up to its highest used slot, with the empty slots below it included.
 */
#include "document/project_writer.h"

#include "coords/scale.h"
#include "core/data_table.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/project_globals.h"
#include "core/segment_records.h"
#include "core/start_globals.h"
#include "document/panel_state.h"
#include "document/project_section_titles.h"

#include <algorithm>
#include <cmath>

// The panel positions, row orders, window places and sticker places the writer reads; the legacy
// reader's ReadOldPanels also fills it.
TPanelState PanelState;

namespace {

// Ten dashes, so each separator line begins with the reader's eight-dash BlockMark and ends a
// section for it.
const QString Separator = QStringLiteral("----------");

// Fixed texts (titles and labels) are written as they stand: the separator conversion must not
// turn "0 = f(x,y)" into "0 = f(x.y)".
void Label(TstringData& t, const char* text) {
    t.writelnText(QString::fromUtf8(text));
}

void Label(TstringData& t, QStringView text) {
    t.writelnText(text.toString());
}

void Section(TstringData& t, QStringView title) {
    t.writeln(Separator);
    Label(t, title);
}

// A null character is written as `none`, so the line always holds one character; a null
// LocusPointchar, for example, is written as 'X'.
void WriteChar(TstringData& t, QChar c, QChar none) {
    t.write(QString(c.isNull() ? none : c));
}

// The highest slot for which Used holds, 0 when none; then that many order numbers and
// visibility flags on one line.
template <int Rows, typename Used>
int WriteTableHead(TstringData& t, const TRowListState<Rows>& rows, Used used) {
    // Scans down from the last slot: with 20 slots of which 3 and 7 are used, n is 7, and slots 1
    // to 6 are written even where they are empty.
    int n = Rows;
    while (n > 0 && !used(n)) --n;
    t.write(std::int32_t(n));
    for (int i = 1; i <= n; ++i) t.write(rows.order[i]);
    for (int i = 1; i <= n; ++i) t.write(rows.DataVisible[i]);
    t.writeln();
    return n;
}

// The file name and extension of a path written with either separator.
QString LastPathComponent(const QString& path) {
    // With no separator in the path, lastIndexOf gives -1 and cut + 1 is 0, so the whole text is
    // kept; "C:\pics\a.png" gives "a.png". Only the name is stored, not the folder.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

void WriteBackground(TstringData& t) {
    Section(t, SectionTitle::Background);
    // When stretching is off, the mode is written as 0 whatever BGMode holds.
    t.write(std::int32_t(BGStretch ? BGMode : 0));
    t.WriteText(LastPathComponent(BGfile));
    t.writeln();
}

void WriteFormulaSections(TstringData& t) {
    Section(t, SectionTitle::UserFunctions);
    // A user function slot counts as used when its formula text is not empty.
    const int nu = WriteTableHead(t, PanelState.UserRows,
                                  [](int i) { return !UserFunctions[i].TextType.isEmpty(); });
    for (int i = 1; i <= nu; ++i) t.writeln(UserFunctions[i]);

    Section(t, SectionTitle::ExplicitFunctions);
    const int ny = WriteTableHead(
        t, PanelState.YfxRows, [](int i) { return !YfxFunctions[i].equation.TextType.isEmpty(); });
    for (int i = 1; i <= ny; ++i) {
        const TEquationFunction& f = YfxFunctions[i];
        t.writeln(f.equation);
        t.write(f.AImage);
        t.write(f.Colorno);
        t.write(std::int32_t(f.Lwidth));
        t.write(f.visible);
        t.writeln(std::int32_t(f.Lstyle));
    }

    Section(t, SectionTitle::Relations);
    const int nc = WriteTableHead(
        t, PanelState.CfnRows, [](int i) { return !CfnFunctions[i].equationO.TextType.isEmpty(); });
    for (int i = 1; i <= nc; ++i) {
        const TEquationFunction& f = CfnFunctions[i];
        t.writeln(f.equationO);
        t.write(f.AImage);
        t.write(f.Colorno);
        t.write(std::int32_t(f.Lwidth));
        t.write(f.Autocalc);
        t.write(std::int32_t(f.HptnNo));
        t.write(f.visible);
        t.write(std::int32_t(f.BdrNo));
        t.write(std::int32_t(f.Lstyle));
        WriteChar(t, f.LocusPointchar, u'X');
        t.writeln();
    }
}

void WritePoints(TstringData& t) {
    Section(t, SectionTitle::Points);
    // A point slot counts as used unless its kind is pkEmpty.
    const int n = WriteTableHead(t, PanelState.PointRows,
                                 [](int i) { return PntFunctions[i].kind != pkEmpty; });
    for (int i = 1; i <= n; ++i) {
        const TPointFunction& p = PntFunctions[i];
        t.writeln(QString(PointLetters[i]));
        t.write(std::int32_t(p.kind));
        t.write(std::int32_t(p.LabelPos));
        t.writeln(std::int32_t(p.EquationDimension));
        // An empty slot below the highest used one gets only its letter line and its kind line,
        // the layout the reader expects from 1.9 on.
        if (p.kind == pkEmpty) continue;
        t.writelnText(p.Caption);
        t.writeln(p.px);
        t.writeln(p.Py);
        t.writeln(p.Pr);
        t.writeln(p.prmLowStr);
        t.writeln(p.PrmHighStr);
        // The reader takes the first character of the line, a blank included.
        WriteChar(t, p.prmChar, u' ');
        t.writeln(p.prmD, 0.1L);
        // The attributes, colours, flags and widths share the eighth line.
        t.write(p.PAImage);
        t.write(p.RAImage);
        t.write(p.PColorNo);
        t.write(p.RcolorNo);
        t.write(p.DcolorNo);
        t.write(p.visible);
        t.write(std::int32_t(p.PStyle));
        t.write(p.canDrag);
        t.write(std::int32_t(p.PtnNo));
        t.write(std::int32_t(p.Lstyle));
        t.write(std::int32_t(p.FigType));
        t.write(p.prmsync);
        t.write(std::int32_t(p.PWidth));
        t.write(std::int32_t(p.Lwidth));
        t.write(std::int32_t(p.RWidth));
        t.write(p.LabelAimage);
        t.writeln(p.candragR);
    }
}

int VertexCount(const Tsegment& s) {
    int n = 0;
    while (n < 22 && s.vertex[n + 1] != 0) ++n;
    return n;
}

void WriteSegments(TstringData& t) {
    Section(t, SectionTitle::Segments);
    const int count = WrittenSegmentCount();
    t.writeln(std::int32_t(count));
    for (int k = 1; k <= count; ++k) {
        const Tsegment& s = SegmentItems.Data[k];
        t.write(std::int32_t(s.SegType));
        t.write(std::int32_t(s.Lstyle));
        t.write(std::int32_t(s.PtnNo));
        t.write(s.Colorno);
        t.write(s.DcolorNo);
        t.write(std::int32_t(s.Lwidth));
        t.write(s.AImage);
        t.write(s.visible);
        t.write(s.canDrag);
        t.writeln(s.LabelAimage);
        t.write(std::int32_t(s.LabelPos));
        t.writelnText(s.Caption);
        for (int v = 1; v <= 22; ++v) {
            const std::uint8_t e = s.vertex[v];
            // All 22 entries are written, zeros included; OriginPoint is written as 252, the
            // number the reader's VertexInCurrentSlots turns back into OriginPoint.
            t.write(std::int32_t(e == OriginPoint ? 252 : e));
        }
        t.writeln();
    }
}

void WriteParameters(TstringData& t) {
    Section(t, SectionTitle::Parameters);
    // Always 14 parameters, each on two lines: its value followed by a 0, then its variable, sums,
    // step, row visibility and order, mode and default formula.
    t.writeln(std::int32_t(14));
    for (int i = 1; i <= 14; ++i) {
        const Tparam& p = Parameters[i];
        t.write(p.value, i == ParamTheta ? 0 : 1);
        t.writeln(std::int32_t(0));
        t.write(p.variable);
        t.write(p.Dsum);
        t.write(p.Delta, 0.1L);
        t.write(PanelState.ParamRows.DataVisible[i]);
        t.write(PanelState.ParamRows.order[i]);
        t.write(p.Defmode);
        t.writeln(StoredFormulaText(p.Defprm.TextType));
    }
    t.write(std::int32_t(1));
    t.write(std::int32_t(1));
    t.writeln(Extended(RepeatInterval));
}

void WriteOptions(TstringData& t) {
    Section(t, SectionTitle::Options);
    t.write(std::int32_t(KakuMode));
    t.write(std::int32_t(ScanWidth));
    t.write(std::int32_t(LogMode));
    t.write(std::int32_t(ThetaMode));
    t.write(std::int32_t(AreaMode));
    t.write(capStyle);
    t.write(true);
    t.write(true);
    t.write(ComplexMode);
    t.write(true);
    t.write(AimgOfPaint);
    t.write(MarkSize);
    t.write(AimgOnMouseup);
    t.writeln(DraggableView);
    Label(t, "DrawMode SegmentShowSync");
    t.write(std::int32_t(DrawMode));
    t.writeln(SegmentShowSync);
    Label(t, "AfterImageColorNo, CanAImg,MaxAimgN0");
    t.write(std::int32_t(AfterImageColorNo));
    t.write(CanAImg);
    t.writeln(std::int32_t(MaxAimgN0));
    Label(t, "circleMode");
    t.writeln(std::int32_t(circleMode));
}

// The tick count to the nearest integer (as a real), the base, the label spacing, the count.
void WriteTickLine(TstringData& t, const ScaleSubT& a) {
    // The first value is NUmberR rounded to an integer by std::nearbyint under the current
    // rounding mode; with the default mode, 4.6 is written as 5.
    t.write(std::nearbyint(a.NUmberR), 8);
    t.write(a.Base, 1);
    t.write(std::int32_t(a.LInterval));
    t.writeln(a.NUmberR, 8);
}

void WriteAxes(TstringData& t, const ScaleT& s) {
    Section(t, SectionTitle::AxisX);
    Label(t, "Vlow,VHigh,label");
    t.write(std::int32_t(s.x.VLow));
    t.write(std::int32_t(s.x.VHigh));
    t.writelnText(s.x.Letter);
    // A null variable letter is written as 'x', so this line is never empty.
    t.writelnText(QString(s.x.variableLetter.isNull() ? QChar(u'x') : s.x.variableLetter));
    Label(t, "AxesVisible,ScaleVisible,Svaluevisible,AddDegreeLetter,ScaleGuidevisible");
    t.write(s.x.AxesVisible);
    t.write(s.x.ScaleVisible);
    t.write(s.x.SvalueVisible);
    t.write(AddDegreeLetter[0]);
    t.writeln(s.x.ScaleGuideVisible);
    Label(t, "NUmber,Base,Linterval,numberR");
    WriteTickLine(t, s.x);
    Label(t, "High,Low");
    t.write(s.x.High, 10);
    t.writeln(s.x.Low, -10);

    Section(t, SectionTitle::AxisY);
    Label(t, "Vlow,VHigh,label");
    t.write(std::int32_t(s.y.VLow));
    t.write(std::int32_t(s.y.VHigh));
    t.writelnText(s.y.Letter);
    Label(t, "AxesVisible,ScaleVisible,Svaluevisible,ScaleGuidevisible");
    t.write(s.y.AxesVisible);
    t.write(s.y.ScaleVisible);
    t.write(s.y.SvalueVisible);
    t.write(s.y.ScaleGuideVisible);
    t.writeln(AddDegreeLetter[1]);
    Label(t, "NUmber,Base,Linterval,NumbeerR");
    WriteTickLine(t, s.y);
    Label(t, "High,Low");
    t.write(s.y.High, 10);
    t.writeln(s.y.Low, -10);

    Section(t, SectionTitle::ScaleSettings);
    Label(t, "SquareQ AreaRectify PsMesh AxisWidth FontSize AxisOn letterCenterShowPOsition "
             "ShowEquation AxisType PolorNum Areafixed");
    t.write(s.SquareQ);
    t.write(AreaRectify);
    t.write(std::int32_t(s.psmesh));
    t.write(std::int32_t(s.FAxisWidth));
    t.write(FontSize);
    t.write(s.AxisOn);
    t.write(std::int32_t(s.Letterposition));
    t.write(false);
    t.write(false);
    t.write(std::int32_t(AxisType));
    t.write(std::int32_t(s.ThetaNum));
    t.write(AreaFixed);
    t.write(s.LetterFrac);
    t.writeln(MeshColorNo);
}

// A flag and a formula on one line.
void WriteFlaggedFormula(TstringData& t, const TTarvikfunction& f) {
    t.write(f.visible);
    t.writeln(StoredFormulaText(f.TextType));
}

void WriteValueWindow(TstringData& t) {
    // The value window's function and the integration interval form one block.
    Section(t, SectionTitle::ValueWindow);
    WriteFlaggedFormula(t, YvalueFunction);
    // The interval's title is written as a plain label, with no separator before it, so the
    // interval is read within the value window's block.
    Label(t, SectionTitle::Interval);
    Label(t, "Svalue Evalue sliceNo");
    WriteFlaggedFormula(t, Iinterval.Sfunc);
    WriteFlaggedFormula(t, Iinterval.Efunc);
    t.write(std::int32_t(40));
    t.writeln(Iinterval.SliceNo);
    Label(t, "Dfuncno Efuncno AreaQ");
    t.write(Iinterval.DFuncno);
    t.write(Iinterval.SFuncno);
    t.writeln(Iinterval.AreaQ);

    Section(t, SectionTitle::ValueTableFunctions);
    // The count comes first, and then one line for each function in the list.
    t.writeln(std::int32_t(YvalueFunctions.size()));
    for (const TTarvikfunction& f : YvalueFunctions) t.writeln(f);
}

void WritePanels(TstringData& t) {
    Section(t, SectionTitle::Panels);
    for (int i = 1; i <= KindPanels; ++i) t.write(PanelState.SpanelTop[i]);
    for (int i = 1; i <= KindPanels; ++i) t.write(PanelState.SpanelVisible[i]);
    t.writeln();
    // This "1" line ends the panel section; the reader passes over it on its way to the next
    // separator.
    t.writeln(std::int32_t(1));
}

void WriteNotes(TstringData& t) {
    Section(t, SectionTitle::Notes);
    Label(t, "Style, Color, BGcolor , Size, PositionX, positionY");
    t.write(std::int32_t(StickerStyle));
    t.write(StickerColor);
    t.write(std::int32_t(StickerBGColorNo));
    t.write(std::int32_t(StickerSize));
    // Where the windows stood, in the three values older files hold as zeros and older readers
    // pass over.
    t.write(PanelState.WindowsPlace.GraphLeft);
    t.write(PanelState.WindowsPlace.GraphTop);
    t.write(PanelState.WindowsPlace.PanelFromGraph);
    t.writeln();
    t.writeln();
    t.writeln(std::int32_t(MemoLines.size()));
    for (const QString& line : MemoLines) t.writelnText(line);
    t.writeln();
    t.writeln();
    // A separator inside the notes block comes before the sticker places: the Stickers count, then
    // one line per sticker with its left, top and docked flag.
    t.writeln(Separator);
    t.writeln(std::int32_t(Stickers));
    for (int i = 1; i <= Stickers; ++i) {
        t.write(PanelState.StickerLeft[i]);
        t.write(PanelState.StickerTop[i]);
        t.writeln(PanelState.StickerDocked[i]);
    }
}

bool RowHasText(std::int32_t r) {
    // Rows beyond the table's High count as empty, and only columns up to both ColumnNo and the
    // row's own High are checked.
    if (r > GTable.High()) return false;
    const auto& row = GTable[r];
    for (std::int32_t c = 1; c <= ColumnNo && c <= row.High(); ++c)
        if (!row[c].str.isEmpty()) return true;
    return false;
}

void WriteDataTable(TstringData& t) {
    Section(t, SectionTitle::DataTable);
    Label(t, "RowNo, ColumnNo");
    std::int32_t filled = 0;
    // The head line holds the number of rows with text, then ColumnNo and RowNo. Only rows with
    // text are written, each after its row number, so the gaps between rows are kept.
    for (std::int32_t r = 1; r <= RowNo; ++r) filled += RowHasText(r) ? 1 : 0;
    t.write(filled);
    t.write(ColumnNo);
    t.writeln(RowNo);
    Label(t, "Table Data");
    for (std::int32_t r = 1; r <= RowNo; ++r) {
        if (!RowHasText(r)) continue;
        t.writeln(r);
        // Cell texts are free text: a number's text already holds '.'.
        const auto& row = GTable[r];
        t.write(QStringLiteral("data"));
        for (std::int32_t c = 1; c <= ColumnNo; ++c)
            t.WriteTabText(c <= row.High() ? row[c].str : QString());
        t.writeln();
    }
    t.writeln(TableFunction);
    for (std::int32_t c = 1; c <= ColumnNo; ++c)
        t.write(c <= ColumnWidth.High() ? ColumnWidth[c] : DefaultColumnWidth);
    t.writeln();
}

void WritePlainNote(TstringData& t) {
    Section(t, SectionTitle::PlainNote);
    t.writeln(std::int32_t(SimpleMemoLines.size()));
    for (const QString& line : SimpleMemoLines) t.writelnText(line);
    // A closing separator ends the plain note, which is the last section of the text.
    t.writeln(Separator);
}

} // namespace

// True when any relation's locus point character is a letter from A to V. BuildProjectText then
// writes the 2.9 tag instead of the 2.8 one; tags compare as plain strings.
bool NeedsNewestTag() {
    for (int i = 1; i <= MaxCfn; ++i) {
        const QChar c = CfnFunctions[i].LocusPointchar;
        if (c >= u'A' && c <= u'V') return true;
    }
    return false;
}

int WrittenSegmentCount() {
    // lastno is clamped to 0..MaxSegments. Only the last segment is dropped, and only when it has
    // fewer than two vertices: with lastno 5 and one vertex in segment 5, four segments are
    // written.
    const int last = std::clamp(SegmentItems.lastno, 0, MaxSegments);
    if (last > 0 && VertexCount(SegmentItems.Data[last]) < 2) return last - 1;
    return last;
}

void BuildProjectText(TstringData& t) {
    // With no MainScale, a default-built ScaleT is written, so the axis sections are always
    // present.
    static const ScaleT defaultScale;
    const ScaleT& s = MainScale ? *MainScale : defaultScale;
    t.Clear();
    t.writeln(NeedsNewestTag() ? "Tarvik/win 2.9" : "Tarvik/win 2.8");
    // The second line holds the text "[Don't Edit]" and the number 3.14.
    t.write(QStringLiteral("[Don't Edit]"));
    t.writeln(3.14L);
    WriteBackground(t);
    WriteFormulaSections(t);
    WritePoints(t);
    WriteSegments(t);
    WriteParameters(t);
    WriteOptions(t);
    WriteAxes(t, s);
    WriteValueWindow(t);
    WritePanels(t);
    WriteNotes(t);
    WriteDataTable(t);
    WritePlainNote(t);
}
