/*
 * Rains drops into a story scene for three seconds, using two timers that share one flag field on
 * the scene. The periodic timer creates a drop only while the flag is true, and the second timer
 * clears it. Nothing here raises the flag, so the scene must hold it as true before start() is
 * called.
 */
#include "scripts/story/Lava.h"

#include "scripts/story/StoryVerbs.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "runtime/Function.h"

#include <memory>

namespace scripts::story {

void Lava::start(com::tessary::behavior::Script& scene, int dropType) {
    using com::tessary::behavior::Script;
    // The timers hold the scene weakly: they never keep a left scene alive.
    std::weak_ptr<rt::Object> held = scene.weak_from_this();
    // With a tick every 200 ms and the flag cleared at 3000 ms, about 15 drops fall.
    Script::runPeriodically(200,
                            rt::makeClosure("Lava.drop", 1,
                                            [held, dropType](std::vector<rt::Dynamic>&) {
                                                auto s = held.lock();
                                                if (s && s->getFieldByName(FLAG).toBool())
                                                    StoryVerbs::create(dropType, com::tessary::behavior::ScriptValues::randomInt(77, 176), 112, 0);
                                                return rt::Dynamic();
                                            }),
                            nullptr);
    // Clearing the flag is what ends the rain; the periodic timer is not cancelled here.
    Script::runLater(3000,
                     rt::makeClosure("Lava.stop", 1,
                                     [held](std::vector<rt::Dynamic>&) {
                                         if (auto s = held.lock()) s->setFieldByName(FLAG, rt::Dynamic(false));
                                         return rt::Dynamic();
                                     }),
                     nullptr);
}

}  // namespace scripts::story
