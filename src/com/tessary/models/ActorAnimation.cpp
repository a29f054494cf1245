// Animations: registering them, switching between them (with the body's
// fixtures rebuilt when the shapes differ), the frame operations, and
// moving the origin without moving the image.
#include "com/tessary/Engine.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/graphics/BitmapAnimation.h"
#include "com/tessary/io/ShapeReader.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/Animation.h"
#include "com/tessary/models/actor/Sprite.h"
#include "com/tessary/models/collision/Hitbox.h"
#include "com/tessary/models/collision/Masklist.h"
#include "com/tessary/models/physics/BodyData.h"
#include "com/tessary/models/physics/FixtureData.h"
#include "com/tessary/models/physics/FixtureDefinition.h"
#include "runtime/TypeCast.h"

#include <cmath>

namespace com::tessary::models {

namespace {

// Only realAngle needs this factor, since it is kept in degrees while the body's own angle is
// already in radians.
constexpr double RADIANS = 0.01745329251994278;
constexpr double DEGREES = 57.29577951308402;
// Friction of a body definition at or above this is unset.
constexpr double UNSET_FRICTION = 1.79769313486231e308;

float phys(double pixels) { return static_cast<float>(Engine::toPhysicalUnits(pixels)); }

// Whether the first entries of two shape lists make the same fixture.
bool sameEntry(const physics::FixtureDefinition& a, const physics::FixtureDefinition& b,
               bool (*same)(const b2Shape&, const b2Shape&)) {
    // A different sensor flag or group needs a new fixture even when the outlines are identical,
    // so these are checked before the geometry.
    if (a.def.isSensor != b.def.isSensor || a.groupID != b.groupID) return false;
    // Two missing shapes count as equal, while one missing shape against a present one does not.
    if (!a.shape || !b.shape) return a.shape == b.shape;
    return same(*a.shape, *b.shape);
}

}  // namespace

// The result points into shapeMap and is null for a name without registered shapes. A caller that
// keeps the pointer has to look it up again once shapesChanges_ has moved on, because addAnim
// replaces entries.
const Actor::AnimationShapes* Actor::shapesOf(const std::string& animation) const {
    auto it = shapeMap.find(animation);
    return it == shapeMap.end() ? nullptr : &it->second;
}

// Registers one model under its animName in three tables: shapes, picture and origin. The physics
// mode at the time of the call decides whether the shapes are stored as fixtures or as masks, so
// the mode has to be settled before animations are added.
void Actor::addAnim(const std::shared_ptr<actor::Animation>& model) {
    if (!model) return;
    AnimationShapes shapes;
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS) {
        for (const auto& [key, fixture] : model->physicsShapes) shapes.fixtures.push_back(fixture);
    } else {
        std::vector<std::shared_ptr<collision::Mask>> masks;
        if (physicsMode == PhysicsMode::SIMPLE_PHYSICS) {
            for (const auto& [key, hitbox] : model->simpleShapes) {
                // Each hitbox is cloned because assignTo ties it to this one actor, and the
                // model's own hitbox must stay free of that tie. A null hitbox is passed on as a
                // null mask.
                std::shared_ptr<collision::Hitbox> copy = hitbox ? hitbox->clone() : nullptr;
                if (copy) copy->assignTo(meAsSceneActor());
                masks.push_back(copy);
            }
        }
        shapes.masks = std::make_shared<collision::Masklist>(masks, meAsSceneActor());
    }
    shapeMap[model->animName] = std::move(shapes);
    // Tells the kept default entry that its shapes pointer may be out of date. The other two
    // tables carry their own change counters.
    ++shapesChanges_;
    animationMap->set(model->animName, std::make_shared<graphics::BitmapAnimation>(model));
    originMap->set(model->animName, std::make_shared<fw::Point>(model->originX, model->originY));
}

// Registers only the picture. If no shapes or origin are known under this name, a later switch in
// normal physics finds nothing to compare and rebuilds to an empty fixture list, and the origin
// falls back to a default point.
void Actor::addAnimation(const std::string& animName, const std::shared_ptr<graphics::BitmapAnimation>& animation) {
    animationMap->set(animName, animation);
}

// Fixtures are kept only when the shown and the next animation each have exactly one entry and the
// two match. Two lists of two entries are rebuilt without being compared, as are two empty lists
// or a name without shapes.
bool Actor::needsFixtureRebuild(const std::string& next) const {
    const AnimationShapes* a = shapesOf(currAnimationName);
    const AnimationShapes* b = shapesOf(next);
    if (!a || !b || a->fixtures.size() != b->fixtures.size() || a->fixtures.size() > 1) return true;
    if (a->fixtures.empty()) return true;
    const auto& x = a->fixtures[0];
    const auto& y = b->fixtures[0];
    return !x || !y || !sameEntry(*x, *y, &Actor::sameShape);
}

// Regions must be gathered before the world ends the contacts, since the contact list is what
// tells which ones the body touches. Box2D also lists contacts whose bounding boxes merely
// overlap, hence the IsTouching test.
void Actor::endContactsOfBody(std::vector<ActorPtr>& regions) {
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
        auto* data = physics::BodyData::of(edge->other);
        auto other = data ? std::dynamic_pointer_cast<Actor>(data->actor.lock()) : nullptr;
        if (other && other->isRegion && edge->contact->IsTouching()) regions.push_back(other);
    }
    if (auto* world = physicsWorld()) world->endContactsOf(body);
}

// Replaces all fixtures of the body with those of animName. The order matters: contacts are ended
// while the old fixtures still exist, the tables are emptied, the new fixtures are made, and only
// then can the remembered regions be tested against them. The caller must have made sure that
// there is a body.
void Actor::rebuildFixtures(const std::string& animName, const fw::Point& o, double cx, double cy) {
    std::vector<ActorPtr> regions;
    endContactsOfBody(regions);
    // Emptied in place, not replaced: a collision listener of this actor
    // may switch its animation while handleCollisions walks the table.
    if (collisions && simpleCollisions && contacts && regionContacts) {
        collisions->clear();
        simpleCollisions->clear();
        contacts->clear();
        regionContacts->clear();
        contactCount = 0;
        collisionsCount = 0;
    } else {
        newContactTables();
    }
    destroyFixtures();

    if (auto* data = bodyData()) data->origin.Set(phys(-o.x), phys(-o.y));
    // Stored shapes are moved by the distance from the origin to the image centre, because the
    // body's position is the actor's origin.
    const b2Vec2 shift(phys(cx), phys(cy));
    if (const AnimationShapes* list = shapesOf(animName)) {
        for (const auto& e : list->fixtures) {
            if (!e) continue;
            b2FixtureDef d;
            // With friction unset, both friction and restitution stay at the Box2D defaults of the
            // fixture definition.
            if (bodyDef && bodyDef->friction < UNSET_FRICTION) {
                d.friction = static_cast<float>(bodyDef->friction);
                d.restitution = static_cast<float>(bodyDef->bounciness);
            }
            d.density = e->def.density;
            d.isSensor = e->def.isSensor;
            // Both shapes are declared outside the branches because d.shape points at one of them
            // until addFixture runs. Box2D then clones the shape, so they may go out of scope
            // afterwards.
            b2PolygonShape polygon;
            b2CircleShape circle;
            if (!e->shape) continue;
            if (e->shape->GetType() == b2Shape::e_polygon) {
                const auto& p = static_cast<const b2PolygonShape&>(*e->shape);
                std::vector<b2Vec2> moved(p.m_vertices, p.m_vertices + p.m_count);
                for (auto& v : moved) v += shift;
                // The polygon is built anew from the moved vertices, so that its centroid fits
                // them too. If the vertices are refused, this entry is skipped and the others are
                // still added.
                auto made = io::ShapeReader::makePolygon(moved);
                if (!made) continue;
                polygon = *made;
                d.shape = &polygon;
            } else if (e->shape->GetType() == b2Shape::e_circle) {
                const auto& c = static_cast<const b2CircleShape&>(*e->shape);
                circle.m_radius = c.m_radius;
                circle.m_p = shift + c.m_p;
                d.shape = &circle;
            } else {
                // Shapes that are neither polygon nor circle are attached where they are, without
                // the shift.
                d.shape = e->shape.get();
            }
            addFixture(d, e->groupID);
        }
    }

    if (b2Fixture* mine = body->GetFixtureList()) {
        // The new fixtures have their unscaled size, and scaleBody works from the ratio to
        // bodyScale, so the recorded scale has to start again at 1.
        bodyScale->x = bodyScale->y = 1;
        for (const auto& region : regions) {
            b2Fixture* theirs = region->body ? region->body->GetFixtureList() : nullptr;
            // Puts the actor back into the regions it was in before its contacts were ended. The
            // test compares bounding boxes of the first fixture on each side, not the exact
            // outlines.
            if (theirs && b2TestOverlap(theirs->GetAABB(0), mine->GetAABB(0))) region->addActor(me());
        }
    }
    // Box2D recomputes the mass as fixtures come and go, so a mass set by hand has to be applied
    // again last.
    applyMassData();
}

// The kept animation counts as current only while the table is the same object and its change
// counter has not moved. Comparing the pointer as well catches a table that was replaced as a
// whole.
bool Actor::keptAnimationHolds() const {
    return kept_.animations && kept_.animations == animationMap && animationMap->changes() == kept_.animationsChanges;
}

bool Actor::keptOriginHolds() const {
    return kept_.origins && kept_.origins == originMap && originMap->changes() == kept_.originsChanges;
}

// Besides answering whether name is the default animation, this refreshes kept_ for it. Animation,
// origin and shapes are renewed separately, so a change in one table does not cost a lookup in the
// others. Callers must call it before they read kept_.
bool Actor::isDefault(const std::string& name) {
    if (!defaultAnim || name != *defaultAnim) return false;
    if (kept_.name != name) {
        // A new default name makes every kept part worthless, so all are dropped together.
        kept_ = KeptDefault{};
        kept_.name = name;
    }
    if (!keptAnimationHolds() && animationMap) {
        kept_.animations = animationMap;
        kept_.animationsChanges = animationMap->changes();
        kept_.animation = rt::TypeCast::of<graphics::BitmapAnimation>(animationMap->lookup(name));
    }
    if (!keptOriginHolds() && originMap) {
        kept_.origins = originMap;
        kept_.originsChanges = originMap->changes();
        kept_.origin = rt::TypeCast::of<fw::Point>(originMap->lookup(name));
    }
    if (!keptShapesHold()) {
        kept_.shapesChanges = shapesChanges_;
        kept_.shapes = shapesOf(name);
    }
    return true;
}

// Asking for the animation already shown does nothing unless redoShape is set, so it is not reset.
// A name without a registered animation leaves the current one in place.
void Actor::switchAnimation(const std::string& animName, bool redoShape) {
    if (animName == currAnimationName && !redoShape) return;
    // The order of the operands matters: isDefault refreshes the kept entry that
    // keptAnimationHolds then checks.
    const bool kept = isDefault(animName) && keptAnimationHolds();
    auto next = kept ? kept_.animation : rt::TypeCast::of<graphics::BitmapAnimation>(animationMap->lookup(animName));
    if (!next) return;
    showAnimation(animName, std::move(next), redoShape, kept);
}

void Actor::showAnimation(const std::string& animName, std::shared_ptr<graphics::BitmapAnimation> next, bool redoShape, bool kept) {
    // The animation shown again (a reuse, a redone shape): taking it off and
    // putting it back on top would only move the version when it is on top
    // already and nobody hears it.
    const bool stays = next == currAnimation && readdWouldBeUnheard(*next);
    if (stays) {
        markChanged();
    } else if (currAnimation) {
        removeChild(currAnimation);
    }

    const bool normal = physicsMode == PhysicsMode::NORMAL_PHYSICS;
    // This must come before currAnimationName is overwritten, because the comparison reads the
    // shapes of the outgoing animation through that name.
    if (normal && body && !redoShape && needsFixtureRebuild(animName)) redoShape = true;

    currAnimationName = animName;
    currAnimation = next;
    if (!stays) addChild(next);

    // Read after the animation went on: a listener that heard it may have
    // changed the tables, which the kept entries then no longer match.
    auto origin = kept && keptOriginHolds() ? kept_.origin : rt::TypeCast::of<fw::Point>(originMap->lookup(animName));
    const fw::Point o = origin ? *origin : fw::Point();
    if (normal) updateTweenProperties();
    double width = 0, height = 0;
    next->sizeInParent(width, height);
    // The engine scale is divided out, so the size is in the same unscaled pixels as the origin.
    width /= Engine::SCALE;
    height /= Engine::SCALE;
    // Distance from the origin to the image centre. A 32 by 48 image with its origin at (10, 20)
    // gives cx = 16 - 10 = 6 and cy = 24 - 20 = 4.
    const double cx = width * 0.5 - o.x;
    const double cy = height * 0.5 - o.y;

    if (normal && body && redoShape) {
        rebuildFixtures(animName, o, cx, cy);
    } else if (physicsMode == PhysicsMode::SIMPLE_PHYSICS) {
        const AnimationShapes* list = kept && keptShapesHold() ? kept_.shapes : shapesOf(animName);
        // Without masks for this name the previous shape and HITBOX stay in use.
        if (list && list->masks) {
            set_shape(list->masks);
            HITBOX = list->masks;
        }
    }

    // The cached size must be stored before setOriginPoint, which halves it to find the image
    // centre.
    cacheWidth = width;
    cacheHeight = height;
    boxChanged();
    if (auto* data = bodyData()) data->size.Set(phys(cacheWidth), phys(cacheHeight));
    if (normal && body) {
        realX = getX(false);
        realY = getY(false);
    }
    setOriginPoint(static_cast<int>(o.x), static_cast<int>(o.y));
    updateChildrenPositions();
    updateMatrix = true;
    next->reset();
}

// In normal physics the shape is redone only if the body's fixture differs from the default one.
// In the other modes defaultShapeChanged returns true, so the switch goes through even when the
// default is already showing.
void Actor::switchToDefaultAnimation() {
    if (!defaultAnim) return;
    switchAnimation(*defaultAnim, defaultShapeChanged());
    if (currAnimation) currAnimation->setFrame(0);
}

int Actor::getCurrentFrame() const { return currAnimation ? currAnimation->getCurrentFrame() : 0; }

void Actor::setCurrentFrame(int frame) {
    if (currAnimation) currAnimation->setFrame(frame);
}

int Actor::getNumFrames() const { return currAnimation ? currAnimation->getNumFrames() : 0; }

bool Actor::isAnimationPlaying() const { return currAnimation && !currAnimation->isFinished(); }

std::shared_ptr<fw::BitmapData> Actor::getCurrentImage() const { return currAnimation ? currAnimation->getCurrentImage() : nullptr; }

// Tells registered animations that their frames have changed, where -1 stands for all of the
// sprite's animations. For a single one the children are laid out again only if it is the one on
// screen.
void Actor::reloadAnimationGraphics(int animID) {
    if (!sprite) return;
    if (animID == -1) {
        for (const auto& [key, model] : sprite->animations) {
            if (!model) continue;
            if (auto shown = animationMap->get(model->animName).as<graphics::BitmapAnimation>()) shown->framesUpdated();
        }
        updateChildrenPositions();
        return;
    }
    auto it = sprite->animations.find(animID);
    if (it == sprite->animations.end() || !it->second) return;
    auto shown = animationMap->get(it->second->animName).as<graphics::BitmapAnimation>();
    if (!shown) return;
    shown->framesUpdated();
    if (shown == currAnimation) updateChildrenPositions();
}

// Moves the origin to (x, y) in image pixels and shifts the position to match, so the image stays
// put. For an unrotated image 32 wide, moving the origin from 16 to 10 changes the offset from 0
// to -6. The position then moves by -6, from 100 to 94 say, and the left edge stays at 84.
void Actor::setOriginPoint(int x, int y) {
    const bool normal = physicsMode == PhysicsMode::NORMAL_PHYSICS && body;
    // Kept in doubles until the body takes it.
    double px = normal ? body->GetPosition().x : Engine::toPhysicalUnits(realX);
    double py = normal ? body->GetPosition().y : Engine::toPhysicalUnits(realY);
    // A copy is needed because currOffset is overwritten before the difference to the old offset
    // is taken.
    const fw::Point old = *currOffset;
    const double a = normal ? body->GetAngle() : realAngle * RADIANS;
    // Truncated to whole degrees, so a tilt of less than one degree is handled as no rotation.
    const int deg = static_cast<int>(a * DEGREES);
    const int nx = static_cast<int>(x - cacheWidth * 0.5);
    const int ny = static_cast<int>(y - cacheHeight * 0.5);

    // On a turned actor the centre swings around the origin, so the plain offset difference is not
    // enough. Both origins are used to rotate the centre, and the gap is added. At 90 degrees,
    // moving the origin of a 32 by 32 image from (16, 16) to (10, 16) gives (16, 16) against (10,
    // 22), a correction of (6, -6). With the plain shift of (-6, 0) added below, the position
    // moves by (0, -6).
    if (currOrigin && (static_cast<int>(currOffset->x) != nx || static_cast<int>(currOffset->y) != ny) && deg != 0) {
        const double a1 = std::atan2(-currOffset->y, -currOffset->x) + a;
        const double r1 = std::sqrt(currOffset->x * currOffset->x + currOffset->y * currOffset->y);
        const double a2 = std::atan2(-ny, -nx) + a;
        const double r2 = std::sqrt(static_cast<double>(nx) * nx + static_cast<double>(ny) * ny);
        const int ox = static_cast<int>(std::floor(std::cos(a1) * r1 + currOrigin->x + 0.5));
        const int oy = static_cast<int>(std::floor(std::sin(a1) * r1 + currOrigin->y + 0.5));
        const int qx = static_cast<int>(std::floor(std::cos(a2) * r2 + x + 0.5));
        const int qy = static_cast<int>(std::floor(std::sin(a2) * r2 + y + 0.5));
        px += Engine::toPhysicalUnits(ox - qx);
        py += Engine::toPhysicalUnits(oy - qy);
    }
    currOrigin->x = x;
    currOrigin->y = y;
    currOffset->x = nx;
    currOffset->y = ny;
    px += Engine::toPhysicalUnits(nx - old.x);
    py += Engine::toPhysicalUnits(ny - old.y);

    if (normal) {
        body->SetTransform(b2Vec2(static_cast<float>(px), static_cast<float>(py)), body->GetAngle());
    } else {
        realX = Engine::toPixelUnits(px);
        realY = Engine::toPixelUnits(py);
    }
    resetOrigin = true;
}

namespace {

// Yields null when nothing was checked yet, when the other mask is gone, or when it is not a
// Hitbox.
std::shared_ptr<collision::Hitbox> lastMet(const std::shared_ptr<collision::Mask>& mask) {
    return mask ? std::dynamic_pointer_cast<collision::Hitbox>(mask->lastCheckedMask.lock()) : nullptr;
}

}  // namespace

// Distance from the image centre to the left or right edge of the hitbox last met. With a width of
// 32 and a hitbox at 4 that is 20 wide, the right side gives 16 - (32 - 24) = 8 and the left gives
// 16 - 4 = 12. Without a hitbox it is half the width.
double Actor::adjustByWidth(bool right) const {
    auto h = lastMet(_mask);
    if (!h) return cacheWidth * 0.5;
    return right ? cacheWidth * 0.5 - (cacheWidth - (h->_x + h->_width)) : cacheWidth * 0.5 - h->_x;
}

// The vertical counterpart: for a height of 48 and a hitbox at 8 that is 40 high, down gives 24
// and up gives 16.
double Actor::adjustByHeight(bool down) const {
    auto h = lastMet(_mask);
    if (!h) return cacheHeight * 0.5;
    return down ? cacheHeight * 0.5 - (cacheHeight - (h->_y + h->_height)) : cacheHeight * 0.5 - h->_y;
}

}  // namespace com::tessary::models
