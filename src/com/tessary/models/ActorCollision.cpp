// Simple-physics movement: moves that stop against solid masks, the trial
// position queries, and the records of the pairs a move met.
#include "com/tessary/Engine.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/Region.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/collision/Grid.h"
#include "com/tessary/models/collision/Hitbox.h"
#include "com/tessary/models/collision/Mask.h"
#include "com/tessary/models/collision/Masklist.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace com::tessary::models {

namespace {

constexpr const char* kClass = "com.tessary.models.Actor";
// The loops over a hitbox's groups skip this id; moveAxis queries the group by itself, so that
// meeting a region files the actor there instead of counting as an obstacle.
constexpr int REGION_GROUP = -2;

// Gives the whole pixel at or beyond the end of a move, so a trial there is not short of the real
// end. From 10.2, a move of 0.5 tries ceil(10.7) = 11 and a move of -0.5 tries floor(9.7) = 9.
double roundedAway(double from, double by) { return by > 0 ? std::ceil(from + by) : std::floor(from + by); }

bool sameObject(const std::weak_ptr<rt::Object>& w, const rt::Object* p) {
    // Both sides are empty, or the record's mask is the one asked for.
    return w.lock().get() == p;
}

// The box the other side's mask was met by. A grid records the tile it
// found; a box is where its actor has it now; the bare mask is the actor's
// collision box. The boxes' own `lastBounds` are written only when they are
// the testing side, so they may hold an older pair's box.
void boundsOf(collision::Mask& colMask, const Actor& other, fw::Rectangle& out) {
    collision::Mask* hit = &colMask;
    // A list stands for the member that was met. If that member is gone, `hit` stays the list
    // itself and the third branch below uses the list's own lastBounds.
    if (dynamic_cast<collision::Masklist*>(hit))
        if (auto member = colMask.lastCheckedMask.lock()) hit = member.get();
    if (dynamic_cast<collision::Grid*>(hit)) {
        const fw::Rectangle& b = *hit->lastBounds;
        out.setTo(b.x, b.y, b.width, b.height);
    } else if (auto* box = dynamic_cast<collision::Hitbox*>(hit); box && !dynamic_cast<collision::Masklist*>(hit)) {
        out.setTo(other.colX + box->_x, other.colY + box->_y, box->_width, box->_height);
    } else if (dynamic_cast<collision::Masklist*>(hit)) {
        const fw::Rectangle& b = *hit->lastBounds;
        out.setTo(b.x, b.y, b.width, b.height);
    } else {
        out.setTo(other.colX, other.colY, other.cacheWidth, other.cacheHeight);
    }
}

// The group of the other side's shape that was met: a list's member that
// overlapped, a box's or a grid's own group; the other actor's when there
// is no mask or the shape inherits it. A shape's `lastColID` is not it:
// only grids write that, so after a floor contact it still says "terrain"
// when the shape meets an actor.
int groupMet(collision::Mask* colMask, const Actor& other) {
    // Holds the member alive while the raw pointer `hit` looks at it; lastCheckedMask itself is
    // only a weak reference.
    std::shared_ptr<collision::Mask> member;
    collision::Mask* hit = colMask;
    if (dynamic_cast<collision::Masklist*>(hit)) {
        member = colMask->lastCheckedMask.lock();
        hit = member.get();
    }
    // A list without a live member also arrives here as null and takes the actor's group. boundsOf
    // differs there: it falls back on the list.
    if (!hit || hit->groupID == GameModel::INHERIT_ID) return other.groupID;
    return hit->groupID;
}

// In line: every moving actor with groups asks it every step.
inline bool boxMeetsNoGroup(const collision::Mask* box) {
    // A box with an empty collideTypes counts as meeting no group too, because all_of is true for
    // an empty range.
    if (!box) return true;
    return std::all_of(box->collideTypes.begin(), box->collideTypes.end(), [](int g) { return g == REGION_GROUP; });
}

}  // namespace

// ---- moves ----

void Actor::moveActorBy(double dx, double dy, const rt::Dynamic& groups, bool sweep) {
    // A zero move leaves before anything is cleared, so the records of the previous move stay as
    // they are.
    if (dx == 0 && dy == 0) return;
    // The step loop would never end on an infinite distance.
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        RT_TRACE(kClass, "Actor " + std::to_string(ID) + " was asked to move by a distance that is not finite; it stays.");
        return;
    }
    // Old records are only flagged here, not dropped. addCollision takes the flag off again for
    // pairs that are met once more, and handleCollisionsSimple passes over those still flagged.
    clearCollisionInfoList();
    clearCollidedList();
    if (meetsNoGroup(groups, sweep)) {
        realX += dx;
        realY += dy;
    } else {
        // The horizontal pass goes first, and the vertical one then tests at the realX it left.
        // Swapping them would change where an actor ends up at a corner.
        if (dx != 0) moveAxis(dx, true, groups, sweep);
        if (dy != 0) moveAxis(dy, false, groups, sweep);
    }
    // moveAxis changes only realX and realY, and its trials put the box back each time, so the
    // final position is applied once for both axes.
    resetReal(realX, realY);
}

bool Actor::meetsNoGroup(const rt::Dynamic& groups, bool sweep) const {
    // Null wins over a sweep, so such a move visits no regions. A value that is neither null nor a
    // string merely turns collisions on; which groups are tested comes from the hitbox's
    // collideTypes.
    if (groups.isNull()) return true;
    // A sweep files the actor in the regions it passes; a name is a group.
    if (sweep || groups.isString()) return false;
    return hitboxMeetsNoGroup();
}

bool Actor::hitboxMeetsNoGroup() const { return boxMeetsNoGroup(HITBOX.get()); }

void Actor::moveBySpeed(double elapsed) {
    // The step size cancels out when elapsed equals it: a speed of 30 then gives 10 * 30 * 0.01 =
    // 3 pixels.
    const double perStep = 10.0 / Engine::STEP_SIZE;
    const double dx = perStep * (elapsed * xSpeed) * 0.01, dy = perStep * (ySpeed * elapsed) * 0.01;
    // The plain move of moveActorBy, when it is one: nothing on it reads
    // the box before the move, so the box is written once, after it (a
    // drifting puff, every step).
    if ((dx != 0 || dy != 0) && std::isfinite(dx) && std::isfinite(dy) && (!groupsToCollideWith || boxMeetsNoGroup(HITBOX.get()))) {
        // These steps mirror the branch of moveActorBy that meets no group, and have to be kept
        // the same as it.
        clearCollisionInfoList();
        clearCollidedList();
        realX += dx;
        realY += dy;
        resetReal(realX, realY);
        return;
    }
    // The box follows realX, realY; the grids hear only of a change.
    const double oldColX = colX;
    const double oldColY = colY;
    // A move of zero also comes this way: the box is still brought to realX, realY here, although
    // moveActorBy then returns at once.
    placeQuietly(realX, realY);
    if (colX != oldColX || colY != oldColY) boxChanged();
    moveActorBy(dx, dy, rt::Dynamic(groupsToCollideWith), false);
}

// Moves along one axis. One trial at the far end decides whether the whole distance can be taken
// at once; if something is met there, or a sweep is asked for, the distance is walked in steps of
// at most one pixel until a solid record stops it.
void Actor::moveAxis(double d, bool horizontal, const rt::Dynamic& groups, bool sweep) {
    double& pos = horizontal ? realX : realY;
    const double target = roundedAway(pos, d);
    // Actors met in the horizontal pass must leave the list first. collideIntoGroup does not add
    // an actor twice and collideMoveGroups reports only growth, so one met by both passes would go
    // unnoticed in this one.
    if (!horizontal) clearCollidedList();
    bool lookedUp = false;
    // The groups are looked up at the first trial and reused by the later ones. An actor that is
    // not collidable gets no trial and so pays for no lookup.
    auto trial = [&](double at) {
        if (!lookedUp) lookUpMoveGroups(groups);
        lookedUp = true;
        return horizontal ? collideMoveGroups(at, realY) : collideMoveGroups(realX, at);
    };
    actor::Group* regions = nullptr;
    bool regionsLookedUp = false;
    // An actor that is not collidable takes the whole distance even in a sweep. The sweep skips
    // the shortcut because it has to pass through the regions on the way.
    if (!collidable || (!sweep && !trial(target))) {
        pos += d;
        return;
    }
    // The far trial has already listed what it met. Without this clearing the steps would find the
    // same actors, see no growth in the list and walk through them.
    clearCollidedList();
    // For d = 2.5 from 10.2 the steps are 1, 1 and 0.5, tried at 12, 13 and 13, while the position
    // goes 11.2, 12.2, 12.7. The last step equals what is left, so `rest` lands exactly on zero.
    double rest = d;
    while (rest != 0) {
        const double step = std::clamp(rest, -1.0, 1.0);
        const double at = roundedAway(pos, step);
        if (!regionsLookedUp) {
            auto owner = engine.lock();
            regions = owner ? owner->getGroup(REGION_GROUP).get() : nullptr;
            regionsLookedUp = true;
        }
        // collideIn does not touch collidedList, so a region met here neither ends the walk nor
        // counts in the trial below. It yields only the first region met at each step.
        if (ActorPtr hit = horizontal ? collideIn(regions, at, realY) : collideIn(regions, realX, at)) {
            if (auto* region = dynamic_cast<Region*>(hit.get())) {
                region->addActor(me());
            } else {
                RT_TRACE(kClass, "Actor " + std::to_string(hit->ID) + " is in the regions group but is no region; it is skipped.");
            }
        }
        // An actor that is not solid is listed at the first step that meets it and is no growth at
        // later ones, so it is recorded once per pass and the walk goes on through it.
        if (trial(at)) {
            // Only the axis being walked gets a direction, so the record's side flags describe
            // that axis. A null result means that nothing new was solid, and the step is taken.
            if (CollisionPtr c = getAllCollisionInfo(horizontal ? step : 0, horizontal ? 0 : step)) {
                const fw::Rectangle& b = *c->bounds;
                if (horizontal) {
                    xSpeed = 0;
                    // Puts the actor flush against the box it met. With b.x = 100 and an
                    // adjustment of 16, a move right ends at 84; with a width of 32, a move left
                    // ends at 100 + 32 + 16 = 148. Without useBounds the actor stays where the
                    // last free step left it.
                    if (c->useBounds) realX = step > 0 ? b.x - std::ceil(adjustByWidth(true)) : b.x + b.width + std::floor(adjustByWidth(false));
                } else {
                    ySpeed = 0;
                    if (c->useBounds)
                        realY = step > 0 ? b.y - std::ceil(adjustByHeight(true)) : b.y + b.height + std::floor(adjustByHeight(false));
                }
                // What is left of the distance is dropped; the trial position itself was not
                // taken.
                return;
            }
        }
        pos += step;
        rest -= step;
    }
}

// The target becomes a distance from realX, realY, so a solid hit can leave the actor short of it.
void Actor::moveActorTo(double x, double y, const rt::Dynamic& groups, bool sweep) {
    moveActorBy(x - realX, y - realY, groups, sweep);
}

void Actor::moveActorTowards(double x, double y, double amount, const rt::Dynamic& groups, bool sweep) {
    double px = x - realX;
    double py = y - realY;
    const double length = std::sqrt(px * px + py * py);
    // Scales the direction to `amount`: from (0, 0) towards (30, 40) with amount 10, the length is
    // 50 and the move is (6, 8). The amount is the full length of the move even when the target is
    // nearer. At the target the length is 0, the division is skipped and moveActorBy does nothing.
    if (length > 0) {
        px = px / length * amount;
        py = py / length * amount;
    }
    // Holds the distance asked for, not the distance made once collisions are taken into account.
    if (_point) {
        _point->x = px;
        _point->y = py;
    }
    moveActorBy(px, py, groups, sweep);
}

// ---- queries ----

void Actor::tryAt(double x, double y) {
    // Pairs with endTry, and the pairs must not nest: there is one set of saved values, so a
    // second tryAt would store the trial box as the one to compare with. The grids are not told of
    // the trial position.
    _x = realX;
    _y = realY;
    triedColX_ = colX;
    triedColY_ = colY;
    placeQuietly(x, y);
}

// The box goes back to realX, realY, which need not be where it stood. After a step of moveAxis
// the two differ, and then the grids hear of the new place.
void Actor::endTry() {
    placeQuietly(_x, _y);
    // NaN never equals itself: such a box is refiled, as every write was.
    if (colX != triedColX_ || colY != triedColY_) boxChanged();
}

// The mask that is kept as colMask for a met actor. It follows the choice in meets: the other's
// own mask, its box if only this actor has a mask, and null when neither has one, since then only
// the boxes were compared.
collision::Mask* Actor::offeredMask(Actor& e) const {
    if (e._mask) return e._mask.get();
    return _mask ? e.HITBOX.get() : nullptr;
}

// Shared edges count as touching: a box from 0 to 16 meets one that starts at 16.
bool Actor::boxesTouch(const engine::SceneActor& e) const {
    return colX + cacheWidth >= e.colX && colY + cacheHeight >= e.colY && e.colX + e.cacheWidth >= colX && e.colY + e.cacheHeight >= colY;
}

bool Actor::meets(Actor& e) {
    if (!boxesTouch(e)) return false;
    // Without masks on both sides the touching boxes are enough. If only the other side has one,
    // it is tested against this actor's box, and a missing box is a miss.
    if (!_mask) return !e._mask || (HITBOX && e._mask->collide(*HITBOX));
    collision::Mask* other = e._mask ? e._mask.get() : e.HITBOX.get();
    return other && _mask->collide(*other);
}

ActorPtr Actor::collide(int groupID, double x, double y) {
    auto owner = engine.lock();
    auto group = owner ? owner->getGroup(groupID) : nullptr;
    return collideIn(group.get(), x, y);
}

// Returns the first member met with the box placed at x, y. colMask is written only on a hit, so
// after a miss it still holds an earlier one.
ActorPtr Actor::collideIn(actor::Group* group, double x, double y) {
    tryAt(x, y);
    ActorPtr found;
    if (group) {
        const auto& members = group->list();
        const auto& actors = group->actors();
        // The first member met in the group's order.
        auto meetsAt = [&](std::size_t i) {
            // `actors` runs parallel to `members` as plain pointers, which lets the loop reject
            // most candidates without casting or counting references.
            Actor* e = i < actors.size() ? actors[i] : nullptr;
            if (!e || e->recycled || !boxesTouch(*e)) return false;
            if (e == this || !e->collidable || !meets(*e)) return false;
            collision::Mask* offered = offeredMask(*e);
            colMask = offered ? std::static_pointer_cast<collision::Mask>(offered->self()) : nullptr;
            // The result shares ownership with the member's entry but points to it as an Actor.
            found = ActorPtr(members[i], e);
            return true;
        };
        // Null from the grid means that it cannot narrow the search, so the whole group is
        // scanned.
        if (const std::vector<int>* near = group->grid().near(colX, colY, cacheWidth, cacheHeight)) {
            for (int i : *near)
                if (meetsAt(static_cast<std::size_t>(i))) break;
        } else {
            for (std::size_t i = 0; i < members.size(); ++i)
                if (meetsAt(i)) break;
        }
    }
    endTry();
    return found;
}

// Tests the box where it stands now, so callers wrap it in tryAt and endTry. It adds to the list
// without clearing it.
void Actor::collideIntoGroup(actor::Group* group, const rt::ArrayPtr& list) {
    if (!group || !list) return;
    const auto& members = group->list();
    const auto& actors = group->actors();
    auto visit = [&](std::size_t i) {
        Actor* e = i < actors.size() ? actors[i] : nullptr;
        if (!e || !boxesTouch(*e) || (!_mask && e->recycled)) return;
        if (e == this || !e->collidable || !meets(*e)) return;
        rt::Dynamic value(ActorPtr(members[i], e));
        // An actor belonging to two of the tested groups is listed once.
        if (list->indexOf(value) < 0) list->push(value);
    };
    // Only the members whose cells meet the box, in the group's order: the
    // same records in the same order as the whole scan.
    if (const std::vector<int>* near = group->grid().near(colX, colY, cacheWidth, cacheHeight)) {
        for (int i : *near) visit(static_cast<std::size_t>(i));
    } else {
        for (std::size_t i = 0; i < members.size(); ++i) visit(i);
    }
}

void Actor::collideInto(int groupID, double x, double y, const rt::ArrayPtr& list) {
    auto owner = engine.lock();
    auto group = owner ? owner->getGroup(groupID) : nullptr;
    tryAt(x, y);
    collideIntoGroup(group.get(), list);
    endTry();
}

// Adds to collidedList without clearing it and returns the last actor added by this call. An actor
// that was already listed is no new find, so null can also mean that only known ones were met.
ActorPtr Actor::collideTypes(const rt::Dynamic& types, double x, double y) {
    if (!collidedList) collidedList = rt::Array::make();
    const int before = collidedList->length();
    if (types.isString()) {
        auto owner = engine.lock();
        if (owner) {
            auto group = owner->getGroupByName(types.toString());
            tryAt(x, y);
            collideIntoGroup(group.get(), collidedList);
            endTry();
        }
    } else {
        if (!HITBOX) return nullptr;
        for (int g : HITBOX->collideTypes)
            if (g != REGION_GROUP) collideInto(g, x, y, collidedList);
    }
    if (collidedList->length() > before) return collidedList->items().back().as<Actor>();
    return nullptr;
}

void Actor::lookUpMoveGroups(const rt::Dynamic& types) {
    // The plain pointers do not keep the groups alive; they serve one axis pass and are looked up
    // afresh for the next. Null entries may stay in, as collideIntoGroup ignores them.
    moveGroups_.clear();
    auto owner = engine.lock();
    if (types.isString()) {
        if (owner) moveGroups_.push_back(owner->getGroupByName(types.toString()).get());
    } else if (HITBOX) {
        for (int g : HITBOX->collideTypes)
            if (g != REGION_GROUP) moveGroups_.push_back(owner ? owner->getGroup(g).get() : nullptr);
    }
}

// Does the work of collideTypes with the groups already looked up, so lookUpMoveGroups must have
// run for the same move.
bool Actor::collideMoveGroups(double x, double y) {
    if (!collidedList) collidedList = rt::Array::make();
    const int before = collidedList->length();
    for (actor::Group* group : moveGroups_) {
        tryAt(x, y);
        collideIntoGroup(group, collidedList);
        endTry();
    }
    // Only actors go in, so the last one is what collideTypes would return.
    return collidedList->length() > before;
}

// Tests a single pair and leaves colMask and collidedList alone, so it can be asked without
// disturbing the records of a move.
ActorPtr Actor::collideWith(const ActorPtr& other, double x, double y) {
    if (!other) return nullptr;
    tryAt(x, y);
    const bool hit = collidable && other->collidable && meets(*other);
    endTry();
    return hit ? other : nullptr;
}

// ---- records ----

Actor::CollisionPtr Actor::getAllCollisionInfo(double xDir, double yDir) {
    CollisionPtr result;
    if (!collidedList) return result;
    // listChecked is a cursor into collidedList. When the first call handles two actors, the next
    // one starts at the third, so repeated calls during a walk do not record an actor again.
    while (listChecked < collidedList->length()) {
        auto o = collidedList->get(listChecked).as<Actor>();
        if (o) {
            CollisionPtr info = actor::Collision::get();
            // fillCollisionInfo takes the other side's mask from colMask, so this must be set
            // first.
            colMask = o->_mask;
            fillCollisionInfo(info, o, xDir, yDir);
            addCollision(info);
            // addCollision has to come first: for a known pair it links the new record to the
            // mirror the other actor already holds. Only a record still without a live partner
            // gets a new mirror, filed with the other actor.
            if (info->linkedCollision.expired()) {
                CollisionPtr mirror = actor::Collision::get();
                info->switchData(mirror);
                o->addCollision(mirror);
            }
            // With several solid hits the last one is returned and decides where the actor is put.
            if (info->solidCollision) result = info;
        }
        ++listChecked;
    }
    return result;
}

void Actor::fillCollisionInfo(const CollisionPtr& info, const ActorPtr& other, double xDir, double yDir) {
    if (!info || !other) return;
    // A region is only told of the actor; the record's fields are left as they came.
    if (auto* region = dynamic_cast<Region*>(other.get())) {
        region->addActor(me());
        return;
    }
    ActorPtr self = me();
    info->thisActor = info->actorA = self;
    info->otherActor = info->actorB = other;
    info->maskA = _mask;
    info->maskB = colMask;
    // By the masks alone a hit is solid only if both sides have one and both are solid. The
    // response table below may overrule this.
    info->solidCollision = _mask && _mask->solid && colMask ? colMask->solid : false;
    if (_mask)
        if (auto checked = _mask->lastCheckedMask.lock()) {
            info->groupA = checked->groupID;
            info->groupB = groupMet(colMask.get(), *other);
        }

    // 0: none, 1: sensor, 2: solid.
    int response = 0;
    // An actor moved by the physics engine is looked up by its body definition's group, the others
    // by their own.
    const int k1 = physicsMode == PhysicsMode::NORMAL_PHYSICS && body && bodyDef ? bodyDef->groupID : groupID;
    const int k2 = other->physicsMode == PhysicsMode::NORMAL_PHYSICS && other->body && other->bodyDef ? other->bodyDef->groupID : other->groupID;
    if (actor::Collision::collisionResponses) {
        if (auto inner = actor::Collision::collisionResponses->get(k1).asMap()) {
            rt::Dynamic r = inner->get(k2);
            // Only a string entry counts. "sensor" makes the hit passable even between two solid
            // masks, and a different string makes it solid even without masks; with no entry the
            // masks' verdict stands.
            if (r.isString()) {
                response = r.toString() == "sensor" ? 1 : 2;
                info->solidCollision = response == 2;
            }
        }
    }
    if (colMask) {
        info->useBounds = true;
        boundsOf(*colMask, *other, *info->bounds);
    }
    // For terrain the sides come from the direction of the move, not from comparing positions:
    // xDir = 1 sets thisFromRight and clears thisFromLeft.
    const bool terrain = other->ID == TERRAIN_ACTOR_ID;
    if (xDir != 0) {
        info->thisFromLeft = terrain ? xDir < 0 : colX > other->colX;
        info->thisFromRight = terrain ? xDir > 0 : other->colX > colX;
        info->otherFromLeft = !info->thisFromLeft;
        info->otherFromRight = !info->thisFromRight;
        info->thisFromTop = info->thisFromBottom = info->otherFromTop = info->otherFromBottom = false;
    }
    // Runs after the horizontal part and clears its flags, so with both directions given the
    // vertical one wins. With both zero the side flags are not touched.
    if (yDir != 0) {
        info->thisFromTop = terrain ? yDir < 0 : colY > other->colY;
        info->thisFromBottom = terrain ? yDir > 0 : other->colY > colY;
        info->otherFromTop = !info->thisFromTop;
        info->otherFromBottom = !info->thisFromBottom;
        info->thisFromLeft = info->thisFromRight = info->otherFromLeft = info->otherFromRight = false;
    }
    info->thisCollidedWithActor = true;
    info->thisCollidedWithTile = terrain;
    info->thisCollidedWithSensor = response == 1 ? true : response == 2 ? false : !(colMask && colMask->solid);
    info->thisCollidedWithTerrain = false;
    info->otherCollidedWithActor = true;
    info->otherCollidedWithTile = terrain;
    info->otherCollidedWithSensor = !(_mask && _mask->solid);
    info->otherCollidedWithTerrain = false;
}

int Actor::alreadyCollided(const rt::ObjectPtr& maskA, const rt::ObjectPtr& maskB) const {
    if (!simpleCollisions) return -1;
    const rt::Object* a = maskA.get();
    const rt::Object* b = maskB.get();
    // The masks match in either order, so a pair has one record whichever side reported it. The
    // result is the record's key, or -1.
    return simpleCollisions->findKey([a, b](const CollisionPtr& r) {
        return r && ((sameObject(r->maskA, a) && sameObject(r->maskB, b)) || (sameObject(r->maskA, b) && sameObject(r->maskB, a)));
    });
}

Actor::CollisionPtr Actor::addCollision(const CollisionPtr& info) {
    if (!info) return info;
    if (!simpleCollisions) simpleCollisions = std::make_unique<CollisionTable>(16);
    const int i = alreadyCollided(info->maskA.lock(), info->maskB.lock());
    if (i == -1) {
        // The count serves as the key of the next new pair.
        simpleCollisions->set(collisionsCount, info);
        ++collisionsCount;
        return info;
    }
    CollisionPtr old = simpleCollisions->get(i);
    CollisionPtr mirror = old ? old->linkedCollision.lock() : nullptr;
    // The other actor keeps its mirror object; it is linked to the new record before the old one
    // is given back.
    info->switchData(mirror);
    // The pair was met again, so the flag set at the start of the move comes off on both sides.
    info->remove = false;
    if (mirror) mirror->remove = false;
    // Adding the same record again must not recycle it, since it stays in the table.
    if (old && old != info) actor::Collision::recycle(old);
    // In place: the pair keeps its index and its place in the order.
    simpleCollisions->replace(i, info);
    return info;
}

void Actor::clearCollisionInfoList() {
    if (collisionsCount <= 0) return;
    flagSimpleRecordsRemoved();
}

void Actor::flagSimpleRecordsRemoved() {
    if (!simpleCollisions) return;
    simpleCollisions->eachEntry([](int, const CollisionPtr& r) {
        if (!r) return;
        r->remove = true;
        // The mirror is flagged as well, so the other actor also stops reporting the pair unless
        // it is met again.
        if (auto linked = r->linkedCollision.lock()) linked->remove = true;
    });
}

void Actor::clearCollidedList() {
    if (collidedList) collidedList->clear();
    // The cursor must go back with the list; left behind, it would make getAllCollisionInfo skip
    // the first new entries.
    listChecked = 0;
}

void Actor::handleCollisionsSimple() {
    if (collisionsCount <= 0 || !simpleCollisions) return;
    auto owner = engine.lock();
    // This reference keeps the actor alive through the walk, even if a listener lets go of it.
    const engine::SceneActorPtr self = me();
    const CollisionWalk walking(*this, simpleCollisions.get());
    auto& it = simpleCollisions->iterator();
    // A listener may destroy the actor, so the flag is tested before each record and again before
    // the engine is told.
    while (it.hasNext() && !destroyed) {
        CollisionPtr r = it.next();
        if (!r || r->remove) continue;
        // Set before the listeners run, so it already refers to this record's other actor while
        // they do.
        lastCollided = r->otherActor;
        if (collisionListeners && !collisionListeners->empty()) Engine::invokeListeners2(collisionListeners, r);
        if (owner && !destroyed) owner->handleCollision(self, r);
    }
}

}  // namespace com::tessary::models

// ---- by name ----

namespace com::tessary::models {

namespace {

using rt::Dynamic;

bool flagOf(const std::vector<Dynamic>& args, std::size_t i) { return i < args.size() && !args[i].isNull() && args[i].toBool(); }
// Missing arguments read as null here, as 0 in numberOf and as false in flagOf. moveActorTo called
// by name with only x and y thus has null groups and moves without testing for collisions.
Dynamic argOf(const std::vector<Dynamic>& args, std::size_t i) { return i < args.size() ? args[i] : Dynamic(); }
double numberOf(const std::vector<Dynamic>& args, std::size_t i) { return i < args.size() ? args[i].toFloat() : 0; }

// The cast is not checked; it relies on the adapters being entered only in the Actor table below.
Actor& actorAt(rt::Object* self) { return static_cast<Actor&>(*self); }

Dynamic callMoveActorTo(rt::Object* self, std::vector<Dynamic>& args) {
    actorAt(self).moveActorTo(numberOf(args, 0), numberOf(args, 1), argOf(args, 2), flagOf(args, 3));
    return {};
}
Dynamic callMoveActorTowards(rt::Object* self, std::vector<Dynamic>& args) {
    actorAt(self).moveActorTowards(numberOf(args, 0), numberOf(args, 1), numberOf(args, 2), argOf(args, 3), flagOf(args, 4));
    return {};
}
// Lets a name be called with no effect; moveCollideX and moveCollideY are bound to it.
Dynamic callNothing(rt::Object*, std::vector<Dynamic>&) { return {}; }
Dynamic callCollide(rt::Object* self, std::vector<Dynamic>& args) {
    return Dynamic(actorAt(self).collide(argOf(args, 0).toInt(), numberOf(args, 1), numberOf(args, 2)));
}
Dynamic callCollideInto(rt::Object* self, std::vector<Dynamic>& args) {
    // The finds go into the array the caller passed as the fourth argument; nothing is returned.
    actorAt(self).collideInto(argOf(args, 0).toInt(), numberOf(args, 1), numberOf(args, 2), argOf(args, 3).asArray());
    return {};
}
Dynamic callCollideTypes(rt::Object* self, std::vector<Dynamic>& args) {
    return Dynamic(actorAt(self).collideTypes(argOf(args, 0), numberOf(args, 1), numberOf(args, 2)));
}
Dynamic callCollideWith(rt::Object* self, std::vector<Dynamic>& args) {
    return Dynamic(actorAt(self).collideWith(argOf(args, 0).as<Actor>(), numberOf(args, 1), numberOf(args, 2)));
}
Dynamic callGetAllCollisionInfo(rt::Object* self, std::vector<Dynamic>& args) {
    return Dynamic(actorAt(self).getAllCollisionInfo(numberOf(args, 0), numberOf(args, 1)));
}
Dynamic callFillCollisionInfo(rt::Object* self, std::vector<Dynamic>& args) {
    actorAt(self).fillCollisionInfo(argOf(args, 0).as<actor::Collision>(), argOf(args, 1).as<Actor>(), numberOf(args, 2),
                                    numberOf(args, 3));
    return {};
}
Dynamic callAddCollision(rt::Object* self, std::vector<Dynamic>& args) {
    return Dynamic(actorAt(self).addCollision(argOf(args, 0).as<actor::Collision>()));
}
Dynamic callAlreadyCollided(rt::Object* self, std::vector<Dynamic>& args) {
    return actorAt(self).alreadyCollided(argOf(args, 0).as<rt::Object>(), argOf(args, 1).as<rt::Object>());
}
Dynamic callClearCollisionInfoList(rt::Object* self, std::vector<Dynamic>&) {
    actorAt(self).clearCollisionInfoList();
    return {};
}
Dynamic callClearCollidedList(rt::Object* self, std::vector<Dynamic>&) {
    actorAt(self).clearCollidedList();
    return {};
}
Dynamic callHandleCollisionsSimple(rt::Object* self, std::vector<Dynamic>&) {
    actorAt(self).handleCollisionsSimple();
    return {};
}
Dynamic callHandleCollisions(rt::Object* self, std::vector<Dynamic>&) {
    actorAt(self).handleCollisions();
    return {};
}
Dynamic lastCollidedActor() { return Dynamic(Actor::getLastCollidedActor()); }

}  // namespace

// The number beside each name is its argument count, and for the adapters that read arguments it
// matches the highest index they use plus one. Change both together. The table is returned so that
// the caller can go on declaring.
rt::ClassBuilder<Actor>& declareCollision(rt::ClassBuilder<Actor>& table) {
    return table.methodAdapter("moveActorTo", 4, &callMoveActorTo)
        .methodAdapter("moveActorTowards", 5, &callMoveActorTowards)
        .methodAdapter("moveCollideX", 2, &callNothing)
        .methodAdapter("moveCollideY", 2, &callNothing)
        .methodAdapter("collide", 3, &callCollide)
        .methodAdapter("collideInto", 4, &callCollideInto)
        .methodAdapter("collideTypes", 3, &callCollideTypes)
        .methodAdapter("collideWith", 3, &callCollideWith)
        .methodAdapter("getAllCollisionInfo", 2, &callGetAllCollisionInfo)
        .methodAdapter("fillCollisionInfo", 4, &callFillCollisionInfo)
        .methodAdapter("addCollision", 1, &callAddCollision)
        .methodAdapter("alreadyCollided", 2, &callAlreadyCollided)
        .methodAdapter("clearCollisionInfoList", 0, &callClearCollisionInfoList)
        .methodAdapter("clearCollidedList", 0, &callClearCollidedList)
        .methodAdapter("handleCollisionsSimple", 0, &callHandleCollisionsSimple)
        .methodAdapter("handleCollisions", 0, &callHandleCollisions)
        .staticMethod<&lastCollidedActor>("getLastCollidedActor");
}

}  // namespace com::tessary::models
