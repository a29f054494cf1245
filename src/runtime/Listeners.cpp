#include "runtime/Listeners.h"

#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"

#include <vector>

namespace rt {

void Listeners::walk(const ArrayPtr& list, std::initializer_list<Dynamic> args, const PosRef& pos) {
    if (!list || list->empty()) return;
    // One argument list serves the walk's calls.
    std::vector<Dynamic> callArgs;
    callArgs.reserve(args.size() + 1);
    int i = 0;
    while (i < list->length()) {
        Dynamic listener = list->get(i);
        try {
            Object* object = listener.isObject() ? listener.objectValue().get() : nullptr;
            auto* fn = object && object->kind() == Dynamic::Kind::Function ? static_cast<Function*>(object) : nullptr;
            if (!fn) throw ScriptError(listener.isNull() ? "Null Function Pointer" : "Invalid call");
            // A listener may lengthen or change its arguments; each gets them afresh.
            callArgs.assign(args.begin(), args.end());
            callArgs.push_back(list);
            fn->call(callArgs);
            // A listener that removed itself leaves its follower at index i.
            if (list->indexOf(listener) >= 0) ++i;
        } catch (const ScriptError& e) {
            trace(Dynamic(e.message()), pos.infos());
            ++i;
        }
    }
}

void Listeners::addUnique(const ArrayPtr& list, const Dynamic& listener) {
    if (list && list->indexOf(listener) < 0) list->push(listener);
}

}  // namespace rt
