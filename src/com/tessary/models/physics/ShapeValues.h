#pragma once
// By-name access to physics shapes, which have no by-name form: a shape
// reads as null and a list of shapes as a list of nulls, one per shape; a
// write empties the field. Include it only in .cpp files that register.

#include "runtime/Array.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <box2d/box2d.h>

#include <memory>
#include <vector>

namespace com::tessary::models::physics {

template <class C, std::vector<std::shared_ptr<b2Shape>> C::*M>
rt::Dynamic getShapeList(rt::Object& self) {
    auto list = rt::Array::make();
    for (std::size_t i = 0; i < (static_cast<C&>(self).*M).size(); ++i) list->push(rt::Dynamic());
    return list;
}

template <class C, std::vector<std::shared_ptr<b2Shape>> C::*M>
rt::Dynamic setShapeList(rt::Object& self, const rt::Dynamic&) {
    (static_cast<C&>(self).*M).clear();
    return getShapeList<C, M>(self);
}

template <class C, class S, std::shared_ptr<S> C::*M>
rt::Dynamic getShape(rt::Object&) {
    return {};
}

template <class C, class S, std::shared_ptr<S> C::*M>
rt::Dynamic setShape(rt::Object& self, const rt::Dynamic&) {
    static_cast<C&>(self).*M = nullptr;
    return {};
}

}  // namespace com::tessary::models::physics
