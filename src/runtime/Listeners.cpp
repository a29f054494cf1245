#include "runtime/Listeners.h"

#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"

namespace rt {

void Listeners::walk(const ArrayPtr& list, const std::vector<Dynamic>& args, const PosInfos& pos) {
    if (!list) return;
    int i = 0;
    while (i < list->length()) {
        Dynamic listener = list->get(i);
        try {
            FunctionPtr fn = listener.asFunction();
            if (!fn) throw ScriptError(listener.isNull() ? "Null Function Pointer" : "Invalid call");
            std::vector<Dynamic> callArgs;
            callArgs.reserve(args.size() + 1);
            callArgs.insert(callArgs.end(), args.begin(), args.end());
            callArgs.emplace_back(list);
            fn->call(callArgs);
            // A listener that removed itself leaves its follower at index i.
            if (list->indexOf(listener) >= 0) ++i;
        } catch (const ScriptError& e) {
            trace(Dynamic(e.message()), pos);
            ++i;
        }
    }
}

void Listeners::addUnique(const ArrayPtr& list, const Dynamic& listener) {
    if (list && list->indexOf(listener) < 0) list->push(listener);
}

}  // namespace rt
