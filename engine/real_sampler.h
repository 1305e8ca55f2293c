// A non-owning reference to "the formula at x": the numerical methods sample a formula through
// it without knowing how it is evaluated. Cheap to pass by value; the referred callable must
// outlive the call it is passed to.
#pragma once

#include "core/numeric.h"
#include "core/tvalue.h"

#include <memory>
#include <type_traits>

class RealSampler {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, RealSampler>)
        RealSampler(F&& f) // NOLINT: implicit on purpose, lambdas convert at the call
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* o, Extended x) {
              return (*static_cast<std::remove_reference_t<F>*>(o))(x);
          }) {}

    TValue operator()(Extended x) const { return call_(object_, x); }

private:
    void* object_;
    TValue (*call_)(void*, Extended);
};
