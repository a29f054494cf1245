/*
 * Collects service events in a table that maps a kind to a runtime array. The public add methods
 * differ only in the kind they pass to the shared add. Events stay queued until clear is called;
 * NativeListener reads the lists without removing anything.
 */
#include "com/tessary/event/EventMaster.h"

#include "com/tessary/event/TessaryEvent.h"
#include "runtime/Array.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Map.h"
#include "runtime/Map.h"

namespace com::tessary::event {

// Each kind gets its list up front, because add does not create a missing one.
EventMaster::EventMaster() : eventTable(rt::Map::make(rt::Map::KeyKind::Int)) {
    for (int kind : {TYPE_ADS, TYPE_PURCHASES, TYPE_GAMECENTER, TYPE_KEYBOARD}) eventTable->set(kind, rt::Array::make());
}

void EventMaster::add(int kind, const rt::Dynamic& e) {
    rt::ArrayPtr list = eventTable->get(kind).asArray();
    // Scripts can reach eventTable, so a kind may have lost its list; the event is then dropped.
    if (!list) return;
    auto event = e.as<TessaryEvent>();
    // A null still takes a place in the list, so readers must check each entry.
    list->push(event ? rt::Dynamic(event) : rt::Dynamic());
}

void EventMaster::addAdEvent(const rt::Dynamic& e) { add(TYPE_ADS, e); }
void EventMaster::addPurchaseEvent(const rt::Dynamic& e) { add(TYPE_PURCHASES, e); }
void EventMaster::addGameCenterEvent(const rt::Dynamic& e) { add(TYPE_GAMECENTER, e); }
void EventMaster::addKeyboardEvent(const rt::Dynamic& e) { add(TYPE_KEYBOARD, e); }

// Only the four built-in kinds are emptied; a list stored under another key keeps its contents.
void EventMaster::clear() {
    for (int kind : {TYPE_ADS, TYPE_PURCHASES, TYPE_GAMECENTER, TYPE_KEYBOARD})
        if (rt::ArrayPtr list = eventTable->get(kind).asArray()) list->clear();
}

namespace {
// Initialising this constant registers the class at start-up. The strings are the names scripts
// use, so renaming a C++ member should leave them unchanged.
const bool registered = rt::ClassBuilder<EventMaster>("com.tessary.event.EventMaster")
                            .field<&EventMaster::eventTable>("eventTable")
                            .method<&EventMaster::clear>("clear")
                            .method<&EventMaster::addAdEvent>("addAdEvent")
                            .method<&EventMaster::addPurchaseEvent>("addPurchaseEvent")
                            .method<&EventMaster::addGameCenterEvent>("addGameCenterEvent")
                            .method<&EventMaster::addKeyboardEvent>("addKeyboardEvent")
                            .staticField<&EventMaster::TYPE_ADS>("TYPE_ADS")
                            .staticField<&EventMaster::TYPE_PURCHASES>("TYPE_PURCHASES")
                            .staticField<&EventMaster::TYPE_GAMECENTER>("TYPE_GAMECENTER")
                            .staticField<&EventMaster::TYPE_KEYBOARD>("TYPE_KEYBOARD")
                            .done();
}  // namespace

}  // namespace com::tessary::event
