// The script commands that synthesise sound into the one wave buffer and that edit the data
// table, run through the interpreter with the silent sound backend.
#include "core/data_table.h"
#include "core/document_notice.h"
#include "core/document_tables.h"
#include "core/macro_store.h"
#include "core/sound.h"
#include "platform/input_state.h"
#include "script/macro_compile.h"
#include "script/macro_interpreter.h"
#include "script/macro_state.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <array>
#include <vector>

namespace {

// Index of parameter t; Play and PlayAfter sample over t, so the tests set and read its value and
// Delta through Parameters[pt].
constexpr int pt = 10; // parameter t
// Index of parameter k; a script that ends in "#k := 5" shows by Parameters[pk] reaching 5 that
// the sub ran on past the command before it.
constexpr int pk = 14; // parameter k

class ScriptSound : public ::testing::Test {
protected:
    // The rate is set back to 22050 before Reset, here and in TearDown, so a SetSampleRate in one
    // test does not carry into the next; OpenData then opens the buffer the commands write into.
    void SetUp() override {
        StartEvaluationTest();
        ResizeDataTable();
        MacroCommands.Init();
        Sound.RIFFData.SampleRate = 22050;
        Sound.Reset();
        Sound.OpenData();
    }
    void TearDown() override {
        Sound.StopWave();
        Sound.RIFFData.SampleRate = 22050;
        Sound.Reset();
        MacroCommands.Init();
        ClearInputState();
    }

    // The "#// t" line heads the body so that it compiles as the one sub at index 0; a failed
    // compile stops the test and prints the messages shown.
    void Run(const QStringList& body) {
        ASSERT_TRUE(CompileMacroText(QStringList{"#// t"} + body))
            << messages.shown.join(u'|').toStdString();
        RunMacroSub(0);
    }

    // A frame is a left and a right 16-bit sample, 4 bytes, so one second at 22050 gives data_size
    // 88200 and 22050 frames.
    static int Frames() { return static_cast<int>(Sound.RIFFData.data_size / 4); }
    // Left and right sample of frame i.
    static std::array<std::int16_t, 2> Frame(int i) {
        // The samples start right after the TRIFF_WAVE header, and frame i lies 4*i bytes in, left
        // sample first, little-endian.
        const char* p = Sound.Stream().constData() + TRIFF_WAVE::kSize + 4 * i;
        return {qFromLittleEndian<std::int16_t>(p), qFromLittleEndian<std::int16_t>(p + 2)};
    }

    FakeClock clock;
    ScriptedMessages messages;
};

TEST_F(ScriptSound, PlaySamplesTheRangeAndPutsTheParameterBack) {
    Parameters[pt].value = 7;
    Parameters[pt].Delta = 0.25L;
    // t runs from 0 to 1 at 22050 frames a second, and sin(880*0) is 0, so the first frame is
    // silent.
    Run({"#Play(t, 0, 1, sin(880t))"});
    EXPECT_EQ(Frames(), 22050);
    EXPECT_EQ(Parameters[pt].value, 7);
    EXPECT_EQ(Parameters[pt].Delta, 0.25L);
    EXPECT_EQ(Frame(0)[0], 0);
    EXPECT_FALSE(WaveOpen);
    EXPECT_TRUE(messages.shown.isEmpty());

    // A reversed or undefined range does nothing.
    Run({"#Play(t, 1, 0, 1)", "#Play(t, 0, 1/0, 1)"});
    EXPECT_EQ(Frames(), 22050);
}

TEST_F(ScriptSound, FramesFromPairsAndUndefinedSamples) {
    Run({"#PlayAfter(t, 0, 0.01, (1, -2))"});
    // One unit of amplitude is 3272 in a sample, and a pair gives left then right: (1, -2) becomes
    // 3272 and -2 x 3272 = -6544.
    EXPECT_EQ(Frame(0), (std::array<std::int16_t, 2>{3272, -6544}));
    Run({"#PlayAfter(t, 0, 0.01, 1/0)"});
    // An undefined value is written as silence in both channels.
    EXPECT_EQ(Frame(220), (std::array<std::int16_t, 2>{0, 0}));
}

TEST_F(ScriptSound, PlayAfterAppendsUntilAPlay) {
    Run({"#PlayAfter(t, 0, 0.5, 1)", "#PlayAfter(t, 0, 0.5, 2)", "#Play"});
    EXPECT_EQ(Frames(), 22050);
    // Each half second is 11025 frames, so frame 11024 is the last of the amplitude-1 part and
    // frame 11025 the first of the amplitude-2 part, 2 x 3272 = 6544.
    EXPECT_EQ(Frame(11024)[0], 3272);
    EXPECT_EQ(Frame(11025)[0], 6544);
    EXPECT_FALSE(WaveOpen);
    // A sub started anew begins a new buffer.
    Run({"#PlayAfter(t, 0, 0.5, 1)"});
    EXPECT_EQ(Frames(), 11025);
    EXPECT_TRUE(WaveOpen);
}

TEST_F(ScriptSound, AnAmplitudeAboveTenAsksWithTheParameterBackAndCancelSilences) {
    Parameters[pt].value = 3;
    std::vector<Extended> seen;
    SetMsgBoxResponder([&seen](const QString& s, TMsgDlgType, TMsgDlgButtons) {
        // t is read when the question is shown; seeing 3 there proves the parameter was already
        // restored before asking.
        seen.push_back(Parameters[pt].value);
        EXPECT_EQ(s, QStringLiteral("振幅が10を超えると音が歪みます。今の最大値：11"));
        return mrCancel;
    });
    Run({"#Play(t, 0, 0.1, 11)", "#k := 5"});
    SetMsgBoxResponder(nullptr);
    EXPECT_EQ(seen, std::vector<Extended>{3});
    // Cancel leaves the buffer empty.
    EXPECT_EQ(Frames(), 0);
    EXPECT_EQ(Parameters[pk].value, 5); // no sound command stops the script
}

TEST_F(ScriptSound, SampleRateInItsRangeChangesTheFramesPerSecond) {
    // 100 lies outside the accepted rates, so the rate stays 22050 and one second still gives
    // 22050 frames.
    Run({"#SetSampleRate(100)", "#Play(t, 0, 1, 1)"});
    EXPECT_EQ(Frames(), 22050);
    Run({"#SetSampleRate(44100)", "#Play(t, 0, 1, 1)"});
    EXPECT_EQ(Frames(), 44100);
    // An undefined rate is ignored, and the 44100 set by the previous run stays in force.
    Run({"#SetSampleRate(1/0)", "#Play(t, 0, 1, 1)"});
    EXPECT_EQ(Frames(), 44100);
}

TEST_F(ScriptSound, TheColumnAndTheScalarPathGiveTheSameFrames) {
    // A formula that uses x is sampled one evaluation at a time.
    Run({"#x := 0", "#PlayAfter(t, 0, 0.2, (sin(30t), t^2))"});
    // The bytes of the first run are copied before the buffer is opened again for the second.
    const QByteArray columns = Sound.Stream();
    Sound.OpenData();
    Run({"#x := 0", "#PlayAfter(t, 0, 0.2, (sin(30t) + 0*x, t^2))"});
    // 0.2 s at 22050 frames a second is 4410 frames; equal bytes then show that both paths give
    // the same samples.
    EXPECT_EQ(Frames(), 4410);
    EXPECT_EQ(Sound.Stream(), columns);
}

TEST_F(ScriptSound, EscDuringSynthesisStopsTheChainWithNoSound) {
    // The real clock, so that the polls come; the scalar path (x is used) over the longest
    // buffer. Esc is held from the start and the sub's first line synthesises, so the sampling is
    // the first to see it.
    SetClockSource(nullptr);
    SetKeyDown(vk::Escape, true);
    ASSERT_TRUE(CompileMacroText({"#Play(t, 0, 100, t + 0*x)", "#k := 5"}));
    RunMacroSub(0);
    // The fake clock is put back right after the run so that later tests use it again.
    SetClockSource(&clock);
    EXPECT_EQ(Frames(), 0);
    // k keeps its starting value 1, so Esc stopped the whole sub and not only the Play line.
    EXPECT_EQ(Parameters[pk].value, 1);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

class ScriptTable : public ScriptSound {
protected:
    // Every row of the column is emptied first; then each cell from row 1 is written as a real
    // value with no text if it parses as a number, else as an empty value that keeps the text.
    static void Column(int col, const std::vector<const char*>& cells) {
        for (int row = 1; row <= RowNo; ++row) SetCell(row, col, EmptyValue(1), QString());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const QString s = QString::fromUtf8(cells[i]);
            bool number = false;
            const double v = s.toDouble(&number);
            SetCell(int(i) + 1, col, number ? RealValue(v) : EmptyValue(1), number ? QString() : s);
        }
    }
    static QStringList Texts(int col, int rows) {
        QStringList t;
        for (int row = 1; row <= rows; ++row) t << GTable[row][col].str;
        return t;
    }
};

TEST_F(ScriptTable, TrimAndSortColumns) {
    // TrimColumn drops empty and text cells and closes the gaps; sorting puts the numbers first
    // and leaves blanks after them; columns 0, 11, 10^30 and an undefined column change nothing.
    const struct {
        const char* line;
        std::vector<const char*> before;
        QStringList after;
    } cases[] = {
        {"#TrimColumn(1)", {"1", "", "3", "text", "5"}, {"1", "3", "5", "", ""}},
        {"#SortColumn(1)", {"3", "1", "2"}, {"1", "2", "3"}},
        {"#SortDesColumn(1)", {"3", "1", "2"}, {"3", "2", "1"}},
        {"#SortColumn(1)", {"2", "1", "2", "1"}, {"1", "1", "2", "2"}},
        {"#SortColumn(1)", {"2", "", "x", "-1"}, {"-1", "2", "", ""}},
        {"#ClrColumn(1)", {"2", "x"}, {"", ""}},
        {"#ClrColumn(0)", {"2", "x"}, {"2", "x"}},
        {"#ClrColumn(11)", {"2", "x"}, {"2", "x"}},
        {"#ClrColumn(10^30)", {"2", "x"}, {"2", "x"}},
        {"#TrimColumn(1/0)", {"", "2"}, {"", "2"}},
    };
    // k is set back to 1 after each case, so reaching 5 in every case shows that no column
    // argument, even one out of range, stops the sub.
    for (const auto& t : cases) {
        Column(1, t.before);
        Run({QString::fromUtf8(t.line), "#k := 5"});
        EXPECT_EQ(Texts(1, int(t.after.size())), t.after) << t.line;
        EXPECT_EQ(Parameters[pk].value, 5) << t.line;
        Parameters[pk].value = 1;
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ScriptTable, TrimColumnsKeepsTheRowsThatHaveBothValues) {
    Column(1, {"1", "", "3"});
    Column(2, {"2", "5", "4"});
    // Row 2 has no value in column 1, so it is dropped from both columns and row 3 moves up.
    Run({"#TrimColumns(1, 2)"});
    EXPECT_EQ(Texts(1, 3), (QStringList{"1", "3", ""}));
    EXPECT_EQ(Texts(2, 3), (QStringList{"2", "4", ""}));
}

TEST_F(ScriptTable, AnOpenGridIsShownOnceACommand) {
    std::vector<std::array<int, 4>> shown;
    // Records the range of each TableCells notice while the observer exists.
    const TDocumentObserver cells([&shown](const TDocumentNotice& n) {
        if (n.change == TDocumentChange::TableCells)
            shown.push_back({n.cells.Row1, n.cells.Col1, n.cells.Row2, n.cells.Col2});
    });
    Column(2, {"3", "1", "2"});
    TableFunction.TextType = QStringLiteral("x+1");
    Run({"#SortColumn(2)", "#ClrAllCells"});
    // One notice per command: the sort reports column 2 over every row, and ClrAllCells reports
    // the whole table.
    EXPECT_EQ(shown, (std::vector<std::array<int, 4>>{{1, 2, RowNo, 2}, {1, 1, RowNo, ColumnNo}}));
    EXPECT_EQ(Texts(2, 3), (QStringList{"", "", ""}));
    // Clearing the cells keeps the table formula.
    EXPECT_EQ(TableFunction.TextType, QStringLiteral("x+1"));
}

} // namespace
