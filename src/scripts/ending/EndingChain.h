#pragma once
// The chain of scenes after the final boss, and what its scenes share:
// the scene ids, the mark that the ending was watched, and the scene's
// placed actors looked up by id.

#include <memory>

namespace com::tessary::behavior {
class Script;
}
namespace com::tessary::models {
class Actor;
}

namespace scripts::ending {

class EndingChain {
public:
    EndingChain() = delete;

    // Scene 24: the title music starts a second in, then the title.
    static void toTitle(com::tessary::behavior::Script& self, int sceneID);

    // A placed actor of the current scene; null, traced with its id, when
    // the content lacks it.
    static std::shared_ptr<com::tessary::models::Actor> placed(int actorID);

    static constexpr int RAIN = 77;
    static constexpr int DIALOGUE = 78;
    static constexpr int CLOSING = 79;
    static constexpr int FINISH = 87;
    static constexpr int PAUSE = 24;
    static constexpr int TITLE = 2;
    static constexpr int TITLE_MUSIC = 597;
    static constexpr int SKIP = 598;
};

}  // namespace scripts::ending
