/*
 * Checks the project text writer: BuildProjectText turns the global document into a list of lines,
 * and SaveProjectText writes those lines to ProjectPath plus ".tvk". Every test edits shared
 * globals such as PntFunctions, CfnFunctions, Parameters, SegmentItems and PanelState. The fixture
 * therefore resets the document before and after each test and puts the separators back to '.' and
 * ','. Built captures the current text, and SectionOf cuts out one titled section so that a test
 * compares only the part it touched. The cases cover the exact text of an empty document, partly
 * filled tables, figures, the version tag, non-finite reals, locale separators, undo snapshots and
 * a save that fails.
 */
#include "core/data_panel_services.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/project_globals.h"
#include "core/segment_records.h"
#include "core/start_globals.h"
#include "core/undo_stores.h"
#include "datapanel/project_file.h"
#include "document/document_history.h"
#include "document/panel_state.h"
#include "document/project_writer.h"
#include "project_document.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <limits>

namespace {

class ProjectWriter : public ::testing::Test {
protected:
    // Each test starts from the reset document, which is the state the first test expects line for
    // line.
    void SetUp() override { ResetProjectDocument(); }
    void TearDown() override {
        // One test switches to ',' and ';'. The separators are globals, so later tests would read
        // numbers with the wrong ones if they were not restored here.
        DecimalSep = u'.';
        ListSep = u',';
        ResetProjectDocument();
    }

    static QStringList Built() {
        TstringData t;
        BuildProjectText(t);
        return t;
    }

    // The lines after the first line equal to title, up to the next separator.
    static QStringList SectionOf(const QStringList& lines, const QString& title) {
        // Only the first line equal to title counts. Example: {"a", "T", "x", "y", "----------"}
        // with "T" gives at 1 and end 4, so mid(2, 2) is {"x", "y"}. A title that is missing gives
        // an empty list, and a section with no separator after it runs to the end.
        const qsizetype at = lines.indexOf(title);
        if (at < 0) return {};
        qsizetype end = at + 1;
        while (end < lines.size() && lines[end] != QStringLiteral("----------")) ++end;
        return lines.mid(at + 1, end - at - 1);
    }
};

// Fourteen pairs of lines, one pair per parameter slot. The first line is "1 0", except for the
// ParamTheta slot, which has "0 0". The second line is the same for every slot.
const QStringList EmptyParameters = [] {
    QStringList l;
    for (int i = 1; i <= 14; ++i) {
        l << (i == ParamTheta ? QStringLiteral("0 0") : QStringLiteral("1 0"))
          << QStringLiteral("1 1 0.1 1 0 0 ");
    }
    return l;
}();

TEST_F(ProjectWriter, EmptyDocumentIsWrittenExactly) {
    QStringList expected = {
        "Tarvik/win 2.8", "[Don't Edit] 3.14", "----------", "BGstretchOn BGfile", "1 ",
        "----------", "UserFunction", "0", "----------", "y = f(x)", "0", "----------",
        "0 = f(x,y)", "0", "----------", "Point", "0", "----------", "Segments", "0",
        "----------", "paramater", "14"};
    // The parameter lines follow the count line "14".
    expected << EmptyParameters;
    expected << QStringList{
        "1 1 80", "----------", "KakuMode ScanWidth LogMode ThetaMode AreaMode capStyle",
        "1 4 2 1 1 0 1 1 0 1 0 32 0 0", "DrawMode SegmentShowSync", "1 0",
        "AfterImageColorNo, CanAImg,MaxAimgN0", "2 1 100", "circleMode", "1", "----------",
        "ScaleX", "Vlow,VHigh,label", "0 800 x", "x",
        "AxesVisible,ScaleVisible,Svaluevisible,AddDegreeLetter,ScaleGuidevisible", "1 1 1 0 1",
        "NUmber,Base,Linterval,numberR", "8 1 1 8", "High,Low", "5 -5", "----------", "ScaleY",
        "Vlow,VHigh,label", "0 600 y", "AxesVisible,ScaleVisible,Svaluevisible,ScaleGuidevisible",
        "1 1 1 1 0", "NUmber,Base,Linterval,NumbeerR", "8 1 1 8", "High,Low", "4 -4",
        "----------", "ScaleS",
        "SquareQ AreaRectify PsMesh AxisWidth FontSize AxisOn letterCenterShowPOsition "
        "ShowEquation AxisType PolorNum Areafixed",
        "0 1 0 1 15 0 0 0 0 0 12 0 0 0", "----------", "Yvalue", "1 1", "Iinterval",
        "Svalue Evalue sliceNo", "1 -1", "1 1", "40 10", "Dfuncno Efuncno AreaQ", "1 0 0",
        "----------", "Yvalue Function List", "6", "y1", "y2", "y3", "y4", "y5", "y6",
        "----------", "Panel Position", "100 200 300 400 500 600 700 800 1 1 1 1 1 1 1 1", "1",
        "----------", "PetaMEMO SECTION", "Style, Color, BGcolor , Size, PositionX, positionY",
        "3 16711680 0 12 0 0 0", "", "0", "", "", "----------", "11"};
    // Eleven "0 0 0" lines follow the count line "11".
    for (int i = 0; i < 11; ++i) expected << QStringLiteral("0 0 0");
    expected << QStringList{"----------", "Table SECTION", "RowNo, ColumnNo", "0 10 200",
                            "Table Data", "", "60 60 60 60 60 60 60 60 60 60", "----------",
                            "SimpleMemo SECTION", "0", "----------"};
    // The whole text is compared, so any change in a default or in the order of the lines fails
    // here.
    EXPECT_EQ(Built(), expected);

    // On disk: UTF-16 LE after the byte order mark, CR LF after every line, the last included.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The path is given without an extension; the file that is read back is the path with ".tvk"
    // added.
    ProjectPath = dir.filePath(QStringLiteral("empty"));
    QString error;
    ASSERT_TRUE(SaveProjectText(&error)) << error.toStdString();
    QFile file(ProjectPath + QStringLiteral(".tvk"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GT(bytes.size(), 4);
    // FF FE is the little-endian byte order mark. "T" then takes the bytes 54 00, which shows
    // UTF-16 LE from the first character on.
    EXPECT_EQ(bytes.left(6), QByteArray("\xFF\xFE" "T\0a", 6));
    // The last four bytes are CR LF in UTF-16 LE, so the final line also ends with a line break.
    EXPECT_EQ(bytes.right(4), QByteArray("\r\0\n\0", 4));
    EXPECT_EQ(bytes, ProjectFileBytes(expected));
    // A successful save leaves the recorded project encoding as UTF-16.
    EXPECT_EQ(ProjectEncoding, TProjectEncoding::Utf16);
}

TEST_F(ProjectWriter, TableSectionsWriteEverySlotUpToTheHighestInUse) {
    // Only R (slot 3) is in use: P and Q are written as their letter and kind lines.
    PntFunctions[3].kind = pkPoint;
    PntFunctions[3].px.TextType = QStringLiteral("1");
    PntFunctions[3].Py.TextType = QStringLiteral("2");
    PanelState.PointRows.order[3] = 1;
    const QStringList points = SectionOf(Built(), QStringLiteral("Point"));
    // The size check comes first so that mid(0, 7) cannot pass on a section that is too short.
    ASSERT_GE(points.size(), 7);
    // The first number, 3, matches the highest slot in use. Each slot below it still gets its
    // letter line and a "0 3 1" kind line, while R gets "1 3 1".
    EXPECT_EQ(points.mid(0, 7), (QStringList{"3 0 0 1 1 1 1", "P", "0 3 1", "Q", "0 3 1", "R",
                                             "1 3 1"}));
    EXPECT_EQ(points.size(), 7 + 8); // R's eight more lines

    // Relations: empty slots below the highest one keep their attributes; the formula is
    // stored with "*", "&" and "degree".
    TEquationFunction& r = CfnFunctions[3];
    // '·' is written as '*', '×' as '&' and '°' as "degree", so this formula becomes "x*y&2 =
    // 30degree".
    r.equationO.TextType = QStringLiteral("x·y×2 = 30°");
    r.AImage = true;
    r.Colorno = 255;
    r.Lwidth = 2;
    r.HptnNo = 4;
    r.BdrNo = 0;
    r.Autocalc = false;
    r.Lstyle = 1;
    PanelState.CfnRows.order[3] = 1;
    // Slot 2 is empty and hidden, yet its attribute line matches slot 1's, so the visibility of an
    // empty row does not reach the file.
    PanelState.CfnRows.DataVisible[2] = false;
    EXPECT_EQ(SectionOf(Built(), QStringLiteral("0 = f(x,y)")),
              (QStringList{"3 0 0 1 1 0 1", "", "0 16711680 3 1 3 1 4 1 X", "",
                           "0 16711680 3 1 3 1 4 1 X", "x*y&2 = 30degree",
                           "1 255 2 0 4 1 0 1 X"}));
}

TEST_F(ProjectWriter, ConnectedFiguresCountAndVertexNumbers) {
    // Vertices are stored from index 1 on, in the order given.
    auto figure = [](std::initializer_list<int> vertices) {
        Tsegment s;
        s.SegType = 1;
        int k = 1;
        for (int v : vertices) s.vertex[k++] = static_cast<std::uint8_t>(v);
        return s;
    };
    SegmentItems.Data[1] = figure({1, 2});
    SegmentItems.Data[2] = figure({5}); // a single vertex in the middle is kept
    // The written vertex line for this figure starts "252 250 251 0": the first vertex appears as
    // 252, while 250 and 251 stand as given.
    SegmentItems.Data[3] = figure({22, 250, 251});
    SegmentItems.Data[4] = figure({3}); // the last one with a single vertex is not written
    SegmentItems.lastno = 4;
    const QStringList lines = SectionOf(Built(), QStringLiteral("Segments"));
    // One count line, then three lines for each of the three figures that are written.
    ASSERT_EQ(lines.size(), 1 + 3 * 3);
    EXPECT_EQ(lines[0], "3");
    EXPECT_TRUE(lines[9].startsWith(QStringLiteral("252 250 251 0 ")));
    EXPECT_EQ(lines[9].split(u' ').size(), 22);

    // Dropping the trailing single-vertex figure from the range leaves the count at 3, so that
    // figure was never counted.
    SegmentItems.lastno = 3;
    EXPECT_EQ(SectionOf(Built(), QStringLiteral("Segments"))[0], "3");
    // A document whose only figure has no vertices writes the count 0 and nothing more.
    SegmentItems.Data[1] = figure({});
    SegmentItems.lastno = 1;
    EXPECT_EQ(SectionOf(Built(), QStringLiteral("Segments")), QStringList{"0"});
}

// Only the locus letter of relation slot 9 changes between cases. 'A' and 'V' give the 2.9 tag,
// while 'X', 'W' and a null letter give 2.8. NeedsNewestTag must agree with the tag in each case.
TEST_F(ProjectWriter, VersionTagFollowsTheLocusPointLetters) {
    const struct {
        QChar letter;
        const char* tag;
    } cases[] = {{u'X', "Tarvik/win 2.8"}, {u'A', "Tarvik/win 2.9"}, {u'V', "Tarvik/win 2.9"},
                 {u'W', "Tarvik/win 2.8"}, {QChar(), "Tarvik/win 2.8"}};
    for (const auto& c : cases) {
        CfnFunctions[9].LocusPointchar = c.letter;
        // The letter's code point is printed so that a failing case names its letter.
        EXPECT_EQ(Built().first(), QString::fromUtf8(c.tag)) << int(c.letter.unicode());
        EXPECT_EQ(NeedsNewestTag(), QString::fromUtf8(c.tag).endsWith(u'9'));
    }
}

// Each non-finite value falls back to that field's own default, not to the value an empty document
// writes. The x High of an empty document is written as 5, but here it comes out as 10.
TEST_F(ProjectWriter, NonFiniteRealsAreWrittenAsTheFieldDefault) {
    Parameters[1].value = std::numeric_limits<Extended>::quiet_NaN();
    Parameters[1].Delta = std::numeric_limits<Extended>::infinity();
    MainScale->x.High = -std::numeric_limits<Extended>::infinity();
    const QStringList lines = Built();
    const QStringList params = SectionOf(lines, QStringLiteral("paramater"));
    // Index 0 of the section is the count "14", so index 1 is the first parameter's value line and
    // index 2 its settings line.
    EXPECT_EQ(params[1], "1 0");
    EXPECT_EQ(params[2], "1 1 0.1 1 0 0 ");
    // Index 8 of the ScaleX section is the "High,Low" value line; it follows the "High,Low" label
    // at index 7.
    EXPECT_EQ(SectionOf(lines, QStringLiteral("ScaleX"))[8], "10 -5");
}

TEST_F(ProjectWriter, SavedNumbersUseThePointWhateverTheLocale) {
    // A locale with ',' as decimal separator: numbers and formulas are typed in it, and the
    // file still holds '.' and ','; free text and fixed labels stand as they are.
    DecimalSep = u',';
    ListSep = u';';
    FillRichDocument();
    YfxFunctions[5].equation.TextType = QStringLiteral("max(x; 0,25)");
    Parameters[1].value = 2.5L;
    MainScale->x.Base = 0.5L;

    // Built gives the text in the user's separators; only SaveProjectText changes it to '.' and
    // ','.
    const QStringList inLocale = Built();
    EXPECT_EQ(inLocale[1], "[Don't Edit] 3,14");
    EXPECT_EQ(SectionOf(inLocale, QStringLiteral("paramater"))[1], "2,5 0");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ProjectPath = dir.filePath(QStringLiteral("comma"));
    ASSERT_TRUE(SaveProjectText());
    // After the save, ProjectText holds the lines as they were written to disk.
    const QStringList saved = ProjectText;
    EXPECT_EQ(saved[1], "[Don't Edit] 3.14");
    EXPECT_EQ(SectionOf(saved, QStringLiteral("paramater"))[1], "2.5 0");
    EXPECT_EQ(SectionOf(saved, QStringLiteral("paramater"))[3], "-0.000125 0");
    EXPECT_EQ(SectionOf(saved, QStringLiteral("paramater"))[4], "1 0 0.001 1 2 0 ");
    // The ';' list separator becomes ',' and the decimal ',' becomes '.', so "max(x; 0,25)" is
    // saved as "max(x, 0.25)".
    EXPECT_TRUE(saved.contains(QStringLiteral("max(x, 0.25)")));
    EXPECT_TRUE(saved.contains(QStringLiteral("10 0.5 2 10")));
    EXPECT_TRUE(saved.contains(QStringLiteral("12.5 -1.25")));
    // Each of these lines holds ',' or '.' that are not numbers, such as notes, labels and file
    // names, and must pass through unchanged.
    for (const char* unchanged :
         {"Hello, world. 1,5", "3 triangle, 1.5", "0 800 time, s", "  indented note, 2.5",
          "Plain note: 1,5 and 2.5", "data\t1.5\t\tHello, world\t", "0 = f(x,y)",
          "AfterImageColorNo, CanAImg,MaxAimgN0", "2 grid paper.png"})
        EXPECT_TRUE(saved.contains(QString::fromUtf8(unchanged))) << unchanged;
}

TEST_F(ProjectWriter, UndoSnapshotsAreTheProjectText) {
    ClearUndo();
    FillRichDocument();
    PushUndo();
    TstringData snapshot;
    // Pop takes back the snapshot that PushUndo just stored, so it can be compared with a fresh
    // build of the same document.
    BackUpData.Pop(snapshot);
    EXPECT_EQ(QStringList(snapshot), Built());
    ClearUndo();
    // A default DataPanelServices is put back so that no console hook from this test carries over.
    MainConsole() = DataPanelServices{};
}

// Makes a folder unwritable for the test, also for root (through the immutable flag).
class LockedFolder {
public:
    // Permissions are dropped first. If a probe file can still be created, as happens for root,
    // the folder is opened and marked immutable with ioctl. locked() is true only if one of the
    // two stopped the write.
    explicit LockedFolder(const QString& path) : path_(path) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(path + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly)) {
            locked_ = true;
            return;
        }
        probe.close();
        probe.remove();
        // The descriptor stays open because the destructor needs it to clear the immutable flag
        // again.
        fd_ = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
            locked_ = immutable_;
        }
    }
    // The immutable flag is cleared before the permissions are restored; otherwise QTemporaryDir
    // could not remove the folder.
    ~LockedFolder() {
        if (immutable_) {
            int flags = 0;
            ::ioctl(fd_, FS_IOC_GETFLAGS, &flags);
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0) ::close(fd_);
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool locked() const { return locked_; }

private:
    QString path_;
    int fd_ = -1;
    // This is set only when the flag was really set, so the destructor never clears a flag it did
    // not set.
    bool immutable_ = false;
    bool locked_ = false;
};

TEST_F(ProjectWriter, SaveIntoALockedFolderFailsAndKeepsTheOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ProjectPath = dir.filePath(QStringLiteral("lesson"));
    const QString path = ProjectPath + QStringLiteral(".tvk");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old project");
    }
    FillRichDocument();
    {
        // The lock lives in its own block so that it is undone before the old file is read back.
        LockedFolder lock(dir.path());
        // GTEST_SKIP leaves the test body; the lock's destructor still runs on the way out.
        if (!lock.locked()) GTEST_SKIP() << "the folder cannot be made unwritable here";
        QString error;
        EXPECT_FALSE(SaveProjectText(&error));
        EXPECT_FALSE(error.isEmpty());
    }
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the old project"));
    // Only the original file remains, so the failed save left no other file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"lesson.tvk"});
}

} // namespace
