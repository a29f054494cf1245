#pragma once
// The title card after the intro: its music, the card faded in, held and
// faded out, then the first level. Entering it also lowers "Ad Counter".

namespace com::tessary::behavior {
class Script;
}

namespace scripts::front {

class TitleCard {
public:
    TitleCard() = delete;

    static void start(com::tessary::behavior::Script& self, int sceneID);

    static constexpr int CARD = 515;
    static constexpr int MUSIC = 536;
    static constexpr int FIRST_LEVEL = 1;
};

}  // namespace scripts::front
