#include "document/project_reader.h"

#include "coords/scale.h"
#include "core/data_table.h"
#include "core/document_notice.h"
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/number_utils.h"
#include "core/object_lookup.h"
#include "core/project_globals.h"
#include "core/segment_records.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "document/origin_point.h"
#include "document/panel_state.h"
#include "document/project_reader_legacy.h"
#include "document/project_tokens.h"
#include "engine/compile_entry.h"
#include "engine/relation_compiler.h"
#include "platform/file_replace.h"
#include "render/after_image_ring.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

namespace {

bool IsRegularFile(const QString& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file.toStdString(), ec);
}

// The background picture of that name beside the project file, at the end of its chain of links,
// where a save puts it; beside the link itself where earlier saves put it and only there.
QString PictureBesideProject(const QString& name) {
    const QString beside = QDir(QFileInfo(ProjectPath).path()).filePath(name);
    if (ProjectPath.isEmpty()) return beside;
    const QString behind =
        QDir(QFileInfo(FileBehindLink(ProjectPath + ProjectExtension)).path()).filePath(name);
    return IsRegularFile(behind) || !IsRegularFile(beside) ? behind : beside;
}

class ProjectReader : TProjectTokens {
public:
    ProjectReader(const TstringData& buffer, TProjectTextForm form)
        : TProjectTokens(buffer, form == TProjectTextForm::File) {}

    const QString& Tag() const { return tag_; }
    using TProjectTokens::Section;

    void Read() {
        d_.readln(tag_);
        gates_ = VersionGates(tag_);
        NextSection();
        if (!gates_.v28) {
            // The origin takes palette number 0 unless the file gives it colours.
            TPointFunction& o = PntFunctions[OriginPoint];
            o.PColorNo = o.RcolorNo = o.DcolorNo = PaletteColour(0);
        }
        if (gates_.v17) ReadBackground();
        ReadUserFunctions();
        ReadEquations(YfxFunctions, PanelState.YfxRows, &TEquationFunction::equation, false);
        ReadEquations(CfnFunctions, PanelState.CfnRows, &TEquationFunction::equationO, true);
        ReadPoints();
        ReadSegments();
        ReadParameters();
        ReadOptions();
        ReadAxisX();
        ReadAxisY();
        ReadScaleSettings();
        // The sections from here on are optional: a file may end after any of them.
        if (d_.empty()) return;
        ReadValueWindow();
        if (d_.empty()) return;
        ReadValueTableFunctions();
        if (d_.empty()) return;
        ReadPanels();
        if (d_.empty()) return;
        ReadNotes();
        if (d_.empty()) return;
        ReadDataTable();
        if (d_.empty()) return;
        ReadPlainNote();
    }

private:
    QString tag_;
    TVersionGates gates_;

    // Passes the lines a section does not read, and the separator after them. A section's title
    // among them shows a lost separator: the section after it would be passed over unread.
    void NextSection() {
        for (;;) {
            const bool separator = d_.RestStartsWith(BlockMark);
            if (!separator && SectionTitle::IsTitle(d_.CurrentLine())) CutShort();
            d_.readln();
            if (separator || d_.empty()) return;
        }
    }
    // A colour value; below 2.8 a palette number, turned into its colour when the object is in
    // use (an unused one keeps Default). A missing token keeps Default.
    std::int32_t ColourOf(std::int32_t Default, bool used = true) {
        if (gates_.v28) return Colour(Default);
        constexpr std::int32_t Missing = std::numeric_limits<std::int32_t>::min();
        const std::int32_t n = Int(Missing);
        return n == Missing || !used ? Default : PaletteColour(n);
    }
    void FormulaLine(TTarvikfunction& f) {
        NeedText();
        QString s;
        d_.readln(s);
        f.TextType = FormulaText(s);
    }
    // A line as it stands, only the line end stripped.
    QString RawLine() {
        NeedText();
        const QString s = d_.CurrentLine();
        d_.readln();
        return s;
    }

    // Per list, the slot count of the file (more slots than the file's version has is damage),
    // then the rows' orders and visibilities.
    template <int Rows> int ReadTableHead(TRowListState<Rows>& rows, int capacity = Rows) {
        Need();
        const std::int32_t n = std::max(Int(0), 0);
        if (n > capacity) CountPast(n, capacity);
        for (int i = 1; i <= n; ++i) rows.order[i] = Int(0);
        for (int i = 1; i <= n; ++i) rows.DataVisible[i] = Bool(true);
        d_.readln();
        return n;
    }

public:
    // An empty coordinate or radius of a figure in use reads as 0.
    static void ZeroEmptyCoordinates(TPointFunction& p) {
        for (TTarvikfunction* f : {&p.px, &p.Py, &p.Pr})
            if (f->TextType.trimmed().isEmpty()) f->TextType = QStringLiteral("0");
    }

    // Every row list's orders made valid, also after a text that ended inside a section (the
    // origin, in use from the reset on, gets its place too), so that the document saves the same
    // way each time.
    static void NormaliseOrders() {
        NormaliseOrder(PanelState.UserRows, [](int i) { return !UserFunctions[i].TextType.isEmpty(); });
        NormaliseOrder(PanelState.YfxRows,
                       [](int i) { return !YfxFunctions[i].equation.TextType.isEmpty(); });
        NormaliseOrder(PanelState.CfnRows,
                       [](int i) { return !CfnFunctions[i].equationO.TextType.isEmpty(); });
        NormaliseOrder(PanelState.PointRows, [](int i) { return PntFunctions[i].kind != pkEmpty; });
        NormaliseOrder(PanelState.ParamRows, [](int i) { return PanelState.ParamRows.order[i] > 0; });
    }

private:
    // Orders as stored may hold duplicates, gaps or orders on empty slots: empty slots get 0,
    // the others keep their relative order (ties by slot) renumbered 1..k, and slots in use
    // without an order follow at the end.
    template <int Rows, typename Used> static void NormaliseOrder(TRowListState<Rows>& rows, Used used) {
        std::vector<std::pair<std::int32_t, int>> placed;
        std::vector<int> unplaced;
        for (int i = 1; i <= Rows; ++i) {
            if (!used(i)) {
                rows.order[i] = 0;
            } else if (rows.order[i] > 0) {
                placed.emplace_back(rows.order[i], i);
            } else {
                unplaced.push_back(i);
            }
        }
        std::stable_sort(placed.begin(), placed.end());
        std::int32_t next = 0;
        for (const auto& [order, slot] : placed) rows.order[slot] = ++next;
        for (int slot : unplaced) rows.order[slot] = ++next;
    }

    void ReadBackground() {
        Title(SectionTitle::Background);
        Need();
        const std::int32_t mode = Int(0);
        QString name = Text();
        d_.readln();
        BGStretch = mode != 0;
        BGMode = InRange(mode, 1, 3) ? mode : 1;
        // Only the file name counts: a stored folder, drive or device is never followed.
        name = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
        if (name == u'.' || name == QStringLiteral("..")) name.clear();
        BGfile = name.isEmpty() ? QString() : PictureBesideProject(name);
        BackgroundOn = !BGfile.isEmpty() && IsRegularFile(BGfile);
        NextSection();
    }

    void ReadUserFunctions() {
        Title(SectionTitle::UserFunctions);
        const int n = ReadTableHead(PanelState.UserRows);
        for (int i = 1; i <= n; ++i) FormulaLine(UserFunctions[i]);
        NextSection();
    }

    void ReadEquationAttributes(TEquationFunction& f, bool relation, bool used) {
        Need();
        f.AImage = Bool(false);
        f.Colorno = ColourOf(DefaultEquation.Colorno, used);
        f.Lwidth = Byte(DefaultEquation.Lwidth);
        if (relation) {
            Bool(true); // the file's Autocalc: relations are always recomputed
            f.Autocalc = true;
            f.HptnNo = Byte(DefaultEquation.HptnNo, 0, 10);
        }
        f.visible = Bool(true);
        if (relation) f.BdrNo = Byte(DefaultEquation.BdrNo, 0, 5);
        f.Lstyle = Byte(1, 0, 4);
        f.LocusPointchar = u'X';
        if (relation) {
            QChar c = u'X';
            d_.read(c);
            f.LocusPointchar = c >= u'A' && c <= u'V' ? c : QChar(u'X');
        }
        d_.readln();
    }

    // Explicit functions and relations: per slot the typed formula and its attribute line.
    template <int Slots>
    void ReadEquations(BoundedArray<TEquationFunction, 1, Slots>& table, TRowListState<Slots>& rows,
                       TTarvikfunction TEquationFunction::*typed, bool relation) {
        Title(relation ? SectionTitle::Relations : SectionTitle::ExplicitFunctions);
        const int n = ReadTableHead(rows);
        for (int i = 1; i <= n; ++i) {
            FormulaLine(table[i].*typed);
            ReadEquationAttributes(table[i], relation, !(table[i].*typed).TextType.isEmpty());
        }
        NextSection();
    }

    // The point slot of a letter line, 0 for anything that is not a point letter.
    static int PointSlot(const QString& letter) {
        if (letter.size() != 1) return 0;
        for (int i = 1; i <= MaxPoints; ++i)
            if (PointLetters[i] == letter[0]) return i;
        return 0;
    }

    void ReadPointEntry(TPointFunction& target) {
        Need();
        const std::int32_t kind = Int(pkEmpty);
        // An unknown kind leaves the slot empty; its lines are still read, into a scratch
        // record. So does an empty slot, which files below 1.9 write in full.
        const bool kept = kind == pkEmpty ? gates_.v19 : InRange(kind, 1, 8);
        std::optional<TPointFunction> scratch;
        if (!kept) scratch.emplace(DefaultPoint);
        TPointFunction& p = kept ? target : *scratch;
        p.kind = std::uint8_t(std::clamp(kind, 0, 255));
        p.LabelPos = Byte(DefaultPoint.LabelPos, 0, 9);
        p.EquationDimension = Byte(1);
        d_.readln();
        if (kind == pkEmpty && gates_.v19) return;
        NeedText();
        d_.readln(p.Caption);
        FormulaLine(p.px);
        FormulaLine(p.Py);
        FormulaLine(p.Pr);
        if (gates_.v21) {
            FormulaLine(p.prmLowStr);
            FormulaLine(p.PrmHighStr);
            Need();
            p.prmChar = DefaultPoint.prmChar;
            d_.read(p.prmChar);
            const Extended step = Real(DefaultPoint.prmD);
            p.prmD = step > 0 ? step : DefaultPoint.prmD;
            d_.readln();
        }
        Need();
        const bool used = kind != pkEmpty;
        p.PAImage = Bool(false);
        p.RAImage = Bool(false);
        p.PColorNo = ColourOf(DefaultPoint.PColorNo, used);
        p.RcolorNo = ColourOf(DefaultPoint.RcolorNo, used);
        p.DcolorNo = ColourOf(DefaultPoint.DcolorNo, used);
        p.visible = Bool(true);
        p.PStyle = Byte(DefaultPoint.PStyle);
        p.canDrag = Bool(true);
        p.PtnNo = Byte(DefaultPoint.PtnNo, 1, 8);
        p.Lstyle = Byte(1, 0, 4);
        p.FigType = Byte(0);
        p.prmsync = Bool(false);
        p.PWidth = Byte(DefaultPoint.PWidth);
        p.Lwidth = Byte(DefaultPoint.Lwidth);
        p.RWidth = Byte(DefaultPoint.RWidth);
        p.LabelAimage = Bool(false);
        p.candragR = Bool(p.canDrag);
        d_.readln();
        ZeroEmptyCoordinates(p);
        if (!gates_.v21) CompleteOldFigure(p);
    }

    void ReadPoints() {
        Title(SectionTitle::Points);
        const int n = ReadTableHead(PanelState.PointRows, PointSlotsOf(gates_));
        if (!gates_.v27) MoveOldPointRows(PanelState.PointRows, n);
        for (int i = 1; i <= n; ++i) {
            int slot = OldPointSlot(i, gates_);
            if (gates_.v25) {
                Need();
                QString letter;
                d_.readln(letter);
                slot = PointSlot(letter);
            }
            // An entry under a bad letter is read into a scratch record, so its lines are
            // consumed and the next entry starts where it should.
            if (slot) {
                ReadPointEntry(PntFunctions[slot]);
            } else {
                TPointFunction scratch = DefaultPoint;
                ReadPointEntry(scratch);
            }
        }
        NextSection();
    }

    // Reads one figure; false when a vertex names no point or axis, or when it has fewer than
    // two vertices, which no figure of the program has once built (the figure is dropped).
    bool ReadSegment(Tsegment& s) {
        s = Tsegment{};
        Need();
        s.SegType = Byte(1, 0, 13);
        // Line style and pattern, or below 2.2 the figure's two points.
        const std::int32_t second = Int(gates_.v22 ? 1 : 0);
        const std::int32_t third = Int(gates_.v22 ? 1 : 0);
        s.Colorno = ColourOf(DefaultSegmentColour);
        s.DcolorNo = ColourOf(White);
        s.Lwidth = Byte(1);
        s.AImage = Bool(false);
        if (gates_.v26) {
            s.visible = Bool(true);
            s.canDrag = Bool(false);
            s.LabelAimage = Bool(false);
            d_.readln();
            Need();
        } else {
            s.visible = true;
        }
        s.LabelPos = Byte(3, 0, 9);
        s.Caption = Text();
        d_.readln();
        std::array<std::int32_t, 22> entries{};
        if (gates_.v22) {
            s.Lstyle = InRange(second, 0, 4) ? std::uint8_t(second) : 1;
            s.PtnNo = InRange(third, 1, 8) ? std::uint8_t(third) : 1;
            Need();
            for (std::int32_t& v : entries)
                if ((v = Int(0)) == 0) break;
            d_.readln();
        } else {
            s.Lstyle = 1;
            s.PtnNo = 1;
            entries[0] = second;
            entries[1] = second == 0 ? 0 : third;
        }
        bool valid = true;
        for (int k = 1; k <= 22 && entries[k - 1] != 0; ++k) {
            const int v = VertexInCurrentSlots(entries[k - 1], gates_);
            if (v < 0) valid = false;
            s.vertex[k] = valid ? std::uint8_t(v) : 0;
        }
        if (s.SegType == 4) {
            s.SegType = 3;
            std::swap(s.vertex[1], s.vertex[2]);
        }
        return valid && VertexCount(s.vertex) >= 2;
    }
    static constexpr std::int32_t DefaultSegmentColour = 0xFF0000;

    void ReadSegments() {
        Title(SectionTitle::Segments);
        Need();
        std::int32_t count = 0;
        d_.readln(count);
        count = std::max(count, 0);
        if (count > MaxSegments) CountPast(count, MaxSegments);
        int kept = 0;
        for (int k = 1; k <= count; ++k) {
            Tsegment s;
            if (ReadSegment(s)) SegmentItems.Data[++kept] = s;
        }
        SegmentItems.lastno = kept;
        NextSection();
    }

    void ReadParameters() {
        Title(SectionTitle::Parameters);
        Need();
        std::int32_t count = 0;
        d_.readln(count);
        if (count > 14) CountPast(count, 14);
        for (int i = 1; i <= count; ++i) {
            Tparam& p = Parameters[i];
            Need();
            p.value = Real(p.value);
            d_.readln();
            if (!gates_.v21) continue;
            Need();
            p.variable = Bool(p.variable);
            p.Dsum = Bool(p.Dsum);
            p.Delta = Real(p.Delta);
            PanelState.ParamRows.DataVisible[i] = Bool(true);
            PanelState.ParamRows.order[i] = std::max(Int(0), 0);
            p.Defmode = Bool(false);
            p.Defprm.TextType = FormulaText(Text());
            d_.readln();
        }
        Need();
        // Below 2.1 every parameter stepped by one common step, kept on this line.
        const Extended step = Real(Parameters[1].Delta);
        const bool added = Bool(Parameters[1].Dsum);
        const std::int32_t interval = Int(RepeatInterval);
        if (interval < 0) OutOfRange(interval);
        RepeatInterval = interval;
        d_.readln();
        if (!gates_.v21)
            for (int i = 1; i <= 14; ++i) {
                Parameters[i].Delta = step;
                Parameters[i].Dsum = added;
            }
        NextSection();
    }

    void ReadOptions() {
        Title(SectionTitle::Options);
        Need();
        KakuMode = Byte(1, 1, 2);
        ScanWidth = AllowedScanWidth(Int(4));
        LogMode = Byte(1, 1, 2);
        ThetaMode = Byte(2, 1, 2);
        AreaMode = Byte(1, 1, 2);
        capStyle = Byte(0, 0, 1) != 0;
        Bool(true);
        Bool(true);
        ComplexMode = Bool(false);
        AllowSqrtN = true;
        Bool(true);
        AimgOfPaint = Bool(false);
        MarkSize = Ranged(MarkSize, 4, 200);
        AimgOnMouseup = Bool(false);
        d_.readln();
        SkipLine();
        Need();
        DrawMode = Byte(1, 1, 3);
        SegmentShowSync = Bool(true);
        d_.readln();
        SkipLine();
        Need();
        AfterImageColorNo = Byte(2, 0, 4);
        CanAImg = Bool(true);
        MaxAimgN0 = ClampAimgCapacity(Int(MaxAimgN0));
        d_.readln();
        SkipLine();
        Need();
        circleMode = Byte(1, 1, 2);
        d_.readln();
        NextSection();
    }

    // The caption line, the flags and the tick and range lines shared by both axes.
    // Below 2.1 an axis without a caption is named by its letter.
    void ReadAxisHead(ScaleSubT& a, QChar letter, QStringView title) {
        Title(title);
        SkipLine();
        Need();
        const std::int32_t low = Int(a.VLow);
        const std::int32_t high = Int(a.VHigh);
        if (low >= 0 && high > low && high - low <= 10000) {
            a.VLow = low;
            a.VHigh = high;
        }
        a.Letter = Text();
        if (!gates_.v21 && a.Letter.isEmpty()) a.Letter = QString(letter);
        d_.readln();
    }
    void ReadAxisTail(ScaleSubT& a) {
        SkipLine();
        Need();
        const std::int32_t rounded = Int(8);
        Extended count = rounded;
        const Extended base = Real(1);
        a.LInterval = Ranged(1, 1, 1000);
        count = Real(count);
        a.NUmberR = count >= 1 && count <= 40 ? count : 8;
        a.Base = base > 0 ? base : 1;
        d_.readln();
        SkipLine();
        Need();
        const Extended high = Real(a.High);
        const Extended low = Real(a.Low);
        if (IsValidAxisRange(low, high, std::max(a.VHigh, 1))) {
            a.High = high;
            a.Low = low;
        }
        d_.readln();
        NextSection();
    }

    void ReadAxisX() {
        ScaleSubT& a = MainScale->x;
        ReadAxisHead(a, u'x', SectionTitle::AxisX);
        a.SetSletter();
        QChar letter = u'x';
        if (gates_.v21) {
            Need();
            d_.readln(letter);
        }
        a.variableLetter = letter.isLetter() ? letter : QChar(u'x');
        SkipLine();
        Need();
        a.AxesVisible = Bool(true);
        a.ScaleVisible = Bool(true);
        a.SvalueVisible = Bool(true);
        AddDegreeLetter[0] = Bool(false);
        a.ScaleGuideVisible = Bool(true);
        d_.readln();
        ReadAxisTail(a);
    }

    void ReadAxisY() {
        ScaleSubT& a = MainScale->y;
        ReadAxisHead(a, u'y', SectionTitle::AxisY);
        a.SetSletter();
        SkipLine();
        Need();
        a.AxesVisible = Bool(true);
        a.ScaleVisible = Bool(true);
        a.SvalueVisible = Bool(true);
        a.ScaleGuideVisible = Bool(true);
        AddDegreeLetter[1] = Bool(false);
        d_.readln();
        ReadAxisTail(a);
    }

    void ReadScaleSettings() {
        ScaleT& s = *MainScale;
        Title(SectionTitle::ScaleSettings);
        SkipLine();
        Need();
        s.SquareQ = Bool(false);
        AreaRectify = Bool(AreaRectify);
        s.psmesh = Byte(0);
        s.SetAxiswidth(Byte(1, 1, 20));
        FontSize = Ranged(FontSize, 1, 200);
        s.AxisOn = Bool(false);
        s.Letterposition = Byte(0);
        Bool(false);
        Bool(false);
        AxisType = Byte(0, 0, 1);
        const std::int32_t rays = Int(12);
        const auto& table = ScaleT::ThetaNumTable;
        s.ThetaNum = std::find(table.begin(), table.end(), rays) != table.end() ? rays : 12;
        AreaFixed = Bool(false);
        s.LetterFrac = Bool(false);
        MeshColorNo = Ranged(0, 0, 1);
        d_.readln();
        NextSection();
    }

    void FlaggedFormula(TTarvikfunction& f) {
        Need();
        f.visible = Bool(true);
        f.TextType = FormulaText(Text());
        d_.readln();
    }

    // The interval's title, after the value window's function in the same block. A separator
    // may stand before it, as before every other section; any other line is damage.
    void SkipIntervalTitle() {
        NeedText();
        if (d_.EqualBlockStr()) d_.readln();
        Need();
        if (d_.CurrentLine().trimmed() != SectionTitle::Interval) CutShort();
        d_.readln();
    }

    void ReadValueWindow() {
        Title(SectionTitle::ValueWindow);
        if (gates_.v20)
            FlaggedFormula(YvalueFunction);
        else
            SkipLine();
        SkipIntervalTitle();
        SkipLine();
        if (gates_.v20) {
            FlaggedFormula(Iinterval.Sfunc);
            FlaggedFormula(Iinterval.Efunc);
            Need();
            Int(40);
            Iinterval.SliceNo = Ranged(10, 1, 100000);
            d_.readln();
        } else {
            ReadOldIntervalLimits(*this);
        }
        SkipLine();
        Need();
        Iinterval.DFuncno = Ranged(1, 0, MaxYfx);
        Iinterval.SFuncno = Ranged(0, 0, MaxYfx);
        Iinterval.AreaQ = Bool(false);
        d_.readln();
        NextSection();
    }

    void ReadValueTableFunctions() {
        Title(SectionTitle::ValueTableFunctions);
        Need();
        std::int32_t count = 0;
        d_.readln(count);
        for (int i = 1; i <= count; ++i) {
            if (i <= YvalueFunctions.High()) {
                FormulaLine(YvalueFunctions[i]);
            } else {
                SkipTextLine();
            }
        }
        NextSection();
    }

    // The section ends with a "1" line from 2.3 on; the way to the next separator passes it.
    void ReadPanels() {
        Title(SectionTitle::Panels);
        if (!gates_.v21) {
            ReadOldPanels(*this);
            NextSection();
            return;
        }
        Need();
        for (int i = 1; i <= KindPanels; ++i) PanelState.SpanelTop[i] = Int(PanelState.SpanelTop[i]);
        for (int i = 1; i <= KindPanels; ++i) PanelState.SpanelVisible[i] = Bool(true);
        d_.readln();
        NextSection();
    }

    void ReadNotes() {
        Title(SectionTitle::Notes);
        SkipLine();
        Need();
        StickerStyle = Byte(3, 0, 4);
        StickerColor = ColourOf(0xFF0000);
        StickerBGColorNo = Byte(0, 0, 3);
        StickerSize = Byte(12, 1, 255);
        TWindowsPlace& place = PanelState.WindowsPlace;
        place.GraphLeft = Int(0);
        place.GraphTop = Int(0);
        place.PanelFromGraph = Int(0);
        d_.readln();
        SkipLine();
        ClearMacroAndMemos();
        Need();
        std::int32_t count = 0;
        d_.readln(count);
        for (int i = 1; i <= count; ++i) MemoLines.append(RawLine());
        NextSection();
        Need();
        std::int32_t stickers = 0;
        d_.readln(stickers);
        for (int i = 1; i <= stickers; ++i) {
            Need();
            if (i < Stickers) {
                PanelState.StickerLeft[i] = Int(0);
                PanelState.StickerTop[i] = Int(0);
                PanelState.StickerDocked[i] = Bool(true);
            }
            d_.readln();
        }
        NextSection();
    }

    void ReadDataTable() {
        Title(SectionTitle::DataTable);
        SkipLine();
        Need();
        const std::int32_t stored = Int(0);
        ColumnNo = std::clamp(Int(ColumnNo), 1, 500);
        RowNo = std::clamp(Int(RowNo), 1, 1000);
        d_.readln();
        SkipLine();
        ResizeDataTable();
        for (std::int32_t k = 1; k <= stored; ++k) {
            Need();
            std::int32_t r = 0;
            d_.readln(r);
            Need();
            if (r >= 1 && r <= RowNo) {
                Text(); // "data"
                for (std::int32_t c = 1; c <= ColumnNo; ++c) {
                    TCell& cell = GTable[r][c];
                    cell.str = Text();
                    int code = 1;
                    ValExtended(cell.str, cell.value, code, u'.');
                    cell.effective = code == 0;
                    if (!cell.effective) cell.value = 0;
                }
            }
            d_.readln();
        }
        FormulaLine(TableFunction);
        if (!d_.AtEnd() && !d_.EqualBlockStr()) {
            for (std::int32_t c = 1; c <= ColumnNo && LineHasMore(); ++c)
                ColumnWidth[c] = Ranged(DefaultColumnWidth, 1, 2000);
            d_.readln();
        }
        NextSection();
    }

    void ReadPlainNote() {
        Title(SectionTitle::PlainNote);
        Need();
        std::int32_t count = 0;
        d_.readln(count);
        for (int i = 1; i <= count; ++i) SimpleMemoLines.append(RawLine());
    }
};

// Formulas from older versions converted and every formula compiled, also those of the sections
// the text did not hold (the sections after ScaleS are optional) or did not reach.
void CompileAll(const QString& tag) {
    const TVersionGates gates = VersionGates(tag);
    for (TTarvikfunction& f : UserFunctions) ConvertLegacyFormula(f, -3, tag);
    for (TEquationFunction& f : YfxFunctions) ConvertLegacyFormula(f.equation, -1, tag);
    for (TEquationFunction& f : CfnFunctions) {
        ConvertLegacyFormula(f.equationO, 0, tag);
        CompileEquation(f);
    }
    for (int i = 1; i <= MaxPoints; ++i) {
        TPointFunction& p = PntFunctions[i];
        ConvertLegacyFormula(p.px, i, tag);
        ConvertLegacyFormula(p.Py, i, tag);
        ConvertLegacyFormula(p.Pr, i, tag);
        ConvertLegacyFormula(p.prmLowStr, -2, tag);
        ConvertLegacyFormula(p.PrmHighStr, -2, tag);
        if (!gates.v26 && p.kind != pkEmpty) LimitOldDragFlags(p);
        SyncPointFunctionText(p, true);
        ConvertLegacyFormula(p.pV, i, tag);
    }
    for (int i = 1; i <= 14; ++i)
        if (Parameters[i].Defmode) ConvertLegacyFormula(Parameters[i].Defprm, -2, tag);
}

template <int Rows> void ShowAllRows(TRowListState<Rows>& rows) {
    rows.order.fill(0);
    rows.DataVisible.fill(true);
}

// The origin's formulas are compiled with the others after reading.
void ResetBeforeReading() {
    ClearAllObjects();
    ClearMacroAndMemos();
    ResetParameters();
    ResetOriginPointText();
    SegmentItems = TSegmentData{};
    ShowAllRows(PanelState.UserRows);
    ShowAllRows(PanelState.YfxRows);
    ShowAllRows(PanelState.CfnRows);
    ShowAllRows(PanelState.PointRows);
    ShowAllRows(PanelState.ParamRows);
    PanelState.WindowsPlace = {};
    BGfile.clear();
}

} // namespace

bool ReadProjectText(const TstringData& buffer, TProjectTextForm form, QString* tag, QString* why) {
    ResetBeforeReading();
    if (!MainScale) return false;
    bool complete = true;
    ProjectReader reader(buffer, form);
    try {
        reader.Read();
    } catch (const ProjectTextDamaged& damage) {
        complete = false;
        if (why) *why = damage.cause;
    } catch (const std::exception&) {
        // An index beyond a table (the tables check every index) ends the read the same way.
        complete = false;
        if (why) *why = QStringLiteral("「%1」の値が範囲外です").arg(reader.Section());
    }
    ProjectReader::NormaliseOrders();
    // A figure whose entry the text cut short reads as a whole one would.
    if (!complete)
        for (TPointFunction& p : PntFunctions)
            if (p.kind != pkEmpty) ProjectReader::ZeroEmptyCoordinates(p);
    if (tag) *tag = reader.Tag();
    return complete;
}

void CompileProjectFormulas(const QString& tag) {
    CompileAll(tag);
    for (TTarvikfunction& f : YvalueFunctions) ConvertLegacyFormula(f, -1, tag);
    for (TTarvikfunction* f : {&YvalueFunction, &Iinterval.Sfunc, &Iinterval.Efunc})
        CompileFormulaText(*f, -2);
    CompileFormulaText(TableFunction, -3);
}

bool ParseProjectText(const TstringData& buffer, TProjectTextForm form, QString* why) {
    QString tag;
    const bool complete = ReadProjectText(buffer, form, &tag, why);
    if (!MainScale) return false;
    CompileProjectFormulas(tag);
    NotifyDocument(TDocumentChange::NotesRead);
    return complete;
}
