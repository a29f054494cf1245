/*
 * Turns a table of 256 corner sets into a compact list of distinct pictures plus an index from
 * neighbour pattern to picture. Sets count as equal when they are the same object, not when their
 * points match.
 */
#include "com/tessary/models/scene/AutotileFormat.h"

#include "com/tessary/models/scene/Corners.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"

#include <map>

namespace com::tessary::models::scene {

AutotileFormat::AutotileFormat(std::string name, int id, int tilesAcross, int tilesDown,
                               const std::vector<std::shared_ptr<Corners>>& corners)
    : name(std::move(name)), id(id), tilesAcross(tilesAcross), tilesDown(tilesDown) {
    // Keyed by address: if patterns 0 and 1 share one object and pattern 2 has another, animIndex
    // starts 0, 0, 1.
    std::map<const Corners*, int> seen;
    int next = 0;
    animIndex.resize(PATTERNS);
    for (int i = 0; i < PATTERNS; ++i) {
        const Corners* c = i < static_cast<int>(corners.size()) ? corners[static_cast<std::size_t>(i)].get() : nullptr;
        // The message uses this->name because the parameter of that name was already moved from.
        if (!c)
            throw rt::ScriptError("Autotile format " + std::to_string(id) + " (" + this->name +
                                  ") has no corners for neighbour pattern " + std::to_string(i) + ".");
        // emplace keeps an existing entry, so a repeated set yields the index of its first
        // appearance and next stays put.
        auto [it, added] = seen.emplace(c, next);
        if (added) ++next;
        animIndex[static_cast<std::size_t>(i)] = it->second;
    }
    // Pattern 255 has all eight neighbour bits of Autotile set.
    defaultAnimationIndex = animIndex[PATTERNS - 1];
    autotileArrayLength = next;
    animCorners.resize(static_cast<std::size_t>(next));
    // Patterns with a shared index write the same pointer again, so the order does not matter.
    for (int i = 0; i < PATTERNS; ++i)
        animCorners[static_cast<std::size_t>(animIndex[static_cast<std::size_t>(i)])] = corners[static_cast<std::size_t>(i)];
}

namespace {
const bool registered = rt::ClassBuilder<AutotileFormat>("com.tessary.models.scene.AutotileFormat")
                            .field<&AutotileFormat::autotileArrayLength>("autotileArrayLength")
                            .field<&AutotileFormat::defaultAnimationIndex>("defaultAnimationIndex")
                            .field<&AutotileFormat::name>("name")
                            .field<&AutotileFormat::id>("id")
                            .field<&AutotileFormat::tilesAcross>("tilesAcross")
                            .field<&AutotileFormat::tilesDown>("tilesDown")
                            .done();
}

}  // namespace com::tessary::models::scene
