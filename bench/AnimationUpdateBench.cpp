// Cost of one engine step's shared animation timers: Animation.updateAll
// over 1,000 looping animations of four frames with mixed durations. The
// walk allocates nothing.
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/actor/Animation.h"
#include "com/tessary/models/actor/Sprite.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using com::tessary::models::actor::Animation;
using com::tessary::models::actor::Sprite;

namespace {

void AnimationUpdateAllLooping(benchmark::State& state) {
    com::tessary::models::GameModel::instance = std::make_shared<com::tessary::models::GameModel>();
    // Clears the shared list first, so the walk covers only the animations made here.
    Animation::resetStatics();
    auto sprite = std::make_shared<Sprite>(1, 0, "bench", 0, false);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // For i = 3, d is 80 and the frames last 80, 90, 80 and 110 ms, a loop of 360 ms. The
        // spread keeps the animations from all changing frame on the same update.
        const int d = 10 * (5 + i % 20);  // 50 to 240 ms
        auto a = std::make_shared<Animation>(i, "loop", sprite, Animation::SimpleShapes{}, Animation::PhysicsShapes{}, true, true,
                                             128, 32, 0, 0, std::vector<int>{d, d + 10, d, d + 30}, 4, 4, 1);
        sprite->animations[i] = a;
        // updateAll takes only a time, so the animations have to be registered beforehand.
        Animation::track(a);
    }
    for (auto _ : state) {
        Animation::updateAll(10);
        // Keeps the compiler from dropping the timers' writes as unused.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    // Read before the reset below empties the list.
    state.SetLabel(std::to_string(Animation::allAnimations.size()) + " animations");
    Animation::resetStatics();
    com::tessary::models::GameModel::resetStatics();
}
BENCHMARK(AnimationUpdateAllLooping)->Arg(1000);

}  // namespace
