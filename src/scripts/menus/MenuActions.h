#pragma once
// Steps the menus' buttons and screens share: a sound that the content may
// lack (skipped with a trace, the rest of the action goes on), the black
// fade switch, the own actor of an actor script, and the erase of the
// progress that leaves for the options screen once the save has answered.

#include "com/tessary/engine/SceneActor.h"

#include <memory>

namespace com::tessary::behavior {
class Script;
}
namespace com::tessary::models {
class Actor;
}

namespace scripts::menus {

class MenuActions {
public:
    MenuActions() = delete;

    // Channel -1: the first free one (with none free, nothing plays).
    static void sound(int soundID, int channel);
    static void loopOnChannel(int soundID, int channel);
    static void switchTo(int sceneID, double outSeconds, double inSeconds);
    // The actor an actor script belongs to; null for a scene script.
    static std::shared_ptr<com::tessary::models::Actor> ownActor(com::tessary::behavior::Script& self);
    static std::shared_ptr<com::tessary::models::Actor> asActor(const com::tessary::engine::SceneActorPtr& actor);
    // "Levels Completed List" emptied in place (a value that is no list
    // becomes an empty one), every attribute saved, then, whatever the
    // save reports: the options screen, the erase sound and a short shake.
    static void eraseProgressThenLeave();

    static constexpr int CLICK_SOUND = 547;
    static constexpr int ERASED_SOUND = 548;
    static constexpr int OPTIONS_SCENE = 88;
    static constexpr const char* SAVE_SLOT = "mySave";
};

}  // namespace scripts::menus
