/*
 * Delivers queued events to a script function: it picks the EventMaster list for metaType, copies
 * it, and calls fn for entries whose code equals type. A second check before the queue is cleared
 * delivers the same events again.
 */
#include "com/tessary/event/NativeListener.h"

#include "com/tessary/event/EventMaster.h"
#include "com/tessary/event/TessaryEvent.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Map.h"

namespace com::tessary::event {

void NativeListener::checkEvents(const std::shared_ptr<EventMaster>& master) {
    if (!master || !master->eventTable) return;
    rt::ArrayPtr events = master->eventTable->get(metaType).asArray();
    rt::FunctionPtr handler = fn.asFunction();
    // A kind without a list, or an fn that is not a function, ends the check quietly.
    if (!events || !handler) return;
    // A handler may queue or clear events; the walk sees the list as it was.
    const std::vector<rt::Dynamic> queued = events->items();
    for (const rt::Dynamic& item : queued) {
        auto event = item.as<TessaryEvent>();
        // Null entries stand for values that were no event and are skipped. A listener for type
        // 301 likewise passes over a queued 305.
        if (!event || event->type != type) continue;
        if (metaType == EventMaster::TYPE_ADS) {
            handler->call({});
        } else {
            handler->call({rt::Dynamic(event->data1)});
        }
    }
}

namespace {
const bool registered = rt::ClassBuilder<NativeListener>("com.tessary.event.NativeListener")
                            .constructor<int, int, rt::Dynamic>()
                            .field<&NativeListener::metaType>("metaType")
                            .field<&NativeListener::type>("type")
                            .field<&NativeListener::fn>("fn")
                            .method<&NativeListener::checkEvents>("checkEvents")
                            .done();
}  // namespace

}  // namespace com::tessary::event
