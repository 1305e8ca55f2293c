// Value library tests start from the default of every mode the library reads, and restore it.
#pragma once

#include "core/value_modes.h"

#include <gtest/gtest.h>

class DefaultValueModes : public ::testing::Test {
protected:
    void SetUp() override { SetDefaults(); }
    void TearDown() override { SetDefaults(); }

private:
    static void SetDefaults() {
        ComplexMode = false;
        KakuMode = 1;
        LogMode = 2;
        AreaMode = 1;
        AllowSqrtN = true;
    }
};
