#pragma once
// The mouse side of a button on its own actor. Each listener hears one
// mouse state and does nothing while the behaviour is disabled. Two kinds:
// a plain button registers its own reactions with `on` and clicks on any
// release over it, also one whose press began elsewhere; a button with a
// "Down" flag (`withDown`) clicks only on a release that follows a press
// on it, and leaving it forgets the press.

#include "com/tessary/behavior/Script.h"
#include "com/tessary/engine/SceneActor.h"

#include <functional>
#include <memory>
#include <string>

namespace com::tessary::models {
class Actor;
}

namespace scripts::menus {

class MouseButton {
public:
    MouseButton() = delete;

    // The engine's mouse states over an actor.
    static constexpr int ENTERED = 1;
    static constexpr int PRESSED = 3;
    static constexpr int RELEASED = 5;
    static constexpr int LEFT = -1;

    // One listener on `actor` that runs `act` when the state is `state`.
    static void on(com::tessary::behavior::Script& self, const com::tessary::engine::SceneActorPtr& actor, int state, const std::string& name,
                   std::function<void(com::tessary::behavior::Script&)> act);

    // The same calling a member of the script's class on its own actor.
    template <auto M, class S>
    static void on(S& self, int state, const std::string& name) {
        on(self, self.actor, state, name, [](com::tessary::behavior::Script& s) { (static_cast<S&>(s).*M)(); });
    }

    // Pressed, released, entered, left: the looks "Pressed Animation",
    // "Hover Animation" and "Normal Animation", the "Down" flag, and the
    // class's click() on a release after a press on the button.
    template <class S>
    static void withDown(S& self, const std::string& name) {
        on(self, self.actor, PRESSED, name + ".pressed", [](com::tessary::behavior::Script& s) {
            auto& b = static_cast<S&>(s);
            look(b, b._PressedAnimation);
            b._Down = true;
        });
        on(self, self.actor, RELEASED, name + ".released", [](com::tessary::behavior::Script& s) {
            auto& b = static_cast<S&>(s);
            if (b._Down) b.click();
            look(b, b._HoverAnimation);
            b._Down = false;
        });
        on(self, self.actor, ENTERED, name + ".entered", [](com::tessary::behavior::Script& s) {
            auto& b = static_cast<S&>(s);
            look(b, b._HoverAnimation);
        });
        on(self, self.actor, LEFT, name + ".left", [](com::tessary::behavior::Script& s) {
            auto& b = static_cast<S&>(s);
            look(b, b._NormalAnimation);
            b._Down = false;
        });
    }

    // The script's own actor shows the animation (nothing without an actor).
    static void look(com::tessary::behavior::Script& self, const std::string& animation);
    static std::shared_ptr<com::tessary::models::Actor> ownActor(com::tessary::behavior::Script& self);

    // The id of the scene a button's attribute names (a scene or its id);
    // -1, with a trace naming `who`, when it is unset or no scene of the game.
    static int sceneOf(const rt::Dynamic& value, const std::string& who);
};

}  // namespace scripts::menus
