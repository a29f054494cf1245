// The after-steps refresh of N moving actors with four-frame animations (a
// new frame shown whenever the animation advanced, the drawing transform
// rebuilt when the actor moved) and the walk of the display list that draws
// them. Reports the frame time and the heap allocations per frame after
// warm-up, in all and in the actors' refresh alone.
#include "com/tessary/Engine.h"
#include "com/tessary/graphics/BitmapAnimation.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/Animation.h"
#include "com/tessary/models/actor/Sprite.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Stage.h"
#include "framework/render/DisplayRenderer.h"
#include "support/AllocationCount.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using com::tessary::models::Actor;
using com::tessary::models::actor::Animation;
using com::tessary::models::actor::Sprite;

constexpr int WIDTH = 1136, HEIGHT = 640, SIZE = 32, FRAMES = 4;
// Milliseconds: one step a frame, a new animation frame every other one.
constexpr double FRAME_MS = 10;

std::shared_ptr<Sprite> walkingSprite() {
    auto sprite = std::make_shared<Sprite>(1, 0, "walker", 1, false);
    auto anim = std::make_shared<Animation>(1, "walk", nullptr, Animation::SimpleShapes{}, Animation::PhysicsShapes{}, true, false,
                                            SIZE * FRAMES, SIZE, SIZE / 2.0, SIZE / 2.0, std::vector<int>(FRAMES, 10), FRAMES,
                                            FRAMES, 1);
    anim->frames.clear();
    for (int i = 0; i < FRAMES; ++i)
        anim->frames.push_back(std::make_shared<fw::BitmapData>(SIZE, SIZE, true, 0xFF000000u | (0x40u * static_cast<unsigned>(i))));
    sprite->animations[1] = anim;
    return sprite;
}

// What the engine does for each live actor after its steps.
void refresh(const std::vector<std::shared_ptr<Actor>>& actors) {
    for (const auto& a : actors) {
        a->internalUpdate(FRAME_MS, true);
        if (a->realX < 0 || a->realX > WIDTH) a->xSpeed = -a->xSpeed;
        if (a->animationNeedsUpdate()) a->showAnimationFrame(false);
        if (a->updateMatrix || a->resetOrigin) {
            a->updateDrawingMatrix();
            a->updateMatrix = a->resetOrigin = false;
        }
    }
}

void BM_ActorsAnimatedFrame(benchmark::State& state) {
    com::tessary::models::GameModel::instance = std::make_shared<com::tessary::models::GameModel>();
    auto sprite = walkingSprite();
    auto stage = std::make_shared<fw::Stage>(WIDTH, HEIGHT);
    std::vector<std::shared_ptr<Actor>> actors;
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Actor::Args args;
        args.ID = i;
        args.sprite = sprite;
        args.x = (i * 37) % (WIDTH - SIZE);
        args.y = (i * 53) % (HEIGHT - SIZE);
        args.physicsMode = com::tessary::models::PhysicsMode::MINIMAL_PHYSICS;
        auto actor = Actor::create(nullptr, args);
        actor->xSpeed = 50 + i % 100;  // pixels per second
        actor->currAnimation->setFrame(i % FRAMES);
        stage->addChild(actor);
        actors.push_back(actor);
    }
    fw::DisplayRenderer walker;
    fw::DrawList list;
    std::uint64_t refreshing = 0;
    auto frame = [&] {
        const auto start = bench::allocationCount();
        refresh(actors);
        refreshing += bench::allocationCount() - start;
        list.clear();
        list.width = WIDTH;
        list.height = HEIGHT;
        walker.build(*stage, list);
        benchmark::DoNotOptimize(list.vertices.data());
    };
    for (int i = 0; i < 20; ++i) frame();
    refreshing = 0;
    const auto before = bench::allocationCount();
    for (auto _ : state) frame();
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["refresh_allocations_per_frame"] = static_cast<double>(refreshing) / static_cast<double>(state.iterations());
    state.counters["quads"] = static_cast<double>(list.vertices.size()) / 4;
    stage->removeChildren();
    actors.clear();
    Actor::recycledAnimation = nullptr;
    com::tessary::models::GameModel::resetStatics();
}
BENCHMARK(BM_ActorsAnimatedFrame)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
