/*
 * Builds a region from shapes or bounds, keeps the set of actors inside it and tells listeners
 * about entries, exits and the mouse. create makes the object and then runs build, which sets the
 * size and the fixtures or offset that the other methods work from. addActor and removeActor only
 * change containedActors and the two queues; innerUpdate empties those queues into the listeners
 * and, in simple physics, first looks for actors that have left. Region sizes are in pixels and
 * Box2D shapes in physics units, so placing and resizing go through RegionGeometry.
 */
#include "com/tessary/models/Region.h"

#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/models/RegionGeometry.h"
#include "com/tessary/models/collision/Mask.h"
#include "com/tessary/models/physics/BodyData.h"
#include "com/tessary/models/physics/FixtureData.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertWeak.h"
#include "runtime/Map.h"

#include <algorithm>
#include <cmath>

namespace com::tessary::models {

namespace {

constexpr int REGION_GROUP = -2;

// Compares by address, not by ID, so it finds this very actor object.
bool listed(const std::vector<ActorPtr>& list, const Actor* actor) {
    return std::any_of(list.begin(), list.end(), [actor](const ActorPtr& a) { return a.get() == actor; });
}

}  // namespace

Region::Region() = default;

RegionPtr Region::create(const std::shared_ptr<Engine>& engine, double x, double y, const Shapes& shapes,
                         const std::shared_ptr<fw::Rectangle>& simpleBounds) {
    // A shared_ptr owns the region before build runs. A Region made by the constructor alone has
    // had none of the set-up in build.
    auto region = std::make_shared<Region>();
    region->build(engine, x, y, shapes, simpleBounds);
    return region;
}

void Region::build(const std::shared_ptr<Engine>& owner, double x, double y, const Shapes& shapes,
                   const std::shared_ptr<fw::Rectangle>& bounds) {
    Args a;
    a.ID = -1;
    a.groupID = REGION_GROUP;
    a.x = x;
    a.y = y;
    a.layerID = -1;
    // With Box2D on, 1 is only a starting size; the true one is measured from the shapes further
    // down.
    a.width = Engine::NO_PHYSICS && bounds ? bounds->width : 1;
    a.height = Engine::NO_PHYSICS && bounds ? bounds->height : 1;
    if (!Engine::NO_PHYSICS && !shapes.empty()) a.shape = shapes.front();
    a.autoScale = Engine::NO_PHYSICS;
    construct(owner, a);

    alwaysSimulate = true;
    isRegion = true;
    isTerrainRegion = false;
    solid = false;
    name = "Region";
    set_name(name);
    simpleBounds = bounds;
    copy = shapes.empty() ? nullptr : shapes.front();
    containedActors.clear();
    whenActorEntersListeners = rt::Array::make();
    whenActorExitsListeners = rt::Array::make();
    justAdded.clear();
    justRemoved.clear();

    if (!Engine::NO_PHYSICS) {
        if (body) {
            body->SetSleepingAllowed(true);
            body->SetAwake(false);
            body->SetGravityScale(0);
            if (auto* data = ownBodyData()) data->ignoreGravity = true;
        }
        // Without a shape there is nothing to measure, so the size fields and the box are left as
        // construct made them.
        if (!copy) return;
        if (copy->GetType() == b2Shape::e_circle) {
            isCircle = true;
            regionWidth = originalWidth = cacheWidth = Engine::toPixelUnits(copy->m_radius * 2);
            regionHeight = originalHeight = cacheHeight = regionWidth;
            boxChanged();
        } else if (copy->GetType() == b2Shape::e_polygon) {
            isCircle = false;
            b2Transform identity;
            identity.SetIdentity();
            b2AABB box;
            // A new b2AABB holds no set values, so the box starts from the first shape before the
            // others are combined into it. The first shape is combined again in the loop, which
            // changes nothing.
            copy->ComputeAABB(&box, identity, 0);
            for (const auto& shape : shapes) {
                if (!shape) continue;
                b2FixtureDef fd;
                fd.isSensor = true;
                fd.shape = shape.get();
                fd.friction = 1.0f;
                fd.density = 0.1f;
                fd.restitution = 0;
                addOwnFixture(fd, physics::FixtureData::OWNER_GROUP);
                b2AABB more;
                shape->ComputeAABB(&more, identity, 0);
                box.Combine(more);
            }
            // The combined box reaches one skin beyond the polygons on each side; polygonSpan
            // takes that off again, using the radius of the first shape.
            regionWidth = originalWidth = cacheWidth =
                RegionGeometry::polygonSpan(box.lowerBound.x, box.upperBound.x, copy->m_radius);
            regionHeight = originalHeight = cacheHeight =
                RegionGeometry::polygonSpan(box.lowerBound.y, box.upperBound.y, copy->m_radius);
            boxChanged();
        }
    } else {
        const double w = bounds ? bounds->width : 0;
        const double h = bounds ? bounds->height : 0;
        // The absolute value is rounded to the nearest whole pixel: a width of 31.5 or -31.5 gives
        // 32, and the offset below then becomes -16, half the size back from the centre.
        regionWidth = originalWidth = cacheWidth = std::floor(std::fabs(w) + 0.5);
        regionHeight = originalHeight = cacheHeight = std::floor(std::fabs(h) + 0.5);
        currOffset->x = -cacheWidth / 2;
        currOffset->y = -cacheHeight / 2;
        resetReal(x, y);
    }
}

// Actors with ID -1 are ignored, and so is one already inside, so repeated contacts of the same
// actor queue a single entry.
void Region::addActor(const ActorPtr& actor) {
    if (!actor || actor->ID == -1) return;
    if (containedActors.count(actor->ID)) return;
    containedActors[actor->ID] = actor->ID;
    auto pending = std::find(justRemoved.begin(), justRemoved.end(), actor);
    if (pending != justRemoved.end()) {
        // Back before its exit was heard: neither event fires.
        justRemoved.erase(pending);
    } else {
        justAdded.push_back(actor);
    }
}

// An actor already waiting in justRemoved is not queued twice. One that enters and leaves between
// two steps stands in both queues, and its entry is heard before its exit.
void Region::removeActor(const ActorPtr& actor) {
    if (!actor || actor->ID == -1 || listed(justRemoved, actor.get())) return;
    containedActors.erase(actor->ID);
    justRemoved.push_back(actor);
}

bool Region::containsActor(const ActorPtr& actor) const { return actor && containedActors.count(actor->ID) > 0; }

bool Region::containsActor(int actorID) const { return containedActors.count(actorID) > 0; }

std::vector<int> Region::containedActorIDs() const {
    std::vector<int> ids;
    ids.reserve(containedActors.size());
    for (const auto& [ID, same] : containedActors) ids.push_back(ID);
    return ids;
}

// The order matters: exits are found first, then entries are announced, then exits, then the mouse
// state. The elapsed time is not used.
void Region::innerUpdate(double, bool) {
    clearCollisionInfoList();
    auto owner = engine.lock();
    if (Engine::NO_PHYSICS && owner) {
        // In simple physics leaving is found here by testing the masks again. An entry whose actor
        // or mask cannot be found is kept. erase returns the next iterator, so the loop must not
        // advance after it.
        for (auto it = containedActors.begin(); it != containedActors.end();) {
            auto found = owner->getActor(it->first);
            auto* actor = dynamic_cast<Actor*>(found.get());
            if (HITBOX && actor && actor->HITBOX && !HITBOX->collide(*actor->HITBOX) && actor->ID != -1 &&
                !listed(justRemoved, actor)) {
                // The pointer shares ownership with found but points at the Actor part, so the
                // queue keeps the actor alive until its exit is heard.
                justRemoved.push_back(ActorPtr(found, actor));
                it = containedActors.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Each actor is taken off the queue before its listeners run, so a listener may call addActor
    // or removeActor without upsetting the loop. The last one queued is heard first, and the queue
    // is emptied even without a listener array.
    while (!justAdded.empty()) {
        ActorPtr actor = justAdded.back();
        justAdded.pop_back();
        if (whenActorEntersListeners) Engine::invokeListeners2(whenActorEntersListeners, actor);
    }
    // An actor added by an exit listener waits in justAdded until the next step, because the entry
    // queue has already been emptied.
    while (!justRemoved.empty()) {
        ActorPtr actor = justRemoved.back();
        justRemoved.pop_back();
        if (whenActorExitsListeners) Engine::invokeListeners2(whenActorExitsListeners, actor);
    }
    // The states are 1 on entering, 2 while over, 3 when pressed, 4 while held, 5 on release, -1
    // on leaving and 0 outside. Entering, pressing and leaving over successive steps gives 1, 3,
    // -1, 0. The state moves on only while there are listeners, and they hear it at each step, 0
    // included.
    if (mouseOverListeners && !mouseOverListeners->empty()) {
        const bool over = isMouseOver();
        const int s = mouseState;
        // The step of entering reports 1 even if the button is pressed in it; buttons are looked
        // at from the next step on.
        if (s < 1 && over) {
            mouseState = 1;
        } else if (s >= 1 && over) {
            mouseState = 2;
            if (Input::mousePressed) {
                mouseState = 3;
            } else if (Input::mouseDown) {
                mouseState = 4;
            }
            // Checked last so that a release wins over a press or hold seen in the same step.
            if (Input::mouseReleased) mouseState = 5;
        } else if (s >= 1 && !over) {
            mouseState = -1;
        } else if (s == -1 && !over) {
            mouseState = 0;
        }
        Engine::invokeListeners2(mouseOverListeners, mouseState);
    }
}

// Moves the mouse into scene coordinates by adding the camera and dividing by the scale. The test
// uses the bounding box even for a circle. Left and top edges count as inside, right and bottom do
// not, so two regions side by side never both claim a point.
bool Region::isMouseOver() {
    const double mx = (Engine::cameraX + Input::mouseX) / Engine::SCALE;
    const double my = (Engine::cameraY + Input::mouseY) / Engine::SCALE;
    const double left = getX(true);
    const double top = getY(true);
    return mx >= left && mx < left + regionWidth && my >= top && my < top + regionHeight;
}

void Region::setLocation(double x, double y) {
    RegionGeometry::placeCorner(*this, regionWidth, regionHeight, x, y);
}

void Region::follow(const ActorPtr& actor) {
    RegionGeometry::followCentre(*this, actor);
}

// Replaces all fixtures by one box or circle, so a region of several polygons does not get its
// outline back from resetSize, only its original size. originalWidth and originalHeight are left
// alone for that reason. Without a body that has fixtures the size does not change.
void Region::setRegionSize(double width, double height) {
    const double oldW = regionWidth;
    const double oldH = regionHeight;
    RegionGeometry::Resize r;
    RegionGeometry::resize(r, width, height);
    b2FixtureDef fd;
    fd.shape = r.shape(isCircle);
    fd.isSensor = true;
    if (body && body->GetFixtureList()) {
        destroyOwnFixtures();
        addOwnFixture(fd, physics::FixtureData::OWNER_GROUP);
        regionWidth = cacheWidth = Engine::toPixelUnits(r.w);
        regionHeight = cacheHeight = Engine::toPixelUnits(r.h);
        boxChanged();
    }
    // The body grows about its centre, so going from 40 to 60 pixels wide moves the left edge out
    // by 10. Adding half the difference puts the corner back where it was.
    setLocation(getX(true) + (regionWidth - oldW) / 2, getY(true) + (regionHeight - oldH) / 2);
}

namespace {

// containsActor has two overloads, so the call by name goes through this adapter, which picks the
// one taking an actor. No argument gives false.
rt::Dynamic callContainsActor(rt::Object* self, std::vector<rt::Dynamic>& args) {
    return static_cast<Region&>(*self).containsActor(args.empty() ? nullptr : args[0].as<Actor>());
}

// Copies the IDs into a new runtime map; changing that map does not change the region.
rt::Dynamic callGetContainedActors(rt::Object* self, std::vector<rt::Dynamic>&) {
    auto out = rt::Map::make(rt::Map::KeyKind::Int);
    for (const auto& [key, value] : static_cast<Region&>(*self).containedActors) out->set(key, value);
    return out;
}

rt::Dynamic callInnerUpdate(rt::Object* self, std::vector<rt::Dynamic>& args) {
    static_cast<Region&>(*self).innerUpdate(args.empty() ? 0 : args[0].toFloat(), args.size() > 1 && args[1].toBool());
    return {};
}

// Initialising this constant registers the class, so it is done once at program start-up.
const bool registered = rt::ClassBuilder<Region>("com.tessary.models.Region", "com.tessary.models.Actor")
                            .field<&Region::isCircle>("isCircle")
                            .field<&Region::simpleBounds>("simpleBounds")
                            .field<&Region::regionWidth>("regionWidth")
                            .field<&Region::regionHeight>("regionHeight")
                            .field<&Region::originalWidth>("originalWidth")
                            .field<&Region::originalHeight>("originalHeight")
                            .field<&Region::whenActorEntersListeners>("whenActorEntersListeners")
                            .field<&Region::whenActorExitsListeners>("whenActorExitsListeners")
                            .method<&Region::addActor>("addActor")
                            .method<&Region::removeActor>("removeActor")
                            .methodAdapter("containsActor", 1, &callContainsActor)
                            .methodAdapter("getContainedActors", 0, &callGetContainedActors)
                            .methodAdapter("innerUpdate", 2, &callInnerUpdate)
                            .method<&Region::isMouseOver>("isMouseOver")
                            .method<&Region::setLocation>("setLocation")
                            .method<&Region::follow>("follow")
                            .method<&Region::getWidth>("getWidth")
                            .method<&Region::getHeight>("getHeight")
                            .method<&Region::setRegionSize>("setRegionSize")
                            .method<&Region::setRegionDiameter>("setRegionDiameter")
                            .method<&Region::resetSize>("resetSize")
                            .done();

}  // namespace

}  // namespace com::tessary::models
