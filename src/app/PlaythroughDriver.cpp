/*
 * Feeds recorded input to the engine as its steps begin, from a playthrough or a road leg. Each
 * constructor fills one of the two, so a null road_ means that playthrough_ is set.
 */
#include "app/PlaythroughDriver.h"

#include "com/tessary/Engine.h"
#include "framework/app/Application.h"

std::shared_ptr<PlaythroughDriver> PlaythroughDriver::read(const std::string& path) {
    using namespace com::tessary::io;
    if (Road::isRoad(path)) return std::make_shared<PlaythroughDriver>(Road::read(path));
    return std::make_shared<PlaythroughDriver>(Playthrough::read(path));
}

void PlaythroughDriver::stepBegun() {
    if (road_) {
        road_->stepBegun(com::tessary::Engine::engine ? com::tessary::Engine::engine->scene : nullptr);
        // More steps may begin before the loop ends, so the flag keeps the exit request to one.
        if (road_->finished() && !exitAsked_) {
            exitAsked_ = true;
            if (fw::Application* app = fw::Application::current()) app->exit(0);
        }
        return;
    }
    // Past its last step the input stays as it was left.
    if (step_ < playthrough_->steps) playthrough_->apply(step_);
    ++step_;
}

double FrameStepTimer::getTimer() {
    const fw::Application* app = fw::Application::current();
    // At 10 ms a step, three frames run read 30.5.
    return (app ? app->framesRun() : 0) * static_cast<double>(com::tessary::Engine::STEP_SIZE) + 0.5;
}
