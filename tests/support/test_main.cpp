// Every test program runs with one application object that lives for the whole run.
#include "platform/settings_store.h"
#include "platform/sound_out.h"
#include "render/connect_renderer.h"
#include "tests/support/test_time_bound.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A test that never ends, waiting on a message box no one answers or in a loop that never
    // stops, fails with its name instead of holding the whole run.
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestTimeBound(HangBound));
    // Headless unless told otherwise, also while CTest lists the tests of a program.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No test reads or writes the user's real settings.
    SetSettingsStore(std::make_unique<MemorySettingsStore>());
    // ...and none needs a sound card.
    UseSilentSound(true);
    // Coordinate systems made by tests report to the renderer as the program's own does.
    ConnectRenderer();
    return RUN_ALL_TESTS();
}
