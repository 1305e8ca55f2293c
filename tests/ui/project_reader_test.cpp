#include "core/data_panel_services.h"
#include "core/data_table.h"
#include "core/document_notice.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/message_dialog.h"
#include "core/project_globals.h"
#include "core/registry_settings.h"
#include "core/segment_records.h"
#include "core/start_globals.h"
#include "core/undo_stores.h"
#include "datapanel/project_file.h"
#include "document/area_fit.h"
#include "document/document_history.h"
#include "document/panel_state.h"
#include "document/project_reader.h"
#include "document/project_writer.h"
#include "engine/compile_entry.h"
#include "engine/token_table.h"
#include "platform/shift_jis.h"
#include "project_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <string>

namespace {

void ExpectSameLines(const QStringList& actual, const QStringList& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "line " << i;
}

class ProjectReader : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProjectDocument();
        ASSERT_TRUE(dir.isValid());
        ProjectPath = dir.filePath(QStringLiteral("lesson"));
        AreaSizeByFile = true;
        SetMsgBoxResponder([this](const QString& text, TMsgDlgType, TMsgDlgButtons) {
            messages << text;
            return mrOk;
        });
    }
    void TearDown() override {
        SetMsgBoxResponder(nullptr);
        AreaSizeByFile = false;
        DecimalSep = u'.';
        ListSep = u',';
        MainConsole() = DataPanelServices{};
        ResetProjectDocument();
    }

    static QStringList Built() {
        TstringData t;
        BuildProjectText(t);
        return t;
    }
    static bool Parse(const QStringList& lines) {
        TstringData t;
        t.append(lines);
        return ParseProjectText(t);
    }
    void WriteFile(const QByteArray& bytes) const {
        QFile f(ProjectPath + QStringLiteral(".tvk"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The one message of a refusal: what was refused, the file, and the cause when there is one.
    QStringList Refusal(const QString& refused, const QString& cause = {}) const {
        return {refused + u'\n' + ProjectPath + QStringLiteral(".tvk") +
                (cause.isEmpty() ? QString() : u'\n' + cause)};
    }

    QTemporaryDir dir;
    QStringList messages;
};

TEST_F(ProjectReader, SaveAndLoadGiveTheSameDocument) {
    // Once in the program's own locale and once in one with ',' as decimal separator, where
    // the file holds '.' and ',' and the formulas come back in the locale.
    for (const QChar decimal : {QChar(u'.'), QChar(u',')}) {
        SCOPED_TRACE(std::string(1, char(decimal.unicode())));
        ResetProjectDocument();
        DecimalSep = decimal;
        ListSep = decimal == u'.' ? QChar(u',') : QChar(u';');
        InitTokenTables();
        FillRichDocument();
        if (decimal == u',') {
            // Typed in the locale.
            YfxFunctions[2].equation.TextType = QStringLiteral("f(x)+1,5");
            YfxFunctions[5].equation.TextType = QStringLiteral("max(x; 0,25)");
            PntFunctions[1].px.TextType = QStringLiteral("1,25");
        }
        BGfile = dir.filePath(QStringLiteral("grid paper.png"));
        const QStringList text = Built();
        const QStringList fields = DocumentFields();
        ASSERT_TRUE(SaveProjectText());

        ResetProjectDocument();
        ProjectPath = dir.filePath(QStringLiteral("lesson"));
        ASSERT_TRUE(LoadProjectText());
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u' ').toStdString();
        EXPECT_EQ(ProjectEncoding, TProjectEncoding::Utf16);
        ExpectSameLines(Built(), text);
        ExpectSameLines(DocumentFields(), fields);
        // Every formula is compiled.
        EXPECT_FALSE(YfxFunctions[2].equation.ExecType.empty());
        EXPECT_FALSE(CfnFunctions[1].equation.ExecType.empty());
        EXPECT_FALSE(PntFunctions[9].Py.ExecType.empty());
        EXPECT_FALSE(TableFunction.ExecType.empty());
    }
}

TEST_F(ProjectReader, UnknownVersionsAreRefused) {
    FillRichDocument();
    const QStringList text = Built();
    const struct {
        const char* tag;
        bool read;
    } cases[] = {{"Tarvik/win 3.0", false}, {"Tarvik/win 1.5", false}, {"Tarvik/win 2.9", true},
                 {"Tarvik/win 2.8", true},  {"Tarvik/win 2.91", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        ResetProjectDocument();
        messages.clear();
        QStringList lines = text;
        lines[0] = QString::fromUtf8(c.tag);
        WriteFile(ProjectFileBytes(lines));
        EXPECT_EQ(LoadProjectText(), c.read);
        EXPECT_EQ(messages, c.read ? QStringList{}
                                   : Refusal(QStringLiteral("対応できないバージョンです"),
                                             QString::fromUtf8(c.tag)));
        EXPECT_EQ(UserFunctions[1].TextType, c.read ? "x^2+a" : "");
    }
}

TEST_F(ProjectReader, ShiftJisFileIsReadInItsCodePage) {
    PntFunctions[1].kind = pkPoint;
    PntFunctions[1].px.TextType = QStringLiteral("1");
    PntFunctions[1].Py.TextType = QStringLiteral("2");
    PntFunctions[1].Caption = QStringLiteral("頂点Ａ");
    MemoLines = QStringList{QStringLiteral("三角形の面積")};
    QByteArray bytes;
    for (const QString& line : Built()) bytes += EncodeShiftJis(line) + "\r\n";
    WriteFile(bytes);
    ResetProjectDocument();
    ASSERT_TRUE(LoadProjectText());
    EXPECT_EQ(ProjectEncoding, TProjectEncoding::Ansi);
    EXPECT_EQ(PntFunctions[1].Caption, QStringLiteral("頂点Ａ"));
    EXPECT_EQ(MemoLines, QStringList{QStringLiteral("三角形の面積")});

    // The same text in UTF-16 without a byte order mark is read as UTF-16.
    QByteArray utf16 = ProjectFileBytes(Built());
    WriteFile(utf16.mid(2));
    ResetProjectDocument();
    ASSERT_TRUE(LoadProjectText());
    EXPECT_EQ(ProjectEncoding, TProjectEncoding::Utf16);
    EXPECT_EQ(PntFunctions[1].Caption, QStringLiteral("頂点Ａ"));
}

TEST_F(ProjectReader, FileEndingAfterScaleSettingsKeepsTheLaterDefaults) {
    FillRichDocument();
    QStringList lines = Built();
    const qsizetype yvalue = lines.indexOf(QStringLiteral("Yvalue"));
    ASSERT_GT(yvalue, 0);
    lines = lines.mid(0, yvalue - 1);
    ResetProjectDocument();
    PanelState.WindowsPlace = {5, 5, 700}; // of the project open before
    WriteFile(ProjectFileBytes(lines));
    ASSERT_TRUE(LoadProjectText());
    EXPECT_FALSE(PanelState.WindowsPlace.Stored());
    EXPECT_EQ(UserFunctions[3].TextType, QStringLiteral("sin(x)·cos(y)"));
    EXPECT_EQ(MainScale->ThetaNum, 24);
    EXPECT_EQ(YvalueFunction.TextType, "1");
    EXPECT_EQ(Iinterval.Sfunc.TextType, "-1");
    EXPECT_EQ(YvalueFunctions[4].TextType, "y4");
    EXPECT_TRUE(MemoLines.isEmpty());
    EXPECT_TRUE(SimpleMemoLines.isEmpty());
    EXPECT_EQ(RowNo, 200);
    EXPECT_EQ(ColumnNo, 10);
    EXPECT_FALSE(YvalueFunction.DispType.empty());
}

// The value window's function and the interval form one block; a separator before the
// interval's title, as before every other section, reads the same. Any other line there is
// damage: the message, and what was read before stays.
TEST_F(ProjectReader, IntervalReadsTheSameWithOrWithoutASeparatorBeforeIt) {
    const struct {
        const char* name;
        bool filled;
        const char* sfunc;
        const char* efunc;
        int slices;
    } documents[] = {{"empty", false, "-1", "1", 10}, {"rich", true, "-Pi", "Pi/2", 40}};
    const struct {
        const char* name;
        const char* line; // inserted before "Iinterval"; nullptr for the file as written
        bool replace;     // the line stands in place of the title
        bool read;
    } variants[] = {{"as written", nullptr, false, true},
                    {"separator", "----------", false, true},
                    {"foreign line", "1 Evalue sliceNo", false, false},
                    {"foreign title", "Interval", true, false}};
    for (const auto& d : documents) {
        ResetProjectDocument();
        if (d.filled) FillRichDocument();
        UserFunctions[2].TextType = QStringLiteral("x+1");
        YvalueFunction.TextType = QStringLiteral("f(3)");
        const QStringList text = Built();
        for (const auto& v : variants) {
            SCOPED_TRACE(std::string(d.name) + ", " + v.name);
            QStringList lines = text;
            const qsizetype title = lines.indexOf(QStringLiteral("Iinterval"));
            ASSERT_GT(title, 0);
            if (v.line && v.replace) lines[title] = QString::fromUtf8(v.line);
            if (v.line && !v.replace) lines.insert(title, QString::fromUtf8(v.line));
            ResetProjectDocument();
            messages.clear();
            WriteFile(ProjectFileBytes(lines));
            EXPECT_EQ(LoadProjectText(), v.read);
            EXPECT_EQ(messages, v.read ? QStringList{}
                                       : Refusal(QStringLiteral("読み出しは完了しませんでした"),
                                                 QStringLiteral("「Yvalue」の行が足りません")));
            EXPECT_EQ(UserFunctions[2].TextType, "x+1");
            EXPECT_EQ(StoredFormulaText(YvalueFunction.TextType), "f(3)");
            if (v.read) {
                EXPECT_EQ(StoredFormulaText(Iinterval.Sfunc.TextType), d.sfunc);
                EXPECT_EQ(StoredFormulaText(Iinterval.Efunc.TextType), d.efunc);
                EXPECT_EQ(Iinterval.SliceNo, d.slices);
                EXPECT_EQ(SimpleMemoLines.size(), d.filled ? 3 : 0);
            } else {
                // Nothing after the damage is taken; the interval keeps its defaults.
                EXPECT_EQ(Iinterval.Sfunc.TextType, "-1");
                EXPECT_EQ(Iinterval.SliceNo, 10);
                EXPECT_TRUE(SimpleMemoLines.isEmpty());
            }
        }
    }
}

// Each refusal names the file and its cause: a file that is no project (judged by its first line
// before the rest is read), a project of a version this reader does not know, a file beyond
// 64 MB, a text cut short, a count beyond its table. One that begins with a good tag and goes on
// with noise is read as far as it goes. A file of the largest size, or with a table as full as it
// can be, is read whole, with every section after that table.
TEST_F(ProjectReader, RefusalsSayWhy) {
    QRandomGenerator random(75);
    QByteArray noise(1024 * 1024, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    const QByteArray tag = ProjectFileBytes({QStringLiteral("Tarvik/win 2.8")});
    FillRichDocument();
    // Every slot of the counted tables written: each count line holds its limit (the points'
    // last slot is the origin's). Each last row comes third in its panel.
    UserFunctions[MaxUserFunctions].TextType = QStringLiteral("x+8");
    PanelState.UserRows.order[MaxUserFunctions] = 3;
    YfxFunctions[MaxYfx].equation.TextType = QStringLiteral("tan(x)");
    PanelState.YfxRows.order[MaxYfx] = 3;
    CfnFunctions[MaxCfn].equationO.TextType = QStringLiteral("x = 1");
    PanelState.CfnRows.order[MaxCfn] = 3;
    for (int k = SegmentItems.lastno + 1; k <= MaxSegments; ++k)
        SegmentItems.Data[k] = SegmentItems.Data[1];
    SegmentItems.lastno = MaxSegments;
    const QStringList text = Built();
    const QByteArray project = ProjectFileBytes(text);
    // The text with the count line after the section's title replaced, or cut after that title.
    const auto counted = [&text](const char* title, const char* count) {
        QStringList lines = text;
        const qsizetype at = lines.indexOf(QString::fromUtf8(title));
        EXPECT_GT(at, 0) << title;
        QStringList values = lines[at + 1].split(u' ');
        values[0] = QString::fromUtf8(count);
        lines[at + 1] = values.join(u' ');
        return ProjectFileBytes(lines);
    };
    const auto cut = [&text](const char* title) {
        return ProjectFileBytes(text.first(text.indexOf(QString::fromUtf8(title)) + 2));
    };
    constexpr qint64 limit = 64 * 1024 * 1024;
    const QString notAProject = QStringLiteral("プロジェクトファイルではありません");
    const QString unknownVersion = QStringLiteral("対応できないバージョンです");
    const QString incomplete = QStringLiteral("読み出しは完了しませんでした");
    const QString anyCause = QStringLiteral("*");
    const struct {
        const char* name;
        QByteArray bytes;
        QString refused; // empty: read
        QString cause;
        qint64 size = 0; // the file grown to this size after its last line
    } cases[] = {
        {"empty", QByteArray(), notAProject, {}},
        {"noise", noise, notAProject, {}},
        {"tag line cut off", tag.left(12), notAProject, {}},
        {"a text file", "Dear parents,\r\nthe lesson on Monday\r\n", notAProject, {}},
        {"version 3.0", ProjectFileBytes({QStringLiteral("Tarvik/win 3.0")}), unknownVersion,
         QStringLiteral("Tarvik/win 3.0")},
        {"version 1.5", ProjectFileBytes({QStringLiteral("Tarvik/win 1.5")}), unknownVersion,
         QStringLiteral("Tarvik/win 1.5")},
        {"tag, then noise", tag + noise, incomplete, anyCause},
        {"Shift-JIS tag, then noise", "Tarvik/win 2.9\r\n" + noise, incomplete, anyCause},
        {"cut short in the points", cut("Point"), incomplete,
         QStringLiteral("ファイルが「Point」の途中で終わっています")},
        {"8 user functions", counted("UserFunction", "8"), {}, {}},
        {"9 user functions", counted("UserFunction", "9"), incomplete,
         QStringLiteral("「UserFunction」の数 9 は 8 までです")},
        {"20 explicit functions", counted("y = f(x)", "20"), {}, {}},
        {"21 explicit functions", counted("y = f(x)", "21"), incomplete,
         QStringLiteral("「y = f(x)」の数 21 は 20 までです")},
        {"9 relations", counted("0 = f(x,y)", "9"), {}, {}},
        {"10 relations", counted("0 = f(x,y)", "10"), incomplete,
         QStringLiteral("「0 = f(x,y)」の数 10 は 9 までです")},
        {"22 points", counted("Point", "22"), {}, {}},
        {"23 points", counted("Point", "23"), incomplete,
         QStringLiteral("「Point」の数 23 は 22 までです")},
        {"14 parameters", counted("paramater", "14"), {}, {}},
        {"15 parameters", counted("paramater", "15"), incomplete,
         QStringLiteral("「paramater」の数 15 は 14 までです")},
        {"30 connected figures", counted("Segments", "30"), {}, {}},
        {"31 connected figures", counted("Segments", "31"), incomplete,
         QStringLiteral("「Segments」の数 31 は 30 までです")},
        {"64 MB", project, {}, {}, limit},
        {"64 MB and a byte",
         project,
         QStringLiteral("プロジェクトファイルが大きすぎます（64.1 MB、64 MB まで）"),
         {},
         limit + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProjectDocument();
        messages.clear();
        WriteFile(c.bytes);
        if (c.size) {
            QFile file(ProjectPath + QStringLiteral(".tvk"));
            ASSERT_TRUE(file.resize(c.size));
        }
        EXPECT_EQ(LoadProjectText(), c.refused.isEmpty());
        if (c.refused.isEmpty()) {
            EXPECT_EQ(messages, QStringList{});
            ExpectSameLines(Built(), text);
        } else if (c.cause == anyCause) {
            ASSERT_EQ(messages.size(), 1);
            const QStringList lines = messages[0].split(u'\n');
            EXPECT_EQ(lines.mid(0, 2), Refusal(c.refused)[0].split(u'\n'));
            EXPECT_EQ(lines.size(), 3);
            EXPECT_FALSE(lines.value(2).isEmpty());
        } else {
            EXPECT_EQ(messages, Refusal(c.refused, c.cause));
        }
    }
}

TEST(AreaFit, StoredSizesAreFittedToTheScreen) {
    const struct {
        int w, h;
        bool keep;
        int availW, availH, graphHeight;
        int fitW, fitH;
        bool outOfRange;
    } cases[] = {
        // Kept as stored when the setting asks and the size is allowed.
        {800, 600, true, 1200, 700, 600, 800, 600, false},
        // Too large: fitted, ratio 3:1, the smaller side at most 600, width within 1200.
        {3000, 1000, true, 1200, 700, 600, 1200, 400, true},
        // Without the setting a size that fits the screen stays as stored, a small one too.
        {800, 600, false, 1800, 1000, 600, 800, 600, false},
        {1000, 500, false, 2600, 1700, 600, 1000, 500, false},
        {640, 480, false, 1200, 593, 600, 640, 480, false},
        // Taller than the screen: the height shrinks to fit, the ratio kept.
        {640, 480, false, 1200, 401, 600, 535, 401, false},
        // Both sides above 600: the height shrinks until the smaller side is 600.
        {1000, 700, false, 2000, 1500, 600, 857, 600, false},
        // A stored size of 0 (or a negative one) divides nothing and stays in range.
        {0, 0, true, 1200, 700, 600, 600, 600, true},
        {800, -5, false, 1200, 700, 600, 1200, 225, true},
        // A very wide ratio on a narrow screen stops at the smallest height.
        {2500, 150, false, 300, 700, 600, 300, 150, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const TAreaFit fit = FitAreaSize(c.w, c.h, c.keep, c.availW, c.availH, c.graphHeight);
        EXPECT_EQ(fit.Width, c.fitW);
        EXPECT_EQ(fit.Height, c.fitH);
        EXPECT_EQ(fit.OutOfRange, c.outOfRange);
        if (c.w > 0) {
            EXPECT_DOUBLE_EQ(double(fit.FactorX), double(c.fitW) / c.w);
        }
        // Fitting the fitted size again keeps it exactly.
        const TAreaFit again = FitAreaSize(fit.Width, fit.Height, false, c.availW, c.availH,
                                           c.graphHeight);
        EXPECT_EQ(again.Width, fit.Width);
        EXPECT_EQ(again.Height, fit.Height);
        EXPECT_FALSE(again.OutOfRange);
    }
}

TEST_F(ProjectReader, OversizedStoredGraphShowsTheSizeMessageAndIsFitted) {
    MainScale->x.VHigh = 3000;
    MainScale->y.VHigh = 1000;
    PanelState.StickerLeft[1] = 300;
    ASSERT_TRUE(SaveProjectText());
    ResetProjectDocument();
    ASSERT_TRUE(LoadProjectText());
    EXPECT_EQ(messages, QStringList{"画面サイズは 150×150 から 2500×1600 までです"});
    EXPECT_LE(MainScale->x.VHigh, 2500);
    EXPECT_EQ(PanelState.StickerLeft[1], int(Round(300.0L * MainScale->x.VHigh / 3000)));
}

// A graph stored below the smallest size grows to fit, and the stickers' places with it; places
// near the ends of the int range stop there instead of overflowing.
TEST_F(ProjectReader, StickerPlacesScaledPastTheIntRangeStopAtItsEnds) {
    MainScale->x.VHigh = 100;
    MainScale->y.VHigh = 100;
    PanelState.StickerLeft[1] = 2000000000;
    PanelState.StickerTop[1] = -2000000000;
    PanelState.StickerLeft[2] = 40;
    PanelState.StickerDocked[1] = PanelState.StickerDocked[2] = false;
    ASSERT_TRUE(SaveProjectText());
    ResetProjectDocument();
    ASSERT_TRUE(LoadProjectText());
    ASSERT_GT(MainScale->x.VHigh, 100);
    EXPECT_EQ(PanelState.StickerLeft[1], std::numeric_limits<int>::max());
    EXPECT_EQ(PanelState.StickerTop[1], std::numeric_limits<int>::min());
    EXPECT_EQ(PanelState.StickerLeft[2], int(Round(40.0L * MainScale->x.VHigh / 100)));
}

// A line of the text with the given title's section, found by its offset after the title.
qsizetype LineAfter(const QStringList& lines, const char* title, int offset) {
    const qsizetype at = lines.indexOf(QString::fromUtf8(title));
    return at < 0 ? -1 : at + offset;
}

// A file cut inside any section leaves a document that saves the same way twice: saved,
// reopened and saved again, the file does not change (every row's order is valid).
TEST_F(ProjectReader, FilesCutInsideEachSectionSaveStably) {
    FillRichDocument();
    const QStringList good = Built();
    const QString separator = QStringLiteral("----------");
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < good.size(); ++i)
        if (good[i] == separator) starts.push_back(i);
    ASSERT_GE(starts.size(), 18u);
    // The saved file, as its lines.
    const auto saved = [] {
        QFile f(ProjectPath + QStringLiteral(".tvk"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        TProjectEncoding encoding;
        return ProjectFileLines(f.readAll(), encoding);
    };
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        // After the section's title and halfway through it.
        for (const qsizetype cut : {starts[k] + 2, (starts[k] + starts[k + 1] + 1) / 2}) {
            SCOPED_TRACE("section " + std::to_string(k + 1) + ", line " + std::to_string(cut) +
                         ": " + good[cut - 1].left(40).toStdString());
            ResetProjectDocument();
            WriteFile(ProjectFileBytes(good.mid(0, cut)));
            LoadProjectText();
            ASSERT_TRUE(SaveProjectText());
            const QStringList once = saved();
            ResetProjectDocument();
            ASSERT_TRUE(LoadProjectText());
            ASSERT_TRUE(SaveProjectText());
            ExpectSameLines(saved(), once);
        }
    }
}

TEST_F(ProjectReader, DamagedTextsAreReportedWithoutCrashOrHang) {
    FillRichDocument();
    const QStringList good = Built();
    using Edit = std::function<void(QStringList&)>;
    auto set = [](const char* title, int offset, const char* text) -> Edit {
        return [=](QStringList& l) { l[LineAfter(l, title, offset)] = QString::fromUtf8(text); };
    };
    const struct {
        const char* name;
        Edit edit;
        const char* cause;
    } cases[] = {
        {"31 figures", set("Segments", 1, "31"), "「Segments」の数 31 は 30 までです"},
        {"15 parameters", set("paramater", 1, "15"), "「paramater」の数 15 は 14 までです"},
        {"negative repeat interval", set("paramater", 30, "1 1 -5"),
         "「paramater」の値 -5 は範囲外です"},
        {"huge user function count", set("UserFunction", 1, "2000000000"),
         "「UserFunction」の数 2000000000 は 8 までです"},
        {"huge point count", set("Point", 1, "2147483647 1 2 3"),
         "「Point」の数 2147483647 は 22 までです"},
        {"huge note line count",
         set("Style, Color, BGcolor , Size, PositionX, positionY", 3, "999999999"),
         "ファイルが「PetaMEMO SECTION」の途中で終わっています"},
        {"huge table row count", set("RowNo, ColumnNo", 1, "999999999 4 30"),
         "「Table SECTION」の行が足りません"},
        {"huge plain note count", set("SimpleMemo SECTION", 1, "2147483647"),
         "ファイルが「SimpleMemo SECTION」の途中で終わっています"},
        {"cut inside the points", [](QStringList& l) { l = l.mid(0, LineAfter(l, "Point", 6)); },
         "ファイルが「Point」の途中で終わっています"},
        {"cut inside a line",
         [](QStringList& l) {
             const qsizetype at = LineAfter(l, "Point", 1);
             l = l.mid(0, at + 1);
             l[at].truncate(3);
         },
         "ファイルが「Point」の途中で終わっています"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = good;
        c.edit(lines);
        ResetProjectDocument();
        messages.clear();
        WriteFile(ProjectFileBytes(lines));
        EXPECT_FALSE(LoadProjectText());
        EXPECT_EQ(messages, Refusal(QStringLiteral("読み出しは完了しませんでした"),
                                    QString::fromUtf8(c.cause)));
    }
}

TEST_F(ProjectReader, ValuesOutsideTheirTablesReadAsDefaults) {
    FillRichDocument();
    const QStringList good = Built();
    struct Case {
        const char* name;
        const char* title;
        int offset;
        const char* line;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"scan width 3", "KakuMode ScanWidth LogMode ThetaMode AreaMode capStyle", 1,
         "9 3 7 0 5 4 1 1 0 1 0 1000 0 0",
         [] {
             EXPECT_EQ(ScanWidth, 2);
             EXPECT_EQ(KakuMode, 1);
             EXPECT_EQ(LogMode, 1);
             EXPECT_EQ(ThetaMode, 2);
             EXPECT_EQ(AreaMode, 1);
             EXPECT_FALSE(capStyle);
             EXPECT_EQ(MarkSize, 32);
         }},
        {"relation hatch and border", "0 = f(x,y)", 3, "0 255 3 0 99 1 9 7 Z",
         [] {
             EXPECT_TRUE(CfnFunctions[1].Autocalc);
             EXPECT_EQ(CfnFunctions[1].HptnNo, 3);
             EXPECT_EQ(CfnFunctions[1].BdrNo, 4);
             EXPECT_EQ(CfnFunctions[1].Lstyle, 1);
             EXPECT_EQ(CfnFunctions[1].LocusPointchar, u'X');
             EXPECT_EQ(CfnFunctions[1].Colorno, 255);
         }},
        {"point kind 12", "Point", 3, "12 5 2",
         [] {
             // The entry's eight lines are passed over: R and B still read right.
             EXPECT_EQ(PntFunctions[1].kind, pkEmpty);
             EXPECT_EQ(PntFunctions[3].kind, pkCircle);
             EXPECT_EQ(PntFunctions[9].Py.TextType, "sin(2t)");
         }},
        {"bad point letter", "Point", 2, "Y",
         [] {
             EXPECT_EQ(PntFunctions[1].kind, pkEmpty);
             EXPECT_EQ(PntFunctions[3].Pr.TextType, "2");
             EXPECT_EQ(PntFunctions[9].Py.TextType, "sin(2t)");
         }},
        {"figure attributes", "Segments", 2, "40 9 0 -3 16777216 2 0 1 1 0",
         [] {
             EXPECT_EQ(SegmentItems.lastno, 2);
             EXPECT_EQ(SegmentItems.Data[1].SegType, 1);
             EXPECT_EQ(SegmentItems.Data[1].Lstyle, 1);
             EXPECT_EQ(SegmentItems.Data[1].PtnNo, 1);
             EXPECT_EQ(SegmentItems.Data[1].DcolorNo, 0xFFFFFF);
             EXPECT_EQ(SegmentItems.Data[1].vertex[3], 22);
         }},
        {"old figure type 4 is type 3 with its first two vertices swapped", "Segments", 2,
         "4 1 4 8421504 16777215 2 0 1 1 0",
         [] {
             const Tsegment& s = SegmentItems.Data[1];
             EXPECT_EQ(s.SegType, 3);
             EXPECT_EQ((std::array{int(s.vertex[1]), int(s.vertex[2]), int(s.vertex[3])}),
                       (std::array{3, 1, 22}));
         }},
        {"vertex 23 drops the figure", "Segments", 4, "1 23 252 0",
         [] {
             EXPECT_EQ(SegmentItems.lastno, 1);
             EXPECT_EQ(SegmentItems.Data[1].vertex[2], XAxisVertex);
         }},
        {"tick count, base and range", "ScaleX", 7, "0 -2 0 0",
         [] {
             EXPECT_EQ(MainScale->x.NUmberR, 8);
             EXPECT_EQ(MainScale->x.Base, 1);
             EXPECT_EQ(MainScale->x.LInterval, 1);
         }},
        {"High below Low", "ScaleX", 9, "-3 4",
         [] {
             EXPECT_EQ(MainScale->x.High, 5);
             EXPECT_EQ(MainScale->x.Low, -5);
         }},
        {"polar rays and axis type", "ScaleS", 2, "1 1 2 2 18 1 1 0 0 7 7 1 1 9",
         [] {
             EXPECT_EQ(MainScale->ThetaNum, 12);
             EXPECT_EQ(AxisType, 0);
             EXPECT_EQ(MeshColorNo, 0);
         }},
        {"sticker style", "Style, Color, BGcolor , Size, PositionX, positionY", 1,
         "9 -1 4 0 0 0 0",
         [] {
             EXPECT_EQ(StickerStyle, 3);
             EXPECT_EQ(StickerColor, 0xFF0000);
             EXPECT_EQ(StickerBGColorNo, 0);
             EXPECT_EQ(StickerSize, 12);
         }},
        {"table size", "RowNo, ColumnNo", 1, "2 0 5000",
         [] {
             EXPECT_EQ(RowNo, 1000);
             EXPECT_EQ(ColumnNo, 1);
             EXPECT_EQ(GTable[1][1].str, "1.5");
         }},
        {"a stored row beyond the table", "RowNo, ColumnNo", 1, "2 4 10",
         [] {
             EXPECT_EQ(RowNo, 10);
             EXPECT_EQ(GTable[1][3].str, "Hello, world");
             EXPECT_EQ(StoredFormulaText(TableFunction.TextType), "x*2");
             EXPECT_EQ(ColumnWidth[2], 90);
         }},
        {"after-image capacity", "AfterImageColorNo, CanAImg,MaxAimgN0", 1, "9 1 2000000000",
         [] {
             EXPECT_EQ(MaxAimgN0, 100000);
             EXPECT_EQ(AfterImageColorNo, 2);
         }},
        {"orders with duplicates, gaps and empty slots", "y = f(x)", 1,
         "5 4 9 0 0 9 1 1 1 1 1",
         [] {
             EXPECT_EQ(PanelState.YfxRows.order[1], 0);
             EXPECT_EQ(PanelState.YfxRows.order[2], 1);
             EXPECT_EQ(PanelState.YfxRows.order[5], 2);
             EXPECT_EQ(PanelState.YfxRows.order[6], 0);
         }},
        {"background path", "BGstretchOn BGfile", 1, "7 ..\\..\\secret/x.png",
         [] {
             EXPECT_EQ(BGfile, QDir(QFileInfo(ProjectPath).path()).filePath("x.png"));
             EXPECT_EQ(BGMode, 1);
             EXPECT_TRUE(BGStretch);
             EXPECT_FALSE(BackgroundOn);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = good;
        const qsizetype at = LineAfter(lines, c.title, c.offset);
        ASSERT_GT(at, 0);
        lines[at] = QString::fromUtf8(c.line);
        ResetProjectDocument();
        EXPECT_TRUE(Parse(lines));
        c.check();
    }
}

// A figure of fewer than two vertices is never kept: the writer leaves out such a figure at the
// end, so keeping them made each open and save lose one more, and the files differed.
TEST_F(ProjectReader, FiguresOfFewerThanTwoVerticesAreDroppedAndSaveStably) {
    FillRichDocument();
    const QStringList good = Built();
    const struct {
        const char* name;
        const char* first; // the vertex lines of the two figures
        const char* second;
        int kept;
    } cases[] = {
        {"one vertex, then none", "252 0", "0", 0},
        {"none, then one vertex", "0", "1 0", 0},
        {"one vertex, then a segment", "252 0", "1 250 0", 1},
        {"two vertices each", "1 3 0", "1 250 0", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = good;
        lines[LineAfter(lines, "Segments", 4)] = QString::fromUtf8(c.first);
        lines[LineAfter(lines, "Segments", 7)] = QString::fromUtf8(c.second);
        ResetProjectDocument();
        EXPECT_TRUE(Parse(lines));
        EXPECT_EQ(SegmentItems.lastno, c.kept);
        if (c.kept > 0) {
            EXPECT_EQ(SegmentItems.Data[c.kept].vertex[2], XAxisVertex);
        }
        const QStringList once = Built();
        ResetProjectDocument();
        EXPECT_TRUE(Parse(once));
        ExpectSameLines(Built(), once);
    }
}

TEST_F(ProjectReader, BackgroundIsShownOnlyForARegularFile) {
    BGfile = dir.filePath(QStringLiteral("picture.png"));
    const QStringList text = Built();
    ResetProjectDocument();
    ASSERT_TRUE(Parse(text));
    EXPECT_FALSE(BackgroundOn);
    QFile picture(dir.filePath(QStringLiteral("picture.png")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();
    ASSERT_TRUE(Parse(text));
    EXPECT_TRUE(BackgroundOn);
    EXPECT_EQ(BGfile, dir.filePath(QStringLiteral("picture.png")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    QStringList lines = text;
    lines[LineAfter(lines, "BGstretchOn BGfile", 1)] = QStringLiteral("1 folder.png");
    ASSERT_TRUE(Parse(lines));
    EXPECT_FALSE(BackgroundOn);
}

// A section whose separator is lost, or which is cut short, ends the read with the damage
// message; no line of the section after it is taken for its own. The fixture's first separator
// replaced by a long line had the user functions' head read as the background picture's name.
TEST_F(ProjectReader, ALostSeparatorOrAShortSectionEndsTheReadAsDamage) {
    QFile fixture(QDir(QCoreApplication::applicationDirPath())
                      .filePath(QStringLiteral("fixtures/projects/every_section.tvk")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    TProjectEncoding encoding;
    const QStringList good = ProjectFileLines(fixture.readAll(), encoding);
    const QString separator = QStringLiteral("----------");
    ASSERT_EQ(good.count(separator), 19);
    const auto load = [&](const QStringList& lines) {
        ResetProjectDocument();
        messages.clear();
        WriteFile(ProjectFileBytes(lines));
        return LoadProjectText();
    };
    ASSERT_TRUE(load(good));
    ASSERT_FALSE(UserFunctions[1].TextType.isEmpty());
    // The one message of damage, naming the file and a cause.
    const auto damaged = [this] {
        const QString incomplete = QStringLiteral("読み出しは完了しませんでした\n") + ProjectPath +
                                   QStringLiteral(".tvk\n");
        return messages.size() == 1 && messages[0].startsWith(incomplete) &&
               messages[0].size() > incomplete.size();
    };

    QStringList longLine = good;
    longLine[good.indexOf(separator)] = QString(3'000'000, u'Z');
    EXPECT_FALSE(load(longLine));
    EXPECT_TRUE(damaged()) << messages.join(u'|').toStdString();
    EXPECT_TRUE(BGfile.isEmpty());
    EXPECT_FALSE(BackgroundOn);
    EXPECT_TRUE(UserFunctions[1].TextType.isEmpty());

    // Each separator before a section (the last one closes the file), and the one before the
    // stickers inside the notes.
    for (qsizetype at = good.indexOf(separator); at >= 0 && at + 1 < good.size();
         at = good.indexOf(separator, at + 1)) {
        SCOPED_TRACE("separator before " + good[at + 1].toStdString());
        QStringList lines = good;
        lines.removeAt(at);
        EXPECT_FALSE(load(lines));
        EXPECT_TRUE(damaged()) << messages.join(u'|').toStdString();
    }

    // A line of values or a label missing at a section's end: the section would read the
    // separator and the next section's lines in their place.
    const struct {
        const char* title;
        int offset; // of the first line removed, after the title
        int removed = 1;
        const char* end = nullptr; // the file ends before this title
    } shortSections[] = {{"BGstretchOn BGfile", 1},
                         {"circleMode", 1},
                         {"High,Low", 1},
                         {"ScaleS", 2},
                         {"Dfuncno Efuncno AreaQ", 0},
                         // the first sticker's line, with the notes the last section or not
                         {"PetaMEMO SECTION", 21},
                         {"PetaMEMO SECTION", 21, 1, "Table SECTION"},
                         // a plain note without lines, and its count line
                         {"SimpleMemo SECTION", 1, 5}};
    for (const auto& c : shortSections) {
        SCOPED_TRACE(std::string(c.title) + " + " + std::to_string(c.offset) +
                     (c.end ? std::string(", ends before ") + c.end : std::string()));
        QStringList lines = good;
        if (c.end) lines = lines.mid(0, LineAfter(lines, c.end, 0));
        lines.remove(LineAfter(lines, c.title, c.offset), c.removed);
        EXPECT_FALSE(load(lines));
        EXPECT_TRUE(damaged()) << messages.join(u'|').toStdString();
        EXPECT_TRUE(BGfile.isEmpty());
        // The y axis section is never read as the x axis.
        EXPECT_NE(MainScale->x.Letter, "y");
    }
}

TEST_F(ProjectReader, NotesAndPlainNotesAreReadVerbatim) {
    MemoLines = QStringList{QStringLiteral("  two blanks"), QStringLiteral("a\tb\t"),
                            QStringLiteral("  ")};
    SimpleMemoLines = QStringList{QStringLiteral("\tindented"), QStringLiteral("end  ")};
    const QStringList text = Built();
    ResetProjectDocument();
    int reloaded = 0;
    {
        const TDocumentObserver notesRead([&](const TDocumentNotice& n) {
            if (n.change == TDocumentChange::NotesRead) ++reloaded;
        });
        ASSERT_TRUE(Parse(text));
    }
    EXPECT_EQ(MemoLines, (QStringList{"  two blanks", "a\tb\t", "  "}));
    EXPECT_EQ(SimpleMemoLines, (QStringList{"\tindented", "end  "}));
    EXPECT_EQ(reloaded, 1);
}

TEST_F(ProjectReader, MutatedTextsNeverCrash) {
    // A seeded stand-in for the fuzz target: random edits of a real project text.
    FillRichDocument();
    const QStringList good = Built();
    QRandomGenerator random(48);
    for (int round = 0; round < 300; ++round) {
        QStringList lines = good;
        const int edits = 1 + int(random.bounded(4));
        for (int e = 0; e < edits; ++e) {
            const int at = int(random.bounded(int(lines.size())));
            switch (random.bounded(4)) {
            case 0: lines.removeAt(at); break;
            case 1: lines[at] = QString::number(qint64(random.generate64() >> random.bounded(64))); break;
            case 2: lines.insert(at, lines[int(random.bounded(int(lines.size())))]); break;
            default: lines[at].truncate(int(random.bounded(int(lines[at].size()) + 1))); break;
            }
        }
        ResetProjectDocument();
        Parse(lines);
        BuildProjectText(ProjectText);
    }
}

TEST_F(ProjectReader, UndoAndRedoGoThroughTheReader) {
    ClearUndo();
    FillRichDocument();
    BGfile = dir.filePath(QStringLiteral("grid paper.png"));
    const QStringList before = DocumentFields();
    const QStringList beforeText = Built();
    PushUndo();
    CfnFunctions[2].equationO.TextType = QStringLiteral("x = 1");
    PanelState.CfnRows.order[2] = 3;
    PntFunctions[4].kind = pkPoint;
    PntFunctions[4].px.TextType = QStringLiteral("3");
    PntFunctions[4].Py.TextType = QStringLiteral("4");
    PntFunctions[4].Pr.TextType = QStringLiteral("0");
    PanelState.PointRows.order[4] = 5;
    SimpleMemoLines.append(QStringLiteral("edited"));
    const QStringList after = DocumentFields();
    Undo();
    ExpectSameLines(DocumentFields(), before);
    ExpectSameLines(Built(), beforeText);
    Redo();
    ExpectSameLines(DocumentFields(), after);
    Undo();
    ExpectSameLines(DocumentFields(), before);
    ClearUndo();
}

} // namespace

namespace {

// The table formula is a function of x, y, z, w: read back, θ means the angle of (x, y) as in
// the keypad that typed it, not the parameter θ.
TEST_F(ProjectReader, TheTableFormulaIsReadAsAFunctionOfTheCells) {
    ThetaMode = 1;
    TTarvikfunction typed;
    typed.TextType = QStringLiteral("@+1");
    ASSERT_TRUE(CompileFormulaText(typed, -3));
    TableFunction = typed;
    const QStringList text = Built();
    ResetProjectDocument();
    ThetaMode = 1;
    ASSERT_TRUE(Parse(text));
    EXPECT_EQ(TableFunction.ExecType, typed.ExecType);
    TTarvikfunction plain = typed;
    ASSERT_TRUE(CompileFormulaText(plain, -2));
    EXPECT_NE(plain.ExecType, typed.ExecType);
}

} // namespace
