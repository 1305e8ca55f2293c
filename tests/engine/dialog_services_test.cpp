/*
 * Checks that the default dialog services are harmless: print size comes back zero, no image is
 * returned, traces are dropped and no value window exists. While a RecordingServices object lives,
 * each call is recorded in order as a tagged string.
 */
#include "core/dialog_services.h"
#include "tests/support/recording_services.h"

#include <gtest/gtest.h>

TEST(DialogServices, DefaultsAreHarmlessAndFakesRecord) {
    int w = -1, h = -1;
    Dialogs().ComputePrintSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(Dialogs().CalcEqualImage(), nullptr);
    Dialogs().AppendCalcTrace(QStringLiteral("ignored"));
    {
        RecordingServices fake;
        Dialogs().AppendCalcTrace(QStringLiteral("y1"));
        Dialogs().SetCalcResultText(QStringLiteral("3"));
        EXPECT_EQ(fake.calls, (std::vector<std::string>{"Trace:y1", "Result:3"}));
    }
    EXPECT_FALSE(Dialogs().ValueWindowExists());
}
