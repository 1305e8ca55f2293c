// Project files of versions 1.6 to 2.7, hand-built from their layouts (tests/fixtures/projects/
// legacy): each loads to the document it describes, and saved and loaded again stays the same.
#include "core/data_table.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/message_dialog.h"
#include "core/project_globals.h"
#include "core/registry_settings.h"
#include "core/segment_records.h"
#include "core/start_globals.h"
#include "datapanel/project_file.h"
#include "document/panel_state.h"
#include "engine/token_table.h"
#include "project_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::int32_t White = 0xFFFFFF, Red = 0xFF0000, Blue = 0x0000FF, Green = 0x00BF00,
                       Black = 0x000000, Grey = 0x808080, Violet = 0xD000D0, PaleGreen = 0xC0FFC0,
                       PaleRed = 0xC0C0FF;

QString FixturePath(const char* name) {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("fixtures/projects/legacy/") + QString::fromUtf8(name));
}

QStringList FixtureLines(const char* name) {
    QFile f(FixturePath(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    TProjectEncoding encoding;
    return ProjectFileLines(f.readAll(), encoding);
}

QString Stored(const TTarvikfunction& f) {
    return StoredFormulaText(f.TextType);
}

struct PointRow {
    int slot;
    int kind;
    const char* x;
    const char* y;
    const char* r;
    std::int32_t colour, ringColour, fillColour;
    int order;
    bool canDrag;
};

struct SegmentRow {
    int type;
    std::vector<int> vertices;
    std::int32_t colour, fillColour;
};

class ProjectLegacy : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProjectDocument();
        ASSERT_TRUE(dir.isValid());
        ProjectPath = dir.filePath(QStringLiteral("old"));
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
        ResetProjectDocument();
    }

    // Loads the lines as the project file; whether it was read to the end.
    bool Load(const QStringList& lines) {
        ResetProjectDocument();
        messages.clear();
        QFile f(ProjectPath + QStringLiteral(".tvk"));
        if (!f.open(QIODevice::WriteOnly)) return false;
        QByteArray bytes;
        for (const QString& line : lines) bytes += line.toLatin1() + "\r\n";
        f.write(bytes);
        f.close();
        return LoadProjectText();
    }

    // The one message of a refusal: what was refused, the file, and the cause.
    QStringList Refusal(const QString& refused, const QString& cause) const {
        return {refused + u'\n' + ProjectPath + QStringLiteral(".tvk\n") + cause};
    }

    static void ExpectPoints(const std::vector<PointRow>& rows) {
        std::vector<int> used;
        for (const PointRow& r : rows) {
            SCOPED_TRACE(testing::Message() << "point slot " << r.slot);
            const TPointFunction& p = PntFunctions[r.slot];
            used.push_back(r.slot);
            EXPECT_EQ(p.kind, r.kind);
            EXPECT_EQ(Stored(p.px), r.x);
            EXPECT_EQ(Stored(p.Py), r.y);
            EXPECT_EQ(Stored(p.Pr), r.r);
            EXPECT_EQ(p.PColorNo, r.colour);
            EXPECT_EQ(p.RcolorNo, r.ringColour);
            EXPECT_EQ(p.DcolorNo, r.fillColour);
            EXPECT_EQ(PanelState.PointRows.order[r.slot], r.order);
            EXPECT_EQ(p.canDrag, r.canDrag);
        }
        for (int i = 1; i <= MaxPoints; ++i)
            if (std::find(used.begin(), used.end(), i) == used.end()) {
                EXPECT_EQ(PntFunctions[i].kind, pkEmpty) << "slot " << i;
            }
    }

    static void ExpectSegments(const std::vector<SegmentRow>& rows) {
        ASSERT_EQ(SegmentItems.lastno, int(rows.size()));
        for (std::size_t k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "figure " << k + 1);
            const Tsegment& s = SegmentItems.Data[int(k) + 1];
            EXPECT_EQ(s.SegType, rows[k].type);
            std::vector<int> vertices;
            for (int v = 1; v <= 22 && s.vertex[v] != 0; ++v) vertices.push_back(s.vertex[v]);
            EXPECT_EQ(vertices, rows[k].vertices);
            EXPECT_EQ(s.Colorno, rows[k].colour);
            EXPECT_EQ(s.DcolorNo, rows[k].fillColour);
            EXPECT_TRUE(s.visible);
        }
    }

    // What every fixture holds alike: functions, relations, table and notes.
    static void ExpectCommonSections(const char* version) {
        EXPECT_EQ(Stored(UserFunctions[1]), "x^2+1");
        EXPECT_EQ(Stored(YfxFunctions[1].equation), "sin(x)");
        EXPECT_EQ(YfxFunctions[1].Colorno, Blue);
        EXPECT_EQ(YfxFunctions[2].Colorno, Green);
        EXPECT_EQ(Stored(CfnFunctions[1].equationO), "x^2+y^2 = 9");
        EXPECT_TRUE(CfnFunctions[1].Autocalc); // stored as 0
        EXPECT_EQ(CfnFunctions[1].Colorno, Red);
        EXPECT_EQ(CfnFunctions[2].Colorno, Grey);
        EXPECT_EQ(Parameters[1].value, 2.5L);
        EXPECT_EQ(RepeatInterval, 100);
        EXPECT_EQ(MainScale->x.Letter, "x");
        EXPECT_EQ(MainScale->y.Letter, "y");
        EXPECT_EQ(MainScale->x.variableLetter, u'x');
        EXPECT_EQ(MainScale->y.High, 3.75L);
        EXPECT_EQ(StickerColor, Blue);
        EXPECT_EQ(MemoLines.value(0), QStringLiteral("Note for ") + QString::fromUtf8(version));
        EXPECT_EQ(GTable[2][1].str, "1.5");
        EXPECT_EQ(SimpleMemoLines, QStringList{QStringLiteral("plain ") + QString::fromUtf8(version)});
    }

    // The panels of a file below 2.1: old panels 1..6 at 610..660, old 3 and 6 hidden.
    static void ExpectOldPanels() {
        const std::int32_t tops[] = {610, 620, 630, 630, 650, 640, 660, 2000};
        const bool shown[] = {true, true, false, false, true, true, false, false};
        for (int i = 1; i <= KindPanels; ++i) {
            EXPECT_EQ(PanelState.SpanelTop[i], tops[i - 1]) << "panel " << i;
            EXPECT_EQ(PanelState.SpanelVisible[i], shown[i - 1]) << "panel " << i;
        }
    }

    // Saved as the current version and loaded again: the same document.
    void ExpectSameAfterSaving() {
        const QStringList fields = DocumentFields();
        ASSERT_TRUE(SaveProjectText());
        ResetProjectDocument();
        ASSERT_TRUE(LoadProjectText());
        const QStringList again = DocumentFields();
        ASSERT_EQ(again.size(), fields.size());
        for (qsizetype i = 0; i < fields.size(); ++i) EXPECT_EQ(again[i], fields[i]);
    }

    QTemporaryDir dir;
    QStringList messages;
};

// Version 1.6, every gate closed: no background, 20 point slots in full entries without letters
// or curve ranges, figures between two points on one line, one common parameter step, no axis
// variable, the interval's limits as numbers, six panels in the old numbering, palette colours.
TEST_F(ProjectLegacy, Version16ReadsWithEveryGateClosed) {
    ASSERT_TRUE(Load(FixtureLines("v16.tvk")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    ExpectCommonSections("1.6");
    ExpectPoints({
        {1, pkPoint, "1", "2", "0", Blue, Blue, White, 1, true},
        {2, pkPoint, "P.x", "P.y+1", "0", Green, Green, White, 2, false},
        {3, pkCircle, "0", "0", "2", Black, Black, PaleGreen, 3, true},
        {5, pkPolarCurve, "0", "0", "1+cos(@)", Violet, Violet, White, 4, true},
        {8, pkPoint, "-1", "-1", "0", Grey, Grey, White, 5, true},
        {22, pkPoint, "0", "0", "0", White, White, White, 6, false},
    });
    // Circles and polar curves had no ring width; the polar curve runs over 0..2Pi in θ.
    EXPECT_EQ(PntFunctions[3].Lwidth, 0);
    const TPointFunction& polar = PntFunctions[5];
    EXPECT_EQ(polar.Lwidth, 0);
    EXPECT_EQ(polar.RWidth, 3);
    EXPECT_EQ(Stored(polar.prmLowStr), "0");
    EXPECT_EQ(Stored(polar.PrmHighStr), "2Pi");
    EXPECT_EQ(polar.prmChar, u'@');
    EXPECT_FALSE(polar.Pr.ExecType.empty());
    ExpectSegments({{1, {1, 8}, Black, White}, {3, {22, 2}, Red, White}});
    for (int i = 1; i <= 14; ++i) {
        EXPECT_EQ(Parameters[i].Delta, 0.5L) << i;
        EXPECT_FALSE(Parameters[i].Dsum) << i;
    }
    EXPECT_EQ(Stored(YvalueFunction), "1"); // not stored before 2.0
    EXPECT_EQ(Stored(Iinterval.Sfunc), "-2");
    EXPECT_EQ(Stored(Iinterval.Efunc), "3.5");
    EXPECT_EQ(Iinterval.SliceNo, 20);
    EXPECT_TRUE(Iinterval.AreaQ);
    ExpectOldPanels();
    ExpectSameAfterSaving();
}

// Version 2.0: the background, points without the entries of empty slots, the value window's
// function and the interval's formulas; panels and figures still in the old form.
TEST_F(ProjectLegacy, Version20) {
    ASSERT_TRUE(Load(FixtureLines("v20.tvk")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    ExpectCommonSections("2.0");
    ExpectPoints({
        {1, pkPoint, "1", "2", "0", Blue, Blue, White, 1, true},
        {2, pkPoint, "P.x", "P.y+1", "0", Green, Green, White, 2, false},
        {3, pkCircle, "0", "0", "2", Black, Black, PaleGreen, 3, true},
        {5, pkPolarCurve, "0", "0", "1+cos(@)", Violet, Violet, White, 4, true},
        {8, pkPoint, "-1", "-1", "0", Grey, Grey, White, 5, true},
        {22, pkPoint, "0", "0", "0", White, White, White, 6, false},
    });
    EXPECT_EQ(Stored(PntFunctions[5].PrmHighStr), "2Pi");
    EXPECT_EQ(PntFunctions[5].prmChar, u'@');
    ExpectSegments({{1, {1, 8}, Black, White}, {3, {22, 2}, Red, White}});
    EXPECT_EQ(Stored(YvalueFunction), "f(2)");
    EXPECT_EQ(Stored(Iinterval.Sfunc), "-2");
    EXPECT_EQ(Stored(Iinterval.Efunc), "3");
    EXPECT_EQ(Iinterval.SliceNo, 20);
    ExpectOldPanels();
    ExpectSameAfterSaving();
}

// Version 2.4: curve ranges and parameter rows are there, points still without letters in the
// old slots, figures with a vertex list after their one-line head.
TEST_F(ProjectLegacy, Version24MovesTheOldSlots) {
    ASSERT_TRUE(Load(FixtureLines("v24.tvk")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    ExpectCommonSections("2.4");
    ExpectPoints({
        {1, pkPoint, "1", "2", "0", Blue, Blue, White, 1, true},
        {2, pkPoint, "P.x", "P.y+1", "0", Green, Green, White, 2, false},
        {3, pkCircle, "0", "0", "2", Black, Black, PaleGreen, 3, true},
        {5, pkPolarCurve, "0", "0", "1+cos(@)", Violet, Red, White, 4, true},
        {8, pkPoint, "-1", "-1", "0", Grey, Grey, White, 5, true},
        {22, pkPoint, "0", "0", "0", White, White, White, 6, false},
    });
    // From 2.1 on the file's own range and widths stand.
    EXPECT_EQ(Stored(PntFunctions[5].PrmHighStr), "Pi");
    EXPECT_EQ(PntFunctions[5].Lwidth, 3);
    EXPECT_EQ(PntFunctions[3].Lwidth, 3);
    ExpectSegments({{7, {1, 2, 8, 22}, Black, PaleGreen}, {1, {3, XAxisVertex}, Red, White}});
    EXPECT_EQ(Parameters[2].Delta, 0.25L);
    EXPECT_EQ(PanelState.ParamRows.order[1], 1);
    for (int i = 1; i <= KindPanels; ++i) EXPECT_EQ(PanelState.SpanelTop[i], 100 * i);
    ExpectSameAfterSaving();
}

// Version 2.6: points by their letter (A in old slot 6 is slot 8 now), figures on two lines.
TEST_F(ProjectLegacy, Version26FindsPointsByLetter) {
    ASSERT_TRUE(Load(FixtureLines("v26.tvk")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    ExpectCommonSections("2.6");
    ExpectPoints({
        {1, pkPoint, "1", "2", "0", Blue, Blue, White, 1, true},
        {2, pkPoint, "P.x", "P.y+1", "0", Green, Green, White, 2, true},
        {3, pkCircle, "0", "0", "2", Black, Black, PaleGreen, 3, true},
        {5, pkPolarCurve, "0", "0", "1+cos(@)", Violet, Red, White, 4, true},
        {8, pkPoint, "-1", "-1", "0", Grey, Grey, White, 5, true},
        {22, pkPoint, "0", "0", "0", White, White, White, 6, false},
    });
    ExpectSegments({{7, {1, 2, 8, 22}, Black, PaleGreen}, {1, {3, YAxisVertex}, Red, White}});
    ExpectSameAfterSaving();
}

// Version 2.7: 22 slots, U and V among them; colours still palette numbers.
TEST_F(ProjectLegacy, Version27HasTheNewSlots) {
    ASSERT_TRUE(Load(FixtureLines("v27.tvk")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    ExpectCommonSections("2.7");
    ExpectPoints({
        {1, pkPoint, "1", "2", "0", Blue, Blue, White, 1, true},
        {2, pkPoint, "P.x", "P.y+1", "0", Green, Green, White, 2, true},
        {3, pkCircle, "0", "0", "2", Black, Black, PaleGreen, 3, true},
        {5, pkPolarCurve, "0", "0", "1+cos(@)", Violet, Red, White, 4, true},
        {6, pkPoint, "3", "1", "0", PaleRed, PaleRed, White, 6, true},
        {8, pkPoint, "-1", "-1", "0", Grey, Grey, White, 5, true},
        {22, pkPoint, "0", "0", "0", White, White, White, 7, false},
    });
    ExpectSegments({{7, {1, 2, 8, 22}, Black, PaleGreen}, {3, {3, 6}, Red, White}});
    ExpectSameAfterSaving();
}

// A palette number beyond the 16 colours is damage: the message, and what was read stays.
TEST_F(ProjectLegacy, PaletteNumberBeyondTheTableIsDamage) {
    for (const char* name : {"v16.tvk", "v27.tvk"}) {
        SCOPED_TRACE(name);
        QStringList lines = FixtureLines(name);
        const qsizetype at = lines.indexOf(QStringLiteral("y > x"));
        ASSERT_GT(at, 0);
        lines[at + 1] = QStringLiteral("0 16 1 1 3 1 0 1 X");
        EXPECT_FALSE(Load(lines));
        EXPECT_EQ(messages, Refusal(QStringLiteral("読み出しは完了しませんでした"),
                                    QStringLiteral("色の番号 16 は 0 から 15 までです")));
        EXPECT_EQ(Stored(CfnFunctions[1].equationO), "x^2+y^2 = 9");
        EXPECT_EQ(CfnFunctions[1].Colorno, Red);
        EXPECT_EQ(YfxFunctions[1].Colorno, Blue);
        EXPECT_EQ(PntFunctions[1].kind, pkEmpty);
    }
}

// The old layouts are held to the checks of the current one: counts beyond their tables and a
// negative repeat interval are damage, a figure through a point an old file cannot name is
// dropped.
TEST_F(ProjectLegacy, OldLayoutsAreCheckedLikeTheCurrentOne) {
    const struct {
        const char* name;
        const char* fixture;
        const char* title;
        int offset;
        const char* line;
        const char* cause; // empty: read
    } cases[] = {
        {"21 point slots before 2.7", "v26.tvk", "Point", 1, "21 1 2 3 0 4 5",
         "「Point」の数 21 は 20 までです"},
        {"23 point slots in 2.7", "v27.tvk", "Point", 1, "23 1 2 3",
         "「Point」の数 23 は 22 までです"},
        {"negative repeat interval", "v16.tvk", "0.5 0 100", 0, "0.5 0 -5",
         "「paramater」の値 -5 は範囲外です"},
        {"31 figures", "v20.tvk", "Segments", 1, "31", "「Segments」の数 31 は 30 までです"},
        {"15 parameters", "v24.tvk", "paramater", 1, "15", "「paramater」の数 15 は 14 までです"},
        {"old slot 21 as a vertex", "v24.tvk", "Segments", 3, "1 21 0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = FixtureLines(c.fixture);
        const qsizetype at = lines.indexOf(QString::fromUtf8(c.title));
        ASSERT_GE(at, 0);
        lines[at + c.offset] = QString::fromUtf8(c.line);
        const bool read = *c.cause == 0;
        EXPECT_EQ(Load(lines), read);
        EXPECT_EQ(messages, read ? QStringList{}
                                 : Refusal(QStringLiteral("読み出しは完了しませんでした"),
                                           QString::fromUtf8(c.cause)));
        EXPECT_EQ(Stored(UserFunctions[1]), "x^2+1");
    }
    // The figure through old slot 21 is gone; the one after it stays.
    ASSERT_EQ(SegmentItems.lastno, 1);
    EXPECT_EQ(SegmentItems.Data[1].vertex[2], XAxisVertex);
}

TEST_F(ProjectLegacy, VersionsOutsideTheKnownOnesAreRefused) {
    const struct {
        const char* tag;
        bool read;
    } cases[] = {{"Tarvik/win 1.5", false}, {"Tarvik/win 1.6", true}, {"Tarvik/win 3.0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        QStringList lines = FixtureLines("v16.tvk");
        lines[0] = QString::fromUtf8(c.tag);
        EXPECT_EQ(Load(lines), c.read);
        EXPECT_EQ(messages, c.read ? QStringList{}
                                   : Refusal(QStringLiteral("対応できないバージョンです"),
                                             QString::fromUtf8(c.tag)));
        EXPECT_EQ(Stored(UserFunctions[1]), c.read ? "x^2+1" : "");
    }
}

// An old file written on a machine with ',' as decimal separator, read in such a locale.
TEST_F(ProjectLegacy, OldFileWithCommaDecimalsReadsInItsLocale) {
    DecimalSep = u',';
    ListSep = u';';
    InitTokenTables();
    ASSERT_TRUE(Load(FixtureLines("v24_comma.tvk")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(Parameters[1].value, 2.5L);
    EXPECT_EQ(Parameters[2].Delta, 0.25L);
    EXPECT_EQ(MainScale->y.High, 3.75L);
    EXPECT_EQ(YfxFunctions[1].equation.TextType, "max(x;0,5)");
    EXPECT_FALSE(YfxFunctions[1].equation.ExecType.empty());
    EXPECT_EQ(PntFunctions[8].kind, pkPoint);
}

} // namespace
