#include "com/tessary/Engine.h"
#include "framework/tween/Actuate.h"
#include "framework/tween/Linear.h"
#include "runtime/Record.h"
#include "support/engine/EngineHarness.h"

#include <gtest/gtest.h>

namespace engine_tweens_test {

using com::tessary::Engine;
using testsupport::EngineHarness;

// The real tween library, on engine time: it moves only as frame time is
// added and advances inside the steps.
TEST(EngineTweens, RunOnEngineTime) {
    EngineHarness h(false);
    h.tweens = nullptr;
    h.start();
    fw::Actuate::reset();
    auto target = std::make_shared<rt::Record>(std::initializer_list<std::pair<std::string, rt::Dynamic>>{{"x", 0.0}});
    fw::TweenOptions options;
    options.ease = fw::Linear::easeNone();
    fw::Actuate::tween(target, 1.0, fw::TweenProperties{{"x", 100.0}}, options);

    // The tween started at engine time 0; 210 ms of frames later it stands at 21.
    h.frame(105);
    h.frame(105);
    EXPECT_NEAR(target->field("x").toFloat(), 21, 1e-9);

    // No frame time, no movement, however often it is advanced.
    h.engine->update(10);
    EXPECT_NEAR(target->field("x").toFloat(), 21, 1e-9);
    fw::Actuate::reset();
}

}  // namespace engine_tweens_test
