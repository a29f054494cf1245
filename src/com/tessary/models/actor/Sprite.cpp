/*
 * Loads and unloads a sprite's graphics by passing the call to each of its animations, and derives
 * its size from the default animation's sheet. A reload works in two stages: the animations are
 * renewed first, then the live actors whose type uses this sprite are told, so that they find the
 * new frames in place.
 */
#include "com/tessary/models/actor/Sprite.h"

#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Animation.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"

namespace com::tessary::models::actor {

Sprite::Sprite(int ID, int atlasID, std::string name, int defaultAnimation, bool readableImages)
    : Resource(ID, std::move(name), atlasID), defaultAnimation(defaultAnimation), readableImages(readableImages) {}

void Sprite::loadGraphics() {
    for (auto& [id, animation] : animations) animation->loadGraphics();
}

void Sprite::unloadGraphics() {
    for (auto& [id, animation] : animations) animation->unloadGraphics();
}

void Sprite::reloadGraphics(int subID) {
    if (subID == -1) {
        // Everything is unloaded before anything is loaded again.
        unloadGraphics();
        loadGraphics();
    } else if (auto it = animations.find(subID); it != animations.end()) {
        it->second->unloadGraphics();
        it->second->loadGraphics();
    }
    auto engine = Engine::engine;
    // With no engine or no actors there is nobody to tell, and the animations are already renewed.
    if (!engine || !engine->allActors) return;
    for (const auto& actor : engine->allActors->values()) {
        if (!actor || actor->dead || actor->recycled) continue;
        // Actors are reached by name: their type and their reload hook.
        auto object = std::dynamic_pointer_cast<rt::Object>(actor);
        if (!object) continue;
        auto type = object->getFieldByName("type").as<ActorType>();
        // The actor's type names its sprite by ID, so the match is on the number, not on this
        // object.
        if (!type || type->spriteID != ID) continue;
        // An actor without the hook is passed over. The hook gets the same `subID`, -1 included,
        // even when this sprite holds no such animation.
        if (auto reload = object->getFieldByName("reloadAnimationGraphics").asFunction()) reload->call({subID});
    }
}

int Sprite::get_width() const {
    auto it = animations.find(defaultAnimation);
    // A frame count of 0 is caught here, before the division.
    if (it == animations.end() || it->second->framesAcross == 0) return 0;
    // The fraction is dropped: an image 100 wide with 3 frames across gives 33.
    return static_cast<int>(static_cast<double>(it->second->imgWidth) / it->second->framesAcross);
}

int Sprite::get_height() const {
    auto it = animations.find(defaultAnimation);
    if (it == animations.end() || it->second->framesDown == 0) return 0;
    return static_cast<int>(static_cast<double>(it->second->imgHeight) / it->second->framesDown);
}

namespace {
const bool registered = rt::ClassBuilder<Sprite>("com.tessary.models.actor.Sprite", "com.tessary.models.Resource")
                            .constructor<int, int, std::string, int, bool>()
                            .field<&Sprite::defaultAnimation>("defaultAnimation")
                            .field<&Sprite::readableImages>("readableImages")
                            .method<&Sprite::reloadGraphics>("reloadGraphics")
                            .method<&Sprite::get_width>("get_width")
                            .method<&Sprite::get_height>("get_height")
                            .done();
}

}  // namespace com::tessary::models::actor
