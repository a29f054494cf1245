/*
 * Holds the parts of calling, comparing and making callables that are not inline. Identity hashes
 * follow sameAs(), so callables that count as equal hash alike.
 */
#include "runtime/Function.h"

#include "runtime/RecyclingAllocator.h"

namespace rt {

// resize() would also cut a longer list, so call() comes here only when arguments are missing:
// arity 3 with one argument gains two nulls.
void Function::padToArity(std::vector<Dynamic>& args) const { args.resize(static_cast<std::size_t>(arity_)); }

Dynamic Function::call(std::initializer_list<Dynamic> args) {
    // A braced list cannot grow, so its values are copied into a vector that can be padded.
    std::vector<Dynamic> list(args);
    return call(list);
}

std::size_t Function::identityHash() const {
    return std::hash<const void*>()(this);
}

bool FreeFunction::sameAs(const Function& other) const {
    auto* f = dynamic_cast<const FreeFunction*>(&other);
    return f && f->fn_ == fn_;
}

std::size_t FreeFunction::identityHash() const {
    return std::hash<const void*>()(reinterpret_cast<const void*>(fn_));
}

// Listeners and timers made again for every life of an actor: their
// memory is recycled.
FunctionPtr makeClosure(std::string name, int arity, Closure::Body body) {
    return RecyclingAllocator<Closure>::makeShared(std::move(name), arity, std::move(body));
}

FunctionPtr makeObjectClosure(std::string name, int arity, Object& self, ObjectClosure::Body body) {
    return RecyclingAllocator<ObjectClosure>::makeShared(std::move(name), arity, self, body);
}

FunctionPtr makeFunction(std::string name, int arity, FreeFunction::Pointer fn) {
    return RecyclingAllocator<FreeFunction>::makeShared(std::move(name), arity, fn);
}

}  // namespace rt
