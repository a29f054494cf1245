#pragma once
// The title and the two world-select pages. The title drops the stray
// actors its data may hold; a world-select page shows each treasure the
// progress list marks as collected, and listens for "Esc" and "Fullscreen".

namespace com::tessary::behavior {
class Script;
}

namespace scripts::front {

class WorldSelect {
public:
    WorldSelect() = delete;

    static void clearTitle(com::tessary::behavior::Script& self, int sceneID);
    static void showPage(com::tessary::behavior::Script& self, int sceneID);
};

}  // namespace scripts::front
