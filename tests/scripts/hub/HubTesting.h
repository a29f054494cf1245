#pragma once
// What the hub's tests share: a list of marks as a game attribute, the
// bench at the hub with them, and an actor walked into a region.

#include "HubGame.h"

#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "support/bench/ScriptBench.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hubtest {

inline rt::Dynamic listOf(std::initializer_list<int> values) {
    auto a = rt::Array::make();
    for (int v : values) a->push(rt::Dynamic(v));
    return rt::Dynamic(a);
}

inline testsupport::BenchSetup atHub(std::initializer_list<int> marks, std::vector<std::pair<std::string, rt::Dynamic>> more = {},
                                     const testsupport::ContentFolder* game = nullptr) {
    more.insert(more.begin(), {"Levels Completed List", listOf(marks)});
    return {.game = game ? game : &hubGame(), .scene = 73, .attributes = std::move(more)};
}

// Puts the actor at (x, y) and steps until the regions have seen it.
inline void walkInto(testsupport::ScriptBench& bench, const std::shared_ptr<com::tessary::models::Actor>& actor, double x, double y) {
    actor->setXY(x, y, true);
    bench.step(2);
}

inline int tracesWith(testsupport::ScriptBench& bench, const std::string& text) {
    int n = 0;
    for (const auto& r : bench.log().all({.kind = "trace"})) n += r.name.find(text) != std::string::npos;
    return n;
}

}  // namespace hubtest
