#pragma once
// Memory for objects made and let go over and over (the scripts of every
// life of a pooled actor, their handlers): a block let go is kept by its
// size for the next object of that size instead of going back to the heap.
// Only the memory is reused: each object is constructed anew on it. What is
// kept is bounded (so many blocks of a size, so many bytes in all; the rest
// goes back at once) and given back at exit. Game logic's thread only.
// Under AddressSanitizer a kept block is poisoned, so a stale pointer into
// an object that is gone is still reported.

#include <cstddef>

namespace rt {

class RecycledStorage {
public:
    RecycledStorage() = delete;

    // Blocks larger than this come from the heap each time.
    static constexpr std::size_t LARGEST = 4096;
    static constexpr std::size_t MOST_OF_A_SIZE = 1024;
    static constexpr std::size_t MOST_BYTES = std::size_t{2} << 20;

    // At least `bytes` at the heap's default alignment.
    static void* take(std::size_t bytes);
    // `bytes` as given to take.
    static void give(void* block, std::size_t bytes) noexcept;

    // What is kept now.
    static std::size_t keptBlocks();
    static std::size_t keptBytes();
    // Gives every kept block back to the heap.
    static void release() noexcept;
};

}  // namespace rt
