#include "runtime/Listeners.h"

#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"

#include <deque>
#include <vector>

namespace rt {

namespace {

// Argument lists kept for walks, one per depth of walks inside listeners,
// so that walking every step allocates nothing once they have grown. A
// deque keeps the lists of outer walks in place while inner ones are added.
std::deque<std::vector<Dynamic>>& argumentLists() {
    static std::deque<std::vector<Dynamic>> lists;
    return lists;
}
std::size_t walkDepth = 0;

// The walk's list for its depth, emptied when the walk ends so no argument
// outlives it.
class ArgumentList {
public:
    ArgumentList() {
        auto& lists = argumentLists();
        if (lists.size() <= walkDepth) lists.emplace_back();
        args_ = &lists[walkDepth++];
    }
    ~ArgumentList() {
        args_->clear();
        --walkDepth;
    }
    ArgumentList(const ArgumentList&) = delete;
    ArgumentList& operator=(const ArgumentList&) = delete;
    std::vector<Dynamic>& get() { return *args_; }

private:
    std::vector<Dynamic>* args_;
};

}  // namespace

void Listeners::walk(const ArrayPtr& list, std::initializer_list<Dynamic> args, const PosRef& pos) {
    if (!list || list->empty()) return;
    // One argument list serves the walk's calls.
    ArgumentList held;
    std::vector<Dynamic>& callArgs = held.get();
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
