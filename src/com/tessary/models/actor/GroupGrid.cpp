/*
 * Finds the members near a box without scanning the whole group. Each member has an entry whose id
 * stays fixed while it belongs, and the member holds a watch with that id to report box changes.
 * The first query that can be answered files all entries, by the cells their boxes cover or in a
 * list of those the cells cannot hold; from then on joins, leaves and box changes refile them. A
 * query gathers the entries from its cells and that list, once each, and returns their indices in
 * the group.
 */
#include "com/tessary/models/actor/GroupGrid.h"

#include <algorithm>
#include <cmath>

namespace com::tessary::models::actor {

namespace {

bool gridsOn = true;

// The last id fills the gap, so order within a cell is not kept; `near` sorts its result anyway.
void dropOne(std::vector<int>& ids, int id) {
    if (auto it = std::find(ids.begin(), ids.end(), id); it != ids.end()) {
        *it = ids.back();
        ids.pop_back();
    }
}

}  // namespace

void GroupGrid::setEnabled(bool on) { gridsOn = on; }
bool GroupGrid::isEnabled() { return gridsOn; }

GroupGrid::~GroupGrid() { clear(); }

bool GroupGrid::spanOf(double x, double y, double w, double h, Span& out) {
    // The far edges as Actor::boxesTouch sums them; a negative size turns
    // the box over, and the cells then run from the lesser edge.
    const double xr = x + w;
    const double yb = y + h;
    // A NaN size would vanish in min and max below.
    if (std::isnan(xr) || std::isnan(yb)) return false;
    const double left = std::min(x, xr), right = std::max(x, xr);
    const double top = std::min(y, yb), bottom = std::max(y, yb);
    // NaN fails every comparison here too.
    if (!(left >= -MAX_COORD && right <= MAX_COORD && top >= -MAX_COORD && bottom <= MAX_COORD)) return false;
    // Floor, not truncation, so that -10 falls in cell -1 rather than 0. The far edge's cell is
    // included: x 100 and width 28 end at 128, giving cells 1 to 2, so boxes that only touch share
    // a cell.
    out.x0 = static_cast<std::int64_t>(std::floor(left / CELL_SIZE));
    out.x1 = static_cast<std::int64_t>(std::floor(right / CELL_SIZE));
    out.y0 = static_cast<std::int64_t>(std::floor(top / CELL_SIZE));
    out.y1 = static_cast<std::int64_t>(std::floor(bottom / CELL_SIZE));
    // Each side is tested before the product. A box 2e11 wide and high spans about 3.1e9 cells
    // each way, and that squared would overflow 64 bits.
    const std::int64_t across = out.x1 - out.x0 + 1, down = out.y1 - out.y0 + 1;
    return across <= MAX_CELLS && down <= MAX_CELLS && across * down <= MAX_CELLS;
}

// Packs the column into the high half and the row into the low. Without the 32-bit cast a row of
// -1 would extend its sign over the column.
std::int64_t GroupGrid::keyOf(std::int64_t cx, std::int64_t cy) {
    // Both fit in 32 bits: MAX_COORD / CELL_SIZE is below 2^31.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(cx) << 32) | static_cast<std::uint32_t>(cy));
}

bool GroupGrid::spanOfMember(const engine::SceneActor& actor, Span& out) const {
    return spanOf(actor.colX, actor.colY, actor.cacheWidth, actor.cacheHeight, out);
}

void GroupGrid::add(engine::SceneActor* actor, int index) {
    if (!actor) return;
    int id;
    if (!freeEntries_.empty()) {
        id = freeEntries_.back();
        freeEntries_.pop_back();
    } else {
        id = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[id];
    e.actor = actor;
    e.index = index;
    // Queries number themselves from 1, so 0 means not yet taken.
    e.mark = 0;
    actor->boxWatches.push_back({this, id});
    ++members_;
    if (filing_) file(id);
}

// Searches every entry because ids do not follow list order. Removing index 2 of five members
// turns 3 and 4 into 2 and 3.
void GroupGrid::removeAt(int index) {
    for (int id = 0; id < static_cast<int>(entries_.size()); ++id) {
        Entry& e = entries_[id];
        if (!e.actor) continue;
        if (e.index == index) {
            forget(id);
        } else if (e.index > index) {
            --e.index;
        }
    }
}

void GroupGrid::clear() {
    for (int id = 0; id < static_cast<int>(entries_.size()); ++id)
        if (entries_[id].actor) forget(id);
    // Reset last, because `forget` reads it to know whether there are cells to empty. The next
    // query files afresh.
    filing_ = false;
}

void GroupGrid::forget(int id) {
    Entry& e = entries_[id];
    // Must come before the entry is reset, as the stored span says which cells hold it.
    if (filing_) unfile(id);
    // Matches the grid and the id together, since an actor may also be watched by other groups, or
    // twice by this one.
    std::erase_if(e.actor->boxWatches, [this, id](const engine::SceneActor::BoxWatch& w) { return w.watcher == this && w.entry == id; });
    e = Entry{};
    freeEntries_.push_back(id);
    --members_;
}

void GroupGrid::startFiling() {
    filing_ = true;
    for (int id = 0; id < static_cast<int>(entries_.size()); ++id)
        if (entries_[id].actor) file(id);
}

void GroupGrid::file(int id) {
    Entry& e = entries_[id];
    // On false the span may be only partly written, so `inCells` must be checked before it is
    // read.
    e.inCells = spanOfMember(*e.actor, e.span);
    if (!e.inCells) {
        unfiled_.push_back(id);
        return;
    }
    for (std::int64_t cy = e.span.y0; cy <= e.span.y1; ++cy)
        for (std::int64_t cx = e.span.x0; cx <= e.span.x1; ++cx) cellFor(keyOf(cx, cy)).push_back(id);
}

void GroupGrid::unfile(int id) {
    const Entry& e = entries_[id];
    if (!e.inCells) {
        dropOne(unfiled_, id);
        return;
    }
    for (std::int64_t cy = e.span.y0; cy <= e.span.y1; ++cy)
        for (std::int64_t cx = e.span.x0; cx <= e.span.x1; ++cx) dropFrom(keyOf(cx, cy), id);
}

// Called by a member after its box has changed. The entry still holds the old span, which is what
// gets compared.
void GroupGrid::boxChanged(int id) {
    if (!filing_ || id < 0 || id >= static_cast<int>(entries_.size()) || !entries_[id].actor) return;
    const Entry& e = entries_[id];
    Span now;
    const bool inCells = spanOfMember(*e.actor, now);
    // Most moves stay within the cells they were in.
    if (inCells == e.inCells && (!inCells || now == e.span)) return;
    // The order matters: `unfile` needs the old span, and `file` overwrites it.
    unfile(id);
    file(id);
}

void GroupGrid::take(int id) {
    Entry& e = entries_[id];
    // A box over several cells is met once in each, but its index must be listed only once.
    if (e.mark == mark_) return;
    e.mark = mark_;
    found_.push_back(e.index);
}

const std::vector<int>* GroupGrid::near(double x, double y, double w, double h) {
    if (!gridsOn) return nullptr;
    Span s;
    if (!spanOf(x, y, w, h, s)) return nullptr;
    // Only after the query's own box has proved usable, so a refused query files nothing.
    if (!filing_) startFiling();
    if (++mark_ == 0) {
        // The marks wrapped: none may look taken by this query.
        for (Entry& e : entries_) e.mark = 0;
        mark_ = 1;
    }
    found_.clear();
    for (std::int64_t cy = s.y0; cy <= s.y1; ++cy)
        for (std::int64_t cx = s.x0; cx <= s.x1; ++cx)
            if (const std::vector<int>* cell = cellAt(keyOf(cx, cy)))
                for (int id : *cell) take(id);
    // These could be anywhere, so they are candidates for every query.
    for (int id : unfiled_) take(id);
    // The group's own order, so that records come as the whole scan makes them.
    std::sort(found_.begin(), found_.end());
    return &found_;
}

// ---- the table of cells ----

const std::vector<int>* GroupGrid::cellAt(std::int64_t key) const {
    const int* list = cells_.find(key);
    return list ? &lists_[static_cast<std::size_t>(*list)] : nullptr;
}

// The reference holds only until another list is made, since `lists_` may then move; use it at
// once.
std::vector<int>& GroupGrid::cellFor(std::int64_t key) {
    // The -1 is a placeholder, replaced below whenever the key is new.
    auto [list, added] = cells_.insert(key, -1);
    if (added) {
        if (!freeLists_.empty()) {
            *list = freeLists_.back();
            freeLists_.pop_back();
        } else {
            *list = static_cast<int>(lists_.size());
            // Room for a crowd, so that lists passed from cell to cell seldom grow.
            lists_.emplace_back().reserve(CELL_ROOM);
        }
    }
    return lists_[static_cast<std::size_t>(*list)];
}

void GroupGrid::dropFrom(std::int64_t key, int id) {
    const int* list = cells_.find(key);
    if (!list) return;
    std::vector<int>& cell = lists_[static_cast<std::size_t>(*list)];
    dropOne(cell, id);
    if (cell.empty()) {
        // Its list keeps its room for the next cell filled.
        freeLists_.push_back(*list);
        // Comes after the index is passed on, since `list` points into the table.
        cells_.remove(key);
    }
}

bool GroupGrid::upToDate() const {
    if (!filing_) return true;
    for (const Entry& e : entries_) {
        if (!e.actor) continue;
        Span now;
        const bool inCells = spanOfMember(*e.actor, now);
        if (inCells != e.inCells || (inCells && now != e.span)) return false;
    }
    return true;
}

int GroupGrid::unfiledCount() const {
    // Before filing starts the list is still empty, so the boxes are measured instead.
    if (filing_) return static_cast<int>(unfiled_.size());
    int out = 0;
    Span span;
    for (const Entry& e : entries_)
        if (e.actor && !spanOfMember(*e.actor, span)) ++out;
    return out;
}

int GroupGrid::memberCount() const { return members_; }

}  // namespace com::tessary::models::actor
