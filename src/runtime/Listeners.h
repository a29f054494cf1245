#pragma once
// The one way a listener list is walked. The list is walked live: a listener
// may remove itself or others, or append more, during the walk.

#include "runtime/Dynamic.h"
#include "runtime/Trace.h"

#include <cstddef>
#include <initializer_list>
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

    private:
        Array& list_;
        const ObjectPtr self_;
        std::vector<Dynamic> args_;
        const PosRef pos_;
    };

private:
    static void walkWith(const ArrayPtr& list, const Dynamic* args, std::size_t count, const PosRef& pos);
};

}  // namespace rt
