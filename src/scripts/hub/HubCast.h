#pragma once
// The actors the hub's sequences share: the player made by the scene
// (its own camera behaviour off, the other one follows), the pose double
// and the focus marker, the door, and the on-screen controls hidden and
// shown type by type. A type the content lacks is traced and skipped.

#include <memory>

namespace com::tessary::models {
class Actor;
}

namespace scripts::hub {

class HubCast {
public:
    HubCast() = delete;

    using ActorPtr = std::shared_ptr<com::tessary::models::Actor>;

    // Top-left corner in scene pixels, on the layer of that order.
    static ActorPtr create(int actorType, double x, double y, int layerOrder);
    // A player on the front layer with "Camera Follow Player" disabled.
    static ActorPtr placePlayer(double x, double y);
    // Drawing of every live control, in the order 486, 488, 490, 612, 1083,
    // 1085, 1087.
    static void showControls(bool shown);
    // To the nearest integer, halves up.
    static double rounded(double value);

    static constexpr int PLAYER = 473;
    static constexpr int POSE = 603;
    static constexpr int FOCUS = 1006;
    static constexpr int DOOR = 997;
    static constexpr int SKIP = 598;
};

}  // namespace scripts::hub
