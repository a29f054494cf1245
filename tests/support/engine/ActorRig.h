#pragma once
// Real actors on an engine of doubles: animation models with frames of a
// given size and colour, sprites of them, an optional Box2D world with a
// contact listener that counts ended contacts, and the statics the actors
// read put back afterwards.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/actor/Animation.h"
#include "com/tessary/models/actor/Sprite.h"
#include "com/tessary/models/physics/FixtureDefinition.h"
#include "framework/display/BitmapData.h"
#include "support/engine/EngineHarness.h"

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class ActorRig {
public:
    using Actor = com::tessary::models::Actor;
    using Animation = com::tessary::models::actor::Animation;

    struct EndCounter final : b2ContactListener {
        void EndContact(b2Contact*) override { ++ended; }
        int ended = 0;
    };

    ActorRig() {
        com::tessary::models::GameModel::instance = std::make_shared<com::tessary::models::GameModel>();
        Actor::recycledAnimation = nullptr;
    }
    ~ActorRig() {
        if (world) world->setContactListener(nullptr);
        com::tessary::Engine::NO_PHYSICS = false;
        com::tessary::Engine::SCALE = 1;
        com::tessary::Config::pixelsnap = false;
        com::tessary::models::GameModel::resetStatics();
        Actor::recycledAnimation = nullptr;
    }

    // A world with gravity (physics units per second squared) that the
    // engine's actors build their bodies in.
    com::tessary::engine::Box2DWorld& makeWorld(b2Vec2 gravity = b2Vec2(0, 0)) {
        world = std::make_shared<com::tessary::engine::Box2DWorld>(gravity, b2AABB{b2Vec2(0, 0), b2Vec2(0, 0)});
        world->setContactListener(&ends);
        harness.engine->world = world;
        return *world;
    }

    // An animation model of `frames` frames of w x h pixels (at the engine's
    // asset scale), 100 ms each, its origin at (ox, oy).
    static std::shared_ptr<Animation> animation(int id, const std::string& name, int w, int h, int frames = 1, double ox = -1,
                                         double oy = -1, std::uint32_t colour = 0xFFFF0000) {
        auto a = std::make_shared<Animation>(id, name, nullptr, Animation::SimpleShapes{}, Animation::PhysicsShapes{}, true, false,
                                             w * frames, h, ox < 0 ? w / 2.0 : ox, oy < 0 ? h / 2.0 : oy,
                                             std::vector<int>(static_cast<std::size_t>(frames), 100), frames, frames, 1);
        const int s = static_cast<int>(com::tessary::Engine::SCALE);
        a->frames.clear();
        for (int i = 0; i < frames; ++i) a->frames.push_back(std::make_shared<fw::BitmapData>(w * s, h * s, true, colour));
        return a;
    }

    // A sprite holding the animations; the first is the default.
    static std::shared_ptr<com::tessary::models::actor::Sprite> sprite(const std::vector<std::shared_ptr<Animation>>& animations) {
        auto s = std::make_shared<com::tessary::models::actor::Sprite>(900, 0, "Rig", animations.empty() ? 0 : animations[0]->animID, false);
        for (const auto& a : animations) s->animations[a->animID] = a;
        return s;
    }

    // A fixture definition of a polygon or circle, physics units.
    static std::shared_ptr<com::tessary::models::physics::FixtureDefinition> box(float hw, float hh, int group = 3, float cx = 0,
                                                                                 float cy = 0) {
        auto shape = std::make_shared<b2PolygonShape>();
        shape->SetAsBox(hw, hh, b2Vec2(cx, cy), 0);
        auto d = std::make_shared<com::tessary::models::physics::FixtureDefinition>();
        d->setShape(shape);
        d->def.density = 1;
        d->groupID = group;
        return d;
    }

    std::shared_ptr<Actor> make(Actor::Args args) { return Actor::create(harness.engine, args); }

    EngineHarness harness;
    std::shared_ptr<com::tessary::engine::Box2DWorld> world;
    EndCounter ends;
};

}  // namespace testsupport
