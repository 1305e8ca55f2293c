// A dynamic array whose [] is checked like the fixed tables: an index outside 0..size()-1 throws
// std::out_of_range instead of reading past the end.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

template <typename T> class DynArray : public std::vector<T> {
public:
    using std::vector<T>::vector;

    T& operator[](std::ptrdiff_t i) { return this->at(checked(i)); }
    const T& operator[](std::ptrdiff_t i) const { return this->at(checked(i)); }

    // Highest valid index, -1 when empty (High of a dynamic array).
    std::ptrdiff_t High() const { return static_cast<std::ptrdiff_t>(this->size()) - 1; }

private:
    static std::size_t checked(std::ptrdiff_t i) {
        if (i < 0) throw std::out_of_range("negative index " + std::to_string(i));
        return static_cast<std::size_t>(i);
    }
};
