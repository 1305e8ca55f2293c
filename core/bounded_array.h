// Fixed-size array indexed over a natural range Lo..Hi (functions from 1, parameters from -1,
// layers from 0). A bad index throws instead of reading past the end.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

template <typename T, int Lo, int Hi> class BoundedArray {
    static_assert(Hi >= Lo, "empty range");

public:
    static constexpr int Low() { return Lo; }
    static constexpr int High() { return Hi; }
    static constexpr std::size_t size() { return static_cast<std::size_t>(Hi - Lo + 1); }
    static constexpr bool InRange(int i) { return i >= Lo && i <= Hi; }

    T& operator[](int i) { return items_[checked(i)]; }
    const T& operator[](int i) const { return items_[checked(i)]; }

    void fill(const T& v) { items_.fill(v); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    bool operator==(const BoundedArray&) const = default;

private:
    // The check inlines into every access; the message is built out of line, only on failure.
    static std::size_t checked(int i) {
        if (!InRange(i)) [[unlikely]]
            OutOfRange(i);
        return static_cast<std::size_t>(i - Lo);
    }
    [[noreturn, gnu::cold, gnu::noinline]] static void OutOfRange(int i) {
        throw std::out_of_range("index " + std::to_string(i) + " outside " + std::to_string(Lo) +
                                ".." + std::to_string(Hi));
    }
    std::array<T, size()> items_{};
};
