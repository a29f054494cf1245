#pragma once
// One animation of a sprite: the frame grid of its sheet, frame durations,
// flags, origin, and the shapes of both physics modes.

#include "com/tessary/models/collision/Hitbox.h"
#include "com/tessary/models/physics/FixtureDefinition.h"
#include "runtime/Object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fw {
class BitmapData;
}

namespace com::tessary::models::actor {

class Sprite;

class Animation : public rt::Object {
public:
    using SimpleShapes = std::map<int, collision::HitboxPtr>;
    using PhysicsShapes = std::map<int, physics::FixtureDefinitionPtr>;

    Animation() = default;
    // parent may be null: such an animation has one placeholder frame and
    // never loads graphics.
    Animation(int animID, std::string animName, const std::shared_ptr<Sprite>& parent, SimpleShapes simpleShapes,
              PhysicsShapes physicsShapes, bool looping, bool sync, int imgWidth, int imgHeight, double originX,
              double originY, std::vector<int> durations, int frameCount, int framesAcross, int framesDown);

    // Cuts the frames out of the sprite's sheet for the current asset scale.
    // A missing sheet leaves every frame UNLOADED, to be tried again later.
    void loadGraphics();
    // Disposes of the frames still in memory and puts UNLOADED back.
    void unloadGraphics();
    // Advances the shared timer by elapsed milliseconds: at most one frame.
    void update(double elapsed);
    // Every animation of allAnimations, once per engine step.
    static void updateAll(double elapsed);
    // False, with a trace, when the frames were moved to the graphics card.
    bool checkImageReadable();

    static void resetStatics();
    // Enters a looping animation of more than one frame in allAnimations;
    // the constructor cannot, having no shared pointer to itself yet.
    static void track(const std::shared_ptr<Animation>& animation);

    int animID = 0;
    std::string animName;
    // The sprite owns its animations; this is an observer.
    std::weak_ptr<Sprite> parent;
    SimpleShapes simpleShapes;
    PhysicsShapes physicsShapes;
    bool looping = false;
    bool sync = false;
    std::vector<int> durations;
    std::vector<std::shared_ptr<fw::BitmapData>> frames;
    int frameWidth = 0;
    int frameHeight = 0;
    double originX = 0;
    double originY = 0;
    double sharedTimer = 0;
    int sharedFrameIndex = 0;
    int imgWidth = 0;
    int imgHeight = 0;
    int frameCount = 0;
    int framesAcross = 0;
    int framesDown = 0;
    bool graphicsLoaded = false;

    // The 1 by 1 image in every frame slot that holds no picture.
    static std::shared_ptr<fw::BitmapData> UNLOADED;
    // Looping animations of more than one frame, advanced together.
    static std::vector<std::weak_ptr<Animation>> allAnimations;
};

using AnimationPtr = std::shared_ptr<Animation>;

}  // namespace com::tessary::models::actor
