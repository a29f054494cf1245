#pragma once
// Pickups that twinkle and burst. Each drops a sparkle piece at a random
// point in and around its box every period; three types burst on their
// first contact into a flash and eight flying pieces and go 400 ms later,
// one of them also telling every exit door to burst into stars.

namespace com::tessary::behavior {
class Script;
}
namespace com::tessary::models {
class Actor;
}

namespace scripts::mechanisms {

class Pickups {
public:
    Pickups() = delete;

    static void start(com::tessary::behavior::Script& self, int actorTypeID);
    // One sparkle piece at a random whole point from 4 px left of and above
    // the actor's box to `rightInset` px short of its right edge and its
    // bottom edge; none once the actor is no longer alive.
    static void sparkleAround(const com::tessary::models::Actor& around, int rightInset);

    static constexpr int SPARKLE = 497;
    static constexpr int FLASH = 958;
    static constexpr int SOUND = 496;
    static constexpr int SOUND_CHANNEL = 2;
    static constexpr int RECYCLE_MS = 400;
};

}  // namespace scripts::mechanisms
