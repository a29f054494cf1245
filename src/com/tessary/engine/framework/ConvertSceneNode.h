#pragma once
// By-name access to engine display nodes: a node reads as the framework
// display object behind it (null for a node of another kind), and a
// framework display object written or passed by name becomes a node over it.
// Include it beside ClassBuilder.h.

#include "com/tessary/engine/framework/FrameworkSceneNode.h"
#include "runtime/Convert.h"

#include <memory>

template <>
struct rt::Convert<std::shared_ptr<com::tessary::engine::SceneNode>> {
    static constexpr FieldType type = FieldType::Object;
    static Dynamic to(const std::shared_ptr<com::tessary::engine::SceneNode>& v) {
        auto object = com::tessary::engine::displayObjectOf(v);
        return object ? Dynamic(std::move(object)) : Dynamic();
    }
    static std::shared_ptr<com::tessary::engine::SceneNode> from(const Dynamic& v) {
        if (auto node = v.as<com::tessary::engine::SceneNode>()) return node;
        if (auto object = v.as<fw::DisplayObject>()) return std::make_shared<com::tessary::engine::FrameworkSceneNode>(std::move(object));
        return nullptr;
    }
};
