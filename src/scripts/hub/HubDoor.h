#pragma once
// The hub's door opening, once all four secret treasures are found: the
// player gives way to the pose double and the focus marker, the marker
// goes to the door, the screen shakes while the door opens in six steps,
// the marker comes back and the player is given back where the double
// stands. Every step is a scene timer started by the one before.

namespace scripts {
class SceneEvents_73;
}

namespace scripts::hub {

class HubDoor {
public:
    HubDoor() = delete;

    // Whether an entering actor opens it: a player, the four marks listed
    // (tested in order, stopping at the first missing) and not yet begun.
    static bool opensFor(const SceneEvents_73& hub, bool isPlayer);
    static void open(SceneEvents_73& hub);

    static constexpr int OPENED = 1002;
    static constexpr int TREASURES[] = {201, 202, 203, 204};
    static constexpr int TRIGGER_REGION = 1;
    static constexpr int DOOR_SOUND = 548;
    static constexpr int DOOR_CHANNEL = 2;
};

}  // namespace scripts::hub
