#pragma once
// The graphic resource of an actor type: its animations by ID.

#include "com/tessary/models/Resource.h"

#include <map>
#include <memory>

namespace com::tessary::models::actor {

class Animation;

class Sprite : public Resource {
public:
    Sprite() = default;
    Sprite(int ID, int atlasID, std::string name, int defaultAnimation, bool readableImages);

    // Every animation's, in ID order.
    void loadGraphics() override;
    void unloadGraphics() override;
    // After a change of asset scale: -1 reloads every animation, another ID
    // that animation (an ID the sprite does not hold reloads nothing); then
    // the live actors showing this sprite pick up the new frames.
    void reloadGraphics(int subID) override;

    // The default animation's frame size; 0 when it is missing.
    int get_width() const;
    int get_height() const;

    int defaultAnimation = 0;
    std::map<int, std::shared_ptr<Animation>> animations;
    bool readableImages = false;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace com::tessary::models::actor
