#include "platform/shift_jis.h"

#include <gtest/gtest.h>

namespace {

TEST(ShiftJis, DecodingReadsWhatEncodingWrote) {
    const QString text = QStringLiteral("Tarvik/win 2.8 三角形ＡＢＣ ｶﾅ x^2");
    EXPECT_EQ(DecodeShiftJis(EncodeShiftJis(text)), text);
}

TEST(ShiftJis, UndefinedAndCutSequencesBecomeQuestionMarks) {
    // 0xA0 is not a CP932 character; a lead byte 0x82 at the end has no trail byte.
    EXPECT_EQ(DecodeShiftJis(QByteArray("a\xA0" "b", 3)), QStringLiteral("a?b"));
    EXPECT_EQ(DecodeShiftJis(QByteArray("ab\x82", 3)), QStringLiteral("ab?"));
    EXPECT_EQ(DecodeShiftJis(QByteArray()), QString());
}

TEST(ShiftJis, LongTextsDecodeWholeWithEveryReplacement) {
    // Single- and double-byte characters and undefined bytes throughout a text of many kilobytes,
    // ending in a lone lead byte; the decoder is used twice in a row.
    const QByteArray unit = EncodeShiftJis(QStringLiteral("三a"));
    QByteArray bytes;
    QString expected;
    for (int i = 0; i < 2000; ++i) {
        bytes += unit + (i % 7 == 0 ? QByteArray("\xA0") : QByteArray());
        expected += i % 7 == 0 ? QStringLiteral("三a?") : QStringLiteral("三a");
    }
    bytes += '\x82';
    expected += u'?';
    EXPECT_EQ(DecodeShiftJis(bytes), expected);
    EXPECT_EQ(DecodeShiftJis(bytes), expected);
}

} // namespace
