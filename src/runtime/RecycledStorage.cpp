/*
 * Hands out heap blocks in sizes rounded up to a multiple of 16 and keeps returned ones in one
 * list per size. The byte count given back must match the one taken, since it alone picks the list
 * and no block records its size. Two running totals follow every push and pop, so the limits and
 * reports need no walk. Once `closed` is set, both directions go straight to the heap.
 */
#include "runtime/RecycledStorage.h"

#include <array>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define BK_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define BK_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define BK_POISON(p, n) ((void)(p), (void)(n))
#define BK_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace rt {

namespace {

constexpr std::size_t STEP = 16;
constexpr std::size_t SIZES = RecycledStorage::LARGEST / STEP;

// 17 becomes (17 + 15) / 16 * 16 = 32. Zero becomes 16, because size / STEP - 1 would wrap below
// the first list.
std::size_t rounded(std::size_t bytes) { return bytes == 0 ? STEP : (bytes + STEP - 1) / STEP * STEP; }

// Set once the kept blocks are gone at exit: objects let go after that (by
// other statics' destructors) go straight back to the heap.
constinit bool closed = false;

struct Kept {
    // List i holds blocks of (i + 1) * 16 bytes: 16 at index 0, 4096 at index 255.
    std::array<std::vector<void*>, SIZES> blocks;
    std::size_t bytes = 0;
    std::size_t count = 0;

    void release() noexcept {
        for (std::size_t i = 0; i < SIZES; ++i) {
            for (void* block : blocks[i]) {
                BK_UNPOISON(block, (i + 1) * STEP);
                ::operator delete(block);
            }
            blocks[i].clear();
        }
        bytes = 0;
        count = 0;
    }
    ~Kept() {
        release();
        closed = true;
    }
};

Kept& kept() {
    static Kept all;
    return all;
}

}  // namespace

void* RecycledStorage::take(std::size_t bytes) {
    const std::size_t size = rounded(bytes);
    if (size > LARGEST || closed) return ::operator new(size);
    Kept& all = kept();
    auto& blocks = all.blocks[size / STEP - 1];
    if (blocks.empty()) return ::operator new(size);
    void* block = blocks.back();
    blocks.pop_back();
    all.bytes -= size;
    --all.count;
    BK_UNPOISON(block, size);
    return block;
}

void RecycledStorage::give(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t size = rounded(bytes);
    if (size > LARGEST || closed) {
        ::operator delete(block);
        return;
    }
    Kept& all = kept();
    auto& blocks = all.blocks[size / STEP - 1];
    // Whichever limit comes first applies: 4096-byte blocks alone fill the 2 MiB after 512, well
    // before the count of 1024.
    if (blocks.size() >= MOST_OF_A_SIZE || all.bytes + size > MOST_BYTES) {
        ::operator delete(block);
        return;
    }
    // Keeping may lengthen the list; short of memory, the block goes back.
    try {
        blocks.push_back(block);
    } catch (const std::bad_alloc&) {
        ::operator delete(block);
        return;
    }
    // Counted only once the push has succeeded, so the totals match the lists.
    all.bytes += size;
    ++all.count;
    BK_POISON(block, size);
}

// Tests `closed` first, so the destroyed lists are not touched during exit.
std::size_t RecycledStorage::keptBlocks() { return closed ? 0 : kept().count; }
std::size_t RecycledStorage::keptBytes() { return closed ? 0 : kept().bytes; }

void RecycledStorage::release() noexcept {
    if (!closed) kept().release();
}

}  // namespace rt
