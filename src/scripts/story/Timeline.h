#pragma once
// A story scene's timeline: a chain of steps, each run once by a scene
// timer (tied to no actor, so a paused or recycled actor stops nothing)
// that schedules the next. A chain is given the actor it is bound to (the
// hero of its chain, another actor, or none) and hands it to every step;
// a step that needs the scene script captures it itself.
//
//   Timeline::forEachHero([](const auto& hero) { Timeline::play(chain, hero); });

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace com::tessary::models {
class Actor;
}

namespace scripts::story {

class Timeline {
public:
    Timeline() = delete;

    using ActorPtr = std::shared_ptr<com::tessary::models::Actor>;
    using Action = std::function<void(const ActorPtr& bound)>;

    struct Step {
        // Milliseconds after the step before (for the first: after play).
        int delay;
        Action action;
    };
    using Chain = std::shared_ptr<const std::vector<Step>>;

    static Chain chain(std::vector<Step> steps);

    // The first step after its delay, each next one after its own.
    static void play(const Chain& steps, const ActorPtr& bound);
    // The first step now (its delay is not waited for), the rest as play.
    static void start(const Chain& steps, const ActorPtr& bound);
    // One scene timer.
    static void later(int milliseconds, std::function<void()> action);

    // The live cutscene heroes read now; with none nothing happens.
    static void forEachHero(const std::function<void(const ActorPtr& hero)>& action);

    static constexpr int HERO = 603;

private:
    static void schedule(const Chain& steps, std::size_t index, const ActorPtr& bound);
    static void runFrom(const Chain& steps, std::size_t index, const ActorPtr& bound);
};

}  // namespace scripts::story
