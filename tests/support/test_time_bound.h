// Ends the test program with a message naming the test when a test has not finished within a
// time limit: a test whose work never ends then fails within the limit, not when the test
// runner's time runs out. The limit is far above what the tests take: it tells a hang, it
// measures no speed.
#pragma once

#include "tests/support/hang_guard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

class TestTimeBound final : public ::testing::EmptyTestEventListener {
public:
    explicit TestTimeBound(std::chrono::seconds limit) : limit_(limit) { installed() = this; }
    ~TestTimeBound() override { installed() = nullptr; }

    // The test running now does much work: its limit is `limit` from now on, at least ten times
    // what it takes alone. Nothing without a bound installed.
    static void Allow(std::chrono::seconds limit) {
        if (TestTimeBound* bound = installed(); bound && bound->guard_) {
            bound->guard_.reset();
            bound->Arm(limit);
        }
    }

    void OnTestStart(const ::testing::TestInfo& test) override {
        name_ = std::string(test.test_suite_name()) + "." + test.name();
        Arm(limit_);
    }
    void OnTestEnd(const ::testing::TestInfo&) override { guard_.reset(); }

private:
    static TestTimeBound*& installed() {
        static TestTimeBound* bound = nullptr;
        return bound;
    }
    void Arm(std::chrono::seconds limit) { guard_.emplace("the test " + name_, limit); }

    std::chrono::seconds limit_;
    std::string name_;
    std::optional<HangGuard> guard_;
};
