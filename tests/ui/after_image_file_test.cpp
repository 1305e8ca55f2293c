// The after-image file beside the project: what is written where, a round trip through the
// history, the older layout, and damaged files.
#include "document/after_image_file.h"
#include "platform/bitmap.h"
#include "render/after_image_replay.h"
#include "store_fixture.h"
#include "tests/fixtures/classroom_project.h"
#include "tests/support/hang_guard.h"
#include "tests/support/scripted_messages.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

constexpr std::int32_t Red = 0x0000FF, Green = 0x00FF00;
const QString Damaged = QStringLiteral("残像データが壊れています");

// Exact text of a real, so that NaN compares equal to NaN.
std::string Exact(Extended x) {
    char s[64];
    std::snprintf(s, sizeof s, "%La", x);
    return s;
}

std::string Describe(const TPointValue& v) {
    std::string s = std::to_string(v.kind);
    for (Extended x : {v.pxv, v.Pyv, v.Prv, v.prmLow.value, v.prmLow.Ivalue, v.prmHigh.value,
                       v.prmHigh.Ivalue})
        s += ' ' + Exact(x);
    for (long i : {long(v.PColorNo), long(v.RcolorNo), long(v.DcolorNo), long(v.PAImage),
                   long(v.RAImage), long(v.LabelPos), long(v.PWidth), long(v.Lwidth),
                   long(v.RWidth), long(v.prmLow.dimension), long(v.prmLow.effective),
                   long(v.prmHigh.dimension), long(v.prmHigh.effective), long(v.PStyle),
                   long(v.Lstyle), long(v.LabelAimage)})
        s += ' ' + std::to_string(i);
    return s;
}

std::string Describe(const TBpntLists& l) {
    std::string s;
    const auto add = [&s](const auto& list) {
        for (std::int32_t c : list) s += std::to_string(c) + ',';
        s += '|';
    };
    add(l.ylist);
    add(l.Clist);
    add(l.Plist);
    add(l.PDlist);
    add(l.Slist);
    add(l.SlistD);
    add(l.SLIstL);
    return s;
}

// One snapshot of the history as text: the defined points by slot, the colour lists and the
// values of a, b and c.
struct Snapshot {
    std::vector<std::string> points;
    std::string lists;
    std::string prm;
    bool operator==(const Snapshot&) const = default;
};

std::vector<Snapshot> History() {
    std::vector<Snapshot> h;
    if (!Bpnt.Indata()) return h;
    Bpnt.SetfirstItem();
    TParameter prm = Parameters;
    do {
        TPntValue pnt;
        TBpntLists lists;
        Bpnt.readItem(pnt, lists, prm);
        Snapshot s;
        for (int i = 1; i <= MaxPoints; ++i)
            if (pnt[i].kind != pkEmpty) s.points.push_back(std::to_string(i) + ": " + Describe(pnt[i]));
        s.lists = Describe(lists);
        s.prm = Exact(prm[1].value) + ' ' + Exact(prm[2].value) + ' ' + Exact(prm[3].value);
        h.push_back(s);
    } while (!Bpnt.EndOfData);
    return h;
}

// The file's bytes as a test writes them: little-endian, reals as 10-byte extended.
struct FileBytes {
    QByteArray b;
    FileBytes& Byte(int v) {
        b.append(char(v));
        return *this;
    }
    FileBytes& Int(std::int32_t v) {
        for (int i = 0; i < 4; ++i) Byte(int((std::uint32_t(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    FileBytes& Real(Extended x) {
        char r[16] = {};
        std::memcpy(r, &x, sizeof x);
        b.append(r, 10);
        return *this;
    }
    FileBytes& Zeros(int n) {
        b.append(QByteArray(n, '\0'));
        return *this;
    }
    FileBytes& Header(const char* tag) {
        Byte(14);
        b.append(tag, 14);
        return Zeros(6);
    }
    // A point record of the older layout (102 bytes) or the current one (108).
    FileBytes& Point(bool older, int slot, Extended x, Extended y) {
        const qsizetype start = b.size();
        Byte(slot).Byte(0).Byte(pkPoint).Byte(0).Real(x).Real(y).Real(0);
        Int(Green).Int(Red).Int(0x00FFFFFF).Byte(1).Byte(0); // colours, PAImage, RAImage
        if (!older) Int(6);                                   // LabelPos
        Byte(3).Byte(0).Byte(2).Byte(0);                      // PWidth, Lwidth, RWidth
        for (Extended bound : {-1.0L, 4.0L}) Byte(1).Byte(0).Real(bound).Real(0).Byte(1).Byte(0);
        Byte(1).Byte(4); // PStyle, Lstyle
        if (!older) Byte(1).Byte(0);
        EXPECT_EQ(b.size() - start, older ? 102 : 108);
        return *this;
    }
    FileBytes& Parameter(int number, Extended value) { return Real(value).Byte(number).Byte(0); }
    // The colour lists with explicit function 1 in `colour`, everything else not recorded.
    FileBytes& Lists(bool older, std::int32_t colour = Green) {
        Int(colour);
        for (int i = 1; i < (older ? 133 : 163); ++i) Int(0xFFFFFF);
        return *this;
    }
};

class AfterImageFile : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        AImgSegLColors.fill(None);
        StoreFixture::TearDown();
    }

    QString Base() const { return dir.filePath(QStringLiteral("p")); }
    QString FileName() const { return Base() + QStringLiteral(".tvq"); }

    void Write(const QByteArray& bytes) const {
        QFile f(FileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Read() const {
        QFile f(FileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // y1 = a x and the point Q(b, 1) use a and b; c is used by nothing. a = 1, b = 2, c = 3.
    static void UseAandB() {
        PutYfx(1, "a*x");
        PutPnt(2, Pnt(2, pkPoint, "b", "1"));
        for (int p = 1; p <= 3; ++p) Parameters[p].value = p;
        Bpnt.Init(); // its empty first record holds these values
    }

    // Every field of a point set apart from the others.
    static TPointValue Full(std::uint8_t kind, Extended x) {
        TPointValue v;
        v.kind = kind;
        v.pxv = x;
        v.Pyv = -3e-300L;
        v.Prv = 0.1L;
        v.PColorNo = 0x123456;
        v.RcolorNo = 0x654321;
        v.DcolorNo = 0xFFFFFF;
        v.PAImage = true;
        v.RAImage = true;
        v.LabelPos = 7;
        v.PWidth = 3;
        v.Lwidth = 4;
        v.RWidth = 5;
        v.prmLow = TValue{2, 1.5L, -2.5L, true};
        v.prmHigh = TValue{1, 1E1000L, 0, false};
        v.PStyle = 1;
        v.Lstyle = 2;
        v.LabelAimage = true;
        return v;
    }

    // Snapshot 1: points 1 and 22, a = 5 (stored), b unchanged, c = 7 (used by nothing), colours
    // in every list. Snapshot 2: no point, a not a number, only y2 recorded.
    static void RecordTwo() {
        TPntValue pnt{};
        pnt[1] = Full(pkCircle, 1.25L);
        pnt[22] = Full(pkPointSequence, -7);
        TBpntLists lists = EmptyBpntLists();
        lists.ylist[1] = Green;
        lists.Clist[9] = Red;
        lists.Plist[22] = Green;
        lists.PDlist[1] = Red;
        lists.Slist[30] = Green;
        lists.SlistD[1] = Red;
        lists.SLIstL[2] = 0;
        TParameter prm = Parameters;
        prm[1].value = 5;
        prm[3].value = 7;
        Bpnt.AddItem(pnt, lists, prm);

        TPntValue none{};
        lists = EmptyBpntLists();
        lists.ylist[2] = Green;
        prm = Parameters;
        prm[1].value = std::nanl("");
        Bpnt.AddItem(none, lists, prm);
    }

    QTemporaryDir dir;
};

// Saved and read back, every snapshot is as it was, except that a parameter nothing uses comes
// back with its current value.
TEST_F(AfterImageFile, RoundTripKeepsEverySnapshot) {
    UseAandB();
    RecordTwo();
    // A third snapshot back at the current a = 1: the file holds no value for it, so it must
    // not inherit the undefined a of the one before.
    TPntValue pnt{};
    pnt[1] = Full(pkCircle, 2);
    TBpntLists lists = EmptyBpntLists();
    lists.ylist[1] = Green;
    Bpnt.AddItem(pnt, lists, Parameters);
    std::vector<Snapshot> expected = History();
    ASSERT_EQ(expected.size(), 4u); // the empty first record and the three
    expected[1].prm = Exact(5) + ' ' + Exact(2) + ' ' + Exact(3);
    EXPECT_EQ(expected[3].prm, Exact(1) + ' ' + Exact(2) + ' ' + Exact(3));

    ASSERT_TRUE(SaveAfterImages(Base()));
    Bpnt.Init();
    ScriptedMessages answers(mrOk);
    EXPECT_TRUE(LoadAfterImages(Base()));
    EXPECT_TRUE(answers.shown.isEmpty());
    const std::vector<Snapshot> read = History();
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].points, expected[i].points) << "snapshot " << i;
        EXPECT_EQ(read[i].lists, expected[i].lists) << "snapshot " << i;
        EXPECT_EQ(read[i].prm, expected[i].prm) << "snapshot " << i;
    }
}

// The bytes stand where the file layout puts them: header, counts, point records in slot order,
// parameter records and the seven colour lists.
TEST_F(AfterImageFile, WritesTheCurrentLayout) {
    UseAandB();
    RecordTwo();
    ASSERT_TRUE(SaveAfterImages(Base()));
    const QByteArray f = Read();
    const auto byte = [&f](qsizetype at) { return int(static_cast<unsigned char>(f[at])); };
    const auto int32 = [&f](qsizetype at) {
        std::int32_t v;
        std::memcpy(&v, f.constData() + at, 4);
        return v;
    };
    const auto value = [&f](qsizetype at) {
        Extended x = 0;
        std::memcpy(&x, f.constData() + at, 10);
        return x;
    };
    const auto real = [&value](qsizetype at) { return Exact(value(at)); };
    constexpr int Lists = 4 * (20 + 9 + 22 + 22 + 30 + 30 + 30);

    ASSERT_EQ(f.size(), 21 + (8 + Lists) + (8 + 2 * 108 + 12 + Lists) + (8 + 12 + Lists));
    EXPECT_EQ(f.left(15), QByteArray("\x0eTarvik/tvq 3.0"));
    // The empty first record: no point, no parameter.
    EXPECT_EQ(int32(21), 0);
    EXPECT_EQ(int32(25), 0);
    const qsizetype s = 21 + 8 + Lists;
    EXPECT_EQ(int32(s), 2);
    const qsizetype p = s + 4;
    EXPECT_EQ(byte(p), 1);
    EXPECT_EQ(byte(p + 2), pkCircle);
    EXPECT_EQ(real(p + 4), Exact(1.25L));
    EXPECT_EQ(real(p + 24), Exact(0.1L));
    EXPECT_EQ(int32(p + 38), 0x654321);
    EXPECT_EQ(byte(p + 47), 1);
    EXPECT_EQ(int32(p + 48), 7);
    EXPECT_EQ(byte(p + 54), 5);
    EXPECT_EQ(byte(p + 56), 2);
    EXPECT_EQ(real(p + 56 + 12), Exact(-2.5L));
    EXPECT_EQ(real(p + 80 + 2), Exact(1E1000L));
    EXPECT_EQ(byte(p + 80 + 22), 0);
    EXPECT_EQ(byte(p + 105), 2);
    EXPECT_EQ(byte(p + 106), 1);
    EXPECT_EQ(byte(p + 108), 22);
    EXPECT_EQ(byte(p + 108 + 2), pkPointSequence);
    // Only a: b did not change and c is used by nothing.
    const qsizetype m = p + 2 * 108;
    EXPECT_EQ(int32(m), 1);
    EXPECT_EQ(real(m + 4), Exact(5));
    EXPECT_EQ(byte(m + 14), 1);
    const qsizetype l = m + 4 + 12;
    EXPECT_EQ(int32(l), Green);                                   // ylist[1]
    EXPECT_EQ(int32(l + 80 + 8 * 4), Red);                        // Clist[9]
    EXPECT_EQ(int32(l + 116 + 21 * 4), Green);                    // Plist[22]
    EXPECT_EQ(int32(l + 204), Red);                               // PDlist[1]
    EXPECT_EQ(int32(l + 292 + 29 * 4), Green);                    // Slist[30]
    EXPECT_EQ(int32(l + 412), Red);                               // SlistD[1]
    EXPECT_EQ(int32(l + 532 + 4), 0);                             // SLIstL[2]
    // The second: no point; a, not a number, always differs.
    const qsizetype t = l + Lists;
    EXPECT_EQ(int32(t), 0);
    EXPECT_EQ(int32(t + 4), 1);
    EXPECT_TRUE(std::isnan(value(t + 8)));
    EXPECT_EQ(byte(t + 18), 1);
}

// The older layout: 102-byte point records without label position and label after-image, and
// no label colours, which come from the colours the next snapshot would record.
TEST_F(AfterImageFile, ReadsTheOlderLayout) {
    UseAandB();
    AImgSegLColors.fill(None);
    AImgSegLColors[5] = 0;
    FileBytes f;
    f.Header("Tarvik/win 2.8");
    f.Int(1).Point(true, 3, 2.5L, -1).Int(1).Parameter(2, 9).Lists(true);
    f.Int(1).Point(true, 4, 6, 0.5L).Int(0).Lists(true, Red);
    Write(f.b);

    ScriptedMessages answers(mrOk);
    ASSERT_TRUE(LoadAfterImages(Base()));
    EXPECT_TRUE(answers.shown.isEmpty());
    const std::vector<Snapshot> h = History();
    ASSERT_EQ(h.size(), 3u);
    TPointValue v;
    v.kind = pkPoint;
    v.pxv = 2.5L;
    v.Pyv = -1;
    v.PColorNo = Green;
    v.RcolorNo = Red;
    v.DcolorNo = 0xFFFFFF;
    v.PAImage = true;
    v.PWidth = 3;
    v.RWidth = 2;
    v.prmLow = TValue{1, -1, 0, true};
    v.prmHigh = TValue{1, 4, 0, true};
    v.PStyle = 1;
    v.Lstyle = 4;
    EXPECT_EQ(h[1].points, std::vector<std::string>{"3: " + Describe(v)});
    EXPECT_EQ(h[1].prm, Exact(1) + ' ' + Exact(9) + ' ' + Exact(3));
    v.pxv = 6;
    v.Pyv = 0.5L;
    EXPECT_EQ(h[2].points, std::vector<std::string>{"4: " + Describe(v)});
    TBpntLists lists = EmptyBpntLists();
    lists.ylist[1] = Red;
    lists.SLIstL[5] = 0;
    EXPECT_EQ(h[2].lists, Describe(lists));
}

// A damaged file is reported once as damaged and keeps the snapshots before the damage; a file of
// another kind, an empty file and a missing one load nothing and say nothing.
TEST_F(AfterImageFile, DamagedAndForeignFiles) {
    const auto valid = [] {
        FileBytes f;
        f.Header("Tarvik/tvq 3.0");
        f.Int(1).Point(false, 1, 1, 1).Int(0).Lists(false);
        f.Int(1).Point(false, 1, 2, 2).Int(0).Lists(false);
        return f;
    };
    struct Case {
        const char* what;
        QByteArray bytes; // empty with `missing`: no file
        bool missing, result;
        std::size_t snapshots; // records in the history, the empty first one included
    };
    FileBytes slot0 = valid(), slot22 = valid(), slot23 = valid(), slot200 = valid();
    FileBytes prm14 = valid(), prm15 = valid(), prm99 = valid(), negative = valid(),
              huge = valid();
    slot0.Int(1).Point(false, 0, 3, 3).Int(0).Lists(false);
    slot22.Int(1).Point(false, 22, 3, 3).Int(0).Lists(false);
    slot23.Int(1).Point(false, 23, 3, 3).Int(0).Lists(false);
    slot200.Int(1).Point(false, 200, 3, 3).Int(0).Lists(false);
    prm14.Int(0).Int(1).Parameter(14, 1).Lists(false);
    prm15.Int(0).Int(1).Parameter(15, 1).Lists(false);
    prm99.Int(0).Int(1).Parameter(99, 1).Lists(false);
    negative.Int(-1).Int(0).Lists(false);
    huge.Int(std::numeric_limits<std::int32_t>::max()).Point(false, 1, 3, 3);
    FileBytes shortTag;
    shortTag.Byte(13).b.append("Tarvik/tvq 3.0");
    shortTag.Zeros(6);
    const QByteArray whole = valid().b;
    const std::vector<Case> cases = {
        {"whole", whole, false, true, 3},
        {"cut inside the last point record", whole.left(21 + 768 + 50), false, false, 2},
        {"cut inside the last colour lists", whole.chopped(1), false, false, 2},
        {"slot 0", slot0.b, false, false, 3},
        {"slot 22", slot22.b, false, true, 4},
        {"slot 23", slot23.b, false, false, 3},
        {"slot 200", slot200.b, false, false, 3},
        {"parameter 14", prm14.b, false, true, 4},
        {"parameter 15", prm15.b, false, false, 3},
        {"parameter 99", prm99.b, false, false, 3},
        {"negative point count", negative.b, false, false, 3},
        {"point count 2^31-1", huge.b, false, false, 3},
        {"header cut after the tag", whole.left(17), false, false, 0},
        {"header only", whole.left(21), false, true, 0},
        {"another tag", FileBytes().Header("Tarvik/tvq 9.9").b + whole.mid(21), false, true, 0},
        {"another tag length", shortTag.b + whole.mid(21), false, true, 0},
        {"empty file", QByteArray(), false, true, 0},
        {"no file", QByteArray(), true, true, 0},
    };
    for (const Case& c : cases) {
        QFile::remove(FileName());
        if (!c.missing) Write(c.bytes);
        Bpnt.Init();
        TPntValue traced{};
        traced[1].kind = pkPoint;
        traced[1].PAImage = true;
        Bpnt.AddItem(traced, EmptyBpntLists(), Parameters); // something to be emptied
        ScriptedMessages answers(mrOk);
        EXPECT_EQ(LoadAfterImages(Base()), c.result) << c.what;
        EXPECT_EQ(answers.shown, c.result ? QStringList() : QStringList{Damaged}) << c.what;
        EXPECT_EQ(History().size(), c.snapshots) << c.what;
    }
    // A folder in the file's place cannot be read, which is said with the system's reason.
    QFile::remove(FileName());
    ASSERT_TRUE(QDir().mkdir(FileName()));
    ScriptedMessages answers(mrOk);
    EXPECT_FALSE(LoadAfterImages(Base()));
    ASSERT_EQ(answers.shown.size(), 1);
    EXPECT_TRUE(answers.shown[0].startsWith(QStringLiteral("残像データを読み出せませんでした\n")));
    EXPECT_GT(answers.shown[0].size(), 17);
    QDir().rmdir(FileName());
}

// Opening reads the after-images only from a regular file with a tag, a link judged by what it
// names: the teacher's text is passed over, and a FIFO or a folder is refused at once with a
// message naming the file, never waited on, as is a chain of more links than the system follows.
// The project opens either way.
TEST_F(AfterImageFile, OpeningReadsOnlyAnAfterImageFile) {
    FileBytes images;
    images.Header("Tarvik/tvq 3.0");
    images.Int(1).Point(false, 1, 1, 1).Int(0).Lists(false);
    const QString teacher = dir.filePath(QStringLiteral("teacher.txt"));
    {
        QFile f(teacher);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("teacher own notes");
    }
    const QString notRegular = QStringLiteral("通常のファイルではありません");
    enum class Made { Text, Link, Images, Fifo, Folder, Links40, Links41, Nothing };
    const struct {
        const char* what;
        Made made;
        bool result;
        std::size_t snapshots;
        QString cause; // of the refusal
    } cases[] = {
        {"the teacher's text", Made::Text, true, 0, {}},
        {"a link to the teacher's text", Made::Link, true, 0, {}},
        {"an after-image file", Made::Images, true, 2, {}},
        {"a FIFO", Made::Fifo, false, 0, notRegular},
        {"a folder", Made::Folder, false, 0, notRegular},
        {"a chain of 40 links", Made::Links40, true, 2, {}},
        {"a chain of 41 links", Made::Links41, false, 0,
         QStringLiteral("リンクの連なりが長すぎます")},
        {"nothing", Made::Nothing, true, 0, {}},
    };
    // FileName() as the first of `links` links to an after-image file.
    const auto chain = [&](int links) {
        const QString folder = dir.filePath(QStringLiteral("chain%1").arg(links));
        EXPECT_TRUE(QDir().mkdir(folder));
        for (int i = 1; i < links; ++i)
            EXPECT_TRUE(QFile::link(QStringLiteral("%1.tvq").arg(i + 1),
                                    QStringLiteral("%1/%2.tvq").arg(folder).arg(i)));
        QFile f(QStringLiteral("%1/%2.tvq").arg(folder).arg(links));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(images.b);
        EXPECT_TRUE(QFile::link(folder + QStringLiteral("/1.tvq"), FileName()));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(FileName());
        QDir().rmdir(FileName());
        switch (c.made) {
        case Made::Text: Write("teacher own notes"); break;
        case Made::Link: ASSERT_TRUE(QFile::link(QStringLiteral("teacher.txt"), FileName())); break;
        case Made::Images: Write(images.b); break;
        case Made::Fifo:
            ASSERT_EQ(mkfifo(QFile::encodeName(FileName()).constData(), 0600), 0);
            break;
        case Made::Folder: ASSERT_TRUE(QDir().mkdir(FileName())); break;
        case Made::Links40: chain(40); break;
        case Made::Links41: chain(41); break;
        case Made::Nothing: break;
        }
        Bpnt.Init();
        ScriptedMessages answers(mrOk);
        {
            const HangGuard guard(std::string("opening beside ") + c.what);
            EXPECT_EQ(LoadAfterImages(Base()), c.result);
        }
        EXPECT_EQ(answers.shown,
                  c.result ? QStringList()
                           : QStringList{QStringLiteral("残像データを読み出せませんでした\n") +
                                         FileName() + u'\n' + c.cause});
        EXPECT_EQ(History().size(), c.snapshots);
    }
}

// An empty history deletes an after-image file of either tag, and only such a file: one of that
// name holding anything else is someone's own and stays. A file that cannot be written reports
// false.
TEST_F(AfterImageFile, EmptyHistoryDeletesTheFile) {
    ASSERT_FALSE(Bpnt.Indata());
    const struct {
        QByteArray content;
        bool deleted;
    } cases[] = {
        {QByteArray("\x0ETarvik/tvq 3.0", 15) + QByteArray(6, '\0'), true},
        {QByteArray("\x0ETarvik/win 2.8", 15) + QByteArray(6, '\0'), true},
        {QByteArray("\x0ETarvik/tvq 3.", 14), false},
        {QByteArray("\x0DTarvik/tvq 3.0", 15), false},
        {"old", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.toHex().toStdString());
        Write(c.content);
        EXPECT_TRUE(SaveAfterImages(Base()));
        EXPECT_EQ(QFile::exists(FileName()), !c.deleted);
        EXPECT_EQ(Read(), c.deleted ? QByteArray() : c.content);
    }
    QFile::remove(FileName());
    EXPECT_TRUE(SaveAfterImages(Base())); // nothing to delete

    RecordTwo();
    EXPECT_FALSE(SaveAfterImages(dir.filePath(QStringLiteral("missing/p"))));
}

} // namespace

namespace {

// A real special value in the file's 10-byte layout: infinity, NaN, the largest finite and the
// smallest denormal.
QByteArray SpecialReal(quint32 pick) {
    const Extended values[] = {std::numeric_limits<Extended>::infinity(),
                               -std::numeric_limits<Extended>::infinity(),
                               std::numeric_limits<Extended>::quiet_NaN(),
                               std::numeric_limits<Extended>::max(),
                               std::numeric_limits<Extended>::denorm_min()};
    char r[16] = {};
    std::memcpy(r, &values[pick % std::size(values)], sizeof(Extended));
    return QByteArray(r, 10);
}

} // namespace

// Saved after-images of a drawn classroom project, damaged at random in a few places, are read
// and replayed onto a picture: each either reads with no message or ends with the one message,
// and the replay leaves the current picture's points as they were.
TEST(AfterImageFileMutations, DamagedFilesReadAndReplayWithoutCrash) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("p"));
    classroom::Build(64, 48);
    SetScales(*MainScale, LImage);
    for (int k = 1; k <= 4; ++k) {
        classroom::DragTo(-4 + 0.5L * k, -2 + 0.25L * k);
        classroom::StepA(0.25L);
        SetScales(*MainScale, LImage);
    }
    ASSERT_TRUE(SaveAfterImages(base));
    QFile saved(base + QStringLiteral(".tvq"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray good = saved.readAll();
    saved.close();
    ASSERT_GT(good.size(), 1000);
    const TPntValue shown = MainScale->Pntvalue;

    QRandomGenerator random(106);
    for (int n = 0; n < 200; ++n) {
        QByteArray bytes = good;
        const int edits = 1 + int(random.bounded(4));
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const int at = int(random.bounded(quint32(bytes.size())));
            switch (random.bounded(4)) {
            case 0: bytes[at] = char(random.bounded(256)); break;
            case 1: bytes.replace(at, 10, SpecialReal(random.generate())); break;
            case 2: bytes.truncate(at); break;
            default: bytes.insert(at, bytes.mid(int(random.bounded(quint32(bytes.size()))), 108));
            }
        }
        SCOPED_TRACE("case " + std::to_string(n));
        QFile f(base + QStringLiteral(".tvq"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        ScriptedMessages answers(mrOk);
        const bool read = LoadAfterImages(base);
        EXPECT_EQ(answers.shown, read ? QStringList() : QStringList{Damaged});
        TBitmap picture(64, 48);
        DrawBPnt(*MainScale, picture.Canvas(), false);
        ASSERT_EQ(MainScale->Pntvalue[classroom::Dragged].pxv, shown[classroom::Dragged].pxv);
    }
    Bpnt.Init();
    classroom::Clear();
}
