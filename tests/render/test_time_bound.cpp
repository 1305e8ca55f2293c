// Each render test ends within a bound of its own: a drawing that never ends (a label spacing
// that never grows, a scan that never stops) fails the test that runs it with a message.
#include "tests/support/test_time_bound.h"

namespace {

const bool bounded = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new TestTimeBound(std::chrono::seconds(30)));
    return true;
}();

} // namespace
