#include "com/tessary/models/actor/Group.h"

#include "com/tessary/engine/SceneActor.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

#include <algorithm>

namespace com::tessary::models::actor {

Group::Group(int ID, std::string name)
    : name(std::move(name)), ID(ID), sID("[Group " + std::to_string(ID) + "," + this->name + "]") {}

void Group::addChild(const ActorPtr& actor) { list.push_back(actor); }

void Group::removeChild(const ActorPtr& actor) {
    if (auto it = std::find(list.begin(), list.end(), actor); it != list.end()) list.erase(it);
}

namespace {

rt::Dynamic getList(rt::Object& self) {
    auto out = rt::Array::make();
    for (const auto& actor : static_cast<Group&>(self).list) out->push(actor ? rt::Dynamic(actor) : rt::Dynamic());
    return out;
}

rt::Dynamic setList(rt::Object& self, const rt::Dynamic& value) {
    auto& list = static_cast<Group&>(self).list;
    list.clear();
    if (auto items = value.asArray()) {
        for (const auto& item : items->items()) list.push_back(item.as<engine::SceneActor>());
    }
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
