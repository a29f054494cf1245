/*
 * Runs chains of timed steps with one pending timer for each run of a chain. play() goes to
 * schedule(), whose closure calls runFrom(); that runs the step and schedules the next one until
 * the last index is reached. start() enters at runFrom() and so passes over the first delay.
 */
#include "scripts/story/Timeline.h"

#include "scripts/story/StoryActors.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Function.h"

#include <utility>

namespace scripts::story {

namespace {

using com::tessary::behavior::Script;

}  // namespace

Timeline::Chain Timeline::chain(std::vector<Step> steps) { return std::make_shared<const std::vector<Step>>(std::move(steps)); }

void Timeline::play(const Chain& steps, const ActorPtr& bound) {
    // schedule() and runFrom() index the vector unchecked, so null and empty chains must stop
    // here.
    if (steps && !steps->empty()) schedule(steps, 0, bound);
}

void Timeline::start(const Chain& steps, const ActorPtr& bound) {
    if (steps && !steps->empty()) runFrom(steps, 0, bound);
}

void Timeline::schedule(const Chain& steps, std::size_t index, const ActorPtr& bound) {
    // The closure copies both pointers, so the step list and the bound actor object live at least
    // until the step has run.
    Script::runLater((*steps)[index].delay,
                     rt::makeClosure("Timeline.step", 1,
                                     [steps, index, bound](std::vector<rt::Dynamic>&) {
                                         runFrom(steps, index, bound);
                                         return rt::Dynamic();
                                     }),
                     nullptr);
}

void Timeline::runFrom(const Chain& steps, std::size_t index, const ActorPtr& bound) {
    const Step& step = (*steps)[index];
    // The action runs before the next timer is set, so what it does comes ahead of anything the
    // next step does. A step with no action is just a pause.
    if (step.action) step.action(bound);
    if (index + 1 < steps->size()) schedule(steps, index + 1, bound);
}

void Timeline::later(int milliseconds, std::function<void()> action) {
    Script::runLater(milliseconds,
                     rt::makeClosure("Timeline.later", 1,
                                     [action = std::move(action)](std::vector<rt::Dynamic>&) {
                                         if (action) action();
                                         return rt::Dynamic();
                                     }),
                     nullptr);
}

void Timeline::forEachHero(const std::function<void(const ActorPtr& hero)>& action) { StoryActors::eachLive(HERO, action); }

}  // namespace scripts::story
