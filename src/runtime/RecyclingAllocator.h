#pragma once
// An allocator over `RecycledStorage`, for objects made and let go over and
// over: `std::allocate_shared` with it reuses the memory of a let-go object
// and its count block for the next one, the object itself made anew.
//
//   auto script = rt::RecyclingAllocator<Script>::makeShared(args...);

#include "runtime/RecycledStorage.h"

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace rt {

template <class T>
class RecyclingAllocator {
public:
    using value_type = T;

    RecyclingAllocator() noexcept = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            return std::allocator<T>{}.allocate(n);
        } else {
            if (n > RecycledStorage::LARGEST / sizeof(T)) return std::allocator<T>{}.allocate(n);
            return static_cast<T*>(RecycledStorage::take(n * sizeof(T)));
        }
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            std::allocator<T>{}.deallocate(p, n);
        } else {
            if (n > RecycledStorage::LARGEST / sizeof(T)) return std::allocator<T>{}.deallocate(p, n);
            RecycledStorage::give(p, n * sizeof(T));
        }
    }

    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }

    template <class... Args>
    static std::shared_ptr<T> makeShared(Args&&... args) {
        return std::allocate_shared<T>(RecyclingAllocator<T>{}, std::forward<Args>(args)...);
    }
};

}  // namespace rt
