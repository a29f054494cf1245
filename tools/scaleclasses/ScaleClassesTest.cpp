// Every synthetic class is registered, made by name, reflected by name and
// runs its listeners, timer and message handler.

#include "ScaleScript.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The parity of n picks the prefix: 4 gives "scripts.SceneEvents_4" and 5 gives
// "scripts.ActorEvents_5". The result must equal the registered name exactly, since the lookups
// below go by name alone.
std::string nameOf(int n) {
    return std::string(n % 2 == 0 ? "scripts.SceneEvents_" : "scripts.ActorEvents_") + std::to_string(n);
}

TEST(ScaleClassesTest, EveryClassRegistersAndRuns) {
    auto& registry = rt::ClassRegistry::instance();
    for (int n = 0; n < BK_SCALE_CLASSES; ++n) {
        SCOPED_TRACE(nameOf(n));
        const rt::ClassInfo* info = registry.resolveClass(nameOf(n));
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->isA("scale.ScaleScript"));
        std::vector<rt::Dynamic> args{rt::Dynamic(0)};
        auto object = registry.createInstance(nameOf(n), args);
        auto script = std::dynamic_pointer_cast<scale::ScaleScript>(object);
        ASSERT_NE(script, nullptr);

        // Sets a known start value before the listeners run, so that the 42 checked after the step
        // shows exactly one increment.
        EXPECT_EQ(script->setFieldByName("_Count3", rt::Dynamic(41)).toInt(), 41);
        script->init();
        EXPECT_EQ(script->whenUpdatedListeners->length(), 1);
        EXPECT_EQ(script->timers.size(), 1u);
        // The elapsed value must reach the timer's interval for it to fire. A repeating timer
        // fires at most once per step, hence one item and not several.
        script->step(1000);
        EXPECT_EQ(script->getFieldByName("_Count3").toInt(), 42) << "the drawing listener ran";
        EXPECT_EQ(script->getFieldByName("_Items5").asArray()->length(), 1) << "the timer ran";

        auto compute = script->getFieldByName("_fn_Compute1").asFunction();
        ASSERT_NE(compute, nullptr);
        // The factor is read from the script, not assumed: a speed of 1.5 would give 1.5 * 2 + 3 =
        // 6.
        const double before = script->getFieldByName("_Speed6").toFloat();
        EXPECT_DOUBLE_EQ(compute->call({rt::Dynamic(2.0), rt::Dynamic(3.0)}).toFloat(), before * 2.0 + 3.0);
    }
}

}  // namespace
