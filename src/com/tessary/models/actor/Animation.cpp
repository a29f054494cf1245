/*
 * Cuts a sprite sheet into frame images, releases them again, and runs the shared frame clock. A
 * frame slot holds either a picture or the common UNLOADED image, and graphicsLoaded tells whether
 * the cut succeeded. The constructor loads at once when the sprite's atlas is active; otherwise
 * loadGraphics has to be called later. updateAll reaches an animation only after track has entered
 * it in allAnimations, which holds weak pointers and so keeps none alive.
 */
#include "com/tessary/models/actor/Animation.h"

#include "com/tessary/Config.h"
#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/graphics/GLUtil.h"
#include "com/tessary/models/actor/Sprite.h"
#include "framework/assets/Assets.h"
#include "framework/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertWeak.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <cmath>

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
    // Made once and shared by all animations, since an empty slot is recognised by comparing with
    // this pointer.
    if (!UNLOADED) UNLOADED = std::make_shared<fw::BitmapData>(1, 1);
    // A negative count is taken as 0; cast to size_t unclamped it would ask for a huge list.
    frames.assign(static_cast<std::size_t>(std::max(frameCount, 0)), UNLOADED);
    // The division truncates: 100 pixels over 3 columns gives frames 33 wide.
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
    // This comes last because loadGraphics reads the grid and frame size set above.
    if (parent->isAtlasActive()) loadGraphics();
}

void Animation::loadGraphics() {
    if (graphicsLoaded) return;
    auto sprite = parent.lock();
    // Without a sprite there is no sheet to name.
    if (!sprite) return;
    const std::string path = "assets/graphics/" + Engine::IMG_BASE + "/sprite-" + std::to_string(sprite->ID) + "-" +
                             std::to_string(animID) + ".png";
    auto sheet = fw::Assets::getBitmapData(path, false);
    const auto count = static_cast<std::size_t>(std::max(frameCount, 0));
    if (!sheet) {
        frames.assign(count, UNLOADED);
        return;
    }
    // Image pixels at the current asset scale.
    const int w = std::max(static_cast<int>(frameWidth * Engine::SCALE), 0);
    const int h = std::max(static_cast<int>(frameHeight * Engine::SCALE), 0);
    // At least 1, as the column and row below divide by it.
    const int across = std::max(framesAcross, 1);
    auto origin = std::make_shared<fw::Point>(0, 0);
    for (int i = 0; i < frameCount; ++i) {
        // Frames run left to right, then down. With 5 across, frame 7 is column 2, row 1; at 32 by
        // 32 it is copied from (64, 32).
        const int column = i % across;
        const int row = i / across;
        auto frame = std::make_shared<fw::BitmapData>(w, h, true, 0);
        // A frame lying partly or wholly off the sheet keeps its transparent
        // rest: the copy is clipped to the sheet.
        frame->copyPixels(sheet, std::make_shared<fw::Rectangle>(column * w, row * h, w, h), origin);
        if (static_cast<std::size_t>(i) >= frames.size()) frames.resize(static_cast<std::size_t>(i) + 1, UNLOADED);
        frames[static_cast<std::size_t>(i)] = std::move(frame);
    }
    // The frames have their own pixels by now, so the sheet can go.
    sheet->dispose();
    if (Config::disposeImages && !sprite->readableImages) {
        for (std::size_t i = 0; i < count && i < frames.size(); ++i) graphics::GLUtil::uploadTexture(frames[i], true);
    }
    graphicsLoaded = true;
}

void Animation::unloadGraphics() {
    if (!graphicsLoaded) return;
    for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(frameCount, 0)) && i < frames.size(); ++i) {
        auto& frame = frames[i];
        // UNLOADED is shared with other animations and must not be disposed of. A frame that is no
        // longer readable is just dropped from its slot.
        if (frame && frame != UNLOADED && frame->get_readable()) frame->dispose();
        frame = UNLOADED;
    }
    graphicsLoaded = false;
}

void Animation::update(double elapsed) {
    sharedTimer += elapsed;
    if (frameCount < 2) return;
    // An index without a duration entry counts as 0, so such a frame ends at the first update that
    // finds a positive timer.
    const bool known = sharedFrameIndex >= 0 && static_cast<std::size_t>(sharedFrameIndex) < durations.size();
    const double duration = known ? durations[static_cast<std::size_t>(sharedFrameIndex)] : 0;
    // The excess carries over: with a duration of 100, a timer of 95 plus 20 gives 115, so the
    // next frame starts at 15. A timer equal to the duration does not advance yet. Past the end, a
    // looping animation returns to frame 0 and any other stays on its last frame.
    if (sharedTimer > duration) {
        sharedTimer -= duration;
        if (++sharedFrameIndex >= frameCount) sharedFrameIndex = looping ? 0 : frameCount - 1;
    }
}

void Animation::updateAll(double elapsed) {
    for (const auto& weak : allAnimations) {
        // An animation that has died is skipped, so it need not leave the list itself.
        if (auto animation = weak.lock()) animation->update(elapsed);
    }
}

bool Animation::checkImageReadable() {
    // No frame slot: nothing was moved away.
    if (frames.empty()) return true;
    // Frame 0 stands for all, as loadGraphics uploads the frames together.
    if (frames[0] && frames[0]->get_readable()) return true;
    // The actor type is made together with its sprite, one ID before it.
    // The registry is loaded at start; before that there is no name to give.
    std::string typeName;
    auto sprite = parent.lock();
    if (sprite && Data::instance) {
        // For a sprite with ID 12 the type is looked up under 11. The name only serves the trace
        // and stays empty when nothing is found.
        if (auto type = Data::instance->resource(sprite->ID - 1)) typeName = type->name;
    }
    RT_TRACE("com.tessary.models.actor.Animation", "Can't get actor image with disposeImages enabled: " + typeName);
    return false;
}

// UNLOADED is kept, because the frame slots of living animations are still compared with it.
void Animation::resetStatics() { allAnimations.clear(); }

// There is no check for duplicates: call it once per animation, since a second entry would run its
// timer twice per updateAll.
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
                            .field<&Animation::parent>("parent")
                            .method<&Animation::loadGraphics>("loadGraphics")
                            .method<&Animation::unloadGraphics>("unloadGraphics")
                            .method<&Animation::update>("update")
                            .method<&Animation::checkImageReadable>("checkImageReadable")
                            .staticMethod<&Animation::updateAll>("updateAll")
                            .staticMethod<&Animation::resetStatics>("resetStatics")
                            .done();
}

}  // namespace com::tessary::models::actor
