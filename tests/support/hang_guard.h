// Ends the test program with a message when the work of a test has not returned within a time
// limit. A test of a stop that never comes would otherwise run for hours before the test runner
// kills it. The limit is far above what the work takes: it tells a hang, it measures no speed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

// How long a test, or a step of its work, may run before it counts as hung, in every test
// program: at least ten times what the slowest test under it takes alone in a sanitized build,
// so that it also holds on a machine busy with other work. The few longer tests allow themselves
// more (TestTimeBound::Allow).
inline constexpr std::chrono::seconds HangBound{300};

class HangGuard {
public:
    HangGuard(std::string what, std::chrono::seconds limit = HangBound)
        : what_(std::move(what)), watcher_([this, limit] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (done_.wait_for(lock, limit, [this] { return finished_; })) return;
              std::fprintf(stderr, "Failure: still busy after %lld s: %s\n",
                           static_cast<long long>(limit.count()), what_.c_str());
              std::fflush(stderr);
              std::_Exit(1);
          }) {}
    ~HangGuard() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        watcher_.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread watcher_;
};
