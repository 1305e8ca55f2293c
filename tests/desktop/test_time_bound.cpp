// Each desktop test ends within a bound of its own, well inside the time CTest gives the whole
// program: a test waiting on a window or a dialog that never answers fails with its name.
#include "tests/support/test_time_bound.h"

namespace {

const bool bounded = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new TestTimeBound(std::chrono::seconds(120)));
    return true;
}();

} // namespace
