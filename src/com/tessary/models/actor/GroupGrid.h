#pragma once
// The collision boxes of a group's members filed in a uniform grid of square
// cells, so that a move asks only the members near its box rather than the
// whole group. The group keeps it up to date as members join and leave; each
// member tells it when its box changes (SceneActor::boxChanged). Nothing is
// filed until the first query: in normal physics nothing asks, and boxes
// move every step. Cells that empty go back to a pool, so that a member
// walking into new cells allocates nothing once the pool holds as many
// cells as were ever filled at once.

#include "com/tessary/engine/SceneActor.h"
#include "runtime/OpenHashMap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace com::tessary::models::actor {

class GroupGrid final : public engine::SceneActor::BoxWatcher {
public:
    // Side of a cell, pixels.
    static constexpr double CELL_SIZE = 64;
    // A box over more cells than this is not filed in cells: every query
    // visits it (a member), or the caller scans the whole group (a query).
    static constexpr std::int64_t MAX_CELLS = 256;
    // Beyond this distance from the origin (pixels) a box is not filed.
    static constexpr double MAX_COORD = 1e11;

    GroupGrid() = default;
    GroupGrid(const GroupGrid&) = delete;
    GroupGrid& operator=(const GroupGrid&) = delete;
    ~GroupGrid();

    // `actor` joined the group's list at `index`, its end. Null members are
    // not filed (the scans skip them).
    void add(engine::SceneActor* actor, int index);
    // The member at `index` left the list; those after it moved down by one.
    void removeAt(int index);
    // Every member left.
    void clear();

    void boxChanged(int entry) override;

    // The list indices, ascending, of the members whose boxes may meet the
    // box at (x, y) of size (w, h) as Actor::boxesTouch tests it (edges
    // touching count); every member that touches it is among them. Null
    // when the grid cannot tell (a box not finite, too far out or too
    // large): the caller then scans the whole group. The list is the grid's
    // own and holds until the next query.
    const std::vector<int>* near(double x, double y, double w, double h);

    // Whether each member's filing matches the box it has now; tests ask it
    // to catch a box written without boxChanged(). True before the first
    // query (nothing filed yet).
    bool upToDate() const;
    int memberCount() const;
    // Members visited by every query (boxes the cells cannot hold).
    int unfiledCount() const;
    // Entry lists made for cells so far; emptied cells hand theirs on, so it
    // stays at the most cells ever filled at once.
    int cellListsMade() const { return static_cast<int>(lists_.size()); }
    // Whether the boxes are filed (a query has been asked since the grid
    // was made or cleared).
    bool isFiling() const { return filing_; }

    // Queries answer null while off, so that every move scans whole groups.
    // For tests that compare the two; on unless a test turns it off.
    static void setEnabled(bool on);
    static bool isEnabled();

private:
    struct Span {
        std::int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool operator==(const Span&) const = default;
    };
    struct Entry {
        engine::SceneActor* actor = nullptr;
        int index = -1;
        // In cells when `inCells`, else in `unfiled_`.
        Span span;
        bool inCells = false;
        std::uint32_t mark = 0;
    };

    // Entries a new cell list has room for.
    static constexpr std::size_t CELL_ROOM = 8;

    static bool spanOf(double x, double y, double w, double h, Span& out);
    static std::int64_t keyOf(std::int64_t cx, std::int64_t cy);
    bool spanOfMember(const engine::SceneActor& actor, Span& out) const;
    void startFiling();
    void file(int entry);
    void unfile(int entry);
    void forget(int entry);
    void take(int entry);

    const std::vector<int>* cellAt(std::int64_t key) const;
    std::vector<int>& cellFor(std::int64_t key);
    void dropFrom(std::int64_t key, int entry);

    std::vector<Entry> entries_;
    std::vector<int> freeEntries_;
    // The filled cells by key: the index of each one's entry list in `lists_`.
    rt::OpenHashMap<std::int64_t, int> cells_{32};
    // The cells' entry lists; those of emptied cells wait in `freeLists_`,
    // empty but keeping their room.
    std::vector<std::vector<int>> lists_;
    std::vector<int> freeLists_;
    std::vector<int> unfiled_;
    std::vector<int> found_;
    std::uint32_t mark_ = 0;
    int members_ = 0;
    bool filing_ = false;
};

}  // namespace com::tessary::models::actor
