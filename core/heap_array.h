// Fixed-size, bounds-checked array over Lo..Hi whose items live on the heap: for records too large
// for the stack (a curve's samples, a relation's raster). A copy is a deep copy.
#pragma once

#include "core/bounded_array.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// Whether a value-initialised T is all zero bytes: numbers, and fixed arrays of them.
template <typename T> struct ZeroBytesInitialised : std::is_arithmetic<T> {};
template <typename T, int Lo, int Hi>
struct ZeroBytesInitialised<BoundedArray<T, Lo, Hi>> : ZeroBytesInitialised<T> {};

template <typename T, int Lo, int Hi> class HeapArray {
    using Items = BoundedArray<T, Lo, Hi>;
    // Items whose value-initialised bytes are all zero come zeroed from calloc, which takes a
    // large block from pages the system hands out zeroed and first touches them when they are
    // written: a large table that is seldom or never written costs nothing at start.
    static constexpr bool ZeroedByCalloc = ZeroBytesInitialised<Items>::value &&
                                           std::is_trivially_copyable_v<Items> &&
                                           std::is_trivially_destructible_v<Items>;
    struct Free {
        void operator()(Items* p) const {
            if constexpr (ZeroedByCalloc)
                std::free(p);
            else
                delete p;
        }
    };
    static std::unique_ptr<Items, Free> Make() {
        if constexpr (ZeroedByCalloc) {
            void* p = std::calloc(1, sizeof(Items));
            if (!p) throw std::bad_alloc();
            return std::unique_ptr<Items, Free>(static_cast<Items*>(p));
        } else {
            return std::unique_ptr<Items, Free>(new Items());
        }
    }

public:
    HeapArray() : items_(Make()) {}
    HeapArray(const HeapArray& other) : items_(Make()) { *items_ = *other.items_; }
    // No move operations: a moved-from array would hold no items. Use swap to exchange cheaply.
    HeapArray& operator=(const HeapArray& other) {
        if (this != &other) *items_ = *other.items_;
        return *this;
    }

    static constexpr int Low() { return Lo; }
    static constexpr int High() { return Hi; }
    static constexpr auto size() { return Items::size(); }
    static constexpr bool InRange(int i) { return Items::InRange(i); }

    T& operator[](int i) { return (*items_)[i]; }
    const T& operator[](int i) const { return (*items_)[i]; }

    void fill(const T& v) { items_->fill(v); }
    void swap(HeapArray& other) noexcept { std::swap(items_, other.items_); }
    auto begin() { return items_->begin(); }
    auto end() { return items_->end(); }
    auto begin() const { return items_->begin(); }
    auto end() const { return items_->end(); }

    bool operator==(const HeapArray& other) const { return *items_ == *other.items_; }

private:
    std::unique_ptr<Items, Free> items_;
};
