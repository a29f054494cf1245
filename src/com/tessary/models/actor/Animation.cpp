#include "com/tessary/models/actor/Animation.h"

#include "com/tessary/models/actor/Sprite.h"
#include "framework/display/BitmapData.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::models::actor {

std::shared_ptr<fw::BitmapData> Animation::UNLOADED;
std::vector<std::weak_ptr<Animation>> Animation::allAnimations;

namespace {
// A zero-sized grid would divide by zero; such a sheet is one frame of the
// whole image.
int frameSize(int total, int count) { return count > 0 ? static_cast<int>(static_cast<double>(total) / count) : total; }
}  // namespace

Animation::Animation(int animID, std::string animName, const std::shared_ptr<Sprite>& parent,
                     SimpleShapes simpleShapes, PhysicsShapes physicsShapes, bool looping, bool sync, int imgWidth,
                     int imgHeight, double originX, double originY, std::vector<int> durations, int frameCount,
                     int framesAcross, int framesDown)
    : animID(animID),
      animName(std::move(animName)),
      parent(parent),
      simpleShapes(std::move(simpleShapes)),
      physicsShapes(std::move(physicsShapes)),
      looping(looping),
      sync(sync),
      durations(std::move(durations)) {
    if (!UNLOADED) UNLOADED = std::make_shared<fw::BitmapData>(1, 1);
    frames.assign(static_cast<std::size_t>(std::max(frameCount, 0)), UNLOADED);
    frameWidth = frameSize(imgWidth, framesAcross);
    frameHeight = frameSize(imgHeight, framesDown);
    this->imgWidth = imgWidth;
    this->imgHeight = imgHeight;
    this->originX = originX;
    this->originY = originY;
    this->frameCount = frameCount;
    this->framesAcross = framesAcross;
    this->framesDown = framesDown;
    if (!parent) {
        frames.assign(1, UNLOADED);
        return;
    }
    if (parent->isAtlasActive()) loadGraphics();
}

void Animation::resetStatics() { allAnimations.clear(); }

void Animation::track(const std::shared_ptr<Animation>& animation) {
    if (animation && !animation->parent.expired() && animation->frameCount > 1 && animation->looping)
        allAnimations.push_back(animation);
}

namespace {
const bool registered = rt::ClassBuilder<Animation>("com.tessary.models.actor.Animation")
                            .field<&Animation::animID>("animID")
                            .field<&Animation::animName>("animName")
                            .field<&Animation::looping>("looping")
                            .field<&Animation::sync>("sync")
                            .field<&Animation::frameWidth>("frameWidth")
                            .field<&Animation::frameHeight>("frameHeight")
                            .field<&Animation::originX>("originX")
                            .field<&Animation::originY>("originY")
                            .field<&Animation::sharedTimer>("sharedTimer")
                            .field<&Animation::sharedFrameIndex>("sharedFrameIndex")
                            .field<&Animation::imgWidth>("imgWidth")
                            .field<&Animation::imgHeight>("imgHeight")
                            .field<&Animation::frameCount>("frameCount")
                            .field<&Animation::framesAcross>("framesAcross")
                            .field<&Animation::framesDown>("framesDown")
                            .field<&Animation::graphicsLoaded>("graphicsLoaded")
                            .staticMethod<&Animation::resetStatics>("resetStatics")
                            .done();
}

}  // namespace com::tessary::models::actor
