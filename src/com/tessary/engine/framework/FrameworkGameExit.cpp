/*
 * Hands the engine's quit request straight to the application's static exit call.
 */
#include "com/tessary/engine/framework/FrameworkGameExit.h"

#include "framework/app/Application.h"

namespace com::tessary::engine {

void FrameworkGameExit::exitGame() { fw::Application::exitImmediately(0); }

}  // namespace com::tessary::engine
