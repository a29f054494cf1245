/*
 * Keeps three views of a group's membership in step: the list that shares ownership, a cast
 * pointer for each place in it, and the grid that knows members by their index there. Joining and
 * leaving must update all three, or the indices a grid query returns would name the wrong actors.
 * By name, the list is read as a copy and written as a whole.
 */
#include "com/tessary/models/actor/Group.h"

#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

#include <algorithm>

namespace com::tessary::models::actor {

// `sID` reads the member because the parameter has been moved from by then; ID 3 and name Foes
// give "[Group 3,Foes]".
Group::Group(int ID, std::string name)
    : name(std::move(name)), ID(ID), sID("[Group " + std::to_string(ID) + "," + this->name + "]") {}

void Group::addChild(const ActorPtr& actor) {
    list_.push_back(actor);
    // A failed cast still takes a place, which keeps both vectors aligned.
    actors_.push_back(dynamic_cast<Actor*>(actor.get()));
    grid_.add(actor.get(), static_cast<int>(list_.size()) - 1);
}

void Group::removeChild(const ActorPtr& actor) {
    if (auto it = std::find(list_.begin(), list_.end(), actor); it != list_.end()) {
        const auto index = static_cast<int>(it - list_.begin());
        list_.erase(it);
        actors_.erase(actors_.begin() + index);
        grid_.removeAt(index);
    }
}

void Group::clear() {
    // The grid goes first, since it must still reach the members to remove its watches.
    grid_.clear();
    list_.clear();
    actors_.clear();
}

void Group::setList(std::vector<ActorPtr> members) {
    clear();
    for (auto& actor : members) addChild(actor);
}

namespace {

rt::Dynamic getList(rt::Object& self) {
    // A fresh array each time: pushing to it does not add a member.
    auto out = rt::Array::make();
    for (const auto& actor : static_cast<Group&>(self).list()) out->push(actor ? rt::Dynamic(actor) : rt::Dynamic());
    return out;
}

rt::Dynamic setList(rt::Object& self, const rt::Dynamic& value) {
    std::vector<Group::ActorPtr> members;
    // A value that is not an array leaves the group empty.
    if (auto items = value.asArray()) {
        for (const auto& item : items->items()) members.push_back(item.as<engine::SceneActor>());
    }
    static_cast<Group&>(self).setList(std::move(members));
    return getList(self);
}

const bool registered = rt::ClassBuilder<Group>("com.tessary.models.actor.Group")
                            .constructor<int, std::string>()
                            .fieldAdapter("list", rt::FieldType::Object, &getList, &setList)
                            .field<&Group::name>("name")
                            .field<&Group::ID>("ID")
                            .field<&Group::sID>("sID")
                            .method<&Group::addChild>("addChild")
                            .method<&Group::removeChild>("removeChild")
                            .done();

}  // namespace

}  // namespace com::tessary::models::actor
