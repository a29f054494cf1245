#include "com/tessary/models/scene/AutotileFormat.h"

#include "com/tessary/models/scene/Corners.h"
#include "runtime/ClassBuilder.h"

#include <map>

namespace com::tessary::models::scene {

AutotileFormat::AutotileFormat(int ID, std::string name) : ID(ID), name(std::move(name)) {}

AutotileFormat::AutotileFormat(std::string name, int ID, int tilesAcross, int tilesDown,
                               const std::vector<std::shared_ptr<Corners>>& corners)
    : ID(ID), name(std::move(name)), tilesAcross(tilesAcross), tilesDown(tilesDown) {
    std::map<const Corners*, int> seen;
    int next = 0;
    animIndex.resize(PATTERNS);
    for (int i = 0; i < PATTERNS; ++i) {
        const Corners* c = static_cast<std::size_t>(i) < corners.size() ? corners[static_cast<std::size_t>(i)].get() : nullptr;
        auto [it, fresh] = seen.try_emplace(c, next);
        if (fresh) ++next;
        animIndex[static_cast<std::size_t>(i)] = it->second;
    }
    defaultAnimationIndex = animIndex[PATTERNS - 1];
    autotileArrayLength = next;
    animCorners.resize(static_cast<std::size_t>(next));
    for (int i = 0; i < PATTERNS; ++i)
        if (static_cast<std::size_t>(i) < corners.size())
            animCorners[static_cast<std::size_t>(animIndex[static_cast<std::size_t>(i)])] = corners[static_cast<std::size_t>(i)];
}

int AutotileFormat::indexOf(int pattern) const {
    if (pattern < 0 || static_cast<std::size_t>(pattern) >= animIndex.size()) return 0;
    return animIndex[static_cast<std::size_t>(pattern)];
}

bool AutotileFormat::isComplete() const {
    for (const auto& c : animCorners)
        if (!c) return false;
    return true;
}

namespace {
const bool registered = rt::ClassBuilder<AutotileFormat>("com.tessary.models.scene.AutotileFormat")
                            .field<&AutotileFormat::autotileArrayLength>("autotileArrayLength")
                            .field<&AutotileFormat::defaultAnimationIndex>("defaultAnimationIndex")
                            .field<&AutotileFormat::ID>("ID")
                            .field<&AutotileFormat::name>("name")
                            .field<&AutotileFormat::tilesAcross>("tilesAcross")
                            .field<&AutotileFormat::tilesDown>("tilesDown")
                            .done();
}

}  // namespace com::tessary::models::scene
