/*
 * Checks that the module initialisation hook is told the name of each initialisation it sees, and
 * that clearing it with nullptr stops the reports.
 */
#include "platform/module_init.h"
#include "platform/module_trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ModuleTrace, HookSeesEachInitialisationAndCanBeRemoved) {
    std::vector<std::string> seen;
    SetModuleInitHook([&](const char* m) { seen.emplace_back(m); });
    InitPictureFormats();
    SetModuleInitHook(nullptr);
    InitPictureFormats();
    EXPECT_EQ(seen, std::vector<std::string>{"PictureFormats"});
}
