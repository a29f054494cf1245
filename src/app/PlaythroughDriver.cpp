#include "app/PlaythroughDriver.h"

#include "com/tessary/Engine.h"
#include "framework/app/Application.h"

void PlaythroughDriver::stepBegun() {
    // Past its last step the input stays as it was left.
    if (step_ < playthrough_.steps) playthrough_.apply(step_);
    ++step_;
}

double FrameStepTimer::getTimer() {
    const fw::Application* app = fw::Application::current();
    return (app ? app->framesRun() : 0) * static_cast<double>(com::tessary::Engine::STEP_SIZE) + 0.5;
}
