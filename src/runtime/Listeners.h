#pragma once
// The one way a listener list is walked. The list is walked live: a listener
// may remove itself or others, or append more, during the walk.

#include "runtime/Dynamic.h"
#include "runtime/Trace.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

namespace rt {

class Listeners {
public:
    // Calls each listener with `args` followed by the list itself. After a
    // call the index advances only if the listener is still in the list.
    // A ScriptError (and a null entry, as "Null Function Pointer") is traced
    // at `pos` and the walk goes on with the next index; any other exception
    // ends the walk and propagates.
    static void walk(const ArrayPtr& list, std::initializer_list<Dynamic> args, const PosRef& pos);
    // The same with one event argument, without copying it into a list
    // first; `arg` must stay as it is until the walk ends (a temporary does).
    static void walkOne(const ArrayPtr& list, const Dynamic& arg, const PosRef& pos);

    // Appends `listener` unless an equal one is there already.
    static void addUnique(const ArrayPtr& list, const Dynamic& listener);

    // Walks of one list one after another, each as walkOne (a table of
    // records dispatched to the same listeners): the list is held and put
    // into the arguments once for all of them.
    class Batch {
    public:
        Batch(const ArrayPtr& list, const PosRef& pos);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        bool walks(const ArrayPtr& list) const { return list.get() == static_cast<const void*>(&list_); }
        void walk(const Dynamic& arg);
        // The same with an object the caller holds until the walk ends (a
        // record of its table): the listeners get the one value made of it,
        // not a copy of a value made first.
        template <class T>
            requires(std::is_base_of_v<Object, T>)
        void walk(const std::shared_ptr<T>& event) {
            if (event) walkHeld(Dynamic(event), *event);
            else walk(Dynamic());
        }

    private:
        Array& list_;
        const ObjectPtr self_;
        std::vector<Dynamic> args_;
        const PosRef pos_;

        void walkHeld(Dynamic&& made, Object& event);
    };

private:
    static void walkWith(const ArrayPtr& list, const Dynamic* args, std::size_t count, const PosRef& pos);
};

}  // namespace rt
